/*
 * Draws textured quads through a Direct3D device, copies decoded image files into surfaces and
 * tests a ray against a box. The sprite saves render states and the vertex shader in Begin and
 * puts them back in End; a Draw outside such a pair opens and closes a batch of its own. The image
 * loader has stb_image decode to four channels, then reorders the bytes into the locked surface.
 * The ray test stands alone and keeps no state.
 */
#include "platform/d3dx8.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

#include <stb/stb_image.h>

namespace {

// The field order must match kSpriteFvf: transformed position, diffuse colour, one texture
// coordinate pair. The device reads the array by this layout, with the struct's size as stride.
struct SpriteVertex {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
constexpr uint32_t kSpriteFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

class Sprite final : public ID3DXSprite {
public:
    explicit Sprite(IDirect3DDevice8* dev) : dev_(dev) { dev_->AddRef(); }

    HRESULT Begin() override
    {
        // A second Begin would save the batch's own states over the caller's, and End could no
        // longer restore them.
        if (in_batch_) return D3DERR_INVALIDCALL;
        in_batch_ = true;
        dev_->GetVertexShader(&saved_shader_);
        // Paired by index with values and saved_. End repeats this list in the same order, so a
        // change here has to be made there too.
        static const uint32_t states[] = {D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND, D3DRS_DESTBLEND,
                                          D3DRS_ALPHATESTENABLE, D3DRS_ZENABLE,   D3DRS_CULLMODE,
                                          D3DRS_LIGHTING,        D3DRS_FOGENABLE};
        static const uint32_t values[] = {1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0, D3DZB_FALSE,
                                          D3DCULL_NONE, 0, 0};
        for (int i = 0; i < 8; ++i) {
            dev_->GetRenderState(states[i], &saved_[i]);
            dev_->SetRenderState(states[i], values[i]);
        }
        dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        dev_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        dev_->SetVertexShader(kSpriteFvf);
        return D3D_OK;
    }

    HRESULT Draw(IDirect3DTexture8* tex, const RECT* src, const D3DXVECTOR2* scaling,
                 const D3DXVECTOR2* centre, float rotation, const D3DXVECTOR2* translation, D3DCOLOR color) override
    {
        if (!tex) return D3DERR_INVALIDCALL;
        // Noted before Begin sets in_batch_, so that only a batch opened here is closed below.
        bool own_batch = !in_batch_;
        if (own_batch) Begin();
        D3DSURFACE_DESC desc{};
        tex->GetLevelDesc(0, &desc);
        // A zero size becomes 1 because the texture coordinates are divided by it.
        float tw = desc.Width ? static_cast<float>(desc.Width) : 1.0f;
        float th = desc.Height ? static_cast<float>(desc.Height) : 1.0f;
        RECT r = src ? *src : RECT{0, 0, static_cast<int32_t>(desc.Width), static_cast<int32_t>(desc.Height)};
        float w = static_cast<float>(r.right - r.left), h = static_cast<float>(r.bottom - r.top);
        float sx = scaling ? scaling->x : 1.0f, sy = scaling ? scaling->y : 1.0f;
        float cx = centre ? centre->x : 0.0f, cy = centre ? centre->y : 0.0f;
        float tx = translation ? translation->x : 0.0f, ty = translation ? translation->y : 0.0f;
        float c = std::cos(rotation), s = std::sin(rotation);
        // The corners run round the rectangle, as the triangle fan needs to make the quad from two
        // triangles.
        const float corner[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        SpriteVertex v[4];
        for (int i = 0; i < 4; ++i) {
            // The centre is taken off after scaling, so it is measured in scaled pixels. A 64 by
            // 64 quad turned a quarter about (32,32) and moved by (100,50) puts its top-left
            // corner at (163.5, 49.5), the top right on screen.
            float px = corner[i][0] * sx - cx, py = corner[i][1] * sy - cy;
            // Half a pixel back, so that texel centres fall on pixel centres.
            v[i].x = px * c - py * s + cx + tx - 0.5f;
            v[i].y = px * s + py * c + cy + ty - 0.5f;
            v[i].z = 0.0f;
            v[i].rhw = 1.0f;
            v[i].color = color;
            // Uses the unscaled corner, so scaling stretches the same texels: left 16 and width 32
            // in a 64-wide texture run from 0.25 to 0.75.
            v[i].u = (static_cast<float>(r.left) + corner[i][0]) / tw;
            v[i].v = (static_cast<float>(r.top) + corner[i][1]) / th;
        }
        dev_->SetTexture(0, tex);
        HRESULT hr = dev_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(SpriteVertex));
        if (own_batch) End();
        return hr;
    }

    HRESULT End() override
    {
        if (!in_batch_) return D3DERR_INVALIDCALL;
        static const uint32_t states[] = {D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND, D3DRS_DESTBLEND,
                                          D3DRS_ALPHATESTENABLE, D3DRS_ZENABLE,   D3DRS_CULLMODE,
                                          D3DRS_LIGHTING,        D3DRS_FOGENABLE};
        for (int i = 0; i < 8; ++i) dev_->SetRenderState(states[i], saved_[i]);
        // Stage 0 is left empty, so a caller that needs a texture there must set it again.
        dev_->SetTexture(0, nullptr);
        dev_->SetVertexShader(saved_shader_);
        in_batch_ = false;
        return D3D_OK;
    }

