#include "platform/win_sdl.h"

#include "platform/win_window.h"

SDL_Window* win_sdl_window(HWND wnd) { return wnd ? wnd->sdl : nullptr; }

HWND win_wrap_sdl_window(SDL_Window* sdl)
{
    auto* w = new WinWindow;
    w->sdl = sdl;
    w->wrapped = true;
    return w;
}

void win_unwrap(HWND wnd)
{
    if (wnd && wnd->wrapped) delete wnd;
}
