// SDL mouse events pushed to the real window and translated into its queue at once, so that
// they keep their place among the posted messages. Positions are in the 800 x 600 window.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/win_sdl.h"
#include "platform/win_window.h"

namespace sdl_mouse {

inline void event(HWND wnd, Uint32 type, int x, int y, bool held = false)
{
    SDL_Window* w = win_sdl_window(wnd);
    ASSERT_NE(w, nullptr);
    int ww = 800, wh = 600;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEWHEEL) {
        e.wheel.windowID = SDL_GetWindowID(w);
        e.wheel.y = y;
    } else if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = SDL_GetWindowID(w);
        e.motion.state = held ? SDL_BUTTON_LMASK : 0;
        e.motion.x = x * ww / 800, e.motion.y = y * wh / 600;
    } else {
        e.button.windowID = SDL_GetWindowID(w);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x * ww / 800, e.button.y = y * wh / 600;
    }
    SDL_PushEvent(&e);
    win_pump_sdl();
}

inline void click(HWND wnd, int x, int y)
{
    event(wnd, SDL_MOUSEMOTION, x, y);
    event(wnd, SDL_MOUSEBUTTONDOWN, x, y);
    event(wnd, SDL_MOUSEBUTTONUP, x, y);
}

// Notches away from the user are positive.
inline void wheel(HWND wnd, int x, int y, int notches)
{
    event(wnd, SDL_MOUSEMOTION, x, y);
    event(wnd, SDL_MOUSEWHEEL, 0, notches);
}

inline void drag(HWND wnd, int x, int y, int dy)
{
    event(wnd, SDL_MOUSEMOTION, x, y);
    event(wnd, SDL_MOUSEBUTTONDOWN, x, y);
    event(wnd, SDL_MOUSEMOTION, x, y + dy, true);
    event(wnd, SDL_MOUSEBUTTONUP, x, y + dy);
}

}  // namespace sdl_mouse
