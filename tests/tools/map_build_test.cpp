// The map builder: the projection, the master's rules, the bitmaps it writes and the data folder
// it rendered (the tile sets and the mask, as the game will read them).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "map/landmap.h"
#include "mapgeo.h"

using namespace mapbuild;

namespace {

std::vector<uint8_t> read_all(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

uint32_t u32(const std::vector<uint8_t>& v, size_t at) {
    return uint32_t(v[at]) | uint32_t(v[at + 1]) << 8 | uint32_t(v[at + 2]) << 16 | uint32_t(v[at + 3]) << 24;
}

// The palette entry of a pixel (x from the left, y from the top) of a bottom-up 8-bit bitmap.
rgb pixel_of(const std::vector<uint8_t>& f, int x, int y) {
    const int w = int(u32(f, 18)), h = int(u32(f, 22));
    const size_t stride = (size_t(w) + 3) & ~size_t(3);
    const uint8_t i = f[u32(f, 10) + stride * size_t(h - 1 - y) + size_t(x)];
    return {f[54 + i * 4 + 2], f[54 + i * 4 + 1], f[54 + i * 4]};
}

bool bluish(rgb c) { return c.b > c.r + 40; }

const std::string kMaster = std::string(KV_SOURCE_DIR) + "/tools/map/landmaster.png";
const std::string kDat = std::string(KV_RUNTIME_DIR) + "/dat/";

}  // namespace

TEST(map_projection, plate_carree_of_the_sample_bases) {
    EXPECT_DOUBLE_EQ(world_x(30.0), 0.0);
    EXPECT_DOUBLE_EQ(world_y(66.0), 0.0);
    EXPECT_NEAR(world_x(139.69), 13162.8, 1e-6);       // Tokyo
    EXPECT_NEAR(world_y(35.69), 4698.05, 1e-6);
    EXPECT_NEAR(world_x(-176.65), 18402.0, 1e-6);      // Adak, west longitude
    EXPECT_NEAR(world_x(183.35), 18402.0, 1e-6);
    EXPECT_NEAR(lon_of(32000), 296.6666667, 1e-6);     // 63.33W
    EXPECT_NEAR(lat_of(12000), -11.4193548, 1e-6);
    EXPECT_NEAR(lon_of(world_x(151.78)), 151.78, 1e-9);
}

TEST(map_master, half_rule_and_islets) {
    // amount 0-4 of four nodes; 2 or more is land.
    const std::vector<uint8_t> amount = {
        0, 0, 0, 0, 0, 0, 0,
        0, 1, 0, 0, 0, 0, 0,   // a lone islet: kept
        0, 0, 0, 0, 1, 3, 0,   // next to land: dropped
        0, 0, 0, 0, 0, 0, 0,
        1, 1, 0, 0, 0, 0, 0,   // two equal islets side by side: the first only
    };
    const std::vector<uint8_t> want = {
        0, 0, 0, 0, 0, 0, 0,
        0, 1, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 1, 0,
        0, 0, 0, 0, 0, 0, 0,
        1, 0, 0, 0, 0, 0, 0,
    };
    EXPECT_EQ(keep_islands(amount, 7, 5, [](int a) { return a >= 2; }), want);
}

TEST(map_master, pack_averages_blocks_and_marks_shore_vertices) {
    // 8 x 4 nodes of 4000 x 3000 units into 4 x 2 blocks.
    std::vector<uint8_t> fine(32, 0);
    for (int x = 0; x < 4; ++x) fine[x] = fine[8 + x] = 1;   // the western half of the top row
    fine[8 + 2] = 0;                                         // three of four nodes: still land
    const double lon = lon_of(6 * 4000 + 100), lat = lat_of(3 * 3000 + 100);   // node (6, 3)
    master m = pack_master(fine, 8, 4, 2, {{lon, lat}});
    ASSERT_EQ(m.w, 4);
    ASSERT_EQ(m.h, 2);
    EXPECT_EQ(m.cov, (std::vector<uint8_t>{255, 255, 0, 0, 0, 0, 0, 255}));
}

TEST(map_bitmap, eight_bit_layout_read_back_by_the_mask) {
    std::vector<rgb> pal(256, rgb{0, 0, 0});
    pal[1] = {255, 255, 255};
    pal[7] = {10, 200, 30};
    const std::vector<uint8_t> pix = {1, 0, 0, 0, 0,   // 5 wide: rows of 8 bytes
                                      0, 7, 0, 0, 1};
    const std::vector<uint8_t> f = bmp8(5, 2, pal, pix);
    ASSERT_EQ(f.size(), 14u + 40 + 1024 + 2 * 8);
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(u32(f, 2), f.size());
    EXPECT_EQ(u32(f, 10), 1078u);
    EXPECT_EQ(u32(f, 14), 40u);
    EXPECT_EQ(f[28], 8);
    EXPECT_EQ(u32(f, 46), 256u);
    EXPECT_EQ(f[54 + 7 * 4 + 0], 30);   // blue, green, red
    EXPECT_EQ(f[54 + 7 * 4 + 1], 200);
    EXPECT_EQ(f[54 + 7 * 4 + 2], 10);
    EXPECT_EQ(f[1078], 0);        // the southern row first
    EXPECT_EQ(f[1078 + 1], 7);
    EXPECT_EQ(f[1078 + 8], 1);
    landmap m;
    m.conv(f.data(), long(f.size()));
    ASSERT_EQ(m.width(), 5);
    EXPECT_EQ(m.cell(0, 0), 1);
    EXPECT_EQ(m.cell(1, 1), 1);   // green 200
    EXPECT_EQ(m.cell(4, 1), 1);
    EXPECT_EQ(m.cell(1, 0), 0);
}

TEST(map_render, a_synthetic_master_in_every_mode) {
    // The western half land, 1000 km a master pixel.
    master m;
    m.w = 32;
    m.h = 12;
    m.cov.assign(size_t(m.w) * m.h, 0);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < 16; ++x) m.cov[size_t(y) * m.w + x] = 255;
    const renderer r(m);
    for (const tile_mode& mode : TILE_MODES) {
        SCOPED_TRACE(mode.name);
        const int px = int(8000 / mode.sx), py = int(6000 / mode.sy);   // deep inland
        EXPECT_FALSE(bluish(r.palette()[r.pixel(mode, px, py)]));
        EXPECT_TRUE(bluish(r.palette()[r.pixel(mode, int(28000 / mode.sx), py)]));
        // Past the world's eastern and southern edges: the outside tone.
        EXPECT_EQ(r.pixel(mode, int(32000 / mode.sx) + 1, py), PAL_OUTSIDE);
        EXPECT_EQ(r.pixel(mode, px, int(12000 / mode.sy) + 1), PAL_OUTSIDE);
        EXPECT_NE(r.pixel(mode, int(32000 / mode.sx) - 1, int(12000 / mode.sy) - 1), PAL_OUTSIDE);
        // The coast at x 16000 is darker than the land and the sea beside it.
        const rgb coast = r.palette()[r.pixel(mode, int(16000 / mode.sx), py)];
        const rgb land = r.palette()[r.pixel(mode, int(15000 / mode.sx), py)];
        EXPECT_LT(coast.r + coast.g + coast.b, land.r + land.g + land.b);
    }
    // Half land on the mask's cells as well: columns below 1231 / 2.
    const std::vector<uint8_t> cells = r.mask_cells(MASK_W, MASK_H);
    EXPECT_EQ(cells[100 * MASK_W + 614], 1);
    EXPECT_EQ(cells[100 * MASK_W + 616], 0);
}

