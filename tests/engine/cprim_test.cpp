/*
 * Checks the vertices and draw calls that flat and 3D primitives produce for lines, triangles,
 * quads and arcs. Build puts the vertices into a byte vector and the draws into a list, which can
 * be examined without drawing, while Draw goes through DrawPrimitiveUP. An outline becomes one
 * line draw per edge, and a filled shape becomes a single triangle fan. The recording fixture is
 * used to check numbers, the GL fixture to check pixels.
 */
#include "engine/cprim.h"

#include <cmath>
#include <cstring>

#include "engine/cbuffers.h"
#include "engine/vertex_formats.h"
#include "res_fixture.h"

namespace {
std::vector<TLVertex> tl_of(const std::vector<uint8_t>& b)
{
    std::vector<TLVertex> v(b.size() / sizeof(TLVertex));
    memcpy(v.data(), b.data(), v.size() * sizeof(TLVertex));
    return v;
}
std::vector<MeshVertex> mesh_of(const std::vector<uint8_t>& b)
{
    std::vector<MeshVertex> v(b.size() / sizeof(MeshVertex));
    memcpy(v.data(), b.data(), v.size() * sizeof(MeshVertex));
    return v;
}
}  // namespace

using PrimRec = RecEngine;

TEST_F(PrimRec, QuadStartsAsOutlineOneDrawPerEdge)
{
    const Vector2 pts[4] = {{10, 20}, {30, 20}, {30, 40}, {10, 40}};
    const ColorF cols[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 0.5f}};
    CPrim* q = CreateQuadPrim(dev_, pts, cols);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->Kind(), CPrim::kQuadOutline);
    rd_->calls.clear();
    q->Draw();
    auto draws = rd_->calls_starting("DrawPrimitiveUP");
    ASSERT_EQ(draws.size(), 4u);
    // Primitive type 2 is a line list: one line per call, 28 bytes per vertex.
    for (auto& d : draws) EXPECT_EQ(d, "DrawPrimitiveUP(2,1,28)");
    // the last edge: point 3 back to point 0, each with its own colour, no texture coordinates
    auto v = tl_of(rd_->last_up_vertices);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].x, 10);
    EXPECT_EQ(v[0].y, 40);
    // An alpha of 0.5 is 127.5 and is cut to 127, 0x7F, not rounded up.
    EXPECT_EQ(v[0].color, 0x7FFFFFFFu);
    EXPECT_EQ(v[1].y, 20);
    EXPECT_EQ(v[1].color, 0xFFFF0000u);
    EXPECT_EQ(v[1].u, 0);
    EXPECT_EQ(v[1].z, 0);
    EXPECT_EQ(v[1].rhw, 1);

    q->SetFilled();
    rd_->calls.clear();
    q->Draw();
    draws = rd_->calls_starting("DrawPrimitiveUP");
    ASSERT_EQ(draws.size(), 1u);
    // Type 6 is a triangle fan; two triangles cover the four points.
    EXPECT_EQ(draws[0], "DrawPrimitiveUP(6,2,28)");
    v = tl_of(rd_->last_up_vertices);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[2].u, 1);
    EXPECT_EQ(v[2].v, 1);
    EXPECT_EQ(v[3].u, 0);
    EXPECT_EQ(v[3].v, 1);

    q->SetRect(1, 2, 3, 4);
    // The arguments are left, top, right, bottom, so point 2 is the corner (3, 4).
    EXPECT_EQ(q->Points()[2].x, 3);
    EXPECT_EQ(q->Points()[2].y, 4);
    EXPECT_EQ(q->Release(), 0);
}

TEST_F(PrimRec, PointsLinesTrianglesAndFactoryLimits)
{
    const Vector2 pts[4] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
    EXPECT_EQ(CreatePrim(4, dev_, pts, nullptr), nullptr);
    EXPECT_EQ(CreatePrim(1, nullptr, pts, nullptr), nullptr);
    CPrim* line = CreateLinePrim(dev_, pts, nullptr);
    // Has no effect on a line, which keeps its kind.
    line->SetOutline();
    EXPECT_EQ(line->Kind(), CPrim::kLine);
    std::vector<uint8_t> b;
    std::vector<PrimDraw> d;
    line->Build(&b, &d);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].type, 2);
    EXPECT_EQ(tl_of(b)[1].color, 0xFFFFFFFFu);  // missing colours are white
    CPrim* tri = CreatePrim(2, dev_, pts, nullptr);
    tri->SetRect(0, 0, 9, 9);  // only quads take a rectangle
    EXPECT_EQ(tri->Points()[0].x, 1);
    tri->Build(&b, &d);
    // An outline of three edges. The vectors are reused, and the sizes of 3 and then 1 show that
    // Build replaces what they held.
    EXPECT_EQ(d.size(), 3u);
    tri->SetFilled();
    tri->Build(&b, &d);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].type, 6);
    EXPECT_EQ(d[0].prim_count, 1);
    EXPECT_EQ(tl_of(b)[1].u, 1);
    line->Release();
    tri->Release();
}

