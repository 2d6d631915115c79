// The device wrapper: the one Direct3D device, its sprite batch and the device state that
// the engine's classes share.
#pragma once

#include "engine/cbase.h"
#include "engine/emath.h"
#include "platform/d3d8.h"
#include "platform/d3dx8.h"

class CLight;
class CMaterial;

class C3D : public CBase {
public:
    static constexpr int kLightSlots = 256;

    IDirect3DDevice8* GetDevice() const { return device_; }
    D3DCAPS8* GetCaps(D3DCAPS8* out) const;
    D3DPRESENT_PARAMETERS* GetPresentParams(D3DPRESENT_PARAMETERS* out) const;
    uint8_t GetShaderLevel() const { return shader_level_; }
    int GetAdapter() const { return adapter_; }
    uint8_t GetVertexProcessingPosition() const { return vp_position_; }
    uint8_t GetDeviceTypePosition() const { return type_position_; }
    const D3DVIEWPORT8& GetFullViewport() const { return full_viewport_; }
    ID3DXSprite* GetSprite() const { return sprite_; }

    HRESULT SetRenderState(uint32_t state, uint32_t value);
    uint32_t GetRenderState(uint32_t state);
    HRESULT SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value);

    // flags: 1 target, 2 depth, 4 stencil.
    int BeginScene(uint32_t flags, const ColorF& colour, float depth, uint32_t stencil);
    int EndScene();
    // Nothing for a null texture; the angle turns counter-clockwise on screen.
    int DrawSprite(IDirect3DTexture8* tex, const RECT* src, const Vector2& scale, const Vector2& centre, float angle,
                   const Vector2& pos, const ColorF& colour);
    // src null: the whole image.
    int SetCursorImage(int hot_x, int hot_y, const char* path, const RECT* src);
    void ShowCursor(int on);
    void SetCursorPosition(int x, int y, uint32_t flags);
    int Present(const RECT* src, const RECT* dst);
    int Reset(HWND wnd, uint32_t width, uint32_t height, uint32_t flags, uint32_t reserved, int adapter);
    int ClearViewport(const RECT& rect, uint32_t flags, const ColorF& colour, float depth, uint32_t stencil);
    RECT* GetViewport(RECT* out, D3DVIEWPORT8* raw = nullptr);
    int RestoreViewport();
    int DrawPrimitiveUP(const void* vertices, uint32_t stride, uint32_t type, uint32_t count);
    // A vertex buffer with its stride and vertex count, and 16-bit indices.
    int DrawIndexed(IDirect3DVertexBuffer8* vb, uint32_t stride, uint32_t vertex_count, IDirect3DIndexBuffer8* ib,
                    uint32_t type, uint32_t count, uint32_t base, uint32_t start);
    // Blends buffer 0 towards buffer 1 by the factor; all buffers share stride and count.
    int DrawIndexedTween(IDirect3DVertexBuffer8* const* vbs, int vb_count, uint32_t stride, uint32_t vertex_count,
                         float factor, IDirect3DIndexBuffer8* ib, uint32_t type, uint32_t count);
    void SetFogParams(float start, float end, const ColorF& colour);
    void GetFogParams(float* start, float* end, ColorF* colour) const;
    void EnableFog(int on);
    HRESULT SetProjectionMatrix(const Matrix& m);
    HRESULT SetViewMatrix(const Matrix& m);
    HRESULT SetWorldMatrix(uint32_t n, const Matrix& m);
    // World null: the identity. Screen x, y in pixels of the current viewport, z in its depth range.
    Vector3* Project(Vector3* out, const Vector3& point, const Matrix& proj, const Matrix& view, const Matrix* world);
    Vector3* Unproject(Vector3* out, const Vector3& screen, const Matrix& proj, const Matrix& view,
                       const Matrix* world);
    void EnableLighting(int on);
    void EnableTextureTransform(uint32_t stage, int on);
    int SetTextureTransform(uint32_t stage, const Matrix& m);
    float GetTextureMemoryMB(float* at_creation = nullptr);

    CMaterial* GetCurrentMaterial() const { return material_; }
    void SetCurrentMaterial(CMaterial* m) { material_ = m; }
    // The light enabled at each index, or null.
    CLight** GetLightTable() { return lights_; }

protected:
    ~C3D() override;

private:
    C3D();
    friend C3D* CreateDevice3D(HWND, uint32_t, uint32_t, uint32_t, uint32_t, int);
    friend class C3DTestAccess;

    IDirect3DDevice8* device_ = nullptr;
    ID3DXSprite* sprite_ = nullptr;
    D3DVIEWPORT8 full_viewport_{};
    D3DPRESENT_PARAMETERS pp_{};
    int adapter_ = 0;
    uint8_t vp_position_ = 0;
    uint8_t type_position_ = 0;
    uint8_t shader_level_ = 0;
    float texture_mem_at_creation_ = 0.0f;
    float fog_start_ = 0.0f;
    float fog_end_ = 0.0f;
    ColorF fog_colour_{1.0f, 1.0f, 1.0f, 1.0f};
    CMaterial* material_ = nullptr;
    CLight** lights_ = nullptr;
    IDirect3DSurface8* cursor_ = nullptr;
};

// ARGB of a colour for a clear: each component 255 at 1 or above, 0 at 0 or below, else
// rounded to the nearest byte.
uint32_t ClearColourArgb(const ColorF& c);
