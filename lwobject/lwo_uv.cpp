// Texture coordinates: projections of the surfaces' texture layers, UV vertex maps, and the
// ".uv" side file; and the 4×4 matrix operations of the projections.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lwobject/lwo_clip.h"
#include "lwobject/lwo_geom.h"
#include "lwobject/lwo_geom_util.h"

using namespace lwo_geom;

namespace {

// Fills a layer's UV array and the per-corner index maps that refer to it, from projection
// formulas, stored vertex maps, polygon tags or a text side file. LwoMakeUVs drives the work: it
// clears old data, may try the side file, and otherwise runs LwoMakeUVChannel for each wanted
// channel and layer, which projects polygon by polygon and stores the results. A polygon's uvs
// pointer selects the active corner map and can alias that map's array, so freeing has to allow
// for it. The matrix functions treat points as row vectors, which fixes the order in which
// rotations combine.
constexpr LwoId kTXUV = LwoMakeId("TXUV");

// Angle of (a, b) measured from the positive b axis, running from -pi/2 up to 3*pi/2. Heading
// (0,1) is 0, (1,0) is -pi/2 and (0,-1) is pi. The caller's 1 - h / (2*pi) therefore reaches 1.25,
// which is why seams need repair.
double heading(double a, double b)
{
    if (a == 0 && b == 0) return 0.0;
    if (b == 0) return a > 0 ? -M_PI / 2 : M_PI / 2;
    if (b > 0) return -std::atan(a / b);
    return M_PI - std::atan(a / b);
}

// Removes rounding noise around zero and just past a whole number, so that later comparisons with
// the wrap amount see exact values.
double snap(double x)
{
    if (std::fabs(x) < LWO_EPS) return 0.0;
    const double i = std::trunc(x);
    if (std::fabs(x - i) < LWO_EPS) return i;
    return x;
}

// Needs at least one value, as it starts from v[0].
double spread(const std::vector<double>& v)
{
    double lo = v[0], hi = v[0];
    for (double x : v) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    return hi - lo;
}

// Brings values that straddle the wrap amount to one side when that narrows them.
void seam_repair(std::vector<double>& v, double amount)
{
    // With amount 1, the values 1.2, 0.3, 0.4 become 0.2, 0.3, 0.4, as the spread falls from 0.9
    // to 0.2. The pair 1.1, 0.9 is kept, since 0.1, 0.9 would be wider. On a tie the lowered
    // values win, so 1.25, 1.5 becomes 0.25, 0.5.
    bool any = false;
    for (double x : v) any |= x >= amount;
    if (!any) return;
    std::vector<double> s = v;
    for (double& x : s)
        if (x >= amount - LWO_EPS) {
            x -= amount;
            if (std::fabs(x) < LWO_EPS) x = 0;
        }
    if (spread(s) <= spread(v)) v = s;
}

void shift_into_unit(std::vector<double>& v)
{
    bool neg = true;
    while (neg) {
        neg = false;
        for (double x : v) neg |= x < 0;
        if (neg)
            for (double& x : v) x += 1.0;
    }
    double lo = v[0];
    for (double x : v) lo = std::min(lo, x);
    const double i = std::trunc(lo);
    for (double& x : v) x -= i;
}

void set_error_text(LwoObject* obj, const char* text, const char* path)
{
    std::string s = text;
    if (path) s += path;
    // Cuts the text to leave room for the terminator.
    const size_t n = std::min(s.size(), sizeof obj->error_detail - 1);
    std::memcpy(obj->error_detail, s.data(), n);
    obj->error_detail[n] = 0;
}

// Gives the surface's material a colour texture layer 0 that maps the side file's UVs.
void texture_surface(LwoObject* obj, int surf, const std::string& image, const std::string& uv_path)
{
    LwoMaterial* m = LwoGetMaterial(obj, surf);
    if (!m) return;
    LwoAddImageClip(obj, image.c_str());
    LwoTexLayer* t = LwoFindTextureLayer(obj, m, 1, 0);
    // An existing colour layer 0 is reused and its image replaced; a new one is added only if
    // there is none.
    if (!t) {
        t = LwoAddTextureLayer(obj, m);
        if (!t) return;
        t->channel = 1;
        t->index = 0;
    }
    std::snprintf(t->image, sizeof t->image, "%s", image.c_str());
    t->flags |= LWO_TEX_IMAGE;
    // Kind 5 makes LwoProjectPolygonUVs look values up in the stored vertex maps instead of
    // computing them.
    t->projection = 5;
    std::snprintf(m->uv_source, sizeof m->uv_source, "%s", uv_path.c_str());
}

int set_channel(LwoObject* obj, int poly, const std::vector<int32_t>& idx)
{
    // Selects the map for channel 1, layer 0, the same pair that texture_surface gives its layer,
    // before the indices are stored.
    if (!LwoSelectCornerMap(obj, poly, 1, 0)) return obj->error;
    return LwoSetPolygonUVIndices(obj, poly, int(idx.size()), idx.data());
}

int add_uv(LwoObject* obj, int flags, int point, double u, double v, double w)
{
    // Flag bit 2 shares equal UVs among corners at the same point; otherwise each corner gets an
    // entry of its own.
    return (flags & 2) ? LwoFindOrAddUV(obj, point, u, v, w) : LwoAddUV(obj, u, v, w);
}

int read_positional(LwoObject* obj, FILE* f, int, const std::string& path)
{
    // Reads a layout without keywords, where meaning depends on line order alone: the surface
    // count, that many names, that many images, the polygon count, then per polygon a header and
    // one line per corner. A file that ends early returns 0 with what was read so far.
    std::string line;
    if (!next_line(f, line)) return 0;
    const int n = std::atoi(line.c_str());
    std::vector<int> surf;
    for (int i = 0; i < n; ++i) {
        if (!next_line(f, line)) return 0;
        const int s = LwoFindSurface(obj, line.c_str());
        if (s < 0) {
            char msg[300];
            std::snprintf(msg, sizeof msg, "BAD_SURFACE [%d] {%.200s} ", i, line.c_str());
            set_error_text(obj, msg, path.c_str());
            return LWO_ERR_FORMAT;
        }
        surf.push_back(s);
    }
    // Indexed by the object's surface number, not by the order of the file, because polygons are
    // looked up through surf_index.
    std::vector<bool> textured(size_t(LwoGetSurfaceCount(obj)), false);
    for (int i = 0; i < n; ++i) {
        if (!next_line(f, line)) return 0;
        if (line != "NULL") {
            texture_surface(obj, surf[size_t(i)], line, path);
            textured[size_t(surf[size_t(i)])] = true;
        }
    }
    if (!next_line(f, line)) return 0;
    LwoLayer* l = obj->layer;
    if (std::atoi(line.c_str()) != l->npols) {
        char msg[300];
        std::snprintf(msg, sizeof msg, "BAD_NUMOFPOLY {%.200s} ", line.c_str());
        set_error_text(obj, msg, path.c_str());
        return LWO_ERR_FORMAT;
    }
    // Old UVs go only after the polygon count has matched, so a file for another object is
    // rejected before this point.
    LwoFreeUVs(obj);
    std::vector<int32_t> idx;
    while (next_line(f, line)) {
        // A line without numbers leaves both at -1, which cannot match a corner count and ends in
        // the BAD_POLY error.
        int pi = -1, nc = -1;
        std::sscanf(line.c_str(), "%d %d", &pi, &nc);
        LwoPolygon* p = LwoGetPolygon(obj, pi);
        if (!p || p->npoints != nc) {
            char msg[80];
            std::snprintf(msg, sizeof msg, "BAD_POLY IDX[%d] NUM[%d] ", pi, nc);
            set_error_text(obj, msg, path.c_str());
            return LWO_ERR_FORMAT;
        }
        const bool tex = p->surf_index >= 0 && p->surf_index < int(textured.size()) && textured[size_t(p->surf_index)];
        idx.assign(size_t(nc), -1);
        for (int c = 0; c < nc; ++c) {
            if (!next_line(f, line)) return 0;
            // The corner lines of an untextured polygon are still consumed, or the next header
            // would be read from the wrong line.
            if (!tex) continue;
            double u = 0, v = 0, w = 0;
            std::sscanf(line.c_str(), "%lf %lf %lf", &u, &v, &w);
            // The side file counts v from the other edge, so 0.25 is stored as 0.75.
            idx[size_t(c)] = LwoAddUV(obj, u, 1.0 - v, w);
        }
        if (tex && set_channel(obj, pi, idx)) return LWO_ERR_MEMORY;
    }
    return 0;
}

// Limits the index arrays in read_keyed. A longer polygon gets a cut count that no longer equals
// npoints, so none of its indices are assigned.
constexpr int kMaxCorners = 4096;

int read_keyed(LwoObject* obj, FILE* f, int flags, const std::string& path)
{
    // Reads lines of a keyword and a value. Keywords such as CHANNEL, SURFACE, POLY and VERT only
    // set the current position, and later lines act on it, so they must come before the data they
    // govern.
    std::string line;
    if (!next_line(f, line)) return 0;
    {
        char key[64] = "";
        int v = 0;
        std::sscanf(line.c_str(), "%63s %d", key, &v);
        if (std::strcmp(key, "VERSION") != 0 || v != 4) {
            char msg[64];
            std::snprintf(msg, sizeof msg, "BAD VERSION [%d]", v);
            set_error_text(obj, msg, path.c_str());
            return LWO_ERR_FORMAT;
        }
    }
    LwoLayer* l = obj->layer;
    // Translates the file's surface numbers into the object's. An entry stays -1 until its name
    // has been found, and only entries with an image let their polygons take UVs.
    std::vector<int> entry_surf;
    std::vector<bool> entry_tex;
    int channel = 0, cur_entry = -1, poly = -1, poly_entry = -1, ncorners = 0, corner = -1;
    std::vector<int32_t> uv_idx, col_idx, nrm_idx;
    auto entry_ok = [&](int e) { return e >= 0 && e < int(entry_surf.size()); };
    while (next_line(f, line)) {
        size_t a = 0;
        while (a < line.size() && (line[a] == ' ' || line[a] == '\t')) ++a;
        size_t b = a;
        while (b < line.size() && line[b] != ' ' && line[b] != '\t') ++b;
        const std::string key = line.substr(a, b - a);
        while (b < line.size() && (line[b] == ' ' || line[b] == '\t')) ++b;
        const std::string value = line.substr(b);
        const int iv = std::atoi(value.c_str());
        if (key == "SURFACE_COUNT") {
            // A count outside this range is ignored, which also bounds the size of the two lists.
            if (iv >= 0 && iv <= 65535) {
                entry_surf.assign(size_t(iv), -1);
                entry_tex.assign(size_t(iv), false);
            }
        } else if (key == "CHANNEL") {
            channel = iv;
        } else if (key == "SURFACE") {
            cur_entry = iv;
        } else if (key == "SURFACE_NAME") {
            // The name is on a line of its own and is used whole, so blanks in it survive the
            // keyword split.
            if (!next_line(f, line)) break;
            const int s = LwoFindSurface(obj, line.c_str());
            if (s < 0) {
                char msg[300];
                std::snprintf(msg, sizeof msg, "BAD_SURFACE [%d] {%.200s} ", cur_entry, line.c_str());
                set_error_text(obj, msg, path.c_str());
                return LWO_ERR_FORMAT;
            }
            if (entry_ok(cur_entry)) entry_surf[size_t(cur_entry)] = s;
        } else if (key == "SURFACE_IMAGE_FILE") {
            if (!next_line(f, line)) break;
            // Images are taken from channel 0 only, and NULL marks a surface without one. The
            // entry must already have its surface, so the name has to precede the image.
            if (channel == 0 && line != "NULL" && entry_ok(cur_entry) && entry_surf[size_t(cur_entry)] >= 0) {
                texture_surface(obj, entry_surf[size_t(cur_entry)], line, path);
                entry_tex[size_t(cur_entry)] = true;
            }
        } else if (key == "POLY_COUNT") {
            // Other channels repeat this key, and reacting to it again would free the UVs read for
            // channel 0.
            if (channel != 0) continue;
            if (iv != l->npols) {
                char msg[300];
                std::snprintf(msg, sizeof msg, "BAD_NUMOFPOLY {%.200s} ", value.c_str());
                set_error_text(obj, msg, path.c_str());
                return LWO_ERR_FORMAT;
            }
            LwoFreeUVs(obj);
            if (flags & 16) LwoFreeColors(obj);
            if (flags & 32) LwoFreeNormals(obj);
        } else if (key == "POLY") {
            poly = iv;
        } else if (key == "POLY_SURF") {
            poly_entry = iv;
        } else if (key == "POLY_VERT_COUNT") {
            LwoPolygon* p = LwoGetPolygon(obj, poly);
            if (!p || p->npoints != iv) {
                char msg[80];
                std::snprintf(msg, sizeof msg, "BAD_POLY IDX[%d] NUM[%d] ", poly, iv);
                set_error_text(obj, msg, path.c_str());
                return LWO_ERR_FORMAT;
            }
            ncorners = std::min(iv, kMaxCorners);
            // Starts with no index for any corner, so one that the file leaves out stays at -1.
            uv_idx.assign(size_t(ncorners), -1);
            col_idx.assign(size_t(ncorners), -1);
            nrm_idx.assign(size_t(ncorners), -1);
        } else if (key == "VERT") {
            corner = iv;
        } else if (channel == 0 && corner >= 0 && corner < ncorners && LwoGetPolygon(obj, poly)) {
            // Indices are collected per corner and handed to the polygon when a value for its last
            // corner arrives. UVs, colours and normals each do so on their own, and a value given
            // for an earlier corner after that is not applied.
            const bool last = corner == ncorners - 1;
            const int point = LwoGetPolygon(obj, poly)->points[corner];
            double x = 0, y = 0, z = 0;
            const int got = std::sscanf(value.c_str(), "%lf %lf %lf", &x, &y, &z);
            if ((key == "VERT_CUV" || key == "VERT_UV") && got >= 2) {
                // The UV is skipped when the polygon's surface entry is unknown or has no image.
                if (!entry_ok(poly_entry) || !entry_tex[size_t(poly_entry)]) continue;
                uv_idx[size_t(corner)] = add_uv(obj, flags, point, x, 1.0 - y, 1.0);
                if (last && ncorners == LwoGetPolygon(obj, poly)->npoints && set_channel(obj, poly, uv_idx))
                    return LWO_ERR_MEMORY;
            } else if (key == "VERT_RGB" && (flags & 16) && got >= 3) {
                col_idx[size_t(corner)] = LwoAddColor(obj, float(x), float(y), float(z), 1.0f);
                if (last && ncorners == LwoGetPolygon(obj, poly)->npoints)
                    LwoSetPolygonColorIndices(obj, poly, ncorners, col_idx.data());
            } else if (key == "VERT_NORMAL" && (flags & 32) && got >= 3) {
                const double n[3] = {x, y, z};
                nrm_idx[size_t(corner)] = LwoAddNormal(obj, n);
                if (last && ncorners == LwoGetPolygon(obj, poly)->npoints)
                    LwoSetPolygonNormalIndices(obj, poly, ncorners, nrm_idx.data());
            }
        }
    }
    return 0;
}

}  // namespace

