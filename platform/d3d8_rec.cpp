/*
 * Stands in for Direct3D 8 in tests by writing calls down as text instead of drawing. RecDirect3D
 * answers adapter questions from its adapters list and makes RecDevice objects, which it also
 * keeps for inspection. Most device calls go through rec, which logs the text and then takes the
 * next queued result for that method; setters store their value only when that result is D3D_OK.
 * The state getters read the stored values back without logging or failing. A test sets the
 * current object with rec_set_current before the program calls rec_d3d_create.
 */
#include "platform/d3d8_rec.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/d3d8_common.h"

namespace {

// Borrowed pointer: setting it takes no reference, so whoever sets it must keep the object alive
// until it is replaced or cleared.
RecDirect3D* g_current = nullptr;

}  // namespace

std::string rec_format(const char* f, ...)
{
    // vsnprintf cuts longer text at 511 characters and still writes the closing zero, so buf is a
    // valid string at the return.
    char buf[512];
    va_list ap;
    va_start(ap, f);
    std::vsnprintf(buf, sizeof buf, f, ap);
    va_end(ap);
    return buf;
}

// Results queue per method in the order given: A twice and then B for "Reset" makes three calls
// return A, A, B, and the fourth D3D_OK. A times of zero or less queues nothing.
void RecFailures::fail(const std::string& method, HRESULT hr, int times)
{
    for (int i = 0; i < times; ++i) queued_[method].push_back(hr);
}

HRESULT RecFailures::next(const std::string& method)
{
    auto it = queued_.find(method);
    // A drained queue stays in the map, so finding the name is not enough; front() on an empty
    // deque would be undefined.
    if (it == queued_.end() || it->second.empty()) return D3D_OK;
    HRESULT hr = it->second.front();
    it->second.pop_front();
    return hr;
}

D3DCAPS8 rec_capable_caps()
{
    // Fields not set below stay zero, so a program asking for another capability finds it absent.
    // A test that wants other values edits the adapter's copy before CreateDevice, which hands the
    // device a copy of its own.
    D3DCAPS8 c{};
    c.DeviceType = D3DDEVTYPE_HAL;
    c.TextureCaps = D3DPTEXTURECAPS_CUBEMAP;
    c.MaxTextureWidth = c.MaxTextureHeight = 2048;
    c.MaxActiveLights = 8;
    c.MaxVertexBlendMatrices = 4;
    c.MaxVertexBlendMatrixIndex = 255;
    c.MaxStreams = 16;
    c.MaxTextureBlendStages = c.MaxSimultaneousTextures = 8;
    c.VertexShaderVersion = d3d_vs_version(1, 1);
    c.MaxVertexShaderConst = 96;
    c.PixelShaderVersion = d3d_ps_version(1, 1);
    c.MaxPixelShaderValue = 1.0f;
    return c;
}

// Starts with one adapter, so adapter 0 is valid without setup; its display mode comes from the
// RecAdapter defaults.
RecDirect3D::RecDirect3D()
{
    RecAdapter a;
    std::snprintf(a.id.Description, sizeof a.id.Description, "Recording adapter");
    std::snprintf(a.id.Driver, sizeof a.id.Driver, "rec.drv");
    a.caps = rec_capable_caps();
    adapters.push_back(a);
}

RecDirect3D::~RecDirect3D()
{
    // Gives back the reference CreateDevice took for the list. A device the program still holds
    // outlives this object.
    for (RecDevice* d : devices) d->Release();
}

uint32_t RecDirect3D::GetAdapterCount() { return static_cast<uint32_t>(adapters.size()); }

HRESULT RecDirect3D::GetAdapterIdentifier(uint32_t adapter, uint32_t, D3DADAPTER_IDENTIFIER8* id)
{
    calls.push_back(rec_format("GetAdapterIdentifier(%u)", adapter));
    // The call is logged before this check, so refused calls show in the log too. Clearing id_ok
    // makes the query fail for a valid adapter.
    if (adapter >= adapters.size() || !id || !adapters[adapter].id_ok) return D3DERR_INVALIDCALL;
    *id = adapters[adapter].id;
    return D3D_OK;
}

// Each adapter has exactly one mode, which is why EnumAdapterModes accepts only mode 0.
uint32_t RecDirect3D::GetAdapterModeCount(uint32_t adapter) { return adapter < adapters.size() ? 1 : 0; }

