// Reading LWOB and LWO2 files into the object record.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lwobject/lwo.h"
#include "lwobject/lwo_clip.h"
#include "lwobject/lwo_io.h"
#include "lwobject/lwo_surf1.h"

#define ID(s) LwoMakeId(s)

namespace {

// Opens the file and checks the FORM header; returns 0 or an error code.
struct Reader {
    LwoObject* obj;
    LwoStream s;
    uint32_t form_size = 0;
    uint32_t file_left = 0;  // bytes of the file after the form type

    int open(const char* path, LwoId want)
    {
        obj->error = 0;
        s.fp = path ? std::fopen(path, "rb") : nullptr;
        if (!path) path = "";
        if (!s.fp) {
            std::snprintf(obj->error_detail, sizeof(obj->error_detail), "%s", path);
            return LwoSetError(obj, LWO_ERR_OPEN);
        }
        std::fseek(s.fp, 0, SEEK_END);
        long len = std::ftell(s.fp);
        std::fseek(s.fp, 0, SEEK_SET);
        std::snprintf(obj->file_name, sizeof(obj->file_name), "%s", path);
        LwoId form = 0, type = 0;
        LwoReadID4(s, &form);
        LwoReadU4(s, &form_size);
        LwoReadID4(s, &type);
        if (s.error || form != LWO_FORM || type != want) return LwoSetError(obj, LWO_ERR_TYPE);
        file_left = len > 12 ? uint32_t(len - 12) : 0;
        return 0;
    }

    ~Reader()
    {
        if (s.fp) std::fclose(s.fp);
    }

    // Reads the next chunk's header and body; returns 1 for a chunk, 0 at the end, or -error.
    int next(LwoId* id, std::vector<uint8_t>& body, uint32_t& consumed)
    {
        if (consumed >= form_size || form_size - consumed < 8) return 0;
        uint32_t size = 0;
        LwoReadID4(s, id);
        LwoReadU4(s, &size);
        if (s.error) return -LWO_ERR_READ;
        consumed += 8;
        const uint32_t form_left = form_size - consumed;
        const uint32_t in_file = file_left > consumed - 4 ? file_left - (consumed - 4) : 0;
        if (size > in_file) return -LWO_ERR_READ;
        if (size > form_left) return -LWO_ERR_FORMAT;
        body.resize(size);
        if (size) LwoReadBytes(s, body.data(), size);
        if (s.error) return -LWO_ERR_READ;
        consumed += size;
        // An odd chunk is followed by the IFF pad byte.
        if ((size & 1) && consumed < form_size) {
            LwoSkip(s, 1);
            consumed++;
        }
        return 1;
    }
};

// Reads one LWOB polygon list (POLS or PCHS) into the current polygon type.
int read_lwob_polygons(LwoObject* obj, ChunkBuff& c, const std::vector<std::string>& names)
{
    const int npoints = LwoGetPointCount(obj);
    const int nsurf = int(names.size());
    std::vector<int32_t> idx;
    while (c.left() >= 2) {
        uint16_t n;
        LwoBufReadU2(c, &n);
        if (c.left() < uint32_t(n) * 2 + 2) return LWO_ERR_FORMAT;
        idx.resize(n);
        for (int i = 0; i < n; i++) {
            uint16_t p;
            LwoBufReadU2(c, &p);
            idx[size_t(i)] = p;
        }
        uint16_t u;
        LwoBufReadU2(c, &u);
        int surf = int16_t(u);
        for (;;) {
            if (surf < 0) {
                surf = -surf;
                if (c.left() < 2) return LWO_ERR_FORMAT;
                LwoBufSkip(c, 2);  // the count of detail polygons, which follow as ordinary ones
            }
            if (surf <= nsurf) break;
            // A number above the surface count is a further point of this polygon.
            idx.push_back(surf);
            if (c.left() < 2) return LWO_ERR_FORMAT;
            LwoBufReadU2(c, &u);
            surf = int16_t(u);
        }
        if (surf == 0) return LWO_ERR_FORMAT;
        for (int32_t p : idx)
            if (p >= npoints) return LWO_ERR_FORMAT;
        if (LwoAddPolygon(obj, int(idx.size()), idx.data(), names[size_t(surf - 1)].c_str()) < 0) return obj->error;
    }
    return c.left() ? LWO_ERR_FORMAT : 0;
}

int read_lwob_curves(LwoObject* obj, ChunkBuff& c, const std::vector<std::string>& names)
{
    const int npoints = LwoGetPointCount(obj);
    std::vector<int32_t> idx;
    while (c.left() >= 2) {
        uint16_t n;
        LwoBufReadU2(c, &n);
        if (c.left() < uint32_t(n) * 2 + 4) return LWO_ERR_FORMAT;
        idx.resize(n);
        for (int i = 0; i < n; i++) {
            uint16_t p;
            LwoBufReadU2(c, &p);
            if (p >= npoints) return LWO_ERR_FORMAT;
            idx[size_t(i)] = p;
        }
        uint16_t surf, flags;
        LwoBufReadU2(c, &surf);
        LwoBufReadU2(c, &flags);
        if (surf == 0 || surf > names.size()) return LWO_ERR_FORMAT;
        int pi = LwoAddPolygon(obj, n, idx.data(), names[surf - 1].c_str());
        if (pi < 0) return obj->error;
        LwoGetPolygon(obj, pi)->flags = int16_t(flags);
    }
    return c.left() ? LWO_ERR_FORMAT : 0;
}

}  // namespace