void MatIdentity(double m[4][4])
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] = i == j ? 1.0 : 0.0;
}

// Computes r times m and stores it in m. With row vectors the new factor acts on a point before
// those already in m. The product is built aside because m is read throughout.
void MatMultiply(double m[4][4], const double r[4][4])
{
    double out[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += r[i][k] * m[k][j];
            out[i][j] = s;
        }
    std::memcpy(m, out, sizeof out);
}

// The translation is in the fourth row and the fourth column is not used. Going through r allows p
// and out to be the same array, as in LwoProjectPolygonUVs.
void MatTransformPoint(const double m[4][4], const double* p, double* out)
{
    double r[3];
    for (int j = 0; j < 3; ++j) r[j] = p[0] * m[0][j] + p[1] * m[1][j] + p[2] * m[2][j] + m[3][j];
    std::memcpy(out, r, sizeof r);
}

// Takes radians, and accepts p, h and b as other names for x, y and z. A quarter turn about z
// takes (1,0,0) to (0,1,0). An unknown axis leaves m unchanged.
void MatRotate(double m[4][4], double a, char axis)
{
    double r[4][4];
    MatIdentity(r);
    const double c = std::cos(a), s = std::sin(a);
    switch (axis) {
    case 'x':
    case 'p':
        r[1][1] = r[2][2] = c;
        r[1][2] = s;
        r[2][1] = -s;
        break;
    case 'y':
    case 'h':
        r[0][0] = r[2][2] = c;
        r[2][0] = s;
        r[0][2] = -s;
        break;
    case 'z':
    case 'b':
        r[0][0] = r[1][1] = c;
        r[0][1] = s;
        r[1][0] = -s;
        break;
    default: break;
    }
    MatMultiply(m, r);
}

