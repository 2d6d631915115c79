// Writing the object record as LWOB or LWO2. Every chunk's size is counted before its header
// is written, and the whole file is run twice: counting, then writing.
#include <cstring>
#include <initializer_list>
#include <vector>

#include "lwobject/lwo.h"
#include "lwobject/lwo_io.h"

#define ID(s) LwoMakeId(s)

namespace {

// LwoWriteLwo2 walks this table for each layer, and a VMAD is written only when its poly_type
// matches an entry.
constexpr LwoId kTypes[LWO_NUM_PTYPES] = {LWO_FACE, LWO_CURV, LWO_PTCH, LWO_MBAL, LWO_BONE};

// The body runs once into a counting stream for the size field, then again into s. As write_file
// makes two passes itself, a body runs four times per file and must give the same bytes each time.
// A 5-byte body stores size 5 and is followed by one pad byte, which the enclosing count includes
// but this size does not.
template <typename Body>
void chunk(LwoStream& s, LwoId id, Body&& body)
{
    LwoStream count;
    body(count);
    LwoWriteID4(s, id);
    LwoPutU4(s, count.count);
    body(s);
    // IFF pads an odd chunk to an even length.
    if (count.count & 1) {
        const uint8_t pad = 0;
        LwoWriteBytes(s, &pad, 1);
    }
}

// Writes the file in two passes; `form` writes everything after the form type.
template <typename Form>
int write_file(LwoObject* obj, const char* path, LwoId type, Form&& form)
{
    // The form runs twice and must be repeatable. Its first run gives the length and the only
    // error code that is looked at; its second writes the bytes.
    obj->error = 0;
    FILE* fp = std::fopen(path, "wb");
    if (!fp) {
        std::snprintf(obj->error_detail, sizeof(obj->error_detail), "%s", path);
        return LwoSetError(obj, LWO_ERR_OPEN);
    }
    LwoStream count;
    LwoWriteID4(count, LWO_FORM);
    LwoPutU4(count, 0);
    LwoWriteID4(count, type);
    if (int e = form(count)) {
        std::fclose(fp);
        return LwoSetError(obj, e);
    }
    LwoStream s;
    s.fp = fp;
    s.mode = 1;
    LwoWriteID4(s, LWO_FORM);
    // The FORM length leaves out its own ID and length field, 8 bytes, but includes the form type:
    // an empty body counts 12 bytes and stores 4.
    LwoPutU4(s, count.count - 8);
    LwoWriteID4(s, type);
    form(s);
    // Buffered bytes may reach the disk only in fclose, so its result counts as a write failure
    // too.
    bool failed = s.error;
    if (std::fclose(fp) != 0) failed = true;
    obj->io_word = 0;
    return failed ? LwoSetError(obj, LWO_ERR_WRITE) : 0;
}

void write_point_list(LwoStream& s, LwoLayer* l)
{
    for (int i = 0; i < l->npoints; i++) {
        const float v[3] = {float(l->points[i].x), float(l->points[i].y), float(l->points[i].z)};
        LwoWriteVEC12(s, v);
    }
}

// The surfaces converted to the written form, made once before both passes: a conversion can
// add clips, which must not change between counting and writing.
struct Converted {
    LwoObject* obj;
    std::vector<LwoSurface*> list;
    Converted(LwoObject* o, int format) : obj(o)
    {
        for (LwoSurface* s = o->first_surface; s; s = s->next) list.push_back(LwoConvertSurfaceById(o, s->index, format));
    }
    ~Converted()
    {
        for (LwoSurface* c : list) LwoFreeConvertedSurface(obj, c);
    }
    // Finds the copy by position, so the surface chain must keep its order and length while this
    // object lives. The source itself is used where the entry is null and for a surface outside
    // the chain.
    LwoSurface* of(LwoSurface* src)
    {
        size_t i = 0;
        for (LwoSurface* s = obj->first_surface; s; s = s->next, i++)
            if (s == src) return list[i] ? list[i] : src;
        return src;
    }
};

// The data bytes are copied as they stand, so the surface has to be in the target format already.
// LWO2 puts a second name after the first.
void write_surface(LwoStream& s, LwoSurface* use, int format)
{
    LwoWriteS0(s, use->name);
    if (format == LWO_FMT_LWO2) LwoWriteS0(s, use->name2);
    if (use->size > 0) LwoWriteBytes(s, use->data, uint32_t(use->size));
}

}  // namespace