TEST_F(PrimRec, ArcSegmentsAndRanges)
{
    const ColorF red{1, 0, 0, 1};
    CPrim* arc = CreateArcPrim(dev_, 100, 50, 10, &red);
    std::vector<uint8_t> b;
    std::vector<PrimDraw> d;
    arc->Build(&b, &d);
    // A segment spans 5 degrees and has two vertices of its own, which puts the start of segment
    // 18 in v[36] below.
    EXPECT_EQ(d.size(), 72u);  // full circle
    auto v = tl_of(b);
    EXPECT_FLOAT_EQ(v[0].x, 110);
    EXPECT_FLOAT_EQ(v[0].y, 50);
    // angles run clockwise on screen: index 18 is a quarter turn, y = centre + r
    EXPECT_NEAR(v[36].x, 100, 1e-4);
    EXPECT_NEAR(v[36].y, 60, 1e-4);
    EXPECT_EQ(v[0].color, 0xFFFF0000u);

    // 1.0471976 is 60 degrees, which gives 60 / 5 = 12 segments.
    arc->SetArcRange(0, 1.0471976f);
    arc->Build(&b, &d);
    EXPECT_EQ(d.size(), 12u);
    std::vector<uint8_t> b2;
    std::vector<PrimDraw> d2;
    arc->SetArcRange(1.0471976f, 0);  // backwards: the same segments
    arc->Build(&b2, &d2);
    EXPECT_EQ(b, b2);

    arc->SetFilled();
    arc->SetArcRange(0, 1.0471976f);
    arc->Build(&b, &d);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].type, 6);
    EXPECT_EQ(d[0].prim_count, 12);
    v = tl_of(b);
    // The centre plus 13 rim points for 12 triangles.
    ASSERT_EQ(v.size(), 14u);
    EXPECT_EQ(v[0].x, 100);
    // The texture is laid over the full disc: its middle at the centre, and u = 1, v = 0.5 at
    // angle 0.
    EXPECT_EQ(v[0].u, 0.5f);
    EXPECT_FLOAT_EQ(v[1].u, 1.0f);
    EXPECT_FLOAT_EQ(v[1].v, 0.5f);
    arc->SetArcRange(1, 1);
    arc->Build(&b, &d);
    EXPECT_TRUE(d.empty());

    // rotation moves every point but not the texture coordinates
    arc->SetArcRange(0, 6.2831855f);
    arc->SetArcRotation(3.14159265f);
    arc->SetRadius(20, 0);
    arc->Build(&b, &d);
    v = tl_of(b);
    // Half a turn takes the first rim point from the right to the left: 100 - 20 = 80.
    EXPECT_NEAR(v[1].x, 80, 1e-3);
    EXPECT_FLOAT_EQ(v[1].u, 1.0f);
    arc->Release();
}