int LwoGetUVCount(LwoObject* obj) { return obj->layer ? obj->layer->nuvs : 0; }

// The pointer leads into the layer's array, so it should not be held across a call that adds UVs,
// as growing can move the array.
LwoUV* LwoGetUV(LwoObject* obj, int index)
{
    LwoLayer* l = obj->layer;
    if (!l || index < 0 || index >= l->nuvs) return nullptr;
    return &l->uvs[index];
}

// Changes the value for all corners that share this index.
int LwoSetUV(LwoObject* obj, int index, double u, double v, double w)
{
    LwoUV* uv = LwoGetUV(obj, index);
    if (!uv) return LWO_ERR_PARAM;
    *uv = LwoUV{u, v, w};
    return 0;
}

// Returns the new entry's index, or -1 without a layer or when the array cannot grow; only the
// latter records an error.
int LwoAddUV(LwoObject* obj, double u, double v, double w)
{
    LwoLayer* l = obj->layer;
    if (!l) return -1;
    if (!grow(l->uvs, l->capuvs, l->nuvs + 1, LWO_GROW)) {
        LwoSetError(obj, LWO_ERR_MEMORY);
        return -1;
    }
    l->uvs[l->nuvs] = LwoUV{u, v, w};
    return l->nuvs++;
}

int LwoFindOrAddUV(LwoObject* obj, int point, double u, double v, double w)
{
    LwoLayer* l = obj->layer;
    if (!l) return -1;
    // Looks only at UVs already used by corners at the same point through the polygon's active
    // map. Equal values at different points are therefore stored separately, and so are values
    // whose polygon has not yet received its indices.
    auto check = [&](const LwoPolygon& p, int c) {
        if (!p.uvs || p.points[c] != point) return -1;
        const int i = p.uvs[c];
        if (i < 0 || i >= l->nuvs) return -1;
        const LwoUV& x = l->uvs[i];
        return (std::fabs(x.u - u) < LWO_EPS && std::fabs(x.v - v) < LWO_EPS && std::fabs(x.w - w) < LWO_EPS) ? i
                                                                                                            : -1;
    };
    // A point's use list limits the search to the corners that touch it. Without one, every corner
    // of the layer is visited for each lookup.
    if (LwoUseList* us = uses_of(obj, point)) {
        for (int i = 0; i < us->count; ++i)
            if (int r = check(l->pols[us->polys[i]], us->corners[i]); r >= 0) return r;
    } else {
        for (int i = 0; i < l->npols; ++i)
            for (int c = 0; c < l->pols[i].npoints; ++c)
                if (int r = check(l->pols[i], c); r >= 0) return r;
    }
    return LwoAddUV(obj, u, v, w);
}

