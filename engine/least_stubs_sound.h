// Least forms of neighbours the sound and settings code calls, until their own code exists.
#pragma once

#include <cstdint>

#include "platform/win.h"

// Keyboard state at start-up.
short GetAsyncKeyState(int key);

#include "engine/d3d_init.h"
