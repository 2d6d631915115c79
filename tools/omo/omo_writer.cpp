#include "tools/omo/omo_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/cbuffers.h"
#include "lwobject/clwo.h"
#include "engine/cmaterial.h"
#include "lwobject/lwo_model.h"
#include "lwobject/omo_format.h"

ScnItemDesc::ScnItemDesc()
{
    base.SetIdentity();
    rest.SetIdentity();
}

namespace {

bool name16(char (&dst)[16], const std::string& s)
{
    std::memset(dst, 0, sizeof dst);
    if (s.size() > 15) return false;
    std::memcpy(dst, s.data(), s.size());
    return true;
}

bool put(FILE* f, const void* p, size_t n) { return std::fwrite(p, 1, n, f) == n; }

bool item(FILE* f, const ScnItemDesc& it)
{
    ScnItem rec{};
    rec.kind = it.kind;
    rec.mode = it.mode;
    if (!name16(rec.name, it.name) || !name16(rec.parent, it.parent) || it.nested.size() > 255) return false;
    rec.channel_count = int32_t(it.channels.size());
    std::memcpy(rec.base, &it.base, 64);
    rec.layer = it.layer;
    rec.nested_count = uint8_t(it.nested.size());
    std::memcpy(rec.rest, &it.rest, 64);
    if (!put(f, &rec, sizeof rec)) return false;
    for (const ScnChannelDesc& c : it.channels) {
        ScnChannel h{c.pre, c.post, int32_t(c.keys.size())};
        if (!put(f, &h, sizeof h)) return false;
        if (!c.keys.empty() && !put(f, c.keys.data(), c.keys.size() * sizeof(AniKey))) return false;
    }
    return true;
}

}  // namespace

bool ScnWrite(FILE* f, const ScnDesc& s)
{
    ScnHeader h{};
    if (!name16(h.name, s.name)) return false;
    h.object_count = int32_t(s.objects.size());
    h.extra_count = int32_t(s.extras.size());
    bool nested = false;
    for (const auto* list : {&s.objects, &s.extras})
        for (const ScnItemDesc& it : *list) nested |= !it.nested.empty();
    h.nested = nested ? 1 : 0;
    h.start_frame = s.start_frame;
    h.end_frame = s.end_frame;
    h.rate = s.rate;
    h.rate_factor = s.rate_factor;
    if (!put(f, &h, sizeof h)) return false;
    for (const auto* list : {&s.objects, &s.extras})
        for (const ScnItemDesc& it : *list)
            if (!item(f, it)) return false;
    // Nested lists follow, object items first, in item order.
    if (nested)
        for (const auto* list : {&s.objects, &s.extras})
            for (const ScnItemDesc& it : *list)
                for (const ScnItemDesc& n : it.nested)
                    if (!item(f, n)) return false;
    return true;
}

bool ScnWriteFile(const char* path, const ScnDesc& s)
{
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    const bool ok = ScnWrite(f, s);
    return std::fclose(f) == 0 && ok;
}

