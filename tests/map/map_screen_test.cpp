// The map screen of scenario 1 drawn on the OpenGL device under the offscreen driver and read
// back: land where the world has land, sea where it has sea, and the markers on top.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/scn_load.h"
#include "engine/main_wnd.h"
#include "data/run_state.h"
#include "engine/c3d.h"
#include "engine/d3d_init.h"
#include "engine/cfont.h"
#include "engine/config.h"
#include "engine/d3d_init.h"
#include "engine/main_wnd.h"
#include "view3d/arms_view.h"
#include "view3d/d3obj.h"
#include "platform/d3d8_gl.h"
#include "platform/gl_test_window.h"
#include "tests/map/map_fixture.h"
#include "ui/panel.h"

namespace {

// Draws scenario 1 through the real map code into an 800 x 600 pixel buffer and judges the picture
// by colour at chosen places. SetUp builds window, device, sprite system and game record in that
// order, and TearDown takes them down again from the map outwards. A test calls map_init, picks
// the view with map_scroll and then calls frame(). The colour probes convert positions with the
// scroll in force at that moment, so a buffer has to be probed before the next map_scroll.
constexpr int W = 800, H = 600;

class MapScreen : public MapTest {
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        hwnd_ = gl_test_window_create(W, H);
        ASSERT_NE(hwnd_, nullptr);
        ASSERT_EQ(InitDirectGraphics(), 0);
        dev_ = CreateDevice3D(hwnd_, W, H, make_device_flags(true, false, true), 0, 0);
        ASSERT_NE(dev_, nullptr);
        d3d_ = dev_->GetDevice();
        // Lighting off leaves vertex colours unshaded, no culling lets quads of either winding
        // through, and without the depth test the draw order alone decides what covers what.
        d3d_->SetRenderState(D3DRS_LIGHTING, 0);
        d3d_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        d3d_->SetRenderState(D3DRS_ZENABLE, 0);
        // Device and window are registered before spr::init and cleared only after spr::uninit, so
        // both are set for the sprite system's whole life.
        set_main_device(dev_);
        SetMainWindow(hwnd_);
        spr::init();
        // A new game of scenario 1 as the game start makes it.
        gm->h.side = 0;
        gm->h.scn_no = 1;
        std::memcpy(gm->h.option, gm_option_default, sizeof gm->h.option);
        gm->bd_n = base::load(gm->bs, 1);
        ASSERT_GT(gm->bd_n, 0);
        ASSERT_EQ(scn_load(gm, 1), 1);
        gm->h.map_disp_mode = 0;  // the 3D view of a new record is not drawn yet
    }
    // Also runs when an ASSERT stopped SetUp halfway, hence the null checks on the device and the
    // window.
    void TearDown() override
    {
        map_uninit();
        while (spr* s = spr::head()) delete s;
        spr::uninit();
        SetMainWindow(nullptr);
        set_main_device(nullptr);
        if (dev_) dev_->Release();
        UninitDirectGraphics();
        if (hwnd_) gl_test_window_destroy(hwnd_);
        MapTest::TearDown();
    }
    // Returns W * H pixels, row by row from the top, red in bits 16-23 and blue in the lowest
    // byte. The clear to black matters: a pixel nothing was drawn on passes neither is_land nor
    // is_sea.
    std::vector<uint32_t> frame()
    {
        std::vector<uint32_t> px(size_t(W) * H);
        EXPECT_EQ(d3d_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
        EXPECT_EQ(d3d_->BeginScene(), D3D_OK);
        change_rs();
        d3d_->EndScene();
        EXPECT_EQ(d3d8_gl_read_back(d3d_, 0, 0, W, H, px.data()), D3D_OK);
        // With the variable set, each call writes its frame to the same path as a binary PPM, so
        // the last frame drawn is the one left.
        if (const char* dump = std::getenv("KV_MAP_DUMP")) {
            FILE* f = std::fopen(dump, "wb");
            std::fprintf(f, "P6 %d %d 255\n", W, H);
            for (uint32_t c : px) {
                const unsigned char rgb[3] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
                std::fwrite(rgb, 1, 3, f);
            }
            std::fclose(f);
        }
        return px;
    }
    // The colour at a world point of the drawn frame.
    static void rgb_at(const std::vector<uint32_t>& px, float wx, float wy, int* r, int* g, int* b)
    {
        float x = wx, y = wy;
        // Converts in place, hence the copies. With the view centred on 137.5 E 33 N in mode 0,
        // the point 137.5 E 36 N lies 465 world units above the centre, 71.5 pixels, and so falls
        // on (400, 228).
        map_world2scr(&x, &y);
        const uint32_t c = px[size_t(int(y)) * W + size_t(int(x))];
        *r = int((c >> 16) & 255), *g = int((c >> 8) & 255), *b = int(c & 255);
    }
    static bool is_land(const std::vector<uint32_t>& px, float lon, float lat)
    {
        int r, g, b;
        // World x 0 is 30 E and y 0 is 66 N, with 120 units to a degree of longitude and 155 to a
        // degree of latitude, y growing southwards: 137.5 E 36 N becomes (12900, 4650).
        rgb_at(px, float((lon - 30) * 120), float((66 - lat) * 155), &r, &g, &b);
        return r > b + 20 && g > b + 20;
    }
    static std::string colour(const std::vector<uint32_t>& px, float lon, float lat)
    {
        int r, g, b;
        rgb_at(px, float((lon - 30) * 120), float((66 - lat) * 155), &r, &g, &b);
        return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
    }
    static bool is_sea(const std::vector<uint32_t>& px, float lon, float lat)
    {
        int r, g, b;
        rgb_at(px, float((lon - 30) * 120), float((66 - lat) * 155), &r, &g, &b);
        // Land needs red above blue by more than 20 and sea the reverse, so no pixel can pass as
        // both.
        return b > r + 20;
    }

    // The window and dev_ are given back in TearDown; d3d_ is only borrowed from dev_.
    HWND hwnd_ = nullptr;
    C3D* dev_ = nullptr;
    IDirect3DDevice8* d3d_ = nullptr;
};

TEST_F(MapScreen, LandAndSeaWhereTheWorldHasThem)
{
    map_init();
    // Japan and the western Pacific.
    map_scroll((137.5f - 30) * 120, (66 - 33.0f) * 155, 0, 0);
    std::vector<uint32_t> px = frame();
    EXPECT_TRUE(is_land(px, 137.5f, 36.0f)) << "central Honshu";
    EXPECT_TRUE(is_land(px, 140.8f, 40.2f)) << "northern Honshu";
    EXPECT_TRUE(is_sea(px, 150.0f, 32.0f)) << "the Pacific east of Japan";
    EXPECT_TRUE(is_sea(px, 134.0f, 40.0f)) << "the Sea of Japan";
    // The middle of the Pacific and the interior of China.
    map_scroll((165.0f - 30) * 120, (66 - 25.0f) * 155, 0, 0);
    px = frame();
    EXPECT_TRUE(is_sea(px, 168.0f, 25.0f)) << "mid-Pacific " << colour(px, 168.0f, 25.0f);
    map_scroll((110.0f - 30) * 120, (66 - 30.0f) * 155, 0, 0);
    px = frame();
    EXPECT_TRUE(is_land(px, 108.0f, 30.0f)) << "Sichuan";
}

TEST_F(MapScreen, MarkersAndHeadquartersPanelAreDrawn)
{
    map_init();
    // Tokyo's base flag (Japan: white with a red disc) stands over the map at its position.
    const base* tokyo = &gm->bs[82];
    map_scroll(tokyo->x, tokyo->y, 0, 0);
    ASSERT_NE(g_map_markers.bs[82].flag, nullptr);
    std::vector<uint32_t> px = frame();
    const spr* f = g_map_markers.bs[82].flag;
    int red = 0, white = 0;
    for (int y = int(f->y); y < int(f->y + f->h); ++y)
        for (int x = int(f->x); x < int(f->x + f->w); ++x) {
            const uint32_t c = px[size_t(y) * W + size_t(x)];
            const int r = int((c >> 16) & 255), g = int((c >> 8) & 255), b = int(c & 255);
            red += r > 180 && g < 80 && b < 80;
            white += r > 230 && g > 230 && b > 230;
        }
    EXPECT_GT(red, 4) << "the red disc";
    EXPECT_GT(white, 20);
    // The HQ panel covers the top left: the view box outline is yellow.
    ASSERT_NE(hqmap_panel, nullptr);
    bool yellow = false;
    // The panel shows 80 world units per pixel, and the view's left edge lies 400 screen pixels
    // left of the centre. A centre x of 12900 in mode 0 gives (12900 - 2600) / 80 = 128.75, so
    // column 129 of the panel.
    const int bx = int(hqmap_panel->x + std::round((g_map.cx - 400 * g_map.sx) / 80));
    for (int y = 4; y < 154 && !yellow; ++y) {
        const uint32_t c = px[size_t(y) * W + size_t(bx)];
        yellow = ((c >> 16) & 255) > 200 && ((c >> 8) & 255) > 200 && (c & 255) < 80;
    }
    EXPECT_TRUE(yellow) << "view outline at x " << bx;
}

}  // namespace
