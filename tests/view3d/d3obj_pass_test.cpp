// The passes of one frame on the recording device: which targets are filled and what is drawn.
#include <gtest/gtest.h>

#include <string>

#include "engine/config.h"
#include "engine/ctex.h"
#include "tests/view3d/d3obj_fixture.h"
#include "view3d/d3obj.h"

class D3objPass : public D3objRec {
protected:
    void SetUp() override
    {
        D3objRec::SetUp();
        d3obj::begin_frame(0, 0, 0, 0);  // the anti-alias target is cleared with this colour
    }
    void TearDown() override
    {
        d3obj::end_mode();
        g_config[CFG_REFLECT] = saved_[0];
        g_config[CFG_ANTI] = saved_[1];
        g_config[CFG_SHADOW] = saved_[2];
        D3objRec::TearDown();
    }
    void settings(int reflect, int anti, int shadow)
    {
        g_config[CFG_REFLECT] = reflect;
        g_config[CFG_ANTI] = anti;
        g_config[CFG_SHADOW] = shadow;
    }
    size_t count(size_t from, const std::string& prefix) const { return calls_from(from, prefix).size(); }
    int saved_[3] = {g_config[CFG_REFLECT], g_config[CFG_ANTI], g_config[CFG_SHADOW]};
};

TEST_F(D3objPass, PassFlagsAndSettingsChooseTargetsAndWater)
{
    const std::string shadow_clear = "Clear(0,3,0xffffffff,1,0)";
    const std::string reflect_clear = "Clear(0,3,0xff000000,1,0)";
    const std::string aa_clear = "Clear(0,3,0x00000000,1,0)";
    const std::string water = "DrawIndexedPrimitive(4,0,289,0,512)";
    struct Case {
        int reflect, anti;
        uint32_t passes;
        size_t shadow, mirror, aa, water, quads;
    } cases[] = {
        {1, 0, 3, 0, 1, 0, 0, 1},   // reflection overlay at entry 18, no water
        {2, 0, 3, 0, 1, 0, 2, 0},   // water at entry 18 and once more after the walk
        {2, 0, 21, 1, 1, 0, 0, 1},  // above the sea: mirrored pass, nothing at 18; the shadow mask
        {2, 1, 21, 1, 1, 1, 0, 2},  // the same into the anti-alias target, then its resolve
        {2, 0, 2, 0, 1, 0, 1, 0},   // under the sea: the water only after the walk
        {1, 0, 2, 0, 0, 0, 0, 0},   // waves need the high setting
        {0, 0, 3, 0, 0, 0, 0, 0},
        {2, 0, 4, 0, 0, 0, 0, 0},   // ANTI 0: pass 4 changes nothing
    };
    const int order[] = {7, 18, 0};
    for (const Case& c : cases) {
        settings(c.reflect, c.anti, 1);
        d3obj::set_mode(2, c.passes);
        d3obj::set_draw_order(order, 3);
        const size_t m = rd_->calls.size();
        d3obj::draw_all(c.passes, 0);
        const std::string at = std::to_string(c.reflect) + "/" + std::to_string(c.anti) + "/" + std::to_string(c.passes);
        EXPECT_EQ(count(m, shadow_clear), c.shadow) << at;
        EXPECT_EQ(count(m, reflect_clear), c.mirror) << at;
        EXPECT_EQ(count(m, aa_clear), c.aa) << at;
        EXPECT_EQ(count(m, water), c.water) << at;
        EXPECT_EQ(count(m, "DrawPrimitiveUP("), c.quads) << at;
        d3obj::end_mode();
        EXPECT_EQ(d3obj::rtset().reflect, nullptr);
    }
}

TEST_F(D3objPass, TargetsFollowTheSettingsAndReuseShowsTheLastFrame)
{
    settings(2, 1, 1);
    d3obj::set_mode(2, 1 | 4 | 16);
    const d3obj_rtset& rt = d3obj::rtset();
    ASSERT_NE(rt.aa[0], nullptr);
    ASSERT_NE(rt.reflect, nullptr);
    ASSERT_NE(rt.shadow, nullptr);
    EXPECT_NE(rt.shadow_cam, nullptr);
    EXPECT_NE(rt.water_vb, nullptr);
    EXPECT_EQ(rt.reflect->GetTextureWidth(), 256);
    EXPECT_EQ(rt.aa[0]->GetTextureWidth(), 1024);
    EXPECT_EQ(rt.shadow->GetTextureHeight(), 1024);
    d3obj::end_mode();
    settings(1, 0, 0);
    d3obj::set_mode(2, 1 | 4 | 16);
    EXPECT_EQ(d3obj::rtset().aa[0], nullptr);
    EXPECT_EQ(d3obj::rtset().shadow, nullptr);
    EXPECT_EQ(d3obj::rtset().water_vb, nullptr);  // the mesh comes only with the high setting
    EXPECT_NE(d3obj::rtset().reflect, nullptr);
    d3obj::end_mode();

    // With reuse the layers are left out and the previous anti-alias frame is drawn again.
    settings(0, 1, 0);
    d3obj::set_mode(2, 4);
    const int order[] = {7, 0};
    d3obj::set_draw_order(order, 2);
    d3obj* o = new d3obj(7, D3OBJ_PRM_PLANE, nullptr, 1, 0, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1,
                         0, 0);
    o->set_matrix(at(0, 0, 0));
    for (int reuse : {0, 1}) {
        const size_t m = rd_->calls.size();
        d3obj::draw_all(4, reuse);
        EXPECT_EQ(count(m, "DrawPrimitiveUP("), reuse ? 1u : 2u) << reuse;
        EXPECT_EQ(count(m, "Clear(0,3,0x00000000,1,0)"), reuse ? 0u : 1u) << reuse;
    }
    delete o;
}

TEST_F(D3objPass, OddLayersWriteDepthUnlessTheObjectAsks)
{
    const int order[] = {8, 9, 0};
    d3obj::set_draw_order(order, 3);
    struct Case {
        int layer;
        uint32_t flags;
        uint32_t zwrite;
    } cases[] = {{8, 0, 0}, {9, 0, 1}, {8, D3F_DEPTH_WRITE, 1}};
    for (const Case& c : cases) {
        d3obj* o = new d3obj(c.layer, D3OBJ_PRM_PLANE, nullptr, 1, 0, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 1, 1,
                             1, 1, 1, c.flags, 0);
        o->set_matrix(at(0, 0, 0));
        const size_t m = rd_->calls.size();
        d3obj::draw_all(0, 0);
        // The last depth-write switch before the object's quad.
        std::string last;
        for (size_t i = m; i < rd_->calls.size(); ++i) {
            if (rd_->calls[i].rfind("SetRenderState(14,", 0) == 0) last = rd_->calls[i];
            if (rd_->calls[i].rfind("DrawPrimitiveUP(", 0) == 0) break;
        }
        EXPECT_EQ(last, "SetRenderState(14," + std::to_string(c.zwrite) + ")") << c.layer << " " << c.flags;
        delete o;
    }
}
