/*
 * Passes frame control, sprites, cursor, viewport, fog, transforms and draw calls on to one
 * Direct3D 8 device. Many int methods turn a failed HRESULT into a log line and a small negative
 * number that tells which step failed, with 0 for success. A frame runs BeginScene, the draws,
 * EndScene and then Present. ClearViewport narrows the device's viewport, and RestoreViewport puts
 * back full_viewport_, which Reset recomputes. Fog settings wait in members until EnableFog sends
 * them to the device.
 */
#include "engine/c3d.h"

#include <cstring>

#include "engine/d3d_init.h"
#include "engine/dlog.h"
#include "engine/cfont.h"

namespace {


// Copies the sixteen floats as they lie in memory, so Matrix has to keep the row and column order
// of D3DMATRIX.
D3DMATRIX to_d3d(const Matrix& m)
{
    D3DMATRIX d;
    std::memcpy(d.m, m.m, sizeof d.m);
    return d;
}

// Render states are 32-bit integers, and the float-valued ones expect the float's bit pattern, not
// a converted number: 1.0f goes in as 0x3F800000.
uint32_t fbits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

uint32_t clear_byte(float c)
{
    if (c >= 1.0f) return 255;
    // The negated test also catches NaN, which fails every comparison and so gives 0 instead of
    // reaching the cast.
    if (!(c > 0.0f)) return 0;
    // Adding 0.5 before the truncating cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
    return static_cast<uint32_t>(c * 255.0f + 0.5f);
}

}  // namespace

uint32_t ClearColourArgb(const ColorF& c)
{
    return clear_byte(c.a) << 24 | clear_byte(c.r) << 16 | clear_byte(c.g) << 8 | clear_byte(c.b);
}

// The trailing parentheses zero the table, so each of the 256 slots starts as null.
C3D::C3D() : lights_(new CLight*[kLightSlots]()) {}

C3D::~C3D()
{
    // Frees the table itself; the lights its slots point to are not released here.
    delete[] lights_;
    if (sprite_) sprite_->Release();
    if (device_) device_->Release();
    if (cursor_) cursor_->Release();
}

D3DCAPS8* C3D::GetCaps(D3DCAPS8* out) const { return GetAdapterCaps(out, adapter_); }

D3DPRESENT_PARAMETERS* C3D::GetPresentParams(D3DPRESENT_PARAMETERS* out) const
{
    *out = pp_;
    return out;
}

HRESULT C3D::SetRenderState(uint32_t state, uint32_t value) { return device_->SetRenderState(state, value); }

uint32_t C3D::GetRenderState(uint32_t state)
{
    uint32_t v = 0;
    device_->GetRenderState(state, &v);
    return v;
}

HRESULT C3D::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value)
{
    return device_->SetTextureStageState(stage, type, value);
}

// The clear comes first, outside the scene. After -1 nothing was opened; after -2 the targets are
// already cleared but there is still no scene, so EndScene belongs only after a 0.
int C3D::BeginScene(uint32_t flags, const ColorF& colour, float depth, uint32_t stencil)
{
    HRESULT hr = device_->Clear(0, nullptr, flags, colour.ToArgb(), depth, stencil);
    if (hr != D3D_OK) {
        LogPrintf("[0x%08x]Clear:%s\n", LogAddr(this), D3DErrorName(hr));
        return -1;
    }
    hr = device_->BeginScene();
    if (hr != D3D_OK) {
        LogPrintf("[0x%08x]BeginScene:%s\n", LogAddr(this), D3DErrorName(hr));
        return -2;
    }
    return 0;
}

int C3D::EndScene()
{
    HRESULT hr = device_->EndScene();
    if (hr != D3D_OK) {
        LogPrintf("[0x%08x]EndScene:%s\n", LogAddr(this), D3DErrorName(hr));
        return -1;
    }
    return 0;
}

