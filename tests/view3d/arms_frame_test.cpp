// Weapon models and ground scenes of the sample data drawn on the OpenGL device and read back:
// where their pixels fall, by regions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/config.h"
#include "engine/main_wnd.h"
#include "tests/view3d/d3obj_fixture.h"
#include "battle/btl.h"
#include "tests/support/ship_world.h"
#include "view3d/arms_view.h"
#include "view3d/d3ground.h"
#include "view3d/d3obj.h"

namespace {

// Has three different colour channels, so a grey, black or white pixel can't pass for background.
constexpr uint32_t kBg = 0xFF203040u;

// Pixels of [x0, x1) x [y0, y1) that differ from the background.
int changed(const std::vector<uint32_t>& px, int w, int x0, int y0, int x1, int y1)
{
    // The top byte is masked off on both sides of the comparison, so a difference in alpha alone
    // does not count as a changed pixel.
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
        // The preview refuses rectangles that reach the screen's edge, so the screen size has to
        // match the picture that is read back.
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
    } models[] = {{WEAPON_SHIP, 1},   {WEAPON_SHIP, 104}, {WEAPON_AIRCRAFT, 1}, {WEAPON_SUB, 1},
                  {WEAPON_SUB_MOORED, 101}, {WEAPON_LAND, 3}, {WEAPON_BOMB, 3}};
    // The rectangle covers columns 60 to 195 and rows 24 to 103. A model must change more than 136
    // * 80 / 50 = 217 of its pixels.
    const int x = 60, y = 24, w = 136, h = 80;
    for (const auto& m : models) {
        // A new holder for each model, so that no model is left over from the row before. The
        // first draw loads it.
        arms_view* v = arms_view_make();
        const std::vector<uint32_t> px = preview(v, m.type, m.number, x, y, w, h);
        ASSERT_NE(v->model(), nullptr) << m.type << " " << m.number;
        const int inside = changed(px, kW, x, y, x + w, y + h);
        EXPECT_GT(inside, w * h / 50) << m.type << " " << m.number;
        // Changes in the whole picture less those inside the rectangle leave the ones outside it,
        // and there must be none.
        EXPECT_EQ(changed(px, kW, 0, 0, kW, kH) - inside, 0) << m.type << " " << m.number;
        arms_view_release(v);
    }
}

TEST_F(ArmsFrame, PreviewAfterReleaseAllDrawsAgain)
{
    arms_view* v = arms_view_make();
    const int before = changed(preview(v, WEAPON_SHIP, 1, 20, 20, 200, 90), kW, 20, 20, 220, 110);
    // Empties the holder but does not destroy it: v stays valid, and the next draw loads the model
    // again. The equal pixel counts show that nothing of its setup was lost.
    arms_view_release_all();
    EXPECT_EQ(v->model(), nullptr);
    const int after = changed(preview(v, WEAPON_SHIP, 1, 20, 20, 200, 90), kW, 20, 20, 220, 110);
    EXPECT_GT(before, 0);
    EXPECT_EQ(after, before);
    arms_view_release(v);
}

// Adds a world and the two sides of a battle: side 0 is a BU_FORM unit and side 1 is base 7, which
// the ground scene is built for.
class GroundFrame : public ArmsFrame {
protected:
    void SetUp() override
    {
        ArmsFrame::SetUp();
        world_ = new ship_world(0);
        g_config[CFG_SHADOW] = 0;
        for (int s = 0; s < 2; ++s) btl_get_side(s).clear();
        base& b = gm->bs[7];
        // Assigning through the reference copies the whole of base 3 into slot 7, its number
        // included, so the number has to be put right afterwards.
        b = gm->bs[3];
        b.no = 7;
        btl& s = btl_get_side(1);
        s.side = 1;
        s.unit_kind = BU_BASE;
        s.unit = &b;
        s.unit_no = 7;
        btl_get_side(0).unit_kind = BU_FORM;
    }
    void TearDown() override
    {
        // Side 1 holds a pointer to a base, so the sides are cleared before the world goes away.
        for (int s = 0; s < 2; ++s) btl_get_side(s).clear();
        delete world_;
        ArmsFrame::TearDown();
    }
    ship_world* world_ = nullptr;
};

