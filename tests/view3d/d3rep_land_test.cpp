// The land-combat report of a watched battle on the OpenGL device of a hidden window: the
// player's beaten garrison picks its refuge from the base list with clicks pushed into the real
// window, surrenders without one, and a battle in which both sides stand goes on.
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "battle/btl.h"
#include "battle/btl_start.h"
#include "command/bfsel.h"
#include "engine/c3d.h"
#include "engine/d3d_init.h"
#include "engine/main_wnd.h"
#include "platform/win_sdl.h"
#include "tests/battle/battle_world.h"
#include "ui/popup.h"
#include "ui/spr.h"
#include "view3d/d3btl.h"
#include "view3d/d3cam.h"
#include "view3d/d3hud.h"
#include "view3d/d3obj.h"
#include "view3d/d3rep.h"

namespace {

LRESULT land_proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_PAINT) {
        ValidateRect(wnd, nullptr);
        return 0;
    }
    spr_dispatch_msg(wnd, msg, wp, lp);
    return 0;
}

// Base 1 (Japanese) holds the player's garrison; side 1's order 0 attacks it from base 3.
class D3repLand : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetGuiApp(1);
        // A window of the platform layer, so that SDL input reaches its procedure.
        WNDCLASSEXA cls{};
        cls.cbSize = sizeof cls;
        cls.lpfnWndProc = land_proc;
        cls.lpszClassName = "D3REPLAND";
        RegisterClassExA(&cls);
        wnd_ = CreateWindowExA(0, "D3REPLAND", "land", WS_POPUP, 0, 0, 1024, 768, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(wnd_, nullptr);
        ASSERT_EQ(InitDirectGraphics(), 0);
        dev_ = CreateDevice3D(wnd_, 1024, 768, make_device_flags(true, false, true), 0, 0);
        ASSERT_NE(dev_, nullptr);
        set_main_device(dev_);
        SetMainWindow(wnd_);
        SetScreenWidth(1024);
        SetScreenHeight(768);
        d3obj::init();
        world_.emplace(0);
        seed_random(7);
        gm->bd_n = 8;
        for (int b : {7}) {
            base& r = gm->bs[b];
            std::snprintf(r.name, sizeof r.name, "base%d", b);
            r.scn_mask = 7;
            r.army = 0;
            r.no = b;
        }
        battle_world::supply(true);
        base& t = gm->bs[1];
        t.combat = 30;
        t.goods[7] = 0;   // out of ammunition: the garrison is beaten
        // Its neighbours: the enemy's 3 and 4 are no refuge.
        const uint8_t neigh[BS_NEIGH_N] = {3, 0, 4, 2, 7};
        for (int i = 0; i < BS_NEIGH_N; ++i) t.neigh[i] = neigh[i];
        gm->bs[3].neigh[0] = 5;
        gm->bs[3].neigh[1] = 1;
        gm->bs[3].neigh[2] = 255;
        gm->bs[3].road[1] = 2;
        cu& c = cu_data[1][0];
        c.set_use(true);
        c.set_atk_bs(3);
        c.set_tgt_bs(1);
        c.troops = c.troops0 = 40;
        c.ammo = c.ammo0 = 500;
    }
    void TearDown() override
    {
        d3obj::uninit();
        set_main_device(nullptr);
        SetMainWindow(nullptr);
        if (dev_) dev_->Release();
        UninitDirectGraphics();
        if (wnd_ && IsWindow(wnd_)) DestroyWindow(wnd_);
        world_.reset();
        EXPECT_EQ(spr::head(), nullptr) << "sprites left behind";
    }
    static void start() { btl_start(BTL_MM, {0, 1, nullptr, BSRC_BS}, {2, 0, nullptr, BSRC_CU}); }
    static void timer()
    {
        spr_dispatch_msg(nullptr, WM_TIMER, 666, 0);
        d3obj::wnd_hook(nullptr, WM_TIMER, 666, 0);
    }
    int paint()
    {
        dev_->BeginScene(3, ColorF(0, 0, 0, 1), 1.0f, 0);
        const int r = d3btl_render();
        dev_->EndScene();
        return r;
    }
    // A left click pushed into the real window and delivered through its message queue.
    void sdl_click(int x, int y)
    {
        SDL_Window* w = win_sdl_window(wnd_);
        ASSERT_NE(w, nullptr);
        SDL_Event m{};
        m.type = SDL_MOUSEMOTION;
        m.motion.windowID = SDL_GetWindowID(w);
        m.motion.x = x, m.motion.y = y;
        SDL_PushEvent(&m);
        for (bool down : {true, false}) {
            SDL_Event b{};
            b.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            b.button.windowID = SDL_GetWindowID(w);
            b.button.button = SDL_BUTTON_LEFT;
            b.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            b.button.clicks = 1;
            b.button.x = x, b.button.y = y;
            SDL_PushEvent(&b);
        }
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    void sdl_click(const spr* s)
    {
        ASSERT_NE(s, nullptr);
        sdl_click(int(s->x + s->w / 2), int(s->y + s->h / 2));
    }
    // The order window's start, then the battle phase played out to the reports.
    void play_round()
    {
        ASSERT_EQ(btl_w.cam_mode, 0);
        ASSERT_TRUE(d3hud_order_shown());
        sdl_click(d3hud_control(HUD_START));
        ASSERT_EQ(btl_w.cam_mode, 1);
        btl_cam_time_add(50.0f);
        timer();
        ASSERT_EQ(btl_w.cam_mode, 2);
        ASSERT_TRUE(d3rep_shown());
    }
    // The rest of the battle: OK on each report, start on each order window.
    void run_out()
    {
        for (int i = 0; i < 4000; ++i) {
            if (btl_w.cam_mode == 1) btl_cam_time_add(btl_w.cam_time + 0.25f);
            timer();
            if (paint() == 1) return;
            if (btl_w.cam_mode == 0 && d3hud_order_shown()) sdl_click(d3hud_control(HUD_START));
            else if (btl_w.cam_mode == 2 && d3rep_ok_button()) sdl_click(d3rep_ok_button());
        }
        ADD_FAILURE() << "the battle did not end";
    }
    static int msgs_with(const char* text)
    {
        int n = 0;
        for (const std::string& m : battle_msgs()) n += m == text;
        return n;
    }
    static std::vector<std::string> rows(const bfsel* l)
    {
        std::vector<std::string> out;
        for (int i = 0; i < l->count; ++i) {
            const spr* s = l->rows[size_t(i)].sprite;
            out.push_back(s && s->get_text() ? s->get_text() : "");
        }
        return out;
    }

    std::optional<battle_world> world_;
    HWND wnd_ = nullptr;
    C3D* dev_ = nullptr;
};