HRESULT RecDirect3D::EnumAdapterModes(uint32_t adapter, uint32_t mode, D3DDISPLAYMODE* out)
{
    if (adapter >= adapters.size() || mode != 0 || !out) return D3DERR_INVALIDCALL;
    *out = adapters[adapter].mode;
    return D3D_OK;
}

HRESULT RecDirect3D::GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* mode)
{
    calls.push_back(rec_format("GetAdapterDisplayMode(%u)", adapter));
    if (adapter >= adapters.size() || !mode || !adapters[adapter].mode_ok) return D3DERR_INVALIDCALL;
    *mode = adapters[adapter].mode;
    return D3D_OK;
}

HRESULT RecDirect3D::CheckDeviceFormat(uint32_t adapter, uint32_t type, D3DFORMAT adapter_format, uint32_t usage,
                                       uint32_t rtype, D3DFORMAT check_format)
{
    calls.push_back(
        rec_format("CheckDeviceFormat(%u,%u,%u,%u,%u,%u)", adapter, type, adapter_format, usage, rtype, check_format));
    if (adapter >= adapters.size()) return D3DERR_INVALIDCALL;
    // D24S8 is the one format that can be refused; for a valid adapter any other passes, whatever
    // the usage or resource type.
    if (check_format == D3DFMT_D24S8 && !adapters[adapter].d24s8_ok) return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

HRESULT RecDirect3D::CheckDepthStencilMatch(uint32_t adapter, uint32_t type, D3DFORMAT adapter_format,
                                            D3DFORMAT target_format, D3DFORMAT depth_format)
{
    calls.push_back(rec_format("CheckDepthStencilMatch(%u,%u,%u,%u,%u)", adapter, type, adapter_format, target_format,
                               depth_format));
    if (adapter >= adapters.size()) return D3DERR_INVALIDCALL;
    if (depth_format == D3DFMT_D24S8 && !adapters[adapter].d24s8_ok) return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

HRESULT RecDirect3D::GetDeviceCaps(uint32_t adapter, uint32_t type, D3DCAPS8* caps)
{
    calls.push_back(rec_format("GetDeviceCaps(%u,%u)", adapter, type));
    if (adapter >= adapters.size() || !caps) return D3DERR_INVALIDCALL;
    *caps = adapters[adapter].caps;
    // The copy is stamped with what was asked for, so the type and ordinal stored in the adapter's
    // caps never reach the caller.
    caps->DeviceType = type;
    caps->AdapterOrdinal = adapter;
    return D3D_OK;
}

HRESULT RecDirect3D::CreateDevice(uint32_t adapter, uint32_t type, HWND, uint32_t behaviour,
                                  D3DPRESENT_PARAMETERS* pp, IDirect3DDevice8** out)
{
    calls.push_back(rec_format("CreateDevice(%u,%u,0x%x)", adapter, type, behaviour));
    if (!out || !pp || adapter >= adapters.size()) return D3DERR_INVALIDCALL;
    *out = nullptr;
    // Taken after the argument check, so a call with bad arguments does not use up a queued
    // failure. By now *out is null, and it stays null on each failure below.
    HRESULT hr = failures.next("CreateDevice");
    if (hr != D3D_OK) return hr;
    // The accept list counts only while accept_all is false; with an empty list every pair is then
    // refused.
    if (!accept_all) {
        bool ok = false;
        // Type and behaviour must match within one entry: with (1,0x40) and (2,0x20) listed,
        // (1,0x20) is refused.
        for (auto& a : accept) ok = ok || (a.first == type && a.second == behaviour);
        if (!ok) return D3DERR_NOTAVAILABLE;
    }
    auto* dev = new RecDevice(adapter, type, behaviour, *pp, adapters[adapter].caps);
    dev->failures = next_device_failures;
    // Emptied so that failures meant for this device do not carry over to the next. A refused
    // creation returns earlier and leaves them waiting.
    next_device_failures = RecFailures{};
    dev->AddRef();  // one for the list
    devices.push_back(dev);
    *out = dev;
    return D3D_OK;
}

RecDevice::RecDevice(uint32_t a, uint32_t t, uint32_t b, const D3DPRESENT_PARAMETERS& p, const D3DCAPS8& c)
    : adapter(a), type(t), behaviour(b), pp(p), caps(c)
{
    // The viewport starts as the whole back buffer with depth 0 to 1: an 800x600 buffer gives
    // {0,0,800,600,0,1}.
    viewport = D3DVIEWPORT8{0, 0, p.BackBufferWidth, p.BackBufferHeight, 0.0f, 1.0f};
    d3d_default_render_states(render_states, p.EnableAutoDepthStencil != 0);
    d3d_default_stage_states(stage_states);
}

// Returns copies in call order. Include the bracket to pick out one method: "SetTexture" also
// matches SetTextureStageState, "SetTexture(" does not. An empty prefix returns every call.
std::vector<std::string> RecDevice::calls_starting(const std::string& prefix) const
{
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
    return out;
}

// The method name picks the failure queue and the text goes to the log. Logging comes first, so a
// call that is made to fail is still recorded.
HRESULT RecDevice::rec(const std::string& method, const std::string& text)
{
    calls.push_back(text);
    return failures.next(method);
}

HRESULT RecDevice::TestCooperativeLevel() { return rec("TestCooperativeLevel", "TestCooperativeLevel()"); }

uint32_t RecDevice::GetAvailableTextureMem()
{
    // Logged directly rather than through rec, because the method returns a size and has no way to
    // report a queued failure.
    calls.push_back("GetAvailableTextureMem()");
    return texture_mem;
}

HRESULT RecDevice::GetDeviceCaps(D3DCAPS8* out)
{
    if (!out) return D3DERR_INVALIDCALL;
    *out = caps;
    return D3D_OK;
}

// Needs a non-null p, which is read for the log text before anything else. A queued failure leaves
// the old parameters and viewport in place.
HRESULT RecDevice::Reset(D3DPRESENT_PARAMETERS* p)
{
    HRESULT hr = rec("Reset", rec_format("Reset(%ux%u,fmt=%u,win=%d,depth=%u,interval=0x%x)", p->BackBufferWidth,
                                         p->BackBufferHeight, p->BackBufferFormat, p->Windowed,
                                         p->AutoDepthStencilFormat, p->FullScreen_PresentationInterval));
    if (hr == D3D_OK) {
        pp = *p;
        viewport = D3DVIEWPORT8{0, 0, p->BackBufferWidth, p->BackBufferHeight, 0.0f, 1.0f};
    }
    return hr;
}

HRESULT RecDevice::Present(const RECT* src, const RECT* dst, HWND, const void*)
{
    // Only the presence of each rectangle is logged, as in "Present(null,null)"; the window and
    // dirty region are left out.
    return rec("Present", rec_format("Present(%s,%s)", src ? "src" : "null", dst ? "dst" : "null"));
}

HRESULT RecDevice::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                                      IDirect3DVertexBuffer8** out)
{
    HRESULT hr = rec("CreateVertexBuffer", rec_format("CreateVertexBuffer(%u,%u,0x%x,%u)", length, usage, fvf, pool));
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    // A queued failure wins over the argument check, which runs only when none was waiting. The
    // new buffer belongs to the caller; the device keeps no pointer to it.
    if (hr == D3D_OK) hr = mem_buffer_check(length, pool, false, 0);
    if (hr != D3D_OK) return hr;
    *out = new MemVertexBuffer(length, usage, fvf, pool);
    return D3D_OK;
}

HRESULT RecDevice::CreateIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT format, uint32_t pool,
                                     IDirect3DIndexBuffer8** out)
{
    HRESULT hr = rec("CreateIndexBuffer", rec_format("CreateIndexBuffer(%u,%u,%u,%u)", length, usage, format, pool));
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    // The same order as for vertex buffers, but the check is told this is an index buffer and gets
    // its format.
    if (hr == D3D_OK) hr = mem_buffer_check(length, pool, true, format);
    if (hr != D3D_OK) return hr;
    *out = new MemIndexBuffer(length, usage, format, pool);
    return D3D_OK;
}

