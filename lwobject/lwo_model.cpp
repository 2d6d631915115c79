// Model parts and the conversion of LightWave objects into model instances.
#include "lwobject/lwo_model.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "engine/c3d.h"
#include "engine/cbuffers.h"
#include "lwobject/clwo.h"
#include "engine/cmaterial.h"
#include "engine/ctex.h"
#include "engine/dlog.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "lwobject/lwo.h"
#include "lwobject/lwo_geom.h"
#include "platform/d3d8.h"
#include "platform/d3dx8.h"

namespace {
// CreateLwoModel links finished models here and FindLwoModel walks the list from the tail, so a
// path that is already loaded leads back to the existing model.
Registry g_lwo_registry;
// The object and the model being built while a conversion runs.
LwoObject* g_cur_object = nullptr;
CLwo* g_cur_model = nullptr;
}  // namespace

// The copy is a new[] block that belongs to the caller and must go back through delete[]. Null in
// gives null out, so optional names can be passed without a check.
char* LwoDupText(const char* s)
{
    if (!s) return nullptr;
    const size_t n = std::strlen(s) + 1;
    char* d = new char[n];
    std::memcpy(d, s, n);
    return d;
}

// ---------------------------------------------------------------- parts

CLwoSurface::~CLwoSurface()
{
    delete[] name;
    delete[] name2;
    delete[] texture_path;
    SafeRelease(material);
    SafeRelease(texture);
}

// Expects a freshly constructed destination: the pointers are overwritten without releasing what
// they held. The texts are duplicated because both destructors free their own.
void CLwoSurface::Copy(const CLwoSurface& src)
{
    name = LwoDupText(src.name);
    name2 = LwoDupText(src.name2);
    texture_path = LwoDupText(src.texture_path);
    if (src.material) {
        // The material is cloned, so changing it on one copy leaves the other alone. The texture
        // below is shared instead and just gains a reference, which the destructor gives back.
        material = CreateMaterial(src.material->GetDevice());
        if (material) material->CopyFrom(src.material);
    }
    texture = src.texture;
    if (texture) texture->AddRef();
}

CLwoMesh::~CLwoMesh()
{
    SafeRelease(vb);
    SafeRelease(vb2);
    SafeRelease(ib);
}

void CLwoMesh::Copy(const CLwoMesh& src)
{
    surface = src.surface;
    // The copy gets buffers of its own rather than sharing the source's. The AddRef is the mesh's
    // hold on the new buffer, matched by SafeRelease in the destructor. A missing source buffer
    // leaves the member as it was.
    if (src.vb) (vb = new CVertices(*src.vb))->AddRef();
    if (src.vb2) (vb2 = new CVertices(*src.vb2))->AddRef();
    if (src.ib) (ib = new CIndices(*src.ib))->AddRef();
    vertex_count = src.vertex_count;
    index_count = src.index_count;
    triangle_count = src.triangle_count;
    skinned = src.skinned;
}

CLwoLayers::CLwoLayers() { matrix.SetIdentity(); }

CLwoLayers::~CLwoLayers()
{
    // Each bone name is its own allocation, so the strings have to go before the array that points
    // to them.
    for (int i = 0; i < bone_count; ++i) delete[] bone_names[i];
    delete[] bone_names;
    delete[] meshes;
    delete[] palette;
    delete[] name;
}

// Deep copy into a freshly constructed layer; earlier arrays would not be freed. Empty arrays are
// skipped, leaving the pointer and count untouched.
void CLwoLayers::Copy(const CLwoLayers& src)
{
    name = LwoDupText(src.name);
    if (src.mesh_count > 0) {
        meshes = new CLwoMesh[size_t(src.mesh_count)];
        mesh_count = src.mesh_count;
        for (int i = 0; i < mesh_count; ++i) meshes[i].Copy(src.meshes[i]);
    }
    if (src.bone_count > 0) {
        bone_names = new char*[size_t(src.bone_count)];
        bone_count = src.bone_count;
        for (int i = 0; i < bone_count; ++i) bone_names[i] = LwoDupText(src.bone_names[i]);
    }
    if (src.palette_count > 0) {
        palette = new Matrix[size_t(src.palette_count)];
        palette_count = src.palette_count;
        std::memcpy(static_cast<void*>(palette), src.palette, sizeof(Matrix) * size_t(palette_count));
    }
    // A copy is placed like its source.
    pivot = src.pivot;
    bbox_max = src.bbox_max;
    bbox_min = src.bbox_min;
    radius = src.radius;
}

