// The layers of the 2D map: tile slots and names, grid lines, weather icons and the editor,
// markers, labels, the selection marker, route lines and range rings.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/map/map_fixture.h"
#include "tests/support/log_capture.h"
#include "ui/panel.h"

namespace fs = std::filesystem;

namespace {

using MapLayers = MapTest;

// A data folder of its own with the given tile files (contents unread without a device).
class TileDir {
public:
    // The tile names are relative to dat. The constructor moves the whole process into the new
    // folder, so the object has to be made before map_init loads tiles and must outlive their use.
    // The process id in the name keeps test processes running side by side apart.
    explicit TileDir(const std::vector<std::string>& tiles)
    {
        // The old folder is noted before the move, or the destructor could not go back to it.
        old_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("map_tiles_" + std::to_string(getpid()));
        fs::create_directories(dir_ / "dat" / "map");
        // The unnamed stream closes at the end of the statement, so each file is complete before
        // the map looks for it.
        for (const std::string& t : tiles) std::ofstream(dir_ / "dat" / t) << "x";
        fs::current_path(dir_);
    }
    ~TileDir()
    {
        // The process leaves the folder before it is removed, so it never stands in a directory
        // that no longer exists.
        fs::current_path(old_);
        fs::remove_all(dir_);
    }

private:
    fs::path old_, dir_;
};

int tile_count()
{
    // Counts over the whole table, in view or not, so a tile left behind after a scroll would
    // raise the number.
    int n = 0;
    for (auto& row : g_map_tiles.tile)
        for (spr* s : row) n += s != nullptr;
    return n;
}

TEST_F(MapLayers, TileNamesCarryTheRowFirstAndPlaceUnscaled)
{
    TileDir dir({"map/mag_0000.bmp", "map/mag_0001.bmp", "map/mag_0100.bmp"});
    g_developer_mode = 1;  // to reach the world's corner exactly
    map_init();
    // The centre is placed half a view width from the left and g_map.above from the top, which
    // brings the view's corner to world (0, 0).
    map_scroll(400 * g_map.sx, g_map.above, 0, 0);
    spr* t00 = g_map_tiles.tile[0][0];
    spr* t01 = g_map_tiles.tile[0][1];
    spr* t10 = g_map_tiles.tile[1][0];
    ASSERT_TRUE(t00 && t01 && t10);
    EXPECT_STREQ(t00->image_path, "map/mag_0000.bmp");
    EXPECT_STREQ(t01->image_path, "map/mag_0001.bmp");
    EXPECT_STREQ(t10->image_path, "map/mag_0100.bmp");
    // The centre is a whole number of world units: the corner may lie a fraction of a pixel off.
    EXPECT_NEAR(t00->x, 0, 0.1);
    EXPECT_NEAR(t00->y, 0, 0.1);
    EXPECT_FLOAT_EQ(t01->x, t00->x + 256);
    EXPECT_FLOAT_EQ(t10->y, t00->y + 256);
    EXPECT_EQ(t00->priority, 1);
    // 800 x 600 from the corner: 4 columns x 3 rows overlap the view (the fourth column and row
    // start at 768 and 512).
    EXPECT_EQ(tile_count(), 4 * 3);
    // Anywhere else at most 5 columns x 4 rows.
    map_scroll(5000.5f, 3333.3f, 0, 0);
    // Off the tile boundaries, 800 / 256 = 3.125 lets the view touch up to 5 columns, and 600 /
    // 256 = 2.34 up to 4 rows, hence 20.
    EXPECT_LE(tile_count(), 20);
    EXPECT_GE(tile_count(), 12);
}

TEST_F(MapLayers, AMissingTileShowsNothingWithOneLogLine)
{
    TileDir dir({});
    // The capture starts before map_init, because the first tiles are made there and their
    // messages would be missed otherwise.
    LogCapture log;
    map_init();
    spr* t = g_map_tiles.tile[2][9];
    // A missing file still leaves a sprite in the slot, with no image path. The redraw below must
    // not report the same name a second time.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->image_path, nullptr);
    EXPECT_TRUE(log.has("map/mag_0209.bmp] not exist!")) << log.text();
    EXPECT_FALSE(log.has("!!")) << "not fatal";
    const size_t first = log.text().find("mag_0209");
    map_redraw();
    // Searching from first + 1 steps past the message already found, so npos means that the redraw
    // added no other.
    EXPECT_EQ(log.text().find("mag_0209", first + 1), std::string::npos) << "logged once";
}

TEST_F(MapLayers, TileSetsByMode)
{
    EXPECT_EQ(map_tile_size(0), 256);
    EXPECT_EQ(map_tile_size(1), 128);
    EXPECT_EQ(map_tile_size(4), 512);
    EXPECT_STREQ(map_tile_fmt(0), "map/mag_%02d%02d.bmp");
    EXPECT_STREQ(map_tile_fmt(1), "map/map_%02d%02d.bmp");
    EXPECT_STREQ(map_tile_fmt(4), "map/mag2_%02d%02d.bmp");
    TileDir dir({"map/map_0307.bmp", "map/mag2_0103.bmp"});
    gm->h.map_disp_mode = 1;
    map_init();
    // Seven columns and three rows of 128-pixel tiles, turned into world units, plus 10 units, put
    // the centre just inside tile [3][7]. That tile is then sure to be in view.
    map_scroll(7 * 128 * g_map.sx + 10, 3 * 128 * g_map.sy + 10, 0, 0);
    ASSERT_NE(g_map_tiles.tile[3][7], nullptr);
    EXPECT_STREQ(g_map_tiles.tile[3][7]->image_path, "map/map_0307.bmp");
    map_set_disp_mode(4);
    // The scales are read after the mode change, so the position is worked out with those of the
    // new mode.
    map_scroll(3 * 512 * g_map.sx + 10, 1 * 512 * g_map.sy + 10, 0, 0);
    ASSERT_NE(g_map_tiles.tile[1][3], nullptr);
    EXPECT_STREQ(g_map_tiles.tile[1][3]->image_path, "map/mag2_0103.bmp");
}

TEST_F(MapLayers, GridLinesStandOnMultiplesOf2000)
{
    gm->h.weat_disp = 1;
    map_init();
    // The view's left edge at world 5000: the first line at 6000.
    map_scroll(5000 + 400 * g_map.sx, 6000, 0, 0);
    spr* v0 = g_map_tiles.grid_v[0];
    ASSERT_NE(v0, nullptr);
    // The line's screen x is turned back into world units to compare it with 6000. The y is only
    // there because the conversion takes a pair.
    float wx = v0->x, wy = 0;
    map_scr2world(&wx, &wy);
    EXPECT_NEAR(wx, 6000, 0.05);
    EXPECT_NEAR(g_map_tiles.grid_v[1]->x - v0->x, 2000 / g_map.sx, 0.001);
    EXPECT_EQ(v0->y, 0);
    EXPECT_EQ(v0->h, 600);
    EXPECT_EQ(v0->priority, 30);
    EXPECT_NEAR(v0->colors[0].a, 128 / 255.0f, 0.001);
    float hy = 0, hx = 0;
    hy = g_map_tiles.grid_h[0]->y;
    map_scr2world(&hx, &hy);
    // fmod leaves the distance past the last multiple of 2000, so a result near zero means the
    // line stands on one.
    EXPECT_NEAR(std::fmod(hy, 2000.0f), 0, 0.05);
    EXPECT_EQ(g_map_tiles.grid_h[0]->w, 800);
    // At left edge 0 the first line is on the view's edge.
    g_developer_mode = 1;
    // With the left edge at world 0 the first line must be the one at 0, not at 2000: a multiple
    // lying exactly on the edge counts as in view.
    map_scroll(400 * g_map.sx, 6000, 0, 0);
    EXPECT_NEAR(g_map_tiles.grid_v[0]->x, 0, 0.01);
    // The layer flag clear: neither grid nor weather.
    gm->h.weat_disp = 0;
    map_redraw();
    for (spr* s : g_map_tiles.grid_v) EXPECT_EQ(s, nullptr);
    for (auto& row : g_map_tiles.weat)
        for (spr* s : row) EXPECT_EQ(s, nullptr);
}

TEST_F(MapLayers, WeatherIconsShowTheCellsWeather)
{
    gm->h.weat_disp = 1;
    // The weather map has 16 cells a row, so row 2, column 7 is index 39. The sprite table takes
    // the same cell as [2][7].
    const int cell = 2 * 16 + 7;
    gm->weat_map[cell] = int16_t((7 << 3) | 3);  // typhoon over a tropical cell
    map_init();
    // A cell is 2000 units square. Adding 1000 reaches its centre, (15000, 5000), which therefore
    // falls on the middle of the view, pixel (400, 300).
    map_scroll(7 * 2000 + 1000, 2 * 2000 + 1000, 0, 0);
    spr* s = g_map_tiles.weat[2][7];
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->image_path, "gra/main/map/Weather.bmp");
    EXPECT_EQ(s->color_key, 0xFFFF00FFu);
    EXPECT_EQ(s->priority, 31);
    // The icons lie side by side, 32 pixels each, so weather 7 spans 224 to 256.
    EXPECT_EQ(s->src.left, 32 * 7);
    EXPECT_EQ(s->src.right, 32 * 7 + 32);
    EXPECT_NEAR(s->x + 16, 400, 0.01) << "centred on the cell's centre";
    EXPECT_NEAR(s->y + 16, 300, 0.01);
}

