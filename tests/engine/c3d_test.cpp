/*
 * Checks C3D against a device that records the calls it receives as lines of text, so that their
 * order and arguments can be compared exactly. start() returns that device and leaves the wrapper
 * ready in c3d; a test that compares the list empties it first, to drop what creation recorded. To
 * exercise an error, failures.fail names a device method and a result code just before the call
 * under test, which must then return the negative number that belongs to that step; the matching
 * log line is looked up by its text.
 */
#include "engine/c3d.h"

#include <gtest/gtest.h>

#include <cstring>

#include "rec_fixture.h"

namespace {

using C3DTest = RecFixture;

// Gives the raw bits of a float, because Direct3D takes float render states through a 32-bit
// integer argument. 0.25f becomes 0x3e800000, which the recorded call shows as 1048576000. memcpy
// keeps the conversion clear of the aliasing rules.
uint32_t fbits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// Pins two different conversions of a channel to a byte. ClearColourArgb clamps to 0..1 and rounds
// to nearest; ToArgb truncates and keeps the low byte, so values out of range wrap. For 0.999,
// 254.745 rounds to 255 but truncates to 254; for -0.2, -51 clamps to 0 but wraps to 0xcd.
TEST(ClearColour, RoundsAndClampsUnlikeToArgb)
{
    struct Case {
        float v;
        uint32_t clear_byte, argb_byte;
    } cases[] = {
        {1.5f, 255, 0x7e}, {-0.2f, 0, 0xcd}, {0.5f, 128, 127}, {1.0f, 255, 255},
        {0.0f, 0, 0},      {0.2f, 51, 51},  {0.998f, 254, 254}, {0.999f, 255, 254},
    };
    for (const auto& c : cases) {
        ColorF col;
        col.Set(c.v, 0, 0, 1);
        EXPECT_EQ((ClearColourArgb(col) >> 16) & 0xff, c.clear_byte) << c.v;
        EXPECT_EQ((col.ToArgb() >> 16) & 0xff, c.argb_byte) << c.v;
    }
}

TEST_F(C3DTest, ClearViewportSetsTheRectangleAndClearsWithRoundedColour)
{
    RecDevice* dev = start();
    dev->calls.clear();
    ColorF c;
    // One channel above the range, one below and one on the rounding edge: they become ff, 00 and
    // 80, hence 0xffff0080 in the recorded Clear. The rectangle reaches the device as a position
    // and a size, so 10..110 by 20..70 is recorded as 100 by 50.
    c.Set(1.5f, -0.2f, 0.5f, 1.0f);
    EXPECT_EQ(c3d->ClearViewport(RECT{10, 20, 110, 70}, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, c, 1.0f, 0), 0);
    EXPECT_EQ(dev->calls, (std::vector<std::string>{"SetViewport(10,20,100,50,0,1)", "Clear(0,3,0xffff0080,1,0)"}));
    RECT r;
    D3DVIEWPORT8 raw;
    c3d->GetViewport(&r, &raw);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.bottom, 70);
    EXPECT_EQ(raw.Height, 50u);
    EXPECT_EQ(c3d->RestoreViewport(), 0);
    EXPECT_EQ(dev->calls.back(), "SetViewport(0,0,800,600,0,1)");

    // The return value tells which step failed: -1 for setting the viewport, -2 for the clear that
    // follows it.
    dev->failures.fail("SetViewport", D3DERR_INVALIDCALL);
    EXPECT_EQ(c3d->ClearViewport(RECT{0, 0, 1, 1}, 1, c, 1.0f, 0), -1);
    dev->failures.fail("Clear", D3DERR_DEVICELOST);
    EXPECT_EQ(c3d->ClearViewport(RECT{0, 0, 1, 1}, 1, c, 1.0f, 0), -2);
    // Log lines start with the low 32 bits of the object's address. Going through uintptr_t first
    // lets the pointer be narrowed to 32 bits where pointers are 64 bits wide.
    char line[80];
    std::snprintf(line, sizeof line, "[0x%08x]SetViewport:D3DERR_INVALIDCALL\n",
                  static_cast<uint32_t>(reinterpret_cast<uintptr_t>(c3d)));
    EXPECT_NE(log_text().find(line), std::string::npos);
    std::snprintf(line, sizeof line, "[0x%08x]Clear:D3DERR_DEVICELOST\n",
                  static_cast<uint32_t>(reinterpret_cast<uintptr_t>(c3d)));
    EXPECT_NE(log_text().find(line), std::string::npos);
}