// Cuts at the last forward slash: "ship/hull" gives "hull", and text without a slash is copied
// whole. Null or empty text gives null, while text ending in a slash gives an empty string. The
// caller owns the result.
char* PathLastPart(const char* text)
{
    if (!text || !*text) return nullptr;
    const char* s = std::strrchr(text, '/');
    return LwoDupText(s ? s + 1 : text);
}

// Both outputs must hold 256 bytes, and longer paths are cut to 255 characters. "data/ship.lwo"
// gives folder "data" and file "ship.lwo". FindLwoModel later joins the two parts with a slash
// again.
void SplitModelPath(const char* path, char* folder, char* file)
{
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s", path ? path : "");
    folder[0] = 0;
    const int n = int(std::strlen(buf));
    int at = -1;
    for (int i = n - 1; i >= 1; --i)
        if (buf[i] == '/') {
            at = i;
            break;
        }
    // The folder must be at least two characters long. In "a/x.lwo" the slash is at position 1, so
    // the folder stays empty and the file receives the whole path, which still joins back to the
    // same text.
    if (at >= 2) {
        std::memcpy(folder, buf, size_t(at));
        folder[at] = 0;
        std::snprintf(file, 256, "%s", buf + at + 1);
    } else {
        std::snprintf(file, 256, "%s", buf);
    }
}

namespace {
// u2 and v2 take no part in the comparison; convert_layer fills them with the same values as u1
// and v1. The comparison is exact, without a tolerance. A field added here must also go into
// vertex_hash, and the reverse, or equal vertices could end up in different chains.
bool same_vertex(const MeshVertex& a, const MeshVertex& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.weight[0] == b.weight[0] && a.weight[1] == b.weight[1] &&
           a.weight[2] == b.weight[2] && std::memcmp(a.index, b.index, 4) == 0 && a.nx == b.nx && a.ny == b.ny &&
           a.nz == b.nz && a.color == b.color && a.u1 == b.u1 && a.v1 == b.v1;
}

// Hash of the compared fields, by value: -0.0 hashes as 0.0. False for a vertex with a NaN among
// them: it equals no vertex, and many of them would share one chain of the table.
bool vertex_hash(const MeshVertex& v, uint64_t* out)
{
    const float f[11] = {v.x, v.y, v.z, v.weight[0], v.weight[1], v.weight[2], v.nx, v.ny, v.nz, v.u1, v.v1};
    uint64_t h = 0xCBF29CE484222325ull;
    auto mix = [&h](uint32_t w) {
        h ^= w;
        h *= 0x100000001B3ull;
        h ^= h >> 29;
    };
    for (float x : f) {
        // NaN is the one value that differs from itself.
        if (x != x) return false;
        // Both zeros compare equal but have different bit patterns, so bits stays 0 for either of
        // them.
        uint32_t bits = 0;
        if (x != 0.0f) std::memcpy(&bits, &x, 4);
        mix(bits);
    }
    uint32_t idx;
    std::memcpy(&idx, v.index, 4);
    mix(idx);
    mix(v.color);
    *out = h * 0x9E3779B97F4A7C15ull;
    return true;
}
}  // namespace

