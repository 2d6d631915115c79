// A real window under SDL's offscreen driver whose procedure feeds the sprite dispatch, and
// helpers that post mouse, key and timer messages for the nested pump to deliver.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/config.h"
#include "engine/main_wnd.h"
#include "data/run_state.h"
#include "platform/win.h"
#include "platform/win_seams.h"
#include "ui/msgpump.h"
#include "ui/spr.h"
#include "ui/strlist.h"

namespace uitest {

// Runs on WM_USER (with its wParam) inside whatever pump delivers it.
inline std::function<void(WPARAM)> g_on_user;

inline LRESULT proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_PAINT) {
        ValidateRect(wnd, nullptr);
        return 0;
    }
    spr_dispatch_msg(wnd, msg, wp, lp);
    if (msg == WM_USER && g_on_user) g_on_user(wp);
    return 0;
}

// 8 pixels a single-byte character, 16 a double-byte one.
inline int fixed_width(int, const char* s, int len)
{
    int w = 0;
    for (int i = 0; i < len; ++i) {
        uint8_t b = uint8_t(s[i]);
        bool lead = (b >= 0x80 && b <= 0xA0) || b >= 0xE0;
        if (lead && i + 1 < len) {
            ++i;
            w += 16;
        } else {
            w += 8;
        }
    }
    return w;
}

inline int sprite_count()
{
    int n = 0;
    for (spr* s = spr::head(); s; s = s->next) ++n;
    return n;
}

// The sprites of one kind, bottom to top.
inline std::vector<spr*> sprites_of(int kind)
{
    std::vector<spr*> out;
    for (spr* s = spr::head(); s; s = s->next)
        if (s->kind == kind) out.push_back(s);
    return out;
}

class PumpWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        win_reset_queue();
        old_width_ = set_text_width_fn(fixed_width);
        g_config[CFG_SCREEN] = 0;
        g_config[CFG_WINMODE] = 2;  // positions need no windowed-mode scaling
        set_screen_margin(0);
        g_developer_mode = 0;
        WNDCLASSEXA cls{};
        cls.cbSize = sizeof cls;
        cls.lpfnWndProc = proc;
        cls.lpszClassName = "UITEST";
        ASSERT_TRUE(RegisterClassExA(&cls));
        wnd = CreateWindowExA(0, "UITEST", "ui", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(wnd, nullptr);
        base_sprites_ = sprite_count();
        drain();
    }
    void TearDown() override
    {
        g_on_user = nullptr;
        EXPECT_EQ(sprite_count(), base_sprites_) << "sprites left behind";
        if (IsWindow(wnd)) DestroyWindow(wnd);
        win_reset_queue();
        set_text_width_fn(old_width_);
    }

    void post(UINT msg, WPARAM wp, LPARAM lp) { ASSERT_TRUE(PostMessageA(wnd, msg, wp, lp)); }
    // Runs f from inside the message loop that is pumping then (a modal window's own included).
    void inside(std::function<void()> f)
    {
        steps.push_back(std::move(f));
        g_on_user = [this](WPARAM k) { steps[k](); };
        post(WM_USER, steps.size() - 1, 0);
    }
    std::vector<std::function<void()>> steps;
    void move(int x, int y) { post(WM_MOUSEMOVE, held_, MAKELPARAM(x, y)); }
    void down(int x, int y)
    {
        held_ = MK_LBUTTON;
        post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    }
    void up(int x, int y)
    {
        held_ = 0;
        post(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    void click(int x, int y)
    {
        move(x, y);
        down(x, y);
        up(x, y);
    }
    void key_down(int vk) { post(WM_KEYDOWN, WPARAM(vk), 1); }
    void key_up(int vk) { post(WM_KEYUP, WPARAM(vk), LPARAM(0xC0000001u)); }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i) post(WM_TIMER, 666, 0);
    }
    // Notches away from the user are positive; the wheel acts where the mouse last was.
    void wheel(int notches) { post(WM_MOUSEWHEEL, MAKEWPARAM(held_, notches * WHEEL_DELTA), 0); }
    // Delivers every queued message through the nested pump.
    void drain()
    {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE) && m.message != WM_QUIT) pump_msg_once();
    }
    bool quit_queued()
    {
        MSG m;
        return PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE) && m.message == WM_QUIT;
    }

    HWND wnd = nullptr;
    WPARAM held_ = 0;
    int base_sprites_ = 0;
    text_width_fn old_width_ = nullptr;
};

}  // namespace uitest