int LwoReadLwob(LwoObject* obj, const char* path)
{
    Reader r{obj, {}};
    if (int e = r.open(path, LWO_LWOB)) return e;
    obj->format = LWO_FMT_LWOB;
    if (LwoAddLayer(obj)) return obj->error;
    std::snprintf(obj->layer->name, sizeof(obj->layer->name), "%s", path);

    std::vector<std::string> names;
    std::vector<uint8_t> body;
    uint32_t consumed = 4;
    LwoId id = 0;
    int err = 0;
    for (;;) {
        int k = r.next(&id, body, consumed);
        if (k < 0) {
            err = -k;
            break;
        }
        if (k == 0) break;
        ChunkBuff c = ChunkBuff::reader(body.data(), uint32_t(body.size()));
        if (id == ID("PNTS")) {
            if (body.size() % 12) {
                err = LWO_ERR_FORMAT;
                break;
            }
            const int n = int(body.size() / 12);
            if ((err = LwoReservePoints(obj, LwoGetPointCount(obj) + n))) break;
            for (int i = 0; i < n; i++) {
                float v[3];
                LwoBufReadVEC12(c, v);
                LwoAddPoint(obj, v[0], v[1], v[2]);
            }
        } else if (id == ID("POLS") || id == ID("PCHS")) {
            if (names.empty()) {
                err = LWO_ERR_FORMAT;
                break;
            }
            LwoSelectPolygonType(obj, id == ID("POLS") ? LWO_FACE : LWO_PTCH);
            if ((err = LwoReservePolygons(obj, LwoGetPolygonCount(obj) + int(body.size() / 2)))) break;
            if ((err = read_lwob_polygons(obj, c, names))) break;
        } else if (id == ID("CRVS")) {
            if (names.empty()) {
                err = LWO_ERR_FORMAT;
                break;
            }
            LwoSelectPolygonType(obj, LWO_CURV);
            if ((err = read_lwob_curves(obj, c, names))) break;
        } else if (id == ID("SRFS")) {
            char name[256];
            while (c.left()) {
                LwoBufReadS0(c, name, sizeof(name), c.left());
                if (!LwoAddSurface(obj, name)) {
                    err = obj->error;
                    break;
                }
                names.emplace_back(name);
            }
            if (err) break;
        } else if (id == ID("SURF")) {
            char name[256];
            LwoBufReadS0(c, name, sizeof(name), c.left());
            if (c.fault) {
                err = LWO_ERR_FORMAT;
                break;
            }
            if (LwoFindSurfaceRecord(obj, name))
                LwoSetSurfaceData(obj, name, int(c.left()), body.data() + c.pos);
        }
        LwoLogPrintf(obj, "CHUNK <%s>\n", LwoIdText(id));
    }
    LwoSelectPolygonType(obj, LWO_FACE);
    if (err) return LwoSetError(obj, err);

    // Images named by the surfaces become clips of the object.
    for (LwoSurface* s = obj->first_surface; s; s = s->next) {
        LwoSurf1 parsed;
        LwoSurf1Parse(obj, s->size, s->data, &parsed);
        if (parsed.RIMG) LwoAddSequenceClip(obj, parsed.RIMG);
        for (int i = 0; i < parsed.ntextures; i++) {
            if (parsed.textures[i].TIMG) LwoAddSequenceClip(obj, parsed.textures[i].TIMG);
            if (parsed.textures[i].TALP) LwoAddSequenceClip(obj, parsed.textures[i].TALP);
        }
        LwoSurf1Free(obj, &parsed);
    }
    LwoUpdateSurfaceIndices(obj);
    obj->io_word = 0;
    return 0;
}

