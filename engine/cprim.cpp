/*
 * Turns points, colours and arc settings into vertex bytes and a list of draw calls, afresh for
 * each draw. The Create functions lead to PrimAccess, which allocates an object, sets its starting
 * state and logs it; the setters then change that state. Draw runs the optional hook, calls the
 * virtual Build and sends each PrimDraw to the device. Build chooses the geometry from kind_,
 * whose numeric order it calculates with, and the vertices it writes must be exactly stride_ bytes
 * long.
 */
#include "engine/cprim.h"

#include <cmath>
#include <cstring>

#include "engine/c3d.h"
#include "engine/dlog.h"
#include "engine/vertex_formats.h"

namespace {

constexpr int kPointList = 1, kLineList = 2, kTriangleFan = 6;
constexpr float kTwoPi = 6.2831855f;
const ColorF kWhite{1, 1, 1, 1};

// Appends the raw bytes, so vertices lie end to end. One Build must push a single vertex type, or
// a vertex number times the stride would no longer find the right place.
template <class V>
void push(std::vector<uint8_t>* out, const V& v)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&v);
    out->insert(out->end(), p, p + sizeof v);
}

TLVertex tl(float x, float y, const ColorF& c, float u, float v)
{
    return TLVertex{x, y, 0.0f, 1.0f, c.ToArgb(), u, v};
}

MeshVertex mesh(const Vector3& p, const Vector3& n, const ColorF& c, float u, float v)
{
    // The empty initialiser zeroes the fields that are not assigned below.
    MeshVertex m{};
    m.x = p.x;
    m.y = p.y;
    m.z = p.z;
    m.nx = n.x;
    m.ny = n.y;
    m.nz = n.z;
    m.color = c.ToArgb();
    m.u1 = m.u2 = u;
    m.v1 = m.v2 = v;
    return m;
}

}  // namespace

