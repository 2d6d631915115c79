// Timer accumulators against an injected clock, and the routing order of the window procedure.
#include <algorithm>
#include "shell/wndproc.h"
#include "map/debug_panel.h"
#include "engine/config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/app.h"
#include "shell/devloss.h"
#include "engine/d3d_init.h"
#include "turn/game.h"
#include "map/map_view.h"
#include "platform/win.h"
#include "platform/win_sdl.h"
#include "platform/win_seams.h"

namespace {
// Time stands still unless SetUp or tick() changes this value, so the results don't depend on how
// fast the machine runs.
DWORD g_now = 0;
DWORD fake_clock() { return g_now; }

// Runs timer_proc by hand against the fake clock and reads what it posted from the message queue.
// The window wraps no SDL window, so no real one has to open. The queue is emptied on both sides
// of a test, since a leftover message would show up in the next tick's string.
class TimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win_reset_queue();
        wnd = win_wrap_sdl_window(nullptr);
        SetMainWindow(wnd);
        win_set_clock(fake_clock);
        g_now = 1000;
        timer_reset();
        set_in_timer_flag(0);
    }
    void TearDown() override
    {
        // The main window is cleared before the wrapper goes, so it never refers to an unwrapped
        // handle.
        SetMainWindow(nullptr);
        win_unwrap(wnd);
        win_set_clock(nullptr);
        win_reset_queue();
        set_in_timer_flag(0);
    }
    // One callback after the clock moved by ms; the identifiers it posted, as "777 666 ".
    std::string tick(DWORD ms)
    {
        g_now += ms;
        timer_proc(0, 0, 0, 0, 0);
        std::string got;
        MSG m;
        // Draining the queue completely means each returned string holds only what this one
        // callback posted, in posting order.
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
            got += std::to_string(m.wParam) + " ";
        }
        return got;
    }
    HWND wnd = nullptr;
};
}  // namespace

// A counter that posts starts again from zero and keeps no remainder. At 10 ms a tick, 777 reaches
// 20 on every second tick. 666 goes from 16 to 36 on tick 2, then needs 40 ms more, so it follows
// on ticks 6 and 10. 667 reaches 40 on ticks 4 and 8. Carrying the remainder over would bring 777
// forward to tick 5.
TEST_F(TimerTest, PostsAtEachTenMillisecondTick)
{
    // 777 above 16 ms, 666 above 33 ms from a start of 16, 667 above 33 ms.
    const char* expect[] = {"", "", "777 666 ", "", "777 667 ", "", "777 666 ", "", "777 667 ", "", "777 666 "};
    EXPECT_EQ(tick(0), expect[0]);  // the first call only takes the clock
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(tick(10), expect[i]) << "tick " << i;
}

TEST_F(TimerTest, TimeInsideATimerMessageIsDroppedFor666And667)
{
    tick(0);
    EXPECT_EQ(tick(10), "");
    EXPECT_EQ(tick(10), "777 666 ");  // 666 at 0, 667 at 20
    // While the flag is up, elapsed time counts for 777 alone. The 320 ms that follow leave 666 at
    // 0 and 667 at 20, which is where they resume once the flag is lowered.
    set_in_timer_flag(1);
    EXPECT_EQ(tick(10), "");
    EXPECT_EQ(tick(10), "777 ");
    EXPECT_EQ(tick(300), "777 ");  // only one 777, however long the wait
    set_in_timer_flag(0);
    EXPECT_EQ(tick(10), "");           // 666 at 10, 667 at 30
    EXPECT_EQ(tick(10), "777 667 ");   // 666 at 20
    EXPECT_EQ(tick(10), "");
    EXPECT_EQ(tick(10), "777 666 ");
}

TEST_F(TimerTest, NothingIsPostedWithoutAMainWindow)
{
    SetMainWindow(nullptr);
    tick(0);
    EXPECT_EQ(tick(50), "");
    SetMainWindow(wnd);
    // 50 ms is past all three thresholds, so a single callback posts every identifier.
    EXPECT_EQ(tick(50), "777 666 667 ");
}

