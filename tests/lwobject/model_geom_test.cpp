/*
 * Checks the geometry passes on small shapes whose results can be worked out by hand:
 * triangulation, normals, texture coordinates, colours, strips, envelopes and materials. Apart
 * from the envelope tests, which build keys directly, a test fills obj through the fixture, runs a
 * pass and reads the result back through the index arrays of the polygons or the getters. The
 * suite names are aliases of one fixture class and differ only in the name that is reported. Tests
 * with several cases free obj and call SetUp between them. The side-file tests write into the
 * working directory and remove their files at the end.
 */
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>

#include "model_geom_fixture.h"

namespace {

using Triangulate = GeomObject;

TEST_F(Triangulate, ConvexPentagonBecomesAFanWithTheLastInPlace)
{
    for (int i = 0; i < 5; ++i) point(std::cos(i * 2 * M_PI / 5), std::sin(i * 2 * M_PI / 5), 0);
    poly({0, 1, 2, 3, 4});
    EXPECT_EQ(LwoTriangulateLayer(obj, 0), 0);
    ASSERT_EQ(LwoGetPolygonCount(obj), 3);
    // Five corners give 5 - 2 = 3 triangles. The source polygon keeps index 0 and takes the last
    // triangle of the fan; the others are appended in order.
    EXPECT_EQ(corners(0), (std::vector<int32_t>{0, 3, 4}));
    EXPECT_EQ(corners(1), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(corners(2), (std::vector<int32_t>{0, 2, 3}));
    EXPECT_STREQ(P(1)->surf_name, "S");
}

// The single-polygon calls come first and must return 0 without changing the count; only then does
// the pass without flags cut the same layer.
TEST_F(Triangulate, FlagsKeepQuadsAndConvexPolygonsAndTrianglesAreNeverTouched)
{
    point(0, 0, 0); point(1, 0, 0); point(1, 1, 0); point(0, 1, 0); point(0.5, 1.5, 0);
    poly({0, 1, 2});
    poly({0, 1, 2, 3});
    poly({0, 1, 2, 4, 3});
    EXPECT_EQ(LwoTriangulatePolygon(obj, 0, 0), 0);
    // Flag 1 leaves quads alone.
    EXPECT_EQ(LwoTriangulatePolygon(obj, 1, 1), 0);
    // Flag 2 leaves convex polygons alone, here a pentagon.
    EXPECT_EQ(LwoTriangulatePolygon(obj, 2, 2), 0);
    EXPECT_EQ(LwoGetPolygonCount(obj), 3);
    EXPECT_EQ(P(1)->npoints, 4);
    EXPECT_EQ(P(2)->npoints, 5);
    EXPECT_EQ(LwoTriangulatePolygon(obj, 9, 0), LWO_ERR_PARAM);
    EXPECT_EQ(LwoTriangulatePolygon(obj, -1, 0), LWO_ERR_PARAM);
    LwoTriangulateLayer(obj, 0);
    // The triangle stays one polygon, the quad becomes two and the pentagon three.
    EXPECT_EQ(LwoGetPolygonCount(obj), 1 + 2 + 3);
}

TEST_F(Triangulate, CoincidentCornersAreCleanedAway)
{
    point(0, 0, 0); point(1, 0, 0); point(1, 0, 0); point(0, 1, 0); point(0, 0, 0);
    poly({0, 1, 2, 3, 4});  // a repeated corner and a closing corner equal to the first
    LwoTriangulateLayer(obj, 0);
    EXPECT_EQ(LwoGetPolygonCount(obj), 1);
    // Corners are compared by position, not by index: points 1 and 2 coincide, as do 4 and 0, and
    // the earlier of each pair stays. Three corners are left, so nothing is appended, yet polygon
    // 0 has been rewritten.
    EXPECT_EQ(corners(0), (std::vector<int32_t>{0, 1, 3}));
}

// Concave shapes: the triangles cover the area exactly and all face along +z.
TEST_F(Triangulate, ConcaveShapesAreCoveredByTrianglesFacingTheNormal)
{
    // The areas come from the outlines: L is a 2 by 2 square less a unit square, U is 3 by 2 less
    // a unit square, and "reflex first" is a 2 by 2 square less a triangle of area 1.
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> ring;
        double area;
    } cases[] = {
        {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3.0},
        {"U", {{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 5.0},
        {"comb", {{0, 0}, {4, 0}, {4, 2}, {3, 1}, {2, 2}, {1, 1}, {0, 2}}, 6.0},
        {"arrow", {{0, 0}, {2, 1}, {4, 0}, {2, 3}}, 4.0},
        {"reflex first", {{1, 1}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, 3.0},
    };
    for (const auto& c : cases) {
        LwoFreeObject(&obj);
        SetUp();
        std::vector<int32_t> pts;
        for (auto [x, y] : c.ring) pts.push_back(point(x, y, 0));
        poly(pts);
        // The expected facing follows the stored normal, read before polygon 0 is rewritten. A
        // normal taken from the edges at a reflex corner can point down although the ring runs
        // counter-clockwise: in "reflex first" the edges leaving corner 0 are (1, -1) and (-1,
        // -1), whose cross product is -2.
        const bool reversed = P(0)->normal[2] < 0;
        LwoTriangulateLayer(obj, 0);
        // A simple ring of n corners cuts into n - 2 triangles, so the L with six corners gives
        // four.
        ASSERT_EQ(LwoGetPolygonCount(obj), int(c.ring.size()) - 2) << c.name;
        double sum = 0;
        for (int i = 0; i < LwoGetPolygonCount(obj); ++i) {
            ASSERT_EQ(P(i)->npoints, 3) << c.name;
            const double a = area2_xy(i) * 0.5;
            // The sign finds a triangle that is turned over; the sum below finds gaps and
            // overlaps, which the count alone would miss.
            EXPECT_GT(reversed ? -a : a, 0.0) << c.name << " triangle " << i;
            sum += std::fabs(a);
        }
        EXPECT_NEAR(sum, c.area, 1e-9) << c.name;
    }
}

// Random star-shaped polygons (simple, mostly concave): full coverage, no overlap.
TEST_F(Triangulate, RandomStarPolygonsAreCoveredExactly)
{
    uint32_t seed = 12345;
    auto rnd = [&]() {
        seed = seed * 1103515245u + 12345u;
        // Sixteen bits divided by 65536 give a value from 0 up to, but not including, 1.
        return double((seed >> 8) & 0xFFFF) / 65536.0;
    };
    for (int trial = 0; trial < 300; ++trial) {
        LwoFreeObject(&obj);
        SetUp();
        // Runs through 5 to 20 corners and starts again: trial 15 has 20, trial 16 has 5.
        const int n = 5 + trial % 16;
        std::vector<int32_t> pts;
        std::vector<std::pair<double, double>> ring;
        for (int i = 0; i < n; ++i) {
            // Each corner stays between 0.2 and 0.8 of its own sector and has a radius of at least
            // 0.3. The angles therefore rise strictly, with steps of at most 1.6 sectors (115
            // degrees for five corners), so the ring runs counter-clockwise around the origin and
            // cannot cross itself.
            const double a = 2 * M_PI * (i + 0.2 + 0.6 * rnd()) / n, r = 0.3 + rnd();
            ring.emplace_back(r * std::cos(a), r * std::sin(a));
            pts.push_back(point(ring.back().first, ring.back().second, 0));
        }
        // Shoelace sum over the ring, halved below; positive because the ring is
        // counter-clockwise.
        double area = 0;
        for (int i = 0; i < n; ++i) {
            const auto& [x0, y0] = ring[size_t(i)];
            const auto& [x1, y1] = ring[size_t((i + 1) % n)];
            area += x0 * y1 - x1 * y0;
        }
        area *= 0.5;
        poly(pts);
        const bool reversed = P(0)->normal[2] < 0;
        LwoTriangulateLayer(obj, 0);
        double sum = 0, sum_abs = 0;
        for (int i = 0; i < LwoGetPolygonCount(obj); ++i) {
            ASSERT_EQ(P(i)->npoints, 3) << trial;
            const double a = area2_xy(i) * 0.5 * (reversed ? -1 : 1);
            sum += a;
            sum_abs += std::fabs(a);
        }
        // The two sums agree only if no triangle has a negative area.
        EXPECT_NEAR(sum_abs, sum, 1e-12) << "trial " << trial;  // no triangle turned over
        ASSERT_LE(LwoGetPolygonCount(obj), n - 2) << trial;
        // The count chooses the tolerance: with all n - 2 triangles present the area must match to
        // rounding, otherwise to a thousandth.
        if (LwoGetPolygonCount(obj) == n - 2)
            EXPECT_NEAR(sum, area, 1e-9) << "trial " << trial << " n " << n;
        else  // only sliver triangles (sine of an angle below 2^-11.5) are dropped
            EXPECT_NEAR(sum, area, 1e-3 * area) << "trial " << trial << " n " << n;
    }
}

TEST_F(Triangulate, KeyholeIsCutWithoutCrossingTheBridge)
{
    // Outer square 0..4 and inner square 1..3 joined by a doubled bridge edge.
    const int o0 = point(0, 0, 0), o1 = point(4, 0, 0), o2 = point(4, 4, 0), o3 = point(0, 4, 0);
    // The inner ring runs clockwise, against the outer one, so its area is taken away.
    const int i0 = point(1, 1, 0), i1 = point(1, 3, 0), i2 = point(3, 3, 0), i3 = point(3, 1, 0);
    // The ring visits o0 and i0 twice, once on the way in over the bridge and once on the way
    // back.
    poly({o0, o1, o2, o3, o0, i0, i1, i2, i3, i0});
    LwoTriangulateLayer(obj, 0);
    double sum = 0;
    for (int i = 0; i < LwoGetPolygonCount(obj); ++i) {
        ASSERT_EQ(P(i)->npoints, 3);
        // Slightly negative areas are allowed for triangles that are flat to within rounding.
        EXPECT_GE(area2_xy(i), -1e-9);
        sum += area2_xy(i) * 0.5;
    }
    EXPECT_NEAR(sum, 16.0 - 4.0, 1e-4);
}

TEST_F(Triangulate, BowTieIsCutAsAFan)
{
    // Edges 0-1 and 2-3 cross at (0.5, 0.5) and the two halves wind in opposite ways, so the
    // signed area is 0 and gives no facing to cut by.
    point(0, 0, 0); point(1, 1, 0); point(1, 0, 0); point(0, 1, 0);
    poly({0, 1, 2, 3});
    LwoTriangulateLayer(obj, 0);
    ASSERT_EQ(LwoGetPolygonCount(obj), 2);
    // The same placing as for a convex fan: the appended polygon takes the first triangle and the
    // source keeps the last.
    EXPECT_EQ(corners(1), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(corners(0), (std::vector<int32_t>{0, 2, 3}));
}

TEST_F(Triangulate, CornerValuesAndTagsFollowTheCorners)
{
    // The zigzag lower edge makes the ring concave. Each value below is a base plus the point
    // index, so the checks hold whichever triangles are cut: point 4 must carry 14, 24, 34 and 44.
    for (int i = 0; i < 6; ++i) point(i, i % 2, 0);
    point(5, 3, 0); point(0, 3, 0);
    poly({0, 1, 2, 3, 4, 5, 6, 7});
    const int32_t nrm[8] = {10, 11, 12, 13, 14, 15, 16, 17}, col[8] = {20, 21, 22, 23, 24, 25, 26, 27};
    LwoSetPolygonNormalIndices(obj, 0, 8, nrm);
    LwoSetPolygonColorIndices(obj, 0, 8, col);
    int32_t* uv = LwoSelectCornerMap(obj, 0, 1, 0);
    // Filled before the second map is selected, so the test does not rely on this pointer
    // outliving that call.
    for (int i = 0; i < 8; ++i) uv[i] = 30 + i;
    int32_t* uv2 = LwoSelectCornerMap(obj, 0, 2, 0);
    for (int i = 0; i < 8; ++i) uv2[i] = 40 + i;
    LwoSetPolygonTag(obj, 0, LwoMakeId("PART"), "hull");
    LwoTriangulateLayer(obj, 0);
    ASSERT_GT(LwoGetPolygonCount(obj), 1);
    for (int i = 0; i < LwoGetPolygonCount(obj); ++i) {
        LwoPolygon* p = P(i);
        ASSERT_EQ(p->npoints, 3);
        const int32_t* m1 = LwoFindCornerMap(obj, i, 1, 0);
        const int32_t* m2 = LwoFindCornerMap(obj, i, 2, 0);
        ASSERT_TRUE(m1 && m2 && p->normals && p->colors);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(p->normals[c], 10 + p->points[c]);
            EXPECT_EQ(p->colors[c], 20 + p->points[c]);
            EXPECT_EQ(m1[c], 30 + p->points[c]);
            EXPECT_EQ(m2[c], 40 + p->points[c]);
        }
        // The appended triangles must carry the tag too, not just the source polygon.
        LwoPtag* t = LwoFindPolygonPtag(obj, nullptr, i, LwoMakeId("PART"));
        ASSERT_NE(t, nullptr) << i;
        EXPECT_STREQ(LwoGetPolygonTag(obj, t, i)->text, "hull");
    }
}

TEST_F(Triangulate, DiscontinuousMapEntriesFollowTheirPoints)
{
    for (int i = 0; i < 5; ++i) point(std::cos(i * 2 * M_PI / 5), std::sin(i * 2 * M_PI / 5), 0);
    poly({0, 1, 2, 3, 4});
    LwoAddVmad(obj, LwoMakeId("TXUV"), "uv", 2);
    LwoVmad* vm = LwoFindVmad(obj, LwoMakeId("TXUV"), "uv");
    const float v0[2] = {0.1f, 0.2f}, v1[2] = {0.3f, 0.4f};
    // After the cut, polygon 0 is (0, 3, 4), polygon 1 is (0, 1, 2) and polygon 2 is (0, 2, 3);
    // the entries are checked against these.
    LwoSetVmadValue(obj, vm, 0, 0, v0);  // point 0: in every triangle
    LwoSetVmadValue(obj, vm, 1, 0, v1);  // point 1: only in the new triangle (0, 1, 2)
    LwoTriangulateLayer(obj, 0);
    // Looked up again, so the checks do not depend on the pointer from before the pass.
    vm = LwoFindVmad(obj, LwoMakeId("TXUV"), "uv");
    for (int p = 0; p < 3; ++p) ASSERT_NE(LwoGetVmadValue(obj, vm, 0, p), nullptr) << p;
    EXPECT_EQ(LwoGetVmadValue(obj, vm, 0, 2)[1], 0.2f);
    EXPECT_EQ(LwoGetVmadValue(obj, vm, 1, 0), nullptr);  // moved off the source
    ASSERT_NE(LwoGetVmadValue(obj, vm, 1, 1), nullptr);
    EXPECT_EQ(LwoGetVmadValue(obj, vm, 1, 1)[0], 0.3f);
    // Polygon 2 does not contain point 1, so no entry may appear there.
    EXPECT_EQ(LwoGetVmadValue(obj, vm, 1, 2), nullptr);
}

using Normals = GeomObject;

TEST_F(Normals, CubeSmoothingRules)
{
    // Neighbouring cube faces meet at 90 degrees, 1.5708 radians. A limit of 1.56207 (89.5
    // degrees) keeps them apart and 1.6 joins them; flag 1 joins them in spite of the smaller
    // limit. Flat faces share one normal per polygon (6), smoothed but separate ones have one per
    // corner (24), and joined ones one per point (8).
    struct Case {
        bool smooth;
        float angle;
        int flags;
        int normals;
    } cases[] = {
        {false, 0, 0, 6},
        {true, 1.5620700f, 0, 24},
        {true, 1.5620700f, 4, 24},
        {true, 1.5620700f, 1, 8},
        {true, 1.6f, 0, 8},
    };
    for (const auto& c : cases) {
        LwoFreeObject(&obj);
        SetUp();
        cube();
        // Without surface data S has no smoothing, which is the flat case.
        if (c.smooth) surface_data("S", SubBytes().sub("SMAN", SubBytes().f4(c.angle)));
        EXPECT_EQ(LwoMakeNormals(obj, c.flags), 0);
        EXPECT_EQ(LwoGetNormalCount(obj), c.normals) << c.smooth << " " << c.flags;
        for (int i = 0; i < 6; ++i)
            for (int k = 0; k < 4; ++k) {
                const LwoNormal* n = LwoGetNormal(obj, P(i)->normals[k]);
                ASSERT_NE(n, nullptr);
                // Both vectors have unit length, so this is the cosine between corner normal and
                // face normal. At a cube corner the joined normal is (±1, ±1, ±1) / √3, which
                // gives 0.577 with each of its faces.
                const double dot = n->x * P(i)->normal[0] + n->y * P(i)->normal[1] + n->z * P(i)->normal[2];
                if (c.normals == 8)
                    EXPECT_NEAR(dot, 1.0 / std::sqrt(3.0), 1e-9);  // the average of three faces
                else
                    EXPECT_NEAR(dot, 1.0, 1e-9);
            }
    }
}

TEST_F(Normals, PerPointNormalsKeepIndexEqualToPoint)
{
    cube();
    point(9, 9, 9);  // used by no polygon
    LwoMakeNormals(obj, 2);
    // Eight cube points and the unused one: with flag 2 a point without polygons still takes a
    // slot, with a zero normal, or the indices would no longer match the points.
    ASSERT_EQ(LwoGetNormalCount(obj), 9);
    const LwoNormal* unused = LwoGetNormal(obj, 8);
    EXPECT_EQ(unused->x, 0.0);
    EXPECT_EQ(P(3)->normals[2], P(3)->points[2]);
    // Point 7 is (1, 1, 1), where the +x, +y and +z faces meet.
    EXPECT_NEAR(LwoGetNormal(obj, 7)->x, 1.0 / std::sqrt(3.0), 1e-9);
    EXPECT_EQ(LwoGetNormal(obj, 9), nullptr);
}

using UVs = GeomObject;

LwoTexLayer layer(int projection, int axis, float size)
{
    // Zeroes the fields that are not set below, so a test passes only the projection, axis and
    // size it is about.
    LwoTexLayer t{};
    t.channel = 1;
    t.projection = uint16_t(projection);
    t.axis = uint16_t(axis);
    t.opacity = t.amplitude = t.wrap_w = t.wrap_h = 1.0f;
    for (float& v : t.size) v = size;
    MatIdentity(t.matrix);
    return t;
}

TEST_F(UVs, PlanarCylindricalAndCubicProjections)
{
    point(1, 1, 0); point(-1, -1, 0); point(1, -1, 0);
    poly({0, 1, 2});
    // Planar along Z with size 2: u is x / 2 + 0.5, so x = 1 gives 1 and x = -1 gives 0; v does
    // the same with y.
    LwoTexLayer t = layer(0, 2, 2);
    LwoCornerWork w[3];
    ASSERT_EQ(LwoProjectPolygonUVs(obj, &t, 0, 0, w), 0);
    EXPECT_DOUBLE_EQ(w[0].u, 1.0);
    EXPECT_DOUBLE_EQ(w[0].v, 1.0);
    EXPECT_DOUBLE_EQ(w[1].u, 0.0);
    EXPECT_DOUBLE_EQ(w[1].v, 0.0);
    EXPECT_EQ(w[0].w, 1.0);

    // Cylindrical about Y: +Z gives u 1, +X 0.75, -X 1.25; a polygon wholly at or past the
    // wrap amount is brought back by it.
    struct Case {
        double x, z, u;
    } cyl[] = {{0, 1, 0.0}, {1, 0, 0.75}, {-1, 0, 0.25}};
    t = layer(1, 1, 1);
    for (const auto& c : cyl) {
        LwoFreeObject(&obj);
        SetUp();
        // The three corners differ only in height, so they share one u and the whole polygon wraps
        // together: 1 becomes 0, 1.25 becomes 0.25 and 0.75 stays.
        point(c.x, 0, c.z); point(c.x, 0.5, c.z); point(c.x, 1, c.z);
        poly({0, 1, 2});
        LwoProjectPolygonUVs(obj, &t, 0, 0, w);
        EXPECT_NEAR(w[0].u, c.u, 1e-12) << c.x << " " << c.z;
    }
    // A polygon straddling the seam is brought to one side.
    LwoFreeObject(&obj);
    SetUp();
    // The first two points lie about 0.016 of a turn to either side of +Z. On one side of the seam
    // their u differ by about 0.03, split across it by about 0.97, so the limit of 0.1 tells the
    // two apart.
    point(-0.1, 0, 1); point(0.1, 0, 1); point(0, 1, 1);
    poly({0, 1, 2});
    LwoProjectPolygonUVs(obj, &t, 0, 0, w);
    EXPECT_LT(std::fabs(w[0].u - w[1].u), 0.1);

    // Cubic picks the axis per polygon: normal (0.6, 0.8, 0) maps along Y.
    LwoFreeObject(&obj);
    SetUp();
    // The edges leaving point 0 are (0, 0, 1) and (0.8, -0.6, 0); their cross product is the
    // normal (0.6, 0.8, 0), whose largest part is y.
    point(0, 0, 0); point(0, 0, 1); point(0.8, -0.6, 0);
    poly({0, 1, 2});
    ASSERT_NEAR(P(0)->normal[1], 0.8, 1e-12);
    // The axis field says 0, yet the mapping must go along Y: projection 3 takes the axis from the
    // polygon.
    t = layer(3, 0, 1);
    LwoProjectPolygonUVs(obj, &t, 0, 0, w);
    EXPECT_NEAR(w[2].u, 0.8 + 0.5, 1e-12);          // axis Y: u from x
    EXPECT_NEAR(w[1].v, 1.0 - (0.5 - 1.0), 1e-12);  // t from z
}

TEST_F(UVs, ShiftFlagBringsEachPolygonIntoTheUnitSquare)
{
    // With size 1 the plain mapping adds 0.5, so u starts as 3.7, 4.5, 4.0 and v as -1.2, -0.7,
    // 0.0. Whole steps bring the smallest to 0.7 and 0.8.
    point(3.2, -1.7, 0); point(4.0, -1.2, 0); point(3.5, -0.5, 0);
    poly({0, 1, 2});
    LwoTexLayer t = layer(0, 2, 1);
    LwoCornerWork w[3];
    LwoProjectPolygonUVs(obj, &t, 4, 0, w);
    // Only the smallest value is bounded: the polygon is 0.8 wide in u, so its other corners may
    // lie beyond 1.
    const double mu = std::min({w[0].u, w[1].u, w[2].u}), mv = std::min({w[0].v, w[1].v, w[2].v});
    EXPECT_GE(mu, 0.0);
    EXPECT_LT(mu, 1.0);
    EXPECT_GE(mv, 0.0);
    EXPECT_LT(mv, 1.0);
}

TEST_F(UVs, MakeUVsFillsTheColourChannelAndSelectsIt)
{
    point(1, 1, 0); point(-1, -1, 0); point(1, -1, 0);
    poly({0, 1, 2});
    // A second surface without a texture block, to show that its polygon is left without
    // coordinates.
    poly({0, 1, 2}, "Plain");
    // An LWO2 image block of the colour channel, planar Z, size 2.
    SubBytes head;
    // The ordinal is written as raw bytes, without a name or size of its own, ahead of the nested
    // sub-chunks.
    head.b.push_back(0x80); head.b.push_back(0);  // ordinal
    head.sub("CHAN", SubBytes().id("COLR"));
    SubBytes tmap;
    // Three sizes, followed by a two-byte envelope index of 0.
    tmap.sub("SIZE", SubBytes().f4(2).f4(2).f4(2).u2(0));
    SubBytes blok;
    blok.sub("IMAP", head).sub("TMAP", tmap).sub("PROJ", SubBytes().u2(0)).sub("AXIS", SubBytes().u2(2));
    surface_data("S", SubBytes().sub("BLOK", blok));
    ASSERT_EQ(LwoCountTextureBlocks(obj, 0, 1), 1);
    EXPECT_EQ(LwoMakeUVs(obj, 11, 1, 0), 0);
    // Three coordinates for polygon 0 and none for polygon 1.
    EXPECT_EQ(LwoGetUVCount(obj), 3);
    ASSERT_NE(P(0)->uvs, nullptr);
    EXPECT_DOUBLE_EQ(LwoGetUV(obj, P(0)->uvs[0])->u, 1.0);
    EXPECT_EQ(P(1)->uvs, nullptr);  // no colour-channel array
}

TEST_F(UVs, SideFileVersionsAndErrors)
{
    const std::string base = "model_geom_uvfile";
    // The reader takes the side file's name from this one, with .uv in place of .lwo.
    std::snprintf(obj->file_name, sizeof obj->file_name, "%s.lwo", base.c_str());
    point(0, 0, 0); point(1, 0, 0); point(0, 1, 0);
    poly({0, 1, 2});
    auto write = [&](const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the next read; each call replaces the earlier text.
        std::ofstream(base + ".uv", std::ios::binary) << text;
    };
    // Needs the file to be absent, which is why the test deletes it at the end.
    EXPECT_EQ(LwoReadUVFile(obj, 0), LWO_ERR_OPEN);
    write("3\n");
    EXPECT_EQ(LwoReadUVFile(obj, 0), LWO_ERR_FORMAT);
    EXPECT_STREQ(obj->error_detail, "BAD_VERSION {3} ");
    // The line starting with # is skipped, so the version is still read as 1; the message then
    // gives the place and name of the unknown surface.
    write("# comment\n1\n1\nNoSuch\n");
    EXPECT_EQ(LwoReadUVFile(obj, 0), LWO_ERR_FORMAT);
    EXPECT_EQ(std::string(obj->error_detail), "BAD_SURFACE [0] {NoSuch} " + base + ".uv");
    // Version 1 in order: version, surface count, surface name, image, polygon count, then polygon
    // 0 with three corners and a line of coordinates for each.
    write("1\n1\nS\nskin.tga\n1\n0 3\n0.5 0.25 1\n1 0 1\n0 1 1\n");
    EXPECT_EQ(LwoReadUVFile(obj, 0), 0);
    ASSERT_EQ(LwoGetUVCount(obj), 3);
    const int32_t* m = LwoFindCornerMap(obj, 0, 1, 0);
    ASSERT_NE(m, nullptr);
    EXPECT_DOUBLE_EQ(LwoGetUV(obj, m[0])->v, 0.75);  // 1 - v
    LwoTexLayer* t = LwoFindTextureLayer(obj, LwoGetMaterial(obj, 0), 1, 0);
    ASSERT_NE(t, nullptr);
    // A layer made from a side file is marked with projection 5.
    EXPECT_EQ(t->projection, 5);
    EXPECT_STREQ(t->image, "skin.tga");
    // Announces two polygons, but the object has one.
    write("1\n1\nS\nNULL\n2\n");
    EXPECT_EQ(LwoReadUVFile(obj, 0), LWO_ERR_FORMAT);
    EXPECT_EQ(std::string(obj->error_detail), "BAD_NUMOFPOLY {2} " + base + ".uv");
    // Version 4 names its values. Point 9999 does not exist, so its coordinates must be dropped
    // without shifting those that follow.
    write("4\nVERSION 4\nSURFACE_COUNT 1\nCHANNEL 0\nSURFACE 0\nSURFACE_NAME\nS\nSURFACE_IMAGE_FILE\nx.bmp\n"
          "POLY_COUNT 1\nPOLY 0\nPOLY_SURF 0\nPOLY_VERT_COUNT 3\nVERT 0\nVERT_UV 0.1 0.2\nVERT 1\nVERT_UV 0.3 0.4\n"
          "VERT 9999\nVERT_UV 5 5\nVERT 2\nVERT_CUV 0.5 0.6 0\n");
    EXPECT_EQ(LwoReadUVFile(obj, 0), 0);
    // Still 3 and not 6: a new read replaces the coordinates of the earlier one.
    EXPECT_EQ(LwoGetUVCount(obj), 3);
    m = LwoFindCornerMap(obj, 0, 1, 0);
    ASSERT_NE(m, nullptr);
    // Point 2 comes from the VERT_CUV line: 1 - 0.6.
    EXPECT_NEAR(LwoGetUV(obj, m[2])->v, 0.4, 1e-12);
    std::remove((base + ".uv").c_str());
}

using Colours = GeomObject;

TEST_F(Colours, VertexMapsSideFileAndMaterialFallback)
{
    std::snprintf(obj->file_name, sizeof obj->file_name, "model_geom_vcl.lwo");
    point(0, 0, 0); point(1, 0, 0); point(0, 1, 0);
    poly({0, 1, 2});
    // No map, no file: nothing with flags 0, the material colour with flags 2.
    EXPECT_EQ(LwoMakeColors(obj, 0), 0);
    EXPECT_EQ(P(0)->colors, nullptr);
    LwoMakeColors(obj, 2);
    ASSERT_NE(P(0)->colors, nullptr);
    EXPECT_FLOAT_EQ(LwoGetColor(obj, P(0)->colors[1])->r, 0.78f);

    {
        // The surrounding block closes the stream, and so flushes the file, before the colours are
        // made.
        std::ofstream f("model_geom_vcl.vcl", std::ios::binary);
        // One entry per point, with red, green, blue and alpha from 0 to 255 in the last four
        // columns; the note and the empty line between entries must be skipped.
        f << "VCLFILE\nx\ny\n3\n3\n1\n0 255 0 0 255\n# note\n1\n0 0 255 0 128\n\n1\n0 0 0 255 0\n";
    }
    LwoMakeColors(obj, 0);
    ASSERT_NE(P(0)->colors, nullptr);
    EXPECT_EQ(LwoGetColor(obj, P(0)->colors[0])->r, 1.0f);
    EXPECT_NEAR(LwoGetColor(obj, P(0)->colors[1])->a, 128 / 255.0, 1e-6);
    EXPECT_EQ(LwoGetColor(obj, P(0)->colors[2])->b, 1.0f);
    EXPECT_EQ(LwoGetColor(obj, P(0)->colors[2])->a, 0.0f);
    {
        std::ofstream f("model_geom_vcl.vcl", std::ios::binary);
        // The same header with 4 where the accepted file has 3: the file is ignored without an
        // error text, and the colours of the previous call are gone.
        f << "VCLFILE\nx\ny\n4\n";
    }
    LwoMakeColors(obj, 0);
    EXPECT_EQ(P(0)->colors, nullptr);
    EXPECT_EQ(obj->error_detail[0], 0);

    // An RGBA map blended over the grey material.
    std::remove("model_geom_vcl.vcl");
    LwoFreeObject(&obj);
    SetUp();
    point(0, 0, 0); point(1, 0, 0); point(0, 1, 0);
    poly({0, 1, 2});
    const float red[4] = {1, 0, 0, 0.25f};
    LwoAddVmap(obj, LwoMakeId("RGBA"), "paint", 4);
    LwoVmap* vm = LwoFindVmap(obj, LwoMakeId("RGBA"), "paint");
    for (int p = 0; p < 3; ++p) LwoSetVmapValue(obj, vm, p, red);
    SubBytes vcol;
    vcol.f4(1).u2(0).id("RGBA");
    const char name[] = "paint";
    // Six bytes, so the terminating zero goes along with the name.
    vcol.b.insert(vcol.b.end(), name, name + 6);
    surface_data("S", SubBytes().sub("VCOL", vcol));
    LwoMakeColors(obj, 2);
    ASSERT_NE(P(0)->colors, nullptr);
    const LwoColor* c = LwoGetColor(obj, P(0)->colors[0]);
    // The map's alpha weighs its red against the grey: 0.25 × 1 + 0.75 × 0.78 = 0.835. Green gets
    // only the grey part, 0.585, and the alpha itself is kept.
    EXPECT_NEAR(c->r, 0.835f, 1e-5);
    EXPECT_NEAR(c->g, 0.585f, 1e-5);
    EXPECT_NEAR(c->a, 0.25f, 1e-6);
    std::remove("model_geom_vcl.vcl");
}

using Strips = GeomObject;

TEST_F(Strips, EdgesAndStripsOfTwoTrianglesAndAQuad)
{
    point(0, 0, 0); point(1, 0, 0); point(1, 1, 0); point(0, 1, 0);
    poly({0, 1, 2});
    poly({0, 2, 3});
    EXPECT_EQ(LwoMakeEdges(obj), 0);
    // Two triangles have six sides, and the shared one, 0-2, is stored once.
    ASSERT_EQ(LwoGetEdgeCount(obj), 5);
    int shared = 0;
    // Only an edge with a second polygon has pol_b at 0 or above.
    for (int i = 0; i < 5; ++i) shared += LwoGetEdge(obj, i)->pol_b >= 0;
    EXPECT_EQ(shared, 1);
    EXPECT_EQ(LwoGetEdge(obj, 5), nullptr);
    EXPECT_EQ(LwoMakeStrips(obj, nullptr), 0);
    ASSERT_EQ(LwoGetStripCount(obj), 1);
    EXPECT_EQ(LwoGetStripNode(obj, 0, LwoGetStrip(obj, 0)->nnodes), nullptr);
    // Decoded with alternating winding, the strip gives both triangles with their own winding.
    std::set<std::vector<int>> tris;
    const int nn = LwoGetStrip(obj, 0)->nnodes;
    for (int i = 0; i + 2 < nn; ++i) {
        int a = LwoGetStripNode(obj, 0, i)->point, b = LwoGetStripNode(obj, 0, i + 1)->point,
            c = LwoGetStripNode(obj, 0, i + 2)->point;
        // Each step along a strip turns the winding over, so the first two points of odd triangles
        // are swapped back.
        if (i % 2) std::swap(a, b);
        // A window with a repeated point is a joint in the strip, not a triangle.
        if (a == b || b == c || a == c) continue;
        // Rotating keeps the winding, which sorting would lose: (2, 0, 1) becomes (0, 1, 2).
        while (a != std::min({a, b, c})) {  // rotate the smallest point first
            const int t = a;
            a = b; b = c; c = t;
        }
        tris.insert({a, b, c});
    }
    EXPECT_EQ(tris, (std::set<std::vector<int>>{{0, 1, 2}, {0, 2, 3}}));

    LwoFreeObject(&obj);
    SetUp();
    point(0, 0, 0); point(1, 0, 0); point(1, 1, 0); point(0, 1, 0);
    poly({0, 1, 2, 3});
    LwoStripOptions o{0, 0, 0, 0};
    LwoMakeStrips(obj, &o);
    ASSERT_EQ(LwoGetStripCount(obj), 1);
    std::vector<int> pts;
    for (int n = 0; n < 4; ++n) pts.push_back(LwoGetStripNode(obj, 0, n)->point);
    // The last two corners change places so that the strip covers the quad: it decodes to (0, 1,
    // 3) and (3, 1, 2).
    EXPECT_EQ(pts, (std::vector<int>{0, 1, 3, 2}));
}

TEST_F(Strips, SurfacesSplitStripsAndSortKeysOrderThem)
{
    point(0, 0, 0); point(1, 0, 0); point(1, 1, 0); point(0, 1, 0); point(2, 0, 0); point(2, 1, 0);
    // Given before the polygons, so Glass is surface 0 and S is surface 1.
    surface_data("Glass", SubBytes().sub("TRAN", SubBytes().f4(0.5f).u2(0)));
    poly({0, 1, 2}, "Glass");
    poly({0, 2, 3}, "S");
    // Shares only point 1 with its neighbours, not an edge, so it needs a strip of its own.
    poly({1, 4, 5}, "S");
    poly({3}, "S");
    poly({0, 3}, "S");
    LwoStripOptions o{2, 1, 0, 0};
    EXPECT_EQ(LwoMakeStrips(obj, &o), 0);
    ASSERT_EQ(LwoGetStripCount(obj), 5);
    std::vector<uint32_t> keys;
    for (int i = 0; i < 5; ++i) keys.push_back(LwoGetStrip(obj, i)->key);
    // The opacity part sits in the top byte, the surface index from bit 8 and the strip kind in
    // the low bits. Ascending order therefore puts the see-through surface last and, within S,
    // triangles (0) before lines (2) and points (3).
    const uint32_t glass = 128u << 24;  // 0.5 × 255 + 0.5 truncated
    const uint32_t s = 1u << 8;
    EXPECT_EQ(keys, (std::vector<uint32_t>{s | 0, s | 0, s | 2, s | 3, glass | 0}));
}

TEST_F(Strips, DifferentCornerNormalsStartNewStripsUnlessRestartIsAllowed)
{
    point(0, 0, 0); point(1, 0, 0); point(1, 1, 0); point(0, 1, 0);
    poly({0, 1, 2});
    poly({0, 2, 3});
    // Both have unit length and differ, so the two triangles cannot share nodes along the edge
    // 0-2.
    const double up[3] = {0, 0, 1}, tilt[3] = {0, 0.6, 0.8};
    const int a = LwoAddNormal(obj, up), b = LwoAddNormal(obj, tilt);
    const int32_t na[3] = {a, a, a}, nb[3] = {b, b, b};
    LwoSetPolygonNormalIndices(obj, 0, 3, na);
    LwoSetPolygonNormalIndices(obj, 1, 3, nb);
    LwoStripOptions o{0, 1, 0, 0};
    LwoMakeStrips(obj, &o);
    EXPECT_EQ(LwoGetStripCount(obj), 2);
    // Flag 4 lets a strip restart with new corner values.
    o.flags_a = 4;
    LwoMakeStrips(obj, &o);
    ASSERT_EQ(LwoGetStripCount(obj), 1);
    // Three nodes for each triangle; with equal normals four nodes would do for both.
    EXPECT_GE(LwoGetStrip(obj, 0)->nnodes, 6);  // the shared points repeated at the restart
}

TEST_F(Strips, RingsFansLinesAndPoints)
{
    // A band of four quads around a square tube closes on itself: one strip of all four.
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2;
        point(std::cos(a), std::sin(a), 0);
        point(std::cos(a), std::sin(a), 1);
    }
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        // Neighbouring quads share an upright edge, and the modulo joins the last quad to the
        // first.
        poly({2 * i, 2 * j, 2 * j + 1, 2 * i + 1});
    }
    LwoStripOptions o{0, 1, 0, 0};
    LwoMakeStrips(obj, &o);
    ASSERT_EQ(LwoGetStripCount(obj), 1);
    std::set<int> in;
    // A polygon contributes several nodes, so the set counts the different ones.
    for (int n = 0; n < LwoGetStrip(obj, 0)->nnodes; ++n) in.insert(LwoGetStripNode(obj, 0, n)->poly);
    EXPECT_EQ(in.size(), 4u);

    // A fan of four triangles about point 0.
    LwoFreeObject(&obj);
    SetUp();
    point(0, 0, 0);
    for (int i = 0; i < 4; ++i) point(std::cos(i * M_PI / 2), std::sin(i * M_PI / 2), 0);
    // The last triangle is (0, 4, 1), so the fan comes back to its first outer point.
    for (int i = 0; i < 4; ++i) poly({0, 1 + i, 1 + (i + 1) % 4});
    o = LwoStripOptions{1, 0, 0, 2};
    LwoMakeStrips(obj, &o);
    ASSERT_GE(LwoGetStripCount(obj), 1);
    EXPECT_EQ(LwoGetStrip(obj, 0)->kind, 1);
    EXPECT_EQ(LwoGetStripNode(obj, 0, 0)->point, 0);
    // Five nodes are at least three triangles; the full fan has six, 0 1 2 3 4 1.
    EXPECT_GE(LwoGetStrip(obj, 0)->nnodes, 5);

    // Chained two-point polygons make one line strip; one-point polygons a point list.
    LwoFreeObject(&obj);
    SetUp();
    for (int i = 0; i < 4; ++i) point(i, 0, 0);
    // The middle segment comes first, so the chain has to grow at both ends to read 0, 1, 2, 3.
    poly({1, 2});
    poly({0, 1});
    poly({2, 3});
    poly({0});
    poly({3});
    o = LwoStripOptions{0, 1, 0, 0};
    LwoMakeStrips(obj, &o);
    ASSERT_EQ(LwoGetStripCount(obj), 2);
    EXPECT_EQ(LwoGetStrip(obj, 0)->kind, 2);
    std::vector<int> line;
    for (int n = 0; n < LwoGetStrip(obj, 0)->nnodes; ++n) line.push_back(LwoGetStripNode(obj, 0, n)->point);
    EXPECT_EQ(line, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(LwoGetStrip(obj, 1)->kind, 3);
    EXPECT_EQ(LwoGetStrip(obj, 1)->nnodes, 2);
    // Three segments and two points can no longer be joined.
    o.max_len = 1;
    LwoMakeStrips(obj, &o);
    EXPECT_EQ(LwoGetStripCount(obj), 3 + 2);  // every line and point alone
}

using Envelopes = GeomObject;

// Builds an envelope whose keys have no shape parameters. shapes needs one entry for each pair in
// tv, because a single count covers all the arrays. The caller releases the result with EnvFree.
LwoEnv* keys(std::vector<std::pair<float, float>> tv, std::vector<int32_t> shapes, int pre, int post)
{
    std::vector<float> t, v;
    std::vector<float[4]> p(tv.size());
    std::vector<int> np(tv.size(), 0);
    for (auto [a, b] : tv) {
        t.push_back(a);
        v.push_back(b);
    }
    for (auto& x : p) x[0] = x[1] = x[2] = x[3] = 0;
    return EnvFromKeys(int(tv.size()), t.data(), v.data(), shapes.data(), p.data(), np.data(), pre, post);
}

TEST(EnvelopeEval, ValuesAtChosenTimes)
{
    // Worked values for behaviour outside the keys: 5 runs on in a straight line (time 2 gives
    // 20); 2 repeats (time 0 in a span of 2 reads time 2); 3 mirrors each second span; 4 repeats
    // and adds the rise (time 3 reads 2 at time 1, plus 4); 1 holds the end value. A step still
    // gives the earlier value at the time of the last key.
    struct Case {
        std::vector<std::pair<float, float>> tv;
        std::vector<int32_t> shapes;
        int pre, post;
        float t, want;
    } cases[] = {
        {{{0, 0}, {1, 10}}, {ENV_LINE, ENV_LINE}, 0, 5, 0.5f, 5},
        {{{0, 0}, {1, 10}}, {ENV_LINE, ENV_LINE}, 0, 5, 2, 20},
        {{{0, 0}, {1, 10}}, {ENV_STEP, ENV_STEP}, 0, 1, 0.999f, 0},
        {{{0, 0}, {1, 10}}, {ENV_STEP, ENV_STEP}, 0, 1, 1, 0},
        {{{1, 0}, {3, 10}}, {ENV_LINE, ENV_LINE}, 2, 2, 0, 5},  // like time 2
        {{{1, 0}, {3, 10}}, {ENV_LINE, ENV_LINE}, 3, 3, 4, 5},  // one step back, mirrored: like 2
        {{{1, 0}, {3, 10}}, {ENV_LINE, ENV_LINE}, 3, 3, 6, 10 * 0.5f},  // two steps: 2.5 -> hmm
        {{{0, 0}, {2, 4}}, {ENV_LINE, ENV_LINE}, 4, 4, 3, 6},  // offset repeat raises by 4
        {{{0, 0}, {2, 4}}, {ENV_LINE, ENV_LINE}, 0, 1, -1, 0},
        {{{0, 0}, {2, 4}}, {ENV_LINE, ENV_LINE}, 1, 1, 9, 4},
        {{{0, 0}, {1, 10}}, {ENV_TCB, ENV_TCB}, 0, 1, 0.5f, 5},  // TCB without neighbours: tangents d
        {{{0, 0}, {1, 10}}, {ENV_TCB, ENV_TCB}, 0, 1, 0.25f, 2.5f},
    };
    for (const auto& c : cases) {
        LwoEnv* e = keys(c.tv, c.shapes, c.pre, c.post);
        // Picks the case by its place in the table, so a case added before it changes which one is
        // meant.
        if (&c == &cases[6]) {
            // Oscillate after two spans keeps the time: 6 -> 2 in [1, 3].
            EXPECT_NEAR(EnvEval(e, 6), 5, 1e-5);
        } else {
            EXPECT_NEAR(EnvEval(e, c.t), c.want, 1e-4) << c.t;
        }
        EnvFree(e);
    }
}

TEST(EnvelopeEval, EqualTimesAndZeroSpansEnd)
{
    for (int pre : {ENV_REPEAT, ENV_OSCILLATE, ENV_OFFSET, ENV_LINEAR})
        for (int32_t shape : {ENV_TCB, ENV_LINE, ENV_BEZ2, ENV_HERM}) {
            // The first and last key have the same time, so the span is 0: folding a time into it
            // must neither divide by zero nor loop for ever.
            LwoEnv* e = keys({{2, 1}, {2, 5}, {2, 9}}, {shape, shape, shape}, pre, pre);
            for (float t : {-3.0f, 2.0f, 7.0f}) EXPECT_TRUE(std::isfinite(EnvEval(e, t))) << pre << " " << shape;
            EnvFree(e);
        }
    EXPECT_EQ(EnvEval(nullptr, 1), 0.0f);
    LwoEnv* one = keys({{1, 7}}, {ENV_TCB}, 0, 0);
    // A lone key gives its value far outside its own time.
    EXPECT_EQ(EnvEval(one, -100), 7.0f);
    EnvFree(one);
}

TEST(EnvelopeEval, BezierSpanHitsItsEnds)
{
    std::vector<float> t{0, 1}, v{0, 10};
    std::vector<int32_t> s{ENV_BEZ2, ENV_BEZ2};
    // The last two numbers of the first key and the first two of the second are the handles inside
    // the span, level and equally long. The curve is therefore symmetric about its middle and
    // passes 5 at time 0.5.
    float p[2][4] = {{0, 0, 0.3f, 0}, {-0.3f, 0, 0, 0}};
    int np[2] = {4, 4};
    LwoEnv* e = EnvFromKeys(2, t.data(), v.data(), s.data(), p, np, 0, 1);
    EXPECT_NEAR(EnvEval(e, 0.0001f), 0, 0.01);
    EXPECT_NEAR(EnvEval(e, 0.5f), 5, 0.01);
    EXPECT_NEAR(EnvEval(e, 0.9999f), 10, 0.01);
    EnvFree(e);
}

using Materials = GeomObject;

TEST_F(Materials, DefaultsAndLwo2Values)
{
    LwoAddSurface(obj, "Blank");
    LwoMaterial* m = LwoGetMaterial(obj, 0);
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->color[0], 0.78f);
    EXPECT_EQ(m->color[3], 1.0f);
    EXPECT_EQ(m->diffuse_level, 1.0f);
    EXPECT_EQ(m->flags & LWO_MAT_SMOOTH, 0);
    EXPECT_FLOAT_EQ(m->smooth_angle, 1.5620700f);
    // A second request must return the same material, so pointers to it can be kept and changed,
    // as the dump test does.
    EXPECT_EQ(LwoGetMaterial(obj, 0), m);
    EXPECT_EQ(LwoGetMaterial(obj, 1), nullptr);

    SubBytes s;
    s.sub("COLR", SubBytes().f4(1).f4(0.5f).f4(0).u2(0))
        .sub("DIFF", SubBytes().f4(0.5f).u2(0))
        .sub("SPEC", SubBytes().f4(0.4f).u2(0))
        .sub("CLRH", SubBytes().f4(1).u2(0))
        .sub("TRAN", SubBytes().f4(0.25f).u2(0))
        .sub("GLOS", SubBytes().f4(-0.5f).u2(0))
        .sub("SMAN", SubBytes().f4(0))
        .sub("SIDE", SubBytes().u2(3));
    surface_data("Paint", s);
    LwoMaterial* p = LwoGetMaterial(obj, 1);
    ASSERT_NE(p, nullptr);
    // The green of the colour times the diffuse level: 0.5 × 0.5.
    EXPECT_FLOAT_EQ(p->diffuse[1], 0.25f);
    EXPECT_FLOAT_EQ(p->specular[0], 1.0f);  // colour highlights 1: the colour
    EXPECT_FLOAT_EQ(p->specular[1], 0.5f);
    // Transparency 0.25 leaves an alpha of 0.75, the same in all four colours.
    for (const float* c : {p->color, p->diffuse, p->specular, p->emissive}) EXPECT_FLOAT_EQ(c[3], 0.75f);
    EXPECT_EQ(p->power, 0.0f);  // a negative glossiness gives no negative power
    // A smoothing angle of 0 counts as no smoothing.
    EXPECT_EQ(p->flags & LWO_MAT_SMOOTH, 0);
    EXPECT_NE(p->flags & LWO_MAT_DOUBLE, 0);
}

TEST_F(Materials, LwobConversions)
{
    obj->format = LWO_FMT_LWOB;
    struct Case {
        unsigned glos;
        float power;
    } gl[] = {{64, 51.2f}, {16, 25.6f}, {1024, 102.4f}, {1, 0.0f}, {0, 0.0f}};
    // Follows the surface index, which grows by one with each new name, so each surface has to be
    // read right after it is added.
    int id = 0;
    for (const auto& c : gl) {
        char name[16];
        std::snprintf(name, sizeof name, "G%d", id);
        surface_data(name, SubBytes().sub("GLOS", SubBytes().u2(c.glos)));
        // The expected powers fit 12.8 × (log2 of the value - 2), held at 0 from below: 64 gives
        // 12.8 × 4 = 51.2, while 1 would give -25.6 and becomes 0.
        EXPECT_NEAR(LwoGetMaterial(obj, id++)->power, c.power, 1e-4) << c.glos;
    }
    surface_data("F", SubBytes()
                          .sub("FLAG", SubBytes().u2(4))
                          .sub("SMAN", SubBytes().f4(0.5f))
                          .sub("DIFF", SubBytes().u2(256))
                          .sub("COLR", SubBytes().u4(0xff000000)));
    LwoMaterial* f = LwoGetMaterial(obj, id++);
    EXPECT_NE(f->flags & LWO_MAT_SMOOTH, 0);
    EXPECT_FLOAT_EQ(f->smooth_angle, 0.5f);
    // Levels are whole numbers in this format, with 256 standing for 1.0.
    EXPECT_FLOAT_EQ(f->diffuse_level, 1.0f);
    EXPECT_FLOAT_EQ(f->diffuse[0], 1.0f);
    SubBytes ct;
    const char pname[] = "Cylindrical Image Map";
    // sizeof includes the terminating zero, so the name takes 22 bytes.
    ct.b.insert(ct.b.end(), pname, pname + sizeof pname);
    SubBytes t2;
    // TFLG 2 selects axis 1. The wrap modes are renumbered for width and height in turn: 1 becomes
    // 3 and 2 becomes 1.
    t2.sub("CTEX", ct).sub("TWRP", SubBytes().u2(1).u2(2)).sub("TFLG", SubBytes().u2(2));
    surface_data("T", t2);
    LwoMaterial* t = LwoGetMaterial(obj, id);
    ASSERT_EQ(LwoCountTextureBlocks(obj, id, 1), 1);
    LwoTexLayer* l = LwoFindTextureLayer(obj, t, 1, 0);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->projection, 1);
    EXPECT_EQ(l->axis, 1);
    EXPECT_EQ(l->wrap_mode_w, 3);  // clamp becomes edge
    EXPECT_EQ(l->wrap_mode_h, 1);
}

}  // namespace

