// The whole program in this process: the title screen drawn with its music, a click on the new-game
// entry through injected SDL mouse events, and the new game's record at the map screen.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "map/env.h"
#include "map/map_view.h"
#include "data/change_hash.h"
#include "turn/game.h"
#include "shell/config_screen.h"
#include "data/scn_load.h"
#include "data/slot_dlg.h"
#include "data/unit_arrays.h"
#include "engine/main_wnd.h"
#include "shell/app.h"
#include "shell/wndproc.h"
#include "data/run_state.h"
#include "engine/c3d.h"
#include "engine/sound.h"
#include "gmdata.h"
#include "map/gaijyou.h"
#include "map/scnop.h"
#include "platform/d3d8_gl.h"
#include "platform/win.h"
#include "platform/win_sdl.h"
#include "ui/panel.h"
#include "ui/spr.h"

namespace fs = std::filesystem;

namespace {

// What the run saw, written on the main thread at its ticks.
struct seen_t {
    int state = 0;
    int ticks = 0;
    int screen_w = 0, screen_h = 0;
    std::vector<uint32_t> title_px;
    int music_at_title = 0;
    int title_rows = 0;
    // At the map screen:
    int reached = 0;
    int scn_no = -1, side = -1, turn = -1, phase = -1, year = -1, month = -1, day = -1;
    int bd_n = -1, bgmno = -1, bgm_on = -1;
    int title_gone = 0;
    int options_seen = 0;
    int hash_kept = 0;
    int game_music = 0;
    // The opening's pages: how many were shown, and the white ink on the first one's lines.
    int pages = 0, clicked_page = -1, page_ink = -1;
    int notices = 0;  // boxes with OK closed on the way to the map
    int reports = 0;  // war-situation reports closed on the way
};
seen_t g_seen;
LRESULT (*g_dispatch)(HWND, UINT, WPARAM, LPARAM) = nullptr;

// Window pixels of a back-buffer point (the window may be shown at another size).
void window_point(int bx, int by, int* wx, int* wy)
{
    int ww = g_seen.screen_w, wh = g_seen.screen_h;
    SDL_GetWindowSize(win_sdl_window(GetMainWindow()), &ww, &wh);
    *wx = bx * ww / g_seen.screen_w;
    *wy = by * wh / g_seen.screen_h;
}

void push_mouse(Uint32 type, int bx, int by)
{
    SDL_Event e{};
    e.type = type;
    const Uint32 id = SDL_GetWindowID(win_sdl_window(GetMainWindow()));
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = id;
        window_point(bx, by, &e.motion.x, &e.motion.y);
    } else {
        e.button.windowID = id;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.clicks = 1;
        window_point(bx, by, &e.button.x, &e.button.y);
    }
    SDL_PushEvent(&e);
}

void click(int x, int y);

// A notice with OK while it is open.
spr* ok_box()
{
    for (spr* s = spr::head(); s; s = s->next)
        if (s->image_path && std::strstr(s->image_path, "bg_dialog01.bmp")) return s;
    return nullptr;
}

