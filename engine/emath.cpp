/*
 * Implements the vector, colour, quaternion and matrix operations, along with curve helpers, a
 * small random generator, string splitting and file opening. Vectors multiply from the left, so in
 * A.Multiply(&out, B) the effect of A comes first, and translation sits in _41 to _43. Many
 * operations write through an out pointer and return it, which lets calls be chained. Multiply,
 * Inverse and Transpose build a local matrix first, so out may be the source. The generator's
 * state is the one value kept between calls.
 */
#include "engine/emath.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/dlog.h"

Vector2* Vector2::Sub(Vector2* out, const Vector2& v) const
{
    out->x = x - v.x;
    out->y = y - v.y;
    return out;
}

float Vector2::Length() const { return std::sqrt(x * x + y * y); }

Vector2* Vector2::TransformCoord(Vector2* out, const Matrix& m) const
{
    // The sums go to locals before out is written, so a vector may be transformed in place. A
    // matrix whose last column is 0, 0, 0, 1 gives rw 1 and the division changes nothing.
    float rx = x * m._11 + y * m._21 + m._41;
    float ry = x * m._12 + y * m._22 + m._42;
    float rw = x * m._14 + y * m._24 + m._44;
    float inv = 1.0f / rw;
    out->x = rx * inv;
    out->y = ry * inv;
    return out;
}

float Vector3::Length() const { return std::sqrt(x * x + y * y + z * z); }

// Works per component, so the result may mix both inputs: (1, 5, 0) and (3, 2, 0) give (3, 5, 0).
// A NaN on either side fails the comparison and v's component is taken.
Vector3* Vector3::Max(Vector3* out, const Vector3& v) const
{
    out->x = x > v.x ? x : v.x;
    out->y = y > v.y ? y : v.y;
    out->z = z > v.z ? z : v.z;
    return out;
}

Vector3* Vector3::Min(Vector3* out, const Vector3& v) const
{
    out->x = x < v.x ? x : v.x;
    out->y = y < v.y ? y : v.y;
    out->z = z < v.z ? z : v.z;
    return out;
}

Vector3* Vector3::Normalize(Vector3* out) const
{
    float len = Length();
    // Dividing by a zero length would fill the result with NaN, so a zero vector is answered with
    // zero.
    if (len == 0.0f) return out->Clear(), out;
    float inv = 1.0f / len;
    out->x = x * inv;
    out->y = y * inv;
    out->z = z * inv;
    return out;
}

Vector3* Vector3::TransformCoord(Vector3* out, const Matrix& m) const
{
    float rx = x * m._11 + y * m._21 + z * m._31 + m._41;
    float ry = x * m._12 + y * m._22 + z * m._32 + m._42;
    float rz = x * m._13 + y * m._23 + z * m._33 + m._43;
    float rw = x * m._14 + y * m._24 + z * m._34 + m._44;
    float inv = 1.0f / rw;
    out->x = rx * inv;
    out->y = ry * inv;
    out->z = rz * inv;
    return out;
}

Vector3* Vector3::CatmullRom(Vector3* out, const Vector3& p0, const Vector3& p1, const Vector3& p2,
                             const Vector3& p3, float s)
{
    float s2 = s * s, s3 = s2 * s;
    auto f = [&](float a, float b, float c, float d) {
        // At s 0 the sum reduces to b and at s 1 to c, so the curve passes through p1 and p2,
        // while p0 and p3 only shape the slopes. For 0, 1, 2, 3 at s 0.5 it gives 1.5.
        return 0.5f * (2.0f * b + (c - a) * s + (2.0f * a - 5.0f * b + 4.0f * c - d) * s2 +
                       (3.0f * b - a - 3.0f * c + d) * s3);
    };
    out->x = f(p0.x, p1.x, p2.x, p3.x);
    out->y = f(p0.y, p1.y, p2.y, p3.y);
    out->z = f(p0.z, p1.z, p2.z, p3.z);
    return out;
}

Vector3* Vec3Cross(Vector3* out, const Vector3& a, const Vector3& b)
{
    // Locals keep a and b intact until all three components are known, so out may be either
    // operand. Swapping a and b flips the sign of the result.
    float x = a.y * b.z - a.z * b.y;
    float y = a.z * b.x - a.x * b.z;
    float z = a.x * b.y - a.y * b.x;
    return &out->Set(x, y, z);
}

