// The whole program with a new game of the sample data: the player opens the advance-time panel
// from the command menu, asks for one turn with clicks posted to the real window, and the date
// and phase panels show the date three days on.
#include <gtest/gtest.h>

#include "tests/support/popup_answer.h"

#include <atomic>
#include <thread>

#include "battle/battle_exec.h"
#include "data/dt.h"
#include "engine/c3d.h"
#include "engine/cfont.h"
#include "engine/config.h"
#include "engine/d3d_init.h"
#include "engine/main_wnd.h"
#include "shell/app.h"
#include "shell/wndproc.h"
#include "view3d/arms_view.h"
#include "view3d/d3obj.h"
#include "platform/d3d8_gl.h"
#include "map/gaijyou.h"
#include "map/soumenu.h"
#include "map/tmpie.h"
#include "tests/shell/turn_driver.h"
#include "ui/panel.h"

namespace {

struct Player {
    int stage = 0;  // 0 waiting for the map, 1 asked, 2 running, 3 done
    bool menu_hidden_in_run = false;
    bool menu_back = false;
    std::string date_before, date_after, phase_after;
    int pie_after = -1;
    int run_req_seen = 0;
    // The record as the run left it: closing the window ends the game and frees it.
    int turn_after = -1, phase_after_no = -1;
    // Read back from a frame drawn at the end: the pie cell's pixels and the date's ink.
    uint32_t pie_top_right = 0, pie_top_left = 0, pie_corner = 0;
    int date_ink = -1;
};
Player g_p;

std::string text_of(int which)
{
    panel* p = tmpie_panel(which);
    spr* s = p && p->table ? p->table[0].sprite : nullptr;
    return s && s->get_text() ? s->get_text() : "";
}

void click(HWND w, int x0, int y0, soumenu_place r)
{
    const LPARAM at = MAKELPARAM(x0 + r.x + r.w / 2, y0 + r.y + r.h / 2);
    PostMessageA(w, WM_MOUSEMOVE, 0, at);
    PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(w, WM_LBUTTONUP, 0, at);
}

void read_back(Player& p)
{
    panel* pie = tmpie_panel(2);
    panel* date = tmpie_panel(0);
    C3D* dev = get_main_device();
    if (!pie || !date || !dev) return;
    draw_frame();
    std::vector<uint32_t> px(64 * 64);
    if (d3d8_gl_read_back(dev->GetDevice(), int(pie->x), int(pie->y), 64, 64, px.data()) != D3D_OK) return;
    p.pie_top_right = px[10 * 64 + 40] & 0xFFFFFF;
    p.pie_top_left = px[10 * 64 + 20] & 0xFFFFFF;
    p.pie_corner = px[0] & 0xFFFFFF;
    std::vector<uint32_t> t(126 * 16);
    if (d3d8_gl_read_back(dev->GetDevice(), int(date->x) + 4, int(date->y) + 3, 126, 16, t.data()) != D3D_OK) return;
    p.date_ink = 0;
    for (uint32_t c : t)
        if ((c >> 16 & 0xff) < 90 && (c >> 8 & 0xff) < 90 && (c & 0xff) < 90) ++p.date_ink;
}

LRESULT dispatch(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    const LRESULT r = spr_dispatch_msg(w, msg, wp, lp);
    if (turn_guard != 0) return r;
    Player& p = g_p;
    if (turn_run_req) p.run_req_seen = turn_run_req;
    if (p.stage == 0 && msg == WM_TIMER && wp == 667 && turn_state == TS_IDLE) {
        mainscr_open();
        p.date_before = text_of(0);
        gm->h.adv_turn = 0;
        gm->h.adv_phase = 0;
        // The advance row of the menu, then turns +1 and execute on the panel it opens.
        const int mx = int(soumenu_panel()->x), my = int(soumenu_panel()->y);
        const soumenu_place row = soumenu_row_place(SM_ADVANCE);
        click(w, mx, my, row);
        // The panel's top-right corner is at the row's bottom-right corner.
        const int sx = mx + row.x + row.w - SOUSIN_W, sy = my + row.y + row.h;
        click(w, sx, sy, sousin_row_place(SS_T_INC));
        click(w, sx, sy, sousin_row_place(SS_EXEC));
        p.stage = 1;
    } else if (p.stage == 1 && turn_state != TS_IDLE) {
        p.stage = 2;
    } else if (p.stage == 2) {
        if (!soumenu_panel()) p.menu_hidden_in_run = true;
        if (turn_state == TS_IDLE && msg == WM_TIMER && wp == 667) {
            p.menu_back = soumenu_panel() != nullptr;
            p.date_after = text_of(0);
            p.phase_after = text_of(1);
            panel* pie = tmpie_panel(2);
            if (pie && pie->table[0].sprite) p.pie_after = pie->table[0].sprite->src.left;
            read_back(p);
            p.turn_after = gm->h.turn;
            p.phase_after_no = gm->h.phase;
            mainscr_close();
            p.stage = 3;
            PostMessageA(w, WM_COMMAND, 105, 0);
        }
    }
    return r;
}

// Runs the program in a temporary folder with the built data set; the log stays there.
int run_program(int timeout_ms, bool* timed_out)
{
    char dir[] = "/tmp/kvturnuiXXXXXX";
    if (!mkdtemp(dir)) return -1;
    const std::string d = dir;
    if (symlink(KV_RUNTIME_DIR "/dat", (d + "/dat").c_str()) != 0) return -1;
    setenv("XDG_RUNTIME_DIR", dir, 1);
    char old[4096];
    if (!getcwd(old, sizeof old) || chdir(dir) != 0) return -1;
    WndHooks hooks = default_wnd_hooks();
    hooks.spr_dispatch = dispatch;
    g_wnd_hooks = hooks;
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        for (int t = 0; t < timeout_ms && !done; t += 10) Sleep(10);
        if (done) return;
        *timed_out = true;
        if (HWND w = GetMainWindow()) PostMessageA(w, WM_COMMAND, 105, 0);
    });
    const int code = WinMain(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    done = true;
    watchdog.join();
    g_wnd_hooks = default_wnd_hooks();
    win_reset_queue();
    if (chdir(old) != 0) return -1;
    std::error_code ec;
    std::filesystem::remove_all(d, ec);
    return code;
}

