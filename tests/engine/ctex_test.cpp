#include "engine/ctex.h"

#include <cstring>

#include "engine/cprim.h"
#include "engine/vertex_formats.h"
#include "res_fixture.h"

namespace {
const ColorF kNoKey{0, 0, 0, 0};
const ColorF kMagenta{1, 0, 1, 1};
CTex* load(C3D* dev, const char* path, const ColorF& key = kNoKey, int32_t filter = 1, uint32_t pool = 1)
{
    return CreateTextureFromFile(dev, path, 0, D3DFMT_A8R8G8B8, pool, filter, key, 0);
}
}  // namespace

using TexRec = RecEngine;

TEST_F(TexRec, SharingByPathIgnoringCaseAndParameters)
{
    TempFile file("tex_share.tga", MakeTga(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}));
    CTex* a = load(dev_, "tex_share.tga");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetImageWidth(), 2);
    EXPECT_EQ(a->GetTextureWidth(), 2);
    CTex* b = load(dev_, "TEX_SHARE.TGA", kNoKey, 1, 0);  // other case, other pool: shared
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->RefCount(), 2);
    CTex* c = load(dev_, "tex_share.tga", kMagenta);  // other colour key: a texture of its own
    CTex* d = load(dev_, "tex_share.tga", kNoKey, 2);  // other filter
    EXPECT_NE(c, a);
    EXPECT_NE(d, a);
    EXPECT_NE(d, c);
    EXPECT_EQ(c->Release(), 0);
    EXPECT_EQ(d->Release(), 0);
    EXPECT_EQ(b->Release(), 1);
    EXPECT_EQ(a->Release(), 0);
    EXPECT_EQ(g_texture_registry.head, nullptr);
    // loaded again after the last release
    rd_->calls.clear();
    CTex* e = load(dev_, "tex_share.tga");
    EXPECT_EQ(rd_->calls_starting("CreateTexture").size(), 1u);
    EXPECT_EQ(e->Release(), 0);
    EXPECT_EQ(load(nullptr, "tex_share.tga"), nullptr);
}

TEST_F(TexRec, MissingFileIsFatalAndRenderTargetNeedsItsSurfaces)
{
    LogCapture log("tex_log.txt");
    EXPECT_EQ(load(dev_, "no/such.bmp"), nullptr);
    EXPECT_NE(log.Text().find("!!テクスチャファイルを読むことが出来ません(no/such.bmp)\n"), std::string::npos);
    rd_->failures.fail("CreateDepthStencilSurface", D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(CreateRenderTexture(dev_, 64, 64, D3DFMT_A8R8G8B8, 1), nullptr);
    EXPECT_NE(log.Text().find("!!深度サーフェスの生成が出来ません(-3)\n"), std::string::npos);
    CTex* rt = CreateRenderTexture(dev_, 64, 32, D3DFMT_A8R8G8B8, 1);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->GetImageHeight(), 32);
    rd_->calls.clear();
    EXPECT_EQ(rt->BeginRender(ColorF{1, 0, 0, 1}, 1.0f, 0), 0);
    EXPECT_EQ(rt->EndRender(), 0);
    EXPECT_EQ(rd_->calls_starting("SetRenderTarget"),
              (std::vector<std::string>{"SetRenderTarget(texture,depth)", "SetRenderTarget(back,auto)"}));
    rt->Release();
}

using TexGl = GlEngine;