struct PrimAccess {
    // Here last is the index of the final point, so 3 means four points, and a colour array needs
    // last + 1 entries. Triangles and quads begin as outlines and need SetFilled to become solid.
    // The copies in colors0_ and uv0_ are what the Restore methods return to.
    static void init_common(CPrim* p, int last, C3D* device, const ColorF* colors)
    {
        p->SetDevice(device);
        p->last_ = last;
        for (int i = 0; i <= last; ++i) p->colors_[i] = p->colors0_[i] = colors ? colors[i] : kWhite;
        if (last >= 1) p->kind_ = last == 1 ? CPrim::kLine : last == 2 ? CPrim::kTriangleOutline : CPrim::kQuadOutline;
        else p->kind_ = CPrim::kPoint;
        if (last >= 2) {
            // The corners run top left, top right, bottom right, bottom left, the order SetRect
            // also uses, so the texture fits the rectangle upright. A triangle takes the first
            // three.
            static const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            p->has_uv_ = true;
            for (int i = 0; i <= last; ++i) p->uv_[i] = p->uv0_[i] = uv[i];
        }
    }
    // An arc has one point, its centre, and one colour, so last_ is 0 and the setters that loop up
    // to last_ touch just that entry. The 72 segments of a full turn are 5 degrees each.
    static void init_arc(CPrim* p, C3D* device, float radius, const ColorF* color)
    {
        p->SetDevice(device);
        p->kind_ = CPrim::kArc;
        p->last_ = 0;
        p->colors_[0] = p->colors0_[0] = color ? *color : kWhite;
        p->radius_x_ = p->radius_y_ = radius;
        p->segments_ = CPrim::kArcSegments;
        p->start_ = 0;
        p->end_ = kTwoPi;
        p->rotation_ = 0;
    }
    static void created(CPrim* p, C3D* device)
    {
        p->AddRef();
        LogPrintf("---- Create Primitive (0x%08x) [0x%08x]\n", LogAddr(p), LogAddr(device));
    }
    static CPrim* make2d(int last, C3D* device, const Vector2* points, const ColorF* colors)
    {
        // The point and colour arrays have four entries, so an index outside 0 to 3 is refused
        // before anything is allocated.
        if (!device || last < 0 || last > 3) return nullptr;
        auto* p = new CPrim;
        init_common(p, last, device, colors);
        for (int i = 0; i <= last; ++i) p->points_[i] = points ? points[i] : Vector2{0, 0};
        created(p, device);
        return p;
    }
    static CPrim3D* make3d(int last, C3D* device, const Vector3* points, const ColorF* colors)
    {
        if (!device || last < 0 || last > 3) return nullptr;
        auto* p = new CPrim3D;
        init_common(p, last, device, colors);
        // Replaces the 28-byte default, because CPrim3D::Build writes MeshVertex and draw_built
        // steps through the buffer by this size.
        p->stride_ = 60;
        for (int i = 0; i <= last; ++i) p->points3_[i] = points ? points[i] : Vector3{0, 0, 0};
        // The first three points define the plane, and its normal goes to every corner, so a
        // quad's fourth point has no influence on it. Points and lines keep zero normals.
        if (last >= 2) {
            Vector4 plane;
            PlaneFromPoints(&plane, p->points3_[0], p->points3_[1], p->points3_[2]);
            for (int i = 0; i <= last; ++i) p->normals_[i] = Vector3{plane.x, plane.y, plane.z};
        }
        created(p, device);
        return p;
    }
    static CPrim* arc2d(C3D* device, float cx, float cy, float radius, const ColorF* color)
    {
        if (!device) return nullptr;
        auto* p = new CPrim;
        init_arc(p, device, radius, color);
        p->points_[0] = Vector2{cx, cy};
        created(p, device);
        return p;
    }
    static CPrim3D* arc3d(C3D* device, float cx, float cy, float cz, float radius, const ColorF* color,
                          const Vector3* axis)
    {
        if (!device) return nullptr;
        auto* p = new CPrim3D;
        init_arc(p, device, radius, color);
        p->stride_ = 60;
        p->points3_[0] = Vector3{cx, cy, cz};
        p->axis_ = Vector3{0, 1, 0};
        if (axis) {
            // An axis counts only with exactly one nonzero component: (0, 0, -5) becomes (0, 0,
            // -1), while (1, 1, 0), a zero vector or null leaves the Y axis. Build relies on this
            // when it picks the arc's plane by testing single components.
            int nonzero = (axis->x != 0) + (axis->y != 0) + (axis->z != 0);
            if (nonzero == 1) axis->Normalize(&p->axis_);
        }
        created(p, device);
        return p;
    }
};

CPrim::CPrim() = default;
// Runs for CPrim3D objects too, so both classes log their release here.
CPrim::~CPrim() { LogPrintf("---- Release Primitive (0x%08x)\n", LogAddr(this)); }
CPrim3D::CPrim3D() = default;
CPrim3D::~CPrim3D() = default;

void CPrim::SetPoints(const Vector2* points)
{
    if (last_ > 3 || !points) return;
    for (int i = 0; i <= last_; ++i) points_[i] = points[i];
}

void CPrim::SetRect(int left, int top, int right, int bottom)
{
    if (last_ != 3) return;
    points_[0] = Vector2{float(left), float(top)};
    points_[1] = Vector2{float(right), float(top)};
    points_[2] = Vector2{float(right), float(bottom)};
    points_[3] = Vector2{float(left), float(bottom)};
}

// Fills the array that CPrim3D::Build reads. The inherited SetPoints and SetRect write points_,
// which plays no part in 3D geometry.
void CPrim3D::SetPoints3D(const Vector3* points)
{
    if (last_ > 3 || !points) return;
    for (int i = 0; i <= last_; ++i) points3_[i] = points[i];
}

void CPrim::SetColors(const ColorF* colors)
{
    if (!colors) return;
    for (int i = 0; i <= last_; ++i) colors_[i] = colors[i];
}

void CPrim::RestoreColors()
{
    for (int i = 0; i <= last_; ++i) colors_[i] = colors0_[i];
}

// Returns 0 whether or not anything was stored. Points, lines and arcs are skipped because has_uv_
// is set only from three points up; a disc computes its coordinates in Build.
int CPrim::SetTexCoords(const Vector2* uv)
{
    if (!has_uv_ || !uv) return 0;
    for (int i = 0; i <= last_; ++i) uv_[i] = uv[i];
    return 0;
}

