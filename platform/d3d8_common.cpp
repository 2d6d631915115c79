/*
 * Holds the parts of the Direct3D 8 layer that make no OpenGL calls: vertex-format arithmetic,
 * default states, system-memory surfaces and buffers, and the loading of "d3d8.dll" by name. A
 * caller loads the module, asks it for the creation function and frees it again; two globals
 * decide what that yields. Surfaces and buffers allow one lock at a time, and each successful
 * buffer unlock raises a version number from which a device sees that its own copy is out of date.
 */
#include "platform/d3d8_common.h"

#include <cctype>
#include <cstring>
#include <string>

#include "platform/d3d8_gl.h"

// Adds up the bytes of one vertex, which is the least stride a draw may use. A format of XYZRHW,
// DIFFUSE and one two-float texture set gives 16 + 4 + 8 = 28. An unknown position code counts as
// 0 bytes.
uint32_t d3d_fvf_size(uint32_t fvf)
{
    uint32_t n = 0;
    switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ: n = 12; break;
    case D3DFVF_XYZRHW: n = 16; break;
    case D3DFVF_XYZB1: n = 16; break;
    case D3DFVF_XYZB2: n = 20; break;
    case D3DFVF_XYZB3: n = 24; break;
    case D3DFVF_XYZB4: n = 28; break;
    case D3DFVF_XYZB5: n = 32; break;
    default: break;
    }
    if (fvf & D3DFVF_NORMAL) n += 12;
    if (fvf & D3DFVF_PSIZE) n += 4;
    if (fvf & D3DFVF_DIFFUSE) n += 4;
    if (fvf & D3DFVF_SPECULAR) n += 4;
    uint32_t tex = (fvf >> D3DFVF_TEXCOUNT_SHIFT) & 0xf;
    for (uint32_t i = 0; i < tex; ++i) {
        // Each texture set has a two-bit code from bit 16 upwards. The codes are not in order of
        // size: 0 means two floats, 1 three, 2 four and 3 a single float.
        static const uint32_t sizes[4] = {8, 12, 16, 4};
        n += sizes[(fvf >> (16 + 2 * i)) & 3];
    }
    return n;
}

MemSurface::MemSurface(uint32_t width, uint32_t height, D3DFORMAT format)
    : width_(width), height_(height), format_(format), pixels_(static_cast<size_t>(width) * height, 0)
{
}

HRESULT MemSurface::GetDesc(D3DSURFACE_DESC* desc)
{
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = D3DSURFACE_DESC{format_, D3DRTYPE_SURFACE, 0, D3DPOOL_SYSTEMMEM, width_ * height_ * 4, 0,
                            width_, height_};
    return D3D_OK;
}

HRESULT MemSurface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t)
{
    if (!locked || locked_) return D3DERR_INVALIDCALL;
    uint32_t x = 0, y = 0;
    if (rect) {
        if (rect->left < 0 || rect->top < 0 || rect->right > static_cast<int32_t>(width_) ||
            rect->bottom > static_cast<int32_t>(height_) || rect->left > rect->right || rect->top > rect->bottom)
            return D3DERR_INVALIDCALL;
        x = static_cast<uint32_t>(rect->left);
        y = static_cast<uint32_t>(rect->top);
    }
    locked_ = true;
    locked->Pitch = static_cast<int32_t>(width_ * 4);
    // The pointer goes to the first pixel of the rectangle, but the pitch stays that of the whole
    // surface. With a width of 64, a rectangle at left 3, top 2 starts at pixel 2 * 64 + 3 = 131,
    // and rows are 256 bytes apart.
    locked->pBits = pixels_.data() + static_cast<size_t>(y) * width_ + x;
    return D3D_OK;
}

HRESULT MemSurface::UnlockRect()
{
    if (!locked_) return D3DERR_INVALIDCALL;
    locked_ = false;
    return D3D_OK;
}

// The library: "d3d8.dll" names our OpenGL implementation unless a test replaced it.
struct D3D8Module {
    // Taken from g_create at load time, so a later override does not change a module that is
    // already loaded.
    Direct3DCreate8Fn create;
};

namespace {
bool g_loadable = true;
Direct3DCreate8Fn g_create = &d3d8_gl_create;
}  // namespace

D3D8Module* d3d8_load_module(const char* name)
{
    if (!g_loadable || !name) return nullptr;
    std::string n(name);
    for (auto& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The module name is compared in lower case, so "D3D8.DLL" matches too, but a path in front of
    // it does not. The result belongs to the caller until d3d8_free_module.
    if (n != "d3d8.dll") return nullptr;
    return new D3D8Module{g_create};
}

Direct3DCreate8Fn d3d8_module_proc(D3D8Module* module, const char* name)
{
    if (!module || !name || std::string(name) != "Direct3DCreate8") return nullptr;
    return module->create;
}

void d3d8_free_module(D3D8Module* module) { delete module; }

void d3d8_override_module(bool loadable, Direct3DCreate8Fn create)
{
    g_loadable = loadable;
    g_create = create;
}

void d3d8_restore_module()
{
    g_loadable = true;
    g_create = &d3d8_gl_create;
}

// Turns a primitive count into a vertex count: a strip of 5 triangles needs 7 vertices, a list of
// 5 needs 15. No primitives or an unknown type give 0, which the draw calls take as an invalid
// call.
uint32_t d3d_vertex_count(uint32_t type, uint32_t count)
{
    switch (type) {
    case D3DPT_POINTLIST: return count;
    case D3DPT_LINELIST: return count * 2;
    case D3DPT_LINESTRIP: return count ? count + 1 : 0;
    case D3DPT_TRIANGLELIST: return count * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return count ? count + 2 : 0;
    default: return 0;
    }
}

namespace {
// Render states are stored as 32-bit integers, so float states keep their bit pattern instead of a
// converted number.
uint32_t fbits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}
}  // namespace

