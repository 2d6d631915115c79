// Devices for the resource tests: the OpenGL device in a hidden offscreen window, and the
// recording device.
#pragma once

#include "engine/main_wnd.h"
#include "data/run_state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/c3d.h"
#include "engine/d3d_init.h"
#include "platform/d3d8_gl.h"
#include "platform/d3d8_rec.h"
#include "platform/gl_test_window.h"

// Renders for real and lets a test compare pixels: SetUp makes the hidden window and a device of
// the same size, Begin clears and opens a scene, the test draws, and End closes the scene and
// returns the picture.
class GlEngine : public ::testing::Test {
protected:
    static constexpr int kW = 256, kH = 128;
    void SetUp() override
    {
        SetGuiApp(1);
        hwnd_ = gl_test_window_create(kW, kH);
        ASSERT_NE(hwnd_, nullptr);
        ASSERT_EQ(InitDirectGraphics(), 0);
        dev_ = CreateDevice3D(hwnd_, kW, kH, make_device_flags(true, false, true), 0, 0);
        ASSERT_NE(dev_, nullptr);
        d3d_ = dev_->GetDevice();
        // With lighting, culling and depth off, flat shapes show their own colours whatever their
        // winding or depth.
        d3d_->SetRenderState(D3DRS_LIGHTING, 0);
        d3d_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        d3d_->SetRenderState(D3DRS_ZENABLE, 0);
    }
    void TearDown() override
    {
        // An ASSERT that fails in SetUp still leads here, so the device may be null.
        if (dev_) dev_->Release();
        UninitDirectGraphics();
        gl_test_window_destroy(hwnd_);
    }
    // A failed ASSERT leaves just this function; the calling test goes on to its next statement.
    void Begin(uint32_t colour = 0xFF000000u)
    {
        ASSERT_EQ(d3d_->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0), D3D_OK);
        ASSERT_EQ(d3d_->BeginScene(), D3D_OK);
    }
    // Returns kW * kH pixels row by row, so pixel (x, y) is at y * kW + x, as At and Ink expect.
    std::vector<uint32_t> End()
    {
        d3d_->EndScene();
        std::vector<uint32_t> px(size_t(kW) * kH);
        EXPECT_EQ(d3d8_gl_read_back(d3d_, 0, 0, kW, kH, px.data()), D3D_OK);
        return px;
    }
    // Masks off alpha, so expected colours are written as 0xRRGGBB.
    static uint32_t At(const std::vector<uint32_t>& px, int x, int y) { return px[size_t(y) * kW + x] & 0xFFFFFFu; }
    // Pixels in [x0, x1) x [y0, y1) brighter than half in any channel.
    static int Ink(const std::vector<uint32_t>& px, int x0, int y0, int x1, int y1)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                uint32_t c = px[size_t(y) * kW + x];
                // The whole condition adds 1 at most per pixel, however many channels are bright.
                // A channel of exactly 128 does not count.
                n += ((c >> 16) & 255) > 128 || ((c >> 8) & 255) > 128 || (c & 255) > 128;
            }
        return n;
    }

    HWND hwnd_ = nullptr;
    C3D* dev_ = nullptr;
    IDirect3DDevice8* d3d_ = nullptr;
};

// Runs the engine on recorded calls instead of a graphics library. rec_ owns the recorder; dev_ is
// the engine's device and rd_ the recording device beneath it, which tests inspect and do not
// release.
class RecEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetGuiApp(1);
        rec_ = new RecDirect3D;
        rec_set_current(rec_);
        // Must come before InitDirectGraphics, which would otherwise not start from the recorder.
        d3d8_override_module(true, &rec_d3d_create);
        ASSERT_EQ(InitDirectGraphics(), 0);
        dev_ = CreateDevice3D(nullptr, 640, 480, make_device_flags(true, false, true), 0, 0);
        ASSERT_NE(dev_, nullptr);
        ASSERT_FALSE(rec_->devices.empty());
        rd_ = rec_->devices.back();
    }
    void TearDown() override
    {
        // Undone from the top down: the engine's device, then Direct3D, then the override, and
        // last the fixture's own reference to the recorder.
        if (dev_) dev_->Release();
        UninitDirectGraphics();
        d3d8_restore_module();
        rec_set_current(nullptr);
        rec_->Release();
    }
    RecDirect3D* rec_ = nullptr;
    C3D* dev_ = nullptr;
    RecDevice* rd_ = nullptr;
};

// A small file written for a test and removed after it.
struct TempFile {
    std::string path;
    TempFile(const std::string& name, const std::vector<uint8_t>& bytes) : path(name)
    {
        FILE* f = fopen(path.c_str(), "wb");
        if (f) {
            fwrite(bytes.data(), 1, bytes.size(), f);
            fclose(f);
        }
    }
    // Writes the characters alone, with no terminating zero.
    TempFile(const std::string& name, const std::string& text) : TempFile(name, std::vector<uint8_t>(text.begin(), text.end())) {}
    ~TempFile() { remove(path.c_str()); }
};

// An uncompressed 32-bit top-down TGA of the given ARGB pixels.
inline std::vector<uint8_t> MakeTga(int w, int h, const std::vector<uint32_t>& px)
{
    // Width and height are stored low byte first: a width of 300 becomes 0x2C, 0x01. px must hold
    // w * h pixels in rows from the top, since the count is not checked here.
    std::vector<uint8_t> b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8), 32, 0x28};
    // Bytes go out blue, green, red, alpha: 0xFF102030 becomes 30 20 10 FF.
    for (uint32_t c : px) {
        b.push_back(c & 255);
        b.push_back((c >> 8) & 255);
        b.push_back((c >> 16) & 255);
        b.push_back(c >> 24);
    }
    return b;
}

#include "engine/dlog.h"

// Collects the log lines written while it lives.
struct LogCapture {
    std::string path;
    explicit LogCapture(const char* name) : path(name)
    {
        // An old file of this name goes first, and any log still open is closed, so that the
        // capture starts with its own lines.
        remove(name);
        log_close();
        log_open(name);
    }
    ~LogCapture()
    {
        log_close();
        remove(path.c_str());
    }
    // Reads the file from its start while the log is still open, so repeated calls return the
    // growing text. A file that cannot be opened gives an empty string.
    std::string Text() const
    {
        std::string s;
        if (FILE* f = fopen(path.c_str(), "rb")) {
            char buf[4096];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
            fclose(f);
        }
        return s;
    }
};