// Writes a single layer: the current one, or the first when none is current. With no layer the
// file still gets its surface names and surfaces. The 16-bit check comes before the path is
// opened, so an object that does not fit leaves an existing file as it was.
int LwoWriteLwob(LwoObject* obj, const char* path, int)
{
    LwoLayer* l = obj->layer ? obj->layer : obj->first_layer;
    LwoLayer* keep = obj->layer;
    // LWOB point indices and counts are 16-bit.
    if (l) {
        obj->layer = l;
        for (LwoId t : {LWO_FACE, LWO_PTCH, LWO_CURV}) {
            // The selection decides which list l->pols and l->npols show, so both are read afresh
            // after each call.
            LwoSelectPolygonType(obj, t);
            for (int i = 0; i < l->npols; i++) {
                const LwoPolygon& p = l->pols[i];
                // 65535 still fits; 65536 would wrap to 0 in the uint16_t casts below.
                if (p.npoints > 0xFFFF) return LwoSetError(obj, LWO_ERR_PARAM);
                for (int k = 0; k < p.npoints; k++)
                    if (p.points[k] > 0xFFFF) return LwoSetError(obj, LWO_ERR_PARAM);
            }
        }
        LwoSelectPolygonType(obj, LWO_FACE);
    }
    Converted conv(obj, LWO_FMT_LWOB);
    int r = write_file(obj, path, LWO_LWOB, [&](LwoStream& s) -> int {
        chunk(s, ID("SRFS"), [&](LwoStream& w) {
            for (LwoSurface* sf = obj->first_surface; sf; sf = sf->next) LwoWriteS0(w, sf->name);
        });
        if (l) {
            chunk(s, ID("PNTS"), [&](LwoStream& w) { write_point_list(w, l); });
            const struct { LwoId type, chunk; } kinds[] = {
                {LWO_FACE, ID("POLS")}, {LWO_PTCH, ID("PCHS")}, {LWO_CURV, ID("CRVS")}};
            for (auto k : kinds) {
                LwoSelectPolygonType(obj, k.type);
                if (!l->npols) continue;
                chunk(s, k.chunk, [&](LwoStream& w) {
                    for (int i = 0; i < l->npols; i++) {
                        const LwoPolygon& p = l->pols[i];
                        LwoPutU2(w, uint16_t(p.npoints));
                        for (int c = 0; c < p.npoints; c++) LwoPutU2(w, uint16_t(p.points[c]));
                        // Surface numbers are stored from 1: surf_index 0 is written as 1, and 2
                        // as 3. A negative index, meaning no surface, is also written as 1.
                        LwoPutU2(w, uint16_t(p.surf_index >= 0 ? p.surf_index + 1 : 1));
                        if (k.type == LWO_CURV) LwoPutU2(w, uint16_t(p.flags));
                    }
                });
            }
            LwoSelectPolygonType(obj, LWO_FACE);
        }
        for (LwoSurface* sf = obj->first_surface; sf; sf = sf->next)
            chunk(s, LWO_SURF, [&](LwoStream& w) { write_surface(w, conv.of(sf), LWO_FMT_LWOB); });
        return 0;
    });
    obj->layer = keep;
    return r;
}