TEST_F(C3DTest, SceneClearsWithTruncatedColourAndReportsEachStep)
{
    RecDevice* dev = start();
    dev->calls.clear();
    ColorF c;
    // BeginScene uses the truncating conversion, unlike ClearViewport: 127.5 becomes 7f and 63.75
    // becomes 3f, giving 0xff7f3fff.
    c.Set(0.5f, 0.25f, 1.0f, 1.0f);
    EXPECT_EQ(c3d->BeginScene(3, c, 1.0f, 0), 0);
    EXPECT_EQ(c3d->EndScene(), 0);
    EXPECT_EQ(c3d->Present(nullptr, nullptr), 0);
    EXPECT_EQ(dev->calls,
              (std::vector<std::string>{"Clear(0,3,0xff7f3fff,1,0)", "BeginScene()", "EndScene()", "Present(null,null)"}));
    // The clear goes out before the device's own BeginScene, so its failure is -1 and that of
    // BeginScene -2. A failure is armed again for each call that should see one.
    dev->failures.fail("Clear", D3DERR_INVALIDCALL);
    EXPECT_EQ(c3d->BeginScene(3, c, 1.0f, 0), -1);
    dev->failures.fail("BeginScene", D3DERR_INVALIDCALL);
    EXPECT_EQ(c3d->BeginScene(3, c, 1.0f, 0), -2);
    dev->failures.fail("EndScene", D3DERR_INVALIDCALL);
    EXPECT_EQ(c3d->EndScene(), -1);
    dev->failures.fail("Present", D3DERR_DEVICELOST);
    EXPECT_EQ(c3d->Present(nullptr, nullptr), -1);
    std::string log = log_text();
    EXPECT_NE(log.find("]Present:D3DERR_DEVICELOST\n"), std::string::npos);
    EXPECT_NE(log.find("]BeginScene:D3DERR_INVALIDCALL\n"), std::string::npos);
    EXPECT_NE(log.find("]EndScene:D3DERR_INVALIDCALL\n"), std::string::npos);
}

TEST_F(C3DTest, FogOnUsesStoredValuesAndOffZeroesAllFive)
{
    RecDevice* dev = start();
    // Starting from -1 shows that GetFogParams really writes the defaults: zero distances and a
    // white colour.
    float s = -1, e = -1;
    ColorF col{};
    c3d->GetFogParams(&s, &e, &col);
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(e, 0.0f);
    EXPECT_TRUE(col.Equals(ColorF{1, 1, 1, 1}));
    ColorF fog;
    fog.Set(0.5f, 0.25f, 0.0f, 1.0f);
    c3d->SetFogParams(100.0f, 2500.0f, fog);
    // Null pointers skip the values the caller does not want.
    c3d->GetFogParams(nullptr, &e, nullptr);
    EXPECT_EQ(e, 2500.0f);
    dev->calls.clear();
    // The distances travel as float bits and the colour as truncated ARGB: 4286529280 is
    // 0xff7f3f00. Fog itself, state 28, is switched on last, after its parameters are in place.
    c3d->EnableFog(1);
    char a[48], b[48];
    std::snprintf(a, sizeof a, "SetRenderState(36,%u)", fbits(100.0f));
    std::snprintf(b, sizeof b, "SetRenderState(37,%u)", fbits(2500.0f));
    EXPECT_EQ(dev->calls, (std::vector<std::string>{a, b, "SetRenderState(34,4286529280)", "SetRenderState(140,3)",
                                                     "SetRenderState(28,1)"}));
    dev->calls.clear();
    c3d->EnableFog(0);
    EXPECT_EQ(dev->calls, (std::vector<std::string>{"SetRenderState(36,0)", "SetRenderState(37,0)", "SetRenderState(34,0)",
                                                     "SetRenderState(140,0)", "SetRenderState(28,0)"}));
}