TEST(TurnUiE2E, OneTurnAskedThroughTheAdvancePanelMovesTheDateOnThreeDays)
{
    ASSERT_TRUE(turntest::sample_game(1));
    // The turn's dated news and requests are answered at once.
    least_popups().clear();
    turn_reset();
    gm->h.cmd_menu = 1;
    gm->h.date_ind = 1;
    tmpie_style = 1;
    const int phase0 = gm->h.phase, turn0 = gm->h.turn;
    DT start(gm->h.year + 1925, gm->h.month, gm->h.day);
    DT later;
    later.set_days(start.get_days() + 3);
    char want_before[64], want_after[64], want_phase[32];
    start.get_str(want_before, 1);
    later.get_str(want_after, 1);
    std::snprintf(want_phase, sizeof want_phase, "%dフェイズ", phase0 + 1);

    // The new turn's news would open the war-situation report inside the turn's step; its own
    // tests open it, here it is only counted.
    static int reports = 0;
    reports = 0;
    set_gaijyou_modal_hook([] { ++reports; });
    bool timed_out = false;
    // The turn's battles (an enemy's search may find a submarine fleet, by the clock's seed)
    // would wait for the player in the battle screen; the battle tests play them.
    btl_skip = 1;
    EXPECT_EQ(run_program(20000, &timed_out), 0);
    btl_skip = 0;
    set_gaijyou_modal_hook(nullptr);
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(timed_out);
    EXPECT_EQ(g_p.stage, 3);
    EXPECT_EQ(g_p.run_req_seen, 6);
    EXPECT_EQ(g_p.turn_after, turn0 + 1);
    EXPECT_EQ(g_p.phase_after_no, phase0);
    EXPECT_EQ(g_p.date_before, want_before);
    EXPECT_EQ(g_p.date_after, want_after);
    EXPECT_EQ(g_p.phase_after, want_phase);
    EXPECT_EQ(g_p.pie_after, 64 * phase0);
    // The drawn pie: the first sixth is done in every cell, the last only in the sixth; the
    // magenta around the disc is keyed out.
    EXPECT_EQ(g_p.pie_top_right, 0xE6B43Cu);
    EXPECT_EQ(g_p.pie_top_left, phase0 == 5 ? 0xE6B43Cu : 0x283C6Eu);
    EXPECT_NE(g_p.pie_corner, 0xFF00FFu);
    EXPECT_GT(g_p.date_ink, 20) << "the date is drawn in black";
    // Hidden and locked for the run, shown again after it.
    EXPECT_TRUE(g_p.menu_hidden_in_run);
    EXPECT_TRUE(g_p.menu_back);
    EXPECT_EQ(soumenu_lock, 0);
    // The third day brought the sample's dated news.
    const char* news = "英国東洋艦隊の主力、マレー半島東方沖に出撃せりとの情報あり。";
    bool shown = false;
    for (const auto& p : least_popups()) shown |= p.text == news;
    EXPECT_TRUE(shown);
    delete gm;
    gm = nullptr;
}

}  // namespace