// Drives the run from the turn-engine tick of the main thread.
void on_tick()
{
    ++g_seen.ticks;
    if (g_seen.ticks > 1500) {  // about 30 s: give up and close
        PostMessageA(GetMainWindow(), WM_COMMAND, 105, 0);
        return;
    }
    if (g_seen.state == 0 && title_panel() && g_frame_count >= 3) {
        g_seen.screen_w = GetScreenWidth();
        g_seen.screen_h = GetScreenHeight();
        g_seen.music_at_title = sound_is_playing(0);
        for (int i = 0; title_panel()->table[i].order != 0; ++i) ++g_seen.title_rows;
        draw_frame();
        g_seen.title_px.resize(size_t(g_seen.screen_w) * g_seen.screen_h);
        d3d8_gl_read_back(get_main_device()->GetDevice(), 0, 0, g_seen.screen_w, g_seen.screen_h, g_seen.title_px.data());
        // The first entry lies at the top of the centred menu.
        const int x = g_seen.screen_w / 2, y = (g_seen.screen_h - TITLE_H) / 2 + TITLE_BTN_H / 2;
        push_mouse(SDL_MOUSEMOTION, x, y);
        push_mouse(SDL_MOUSEBUTTONDOWN, x, y);
        push_mouse(SDL_MOUSEBUTTONUP, x, y);
        g_seen.state = 1;
    } else if (g_seen.state == 1 && options_panel() && !g_seen.options_seen) {
        // The new game's options: taken as they are with OK.
        g_seen.options_seen = 1;
        const panel* p = options_panel();
        const opt_place ok = options_exit_place(0);
        const int x = int(p->x) + ok.x + ok.w / 2, y = int(p->y) + ok.y + ok.h / 2;
        push_mouse(SDL_MOUSEMOTION, x, y);
        push_mouse(SDL_MOUSEBUTTONDOWN, x, y);
        push_mouse(SDL_MOUSEBUTTONUP, x, y);
    } else if (g_seen.state == 1 && scnpage_panel() && scnpage_page() != g_seen.clicked_page) {
        // The opening: each page is read and then clicked on to go to the next.
        g_seen.clicked_page = scnpage_page();
        ++g_seen.pages;
        if (g_seen.pages == 1) {
            draw_frame();
            const panel* p = scnpage_panel();
            std::vector<uint32_t> px(720 * 30);
            d3d8_gl_read_back(get_main_device()->GetDevice(), int(p->x) + 152, int(p->y) + 114, 720, 30, px.data());
            g_seen.page_ink = 0;
            for (uint32_t c : px)
                if ((c >> 16 & 0xff) > 200 && (c >> 8 & 0xff) > 200 && (c & 0xff) > 200) ++g_seen.page_ink;
        }
        const int x = g_seen.screen_w / 2, y = g_seen.screen_h / 2;
        push_mouse(SDL_MOUSEMOTION, x, y);
        push_mouse(SDL_MOUSEBUTTONDOWN, x, y);
        push_mouse(SDL_MOUSEBUTTONUP, x, y);
    } else if (g_seen.state == 1 && ok_box()) {
        // The first turn's notices (the high command's requests) are read and closed, one
        // click each, given time to arrive.
        static int pause = 0;
        if (pause > 0) {
            --pause;
            return;
        }
        spr* box = ok_box();
        click(int(box->x) + 144 + 52, int(box->y) + 64 + 16);
        ++g_seen.notices;
        pause = 5;
    } else if (g_seen.state == 1 && gaijyou_panel()) {
        // The first turn's news opens the war-situation report: its close button, once.
        static int pause = 0;
        if (pause > 0) {
            --pause;
            return;
        }
        const gj_place c = gaijyou_close_place();
        click(int(gaijyou_panel()->x) + c.x + c.w / 2, int(gaijyou_panel()->y) + c.y + c.h / 2);
        ++g_seen.reports;
        pause = 5;
    } else if (g_seen.state == 1 && gm && g_map.inited && gm_start_hash != 0) {
        g_seen.reached = 1;
        g_seen.scn_no = gm->h.scn_no;
        g_seen.side = gm->h.side;
        g_seen.turn = gm->h.turn;
        g_seen.phase = gm->h.phase;
        g_seen.year = gm->h.year;
        g_seen.month = gm->h.month;
        g_seen.day = gm->h.day;
        g_seen.bd_n = gm->bd_n;
        g_seen.bgmno = gm->h.bgmno;
        g_seen.bgm_on = gm->h.bgm_on;
        g_seen.title_gone = title_panel() == nullptr && fullscreen_pic() == nullptr;
        g_seen.hash_kept = gm_start_hash == gm_change_hash(gm);
        g_seen.game_music = sound_is_playing(0);
        g_seen.state = 2;
        PostMessageA(GetMainWindow(), WM_COMMAND, 105, 0);
    }
}

void (*g_step)() = on_tick;
int g_config_cmds = 0;

