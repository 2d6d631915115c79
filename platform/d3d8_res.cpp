/*
 * Implements lockable in-memory textures, surfaces that are only a description, and a table of
 * shader programs found by handle. A lock hands out a pointer into a level's bytes, and the
 * matching unlock marks the texture dirty, by rectangle where that is enough, for a backend to
 * read from the public fields. A surface made from a texture level forwards its locks to that
 * texture and holds a reference to it. ShaderTable measures the token stream, parses the
 * declaration of a vertex program and translates the tokens before it stores anything.
 */
#include "platform/d3d8_res.h"

#include <algorithm>
#include <cstring>

#include "platform/d3dx_image.h"
#include "platform/d3dx_shader.h"

TextureSurface::TextureSurface(MemTexture* owner, uint32_t level) : owner_(owner), level_(level) { owner_->AddRef(); }
TextureSurface::~TextureSurface() { owner_->Release(); }

HRESULT TextureSurface::GetDesc(D3DSURFACE_DESC* desc)
{
    HRESULT hr = owner_->GetLevelDesc(level_, desc);
    // GetLevelDesc reports a texture, so the type is corrected here; on failure desc may be null
    // and isn't touched.
    if (hr == D3D_OK) desc->Type = D3DRTYPE_SURFACE;
    return hr;
}

HRESULT TextureSurface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags)
{
    return owner_->LockRect(level_, locked, rect, flags);
}

HRESULT TextureSurface::UnlockRect() { return owner_->UnlockRect(level_); }

MemTexture::MemTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFORMAT format,
                       uint32_t pool)
    : width_(width), height_(height), usage_(usage), pool_(pool), format_(format)
{
    uint32_t full = dximg::FullMipCount(width, height);
    if (levels == 0 || levels > full) levels = full;
    for (uint32_t l = 0; l < levels; ++l) levels_.emplace_back(dximg::LevelSize(format, Width(l), Height(l)), 0);
    locked_.assign(levels, false);
}

MemTexture::~MemTexture() = default;

// Long mip chains of oblong textures shift the short side down to 0, so it is held at 1: a height
// of 64 at level 7 gives 1.
uint32_t MemTexture::Width(uint32_t level) const { return std::max(1u, width_ >> level); }
uint32_t MemTexture::Height(uint32_t level) const { return std::max(1u, height_ >> level); }
uint32_t MemTexture::Pitch(uint32_t level) const { return uint32_t(dximg::LevelPitch(format_, Width(level))); }

HRESULT MemTexture::GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc)
{
    if (!desc || level >= levels_.size()) return D3DERR_INVALIDCALL;
    desc->Format = format_;
    desc->Type = D3DRTYPE_TEXTURE;
    desc->Usage = usage_;
    desc->Pool = pool_;
    desc->Size = uint32_t(levels_[level].size());
    desc->MultiSampleType = 0;
    desc->Width = Width(level);
    desc->Height = Height(level);
    return D3D_OK;
}

HRESULT MemTexture::LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect, uint32_t)
{
    if (!locked || level >= levels_.size() || locked_[level]) return D3DERR_INVALIDCALL;
    // Must come before the pointer is handed out, or the caller would see bytes older than what
    // the backend drew.
    if (memory_stale && sync_memory) sync_memory(this);
    size_t off = 0;
    if (rect) {
        if (rect->left < 0 || rect->top < 0 || uint32_t(rect->right) > Width(level) ||
            uint32_t(rect->bottom) > Height(level) || rect->left >= rect->right || rect->top >= rect->bottom)
            return D3DERR_INVALIDCALL;
        // Compressed formats are addressed by 4 by 4 blocks of 8 or 16 bytes. In DXT1, top 8 and
        // left 12 give two pitches plus 24 bytes; a left of 13 lands on the same block.
        if (dximg::IsDxt(format_))
            off = size_t(rect->top / 4) * Pitch(level) + size_t(rect->left / 4) * (format_ == D3DFMT_DXT1 ? 8 : 16);
        else
            off = size_t(rect->top) * Pitch(level) + size_t(rect->left) * dximg::BytesPerPixel(format_);
    }
    locked_[level] = true;
    // Empty rectangles were refused above, so an empty lock_rect_ can only mean the whole level.
    if (level == 0) lock_rect_ = rect ? *rect : RECT{0, 0, 0, 0};
    locked->Pitch = int32_t(Pitch(level));
    locked->pBits = levels_[level].data() + off;
    return D3D_OK;
}

// Works out how much a backend has to take. A partial lock of a texture that isn't dirty starts a
// new rectangle; one that follows another partial lock grows it, so (0,0,8,8) and (16,4,32,12)
// become (0,0,32,12). If the whole texture is already dirty, as it is when new, a partial lock
// leaves it so.
HRESULT MemTexture::UnlockRect(uint32_t level)
{
    if (level >= levels_.size() || !locked_[level]) return D3DERR_INVALIDCALL;
    locked_[level] = false;
    const RECT& r = lock_rect_;
    const bool part = level == 0 && levels_.size() == 1 && r.right > r.left && r.bottom > r.top && !dximg::IsDxt(format_);
    if (!part) {
        dirty_part = false;
    } else if (!dirty) {
        dirty_part = true;
        dirty_rect = r;
    } else if (dirty_part) {
        dirty_rect = RECT{std::min(dirty_rect.left, r.left), std::min(dirty_rect.top, r.top),
                          std::max(dirty_rect.right, r.right), std::max(dirty_rect.bottom, r.bottom)};
    }
    dirty = true;
    return D3D_OK;
}

