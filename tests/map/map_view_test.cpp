// Display modes, the screen/world conversion and the scroll clamps, the map's input sprite.
#include <cmath>

#include "map/landmap.h"
#include "tests/map/map_fixture.h"

namespace {

using MapView = MapTest;

// Checks the numbers the map keeps in g_map and the sprites it owns, against an 800 x 600 view.
// map_set_disp_mode picks the scale and the world distances above and below the centre; map_scroll
// clamps and truncates a wanted centre and copies it to the game record; the conversions work from
// those values. map_init and map_show(1) create the sprites, while map_uninit and map_show(0)
// remove them. Several tests switch a global or a record field first and then call map_init or
// map_redraw to make it take effect.
TEST_F(MapView, ModeConstantsFollowTheTable)
{
    struct Row {
        int mode;
        float sx, sy, above, below;  // at 800 x 600
    };
    // The near and far 3D views have fixed constants of their own.
    const Row rows[] = {
        {0, 6.5001016f, 6.5005417f, 600 * 6.5005417f / 2, 600 * 6.5005417f / 2},
        {1, 13.002845f, 13.001083f, 600 * 13.001083f / 2, 600 * 13.001083f / 2},
        {2, 2, 2, 1800, 327},
        {3, 6, 3.2f, 3600, 1962},
        {4, 3.2500508f, 3.2502708f, 600 * 3.2502708f / 2, 600 * 3.2502708f / 2},
        {5, 6.5001016f, 6.5005417f, 600 * 6.5005417f / 2, 600 * 6.5005417f / 2},
    };
    for (const Row& r : rows) {
        map_set_disp_mode(r.mode);
        // The scales are plain constants and compare exactly; above and below may be computed, so
        // they get a float tolerance. Mode 0 reaches 600 x 6.5005417 / 2 = 1950.16 units either
        // way, while modes 2 and 3 look further up than down.
        EXPECT_EQ(g_map.sx, r.sx) << r.mode;
        EXPECT_EQ(g_map.sy, r.sy) << r.mode;
        EXPECT_FLOAT_EQ(g_map.above, r.above) << r.mode;
        EXPECT_FLOAT_EQ(g_map.below, r.below) << r.mode;
        EXPECT_EQ(gm->h.map_disp_mode, r.mode);
        EXPECT_EQ(g_map.disp_mode, r.mode);
        EXPECT_EQ(map_drawn_mode(), r.mode);
        EXPECT_EQ(map_is_3d(), r.mode == 2 || r.mode == 3);
    }
    // A negative mode only asks; an unknown one is stored and changes nothing else.
    EXPECT_EQ(map_set_disp_mode(-1), 5);
    map_set_disp_mode(0);
    // The return value is the mode before the call: 0 here, although disp_mode becomes 9, and 5
    // for the query above, the last row of the table.
    EXPECT_EQ(map_set_disp_mode(9), 0);
    EXPECT_EQ(g_map.disp_mode, 9);
    EXPECT_EQ(g_map.sx, 6.5001016f);
}

TEST_F(MapView, ConversionFormulasAndRoundTrip)
{
    map_init();
    map_scroll(10000, 5000, 0, 0);
    const float sx = g_map.sx, sy = g_map.sy;
    float x = 10000, y = 5000;
    map_world2scr(&x, &y);
    EXPECT_FLOAT_EQ(x, 400);  // the centre lies in the middle of the view
    EXPECT_FLOAT_EQ(y, 300);
    x = 12000, y = 4000;
    map_world2scr(&x, &y);
    // The left edge is 10000 - 2600.04 = 7399.96, so world x 12000 lands near screen x 707.7;
    // world y 4000 lands near 146.2 in the same way.
    EXPECT_FLOAT_EQ(x, (12000 - (10000 - 800 * sx / 2)) / sx);
    EXPECT_FLOAT_EQ(y, (4000 - (5000 - g_map.above)) / sy);
    map_scr2world(&x, &y);
    EXPECT_NEAR(x, 12000, 0.01);
    EXPECT_NEAR(y, 4000, 0.01);
    // Either pointer may be null.
    float only = 100;
    map_scr2world(&only, nullptr);
    EXPECT_FLOAT_EQ(only, 10000 - 400 * sx + 100 * sx);
    // A margin moves the view.
    set_screen_margin(10);
    map_set_disp_mode(0);
    x = 0, y = 0;
    // Screen point (0, 0) lies outside the view once the margin is 10, yet the two conversions
    // must still undo each other there.
    map_scr2world(&x, &y);
    float back_x = x, back_y = y;
    map_world2scr(&back_x, &back_y);
    EXPECT_NEAR(back_x, 0, 0.01);
    EXPECT_NEAR(back_y, 0, 0.01);
    map_rect v = map_view_rect();
    EXPECT_EQ(v.l, 10);
    // The margin comes off both sides: 800 - 2 x 10 = 780 wide, and the bottom edge at 600 - 10.
    EXPECT_EQ(v.w, 780);
    EXPECT_EQ(v.b, 590);
}

TEST_F(MapView, ScrollClampsByModeVariantAndScreen)
{
    struct Row {
        int screen, mode, variant;
    };
    std::vector<Row> rows;
    for (int screen : {0, 1})
        for (int mode : {0, 1, 4})
            for (int variant : {0, 1, 2, 3}) rows.push_back({screen, mode, variant});
    for (const Row& r : rows) {
        // Screen, margin, variant and mode all go in before the view rectangle is read, since the
        // expected limits are built from its width and the mode's scale.
        g_config[CFG_SCREEN] = r.screen;
        set_screen_margin(0);
        gm->h.scn_mode = uint8_t(r.variant);
        gm->h.map_disp_mode = r.mode;
        map_set_disp_mode(r.mode);
        const map_rect v = map_view_rect();
        // Half the view's width in world units: the centre stays this far from either end, so the
        // view never shows past it. Variants 0 and 1 end at x 22000, variant 2 runs from 16000 to
        // 32000, variant 3 over the whole width. In mode 0 at 800 pixels that allows 2600 to 19399
        // for variant 0 and 18600 to 29399 for variant 2.
        const float h = v.w * g_map.sx / 2;
        float lo = h, hi = 32000 - h;
        if (r.variant == 2) lo = h + 16000;
        if (r.variant != 2 && r.variant != 3) hi = 22000 - h;
        const std::string what = "screen " + std::to_string(r.screen) + " mode " + std::to_string(r.mode) +
                                 " variant " + std::to_string(r.variant);
        // Requests far outside the world hit the x and y limits at once, first the lower pair,
        // then the upper.
        map_scroll(-50000, -50000, 0, 0);
        EXPECT_EQ(g_map.cx, std::trunc(lo)) << what;
        EXPECT_EQ(g_map.cy, std::trunc(g_map.above)) << what;
        map_scroll(90000, 90000, 0, 0);
        EXPECT_EQ(g_map.cx, std::trunc(hi)) << what;
        EXPECT_EQ(g_map.cy, std::trunc(12000 - g_map.below)) << what;
        // The saved position is the clamped centre, not the one asked for.
        EXPECT_EQ(gm->h.scroll_x, g_map.cx) << what;
        EXPECT_EQ(gm->h.scroll_y, g_map.cy) << what;
    }
}

TEST_F(MapView, EdgeCasesOfTheClamps)
{
    map_set_disp_mode(0);
    // Variant 0 at 800 x 600: 22000 - 400 x 6.5001016, a whole number after truncation.
    map_scroll(30000, 6000, 0, 0);
    EXPECT_EQ(g_map.cx, 19399);
    // Offsets are screen pixels.
    map_scroll(10000, 6000, 10, -10);
    // 10 pixels are 65.001 units, so x becomes 10065; y becomes 5934.99, which truncation makes
    // 5934, not 5935.
    EXPECT_EQ(g_map.cx, std::trunc(10000 + 10 * 6.5001016f));
    EXPECT_EQ(g_map.cy, std::trunc(6000 - 10 * 6.5005417f));
    // Developer mode keeps only the clamps at 0.
    g_developer_mode = 1;
    map_scroll(-100, -100, 0, 0);
    EXPECT_EQ(g_map.cx, 0);
    EXPECT_EQ(g_map.cy, 0);
    // Without developer mode x would stop at 19399; here only the fraction is dropped.
    map_scroll(31990.7f, 11999.9f, 0, 0);
    EXPECT_EQ(g_map.cx, 31990);
    EXPECT_EQ(g_map.cy, 11999);
}

TEST_F(MapView, RectVisibleIsStrictAndTakesNegativeSizes)
{
    // The arguments are x, y, width, height. From -10, a size of 11 reaches one pixel into the
    // view, and a size of 10 ends exactly on its edge, which does not count.
    EXPECT_TRUE(map_rect_visible(-10, -10, 11, 11));
    EXPECT_FALSE(map_rect_visible(-10, -10, 10, 10));   // touches the corner only
    EXPECT_FALSE(map_rect_visible(800, 0, 10, 10));
    // A negative width extends to the left: 810 - 11 = 799 is the last visible column, while 810 -
    // 10 = 800 is just outside.
    EXPECT_TRUE(map_rect_visible(810, 10, -11, 5));
    EXPECT_FALSE(map_rect_visible(810, 10, -10, 5));
    EXPECT_TRUE(map_rect_visible(10, 610, 5, -11));
}

TEST_F(MapView, InitStartsAtTheCentreOrTheSavedPosition)
{
    map_init();
    // With no saved position the map opens in the middle of the 32000 x 12000 world.
    EXPECT_EQ(g_map.cx, 16000);
    EXPECT_EQ(g_map.cy, 6000);
    EXPECT_TRUE(g_map.inited);
    ASSERT_NE(g_map.input, nullptr);
    EXPECT_EQ(g_map.input->priority, 50);
    EXPECT_STREQ(g_map.input->get_text(), "[MAPINPUT]");
    EXPECT_NE(hqmap_panel, nullptr);
    map_uninit();
    EXPECT_EQ(g_map.input, nullptr);
    EXPECT_EQ(hqmap_panel, nullptr);
    EXPECT_EQ(spr::head(), nullptr) << "the map leaves no sprite behind";

    // A loaded game returns to its centre; one with only a y keeps x at the left clamp.
    gm->h.scroll_x = 12345;
    gm->h.scroll_y = 4321;
    map_init();
    EXPECT_EQ(g_map.cx, 12345);
    EXPECT_EQ(g_map.cy, 4321);
    map_uninit();
    // The y of 4321 is still in the record, so the position counts as saved and x 0 is clamped to
    // 2600 instead of giving way to the centre.
    gm->h.scroll_x = 0;
    map_init();
    EXPECT_EQ(g_map.cx, std::trunc(400 * 6.5001016f));
    EXPECT_EQ(g_map.cy, 4321);
}

TEST_F(MapView, ShowAndHideFreeEverything)
{
    add_base(0, 16000, 6000);
    map_init();
    EXPECT_NE(g_map_markers.bs[0].flag, nullptr);
    // map_show returns the state before the call, so hiding gives 1; the -1 further down only asks
    // and gets 0.
    EXPECT_EQ(map_show(0), 1);
    EXPECT_EQ(g_map.input, nullptr);
    EXPECT_EQ(g_map_markers.bs[0].flag, nullptr);
    EXPECT_EQ(g_map_tiles.tile[2][6], nullptr);
    EXPECT_EQ(map_show(-1), 0);
    map_show(1);
    EXPECT_NE(g_map.input, nullptr);
    EXPECT_NE(g_map_markers.bs[0].flag, nullptr);
    // The 3D modes keep the input sprite and drop the 2D layers; mode 5 has neither.
    map_set_disp_mode(2);
    map_redraw();
    EXPECT_NE(g_map.input, nullptr);
    EXPECT_EQ(g_map_markers.bs[0].flag, nullptr);
    // Setting mode 5 removes the input sprite by itself, with no map_redraw.
    map_set_disp_mode(5);
    EXPECT_EQ(g_map.input, nullptr);
}

TEST_F(MapView, RightDragAndArrowKeysScroll)
{
    map_init();
    map_scroll(10000, 6000, 0, 0);
    mouse(WM_RBUTTONDOWN, 400, 300, MK_RBUTTON);
    mouse(WM_MOUSEMOVE, 390, 310, MK_RBUTTON);
    // The map follows the cursor: 10 pixels left and 10 down move the centre right and up, to
    // (10065, 5934).
    EXPECT_EQ(g_map.cx, std::trunc(10000 + 10 * g_map.sx));
    EXPECT_EQ(g_map.cy, std::trunc(6000 - 10 * g_map.sy));
    // The release applies its own position, measured from where the button went down. Adding the
    // last 10 pixels to the truncated 5934 would end at 5999, so the exact 6000 shows that
    // rounding does not pile up during a drag.
    mouse(WM_RBUTTONUP, 380, 300, 0);
    EXPECT_EQ(g_map.cx, std::trunc(10000 + 20 * g_map.sx));
    EXPECT_EQ(g_map.cy, 6000);
    EXPECT_EQ(g_map.rdrag, 0);

    // A held arrow key scrolls one screen pixel a tick; releasing it stops at once.
    mouse(WM_MOUSEMOVE, 400, 300, 0);
    const float x0 = g_map.cx;
    spr_dispatch_msg(nullptr, WM_KEYDOWN, VK_RIGHT, 0);
    spr_dispatch_msg(nullptr, WM_TIMER, 666, 0);
    EXPECT_EQ(g_map.cx, std::trunc(x0 + g_map.sx));
    spr_dispatch_msg(nullptr, WM_TIMER, 666, 0);
    const float x2 = g_map.cx;
    // Every tick truncates anew: from 10130 the centre goes to 10136 and then 10142, where one
    // step of two pixels would give 10143.
    EXPECT_EQ(x2, std::trunc(std::trunc(x0 + g_map.sx) + g_map.sx));
    spr_dispatch_msg(nullptr, WM_KEYUP, VK_RIGHT, 0);
    spr_dispatch_msg(nullptr, WM_TIMER, 666, 0);
    EXPECT_EQ(g_map.cx, x2);
}

}  // namespace

