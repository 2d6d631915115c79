/*
 * Checks how the program recovers from a lost Direct3D device: which steps run, in what order, and
 * what is left when recovery fails. The fixture swaps the recovery code's environment for
 * functions that append a line to g_events, while a recording device counts Reset calls and fails
 * them on request. Tests set the device state, then call reset_3d_device directly or send messages
 * through device_lost_filter, where timer 667 is the tick that triggers the work. They then
 * compare the event list, the state and the devices created. The event list is shared, so SetUp
 * empties it, and tests with several phases clear it between them.
 */
#include "shell/devloss.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cfont.h"
#include "engine/config.h"
#include "engine/d3d_init.h"
#include "shell/app.h"
#include "shell/wndproc.h"
#include "turn/game.h"
#include "map/map_view.h"
#include "view3d/arms_view.h"
#include "view3d/d3obj.h"
#include "../engine/rec_fixture.h"

namespace {

// The recorded posts show the message in decimal, so kWmTimer appears there as 275.
constexpr UINT kWmTimer = 0x0113, kWmPowerBroadcast = 0x0218, kWmPaint = 0x000f, kWmMouseMove = 0x0200;

std::vector<std::string> g_events;

void ev(const std::string& s) { g_events.push_back(s); }

class DevLoss : public RecFixture {
protected:
    void SetUp() override
    {
        RecFixture::SetUp();
        g_events.clear();
        DevLossEnv env{};
        // Only records the wait, so a test with ten failed resets takes no real time.
        env.sleep_ms = [](unsigned ms) { ev("sleep " + std::to_string(ms)); };
        // Reports success without queueing anything, so a posted timer does not start another tick
        // by itself.
        env.post = [](HWND, UINT msg, WPARAM wp, LPARAM) -> BOOL {
            ev("post " + std::to_string(msg) + " " + std::to_string(wp));
            return 1;
        };
        env.cursor_release = [] { ev("cursor_release"); };
        env.arms_view_release_all = [] { ev("arms_view_release_all"); };
        env.d3obj_uninit = [] { ev("d3obj::uninit"); };
        env.spr_uninit = [] { ev("spr::uninit"); };
        env.calc_screen_layout = [] { ev("calc_screen_layout"); };
        env.spr_init = [] { ev("spr::init"); };
        env.d3obj_init = [] { ev("d3obj::init"); };
        env.cursor_init = [] { ev("cursor_init"); };
        env.btl_view_reset = [](int lost) { ev("btl_view_reset " + std::to_string(lost)); };
        devloss_set_env(env);
        dev = start();
        // The device must be registered before the state is set to working, as the recovery code
        // is reached through the global holder.
        set_main_device(c3d);
        c3d = nullptr;  // the window's holder owns it now
        set_device_state(0);
    }

    void TearDown() override
    {
        // May be null when a test ended after a failed recreation. The holder is cleared before
        // the release so it never points at a released device.
        if (C3D* d = get_main_device()) {
            set_main_device(nullptr);
            d->Release();
        }
        set_device_state(0);
        // The default environment goes back before the base teardown, so later tests do not write
        // into this file's event list.
        devloss_set_env(devloss_default_env());
        RecFixture::TearDown();
    }

    int resets() const
    {
        int n = 0;
        // Adds up the calls of every device made so far, so resets of a device that was later
        // replaced still count.
        for (RecDevice* d : d3d->devices) n += static_cast<int>(d->calls_starting("Reset(").size());
        return n;
    }

    static std::vector<std::string> only(const std::string& prefix)
    {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        for (auto& e : g_events)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }

    RecDevice* dev = nullptr;
};

// The users of the device are taken down before the first Reset, and the layout is computed again
// before kRebuild starts them up. The comparisons are exact, so a change of order fails them.
const std::vector<std::string> kTeardown = {"cursor_release", "arms_view_release_all", "d3obj::uninit",
                                            "spr::uninit", "calc_screen_layout"};
const std::vector<std::string> kRebuild = {"spr::init", "d3obj::init", "cursor_init"};

std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST_F(DevLoss, ResetsFailingThenSucceedingKeepTheDevice)
{
    C3D* before = get_main_device();
    // The first three calls fail and the fourth succeeds, which gives four resets but three waits:
    // a wait follows a failure only.
    dev->failures.fail("Reset", D3DERR_DEVICELOST, 3);
    set_device_state(1);
    reset_3d_device(0);
    EXPECT_EQ(device_state(), 0);
    EXPECT_EQ(get_main_device(), before);
    EXPECT_EQ(resets(), 4);
    EXPECT_EQ(g_events, concat({kTeardown, {"sleep 100", "sleep 100", "sleep 100"}, kRebuild}));
    // The reset asks for the screen size and the settings' mode: full screen by the device,
    // no hardware vertex processing.
    EXPECT_EQ(dev->calls_starting("Reset(").back(), "Reset(1024x768,fmt=22,win=0,depth=80,interval=0x80000000)");
}

TEST_F(DevLoss, TenFailedResetsCreateANewDevice)
{
    dev->failures.fail("Reset", D3DERR_DEVICELOST, 10);
    set_device_state(1);
    reset_3d_device(0);
    EXPECT_EQ(device_state(), 0);
    EXPECT_EQ(resets(), 10);
    // The tenth failure is waited for as well, before a new device is created.
    EXPECT_EQ(only("sleep").size(), 10u);
    // Fatal on purpose, since the next lines index the second device.
    ASSERT_EQ(d3d->devices.size(), 2u);
    EXPECT_EQ(d3d->devices[1]->pp.BackBufferWidth, 1024u);
    EXPECT_EQ(get_main_device()->GetDevice(), d3d->devices[1]);
    EXPECT_EQ(g_events.back(), "cursor_init");
}

TEST_F(DevLoss, FailedRecreationLeavesUsersDownAndRetriesAtTheNextTick)
{
    dev->failures.fail("Reset", D3DERR_DEVICELOST, 10);
    // Refuses creation too, so after ten failed resets no device can be made at all.
    d3d->accept_all = false;
    set_device_state(1);
    EXPECT_EQ(device_lost_filter(nullptr, kWmTimer, 667, 0), 0);
    // 255 marks the failed recreation. The holder is empty and nothing has been rebuilt or posted,
    // but the state still lets the next tick try again.
    EXPECT_EQ(device_state(), 255);
    EXPECT_EQ(get_main_device(), nullptr);
    EXPECT_TRUE(only("spr::init").empty());
    EXPECT_TRUE(only("post").empty());
    EXPECT_NE(log_text().find("!!DirectGraphicsが無効になっているか壊れています\n"), std::string::npos);

    g_events.clear();
    d3d->accept_all = true;
    device_lost_filter(nullptr, kWmTimer, 667, 0);
    EXPECT_EQ(device_state(), 0);
    EXPECT_NE(get_main_device(), nullptr);
    // The retry repeats the teardown although the users are already down. It has no sleeps, as
    // there is no old device to reset. The timers are posted only after success, with 667 last.
    EXPECT_EQ(g_events, concat({{"btl_view_reset 1"}, kTeardown, kRebuild,
                                {"btl_view_reset 0", "post 275 666", "post 275 777", "post 275 667"}}));
}

TEST_F(DevLoss, WhileLostEveryMessageButTheFrameTickIsSwallowed)
{
    set_device_state(1);
    struct Msg {
        UINT msg;
        // Timer 667 is left out because it is the one message that starts recovery. Power event 4
        // is included to show that it does not change state 1.
        WPARAM wp;
    } swallowed[] = {{kWmTimer, 777}, {kWmTimer, 666}, {kWmPaint, 0}, {kWmMouseMove, 0}, {kWmPowerBroadcast, 4}};
    for (const auto& m : swallowed) {
        EXPECT_EQ(device_lost_filter(nullptr, m.msg, m.wp, 0), 0);
        EXPECT_EQ(device_state(), 1);
    }
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(resets(), 0);
    device_lost_filter(nullptr, kWmTimer, 667, 0);
    EXPECT_EQ(device_state(), 0);
    EXPECT_EQ(resets(), 1);
    // The ticks swallowed while the device was lost are made up for by one post for each of the
    // three timers.
    EXPECT_EQ(only("post"), (std::vector<std::string>{"post 275 666", "post 275 777", "post 275 667"}));
    EXPECT_EQ(only("btl_view_reset"), (std::vector<std::string>{"btl_view_reset 1", "btl_view_reset 0"}));
}

TEST_F(DevLoss, SuspendThenResumeGivesExactlyOneResetAtTheNextTick)
{
    set_device_state(2);  // the window procedure's suspend broadcast
    // In state 2 even the frame tick does nothing: no reset and no teardown, however often it
    // comes.
    device_lost_filter(nullptr, kWmTimer, 667, 0);
    device_lost_filter(nullptr, kWmTimer, 667, 0);
    EXPECT_EQ(device_state(), 2);
    EXPECT_EQ(resets(), 0);
    EXPECT_TRUE(only("cursor_release").empty());
    // The broadcast only moves the state from 2 to 1. The reset waits for the next 667 tick, so
    // resuming causes one reset and not two.
    device_lost_filter(nullptr, kWmPowerBroadcast, 7, 0);
    EXPECT_EQ(device_state(), 1);
    EXPECT_EQ(resets(), 0);
    device_lost_filter(nullptr, kWmTimer, 667, 0);
    EXPECT_EQ(device_state(), 0);
    EXPECT_EQ(resets(), 1);
    // A failed suspend query also counts as lost.
    set_device_state(2);
    device_lost_filter(nullptr, kWmPowerBroadcast, 2, 0);
    EXPECT_EQ(device_state(), 1);
}

TEST_F(DevLoss, ForcedRebuildWhileWorkingAndNoOpWithoutForce)
{
    // State 0 without force returns before any teardown; with force, the same state goes through
    // the full sequence and a single Reset.
    reset_3d_device(0);
    EXPECT_TRUE(g_events.empty());
    reset_3d_device(1);
    EXPECT_EQ(device_state(), 0);
    EXPECT_EQ(g_events, concat({kTeardown, kRebuild}));
    EXPECT_EQ(resets(), 1);
    // State 3 (users already down) skips the teardown.
    g_events.clear();
    set_device_state(3);
    reset_3d_device(0);
    // The screen layout is still computed, although the four steps that take users down are left
    // out, and no force is needed.
    EXPECT_EQ(g_events, concat({{"calc_screen_layout"}, kRebuild}));
}

}  // namespace
