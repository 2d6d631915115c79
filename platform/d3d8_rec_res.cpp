// The recording device's textures, render targets and shaders.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/d3d8_rec.h"
#include "platform/d3d8_res.h"
#include "platform/d3dx_shader.h"

namespace {
// Takes the new reference before dropping the old one, so setting the surface a slot already holds
// cannot free it in between. A null s just empties the slot.
void set_ref(IDirect3DSurface8*& slot, IDirect3DSurface8* s)
{
    if (s) s->AddRef();
    if (slot) slot->Release();
    slot = s;
}
}  // namespace

RecDevice::~RecDevice() { release_resources(); }

// Every slot ends up null, so calling this early and again from the destructor releases nothing
// twice.
void RecDevice::release_resources()
{
    for (auto*& t : textures)
        if (t) t->Release(), t = nullptr;
    set_ref(render_target, nullptr);
    set_ref(depth_surface, nullptr);
    set_ref(back_buffer, nullptr);
    set_ref(auto_depth, nullptr);
}

HRESULT RecDevice::CreateTexture(uint32_t w, uint32_t h, uint32_t levels, uint32_t usage, D3DFORMAT format,
                                 uint32_t pool, IDirect3DTexture8** out)
{
    // The call goes to rec before the arguments are checked, so refused calls are passed to it as
    // well. A result other than D3D_OK from rec ends the call with nothing created.
    HRESULT hr =
        rec("CreateTexture", rec_format("CreateTexture(%u,%u,%u,%u,%u,%u)", w, h, levels, usage, format, pool));
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (hr != D3D_OK) return hr;
    if (w == 0 || h == 0 || w > 4096 || h > 4096) return D3DERR_INVALIDCALL;
    if ((usage & D3DUSAGE_RENDERTARGET) && pool != D3DPOOL_DEFAULT) return D3DERR_INVALIDCALL;
    *out = new MemTexture(w, h, levels, usage, format, pool);
    // The charge is four bytes per level 0 pixel whatever the format or level count: 256 by 256
    // takes 262144. Clamping it to what is left stops the unsigned counter at 0 instead of
    // wrapping, and the 4096 limit above keeps the product within 32 bits.
    texture_mem -= std::min<uint32_t>(texture_mem, w * h * 4);
    return D3D_OK;
}

HRESULT RecDevice::GetTexture(uint32_t stage, IDirect3DBaseTexture8** out)
{
    if (stage >= D3D_MAX_STAGES || !out) return D3DERR_INVALIDCALL;
    *out = textures[stage];
    // The caller gets a reference of its own to release; an empty stage gives null and still
    // succeeds.
    if (*out) (*out)->AddRef();
    return D3D_OK;
}

HRESULT RecDevice::CreateDepthStencilSurface(uint32_t w, uint32_t h, D3DFORMAT format, uint32_t ms,
                                             IDirect3DSurface8** out)
{
    HRESULT hr =
        rec("CreateDepthStencilSurface", rec_format("CreateDepthStencilSurface(%u,%u,%u,%u)", w, h, format, ms));
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (hr != D3D_OK) return hr;
    *out = new DepthSurface(w, h, format, ms);
    return D3D_OK;
}

HRESULT RecDevice::SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depth)
{
    const char* target_name = target == back_buffer ? "back" : target ? "texture" : "null";
    const char* depth_name = depth == auto_depth ? "auto" : depth ? "depth" : "null";
    HRESULT hr = rec("SetRenderTarget", rec_format("SetRenderTarget(%s,%s)", target_name, depth_name));
    if (hr != D3D_OK) return hr;
    // Null in the slot stands for the device's own surface: binding back_buffer stores null, which
    // GetRenderTarget turns back into back_buffer. A null target leaves the current one in place.
    if (target) set_ref(render_target, target == back_buffer ? nullptr : target);
    set_ref(depth_surface, depth == auto_depth ? nullptr : depth);
    return D3D_OK;
}

HRESULT RecDevice::GetRenderTarget(IDirect3DSurface8** out)
{
    HRESULT hr = rec("GetRenderTarget", "GetRenderTarget()");
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (hr != D3D_OK) return hr;
    // Made on the first request, as a surface with a description but no pixels. The slot keeps its
    // own reference until release_resources; the AddRef below is the caller's.
    if (!back_buffer) back_buffer = new DepthSurface(pp.BackBufferWidth, pp.BackBufferHeight, pp.BackBufferFormat, 0);
    *out = render_target ? render_target : back_buffer;
    (*out)->AddRef();
    return D3D_OK;
}

