// The land/sea mask: parsing hand-made bitmaps, refusals, cell conversion, the Bresenham scan,
// the line and point queries, the overlay placement, and the real mask of the data folder.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "data/map_line_check.h"
#include "map/landmap.h"
#include "tests/data/test_support.h"
#include "tests/map/bmp_fixture.h"

namespace {

// Builds small bitmaps in memory from rows of palette digits, has landmap::conv turn them into a
// land/sea mask, and compares the cells or the answers to queries with hand-worked values. World
// points become cells through conv_pos, scs walks the cells between two points and reports what it
// met, and line_ok and is_land answer in world units. Most tests hold a mask of their own. Those
// for the free functions and map_line_check go through one shared mask, which they create and
// delete themselves.
std::vector<std::string> dump(const landmap& m) {
    std::vector<std::string> rows;
    for (int y = 0; y < m.height(); ++y) {
        std::string r;
        for (int x = 0; x < m.width(); ++x) r += m.cell(x, y) ? '1' : '0';
        rows.push_back(r);
    }
    return rows;
}

// A refused file gives an empty mask here, not an error, so callers check empty() or the sizes.
landmap parse(const std::vector<uint8_t>& f) {
    landmap m;
    m.conv(f.data(), long(f.size()));
    return m;
}

// Rows run from north to south. The shape has no symmetry, so a decode that is upside down or
// mirrored can't pass.
const std::vector<std::string> kShape = {
    "1100000",   // 7 wide: rows padded to 8 bytes
    "0100011",
    "0000001",
};

}  // namespace

TEST(landmap_conv, eight_bit_rows_from_the_south_with_padding) {
    landmap m = parse(bmpfix::map8(kShape));
    EXPECT_EQ(m.width(), 7);
    EXPECT_EQ(m.height(), 3);
    // The stride is in bytes of the mask at one bit a cell, so 7 cells need 1 byte. It has nothing
    // to do with the 8-byte rows of the file.
    EXPECT_EQ(m.stride(), 1);
    EXPECT_EQ(dump(m), kShape);
}

TEST(landmap_conv, top_down_rows_give_the_same_mask) {
    bmpfix::spec s;
    s.w = 7;
    // A negative height marks a bitmap stored from the top row down. The mask still reports 3.
    s.h = -3;
    s.pal = bmpfix::grey_pal();
    s.rows = kShape;
    landmap m = parse(bmpfix::make(s));
    EXPECT_EQ(m.height(), 3);
    EXPECT_EQ(dump(m), kShape);
}

TEST(landmap_conv, land_from_green_128) {
    // The digits are palette indexes: entries 1 and 3 count as land, 0 and 2 as sea.
    landmap m = parse(bmpfix::map8({"0123"}));
    EXPECT_EQ(dump(m), std::vector<std::string>{"0101"});
}

TEST(landmap_conv, cells_beyond_the_first_byte_of_a_row) {
    // 20 cells: three bytes a row, the last one partly used.
    const std::vector<std::string> rows = {"10000000100000000001", "01000000010000000010"};
    landmap m = parse(bmpfix::map8(rows));
    // 20 bits round up to 3 bytes, with 4 bits used in the last one.
    EXPECT_EQ(m.stride(), 3);
    EXPECT_EQ(dump(m), rows);
}

TEST(landmap_conv, other_depths_give_an_all_sea_mask_of_the_sizes_read) {
    for (int bpp : {1, 4, 24}) {
        SCOPED_TRACE(bpp);
        bmpfix::spec s;
        s.w = 9;
        s.h = 4;
        s.bpp = bpp;
        s.pal.assign(bpp == 24 ? 0 : 1u << bpp, 0xffffff);   // every entry land
        std::vector<uint8_t> f = bmpfix::make(s);
        // Sets every pixel byte, starting after the 14-byte file header, the 40-byte info header
        // and 4 bytes per palette entry: offset 62 at 1 bit, 118 at 4 bits, 54 at 24 bits. With
        // white pixels throughout, any attempt to decode them would show up as land.
        std::fill(f.begin() + long(14 + 40 + s.pal.size() * 4), f.end(), 0xff);
        landmap m = parse(f);
        EXPECT_EQ(m.width(), 9);
        EXPECT_EQ(m.height(), 4);
        EXPECT_EQ(dump(m), std::vector<std::string>(4, "000000000"));
    }
}

TEST(landmap_conv, unknown_depth_is_logged_and_all_sea) {
    LogTap log;
    bmpfix::spec s;
    s.w = 4;
    s.h = 2;
    s.bpp = 16;
    landmap m = parse(bmpfix::make(s));
    // Depth 16 is logged, yet the mask keeps its size of 4 x 2 and isn't emptied as a refused
    // file's would be.
    EXPECT_TRUE(log.has("!landmap::conv depth 16!\n"));
    EXPECT_EQ(dump(m), std::vector<std::string>(2, "0000"));
}

