// The whole program with a new game of the sample data in the near 3D view: the frame shows the
// terrain and a base's flag, a click posted to the real window on the flag opens the base's
// window, and going back to the 2D map frees the scene.
#include <gtest/gtest.h>

#include "tests/support/popup_answer.h"

#include <atomic>
#include <cmath>
#include <thread>

#include "engine/c3d.h"
#include "engine/main_wnd.h"
#include "platform/d3d8_gl.h"
#include "shell/app.h"
#include "shell/wndproc.h"
#include "map/soumenu.h"
#include "tests/shell/turn_driver.h"
#include "view3d/d3obj.h"
#include "view3d/map3d.h"

namespace {

struct Player {
    int stage = 0;
    int waits = 0;
    int hits = -1;
    base* target = nullptr;
    int at_x = 0, at_y = 0;
    bool built = false;
    int flags = -1;
    uint32_t flag_px = 0, ground_px = 0;
    bool opened = false;
    void* selected = nullptr;
    int left_after = -1;
    bool built_after = true;
};
Player g_p;

uint32_t pixel(int x, int y)
{
    uint32_t c = 0;
    if (C3D* dev = get_main_device()) d3d8_gl_read_back(dev->GetDevice(), x, y, 1, 1, &c);
    return c & 0xFFFFFF;
}

LRESULT dispatch(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    const LRESULT r = spr_dispatch_msg(w, msg, wp, lp);
    if (turn_guard != 0 || msg != WM_TIMER || wp != 667 || turn_state != TS_IDLE) return r;
    Player& p = g_p;
    if (p.stage == 0) {
        // From the title straight into the game's screen, as a game start does.
        title_close();
        set_fullscreen_pic(nullptr);
        map_init();
        mainscr_open();
        // Niigata, a base standing alone, a little off the centre.
        for (auto& b : gm->bs)
            if (b.in_scn() && std::abs(b.x - 13080) < 200 && std::abs(b.y - 4355) < 200) p.target = &b;
        if (!p.target) {
            PostMessageA(w, WM_COMMAND, 105, 0);
            p.stage = 9;
            return r;
        }
        map_set_disp_mode(2);
        map_scroll(float(p.target->x) + 150, float(p.target->y) + 100, 0, 0);
        p.stage = 1;
    } else if (p.stage == 1) {
        // The scene fills on the map's ticks.
        if (d3obj::layer_count(6) == 0 && ++p.waits < 200) return r;
        p.built = map3d_built();
        p.flags = d3obj::layer_count(6);
        // The flag's cloth stands above and beside the base's point.
        float x3, z3;
        map3d_to_3d(&x3, &z3, p.target->x, p.target->y);
        Vector3 s;
        d3obj::project(&s, Vector3{x3 - 0.043f, 0.05f, z3});
        p.at_x = int(std::lround(s.x));
        p.at_y = int(std::lround(s.y));
        draw_frame();
        p.flag_px = pixel(p.at_x, p.at_y);
        p.ground_px = pixel(p.at_x, p.at_y + 60);
        int n = 0;
        delete[] map3d_pick_all(p.at_x, p.at_y, &n);
        p.hits = n;
        const LPARAM at = MAKELPARAM(p.at_x, p.at_y);
        PostMessageA(w, WM_MOUSEMOVE, 0, at);
        PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageA(w, WM_LBUTTONUP, 0, at);
        p.stage = 2;
    } else if (p.stage == 2) {
        // The click may come after a timer or two.
        if (!g_map.info && ++p.waits < 400) return r;
        p.opened = g_map.info != nullptr;
        p.selected = g_map.sel_rec;
        baseinfo_close();
        map_set_disp_mode(0);
        p.built_after = map3d_built();
        p.left_after = 0;
        for (int l = 1; l < D3OBJ_LAYERS; ++l) p.left_after += d3obj::layer_count(l);
        PostMessageA(w, WM_COMMAND, 105, 0);
        p.stage = 3;
    }
    return r;
}

int run_program(int timeout_ms, bool* timed_out)
{
    char dir[] = "/tmp/kvmap3dXXXXXX";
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

TEST(Map3dE2E, TheNearViewShowsAFlagWhoseClickOpensTheBase)
{
    ASSERT_TRUE(turntest::sample_game(1));
    least_popups().clear();
    turn_reset();
    gm->h.map_disp_mode = 2;
    bool timed_out = false;
    EXPECT_EQ(run_program(20000, &timed_out), 0);
    EXPECT_FALSE(timed_out);
    ASSERT_EQ(g_p.stage, 3) << "Niigata not found or the game ended early";
    EXPECT_TRUE(g_p.built);
    EXPECT_GE(g_p.flags, 2) << "flags and markers of the bases in view";
    EXPECT_NE(g_p.flag_px, g_p.ground_px) << "the flag is not the ground beneath it";
    EXPECT_NE(g_p.flag_px, 0u) << "drawn";
    EXPECT_EQ(g_p.hits, 1) << "one base under the click";
    EXPECT_TRUE(g_p.opened) << "clicked at " << g_p.at_x << "," << g_p.at_y;
    EXPECT_EQ(g_p.selected, g_p.target);
    EXPECT_FALSE(g_p.built_after);
    EXPECT_EQ(g_p.left_after, 0);
    delete gm;
    gm = nullptr;
}

}  // namespace
