// The SDL window behind a window handle: only the platform layer sees it.
#pragma once

#include "platform/win.h"

struct SDL_Window;

// The window's SDL window, or null.
SDL_Window* win_sdl_window(HWND wnd);
// A handle for an SDL window made outside CreateWindow (device tests); free with win_unwrap.
HWND win_wrap_sdl_window(SDL_Window* sdl);
void win_unwrap(HWND wnd);
