// Recording Direct3D 8 implementation: keeps every call with its arguments, keeps the state it
// was given, and fails the calls a test asks to fail. Adapters and their capabilities are set up
// by the test.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/d3d8.h"

class RecDevice;

// printf into a string, for the text of a recorded call (up to 511 bytes).
std::string rec_format(const char* f, ...) __attribute__((format(printf, 1, 2)));

// Calls fail with the queued results, one per call, before succeeding again.
class RecFailures {
public:
    void fail(const std::string& method, HRESULT hr, int times = 1);
    // The queued result for this call of the method, or D3D_OK.
    HRESULT next(const std::string& method);

private:
    std::map<std::string, std::deque<HRESULT>> queued_;
};

struct RecAdapter {
    D3DADAPTER_IDENTIFIER8 id{};
    bool id_ok = true;
    D3DDISPLAYMODE mode{1024, 768, 60, D3DFMT_X8R8G8B8};
    bool mode_ok = true;
    D3DCAPS8 caps{};
    bool d24s8_ok = true;  // depth-stencil format checks for D24S8
};

// Capabilities of a capable adapter: vertex and pixel shaders 1.1, four blend matrices, cube maps.
D3DCAPS8 rec_capable_caps();

class RecDirect3D final : public IDirect3D8 {
public:
    RecDirect3D();
    std::vector<RecAdapter> adapters;
    // CreateDevice succeeds only for these (type, behaviour) pairs when the list is not empty.
    std::vector<std::pair<uint32_t, uint32_t>> accept;
    bool accept_all = true;
    std::vector<std::string> calls;
    std::vector<RecDevice*> devices;  // every device made, kept for inspection
    RecFailures failures;
    // Handed to the next device made, for failures right after creation.
    RecFailures next_device_failures;

    uint32_t GetAdapterCount() override;
    HRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t flags, D3DADAPTER_IDENTIFIER8* id) override;
    uint32_t GetAdapterModeCount(uint32_t adapter) override;
    HRESULT EnumAdapterModes(uint32_t adapter, uint32_t mode, D3DDISPLAYMODE* out) override;
    HRESULT GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* mode) override;
    HRESULT CheckDeviceFormat(uint32_t adapter, uint32_t type, D3DFORMAT adapter_format, uint32_t usage,
                              uint32_t rtype, D3DFORMAT check_format) override;
    HRESULT CheckDepthStencilMatch(uint32_t adapter, uint32_t type, D3DFORMAT adapter_format,
                                   D3DFORMAT target_format, D3DFORMAT depth_format) override;
    HRESULT GetDeviceCaps(uint32_t adapter, uint32_t type, D3DCAPS8* caps) override;
    HRESULT CreateDevice(uint32_t adapter, uint32_t type, HWND focus, uint32_t behaviour,
                         D3DPRESENT_PARAMETERS* pp, IDirect3DDevice8** out) override;

private:
    ~RecDirect3D() override;
};

class RecDevice final : public IDirect3DDevice8 {
public:
    RecDevice(uint32_t adapter, uint32_t type, uint32_t behaviour, const D3DPRESENT_PARAMETERS& pp,
              const D3DCAPS8& caps);
    uint32_t adapter, type, behaviour;
    D3DPRESENT_PARAMETERS pp;
    D3DCAPS8 caps;
    std::vector<std::string> calls;
    RecFailures failures;
    uint32_t texture_mem = 64u << 20;
    bool in_scene = false;

    // Calls whose text starts with prefix.
    std::vector<std::string> calls_starting(const std::string& prefix) const;

