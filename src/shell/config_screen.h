// The in-game configuration screen (window command 32776): a panel editing a working copy of
// the settings; config_screen_open in engine/config.h runs it.
#pragma once

#include "engine/config.h"
#include "platform/win.h"

// The screen's controls, for their places.
enum config_screen_ctrl {
    CSC_PRESET0,   // to CSC_PRESET0 + 3
    CSC_OK = 4,
    CSC_CANCEL,
    CSC_CHECK0,    // seven check boxes: ANTI, ANISO, ZSORT, 3DWEAT, SHADOW, HARD, BUMP
    CSC_WAVE = CSC_CHECK0 + 7,
    CSC_REFLECT,
    CSC_FILTER,
    CSC_FORMAT,
    CSC_MIP,
    CSC_N
};

// Where to click a control on the screen: its middle, or for a choice line with item ≥ 0 that
// item's row in its open list. Follows the panel when it is dragged.
POINT config_screen_point(int ctrl, int item);
// True while the screen is open.
bool config_screen_is_open();
// Called once the screen is built, before its loop (tests).
void config_screen_set_open_hook(void (*hook)());