int C3D::DrawSprite(IDirect3DTexture8* tex, const RECT* src, const Vector2& scale, const Vector2& centre,
                    float angle, const Vector2& pos, const ColorF& colour)
{
    if (!tex) return 0;
    D3DXVECTOR2 s{scale.x, scale.y}, c{centre.x, centre.y}, p{pos.x, pos.y};
    // Each call is a batch of its own, so callers need no bracket of theirs around several
    // sprites.
    sprite_->Begin();
    // Screen y points down, so a positive D3DX angle looks clockwise; the minus sign turns it the
    // other way.
    sprite_->Draw(tex, src, &s, &c, -angle, &p, colour.ToArgb());
    sprite_->End();
    return 0;
}

int C3D::SetCursorImage(int hot_x, int hot_y, const char* path, const RECT* src)
{
    // The old surface goes first because the create call below overwrites cursor_ and its
    // reference would be lost. The former image is therefore gone even when a later step fails.
    // After -2 or -3 the new surface stays in cursor_ until the next call, a Reset or the
    // destructor releases it.
    if (cursor_) {
        cursor_->Release();
        cursor_ = nullptr;
    }
    if (device_->CreateImageSurface(32, 32, D3DFMT_A8R8G8B8, &cursor_) != D3D_OK || !cursor_) {
        cursor_ = nullptr;
        LogPrintf("!!カーソル用サーフェス生成に失敗\n");
        return -1;
    }
    // With D3DX_FILTER_NONE the image is not scaled to the 32 by 32 surface, and a colour key of 0
    // turns keying off.
    HRESULT hr = D3DXLoadSurfaceFromFileA(cursor_, nullptr, nullptr, path, src, D3DX_FILTER_NONE, 0, nullptr);
    if (hr != D3D_OK) {
        if (hr == D3DERR_INVALIDCALL)
            LogPrintf("!!file not found[%s](%s)\n", path, "D3DERR_INVALIDCALL");
        else if (hr == D3DXERR_INVALIDDATA)
            LogPrintf("!!file not found[%s](%s)\n", path, "D3DXERR_INVALIDDATA ");
        else
            LogPrintf("!!file not found[%s]\n", path);
        return -2;
    }
    if (device_->SetCursorProperties(static_cast<uint32_t>(hot_x), static_cast<uint32_t>(hot_y), cursor_) !=
        D3D_OK) {
        LogPrintf("!!カーソル設定に失敗\n");
        return -3;
    }
    return 0;
}

void C3D::ShowCursor(int on) { device_->ShowCursor(on ? 1 : 0); }

void C3D::SetCursorPosition(int x, int y, uint32_t flags) { device_->SetCursorPosition(x, y, flags); }

int C3D::Present(const RECT* src, const RECT* dst)
{
    HRESULT hr = device_->Present(src, dst, nullptr, nullptr);
    if (hr != D3D_OK) {
        LogPrintf("[0x%08x]Present:%s\n", LogAddr(this), D3DErrorName(hr));
        return -1;
    }
    return 0;
}

// Direct3D refuses a reset while resources in the default pool are still held, so the fonts and
// the sprite let go of theirs before device_->Reset. Their reset calls come before hr is checked,
// which keeps each lost call paired with a reset call. The cursor surface is not rebuilt: cursor_
// stays null until SetCursorImage runs again.
int C3D::Reset(HWND wnd, uint32_t width, uint32_t height, uint32_t flags, uint32_t reserved, int adapter)
{
    FontsOnLostDevice();
    sprite_->OnLostDevice();
    BuildPresentParams(&pp_, wnd, width, height, flags, reserved, adapter);
    if (cursor_) {
        cursor_->Release();
        cursor_ = nullptr;
    }
    // For a windowed size of 0 Direct3D writes the real back buffer size into pp_, so the full
    // viewport can only be worked out after this call.
    HRESULT hr = device_->Reset(&pp_);
    FontsOnResetDevice();
    sprite_->OnResetDevice();
    if (hr != D3D_OK) {
        LogPrintf("[0x%08x]Reset:%s\n", LogAddr(this), D3DErrorName(hr));
        return -1;
    }
    // The back buffer may have a new size; the full viewport follows it.
    full_viewport_ = D3DVIEWPORT8{0, 0, pp_.BackBufferWidth, pp_.BackBufferHeight, 0.0f, 1.0f};
    LogPrintf("---- Reset 3DDevice (0x%08x) [0x%08x]\n", LogAddr(this), LogAddr(wnd));
    return 0;
}

