// The mask the build renders into the data folder, read as the game reads it.
#include <gtest/gtest.h>

#include <cmath>

#include "data/map_line_check.h"
#include "map/landmap.h"

namespace {

// Real places on the map's plate carree: 120 units a degree east of 30E, 155 a degree south of 66N.
struct place {
    const char* name;
    double lat, lon;   // north, east (west negative)
    short x() const { return short(std::lround(((lon < 30 ? lon + 360 : lon) - 30) * 120)); }
    short y() const { return short(std::lround((66 - lat) * 155)); }
};

class landmap_data : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(landmap_path().empty()) << "dat/map/landmap.bmp is built with the data";
        m_ = landmap_create();
        ASSERT_FALSE(m_->empty());
    }
    void TearDown() override { landmap_delete(); }
    landmap* m_ = nullptr;
};

}  // namespace

TEST_F(landmap_data, size_of_the_reduced_picture) {
    EXPECT_EQ(m_->width(), 1231);
    EXPECT_EQ(m_->height(), 462);
}

TEST_F(landmap_data, known_land_and_sea) {
    const place land[] = {
        {"Nagano", 36.65, 138.18},   {"Chongqing", 29.56, 106.55}, {"Ulan Bator", 47.92, 106.92},
        {"Denver", 39.74, -104.99},  {"Mandalay", 21.97, 96.08},   {"Borneo", 0.5, 114.0},
        {"New Guinea", -6.0, 144.0}, {"Midway", 28.21, -177.37},   {"Wake", 19.28, 166.65},
    };
    for (const place& p : land) EXPECT_EQ(landmap_is_land(p.x(), p.y()), 1) << p.name;
    const place sea[] = {
        {"North Pacific", 35.0, -160.0}, {"Central Pacific", 10.0, -140.0}, {"Sea of Japan", 40.0, 134.0},
        {"South China Sea", 14.0, 114.0}, {"Bay of Bengal", 14.0, 88.0},   {"Coral Sea", -10.0, 155.0},
        {"Philippine Sea", 20.0, 132.0},
    };
    for (const place& p : sea) EXPECT_EQ(landmap_is_land(p.x(), p.y()), 0) << p.name;
}

TEST_F(landmap_data, straight_paths) {
    const place off_japan{"", 34.0, 145.0}, off_california{"", 34.0, -125.0};
    EXPECT_EQ(landmap_line_ok(off_japan.x(), off_japan.y(), off_california.x(), off_california.y(), 0), 1);
    const place chongqing{"", 29.56, 106.55}, wuhan{"", 30.59, 114.3};
    EXPECT_EQ(landmap_line_ok(chongqing.x(), chongqing.y(), wuhan.x(), wuhan.y(), 1), 1);
    // From the Sea of Japan to the Pacific across Honshu.
    const place west{"", 37.5, 137.0}, east{"", 35.5, 141.5};
    EXPECT_EQ(landmap_line_ok(west.x(), west.y(), east.x(), east.y(), 0), -1);
    EXPECT_EQ(map_line_check(west.x(), west.y(), east.x(), east.y()), 3);
}
