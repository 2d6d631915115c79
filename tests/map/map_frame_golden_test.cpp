// The map frame of scenario 1 with every layer on, drawn on the OpenGL device at 1024 x 768 and
// read back: it matches, pixel for pixel, the stored picture of the same frame.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/run_state.h"
#include "data/scn_load.h"
#include "engine/c3d.h"
#include "engine/d3d_init.h"
#include "engine/main_wnd.h"
#include "map/map_tiles.h"
#include "platform/d3d8_gl.h"
#include "platform/gl_test_window.h"
#include "tests/map/map_fixture.h"
#include "tests/support/frame_golden.h"

namespace {

constexpr int W = 1024, H = 768;

class MapFrameGolden : public MapTest {
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        g_config[CFG_SCREEN] = 1;
        hwnd_ = gl_test_window_create(W, H);
        ASSERT_NE(hwnd_, nullptr);
        ASSERT_EQ(InitDirectGraphics(), 0);
        dev_ = CreateDevice3D(hwnd_, W, H, make_device_flags(true, false, true), 0, 0);
        ASSERT_NE(dev_, nullptr);
        d3d_ = dev_->GetDevice();
        d3d_->SetRenderState(D3DRS_LIGHTING, 0);
        d3d_->SetRenderState(D3DRS_ZENABLE, 0);
        set_main_device(dev_);
        SetMainWindow(hwnd_);
        spr::init();
        std::memcpy(gm->h.option, gm_option_default, sizeof gm->h.option);
        gm->h.scn_no = 1;
        gm->bd_n = base::load(gm->bs, 1);
        ASSERT_GT(gm->bd_n, 0);
        ASSERT_EQ(scn_load(gm, 1), 1);
    }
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
        g_config[CFG_SCREEN] = 0;
        MapTest::TearDown();
    }
    std::vector<uint32_t> frame()
    {
        std::vector<uint32_t> px(size_t(W) * H);
        EXPECT_EQ(d3d_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
        EXPECT_EQ(d3d_->BeginScene(), D3D_OK);
        change_rs();
        d3d_->EndScene();
        EXPECT_EQ(d3d8_gl_read_back(d3d_, 0, 0, W, H, px.data()), D3D_OK);
        return px;
    }

    HWND hwnd_ = nullptr;
    C3D* dev_ = nullptr;
    IDirect3DDevice8* d3d_ = nullptr;
};

TEST_F(MapFrameGolden, EveryLayerDrawsAsStored)
{
    // Weather, grid, search sectors, labels, and units the search hides; scrolled a step as a
    // frame of the scroll leaves it.
    struct shot {
        int mode;
        const char* name;
        uint64_t hash;
    };
    const shot shots[] = {
        {0, "map_frame_mode0", 0xae1ff33bbcd5a04cull},
        {4, "map_frame_mode4", 0x65faf9b30a9fde62ull},
    };
    for (const shot& s : shots) {
        gm->h.map_disp_mode = s.mode;
        gm->h.weat_disp = 1;
        gm->h.srch_disp = 1;
        gm->h.name_mode = 1;
        g_developer_mode = 1;
        map_init();
        map_scroll(13000, 5000, 0, 0);
        map_scroll(g_map.cx, g_map.cy, 1, 0);
        frame_golden::expect(frame(), W, H, KV_SOURCE_DIR "/tests/map/golden", s.name, s.hash);
        map_uninit();
        while (spr* p = spr::head()) delete p;
    }
}

TEST_F(MapFrameGolden, SharedTileTextureDrawsAsEachTilesOwn)
{
    // The tiles drawn from one shared texture and from their own textures: the same pixels,
    // in every 2D mode, at scroll steps that put the tile edges at many fractions of a pixel,
    // and after tiles have left and others come in.
    gm->h.weat_disp = 1;
    gm->h.srch_disp = 1;
    gm->h.name_mode = 1;
    g_developer_mode = 1;
    for (int mode : {0, 1, 4}) {
        gm->h.map_disp_mode = mode;
        map_init();
        map_scroll(9000, 4000, 0, 0);
        for (int step = 0; step < 6; ++step) {
            map_scroll(g_map.cx, g_map.cy, 37 + 101 * step, 23 + 13 * step);
            map_tiles_set_shared(false);
            map_redraw();
            const std::vector<uint32_t> own = frame();
            map_tiles_set_shared(true);
            map_redraw();
            const std::vector<uint32_t> shared = frame();
            size_t differ = 0;
            for (size_t i = 0; i < own.size(); ++i) differ += own[i] != shared[i];
            EXPECT_EQ(differ, 0u) << "mode " << mode << " at " << g_map.cx << ", " << g_map.cy;
        }
        map_uninit();
        while (spr* p = spr::head()) delete p;
    }
    g_developer_mode = 0;
}

}  // namespace