TEST(map_render, lakes_are_land_in_the_mask) {
    // 2000 km pixels: land everywhere but a lake in the middle and a bay open to the east edge.
    master m;
    m.w = 16;
    m.h = 6;
    m.cov.assign(size_t(m.w) * m.h, 255);
    m.cov[2 * 16 + 4] = 0;                                  // the lake
    for (int x = 12; x < 16; ++x) m.cov[3 * 16 + x] = 0;   // the bay
    const std::vector<uint8_t> cells = renderer(m).mask_cells(64, 24);   // 4 x 4 cells a pixel
    auto at = [&](int x, int y) { return cells[size_t(y) * 64 + x]; };
    EXPECT_EQ(at(17, 9), 1);
    EXPECT_EQ(at(50, 13), 0);
    EXPECT_EQ(at(63, 13), 0);
    EXPECT_EQ(at(40, 5), 1);
}

TEST(map_data, every_tile_of_the_three_sets) {
    char name[64];
    for (const tile_mode& mode : TILE_MODES)
        for (int row = 0; row < TILE_ROWS; ++row)
            for (int col = 0; col < TILE_COLS; ++col) {
                std::snprintf(name, sizeof name, mode.name, row, col);
                std::FILE* f = std::fopen((kDat + name).c_str(), "rb");
                ASSERT_NE(f, nullptr) << name;
                uint8_t h[30];
                ASSERT_EQ(std::fread(h, 1, sizeof h, f), sizeof h) << name;
                std::fseek(f, 0, SEEK_END);
                const long size = std::ftell(f);
                std::fclose(f);
                EXPECT_EQ(size, 1078 + long(mode.size) * mode.size) << name;
                EXPECT_EQ(h[18] | h[19] << 8, mode.size) << name;
                EXPECT_EQ(h[22] | h[23] << 8, mode.size) << name;
                EXPECT_EQ(h[28], 8) << name;
            }
}

