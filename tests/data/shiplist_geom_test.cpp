/*
 * Checks integer geometry routines for scaled sines and tangents, bearings, distances, square
 * roots and 16-bit division. The tests share no state, so their order does not matter. Literal
 * expectations pin the edges, and loops over angles, points or numbers compare results with
 * floating point or with the inequality that defines the result.
 */
#include "data/geom.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(GeomTables, FloorOfTangentAndSineScaled)
{
    const double rad = std::acos(-1.0) / 180.0;
    for (int i = 0; i < 45; ++i) EXPECT_EQ(tan_tbl[i], static_cast<int>(std::floor(std::tan(i * rad) * 32767))) << i;
    for (int i = 0; i < 90; ++i) EXPECT_EQ(sin_tbl[i], static_cast<int>(std::floor(std::sin(i * rad) * 32767))) << i;
    EXPECT_EQ(tan_tbl[44], 31642);
    EXPECT_EQ(sin_tbl[89], 32762);
}

TEST(GeomSinCos, QuadrantsAndLimits)
{
    // The scale is 32767, yet the negative peak is -32768. Other negative values mirror the
    // positive ones instead of being floored: the sine of 181 is -571, while the floor of -571.87
    // would be -572.
    struct {
        int deg, sin, cos;
    } const cases[] = {
        {0, 0, 32767},      {30, 16383, 28377},  {89, 32762, 571},     {90, 32767, 0},
        {91, 32762, -571},  {150, 16383, -28377}, {180, 0, -32768},    {181, -571, -32762},
        {210, -16383, -28377}, {269, -32762, -571}, {270, -32768, 0},  {271, -32762, 571},
        {330, -16383, 28377}, {359, -571, 32762},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(deg_sin(c.deg), c.sin) << c.deg;
        EXPECT_EQ(deg_cos(c.deg), c.cos) << c.deg;
    }
    // Angles outside 0 to 359 are not wrapped: 360 gives -1, not the value for 0.
    for (int bad : {-1, 360, 720}) {
        EXPECT_EQ(deg_sin(bad), -1);
        EXPECT_EQ(deg_cos(bad), -1);
    }
}

TEST(GeomSinCos, AgreeWithFloatingPointWithinOneStep)
{
    const double rad = std::acos(-1.0) / 180.0;
    for (int a = 0; a < 360; ++a) {
        // The bound includes 1.0 itself, which 270 degrees needs: -32768 against -32767.
        EXPECT_NEAR(deg_sin(a), std::sin(a * rad) * 32767, 1.0) << a;
        EXPECT_NEAR(deg_cos(a), std::cos(a * rad) * 32767, 1.0) << a;
    }
}

struct DirCase {
    int x1, y1, x2, y2, dir;
};

// For 0,0 to 300,-200 the ratio 200/300 is taken as 66 percent; tan 33 is 0.649 and tan 34 is
// 0.675, so the angle is 34 and the bearing 90 - 34 = 56.
const DirCase k_dirs[] = {
    {100, 100, 100, 50, 0},     {100, 100, 150, 50, 45},    {100, 100, 150, 100, 90},
    {100, 100, 150, 150, 135},  {100, 100, 100, 150, 180},  {100, 100, 50, 150, 225},
    {100, 100, 50, 100, 270},   {100, 100, 50, 50, 315},    {100, 100, 100, 100, -1},
    {0, 0, 300, -200, 56},      {0, 0, 100, -44, 66},       {1000, 600, 1100, 601, 91},
    {0, 0, 1, -1000, 0},        {0, 0, -1, -1000, 0},       // nearly north on either side
    {0, 0, 31999, 11999, 111},  {31999, 11999, 0, 0, 291},  // across the whole world
    // Where a rounded floating-point bearing differs: the ratio is taken in whole percent and
    // the first tangent entry not below it gives the angle.
    {1000, 600, 2000, 591, 90},   // atan2 89.48
    {0, 0, 100, -43, 66},         // atan2 66.73
    {0, 0, 100, -58, 59},         // atan2 59.89
    {5000, 5000, 4993, 5300, 182},  // atan2 181.34
};

TEST(GeomDir, Bearings)
{
    for (const auto& c : k_dirs)
        EXPECT_EQ(calc_dir(c.x1, c.y1, c.x2, c.y2), c.dir) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
}

TEST(GeomDir, NeverFarFromFloatingPointAndAlwaysInRange)
{
    const double deg = 180.0 / std::acos(-1.0);
    for (int x = -300; x <= 300; x += 7)
        for (int y = -300; y <= 300; y += 11) {
            if (x == 0 && y == 0) continue;
            const int d = calc_dir(1000, 1000, 1000 + x, 1000 + y);
            ASSERT_GE(d, 0);
            ASSERT_LT(d, 360);
            // With y growing downward, atan2(x, -y) measures clockwise from north, in -180 to 180.
            double f = std::atan2(x, -y) * deg;
            // Compares around the circle: d 271 and f -90 give 901, remainder 181, difference 1.
            double diff = std::fabs(std::fmod(d - f + 540.0, 360.0) - 180.0);
            ASSERT_LE(diff, 2.0) << x << "," << y << " " << d << " vs " << f;
        }
}

TEST(GeomDist, Distances)
{
    EXPECT_EQ(calc_dist(0, 0, 3, 4), 5);
    EXPECT_EQ(calc_dist(0, 0, 0, 7), 7);
    EXPECT_EQ(calc_dist(0, 0, -7, 0), 7);
    EXPECT_EQ(calc_dist(10, 10, 10, 10), 0);
    EXPECT_EQ(calc_dist(0, 0, 1, 1), 1);
    EXPECT_EQ(calc_dist(0, 0, 32000, 12000), 34176);  // floor of 34176.01
    EXPECT_EQ(calc_dist(32000, 12000, 0, 0), 34176);
}

TEST(GeomSqrt, FloorOfSquareRoot)
{
    for (uint32_t n = 0; n < 200000; ++n) {
        const uint32_t r = int_sqrt(n);
        ASSERT_LE(uint64_t(r) * r, n) << n;
        ASSERT_GT(uint64_t(r + 1) * (r + 1), n) << n;
    }
    // 46340 squared lies just below 2^31 and 46341 squared just above, so a signed 32-bit
    // intermediate would show up here.
    for (uint64_t k : {1000ull, 46340ull, 46341ull, 65535ull}) {
        EXPECT_EQ(int_sqrt(uint32_t(k * k)), k);
        EXPECT_EQ(int_sqrt(uint32_t(k * k - 1)), k - 1);
    }
    EXPECT_EQ(int_sqrt(0xFFFFFFFFu), 65535u);
}

TEST(GeomDivmod, TruncatesTowardZero)
{
    struct {
        int16_t a, b, q, r;
    } const cases[] = {
        {7, 2, 3, 1}, {-7, 2, -3, -1}, {7, -2, -3, 1}, {-7, -2, 3, -1}, {0, 5, 0, 0},
        {-32768, -1, -32768, 0},  // the quotient wraps in 16 bits
        {9, 0, 0, 9},             // a zero divisor does not trap
    };
    for (const auto& c : cases) {
        // 99 is no expected result, so an output left unwritten fails.
        int16_t q = 99, r = 99;
        short_divmod(c.a, c.b, &q, &r);
        EXPECT_EQ(q, c.q) << c.a << "/" << c.b;
        EXPECT_EQ(r, c.r) << c.a << "%" << c.b;
    }
}

}  // namespace