void CPrim::RestoreTexCoords()
{
    if (!has_uv_) return;
    for (int i = 0; i <= last_; ++i) uv_[i] = uv0_[i];
}

// Points, lines and shapes that are already solid pass through unchanged. Only kind_ changes, so
// SetOutline can undo this.
void CPrim::SetFilled()
{
    if (kind_ == kArc) kind_ = kFilledArc;
    else if (kind_ == kTriangleOutline) kind_ = kTriangle;
    else if (kind_ == kQuadOutline) kind_ = kQuad;
}

void CPrim::SetOutline()
{
    if (kind_ == kTriangle) kind_ = kTriangleOutline;
    else if (kind_ == kQuad) kind_ = kQuadOutline;
    else if (kind_ == kFilledArc) kind_ = kArc;
}

void CPrim::SetRadius(float radius, float second)
{
    radius_x_ = radius;
    if (second == 0) radius_y_ = radius;
}

void CPrim::SetArcRotation(float angle) { rotation_ = angle; }

void CPrim::SetArcRange(float start, float end)
{
    if (kind_ != kArc && kind_ != kFilledArc) return;
    start_ = start;
    end_ = end;
}

// Rounds radians to the nearest of n segment boundaries; the factor is 1 / (2 pi). With n at 72, 0
// to pi / 2 gives 0 to 18, and 0 to 2 pi gives 0 to 72: n itself is not folded to 0, or a full
// circle would vanish.
void CPrim::ArcRange(float start, float end, int n, int* s_out, int* e_out)
{
    int s = int(std::floor(start * 0.15915494f * float(n) + 0.5f));
    int e = int(std::floor(end * 0.15915494f * float(n) + 0.5f));
    // With n at 0 the loops below would step by nothing and might not end.
    if (n > 0) {
        while (s > n) s -= n;
        while (e > n) e -= n;
        while (s < 0) s += n;
        while (e < 0) e += n;
    }
    // The loops in Build count upward from s to e, so s must not be the larger.
    if (e < s) std::swap(s, e);
    *s_out = s;
    *e_out = e;
}

void CPrim::Build(std::vector<uint8_t>* out, std::vector<PrimDraw>* draws) const
{
    // Clearing comes first so that an early return leaves both lists empty and nothing is drawn.
    out->clear();
    draws->clear();
    if (kind_ < 0 || kind_ > 7) return;
    auto add_draw = [&](int type, int count, int nverts) {
        // A draw starts where the previous one ended, so nverts has to match the vertices pushed
        // for it.
        int first = draws->empty() ? 0 : draws->back().first + draws->back().vertex_count;
        draws->push_back(PrimDraw{type, count, first, nverts});
    };
    const float cx = points_[0].x, cy = points_[0].y;
    auto arc_point = [&](int k, float* x, float* y) {
        // Screen y grows downward, and with the two minus signs k runs clockwise. Without
        // rotation, k 0 lies right of the centre and k 18 of 72, where theta is -pi / 2, straight
        // below it.
        float theta = float(k) / float(segments_) * -kTwoPi;
        float phi = theta + rotation_;
        *x = cx + radius_x_ * std::cos(phi);
        *y = cy - radius_y_ * std::sin(phi);
    };
    switch (kind_) {
    case kArc: {
        if (segments_ <= 0) return;
        int s, e;
        ArcRange(start_, end_, segments_, &s, &e);
        for (int k = s; k < e; ++k) {
            float x0, y0, x1, y1;
            arc_point(k, &x0, &y0);
            arc_point(k + 1, &x1, &y1);
            push(out, tl(x0, y0, colors_[0], 0, 0));
            push(out, tl(x1, y1, colors_[0], 0, 0));
            add_draw(kLineList, 1, 2);
        }
        return;
    }
    case kFilledArc: {
        if (segments_ <= 0) return;
        int s, e;
        ArcRange(start_, end_, segments_, &s, &e);
        if (s == e) return;
        push(out, tl(cx, cy, colors_[0], 0.5f, 0.5f));
        // The loop includes e because a fan needs one more rim point than it has triangles. A full
        // disc has the centre and 73 rim points, 74 vertices for 72 triangles, the last rim point
        // falling on the first to close it.
        for (int k = s; k <= e; ++k) {
            float theta = float(k) / float(segments_) * -kTwoPi;
            float x, y;
            arc_point(k, &x, &y);
            // The texture position uses theta without rotation_, so the image turns with the disc.
            // k 0 maps to (1, 0.5) and k 18 of 72 to (0.5, 1).
            push(out, tl(x, y, colors_[0], (std::cos(theta) + 1) * 0.5f, (1 - std::sin(theta)) * 0.5f));
        }
        add_draw(kTriangleFan, e - s, e - s + 2);
        return;
    }
    case kTriangleOutline:
    case kQuadOutline: {
        // Depends on kTriangleOutline being 6 and kQuadOutline 7, which gives 3 or 4 points. The
        // modulo closes the shape: a quad's edge from point 3 returns to point 0.
        int npts = kind_ - 3;
        for (int i = 0; i <= kind_ - 4; ++i) {
            int j = (i + 1) % npts;
            push(out, tl(points_[i].x, points_[i].y, colors_[i], 0, 0));
            push(out, tl(points_[j].x, points_[j].y, colors_[j], 0, 0));
            add_draw(kLineList, 1, 2);
        }
        return;
    }
    default: {
        for (int i = 0; i <= last_; ++i) {
            Vector2 uv = has_uv_ ? uv_[i] : Vector2{0, 0};
            push(out, tl(points_[i].x, points_[i].y, colors_[i], uv.x, uv.y));
        }
        // Both tables are indexed by kinds 0 to 3. A quad is a fan of two triangles, so its points
        // must go round the edge rather than zigzag.
        static const int types[4] = {kPointList, kLineList, kTriangleFan, kTriangleFan};
        static const int counts[4] = {1, 1, 1, 2};
        add_draw(types[kind_], counts[kind_], last_ + 1);
        return;
    }
    }
}