TEST(landmap_conv, os2_headers_read_their_own_fields_and_palette) {
    // The 12-byte header stores 16-bit sizes and 3-byte palette entries, so reading it with the
    // Windows layout would give wrong sizes and colours. The log line is only a notice, as the
    // mask is still decoded in full.
    for (int hdsz : {12, 64}) {
        SCOPED_TRACE(hdsz);
        LogTap log;
        bmpfix::spec s;
        s.hdsz = hdsz;
        s.w = 7;
        s.h = 3;
        s.pal = bmpfix::grey_pal();
        s.rows = kShape;
        landmap m = parse(bmpfix::make(s));
        EXPECT_TRUE(log.has("!landmap::conv OS/2 DIB " + std::to_string(hdsz) + "!\n"));
        EXPECT_EQ(dump(m), kShape);
    }
}

TEST(landmap_conv, indexes_beyond_a_short_palette_are_sea) {
    // Two entries declared and stored: index 1 land, index 3 lies past the palette.
    bmpfix::spec s;
    s.w = 4;
    s.h = 1;
    s.pal = {0x000000, 0xffffff};
    s.colours = 2;
    s.rows = {"0131"};
    EXPECT_EQ(dump(parse(bmpfix::make(s))), std::vector<std::string>{"0101"});
    // A count of 0 with only two entries stored before the pixels: the pixels are not colours.
    s.colours = 0;
    // A count of 0 stands for all 256 entries at 8 bits, so the palette has to be bounded by the
    // start of the pixels. The two stored entries end at 54 + 8 = 62, while entry 3 would begin at
    // 66.
    s.rows = {"3111"};
    EXPECT_EQ(dump(parse(bmpfix::make(s))), std::vector<std::string>{"0111"});
}

TEST(landmap_conv, refused_files_leave_no_mask) {
    const std::vector<uint8_t> good = bmpfix::map8(kShape);
    struct bad {
        const char* what;
        std::vector<uint8_t> file;
        const char* line;
    };
    // Overwrites n bytes of the good file at one offset: 0 is the signature, 10 the pixel offset,
    // 18 the width, 22 the height.
    auto with = [&](size_t at, uint32_t v, int n) {
        std::vector<uint8_t> f = good;
        bmpfix::put(f, at, v, n);
        return f;
    };
    bmpfix::spec v5;
    // 124 is the size of a real Windows header, but conv doesn't take it and refuses the file by
    // its header size.
    v5.hdsz = 124;
    v5.w = 2;
    v5.h = 2;
    // The good file is 1078 bytes of headers and palette plus 3 rows of 8, 1102 in all, so
    // dropping one byte leaves the 1101 in the message. The expected line may be just the start of
    // the logged one.
    const std::vector<bad> cases = {
        {"empty", {}, "!landmap::conv not BM!\n"},
        {"not BM", with(0, 'P' | 'K' << 8, 2), "!landmap::conv not BM!\n"},
        {"cut in the file header", std::vector<uint8_t>(good.begin(), good.begin() + 16), "!landmap::conv not BM!\n"},
        {"cut in the info header", std::vector<uint8_t>(good.begin(), good.begin() + 30), "!landmap::conv size 30!\n"},
        {"header size", bmpfix::make(v5), "!landmap::conv hdsz 124!\n"},
        {"pixels past the end", std::vector<uint8_t>(good.begin(), good.end() - 1), "!landmap::conv data 1078 + 8 x 3 > 1101!\n"},
        {"offset past the end", with(10, 0x7fffffff, 4), "!landmap::conv data"},
        {"rows past the end", with(22, 3000, 4), "!landmap::conv data 1078 + 8 x 3000"},
        {"zero width", with(18, 0, 4), "!landmap::conv size 0 x 3!\n"},
        {"negative width", with(18, uint32_t(-7), 4), "!landmap::conv size -7 x 3!\n"},
        {"huge height", with(22, 0x40000000, 4), "!landmap::conv size 7 x 1073741824!\n"},
    };
    for (const bad& c : cases) {
        SCOPED_TRACE(c.what);
        LogTap log;
        // Starts from a mask that is already loaded, so a refusal has to clear the old cells and
        // sizes as well as reject the new file.
        landmap m = parse(bmpfix::map8(kShape));
        m.conv(c.file.empty() ? nullptr : c.file.data(), long(c.file.size()));
        EXPECT_TRUE(m.empty());
        EXPECT_EQ(m.width(), 0);
        EXPECT_TRUE(log.has(c.line)) << log.text();
        EXPECT_EQ(m.is_land(100, 100), -1);
        EXPECT_EQ(m.line_ok(100, 100, 200, 200, 0), -1);
        EXPECT_EQ(m.line_ok(100, 100, 200, 200, 1), -1);
    }
}