TEST_F(Materials, DumpListsEveryFieldAndTextureLayer)
{
    LwoAddSurface(obj, "Hull");
    LwoMaterial* m = LwoGetMaterial(obj, 0);
    ASSERT_NE(m, nullptr);
    // Changed in the stored material itself; the dump has to show these values and not the
    // defaults.
    m->power = 25.6f;
    std::snprintf(m->comment, sizeof m->comment, "grey");
    LwoTexLayer* t = LwoAddTextureLayer(obj, m);
    ASSERT_NE(t, nullptr);
    t->channel = 1;  // COLR
    std::snprintf(t->image, sizeof t->image, "hull.bmp");
    char* text = nullptr;
    size_t len = 0;
    FILE* f = open_memstream(&text, &len);
    ASSERT_NE(f, nullptr);
    LwoDumpMaterial(obj, f);
    // The stream sets text and len reliably only when flushed or closed, so it is closed before
    // they are read. The buffer belongs to the caller, hence the free after the copy.
    std::fclose(f);
    const std::string out(text, len);
    std::free(text);
    // Looks for pieces of the output, so other lines may be added, but the wording and spacing of
    // these must stay exact.
    for (const char* line :
         {"\n******   MATERIAL INFO  ******\n\n\tSURFACE NAME       [Hull]\n", "\tSHININESS COLOR    [25.6,0,0,0]\n",
          "\tSURFACE COMMENT    [grey]\n", "\tREFERENCE SURFACE  [0]\n\n", "\tTEXTURE MAP CHANNEL TYPE [COLR]\n",
          "\tTEXTURE IMAGE NAME       [hull.bmp]\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
}
