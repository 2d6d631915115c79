/*
 * Draws on an SDL window through a GL context of its own, with a count of presents and a switch
 * that makes them fail. Clearing, presenting and reading each make the context current first, so
 * devices can take turns on one thread. Releasing frees the context but not the window, which has
 * to stay alive while the device is in use.
 */
#include "platform/gl_min.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>

#include "platform/win_sdl.h"

struct GlMin {
    SDL_Window* win = nullptr;
    SDL_GLContext ctx = nullptr;
    bool fail = false;
    unsigned presents = 0;
};

GlMin* gl_min_create(HWND wnd)
{
    SDL_Window* win = win_sdl_window(wnd);
    if (!win) return nullptr;
    SDL_GLContext ctx = SDL_GL_CreateContext(win);
    if (!ctx) {
        std::fprintf(stderr, "GL context: %s\n", SDL_GetError());
        return nullptr;
    }
    // Presents do not wait for the vertical retrace.
    SDL_GL_SetSwapInterval(0);
    auto* d = new GlMin;
    d->win = win;
    d->ctx = ctx;
    return d;
}

void gl_min_release(GlMin* dev)
{
    if (!dev) return;
    SDL_GL_DeleteContext(dev->ctx);
    delete dev;
}

void gl_min_clear(GlMin* dev, float r, float g, float b, float a)
{
    if (!dev) return;
    SDL_GL_MakeCurrent(dev->win, dev->ctx);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(dev->win, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(r, g, b, a);
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

bool gl_min_present(GlMin* dev)
{
    if (!dev || dev->fail) return false;
    SDL_GL_MakeCurrent(dev->win, dev->ctx);
    SDL_GL_SwapWindow(dev->win);
    ++dev->presents;
    return glGetError() == GL_NO_ERROR;
}

void gl_min_fail_presents(GlMin* dev, bool fail)
{
    if (dev) dev->fail = fail;
}

DWORD gl_min_read_pixel(GlMin* dev, int x, int y)
{
    if (!dev) return 0;
    SDL_GL_MakeCurrent(dev->win, dev->ctx);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(dev->win, &w, &h);
    unsigned char px[4] = {};
    glReadBuffer(GL_BACK);
    // GL counts rows from the bottom: in a drawable 480 high, y = 0 reads row 479.
    glReadPixels(x, h - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // Red 0x11, green 0x22, blue 0x33 and alpha 0xFF give 0xFF112233.
    return (DWORD(px[3]) << 24) | (DWORD(px[0]) << 16) | (DWORD(px[1]) << 8) | px[2];
}

unsigned gl_min_presents(GlMin* dev) { return dev ? dev->presents : 0; }