TEST(landmap_conv, every_truncation_of_a_file_is_safe) {
    // Read past the data would show under the address sanitizer; here each cut must refuse.
    const std::vector<uint8_t> good = bmpfix::map8(kShape);
    // Runs from 0 to 1101 bytes. The whole file of 1102 is left out because it is accepted.
    for (size_t n = 0; n < good.size(); ++n) {
        // The copy ends exactly at the cut, so a read beyond it leaves the allocation, where the
        // sanitizer can see it.
        std::vector<uint8_t> f(good.begin(), good.begin() + long(n));
        landmap m = parse(f);
        ASSERT_TRUE(m.empty()) << n;
    }
}

TEST(landmap_cells, world_points_to_cells_with_clamps) {
    landmap m = parse(bmpfix::map8(std::vector<std::string>(6, std::string(16, '0'))));   // 2000 units a cell
    struct row {
        int x, y, cx, cy, res;
    };
    // The clamp goes to the width, not to the last column, so cx can be 16 in a mask 16 wide.
    // 40000 / 2000 = 20 is cut to 16 and reported as -1, while 32000 gives exactly 16 and returns
    // 0. Callers must therefore still refuse column 16 before reading a cell.
    const row rows[] = {
        {0, 0, 0, 0, 0},          {1999, 1999, 0, 0, 0},     {2000, 2000, 1, 1, 0},
        {31999, 11999, 15, 5, 0}, {32000, 12000, 16, 6, 0},  // the edge: one past the last cell, not reported
        {-1, -1, 0, 0, 0},        // truncation toward zero: still cell 0
        {-2000, 5000, 0, 2, -1},  {40000, 5000, 16, 2, -1},  {5000, 30000, 2, 6, -1},
    };
    for (const row& r : rows) {
        // conv_pos overwrites its arguments, so it gets copies and the row stays intact for the
        // trace.
        int x = r.x, y = r.y;
        SCOPED_TRACE(std::to_string(r.x) + "," + std::to_string(r.y));
        EXPECT_EQ(m.conv_pos(&x, &y), r.res);
        EXPECT_EQ(x, r.cx);
        EXPECT_EQ(y, r.cy);
    }
    // The float form also yields whole cells: 2999.9 / 2000 = 1.49 becomes 1, and -4500 / 2000 =
    // -2.25 is cut to -2 and clamped to 0.
    float fx = 2999.9f, fy = -4500.0f;
    m.conv_posf(&fx, &fy);
    EXPECT_EQ(fx, 1.0f);
    EXPECT_EQ(fy, 0.0f);
}

// Each cell of a grid made land alone: the scan reports land exactly for the cells of the walk.
std::set<std::pair<int, int>> walk(int w, int h, int x0, int y0, int x1, int y1) {
    // Needs w * h masks for one line, but shows the exact path, since scs itself returns only the
    // kinds of cell it met.
    std::set<std::pair<int, int>> on;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::vector<std::string> rows(h, std::string(w, '0'));
            rows[y][x] = '1';
            landmap m = parse(bmpfix::map8(rows));
            // Bit 1 is set when the walk touched land, and the only land is the cell (x, y).
            if (m.scs(x0, y0, x1, y1) & 1) on.insert({x, y});
        }
    return on;
}

TEST(landmap_scs, bresenham_walks_both_ways) {
    using cells = std::set<std::pair<int, int>>;
    // Seven steps in x against three in y, with y rounded to the nearest row: x = 2 gives 0.86,
    // row 1, and x = 4 gives 1.71, row 2.
    const cells xmajor = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}, {7, 3}};
    EXPECT_EQ(walk(8, 4, 0, 0, 7, 3), xmajor);
    EXPECT_EQ(walk(8, 4, 7, 3, 0, 0), xmajor);   // always from the smaller x
    const cells rising = {{0, 3}, {1, 3}, {2, 2}, {3, 2}, {4, 1}, {5, 1}, {6, 0}, {7, 0}};
    EXPECT_EQ(walk(8, 4, 0, 3, 7, 0), rising);
    // Here y is the longer span, so there is one cell per row: row 2 gives x = 0.8, column 1, and
    // row 3 gives 1.2, still column 1.
    const cells ymajor = {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}};
    EXPECT_EQ(walk(3, 6, 2, 5, 0, 0), ymajor);
    const cells diagonal = {{3, 0}, {2, 1}, {1, 2}, {0, 3}};   // equal spans walk by y
    EXPECT_EQ(walk(4, 4, 0, 3, 3, 0), diagonal);
    EXPECT_EQ(walk(3, 3, 1, 1, 1, 1), (cells{{1, 1}}));   // one cell
}