HRESULT RecDevice::CreateImageSurface(uint32_t width, uint32_t height, D3DFORMAT format, IDirect3DSurface8** out)
{
    HRESULT hr = rec("CreateImageSurface", rec_format("CreateImageSurface(%u,%u,%u)", width, height, format));
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (hr != D3D_OK) return hr;
    *out = new MemSurface(width, height, format);
    return D3D_OK;
}

HRESULT RecDevice::SetCursorProperties(uint32_t hot_x, uint32_t hot_y, IDirect3DSurface8* image)
{
    return rec("SetCursorProperties",
               rec_format("SetCursorProperties(%u,%u,%s)", hot_x, hot_y, image ? "surface" : "null"));
}

void RecDevice::SetCursorPosition(int32_t x, int32_t y, uint32_t flags)
{
    calls.push_back(rec_format("SetCursorPosition(%d,%d,%u)", x, y, flags));
}

// Returns the previous state, so the first ShowCursor(1) on a new device returns 0.
BOOL RecDevice::ShowCursor(BOOL show)
{
    calls.push_back(rec_format("ShowCursor(%d)", show));
    BOOL was = cursor_shown;
    cursor_shown = show != 0;
    return was;
}

HRESULT RecDevice::BeginScene()
{
    HRESULT hr = rec("BeginScene", "BeginScene()");
    if (hr == D3D_OK) {
        // A second BeginScene without an EndScene is refused, and the open scene stays open. A
        // queued failure leaves in_scene as it was.
        if (in_scene) return D3DERR_INVALIDCALL;
        in_scene = true;
    }
    return hr;
}