// Clear without a rectangle list is bounded by the viewport, which is why the viewport is set
// first. It stays set on return, so later draws also land in rect until RestoreViewport. Right and
// bottom are exclusive: left 100 and right 300 give a width of 200.
int C3D::ClearViewport(const RECT& rect, uint32_t flags, const ColorF& colour, float depth, uint32_t stencil)
{
    D3DVIEWPORT8 vp{static_cast<uint32_t>(rect.left), static_cast<uint32_t>(rect.top),
                    static_cast<uint32_t>(rect.right - rect.left), static_cast<uint32_t>(rect.bottom - rect.top), 0.0f,
                    1.0f};
    HRESULT hr = device_->SetViewport(&vp);
    if (hr != D3D_OK) {
        LogPrintf("[0x%08x]SetViewport:%s\n", LogAddr(this), D3DErrorName(hr));
        return -1;
    }
    hr = device_->Clear(0, nullptr, flags, ClearColourArgb(colour), depth, stencil);
    if (hr != D3D_OK) {
        LogPrintf("[0x%08x]Clear:%s\n", LogAddr(this), D3DErrorName(hr));
        return -2;
    }
    return 0;
}

// Turns origin and size back into edges, the reverse of ClearViewport. The RECT has no room for
// the depth range, so callers who need it pass raw.
RECT* C3D::GetViewport(RECT* out, D3DVIEWPORT8* raw)
{
    D3DVIEWPORT8 vp{};
    device_->GetViewport(&vp);
    if (raw) *raw = vp;
    *out = RECT{static_cast<int32_t>(vp.X), static_cast<int32_t>(vp.Y), static_cast<int32_t>(vp.X + vp.Width),
                static_cast<int32_t>(vp.Y + vp.Height)};
    return out;
}

int C3D::RestoreViewport()
{
    HRESULT hr = device_->SetViewport(&full_viewport_);
    if (hr != D3D_OK) {
        LogPrintf("[0x%08x]SetViewport:%s\n", LogAddr(this), D3DErrorName(hr));
        return -1;
    }
    return 0;
}

// count is a number of primitives, not vertices. Direct3D unbinds stream 0 after this call, so a
// vertex buffer used before it has to be bound again, as DrawIndexed does on each call.
int C3D::DrawPrimitiveUP(const void* vertices, uint32_t stride, uint32_t type, uint32_t count)
{
    if (device_->DrawPrimitiveUP(type, count, vertices, stride) != D3D_OK) {
        LogPrintf("[0x%08x]:プリミティブレンダリングに失敗(-1)\n", LogAddr(this));
        return -1;
    }
    return 0;
}

int C3D::DrawIndexed(IDirect3DVertexBuffer8* vb, uint32_t stride, uint32_t vertex_count, IDirect3DIndexBuffer8* ib,
                     uint32_t type, uint32_t count, uint32_t base, uint32_t start)
{
    if (device_->SetStreamSource(0, vb, stride) != D3D_OK) {
        LogPrintf("[0x%08x]:頂点バッファのストリームセットに失敗\n", LogAddr(this));
        return -1;
    }
    // base is added to each index as it is read, while start below is the position of the first
    // index: two listed triangles with start 6 read indices 6 to 11.
    if (device_->SetIndices(ib, base) != D3D_OK) {
        LogPrintf("[0x%08x]インデックスバッファのセットに失敗\n", LogAddr(this));
        return -2;
    }
    if (device_->DrawIndexedPrimitive(type, 0, vertex_count, start, count) != D3D_OK) {
        LogPrintf("[0x%08x]DrawIndexedPrimitiveに失敗\n", LogAddr(this));
        return -3;
    }
    return 0;
}