    // The sprite holds no device resources beyond its reference to the device, so there is nothing
    // to drop or rebuild.
    HRESULT OnLostDevice() override { return D3D_OK; }
    HRESULT OnResetDevice() override { return D3D_OK; }

private:
    ~Sprite() override { dev_->Release(); }

    IDirect3DDevice8* dev_;
    bool in_batch_ = false;
    uint32_t saved_[8] = {};
    uint32_t saved_shader_ = 0;
};

}  // namespace

HRESULT D3DXCreateSprite(IDirect3DDevice8* device, ID3DXSprite** out)
{
    if (!device || !out) return D3DERR_INVALIDCALL;
    *out = new Sprite(device);
    return D3D_OK;
}

HRESULT D3DXLoadSurfaceFromFileA(IDirect3DSurface8* dest, const void*, const RECT* dest_rect, const char* path,
                                 const RECT* src_rect, uint32_t, D3DCOLOR colour_key, void*)
{
    if (!dest || !path) return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC desc{};
    // The copy below writes 32-bit ARGB pixels directly, so no other format is accepted.
    if (dest->GetDesc(&desc) != D3D_OK || desc.Format != D3DFMT_A8R8G8B8) return D3DERR_INVALIDCALL;
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load(path, &w, &h, &n, 4);
    if (!px) {
        // Decoding gives no pixels both for a missing file and for a bad one; opening the file
        // again tells the two apart.
        FILE* f = std::fopen(path, "rb");
        if (!f) return D3DERR_NOTFOUND;
        std::fclose(f);
        return D3DXERR_INVALIDDATA;
    }
    RECT s = src_rect ? *src_rect : RECT{0, 0, w, h};
    RECT d = dest_rect ? *dest_rect
                       : RECT{0, 0, static_cast<int32_t>(desc.Width), static_cast<int32_t>(desc.Height)};
    // Rectangles must lie inside the image and the surface. Empty ones pass and copy nothing. From
    // here on, each way out has to free px.
    if (s.left < 0 || s.top < 0 || s.right > w || s.bottom > h || s.left > s.right || s.top > s.bottom ||
        d.left < 0 || d.top < 0 || d.right > static_cast<int32_t>(desc.Width) ||
        d.bottom > static_cast<int32_t>(desc.Height) || d.left > d.right || d.top > d.bottom) {
        stbi_image_free(px);
        return D3DERR_INVALIDCALL;
    }
    D3DLOCKED_RECT lr{};
    if (dest->LockRect(&lr, nullptr, 0) != D3D_OK) {
        stbi_image_free(px);
        return D3DERR_INVALIDCALL;
    }
    // Takes the smaller size on each axis without scaling: a 64 by 64 image going to a 32 by 16
    // area gives its top-left 32 by 16 pixels.
    int cw = std::min(s.right - s.left, d.right - d.left), ch = std::min(s.bottom - s.top, d.bottom - d.top);
    for (int y = 0; y < ch; ++y) {
        // Pitch counts bytes, so the row is found on a byte pointer; d.left counts pixels and is
        // added after the cast.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lr.pBits) + (d.top + y) * lr.Pitch) + d.left;
        const stbi_uc* sp = px + ((s.top + y) * w + s.left) * 4;
        for (int x = 0; x < cw; ++x, sp += 4) {
            // The decoder's bytes come as red, green, blue, alpha: 11 22 33 FF in hex becomes
            // 0xFF112233.
            uint32_t argb = static_cast<uint32_t>(sp[3]) << 24 | static_cast<uint32_t>(sp[0]) << 16 |
                            static_cast<uint32_t>(sp[1]) << 8 | sp[2];
            // The comparison includes alpha, so a key of 0xFFFF00FF matches only fully opaque
            // pixels of that colour. A match becomes transparent black.
            if (colour_key && argb == colour_key) argb = 0;
            row[x] = argb;
        }
    }
    dest->UnlockRect();
    stbi_image_free(px);
    return D3D_OK;
}

// Narrows the range t0 to t1 in which the ray is between both planes of each axis, and misses once
// it is empty. If x allows 2 to 4 and y allows 5 to 6, t0 is 5 and t1 is 4, a miss. Touching an
// edge counts as a hit.
BOOL D3DXBoxBoundProbe(const D3DXVECTOR3* min, const D3DXVECTOR3* max, const D3DXVECTOR3* pos,
                       const D3DXVECTOR3* dir)
{
    if (!min || !max || !pos || !dir) return FALSE;
    const float lo[3] = {min->x, min->y, min->z}, hi[3] = {max->x, max->y, max->z};
    const float p[3] = {pos->x, pos->y, pos->z}, d[3] = {dir->x, dir->y, dir->z};
    // Starting at 0 rules out boxes behind the ray's origin.
    float t0 = 0.0f, t1 = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(p[i]) || !std::isfinite(d[i]) || !std::isfinite(lo[i]) || !std::isfinite(hi[i]))
            return FALSE;
        // A ray parallel to these planes never crosses them, so its position alone decides;
        // dividing could give 0/0.
        if (d[i] == 0.0f) {
            if (p[i] < lo[i] || p[i] > hi[i]) return FALSE;
            continue;
        }
        float a = (lo[i] - p[i]) / d[i], b = (hi[i] - p[i]) / d[i];
        // A negative direction reaches the high plane first, so the two crossings are put in
        // order.
        if (a > b) std::swap(a, b);
        if (a > t0) t0 = a;
        if (b < t1) t1 = b;
        if (t0 > t1) return FALSE;
    }
    return TRUE;
}
