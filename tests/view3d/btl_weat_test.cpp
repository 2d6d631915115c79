// The battle's surroundings on the recording device: weather classes, passes, the objects made
// above and under the sea, and the overlay.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "battle/btl.h"
#include "engine/cbuffers.h"
#include "engine/cmodel.h"
#include "engine/vertex_formats.h"
#include "engine/config.h"
#include "tests/view3d/d3obj_fixture.h"
#include "view3d/btl_weat.h"
#include "view3d/d3obj.h"

class BtlWeat : public D3objRec {
protected:
    void SetUp() override
    {
        D3objRec::SetUp();
        saved_kind_ = btl_w.kind;
    }
    void TearDown() override
    {
        btl_weat_free();
        d3obj::end_mode();
        btl_w.kind = saved_kind_;
        g_config[CFG_3DWEAT] = saved_weat_;
        D3objRec::TearDown();
    }
    // One tick with the camera at height y.
    void tick(float y, float view = 5000.0f)
    {
        btl_weat_set(0, view, Vector3{100, y, 100}, 0);
        btl_weat_update();
    }
    bool order_has(int layer) const
    {
        const int* o = d3obj::get_draw_order();
        for (int i = 0; i < 256 && o[i]; ++i)
            if (o[i] == layer) return true;
        return false;
    }
    int saved_kind_ = 0;
    int saved_weat_ = g_config[CFG_3DWEAT];
};

TEST_F(BtlWeat, WeatherCodesGiveClassesAndBadCodesCountAsClear)
{
    ObjLog log;
    const int want[9] = {0, 1, 3, 1, 0, 2, 2, 3, 1};
    for (int code = 0; code < 9; ++code) EXPECT_EQ(btl_weat_class_of(code), want[code]) << code;
    EXPECT_FALSE(log.has("!btl_weat"));
    for (int bad : {9, -1}) {
        log.clear();
        EXPECT_EQ(btl_weat_class_of(bad), 0);
        EXPECT_TRUE(log.has("!btl_weat: weather " + std::to_string(bad) + "!\n")) << bad;
    }
}

TEST_F(BtlWeat, CameraCrossingTheSurfaceSwitchesPassesAndObjects)
{
    g_config[CFG_3DWEAT] = 0;
    btl_w.kind = BTL_AS;
    tick(0.0f);  // height 0 counts as above water
    EXPECT_EQ(btl_weat_position(), 0);
    EXPECT_EQ(btl_weat_class(), 0);
    EXPECT_EQ(btl_weat_passes(), 21u);
    EXPECT_EQ(d3obj::layer_count(1), 25);  // 5 × 5 sea tiles
    EXPECT_EQ(d3obj::layer_count(16), 1);
    EXPECT_EQ(d3obj::layer_count(19), 1);
    EXPECT_EQ(d3obj::layer_count(17), 1);  // the sun disc under a clear sky
    // The sky and the haze spheres draw their pictures.
    EXPECT_EQ(d3obj::layer_head(16)->tex_count, 1);
    EXPECT_EQ(d3obj::layer_head(19)->tex_count, 1);
    EXPECT_TRUE(order_has(18));
    EXPECT_NE(d3obj::get_light(), nullptr);

    tick(-5.0f);
    EXPECT_EQ(btl_weat_position(), 1);
    EXPECT_EQ(btl_weat_class(), 5);
    EXPECT_EQ(btl_weat_passes(), 6u);
    EXPECT_EQ(d3obj::layer_count(16), 0);  // no sky under water
    EXPECT_EQ(d3obj::layer_count(17), 0);
    EXPECT_EQ(d3obj::layer_count(1), 25);
    EXPECT_TRUE(order_has(20));
    EXPECT_FALSE(order_has(18));
    size_t m = rd_->calls.size();
    btl_weat_overlay();
    EXPECT_EQ(calls_from(m, "DrawPrimitiveUP(").size(), 1u);

    tick(1000.0f, 10000.0f);
    EXPECT_EQ(btl_weat_position(), 0);
    EXPECT_EQ(d3obj::layer_count(1), 100);  // 10 × 10 at the larger view distance
    m = rd_->calls.size();
    btl_weat_overlay();
    EXPECT_EQ(calls_from(m, "DrawPrimitiveUP(").size(), 0u);
    tick(1001.0f, 10000.0f);
    EXPECT_EQ(d3obj::layer_count(1), 100);  // deleted above 1000, then made again, untextured
    EXPECT_EQ(d3obj::layer_head(1)->tex_count, 0);
}

TEST_F(BtlWeat, LandAndSubmarineBattles)
{
    g_config[CFG_3DWEAT] = 1;
    btl_w.kind = BTL_MM;
    tick(50.0f);
    EXPECT_EQ(d3obj::layer_count(1), 0);  // no sea on land
    EXPECT_EQ(btl_weat_passes(), 20u);
    EXPECT_EQ(d3obj::layer_count(10), 1);  // the weather object
    EXPECT_EQ(d3obj::layer_head(10)->get_user_kind(), 0);
    btl_weat_clouds();
    EXPECT_EQ(d3obj::layer_count(10), 1 + 16);  // 4 × 4 cloud planes
    EXPECT_EQ(d3obj::layer_tail(10)->get_user_kind(), 11);
    btl_weat_free();

    btl_w.kind = BTL_DD;
    tick(50.0f);
    EXPECT_EQ(btl_weat_position(), 4);
    EXPECT_EQ(btl_weat_class(), 5);
    EXPECT_EQ(btl_weat_passes(), 6u);
    EXPECT_EQ(d3obj::layer_count(1), 0);
    EXPECT_EQ(d3obj::layer_count(16), 0);
    EXPECT_EQ(d3obj::layer_head(10)->get_user_kind(), 5);
}

