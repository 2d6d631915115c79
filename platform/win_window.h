// The window record behind a HWND.
#pragma once

#include "platform/win.h"

struct SDL_Window;

struct WinWindow {
    SDL_Window* sdl = nullptr;
    bool wrapped = false;  // made by win_wrap_sdl_window, not owned
};
