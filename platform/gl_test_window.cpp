/*
 * Opens a hidden SDL window and wraps it as an HWND; a successful create holds SDL's video
 * subsystem until destroy gives it back.
 */
#include "platform/gl_test_window.h"

#include <SDL.h>

#include "platform/win_sdl.h"

HWND gl_test_window_create(int width, int height)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    // SDL applies GL attributes when it creates a window, so they come first.
    win_sdl_gl_attributes();
    SDL_Window* w = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return win_wrap_sdl_window(w);
}

void gl_test_window_destroy(HWND wnd)
{
    if (!wnd) return;
    SDL_Window* w = win_sdl_window(wnd);
    win_unwrap(wnd);
    if (w) SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