TEST_F(GroundFrame, RaidSceneSeenFromAboveShowsItsRunwaysAtTheBattle)
{
    d3ground g(GROUND_AIR_RAID, 1);
    g.set_view(0);
    g.update(31.0f);   // brought to the battle: the airfield's area about the origin
    ASSERT_TRUE(g.placed);
    d3obj::set_perspective(1.2f, float(kW) / float(kH), 10.0f, 20000.0f);
    // The camera stands 3000 above the origin and 1500 back along z, looking down at the origin,
    // so smaller z is nearer to it.
    d3obj::look_at(0, 3000, -1500, 0, 0, 0);
    d3obj::set_light(nullptr);
    d3obj::set_light_level(1.0f);
    Begin(kBg);
    d3d_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    d3obj::set_fog(50000.0f, 100000.0f, 1, 1, 1, 1);   // the scene fogs: far off
    d3obj::draw(g.main, 0);
    const std::vector<uint32_t> px = End();
    // The nearer runway crosses the origin; grass lies well beside it.
    auto colour_at = [&](float x, float z) {
        // Finds where a ground point lands in the picture and reads its colour there. EXPECT does
        // not stop the test, so the clamps keep the index inside px even for a point that falls
        // off the picture.
        Vector3 s;
        d3obj::project(&s, Vector3{x, 3, z});
        const int sx = int(s.x), sy = int(s.y);
        EXPECT_TRUE(sx >= 0 && sx < kW && sy >= 0 && sy < kH) << x << " " << z;
        return px[size_t(std::clamp(sy, 0, kH - 1)) * kW + size_t(std::clamp(sx, 0, kW - 1))];
    };
    const uint32_t runway = colour_at(0, 0), grass = colour_at(0, 1500);
    // The pixels are packed with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
    const int rr = int(runway >> 16 & 255), rg = int(runway >> 8 & 255), rb = int(runway & 255);
    const int gr = int(grass >> 16 & 255), gg = int(grass >> 8 & 255), gb = int(grass & 255);
    EXPECT_NE(runway & 0xFFFFFFu, kBg & 0xFFFFFFu);
    EXPECT_NE(grass & 0xFFFFFFu, kBg & 0xFFFFFFu);
    // Grey means channels close together: 100, 104, 98 gives 4 + 6 = 10 and passes, while a tint
    // of 12 or more in sum fails.
    EXPECT_LT(std::abs(rr - rg) + std::abs(rg - rb), 12) << std::hex << runway;   // grey
    EXPECT_GT(gg, gr + 12) << std::hex << grass;                                  // green
    EXPECT_GT(gg, gb + 12) << std::hex << grass;
    EXPECT_GT(rr + rg + rb, gr + gg + gb) << "the runway is the lighter";
}

// A battleship seen from above: its turrets turn with "lbomb", and "break1" takes the whole ship
// down, turrets and all.
TEST_F(ArmsFrame, ShipMotionsMoveTheirLayers)
{
    g_config[CFG_SHADOW] = 0;
    d3obj* ship = arms_load(WEAPON_SHIP, 17, 1.0f, D3F_FULL_BRIGHT);
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(ship->model, nullptr);
    ship->clear_flags(0x3u);
    ship->set_matrix(at(0, 0, 0));
    d3obj::set_perspective(1.0f, float(kW) / float(kH), 1.0f, 1000.0f);
    // Draws the ship alone at the current clock and camera. The depth buffer is cleared each time,
    // or the depths of the last picture would hide parts of this one.
    auto frame = [&]() {
        Begin(kBg);
        d3d_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        dev_->SetRenderState(D3DRS_ZENABLE, 1);
        d3obj::draw(ship, 0);
        return End();
    };
    // The offset of 0.01 keeps the line of sight from being exactly vertical, where an up vector
    // along y could not fix which way the picture is turned.
    d3obj::look_at(0.01f, 90, 0, 0, 0, 0);   // from above, bow to the side of the picture
    const std::vector<uint32_t> rest = frame();
    ASSERT_GT(changed(rest, kW, 0, 0, kW, kH), 200);
    ship->set_motion("lbomb", 0, 0.0f, -1);
    // Motions follow the shared d3obj clock, so the test moves it on by hand between two pictures
    // instead of waiting.
    d3obj::add_time(2.0f);
    const std::vector<uint32_t> turned = frame();
    int moved = 0;
    for (size_t i = 0; i < rest.size(); ++i) moved += rest[i] != turned[i];
    // The two bounds work together: more than 20 pixels must differ, so something turned, but
    // fewer than half of the ship's own pixels, so the hull stayed where it was.
    EXPECT_GT(moved, 20) << "the turrets did not turn";
    EXPECT_LT(moved, changed(rest, kW, 0, 0, kW, kH) / 2) << "more than the turrets moved";
    // Sinking, seen from beside: the hull goes below where it floated.
    ship->set_motion(nullptr, 0, 0.0f, 0);
    d3obj::look_at(-120, 0, 0.01f, 0, 0, 0);
    const std::vector<uint32_t> afloat = frame();
    ship->set_motion("break1", 0, 0.0f, -1);
    d3obj::add_time(11.0f);
    const std::vector<uint32_t> sinking = frame();
    // Gives the lowest row with any ship pixel, or -1 for an empty picture. Rows count downwards,
    // so a larger result means lower on the screen, and a ship that had vanished would fail the
    // check.
    auto lowest = [&](const std::vector<uint32_t>& px) {
        for (int y = kH - 1; y >= 0; --y)
            if (changed(px, kW, 0, y, kW, y + 1)) return y;
        return -1;
    };
    EXPECT_GT(lowest(sinking), lowest(afloat) + 3);
    delete ship;
}
