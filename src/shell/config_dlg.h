// The settings dialog (resource 129) drawn with the 2D framework. Before the program's window
// exists it runs in a small window of its own, with a device of its own that is given up again
// before the program's window is made; afterwards it opens over the current screen.
#pragma once

#include "engine/config.h"
#include "platform/win.h"

// Runs the dialog on the settings (the start flag applies the standard preset): 1 for OK
// (the settings taken, the file written, the reset hook called), 0 for Cancel, also when the
// application quits meanwhile or nothing can show it. Without a display it is Cancel at once.
int config_dlg_run(int start);

// The procedure of the dialog's own window: paint, the system arrow, close as Cancel, and
// every other message to the sprites.
LRESULT config_dlg_proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);

// The controls, for their places.
enum config_dlg_ctrl {
    CDC_PRESET0,  // to CDC_PRESET0 + 3
    CDC_REFLECT = 4,
    CDC_WAVE,
    CDC_FILTER,
    CDC_FORMAT,
    CDC_HARD,  // the seven check boxes, in this order
    CDC_ANISO,
    CDC_WEATHER,
    CDC_ZSORT,
    CDC_ANTI,
    CDC_SHADOW,
    CDC_BUMP,
    CDC_MIP_AUTO,
    CDC_MIP,
    CDC_CURSOR,
    CDC_OK,
    CDC_CANCEL,
    CDC_N
};
constexpr int CONFIG_DLG_W = 520;
constexpr int CONFIG_DLG_H = 396;

// Where to click a control, in pixels of the window that shows the dialog: its middle; for a
// list with item ≥ 0 that item's row in the open list; for a slider the mark of that position.
POINT config_dlg_point(int ctrl, int item);
// The open dialog's controls, or null.
const config_dlg* config_dlg_current();

// Test hooks: a run without a display may still show the dialog; a function called once the
// dialog is built, before its loop, with the window that shows it.
void config_dlg_allow_headless(bool on);
void config_dlg_set_open_hook(void (*hook)(HWND wnd));