HRESULT RecDevice::GetDepthStencilSurface(IDirect3DSurface8** out)
{
    HRESULT hr = rec("GetDepthStencilSurface", "GetDepthStencilSurface()");
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (hr != D3D_OK) return hr;
    if (!auto_depth)
        auto_depth = new DepthSurface(pp.BackBufferWidth, pp.BackBufferHeight, pp.AutoDepthStencilFormat, 0);
    *out = depth_surface ? depth_surface : auto_depth;
    (*out)->AddRef();
    return D3D_OK;
}

HRESULT RecDevice::CreateVertexShader(const uint32_t* decl, const uint32_t* function, uint32_t* handle, uint32_t usage)
{
    HRESULT hr = rec("CreateVertexShader", rec_format("CreateVertexShader(%u)", usage));
    if (!handle || !decl || !function) return D3DERR_INVALIDCALL;
    if (hr != D3D_OK) return hr;
    std::vector<VertexInput> inputs;
    uint32_t stride;
    // The parsed inputs and stride are thrown away; parsing only decides whether the declaration
    // is accepted.
    if (!ParseVertexDeclaration(decl, &inputs, &stride) || !ShaderTokenCount(function)) return D3DERR_INVALIDCALL;
    std::vector<uint32_t> d;
    // The parse has already found an end token, so this loop is sure to stop. The end token itself
    // isn't copied.
    for (int i = 0; decl[i] != D3DVSD_END; ++i) d.push_back(decl[i]);
    *handle = uint32_t(vertex_shaders.size() << 1 | 1);
    // A handle is the list index shifted up with bit 0 set: the first shader gets 1, the third
    // gets 5.
    vertex_shaders.emplace_back(*handle, d);
    return D3D_OK;
}

HRESULT RecDevice::DeleteVertexShader(uint32_t handle)
{
    // The entry stays in vertex_shaders, so a deletion doesn't make a later index-based handle
    // repeat.
    return rec("DeleteVertexShader", rec_format("DeleteVertexShader(%u)", handle));
}

HRESULT RecDevice::SetVertexShaderConstant(uint32_t reg, const void* data, uint32_t count)
{
    HRESULT hr = rec("SetVertexShaderConstant", rec_format("SetVertexShaderConstant(%u,%u)", reg, count));
    if (!data || reg + count > 96) return D3DERR_INVALIDCALL;
    // A register takes 16 bytes, so count 3 writes 48 bytes from row reg onwards. The stored
    // constants stay unchanged unless rec returns D3D_OK.
    if (hr == D3D_OK) memcpy(vs_constants[reg], data, size_t(count) * 16);
    return hr;
}

HRESULT RecDevice::CreatePixelShader(const uint32_t* function, uint32_t* handle)
{
    HRESULT hr = rec("CreatePixelShader", "CreatePixelShader()");
    // A null function needs no test of its own, because ShaderTokenCount returns 0 for it.
    if (!handle || !ShaderTokenCount(function)) return D3DERR_INVALIDCALL;
    if (hr != D3D_OK) return hr;
    *handle = uint32_t(pixel_shaders.size() << 1 | 1);
    pixel_shaders.push_back(*handle);
    return D3D_OK;
}

HRESULT RecDevice::DeletePixelShader(uint32_t handle)
{
    return rec("DeletePixelShader", rec_format("DeletePixelShader(%u)", handle));
}

HRESULT RecDevice::SetPixelShader(uint32_t handle)
{
    HRESULT hr = rec("SetPixelShader", rec_format("SetPixelShader(%u)", handle));
    if (hr == D3D_OK) pixel_shader = handle;
    return hr;
}

HRESULT RecDevice::GetPixelShader(uint32_t* handle)
{
    if (!handle) return D3DERR_INVALIDCALL;
    *handle = pixel_shader;
    return D3D_OK;
}

HRESULT RecDevice::SetPixelShaderConstant(uint32_t reg, const void* data, uint32_t count)
{
    HRESULT hr = rec("SetPixelShaderConstant", rec_format("SetPixelShaderConstant(%u,%u)", reg, count));
    if (!data || reg + count > 8) return D3DERR_INVALIDCALL;
    if (hr == D3D_OK) memcpy(ps_constants[reg], data, size_t(count) * 16);
    return hr;
}
