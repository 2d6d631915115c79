/*
 * Builds textures in three ways and wraps their use on the device. Textures from files are shared
 * through the registry by path and load parameters, while render targets and empty textures are
 * new on each call and stay out of it. TexAccess fills a fresh CTex step by step and destroys it
 * on failure, so a caller gets either a complete, retained texture or null. For render targets,
 * BeginRender switches the device to the texture and EndRender returns it to the surfaces saved at
 * creation.
 */
#include "engine/ctex.h"

#include <strings.h>

#include <cstring>

#include "engine/c3d.h"
#include "engine/d3d_init.h"
#include "engine/dlog.h"
#include "engine/vertex_formats.h"

Registry g_texture_registry;

namespace {
// Clears the pointer as well, so a second release of the same field does nothing.
template <class T>
void release(T*& p)
{
    if (p) p->Release();
    p = nullptr;
}
}  // namespace

// A friend of CTex, which lets these functions use its private constructor and fill its fields
// directly.
struct TexAccess {
    static CTex* make(C3D* device)
    {
        auto* t = new CTex;
        t->SetDevice(device);
        return t;
    }
    // For textures that are not yet registered, which holds at every call here because RegistryAdd
    // comes after the last check. A line without an argument goes through "%s", so a percent sign
    // in it would print as it is.
    static void fail(CTex* t, const char* line, const char* arg = nullptr)
    {
        if (arg)
            LogPrintf(line, arg);
        else
            LogPrintf("%s", line);
        DestroyUnlinked(t);
    }
    // The pool and usage are not compared, so a shared texture keeps those of the call that first
    // loaded it.
    static CTex* from_file(C3D* device, const char* path, uint8_t mip, int32_t format, uint32_t pool, int32_t filter,
                           const ColorF& key, uint32_t usage)
    {
        if (!device || !path) return nullptr;
        for (CBase* b = g_texture_registry.tail; b; b = b->Prev()) {
            auto* t = static_cast<CTex*>(b);
            if (t->Matches(path, mip, format, filter, key)) {
                t->AddRef();
                return t;
            }
        }
        CTex* t = make(device);
        t->path_ = new char[strlen(path) + 1];
        strcpy(t->path_, path);
        t->mip_levels_ = mip;
        t->format_ = format;
        t->filter_ = filter;
        t->color_key_ = key;
        // D3DX_DEFAULT takes the size from the file, and D3DX may round it to what the device
        // supports. The same filter value serves for scaling and for mip levels. A colour key of 0
        // turns keying off.
        if (D3DXCreateTextureFromFileExA(device->GetDevice(), path, D3DX_DEFAULT, D3DX_DEFAULT, mip, usage,
                                         D3DFORMAT(format), pool, uint32_t(filter), uint32_t(filter), key.ToArgb(),
                                         &t->info_, nullptr, &t->texture_) != D3D_OK) {
            // The destructor releases whatever is not null, so an output of a failed call must be
            // cleared before fail runs.
            t->texture_ = nullptr;
            fail(t, "!!テクスチャファイルを読むことが出来ません(%s)\n", path);
            return nullptr;
        }
        D3DSURFACE_DESC desc;
        if (t->texture_->GetLevelDesc(0, &desc) != D3D_OK) {
            fail(t, "!!サーフェス情報取得に失敗\n");
            return nullptr;
        }
        // The image size is that of the file and the texture size that of level 0. A 100x60 image
        // stored in a 128x64 texture gives 100 and 60 here, then 128 and 64 below.
        t->image_w_ = int32_t(t->info_.Width);
        t->image_h_ = int32_t(t->info_.Height);
        t->tex_w_ = int32_t(desc.Width);
        t->tex_h_ = int32_t(desc.Height);
        t->AddRef();
        RegistryAdd<g_texture_registry>(t);
        LogPrintf("---- Create Texture (0x%08x) [%0.2fMB / 0x%08x / %s]\n", LogAddr(t), device->GetTextureMemoryMB(),
                  LogAddr(device), path);
        return t;
    }
    // Expects the normal screen surfaces to be current, since those are the ones saved for
    // EndRender.
    static CTex* render(C3D* device, int w, int h, int32_t format, uint8_t mip)
    {
        if (!device) return nullptr;
        IDirect3DDevice8* d = device->GetDevice();
        CTex* t = make(device);
        // GetRenderTarget and GetDepthStencilSurface add a reference to what they return; the
        // texture holds both until its destructor releases them.
        if (d->GetRenderTarget(&t->saved_back_) != D3D_OK) {
            t->saved_back_ = nullptr;
            fail(t, "!!テクスチャを生成できません(-1)\n");
            return nullptr;
        }
        if (d->GetDepthStencilSurface(&t->saved_depth_) != D3D_OK) {
            t->saved_depth_ = nullptr;
            fail(t, "!!テクスチャを生成できません(-2)\n");
            return nullptr;
        }
        D3DPRESENT_PARAMETERS pp{};
        device->GetPresentParams(&pp);
        // Direct3D needs a depth surface at least as large as the colour target, so the target
        // gets its own instead of borrowing the screen's. Its format is the one BuildPresentParams
        // chose last.
        if (d->CreateDepthStencilSurface(uint32_t(w), uint32_t(h), GetDepthFormat(), pp.MultiSampleType, &t->own_depth_) !=
            D3D_OK) {
            t->own_depth_ = nullptr;
            fail(t, "!!深度サーフェスの生成が出来ません(-3)\n");
            return nullptr;
        }
        if (D3DXCreateTexture(d, uint32_t(w), uint32_t(h), mip, D3DUSAGE_RENDERTARGET, D3DFORMAT(format), D3DPOOL_DEFAULT,
                              &t->texture_) != D3D_OK) {
            t->texture_ = nullptr;
            fail(t, "!!テクスチャを生成できません(-4)\n");
            return nullptr;
        }
        if (t->texture_->GetSurfaceLevel(0, &t->level0_) != D3D_OK) {
            t->level0_ = nullptr;
            fail(t, "!!テクスチャを生成できません(-5)\n");
            return nullptr;
        }
        D3DSURFACE_DESC desc;
        if (t->texture_->GetLevelDesc(0, &desc) != D3D_OK) {
            fail(t, "!!テクスチャを生成できません(-8)\n");
            return nullptr;
        }
        // The size is read back from level 0 because D3DXCreateTexture may adjust the one asked
        // for. There is no source image, so both pairs are equal.
        t->image_w_ = t->tex_w_ = int32_t(desc.Width);
        t->image_h_ = t->tex_h_ = int32_t(desc.Height);
        t->AddRef();
        LogPrintf("---- Create Texture [RenderTarget] (0x%08x) [%0.2fMB / 0x%08x]\n", LogAddr(t),
                  device->GetTextureMemoryMB(), LogAddr(device));
        return t;
    }
    // The managed pool allows Lock and lets Direct3D restore the contents after a device reset.
    static CTex* empty(C3D* device, int w, int h, uint8_t mip, int32_t format, uint32_t usage)
    {
        if (!device) return nullptr;
        CTex* t = make(device);
        D3DSURFACE_DESC desc;
        // The second test runs only when creation succeeded, so texture_ is valid when
        // GetLevelDesc is called.
        if (D3DXCreateTexture(device->GetDevice(), uint32_t(w), uint32_t(h), mip, usage, D3DFORMAT(format), D3DPOOL_MANAGED,
                              &t->texture_) != D3D_OK ||
            t->texture_->GetLevelDesc(0, &desc) != D3D_OK) {
            fail(t, "!!テクスチャを生成できません\n");
            return nullptr;
        }
        t->image_w_ = t->tex_w_ = int32_t(desc.Width);
        t->image_h_ = t->tex_h_ = int32_t(desc.Height);
        t->AddRef();
        LogPrintf("---- Create Texture [Empty] (0x%08x) [%0.2fMB / 0x%08x]\n", LogAddr(t), device->GetTextureMemoryMB(),
                  LogAddr(device));
        return t;
    }
};