bool OmoWriteFile(const char* path, const OmoDesc& m)
{
    if (m.layers.size() > 255 || m.surfaces.size() > 255 || m.motions.size() > 255) return false;
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool ok = true;
    OmoHeader h{};
    h.magic[0] = 'O';
    h.magic[1] = 'M';
    h.layer_count = uint8_t(m.layers.size());
    h.surface_count = uint8_t(m.surfaces.size());
    h.motion_count = uint8_t(m.motions.size());
    std::memcpy(h.bbox_max, &m.bbox_max, 12);
    std::memcpy(h.bbox_min, &m.bbox_min, 12);
    h.flags = m.skinned ? 1u : 0u;
    h.radius = m.radius;
    ok = put(f, &h, sizeof h);
    for (const OmoSurfaceDesc& s : m.surfaces) {
        OmoSurface r{};
        ok = ok && name16(r.name, s.name) && name16(r.name2, s.name2) && name16(r.texture, s.texture);
        std::memcpy(r.diffuse, &s.diffuse, 16);
        std::memcpy(r.ambient, &s.ambient, 16);
        std::memcpy(r.specular, &s.specular, 16);
        std::memcpy(r.emissive, &s.emissive, 16);
        r.power = s.power;
        ok = ok && put(f, &r, sizeof r);
    }
    for (const OmoLayerDesc& l : m.layers) {
        OmoLayer r{};
        ok = ok && name16(r.name, l.name);
        r.mesh_count = int32_t(l.meshes.size());
        r.bone_count = int32_t(l.bones.size());
        std::memcpy(r.pivot, &l.pivot, 12);
        std::memcpy(r.bbox_max, &l.bbox_max, 12);
        std::memcpy(r.bbox_min, &l.bbox_min, 12);
        r.radius = l.radius;
        ok = ok && put(f, &r, sizeof r);
        for (const OmoMeshDesc& me : l.meshes) {
            OmoMesh mh{};
            ok = ok && me.vertices.size() <= 65536 && me.surface < m.surfaces.size();
            mh.vertex_count = int32_t(me.vertices.size());
            mh.index_count = int32_t(me.indices.size());
            mh.triangle_count = int32_t(me.indices.size() / 3);
            mh.surface = me.surface;
            mh.skinned = me.skinned;
            ok = ok && put(f, &mh, sizeof mh);
            ok = ok && (me.vertices.empty() || put(f, me.vertices.data(), me.vertices.size() * sizeof(MeshVertex)));
            ok = ok && (me.indices.empty() || put(f, me.indices.data(), me.indices.size() * 2));
        }
        for (const std::string& b : l.bones) {
            char nm[16];
            ok = ok && name16(nm, b) && put(f, nm, 16);
        }
    }
    if (m.skinned)
        for (const ScnDesc& s : m.motions) ok = ok && ScnWrite(f, s);
    return std::fclose(f) == 0 && ok;
}

void OmoComputeBounds(OmoDesc* m)
{
    bool any_model = false;
    m->radius = 0;
    for (OmoLayerDesc& l : m->layers) {
        bool any = false;
        l.radius = 0;
        for (const OmoMeshDesc& me : l.meshes)
            for (const MeshVertex& v : me.vertices) {
                const Vector3 p{v.x, v.y, v.z};
                if (!any) l.bbox_max = l.bbox_min = p;
                l.bbox_max.Max(&l.bbox_max, p);
                l.bbox_min.Min(&l.bbox_min, p);
                any = true;
                Vector3 d;
                p.Sub(&d, l.pivot);
                l.radius = std::max(l.radius, d.Length());
                m->radius = std::max(m->radius, p.Length());
            }
        if (!any) continue;
        if (!any_model) {
            m->bbox_max = l.bbox_max;
            m->bbox_min = l.bbox_min;
        }
        m->bbox_max.Max(&m->bbox_max, l.bbox_max);
        m->bbox_min.Min(&m->bbox_min, l.bbox_min);
        any_model = true;
    }
}

namespace {
MeshVertex vertex(float x, float y, float z, float nx, float ny, float nz, uint32_t colour, float u, float v)
{
    MeshVertex m{};
    m.x = x; m.y = y; m.z = z;
    m.weight[0] = 1.0f;
    m.nx = nx; m.ny = ny; m.nz = nz;
    m.color = colour;
    m.u1 = m.u2 = u;
    m.v1 = m.v2 = v;
    return m;
}
}  // namespace

