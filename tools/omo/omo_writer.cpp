/*
 * Builds models and motion scenes in memory and writes them as binary records, each list's length
 * going into a record ahead of the list. OmoWriteFile puts out header, surfaces, layers with their
 * meshes and bone names, then motions through ScnWrite, which also serves stand-alone scene files.
 * The descriptions come from the OmoMake functions (a box, a skinned bar, a terrain relief) or
 * from OmoFromModel, which copies a loaded model out of its buffers. The generators fill vertices
 * and pivots first and call OmoComputeBounds last, since the bounds are read from that geometry.
 */
#include "tools/omo/omo_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/cbuffers.h"
#include "lwobject/clwo.h"
#include "engine/cmaterial.h"
#include "lwobject/lwo_model.h"
#include "lwobject/omo_format.h"

// Both matrices start as identity, so a caller sets only what it needs; the skinned bar sets just
// the tip's rest matrix.
ScnItemDesc::ScnItemDesc()
{
    base.SetIdentity();
    rest.SetIdentity();
}

namespace {

// A name longer than 15 characters is refused, not cut, so the sixteenth byte is a terminating
// zero. Clearing the whole field first also keeps the bytes after a short name at zero in the
// file.
bool name16(char (&dst)[16], const std::string& s)
{
    std::memset(dst, 0, sizeof dst);
    if (s.size() > 15) return false;
    std::memcpy(dst, s.data(), s.size());
    return true;
}

bool put(FILE* f, const void* p, size_t n) { return std::fwrite(p, 1, n, f) == n; }

// Writes one fixed record, then each channel as a small header followed by its keys. Only the
// number of nested items goes in here, as one byte, hence the limit of 255; ScnWrite puts out the
// nested items themselves later.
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
        // A channel without keys is just its header with a count of zero.
        if (!c.keys.empty() && !put(f, c.keys.data(), c.keys.size() * sizeof(AniKey))) return false;
    }
    return true;
}

}  // namespace

// The order in the file is header, objects, extras, then nested items. A scene name that is too
// long fails before anything is written; a bad item name fails part way, with the earlier records
// already in the stream.
bool ScnWrite(FILE* f, const ScnDesc& s)
{
    ScnHeader h{};
    if (!name16(h.name, s.name)) return false;
    h.object_count = int32_t(s.objects.size());
    h.extra_count = int32_t(s.extras.size());
    bool nested = false;
    // One flag for the whole scene: a single item with nested children in either list sets it, and
    // the same flag decides below whether the nested block is written.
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
    // The close comes first in the test so that it runs even after a failed write, and its result
    // counts because buffered data may only reach the disk then.
    return std::fclose(f) == 0 && ok;
}

// The three counts are single bytes in the header, so larger lists are refused before the file is
// opened and an existing file at that path stays as it was. Later failures leave a partly written
// file behind and return false.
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
    // From here on ok gates each write: after the first failure the loops still run, but nothing
    // more is written and the file is still closed at the end.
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
            // Indices are 16 bits wide and reach vertices 0 to 65535, so 65536 vertices is the
            // limit. The surface number must point into the list written above, so a model with
            // meshes needs at least one surface.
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
        // Bone names are bare 16-byte fields in list order. That order matters, because a vertex
        // refers to its bone by number.
        for (const std::string& b : l.bones) {
            char nm[16];
            ok = ok && name16(nm, b) && put(f, nm, 16);
        }
    }
    if (m.skinned)
        for (const ScnDesc& s : m.motions) ok = ok && ScnWrite(f, s);
    return std::fclose(f) == 0 && ok;
}

// Layer radii are measured from the layer's pivot, the model radius from the origin, so pivots
// must be set before the call. A vertex at (3, 4, 0) in a layer with pivot (3, 0, 0) gives 4 for
// the layer and 5 for the model. A layer without vertices gets radius 0, keeps its box and does
// not affect the model's box.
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
                // The first vertex seeds both corners. Starting from zero instead would stretch
                // the box to the origin for a layer that lies away from it.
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
        // The model's box is seeded in the same way, from the first layer that has vertices.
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
// Gives the vertex full weight on its first bone slot, whose number stays 0 until the caller sets
// it, and the same texture coordinates in both sets.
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

