// Direct3D start-up, adapters, device creation and small Direct3D helpers.
#pragma once

#include "engine/emath.h"
#include "platform/d3d8.h"

class C3D;

// Device-creation flags: byte 0 windowed, byte 1 stencil wanted, byte 2 hardware vertex
// processing allowed.
constexpr uint32_t make_device_flags(bool windowed, bool stencil, bool hardware)
{
    return (windowed ? 1u : 0u) | (stencil ? 1u : 0u) << 8 | (hardware ? 1u : 0u) << 16;
}

// 0, or -1 after a fatal line.
int InitDirectGraphics();
void UninitDirectGraphics();

// Fills the presentation parameters and chooses the depth format.
D3DPRESENT_PARAMETERS* BuildPresentParams(D3DPRESENT_PARAMETERS* out, HWND wnd, uint32_t width, uint32_t height,
                                          uint32_t flags, uint32_t reserved, int adapter);
// A wrapper retained once, or null after a fatal line.
C3D* CreateDevice3D(HWND wnd, uint32_t width, uint32_t height, uint32_t flags, uint32_t reserved, int adapter);

uint32_t GetAdapterCount();
// The adapter's description, or "" when it cannot be read.
const char* GetAdapterName(int adapter);
D3DCAPS8* GetAdapterCaps(D3DCAPS8* out, int adapter);
D3DFORMAT GetAdapterFormat(int adapter);
D3DFORMAT GetDepthFormat();
// The Direct3D object, or null before start-up.
IDirect3D8* GetDirect3D();

const char* D3DErrorName(HRESULT hr);
// Without the "D3DFMT_" prefix; pad != 0 pads with spaces to 14 characters. The text stays
// valid until the next call.
const char* D3DFormatName(D3DFORMAT format, int pad);

// Frames per second, measured over windows of at least 500 ms.
float GetFps();
// Tests replace the millisecond clock of GetFps (null: the steady clock) and restart it.
void SetFpsClock(uint32_t (*now_ms)());

struct ViewTransforms {
    Matrix world, view, proj;
};
// The pick ray through a screen point in the world matrix's model space; nothing is written
// when either output is null.
void ScreenToRay(Vector3* origin, Vector3* dir, float x, float y, const ViewTransforms* t);
