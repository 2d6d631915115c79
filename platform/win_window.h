// The window record behind a HWND.
#pragma once

#include "platform/win.h"

struct SDL_Window;

struct WinWindow {
    SDL_Window* sdl = nullptr;
    bool wrapped = false;  // made by win_wrap_sdl_window, not owned
    WNDPROC proc = nullptr;
    UINT class_style = 0;
    DWORD style = 0;
    int width = 0, height = 0;          // client size in client pixels
    bool invalid = false;               // WM_PAINT is due
    bool visible = false;
    bool destroying = false;
    HMENU menu = nullptr;
};

// Live windows only: a handle taken from a queued message is checked before use.
bool win_is_live(HWND wnd);
void win_register(HWND wnd);
void win_unregister(HWND wnd);
// Translates pending SDL events into queued messages (main thread).
void win_pump_sdl();
// True while SDL's video is up (there is something to pump).
bool win_sdl_active();
