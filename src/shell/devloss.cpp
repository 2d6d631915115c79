/*
 * Keeps the state of the 3D device and rebuilds it after a loss. While the state is not 0,
 * device_lost_filter takes the window's messages, and each 667 timer message calls
 * reset_3d_device(0). That releases the device's users, resets the device or creates a new one,
 * and sets the users up again only on success. The users are called through g_env.
 */
#include "shell/devloss.h"

#include <ctime>

#include "shell/app.h"
#include "engine/c3d.h"
#include "engine/d3d_init.h"
#include "engine/cfont.h"
#include "engine/config.h"
#include "battle/btl_start.h"
#include "shell/wndproc.h"
#include "turn/game.h"
#include "map/map_view.h"
#include "view3d/arms_view.h"
#include "view3d/d3obj.h"
#include "ui/spr.h"

namespace {

constexpr UINT kWmTimer = 0x0113;
constexpr UINT kWmPowerBroadcast = 0x0218;
constexpr WPARAM kPowerQueryFailed = 2;
constexpr WPARAM kPowerResumeSuspend = 7;
constexpr WPARAM kTimerFrame = 667;
constexpr WPARAM kTimerTick = 666;
constexpr WPARAM kTimerTurn = 777;
constexpr int kResetTries = 10;
constexpr unsigned kResetPauseMs = 100;

void sleep_ms(unsigned ms)
{
    // tv_nsec must stay below one second, so 1500 ms becomes 1 s and 500000000 ns.
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    nanosleep(&ts, nullptr);
}

void spr_init_fn() { spr::init(); }
void spr_uninit_fn() { spr::uninit(); }
void d3obj_init_fn() { d3obj::init(); }
void d3obj_uninit_fn() { d3obj::uninit(); }

unsigned char g_device_state = 0;
DevLossEnv g_env = devloss_default_env();

// Keep the arguments equal to those in wnd_on_create, or a rebuilt device differs in kind from the
// first.
uint32_t device_flags()
{
    return make_device_flags(g_config[CFG_WINMODE] != 2, false, g_config[CFG_HARD] == 1);
}

}  // namespace

DevLossEnv devloss_default_env()
{
    return DevLossEnv{&sleep_ms,       &PostMessageA,          &cursor_release, &arms_view_release_all,
                      &d3obj_uninit_fn, &spr_uninit_fn,        &calc_screen_layout, &spr_init_fn,
                      &d3obj_init_fn,  &cursor_init,           &btl_view_reset};
}

void devloss_set_env(const DevLossEnv& env) { g_env = env; }

unsigned char device_state() { return g_device_state; }
void set_device_state(unsigned char state) { g_device_state = state; }

LRESULT device_lost_filter(HWND wnd, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == kWmPowerBroadcast && (wp == kPowerQueryFailed || wp == kPowerResumeSuspend)) {
        g_device_state = 1;
    } else if (msg == kWmTimer && wp == kTimerFrame) {
        // Runs on every attempt, so the battle view can get several 1s before the single 0 below.
        g_env.btl_view_reset(1);
        reset_3d_device(0);
    }
    if (g_device_state != 0) return 0;
    g_env.btl_view_reset(0);
    g_env.post(wnd, kWmTimer, kTimerTick, 0);
    g_env.post(wnd, kWmTimer, kTimerTurn, 0);
    g_env.post(wnd, kWmTimer, kTimerFrame, 0);
    return 0;
}

void reset_3d_device(int force)
{
    // State 255 tears down again on the next attempt, so the release functions must bear a second
    // call.
    bool teardown = true;
    if (force == 1) {
        g_device_state = 1;
    } else if (g_device_state == 0 || g_device_state == 2) {
        return;
    } else if (g_device_state == 3) {
        teardown = false;
    }
    if (teardown) {
        g_env.cursor_release();
        g_env.arms_view_release_all();
        g_env.d3obj_uninit();
        g_env.spr_uninit();
        g_device_state = 3;
    }
    g_env.calc_screen_layout();

    HWND wnd = GetMainWindow();
    const uint32_t w = GetScreenWidth(), h = GetScreenHeight(), flags = device_flags();
    const int adapter = g_config[CFG_ADAPTER];
    bool reset = false;
    if (C3D* dev = get_main_device()) {
        // Ten failures at 100 ms each block the caller for about a second.
        for (int i = 0; i < kResetTries && !reset; ++i) {
            reset = dev->Reset(wnd, w, h, flags, 0, adapter) == 0;
            if (!reset) g_env.sleep_ms(kResetPauseMs);
        }
    }
    if (!reset) {
        if (C3D* old = get_main_device()) {
            // Cleared before the release so that get_main_device does not hand out a freed device.
            set_main_device(nullptr);
            old->Release();
        }
        C3D* dev = CreateDevice3D(wnd, w, h, flags, 0, adapter);
        if (!dev) {
            g_device_state = 255;
            return;
        }
        set_main_device(dev);
    }
    g_device_state = 0;
    // The users come after set_main_device, since cursor_init reads the main device.
    g_env.spr_init();
    g_env.d3obj_init();
    g_env.cursor_init();
}
