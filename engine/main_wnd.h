// The main window's state that the engine and the game read: the shell sets it.
#pragma once

#include "platform/win.h"

class C3D;
class CIme;

HWND GetMainWindow();
void SetMainWindow(HWND wnd);
// 1 while the program runs with its window (device-less calls then fail).
int IsGuiApp();
void SetGuiApp(int on);

// The back buffer's size.
void SetScreenWidth(unsigned w);
void SetScreenHeight(unsigned h);
unsigned GetScreenWidth();
unsigned GetScreenHeight();

// The main window's input-method object, null when there is none.
CIme* main_ime();
void set_main_ime(CIme* ime);
// The window's device wrapper, null when absent (a dialog shown before the window lends its own).
C3D* get_main_device();
void set_main_device(C3D* device);

// Frames drawn since the program started.
extern int g_frame_count;

struct ScreenLayout {
    int width, height, margin;
    int inner_left, inner_top, inner_width, inner_height, inner_right, inner_bottom;
};
const ScreenLayout& screen_layout();
// The screen size from the settings record; the inner rectangle from the margin.
void calc_screen_layout();
void set_screen_margin(int m);

// The fatal latch: the first fatal log line latches it and keeps its text; the program ends
// with that text shown. Returns the previous value of the latch; it is 1 afterwards.
int SetFatalLatch();
int GetFatalLatch();
void SetFatalText(const char* text);
const char* GetFatalText();
// Clears the latch and the kept text (tests run the program more than once).
void app_reset_fatal();
