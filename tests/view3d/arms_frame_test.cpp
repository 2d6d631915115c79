// Weapon models and ground scenes of the sample data drawn on the OpenGL device and read back:
// where their pixels fall, by regions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/config.h"
#include "engine/main_wnd.h"
#include "tests/view3d/d3obj_fixture.h"
#include "view3d/arms_view.h"
#include "view3d/d3obj.h"

namespace {

constexpr uint32_t kBg = 0xFF203040u;

// Pixels of [x0, x1) x [y0, y1) that differ from the background.
int changed(const std::vector<uint32_t>& px, int w, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += (px[size_t(y) * w + x] & 0xFFFFFFu) != (kBg & 0xFFFFFFu);
    return n;
}

}  // namespace

class ArmsFrame : public D3objGl {
protected:
    void SetUp() override
    {
        D3objGl::SetUp();
        SetScreenWidth(kW);
        SetScreenHeight(kH);
        g_config[CFG_BUMP] = 0;
    }
    // One frame with the preview of the model in the rectangle.
    std::vector<uint32_t> preview(arms_view* v, int type, int number, int x, int y, int w, int h)
    {
        Begin(kBg);
        v->draw(type, number, x, y, w, h);
        return End();
    }
};

TEST_F(ArmsFrame, PreviewDrawsTheModelInsideItsRectangleOnly)
{
    const struct {
        int type, number;
    } models[] = {{WEAPON_SHIP, 1}, {WEAPON_SHIP, 104}, {WEAPON_AIRCRAFT, 1}, {WEAPON_SUB, 1}};
    const int x = 60, y = 24, w = 136, h = 80;
    for (const auto& m : models) {
        arms_view* v = arms_view_make();
        const std::vector<uint32_t> px = preview(v, m.type, m.number, x, y, w, h);
        ASSERT_NE(v->model(), nullptr) << m.type << " " << m.number;
        const int inside = changed(px, kW, x, y, x + w, y + h);
        EXPECT_GT(inside, w * h / 50) << m.type << " " << m.number;
        EXPECT_EQ(changed(px, kW, 0, 0, kW, kH) - inside, 0) << m.type << " " << m.number;
        arms_view_release(v);
    }
}

TEST_F(ArmsFrame, PreviewAfterReleaseAllDrawsAgain)
{
    arms_view* v = arms_view_make();
    const int before = changed(preview(v, WEAPON_SHIP, 1, 20, 20, 200, 90), kW, 20, 20, 220, 110);
    arms_view_release_all();
    EXPECT_EQ(v->model(), nullptr);
    const int after = changed(preview(v, WEAPON_SHIP, 1, 20, 20, 200, 90), kW, 20, 20, 220, 110);
    EXPECT_GT(before, 0);
    EXPECT_EQ(after, before);
    arms_view_release(v);
}
