// Device state and recovery after a lost device.
#pragma once

#include "platform/win.h"

// 0 working, 1 lost, 2 suspended, 3 users torn down, 255 re-creation failed.
unsigned char device_state();
void set_device_state(unsigned char state);
// First step of the window procedure while the state is not 0; returns what the procedure returns.
LRESULT device_lost_filter(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
// force 1 rebuilds whatever the state; 0 recovers only a lost or failed device.
void reset_3d_device(int force);

// What the recovery calls outside itself; tests replace it to count and order the calls.
struct DevLossEnv {
    void (*sleep_ms)(unsigned ms);
    BOOL (*post)(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
    void (*cursor_release)();
    void (*arms_view_release_all)();
    void (*d3obj_uninit)();
    void (*spr_uninit)();
    void (*calc_screen_layout)();
    void (*spr_init)();
    void (*d3obj_init)();
    void (*cursor_init)();
    void (*btl_view_reset)(int lost);
};
// The program's own functions.
DevLossEnv devloss_default_env();
void devloss_set_env(const DevLossEnv& env);