float Vector4::Length() const { return std::sqrt(x * x + y * y + z * z + w * w); }

Vector4* Vector4::Transform(Vector4* out, const Matrix& m) const
{
    float rx = x * m._11 + y * m._21 + z * m._31 + w * m._41;
    float ry = x * m._12 + y * m._22 + z * m._32 + w * m._42;
    float rz = x * m._13 + y * m._23 + z * m._33 + w * m._43;
    float rw = x * m._14 + y * m._24 + z * m._34 + w * m._44;
    out->x = rx;
    out->y = ry;
    out->z = rz;
    out->w = rw;
    return out;
}

// Crosses the two edges leaving p1, so the order of p2 and p3 decides which way the normal faces.
// The points (0, 0, 5), (1, 0, 5), (0, 1, 5) give the plane (0, 0, 1, -5). Points whose edges
// cross to exactly zero give an all-zero plane, because Normalize keeps zero.
Vector4* PlaneFromPoints(Vector4* out, const Vector3& p1, const Vector3& p2, const Vector3& p3)
{
    Vector3 e1, e2, n, nn;
    p2.Sub(&e1, p1);
    p3.Sub(&e2, p1);
    Vec3Cross(&n, e1, e2)->Normalize(&nn);
    out->x = nn.x;
    out->y = nn.y;
    out->z = nn.z;
    out->w = -nn.Dot(p1);
    return out;
}

ColorF& ColorF::FromArgb(uint32_t argb)
{
    // k is 1/255 in single precision, so 0xFF800000 becomes alpha 1 and red about 0.502. Alpha
    // needs no mask, since shifting an unsigned value by 24 leaves just its byte.
    const float k = 0.003921569f;
    r = static_cast<float>((argb >> 16) & 0xff) * k;
    g = static_cast<float>((argb >> 8) & 0xff) * k;
    b = static_cast<float>(argb & 0xff) * k;
    a = static_cast<float>(argb >> 24) * k;
    return *this;
}

namespace {
// Truncates toward zero and keeps the low byte, as a 32-bit integer conversion would.
uint32_t byte_of(float c)
{
    float v = c * 255.0f;
    // Converting a NaN or a value outside the 32-bit range to int is undefined. The negated test
    // catches both, because a comparison with NaN is false. Values within range wrap to a byte:
    // 0.5 gives 127, but 1.01 gives 257 and so 1.
    if (!(std::fabs(v) < 2147483648.0f)) return 0;
    return static_cast<uint32_t>(static_cast<int32_t>(v)) & 0xffu;
}
}  // namespace

uint32_t ColorF::ToArgb() const
{
    return byte_of(a) << 24 | byte_of(r) << 16 | byte_of(g) << 8 | byte_of(b);
}

Quat* Quat::SetYawPitchRoll(Quat* out, float yaw, float pitch, float roll)
{
    // A quaternion holds half the angle, hence the 0.5 factors. A yaw of pi alone gives sy 1 and
    // cy near 0, which leaves y at 1 and the other components near 0.
    float sy = std::sin(yaw * 0.5f), cy = std::cos(yaw * 0.5f);
    float sp = std::sin(pitch * 0.5f), cp = std::cos(pitch * 0.5f);
    float sr = std::sin(roll * 0.5f), cr = std::cos(roll * 0.5f);
    out->x = cy * sp * cr + sy * cp * sr;
    out->y = sy * cp * cr - cy * sp * sr;
    out->z = cy * cp * sr - sy * sp * cr;
    out->w = cy * cp * cr + sy * sp * sr;
    return out;
}

Quat* Quat::Normalize(Quat* out) const
{
    float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len == 0.0f) {
        out->x = out->y = out->z = out->w = 0.0f;
        return out;
    }
    float inv = 1.0f / len;
    out->x = x * inv;
    out->y = y * inv;
    out->z = z * inv;
    out->w = w * inv;
    return out;
}

Matrix& Matrix::SetIdentity()
{
    Zero();
    _11 = _22 = _33 = _44 = 1.0f;
    return *this;
}

