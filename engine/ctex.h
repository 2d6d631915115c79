// Textures: loaded from image files (shared by path and load parameters), render targets with
// their own depth surfaces, and empty textures filled by locking.
#pragma once

#include <cstdint>

#include "engine/cbase.h"
#include "engine/emath.h"
#include "platform/d3d8.h"
#include "platform/d3dx8_res.h"

class CTex : public CBase {
public:
    void Set(uint32_t stage);
    void Unset(uint32_t stage);
    // Render passes do not nest: each ends on the surfaces current when the target was made.
    int BeginRender(const ColorF& clear, float z, uint32_t stencil);
    int EndRender();
    int Lock(uint32_t level, void** bits, int* pitch);
    int Unlock(uint32_t level);
    int GetLevelDesc(uint32_t level, D3DSURFACE_DESC* out);
    int GetImageWidth() const { return image_w_; }
    int GetImageHeight() const { return image_h_; }
    int GetTextureWidth() const { return tex_w_; }
    int GetTextureHeight() const { return tex_h_; }
    IDirect3DTexture8* GetTexture() const { return texture_; }
    const D3DXIMAGE_INFO& GetImageInfo() const { return info_; }
    const char* GetPath() const { return path_; }
    bool Matches(const char* path, uint8_t mip, int32_t format, int32_t filter, const ColorF& key) const;

protected:
    ~CTex() override;
    friend struct TexAccess;

private:
    CTex() = default;
    IDirect3DTexture8* texture_ = nullptr;
    IDirect3DSurface8* level0_ = nullptr;
    IDirect3DSurface8* saved_back_ = nullptr;
    IDirect3DSurface8* saved_depth_ = nullptr;
    IDirect3DSurface8* own_depth_ = nullptr;
    D3DVIEWPORT8 saved_viewport_{};
    char* path_ = nullptr;
    uint8_t mip_levels_ = 0;
    int32_t format_ = 0;
    int32_t filter_ = 0;
    ColorF color_key_{0, 0, 0, 0};
    D3DXIMAGE_INFO info_{};
    int32_t image_w_ = 0, image_h_ = 0;
    int32_t tex_w_ = 0, tex_h_ = 0;
};

CTex* CreateTextureFromFile(C3D* device, const char* path, uint8_t mip_levels, int32_t format, uint32_t pool,
                            int32_t filter, const ColorF& color_key, uint32_t usage);
CTex* CreateRenderTexture(C3D* device, int width, int height, int32_t format, uint8_t mip_levels);
CTex* CreateEmptyTexture(C3D* device, int width, int height, uint8_t mip_levels, int32_t format, uint32_t usage);
extern Registry g_texture_registry;