// Buffer i is bound to stream i. A factor of 0.25 mixes 75% of the first position with 25% of the
// second. After the first failure result skips the remaining steps but not the last render state
// call.
int C3D::DrawIndexedTween(IDirect3DVertexBuffer8* const* vbs, int vb_count, uint32_t stride, uint32_t vertex_count,
                          float factor, IDirect3DIndexBuffer8* ib, uint32_t type, uint32_t count)
{
    device_->SetRenderState(D3DRS_TWEENFACTOR, fbits(factor));
    device_->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_TWEENING);
    int result = 0;
    for (int i = 0; i < vb_count && result == 0; ++i)
        if (device_->SetStreamSource(static_cast<uint32_t>(i), vbs[i], stride) != D3D_OK) {
            LogPrintf("[0x%08x]:頂点バッファのストリームセットに失敗\n", LogAddr(this));
            result = -1;
        }
    if (result == 0 && device_->SetIndices(ib, 0) != D3D_OK) {
        LogPrintf("[0x%08x]インデックスバッファのセットに失敗\n", LogAddr(this));
        result = -2;
    }
    if (result == 0 && device_->DrawIndexedPrimitive(type, 0, vertex_count, 0, count) != D3D_OK) {
        LogPrintf("[0x%08x]DrawIndexedPrimitiveに失敗\n", LogAddr(this));
        result = -3;
    }
    // Reached on success and failure alike; otherwise later draws would still run with tweening
    // on.
    device_->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
    return result;
}

void C3D::SetFogParams(float start, float end, const ColorF& colour)
{
    fog_start_ = start;
    fog_end_ = end;
    fog_colour_ = colour;
}

void C3D::GetFogParams(float* start, float* end, ColorF* colour) const
{
    if (start) *start = fog_start_;
    if (end) *end = fog_end_;
    if (colour) *colour = fog_colour_;
}

// New values from SetFogParams reach the device at the next call with on set. Fog grows linearly
// between the two distances: with start 100 and end 300, a vertex at 200 is half fogged. Switching
// off zeroes the device states but keeps the members, so fog can be switched on again without new
// parameters.
void C3D::EnableFog(int on)
{
    if (on) {
        device_->SetRenderState(D3DRS_FOGSTART, fbits(fog_start_));
        device_->SetRenderState(D3DRS_FOGEND, fbits(fog_end_));
        device_->SetRenderState(D3DRS_FOGCOLOR, fog_colour_.ToArgb());
        device_->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
        device_->SetRenderState(D3DRS_FOGENABLE, 1);
    } else {
        device_->SetRenderState(D3DRS_FOGSTART, 0);
        device_->SetRenderState(D3DRS_FOGEND, 0);
        device_->SetRenderState(D3DRS_FOGCOLOR, 0);
        device_->SetRenderState(D3DRS_FOGVERTEXMODE, 0);
        device_->SetRenderState(D3DRS_FOGENABLE, 0);
    }
}

HRESULT C3D::SetProjectionMatrix(const Matrix& m)
{
    D3DMATRIX d = to_d3d(m);
    return device_->SetTransform(D3DTS_PROJECTION, &d);
}

HRESULT C3D::SetViewMatrix(const Matrix& m)
{
    D3DMATRIX d = to_d3d(m);
    return device_->SetTransform(D3DTS_VIEW, &d);
}

HRESULT C3D::SetWorldMatrix(uint32_t n, const Matrix& m)
{
    D3DMATRIX d = to_d3d(m);
    return device_->SetTransform(d3d_ts_world(n), &d);
}

