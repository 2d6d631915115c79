// Least forms of neighbours the sound and settings code calls, until their own code exists.
#pragma once

#include <cstdint>

// Keyboard state at start-up.
constexpr int VK_SHIFT = 0x10;
short GetAsyncKeyState(int key);

// The shader versions of an adapter's capabilities.
struct D3DCAPS8 {
    uint32_t VertexShaderVersion;
    uint32_t PixelShaderVersion;
};
int GetAdapterCaps(D3DCAPS8* out, int adapter);