namespace {
// Shared by all the recorders below: each appends its name, and route() clears the list before
// sending a message.
std::vector<std::string> g_trace;
int g_ime_eats = 0;
int g_in_timer_seen = -1;

int rec_cursor(UINT msg, WPARAM, LPARAM)
{
    // Claims WM_SETCURSOR only, which ends the routing there; for other messages it returns 0 and
    // the later handlers get their turn.
    g_trace.push_back("cursor");
    return msg == WM_SETCURSOR;
}
LRESULT rec_spr(HWND, UINT, WPARAM, LPARAM)
{
    g_trace.push_back("spr");
    // Samples the flag in the middle of routing, because by the time main_wnd_proc returns it has
    // been lowered again.
    g_in_timer_seen = in_timer_flag();
    // This 1 neither stops the routing nor becomes the procedure's result: the cases below expect
    // d3 to run next and 0 to come back.
    return 1;
}
LRESULT rec_d3(HWND, UINT, WPARAM, LPARAM)
{
    g_trace.push_back("d3");
    return 1;
}
int rec_ime(HWND, UINT msg, WPARAM, LPARAM)
{
    g_trace.push_back("ime");
    return g_ime_eats && msg == WM_IME_COMPOSITION;
}
void rec_run() { g_trace.push_back("run"); }
int rec_devpanel()
{
    g_trace.push_back("devpanel");
    return 0;
}

// Puts recorders in place of the program's hooks, so a test can compare the order in which
// main_wnd_proc calls them. The hooks are global, so TearDown has to put the defaults back for
// later tests.
class RoutingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wnd = win_wrap_sdl_window(nullptr);
        g_wnd_hooks = WndHooks{rec_cursor, rec_spr, rec_d3, rec_ime, rec_run, rec_devpanel};
        g_trace.clear();
        g_ime_eats = 1;
        // Any test that expects handlers to run needs state 0, since a lost device drops messages
        // before the first of them.
        set_device_state(0);
    }
    void TearDown() override
    {
        g_wnd_hooks = default_wnd_hooks();
        set_device_state(0);
        // A test that destroys the window sets wnd to null, and the unwrap is then skipped.
        if (wnd) win_unwrap(wnd);
        win_reset_queue();
        set_in_timer_flag(0);
    }
    std::string route(UINT msg, WPARAM wp, LRESULT* result = nullptr)
    {
        g_trace.clear();
        LRESULT r = main_wnd_proc(wnd, msg, wp, 0);
        if (result) *result = r;
        std::string s;
        for (auto& t : g_trace) s += t + " ";
        return s;
    }
    HWND wnd = nullptr;
};
}  // namespace

TEST_F(RoutingTest, HandlersRunInOrderAndRunStartOnlyAfterOwnMessages)
{
    struct Case {
        UINT msg;
        WPARAM wp;
        const char* trace;
        LRESULT result;
    } cases[] = {
        {WM_SETCURSOR, 0, "cursor ", 1},                 // ends at the cursor handler
        {WM_KEYUP, 'A', "cursor spr d3 ime run ", 0},   // own message: run start
        {WM_KEYDOWN, 'Q', "cursor spr d3 ime run ", 0},
        {WM_MOUSEMOVE, 0, "cursor spr d3 ime run ", 0},
        {WM_TIMER, 666, "cursor spr d3 ime run ", 0},
        {WM_TIMER, 777, "cursor spr d3 ime run ", 0},
        {WM_POWERBROADCAST, 99, "cursor spr d3 ime run ", 0},
        {WM_LBUTTONDBLCLK, 0, "cursor spr d3 ime ", 0},  // default processing: no run start
        {WM_COMMAND, 9999, "cursor spr d3 ime ", 0},
        {WM_IME_COMPOSITION, 0, "cursor spr d3 ime ", 0}, // eaten by the input method
    };
    for (const Case& c : cases) {
        // No case expects -5, so a result that was never written can't pass for a real 0.
        LRESULT r = -5;
        EXPECT_EQ(route(c.msg, c.wp, &r), c.trace) << std::hex << c.msg;
        EXPECT_EQ(r, c.result) << std::hex << c.msg;
    }
}

TEST_F(RoutingTest, InTimerFlagIsSetWhileATimerMessageIsHandled)
{
    route(WM_TIMER, 777);
    EXPECT_EQ(g_in_timer_seen, 1);
    EXPECT_EQ(in_timer_flag(), 0);
    route(WM_KEYUP, 0);
    EXPECT_EQ(g_in_timer_seen, 0);
    // An eaten message returns before the flag is cleared; only WM_TIMER sets it, and that is never eaten.
    set_in_timer_flag(1);
    // The flag raised by hand just before must read 0 after this call, so the procedure has to
    // lower it even when the input method eats the message.
    route(WM_IME_COMPOSITION, 0);
    EXPECT_EQ(in_timer_flag(), 0);
}

TEST_F(RoutingTest, LostDeviceSwallowsEverythingBeforeTheHandlers)
{
    set_device_state(1);
    LRESULT r = -5;
    EXPECT_EQ(route(WM_KEYUP, 0, &r), "");
    EXPECT_EQ(r, 0);
    // Even the cursor handler, first in the normal order, is not reached.
    EXPECT_EQ(route(WM_SETCURSOR, 0, &r), "");
}