HRESULT MemTexture::GetSurfaceLevel(uint32_t level, IDirect3DSurface8** out)
{
    // Each call makes a new surface, but the lock state lives in the texture, so two surfaces of
    // one level cannot both be locked.
    if (!out || level >= levels_.size()) return D3DERR_INVALIDCALL;
    *out = new TextureSurface(this, level);
    return D3D_OK;
}

DepthSurface::DepthSurface(uint32_t w, uint32_t h, D3DFORMAT f, uint32_t ms)
    : width(w), height(h), multisample(ms), format(f)
{
}

HRESULT DepthSurface::GetDesc(D3DSURFACE_DESC* desc)
{
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = D3DSURFACE_DESC{format, D3DRTYPE_SURFACE, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, 0, multisample, width, height};
    return D3D_OK;
}

uint32_t VertexInputSize(uint32_t type)
{
    switch (type) {
    case D3DVSDT_FLOAT1: return 4;
    case D3DVSDT_FLOAT2: return 8;
    case D3DVSDT_FLOAT3: return 12;
    case D3DVSDT_FLOAT4: return 16;
    case D3DVSDT_D3DCOLOR:
    case D3DVSDT_UBYTE4:
    case D3DVSDT_SHORT2: return 4;
    case D3DVSDT_SHORT4: return 8;
    default: return 0;
    }
}

// The top three bits of a token give its kind. Stream 0 with a FLOAT3 in register 0 and a FLOAT2
// in register 5 yields offsets 0 and 12 and a stride of 20. On failure the outputs may be partly
// filled.
bool ParseVertexDeclaration(const uint32_t* decl, std::vector<VertexInput>* inputs, uint32_t* stride)
{
    inputs->clear();
    *stride = 0;
    if (!decl) return false;
    int stream = -1;
    for (int i = 0; i < 256; ++i) {
        uint32_t t = decl[i];
        // Tested before the kind is taken, since the end token has all bits set and would
        // otherwise pass as an ignored kind 7.
        if (t == D3DVSD_END) return true;
        uint32_t kind = t >> 29;
        if (kind == 0) continue;  // no-op
        if (kind == 1) {
            stream = int(t & 0xF);
            continue;
        }
        if (kind == 2) {
            if (stream != 0) continue;  // only stream 0 is used
            // A skip widens the stride without adding an input: two dwords move the next offset on
            // by 8 bytes.
            if (t & 0x10000000u) {
                *stride += ((t >> 16) & 0xF) * 4;
                continue;
            }
            uint32_t type = (t >> 16) & 0xF, reg = t & 0x1F;
            uint32_t size = VertexInputSize(type);
            if (!size || reg >= 16) return false;
            inputs->push_back(VertexInput{reg, type, *stride});
            *stride += size;
            continue;
        }
        if (kind == 4) {  // constants: a count of 4-float values follows
            // Steps over the data so it isn't read as tokens; the loop's own increment passes the
            // token itself.
            i += int(((t >> 25) & 0xF) * 4);
            continue;
        }
    }
    return false;
}

// Counts 32-bit tokens, including the first and the end token; 0 means null or no end found before
// max. The scan starts at 1 because the first token is the version.
size_t ShaderTokenCount(const uint32_t* tokens, size_t max)
{
    if (!tokens) return 0;
    for (size_t i = 1; i < max; ++i) {
        uint32_t t = tokens[i];
        if (t == 0x0000FFFFu) return i + 1;
        // A comment's length is in its upper bits: 0x0003FFFE skips three tokens, so an end value
        // inside the comment doesn't stop the count.
        if ((t & 0xFFFF) == 0xFFFE) i += (t >> 16) & 0x7FFF;  // comment block
    }
    return 0;
}

bool ShaderTable::Add(bool vertex, const uint32_t* decl, const uint32_t* tokens, uint32_t* handle, std::string* errors)
{
    size_t n = ShaderTokenCount(tokens);
    if (!handle || !n) {
        if (errors) *errors = "no shader tokens";
        return false;
    }
    auto p = std::make_unique<ShaderProgram>();
    p->vertex = vertex;
    if (vertex && !ParseVertexDeclaration(decl, &p->inputs, &p->stride)) {
        if (errors) *errors = "bad vertex declaration";
        return false;
    }
    p->tokens.assign(tokens, tokens + n);
    dxshader::ArbProgram arb;
    if (!dxshader::Translate(p->tokens.data(), p->tokens.size(), &arb, errors) || arb.vertex != vertex) return false;
    p->arb = std::move(arb.text);
    // Emptied slots are filled first, so a removed handle can later name a different program.
    // Index 3 gives handle 7.
    for (size_t i = 0; i < programs_.size(); ++i)
        if (!programs_[i]) {
            programs_[i] = std::move(p);
            *handle = uint32_t(i << 1) | 1u;
            return true;
        }
    programs_.push_back(std::move(p));
    *handle = uint32_t((programs_.size() - 1) << 1) | 1u;
    return true;
}

ShaderProgram* ShaderTable::Find(uint32_t handle)
{
    if (!IsShaderHandle(handle)) return nullptr;
    size_t i = handle >> 1;
    // The program stays owned by the table. Its address survives growth of the list, but not
    // Remove.
    return i < programs_.size() ? programs_[i].get() : nullptr;
}

bool ShaderTable::Remove(uint32_t handle)
{
    if (!Find(handle)) return false;
    // The slot is emptied rather than erased, because erasing would shift the indices behind all
    // later handles.
    programs_[handle >> 1].reset();
    return true;
}
