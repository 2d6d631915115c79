/*
 * Holds one device state byte, starting at 0, behind a getter, a setter and a reset.
 */
#include "engine/devloss.h"

namespace {
unsigned char g_device_state = 0;
}

unsigned char device_state() { return g_device_state; }
void set_device_state(unsigned char state) { g_device_state = state; }

LRESULT device_lost_filter(HWND, UINT, WPARAM, LPARAM) { return 0; }

void reset_3d_device(int) { g_device_state = 0; }