// Equal vertices form classes (equality by value is transitive; a NaN equals nothing), so the
// vertices kept are the first of each class in order and every index moves to its class's first
// vertex: the same result as removing each later equal vertex one by one, in one pass over a hash
// table of the vertices kept.
void WeldMeshVertices(MeshVertex* v, int32_t* count, uint16_t* indices, int32_t index_count)
{
    // The count is read here and overwritten with the number kept at the end; v and indices are
    // changed in place.
    const int32_t n = *count;
    if (n <= 1) return;
    // The size is a power of two so that a mask can stand in for the remainder, and at least twice
    // the vertex count, so probing always reaches an empty slot. For 100 vertices it grows 16, 32,
    // 64, 128, 256.
    size_t cap = 16;
    while (cap < size_t(n) * 2) cap <<= 1;
    std::vector<int32_t> table(cap, -1);  // positions of kept vertices
    std::vector<int32_t> moved(static_cast<size_t>(n));  // old position -> new position
    int32_t kept = 0;
    // For vertices A B A C, moved becomes 0, 1, 0, 2 and three are kept: the second A maps to the
    // first, and C is copied from position 3 to 2.
    for (int32_t i = 0; i < n; ++i) {
        int32_t to = -1;
        uint64_t h = 0;
        const bool hashed = vertex_hash(v[i], &h);
        size_t slot = size_t(h >> 32) & (cap - 1);
        if (hashed)
            for (; table[slot] >= 0; slot = (slot + 1) & (cap - 1))
                if (same_vertex(v[table[slot]], v[i])) {
                    to = table[slot];
                    break;
                }
        if (to < 0) {
            // After a failed search slot rests on the empty entry that ended the chain, so the new
            // vertex goes there. A vertex with a NaN is kept without being entered.
            if (hashed) table[slot] = kept;
            to = kept++;
            if (to != i) v[to] = v[i];  // kept vertices only move down, behind the reading position
        }
        moved[size_t(i)] = to;
    }
    // An index beyond the vertices drops by one for every vertex removed.
    const int32_t removed = n - kept;
    for (int32_t k = 0; k < index_count; ++k) {
        const int32_t old = indices[k];
        indices[k] = uint16_t(old < n ? moved[size_t(old)] : old - removed);
    }
    *count = kept;
}

// Builds one mesh node with its own vertex and 16-bit index buffers. A buffer that can't be
// created or locked is not filled, yet the node is returned with its counts set, so callers must
// not take the counts as proof of buffers. Three indices make one triangle.
CLwoMeshList* CreateMeshNode(C3D* device, const MeshVertex* v, int32_t count, const uint16_t* indices,
                             int32_t index_count)
{
    auto* node = new CLwoMeshList();
    node->vb = CreateVerticesBuffer(device, uint32_t(count), sizeof(MeshVertex), kFvfMesh, D3DPOOL_MANAGED, 0);
    node->ib = CreateIndicesBuffer(device, uint32_t(index_count), D3DPOOL_MANAGED, 0);
    void* p = nullptr;
    if (node->vb && node->vb->Lock(&p, D3DLOCK_DISCARD) == 0) {
        std::memcpy(p, v, sizeof(MeshVertex) * size_t(count));
        node->vb->Unlock();
    }
    if (node->ib && node->ib->Lock(&p, D3DLOCK_DISCARD) == 0) {
        std::memcpy(p, indices, sizeof(uint16_t) * size_t(index_count));
        node->ib->Unlock();
    }
    node->vertex_count = count;
    node->index_count = index_count;
    node->triangle_count = index_count / 3;
    return node;
}

// ---------------------------------------------------------------- registry

void LwoModelListLink(CBase* head, CBase* tail, int kind) { RegistryLink<g_lwo_registry>(head, tail, kind); }

// Compares without regard to case against the folder and name joined by a slash. The returned
// pointer carries no new reference; a caller that keeps it must call AddRef, as CreateLwoModel
// does.
CLwo* FindLwoModel(const char* path)
{
    if (!path) return nullptr;
    // SplitModelPath yields at most 255 characters for each part, so with the slash and the
    // terminator 512 bytes are enough.
    char full[520];
    for (CBase* b = g_lwo_registry.tail; b; b = b->Prev()) {
        auto* m = static_cast<CLwo*>(b);
        if (m->folder && *m->folder) std::snprintf(full, sizeof full, "%s/%s", m->folder, m->name ? m->name : "");
        else std::snprintf(full, sizeof full, "%s", m->name ? m->name : "");
        if (strcasecmp(full, path) == 0) return m;
    }
    return nullptr;
}

