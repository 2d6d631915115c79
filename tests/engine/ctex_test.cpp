/*
 * Checks textures from creation to the pixels they put on the screen: loading from TGA and DDS
 * files, colour keys, mip levels, pixel formats, locking and render targets. Loaded textures are
 * shared through g_texture_registry and counted; the last Release takes the entry out, so a later
 * load creates the texture again. A render target is drawn to between BeginRender and EndRender,
 * after which drawing goes to the back buffer again. The recorded calls show how the device is
 * used, and the GL tests read back pixels.
 */
#include "engine/ctex.h"

#include <cstring>

#include "engine/cprim.h"
#include "engine/vertex_formats.h"
#include "res_fixture.h"

namespace {
const ColorF kNoKey{0, 0, 0, 0};
const ColorF kMagenta{1, 0, 1, 1};
// Fills in the arguments that its callers have in common. The 0 after the path asks for the full
// mip chain.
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
    // The pool is not compared, so the caller gets the texture that is already there, whatever
    // pool it asked for.
    CTex* b = load(dev_, "TEX_SHARE.TGA", kNoKey, 1, 0);  // other case, other pool: shared
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->RefCount(), 2);
    CTex* c = load(dev_, "tex_share.tga", kMagenta);  // other colour key: a texture of its own
    CTex* d = load(dev_, "tex_share.tga", kNoKey, 2);  // other filter
    EXPECT_NE(c, a);
    EXPECT_NE(d, a);
    EXPECT_NE(d, c);
    // c and d drop to 0 at once, as they have counts of their own; a and b are one texture and
    // need two releases.
    EXPECT_EQ(c->Release(), 0);
    EXPECT_EQ(d->Release(), 0);
    EXPECT_EQ(b->Release(), 1);
    EXPECT_EQ(a->Release(), 0);
    EXPECT_EQ(g_texture_registry.head, nullptr);
    // loaded again after the last release
    rd_->calls.clear();
    CTex* e = load(dev_, "tex_share.tga");
    // The list was cleared just before the load, so one call means that the texture was created
    // anew.
    EXPECT_EQ(rd_->calls_starting("CreateTexture").size(), 1u);
    EXPECT_EQ(e->Release(), 0);
    EXPECT_EQ(load(nullptr, "tex_share.tga"), nullptr);
}

TEST_F(TexRec, MissingFileIsFatalAndRenderTargetNeedsItsSurfaces)
{
    LogCapture log("tex_log.txt");
    EXPECT_EQ(load(dev_, "no/such.bmp"), nullptr);
    EXPECT_NE(log.Text().find("!!テクスチャファイルを読むことが出来ません(no/such.bmp)\n"), std::string::npos);
    // The failure is used up by one call: the next render texture is created without trouble.
    rd_->failures.fail("CreateDepthStencilSurface", D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(CreateRenderTexture(dev_, 64, 64, D3DFMT_A8R8G8B8, 1), nullptr);
    EXPECT_NE(log.Text().find("!!深度サーフェスの生成が出来ません(-3)\n"), std::string::npos);
    CTex* rt = CreateRenderTexture(dev_, 64, 32, D3DFMT_A8R8G8B8, 1);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->GetImageHeight(), 32);
    rd_->calls.clear();
    EXPECT_EQ(rt->BeginRender(ColorF{1, 0, 0, 1}, 1.0f, 0), 0);
    EXPECT_EQ(rt->EndRender(), 0);
    // BeginRender binds the texture with its own depth surface, and EndRender restores the back
    // buffer with the automatic one.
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
    // The key is applied while loading, so the texel is already 0, alpha included, in the
    // texture's memory.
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
    // A texel covers 32 x 32 pixels: (10, 10) is in the keyed one, (50, 10) in the white one to
    // its right and (50, 50) in the green one.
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
    // The pass runs inside the screen's own scene, so EndRender must bring the screen back before
    // the next quad is drawn.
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
    // The target is drawn at its own size, so y = 25 is row 5, within the 16 rows of the band, and
    // y = 70 is row 50, which has the clear colour.
    EXPECT_EQ(At(px, 130, 25), 0xFFFFFFu);  // the band at the top
    EXPECT_EQ(At(px, 130, 70), 0xFF0000u);
    EXPECT_EQ(At(px, 20, 20), 0u);  // the screen was not drawn on by the pass
    // locking reads back what was drawn, top row first
    void* bits = nullptr;
    int pitch = 0;
    ASSERT_EQ(rt->Lock(0, &bits, &pitch), 0);
    EXPECT_EQ(static_cast<uint32_t*>(bits)[0] & 0xFFFFFF, 0xFFFFFFu);
    // The first texel of row 63, the last one; the index counts on a pitch of 64 * 4 bytes.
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
    // 8 texels of 4 bytes with no padding, so the loop below may run straight through all 64
    // texels.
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

namespace {
// Lowest byte first, as DDS files store numbers: 0x1007 becomes 07 10 00 00.
void put32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
// A 4 x 4 DXT1 file of one block: red and blue halves (left two columns red).
std::vector<uint8_t> dxt1_file()
{
    std::vector<uint8_t> b = {'D', 'D', 'S', ' '};
    // Size, flags, height, width, byte size of the data, depth and mip count; the other 24 entries
    // are 0.
    const uint32_t hdr[31] = {124, 0x1007, 4, 4, 8, 0, 1};
    for (uint32_t v : hdr) put32(b, v);
    // The magic and the loop made 4 + 31 * 4 = 128 bytes. Cutting them back lets the remaining
    // fields be pushed in order, which brings the header to 128 bytes again.
    b.resize(76);  // the pixel format starts at 76
    put32(b, 32);
    put32(b, 4);
    put32(b, D3DFMT_DXT1);
    for (int i = 0; i < 5; ++i) put32(b, 0);
    put32(b, 0x1000);
    for (int i = 0; i < 4; ++i) put32(b, 0);
    // c0 red, c1 blue; each row: indices 0, 0, 1, 1
    const uint8_t block[8] = {0x00, 0xF8, 0x1F, 0x00, 0x50, 0x50, 0x50, 0x50};
    // The colours are 5-6-5, low byte first: 0xF800 is red and 0x001F blue. An index byte holds
    // four 2-bit entries, the leftmost in the lowest bits, so 0x50 = 01 01 00 00 reads 0, 0, 1, 1.
    // With c0 above c1 the block has no transparent entry.
    b.insert(b.end(), block, block + 8);
    return b;
}
}  // namespace

TEST_F(TexGl, DxtFromDdsDrawn)
{
    TempFile f("tex_dxt.dds", dxt1_file());
    // D3DFMT_UNKNOWN takes over the format of the file, as the descriptor below confirms.
    CTex* t = CreateTextureFromFile(dev_, "tex_dxt.dds", 1, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, 1, kNoKey, 0);
    ASSERT_NE(t, nullptr);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(t->GetLevelDesc(0, &desc), 0);
    EXPECT_EQ(desc.Format, D3DFMT_DXT1);
    EXPECT_EQ(t->GetImageInfo().ImageFileFormat, uint32_t(D3DXIFF_DDS));
    Begin();
    d3d_->SetVertexShader(kFvfTL);
    const Vector2 pts[4] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    CPrim* q = CreateQuadPrim(dev_, pts, nullptr);
    q->SetFilled();
    t->Set(0);
    q->Draw();
    t->Unset(0);
    auto px = End();
    // 10 pixels per texel: x = 5 is in the first red column, x = 35 in the last blue one.
    EXPECT_EQ(At(px, 5, 20), 0xFF0000u);
    EXPECT_EQ(At(px, 35, 20), 0x0000FFu);
    q->Release();
    t->Release();
}

TEST_F(TexRec, MipChainWithTheRequestedFilter)
{
    // 4 x 2: black and white columns
    TempFile file("tex_mip.tga", MakeTga(4, 2, {0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000,
                                                 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}));
    CTex* box = CreateTextureFromFile(dev_, "tex_mip.tga", 0, D3DFMT_A8R8G8B8, 1, D3DX_FILTER_BOX, kNoKey, 0);
    CTex* point = CreateTextureFromFile(dev_, "tex_mip.tga", 0, D3DFMT_A8R8G8B8, 1, D3DX_FILTER_POINT, kNoKey, 0);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetTexture()->GetLevelCount(), 3u);  // 4x2, 2x1, 1x1
    void* bits;
    int pitch;
    ASSERT_EQ(box->Lock(1, &bits, &pitch), 0);
    // Two black and two white texels average to 127.5, stored as 0x80; the point filter below
    // takes a black one as it is.
    EXPECT_EQ(static_cast<uint32_t*>(bits)[0], 0xFF808080u);
    box->Unlock(1);
    ASSERT_EQ(point->Lock(1, &bits, &pitch), 0);
    EXPECT_EQ(static_cast<uint32_t*>(bits)[0], 0xFF000000u);
    point->Unlock(1);
    box->Release();
    point->Release();
}