void CPrim3D::Build(std::vector<uint8_t>* out, std::vector<PrimDraw>* draws) const
{
    out->clear();
    draws->clear();
    if (kind_ < 0 || kind_ > 7) return;
    auto add_draw = [&](int type, int count, int nverts) {
        int first = draws->empty() ? 0 : draws->back().first + draws->back().vertex_count;
        draws->push_back(PrimDraw{type, count, first, nverts});
    };
    const Vector3 c = points3_[0];
    // The coordinate along the axis is always 0.
    Vector3 normal;
    if (axis_.x != 0) normal = Vector3{1, 0, 0};
    else if (axis_.y == 0) normal = Vector3{0, 0, 1};
    else normal = Vector3{0, 1, 0};
    auto arc_point = [&](int k) {
        // The angle is positive here, unlike in 2D. Around the Y axis, k 18 of 72 without rotation
        // gives (c.x, 0, c.z - radius_y_).
        float theta = float(k) / float(segments_) * kTwoPi;
        float phi = theta + rotation_;
        float a = radius_x_ * std::cos(phi), b = radius_y_ * std::sin(phi);
        if (axis_.x != 0) return Vector3{0, c.y + a, c.z - b};
        if (axis_.y == 0) return Vector3{c.x + a, c.y - b, 0};
        return Vector3{c.x + a, 0, c.z - b};
    };
    switch (kind_) {
    case kArc: {
        if (segments_ <= 0) return;
        int s, e;
        ArcRange(start_, end_, segments_, &s, &e);
        for (int k = s; k < e; ++k) {
            push(out, mesh(arc_point(k), normal, colors_[0], 0, 0));
            push(out, mesh(arc_point(k + 1), normal, colors_[0], 0, 0));
            add_draw(kLineList, 1, 2);
        }
        return;
    }
    case kFilledArc: {
        if (segments_ <= 0) return;
        int s, e;
        ArcRange(start_, end_, segments_, &s, &e);
        if (s == e) return;
        // Drops the same coordinate as arc_point does; otherwise the fan would become a cone
        // instead of a flat disc.
        Vector3 centre = axis_.x != 0 ? Vector3{0, c.y, c.z} : axis_.y == 0 ? Vector3{c.x, c.y, 0} : Vector3{c.x, 0, c.z};
        push(out, mesh(centre, normal, colors_[0], 0.5f, 0.5f));
        for (int k = s; k <= e; ++k) {
            float theta = float(k) / float(segments_) * kTwoPi;
            push(out, mesh(arc_point(k), normal, colors_[0], (std::cos(theta) + 1) * 0.5f,
                           (1 - std::sin(theta)) * 0.5f));
        }
        add_draw(kTriangleFan, e - s, e - s + 2);
        return;
    }
    case kTriangleOutline:
    case kQuadOutline: {
        int npts = kind_ - 3;
        for (int i = 0; i <= kind_ - 4; ++i) {
            int j = (i + 1) % npts;
            push(out, mesh(points3_[i], normals_[i], colors_[i], 0, 0));
            push(out, mesh(points3_[j], normals_[j], colors_[j], 0, 0));
            add_draw(kLineList, 1, 2);
        }
        return;
    }
    default: {
        for (int i = 0; i <= last_; ++i) {
            Vector2 uv = has_uv_ ? uv_[i] : Vector2{0, 0};
            push(out, mesh(points3_[i], normals_[i], colors_[i], uv.x, uv.y));
        }
        static const int types[4] = {kPointList, kLineList, kTriangleFan, kTriangleFan};
        static const int counts[4] = {1, 1, 1, 2};
        add_draw(types[kind_], counts[kind_], last_ + 1);
        return;
    }
    }
}