// Also runs for half-built textures from fail, hence the null-tolerant release. The log line comes
// last so that the memory figure is read after the surfaces and texture have been let go.
CTex::~CTex()
{
    release(saved_depth_);
    release(own_depth_);
    release(saved_back_);
    release(level0_);
    release(texture_);
    delete[] path_;
    if (GetDevice()) LogPrintf("---- Release Texture (0x%08x) [%0.2fMB]\n", LogAddr(this), GetDevice()->GetTextureMemoryMB());
}

// Paths compare without regard to case, while the colour key must be exactly equal in all four
// parts. A texture without a path matches nothing.
bool CTex::Matches(const char* path, uint8_t mip, int32_t format, int32_t filter, const ColorF& key) const
{
    return path_ && path && strcasecmp(path_, path) == 0 && mip_levels_ == mip && format_ == format &&
           filter_ == filter && color_key_.r == key.r && color_key_.g == key.g && color_key_.b == key.b &&
           color_key_.a == key.a;
}

void CTex::Set(uint32_t stage) { GetDevice()->GetDevice()->SetTexture(stage, texture_); }
void CTex::Unset(uint32_t stage) { GetDevice()->GetDevice()->SetTexture(stage, nullptr); }

// Returns 0 without touching the device for a texture that is not a render target. A result of -2
// comes after the switch, so the texture is then already the current target and EndRender is
// needed to go back.
int CTex::BeginRender(const ColorF& clear, float z, uint32_t stencil)
{
    if (!level0_ || !own_depth_) return 0;
    IDirect3DDevice8* d = GetDevice()->GetDevice();
    // Must precede SetRenderTarget, which resets the viewport to the whole of the new target.
    d->GetViewport(&saved_viewport_);
    if (d->SetRenderTarget(level0_, own_depth_) != D3D_OK) {
        LogPrintf("[0x%08x] テクスチャへのレンダリングターゲット切替に失敗\n", LogAddr(this));
        return -1;
    }
    if (d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear.ToArgb(), z, stencil) != D3D_OK) {
        LogPrintf("[0x%08x] テクスチャレンダリングサーフェスのバッファクリアに失敗\n", LogAddr(this));
        return -2;
    }
    return 0;
}

