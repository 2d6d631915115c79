// A hidden OpenGL window for device tests outside the platform layer.
#pragma once

#include "platform/win.h"

// With the shell's GL attributes (compatibility 2.1, depth 24, stencil 8, double buffer);
// null when SDL cannot make it.
HWND gl_test_window_create(int width, int height);
void gl_test_window_destroy(HWND wnd);
