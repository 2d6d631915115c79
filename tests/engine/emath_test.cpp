/*
 * Checks the vector, matrix, quaternion and curve maths, and the helpers for range wrapping,
 * random numbers, string splitting and file opening. Vectors are rows multiplied from the left, so
 * in a matrix product the left factor acts first and translation sits in the fourth row. Functions
 * that take a handedness use 0 for left and 1 for right. Expected values are worked by hand or
 * built from simpler matrices that have their own tests.
 */
#include "engine/emath.h"

#include <gtest/gtest.h>

#include <vector>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Compares element by element and names the failing row and column; an eps of 0 asks for equal
// values.
void expect_near(const Matrix& a, const Matrix& b, float eps = 1e-5f)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], eps) << i << "," << j;
}

// Fills row by row: value k goes to row k / 4, column k % 4, so the 13th to 15th values are the
// translation. Callers pass sixteen values.
Matrix mat(std::initializer_list<float> v)
{
    Matrix m;
    int k = 0;
    for (float f : v) {
        m.m[k / 4][k % 4] = f;
        ++k;
    }
    return m;
}

}  // namespace

// Channels are scaled by 255, truncated and masked to a byte, so values outside 0 to 1 wrap
// instead of saturating: a red of 1.5 comes out darker than 1.0.
TEST(ColorF, ToArgbTruncatesAndKeepsEachByteWithoutClamping)
{
    struct Case {
        float r, g, b, a;
        uint32_t argb;
    } cases[] = {
        {1, 1, 1, 1, 0xffffffffu},
        {0.5f, 0.5f, 0.5f, 0.5f, 0x7f7f7f7fu},    // 127.5 truncates to 127
        {0.999f, 0.0f, 0.2f, 1.0f, 0xfffe0033u},  // 254.7 -> 254, 51.0 -> 51
        {1.5f, 0, 0, 1, 0xff7e0000u},             // 382 keeps its low byte 0x7e
        {-0.2f, 0, 0, 1, 0xffcd0000u},            // -51 keeps its low byte 0xcd
    };
    for (const auto& c : cases) {
        ColorF col;
        col.Set(c.r, c.g, c.b, c.a);
        EXPECT_EQ(col.ToArgb(), c.argb) << c.r << " " << c.g << " " << c.b << " " << c.a;
    }
}

TEST(ColorF, FromArgbAndEquals)
{
    ColorF c;
    c.FromArgb(0x80ff0001u);
    EXPECT_FLOAT_EQ(c.a, 128 * 0.003921569f);
    EXPECT_FLOAT_EQ(c.r, 255 * 0.003921569f);
    EXPECT_FLOAT_EQ(c.g, 0.0f);
    EXPECT_FLOAT_EQ(c.b, 0.003921569f);
    ColorF d;
    d.Copy(c);
    EXPECT_TRUE(d.Equals(c));
    // One representable step is enough to make Equals fail; it has no tolerance.
    d.b = std::nextafter(d.b, 1.0f);
    EXPECT_FALSE(d.Equals(c));
    // Scale covers alpha as well: 0.5 becomes 1.0 along with the grey going from 0.25 to 0.5.
    d.SetGrey(0.25f, 0.5f).Scale(2.0f);
    EXPECT_TRUE(d.Equals(ColorF{0.5f, 0.5f, 0.5f, 1.0f}));
}