TEST_F(D3repLand, TheBeatenGarrisonChoosesItsRefugeFromTheListOfItsOwnNeighbours)
{
    start();
    play_round();
    // The land report's box: the road from the attackers' base 3 to base 1 has the value 2.
    EXPECT_STREQ(d3rep_cell_text(0, 70100), "3級道路");
    EXPECT_EQ(msgs_with("撤退先を選択してください"), 1);
    bfsel* l = d3rep_retreat_list();
    ASSERT_NE(l, nullptr);
    ASSERT_NE(l->pop, nullptr);
    // The neighbours of its own country, in the neighbour list's order, over the OK button.
    EXPECT_EQ(rows(l), (std::vector<std::string>{"base0", "base2", "base7"}));
    EXPECT_EQ(l->pop->pnl->priority, d3rep_ok_button()->priority + 100);
    // A click beside the list does not dismiss it: the garrison must go somewhere.
    sdl_click(20, 20);
    timer();
    ASSERT_EQ(d3rep_retreat_list(), l);
    EXPECT_EQ(l->get_result(), 0);
    EXPECT_EQ(gm->bs[1].army, 0);
    // The second row: base 2 takes the troops on the next tick, and the attackers take base 1.
    gm->bs[2].combat = 5;
    gm->bs[1].goods[7] = 0;
    sdl_click(l->rows[1].sprite);
    EXPECT_EQ(gm->bs[1].army, 0);   // not before the tick
    timer();
    EXPECT_EQ(d3rep_retreat_list(), nullptr);
    EXPECT_EQ(gm->bs[2].combat, 35);
    EXPECT_EQ(gm->bs[0].combat, 0);
    EXPECT_EQ(gm->bs[1].army, 2);
    EXPECT_EQ(btl_get_side(0).occupied, 1);
    // OK ends the battle.
    sdl_click(d3rep_ok_button());
    EXPECT_EQ(btl_w.cam_mode, 3);
    run_out();
}

TEST_F(D3repLand, AGarrisonWithoutARefugeSurrenders)
{
    for (int i = 1; i < BS_NEIGH_N; ++i) gm->bs[1].neigh[i] = i == 1 ? 4 : 255;
    start();
    play_round();
    EXPECT_EQ(msgs_with("退却先がありません\n守備隊は降伏します"), 1);
    EXPECT_EQ(msgs_with("撤退先を選択してください"), 0);
    EXPECT_EQ(d3rep_retreat_list(), nullptr);
    EXPECT_EQ(gm->bs[1].army, 2);
    EXPECT_EQ(btl_get_side(0).occupied, 1);
    sdl_click(d3rep_ok_button());
    EXPECT_EQ(btl_w.cam_mode, 3);
    run_out();
}

TEST_F(D3repLand, ClosingTheReportsClosesTheList)
{
    start();
    play_round();
    ASSERT_NE(d3rep_retreat_list(), nullptr);
    d3rep_close();
    EXPECT_EQ(d3rep_retreat_list(), nullptr);
    EXPECT_EQ(gm->bs[1].army, 0);   // nothing was chosen
    EXPECT_EQ(gm->bs[1].combat, 30);
    d3btl_end();
}

TEST_F(D3repLand, ABattleInWhichBothSidesStandGoesOnAndAForceFromTheSeaHasNoRoad)
{
    battle_world::supply(false);
    cu_data[1][0].set_ovf(true);
    start();
    // Neither side can hurt the other.
    btl_get_side(0).power_rate = 0;
    btl_get_side(1).power_rate = 0;
    play_round();
    EXPECT_STREQ(d3rep_cell_text(0, 70100), "");
    EXPECT_EQ(d3rep_retreat_list(), nullptr);
    const int16_t round = btl_w.round;
    sdl_click(d3rep_ok_button());
    EXPECT_EQ(btl_w.cam_mode, 0);   // the next round's orders
    timer();
    EXPECT_TRUE(d3hud_order_shown());
    EXPECT_EQ(gm->bs[1].army, 0);
    EXPECT_EQ(gm->bs[1].combat, 30);
    EXPECT_EQ(cu_data[1][0].troops, 40);
    play_round();
    EXPECT_GT(btl_w.round, round);
    d3rep_close();
    d3btl_end();
}

}  // namespace