TEST_F(C3DTest, StateTransformAndTextureTransformCalls)
{
    RecDevice* dev = start();
    dev->calls.clear();
    c3d->EnableLighting(0);
    c3d->EnableTextureTransform(1, 1);
    c3d->EnableTextureTransform(1, 0);
    Matrix m;
    Matrix::Translation(&m, 1, 2, 3);
    // World matrix 3 is transform 256 + 3 = 259 and texture stage 7 is 16 + 7 = 23.
    c3d->SetWorldMatrix(3, m);
    c3d->SetViewMatrix(m);
    c3d->SetProjectionMatrix(m);
    EXPECT_EQ(c3d->SetTextureTransform(7, m), 0);
    // Stage 8 is past the last texture transform. The call returns -1 and logs, and the list below
    // shows that nothing reached the device for it.
    EXPECT_EQ(c3d->SetTextureTransform(8, m), -1);
    EXPECT_EQ(dev->calls,
              (std::vector<std::string>{"SetRenderState(137,0)", "SetTextureStageState(1,24,2)",
                                        "SetTextureStageState(1,24,0)", "SetTransform(259)", "SetTransform(2)",
                                        "SetTransform(3)", "SetTransform(23)"}));
    // Translation sits in the fourth row of the matrix, as Direct3D's row vectors need, so m[3][2]
    // holds the z offset.
    EXPECT_EQ(dev->transforms[259].m[3][2], 3.0f);
    EXPECT_NE(log_text().find("] テクスチャのトランスフォームに失敗\n"), std::string::npos);
    EXPECT_EQ(c3d->GetRenderState(D3DRS_LIGHTING), 0u);
    // Shifting by 20 turns megabytes into bytes. The function returns the current figure and hands
    // out through its pointer the one remembered from creation, which stays at 64 when the
    // device's value changes.
    dev->texture_mem = 48u << 20;
    float at_creation = 0;
    EXPECT_EQ(c3d->GetTextureMemoryMB(&at_creation), 48.0f);
    EXPECT_EQ(at_creation, 64.0f);
}

TEST_F(C3DTest, DrawCallsAndTheirFailures)
{
    RecDevice* dev = start();
    IDirect3DDevice8* raw = c3d->GetDevice();
    IDirect3DVertexBuffer8 *vb0 = nullptr, *vb1 = nullptr;
    IDirect3DIndexBuffer8* ib = nullptr;
    ASSERT_EQ(raw->CreateVertexBuffer(240, 0, D3DFVF_XYZ, D3DPOOL_MANAGED, &vb0), D3D_OK);
    ASSERT_EQ(raw->CreateVertexBuffer(240, 0, D3DFVF_XYZ, D3DPOOL_MANAGED, &vb1), D3D_OK);
    ASSERT_EQ(raw->CreateIndexBuffer(60, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib), D3D_OK);
    dev->calls.clear();
    // The last two arguments go to different device calls: the base vertex 4 to SetIndices, the
    // first index 6 to DrawIndexedPrimitive.
    EXPECT_EQ(c3d->DrawIndexed(vb0, 12, 20, ib, D3DPT_TRIANGLELIST, 10, 4, 6), 0);
    EXPECT_EQ(dev->calls, (std::vector<std::string>{"SetStreamSource(0,buffer,12)", "SetIndices(buffer,4)",
                                                     "DrawIndexedPrimitive(4,0,20,6,10)"}));
    dev->calls.clear();
    IDirect3DVertexBuffer8* vbs[2] = {vb0, vb1};
    // Tweening puts one vertex buffer on each stream, both with stride 12. The factor is set
    // first, then vertex blending is turned on with 255 and back to 0 after the draw, so that
    // later draws are not blended.
    EXPECT_EQ(c3d->DrawIndexedTween(vbs, 2, 12, 20, 0.25f, ib, D3DPT_TRIANGLELIST, 10), 0);
    char tween[48];
    std::snprintf(tween, sizeof tween, "SetRenderState(170,%u)", fbits(0.25f));
    EXPECT_EQ(dev->calls,
              (std::vector<std::string>{tween, "SetRenderState(151,255)", "SetStreamSource(0,buffer,12)",
                                        "SetStreamSource(1,buffer,12)", "SetIndices(buffer,0)",
                                        "DrawIndexedPrimitive(4,0,20,0,10)", "SetRenderState(151,0)"}));
    // The results follow the order of the steps: streams -1, indices -2, the draw itself -3.
    // DrawIndexed and DrawIndexedTween share these codes.
    struct Case {
        const char* method;
        int result;
        const char* line;
    } cases[] = {{"SetStreamSource", -1, "]:頂点バッファのストリームセットに失敗\n"},
                 {"SetIndices", -2, "]インデックスバッファのセットに失敗\n"},
                 {"DrawIndexedPrimitive", -3, "]DrawIndexedPrimitiveに失敗\n"}};
    for (const auto& c : cases) {
        dev->failures.fail(c.method, D3DERR_INVALIDCALL);
        EXPECT_EQ(c3d->DrawIndexed(vb0, 12, 20, ib, D3DPT_TRIANGLELIST, 10, 0, 0), c.result) << c.method;
        EXPECT_NE(log_text().find(c.line), std::string::npos) << c.method;
        dev->failures.fail(c.method, D3DERR_INVALIDCALL);
        // Emptied here so that back() below can only come from the tween call.
        dev->calls.clear();
        EXPECT_EQ(c3d->DrawIndexedTween(vbs, 2, 12, 20, 0.5f, ib, D3DPT_TRIANGLELIST, 10), c.result) << c.method;
        EXPECT_EQ(dev->calls.back(), "SetRenderState(151,0)") << c.method;  // blending always switched off
    }
    float tri[3][3] = {};
    EXPECT_EQ(c3d->DrawPrimitiveUP(tri, 12, D3DPT_TRIANGLELIST, 1), 0);
    dev->failures.fail("DrawPrimitiveUP", D3DERR_INVALIDCALL);
    EXPECT_EQ(c3d->DrawPrimitiveUP(tri, 12, D3DPT_TRIANGLELIST, 1), -1);
    EXPECT_NE(log_text().find("]:プリミティブレンダリングに失敗(-1)\n"), std::string::npos);
    vb0->Release();
    vb1->Release();
    ib->Release();
}

