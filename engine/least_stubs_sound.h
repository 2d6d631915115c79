// Least forms of neighbours the sound and settings code calls, until their own code exists.
#pragma once

#include <cstdint>

#include "platform/win.h"

// Keyboard state at start-up.
short GetAsyncKeyState(int key);

// The shader versions of an adapter's capabilities.
struct D3DCAPS8 {
    uint32_t VertexShaderVersion;
    uint32_t PixelShaderVersion;
};
int GetAdapterCaps(D3DCAPS8* out, int adapter);