int LwoFreeUVs(LwoObject* obj)
{
    LwoLayer* l = obj->layer;
    if (!l) return 0;
    std::free(l->uvs);
    l->uvs = nullptr;
    l->nuvs = l->capuvs = 0;
    for (int i = 0; i < l->npols; ++i) {
        LwoPolygon& p = l->pols[i];
        // The active array may belong to one of the maps. The comparison is made before that map
        // is freed, and the array is freed separately only when no map owned it.
        bool in_map = false;
        for (LwoCornerMap* c = p.cmaps; c;) {
            LwoCornerMap* n = c->next;
            if (c->index == p.uvs) in_map = true;
            std::free(c->index);
            std::free(c);
            c = n;
        }
        if (!in_map) std::free(p.uvs);
        p.cmaps = nullptr;
        p.uvs = nullptr;
    }
    return 0;
}

int LwoSelectUVChannel(LwoObject* obj, int mask, int layer)
{
    const int ns = LwoGetSurfaceCount(obj);
    for (int s = 0; s < ns; ++s) {
        LwoSurface* surf = LwoGetSurface(obj, s);
        if (!surf || !surf->material) continue;
        // A mask of 0 means no selection: materials lose their current texture here, and polygons
        // their active array below. The maps themselves remain for a later selection.
        surf->material->cur_tex = mask ? LwoFindTextureLayer(obj, surf->material, mask, layer) : nullptr;
    }
    for (LwoLayer* l = obj->first_layer; l; l = l->next)
        for (int i = 0; i < l->npols; ++i) {
            LwoPolygon& p = l->pols[i];
            if (!mask) {
                bool in_map = false;
                for (LwoCornerMap* c = p.cmaps; c; c = c->next) in_map |= c->index == p.uvs;
                if (!in_map) std::free(p.uvs);
                p.uvs = nullptr;
                continue;
            }
            // A polygon without a map for this pair keeps whatever was active before.
            for (LwoCornerMap* c = p.cmaps; c; c = c->next)
                if (c->a == int16_t(mask) && c->b == int16_t(layer)) p.uvs = c->index;
        }
    return 0;
}