TEST_F(TexGl, KeyedTexelIsTransparentOnScreen)
{
    // 2 x 2: magenta (the key) top-left, then white, white, green
    TempFile file("tex_key.tga", MakeTga(2, 2, {0xFFFF00FF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF00FF00}));
    CTex* t = load(dev_, "tex_key.tga", kMagenta);
    ASSERT_NE(t, nullptr);
    int pitch = 0;
    void* bits = nullptr;
    ASSERT_EQ(t->Lock(0, &bits, &pitch), 0);
    EXPECT_EQ(static_cast<uint32_t*>(bits)[0], 0u);
    EXPECT_EQ(t->Unlock(0), 0);
    Begin(0xFF0000FF);
    d3d_->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    d3d_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d3d_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d3d_->SetVertexShader(kFvfTL);
    const Vector2 pts[4] = {{0, 0}, {64, 0}, {64, 64}, {0, 64}};
    CPrim* q = CreateQuadPrim(dev_, pts, nullptr);
    q->SetFilled();
    t->Set(0);
    q->Draw();
    t->Unset(0);
    auto px = End();
    EXPECT_EQ(At(px, 10, 10), 0x0000FFu);  // the background through the keyed texel
    EXPECT_EQ(At(px, 50, 10), 0xFFFFFFu);
    EXPECT_EQ(At(px, 50, 50), 0x00FF00u);
    EXPECT_EQ(At(px, 100, 10), 0x0000FFu);
    q->Release();
    t->Release();
}

TEST_F(TexGl, RenderTargetKeepsTopRowAtVZero)
{
    CTex* rt = CreateRenderTexture(dev_, 64, 64, D3DFMT_A8R8G8B8, 1);
    ASSERT_NE(rt, nullptr);
    CTex* file = nullptr;
    TempFile f("tex_plain.tga", MakeTga(1, 1, {0xFFFFFFFF}));
    file = load(dev_, "tex_plain.tga");
    EXPECT_EQ(file->BeginRender(ColorF{0, 0, 0, 1}, 1, 0), 0);  // not a target: nothing
    Begin();
    d3d_->SetVertexShader(kFvfTL);
    ASSERT_EQ(rt->BeginRender(ColorF{1, 0, 0, 1}, 1.0f, 0), 0);
    const Vector2 top[4] = {{0, 0}, {64, 0}, {64, 16}, {0, 16}};
    CPrim* band = CreateQuadPrim(dev_, top, nullptr);
    band->SetFilled();
    band->Draw();
    ASSERT_EQ(rt->EndRender(), 0);
    // the target drawn onto the screen at (100, 20)
    const Vector2 pts[4] = {{100, 20}, {164, 20}, {164, 84}, {100, 84}};
    CPrim* q = CreateQuadPrim(dev_, pts, nullptr);
    q->SetFilled();
    rt->Set(0);
    q->Draw();
    rt->Unset(0);
    auto px = End();
    EXPECT_EQ(At(px, 130, 25), 0xFFFFFFu);  // the band at the top
    EXPECT_EQ(At(px, 130, 70), 0xFF0000u);
    EXPECT_EQ(At(px, 20, 20), 0u);  // the screen was not drawn on by the pass
    // locking reads back what was drawn, top row first
    void* bits = nullptr;
    int pitch = 0;
    ASSERT_EQ(rt->Lock(0, &bits, &pitch), 0);
    EXPECT_EQ(static_cast<uint32_t*>(bits)[0] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(static_cast<uint32_t*>(bits)[63 * 64] & 0xFFFFFF, 0xFF0000u);
    rt->Unlock(0);
    band->Release();
    q->Release();
    file->Release();
    rt->Release();
}

TEST_F(TexGl, EmptyTextureFilledByLocking)
{
    CTex* t = CreateEmptyTexture(dev_, 8, 8, 1, D3DFMT_A8R8G8B8, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetTextureWidth(), 8);
    void* bits;
    int pitch;
    ASSERT_EQ(t->Lock(0, &bits, &pitch), 0);
    EXPECT_EQ(pitch, 32);
    for (int i = 0; i < 64; ++i) static_cast<uint32_t*>(bits)[i] = 0xFF00FF00u;
    ASSERT_EQ(t->Unlock(0), 0);
    EXPECT_EQ(t->Unlock(0), -1);  // not locked
    Begin();
    d3d_->SetVertexShader(kFvfTL);
    const Vector2 pts[4] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
    CPrim* q = CreateQuadPrim(dev_, pts, nullptr);
    q->SetFilled();
    t->Set(0);
    q->Draw();
    t->Unset(0);
    auto px = End();
    EXPECT_EQ(At(px, 4, 4), 0x00FF00u);
    q->Release();
    t->Release();
}