TEST_F(RoutingTest, PowerSuspendMarksTheDeviceSuspended)
{
    route(WM_POWERBROADCAST, 7);
    EXPECT_EQ(device_state(), 0);
    route(WM_POWERBROADCAST, PBT_APMQUERYSUSPEND);
    EXPECT_EQ(device_state(), 2);
    // Back to 0 so that the second suspend event has to set state 2 itself; otherwise the value
    // left by the first would satisfy the check.
    set_device_state(0);
    route(WM_POWERBROADCAST, PBT_APMSUSPEND);
    EXPECT_EQ(device_state(), 2);
}

TEST(ScreenLayout, FollowsTheScreenSizeSettingAndMargin)
{
    const config_rec saved = g_config;
    // Held by reference, so each recalculation shows through l without fetching it again.
    const ScreenLayout& l = screen_layout();
    g_config[CFG_SCREEN] = 0;
    calc_screen_layout();
    EXPECT_EQ(l.width, 800);
    EXPECT_EQ(l.height, 600);
    g_config[CFG_SCREEN] = 1;
    calc_screen_layout();
    EXPECT_EQ(l.width, 1024);
    EXPECT_EQ(l.height, 768);
    // Updates the inner rectangle by itself, with no calc_screen_layout() call. A margin of 10
    // comes off both sides: 1024 - 20 = 1004 wide, with the bottom edge at 768 - 10 = 758.
    set_screen_margin(10);
    EXPECT_EQ(l.inner_left, 10);
    EXPECT_EQ(l.inner_width, 1004);
    EXPECT_EQ(l.inner_bottom, 758);
    set_screen_margin(0);
    EXPECT_EQ(l.inner_right, 1024);
    g_config = saved;
    // Restoring the setting alone would leave the global layout at 1024 x 768, so it is worked out
    // again.
    calc_screen_layout();
}

TEST_F(RoutingTest, ShiftEscapeClosesOnlyInDeveloperModeAndAnyKeyUpClearsShift)
{
    g_wnd_hooks = default_wnd_hooks();
    g_config[CFG_CURSOR] = 2;
    g_developer_mode = 0;
    main_wnd_proc(wnd, WM_KEYDOWN, VK_SHIFT, 0);
    main_wnd_proc(wnd, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(IsWindow(wnd));
    g_developer_mode = 1;
    // Shift still counts as held from the first attempt. Releasing an unrelated key clears it, so
    // the next Escape leaves the window open although developer mode is now on.
    main_wnd_proc(wnd, WM_KEYUP, 'A', 0);
    main_wnd_proc(wnd, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(IsWindow(wnd));
    main_wnd_proc(wnd, WM_KEYDOWN, VK_SHIFT, 0);
    main_wnd_proc(wnd, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(IsWindow(wnd));
    // The window is already destroyed, and null keeps TearDown from unwrapping it.
    wnd = nullptr;
    g_developer_mode = 0;
    g_config[CFG_CURSOR] = 1;
}

// The panel opens when the switch is on and either developer mode or Shift is present. The first
// case has both of those but no switch, the second has the switch alone, and the last two add one
// each.
TEST_F(RoutingTest, KeyMReachesTheDeveloperPanelOnlyWhenTheSwitchAllowsIt)
{
    struct Case {
        int developer_switch, developer_mode, shift, calls;
    } const cases[] = {{0, 1, 1, 0}, {1, 0, 0, 0}, {1, 1, 0, 1}, {1, 0, 1, 1}};
    for (const Case& c : cases) {
        g_trace.clear();
        g_developer_switch = c.developer_switch;
        g_developer_mode = c.developer_mode;
        if (c.shift) main_wnd_proc(wnd, WM_KEYDOWN, VK_SHIFT, 0);
        main_wnd_proc(wnd, WM_KEYDOWN, 'M', 0);
        // The release also clears Shift, so a case that pressed it doesn't pass it on to the next
        // one.
        main_wnd_proc(wnd, WM_KEYUP, 'M', 0);
        EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "devpanel"), c.calls)
            << c.developer_switch << c.developer_mode << c.shift;
    }
    g_developer_switch = 0;
    g_developer_mode = 0;
    // The program's hook is the panel's toggle.
    EXPECT_EQ(default_wnd_hooks().devpanel, &debug_panel_toggle);
}

TEST(VersionDialog, EndsWithTheButtonPressed)
{
    // Without a display the box is written out and confirmed.
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(ShowDialog(103, 0, version_dlg_proc));
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("korvel5 Version 1.0"), std::string::npos) << err;
    EXPECT_EQ(DialogBoxParamA(nullptr, 103, nullptr, version_dlg_proc, 0), IDOK);
    // A dialog number that can't be opened gives -1, which stays distinct from any button's
    // identifier.
    EXPECT_EQ(DialogBoxParamA(nullptr, 555, nullptr, version_dlg_proc, 0), -1);
}
