// The engine's start-up and device wrapper over the OpenGL device.
#include <gtest/gtest.h>

#include <vector>

#include "engine/c3d.h"
#include "engine/cfont.h"
#include "engine/ctex.h"
#include "engine/d3d_init.h"
#include "platform/d3d8_gl.h"
#include "platform/gl_test_window.h"
#include "tests/support/frame_golden.h"

// Runs one real frame in an 80 by 60 window: the whole target is cleared to grey, a smaller
// rectangle to red, and the pixels are read back between EndScene and Present. The second half
// marks the device lost and recovers it through Reset with a new size.
TEST(C3DOverGl, FrameClearsViewportsAndPresents)
{
    HWND wnd = gl_test_window_create(80, 60);
    ASSERT_NE(wnd, nullptr);
    ASSERT_EQ(InitDirectGraphics(), 0);
    ASSERT_EQ(GetAdapterCount(), 1u);
    C3D* c3d = CreateDevice3D(wnd, 80, 60, make_device_flags(true, false, true), 0, 0);
    ASSERT_NE(c3d, nullptr);
    EXPECT_EQ(c3d->GetVertexProcessingPosition(), 0);

    ColorF grey, red;
    grey.SetGrey(0.5f, 1.0f);
    // 1.5 is above the range on purpose: ClearViewport clamps it to 0xff, where truncating 1.5 *
    // 255 = 382 to its low byte would give 0x7e.
    red.Set(1.5f, 0.0f, 0.0f, 1.0f);
    ASSERT_EQ(c3d->BeginScene(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, grey, 1.0f, 0), 0);
    ASSERT_EQ(c3d->ClearViewport(RECT{20, 10, 40, 30}, D3DCLEAR_TARGET, red, 1.0f, 0), 0);
    ASSERT_EQ(c3d->RestoreViewport(), 0);
    ASSERT_EQ(c3d->EndScene(), 0);
    std::vector<uint32_t> px(80 * 60);
    ASSERT_EQ(d3d8_gl_read_back(c3d->GetDevice(), 0, 0, 80, 60, px.data()), D3D_OK);
    // Pixels are indexed y * width + x and the mask drops alpha. The rectangle's right and bottom
    // are exclusive, so red covers x 20 to 39 and y 10 to 29: (30, 20) is inside, x = 19 is just
    // left of it and y = 30 just below.
    EXPECT_EQ(px[20 * 80 + 30] & 0xffffff, 0xff0000u);
    EXPECT_EQ(px[20 * 80 + 19] & 0xffffff, 0x7f7f7fu);  // BeginScene truncates 127.5
    EXPECT_EQ(px[30 * 80 + 30] & 0xffffff, 0x7f7f7fu);
    EXPECT_EQ(c3d->Present(nullptr, nullptr), 0);

    // While the lost flag is set Present returns -1; a successful Reset lifts it, and the viewport
    // then spans the new 64 by 48 target.
    d3d8_gl_set_lost(c3d->GetDevice(), true);
    EXPECT_EQ(c3d->Present(nullptr, nullptr), -1);
    EXPECT_EQ(c3d->Reset(wnd, 64, 48, make_device_flags(true, false, true), 0, 0), 0);
    EXPECT_EQ(c3d->Present(nullptr, nullptr), 0);
    RECT r;
    c3d->GetViewport(&r);
    EXPECT_EQ(r.right, 64);
    EXPECT_EQ(r.bottom, 48);

    c3d->Release();
    UninitDirectGraphics();
    gl_test_window_destroy(wnd);
}

// A frame of the 2D screens: 500 sprites of an opaque texture, a colour-keyed one and
// translucent tints, with 100 lines of text over them, matches the stored picture pixel for pixel.
TEST(C3DOverGl, SpriteAndTextFrameDrawsAsStored)
{
    constexpr int W = 1024, H = 768;
    HWND wnd = gl_test_window_create(W, H);
    ASSERT_NE(wnd, nullptr);
    ASSERT_EQ(InitDirectGraphics(), 0);
    C3D* dev = CreateDevice3D(wnd, W, H, make_device_flags(true, false, true), 0, 0);
    ASSERT_NE(dev, nullptr);
    CTex* opaque = CreateEmptyTexture(dev, 64, 64, 1, D3DFMT_A8R8G8B8, 0);
    CTex* keyed = CreateEmptyTexture(dev, 32, 32, 1, D3DFMT_A8R8G8B8, 0);
    CFont* font = CreateDxFont(dev, 0, 16, 400, "ＭＳ ゴシック");
    ASSERT_TRUE(opaque && keyed && font);
    void* bits;
    int pitch;
    ASSERT_EQ(opaque->Lock(0, &bits, &pitch), 0);
    // The product wraps modulo 2^32, so the noise is the same on each run, and the OR forces alpha
    // to 255: texel 1 becomes 0xFF3779B1. Indexing as one packed array relies on a pitch of 64 * 4
    // bytes.
    for (int i = 0; i < 64 * 64; ++i) static_cast<uint32_t*>(bits)[i] = 0xFF000000u | uint32_t(i * 2654435761u);
    opaque->Unlock(0);
    ASSERT_EQ(keyed->Lock(0, &bits, &pitch), 0);
    // Texels whose row plus column divides by five are zero, so blending leaves the background
    // there. The rest brighten to the right without a carry between channels: column 31 gives
    // 0xFFF9CB9D.
    for (int i = 0; i < 32 * 32; ++i)
        static_cast<uint32_t*>(bits)[i] = (i / 32 + i % 32) % 5 == 0 ? 0 : 0xFF203040u + uint32_t(i % 32) * 0x070503u;
    keyed->Unlock(0);
    font->SetColor(ColorF{1, 1, 1, 1});
    IDirect3DDevice8* d = dev->GetDevice();
    d->SetRenderState(D3DRS_LIGHTING, 0);
    d->SetRenderState(D3DRS_ZENABLE, 0);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    const char* line = "戦艦大和は南方へ進出し敵機動部隊と交戦中";
    ASSERT_EQ(dev->BeginScene(1, ColorF{0, 0, 0.2f, 1}, 1.0f, 0), 0);
    for (int i = 0; i < 500; ++i) {
        const Vector2 pos{float((i * 37) % 960), float((i * 53) % 700)};
        const ColorF tint = i % 7 == 0 ? ColorF{1, 0.5f, 0.25f, 0.5f} : ColorF{1, 1, 1, 1};
        CTex* t = i % 3 == 0 ? keyed : opaque;
        dev->DrawSprite(t->GetTexture(), nullptr, Vector2{1, 1}, Vector2{0, 0}, 0, pos, tint);
    }
    // Three columns 340 pixels apart, rows 22 apart; the last line, i = 99, starts at x = 0, y =
    // 726.
    for (int i = 0; i < 100; ++i) CFont::Printf(font, RECT{(i % 3) * 340, (i / 3) * 22, W, H}, "%s", line);
    ASSERT_EQ(dev->EndScene(), 0);
    std::vector<uint32_t> px(size_t(W) * H);
    ASSERT_EQ(d3d8_gl_read_back(d, 0, 0, W, H, px.data()), D3D_OK);
    frame_golden::expect(px, W, H, KV_SOURCE_DIR "/tests/engine/golden", "sprite_text_frame", 0x0626aa18d5389f81ull);
    font->Release();
    keyed->Release();
    opaque->Release();
    dev->Release();
    UninitDirectGraphics();
    gl_test_window_destroy(wnd);
}