TEST(landmap_scs, bits_of_land_and_sea) {
    landmap m = parse(bmpfix::map8({"0011", "0011"}));
    // Bit 1 stands for land and bit 2 for sea, so 3 means that the line crosses both. Both ends of
    // the line count.
    EXPECT_EQ(m.scs(0, 0, 1, 1), 2);
    EXPECT_EQ(m.scs(2, 0, 3, 1), 1);
    EXPECT_EQ(m.scs(0, 0, 3, 0), 3);
    EXPECT_EQ(m.scs(3, 1, 3, 1), 1);
}

// 16 x 6 cells of 2000 units: land in columns 8-11 of every row, an island at (2, 1).
landmap ocean() {
    std::vector<std::string> rows(6, "0000000011110000");
    // The island covers x 4000 to 5999 and y 2000 to 3999 in world units, the limits that the edge
    // checks of is_land use.
    rows[1][2] = '1';
    return parse(bmpfix::map8(rows));
}

TEST(landmap_query, line_ok_by_mode) {
    const landmap m = ocean();
    struct row {
        float x0, y0, x1, y1;
        // Expected results for mode 0, a path over sea alone, and mode 1, a path over land alone.
        // A line that meets both fails in both modes: 1000 is column 0, sea, and 17000 is column
        // 8, land.
        int sea, land;
    };
    const row rows[] = {
        {1000, 1000, 17000, 1000, -1, -1},    // along row 0 into the land
        {1000, 9000, 25000, 11000, -1, -1},   // across it
        {25000, 1000, 31000, 11000, 1, -1},   // east of the land
        {17000, 1000, 23000, 11000, -1, 1},   // inside the land
        {5000, 3000, 5000, 3000, -1, 1},      // the island's cell alone
        {1000, 1000, 1000, 1000, 1, -1},
        {-5000, 1000, 1000, 11000, 1, -1},    // a negative end moves to the first column
        {25000, 1000, 32000, 1000, -1, -1},   // the eastern edge is outside
        {25000, 1000, 25000, 12000, -1, -1},  // and the southern one
        {25000, 1000, 40000, 1000, -1, -1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::to_string(r.x0) + "," + std::to_string(r.y0) + " " + std::to_string(r.x1) + "," +
                     std::to_string(r.y1));
        EXPECT_EQ(m.line_ok(r.x0, r.y0, r.x1, r.y1, 0), r.sea);
        EXPECT_EQ(m.line_ok(r.x0, r.y0, r.x1, r.y1, 1), r.land);
    }
}

TEST(landmap_query, is_land_inside_outside_and_at_the_edges) {
    const landmap m = ocean();
    EXPECT_EQ(m.is_land(17000, 100), 1);
    // 5999 / 2000 is column 2, the island. One unit further is column 3, sea.
    EXPECT_EQ(m.is_land(5999, 2000), 1);
    EXPECT_EQ(m.is_land(6000, 2000), 0);
    // The last cell inside, column 15 and row 5, is sea. One unit more in either direction leaves
    // the mask and gives -1.
    EXPECT_EQ(m.is_land(31999, 11999), 0);
    EXPECT_EQ(m.is_land(32000, 100), -1);
    EXPECT_EQ(m.is_land(100, 12000), -1);
    // A point a full cell outside is refused here, whereas line_ok moves a negative end into the
    // first column.
    EXPECT_EQ(m.is_land(-2000, 100), -1);
    EXPECT_EQ(m.is_land(100, -3000), -1);
    EXPECT_EQ(landmap().is_land(100, 100), -1);
}

TEST(landmap_query, the_one_mask_answers_the_free_functions) {
    // The shared mask may be left from elsewhere, so it is dropped before the answers without one
    // are checked.
    landmap_delete();
    EXPECT_EQ(landmap_is_land(17000, 100), -1);
    EXPECT_EQ(landmap_line_ok(25000, 1000, 31000, 11000, 0), -1);
    EXPECT_EQ(map_line_check(25000, 1000, 31000, 11000), 0);   // no cells: one cell outside

    std::vector<std::string> rows(6, "0000000011110000");
    const std::vector<uint8_t> f = bmpfix::map8(rows);
    ASSERT_NE(landmap_create(f.data(), long(f.size())), nullptr);
    EXPECT_EQ(landmap_is_land(17000, 100), 1);
    EXPECT_EQ(landmap_line_ok(25000, 1000, 31000, 11000, 0), 1);
    // -3000 / 2000 is cut to -1, outside, so x clamps to 0 and the result is -1. y is still
    // converted, to row 3.
    int x = -3000, y = 6000;
    EXPECT_EQ(landmap_conv_pos(&x, &y), -1);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 3);
    landmap_delete();
    EXPECT_EQ(landmap_obj(), nullptr);
}