// Multiplies world, view and projection in that order, then maps x and y from the range -1 to 1
// onto the viewport, flipping y because screen y grows downwards. In a 640 by 480 viewport at the
// origin, c = (0.5, 0.5) lands at x = 1.5 * 640 * 0.5 = 480 and y = 0.5 * 480 * 0.5 = 120.
Vector3* C3D::Project(Vector3* out, const Vector3& point, const Matrix& proj, const Matrix& view,
                      const Matrix* world)
{
    D3DVIEWPORT8 vp{};
    device_->GetViewport(&vp);
    // The second product is written over its own left operand, so Matrix::Multiply has to allow
    // the result to alias an input.
    Matrix wvp, id;
    id.SetIdentity();
    (world ? *world : id).Multiply(&wvp, view)->Multiply(&wvp, proj);
    Vector3 c;
    point.TransformCoord(&c, wvp);
    out->x = static_cast<float>(vp.X) + (1.0f + c.x) * static_cast<float>(vp.Width) * 0.5f;
    out->y = static_cast<float>(vp.Y) + (1.0f - c.y) * static_cast<float>(vp.Height) * 0.5f;
    out->z = vp.MinZ + c.z * (vp.MaxZ - vp.MinZ);
    return out;
}

// Runs the steps of Project backwards: pixel (480, 120) of a 640 by 480 viewport becomes (0.5,
// 0.5), which the inverse of the combined matrix takes back to the space before world. Both need
// the same matrices and viewport to be inverses of each other.
Vector3* C3D::Unproject(Vector3* out, const Vector3& screen, const Matrix& proj, const Matrix& view,
                        const Matrix* world)
{
    D3DVIEWPORT8 vp{};
    device_->GetViewport(&vp);
    Matrix wvp, inv, id;
    id.SetIdentity();
    (world ? *world : id).Multiply(&wvp, view)->Multiply(&wvp, proj);
    inv.SetIdentity();
    wvp.Inverse(&inv);
    // A viewport whose MinZ equals MaxZ has no depth to divide by; z is then taken as 0.
    float dz = vp.MaxZ - vp.MinZ;
    Vector3 c{(screen.x - static_cast<float>(vp.X)) * 2.0f / static_cast<float>(vp.Width) - 1.0f,
              1.0f - (screen.y - static_cast<float>(vp.Y)) * 2.0f / static_cast<float>(vp.Height),
              dz != 0.0f ? (screen.z - vp.MinZ) / dz : 0.0f};
    return c.TransformCoord(out, inv);
}

void C3D::EnableLighting(int on) { device_->SetRenderState(D3DRS_LIGHTING, on ? 1 : 0); }

void C3D::EnableTextureTransform(uint32_t stage, int on)
{
    // COUNT2 hands two transformed coordinates, u and v, to the rasterizer.
    device_->SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, on ? D3DTTFF_COUNT2 : D3DTTFF_DISABLE);
}

int C3D::SetTextureTransform(uint32_t stage, const Matrix& m)
{
    D3DMATRIX d = to_d3d(m);
    // Direct3D 8 has texture matrices for stages 0 to 7; the short circuit keeps a higher stage
    // from addressing some other transform.
    if (stage > 7 || device_->SetTransform(D3DTS_TEXTURE0 + stage, &d) != D3D_OK) {
        LogPrintf("[0x%08x] テクスチャのトランスフォームに失敗\n", LogAddr(this));
        return -1;
    }
    return 0;
}

float C3D::GetTextureMemoryMB(float* at_creation)
{
    if (at_creation) *at_creation = texture_mem_at_creation_;
    // Bytes to megabytes: 268435456 bytes give 256. Direct3D's figure is an estimate, so it suits
    // comparisons with at_creation better than exact accounting.
    return static_cast<float>(device_->GetAvailableTextureMem()) * (1.0f / 1048576.0f);
}