// The sea tiles on the GL device: with waves on, the shared tile mesh rises and falls by rows and
// columns every tick.
class BtlWeatGl : public D3objGl {
protected:
    void TearDown() override
    {
        btl_weat_free();
        d3obj::end_mode();
        btl_w.kind = saved_kind_;
        g_config[CFG_3DWEAT] = saved_weat_;
        g_config[CFG_WAVE] = saved_wave_;
        D3objGl::TearDown();
    }
    static void tick()
    {
        btl_weat_set(0, 5000.0f, Vector3{100, 10, 100}, 0);
        btl_weat_update();
    }
    // The heights of the first sea tile's mesh, which every tile shares.
    static std::vector<float> heights()
    {
        std::vector<float> y;
        const d3obj* o = d3obj::layer_head(1);
        while (o && o->next) o = o->next;
        auto* m = o ? static_cast<CModel*>(o->model) : nullptr;
        CVertices* vb = m ? m->GetVertices() : nullptr;
        void* p = nullptr;
        if (!vb || vb->Lock(&p, 0) != 0) return y;
        for (uint32_t i = 0; i < vb->GetCount(); ++i) y.push_back(static_cast<const MeshVertex*>(p)[i].y);
        vb->Unlock();
        return y;
    }
    int saved_kind_ = btl_w.kind;
    int saved_weat_ = g_config[CFG_3DWEAT];
    int saved_wave_ = g_config[CFG_WAVE];
};

TEST_F(BtlWeatGl, WavesMoveTheSharedSeaMesh)
{
    g_config[CFG_3DWEAT] = 0;
    btl_w.kind = BTL_AS;
    g_config[CFG_WAVE] = 0;
    tick();
    // Every tile draws the first one's mesh.
    const d3obj* first = d3obj::layer_head(1);
    while (first && first->next) first = first->next;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->model, nullptr);
    int tiles = 0;
    for (const d3obj* o = d3obj::layer_head(1); o; o = o->next, ++tiles) EXPECT_EQ(o->model, first->model);
    EXPECT_EQ(tiles, 25);
    std::vector<float> y = heights();
    ASSERT_EQ(y.size(), 121u);
    for (float v : y) ASSERT_EQ(v, 0.0f);
    g_config[CFG_WAVE] = 1;
    d3obj::add_time(1.25f);
    tick();
    const float h = 0.0015f, t = d3obj::time_sec(0);
    ASSERT_GT(t, 0.0f);
    y = heights();
    ASSERT_EQ(y.size(), 121u);
    struct Case { int row, col; float want; } cases[] = {
        {1, 1, h * std::sin(t) - h}, {1, 2, -h - h * std::sin(t)}, {0, 1, h * std::cos(t) - h}, {2, 4, -h - h * std::cos(t)}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(y[size_t(c.row * 11 + c.col)], c.want) << c.row << "," << c.col;
}

// The overlays are their corner colours over the frame: under water a blue veil, in a storm a
// darkening towards the top left; neither covers the view white.
TEST_F(BtlWeatGl, OverlaysAreTheirCornerColours)
{
    g_config[CFG_3DWEAT] = 0;
    btl_w.kind = BTL_AD;
    btl_weat_set(0, 5000.0f, Vector3{100, -10, 100}, 0);
    btl_weat_update();
    ASSERT_EQ(btl_weat_class(), 5);
    // Drawn after the frame's passes, which leave blending on.
    d3d_->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    Begin(0xFF808080u);
    btl_weat_overlay();
    std::vector<uint32_t> px = End();
    // 0.75 of the corner colour over a quarter of the grey.
    struct Case { int x, y; uint32_t want; } under[] = {{1, 1, 0x20A5A5}, {kW - 2, kH - 2, 0x202046}, {1, kH - 2, 0x202046}};
    auto near = [](uint32_t a, uint32_t b) {
        for (int sh : {0, 8, 16})
            if (std::abs(int((a >> sh) & 255) - int((b >> sh) & 255)) > 8) return false;
        return true;
    };
    for (const Case& c : under) EXPECT_PRED2(near, At(px, c.x, c.y), c.want) << c.x << "," << c.y << " " << std::hex << At(px, c.x, c.y);
    // The sprite layer drawn next modulates its pictures by stage 0's texture argument.
    for (uint32_t arg : {uint32_t(D3DTSS_COLORARG1), uint32_t(D3DTSS_ALPHAARG1)}) {
        uint32_t v = 0;
        ASSERT_EQ(d3d_->GetTextureStageState(0, arg, &v), D3D_OK);
        EXPECT_EQ(v, uint32_t(D3DTA_TEXTURE)) << arg;
    }
    // The storm's additive quad: nothing at the top left, half grey added at the bottom right.
    Begin(0xFF404040u);
    const ColorF grey{0.5f, 0.5f, 0.5f, 1.0f};
    const ColorF storm[4] = {{0, 0, 0, 0}, grey, grey, grey};
    d3obj::draw_screen_quad(nullptr, 2, nullptr, storm, 0, nullptr);
    px = End();
    EXPECT_PRED2(near, At(px, 0, 0), 0x404040u) << std::hex << At(px, 0, 0);
    EXPECT_PRED2(near, At(px, kW - 1, kH - 1), 0xC0C0C0u) << std::hex << At(px, kW - 1, kH - 1);
}