Matrix& Matrix::Zero()
{
    std::memset(m, 0, sizeof m);
    return *this;
}

Matrix& Matrix::Copy(const Matrix& src)
{
    std::memcpy(m, src.m, sizeof m);
    return *this;
}

Matrix* Matrix::Multiply(Matrix* out, const Matrix& b) const
{
    Matrix r;
    for (int i = 0; i < 4; ++i) {
        // Row i of the result is row i of this matrix times b. The local r receives it, as writing
        // straight to out would spoil later rows when out is this matrix or b.
        const float a0 = m[i][0], a1 = m[i][1], a2 = m[i][2], a3 = m[i][3];
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a0 * b.m[0][j] + a1 * b.m[1][j] + a2 * b.m[2][j] + a3 * b.m[3][j];
    }
    return &out->Copy(r);
}

Matrix* Matrix::Inverse(Matrix* out) const
{
    // Cofactors by 2 × 2 sub-determinants of the upper and lower row pairs.
    const float* a = &m[0][0];
    // s0 to s5 come from the first two rows and c0 to c5 from the last two. The determinant and
    // all sixteen cofactors reuse them, so a wrong index here spreads through the whole result.
    float s0 = a[0] * a[5] - a[4] * a[1];
    float s1 = a[0] * a[6] - a[4] * a[2];
    float s2 = a[0] * a[7] - a[4] * a[3];
    float s3 = a[1] * a[6] - a[5] * a[2];
    float s4 = a[1] * a[7] - a[5] * a[3];
    float s5 = a[2] * a[7] - a[6] * a[3];
    float c5 = a[10] * a[15] - a[14] * a[11];
    float c4 = a[9] * a[15] - a[13] * a[11];
    float c3 = a[9] * a[14] - a[13] * a[10];
    float c2 = a[8] * a[15] - a[12] * a[11];
    float c1 = a[8] * a[14] - a[12] * a[10];
    float c0 = a[8] * a[13] - a[12] * a[9];
    float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // The return value is out here as well, so it doesn't tell the caller that no inverse was
    // written. A caller that needs a fallback must fill out beforehand.
    if (det == 0.0f || !std::isfinite(det)) return out;
    float k = 1.0f / det;
    Matrix r;
    float* b = &r.m[0][0];
    b[0] = (a[5] * c5 - a[6] * c4 + a[7] * c3) * k;
    b[1] = (-a[1] * c5 + a[2] * c4 - a[3] * c3) * k;
    b[2] = (a[13] * s5 - a[14] * s4 + a[15] * s3) * k;
    b[3] = (-a[9] * s5 + a[10] * s4 - a[11] * s3) * k;
    b[4] = (-a[4] * c5 + a[6] * c2 - a[7] * c1) * k;
    b[5] = (a[0] * c5 - a[2] * c2 + a[3] * c1) * k;
    b[6] = (-a[12] * s5 + a[14] * s2 - a[15] * s1) * k;
    b[7] = (a[8] * s5 - a[10] * s2 + a[11] * s1) * k;
    b[8] = (a[4] * c4 - a[5] * c2 + a[7] * c0) * k;
    b[9] = (-a[0] * c4 + a[1] * c2 - a[3] * c0) * k;
    b[10] = (a[12] * s4 - a[13] * s2 + a[15] * s0) * k;
    b[11] = (-a[8] * s4 + a[9] * s2 - a[11] * s0) * k;
    b[12] = (-a[4] * c3 + a[5] * c1 - a[6] * c0) * k;
    b[13] = (a[0] * c3 - a[1] * c1 + a[2] * c0) * k;
    b[14] = (-a[12] * s3 + a[13] * s1 - a[14] * s0) * k;
    b[15] = (a[8] * s3 - a[9] * s1 + a[10] * s0) * k;
    return &out->Copy(r);
}

Matrix* Matrix::Transpose(Matrix* out) const
{
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = m[j][i];
    return &out->Copy(r);
}

// Compares exactly, so a product that is off by one rounding step is not an identity; a negative
// zero still counts as zero.
bool Matrix::IsIdentity() const
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (m[i][j] != (i == j ? 1.0f : 0.0f)) return false;
    return true;
}