// ---------------------------------------------------------------- conversion

namespace {

constexpr LwoId kWGHT = LwoMakeId("WGHT");

// Expects channels from 0 to 1, as the mask does not clamp. Fractions are cut off: a = 1, r = 1, g
// = 0.5, b = 0 gives 0xFFFF7F00.
uint32_t argb(const LwoColor& c)
{
    auto b = [](float v) { return uint32_t(int(v * 255.0f)) & 0xFF; };
    return b(c.a) << 24 | b(c.r) << 16 | b(c.g) << 8 | b(c.b);
}

// Fills one freshly constructed layer from the object's layer of the same index and widens the
// model's box and radius. The layer has to be selected first, because the calls on obj and the
// reads of obj->layer work on the current one.
void convert_layer(LwoObject* obj, C3D* device, CLwo* model, CLwoLayers& layer, int index)
{
    LwoSelectLayer(obj, index);
    LwoLayer* l = obj->layer;
    std::vector<LwoVmap*> weights;
    for (LwoVmap* v = LwoNextVmap(obj, nullptr, kWGHT); v; v = LwoNextVmap(obj, v, kWGHT)) weights.push_back(v);
    // Bone 0 has an empty name and stands for no weight map; the maps are numbered from 1. Two
    // maps therefore give three bones, and bone b belongs to weights[b - 1].
    const int bones = int(weights.size()) + 1;
    layer.bone_count = bones;
    layer.bone_names = new char*[size_t(bones)];
    layer.bone_names[0] = LwoDupText("");
    for (int i = 1; i < bones; ++i) layer.bone_names[i] = LwoDupText(weights[size_t(i - 1)]->name);

    LwoStripOptions opt{2, 1, 0, 0};
    LwoMakeStrips(obj, &opt);
    // Read again after the strips are made, so nothing below rests on the pointer fetched before
    // that call.
    l = obj->layer;

    if (l->bbmin[0] == 0 && l->bbmin[1] == 0 && l->bbmin[2] == 0 && l->bbmax[0] == 0 && l->bbmax[1] == 0 &&
        l->bbmax[2] == 0 && l->npoints > 0)
        LwoComputeBoundingBox(obj);  // an object without a bounding-box chunk
    layer.radius = 0;
    layer.bbox_max.Set(float(l->bbmax[0]), float(l->bbmax[1]), float(l->bbmax[2]));
    layer.bbox_min.Set(float(l->bbmin[0]), float(l->bbmin[1]), float(l->bbmin[2]));
    Vector3 mx, mn;
    model->bbox_max.Max(&mx, layer.bbox_max);
    model->bbox_min.Min(&mn, layer.bbox_min);
    model->bbox_max = mx;
    model->bbox_min = mn;
    delete[] layer.name;
    layer.name = PathLastPart(l->name);
    // The pivot is stored with its sign reversed.
    layer.pivot.Set(float(-l->pivot[0]), float(-l->pivot[1]), float(-l->pivot[2]));

    std::vector<CLwoMeshList*> nodes;
    std::vector<MeshVertex> verts;
    std::vector<uint16_t> idx;
    int cur_surface = -1;
    uint8_t skinned = 0;
    int dropped = 0;  // triangles of the mesh beyond its 16-bit vertex numbers
    // Finishes the mesh gathered so far: welds it, uploads it and resets the buffers for the next
    // one. It runs at each change of surface and once after the last strip. Before the first strip
    // cur_surface is -1, so that call does nothing.
    auto close = [&]() {
        if (cur_surface < 0) return;
        if (dropped > 0)
            LogPrintf("!ConvertLwoLayer: layer %d surface %d: %d triangles beyond 65535 vertices left out\n", index,
                      cur_surface, dropped);
        dropped = 0;
        int32_t n = int32_t(verts.size());
        WeldMeshVertices(verts.data(), &n, idx.data(), int32_t(idx.size()));
        CLwoMeshList* node = CreateMeshNode(device, verts.data(), n, idx.data(), int32_t(idx.size()));
        node->surface = uint8_t(cur_surface);
        node->skinned = skinned;
        nodes.push_back(node);
        verts.clear();
        idx.clear();
        skinned = 0;
    };
    for (int s = 0; s < l->nstrips; ++s) {
        const LwoStrip& st = l->strips[s];
        // Meshes follow runs of strips, not surfaces: strips with surfaces 0, 0, 1, 0 give three
        // meshes, two of them for surface 0. A negative surface index is filed under surface 0.
        if (st.surf_index != cur_surface || cur_surface < 0) {
            close();
            cur_surface = st.surf_index < 0 ? 0 : st.surf_index;
        }
        // Each polygon of the strip gives one triangle of its corners 0, 1, 2.
        std::vector<int> polys;
        // Collects the polygons in order of first appearance, each once: nodes naming 4, 4, 5, 4
        // give 4, 5. Comparing with the last entry first skips the search for neighbouring nodes
        // of one polygon.
        for (LwoStripNode* n = st.first; n; n = n->next)
            if (polys.empty() || polys.back() != n->poly) {
                bool seen = false;
                for (int q : polys) seen |= q == n->poly;
                if (!seen) polys.push_back(n->poly);
            }
        for (int pi : polys) {
            // 16-bit indices: a mesh keeps at most 65535 vertices before welding.
            if (verts.size() + 3 > 65535) {
                ++dropped;
                continue;
            }
            const LwoPolygon& p = l->pols[pi];
            for (int c = 0; c < 3; ++c) {
                // A polygon with fewer than three points repeats corner 0, so two points give
                // corners 0, 1, 0 and the index count stays a multiple of three.
                const int k = c < p.npoints ? c : 0;
                MeshVertex v{};
                const int pt = p.npoints > 0 ? p.points[k] : 0;
                // A point number out of range leaves the position at zero and does not affect the
                // radius.
                if (pt >= 0 && pt < l->npoints) {
                    const LwoPoint& q = l->points[pt];
                    v.x = float(q.x);
                    v.y = float(q.y);
                    v.z = float(q.z);
                    const float dx = v.x - layer.pivot.x, dy = v.y - layer.pivot.y, dz = v.z - layer.pivot.z;
                    layer.radius = std::max(layer.radius, std::sqrt(dx * dx + dy * dy + dz * dz));
                }
                int found = 0;
                float w[4] = {0, 0, 0, 0};
                // Bone numbers must fit the vertex's byte-sized indices, so with more than 255
                // bones no weights are read. Otherwise the first four maps holding a value for
                // this point are taken, in map order and not by size.
                if (bones >= 2 && bones <= 255)
                    for (int b = 1; b < bones && found < 4; ++b)
                        if (const float* val = LwoGetVmapValue(obj, weights[size_t(b - 1)], pt)) {
                            w[found] = val[0];
                            v.index[found] = uint8_t(b);
                            ++found;
                        }
                if (found) {
                    const float sum = w[0] + w[1] + w[2] + w[3];
                    // Weights are scaled to add up to 1 and three are stored: 2, 1, 1 becomes 0.5,
                    // 0.25, 0.25. With four equal influences each stored weight is 0.25, and the
                    // fourth bone's share is the remaining 0.25. A zero sum would divide by zero,
                    // so it gives zero weights.
                    for (int i = 0; i < 3; ++i) v.weight[i] = sum != 0 ? w[i] / sum : 0.0f;
                    // Holds the largest number of influences found on any corner of the mesh, from
                    // 0 to 4; close stores it and starts again at 0.
                    if (found > skinned) skinned = uint8_t(found);
                } else {
                    // Without weights the vertex hangs fully on bone 0, since its index bytes are
                    // still zero.
                    v.weight[0] = 1.0f;
                }
                if (p.normals && p.normals[k] >= 0 && p.normals[k] < l->nnormals) {
                    const LwoNormal& nn = l->normals[p.normals[k]];
                    v.nx = float(nn.x);
                    v.ny = float(nn.y);
                    v.nz = float(nn.z);
                }
                // White stands unless the corner has a valid colour number. A missing normal or
                // texture coordinate likewise leaves the zeros from the initialisation.
                v.color = 0xFFFFFFFFu;
                if (p.colors && p.colors[k] >= 0 && p.colors[k] < l->ncolors) v.color = argb(l->colors[p.colors[k]]);
                if (p.uvs && p.uvs[k] >= 0 && p.uvs[k] < l->nuvs) {
                    const LwoUV& uv = l->uvs[p.uvs[k]];
                    v.u1 = v.u2 = float(uv.u);
                    // Direct3D counts v downwards from the top of the image, so the value is
                    // flipped: 0.25 becomes 0.75. Both coordinate sets receive the same pair.
                    v.v1 = v.v2 = float(1.0 - uv.v);
                }
                // The index must be taken before the push, while the size still equals the new
                // vertex's position.
                idx.push_back(uint16_t(verts.size()));
                verts.push_back(v);
            }
        }
    }
    if (layer.radius > model->radius) model->radius = layer.radius;
    // No further surface change follows the last strip, so its mesh is closed here, before the
    // nodes are counted.
    close();
    layer.mesh_count = int32_t(nodes.size());
    // At least one element is allocated, so meshes is not null even when mesh_count is 0.
    layer.meshes = new CLwoMesh[nodes.size() > 0 ? nodes.size() : 1];
    for (size_t i = 0; i < nodes.size(); ++i) {
        CLwoMesh& m = layer.meshes[i];
        CLwoMesh& from = *nodes[i];
        m.surface = from.surface;
        m.vb = from.vb;
        m.ib = from.ib;
        m.vertex_count = from.vertex_count;
        m.index_count = from.index_count;
        m.triangle_count = from.triangle_count;
        m.skinned = from.skinned;
        // The references move to the layer's mesh without AddRef. Clearing them here keeps the
        // node's destructor from releasing buffers the layer now holds.
        from.vb = nullptr;
        from.ib = nullptr;
        nodes[i]->Release(0);
    }
}

bool file_opens(const char* path)
{
    FILE* f = std::fopen(path, "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

}  // namespace

// Returns a model with a reference for the caller, either one already registered under this path
// or a newly converted one. A null device is accepted just when IsGuiApp is false. A null path or
// a failed load gives null.
CLwo* CreateLwoModel(C3D* device, const char* path)
{
    if ((!device && IsGuiApp()) || !path) return nullptr;
    if (CLwo* m = FindLwoModel(path)) {
        m->AddRef();
        return m;
    }
    LwoLoadOptions opt{};
    // convert_layer reads just corners 0, 1 and 2 of a polygon, so it depends on the triangulation
    // asked for here.
    opt.flags = LWO_OPT_SORT | LWO_OPT_TRIANGULATE | LWO_OPT_UVS | LWO_OPT_NORMALS | LWO_OPT_COLORS;
    opt.uv_arg1 = 11;
    opt.uv_arg2 = 1;
    opt.uv_arg3 = 0;
    LwoObject* obj = LwoLoadObject(path, &opt);
    if (!obj) {
        LogPrintf("!!モデルファイル読み込みに失敗 (%s)\n", path);
        return nullptr;
    }
    // Matched by log_unindent near the end; a return added between the two would leave the log
    // indented.
    log_indent();
    auto* model = new CLwo();
    model->SetDevice3D(device);
    model->radius = 0;
    g_cur_object = obj;
    g_cur_model = model;
    char folder[256], file[256];
    // The names come from the loaded object's file_name, not from path, and it is these that
    // FindLwoModel compares with later requests.
    SplitModelPath(obj->file_name, folder, file);
    model->name = LwoDupText(file);
    model->folder = folder[0] ? LwoDupText(folder) : nullptr;

    const int ns = LwoGetSurfaceCount(obj);
    if (ns > 0) {
        model->surfaces = new CLwoSurface[size_t(ns)];
        model->surface_count = ns;
    }
    for (int i = 0; i < ns; ++i) {
        LwoSurface* s = LwoGetSurface(obj, i);
        CLwoSurface& out = model->surfaces[i];
        out.name = PathLastPart(s->name);
        out.name2 = PathLastPart(s->name2);
        out.material = CreateMaterial(device);
        LwoMaterial* m = LwoGetMaterial(obj, i);
        // The surface keeps its names, but gets no colours or texture.
        if (!m || !out.material) continue;
        out.material->SetDiffuse(ColorF{m->diffuse[0], m->diffuse[1], m->diffuse[2], m->diffuse[3]});
        out.material->SetSpecular(ColorF{m->specular[0], m->specular[1], m->specular[2], m->specular[3]});
        out.material->SetPower(m->power < 0 ? 0.0f : m->power);
        out.material->SetAmbient(ColorF{m->color[0], m->color[1], m->color[2], m->color[3]});
        out.material->SetEmissive(ColorF{m->emissive[0], m->emissive[1], m->emissive[2], m->emissive[3]});
        const LwoTexLayer* t = m->cur_tex ? m->cur_tex : LwoFindTextureLayer(obj, m, 1, 0);
        if (!t || !(t->flags & LWO_TEX_IMAGE) || !t->image[0]) continue;
        // Either kind of slash may separate the folders, and the later one counts:
        // "art\ship/hull.psd" gives "hull.psd". The stored folders are dropped and the image is
        // looked for beside the model.
        const char* bs = std::strrchr(t->image, '\\');
        const char* sl = std::strrchr(t->image, '/');
        const char* last = bs > sl ? bs : sl;
        const char* image = last ? last + 1 : t->image;
        out.texture_path = LwoDupText(image);
        char tpath[600];
        if (model->folder) std::snprintf(tpath, sizeof tpath, "%s/%s", model->folder, image);
        else std::snprintf(tpath, sizeof tpath, "%s", image);
        const size_t n = std::strlen(tpath);
        // A psd image is replaced by a bmp of the same name if that opens, otherwise by a jpg. All
        // three endings have three letters, so the text can be patched in place. The test is
        // case-sensitive, and texture_path keeps the original name.
        if (n >= 3 && std::strcmp(tpath + n - 3, "psd") == 0) {
            std::memcpy(tpath + n - 3, "bmp", 3);
            if (!file_opens(tpath)) std::memcpy(tpath + n - 3, "jpg", 3);
        }
        out.texture = CreateTextureFromFile(device, tpath, 0, D3DFMT_A4R4G4B4, D3DPOOL_DEFAULT, D3DX_FILTER_POINT,
                                            ColorF{0, 0, 0, 0}, 0);
    }

    const int nl = LwoGetLayerCount(obj);
    if (nl > 0) {
        model->layers = new CLwoLayers[size_t(nl)];
        model->layer_count = nl;
    }
    for (int i = 0; i < nl; ++i) convert_layer(obj, device, model, model->layers[i], i);

    // The object can go now because names, vertices and indices have been copied out of it.
    LwoFreeObject(&obj);
    g_cur_object = nullptr;
    g_cur_model = nullptr;
    model->AddRef();
    // Linked after the conversion, so a lookup can't find a half-built model. The AddRef above is
    // the caller's reference.
    model->Link(&g_lwo_registry.head, &g_lwo_registry.tail);
    model->SetRegistryCallback(&LwoModelListLink);
    log_unindent();
    LogPrintf("---- Create LwoModel (0x%08x) [0x%08x / %s]\n", LogAddr(model), LogAddr(device), path);
    return model;
}
