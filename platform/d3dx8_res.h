// Utility-library stand-ins for resources: textures from image files, empty textures,
// shader assembly, and fonts drawn from Shift-JIS text through the device.
#pragma once

#include <cstdint>

#include "platform/d3d8.h"
#include "platform/d3dx8.h"

constexpr uint32_t D3DX_DEFAULT = 0xFFFFFFFFu;
constexpr uint32_t D3DX_FILTER_TRIANGLE = 4;
constexpr uint32_t D3DX_FILTER_BOX = 5;

enum : uint32_t { D3DXIFF_BMP = 0, D3DXIFF_JPG = 1, D3DXIFF_TGA = 2, D3DXIFF_PNG = 3, D3DXIFF_DDS = 4 };

struct D3DXIMAGE_INFO {
    uint32_t Width, Height, Depth, MipLevels;
    D3DFORMAT Format;
    uint32_t ResourceType;
    uint32_t ImageFileFormat;
};

// Width and height 0 or D3DX_DEFAULT take the file's size (kept, not rounded up); mip levels 0
// or D3DX_DEFAULT make a full chain; format D3DFMT_UNKNOWN takes the file's (widened to
// X8R8G8B8 for palette and 24-bit images). The colour key (A8R8G8B8, 0 = none) turns matching
// texels transparent black before filtering. Filters: none copies into the top-left corner.
HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice8* device, const char* path, uint32_t width, uint32_t height,
                                     uint32_t mip_levels, uint32_t usage, D3DFORMAT format, uint32_t pool,
                                     uint32_t filter, uint32_t mip_filter, D3DCOLOR color_key,
                                     D3DXIMAGE_INFO* info, void* palette, IDirect3DTexture8** out);
HRESULT D3DXCreateTexture(IDirect3DDevice8* device, uint32_t width, uint32_t height, uint32_t mip_levels,
                          uint32_t usage, D3DFORMAT format, uint32_t pool, IDirect3DTexture8** out);

class ID3DXBuffer : public ID3DUnknown {
public:
    virtual void* GetBufferPointer() = 0;
    virtual uint32_t GetBufferSize() = 0;
};

// Assembles vs.1.1 / ps.1.x text; errors (when asked for) receive the messages as text.
HRESULT D3DXAssembleShader(const void* src, uint32_t len, uint32_t flags, ID3DXBuffer** constants,
                           ID3DXBuffer** shader, ID3DXBuffer** errors);

// GDI font handles: the parameters of CreateFontA, kept for the font library.
struct GdiFont;
using HFONT = GdiFont*;
constexpr uint32_t SHIFTJIS_CHARSET = 128;
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, uint32_t italic,
                  uint32_t underline, uint32_t strikeout, uint32_t charset, uint32_t out_precision,
                  uint32_t clip_precision, uint32_t quality, uint32_t pitch_and_family, const char* face);
BOOL DeleteObject(HFONT font);

constexpr uint32_t DT_TOP = 0, DT_LEFT = 0, DT_CENTER = 1, DT_RIGHT = 2, DT_VCENTER = 4, DT_BOTTOM = 8,
                   DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40, DT_NOCLIP = 0x100,
                   DT_CALCRECT = 0x400;

class ID3DXFont : public ID3DUnknown {
public:
    // Draws CP932 text (count −1: up to the zero) into the rectangle with DrawText's rules.
    // Returns the text height, or 0 on failure; DT_CALCRECT only fits the rectangle.
    virtual int DrawTextA(const char* text, int count, RECT* rect, uint32_t format, D3DCOLOR color) = 0;
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;
    // Draw calls made by the last DrawTextA (glyphs are batched per atlas page).
    virtual int LastDrawCalls() const = 0;
};

HRESULT D3DXCreateFont(IDirect3DDevice8* device, HFONT font, ID3DXFont** out);