// s is half the edge length. Corners are not shared between faces because each face needs its own
// normal, which makes 24 vertices and 36 indices.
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
        // U must not be parallel to N or the cross product would be zero, so the top and bottom
        // faces take the x axis and the others take y. V then follows from N and U, which keeps
        // the corners running the same way round on all six faces.
        const Vector3 U = std::fabs(N.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        Vector3 V;
        Vec3Cross(&V, N, U);
        const uint16_t b = uint16_t(me.vertices.size());
        const float c[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& k : c) {
            const float x = (N.x + U.x * k[0] + V.x * k[1]) * s;
            const float y = (N.y + U.y * k[0] + V.y * k[1]) * s;
            const float z = (N.z + U.z * k[0] + V.z * k[1]) * s;
            // Corner signs of -1 and 1 map to texture coordinates 0 and 1: corner (-1, 1) gets u =
            // 0, v = 1.
            me.vertices.push_back(vertex(x, y, z, N.x, N.y, N.z, colour.ToArgb(), (k[0] + 1) / 2, (k[1] + 1) / 2));
        }
        for (uint16_t i : {0, 1, 2, 0, 2, 3}) me.indices.push_back(uint16_t(b + i));
    }
    l.meshes.push_back(me);
    d.layers.push_back(l);
    OmoComputeBounds(&d);
    return d;
}

// Arguments come in pairs of value, then time: (0, 0, 10, 1) runs from 0 at time 0 to 10 at time
// 1. Equal values hold the channel constant.
ScnChannelDesc OmoLinearChannel(float v0, float t0, float v1, float t1)
{
    ScnChannelDesc c;
    c.keys.push_back(AniKey{v0, t0, ANI_LINEAR, {0, 0, 0, 0, 0, 0}});
    c.keys.push_back(AniKey{v1, t1, ANI_LINEAR, {0, 0, 0, 0, 0, 0}});
    return c;
}