bool Matrix::IsZero() const
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (m[i][j] != 0.0f) return false;
    return true;
}

Matrix* Matrix::Billboard(Matrix* out, int axis) const
{
    Matrix t;
    t.Copy(*this);
    t._41 = t._42 = t._43 = 0.0f;
    t._44 = 1.0f;
    // Axis 1, 2 or 3 replaces that row with the matching unit axis before inverting; other values
    // keep the full rotation. If the changed matrix is singular, Inverse leaves out as it was.
    if (axis >= 1 && axis <= 3) {
        float* row = t.m[axis - 1];
        row[0] = row[1] = row[2] = 0.0f;
        row[axis - 1] = 1.0f;
    }
    return t.Inverse(out);
}

// Builds the view axes and stores them as columns, with the eye's negated projections in the
// fourth row. Left-handed, with eye (0, 0, -5), target at the origin and up (0, 1, 0), the axes
// are the world's and _43 is 5, so the target lands 5 in front. The eye must differ from the
// target and up must not be parallel to the view direction, or axes collapse to zero.
Matrix* Matrix::LookAt(Matrix* out, int handed, const Vector3& eye, const Vector3& target,
                       const Vector3& up)
{
    Vector3 d, zaxis, c, xaxis, yaxis;
    if (handed == 1)
        eye.Sub(&d, target);
    else
        target.Sub(&d, eye);
    d.Normalize(&zaxis);
    Vec3Cross(&c, up, zaxis)->Normalize(&xaxis);
    Vec3Cross(&yaxis, zaxis, xaxis);
    out->_11 = xaxis.x; out->_12 = yaxis.x; out->_13 = zaxis.x; out->_14 = 0.0f;
    out->_21 = xaxis.y; out->_22 = yaxis.y; out->_23 = zaxis.y; out->_24 = 0.0f;
    out->_31 = xaxis.z; out->_32 = yaxis.z; out->_33 = zaxis.z; out->_34 = 0.0f;
    out->_41 = -xaxis.Dot(eye);
    out->_42 = -yaxis.Dot(eye);
    out->_43 = -zaxis.Dot(eye);
    out->_44 = 1.0f;
    return out;
}

Matrix* Matrix::PerspectiveFov(Matrix* out, int handed, float fov, float aspect, float zn, float zf)
{
    // This is the cotangent of half the vertical angle; _11 divides it by aspect, the width over
    // the height. An angle of 0 or an aspect of 0 would divide by zero.
    float c = std::cos(fov * 0.5f) / std::sin(fov * 0.5f);
    out->Zero();
    out->_11 = c / aspect;
    out->_22 = c;
    if (handed == 1) {
        out->_33 = zf / (zn - zf);
        out->_34 = -1.0f;
        out->_43 = zn * zf / (zn - zf);
    } else {
        // Maps depth zn to 0 and zf to 1 after the division by w. With zn 1 and zf 5, _33 is 1.25
        // and _43 is -1.25: z 1 gives 0, and z 5 gives 5 over w 5, which is 1. zn and zf must
        // differ.
        out->_33 = zf / (zf - zn);
        out->_34 = 1.0f;
        out->_43 = -zn * zf / (zf - zn);
    }
    return out;
}

Matrix* Matrix::Ortho(Matrix* out, int handed, float w, float h, float zn, float zf)
{
    out->SetIdentity();
    out->_11 = 2.0f / w;
    out->_22 = 2.0f / h;
    // One _43 serves both cases, since right-handed depth is negative and its _33 changes sign
    // too. Left-handed with zn 1 and zf 5, _33 is 0.25 and _43 is -0.25, so z 1 maps to 0 and z 5
    // to 1.
    out->_33 = handed == 1 ? 1.0f / (zn - zf) : 1.0f / (zf - zn);
    out->_43 = zn / (zn - zf);
    return out;
}

