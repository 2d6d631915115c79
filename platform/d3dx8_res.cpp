/*
 * Builds textures, shader buffers and fonts on top of a Direct3D 8 device, leaving image decoding,
 * assembling and glyph layout to dximg, dxshader and dxfont. An image reaches its texture either
 * as untouched DXT blocks or as ARGB texels that are resampled, filtered down and converted level
 * by level. Text goes through a Font, which gets quads from its dxfont::Face, copies changed atlas
 * pages into textures and then draws. Upload must come before Draw, because Draw picks its
 * textures by the page number stored in the quads. Outputs are set to null before the work that
 * can fail.
 */
#include "platform/d3dx8_res.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3dx_glyphs.h"
#include "platform/d3dx_image.h"
#include "platform/d3dx_shader.h"

namespace {

// Formats passed on to the device as they are. The creation functions replace anything else, depth
// formats included, with a colour format.
bool texture_format_ok(D3DFORMAT f)
{
    switch (f) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8:
    case D3DFMT_L8:
    case D3DFMT_DXT1:
    case D3DFMT_DXT3:
    case D3DFMT_DXT5: return true;
    default: return false;
    }
}

// Chooses the format when the caller gives no usable one. Greyscale is widened although
// texture_format_ok accepts L8, so an L8 texture comes about only when the caller asks for L8. A
// DXT1 file stays DXT1, which keeps the raw block copy possible.
D3DFORMAT format_for_file(D3DFORMAT src)
{
    switch (src) {
    case D3DFMT_P8:
    case D3DFMT_R8G8B8:
    case D3DFMT_L8: return D3DFMT_X8R8G8B8;
    default: return texture_format_ok(src) ? src : D3DFMT_A8R8G8B8;
    }
}

// Converts w * h ARGB texels into the locked level. The pitch is passed along because a locked row
// may be longer than its texels.
HRESULT write_level(IDirect3DTexture8* tex, uint32_t level, const std::vector<uint32_t>& argb, uint32_t w, uint32_t h,
                    D3DFORMAT f)
{
    D3DLOCKED_RECT lr;
    HRESULT hr = tex->LockRect(level, &lr, nullptr, 0);
    if (hr != D3D_OK) return hr;
    bool ok = dximg::ConvertFromArgb(argb.data(), w, h, f, static_cast<uint8_t*>(lr.pBits), size_t(lr.Pitch));
    // Unlocks before the result is examined, so a failed conversion doesn't leave the level
    // locked.
    tex->UnlockRect(level);
    return ok ? D3D_OK : D3DERR_WRONGTEXTUREFORMAT;
}

HRESULT write_blocks(IDirect3DTexture8* tex, uint32_t level, const std::vector<uint8_t>& blocks)
{
    D3DLOCKED_RECT lr;
    HRESULT hr = tex->LockRect(level, &lr, nullptr, 0);
    if (hr != D3D_OK) return hr;
    // One copy covers the whole level, which relies on the locked rows of blocks lying back to
    // back.
    memcpy(lr.pBits, blocks.data(), blocks.size());
    tex->UnlockRect(level);
    return D3D_OK;
}