namespace {

TEST_F(MapView, CentreCrossAndLandOverlayOfTheDeveloperPanel)
{
    add_base(5, 15000, 6000);
    // Has to be set before map_init, which creates the two bars of the cross.
    map_center_cross = 1;
    map_init();
    ASSERT_TRUE(g_map.cross[0] && g_map.cross[1]);
    EXPECT_EQ(g_map.cross[0]->priority, 70);
    EXPECT_EQ(g_map.cross[0]->w, 31);
    EXPECT_EQ(g_map.cross[1]->h, 31);
    EXPECT_NEAR(g_map.cross[0]->colors[0].a, 127 / 255.0f, 0.001);
    // Around a device reset the free-standing sprites go and come back.
    map_spr_release();
    EXPECT_EQ(g_map.cross[0], nullptr);
    map_spr_restore();
    EXPECT_NE(g_map.cross[0], nullptr);
    map_center_cross = 0;

    map_landmap_overlay = 1;
    // The map is already up, so the redraw is what picks up the overlay switch.
    map_redraw();
    ASSERT_TRUE(landmap_obj() && !landmap_obj()->empty()) << "the sample mask is built with the data";
    ASSERT_NE(g_map.overlay, nullptr);
    EXPECT_EQ(g_map.overlay->priority, 3);
    EXPECT_STREQ(g_map.overlay->image_path, "map/landmap.bmp");
    EXPECT_EQ(g_map.overlay->w, float(g_map.overlay->src.right - g_map.overlay->src.left) * 4) << "four times in mode 0";
    EXPECT_NEAR(g_map_markers.bs[5].flag->colors[0].a, 64 / 255.0f, 0.001) << "flags see-through";
    map_set_disp_mode(2);
    map_redraw();
    EXPECT_EQ(g_map.overlay, nullptr) << "the 3D map has no 2D overlay";
    map_set_disp_mode(5);
    map_redraw();
    EXPECT_EQ(g_map.overlay, nullptr) << "none without a map";
    // Both switches are globals that outlive the test; left on, they would change the sprites in
    // later ones.
    map_landmap_overlay = 0;
}

}  // namespace

namespace {

TEST_F(MapView, NewGameOpensInTheThreeDMode)
{
    delete gm;
    // A fresh record instead of an edited one, so the mode seen is what gmdata itself starts with.
    // It must be in place before map_init, which takes the mode from it.
    gm = new gmdata;  // a new game's record: display mode 2
    ASSERT_EQ(gm->h.map_disp_mode, 2);
    map_init();
    EXPECT_EQ(g_map.disp_mode, 2);
    EXPECT_TRUE(map_is_3d());
    EXPECT_EQ(g_map.sx, 2.0f);
    map_redraw();
    int tiles = 0;
    for (auto& row : g_map_tiles.tile)
        for (spr* t : row) tiles += t != nullptr;
    EXPECT_EQ(tiles, 0) << "no 2D map under the 3D one";
    // The HQ buttons show the mode chosen: 3D and near lit.
    EXPECT_TRUE(hqmap_button_lit(g_map.disp_mode, 1));
    EXPECT_TRUE(hqmap_button_lit(g_map.disp_mode, 2));
}

}  // namespace
