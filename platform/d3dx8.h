// Our stand-in for the parts of the Direct3D 8 utility library the engine uses.
#pragma once

#include "platform/d3d8.h"

struct D3DXVECTOR2 {
    float x, y;
};
struct D3DXVECTOR3 {
    float x, y, z;
};

constexpr uint32_t D3DX_FILTER_NONE = 1;
constexpr uint32_t D3DX_FILTER_POINT = 2;
constexpr uint32_t D3DX_FILTER_LINEAR = 3;

// Batch of screen-space textured quads drawn through the device's fixed pipeline.
class ID3DXSprite : public ID3DUnknown {
public:
    virtual HRESULT Begin() = 0;
    // Scaled about the origin, rotated (radians, clockwise on screen) about the centre, then
    // moved to the translation; src null: the whole texture.
    virtual HRESULT Draw(IDirect3DTexture8* tex, const RECT* src, const D3DXVECTOR2* scaling,
                         const D3DXVECTOR2* rotation_centre, float rotation, const D3DXVECTOR2* translation,
                         D3DCOLOR color) = 0;
    virtual HRESULT End() = 0;
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;
};

HRESULT D3DXCreateSprite(IDirect3DDevice8* device, ID3DXSprite** out);

// Loads an image file (TGA, BMP, PNG, JPEG) into a surface of format A8R8G8B8; colour_key 0 keeps
// every pixel. The image's top-left part is copied when sizes differ (no filtering is offered).
HRESULT D3DXLoadSurfaceFromFileA(IDirect3DSurface8* dest, const void* palette, const RECT* dest_rect,
                                 const char* path, const RECT* src_rect, uint32_t filter, D3DCOLOR colour_key,
                                 void* info);

// Whether the ray from pos along dir (t >= 0) meets the axis-aligned box; a ray starting inside
// meets it. A zero direction meets it only from inside; non-finite input never does.
BOOL D3DXBoxBoundProbe(const D3DXVECTOR3* min, const D3DXVECTOR3* max, const D3DXVECTOR3* pos,
                       const D3DXVECTOR3* dir);
