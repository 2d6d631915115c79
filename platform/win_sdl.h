// The SDL window behind a window handle: only the platform layer sees it.
#pragma once

#include "platform/win.h"

struct SDL_Window;

// The window's SDL window, or null.
SDL_Window* win_sdl_window(HWND wnd);
// A handle for an SDL window made outside CreateWindow (device tests); free with win_unwrap.
HWND win_wrap_sdl_window(SDL_Window* sdl);
void win_unwrap(HWND wnd);
// The GL context the device draws through: compatibility profile 2.1, 24-bit depth, 8-bit
// stencil, double-buffered. Set before the window is made.
void win_sdl_gl_attributes();
