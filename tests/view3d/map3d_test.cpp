// The 3D strategic map on the OpenGL device of a 1024 x 768 window: conversions, the scene's
// tables, picking by injected clicks, the lifecycle and rendered frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "command/bfsel.h"
#include "data/unit_arrays.h"
#include "engine/c3d.h"
#include "engine/config.h"
#include "engine/d3d_init.h"
#include "engine/main_wnd.h"
#include "data/run_state.h"
#include "data/sighting.h"
#include "gmdata.h"
#include "map/landmap.h"
#include "map/map_marker.h"
#include "map/map_view.h"
#include "platform/d3d8_gl.h"
#include "platform/gl_test_window.h"
#include "turn/turn.h"
#include "ui/spr.h"
#include "view3d/d3obj.h"
#include "view3d/map3d.h"

namespace {

constexpr int W = 1024, H = 768;

// Each test gets its own window, device, game record and map state. The unit arrays and g_
// variables are global, so SetUp and TearDown reset them by hand to keep tests independent.
class Map3d : public ::testing::Test {
protected:
    // Order matters: the device needs the window, the object layer starts once the main device is
    // set, and map_init comes last, when gm and g_map are ready. A failed ASSERT here skips the
    // test body but TearDown still runs.
    void SetUp() override
    {
        g_config[CFG_SCREEN] = 0;
        g_config[CFG_WINMODE] = 2;
        g_config[CFG_3DWEAT] = 1;
        g_config[CFG_SHADOW] = 1;
        set_screen_margin(0);
        g_developer_mode = 0;
        map_input_enable = 1;
        SetGuiApp(1);
        hwnd_ = gl_test_window_create(W, H);
        ASSERT_NE(hwnd_, nullptr);
        ASSERT_EQ(InitDirectGraphics(), 0);
        dev_ = CreateDevice3D(hwnd_, W, H, make_device_flags(true, false, true), 0, 0);
        ASSERT_NE(dev_, nullptr);
        set_main_device(dev_);
        ASSERT_EQ(GetScreenWidth(), unsigned(W));
        d3obj::init();
        // Units left by an earlier test would add objects and spoil the exact layer counts and
        // pick results below.
        std::memset(static_cast<void*>(tf_data), 0, sizeof tf_data);
        std::memset(static_cast<void*>(sf_data), 0, sizeof sf_data);
        std::memset(static_cast<void*>(af_data), 0, sizeof af_data);
        // Nothing is found yet, whatever game an earlier test loaded.
        std::memset(tf_sight_w, 0, sizeof tf_sight_w);
        std::memset(sf_sight_w, 0, sizeof sf_sight_w);
        std::memset(af_sight_w, 0, sizeof af_sight_w);
        gm = new gmdata;
        gm->h.map_disp_mode = 0;
        std::memcpy(gm->h.option, gm_option_default, sizeof gm->h.option);
        // Must follow the memcpy, which would put the default back.
        gm->h.option[10] = 0;  // every unit counts as found
        gm->h.weat_disp = 0;
        gm->h.srch_disp = 0;
        gm->h.name_mode = 0;
        gm->h.scn_mode = 0;
        for (auto& b : gm->bs) b.scn_mask = 0;  // no base takes part unless a test adds it
        g_map = map_view_st{};
        g_developer_mode = 1;  // scrolls are not clamped to the variant's part of the map
        map_init();
    }
    // Takes things down from the top: windows and map first, then sprites and 3D objects while the
    // device still exists, and the device and its window last.
    void TearDown() override
    {
        bfsel_close();
        map_uninit();
        // The loop after this relies on each delete taking the sprite off the head of the list.
        spr::clear_capture_all();
        while (spr* s = spr::head()) delete s;
        d3obj::uninit();
        delete gm;
        gm = nullptr;
        g_map = map_view_st{};
        g_developer_mode = 0;
        g_spr_input = spr_input{};
        // Cleared before the release so that the global does not keep pointing at a released
        // device. dev_ is null when SetUp stopped early.
        set_main_device(nullptr);
        if (dev_) dev_->Release();
        UninitDirectGraphics();
        gl_test_window_destroy(hwnd_);
    }
    // Returns a pointer into gm->bs, valid until TearDown deletes gm. The record is wiped first,
    // so the fields whose idle value is not zero (neigh, srch) have to be filled in afterwards.
    // Nothing appears on the map until the next tick.
    static base* add_base(int no, int x, int y, int army = 0, int kind = 0)
    {
        base* b = &gm->bs[no];
        std::memset(static_cast<void*>(b), 0, sizeof *b);
        std::snprintf(b->name, sizeof b->name, "B%d", no);
        b->x = int16_t(x);
        b->y = int16_t(y);
        b->army = uint8_t(army);
        b->kind = uint8_t(kind);
        b->scn_mask = 7;
        for (auto& n : b->neigh) n = 255;
        for (auto& s : b->srch) s.state = -1;
        b->no = no;
        return b;
    }
    // Unlike add_base this does not wipe the record; it relies on SetUp having cleared tf_data. A
    // port of -1 means not anchored, and a test that wants an anchored fleet sets the port on the
    // returned pointer.
    static tf* add_tf(int side, int no, int x, int y)
    {
        tf* t = &tf_data[side][no];
        t->use = 1;
        t->x = int16_t(x);
        t->y = int16_t(y);
        t->port = -1;
        std::snprintf(t->name, sizeof t->name, "TF%d", no);
        for (auto& r : t->route) r = route_pt{-1, -1};
        for (auto& s : t->srch) s.state = -1;
        return t;
    }
    // Mode 2 or 3 at a scroll position, brought up to date by one tick.
    void view(int mode, float x, float y)
    {
        map_set_disp_mode(mode);
        map_scroll(x, y, 0, 0);
        tick();
    }
    // Tests change the game data directly, so a tick must follow before they look at layers, picks
    // or frames.
    static void tick() { map3d_event(12, 0, 0); }
    // Gives the pixel position, unrounded, of a map point raised by lift, which is in 3D units and
    // not map units. The result holds only for the current mode and scroll, so view() or
    // map_scroll() has to come first.
    static Vector3 screen(float wx, float wy, float lift = 0)
    {
        Vector3 p{0, lift, 0}, s;
        map3d_to_3d(&p.x, &p.z, wx, wy);
        d3obj::project(&s, p);
        return s;
    }
    // Sends the move before the button, as a real mouse would, and releases at the same point so
    // that it counts as a click and not a drag.
    static void click(int x, int y)
    {
        spr_dispatch_msg(nullptr, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        spr_dispatch_msg(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        spr_dispatch_msg(nullptr, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    // Returns the picture as rows of W pixels, so point (x, y) is at y * W + x. The map must be
    // built already: map3d_draw returns 0 otherwise and the check fails.
    std::vector<uint32_t> frame()
    {
        IDirect3DDevice8* d = dev_->GetDevice();
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        d->BeginScene();
        EXPECT_EQ(map3d_draw(), 1);
        d->EndScene();
        std::vector<uint32_t> px(size_t(W) * H);
        EXPECT_EQ(d3d8_gl_read_back(d, 0, 0, W, H, px.data()), D3D_OK);
        return px;
    }
    // Pixels are 0xAARRGGBB: shift 16 is red, 8 green and 0 blue. lum is the plain sum of the
    // three, 0 to 765, with no weighting.
    static int channel(uint32_t c, int shift) { return int(c >> shift & 0xff); }
    static int lum(uint32_t c) { return channel(c, 16) + channel(c, 8) + channel(c, 0); }
    HWND hwnd_ = nullptr;
    C3D* dev_ = nullptr;
};

TEST_F(Map3d, WorldPointsRoundTripThroughTheGroundRay)
{
    map_set_disp_mode(2);
    map_scroll(16000, 6000, 0, 0);
    float x3, z3;
    // The scroll position is the origin of the 3D ground, so the point scrolled to maps to (0, 0).
    map3d_to_3d(&x3, &z3, 16000, 6000);
    EXPECT_FLOAT_EQ(x3, 0);
    EXPECT_FLOAT_EQ(z3, 0);
    // One 3D unit is 832.18208 map units. The x axis is mirrored (16832.18208 gives -1) while z
    // grows with map y (6832.18208 gives +1). Either output pointer may be null.
    map3d_to_3d(&x3, nullptr, 16832.18208f, 6000);
    EXPECT_NEAR(x3, -1.0f, 1e-5);
    map3d_to_3d(nullptr, &z3, 16000, 6832.18208f);
    EXPECT_NEAR(z3, 1.0f, 1e-5);
    float mx, my;
    map3d_screen_to_map(W / 2, H / 2, &mx, &my);
    EXPECT_NEAR(mx, 16000, 1) << "the target lies on the ground under the screen centre";
    EXPECT_NEAR(my, 6000, 1);

    struct Case {
        int mode;
        float sx, sy, wx, wy;
    };
    const Case cases[] = {
        {2, 16000, 6000, 16100, 6050}, {2, 16000, 6000, 15700, 6200}, {2, 9000, 3000, 9300, 2900},
        {2, 9000, 3000, 8800, 3250},   {3, 16000, 6000, 17500, 6900}, {3, 16000, 6000, 14000, 5500},
        {3, 25000, 9000, 26000, 10500},
    };
    for (const Case& c : cases) {
        map_set_disp_mode(c.mode);
        map_scroll(c.sx, c.sy, 0, 0);
        const Vector3 s = screen(c.wx, c.wy);
        // Every case has to land inside the window, since the way back starts from a pixel the
        // mouse could be on.
        ASSERT_TRUE(s.x > 0 && s.x < W && s.y > 0 && s.y < H) << c.wx << "," << c.wy;
        // Rounding to a whole pixel loses up to half a pixel, so the point comes back only to
        // within the world size of a pixel, which is larger in the far view.
        map3d_screen_to_map(int(std::lround(s.x)), int(std::lround(s.y)), &mx, &my);
        const float px = c.mode == 2 ? 3.0f : 8.0f;  // world units a pixel, at most, in these views
        EXPECT_NEAR(mx, c.wx, px) << c.mode << " " << c.wx;
        EXPECT_NEAR(my, c.wy, px) << c.mode << " " << c.wy;
    }
}

TEST_F(Map3d, FadeTileLevelAndSelectionWidthFollowTheirFormulas)
{
    map_set_disp_mode(2);  // L = 6
    // With L the view's length, the expected values fit min(1, (1 - d/L) * f / (1 - f)). For d =
    // 5, f = 0.75 and L = 6 that is 1/6 * 3 = 0.5; for d = 3 it is 1.5, held at 1. At f = 1 there
    // is no slope: full up to L, then 0.
    EXPECT_FLOAT_EQ(map3d_fade(3.0f, 0.75f), 1.0f);
    EXPECT_FLOAT_EQ(map3d_fade(5.0f, 0.75f), 0.5f);
    EXPECT_FLOAT_EQ(map3d_fade(3.0f, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(map3d_fade(5.99f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(map3d_fade(6.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(map3d_fade(7.0f, 0.75f), 0.0f);
    map_set_disp_mode(3);  // L = 11
    EXPECT_FLOAT_EQ(map3d_fade(5.5f, 0.5f), 0.5f);

    // The first argument is the view index, 0 for mode 2 and 1 for mode 3. A higher level is a
    // finer picture and is used closer to the eye, so the level falls as distance grows.
    EXPECT_EQ(map3d_tile_level(1, 9.99f), 1) << "mag";
    EXPECT_EQ(map3d_tile_level(1, 10.0f), 0) << "map";
    EXPECT_EQ(map3d_tile_level(0, 2.49f), 2) << "mag2";
    EXPECT_EQ(map3d_tile_level(0, 8.9f), 1);

    std::vector<float> widths;
    for (int t = 0; t < 60; ++t) {
        const float w = map3d_select_width(t);
        // Widths between 0 and 6 do not occur: the marker is either clearly wide or gone. The sign
        // turns over half the cycle, from 16 at tick 0 through 0 at 15 to -16 at 30.
        EXPECT_TRUE(std::fabs(w) >= 6 || w == 0) << t << ": " << w;
        widths.push_back(w);
    }
    EXPECT_FLOAT_EQ(widths[0], 16);
    EXPECT_FLOAT_EQ(widths[30], -16);
    EXPECT_FLOAT_EQ(widths[15], 0);
}

TEST_F(Map3d, SceneTablesFollowViewVariantAndWeatherSwitch)
{
    // Gives neighbouring cells different values: cell 10 gets (10 % 9) << 3 | 1 = 9.
    for (int i = 0; i < WEAT_MAP_N; ++i) gm->weat_map[i] = int16_t(((i % 9) << 3) | 1);
    struct Case {
        int mode, variant, weather;
        int dark;  // cells of the mask
    };
    // The dark counts come from a grid of 16 columns by 6 rows, each cell 2000 wide. Variant 2
    // darkens x below 16000, 8 columns * 6 = 48; variants 0 and 1 darken x from 22000 on, columns
    // 11 to 15, 5 * 6 = 30; variant 3 darkens nothing.
    const Case cases[] = {
        {2, 2, 0, 48}, {2, 3, 0, 0}, {2, 0, 0, 30}, {2, 2, 1, 48}, {2, 3, 1, 0}, {2, 1, 1, 30},
        {3, 2, 0, 48}, {3, 3, 0, 0}, {3, 0, 0, 30}, {3, 2, 1, 48}, {3, 3, 1, 0}, {3, 1, 1, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " variant " << c.variant << " weather " << c.weather);
        gm->h.scn_mode = uint8_t(c.variant);
        gm->h.weat_disp = c.weather;
        view(c.mode, 20000, 6000);
        int mask = 0, squares = 0, icons = 0;
        // Layer 14 holds three sorts of object, told apart here by looks alone: black is a mask
        // cell, and of the rest scale 1 is a weather square and any other scale its icon.
        for (d3obj* o = d3obj::layer_head(14); o; o = o->next) {
            ColorF col;
            o->get_color(&col);
            if (col.r == 0 && col.g == 0 && col.b == 0) {
                ++mask;
                EXPECT_FLOAT_EQ(col.a, 0.9f);
                continue;
            }
            (o->get_scale() == 1.0f ? squares : icons)++;
        }
        EXPECT_EQ(mask, c.dark);
        EXPECT_EQ(squares, icons);
        // Weather is drawn in one of two ways: as objects in layer 2 in the near view, or as
        // square and icon pairs in layer 14 in the far view. Never both, and neither when the
        // switch is off.
        const int near_weather = d3obj::layer_count(2);
        if (!c.weather) {
            EXPECT_EQ(near_weather + squares, 0);
        } else if (c.mode == 2) {
            EXPECT_GT(near_weather, 0);
            EXPECT_EQ(squares, 0);
        } else {
            EXPECT_GT(squares, 0);
            EXPECT_EQ(near_weather, 0);
        }
        // Weather shows only where the map is not dark.
        for (d3obj* o = d3obj::layer_head(2); o; o = o->next) {
            // The user pointer of a weather object points into gm->weat_map, so the difference is
            // its cell number. Cell 27 is column 27 % 16 = 11, x = 22000, the first dark column of
            // variants 0 and 1.
            const auto cell = static_cast<const int16_t*>(o->get_user()) - gm->weat_map;
            ASSERT_TRUE(cell >= 0 && cell < WEAT_MAP_N);
            const int x = int(cell % 16) * 2000;
            EXPECT_FALSE(c.variant == 2 ? x < 16000 : c.variant == 3 ? false : x >= 22000) << cell;
        }
        // Tiles: every one kept shows the picture of its level.
        int tiles = 0;
        // The grid has 8 * 20 = 160 tiles. A dropped tile has no name, so only kept ones are
        // counted and compared with layer 1.
        for (int r = 0; r < 8; ++r)
            for (int col = 0; col < 20; ++col) {
                int level = -1;
                if (const char* name = map3d_tile_name(r, col, &level)) {
                    ++tiles;
                    char want[32];
                    static const char* const pat[3] = {"map/map_%02d%02d.bmp", "map/mag_%02d%02d.bmp",
                                                       "map/mag2_%02d%02d.bmp"};
                    std::snprintf(want, sizeof want, pat[level], r, col);
                    EXPECT_STREQ(name, want);
                    // The near view uses only mag and mag2, the far view only map and mag.
                    EXPECT_TRUE(c.mode == 2 ? level >= 1 : level <= 1);
                }
            }
        EXPECT_GT(tiles, 0);
        EXPECT_LT(tiles, 160) << "tiles beyond 1.5 L are dropped";
        EXPECT_EQ(d3obj::layer_count(1), tiles);
        EXPECT_EQ(d3obj::layer_count(5), 1) << "the relief, drawn after the tiles";
    }
}

TEST_F(Map3d, ClicksOpenTheBaseTheListOrNothing)
{
    base* b = add_base(3, 16000, 6000);
    view(2, 16000, 6000);
    ASSERT_EQ(d3obj::layer_count(6), 3) << "flag, shadow and marker";
    // The flag stands above the point: click on its cloth.
    const Vector3 s = screen(16000 + 0.043f / MAP3D_K, 6000, 0.05f);
    int n = 0;
    // The caller owns the array that map3d_pick_all returns; here only the count matters.
    delete[] map3d_pick_all(int(s.x), int(s.y), &n);
    EXPECT_EQ(n, 1);
    click(int(s.x), int(s.y));
    EXPECT_EQ(g_map.sel_rec, b) << "flag and marker of one base count once";
    EXPECT_EQ(g_map.sel_kind, int(MU_BS));
    // -1 means that no choice list is open. A single hit selects the base directly.
    EXPECT_EQ(bfsel_get_result(), -1);
    // Closes the base window and drops the selection, so that the empty-ground click below starts
    // from nothing and a null record proves something.
    baseinfo_close();
    map_set_select(nullptr, 0);

    // Empty ground: nothing opens.
    const Vector3 e = screen(16250, 6100);
    click(int(e.x), int(e.y));
    EXPECT_EQ(g_map.sel_rec, nullptr);
    EXPECT_EQ(bfsel_get_result(), -1);

    // Far view: a base and a fleet drawn over each other open the choice list.
    tf* t = add_tf(0, 2, 16000, 6000);
    view(3, 16000, 6000);
    const Vector3 f = screen(16000, 6000);
    // Hits come topmost first, so the order in the array tells which marker is drawn over the
    // other.
    map_hit* hits = map3d_pick_all(int(f.x), int(f.y), &n);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(hits[0].rec, t) << "the fleet's marker lies over the flag";
    EXPECT_EQ(hits[1].rec, b);
    delete[] hits;
    // With two hits the click must not choose for the player: the list opens and the selection
    // stays empty.
    click(int(f.x), int(f.y));
    EXPECT_EQ(bfsel_get_result(), 0) << "the list is open";
    EXPECT_EQ(g_map.sel_rec, nullptr);
}

TEST_F(Map3d, UnseenUnitsAndAnchoredFleetsAreNotPicked)
{
    // Undoes the setting from SetUp. The sighting arrays were cleared there, so the fleet of side
    // 1 counts as not found.
    gm->h.option[10] = 1;  // sightings count
    add_tf(1, 4, 16000, 6000);
    add_tf(0, 20, 16200, 6000)->port = 3;
    view(3, 16000, 6000);
    const Vector3 f = screen(16000, 6000), a = screen(16200, 6000);
    int n = 0;
    delete[] map3d_pick_all(int(f.x), int(f.y), &n);
    EXPECT_EQ(n, 0) << "an enemy fleet not sighted is not drawn";
    // Aims 16 pixels above the fleet's ground point, where the anchored sprite stands.
    delete[] map3d_pick_all(int(a.x), int(a.y) - 16, &n);
    EXPECT_EQ(n, 0) << "an anchored fleet's sprite cannot be picked";
}

TEST_F(Map3d, ModeChangesLeaveNoObjectsAndAResetRebuilds)
{
    add_base(3, 16000, 6000);
    gm->h.weat_disp = 1;
    gm->h.name_mode = 1;
    view(2, 16000, 6000);
    EXPECT_TRUE(map3d_built());
    view(3, 16000, 6000);
    EXPECT_EQ(map3d_view(), 1);
    EXPECT_GT(d3obj::layer_count(1), 0);
    map_set_disp_mode(0);
    EXPECT_FALSE(map3d_built());
    // Leaving the 3D modes must empty layers 1 and up; layer 0 is not checked.
    for (int l = 1; l < D3OBJ_LAYERS; ++l) EXPECT_EQ(d3obj::layer_count(l), 0) << "layer " << l;
    view(2, 16000, 6000);
    EXPECT_GT(d3obj::layer_count(6), 0);

    // Device loss: the layer is torn down and started again; the next frame and tick rebuild.
    d3obj::uninit();
    d3obj::init();
    EXPECT_FALSE(map3d_built());
    // Between the restart and the next tick a draw is refused with 0 and does not build anything
    // itself; the tick does the rebuild.
    EXPECT_EQ(map3d_draw(), 0);
    tick();
    EXPECT_TRUE(map3d_built());
    EXPECT_EQ(map3d_view(), 0);
    EXPECT_GT(d3obj::layer_count(1), 0);
    // The base lives in gm, not in the 3D layer, so its flag, shadow and marker come back after
    // the reset, in the same view as before.
    EXPECT_EQ(d3obj::layer_count(6), 3);
}

TEST_F(Map3d, RouteLinesAndRangeCircles)
{
    view(2, 16000, 6000);
    short pts[40];
    int n = 0;
    // Writes x, y pairs for 18 points, x from 15800 to 16140. With the closing -1 that makes 37 of
    // the 40 places.
    for (int i = 0; i < 18; ++i) pts[n++] = short(15800 + 20 * i), pts[n++] = 6000;
    pts[n++] = -1;
    map_set_route(pts, nullptr, 1);
    map_set_range_rings(300, 0, 0, 0);
    tick();
    // The list is one point longer than the 17 that are read, which tests the limit; n points give
    // n - 1 lines.
    EXPECT_EQ(d3obj::layer_count(8), 16) << "17 points read, 16 lines";
    EXPECT_EQ(d3obj::layer_count(7), 1) << "one ring at the last point";
    // A single point gives no line but still serves as the centre for the rings. A radius of 0, as
    // in the call above, draws no ring.
    const short one[] = {16000, 6000, -1};
    map_set_route(one, nullptr, 0);
    map_set_range_rings(100, 200, 300, 400);
    tick();
    EXPECT_EQ(d3obj::layer_count(8), 0);
    EXPECT_EQ(d3obj::layer_count(7), 4) << "four rings round the first point";
    map_set_route(nullptr, nullptr, 0);
    tick();
    EXPECT_EQ(d3obj::layer_count(7) + d3obj::layer_count(8), 0);
}

TEST_F(Map3d, FramesShowLandSeaFlagsAndTheDarkMask)
{
    ASSERT_NE(landmap_obj(), nullptr);
    // Near the Japanese islands both land and sea are in view.
    gm->h.scn_mode = 3;
    // Variant 3 has no dark cells, so colours are compared in full light.
    view(2, 13000, 4800);
    auto px = frame();
    long land[3] = {}, sea[3] = {};
    int nl = 0, ns = 0;
    // Samples 16 * 26 = 416 map points, projects each to its pixel and adds its colour to the land
    // or sea sum according to the land mask. Points outside the window are left out.
    for (int wy = 4400; wy <= 5000; wy += 40)
        for (int wx = 12500; wx <= 13500; wx += 40) {
            const Vector3 s = screen(float(wx), float(wy));
            if (s.x < 0 || s.y < 0 || s.x >= W || s.y >= H) continue;
            const int is = landmap_is_land(short(wx), short(wy));
            // Pixels next to the coast may show either: only points whose neighbours agree count.
            if (landmap_is_land(short(wx + 40), short(wy)) != is || landmap_is_land(short(wx), short(wy + 40)) != is)
                continue;
            const uint32_t c = px[size_t(int(s.y)) * W + int(s.x)];
            long* sum = is ? land : sea;
            (is ? nl : ns)++;
            for (int k = 0; k < 3; ++k) sum[k] += channel(c, 16 - 8 * k);
        }
    // Enough samples of both sorts for a fair average, and no division by zero below.
    ASSERT_GT(nl, 10);
    ASSERT_GT(ns, 10);
    // Sea is bluer than land.
    EXPECT_GT(sea[2] / ns - sea[0] / ns, land[2] / nl - land[0] / nl + 40);

    // A base flag covers pixels that the bare map shows otherwise.
    const Vector3 fl = screen(13000 + 0.043f / MAP3D_K, 4800, 0.05f);
    // Must be read before the base is added, because px is replaced by the next frame.
    const uint32_t bare = px[size_t(int(fl.y)) * W + int(fl.x)];
    add_base(7, 13000, 4800);
    tick();
    px = frame();
    // The mask leaves alpha out of the comparison.
    EXPECT_NE(px[size_t(int(fl.y)) * W + int(fl.x)] & 0xFFFFFF, bare & 0xFFFFFF);

    // The dark mask: variant 0 darkens the map from x 22000 on.
    const float mx = 22300, my = 5000;
    view(2, 22000, 5000);
    px = frame();
    // Both pixel positions serve for the two frames: only the variant changes between them, not
    // the scroll. One point lies just east of 22000, the other just west.
    const Vector3 d = screen(mx, my), l = screen(21700, my);
    const uint32_t lit3 = px[size_t(int(d.y)) * W + int(d.x)];
    gm->h.scn_mode = 0;
    tick();
    px = frame();
    const uint32_t dark0 = px[size_t(int(d.y)) * W + int(d.x)];
    const uint32_t left0 = px[size_t(int(l.y)) * W + int(l.x)];
    // The mask is black at alpha 0.9, so a brightness of 300 drops to about 30. Asking only for
    // less than a third leaves room for rounding and filtering.
    EXPECT_LT(lum(dark0) * 3, lum(lit3)) << "a dark cell keeps a tenth of its light";
    EXPECT_GT(lum(left0), lum(dark0) * 3) << "west of 22000 stays lit";
}

}  // namespace
