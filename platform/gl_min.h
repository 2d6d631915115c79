// A minimal device on a window's GL context: clear and present only.
#pragma once

#include "platform/win.h"

struct GlMin;

// null when no GL context can be made on the window.
GlMin* gl_min_create(HWND wnd);
void gl_min_release(GlMin* dev);
// Colour components 0 to 1.
void gl_min_clear(GlMin* dev, float r, float g, float b, float a);
// false when presenting failed (the device counts as lost).
bool gl_min_present(GlMin* dev);
// Makes the next presents fail (a lost device), for tests.
void gl_min_fail_presents(GlMin* dev, bool fail);
// Reads one pixel of the back buffer as 0xAARRGGBB, y from the top.
DWORD gl_min_read_pixel(GlMin* dev, int x, int y);
// Frames presented so far.
unsigned gl_min_presents(GlMin* dev);