TEST(map_line_check, scan_outside_and_the_same_cell) {
    std::vector<std::string> rows(6, "0000000011110000");
    const std::vector<uint8_t> f = bmpfix::map8(rows);
    landmap_create(f.data(), long(f.size()));
    struct row {
        int16_t x1, y1, x2, y2;
        // 1 is land alone, 2 sea alone and 3 both. -1 means that an end lies past the mask, and 0
        // that both ends share one such cell, so the test for equal cells comes before the
        // refusal.
        int res;
    };
    const row rows_[] = {
        {1000, 1000, 1000, 1000, 2},    // one sea cell
        {17000, 500, 17500, 1500, 1},   // one land cell
        {1000, 1000, 31000, 1000, 3},
        {25000, 1000, 31000, 11000, 2},
        {32000, 1000, 31000, 1000, -1},   // column 16 is past the mask
        {32000, 1000, 32000, 1900, 0},    // both in that same column-16 cell
        {31000, 1000, 31000, 12000, -1},
        {-100, 1000, 1000, 1000, 2},      // a negative point clamps into column 0
        {-3000, 1000, 1000, 1000, 2},
    };
    for (const row& r : rows_) {
        SCOPED_TRACE(std::to_string(r.x1) + "," + std::to_string(r.y1) + " " + std::to_string(r.x2) + "," +
                     std::to_string(r.y2));
        EXPECT_EQ(map_line_check(r.x1, r.y1, r.x2, r.y2), r.res);
    }
    // Removes the shared mask so that the next test doesn't inherit it.
    landmap_delete();
}

TEST(landmap_overlay, source_rectangle_and_shift_by_mode) {
    struct row {
        int mode;
        float cx, cy, sx, sy;
        // The bitmap is 4, 8 or 2 times coarser than the picture in modes 0, 4 and 1. The source
        // size is the view divided by that scale, and the remainder of the corner shifts the
        // target back. Mode 0 in y: 6100 - 300 * 6.5005 = 4149.8, picture pixel 638, which is row
        // 159 with 2 left over, so dst_y is -2. Mode 4 in x: pixel 4526 is column 565 with 6 left
        // over.
        landmap_overlay_place want;
    };
    // An 800 x 600 view at (0, 0), half-height above 300 pixels.
    const row rows[] = {
        // left 16000 - 400 sx = picture pixel 2061: bitmap column 515, one pixel dropped.
        {0, 16000, 6100, 6.5001016f, 6.5005417f, {515, 159, 200, 150, -1, -2, 4}},
        {4, 16010, 6100, 3.2500508f, 3.2502708f, {565, 197, 100, 75, -6, 0, 8}},
        {1, 5200.5f, 3900.5f, 13.002845f, 13.001083f, {0, 0, 400, 300, 0, 0, 2}},
        // the world's corner 400 and 300 pixels inside the view (developer mode)
        {1, 6.5f, 6.5f, 13.002845f, 13.001083f, {0, 0, 400, 300, 399, 299, 2}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.mode);
        landmap_overlay_place p{};
        // The argument before the result is half the view's height in world units, 300 pixels
        // times the units per pixel.
        ASSERT_TRUE(landmap_overlay_rect(r.mode, 0, 0, 800, 600, r.cx, r.cy, r.sx, r.sy, 300 * r.sy, &p));
        EXPECT_EQ(p.src_x, r.want.src_x);
        EXPECT_EQ(p.src_y, r.want.src_y);
        EXPECT_EQ(p.src_w, r.want.src_w);
        EXPECT_EQ(p.src_h, r.want.src_h);
        EXPECT_EQ(p.dst_x, r.want.dst_x);
        EXPECT_EQ(p.dst_y, r.want.dst_y);
        EXPECT_EQ(p.scale, r.want.scale);
    }
    // Modes 2, 3 and 5 have no overlay, so the call returns false for them.
    landmap_overlay_place p{};
    for (int mode : {2, 3, 5})
        EXPECT_FALSE(landmap_overlay_rect(mode, 0, 0, 800, 600, 16000, 6000, 2, 2, 600, &p));
}