namespace {
void draw_built(CPrim* p, PrimHook hook)
{
    // The hook runs before Build, so points or colours it changes already show in this draw.
    if (hook) hook(p);
    std::vector<uint8_t> verts;
    std::vector<PrimDraw> draws;
    p->Build(&verts, &draws);
    C3D* dev = p->GetDevice();
    if (!dev) return;
    // PrimDraw counts in vertices, so first is multiplied by the stride to reach its bytes. A quad
    // outline makes four calls, one for each edge.
    for (const PrimDraw& d : draws)
        dev->DrawPrimitiveUP(verts.data() + size_t(d.first) * p->Stride(), p->Stride(), d.type, d.prim_count);
}
}  // namespace

void CPrim::Draw() { draw_built(this, hook_); }
void CPrim3D::Draw() { draw_built(this, hook_); }

CPrim* CreatePrim(int last, C3D* device, const Vector2* points, const ColorF* colors)
{
    return PrimAccess::make2d(last, device, points, colors);
}
CPrim* CreateLinePrim(C3D* device, const Vector2* points, const ColorF* colors)
{
    return CreatePrim(1, device, points, colors);
}
CPrim* CreateQuadPrim(C3D* device, const Vector2* points, const ColorF* colors)
{
    return CreatePrim(3, device, points, colors);
}
CPrim* CreateRectPrim(C3D* device, int a, int b, int c, int d, const ColorF* colors)
{
    const Vector2 pts[4] = {{float(a), float(b)}, {float(c - a), float(b)}, {float(c - a), float(d - b)},
                            {float(a), float(d - b)}};
    return CreatePrim(3, device, pts, colors);
}
CPrim* CreateArcPrim(C3D* device, float cx, float cy, float radius, const ColorF* color)
{
    return PrimAccess::arc2d(device, cx, cy, radius, color);
}
CPrim3D* CreatePrim3D(int last, C3D* device, const Vector3* points, const ColorF* colors)
{
    return PrimAccess::make3d(last, device, points, colors);
}
CPrim3D* CreateLinePrim3D(C3D* device, const Vector3* points, const ColorF* colors)
{
    return CreatePrim3D(1, device, points, colors);
}
CPrim3D* CreateQuadPrim3D(C3D* device, const Vector3* points, const ColorF* colors)
{
    return CreatePrim3D(3, device, points, colors);
}
// The result is a full open circle until SetFilled turns it into a disc or SetArcRange shortens
// it.
CPrim3D* CreateArcPrim3D(C3D* device, float cx, float cy, float cz, float radius, const ColorF* color,
                         const Vector3* axis)
{
    return PrimAccess::arc3d(device, cx, cy, cz, radius, color, axis);
}