// A one-level texture of 64 by 32 that offers nothing but its description. Locking and surface
// access fail, so DrawSprite has to work from the size given by GetLevelDesc.
class FakeTexture final : public IDirect3DTexture8 {
public:
    uint32_t GetType() const override { return D3DRTYPE_TEXTURE; }
    uint32_t GetLevelCount() override { return 1; }
    HRESULT GetLevelDesc(uint32_t, D3DSURFACE_DESC* d) override
    {
        *d = D3DSURFACE_DESC{D3DFMT_A8R8G8B8, D3DRTYPE_TEXTURE, 0, 0, 0, 0, 64, 32};
        return D3D_OK;
    }
    HRESULT LockRect(uint32_t, D3DLOCKED_RECT*, const RECT*, uint32_t) override { return D3DERR_INVALIDCALL; }
    HRESULT UnlockRect(uint32_t) override { return D3DERR_INVALIDCALL; }
    HRESULT GetSurfaceLevel(uint32_t, IDirect3DSurface8**) override { return D3DERR_INVALIDCALL; }
};

// Mirrors the vertex DrawSprite hands to DrawPrimitiveUP: 16 bytes of position, 4 of colour and 8
// of texture coordinates, 28 in all. The raw bytes are copied into it, so order and size must
// match those of the drawing code.
struct SpriteVertex {
    float x, y, z, rhw;
    D3DCOLOR c;
    float u, v;
};