TEST_F(PrimRec, Prim3DNormalsAndArcAxes)
{
    const Vector3 pts[4] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    CPrim3D* q = CreateQuadPrim3D(dev_, pts, nullptr);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->Stride(), 60);
    q->SetFilled();
    std::vector<uint8_t> b;
    std::vector<PrimDraw> d;
    q->Build(&b, &d);
    auto v = mesh_of(b);
    ASSERT_EQ(v.size(), 4u);
    for (auto& m : v) {
        EXPECT_FLOAT_EQ(m.nx, 0);
        // The points lie in the plane y = 0. The sign of the normal is left open, but its length
        // must be 1.
        EXPECT_FLOAT_EQ(std::fabs(m.ny), 1);
        EXPECT_EQ(m.weight[0], 0);
        EXPECT_EQ(m.index[0], 0);
    }
    EXPECT_EQ(v[2].u1, 1);
    EXPECT_EQ(v[2].u2, 1);
    EXPECT_EQ(v[2].v2, 1);
    rd_->calls.clear();
    q->Draw();
    EXPECT_EQ(rd_->calls_starting("DrawPrimitiveUP"), std::vector<std::string>{"DrawPrimitiveUP(6,2,60)"});
    q->Release();

    struct Case {
        Vector3 axis;
        Vector3 first;  // index 0 point for centre (5, 6, 7), radius 2
        Vector3 normal;
    };
    // For the axis (3, 0, 0) the arc starts at y = 6 + 2 = 8 and z = 7, and x is 0 instead of the
    // centre's 5. The normals have length 1 although two of the axes are longer.
    const Case cases[] = {
        {{3, 0, 0}, {0, 8, 7}, {1, 0, 0}},
        {{0, 0, 2}, {7, 6, 0}, {0, 0, 1}},
        {{0, 1, 0}, {7, 0, 7}, {0, 1, 0}},
        {{1, 1, 0}, {7, 0, 7}, {0, 1, 0}},  // two components: the XZ plane
    };
    for (const Case& c : cases) {
        CPrim3D* arc = CreateArcPrim3D(dev_, 5, 6, 7, 2, nullptr, &c.axis);
        arc->Build(&b, &d);
        v = mesh_of(b);
        EXPECT_EQ(d.size(), 72u);
        EXPECT_FLOAT_EQ(v[0].x, c.first.x);
        EXPECT_FLOAT_EQ(v[0].y, c.first.y);
        EXPECT_FLOAT_EQ(v[0].z, c.first.z);
        EXPECT_EQ(v[0].nx, c.normal.x);
        EXPECT_EQ(v[0].ny, c.normal.y);
        EXPECT_EQ(v[0].nz, c.normal.z);
        arc->Release();
    }
}

// Rows and columns count cells, so a row of vertices has columns + 1 entries. With a as the cell's
// first vertex and b the one a row further on, a cell gives a, b, a + 1 and a + 1, b, b + 1. The
// first cell of the 1 x 2 grid has a = 0 and b = 3, hence 0, 3, 1 and 1, 3, 4.
TEST(GridIndices, TwoTrianglesPerCell)
{
    uint16_t idx[12];
    BuildGridIndices(idx, 1, 2);
    const uint16_t want[12] = {0, 3, 1, 1, 3, 4, 1, 4, 2, 2, 4, 5};
    EXPECT_EQ(0, memcmp(idx, want, sizeof idx));
    // 3 x 4 cells of 6 indices; the last cell begins at 11 * 6 = 66.
    std::vector<uint16_t> big(3 * 4 * 6);
    BuildGridIndices(big.data(), 3, 4);
    // last cell (row 2, column 3): a = 2 * 5 + 3, b = 3 * 5 + 3
    EXPECT_EQ(big[66], 13);
    EXPECT_EQ(big[67], 18);
    EXPECT_EQ(big[71], 19);
}

using PrimGl = GlEngine;

TEST_F(PrimGl, ArcFanAndLineDrawPixels)
{
    Begin();
    // In D3D8 a vertex format code goes through SetVertexShader, which tells the device how to
    // read the 28-byte vertices.
    d3d_->SetVertexShader(kFvfTL);
    const ColorF white{1, 1, 1, 1};
    CPrim* disc = CreateArcPrim(dev_, 60, 60, 20, &white);
    disc->SetFilled();
    disc->SetArcRange(0, 1.5707964f);  // a quarter: angles turn clockwise on screen, right then down
    disc->Draw();
    const Vector2 pts[2] = {{150, 10.0f}, {250, 10.0f}};
    CPrim* line = CreateLinePrim(dev_, pts, nullptr);
    line->Draw();
    auto px = End();
    // 10 right and 10 down is about 14 from the centre, within the radius of 20.
    EXPECT_EQ(At(px, 70, 70), 0xFFFFFFu);  // inside the quarter
    EXPECT_EQ(At(px, 50, 50), 0u);         // the opposite quarter is empty
    EXPECT_EQ(At(px, 70, 50), 0u);
    EXPECT_EQ(At(px, 200, 10), 0xFFFFFFu);
    EXPECT_EQ(At(px, 200, 12), 0u);
    disc->Release();
    line->Release();
}