// Keeps its own copy of the bytes, so the string or token vector it was made from may go away
// while the caller still holds the buffer.
class Buffer final : public ID3DXBuffer {
public:
    explicit Buffer(const void* data, size_t n) : bytes_(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + n) {}
    void* GetBufferPointer() override { return bytes_.data(); }
    uint32_t GetBufferSize() override { return uint32_t(bytes_.size()); }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace

HRESULT D3DXCreateTexture(IDirect3DDevice8* device, uint32_t width, uint32_t height, uint32_t mip_levels,
                          uint32_t usage, D3DFORMAT format, uint32_t pool, IDirect3DTexture8** out)
{
    if (!device || !out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (width == 0 || width == D3DX_DEFAULT) width = 256;
    if (height == 0 || height == D3DX_DEFAULT) height = 256;
    // For CreateTexture 0 means a full chain, so the default and an explicit 0 come to the same.
    if (mip_levels == D3DX_DEFAULT) mip_levels = 0;
    if (format == D3DFMT_UNKNOWN) format = D3DFMT_A8R8G8B8;
    // The swap raises no error; a caller that depends on the exact format has to ask the texture
    // for it.
    if (!texture_format_ok(format)) format = D3DFMT_A8R8G8B8;
    return device->CreateTexture(width, height, mip_levels, usage, format, pool, out);
}

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice8* device, const char* path, uint32_t width, uint32_t height,
                                     uint32_t mip_levels, uint32_t usage, D3DFORMAT format, uint32_t pool,
                                     uint32_t filter, uint32_t mip_filter, D3DCOLOR color_key,
                                     D3DXIMAGE_INFO* info, void*, IDirect3DTexture8** out)
{
    if (!device || !path || !out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    dximg::Image img;
    if (!dximg::DecodeImageFile(path, &img)) {
        // The decoder reports only success or failure, so the file is opened again to tell a
        // missing file from one with bad contents.
        FILE* f = fopen(path, "rb");
        if (!f) return D3DERR_NOTFOUND;
        fclose(f);
        return D3DXERR_INVALIDDATA;
    }
    // These are the file's own values, not those settled for the texture below, and they are
    // filled in even if creating the texture then fails.
    if (info) {
        *info = D3DXIMAGE_INFO{img.info.width, img.info.height, img.info.depth, img.info.mip_levels,
                               img.info.format, img.info.resource_type, img.info.file_format};
    }
    uint32_t w = (width == 0 || width == D3DX_DEFAULT) ? img.info.width : width;
    uint32_t h = (height == 0 || height == D3DX_DEFAULT) ? img.info.height : height;
    if (format == D3DFMT_UNKNOWN || !texture_format_ok(format)) format = format_for_file(img.info.format);
    if (mip_levels == D3DX_DEFAULT) mip_levels = 0;
    IDirect3DTexture8* tex = nullptr;
    HRESULT hr = device->CreateTexture(w, h, mip_levels, usage, format, pool, &tex);
    if (hr != D3D_OK) return hr;
    // The count comes from the texture, since mip_levels may be 0 here.
    uint32_t levels = tex->GetLevelCount();

    // Blocks straight from the file when nothing has to change.
    bool raw = dximg::IsDxt(format) && format == img.info.format && w == img.info.width && h == img.info.height &&
               color_key == 0 && !img.blocks.empty();
    if (mip_filter == D3DX_DEFAULT) mip_filter = D3DX_FILTER_BOX;
    std::vector<uint32_t> level;
    if (!raw) {
        // The key has to be applied first: resampling blends neighbouring texels, and a blended
        // key colour would no longer match.
        dximg::ApplyColorKey(img.argb, color_key);
        level = dximg::Resample(img.argb, img.info.width, img.info.height, w, h, filter);
    }
    uint32_t lw = w, lh = h;
    for (uint32_t l = 0; l < levels && hr == D3D_OK; ++l) {
        if (raw && l < img.blocks.size()) {
            hr = write_blocks(tex, l, img.blocks[l]);
        } else {
            // Happens when raw blocks run out before the texture's levels do. For a 256x256 file
            // with three stored levels, l = 3 decodes level 2 at 256 >> 2 = 64 texels a side and
            // filters it to 32x32. Raw implies at least one stored level, so l - 1 is not negative
            // here.
            if (level.empty()) {
                // the file's chain ends here: continue it from its last level
                uint32_t pw = std::max(1u, w >> (l - 1)), ph = std::max(1u, h >> (l - 1));
                std::vector<uint32_t> prev(size_t(pw) * ph);
                dximg::DecodeDxt(format, img.blocks[l - 1].data(), pw, ph, prev.data());
                level = dximg::NextMipLevel(prev, pw, ph, mip_filter);
            }
            hr = write_level(tex, l, level, lw, lh, format);
        }
        // Keeps level one step ahead, holding the texels for the next pass. During the raw copies
        // it stays empty, which is what the test above looks for.
        if (!level.empty() && l + 1 < levels) level = dximg::NextMipLevel(level, lw, lh, mip_filter);
        // The sides halve separately and stop at 1: 8x2 is followed by 4x1, 2x1 and 1x1.
        lw = std::max(1u, lw / 2);
        lh = std::max(1u, lh / 2);
    }
    // A level failed, so the partly filled texture is given up and the caller's pointer stays
    // null.
    if (hr != D3D_OK) {
        tex->Release();
        return hr;
    }
    *out = tex;
    return D3D_OK;
}

HRESULT D3DXAssembleShader(const void* src, uint32_t len, uint32_t, ID3DXBuffer** constants, ID3DXBuffer** shader,
                           ID3DXBuffer** errors)
{
    // Cleared ahead of the argument check, so both can be tested after any failure. Nothing else
    // is stored in constants.
    if (constants) *constants = nullptr;
    if (errors) *errors = nullptr;
    if (!src || !shader) return D3DERR_INVALIDCALL;
    *shader = nullptr;
    std::vector<uint32_t> tokens;
    std::string err;
    if (!dxshader::Assemble(static_cast<const char*>(src), len, &tokens, &err)) {
        // The extra byte takes in the terminating zero, so the buffer can be read as a C string.
        if (errors) *errors = new Buffer(err.c_str(), err.size() + 1);
        return D3DXERR_INVALIDDATA;
    }
    *shader = new Buffer(tokens.data(), tokens.size() * 4);
    return D3D_OK;
}

// ---- fonts ----

struct GdiFont {
    // Kept exactly as given; Face::Create interprets zero and negative values.
    int height, width, weight;
    std::string face;
};

HFONT CreateFontA(int height, int width, int, int, int weight, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                  uint32_t, uint32_t, uint32_t, const char* face)
{
    // Escapement, slant, underline, charset and the other unnamed parameters have no effect. A
    // null face name becomes an empty one.
    return new GdiFont{height, width, weight, face ? face : ""};
}

// Fonts already created from the handle keep working, because D3DXCreateFont hands on the values
// and Font stores no pointer to it.
BOOL DeleteObject(HFONT font)
{
    if (!font) return 0;
    delete font;
    return 1;
}

namespace {

// Draws text from the atlas pages of one face. Entry i of pages_ is the texture for page i of the
// face, and a null entry means that texture has not been created yet. quads_ and verts_ are
// members so that their memory is reused between calls.
class Font final : public ID3DXFont {
public:
    Font(IDirect3DDevice8* device, std::unique_ptr<dxfont::Face> face) : device_(device), face_(std::move(face))
    {
        // Holds the device for as long as the font lives; the destructor gives this reference back
        // after releasing the textures.
        device_->AddRef();
    }

    int DrawTextA(const char* text, int count, RECT* rect, uint32_t format, D3DCOLOR color) override
    {
        // Reset before the early returns, so a call that draws nothing reports 0 instead of the
        // previous count.
        last_calls_ = 0;
        if (!text || !rect) return 0;
        dxfont::Rect rc{rect->left, rect->top, rect->right, rect->bottom};
        quads_.clear();
        // Without a quad list Layout only measures, and with DT_CALCRECT it also changes rc, which
        // is then copied back to the caller.
        int h = face_->Layout(text, count, &rc, format, (format & DT_CALCRECT) ? nullptr : &quads_);
        if (format & DT_CALCRECT) {
            *rect = RECT{rc.left, rc.top, rc.right, rc.bottom};
            return h;
        }
        // Blank or fully clipped text still has a height, and it costs no device calls.
        if (quads_.empty()) return h;
        if (!Upload()) return 0;
        return Draw(color) ? h : 0;
    }
    HRESULT OnLostDevice() override { return D3D_OK; }
    HRESULT OnResetDevice() override
    {
        // Makes the next DrawTextA copy whole pages again. The textures themselves are kept.
        for (auto& p : face_->Pages()) p.dirty = true;
        return D3D_OK;
    }
    int LastDrawCalls() const override { return last_calls_; }

private:
    // Private, so code outside the class can't delete a Font directly.
    ~Font() override
    {
        for (auto* t : pages_)
            if (t) t->Release();
        device_->Release();
    }

    // Brings the textures up to date with the face's pages. The change marks of a page are cleared
    // only after its copy, so a failure part way leaves them set and the next call tries again.
    bool Upload()
    {
        auto& pages = face_->Pages();
        if (pages_.size() < pages.size()) pages_.resize(pages.size(), nullptr);
        const int n = dxfont::Face::kPageSize;
        for (size_t i = 0; i < pages.size(); ++i) {
            dxfont::AtlasPage& page = pages[i];
            // Equal edges mean that no glyph was placed since the last copy.
            const bool added = page.new_x1 > page.new_x0;
            if (!page.dirty && !added && pages_[i]) continue;
            if (!pages_[i]) {
                if (device_->CreateTexture(n, n, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pages_[i]) != D3D_OK) {
                    pages_[i] = nullptr;
                    return false;
                }
                // A new texture has no contents yet, so the rectangle of recent glyphs would not
                // be enough.
                page.dirty = true;
            }
            // Only the glyphs placed since the last upload, unless the whole page is new or lost.
            const RECT r = page.dirty ? RECT{0, 0, n, n} : RECT{page.new_x0, page.new_y0, page.new_x1, page.new_y1};
            D3DLOCKED_RECT lr;
            if (pages_[i]->LockRect(0, &lr, page.dirty ? nullptr : &r, 0) != D3D_OK) return false;
            for (int y = r.top; y < r.bottom; ++y) {
                // For a partial lock pBits points at the rectangle's own corner, hence y - r.top
                // here, while the source is indexed from the corner of the page.
                auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lr.pBits) + ptrdiff_t(y - r.top) * lr.Pitch);
                const uint8_t* a = &page.alpha[size_t(y) * n + size_t(r.left)];
                // White texels with the coverage as alpha, so modulating by the vertex colour
                // gives the text colour. Coverage 0x80 becomes 0x80FFFFFF.
                for (int x = 0; x < r.right - r.left; ++x) row[x] = (uint32_t(a[x]) << 24) | 0xFFFFFFu;
            }
            pages_[i]->UnlockRect(0);
            page.dirty = false;
            page.new_x0 = page.new_y0 = page.new_x1 = page.new_y1 = 0;
        }
        return true;
    }

    // The field order is what the device reads, so it must agree with the format code given to
    // SetVertexShader in Draw.
    struct Vtx {
        float x, y, z, rhw;
        uint32_t color;
        float u, v;
    };

    // Saves each state it is about to change, draws the quads and restores the states even when a
    // draw fails, so the caller's rendering setup is unaffected by text.
    bool Draw(D3DCOLOR color)
    {
        struct Saved {
            uint32_t state, value;
        };
        // rs and rv are paired by index, as are ts and tv below; add or remove entries in both.
        static const uint32_t rs[] = {D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND, D3DRS_DESTBLEND, D3DRS_ALPHATESTENABLE,
                                      D3DRS_ZENABLE, D3DRS_CULLMODE, D3DRS_FOGENABLE, D3DRS_FILLMODE};
        static const uint32_t rv[] = {1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0, D3DZB_FALSE, D3DCULL_NONE, 0, D3DFILL_SOLID};
        static const uint32_t ts[] = {D3DTSS_COLOROP, D3DTSS_COLORARG1, D3DTSS_COLORARG2, D3DTSS_ALPHAOP,
                                      D3DTSS_ALPHAARG1, D3DTSS_ALPHAARG2, D3DTSS_MINFILTER, D3DTSS_MAGFILTER,
                                      D3DTSS_MIPFILTER, D3DTSS_TEXCOORDINDEX};
        static const uint32_t tv[] = {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TEXTURE,
                                      D3DTA_DIFFUSE, D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_NONE, 0};
        uint32_t saved_rs[std::size(rs)], saved_ts[std::size(ts)], saved_ts1 = 0, saved_vs = 0, saved_ps = 0;
        for (size_t i = 0; i < std::size(rs); ++i) {
            device_->GetRenderState(rs[i], &saved_rs[i]);
            device_->SetRenderState(rs[i], rv[i]);
        }
        for (size_t i = 0; i < std::size(ts); ++i) {
            device_->GetTextureStageState(0, ts[i], &saved_ts[i]);
            device_->SetTextureStageState(0, ts[i], tv[i]);
        }
        device_->GetTextureStageState(1, D3DTSS_COLOROP, &saved_ts1);
        // Ends the texture cascade after stage 0, so a second texture left by the caller doesn't
        // tint the text.
        device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        device_->GetVertexShader(&saved_vs);
        device_->GetPixelShader(&saved_ps);
        // Direct3D 8 takes a fixed vertex format through SetVertexShader, so this value and Vtx
        // have to change together.
        device_->SetVertexShader(0x144);
        device_->SetPixelShader(0);
        IDirect3DBaseTexture8* saved_tex = nullptr;
        // GetTexture adds a reference, which is released once the texture has been set again.
        device_->GetTexture(0, &saved_tex);

        bool ok = true;
        // One draw per atlas page.
        std::vector<int> pages_used;
        // Lists pages in order of first use. Within a page the quads keep their text order, which
        // matters where glyphs overlap.
        for (const auto& q : quads_)
            if (std::find(pages_used.begin(), pages_used.end(), q.page) == pages_used.end()) pages_used.push_back(q.page);
        for (int page : pages_used) {
            verts_.clear();
            for (const auto& q : quads_) {
                if (q.page != page) continue;
                // Direct3D samples pixel centres at whole coordinates.
                float x0 = q.x0 - 0.5f, y0 = q.y0 - 0.5f, x1 = q.x1 - 0.5f, y1 = q.y1 - 0.5f;
                // Corners run clockwise from the top left, and a, b, c and a, c, d form the two
                // triangles. With rhw 1 the positions are taken as screen pixels: a quad from 10
                // to 18 is sent as 9.5 to 17.5.
                Vtx a{x0, y0, 0, 1, color, q.u0, q.v0}, b{x1, y0, 0, 1, color, q.u1, q.v0};
                Vtx c{x1, y1, 0, 1, color, q.u1, q.v1}, d{x0, y1, 0, 1, color, q.u0, q.v1};
                verts_.insert(verts_.end(), {a, b, c, a, c, d});
            }
            device_->SetTexture(0, pages_[page]);
            if (device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, uint32_t(verts_.size() / 3), verts_.data(), sizeof(Vtx)) != D3D_OK)
                ok = false;
            ++last_calls_;
        }

        device_->SetTexture(0, saved_tex);
        if (saved_tex) saved_tex->Release();
        device_->SetPixelShader(saved_ps);
        device_->SetVertexShader(saved_vs);
        device_->SetTextureStageState(1, D3DTSS_COLOROP, saved_ts1);
        for (size_t i = 0; i < std::size(ts); ++i) device_->SetTextureStageState(0, ts[i], saved_ts[i]);
        for (size_t i = 0; i < std::size(rs); ++i) device_->SetRenderState(rs[i], saved_rs[i]);
        return ok;
    }

    IDirect3DDevice8* device_;
    std::unique_ptr<dxfont::Face> face_;
    std::vector<IDirect3DTexture8*> pages_;
    std::vector<dxfont::Quad> quads_;
    std::vector<Vtx> verts_;
    int last_calls_ = 0;
};

}  // namespace

HRESULT D3DXCreateFont(IDirect3DDevice8* device, HFONT font, ID3DXFont** out)
{
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (!device || !font) return D3DERR_INVALIDCALL;
    // All that is needed from the handle is read here, so the caller may delete it as soon as the
    // font exists.
    auto face = dxfont::Face::Create(font->height, font->width, font->weight, font->face.c_str());
    if (!face) return E_FAIL;
    *out = new Font(device, std::move(face));
    return D3D_OK;
}
