// Engine value types and maths: row vectors times row-major matrices, translation in the
// fourth row, angles in radians, single precision throughout.
#pragma once

#include <cstdint>
#include <cstdio>

struct Matrix;

struct Vector2 {
    float x, y;

    Vector2& Clear() { x = y = 0.0f; return *this; }
    Vector2& Set(float vx, float vy) { x = vx; y = vy; return *this; }
    Vector2& Copy(const Vector2& v) { x = v.x; y = v.y; return *this; }
    Vector2& Splat(float s) { x = y = s; return *this; }
    Vector2* Sub(Vector2* out, const Vector2& v) const;
    float Length() const;
    // (x, y, 0, 1) × m, divided by the resulting w.
    Vector2* TransformCoord(Vector2* out, const Matrix& m) const;
};

struct Vector3 {
    float x, y, z;

    Vector3& Clear() { x = y = z = 0.0f; return *this; }
    Vector3& Set(float vx, float vy, float vz) { x = vx; y = vy; z = vz; return *this; }
    Vector3& Copy(const Vector3& v) { x = v.x; y = v.y; z = v.z; return *this; }
    Vector3& Splat(float s) { x = y = z = s; return *this; }
    Vector3* Add(Vector3* out, const Vector3& v) const
    {
        out->x = x + v.x; out->y = y + v.y; out->z = z + v.z;
        return out;
    }
    Vector3& AddAssign(const Vector3& v) { x += v.x; y += v.y; z += v.z; return *this; }
    Vector3* Sub(Vector3* out, const Vector3& v) const
    {
        out->x = x - v.x; out->y = y - v.y; out->z = z - v.z;
        return out;
    }
    Vector3* Scale(Vector3* out, float s) const
    {
        out->x = x * s; out->y = y * s; out->z = z * s;
        return out;
    }
    Vector3& ScaleAssign(float s) { x *= s; y *= s; z *= s; return *this; }
    // Multiplies by the reciprocal, as the callers expect of a division.
    Vector3* Div(Vector3* out, float s) const { return Scale(out, 1.0f / s); }
    Vector3& DivAssign(float s) { return ScaleAssign(1.0f / s); }
    float Dot(const Vector3& v) const { return x * v.x + y * v.y + z * v.z; }
    float Length() const;
    Vector3* Lerp(Vector3* out, const Vector3& v, float t) const
    {
        out->x = x + (v.x - x) * t; out->y = y + (v.y - y) * t; out->z = z + (v.z - z) * t;
        return out;
    }
    Vector3* Max(Vector3* out, const Vector3& v) const;
    Vector3* Min(Vector3* out, const Vector3& v) const;
    // Unit-length copy; a zero vector stays zero.
    Vector3* Normalize(Vector3* out) const;
    // (x, y, z, 1) × m, divided by the resulting w.
    Vector3* TransformCoord(Vector3* out, const Matrix& m) const;
    // Catmull-Rom spline between p1 and p2, s from 0 to 1.
    static Vector3* CatmullRom(Vector3* out, const Vector3& p0, const Vector3& p1,
                               const Vector3& p2, const Vector3& p3, float s);
};

// Cross product (not a member: the value types keep their listed operations).
Vector3* Vec3Cross(Vector3* out, const Vector3& a, const Vector3& b);

struct Vector4 {
    float x, y, z, w;

    Vector4& Splat(float s) { x = y = z = w = s; return *this; }
    float Length() const;
    // (x, y, z, w) × m.
    Vector4* Transform(Vector4* out, const Matrix& m) const;
    Vector3* GetXYZ(Vector3* out) const
    {
        out->x = x; out->y = y; out->z = z;
        return out;
    }
};

// The plane (a, b, c, d) through three points; (a, b, c) is the unit face normal.
Vector4* PlaneFromPoints(Vector4* out, const Vector3& p1, const Vector3& p2, const Vector3& p3);

struct ColorF {
    float r, g, b, a;