TEST_F(C3DTest, DrawSpriteDrawsAScreenQuadAndNothingWithoutTexture)
{
    RecDevice* dev = start();
    dev->calls.clear();
    ColorF white{1, 1, 1, 1};
    // A null texture counts as success and makes no device call at all.
    EXPECT_EQ(c3d->DrawSprite(nullptr, nullptr, Vector2{1, 1}, Vector2{0, 0}, 0, Vector2{0, 0}, white), 0);
    EXPECT_TRUE(dev->calls.empty());

    auto* tex = new FakeTexture();
    RECT src{16, 8, 48, 24};  // 32 × 16 texels
    ColorF half{1, 1, 1, 0.5f};
    EXPECT_EQ(c3d->DrawSprite(tex, &src, Vector2{2, 1}, Vector2{0, 0}, 0, Vector2{100, 50}, half), 0);
    // Primitive type 6 is a triangle fan, so two triangles need only four vertices, and v[2] is
    // the corner opposite v[0].
    ASSERT_EQ(dev->calls_starting("DrawPrimitiveUP"), std::vector<std::string>{"DrawPrimitiveUP(6,2,28)"});
    ASSERT_EQ(dev->last_up_vertices.size(), 4 * sizeof(SpriteVertex));
    SpriteVertex v[4];
    std::memcpy(v, dev->last_up_vertices.data(), sizeof v);
    // Positions are shifted by half a pixel, which lines texels up with pixel centres in Direct3D
    // 8: 100 becomes 99.5. The far corner is 99.5 + 32 * 2 = 163.5 across and 49.5 + 16 = 65.5
    // down.
    EXPECT_FLOAT_EQ(v[0].x, 99.5f);
    EXPECT_FLOAT_EQ(v[0].y, 49.5f);
    EXPECT_FLOAT_EQ(v[2].x, 163.5f);  // 32 texels scaled by 2
    EXPECT_FLOAT_EQ(v[2].y, 65.5f);
    // Texture coordinates are the source rectangle divided by the texture's size: 16 / 64 and 8 /
    // 32 both give 0.25, 48 / 64 and 24 / 32 both 0.75.
    EXPECT_FLOAT_EQ(v[0].u, 0.25f);
    EXPECT_FLOAT_EQ(v[0].v, 0.25f);
    EXPECT_FLOAT_EQ(v[2].u, 0.75f);
    EXPECT_FLOAT_EQ(v[2].v, 0.75f);
    // The tint is truncated as well: alpha 0.5 becomes 7f.
    EXPECT_EQ(v[0].c, 0x7fffffffu);
    // The batch leaves the states it found.
    EXPECT_EQ(dev->render_states[D3DRS_ALPHABLENDENABLE], 0u);
    EXPECT_EQ(dev->render_states[D3DRS_LIGHTING], 1u);

    // A quarter turn about the quad's origin: positive angles turn counter-clockwise on screen.
    dev->calls.clear();
    c3d->DrawSprite(tex, &src, Vector2{1, 1}, Vector2{0, 0}, 1.5707964f, Vector2{100, 50}, white);
    std::memcpy(v, dev->last_up_vertices.data(), sizeof v);
    // Before the turn this corner is 32 pixels right of the origin; afterwards it is 32 above it,
    // at 49.5 - 32 = 17.5.
    EXPECT_NEAR(v[1].x, 99.5f, 1e-4f);   // the right-hand corner goes up
    EXPECT_NEAR(v[1].y, 17.5f, 1e-4f);
    tex->Release();
}

TEST_F(C3DTest, ResetKeepsNewParamsAndLogs)
{
    RecDevice* dev = start();
    dev->calls.clear();
    // A made-up handle is enough because the recording device opens no window, and it gives the
    // log line a fixed number to match.
    HWND wnd = reinterpret_cast<HWND>(0x4242);
    EXPECT_EQ(c3d->Reset(wnd, 1024, 768, make_device_flags(false, false, false), 0, 0), 0);
    EXPECT_EQ(dev->calls, std::vector<std::string>{"Reset(1024x768,fmt=22,win=0,depth=80,interval=0x80000000)"});
    D3DPRESENT_PARAMETERS pp;
    c3d->GetPresentParams(&pp);
    EXPECT_EQ(pp.hDeviceWindow, wnd);
    EXPECT_EQ(pp.BackBufferWidth, 1024u);
    // RestoreViewport takes its size from the parameters stored by Reset, so it must now span 1024
    // by 768.
    c3d->RestoreViewport();
    EXPECT_EQ(dev->calls.back(), "SetViewport(0,0,1024,768,0,1)");
    char line[80];
    std::snprintf(line, sizeof line, "---- Reset 3DDevice (0x%08x) [0x00004242]\n",
                  static_cast<uint32_t>(reinterpret_cast<uintptr_t>(c3d)));
    EXPECT_NE(log_text().find(line), std::string::npos);
    dev->failures.fail("Reset", D3DERR_DEVICELOST);
    EXPECT_EQ(c3d->Reset(wnd, 800, 600, 1, 0, 0), -1);
    EXPECT_NE(log_text().find("]Reset:D3DERR_DEVICELOST\n"), std::string::npos);
}