OmoDesc OmoMakeBox(float s, const ColorF& colour)
{
    OmoDesc d;
    OmoSurfaceDesc surf;
    surf.name = "box";
    surf.diffuse = colour;
    d.surfaces.push_back(surf);
    OmoLayerDesc l;
    l.name = "box";
    OmoMeshDesc me;
    // Six faces, each with its own normal, counter-clockwise seen from outside.
    static const float n[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const auto& f : n) {
        const Vector3 N{f[0], f[1], f[2]};
        const Vector3 U = std::fabs(N.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        Vector3 V;
        Vec3Cross(&V, N, U);
        const uint16_t b = uint16_t(me.vertices.size());
        const float c[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& k : c) {
            const float x = (N.x + U.x * k[0] + V.x * k[1]) * s;
            const float y = (N.y + U.y * k[0] + V.y * k[1]) * s;
            const float z = (N.z + U.z * k[0] + V.z * k[1]) * s;
            me.vertices.push_back(vertex(x, y, z, N.x, N.y, N.z, colour.ToArgb(), (k[0] + 1) / 2, (k[1] + 1) / 2));
        }
        for (uint16_t i : {0, 1, 2, 0, 2, 3}) me.indices.push_back(uint16_t(b + i));
    }
    l.meshes.push_back(me);
    d.layers.push_back(l);
    OmoComputeBounds(&d);
    return d;
}

ScnChannelDesc OmoLinearChannel(float v0, float t0, float v1, float t1)
{
    ScnChannelDesc c;
    c.keys.push_back(AniKey{v0, t0, ANI_LINEAR, {0, 0, 0, 0, 0, 0}});
    c.keys.push_back(AniKey{v1, t1, ANI_LINEAR, {0, 0, 0, 0, 0, 0}});
    return c;
}

OmoDesc OmoMakeSkinnedBar(float angle)
{
    OmoDesc d;
    d.skinned = true;
    OmoSurfaceDesc surf;
    surf.name = "bar";
    d.surfaces.push_back(surf);
    OmoLayerDesc l;
    l.name = "bar";
    l.bones = {"", "root", "tip"};
    OmoMeshDesc me;
    me.skinned = 1;
    // Two quads in the plane z = 0: x from 0 to 1 on bone 1, x from 1 to 2 on bone 2.
    for (int half = 0; half < 2; ++half) {
        const uint16_t b = uint16_t(me.vertices.size());
        const float x0 = float(half), x1 = float(half + 1);
        for (auto [x, y] : {std::pair{x0, -0.25f}, std::pair{x1, -0.25f}, std::pair{x1, 0.25f}, std::pair{x0, 0.25f}}) {
            MeshVertex v = vertex(x, y, 0, 0, 0, 1, 0xFFFFFFFFu, x / 2, y + 0.5f);
            v.index[0] = uint8_t(half + 1);
            me.vertices.push_back(v);
        }
        for (uint16_t i : {0, 1, 2, 0, 2, 3}) me.indices.push_back(uint16_t(b + i));
    }
    l.meshes.push_back(me);
    d.layers.push_back(l);
    OmoComputeBounds(&d);

    // The motion: an object item for layer 0 with bones root (still) and tip (turning at x = 1).
    ScnDesc s;
    s.name = "bend";
    s.start_frame = 0;
    s.end_frame = 30;
    s.rate = 30;
    ScnItemDesc obj;
    obj.name = "bar";
    ScnItemDesc root;
    root.name = "root";
    ScnItemDesc tip;
    tip.name = "tip";
    // Rest at x = 1: the bone turns about its own origin, placed back at x = 1.
    Matrix::Translation(&tip.rest, -1, 0, 0);
    tip.channels.push_back(OmoLinearChannel(1, 0, 1, 1));  // x
    tip.channels.push_back(OmoLinearChannel(0, 0, 0, 1));
    tip.channels.push_back(OmoLinearChannel(0, 0, 0, 1));
    tip.channels.push_back(OmoLinearChannel(0, 0, 0, 1));  // heading
    tip.channels.push_back(OmoLinearChannel(0, 0, 0, 1));  // pitch
    tip.channels.push_back(OmoLinearChannel(0, 0, angle, 1));  // bank: about z
    obj.nested = {root, tip};
    // The object item keeps the layer still: position channels at zero.
    obj.channels.push_back(OmoLinearChannel(0, 0, 0, 1));
    obj.channels.push_back(OmoLinearChannel(0, 0, 0, 1));
    obj.channels.push_back(OmoLinearChannel(0, 0, 0, 1));
    s.objects.push_back(obj);
    d.motions.push_back(s);
    return d;
}

bool OmoFromModel(const CLwo& model, OmoDesc* out)
{
    *out = OmoDesc{};
    for (int i = 0; i < model.surface_count; ++i) {
        const CLwoSurface& s = model.surfaces[i];
        OmoSurfaceDesc d;
        d.name = s.name ? std::string(s.name).substr(0, 15) : "";
        d.name2 = s.name2 ? std::string(s.name2).substr(0, 15) : "";
        d.texture = s.texture_path ? std::string(s.texture_path).substr(0, 15) : "";
        if (s.material) {
            s.material->GetDiffuse(&d.diffuse);
            s.material->GetAmbient(&d.ambient);
            d.specular = s.material->Specular();
            d.emissive = s.material->Emissive();
            d.power = s.material->Power();
        }
        out->surfaces.push_back(d);
    }
    for (int i = 0; i < model.layer_count; ++i) {
        const CLwoLayers& l = model.layers[i];
        OmoLayerDesc d;
        d.name = l.name ? std::string(l.name).substr(0, 15) : "";
        d.pivot = l.pivot;
        d.bbox_max = l.bbox_max;
        d.bbox_min = l.bbox_min;
        d.radius = l.radius;
        for (int b = 0; b < l.bone_count; ++b) d.bones.push_back(l.bone_names[b] ? l.bone_names[b] : "");
        for (int k = 0; k < l.mesh_count; ++k) {
            const CLwoMesh& m = l.meshes[k];
            OmoMeshDesc md;
            md.surface = m.surface;
            md.skinned = m.skinned;
            if (m.skinned) out->skinned = true;
            void* p = nullptr;
            if (!m.vb || !m.ib || m.vb->Lock(&p, 0) != 0) return false;
            const auto* v = static_cast<const MeshVertex*>(p);
            md.vertices.assign(v, v + m.vb->GetCount());
            m.vb->Unlock();
            if (m.ib->Lock(&p, 0) != 0) return false;
            const auto* ix = static_cast<const uint16_t*>(p);
            md.indices.assign(ix, ix + m.ib->GetCount());
            m.ib->Unlock();
            d.meshes.push_back(md);
        }
        out->layers.push_back(d);
    }
    // A skinned model without motions still gets its bone palettes.
    out->bbox_max = model.bbox_max;
    out->bbox_min = model.bbox_min;
    out->radius = model.radius;
    return true;
}

OmoDesc OmoMakeRelief(const std::vector<uint8_t>& land, int w, int h, float world_w, float world_h, float cx,
                      float cy, float units)
{
    // Blocks of f x f mask cells; a block is land when half of it is. A land block rises with its
    // distance from the sea, so the interiors stand highest.
    constexpr int f = 3;
    constexpr float top = 0.02f;  // 3D units at the highest point
    const int gw = (w + f - 1) / f, gh = (h + f - 1) / f;
    std::vector<int> dist(size_t(gw) * gh, 0);
    std::vector<int> todo;
    for (int by = 0; by < gh; ++by)
        for (int bx = 0; bx < gw; ++bx) {
            int n = 0, l = 0;
            for (int y = by * f; y < std::min(h, by * f + f); ++y)
                for (int x = bx * f; x < std::min(w, bx * f + f); ++x) ++n, l += land[size_t(y) * w + x] ? 1 : 0;
            const bool is_land = n && 2 * l >= n;
            dist[size_t(by) * gw + bx] = is_land ? -1 : 0;
            if (!is_land) todo.push_back(by * gw + bx);
        }
    // Breadth-first distance from the sea over the eight neighbours.
    for (size_t i = 0; i < todo.size(); ++i) {
        const int b = todo[i], bx = b % gw, by = b / gw;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = bx + dx, ny = by + dy;
                if (nx < 0 || ny < 0 || nx >= gw || ny >= gh) continue;
                int& d = dist[size_t(ny) * gw + nx];
                if (d == -1) {
                    d = dist[size_t(b)] + 1;
                    todo.push_back(ny * gw + nx);
                }
            }
    }
    auto block_h = [&](int bx, int by) {
        if (bx < 0 || by < 0 || bx >= gw || by >= gh) return 0.0f;
        const int d = dist[size_t(by) * gw + bx];
        if (d <= 0) return 0.0f;
        const float ridge = 0.75f + 0.25f * std::sin(float(bx) * 0.37f) * std::cos(float(by) * 0.53f);
        return top * ridge * float(std::min(d, 12)) / 12.0f;
    };
    // A node's height: the mean of the four blocks around it.
    auto node_h = [&](int nx, int ny) {
        return (block_h(nx - 1, ny - 1) + block_h(nx, ny - 1) + block_h(nx - 1, ny) + block_h(nx, ny)) / 4;
    };
    const float cell_x = world_w / float(w) * f, cell_y = world_h / float(h) * f;
    auto mx = [&](int nx) { return (float(nx) * cell_x - cx) * units; };
    auto mz = [&](int ny) { return -(float(ny) * cell_y - cy) * units; };
    const float hy = units / 0.0012016601f;  // 3D units to model units

    OmoDesc d;
    OmoSurfaceDesc surf;
    surf.name = "relief";
    surf.diffuse = ColorF{0.55f, 0.5f, 0.35f, 0.5f};
    surf.ambient = ColorF{0.55f, 0.5f, 0.35f, 0.5f};
    d.surfaces.push_back(surf);
    OmoLayerDesc layer;
    layer.name = "relief";
    OmoMeshDesc mesh;
    for (int by = 0; by < gh; ++by)
        for (int bx = 0; bx < gw; ++bx) {
            if (dist[size_t(by) * gw + bx] <= 0) continue;
            const float h00 = node_h(bx, by), h10 = node_h(bx + 1, by), h01 = node_h(bx, by + 1),
                        h11 = node_h(bx + 1, by + 1);
            // The coasts are left to the map picture under the relief.
            if (h00 <= 0 || h10 <= 0 || h01 <= 0 || h11 <= 0) continue;
            if (mesh.vertices.size() + 4 > 65535) {
                layer.meshes.push_back(mesh);
                mesh = OmoMeshDesc{};
            }
            // Normal of the quad from its slopes, in model units.
            Vector3 n{-(h10 + h11 - h00 - h01) * hy / (2 * (mx(bx + 1) - mx(bx))), 1,
                      -(h01 + h11 - h00 - h10) * hy / (2 * (mz(by + 1) - mz(by)))}, nn;
            n.Normalize(&nn);
            const float mean = (h00 + h10 + h01 + h11) / (4 * top);
            const uint8_t r = uint8_t(90 + 120 * mean), g = uint8_t(140 + 40 * mean), b = uint8_t(70 + 100 * mean);
            const uint32_t c = 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
            const uint16_t base = uint16_t(mesh.vertices.size());
            mesh.vertices.push_back(vertex(mx(bx), h00 * hy, mz(by), nn.x, nn.y, nn.z, c, 0, 0));
            mesh.vertices.push_back(vertex(mx(bx + 1), h10 * hy, mz(by), nn.x, nn.y, nn.z, c, 1, 0));
            mesh.vertices.push_back(vertex(mx(bx + 1), h11 * hy, mz(by + 1), nn.x, nn.y, nn.z, c, 1, 1));
            mesh.vertices.push_back(vertex(mx(bx), h01 * hy, mz(by + 1), nn.x, nn.y, nn.z, c, 0, 1));
            for (uint16_t i : {0, 1, 2, 0, 2, 3}) mesh.indices.push_back(uint16_t(base + i));
        }
    if (!mesh.vertices.empty()) layer.meshes.push_back(mesh);
    d.layers.push_back(layer);
    OmoComputeBounds(&d);
    return d;
}
