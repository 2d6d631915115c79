// A watched battle in a window of the platform layer on the OpenGL device: SDL input pushed into
// the window reaches the sprites through its message queue and procedure.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>

#include "battle/btl.h"
#include "engine/c3d.h"
#include "engine/d3d_init.h"
#include "engine/main_wnd.h"
#include "platform/win_sdl.h"
#include "tests/battle/battle_world.h"
#include "ui/spr.h"
#include "view3d/d3btl.h"
#include "view3d/d3cam.h"
#include "view3d/d3hud.h"
#include "view3d/d3obj.h"
#include "view3d/d3rep.h"

// Runs a battle in a real window with a 3D device, so tests can drive it with the mouse as a
// player would. SetUp builds the window, device, 3D objects and battle world in that order, and
// TearDown undoes them and then checks that no sprite is left. The click helpers push SDL events
// and pump the message queue, which brings them through this procedure to the sprites. Time moves
// only when a test adds camera time and calls timer(), and paint() draws one frame. play_round()
// and run_out() combine these steps, choosing the next click from btl_w.cam_mode.
inline LRESULT watched_window_proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // Under Win32 rules an unvalidated window keeps producing WM_PAINT, and the message loop in
    // sdl_click() would never run dry.
    if (msg == WM_PAINT) {
        ValidateRect(wnd, nullptr);
        return 0;
    }
    spr_dispatch_msg(wnd, msg, wp, lp);
    return 0;
}

class WatchedWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetGuiApp(1);
        WNDCLASSEXA cls{};
        cls.cbSize = sizeof cls;
        cls.lpfnWndProc = watched_window_proc;
        cls.lpszClassName = "WATCHEDWINDOW";
        RegisterClassExA(&cls);
        wnd_ = CreateWindowExA(0, "WATCHEDWINDOW", "battle", WS_POPUP, 0, 0, 1024, 768, nullptr, nullptr, nullptr,
                               nullptr);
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
    }
    void TearDown() override
    {
        d3obj::uninit();
        set_main_device(nullptr);
        SetMainWindow(nullptr);
        // A failed ASSERT in SetUp skips the test body but still runs TearDown, so the device and
        // the window may be null here.
        if (dev_) dev_->Release();
        UninitDirectGraphics();
        if (wnd_ && IsWindow(wnd_)) DestroyWindow(wnd_);
        world_.reset();
        // Checked last, once the objects, window and world are gone, so a sprite still listed has
        // outlived all of them.
        EXPECT_EQ(spr::head(), nullptr) << "sprites left behind";
    }
    static void timer()
    {
        // Delivers the tick by direct call, sprites first and 3D objects second, so tests need not
        // wait for a real timer.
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
        // Empties the queue before returning, so the caller can test the click's effect on the
        // next line.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    void sdl_click(const spr* s)
    {
        ASSERT_NE(s, nullptr);
        sdl_click(int(s->x + s->w / 2), int(s->y + s->h / 2));
    }
    // The order window's start.
    void play_round_start()
    {
        ASSERT_EQ(btl_w.cam_mode, 0);
        ASSERT_TRUE(d3hud_order_shown());
        sdl_click(d3hud_control(HUD_START));
        ASSERT_EQ(btl_w.cam_mode, 1);
    }
    // Then the battle phase played out to the reports.
    void play_round()
    {
        play_round_start();
        // An ASSERT returns only from the function it stands in, so a failure in
        // play_round_start() has to be picked up here.
        if (HasFatalFailure()) return;
        btl_cam_time_add(50.0f);
        timer();
        ASSERT_EQ(btl_w.cam_mode, 2);
        ASSERT_TRUE(d3rep_shown());
    }
    // The rest of the battle: OK on each report, start on each order window.
    void run_out()
    {
        // The pass limit turns a battle that never finishes into a test failure instead of a hang.
        // A pass ticks, draws, and then clicks whichever window is open; paint() returning 1 ends
        // the loop.
        for (int i = 0; i < 4000; ++i) {
            if (btl_w.cam_mode == 1) btl_cam_time_add(btl_w.cam_time + 0.25f);
            timer();
            if (paint() == 1) return;
            if (btl_w.cam_mode == 0 && d3hud_order_shown()) sdl_click(d3hud_control(HUD_START));
            else if (btl_w.cam_mode == 2 && d3rep_ok_button()) sdl_click(d3rep_ok_button());
        }
        ADD_FAILURE() << "the battle did not end";
    }

    std::optional<battle_world> world_;
    HWND wnd_ = nullptr;
    C3D* dev_ = nullptr;
};