TEST_F(TexGl, EveryTextureFormatDrawsItsColours)
{
    // left half red with full alpha, right half a half-transparent green
    std::vector<uint32_t> px(16, 0xFFFF0000u);
    for (int y = 0; y < 4; ++y) px[y * 4 + 2] = px[y * 4 + 3] = 0x8000FF00u;
    TempFile f("tex_formats.tga", MakeTga(4, 4, px));
    struct Case {
        D3DFORMAT fmt;
        uint32_t right;  // the green half over black with alpha blending
    };
    // The alpha of 0x80 survives with 8 bits and gives half green. With 4 bits it becomes 8 of 15,
    // and 8 * 17 = 136 = 0x88. One alpha bit and DXT1 turn it opaque, and the formats without
    // alpha are opaque anyway.
    const Case cases[] = {
        {D3DFMT_A8R8G8B8, 0x008000}, {D3DFMT_X8R8G8B8, 0x00FF00}, {D3DFMT_R5G6B5, 0x00FF00},
        {D3DFMT_A1R5G5B5, 0x00FF00}, {D3DFMT_A4R4G4B4, 0x008800}, {D3DFMT_DXT1, 0x00FF00},
    };
    d3d_->SetVertexShader(kFvfTL);
    const Vector2 pts[4] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    CPrim* q = CreateQuadPrim(dev_, pts, nullptr);
    q->SetFilled();
    for (const Case& c : cases) {
        CTex* t = CreateTextureFromFile(dev_, "tex_formats.tga", 1, int32_t(c.fmt), D3DPOOL_MANAGED, 1, kNoKey, 0);
        ASSERT_NE(t, nullptr) << c.fmt;
        Begin();
        d3d_->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        d3d_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        d3d_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        t->Set(0);
        q->Draw();
        t->Unset(0);
        auto shot = End();
        EXPECT_EQ(At(shot, 5, 20), 0xFF0000u) << c.fmt;
        // Green is compared with a tolerance, because format conversion and blending may round it
        // by a few steps.
        uint32_t g = (At(shot, 35, 20) >> 8) & 255, want = (c.right >> 8) & 255;
        EXPECT_NEAR(int(g), int(want), 3) << c.fmt;
        EXPECT_EQ(At(shot, 35, 20) & 0xFF00FF, 0u) << c.fmt;
        // Released before the next load, so that no texture of an earlier case is there to be
        // shared.
        t->Release();
    }
    q->Release();
}