TEST_F(C3DTest, ProjectAndUnprojectRoundTripInTheViewport)
{
    RecDevice* dev = start();
    // An off-centre viewport shows that its offset is applied: the centre is 100 + 400 / 2 = 300
    // across and 50 + 300 / 2 = 200 down. Its 4:3 shape matches the projection's aspect ratio.
    D3DVIEWPORT8 vp{100, 50, 400, 300, 0.0f, 1.0f};
    dev->SetViewport(&vp);
    Matrix proj, view;
    Matrix::PerspectiveFov(&proj, 0, 1.0f, 4.0f / 3.0f, 1.0f, 100.0f);
    Matrix::LookAt(&view, 0, Vector3{0, 0, -10}, Vector3{0, 0, 0}, Vector3{0, 1, 0});
    Vector3 s;
    c3d->Project(&s, Vector3{0, 0, 0}, proj, view, nullptr);
    EXPECT_NEAR(s.x, 300, 1e-3f);  // the viewport's centre
    EXPECT_NEAR(s.y, 200, 1e-3f);
    Vector3 p{2, 3, 5}, back;
    c3d->Project(&s, p, proj, view, nullptr);
    EXPECT_LT(s.y, 200);  // up in the world is up on the screen
    // Unproject needs the depth that Project left in s.z; x and y alone would only fix a line of
    // sight.
    c3d->Unproject(&back, s, proj, view, nullptr);
    EXPECT_NEAR(back.x, 2, 1e-3f);
    EXPECT_NEAR(back.y, 3, 1e-3f);
    EXPECT_NEAR(back.z, 5, 1e-3f);
    Matrix world;
    // The world matrix carries (-1, 0, 0) to the origin, which lands on the centre again. The null
    // passed earlier leaves points where they are.
    Matrix::Translation(&world, 1, 0, 0);
    c3d->Project(&s, Vector3{-1, 0, 0}, proj, view, &world);
    EXPECT_NEAR(s.x, 300, 1e-3f);
}

TEST_F(C3DTest, CursorImageFromFile)
{
    RecDevice* dev = start();
    // A 2 × 2 uncompressed true-colour TGA with alpha.
    const uint8_t tga[] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 8,
                           0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 128};
    FILE* f = std::fopen("engcore_cursor.tga", "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(tga, 1, sizeof tga, f);
    std::fclose(f);
    dev->calls.clear();
    EXPECT_EQ(c3d->SetCursorImage(1, 1, "engcore_cursor.tga", nullptr), 0);
    // The cursor surface is 32 by 32 although the picture is 2 by 2, and it is created before it
    // is given to the device together with the hot spot.
    EXPECT_EQ(dev->calls, (std::vector<std::string>{"CreateImageSurface(32,32,21)", "SetCursorProperties(1,1,surface)"}));
    EXPECT_EQ(c3d->SetCursorImage(0, 0, "no_such_cursor.tga", nullptr), -2);
    EXPECT_NE(log_text().find("!!file not found[no_such_cursor.tga]\n"), std::string::npos);
    // A file that exists but holds no picture returns the same -2 as a missing one; only the log
    // tells them apart, by the loader's error name at the end.
    f = std::fopen("engcore_cursor.tga", "wb");
    std::fwrite("junk", 1, 4, f);
    std::fclose(f);
    EXPECT_EQ(c3d->SetCursorImage(0, 0, "engcore_cursor.tga", nullptr), -2);
    EXPECT_NE(log_text().find("!!file not found[engcore_cursor.tga](D3DXERR_INVALIDDATA )\n"), std::string::npos);
    std::remove("engcore_cursor.tga");
    // The surface is made before the file is looked for, so its failure gives -1 even though x.tga
    // is not written here.
    dev->failures.fail("CreateImageSurface", E_OUTOFMEMORY);
    EXPECT_EQ(c3d->SetCursorImage(0, 0, "x.tga", nullptr), -1);
    EXPECT_NE(log_text().find("!!カーソル用サーフェス生成に失敗\n"), std::string::npos);
    c3d->ShowCursor(1);
    c3d->SetCursorPosition(5, 6, D3DCURSOR_IMMEDIATE_UPDATE);
    EXPECT_EQ(dev->calls.back(), "SetCursorPosition(5,6,1)");
    EXPECT_TRUE(dev->cursor_shown);
}

}  // namespace
