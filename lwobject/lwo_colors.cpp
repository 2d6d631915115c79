// Per-corner vertex colours: from RGB or RGBA vertex maps, from a ".vcl" side file, or from
// the surfaces' material colours.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lwobject/lwo_geom.h"
#include "lwobject/lwo_geom_util.h"

using namespace lwo_geom;

namespace {

// Rebuilds the colour table of the current layer and gives polygons one index into it per corner.
// LwoMakeColors drops the old table, then reads RGB or RGBA vertex maps if there are some, and
// otherwise the side file. If that source fails and flag bit 2 is set, it starts again with one
// colour per surface. The indices refer to positions in the layer's table, so the table and the
// index arrays must be dropped together.
constexpr LwoId kRGBA = LwoMakeId("RGBA");
constexpr LwoId kRGB = LwoMakeId("RGB ");

// With bit 1 of flags, corners at the same point share equal colours; without it each corner adds
// an entry of its own.
int add(LwoObject* obj, int flags, int point, float r, float g, float b, float a)
{
    return (flags & 1) ? LwoFindOrAddColor(obj, point, r, g, b, a) : LwoAddColor(obj, r, g, b, a);
}

int set_corners(LwoObject* obj, int poly, const std::vector<int32_t>& idx)
{
    return LwoSetPolygonColorIndices(obj, poly, int(idx.size()), idx.data());
}

// Colours from the layer's vertex maps and the polygons' colour tags.
int from_maps(LwoObject* obj, int flags)
{
    LwoLayer* l = obj->layer;
    std::vector<int32_t> idx;
    for (int pi = 0; pi < l->npols; ++pi) {
        LwoPolygon* p = &l->pols[pi];
        const int n = p->npoints;
        if (n == 0) continue;
        LwoMaterial* m = LwoPolygonMaterial(obj, p);
        // Taking the address again keeps p right even if the material lookup moves the polygon
        // array.
        p = &l->pols[pi];
        // The -1 entries are placeholders: set_corners runs only when done is set, and each path
        // that sets it has written all n corners first.
        idx.assign(size_t(n), -1);
        float rgba[4];
        bool done = false;
        // The map named by the surface comes first; the polygon's colour tags are tried only if
        // the surface names none.
        if (m && m->vcol_type && m->vcol_name[0]) {
            LwoVmad* vd = LwoFindVmad(obj, m->vcol_type, m->vcol_name);
            LwoVmap* vm = LwoFindVmap(obj, m->vcol_type, m->vcol_name);
            for (int c = 0; c < n; ++c) {
                const int pt = p->points[c];
                const float* v = nullptr;
                int dim = 0;
                // A value stored for this polygon and point wins over the one shared by the whole
                // point.
                if (vd && (v = LwoGetVmadValue(obj, vd, pt, pi))) dim = vd->dim;
                if (!v && vm && (v = LwoGetVmapValue(obj, vm, pt))) dim = vm->dim;
                if (v) {
                    const float a = (m->vcol_type == kRGBA && dim >= 4) ? v[3] : 1.0f;
                    // Blends over the material colour by vertex alpha. A material value of 0.8 and
                    // a vertex value of 0.2 with alpha 0.25 give 0.8 * 0.75 + 0.2 * 0.25 = 0.65.
                    if ((flags & 2) && m->vcol_type == kRGBA) {
                        for (int k = 0; k < 3; ++k) rgba[k] = m->color[k] * (1 - a) + (k < dim ? v[k] : 0) * a;
                    } else {
                        for (int k = 0; k < 3; ++k) rgba[k] = k < dim ? v[k] : 0.0f;
                    }
                    rgba[3] = a;
                } else {
                    std::memcpy(rgba, m->color, sizeof rgba);
                }
                idx[size_t(c)] = add(obj, flags, pt, rgba[0], rgba[1], rgba[2], rgba[3]);
            }
            done = true;
        }
        // RGBA goes before RGB, and the first map that covers the whole polygon ends the search.
        for (LwoId type : {kRGBA, kRGB}) {
            if (done) break;
            LwoPtag* t = LwoFindPolygonPtag(obj, nullptr, pi, type);
            LwoTag* tag = t ? LwoGetPolygonTag(obj, t, pi) : nullptr;
            LwoVmap* vm = tag ? LwoFindVmap(obj, type, tag->text) : nullptr;
            if (!vm) continue;
            bool all = true;
            // All corners are tested before the first add, so a map that is turned down leaves no
            // stray entries in the table.
            for (int c = 0; c < n && all; ++c) all = LwoGetVmapValue(obj, vm, p->points[c]) != nullptr;
            if (!all) continue;
            for (int c = 0; c < n; ++c) {
                const float* v = LwoGetVmapValue(obj, vm, p->points[c]);
                const float a = (type == kRGBA && vm->dim >= 4) ? v[3] : 1.0f;
                idx[size_t(c)] = add(obj, flags, p->points[c], vm->dim > 0 ? v[0] : 0, vm->dim > 1 ? v[1] : 0,
                                     vm->dim > 2 ? v[2] : 0, a);
            }
            done = true;
        }
        if (!done && (flags & 2) && m) {
            for (int c = 0; c < n; ++c)
                idx[size_t(c)] = add(obj, flags, p->points[c], m->color[0], m->color[1], m->color[2], m->color[3]);
            done = true;
        }
        if (done && set_corners(obj, pi, idx)) return obj->error;
    }
    return 0;
}

struct VclEntry {
    int32_t poly;
    uint8_t rgba[4];
};

// After the magic line the third line holds the point count and the next one a total. Then each
// point has a line with its number of entries, followed by that many lines of polygon index and
// four colour bytes.
int read_vcl(LwoObject* obj, std::vector<std::vector<VclEntry>>& per_point)
{
    const std::string path = side_path(obj->file_name, ".vcl");
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return LWO_ERR_OPEN;
    std::string line;
    int result = 0;
    const int npoints = obj->layer->npoints;
    if (!next_line(f, line) || line != "VCLFILE") {
        std::fclose(f);
        return LWO_ERR_FORMAT;
    }
    if (!next_line(f, line) || !next_line(f, line) || !next_line(f, line)) {
        std::fclose(f);
        return 0;
    }
    // Entries are filed by point number, so a file made for another number of points cannot be
    // matched and is refused.
    if (std::atoi(line.c_str()) != npoints) {
        std::fclose(f);
        return LWO_ERR_FORMAT;
    }
    per_point.assign(size_t(npoints), {});
    if (next_line(f, line)) {  // the total is not needed: entries are kept as they come
        // A file that ends early keeps what was read; the remaining points have empty lists.
        for (int pt = 0; pt < npoints && next_line(f, line); ++pt) {
            const int k = std::atoi(line.c_str());
            for (int i = 0; i < k && next_line(f, line); ++i) {
                // Values missing from a short line stay 0.
                int v[5] = {0, 0, 0, 0, 0};
                std::sscanf(line.c_str(), "%d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4]);
                per_point[size_t(pt)].push_back(
                    VclEntry{v[0], {uint8_t(v[1]), uint8_t(v[2]), uint8_t(v[3]), uint8_t(v[4])}});
            }
        }
    }
    std::fclose(f);
    return result;
}

int from_side_file(LwoObject* obj, int flags)
{
    std::vector<std::vector<VclEntry>> per_point;
    const int r = read_vcl(obj, per_point);
    obj->error_detail[0] = 0;
    if (r) return r;
    LwoLayer* l = obj->layer;
    std::vector<int32_t> idx;
    for (int pi = 0; pi < l->npols; ++pi) {
        const int n = l->pols[pi].npoints;
        if (n == 0) continue;
        idx.assign(size_t(n), -1);
        for (int c = 0; c < n; ++c) {
            const int pt = l->pols[pi].points[c];
            // A corner the file does not list keeps opaque white.
            uint8_t rgba[4] = {255, 255, 255, 255};
            // The size test also covers the empty list that read_vcl leaves when the file stops
            // before the point count. If a polygon is listed twice for a point, the first entry
            // wins.
            if (pt >= 0 && pt < int(per_point.size()))
                for (const VclEntry& e : per_point[size_t(pt)])
                    if (e.poly == pi) {
                        std::memcpy(rgba, e.rgba, 4);
                        break;
                    }
            constexpr float k = 0.003921569f;
            idx[size_t(c)] = add(obj, flags, pt, rgba[0] * k, rgba[1] * k, rgba[2] * k, rgba[3] * k);
        }
        if (set_corners(obj, pi, idx)) return LWO_ERR_MEMORY;
    }
    return 0;
}

}  // namespace

int LwoGetColorCount(LwoObject* obj) { return obj->layer ? obj->layer->ncolors : 0; }

// The pointer leads into the layer's array, so use it before the next colour is added or the table
// is freed.
LwoColor* LwoGetColor(LwoObject* obj, int index)
{
    LwoLayer* l = obj->layer;
    if (!l || index < 0 || index >= l->ncolors) return nullptr;
    return &l->colors[index];
}

// Returns the new index, or -1 without a layer or when the table cannot grow.
int LwoAddColor(LwoObject* obj, float r, float g, float b, float a)
{
    LwoLayer* l = obj->layer;
    if (!l) return -1;
    if (!grow(l->colors, l->capcolors, l->ncolors + 1, LWO_GROW)) {
        LwoSetError(obj, LWO_ERR_MEMORY);
        return -1;
    }
    l->colors[l->ncolors] = LwoColor{r, g, b, a};
    return l->ncolors++;
}

// Only the low 8 bits of each argument count, so 256 becomes 0 and -1 becomes 255.
int LwoAddColorBytes(LwoObject* obj, int r, int g, int b, int a)
{
    constexpr float k = 0.003921569f;
    return LwoAddColor(obj, float(r & 255) * k, float(g & 255) * k, float(b & 255) * k, float(a & 255) * k);
}

// Searches the polygons that already have indices for a corner at this point with an equal colour.
// Every call may walk all corners of the layer, so the cost grows with the square of the model
// size.
int LwoFindOrAddColor(LwoObject* obj, int point, float r, float g, float b, float a)
{
    LwoLayer* l = obj->layer;
    if (!l) return -1;
    const float want[4] = {r, g, b, a};
    auto same = [&](int ci) {
        // Guards the table access against an unset or out-of-range index.
        if (ci < 0 || ci >= l->ncolors) return false;
        const float have[4] = {l->colors[ci].r, l->colors[ci].g, l->colors[ci].b, l->colors[ci].a};
        for (int k = 0; k < 4; ++k)
            if (std::fabs(double(have[k]) - want[k]) >= LWO_EPS) return false;
        return true;
    };
    for (int i = 0; i < l->npols; ++i) {
        const LwoPolygon& p = l->pols[i];
        if (!p.colors) continue;
        for (int c = 0; c < p.npoints; ++c)
            if (p.points[c] == point && same(p.colors[c])) return p.colors[c];
    }
    return LwoAddColor(obj, r, g, b, a);
}

int LwoFreeColors(LwoObject* obj)
{
    LwoLayer* l = obj->layer;
    if (!l) return 0;
    std::free(l->colors);
    l->colors = nullptr;
    l->ncolors = l->capcolors = 0;
    // The index arrays go too, since they would otherwise point into a table that no longer
    // exists.
    for (int i = 0; i < l->npols; ++i) {
        std::free(l->pols[i].colors);
        l->pols[i].colors = nullptr;
    }
    return 0;
}

int LwoMakeColors(LwoObject* obj, int flags)
{
    LwoLayer* l = obj->layer;
    if (!l) return LwoSetError(obj, LWO_ERR_DATABASE);
    LwoFreeColors(obj);
    int r;
    if (LwoCountVmaps(obj, kRGBA) + LwoCountVmaps(obj, kRGB) > 0)
        r = from_maps(obj, flags);
    else
        r = from_side_file(obj, flags);
    if (r && (flags & 2)) {
        // The fallback replaces the failed attempt, so its error is cleared and its partial table
        // removed. The table has to be empty here for colour numbers to equal surface numbers.
        obj->error = 0;
        obj->error_detail[0] = 0;
        LwoFreeColors(obj);
        const int ns = LwoGetSurfaceCount(obj);
        for (int s = 0; s < ns; ++s) {
            LwoMaterial* m = LwoGetMaterial(obj, s);
            // A surface without a material still gets an entry; skipping it would shift the
            // colours of all later surfaces.
            if (m)
                LwoAddColor(obj, m->color[0], m->color[1], m->color[2], m->color[3]);
            else
                LwoAddColor(obj, 0.78f, 0.78f, 0.78f, 1.0f);
        }
        std::vector<int32_t> idx;
        for (int pi = 0; pi < l->npols; ++pi) {
            const int n = l->pols[pi].npoints;
            if (n == 0 || l->pols[pi].surf_index < 0) continue;
            // Colour s belongs to surface s, so a polygon of surface 5 uses colour 5 at each
            // corner.
            idx.assign(size_t(n), l->pols[pi].surf_index);
            set_corners(obj, pi, idx);
        }
    }
    return 0;
}