// Writes one entry per corner to out, which must have room for npoints of them. Nothing is stored
// in the layer.
int LwoProjectPolygonUVs(LwoObject* obj, LwoTexLayer* t, int flags, int poly, LwoCornerWork* out)
{
    LwoPolygon* p = LwoGetPolygon(obj, poly);
    LwoLayer* l = obj->layer;
    if (!p || !t) return LWO_ERR_PARAM;
    const int n = p->npoints;
    double rot[4][4];
    MatIdentity(rot);
    // Since MatRotate puts each new factor in front, a point is turned about z first, then y, then
    // x. Changing the order of these calls changes the mapping.
    MatRotate(rot, -t->rotation[1], 'x');
    MatRotate(rot, t->rotation[0], 'y');
    MatRotate(rot, -t->rotation[2], 'z');
    int proj = t->projection;
    int axis = t->axis;
    if (proj == 3) {
        // The cubic kind becomes a planar one along the axis the polygon faces most. Ties do not
        // go to x: the normal (0.7, 0, 0.7) gives axis 2, and (0.7, 0.7, 0) gives axis 1.
        const double ax = std::fabs(p->normal[0]), ay = std::fabs(p->normal[1]), az = std::fabs(p->normal[2]);
        proj = 0;
        axis = (ax > ay && ax > az) ? 0 : (ay <= az ? 2 : 1);
    }
    for (int c = 0; c < n; ++c) {
        out[c].point = p->points[c];
        out[c].surf = p->surf_index;
        out[c].u = out[c].v = 0;
        out[c].w = 1.0;
    }
    if (proj == 5) {
        LwoVmad* vd = LwoFindVmad(obj, kTXUV, t->uv_map);
        LwoVmap* vm = LwoFindVmap(obj, kTXUV, t->uv_map);
        for (int c = 0; c < n; ++c) {
            // The value tied to this very polygon wins over the point's common one, which allows
            // seams. If a corner has neither, the whole polygon fails.
            const float* v = vd ? LwoGetVmadValue(obj, vd, p->points[c], poly) : nullptr;
            if (!v && vm) v = LwoGetVmapValue(obj, vm, p->points[c]);
            if (!v) return LWO_ERR_UVTEX;
            out[c].u = v[0];
            out[c].v = v[1];
        }
    } else if (proj <= 2) {
        const float* sz = t->size;
        std::vector<double> us(static_cast<size_t>(n)), vs(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c) {
            const int pt = p->points[c];
            // A corner with an invalid point keeps the zeros of the fresh lists.
            if (pt < 0 || pt >= l->npoints) continue;
            double q[3] = {l->points[pt].x, l->points[pt].y, l->points[pt].z};
            // The order matters: the layer's matrix first, then the centre, so that the rotation
            // turns about the texture's centre and not about the origin.
            MatTransformPoint(t->matrix, q, q);
            for (int k = 0; k < 3; ++k) q[k] -= t->center[k];
            MatTransformPoint(rot, q, q);
            const double X = q[0], Y = q[1], Z = q[2];
            double u = 0, tt = 0;
            if (proj == 0) {
                // A point at the centre gets 0.5. With a width of 2, an X of 0.5 gives u = 0.75.
                if (axis == 0) { u = Z / sz[2] + 0.5; tt = 0.5 - Y / sz[1]; }
                else if (axis == 1) { u = X / sz[0] + 0.5; tt = 0.5 - Z / sz[2]; }
                else { u = X / sz[0] + 0.5; tt = 0.5 - Y / sz[1]; }
            } else if (proj == 1) {
                double h;
                if (axis == 0) { h = heading(Z, -Y); tt = 0.5 - X / sz[0]; }
                else if (axis == 1) { h = heading(-X, Z); tt = 0.5 - Y / sz[1]; }
                else { h = heading(-X, -Y); tt = 0.5 - Z / sz[2]; }
                // One full turn covers a range of 1, and the wrap factor stretches it: half a turn
                // gives 0.5, or 1.5 with a wrap of 3.
                u = 1.0 - h / (2 * M_PI);
                if (t->wrap_w != 1.0f) u *= t->wrap_w;
            } else {
                double a, b, cc;
                if (axis == 0) { a = Z; b = X; cc = -Y; }
                else if (axis == 1) { a = -X; b = Y; cc = Z; }
                else { a = -X; b = Z; cc = -Y; }
                const double h = heading(a, cc);
                double pitch;
                // On the vertical axis the horizontal distance is zero, so the pole is assigned
                // directly instead of dividing by it.
                if (a == 0 && cc == 0) pitch = b > 0 ? M_PI / 2 : (b < 0 ? -M_PI / 2 : 0.0);
                else pitch = std::atan(b / std::sqrt(a * a + cc * cc));
                u = 1.0 - h / (2 * M_PI);
                tt = 0.5 - pitch / M_PI;
                if (t->wrap_w != 1.0f) u *= t->wrap_w;
                if (t->wrap_h != 1.0f) tt *= t->wrap_h;
            }
            us[size_t(c)] = snap(u);
            // The formulas measure downward from the top edge, while the stored v runs upward.
            vs[size_t(c)] = snap(1.0 - tt);
        }
        // A polygon across the seam has corners near both ends of the wrap range and would squeeze
        // the whole image between them. Planar values have no seam and skip this.
        if (n > 0 && proj == 1) seam_repair(us, t->wrap_w);
        if (n > 0 && proj == 2) {
            seam_repair(us, t->wrap_w);
            seam_repair(vs, t->wrap_h);
        }
        for (int c = 0; c < n; ++c) {
            out[c].u = us[size_t(c)];
            out[c].v = vs[size_t(c)];
        }
    }
    // Front projection and unknown kinds have no formula: their corners stay at 0.
    if ((flags & 4) && n > 0) {
        std::vector<double> us(static_cast<size_t>(n)), vs(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c) {
            us[size_t(c)] = out[c].u;
            vs[size_t(c)] = out[c].v;
        }
        // Shifts u and v independently, each by its own whole number.
        shift_into_unit(us);
        shift_into_unit(vs);
        for (int c = 0; c < n; ++c) {
            out[c].u = us[size_t(c)];
            out[c].v = vs[size_t(c)];
        }
    }
    if (LwoPtag* pt = LwoFindPolygonPtag(obj, nullptr, poly, kTXUV)) {
        if (LwoTag* tag = LwoGetPolygonTag(obj, pt, poly)) {
            // Text attached to the polygon overrides what was computed, after the unit shift too.
            // It holds u and v pairs in corner order; reading stops at the first thing that is not
            // a number, and the remaining corners keep their computed values.
            const char* s = tag->text;
            for (int c = 0; c < n; ++c) {
                char* e1;
                char* e2;
                const double u = std::strtod(s, &e1);
                if (e1 == s) break;
                const double v = std::strtod(e1, &e2);
                if (e2 == e1) break;
                out[c].u = u;
                out[c].v = v;
                out[c].w = 1.0;
                s = e2;
            }
        }
    }
    return 0;
}

