// The whole program with the sample game at the map: two task forces of the sample meet through
// the battle dispatch, the watched battle runs in the real window's nested pump, frames are read
// back from the real device, and the view ends with the map back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "battle/battle_exec.h"
#include "platform/win_sdl.h"
#include "ui/spr.h"
#include "view3d/d3hud.h"
#include "view3d/d3rep.h"
#include "battle/btl.h"
#include "data/unit_arrays.h"
#include "engine/c3d.h"
#include "map/map_view.h"
#include "turn/game.h"
#include "platform/d3d8_gl.h"
#include "tests/shell/turn_driver.h"
#include "tests/support/popup_answer.h"
#include "view3d/d3obj.h"

namespace {

struct seen_t {
    bool started = false, returned = false;
    int tf[2] = {-1, -1};
    int max_mode = -1;
    int phase1_px = -1;                 // the centre in the battle phase
    int bar_top = -1, bar_bottom = -1;  // the bars above and below the band in the battle phase
    int report_top = -1, report_mid = -1, report_bottom = -1;
    int running_after = -1, mode_before = -1, mode_after = -1;
    int rounds = 0;
    int starts = 0, oks = 0;
} g;

uint32_t pixel(const std::vector<uint32_t>& px, int x, int y) { return px[size_t(y) * GetScreenWidth() + x] & 0xFFFFFFu; }

std::vector<uint32_t> frame()
{
    draw_frame();
    std::vector<uint32_t> px(size_t(GetScreenWidth()) * GetScreenHeight());
    d3d8_gl_read_back(get_main_device()->GetDevice(), 0, 0, GetScreenWidth(), GetScreenHeight(), px.data());
    return px;
}

// A left click on a sprite's middle, pushed as SDL events into the real window.
void click(const spr* s)
{
    SDL_Window* win = win_sdl_window(GetMainWindow());
    if (!s || !win) return;
    int ww = GetScreenWidth(), wh = GetScreenHeight();
    SDL_GetWindowSize(win, &ww, &wh);
    const int x = int(s->x + s->w / 2) * ww / GetScreenWidth(), y = int(s->y + s->h / 2) * wh / GetScreenHeight();
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.windowID = SDL_GetWindowID(win);
    m.motion.x = x, m.motion.y = y;
    SDL_PushEvent(&m);
    for (bool down : {true, false}) {
        SDL_Event b{};
        b.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        b.button.windowID = SDL_GetWindowID(win);
        b.button.button = SDL_BUTTON_LEFT;
        b.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        b.button.clicks = 1;
        b.button.x = x, b.button.y = y;
        SDL_PushEvent(&b);
    }
}

// Every message of the run: the battle is started from the map once, and watched.
void on_msg(UINT msg, WPARAM wp, LPARAM)
{
    if (g_d3btl_active) {
        g.max_mode = std::max<int>(g.max_mode, btl_w.cam_mode);
        // The first battle phase is seen once; then the player skips each round's animation.
        // The band: 1024 x 512 at y 128 on the large screen, 800 x 400 at y 100 on the small one.
        const int w = GetScreenWidth(), h = GetScreenHeight(), top = w >= 1024 ? 128 : 100;
        // Each shot opens with a fade from black: the band is read until the scene shows, within
        // the first battle phase.
        if (btl_w.cam_mode == 1 && g.phase1_px <= 0 && g.report_mid < 0) {
            const auto px = frame();
            g.phase1_px = int(pixel(px, w / 2, h / 2));
            g.bar_top = int(pixel(px, w / 2, top / 2));
            g.bar_bottom = int(pixel(px, w / 2, h - top / 2));
        }
        if (btl_w.cam_mode == 2 && g.report_mid < 0 && d3obj::get_mode() == D3OBJ_MODE_BATTLE) {
            const auto px = frame();
            g.report_top = int(pixel(px, w / 2, top / 2));
            g.report_mid = int(pixel(px, w / 2, h / 2));
            g.report_bottom = int(pixel(px, w / 2, h - top / 2));
        }
        if (btl_w.cam_mode == 2) g.rounds = btl_w.round;
        // The player starts each round from the order window and closes each report with OK.
        static int last = -1;
        const int state = btl_w.round * 4 + btl_w.cam_mode;
        if (msg == WM_TIMER && wp == 667 && state != last) {
            if (btl_w.cam_mode == 0 && d3hud_order_shown()) {
                last = state;
                ++g.starts;
                click(d3hud_control(HUD_START));
            } else if (btl_w.cam_mode == 2 && d3rep_ok_button() && g.report_mid >= 0) {
                last = state;
                ++g.oks;
                click(d3rep_ok_button());
            }
        }
        return;
    }
    if (g.started || msg != WM_TIMER || wp != 667 || turn_state != TS_IDLE || !map_input_enable || !gm) return;
    g.started = true;
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < TF_TRANS_0 && g.tf[s] < 0; ++i)
            if (tf_data[s][i].use) g.tf[s] = i;
    if (g.tf[0] < 0 || g.tf[1] < 0) return;
    // The run sits at the title: it goes, as the new-game entry sends it.
    title_close();
    set_fullscreen_pic(nullptr);
    d3obj::set_fog(10, 100, 0.0f, 0.0f, 1.0f, 1.0f);   // the band stands out from the black
    // The map in its own display mode comes back: the 3D map for modes 2 and 3.
    g.mode_before = map_set_disp_mode(-1) == 2 || map_set_disp_mode(-1) == 3 ? D3OBJ_MODE_MAP : 0;
    battle_exec(BTL_SS, nullptr, btl_party{0, UK_TF, g.tf[0], 0, 0}, btl_party{1, UK_TF, g.tf[1], 0, 0}, nullptr,
                nullptr);
    g.returned = true;
    g.running_after = btl_w.running;
    g.mode_after = d3obj::get_mode();
}

}  // namespace

TEST(WatchedBattleE2E, SampleTaskForcesFightAWatchedBattleInTheRealWindow)
{
    ASSERT_TRUE(turntest::sample_game(1, 0));
    turn_reset();
    least_popups().clear();
    turntest::turn_driver d;   // asks a run of nothing once the battle is over, then closes
    d.on_msg = on_msg;
    d.timeout_ms = 60000;
    d.play_battles = false;
    const int code = d.run();
    delete gm;
    gm = nullptr;

    EXPECT_EQ(code, 0);
    EXPECT_FALSE(d.timed_out);
    ASSERT_TRUE(g.started);
    ASSERT_GE(g.tf[0], 0);
    ASSERT_GE(g.tf[1], 0);
    EXPECT_TRUE(g.returned);
    EXPECT_GE(g.max_mode, 2);        // orders given, the battle played, the reports reached
    EXPECT_GE(g.rounds, 1);
    EXPECT_GE(g.starts, 1);           // each round started with a click on the start button
    EXPECT_GE(g.oks, 1);
    EXPECT_NE(g.phase1_px, 0);        // the band holds the battle scene
    EXPECT_NE(g.bar_top, 0);          // the bars lie above and below it
    EXPECT_NE(g.bar_bottom, 0);
    EXPECT_NE(g.bar_top, g.phase1_px);
    EXPECT_NE(g.report_top, 0);       // the two reports cover the black screen
    EXPECT_NE(g.report_mid, 0);
    EXPECT_NE(g.report_bottom, 0);
    EXPECT_EQ(g.running_after, 0);   // the view has torn down
    EXPECT_EQ(g.mode_after, g.mode_before);
    EXPECT_EQ(spr::head(), nullptr) << "sprites left behind";
}