int CTex::EndRender()
{
    if (!level0_ || !own_depth_) return 0;
    IDirect3DDevice8* d = GetDevice()->GetDevice();
    if (d->SetRenderTarget(saved_back_, saved_depth_) != D3D_OK) {
        LogPrintf("[0x%08x] スクリーンへのレンダリングターゲット切替に失敗\n", LogAddr(this));
        return -1;
    }
    // Comes after the switch for the same reason: SetRenderTarget would overwrite a viewport
    // restored earlier.
    d->SetViewport(&saved_viewport_);
    return 0;
}

// Locks the whole level; either output may be null if not wanted. Step from row to row by the
// pitch, which can exceed the width in bytes. On -1 the outputs are left unwritten.
int CTex::Lock(uint32_t level, void** bits, int* pitch)
{
    D3DLOCKED_RECT lr;
    if (!texture_ || texture_->LockRect(level, &lr, nullptr, 0) != D3D_OK) {
        LogPrintf("[0x%08x] テクスチャバッファのロックに失敗\n", LogAddr(this));
        return -1;
    }
    if (bits) *bits = lr.pBits;
    if (pitch) *pitch = lr.Pitch;
    return 0;
}

int CTex::Unlock(uint32_t level)
{
    if (!texture_ || texture_->UnlockRect(level) != D3D_OK) {
        LogPrintf("[0x%08x] テクスチャバッファのアンロックに失敗\n", LogAddr(this));
        return -1;
    }
    return 0;
}

int CTex::GetLevelDesc(uint32_t level, D3DSURFACE_DESC* out)
{
    return texture_ && texture_->GetLevelDesc(level, out) == D3D_OK ? 0 : -1;
}

CTex* CreateTextureFromFile(C3D* device, const char* path, uint8_t mip, int32_t format, uint32_t pool, int32_t filter,
                            const ColorF& key, uint32_t usage)
{
    return TexAccess::from_file(device, path, mip, format, pool, filter, key, usage);
}

CTex* CreateRenderTexture(C3D* device, int width, int height, int32_t format, uint8_t mip)
{
    return TexAccess::render(device, width, height, format, mip);
}

CTex* CreateEmptyTexture(C3D* device, int width, int height, uint8_t mip, int32_t format, uint32_t usage)
{
    return TexAccess::empty(device, width, height, mip, format, usage);
}