TEST_F(MapLayers, WeatherEditorStoresTheChosenWeather)
{
    gm->h.weat_disp = 1;
    const int cell = 2 * 16 + 7;
    // The weather sits above the low three bits, which hold the climate. The extra bit 0x800 is
    // set to show that the editor replaces the weather alone: 0x800 + 8 + 3 becomes 0x800 + 72 +
    // 3.
    gm->weat_map[cell] = int16_t(0x800 | (1 << 3) | 3);
    weather_edit_flag = 1;
    map_init();
    map_scroll(7 * 2000 + 1000, 2 * 2000 + 1000, 0, 0);
    spr* s = g_map_tiles.weat[2][7];
    ASSERT_NE(s, nullptr);
    // The clicks go in as window messages, unlike events sent to a sprite, so finding the sprite
    // under the pointer is tested too. The move comes first to bring the pointer there before the
    // press.
    auto click = [&](int x, int y) {
        mouse(WM_MOUSEMOVE, x, y);
        mouse(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        mouse(WM_LBUTTONUP, x, y);
    };
    // Clicks pass through the map's input sprite to the cell and then to the editor's rows.
    click(400, 300);
    const int px = int(s->x), py = int(s->y);
    // Row 9 of the editor panel at the cell sprite's corner.
    click(px + 40, py + 20 + 20 * 9 + 8);
    EXPECT_EQ(int(gm->weat_map[cell]), int(int16_t(0x800 | (9 << 3) | 3))) << "climate and other bits kept";
    // The sprite is fetched again after the edit, and weather 9 starts at 9 * 32 = 288.
    s = g_map_tiles.weat[2][7];
    EXPECT_EQ(s->src.left, 288);
    // Cancelling changes nothing and closes the editor.
    click(400, 300);
    click(px + 20, py + 248);
    EXPECT_EQ(int(gm->weat_map[cell]), int(int16_t(0x800 | (9 << 3) | 3)));
    spr* top = spr::find_at(px + 20, py + 248, g_map.input);
    // Another sprite may lie under that point once the editor is gone, so finding one is fine as
    // long as it does not have the cancel callback.
    EXPECT_TRUE(!top || top->get_callback() != weather_cancel_proc) << "the editor closed";
    // The flag is global and is put back so that later tests do not start with the editor on.
    weather_edit_flag = 0;
}

TEST_F(MapLayers, MarkerCellsFollowTheTables)
{
    EXPECT_EQ(tf_marker_cell(0, 3, false).x, 0);
    EXPECT_EQ(tf_marker_cell(0, 3, false).y, 16);
    EXPECT_EQ(tf_marker_cell(1, 3, false).y, 0);
    EXPECT_EQ(tf_marker_cell(1, 15, false).x, 48);
    EXPECT_EQ(tf_marker_cell(0, 20, true).x, 64);
    EXPECT_EQ(sf_marker_cell(0, false).x, 32);
    EXPECT_EQ(sf_marker_cell(1, true).x, 64);
    EXPECT_EQ(af_marker_cell(0).x, 16);
    struct Row {
        int country, mode, x, y;
    };
    // In mode 0 the flags stand 16 pixels apart in the top row; in mode 1 they stand 6 apart in
    // the row at y 12. Countries can share a cell: 3 and 7 both give x 6 in mode 1.
    const Row rows[] = {{0, 0, 0, 0}, {1, 0, 16, 0}, {8, 4, 16, 0}, {4, 0, 32, 0}, {5, 0, 48, 0}, {6, 0, 64, 0},
                        {7, 0, 80, 0}, {0, 1, 0, 12}, {3, 1, 6, 12}, {4, 1, 12, 12}, {5, 1, 18, 12},
                        {6, 1, 24, 12}, {7, 1, 6, 12}};
    for (const Row& r : rows) {
        EXPECT_EQ(flag_cell(r.country, r.mode).x, r.x) << r.country << " " << r.mode;
        EXPECT_EQ(flag_cell(r.country, r.mode).y, r.y) << r.country << " " << r.mode;
    }
}

TEST_F(MapLayers, BaseFlagFrameAndLabel)
{
    base* b = add_base(5, 15000, 6000, 4, BK_KEY);
    b->ofs_x = -20;
    map_init();
    float x, y;
    scr(b->x, b->y, &x, &y);
    const bs_sprs& sp = g_map_markers.bs[5];
    ASSERT_TRUE(sp.flag && sp.frame);
    EXPECT_EQ(sp.flag->get_callback(), base_marker_proc);
    EXPECT_EQ(sp.flag->get_user1(), b);
    // Half of the 16 by 12 flag is taken off, which centres it on the base.
    EXPECT_NEAR(sp.flag->x, x - 8, 0.01);
    EXPECT_NEAR(sp.flag->y, y - 6, 0.01);
    EXPECT_EQ(sp.flag->src.left, 32) << "Britain";
    // The frame is the 16-pixel flag width plus one pixel on each side.
    EXPECT_EQ(sp.frame->w, 18);
    EXPECT_EQ(sp.frame->colors[0].g, 0) << "magenta frame of a key base";
    EXPECT_EQ(sp.frame->colors[0].a, 1);
    ASSERT_TRUE(sp.label && sp.shadow);
    EXPECT_STREQ(sp.label->get_text(), "B5");
    // A negative x offset right-aligns: the label ends at base x - 8 + offset + 16.
    EXPECT_NEAR(sp.label->x + sp.label->w, x - 8 - 20 + 16, 0.01);
    EXPECT_EQ(sp.shadow->x, sp.label->x + 1);
    EXPECT_FLOAT_EQ(sp.label->colors[0].g, 1);
    EXPECT_FLOAT_EQ(sp.shadow->colors[0].g, 0.5f);
    // Label mode 2 shows the second name; mode 0 none; mode 1 (wide) has no labels.
    gm->h.name_mode = 2;
    // The labels are freed first so that the redraw has to make them with the second name. Going
    // to mode 0 below needs no such call, as the redraw itself removes them.
    map_bs_labels_free();
    map_redraw();
    EXPECT_STREQ(g_map_markers.bs[5].label->get_text(), "R5");
    gm->h.name_mode = 0;
    map_redraw();
    EXPECT_EQ(g_map_markers.bs[5].label, nullptr);
    // A base outside the variant has no sprites.
    b->scn_mask = 2;
    map_redraw();
    EXPECT_EQ(g_map_markers.bs[5].flag, nullptr);
}

TEST_F(MapLayers, FleetMarkersAtSeaAndInPort)
{
    tf* t = add_tf(0, 1, 15000, 6000);
    // One search sector is switched on, and srch_disp lets it show. Without both there would be no
    // lines or arc to measure.
    t->srch[0].state = 1;
    t->srch[0].radius = 300;
    gm->h.srch_disp = 1;
    map_init();
    float x, y;
    scr(t->x, t->y, &x, &y);
    // A reference to the slot and not to a sprite, so after a redraw it shows whatever the slot
    // then holds, including null.
    fleet_sprs& f = g_map_markers.tf[0][1];
    ASSERT_NE(f.marker, nullptr);
    EXPECT_NEAR(f.marker->x, x - 8, 0.01);
    EXPECT_NEAR(f.marker->y, y - 8, 0.01);
    EXPECT_EQ(f.marker->priority, 9);
    EXPECT_EQ(f.marker->get_callback(), tf_marker_proc);
    ASSERT_NE(f.label, nullptr);
    EXPECT_NEAR(f.label->x, x + 8, 0.01);
    EXPECT_NEAR(f.label->y, y - 24, 0.01);
    // A sector takes three sprites: its two straight sides in [0] and [1] and the arc in [2],
    // whose width is the radius in pixels.
    ASSERT_NE(f.sector.s[0][2], nullptr);
    EXPECT_EQ(f.sector.s[0][2]->kind, ARC);
    EXPECT_NEAR(f.sector.s[0][2]->w, 300 / g_map.sx, 0.01);
    // Bearing 0 is up the screen, 30 degrees to the right of it.
    EXPECT_NEAR(f.sector.s[0][0]->w, 0, 0.01);
    // Screen y grows downwards, so a negative height points up.
    EXPECT_LT(f.sector.s[0][0]->h, 0);
    EXPECT_GT(f.sector.s[0][1]->w, 0);
    // Entering a base: no label, no sectors, 6 pixels up, below the base flag, not pickable.
    t->port = 3;
    map_redraw();
    EXPECT_EQ(f.label, nullptr);
    EXPECT_EQ(f.sector.s[0][0], nullptr);
    // The usual 8 pixels that centre the marker plus the 6 it is raised in port make 14.
    EXPECT_NEAR(f.marker->y, y - 14, 0.01);
    EXPECT_EQ(f.marker->priority, 6);
    EXPECT_EQ(f.marker->get_callback(), nullptr);
    EXPECT_EQ(f.marker->src.left, 64);
}

TEST_F(MapLayers, UnsightedEnemiesAreHiddenOrGreyInDeveloperMode)
{
    gm->h.option[10] = 1;
    add_tf(1, 2, 15000, 6000);
    map_init();
    // The pointer is read again after the second redraw, so the test relies on map_redraw updating
    // this marker in place.
    spr* m = g_map_markers.tf[1][2].marker;
    ASSERT_NE(m, nullptr);
    // A hidden enemy still has its sprites; only their alpha is zero.
    EXPECT_EQ(m->colors[0].a, 0);
    EXPECT_EQ(g_map_markers.tf[1][2].label->colors[0].a, 0);
    g_developer_mode = 1;
    map_redraw();
    EXPECT_NEAR(m->colors[0].r, 100 / 255.0f, 0.001);
    EXPECT_EQ(m->colors[0].a, 1);
    EXPECT_NEAR(g_map_markers.tf[1][2].label->colors[0].b, 0.5f, 0.001) << "halved";
}

TEST_F(MapLayers, SelectionMarkerRotates)
{
    // The width follows 16 cos(2 pi i / 60): full at step 0, edge on at 15, and mirrored at 30,
    // where it is negative.
    EXPECT_EQ(select_marker_width(0), 16);
    EXPECT_EQ(select_marker_width(15), 0);
    EXPECT_EQ(select_marker_width(30), -16);
    // cos near a quarter turn: 16 cos(2 pi 13 / 60) = 3.33 becomes 6; 16 cos(2 pi 14 / 60) = 1.67 becomes 0.
    EXPECT_EQ(select_marker_width(13), 6);
    EXPECT_EQ(select_marker_width(14), 0);
    EXPECT_EQ(select_marker_width(17), -6);
    base* b = add_base(5, 15000, 6000);
    map_init();
    map_set_select(b, MU_BS);
    map_redraw();
    spr* s = g_map_markers.select;
    ASSERT_NE(s, nullptr);
    float x, y;
    scr(b->x, b->y, &x, &y);
    EXPECT_EQ(s->priority, 20);
    // The x offset makes up for the changing width. At width -16 the offset is 8, and 8 - 16 / 2 =
    // 0 keeps the centre on the unit.
    EXPECT_NEAR(s->x + s->ofs_x + s->w / 2, x, 0.01) << "bottom centre on the unit";
    EXPECT_NEAR(s->y + s->ofs_y + s->h, y, 0.01);
    // The turn has 60 steps, so 31 ticks bring the marker about half way round, where it shows its
    // mirrored side.
    for (int i = 0; i < 31; ++i) s->send_event(SPR_TICK);
    EXPECT_EQ(s->w, -16);
    EXPECT_EQ(s->ofs_x, 8);
    map_set_select(nullptr, 0);
    map_redraw();
    EXPECT_EQ(g_map_markers.select, nullptr);
}

TEST_F(MapLayers, RouteLinesAndRangeRings)
{
    map_init();
    // Waypoints are x, y pairs, and a -1 in place of an x ends the list.
    const short one[] = {15000, 6000, -1, -1};
    map_set_route(one, nullptr, 1);
    // The sign of a radius only chooses the colour; the size is its absolute value, and a zero
    // radius draws no ring.
    map_set_range_rings(500, -300, 0, 0);
    map_redraw();
    for (spr* s : g_map_markers.route) EXPECT_EQ(s, nullptr) << "a single waypoint draws no line";
    ASSERT_NE(g_map_markers.ring[0], nullptr);
    ASSERT_NE(g_map_markers.ring[1], nullptr);
    EXPECT_EQ(g_map_markers.ring[2], nullptr);
    EXPECT_NEAR(g_map_markers.ring[0]->w, 500 / g_map.sx, 0.01);
    EXPECT_NEAR(g_map_markers.ring[1]->w, 300 / g_map.sx, 0.01);
    EXPECT_EQ(g_map_markers.ring[1]->colors[0].g, 0) << "a negative radius is red";
    EXPECT_EQ(g_map_markers.ring[0]->colors[0].g, 1) << "yellow";

    const short three[] = {14000, 6000, 15000, 6500, 16000, 6000, -1};
    // Line i takes the flag of the waypoint it starts from, so the 1 in the middle reddens the
    // second line, not the first.
    const int16_t flags[] = {0, 1, 0};
    map_set_route(three, flags, 1);
    map_redraw();
    ASSERT_NE(g_map_markers.route[0], nullptr);
    ASSERT_NE(g_map_markers.route[1], nullptr);
    EXPECT_EQ(g_map_markers.route[2], nullptr);
    EXPECT_EQ(g_map_markers.route[0]->colors[0].g, 1) << "white";
    EXPECT_EQ(g_map_markers.route[1]->colors[0].g, 0) << "red";
    float x, y;
    scr(16000, 6000, &x, &y);
    EXPECT_NEAR(g_map_markers.ring[0]->x, x, 0.01) << "rings at the last waypoint";
    map_set_route(three, flags, 0);
    map_redraw();
    scr(14000, 6000, &x, &y);
    EXPECT_NEAR(g_map_markers.ring[0]->x, x, 0.01) << "or at the first";
    map_set_route(nullptr, nullptr, 1);
    // Clearing the route removes the rings too, although their radii were not reset: with no
    // waypoint they have no centre.
    map_redraw();
    EXPECT_EQ(g_map_markers.route[0], nullptr);
    EXPECT_EQ(g_map_markers.ring[0], nullptr);
}

TEST_F(MapLayers, MovingFlag)
{
    map_init();
    map_set_move_mark(15000, 6000, 0);
    map_redraw();
    ASSERT_NE(g_map_markers.move_flag, nullptr);
    EXPECT_EQ(g_map_markers.move_flag->get_callback(), nullptr);
    // A position of -1 takes the flag away at the next redraw.
    map_set_move_mark(-1, -1, -1);
    map_redraw();
    EXPECT_EQ(g_map_markers.move_flag, nullptr);
}

TEST_F(MapLayers, RoadsOnlyWithTheDebugOutline)
{
    base* a = add_base(5, 15000, 6000);
    base* b = add_base(6, 15300, 6000);
    // neigh holds base numbers and road the value for the same slot. The two bases point at each
    // other with different values, 2 one way and 0 back, so the two lines can be told apart.
    a->neigh[0] = 6;
    a->road[0] = 2;
    b->neigh[0] = 5;
    b->road[0] = 0;
    map_init();
    EXPECT_EQ(g_map_markers.bs[5].road[0][0], nullptr);
    g_debug_outline = 1;
    map_redraw();
    spr* r0 = g_map_markers.bs[5].road[0][0];
    spr* r1 = g_map_markers.bs[5].road[0][1];
    ASSERT_TRUE(r0 && r1);
    EXPECT_EQ(r0->priority, 40);
    EXPECT_EQ(r0->colors[0].g, 1) << "green: road value 2";
    EXPECT_EQ(r1->colors[0].g, 0) << "red: the value back is 0";
    // Both bases have the same y, so the road is level and the gap between its two lines is purely
    // vertical.
    EXPECT_NEAR(std::fabs(r1->y - r0->y), 8, 0.01) << "beside it";
    g_debug_outline = 0;
}

}  // namespace