TEST(Matrix, MultiplyIsRowTimesColumnAndMayAlias)
{
    Matrix a = mat({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    Matrix b = mat({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1});
    Matrix r;
    // First element: row (1, 2, 3, 4) times column (2, 0, 0, 1) gives 2 + 4 = 6.
    a.Multiply(&r, b);
    expect_near(r, mat({6, 14, 24, 4, 18, 34, 52, 8, 30, 54, 80, 12, 42, 74, 108, 16}));
    // The output is also the left operand, so Multiply must not overwrite elements it still has to
    // read.
    a.Multiply(&a, b);
    expect_near(a, r);
}

TEST(Matrix, TranslationLivesInTheFourthRow)
{
    Matrix t, s, ts;
    Matrix::Translation(&t, 1, 2, 3);
    EXPECT_EQ(t._41, 1.0f);
    EXPECT_EQ(t._43, 3.0f);
    Matrix::Scaling(&s, 2, 2, 2);
    s.Multiply(&ts, t);  // scale, then translate
    Vector3 p{1, 1, 1}, q;
    // x is 1 * 2 + 1 = 3. In the other order it would be (1 + 1) * 2 = 4.
    p.TransformCoord(&q, ts);
    EXPECT_FLOAT_EQ(q.x, 3);
    EXPECT_FLOAT_EQ(q.y, 4);
    EXPECT_FLOAT_EQ(q.z, 5);
}

TEST(Matrix, InverseTransposeAndSingular)
{
    Matrix r, t, m, inv, prod, id;
    Matrix::RotationY(&r, 0.7f);
    Matrix::Translation(&t, 3, -2, 5);
    r.Multiply(&m, t);
    m._14 = 0.25f;  // not affine: the full inverse is needed
    m.Inverse(&inv);
    m.Multiply(&prod, inv);
    expect_near(prod, id.SetIdentity());

    Matrix tr;
    mat({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}).Transpose(&tr);
    expect_near(tr, mat({1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16}));

    // The second row is twice the first, so the determinant is 0 and no inverse exists.
    Matrix sing = mat({1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1});
    Matrix out = mat({7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7});
    Matrix before = out;
    // For a singular matrix Inverse leaves the output untouched, so a caller that needs a defined
    // result must fill it beforehand.
    sing.Inverse(&out);
    expect_near(out, before, 0.0f);
}

TEST(Matrix, IdentityAndZeroAreExact)
{
    Matrix m;
    m.Identity();
    EXPECT_TRUE(m.IsIdentity());
    EXPECT_FALSE(m.IsZero());
    for (int k = 0; k < 16; ++k) {
        Matrix n = m;
        float& e = n.m[k / 4][k % 4];
        // Moves one element by the smallest possible step, which for a zero is a denormal number;
        // IsIdentity must notice it in each of the sixteen places.
        e = std::nextafter(e, 2.0f);
        EXPECT_FALSE(n.IsIdentity()) << k;
    }
    m.Zero();
    EXPECT_TRUE(m.IsZero());
    // Negative zero compares equal to zero, so IsZero has to compare values and not bit patterns.
    m._34 = -0.0f;
    EXPECT_TRUE(m.IsZero());
    m._34 = 1e-30f;
    EXPECT_FALSE(m.IsZero());
}

// A quarter turn carries y to z about X, z to x about Y and x to y about Z. Using the transposed
// matrix by mistake would flip the sign of each result.
TEST(Matrix, RotationsFollowTheLeftHandedRowConvention)
{
    const float h = 1.5707964f;
    struct Case {
        Matrix* (*rot)(Matrix*, float);
        Vector3 in, out;
    } cases[] = {
        {&Matrix::RotationX, {0, 1, 0}, {0, 0, 1}},
        {&Matrix::RotationY, {0, 0, 1}, {1, 0, 0}},
        {&Matrix::RotationZ, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        Matrix m;
        Vector3 r;
        c.rot(&m, h);
        c.in.TransformCoord(&r, m);
        EXPECT_NEAR(r.x, c.out.x, 1e-6f);
        EXPECT_NEAR(r.y, c.out.y, 1e-6f);
        EXPECT_NEAR(r.z, c.out.z, 1e-6f);
    }
}

TEST(Quat, YawPitchRollMatchesRollThenPitchThenYaw)
{
    const float yaw = 0.4f, pitch = -0.9f, roll = 1.3f;
    Quat q;
    Quat::SetYawPitchRoll(&q, yaw, pitch, roll);
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-6f);
    Matrix fq, rz, rx, ry, t, expect;
    Matrix::FromQuat(&fq, q);
    Matrix::RotationZ(&rz, roll);
    Matrix::RotationX(&rx, pitch);
    Matrix::RotationY(&ry, yaw);
    // Multiply returns its output, so t = rz * rx is multiplied by ry in the same expression. With
    // row vectors this rolls first, then pitches, then yaws.
    rz.Multiply(&t, rx)->Multiply(&expect, ry);
    expect_near(fq, expect);
    // FromQuat normalises first.
    Quat big{q.x * 3, q.y * 3, q.z * 3, q.w * 3};
    Matrix fb;
    Matrix::FromQuat(&fb, big);
    expect_near(fb, expect);
}

TEST(Matrix, PerspectiveFovHandednessDiffersOnlyInTheDepthTerms)
{
    Matrix l, r;
    const float fov = 1.0f, aspect = 4.0f / 3.0f, zn = 1.0f, zf = 101.0f;
    Matrix::PerspectiveFov(&l, 0, fov, aspect, zn, zf);
    Matrix::PerspectiveFov(&r, 1, fov, aspect, zn, zf);
    // The cotangent of half the vertical field of view: it scales y directly and x after division
    // by the aspect ratio.
    float c = std::cos(0.5f) / std::sin(0.5f);
    EXPECT_FLOAT_EQ(l._11, c / aspect);
    EXPECT_FLOAT_EQ(l._22, c);
    EXPECT_FLOAT_EQ(l._33, 101.0f / 100.0f);
    EXPECT_FLOAT_EQ(l._34, 1.0f);
    EXPECT_FLOAT_EQ(l._43, -101.0f / 100.0f);
    EXPECT_FLOAT_EQ(r._33, 101.0f / -100.0f);
    EXPECT_FLOAT_EQ(r._34, -1.0f);
    EXPECT_FLOAT_EQ(r._43, 101.0f / -100.0f);
    for (int k = 0; k < 16; ++k) {
        // Indices 10, 11 and 14 are _33, _34 and _43, the elements that depend on handedness.
        if (k == 10 || k == 11 || k == 14) continue;
        EXPECT_EQ(l.m[k / 4][k % 4], r.m[k / 4][k % 4]) << k;
    }
    // Left-handed: the near plane maps to depth 0 and the far plane to 1.
    Vector3 pn{0, 0, zn}, pf{0, 0, zf}, o;
    // Near plane: (1 * 1.01 - 1.01) / 1 = 0. Far plane: (101 * 1.01 - 1.01) / 101 = 1.
    EXPECT_NEAR(pn.TransformCoord(&o, l)->z, 0.0f, 1e-6f);
    EXPECT_NEAR(pf.TransformCoord(&o, l)->z, 1.0f, 1e-6f);
}

TEST(Matrix, OrthoMapsTheDepthRangeToZeroOne)
{
    for (int handed : {0, 1}) {
        Matrix o;
        Matrix::Ortho(&o, handed, 200, 100, 2, 12);
        // A right-handed view looks down -z, so points in front of it have negative depth there.
        float sign = handed == 1 ? -1.0f : 1.0f;
        // Half the width (100) and half the height (-50) land on the edges 1 and -1; depths 2 and
        // 12 land on 0 and 1.
        Vector3 a{100, -50, 2 * sign}, b{0, 0, 12 * sign}, r;
        a.TransformCoord(&r, o);
        EXPECT_NEAR(r.x, 1, 1e-6f);
        EXPECT_NEAR(r.y, -1, 1e-6f);
        EXPECT_NEAR(r.z, 0, 1e-6f);
        EXPECT_NEAR(b.TransformCoord(&r, o)->z, 1, 1e-6f);
    }
}

TEST(Matrix, LookAtPutsTheTargetOnTheViewAxis)
{
    Vector3 eye{1, 2, 3}, target{4, 2, 7}, up{0, 1, 0}, r;
    Matrix lh, rh;
    Matrix::LookAt(&lh, 0, eye, target, up);
    Matrix::LookAt(&rh, 1, eye, target, up);
    target.TransformCoord(&r, lh);
    EXPECT_NEAR(r.x, 0, 1e-5f);
    EXPECT_NEAR(r.y, 0, 1e-5f);
    // The target is (3, 0, 4) away from the eye, a distance of 5, so it lies 5 along +z, or along
    // -z in the right-handed view.
    EXPECT_NEAR(r.z, 5, 1e-5f);
    target.TransformCoord(&r, rh);
    EXPECT_NEAR(r.z, -5, 1e-5f);
    eye.TransformCoord(&r, lh);
    EXPECT_NEAR(r.Length(), 0, 1e-5f);
    // Left-handed, the view's x axis is up × forward: (0.8, 0, -0.6) here.
    Vector3 right{1.8f, 2, 2.4f};
    right.TransformCoord(&r, lh);
    EXPECT_NEAR(r.x, 1, 1e-5f);
    EXPECT_NEAR(r.z, 0, 1e-5f);
    right.TransformCoord(&r, rh);
    EXPECT_NEAR(r.x, -1, 1e-5f);
}

TEST(Matrix, BillboardInvertsTheRotationAndResetsTheChosenRow)
{
    Matrix ry, rx, view;
    Matrix::RotationY(&ry, 0.6f);
    Matrix::RotationX(&rx, 0.3f);
    ry.Multiply(&view, rx);
    view._41 = 5;  // translation is dropped
    Matrix bb, prod, id;
    view.Billboard(&bb, 0);
    Matrix rot = view;
    rot._41 = 0;
    // A view rotation times its billboard must cancel out, which is what turns a sprite to face
    // the camera.
    rot.Multiply(&prod, bb);
    expect_near(prod, id.SetIdentity());
    for (int axis = 1; axis <= 3; ++axis) {
        Matrix m = view;
        m._41 = m._42 = m._43 = 0;
        // Axis 1, 2 or 3 replaces the x, y or z row by its unit vector before inverting. The rows
        // are then in general no longer perpendicular, so a transpose could not replace the full
        // inverse.
        for (int j = 0; j < 3; ++j) m.m[axis - 1][j] = j == axis - 1 ? 1.0f : 0.0f;
        Matrix expect, got;
        m.Inverse(&expect);
        view.Billboard(&got, axis);
        expect_near(got, expect);
    }
}

TEST(Plane, FromPointsAndShadowFlattenOntoThePlane)
{
    Vector4 pl;
    // The order of the points fixes the side the normal faces: (0, 0, 1) × (1, 0, 0) is +y, and w
    // = -2 puts the plane at y = 2.
    PlaneFromPoints(&pl, Vector3{0, 2, 0}, Vector3{0, 2, 1}, Vector3{1, 2, 0});
    EXPECT_NEAR(pl.x, 0, 1e-6f);
    EXPECT_NEAR(pl.y, 1, 1e-6f);
    EXPECT_NEAR(pl.z, 0, 1e-6f);
    EXPECT_NEAR(pl.w, -2, 1e-6f);

    Vector4 sun{1, 1, 0, 0};  // directional, from +x+y
    Vector4 scaled{0, 3, 0, -6};  // same plane, not normalised
    Matrix sh;
    // The light's w of 0 marks a direction. From (0, 5, 0) the shadow falls 3 units to y = 2 and
    // moves 3 towards -x; the plane's factor of 3 must not change that.
    Matrix::Shadow(&sh, sun, scaled);
    Vector3 p{0, 5, 0}, r;
    p.TransformCoord(&r, sh);
    EXPECT_NEAR(r.y, 2, 1e-5f);
    EXPECT_NEAR(r.x, -3, 1e-5f);
    Vector4 pt{4, 7, 1, 1}, h;
    Matrix::Shadow(&sh, Vector4{0, 10, 0, 1}, pl);  // point light above the plane
    pt.Transform(&h, sh);
    // Transform keeps the homogeneous result, so the division by w is done here.
    EXPECT_NEAR(h.y / h.w, 2, 1e-5f);
}

TEST(Vector, TransformCoordDividesByWAndVec4DoesNot)
{
    Matrix p;
    Matrix::PerspectiveFov(&p, 0, 1.2f, 1.0f, 1.0f, 10.0f);
    Vector3 v{1, 1, 5}, r;
    v.TransformCoord(&r, p);
    Vector4 v4{1, 1, 5, 1}, h;
    v4.Transform(&h, p);
    // The projection copies the view depth into w, hence 5; TransformCoord has already divided by
    // it.
    EXPECT_FLOAT_EQ(h.w, 5);
    EXPECT_FLOAT_EQ(r.x, h.x / h.w);
    EXPECT_FLOAT_EQ(r.z, h.z / h.w);
    Vector2 v2{3, 4}, r2;
    Matrix t;
    // With _44 = 2 the results are (3 + 1) / 2 and (4 + 1) / 2; the z translation of 9 plays no
    // part for a 2D point.
    Matrix::Translation(&t, 1, 1, 9)->_44 = 2;
    v2.TransformCoord(&r2, t);
    EXPECT_FLOAT_EQ(r2.x, 2);
    EXPECT_FLOAT_EQ(r2.y, 2.5f);
    EXPECT_FLOAT_EQ(v2.Length(), 5);
    EXPECT_FLOAT_EQ((Vector4{1, 2, 2, 4}).Length(), 5);
}

TEST(Vector, Vector3Operations)
{
    Vector3 a{1, -2, 3}, b{4, 5, -6}, o;
    EXPECT_FLOAT_EQ(a.Dot(b), 4 - 10 - 18);
    a.Lerp(&o, b, 0.25f);
    EXPECT_FLOAT_EQ(o.x, 1.75f);
    EXPECT_FLOAT_EQ(o.z, 0.75f);
    a.Max(&o, b);
    EXPECT_EQ(o.x, 4);
    EXPECT_EQ(o.y, 5);
    EXPECT_EQ(o.z, 3);
    a.Min(&o, b);
    EXPECT_EQ(o.z, -6);
    Vector3 n;
    (Vector3{0, 3, 4}).Normalize(&n);
    EXPECT_FLOAT_EQ(n.y, 0.6f);
    EXPECT_FLOAT_EQ(n.z, 0.8f);
    (Vector3{0, 0, 0}).Normalize(&n);
    // Normalising a zero vector gives zero, not the NaN that dividing by its length would produce.
    EXPECT_EQ(n.Length(), 0.0f);
    Vector3 d{3, 6, 9};
    d.DivAssign(3);
    EXPECT_FLOAT_EQ(d.y, 2);
    // DivAssign changed d to (1, 2, 3), so x is 1 / 4 + 1 = 1.25.
    d.Div(&o, 4)->AddAssign(a);
    EXPECT_FLOAT_EQ(o.x, 1.25f);
}

TEST(Curves, CatmullRomHermiteBezier)
{
    Vector3 p0{0, 0, 0}, p1{1, 2, 0}, p2{3, 2, 1}, p3{4, 0, 1}, o;
    // The curve runs from p1 at 0 to p2 at 1; p0 and p3 only shape the tangents.
    Vector3::CatmullRom(&o, p0, p1, p2, p3, 0);
    EXPECT_FLOAT_EQ(o.x, 1);
    EXPECT_FLOAT_EQ(o.y, 2);
    Vector3::CatmullRom(&o, p0, p1, p2, p3, 1);
    EXPECT_FLOAT_EQ(o.x, 3);
    EXPECT_FLOAT_EQ(o.z, 1);
    Vector3::CatmullRom(&o, p0, p1, p2, p3, 0.5f);
    EXPECT_FLOAT_EQ(o.x, 2.0f);    // symmetric in x
    EXPECT_FLOAT_EQ(o.y, 2.25f);   // 0.5 (4 + 0 + (4-10+8)/4 + (6-6)/8)
    EXPECT_FLOAT_EQ(o.z, 0.5f);

    float h1, h2, h3, h4;
    // At the midpoint h1 and h2 weigh the two end values equally, while h3 and h4 weigh the
    // tangents with opposite signs.
    HermiteBasis(0.5f, &h1, &h2, &h3, &h4);
    EXPECT_FLOAT_EQ(h2, 0.5f);
    EXPECT_FLOAT_EQ(h1, 0.5f);
    EXPECT_FLOAT_EQ(h4, -0.125f);
    EXPECT_FLOAT_EQ(h3, 0.125f);

    EXPECT_FLOAT_EQ(Bezier1D(0, 1, 2, 3, 0.5f), 1.5f);
    EXPECT_FLOAT_EQ(Bezier1D(1, 5, -3, 2, 0), 1);
    EXPECT_FLOAT_EQ(Bezier1D(1, 5, -3, 2, 1), 2);
    // 3 * 0.25² * 0.75 + 0.25³ = 0.140625 + 0.015625. The search test below turns this value back
    // into 0.25.
    EXPECT_FLOAT_EQ(Bezier1D(0, 0, 1, 1, 0.25f), 0.15625f);
}

TEST(Curves, BezierTimeSearchFindsTheParameterAndEndsOutOfRange)
{
    // The bounds are passed by address, so they are set back to 0 and 1 before each search.
    float t0 = 0, t1 = 1;
    float t = BezierTimeSearch(0, 0, 1, 1, 0.15625f, &t0, &t1);
    EXPECT_NEAR(t, 0.25f, 1e-4f);
    // A time the curve never reaches must still end, at the nearest end of the range.
    t0 = 0, t1 = 1;
    EXPECT_NEAR(BezierTimeSearch(0, 0, 1, 1, 5.0f, &t0, &t1), 1.0f, 1e-6f);
    t0 = 0, t1 = 1;
    EXPECT_NEAR(BezierTimeSearch(0, 0, 1, 1, -5.0f, &t0, &t1), 0.0f, 1e-6f);
}

// The input equals the result plus cycles times the range width: -9 is 3 - 3 * 4. An empty range
// such as 3 to 3 returns its bound with 0 cycles, since there is no width to divide by.
TEST(WrapRange, Cases)
{
    struct Case {
        float v, lo, hi, result;
        int cycles;
    } cases[] = {
        {2.5f, 0, 1, 0.5f, 2}, {-0.5f, 0, 1, 0.5f, -1}, {0.25f, 0, 1, 0.25f, 0},
        {7.0f, 3, 3, 3.0f, 0}, {10.0f, 0, 4, 2.0f, 2},  {-9.0f, 0, 4, 3.0f, -3},
    };
    for (const auto& c : cases) {
        // Starts at a value no case expects, so a count of 0 has to be written and not just left
        // alone.
        int cyc = 99;
        EXPECT_FLOAT_EQ(WrapRange(c.v, c.lo, c.hi, &cyc), c.result) << c.v;
        EXPECT_EQ(cyc, c.cycles) << c.v;
        EXPECT_FLOAT_EQ(WrapRange(c.v, c.lo, c.hi, nullptr), c.result);
    }
}

TEST(RandUnit, StaysInThousandthsBelowOneAndReplaysItsSeed)
{
    RandUnitSeed(7);
    std::vector<float> first;
    std::srand(3);
    const int game_draw = std::rand();
    // Rewinds the C library generator, so its next draw should be game_draw. The check after the
    // loop fails if RandUnit uses rand() itself.
    std::srand(3);
    for (int i = 0; i < 5000; ++i) {
        float r = RandUnit();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        float k = r * 1000.0f;
        // Results are multiples of 0.001, so the largest possible one is 0.999.
        ASSERT_NEAR(k, std::round(k), 1e-3f);
        first.push_back(r);
    }
    // The C library's sequence, which the game draws from, did not move.
    EXPECT_EQ(std::rand(), game_draw);
    RandUnitSeed(7);
    for (float r : first) ASSERT_EQ(RandUnit(), r);
    EXPECT_FLOAT_EQ(DegToRad(180), 3.1415926f);
    EXPECT_FLOAT_EQ(RadToDeg(1), 57.295776f);
}

// A leading or doubled delimiter gives an empty field, but a trailing one does not open another,
// and empty input gives no fields.
TEST(SplitString, Fields)
{
    struct Case {
        std::string text;
        int32_t length;
        char delim;
        std::vector<std::string> fields;
    } cases[] = {
        {"a,b,", 4, ',', {"a", "b"}},
        {",a", 2, ',', {"", "a"}},
        {"", 0, ',', {}},
        {"dir/sub/file.lwo", 16, '/', {"dir", "sub", "file.lwo"}},
        {"x,,y", 4, ',', {"x", "", "y"}},
        {"l1\nl2\nrest", 5, '\n', {"l1", "l2"}},  // only the first length bytes count
    };
    for (const auto& c : cases) {
        SplitStringResult r = SplitString(c.text.c_str(), c.length, c.delim);
        ASSERT_EQ(r.count, static_cast<int32_t>(c.fields.size())) << c.text;
        for (int32_t i = 0; i < r.count; ++i) {
            EXPECT_EQ(r.strings[i], c.fields[i]) << c.text;
            // Sizes count the terminating zero, so an empty field has size 1.
            EXPECT_EQ(r.sizes[i], static_cast<int32_t>(c.fields[i].size() + 1));
        }
        if (r.count == 0) {
            EXPECT_EQ(r.strings, nullptr);
        }
        // The caller owns both arrays and hands them back with the count; this also runs for the
        // empty result, where strings is null.
        FreeSplitString(r.strings, r.sizes, r.count);
    }
}

TEST(OpenFileSize, SizeAndRewindAndMissingFile)
{
    const char* path = "emath_open_size.bin";
    FILE* w = std::fopen(path, "wb");
    ASSERT_NE(w, nullptr);
    std::fwrite("0123456789", 1, 10, w);
    std::fclose(w);
    long size = -1;
    FILE* f = OpenFileSize(path, "rb", &size);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(size, 10);
    // Measuring must leave the file position at the start, or the caller's first read would hit
    // the end of the file.
    EXPECT_EQ(std::fgetc(f), '0');
    std::fclose(f);
    std::remove(path);
    EXPECT_EQ(OpenFileSize("no/such/file.bin", "rb", &size), nullptr);
}
