// The engine's start-up and device wrapper over the OpenGL device.
#include <gtest/gtest.h>

#include <vector>

#include "engine/c3d.h"
#include "engine/d3d_init.h"
#include "platform/d3d8_gl.h"
#include "platform/gl_test_window.h"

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
    red.Set(1.5f, 0.0f, 0.0f, 1.0f);
    ASSERT_EQ(c3d->BeginScene(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, grey, 1.0f, 0), 0);
    ASSERT_EQ(c3d->ClearViewport(RECT{20, 10, 40, 30}, D3DCLEAR_TARGET, red, 1.0f, 0), 0);
    ASSERT_EQ(c3d->RestoreViewport(), 0);
    ASSERT_EQ(c3d->EndScene(), 0);
    std::vector<uint32_t> px(80 * 60);
    ASSERT_EQ(d3d8_gl_read_back(c3d->GetDevice(), 0, 0, 80, 60, px.data()), D3D_OK);
    EXPECT_EQ(px[20 * 80 + 30] & 0xffffff, 0xff0000u);
    EXPECT_EQ(px[20 * 80 + 19] & 0xffffff, 0x7f7f7fu);  // BeginScene truncates 127.5
    EXPECT_EQ(px[30 * 80 + 30] & 0xffffff, 0x7f7f7fu);
    EXPECT_EQ(c3d->Present(nullptr, nullptr), 0);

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
