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