void d3d_default_render_states(uint32_t (&rs)[256], bool depth_buffer)
{
    std::memset(rs, 0, sizeof rs);
    rs[D3DRS_ZENABLE] = depth_buffer ? 1 : 0;
    rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
    rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRS_ZWRITEENABLE] = 1;
    rs[D3DRS_LASTPIXEL] = 1;
    rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_FOGEND] = fbits(1.0f);
    rs[D3DRS_FOGDENSITY] = fbits(1.0f);
    rs[D3DRS_STENCILFAIL] = rs[D3DRS_STENCILZFAIL] = rs[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_STENCILMASK] = rs[D3DRS_STENCILWRITEMASK] = 0xffffffffu;
    rs[D3DRS_TEXTUREFACTOR] = 0xffffffffu;
    rs[D3DRS_LIGHTING] = 1;
    rs[D3DRS_COLORVERTEX] = 1;
    rs[D3DRS_LOCALVIEWER] = 1;
    rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    rs[D3DRS_POINTSIZE] = fbits(1.0f);
    rs[D3DRS_COLORWRITEENABLE] = 0xf;
    rs[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
}

void d3d_default_stage_states(uint32_t (&ts)[8][32])
{
    std::memset(ts, 0, sizeof ts);
    for (uint32_t i = 0; i < 8; ++i) {
        // Stage 0 alone starts active; a disabled colour operation ends the chain at stage 1.
        ts[i][D3DTSS_COLOROP] = i == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        ts[i][D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        ts[i][D3DTSS_COLORARG2] = D3DTA_CURRENT;
        ts[i][D3DTSS_ALPHAOP] = i == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        ts[i][D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        ts[i][D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        ts[i][D3DTSS_TEXCOORDINDEX] = i;
        ts[i][D3DTSS_ADDRESSU] = ts[i][D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        ts[i][D3DTSS_MAGFILTER] = ts[i][D3DTSS_MINFILTER] = D3DTEXF_POINT;
        ts[i][D3DTSS_MIPFILTER] = D3DTEXF_NONE;
        ts[i][D3DTSS_MAXANISOTROPY] = 1;
    }
}

HRESULT mem_buffer_check(uint32_t length, uint32_t pool, bool index, D3DFORMAT format)
{
    // The upper bound of 256 MiB also keeps sizes within the 32 bits that Size() and lock_range
    // work in.
    if (length == 0 || length > (256u << 20) || pool > D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
    if (index && format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32) return D3DERR_INVALIDCALL;
    return D3D_OK;
}

namespace {
HRESULT lock_range(std::vector<uint8_t>& data, bool& locked, uint32_t offset, uint32_t size, uint8_t** out)
{
    if (!out || locked || offset > data.size()) return D3DERR_INVALIDCALL;
    // Size 0 asks for the rest of the buffer: offset 40 in 100 bytes locks 60. The next check
    // subtracts instead of adding offset and size, so a huge size cannot wrap round and pass.
    if (size == 0) size = static_cast<uint32_t>(data.size()) - offset;
    if (size > data.size() - offset) return D3DERR_INVALIDCALL;
    locked = true;
    *out = data.data() + offset;
    return D3D_OK;
}
}  // namespace

MemVertexBuffer::MemVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool)
    : data_(length, 0), usage_(usage), fvf_(fvf), pool_(pool)
{
}

HRESULT MemVertexBuffer::Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t)
{
    return lock_range(data_, locked_, offset, size, data);
}

HRESULT MemVertexBuffer::Unlock()
{
    if (!locked_) return D3DERR_INVALIDCALL;
    locked_ = false;
    // Raised at unlock, when the new contents are complete; the version is compared before a
    // device's copy is used.
    ++version_;
    return D3D_OK;
}

HRESULT MemVertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc)
{
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = D3DVERTEXBUFFER_DESC{D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage_, pool_, Size(), fvf_};
    return D3D_OK;
}

MemIndexBuffer::MemIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT format, uint32_t pool)
    : data_(length, 0), usage_(usage), format_(format), pool_(pool)
{
}

HRESULT MemIndexBuffer::Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t)
{
    return lock_range(data_, locked_, offset, size, data);
}

HRESULT MemIndexBuffer::Unlock()
{
    if (!locked_) return D3DERR_INVALIDCALL;
    locked_ = false;
    ++version_;
    return D3D_OK;
}

HRESULT MemIndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* desc)
{
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = D3DINDEXBUFFER_DESC{format_, D3DRTYPE_INDEXBUFFER, usage_, pool_, Size()};
    return D3D_OK;
}