int LwoMakeUVChannel(LwoObject* obj, int channel, int layer, int flags)
{
    LwoLayer* l = obj->layer;
    if (!l) return LwoSetError(obj, LWO_ERR_DATABASE);
    // Checks first whether any surface has this texture layer, so an unused channel costs no pass
    // over the polygons.
    const int ns = LwoGetSurfaceCount(obj);
    bool any = false;
    for (int s = 0; s < ns && !any; ++s)
        any = LwoFindTextureLayer(obj, LwoGetMaterial(obj, s), channel, layer) != nullptr;
    if (!any) return 0;
    std::vector<LwoCornerWork> work;
    std::vector<int32_t> idx;
    for (int pi = 0; pi < l->npols; ++pi) {
        LwoPolygon* p = &l->pols[pi];
        LwoTexLayer* t = LwoFindTextureLayer(obj, LwoPolygonMaterial(obj, p), channel, layer);
        p = &l->pols[pi];
        if (!t || p->npoints == 0) continue;
        work.resize(size_t(p->npoints));
        // A polygon that cannot be projected, such as one lacking stored UVs, is passed over
        // without failing the channel.
        if (LwoProjectPolygonUVs(obj, t, flags, pi, work.data())) continue;
        idx.resize(size_t(p->npoints));
        for (int c = 0; c < p->npoints; ++c)
            idx[size_t(c)] = (flags & 2) ? LwoFindOrAddUV(obj, work[size_t(c)].point, work[size_t(c)].u,
                                                          work[size_t(c)].v, work[size_t(c)].w)
                                         : LwoAddUV(obj, work[size_t(c)].u, work[size_t(c)].v, work[size_t(c)].w);
        if (!LwoSelectCornerMap(obj, pi, int16_t(channel), int16_t(layer))) return obj->error;
        LwoSetPolygonUVIndices(obj, pi, int(idx.size()), idx.data());
    }
    // A failed add above only leaves an index of -1, so running out of memory is reported here.
    return obj->error == LWO_ERR_MEMORY ? LWO_ERR_MEMORY : 0;
}