HRESULT RecDevice::EndScene()
{
    HRESULT hr = rec("EndScene", "EndScene()");
    if (hr == D3D_OK) {
        // Mirrors BeginScene: an EndScene with no open scene is refused, and one that fails from
        // the queue leaves the scene open.
        if (!in_scene) return D3DERR_INVALIDCALL;
        in_scene = false;
    }
    return hr;
}

HRESULT RecDevice::Clear(uint32_t count, const D3DRECT*, uint32_t flags, D3DCOLOR color, float z, uint32_t stencil)
{
    // Logs the number of rectangles but not their contents. A full clear to opaque black could
    // read "Clear(0,1,0xff000000,1,0)", since %g drops the trailing zeros of z.
    return rec("Clear", rec_format("Clear(%u,%u,0x%08x,%g,%u)", count, flags, color, z, stencil));
}

HRESULT RecDevice::SetViewport(const D3DVIEWPORT8* vp)
{
    HRESULT hr = rec("SetViewport", rec_format("SetViewport(%u,%u,%u,%u,%g,%g)", vp->X, vp->Y, vp->Width, vp->Height,
                                               vp->MinZ, vp->MaxZ));
    if (hr == D3D_OK) viewport = *vp;
    return hr;
}

HRESULT RecDevice::GetViewport(D3DVIEWPORT8* vp)
{
    *vp = viewport;
    return D3D_OK;
}

HRESULT RecDevice::SetTransform(uint32_t state, const D3DMATRIX* m)
{
    HRESULT hr = rec("SetTransform", rec_format("SetTransform(%u)", state));
    if (hr == D3D_OK) transforms[state] = *m;
    return hr;
}

HRESULT RecDevice::GetTransform(uint32_t state, D3DMATRIX* m)
{
    auto it = transforms.find(state);
    // A transform that was never set reads back as the identity matrix.
    if (it == transforms.end()) {
        std::memset(m, 0, sizeof *m);
        for (int i = 0; i < 4; ++i) m->m[i][i] = 1.0f;
    } else {
        *m = it->second;
    }
    return D3D_OK;
}

HRESULT RecDevice::SetMaterial(const D3DMATERIAL8* mat)
{
    HRESULT hr = rec("SetMaterial", "SetMaterial()");
    if (hr == D3D_OK) material = *mat;
    return hr;
}

HRESULT RecDevice::GetMaterial(D3DMATERIAL8* mat)
{
    *mat = material;
    return D3D_OK;
}

HRESULT RecDevice::SetLight(uint32_t index, const D3DLIGHT8* light)
{
    HRESULT hr = rec("SetLight", rec_format("SetLight(%u,%u)", index, light->Type));
    if (hr == D3D_OK) lights[index] = *light;
    return hr;
}

HRESULT RecDevice::GetLight(uint32_t index, D3DLIGHT8* light)
{
    auto it = lights.find(index);
    // A light that was never set is an error here, while GetLightEnable simply reports it as off.
    if (it == lights.end()) return D3DERR_INVALIDCALL;
    *light = it->second;
    return D3D_OK;
}

HRESULT RecDevice::LightEnable(uint32_t index, BOOL enable)
{
    HRESULT hr = rec("LightEnable", rec_format("LightEnable(%u,%d)", index, enable));
    if (hr == D3D_OK) light_enabled[index] = enable;
    return hr;
}

HRESULT RecDevice::GetLightEnable(uint32_t index, BOOL* enable)
{
    auto it = light_enabled.find(index);
    *enable = it == light_enabled.end() ? 0 : it->second;
    return D3D_OK;
}