// Makes each layer current in turn, since the helpers take only the object, and restores the
// caller's layer on success and failure alike. Point counts are checked before the file is opened,
// so a polygon that is too large leaves an existing file untouched.
int LwoWriteLwo2(LwoObject* obj, const char* path)
{
    LwoLayer* keep = obj->layer;
    // A polygon's point count has ten bits in LWO2.
    for (LwoLayer* l = obj->first_layer; l; l = l->next) {
        obj->layer = l;
        // Puts the polygon lists in use back into the layer's blocks, so that the scan of l->types
        // sees them.
        LwoStorePolygonType(obj);
        for (const LwoTypeBlock& b : l->types)
            for (int i = 0; i < b.npols; i++)
                if (b.pols[i].npoints > 0x3FF) {
                    obj->layer = keep;
                    return LwoSetError(obj, LWO_ERR_POINTS);
                }
    }
    obj->layer = keep;
    Converted conv(obj, LWO_FMT_LWO2);
    int r = write_file(obj, path, LWO_LWO2, [&](LwoStream& s) -> int {
        chunk(s, ID("TAGS"), [&](LwoStream& w) {
            for (LwoTag* t = obj->first_tag; t; t = t->next) LwoWriteS0(w, t->text);
        });
        for (LwoLayer* l = obj->first_layer; l; l = l->next) {
            obj->layer = l;
            // Restored after the loop over kTypes, so that writing does not change which type is
            // selected.
            LwoId was = l->ptype;
            chunk(s, ID("LAYR"), [&](LwoStream& w) {
                LwoPutU2(w, uint16_t(l->number));
                LwoPutU2(w, uint16_t(l->flags));
                const float pv[3] = {float(l->pivot[0]), float(l->pivot[1]), float(l->pivot[2])};
                LwoWriteVEC12(w, pv);
                LwoWriteS0(w, l->name);
                // A layer without a parent ends after its name, which makes the chunk two bytes
                // shorter.
                if (l->parent >= 0) LwoPutU2(w, uint16_t(l->parent));
            });
            chunk(s, ID("PNTS"), [&](LwoStream& w) { write_point_list(w, l); });
            LwoComputeBoundingBox(obj);
            chunk(s, ID("BBOX"), [&](LwoStream& w) {
                const float b[6] = {float(l->bbmin[0]), float(l->bbmin[1]), float(l->bbmin[2]),
                                    float(l->bbmax[0]), float(l->bbmax[1]), float(l->bbmax[2])};
                LwoWriteF4(w, b, 6);
            });
            for (int i = 0; i < l->nvmaps; i++) {
                const LwoVmap& v = l->vmaps[i];
                chunk(s, ID("VMAP"), [&](LwoStream& w) {
                    LwoWriteID4(w, v.type);
                    LwoPutU2(w, uint16_t(v.dim));
                    LwoWriteS0(w, v.name);
                    for (int e = 0; e < v.count; e++) {
                        LwoWriteVX(w, uint32_t(v.points[e]));
                        // Values lie packed, dim floats to an entry: with dim 2, entry 3 starts at
                        // values[6].
                        LwoWriteF4(w, v.values + size_t(e) * v.dim, v.dim);
                    }
                });
            }
            for (LwoId type : kTypes) {
                LwoSelectPolygonType(obj, type);
                if (l->npols) {
                    chunk(s, ID("POLS"), [&](LwoStream& w) {
                        LwoWriteID4(w, type);
                        for (int i = 0; i < l->npols; i++) {
                            const LwoPolygon& p = l->pols[i];
                            // Flags take the upper six bits and the point count the lower ten:
                            // flags 1 with 4 points gives 1028. The check before writing keeps
                            // counts within 1023, so the mask drops nothing and the word agrees
                            // with the number of indices that follow.
                            LwoPutU2(w, uint16_t(uint16_t(p.flags) * 1024u + uint16_t(p.npoints & 0x3FF)));
                            for (int c = 0; c < p.npoints; c++) LwoWriteVX(w, uint32_t(p.points[c]));
                        }
                    });
                }
                for (int t = 0; t < l->nptags; t++) {
                    const LwoPtag& pt = l->ptags[t];
                    chunk(s, ID("PTAG"), [&](LwoStream& w) {
                        LwoWriteID4(w, pt.type);
                        for (int e = 0; e < pt.count; e++) {
                            LwoWriteVX(w, uint32_t(pt.polys[e]));
                            LwoPutU2(w, uint16_t(pt.tags[e]));
                        }
                    });
                }
                for (int i = 0; i < l->nvmads; i++) {
                    const LwoVmad& v = l->vmads[i];
                    // The layer holds one list of these maps for all polygon types, so each is
                    // picked out after the polygons its indices refer to.
                    if (v.poly_type != type) continue;
                    chunk(s, ID("VMAD"), [&](LwoStream& w) {
                        LwoWriteID4(w, v.type);
                        LwoPutU2(w, uint16_t(v.dim));
                        LwoWriteS0(w, v.name);
                        // A point with three nodes gives three records, each repeating the point
                        // index.
                        for (int e = 0; e < v.count; e++)
                            for (LwoVmadNode* n = v.entries[e].nodes; n; n = n->next) {
                                LwoWriteVX(w, uint32_t(v.entries[e].point));
                                LwoWriteVX(w, uint32_t(n->poly));
                                LwoWriteF4(w, n->values, v.dim);
                            }
                    });
                }
            }
            LwoSelectPolygonType(obj, was);
        }
        for (LwoClipEntry* c = obj->first_clip; c; c = c->next)
            chunk(s, ID("CLIP"), [&](LwoStream& w) {
                LwoPutU4(w, uint32_t(c->clip_index));
                if (c->size > 0) LwoWriteBytes(w, c->data, uint32_t(c->size));
            });
        for (LwoEnvelope* e = obj->first_envelope; e; e = e->next)
            chunk(s, ID("ENVL"), [&](LwoStream& w) {
                LwoPutU2(w, uint16_t(e->env_index));
                if (e->size > 0) LwoWriteBytes(w, e->data, uint32_t(e->size));
            });
        for (const char* name = LwoNextSurfaceName(obj, nullptr); name; name = LwoNextSurfaceName(obj, name)) {
            LwoSurface* sf = LwoFindSurfaceRecord(obj, name);
            chunk(s, LWO_SURF, [&](LwoStream& w) { write_surface(w, conv.of(sf), LWO_FMT_LWO2); });
        }
        return 0;
    });
    obj->layer = keep;
    return r;
}