    ColorF& Clear() { r = g = b = a = 0.0f; return *this; }
    ColorF& Set(float cr, float cg, float cb, float ca) { r = cr; g = cg; b = cb; a = ca; return *this; }
    ColorF& SetGrey(float v, float ca) { r = g = b = v; a = ca; return *this; }
    ColorF& Copy(const ColorF& c) { r = c.r; g = c.g; b = c.b; a = c.a; return *this; }
    ColorF& Scale(float f) { r *= f; g *= f; b *= f; a *= f; return *this; }
    bool Equals(const ColorF& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    ColorF& FromArgb(uint32_t argb);
    // Each component × 255 truncated toward zero and kept to its byte; no clamping.
    uint32_t ToArgb() const;
};

struct Quat {
    float x, y, z, w;

    // Roll about Z, then pitch about X, then yaw about Y.
    static Quat* SetYawPitchRoll(Quat* out, float yaw, float pitch, float roll);
    // Unit-length copy; a zero quaternion stays zero.
    Quat* Normalize(Quat* out) const;
};

struct Matrix {
    union {
        struct {
            float _11, _12, _13, _14;
            float _21, _22, _23, _24;
            float _31, _32, _33, _34;
            float _41, _42, _43, _44;
        };
        float m[4][4];
    };

    Matrix& SetIdentity();
    Matrix& Identity() { return SetIdentity(); }
    Matrix& Zero();
    Matrix& Copy(const Matrix& src);
    // this × b; out may be this or b.
    Matrix* Multiply(Matrix* out, const Matrix& b) const;
    // A singular matrix leaves out unchanged.
    Matrix* Inverse(Matrix* out) const;
    Matrix* Transpose(Matrix* out) const;
    bool IsIdentity() const;
    bool IsZero() const;
    // The inverse of this view matrix without translation, with one row reset per axis code.
    Matrix* Billboard(Matrix* out, int axis) const;

    // handed 1: right-handed; any other value: left-handed.
    static Matrix* LookAt(Matrix* out, int handed, const Vector3& eye, const Vector3& target,
                          const Vector3& up);
    static Matrix* PerspectiveFov(Matrix* out, int handed, float fov, float aspect, float zn, float zf);
    static Matrix* Ortho(Matrix* out, int handed, float w, float h, float zn, float zf);
    static Matrix* FromQuat(Matrix* out, const Quat& q);
    static Matrix* RotationX(Matrix* out, float angle);
    static Matrix* RotationY(Matrix* out, float angle);
    static Matrix* RotationZ(Matrix* out, float angle);
    static Matrix* Scaling(Matrix* out, float sx, float sy, float sz);
    static Matrix* Translation(Matrix* out, float tx, float ty, float tz);
    // Flattens geometry onto the plane as seen from the light (w 0: directional).
    static Matrix* Shadow(Matrix* out, const Vector4& light, const Vector4& plane);
};

static_assert(sizeof(Vector2) == 8 && sizeof(Vector3) == 12 && sizeof(Vector4) == 16);
static_assert(sizeof(ColorF) == 16 && sizeof(Quat) == 16 && sizeof(Matrix) == 64);

inline float DegToRad(float deg) { return deg * 0.017453292f; }
inline float RadToDeg(float rad) { return rad * 57.295776f; }
// 0 to 0.999 in steps of 0.001 from a generator of its own, which the game seeds with its seed.
float RandUnit();
void RandUnitSeed(unsigned seed);

void HermiteBasis(float t, float* h1, float* h2, float* h3, float* h4);
float Bezier1D(float x0, float x1, float x2, float x3, float t);
// Wraps v into the range; cycles (may be null) receives the whole periods removed.
float WrapRange(float v, float lo, float hi, int* cycles);
// Bisection for the parameter at which the curve reaches time; t0 and t1 start at 0 and 1.
float BezierTimeSearch(float x0, float x1, float x2, float x3, float time, float* t0, float* t1);

struct SplitStringResult {
    char** strings;
    int32_t* sizes;  // buffer size of each string, terminator included
    int32_t count;
};
// Splits the first length bytes of text (stopping early at a terminating zero).
SplitStringResult SplitString(const char* text, int32_t length, char delimiter);
void FreeSplitString(char** strings, int32_t* sizes, int32_t count);

// Opens the file, stores its size and leaves it at the start; null after a "!" line.
FILE* OpenFileSize(const char* path, const char* mode, long* size);