namespace {

int need_layer(LwoObject* obj) { return obj->layer ? 0 : LwoAddLayer(obj); }

void check_size(LwoObject* obj, const ChunkBuff& c)
{
    if (c.pos != c.size) LwoLogPrintf(obj, "??? %d != %d\n", int(c.pos), int(c.size));
}

int read_vmap(LwoObject* obj, ChunkBuff& c, bool discontinuous)
{
    LwoId type;
    uint16_t dim;
    char name[256];
    LwoBufReadID4(c, &type);
    LwoBufReadU2(c, &dim);
    LwoBufReadS0(c, name, sizeof(name), c.left());
    if (c.fault) return LWO_ERR_FORMAT;
    const int npoints = LwoGetPointCount(obj), npols = LwoGetPolygonCount(obj);
    std::vector<float> v(size_t(dim) + 1);
    if (!discontinuous) {
        LwoVmap* m = LwoFindVmap(obj, type, name);
        if (!m) {
            int i = LwoAddVmap(obj, type, name, dim);
            if (i < 0) return obj->error;
            m = &obj->layer->vmaps[i];
        }
        if (m->dim != dim) return LWO_ERR_FORMAT;
        while (c.left()) {
            uint32_t p;
            LwoBufReadVX(c, &p);
            LwoBufReadF4(c, v.data(), dim);
            if (c.fault) break;
            if (p >= uint32_t(npoints)) return LWO_ERR_FORMAT;
            if (LwoSetVmapValue(obj, m, int(p), v.data())) return obj->error;
        }
    } else {
        LwoVmad* m = LwoFindVmad(obj, type, name);
        if (!m) {
            int i = LwoAddVmad(obj, type, name, dim);
            if (i < 0) return obj->error;
            m = &obj->layer->vmads[i];
        }
        if (m->dim != dim) return LWO_ERR_FORMAT;
        while (c.left()) {
            uint32_t p, poly;
            LwoBufReadVX(c, &p);
            LwoBufReadVX(c, &poly);
            LwoBufReadF4(c, v.data(), dim);
            if (c.fault) break;
            if (p >= uint32_t(npoints) || poly >= uint32_t(npols)) return LWO_ERR_FORMAT;
            if (LwoSetVmadValue(obj, m, int(p), int(poly), v.data())) return obj->error;
        }
    }
    check_size(obj, c);
    return c.fault ? LWO_ERR_FORMAT : 0;
}

int read_pols(LwoObject* obj, ChunkBuff& c)
{
    const int npoints = LwoGetPointCount(obj);
    LwoFreePolygons(obj);
    if (int e = LwoReservePolygons(obj, 2 * npoints)) return e;
    std::vector<int32_t> idx;
    while (c.left()) {
        uint16_t head;
        LwoBufReadU2(c, &head);
        const int n = head & 0x3FF;
        idx.resize(size_t(n));
        for (int i = 0; i < n; i++) {
            uint32_t p;
            LwoBufReadVX(c, &p);
            if (p >= uint32_t(npoints)) return LWO_ERR_FORMAT;
            idx[size_t(i)] = int32_t(p);
        }
        if (c.fault) break;
        int pi = LwoAddPolygon(obj, n, idx.data(), nullptr);
        if (pi < 0) return obj->error;
        LwoGetPolygon(obj, pi)->flags = int16_t(head >> 10);
    }
    check_size(obj, c);
    return c.fault ? LWO_ERR_FORMAT : 0;
}

int read_ptag(LwoObject* obj, ChunkBuff& c)
{
    LwoId type;
    LwoBufReadID4(c, &type);
    if (c.fault) return LWO_ERR_FORMAT;
    const int npols = LwoGetPolygonCount(obj);
    int pos = LwoAddPtag(obj, type);
    if (pos < 0) return obj->error;
    LwoPtag* t = LwoGetPtag(obj, pos);
    // Sized for the current polygons.
    if (npols > 0) {
        t->polys = static_cast<int32_t*>(std::malloc(size_t(npols) * sizeof(int32_t)));
        t->tags = static_cast<int32_t*>(std::malloc(size_t(npols) * sizeof(int32_t)));
        t->map = static_cast<int32_t*>(std::malloc(size_t(npols) * sizeof(int32_t)));
        if (!t->polys || !t->tags || !t->map) return LWO_ERR_MEMORY;
        for (int i = 0; i < npols; i++) t->map[i] = -1;
        t->capacity = npols;
    }
    while (c.left()) {
        uint32_t poly;
        uint16_t tag;
        LwoBufReadVX(c, &poly);
        LwoBufReadU2(c, &tag);
        if (c.fault) break;
        if (poly >= uint32_t(npols) || tag >= obj->ntags) return LWO_ERR_FORMAT;
        if (LwoPtagSetEntry(obj, t, int(poly), tag)) return obj->error;
    }
    check_size(obj, c);
    return c.fault ? LWO_ERR_FORMAT : 0;
}

// A later PNTS or POLS can leave earlier references behind: every index must still name an
// existing point or polygon.
int check_references(LwoObject* obj)
{
    for (LwoLayer* l = obj->first_layer; l; l = l->next) {
        obj->layer = l;
        LwoStorePolygonType(obj);
        for (int t = 0; t < LWO_NUM_PTYPES; t++) {
            const LwoTypeBlock& b = l->types[t];
            for (int i = 0; i < b.npols; i++)
                for (int k = 0; k < b.pols[i].npoints; k++)
                    if (b.pols[i].points[k] >= l->npoints) return LWO_ERR_FORMAT;
            for (int p = 0; p < b.nptags; p++)
                for (int e = 0; e < b.ptags[p].count; e++)
                    if (b.ptags[p].polys[e] >= b.npols) return LWO_ERR_FORMAT;
        }
        for (int v = 0; v < l->nvmaps; v++)
            for (int e = 0; e < l->vmaps[v].count; e++)
                if (l->vmaps[v].points[e] >= l->npoints) return LWO_ERR_FORMAT;
        for (int v = 0; v < l->nvmads; v++) {
            const LwoVmad& d = l->vmads[v];
            int npols = 0;
            for (const LwoTypeBlock& b : l->types)
                if (b.type == d.poly_type) npols = b.npols;
            for (int e = 0; e < d.count; e++) {
                if (d.entries[e].point >= l->npoints) return LWO_ERR_FORMAT;
                for (LwoVmadNode* n = d.entries[e].nodes; n; n = n->next)
                    if (n->poly >= npols) return LWO_ERR_FORMAT;
            }
        }
    }
    return 0;
}

bool known_type(LwoId t)
{
    return t == LWO_FACE || t == LWO_CURV || t == LWO_PTCH || t == LWO_MBAL || t == LWO_BONE;
}

}  // namespace

