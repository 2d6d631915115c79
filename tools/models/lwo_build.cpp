/*
 * Assembles a LightWave object in memory from convex solids and writes it to disk. Each solid
 * becomes points, which receive colour and bone weight as they are made, and polygons, which are
 * flipped where needed to face away from the solid's centre. Order matters: open a layer, name its
 * surfaces, then add solids, because a point looks up its colour by surface name at the moment it
 * is created.
 */
#include "tools/models/lwo_build.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "lwobject/lwo.h"

namespace {

constexpr LwoId kRGB = LwoMakeId("RGB ");
constexpr LwoId kWGHT = LwoMakeId("WGHT");

// Sub-chunk bytes of a surface, big-endian.
struct Sub {
    std::vector<uint8_t> b;
    void id(const char* s) { b.insert(b.end(), s, s + 4); }
    void u2(unsigned v)
    {
        b.push_back(uint8_t(v >> 8));
        b.push_back(uint8_t(v));
    }
    void f4(float f)
    {
        // Copying the bits into an integer lets the shifts write the high byte first on any host:
        // 1.0f is 0x3F800000 and goes out as 3F 80 00 00.
        uint32_t u;
        std::memcpy(&u, &f, 4);
        for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(u >> s));
    }
};

Vector3 sub(const Vector3& a, const Vector3& b) { return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector3 cross(const Vector3& a, const Vector3& b)
{
    return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector3 mean(const std::vector<Vector3>& v)
{
    Vector3 m{0, 0, 0};
    for (const Vector3& p : v) m.x += p.x, m.y += p.y, m.z += p.z;
    const float n = float(v.size());
    return Vector3{m.x / n, m.y / n, m.z / n};
}

// The ring's points in order round their centre, seen along the axis of the ring's normal.
std::vector<int> round_order(const std::vector<Vector3>& ring)
{
    const Vector3 c = mean(ring);
    std::vector<int> idx(ring.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = int(i);
    // The angle is taken in the x-z plane and y is ignored, so an upright ring cannot be sorted
    // here. A square round the origin comes out as (-1,-1), (1,-1), (1,1), (-1,1).
    std::sort(idx.begin(), idx.end(), [&](int a, int b) {
        return std::atan2(ring[size_t(a)].z - c.z, ring[size_t(a)].x - c.x) <
               std::atan2(ring[size_t(b)].z - c.z, ring[size_t(b)].x - c.x);
    });
    return idx;
}

}  // namespace

LwoBuild::LwoBuild() : LwoBuild(false) {}

LwoBuild::LwoBuild(bool rigged) : rigged_(rigged)
{
    o_ = LwoNewObject(0);
    o_->format = LWO_FMT_LWO2;
}

LwoBuild::~LwoBuild() { LwoFreeObject(&o_); }

void LwoBuild::layer(const char* name)
{
    LwoAddLayer(o_);
    LwoLayer* l = LwoLastLayer(o_);
    std::snprintf(l->name, sizeof l->name, "%s", name);
    // Each layer gets its own maps. The type and name must match the lookup in point() and the
    // VCOL chunk in surface().
    LwoAddVmap(o_, kRGB, "colour", 3);
    if (rigged_) LwoAddVmap(o_, kWGHT, kBone, 1);
    ++layers_;
}

void LwoBuild::surface(const char* name, float r, float g, float b)
{
    // A repeated name keeps its first colour, so makers can call this again for every layer.
    if (std::find(surfaces_.begin(), surfaces_.end(), name) != surfaces_.end()) return;
    // Both lists grow together; point() reads the colour at the name's index.
    surfaces_.push_back(name);
    colours_.push_back({r, g, b});
    LwoAddSurface(o_, name);
    // Each sub-chunk is built apart because its byte count goes before its data: COLR holds 3 * 4
    // + 2 = 14 bytes and DIFF 4 + 2 = 6.
    Sub colr;
    colr.f4(r);
    colr.f4(g);
    colr.f4(b);
    colr.u2(0);
    Sub diff;
    diff.f4(1.0f);
    diff.u2(0);
    Sub s;
    s.id("COLR");
    s.u2(unsigned(colr.b.size()));
    s.b.insert(s.b.end(), colr.b.begin(), colr.b.end());
    s.id("DIFF");
    s.u2(unsigned(diff.b.size()));
    s.b.insert(s.b.end(), diff.b.begin(), diff.b.end());
    // The vertex colours carry the paint too: the meshes take their colour from them.
    Sub vcol;
    vcol.f4(1.0f);
    vcol.u2(0);
    vcol.id("RGB ");
    for (const char* c = "colour"; *c; ++c) vcol.b.push_back(uint8_t(*c));
    // The terminator makes the name seven bytes and the next zero pads it to eight, so VCOL holds
    // 4 + 2 + 4 + 8 = 18.
    vcol.b.push_back(0);
    vcol.b.push_back(0);   // even length
    s.id("VCOL");
    s.u2(unsigned(vcol.b.size()));
    s.b.insert(s.b.end(), vcol.b.begin(), vcol.b.end());
    LwoSetSurfaceData(o_, name, int(s.b.size()), s.b.data());
}

int LwoBuild::point(const Vector3& p, const char* surf)
{
    const int i = LwoAddPoint(o_, p.x, p.y, p.z);
    const auto it = std::find(surfaces_.begin(), surfaces_.end(), surf);
    if (it != surfaces_.end()) {
        const auto& c = colours_[size_t(it - surfaces_.begin())];
        LwoSetVmapValue(o_, LwoFindVmap(o_, kRGB, "colour"), i, c.data());
    }
    if (rigged_) {
        // Full weight on the one bone moves the point rigidly with it.
        const float one = 1.0f;
        LwoSetVmapValue(o_, LwoFindVmap(o_, kWGHT, kBone), i, &one);
    }
    return i;
}

// The model library's front faces wind so that (p1 - p0) x (p2 - p0) points out of the solid.
void LwoBuild::face(std::vector<int> pts, const Vector3& outward, const char* surf)
{
    // Only the first three points give the normal, so they must exist and not lie in a line.
    const LwoPoint* a = LwoGetPoint(o_, pts[0]);
    const LwoPoint* b = LwoGetPoint(o_, pts[1]);
    const LwoPoint* c = LwoGetPoint(o_, pts[2]);
    const Vector3 pa{float(a->x), float(a->y), float(a->z)};
    const Vector3 n = cross(sub(Vector3{float(b->x), float(b->y), float(b->z)}, pa),
                            sub(Vector3{float(c->x), float(c->y), float(c->z)}, pa));
    if (dot(n, outward) < 0) std::reverse(pts.begin(), pts.end());
    LwoAddPolygon(o_, int(pts.size()), pts.data(), surf);
}

void LwoBuild::prism(const std::vector<Vector3>& bottom, const std::vector<Vector3>& top, const char* surf)
{
    const size_t n = bottom.size();
    if (n < 3 || top.size() != n) return;
    // Only the bottom is sorted and the top follows its order, so bottom[i] and top[i] must be
    // matching corners.
    const std::vector<int> order = round_order(bottom);
    std::vector<int> pb(n), pt(n);
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = bottom[size_t(order[i])];
        const Vector3& q = top[size_t(order[i])];
        pb[i] = point(p, surf);
        pt[i] = point(q, surf);
    }
    std::vector<Vector3> all(bottom);
    all.insert(all.end(), top.begin(), top.end());
    // In a convex solid this centre lies inside, so the vector from it to the middle of a side
    // points outward.
    const Vector3 c = mean(all);
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        const Vector3 mid = mean({bottom[size_t(order[i])], bottom[size_t(order[j])], top[size_t(order[i])],
                                  top[size_t(order[j])]});
        face({pb[i], pb[j], pt[j], pt[i]}, sub(mid, c), surf);
    }
    face(pb, sub(mean(bottom), c), surf);
    face(pt, sub(mean(top), c), surf);
}