TEST(map_data, tiles_of_the_three_sets_agree_on_known_places) {
    struct place {
        const char* name;
        double lat, lon;
        bool land;
    };
    const place places[] = {
        {"Nagano", 36.65, 138.18, true},        {"Gobi", 43.0, 105.0, true},
        {"Nevada", 39.0, -117.0, true},         {"North Pacific", 35.0, -160.0, false},
        {"Central Pacific", 5.0, -150.0, false}, {"Indian Ocean", -5.0, 80.0, false},
    };
    char name[64];
    for (const place& p : places)
        for (const tile_mode& mode : TILE_MODES) {
            SCOPED_TRACE(std::string(p.name) + " " + mode.name);
            const int px = int(world_x(p.lon) / mode.sx), py = int(world_y(p.lat) / mode.sy);
            std::snprintf(name, sizeof name, mode.name, py / mode.size, px / mode.size);   // row first
            const std::vector<uint8_t> f = read_all(kDat + name);
            ASSERT_FALSE(f.empty()) << name;
            EXPECT_EQ(!bluish(pixel_of(f, px % mode.size, py % mode.size)), p.land);
        }
}

TEST(map_data, mask_matches_the_committed_master) {
    master m;
    ASSERT_EQ(load_master(kMaster, m), "");
    EXPECT_EQ(m.w, 16000);
    EXPECT_EQ(m.h, 6000);
    const std::vector<uint8_t> want = renderer(m).mask_cells(MASK_W, MASK_H);
    const std::vector<uint8_t> f = read_all(kDat + "map/landmap.bmp");
    landmap lm;
    lm.conv(f.data(), long(f.size()));
    ASSERT_EQ(lm.width(), MASK_W);
    ASSERT_EQ(lm.height(), MASK_H);
    long differ = 0;
    for (int y = 0; y < MASK_H; ++y)
        for (int x = 0; x < MASK_W; ++x) differ += lm.cell(x, y) != want[size_t(y) * MASK_W + x];
    EXPECT_EQ(differ, 0);
}

TEST(map_master, a_master_that_does_not_fit_the_world_is_refused) {
    const std::string path = "map_build_test_bad_master.png";
    master bad;
    bad.w = 300;   // 32000 / 300 is not whole
    bad.h = 100;
    bad.cov.assign(size_t(bad.w) * bad.h, 0);
    ASSERT_TRUE(save_master(path, bad));
    master m;
    EXPECT_NE(load_master(path, m).find("does not divide"), std::string::npos);
    EXPECT_NE(load_master("no_such_master.png", m), "");
    std::filesystem::remove(path);
}