int LwoReadLwo2(LwoObject* obj, const char* path)
{
    Reader r{obj, {}};
    if (int e = r.open(path, LWO_LWO2)) return e;
    obj->format = LWO_FMT_LWO2;

    std::vector<uint8_t> body;
    uint32_t consumed = 4;
    LwoId id = 0;
    int err = 0;
    bool skip_type = false;  // after polygons of a type this library does not keep
    for (;;) {
        int k = r.next(&id, body, consumed);
        if (k < 0) {
            err = -k;
            break;
        }
        if (k == 0) break;
        ChunkBuff c = ChunkBuff::reader(body.data(), uint32_t(body.size()));
        const uint32_t size = uint32_t(body.size());
        if (id == ID("TAGS")) {
            char text[256];
            while (c.left()) {
                LwoBufReadS0(c, text, sizeof(text), c.left());
                if (LwoAddTag(obj, text, 0) < 0) {
                    err = obj->error;
                    break;
                }
            }
        } else if (id == ID("LAYR")) {
            if (size < 18) {
                err = LWO_ERR_FORMAT;
                break;
            }
            if ((err = LwoAddLayer(obj))) break;
            LwoLayer* l = obj->layer;
            uint16_t u[2];
            float pv[3];
            LwoBufReadU2(c, u, 2);
            LwoBufReadVEC12(c, pv);
            LwoBufReadS0(c, l->name, sizeof(l->name), c.left());
            l->number = u[0];
            l->flags = u[1];
            for (int i = 0; i < 3; i++) l->pivot[i] = pv[i];
            if (c.left() == 2) {
                uint16_t parent;
                LwoBufReadU2(c, &parent);
                l->parent = parent;
            }
            skip_type = false;
        } else if (id == ID("PNTS")) {
            if ((err = need_layer(obj))) break;
            if (size % 12) {
                err = LWO_ERR_FORMAT;
                break;
            }
            LwoFreePointBlocks(obj);
            obj->layer->npoints = 0;
            const int n = int(size / 12);
            if ((err = LwoReservePoints(obj, n))) break;
            for (int i = 0; i < n; i++) {
                float v[3];
                LwoBufReadVEC12(c, v);
                LwoAddPoint(obj, v[0], v[1], v[2]);
            }
        } else if (id == ID("BBOX")) {
            if ((err = need_layer(obj))) break;
            if (size < 24) {
                err = LWO_ERR_FORMAT;
                break;
            }
            float v[6];
            LwoBufReadF4(c, v, 6);
            for (int i = 0; i < 3; i++) {
                obj->layer->bbmin[i] = v[i];
                obj->layer->bbmax[i] = v[3 + i];
            }
        } else if (id == ID("VMAP") || id == ID("VMAD")) {
            if ((err = need_layer(obj))) break;
            if (id == ID("VMAD") && skip_type) continue;
            if ((err = read_vmap(obj, c, id == ID("VMAD")))) break;
        } else if (id == ID("POLS")) {
            if ((err = need_layer(obj))) break;
            LwoId type;
            LwoBufReadID4(c, &type);
            if (c.fault) {
                err = LWO_ERR_FORMAT;
                break;
            }
            skip_type = !known_type(type);
            if (skip_type) {
                LwoLogPrintf(obj, "%s [%d]\n", LwoIdText(type), int(size));
                continue;
            }
            LwoSelectPolygonType(obj, type);
            if ((err = read_pols(obj, c))) break;
        } else if (id == ID("PTAG")) {
            if ((err = need_layer(obj))) break;
            if (skip_type) continue;
            if ((err = read_ptag(obj, c))) break;
        } else if (id == ID("CLIP")) {
            if (size < 4) {
                err = LWO_ERR_FORMAT;
                break;
            }
            uint32_t index;
            LwoBufReadU4(c, &index);
            int pos = LwoAddClip(obj, int(index));
            if (pos < 0 || LwoSetClipData(obj, pos, int(c.left()), body.data() + c.pos)) {
                err = obj->error;
                break;
            }
            LwoRefreshClipName(obj, pos);
        } else if (id == ID("ENVL")) {
            if (size < 2) {
                err = LWO_ERR_FORMAT;
                break;
            }
            uint16_t index;
            LwoBufReadU2(c, &index);
            int pos = LwoAddEnvelope(obj, index);
            if (pos < 0 || LwoSetEnvelopeData(obj, pos, int(c.left()), body.data() + c.pos)) {
                err = obj->error;
                break;
            }
        } else if (id == ID("SURF")) {
            char name[256], name2[256];
            LwoBufReadS0(c, name, sizeof(name), c.left());
            LwoBufReadS0(c, name2, sizeof(name2), c.left());
            if (c.fault) {
                err = LWO_ERR_FORMAT;
                break;
            }
            if (!LwoAddSurface(obj, name)) {
                err = obj->error;
                break;
            }
            LwoSurface* s = LwoFindSurfaceRecord(obj, name);
            name2[sizeof(s->name2) - 1] = 0;
            std::memcpy(s->name2, name2, sizeof(s->name2));
            if ((err = LwoSetSurfaceData(obj, s->name, int(c.left()), body.data() + c.pos))) break;
        } else {
            LwoLogPrintf(obj, "%s [%d]\n", LwoIdText(id), int(size));
        }
    }
    for (LwoLayer* l = obj->first_layer; l; l = l->next) {
        obj->layer = l;
        LwoSelectPolygonType(obj, LWO_FACE);
    }
    if (!err) err = check_references(obj);
    if (err) return LwoSetError(obj, err);

    // Every VMAD has a VMAP twin.
    for (LwoLayer* l = obj->first_layer; l; l = l->next) {
        obj->layer = l;
        for (int i = 0; i < l->nvmads; i++) {
            LwoVmad& d = l->vmads[i];
            if (!LwoFindVmap(obj, d.type, d.name) && LwoAddVmap(obj, d.type, d.name, d.dim) < 0)
                return obj->error;
        }
    }
    if (obj->nlayers > 1) {
        std::vector<LwoLayer*> ls;
        for (LwoLayer* l = obj->first_layer; l; l = l->next) ls.push_back(l);
        std::stable_sort(ls.begin(), ls.end(), [](LwoLayer* a, LwoLayer* b) { return a->number < b->number; });
        for (size_t i = 0; i < ls.size(); i++) {
            ls[i]->index = int32_t(i);
            ls[i]->next = i + 1 < ls.size() ? ls[i + 1] : nullptr;
        }
        obj->first_layer = ls[0];
    }
    // Polygon tags claim their tags; SURF tags name the polygons' surfaces.
    for (LwoLayer* l = obj->first_layer; l; l = l->next) {
        obj->layer = l;
        for (LwoId t = LWO_FACE; t; t = LwoNextPolygonType(obj, t)) {
            LwoSelectPolygonType(obj, t);
            for (int p = 0; p < l->nptags; p++) {
                LwoPtag& pt = l->ptags[p];
                for (int e = 0; e < pt.count; e++) {
                    LwoTag* tag = LwoGetTag(obj, pt.tags[e]);
                    if (!tag) continue;
                    tag->owner = pt.type;
                    if (pt.type == LWO_SURF) {
                        l->pols[pt.polys[e]].surf_name = tag->text;
                        if (!LwoAddSurface(obj, tag->text)) return obj->error;
                    }
                }
            }
        }
        LwoSelectPolygonType(obj, LWO_FACE);
    }
    obj->layer = obj->first_layer;
    LwoUpdateSurfaceIndices(obj);
    obj->io_word = 0;
    return 0;
}