int LwoMakeUVs(LwoObject* obj, int mask, int layers, int flags)
{
    // Flag bits: 2 shares equal UVs at a point, 4 shifts values toward 0 to 1, 8 prefers the side
    // file, 16 and 32 let that file replace colours and normals. Bits of mask choose channels, and
    // layers is the number of texture layers tried in each.
    if (!obj->layer) return LwoSetError(obj, LWO_ERR_DATABASE);
    LwoFreeUVs(obj);
    // A side file that reads without error replaces the projections altogether; otherwise they are
    // computed as usual.
    if ((flags & 8) && LwoReadUVFile(obj, flags) == 0) return 0;
    if (flags & 2)
        if (int e = LwoLinkPointPolygons(obj)) return e;
    int result = 0;
    for (int i = 0; i < 8 && !result; ++i) {
        if (!(mask & (1 << i))) continue;
        for (int k = 0; k < layers && !result; ++k) result = LwoMakeUVChannel(obj, 1 << i, k, flags);
    }
    // Clears the selection first, because choosing a channel leaves polygons without a matching
    // map untouched, and those would otherwise keep the map of the last channel built.
    LwoSelectUVChannel(obj, 0, 0);
    LwoSelectUVChannel(obj, 1, 0);
    if (flags & 2) LwoUnlinkPointPolygons(obj);
    return result;
}

int LwoReadUVFile(LwoObject* obj, int flags)
{
    if (!obj->layer) return LwoSetError(obj, LWO_ERR_DATABASE);
    const std::string path = side_path(obj->file_name, ".uv");
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return LWO_ERR_OPEN;
    std::string line;
    int r = 0;
    if (next_line(f, line)) {
        // The first line alone selects the reader. The keyed reader then expects a VERSION line of
        // its own next.
        const int version = std::atoi(line.c_str());
        if (version == 1 || version == 2) {
            r = read_positional(obj, f, flags, path);
        } else if (version == 4) {
            r = read_keyed(obj, f, flags, path);
        } else {
            char msg[300];
            std::snprintf(msg, sizeof msg, "BAD_VERSION {%.200s} ", line.c_str());
            set_error_text(obj, msg, nullptr);
            r = LWO_ERR_FORMAT;
        }
    }
    std::fclose(f);
    // A file rejected halfway may already have given UVs to some polygons, so they are all
    // removed.
    if (r == LWO_ERR_FORMAT) LwoFreeUVs(obj);
    return r;
}