// A flat bar of length 2 that bends at its middle; angle is the tip's final turn in radians. The
// bounds are taken from the unbent bar, so they do not follow the motion.
OmoDesc OmoMakeSkinnedBar(float angle)
{
    OmoDesc d;
    d.skinned = true;
    OmoSurfaceDesc surf;
    surf.name = "bar";
    d.surfaces.push_back(surf);
    OmoLayerDesc l;
    l.name = "bar";
    // Entry 0 is an empty name, so root is bone 1 and tip is bone 2, the numbers that half + 1
    // gives the vertices below. The nested items of the motion repeat root and tip in this order.
    l.bones = {"", "root", "tip"};
    OmoMeshDesc me;
    me.skinned = 1;
    // Two quads in the plane z = 0: x from 0 to 1 on bone 1, x from 1 to 2 on bone 2.
    for (int half = 0; half < 2; ++half) {
        // Each half gets its own four vertices, so the seam at x = 1 exists twice and each copy
        // follows one bone at full weight. Nothing is blended; the bar folds along that line.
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
    // 30 frames at a rate of 30 give a length of 1, matching the channel keys, which run from 0 to
    // 1.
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
    // Channels are positional: x, y, z, heading, pitch, bank. A point at x = 2 is taken to 1 by
    // the rest matrix, turned about the origin and moved back by this channel's 1, while the hinge
    // at x = 1 goes to 0 and returns unmoved at whatever angle.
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

// Replaces whatever out held. On false, out is only partly filled and should not be written. No
// motions are copied, and the bounds are the model's own, not recomputed.
bool OmoFromModel(const CLwo& model, OmoDesc* out)
{
    *out = OmoDesc{};
    for (int i = 0; i < model.surface_count; ++i) {
        const CLwoSurface& s = model.surfaces[i];
        OmoSurfaceDesc d;
        // Cut to the 15 characters that name16 accepts; a null name becomes an empty one. The
        // texture and layer names are treated alike.
        d.name = s.name ? std::string(s.name).substr(0, 15) : "";
        d.name2 = s.name2 ? std::string(s.name2).substr(0, 15) : "";
        d.texture = s.texture_path ? std::string(s.texture_path).substr(0, 15) : "";
        // A surface without a material keeps the description's default colours and power.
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
            // One skinned mesh is enough to mark the whole model as skinned.
            if (m.skinned) out->skinned = true;
            void* p = nullptr;
            // Both buffers are required. Their contents are read as MeshVertex records and 16-bit
            // indices, so they must have been made in those layouts.
            if (!m.vb || !m.ib || m.vb->Lock(&p, 0) != 0) return false;
            const auto* v = static_cast<const MeshVertex*>(p);
            // The data is copied while the buffer is locked, as the pointer must not be used after
            // Unlock.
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

// Turns a land mask of w by h cells, row 0 first, into hills: land share per node, distance from
// the sea, a smoothed rise, heights, then triangles sorted by shade. w and h must be positive and
// land must hold w * h cells. World point (cx, cy) becomes the model's origin.
OmoDesc OmoMakeRelief(const std::vector<uint8_t>& land, int w, int h, float world_w, float world_h, float cx,
                      float cy, float units)
{
    // One grid node per f x f mask cells.
    constexpr int f = 2;
    constexpr float top = 0.06f;   // 3D units at the highest point
    constexpr int reach = 6;       // nodes inland where the rise stops
    constexpr float shore = 0.12f; // the coastal band, in parts of the full rise, stays flat
    // Rounded up, plus one closing node, so the grid reaches the far edge: 4 cells give nodes at
    // 0, 2 and 4, and 5 cells give 0, 2, 4 and 6. There are at least two nodes each way, so
    // dividing by gw - 1 or gh - 1 below cannot hit zero.
    const int gw = (w + f - 1) / f + 1, gh = (h + f - 1) / f + 1;
    const size_t n = size_t(gw) * gh;
    // Land share of the cells around each node.
    std::vector<float> share(n, 0.0f);
    for (int ny = 0; ny < gh; ++ny)
        for (int nx = 0; nx < gw; ++nx) {
            // The window is 4 x 4 cells centred on the node's corner. Cells outside the mask are
            // left out of the count, so border nodes average only what exists; node (0, 0) uses 2
            // x 2 cells.
            int c = 0, l = 0;
            for (int y = ny * f - f / 2 - 1; y <= ny * f + f / 2; ++y)
                for (int x = nx * f - f / 2 - 1; x <= nx * f + f / 2; ++x) {
                    if (x < 0 || y < 0 || x >= w || y >= h) continue;
                    ++c, l += land[size_t(y) * w + x] ? 1 : 0;
                }
            share[size_t(ny) * gw + nx] = c ? float(l) / float(c) : 0.0f;
        }
    // Distance from the sea (chamfer 2-3 over the eight neighbours), in nodes.
    std::vector<int> dist(n);
    // Larger than a real distance on such a grid, yet small enough that adding a step cost cannot
    // overflow. If there is no sea at all, the value survives and the cap on the rise turns it
    // into 1.
    constexpr int far = 1 << 20;
    for (size_t i = 0; i < n; ++i) dist[i] = share[i] >= 0.5f ? far : 0;
    // Neighbours outside the grid are ignored, so the map's border does not count as sea.
    auto relax = [&](int x, int y, int dx, int dy, int cost) {
        const int px = x + dx, py = y + dy;
        if (px < 0 || py < 0 || px >= gw || py >= gh) return;
        int& d = dist[size_t(y) * gw + x];
        d = std::min(d, dist[size_t(py) * gw + px] + cost);
    };
    // Two sweeps are needed. This one pulls distances from the left and upper neighbours, which it
    // has already settled; the next runs backwards for the right and lower ones. Reversing either
    // loop would read values not yet updated.
    for (int y = 0; y < gh; ++y)
        for (int x = 0; x < gw; ++x)
            relax(x, y, -1, 0, 2), relax(x, y, 0, -1, 2), relax(x, y, -1, -1, 3), relax(x, y, 1, -1, 3);
    for (int y = gh - 1; y >= 0; --y)
        for (int x = gw - 1; x >= 0; --x)
            relax(x, y, 1, 0, 2), relax(x, y, 0, 1, 2), relax(x, y, 1, 1, 3), relax(x, y, -1, 1, 3);
    // The rise, capped inland, smoothed by box blurs into rounded hills.
    std::vector<float> rise(n), tmp(n);
    // A straight step costs 2, so the distances are doubled and the divisor is 12. A node one step
    // inland starts at 2 / 12, about 0.17, and one six steps inland reaches 1.
    for (size_t i = 0; i < n; ++i) rise[i] = std::min(float(dist[i]) / float(2 * reach), 1.0f);
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < gh; ++y)
            for (int x = 0; x < gw; ++x) {
                float s = 0;
                int c = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int px = x + dx, py = y + dy;
                        if (px < 0 || py < 0 || px >= gw || py >= gh) continue;
                        s += rise[size_t(py) * gw + px], ++c;
                    }
                // The result goes to a second array so that neighbours still read this pass's
                // input. Dividing by the nodes actually found keeps the border from sinking.
                tmp[size_t(y) * gw + x] = s / float(c);
            }
        rise.swap(tmp);
    }
    std::vector<float> height(n, 0.0f);
    for (int y = 0; y < gh; ++y)
        for (int x = 0; x < gw; ++x) {
            const size_t i = size_t(y) * gw + x;
            // The blur has leaked some rise into the sea nodes, so they are told apart by
            // distance. Land whose rise is within the shore band also ends at 0, and the triangle
            // test below drops both.
            if (dist[i] == 0) continue;  // sea stays at the map
            const float r = std::max(0.0f, (rise[i] - shore) / (1.0f - shore));
            // Ridges and valleys, fixed by the node, so that the interiors are not one dome.
            const float ridge = 0.7f + 0.3f * std::sin(float(x) * 0.37f) * std::cos(float(y) * 0.53f);
            // An S-curve, flat at both ends: a rise of 0.56 gives r = 0.5 and half the full
            // height, 0.03, before the ridge factor. That factor stays between 0.4 and 1, so it
            // cannot push a height above top or turn it negative.
            height[i] = top * r * r * (3 - 2 * r) * ridge;
        }
    // Clamping lets the normals at the border ask for a neighbour beyond the grid and get the edge
    // node's height.
    auto hat = [&](int x, int y) {
        x = std::clamp(x, 0, gw - 1), y = std::clamp(y, 0, gh - 1);
        return height[size_t(y) * gw + x];
    };
    const float cell_x = world_w / float(w) * f, cell_y = world_h / float(h) * f;
    // With units as omo_tool passes it, 0.0012016601 / 0.0002, this is 5000, so the top of 0.06
    // becomes 300 model units.
    const float hy = units / 0.0012016601f;  // 3D units to model units
    auto mx = [&](int x) { return (float(x) * cell_x - cx) * units; };
    // Rows run down the map while z runs up, hence the minus sign: row 0 has the largest z.
    auto mz = [&](int y) { return -(float(y) * cell_y - cy) * units; };

    // The 3D map has no sun: a surface's ambient colour is all the light there is, so the shading is
    // baked into a few surfaces by the slope of each triangle (light from the north-west); the
    // vertex alpha fades towards the shore where the draw takes it from the vertices.
    constexpr int shades = 8;
    OmoDesc d;
    for (int k = 0; k < shades; ++k) {
        OmoSurfaceDesc surf;
        surf.name = "relief" + std::to_string(k);
        // Brightness runs from 0.45 for shade 0 to 1.25 for shade 7, so red goes from 0.27 to
        // 0.75.
        const float l = 0.45f + 0.8f * float(k) / float(shades - 1);
        surf.diffuse = surf.ambient = ColorF{std::min(1.0f, 0.6f * l), std::min(1.0f, 0.52f * l), std::min(1.0f, 0.36f * l), 1};
        d.surfaces.push_back(surf);
    }
    OmoLayerDesc layer;
    layer.name = "relief";
    auto node = [&](int x, int y) {
        const size_t i = size_t(y) * gw + x;
        // Smooth normal from the slopes across the node, in model units.
        const float sx = (hat(x + 1, y) - hat(x - 1, y)) * hy / (mx(x + 1) - mx(x - 1));
        // mz falls as y grows, so this divisor is negative and sz comes out as the slope towards
        // +z.
        const float sz = (hat(x, y + 1) - hat(x, y - 1)) * hy / (mz(y + 1) - mz(y - 1));
        Vector3 nn, nr{-sx, 1, -sz};
        nr.Normalize(&nn);
        const float t = height[i] / top;
        // Alpha reaches its full 190 at a third of the top height; at a tenth of it, the value is
        // 57. It sits in the high byte over white.
        const uint32_t a = uint32_t(std::min(1.0f, t * 3.0f) * 190);
        return vertex(mx(x), height[i] * hy, mz(y), nn.x, nn.y, nn.z, a << 24 | 0xFFFFFFu, float(x) / float(gw - 1),
                      float(y) / float(gh - 1));
    };
    // Triangles by shade, each shade in meshes of at most 65535 vertices.
    std::vector<std::vector<std::array<int, 3>>> tris(shades);
    Vector3 sun{-0.5f, 0.8f, 0.5f}, sn;
    sun.Normalize(&sn);
    for (int y = 0; y + 1 < gh; ++y)
        for (int x = 0; x + 1 < gw; ++x) {
            // Corner numbers pack both offsets: number % 2 is the step in x and number / 2 the
            // step in y. The two triangles share the diagonal from 0 to 3.
            const int q[2][3] = {{0, 1, 3}, {0, 3, 2}};  // corners: 0 (x,y) 1 (x+1,y) 2 (x,y+1) 3 (x+1,y+1)
            for (const auto& tq : q) {
                // Only triangles standing wholly above the map: the tiles' coasts stay in view.
                if (!(hat(x + tq[0] % 2, y + tq[0] / 2) > 0 && hat(x + tq[1] % 2, y + tq[1] / 2) > 0 &&
                      hat(x + tq[2] % 2, y + tq[2] / 2) > 0))
                    continue;
                std::array<int, 3> t;
                Vector3 p[3];
                for (int k = 0; k < 3; ++k) {
                    const int cx2 = x + tq[k] % 2, cy2 = y + tq[k] / 2;
                    t[size_t(k)] = cy2 * gw + cx2;
                    p[k] = Vector3{mx(cx2), hat(cx2, cy2) * hy, mz(cy2)};
                }
                Vector3 e1, e2, nr, nn;
                p[1].Sub(&e1, p[0]);
                p[2].Sub(&e2, p[0]);
                Vec3Cross(&nr, e2, e1);
                nr.Normalize(&nn);
                // The cross product's sign depends on the corner order, but the shading needs the
                // side facing up.
                if (nn.y < 0) nn = Vector3{-nn.x, -nn.y, -nn.z};
                // Flat ground sits in the middle of the range; slopes to the sun are lighter.
                const float lum = std::clamp(0.5f + 4.0f * (nn.Dot(sn) - sn.y), 0.0f, 1.0f);
                // On flat ground the normal's dot product with the sun equals sn.y, so lum is 0.5
                // and the shade is 4. A lum of exactly 1 would give 8, hence the limit to the last
                // shade.
                tris[size_t(std::min(shades - 1, int(lum * shades)))].push_back(t);
            }
        }
    // Maps a grid node to its vertex number in the mesh being filled, with -1 for not there yet,
    // so triangles of one mesh share vertices. All entries must be back at -1 when a new mesh
    // begins.
    std::vector<int> local(n, -1);
    for (int k = 0; k < shades; ++k) {
        OmoMeshDesc mesh;
        mesh.surface = uint8_t(k);
        // Remembers which entries of local were set, so flush resets only those and not the whole
        // grid for each mesh.
        std::vector<int> touched;
        auto flush = [&] {
            if (!mesh.vertices.empty()) layer.meshes.push_back(mesh);
            mesh.vertices.clear(), mesh.indices.clear();
            for (int i : touched) local[size_t(i)] = -1;
            touched.clear();
        };
        for (const auto& t : tris[size_t(k)]) {
            // Checked before the triangle, allowing for three new vertices, so that no triangle is
            // split between two meshes and the numbers fit 16 bits.
            if (mesh.vertices.size() + 3 > 65535) flush();
            for (int i : t) {
                if (local[size_t(i)] < 0) {
                    local[size_t(i)] = int(mesh.vertices.size());
                    touched.push_back(i);
                    mesh.vertices.push_back(node(i % gw, i / gw));
                }
                mesh.indices.push_back(uint16_t(local[size_t(i)]));
            }
        }
        // Stores the last part of this shade and clears local; otherwise the next shade would
        // reuse vertex numbers of a mesh already stored. A shade without triangles adds no mesh.
        flush();
    }
    d.layers.push_back(layer);
    OmoComputeBounds(&d);
    return d;
}