    HRESULT TestCooperativeLevel() override;
    uint32_t GetAvailableTextureMem() override;
    HRESULT GetDeviceCaps(D3DCAPS8* caps) override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* pp) override;
    HRESULT Present(const RECT* src, const RECT* dst, HWND override_wnd, const void* dirty) override;
    HRESULT CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                               IDirect3DVertexBuffer8** out) override;
    HRESULT CreateIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT format, uint32_t pool,
                              IDirect3DIndexBuffer8** out) override;
    HRESULT CreateImageSurface(uint32_t width, uint32_t height, D3DFORMAT format, IDirect3DSurface8** out) override;
    HRESULT SetCursorProperties(uint32_t hot_x, uint32_t hot_y, IDirect3DSurface8* image) override;
    void SetCursorPosition(int32_t x, int32_t y, uint32_t flags) override;
    BOOL ShowCursor(BOOL show) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR color, float z,
                  uint32_t stencil) override;
    HRESULT SetViewport(const D3DVIEWPORT8* vp) override;
    HRESULT GetViewport(D3DVIEWPORT8* vp) override;
    HRESULT SetTransform(uint32_t state, const D3DMATRIX* m) override;
    HRESULT GetTransform(uint32_t state, D3DMATRIX* m) override;
    HRESULT SetMaterial(const D3DMATERIAL8* mat) override;
    HRESULT GetMaterial(D3DMATERIAL8* mat) override;
    HRESULT SetLight(uint32_t index, const D3DLIGHT8* light) override;
    HRESULT GetLight(uint32_t index, D3DLIGHT8* light) override;
    HRESULT LightEnable(uint32_t index, BOOL enable) override;
    HRESULT GetLightEnable(uint32_t index, BOOL* enable) override;
    HRESULT SetRenderState(uint32_t state, uint32_t value) override;
    HRESULT GetRenderState(uint32_t state, uint32_t* value) override;
    HRESULT SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) override;
    HRESULT GetTextureStageState(uint32_t stage, uint32_t type, uint32_t* value) override;
    HRESULT SetTexture(uint32_t stage, IDirect3DBaseTexture8* tex) override;
    HRESULT SetVertexShader(uint32_t handle) override;
    HRESULT GetVertexShader(uint32_t* handle) override;
    HRESULT SetStreamSource(uint32_t stream, IDirect3DVertexBuffer8* vb, uint32_t stride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer8* ib, uint32_t base_vertex) override;
    HRESULT DrawPrimitiveUP(uint32_t type, uint32_t count, const void* data, uint32_t stride) override;
    HRESULT DrawIndexedPrimitive(uint32_t type, uint32_t min_index, uint32_t num_vertices, uint32_t start_index,
                                 uint32_t count) override;

    // Textures, render targets and shaders (d3d8_rec_res.cpp).
    HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFORMAT format,
                          uint32_t pool, IDirect3DTexture8** out) override;
    HRESULT GetTexture(uint32_t stage, IDirect3DBaseTexture8** out) override;
    HRESULT CreateDepthStencilSurface(uint32_t width, uint32_t height, D3DFORMAT format, uint32_t multisample,
                                      IDirect3DSurface8** out) override;
    HRESULT SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depth) override;
    HRESULT GetRenderTarget(IDirect3DSurface8** out) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface8** out) override;
    HRESULT CreateVertexShader(const uint32_t* declaration, const uint32_t* function, uint32_t* handle,
                               uint32_t usage) override;
    HRESULT DeleteVertexShader(uint32_t handle) override;
    HRESULT SetVertexShaderConstant(uint32_t reg, const void* data, uint32_t count) override;
    HRESULT CreatePixelShader(const uint32_t* function, uint32_t* handle) override;
    HRESULT DeletePixelShader(uint32_t handle) override;
    HRESULT SetPixelShader(uint32_t handle) override;
    HRESULT GetPixelShader(uint32_t* handle) override;
    HRESULT SetPixelShaderConstant(uint32_t reg, const void* data, uint32_t count) override;
    IDirect3DBaseTexture8* textures[D3D_MAX_STAGES] = {};
    IDirect3DSurface8* render_target = nullptr;  // null: the back buffer
    IDirect3DSurface8* depth_surface = nullptr;
    IDirect3DSurface8* back_buffer = nullptr;    // made on first request
    IDirect3DSurface8* auto_depth = nullptr;
    uint32_t pixel_shader = 0;
    float vs_constants[96][4] = {};
    float ps_constants[8][4] = {};
    std::vector<std::pair<uint32_t, std::vector<uint32_t>>> vertex_shaders;  // handle, declaration
    std::vector<uint32_t> pixel_shaders;
    void release_resources();

    D3DVIEWPORT8 viewport{};
    uint32_t render_states[256] = {};
    uint32_t stage_states[8][32] = {};
    std::map<uint32_t, D3DMATRIX> transforms;
    D3DMATERIAL8 material{};
    std::map<uint32_t, D3DLIGHT8> lights;
    std::map<uint32_t, BOOL> light_enabled;
    uint32_t shader = 0;
    bool cursor_shown = false;
    std::vector<uint8_t> last_up_vertices;  // bytes of the last DrawPrimitiveUP

private:
    ~RecDevice() override;
    HRESULT rec(const std::string& method, const std::string& text);
};

// The module stand-in for tests: Direct3DCreate8 returns this object (retained), or null.
void rec_set_current(RecDirect3D* d3d);
IDirect3D8* rec_d3d_create(uint32_t sdk_version);