HRESULT RecDevice::SetRenderState(uint32_t state, uint32_t value)
{
    HRESULT hr = rec("SetRenderState", rec_format("SetRenderState(%u,%u)", state, value));
    // Keeps the write below inside the 256-entry array. It comes after rec, so the refused call is
    // logged and has used up a queued result.
    if (state >= 256) return D3DERR_INVALIDCALL;
    if (hr == D3D_OK) render_states[state] = value;
    return hr;
}

HRESULT RecDevice::GetRenderState(uint32_t state, uint32_t* value)
{
    if (state >= D3DRS_MAX) return D3DERR_INVALIDCALL;
    *value = render_states[state];
    return D3D_OK;
}

HRESULT RecDevice::SetTextureStageState(uint32_t stage, uint32_t t, uint32_t value)
{
    HRESULT hr = rec("SetTextureStageState", rec_format("SetTextureStageState(%u,%u,%u)", stage, t, value));
    if (stage >= D3D_MAX_STAGES || t >= D3DTSS_MAX) return D3DERR_INVALIDCALL;
    if (hr == D3D_OK) stage_states[stage][t] = value;
    return hr;
}

HRESULT RecDevice::GetTextureStageState(uint32_t stage, uint32_t t, uint32_t* value)
{
    if (stage >= D3D_MAX_STAGES || t >= D3DTSS_MAX) return D3DERR_INVALIDCALL;
    *value = stage_states[stage][t];
    return D3D_OK;
}

HRESULT RecDevice::SetTexture(uint32_t stage, IDirect3DBaseTexture8* tex)
{
    HRESULT hr = rec("SetTexture", rec_format("SetTexture(%u,%s)", stage, tex ? "texture" : "null"));
    // A stage past the last one is only logged: nothing is bound and no reference is taken.
    if (hr == D3D_OK && stage < D3D_MAX_STAGES) {
        // Retain the new texture before releasing the old one. When the same texture is set again,
        // the other order could destroy it while it is being bound.
        if (tex) tex->AddRef();
        if (textures[stage]) textures[stage]->Release();
        textures[stage] = tex;
    }
    return hr;
}

HRESULT RecDevice::SetVertexShader(uint32_t handle)
{
    HRESULT hr = rec("SetVertexShader", rec_format("SetVertexShader(0x%x)", handle));
    if (hr == D3D_OK) shader = handle;
    return hr;
}

HRESULT RecDevice::GetVertexShader(uint32_t* handle)
{
    *handle = shader;
    return D3D_OK;
}

HRESULT RecDevice::SetStreamSource(uint32_t stream, IDirect3DVertexBuffer8* vb, uint32_t stride)
{
    // Logged only: the device keeps no pointer to the buffer and takes no reference.
    return rec("SetStreamSource", rec_format("SetStreamSource(%u,%s,%u)", stream, vb ? "buffer" : "null", stride));
}

HRESULT RecDevice::SetIndices(IDirect3DIndexBuffer8* ib, uint32_t base_vertex)
{
    return rec("SetIndices", rec_format("SetIndices(%s,%u)", ib ? "buffer" : "null", base_vertex));
}

HRESULT RecDevice::DrawPrimitiveUP(uint32_t t, uint32_t count, const void* data, uint32_t stride)
{
    HRESULT hr = rec("DrawPrimitiveUP", rec_format("DrawPrimitiveUP(%u,%u,%u)", t, count, stride));
    if (hr == D3D_OK && data) {
        uint32_t n = d3d_vertex_count(t, count);
        const auto* p = static_cast<const uint8_t*>(data);
        // Copies the vertices because the caller's memory need only last for the call. Two
        // separate triangles are 6 vertices, so a stride of 20 stores 120 bytes. A failed call or
        // null data keeps the previous bytes.
        last_up_vertices.assign(p, p + static_cast<size_t>(n) * stride);
    }
    return hr;
}

HRESULT RecDevice::DrawIndexedPrimitive(uint32_t t, uint32_t min_index, uint32_t num_vertices,
                                        uint32_t start_index, uint32_t count)
{
    return rec("DrawIndexedPrimitive",
               rec_format("DrawIndexedPrimitive(%u,%u,%u,%u,%u)", t, min_index, num_vertices, start_index, count));
}

// Passing null clears the current object, after which rec_d3d_create returns null.
void rec_set_current(RecDirect3D* d3d) { g_current = d3d; }

IDirect3D8* rec_d3d_create(uint32_t sdk_version)
{
    if (!g_current || sdk_version != D3D_SDK_VERSION) return nullptr;
    // The caller gets its own reference and must release it; repeated calls return the same
    // object, with its log and devices so far.
    g_current->AddRef();
    return g_current;
}