void LwoBuild::box(const Vector3& mn, const Vector3& mx, const char* surf)
{
    prism({{mn.x, mn.y, mn.z}, {mx.x, mn.y, mn.z}, {mx.x, mn.y, mx.z}, {mn.x, mn.y, mx.z}},
          {{mn.x, mx.y, mn.z}, {mx.x, mx.y, mn.z}, {mx.x, mx.y, mx.z}, {mn.x, mx.y, mx.z}}, surf);
}

void LwoBuild::cylinder(const Vector3& a, int axis, float radius, float len, int sides, const char* surf)
{
    // Built standing along y, then the coordinates are turned to the axis.
    auto place = [&](float u, float h, float v) {
        if (axis == 2) return Vector3{a.x + u, a.y + v, a.z + h};
        if (axis == 0) return Vector3{a.x + h, a.y + v, a.z + u};
        return Vector3{a.x + u, a.y + h, a.z + v};
    };
    std::vector<Vector3> b, t;
    // The last step stops short of the full turn, so no point repeats: six sides give 0, 60, up to
    // 300 degrees.
    for (int i = 0; i < sides; ++i) {
        const float ang = 6.2831853f * float(i) / float(sides);
        b.push_back(place(radius * std::cos(ang), 0, radius * std::sin(ang)));
        t.push_back(place(radius * std::cos(ang), len, radius * std::sin(ang)));
    }
    if (axis == 1) {
        prism(b, t, surf);
        return;
    }
    // round_order sorts in the x-z plane: for the other axes add the points directly.
    const size_t n = b.size();
    // The circle was walked by rising angle, so the points are already in ring order.
    std::vector<int> pb(n), pt(n);
    for (size_t i = 0; i < n; ++i) {
        pb[i] = point(b[i], surf);
        pt[i] = point(t[i], surf);
    }
    std::vector<Vector3> all(b);
    all.insert(all.end(), t.begin(), t.end());
    const Vector3 c = mean(all);
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        face({pb[i], pb[j], pt[j], pt[i]}, sub(mean({b[i], b[j], t[i], t[j]}), c), surf);
    }
    face(pb, sub(mean(b), c), surf);
    face(pt, sub(mean(t), c), surf);
}

void LwoBuild::ground(float x0, float z0, float x1, float z1, float y, const char* surf)
{
    std::vector<int> p = {point({x0, y, z0}, surf), point({x1, y, z0}, surf), point({x1, y, z1}, surf),
                          point({x0, y, z1}, surf)};
    // With x0 < x1 and z0 < z1 the corners as listed have a normal pointing down, so face()
    // reverses them; the up vector decides, not the listing.
    face(p, Vector3{0, 1, 0}, surf);
}

bool LwoBuild::save(const std::string& path, std::string* why)
{
    for (int i = 0; i < layers_; ++i) {
        LwoSelectLayer(o_, i);
        LwoComputeBoundingBox(o_);
    }
    if (LwoSave(o_, path.c_str(), LWO_FMT_LWO2, 0) != 0) {
        *why = std::string("cannot write the object: ") + LwoErrorText(o_);
        return false;
    }
    return true;
}
