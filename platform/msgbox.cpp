// Message boxes through SDL; without a display the text goes to standard error only.
#include "platform/msgbox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sjis.h"
#include "platform/win_sdl.h"

// Once video is running, the driver in use decides; before that the environment variable stands in
// for it. With any other driver, or none named, at least one of DISPLAY and WAYLAND_DISPLAY must
// be non-empty.
bool win_headless()
{
    const char* drv = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : std::getenv("SDL_VIDEODRIVER");
    if (drv && (std::strcmp(drv, "offscreen") == 0 || std::strcmp(drv, "dummy") == 0)) return true;
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return !(x && *x) && !(wl && *wl);
}

// The text goes to standard error before anything can block or fail, so it is there even when no
// box appears. The result is IDOK either way, and a null text or caption counts as empty.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type)
{
    std::string t = win_sjis_to_utf8(text ? text : "");
    std::string c = win_sjis_to_utf8(caption ? caption : "");
    std::fprintf(stderr, "%s%s%s\n", c.c_str(), c.empty() ? "" : ": ", t.c_str());
    std::fflush(stderr);
    if (win_headless()) return IDOK;
    Uint32 flags = (type & MB_ICONERROR) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    // A system-modal box stands over the program's window, when there is one.
    SDL_Window* parent = (type & MB_SYSTEMMODAL) || owner ? win_sdl_window(owner) : nullptr;
    SDL_ShowSimpleMessageBox(flags, c.c_str(), t.c_str(), parent);
    return IDOK;
}

void MessageBoxSystemModal(HWND owner, const char* text, const char* caption)
{
    MessageBoxA(owner, text, caption, MB_OK | MB_SYSTEMMODAL);
}