Matrix* Matrix::FromQuat(Matrix* out, const Quat& src)
{
    Quat q;
    // The formulas below hold for unit length only, so a normalized copy is used and src stays as
    // it is. A zero quaternion stays zero, makes every product 0 and yields the identity.
    src.Normalize(&q);
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    out->SetIdentity();
    out->_11 = 1.0f - 2.0f * (yy + zz);
    out->_12 = 2.0f * (xy + wz);
    out->_13 = 2.0f * (xz - wy);
    out->_21 = 2.0f * (xy - wz);
    out->_22 = 1.0f - 2.0f * (xx + zz);
    out->_23 = 2.0f * (yz + wx);
    out->_31 = 2.0f * (xz + wy);
    out->_32 = 2.0f * (yz - wx);
    out->_33 = 1.0f - 2.0f * (xx + yy);
    return out;
}

// A positive angle turns +Y toward +Z: at a quarter turn (0, 1, 0) picks up row 2 and becomes (0,
// 0, 1). RotationY likewise turns +Z toward +X, and RotationZ +X toward +Y.
Matrix* Matrix::RotationX(Matrix* out, float angle)
{
    float s = std::sin(angle), c = std::cos(angle);
    out->SetIdentity();
    out->_22 = c; out->_23 = s;
    out->_32 = -s; out->_33 = c;
    return out;
}

Matrix* Matrix::RotationY(Matrix* out, float angle)
{
    float s = std::sin(angle), c = std::cos(angle);
    out->SetIdentity();
    out->_11 = c; out->_13 = -s;
    out->_31 = s; out->_33 = c;
    return out;
}

Matrix* Matrix::RotationZ(Matrix* out, float angle)
{
    float s = std::sin(angle), c = std::cos(angle);
    out->SetIdentity();
    out->_11 = c; out->_12 = s;
    out->_21 = -s; out->_22 = c;
    return out;
}

Matrix* Matrix::Scaling(Matrix* out, float sx, float sy, float sz)
{
    out->SetIdentity();
    out->_11 = sx;
    out->_22 = sy;
    out->_33 = sz;
    return out;
}

Matrix* Matrix::Translation(Matrix* out, float tx, float ty, float tz)
{
    out->SetIdentity();
    out->_41 = tx;
    out->_42 = ty;
    out->_43 = tz;
    return out;
}

// Subtracts the product of plane and light from a diagonal of their dot product. With the plane
// (0, 1, 0, 0) and light (0, 1, 0, 0), d is 1 and only _22 becomes 0, so (3, 7, 2) lands on (3, 0,
// 2). The plane is scaled to a unit normal first; a zero normal gives a zero matrix.
Matrix* Matrix::Shadow(Matrix* out, const Vector4& light, const Vector4& plane)
{
    float n = std::sqrt(plane.x * plane.x + plane.y * plane.y + plane.z * plane.z);
    float inv = n == 0.0f ? 0.0f : 1.0f / n;
    const float p[4] = {plane.x * inv, plane.y * inv, plane.z * inv, plane.w * inv};
    const float l[4] = {light.x, light.y, light.z, light.w};
    float d = p[0] * l[0] + p[1] * l[1] + p[2] * l[2] + p[3] * l[3];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out->m[i][j] = (i == j ? d : 0.0f) - p[i] * l[j];
    return out;
}

namespace {
// The model builders' own generator, apart from the game's: building a model draws nothing of the
// game's sequence.
uint32_t g_unit_state = 1;
}  // namespace

void RandUnitSeed(unsigned seed) { g_unit_state = seed; }

float RandUnit()
{
    // The state wraps at 32 bits by unsigned arithmetic, and the result uses its upper half, as
    // the low bits of such a generator repeat quickly. From state 1 the upper half is 16838, which
    // returns 0.838.
    g_unit_state = g_unit_state * 1103515245u + 12345u;
    return static_cast<float>((g_unit_state >> 16) % 1000) * 0.001f;
}

// h1 and h2 weight the start and end values, h3 and h4 the start and end tangents. h2 and h4 are
// computed first because h1 and h3 are derived from them. At t 0.5 they are 0.5, 0.5, 0.125 and
// -0.125.
void HermiteBasis(float t, float* h1, float* h2, float* h3, float* h4)
{
    float t2 = t * t, t3 = t2 * t;
    *h2 = 3.0f * t2 - 2.0f * t3;
    *h1 = 1.0f - *h2;
    *h4 = t3 - t2;
    *h3 = *h4 - t2 + t;
}