namespace {

TEST_F(MapLayers, ALabelCutAtTheLeftEdgeKeepsItsRightEnd)
{
    base* b = add_base(5, 15000, 6000);
    map_init();
    bs_sprs& sp = g_map_markers.bs[5];
    ASSERT_NE(sp.label, nullptr);
    sp.label_w = 40;  // a label of known width (no fonts without a device)
    // Scroll so that the label starts 10 pixels left of the view.
    float x, y;
    scr(b->x, b->y, &x, &y);
    // The label starts at x - 8. Moving the centre right by x - 8 + 10 pixels therefore leaves
    // that start at about -10.
    map_scroll(g_map.cx + (x - 8 + 10) * g_map.sx, g_map.cy, 0, 0);
    // The position is computed again from the scrolled map, so the check uses the real start and
    // not the intended -10.
    scr(b->x, b->y, &x, &y);
    const float start = x - 8;
    ASSERT_LT(start, 0);
    EXPECT_EQ(sp.label->x, 0);
    // The right end stays where the uncut label would end, about pixel 30, so the visible width is
    // about 30 of the 40.
    EXPECT_NEAR(sp.label->x + sp.label->w, start + 40, 0.01);
    EXPECT_EQ(sp.label->format, 2) << "right-aligned, so the left part is the one cut";
    // Above the top edge the label goes.
    map_scroll(g_map.cx, float(b->y) + g_map.above + 10 * g_map.sy, 0, 0);
    EXPECT_EQ(sp.label, nullptr);
}

TEST_F(MapLayers, DeveloperModeDragsTheSelectedFleetWithTheMiddleButton)
{
    tf* t = add_tf(0, 1, 15000, 6000);
    map_init();
    spr* m = g_map_markers.tf[0][1].marker;
    ASSERT_NE(m, nullptr);
    const float x0 = m->x;
    map_set_select(t, MU_TF);
    // Eight pixels in from each side is the centre of the 16-pixel marker, the point that stands
    // for the fleet's position.
    g_spr_input.mouse_x = int(m->x) + 8, g_spr_input.mouse_y = int(m->y) + 8;
    m->send_event(SPR_MDOWN);
    g_spr_input.mouse_x += 20;
    m->send_event(SPR_MOVE);
    EXPECT_EQ(int(t->x), 15000) << "not outside developer mode";
    g_developer_mode = 1;
    m->send_event(SPR_MDOWN);
    g_spr_input.mouse_x += 20;
    m->send_event(SPR_MOVE);
    // The marker follows the pointer during the drag, so its centre converted back to world units
    // must give the fleet's stored position, cut to a whole number.
    float wx = m->x + 8, wy = m->y + 8;
    map_scr2world(&wx, &wy);
    EXPECT_EQ(int(t->x), int(int16_t(wx)));
    EXPECT_NEAR(int(t->x), 15000 + 20 * g_map.sx, 1.0);
    m->send_event(SPR_MUP);
    // Only the second move counts. The first 20 pixels moved the pointer but not the fleet, so the
    // marker ends 20 from x0 and not 40.
    EXPECT_NEAR(g_map_markers.tf[0][1].marker->x, x0 + 20, 1.0) << "redrawn at the new place";
}

}  // namespace
