// 2D and 3D primitives: points, lines, triangles, quads, their outlines, arcs and discs,
// rebuilt from their points on every draw.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/cbase.h"
#include "engine/emath.h"

class CPrim;
using PrimHook = void (*)(CPrim* prim);

// One draw call of a built primitive: vertices [first, first + count) of the scratch array.
struct PrimDraw {
    int type;        // Direct3D primitive type
    int prim_count;
    int first;
    int vertex_count;
};

class CPrim : public CBase {
public:
    enum Kind { kPoint = 0, kLine, kTriangle, kQuad, kArc, kFilledArc, kTriangleOutline, kQuadOutline };
    static constexpr int kArcSegments = 72;

    virtual void SetPoints(const Vector2* points);
    virtual void SetRect(int left, int top, int right, int bottom);
    virtual void Draw();

    void SetColors(const ColorF* colors);
    void RestoreColors();
    int SetTexCoords(const Vector2* uv);
    void RestoreTexCoords();
    void SetFilled();
    void SetOutline();
    void SetRadius(float radius, float second);
    void SetArcRotation(float angle);
    void SetArcRange(float start, float end);
    void SetPreDrawHook(PrimHook hook) { hook_ = hook; }

    int Kind() const { return kind_; }
    int LastPoint() const { return last_; }
    int Stride() const { return stride_; }
    const Vector2* Points() const { return points_; }
    const ColorF* Colors() const { return colors_; }
    bool HasTexCoords() const { return has_uv_; }

    // Builds the vertices of one Draw into bytes (stride each) and the draw calls over them.
    virtual void Build(std::vector<uint8_t>* verts, std::vector<PrimDraw>* draws) const;
    // The arc's segment index range [s, e] for n segments.
    static void ArcRange(float start, float end, int n, int* s, int* e);

protected:
    CPrim();
    ~CPrim() override;
    friend struct PrimAccess;

    int kind_ = 0;
    int last_ = 0;
    int stride_ = 28;
    PrimHook hook_ = nullptr;
    ColorF colors_[4]{};
    ColorF colors0_[4]{};
    bool has_uv_ = false;
    Vector2 uv_[4]{};
    Vector2 uv0_[4]{};
    Vector2 points_[4]{};
    float radius_x_ = 0, radius_y_ = 0;
    int segments_ = 0;
    float start_ = 0, end_ = 0, rotation_ = 0;
};

class CPrim3D : public CPrim {
public:
    void Draw() override;
    void SetPoints3D(const Vector3* points);
    const Vector3* Points3D() const { return points3_; }
    const Vector3* Normals() const { return normals_; }
    const Vector3& Axis() const { return axis_; }
    void Build(std::vector<uint8_t>* verts, std::vector<PrimDraw>* draws) const override;

protected:
    CPrim3D();
    ~CPrim3D() override;
    friend struct PrimAccess;

    Vector3 points3_[4]{};
    Vector3 normals_[4]{};
    Vector3 axis_{0, 1, 0};
};

CPrim* CreatePrim(int last_point, C3D* device, const Vector2* points, const ColorF* colors);
CPrim* CreateLinePrim(C3D* device, const Vector2* points, const ColorF* colors);
CPrim* CreateQuadPrim(C3D* device, const Vector2* points, const ColorF* colors);
CPrim* CreateRectPrim(C3D* device, int a, int b, int c, int d, const ColorF* colors);
CPrim* CreateArcPrim(C3D* device, float cx, float cy, float radius, const ColorF* color);
CPrim3D* CreatePrim3D(int last_point, C3D* device, const Vector3* points, const ColorF* colors);
CPrim3D* CreateLinePrim3D(C3D* device, const Vector3* points, const ColorF* colors);
CPrim3D* CreateQuadPrim3D(C3D* device, const Vector3* points, const ColorF* colors);
CPrim3D* CreateArcPrim3D(C3D* device, float cx, float cy, float cz, float radius, const ColorF* color,
                         const Vector3* axis);