LRESULT driver(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    const LRESULT r = g_dispatch(w, msg, wp, lp);
    if (msg == WM_COMMAND && LOWORD(wp) == CMD_CONFIG_SCREEN) ++g_config_cmds;
    if (msg == WM_TIMER && wp == 777) g_step();
    return r;
}

// The yes/no box while it is open.
spr* yes_no_box()
{
    for (spr* s = spr::head(); s; s = s->next)
        if (s->image_path && std::strstr(s->image_path, "bg_dialog02.bmp")) return s;
    return nullptr;
}

void click(int x, int y)
{
    push_mouse(SDL_MOUSEMOTION, x, y);
    push_mouse(SDL_MOUSEBUTTONDOWN, x, y);
    push_mouse(SDL_MOUSEBUTTONUP, x, y);
}

int entry_y(int row) { return (g_seen.screen_h - TITLE_H) / 2 + row * TITLE_BTN_H + TITLE_BTN_H / 2; }

// Settings, then quit answered no (the menu stays), then quit answered yes.
int g_stayed = 0;
void quit_steps()
{
    if (++g_seen.ticks > 1500) {
        PostMessageA(GetMainWindow(), WM_COMMAND, 105, 0);
        return;
    }
    spr* box = yes_no_box();
    switch (g_seen.state) {
    case 0:
        if (!title_panel() || g_frame_count < 3) return;
        g_seen.screen_w = GetScreenWidth();
        g_seen.screen_h = GetScreenHeight();
        click(g_seen.screen_w / 2, entry_y(3));
        g_seen.state = 1;
        break;
    case 1:  // the settings screen opens over the title: cancel it
        if (g_config_cmds == 0 || !config_screen_is_open()) return;
        {
            const POINT p = config_screen_point(CSC_CANCEL, -1);
            click(p.x, p.y);
        }
        g_seen.state = 6;
        break;
    case 6:
        if (config_screen_is_open()) return;
        click(g_seen.screen_w / 2, entry_y(4));
        g_seen.state = 2;
        break;
    case 2:  // the right button: no
        if (!box) return;
        click(int(box->x) + 280 + 52, int(box->y) + 64 + 16);
        g_seen.state = 3;
        break;
    case 3:
        if (box) return;
        g_stayed = title_panel() != nullptr && fullscreen_pic() != nullptr;
        click(g_seen.screen_w / 2, entry_y(4));
        g_seen.state = 4;
        break;
    case 4:  // the left button: yes
        if (!box) return;
        click(int(box->x) + 8 + 52, int(box->y) + 64 + 16);
        g_seen.state = 5;
        break;
    default:
        break;
    }
}

std::string slurp(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A 24-bit bitmap of the read-back frame.
void save_bmp(const std::string& path, const std::vector<uint32_t>& px, int w, int h)
{
    std::ofstream f(path, std::ios::binary);
    const uint32_t row = uint32_t(w * 3 + 3) & ~3u, size = 54 + row * uint32_t(h);
    uint8_t head[54] = {'B', 'M'};
    auto put = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) head[at + i] = uint8_t(v >> (8 * i));
    };
    put(2, size);
    put(10, 54);
    put(14, 40);
    put(18, uint32_t(w));
    put(22, uint32_t(h));
    head[26] = 1;
    head[28] = 24;
    f.write(reinterpret_cast<const char*>(head), 54);
    std::vector<char> line(row, 0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t p = px[size_t(y) * w + x];
            line[size_t(x) * 3] = char(p);
            line[size_t(x) * 3 + 1] = char(p >> 8);
            line[size_t(x) * 3 + 2] = char(p >> 16);
        }
        f.write(line.data(), row);
    }
}

}  // namespace