// Expands the control values into a cubic in t that starts at x0 and ends at x3. For 0, 0, 1, 1
// the coefficients are c 0, b 3, a -2, so t 0.5 gives 0.5.
float Bezier1D(float x0, float x1, float x2, float x3, float t)
{
    float c = 3.0f * (x1 - x0);
    float b = 3.0f * (x2 - x1) - c;
    float a = x3 - x0 - c - b;
    return a * t * t * t + b * t * t + c * t + x0;
}

float WrapRange(float v, float lo, float hi, int* cycles)
{
    float r = hi - lo;
    // An empty range has no period to divide by, so lo is returned with a count of 0.
    if (r == 0.0f) {
        if (cycles) *cycles = 0;
        return lo;
    }
    float inv = 1.0f / r;
    float w = lo + v - r * std::floor(v * inv);
    if (cycles) {
        float q = (w - v) * inv;
        *cycles = -static_cast<int>(w > v ? q + 0.5f : q - 0.5f);
    }
    return w;
}

// Expects a curve that rises with t, since a value above time moves the upper bound down. For 0,
// 0, 1, 1 and time 0.15625, the first midpoint gives 0.5 and sets t1 to 0.5, then t 0.25 matches
// and is returned. The bounds are narrowed in the caller's variables, so each new search needs
// them set again.
float BezierTimeSearch(float x0, float x1, float x2, float x3, float time, float* t0, float* t1)
{
    for (;;) {
        float t = *t0 + (*t1 - *t0) * 0.5f;
        float v = Bezier1D(x0, x1, x2, x3, t);
        if (*t0 == *t1 || std::fabs(time - v) <= 0.0001f) return t;
        // Halving can no longer move either bound when they are adjacent floats.
        if (t == *t0 || t == *t1) return t;
        if (v > time)
            *t1 = t;
        else
            *t0 = t;
    }
}

// Counts the pieces in one pass and copies them in a second with the same scan, so both must agree
// on where pieces end. "a,,b" gives three strings with an empty middle one, while "a,b," gives
// two, as a delimiter at the very end opens no further piece. Null or empty text gives null arrays
// and count 0. FreeSplitString releases the result.
SplitStringResult SplitString(const char* text, int32_t length, char delimiter)
{
    SplitStringResult res{nullptr, nullptr, 0};
    if (!text || length <= 0) return res;
    // The text ends at length or at a terminating zero, whichever comes first.
    int32_t end = 0;
    while (end < length && text[end] != '\0') ++end;
    int32_t count = 0;
    for (int32_t pos = 0; pos < end;) {
        while (pos < end && text[pos] != delimiter) ++pos;
        ++count;
        ++pos;
    }
    if (count == 0) return res;
    res.strings = static_cast<char**>(std::calloc(count, sizeof(char*)));
    res.sizes = static_cast<int32_t*>(std::calloc(count, sizeof(int32_t)));
    res.count = count;
    int32_t pos = 0;
    for (int32_t i = 0; i < count; ++i) {
        int32_t start = pos;
        while (pos < end && text[pos] != delimiter) ++pos;
        int32_t n = pos - start;
        res.strings[i] = static_cast<char*>(std::calloc(n + 1, 1));
        std::memcpy(res.strings[i], text + start, n);
        res.sizes[i] = n + 1;
        ++pos;
    }
    return res;
}

// count must be the one SplitString returned, since it bounds the walk over the strings. An empty
// result may be passed too, because free accepts null.
void FreeSplitString(char** strings, int32_t* sizes, int32_t count)
{
    if (strings)
        for (int32_t i = 0; i < count; ++i) std::free(strings[i]);
    std::free(strings);
    std::free(sizes);
}

// Uses path as given, without the data root. The caller owns the returned handle and closes it
// with fclose.
FILE* OpenFileSize(const char* path, const char* mode, long* size)
{
    FILE* f = std::fopen(path, mode);
    if (!f) {
        LogPrintf("!OpenFileSize: cannot open [%s]\n", path);
        return nullptr;
    }
    if (std::fseek(f, 0, SEEK_END) != 0) {
        LogPrintf("!OpenFileSize: cannot seek [%s]\n", path);
        std::fclose(f);
        return nullptr;
    }
    long n = std::ftell(f);
    std::rewind(f);
    if (size) *size = n;
    return f;
}