// Runs the program in a run folder of its own (log, lock, settings) over the built data set,
// driven by step at every 777 tick; the exit code, with the debug log.
int run_program(void (*step)(), std::string* log, void (*prepare)() = nullptr)
{
    char dir[] = "/tmp/kvtitleXXXXXX";
    if (!mkdtemp(dir)) return -1;
    const std::string run = dir;
    fs::create_symlink(std::string(KV_RUNTIME_DIR) + "/dat", run + "/dat");
    const fs::path back = fs::current_path();
    setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    if (chdir(run.c_str()) != 0) return -1;
    if (prepare) prepare();
    g_seen = seen_t{};
    g_step = step;
    WndHooks hooks = default_wnd_hooks();
    g_dispatch = hooks.spr_dispatch;
    hooks.spr_dispatch = driver;
    g_wnd_hooks = hooks;
    const int code = WinMain(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    g_wnd_hooks = default_wnd_hooks();
    *log = slurp(run + "/debug.log");
    fs::current_path(back);
    fs::remove_all(run);
    return code;
}

TEST(GameTitle, NewGameEntryClickedInTheRealWindowStartsScenarioOneAtTheMapScreen)
{
    std::string log;
    const int code = run_program(on_tick, &log);

    EXPECT_EQ(code, 0);
    EXPECT_EQ(GetFatalLatch(), 0) << GetFatalText();
    EXPECT_EQ(gm, nullptr);  // the window's end freed the record

    // The title: five entries, the music playing, a drawn picture kept as a screenshot.
    ASSERT_EQ(g_seen.state, 2) << log;
    EXPECT_EQ(g_seen.title_rows, 5);
    EXPECT_EQ(g_seen.music_at_title, 1);
    // The frame as a picture, kept only where KV_TEST_OUTPUT names a folder.
    if (const char* out = std::getenv("KV_TEST_OUTPUT")) {
        fs::create_directories(out);
        save_bmp((fs::path(out) / "title_screen.bmp").string(), g_seen.title_px, g_seen.screen_w, g_seen.screen_h);
    }
    std::set<uint32_t> colours;
    for (uint32_t p : g_seen.title_px) colours.insert(p & 0xFFFFFF);
    EXPECT_GT(colours.size(), 500u) << "the title frame is nearly blank";
    // The menu's button face (no key colour) stands in the middle of the first entry.
    const uint32_t mid = g_seen.title_px[size_t(g_seen.screen_h - TITLE_H) / 2 * g_seen.screen_w +
                                         size_t(TITLE_BTN_H / 2) * g_seen.screen_w + size_t(g_seen.screen_w / 2 - 60)];
    EXPECT_NE(mid & 0xFFFFFF, 0xFF00FFu);

    // The new game at the map screen: scenario 1, side 0, the scenario's first day.
    // The sample's three opening pages, each clicked through, the first with its lines inked.
    EXPECT_EQ(g_seen.pages, 3);
    EXPECT_GE(g_seen.reports, 1);
    EXPECT_GT(g_seen.page_ink, 100);
    EXPECT_EQ(g_seen.options_seen, 1);
    EXPECT_EQ(g_seen.reached, 1);
    EXPECT_EQ(g_seen.scn_no, 1);
    EXPECT_EQ(g_seen.side, 0);
    EXPECT_EQ(g_seen.turn, 1);
    EXPECT_EQ(g_seen.phase, 0);
    EXPECT_EQ(g_seen.year + 1925, 1941);
    EXPECT_EQ(g_seen.month, 12);
    EXPECT_EQ(g_seen.day, 8);
    EXPECT_EQ(g_seen.bd_n, 198);
    EXPECT_EQ(g_seen.bgmno, 0);
    EXPECT_EQ(g_seen.bgm_on, 1);
    EXPECT_EQ(g_seen.title_gone, 1);
    EXPECT_EQ(g_seen.hash_kept, 1);
    EXPECT_EQ(g_seen.game_music, 1);
    // The first turn issued the sample's three requests of its first day.
    EXPECT_EQ(g_seen.notices, 3);

    // In order, and with every picture and piece of music found.
    const size_t start = log.find("game::start ["), base = log.find("base_data_set 1\n"),
                 scn = log.find("scn_load: "), lost = log.find("Leftover!");
    EXPECT_NE(start, std::string::npos) << log;
    EXPECT_LT(start, base);
    EXPECT_LT(base, scn);
    EXPECT_EQ(lost, std::string::npos) << log;
    for (const char* bad : {"not exist", "not loaded", "open error", "!new_game"})
        EXPECT_EQ(log.find(bad), std::string::npos) << bad << "\n" << log;
}

TEST(GameTitle, SettingsPostsTheConfigurationCommandAndQuitAsksFirst)
{
    std::string log;
    g_config_cmds = 0;
    const int code = run_program(quit_steps, &log);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(g_seen.state, 5) << log;
    EXPECT_EQ(g_config_cmds, 1);
    // "No" kept the title; "yes" destroyed the window without a game ever starting.
    EXPECT_EQ(g_stayed, 1);
    EXPECT_EQ(log.find("base_data_set"), std::string::npos);
    EXPECT_EQ(title_panel(), nullptr);
    EXPECT_EQ(log.find("Leftover!"), std::string::npos) << log;
}

namespace {

// A game of the sample scenario kept in slot 3 at turn 21, phase 3, with one ship changed.
void keep_a_game()
{
    gm = new gmdata;
    gm->h.scn_no = 1;
    env_default(gm);
    gm->bd_n = base::load(gm->bs, 1);
    gm->bd_n = 198;
    if (scn_load(gm, 1) != 1) return;
    gm->h.turn = 21;
    gm->h.phase = 3;
    ship_data[0][0].gas = 4321;
    gm->save(3);
    delete gm;
    gm = nullptr;
    ship_data[0][0].gas = 0;
}

int g_loaded_gas = -1;
int g_dialog_rows = 0;

// The load entry, then slot 3 of the dialog, then the map screen of the kept game.
void load_steps()
{
    if (++g_seen.ticks > 1500) {
        PostMessageA(GetMainWindow(), WM_COMMAND, 105, 0);
        return;
    }
    switch (g_seen.state) {
    case 0:
        if (!title_panel() || g_frame_count < 3) return;
        g_seen.screen_w = GetScreenWidth();
        g_seen.screen_h = GetScreenHeight();
        click(g_seen.screen_w / 2, entry_y(1));
        g_seen.state = 1;
        break;
    case 1: {
        panel* d = slot_dlg_panel();
        if (!d || slot_dlg_page_first() != 0) return;
        for (int i = 0; d->table[i].order != 0; ++i) ++g_dialog_rows;
        click(int(d->x) + SLOT_ROW_X + 100, int(d->y) + SLOT_ROW_Y + SLOT_ROW_H * 3 + 10);
        g_seen.state = 2;
        break;
    }
    case 2:
        if (!gm || !g_map.inited || gm_start_hash == 0) return;
        g_seen.reached = 1;
        g_seen.turn = gm->h.turn;
        g_seen.phase = gm->h.phase;
        g_seen.title_gone = title_panel() == nullptr && fullscreen_pic() == nullptr;
        g_seen.hash_kept = gm_start_hash == gm_change_hash(gm);
        g_loaded_gas = ship_data[0][0].gas;
        g_seen.state = 3;
        PostMessageA(GetMainWindow(), WM_COMMAND, 105, 0);
        break;
    default:
        break;
    }
}

}  // namespace

TEST(GameTitle, LoadEntryAndASlotClickedInTheRealWindowBringTheKeptGameBack)
{
    std::string log;
    const int code = run_program(load_steps, &log, keep_a_game);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(g_seen.state, 3) << log;
    EXPECT_EQ(g_dialog_rows, 14);   // title, ten slots, three buttons
    EXPECT_EQ(g_seen.turn, 21);
    EXPECT_EQ(g_seen.phase, 3);
    EXPECT_EQ(g_loaded_gas, 4321);
    EXPECT_EQ(g_seen.title_gone, 1);
    EXPECT_EQ(g_seen.hash_kept, 1);
    EXPECT_EQ(log.find("load error"), std::string::npos) << log;
    EXPECT_EQ(log.find("!data_load"), std::string::npos) << log;
}
