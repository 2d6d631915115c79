// Element lists of the object record: layers, tags, points, polygons, surfaces, clips,
// envelopes, vertex maps, polygon tags and adjacency.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "lwobject/lwo.h"
#include "lwobject/lwo_geom_util.h"

using lwo_geom::grow_zeroed;

namespace {

// The position in this table is the slot number in LwoLayer::types and also the order in which
// LwoNextPolygonType walks, so reordering it changes both together.
constexpr LwoId kTypes[LWO_NUM_PTYPES] = {LWO_FACE, LWO_CURV, LWO_PTCH, LWO_MBAL, LWO_BONE};

// Returns -1 for a type outside the table. LwoStorePolygonType and LwoSelectPolygonType then fall
// back to slot 0, while LwoNextPolygonType ends its walk.
int type_slot(LwoId type)
{
    for (int i = 0; i < LWO_NUM_PTYPES; i++)
        if (kTypes[i] == type) return i;
    return -1;
}

void copy_text(char* dst, size_t size, const char* src)
{
    if (!src) src = "";
    size_t n = std::strlen(src);
    // Text that does not fit is cut to leave room for the terminator: with size 4, "abcdef"
    // becomes "abc". size must be at least 1.
    if (n >= size) n = size - 1;
    std::memcpy(dst, src, n);
    dst[n] = 0;
}

// Grows a point/polygon-to-entry map (filled with -1) to cover `index`.
bool grow_map(int32_t*& map, int32_t& size, int index)
{
    if (index < size) return true;
    // Allocating LWO_GROW entries from `index` on means that rising indices do not cause a realloc
    // on each call.
    int ns = index + LWO_GROW;
    void* p = std::realloc(map, size_t(ns) * sizeof(int32_t));
    if (!p) return false;
    map = static_cast<int32_t*>(p);
    // Entry numbers start at 0, so an unused place needs -1 and zeroed memory would not do.
    for (int i = size; i < ns; i++) map[i] = -1;
    size = ns;
    return true;
}

// Releases what the polygon owns but not the record, which lives inside the layer's array.
// surf_name is left alone because its text belongs to the tag list.
void free_polygon(LwoPolygon* p)
{
    std::free(p->points);
    std::free(p->normals);
    std::free(p->colors);
    bool uv_in_map = false;
    for (LwoCornerMap* c = p->cmaps; c;) {
        LwoCornerMap* n = c->next;
        // uvs either points at the index array of one of the corner maps or is an array of its
        // own. The comparison is made before the map's array is freed, so that a shared array is
        // released once.
        if (c->index == p->uvs) uv_in_map = true;
        std::free(c->index);
        std::free(c);
        c = n;
    }
    if (!uv_in_map) std::free(p->uvs);
    // Clearing the record leaves no pointer to freed memory behind.
    std::memset(p, 0, sizeof(*p));
}

// The record itself belongs to the ptags array and stays; the same division holds for free_vmap
// and free_vmad, which is what lets remove_records call them.
void free_ptag(LwoPtag* t)
{
    std::free(t->polys);
    std::free(t->tags);
    std::free(t->map);
}

void free_vmap(LwoVmap* v)
{
    std::free(v->points);
    std::free(v->values);
    std::free(v->map);
}

// Empties the record but keeps the entries and map arrays for reuse. The node pointers in the
// entries are left as they were, which is why LwoSetVmadValue resets `nodes` when it takes a slot.
void clear_vmad_entries(LwoVmad* v)
{
    for (int i = 0; i < v->count; i++) {
        for (LwoVmadNode* n = v->entries[i].nodes; n;) {
            LwoVmadNode* nx = n->next;
            std::free(n->values);
            std::free(n);
            n = nx;
        }
    }
    v->count = 0;
    for (int i = 0; i < v->map_size; i++) v->map[i] = -1;
}

void free_vmad(LwoVmad* v)
{
    clear_vmad_entries(v);
    std::free(v->entries);
    std::free(v->map);
}

void free_strips(LwoLayer* l)
{
    for (int i = 0; i < l->nstrips; i++) {
        for (LwoStripNode* n = l->strips[i].first; n;) {
            LwoStripNode* nx = n->next;
            std::free(n);
            n = nx;
        }
    }
    std::free(l->strips);
    l->strips = nullptr;
    l->nstrips = l->capstrips = 0;
}

// Orders names by signed byte value, whatever the platform's plain char is. A byte such as 0xE9
// counts as -23 and sorts before the letters.
bool signed_less(const char* a, const char* b)
{
    for (;; a++, b++) {
        const auto ca = static_cast<signed char>(*a), cb = static_cast<signed char>(*b);
        if (ca != cb) {
            // The end of a string is tested before the signed comparison, since a terminator of 0
            // would otherwise rank above bytes from 0x80 up. "A" therefore comes before "A"
            // followed by 0xE9.
            if (!ca) return true;
            if (!cb) return false;
            return ca < cb;
        }
        if (!ca) return false;
    }
}

}  // namespace

// Returns the code it stores, so a failing function can record and return it in one statement. The
// functions here do not reset obj->error when they succeed.
int LwoSetError(LwoObject* obj, int code)
{
    obj->error = code;
    return code;
}

// ---------------------------------------------------------------- layers

int LwoAddLayer(LwoObject* obj)
{
    auto* l = static_cast<LwoLayer*>(std::calloc(1, sizeof(LwoLayer)));
    if (!l) return LwoSetError(obj, LWO_ERR_MEMORY);
    LwoLayer* last = LwoLastLayer(obj);
    // Layers are appended and numbered on from the last one, so index equals the position in the
    // list that LwoGetLayer counts to.
    l->index = last ? last->index + 1 : 0;
    l->number = last ? last->number + 1 : 0;
    // 0 would name the first layer as parent, so -1 stands for none.
    l->parent = -1;
    l->ptype = LWO_FACE;
    for (int i = 0; i < LWO_NUM_PTYPES; i++) l->types[i].type = kTypes[i];
    if (last)
        last->next = l;
    else
        obj->first_layer = l;
    obj->nlayers++;
    // The new layer becomes the current one, and the calls that work on obj->layer now act on it.
    obj->layer = l;
    return 0;
}

// Passing null starts the walk at the first layer; null comes back after the last.
LwoLayer* LwoNextLayer(LwoObject* obj, LwoLayer* l) { return l ? l->next : obj->first_layer; }

LwoLayer* LwoLastLayer(LwoObject* obj)
{
    LwoLayer* l = obj->first_layer;
    while (l && l->next) l = l->next;
    return l;
}

int LwoGetLayerCount(LwoObject* obj) { return obj->nlayers; }

LwoLayer* LwoGetLayer(LwoObject* obj, int index)
{
    if (index < 0) return nullptr;
    LwoLayer* l = obj->first_layer;
    for (int i = 0; l && i < index; i++) l = l->next;
    return l;
}

int LwoSelectLayer(LwoObject* obj, int index)
{
    LwoLayer* l = LwoGetLayer(obj, index);
    if (!l) return LwoSetError(obj, LWO_ERR_PARAM);
    // The layer being left needs no store step, because its working polygon lists are fields of
    // its own record.
    obj->layer = l;
    return 0;
}

int LwoGetPivot(LwoObject* obj, double* out)
{
    if (!obj->layer) return LwoSetError(obj, LWO_ERR_DATABASE);
    std::memcpy(out, obj->layer->pivot, sizeof(double) * 3);
    return 0;
}

int LwoSetPivot(LwoObject* obj, const double* in)
{
    if (!obj->layer) return LwoSetError(obj, LWO_ERR_DATABASE);
    std::memcpy(obj->layer->pivot, in, sizeof(double) * 3);
    return 0;
}

const char* LwoGetParentName(LwoObject* obj)
{
    if (!obj->layer) return "";
    // The parent is kept as an index and looked up anew. With -1, LwoGetLayer returns null and the
    // name is empty.
    LwoLayer* p = LwoGetLayer(obj, obj->layer->parent);
    return p ? p->name : "";
}

int LwoSetParentByName(LwoObject* obj, const char* name)
{
    if (!obj->layer) return LwoSetError(obj, LWO_ERR_DATABASE);
    // Resetting first means that an unknown name leaves the layer without a parent, which still
    // counts as success. Among equal names the first in the list is taken.
    obj->layer->parent = -1;
    for (LwoLayer* l = obj->first_layer; l; l = l->next)
        if (std::strcmp(l->name, name) == 0) {
            obj->layer->parent = l->index;
            break;
        }
    return 0;
}

int LwoComputeBoundingBox(LwoObject* obj)
{
    LwoLayer* l = obj->layer;
    if (!l) return LwoSetError(obj, LWO_ERR_DATABASE);
    // A layer without points keeps the box it had before.
    if (l->npoints == 0) return 0;
    // The box starts at the first point rather than at zero, so it does not include the origin
    // unless the points do.
    const LwoPoint& p0 = l->points[0];
    double mn[3] = {p0.x, p0.y, p0.z}, mx[3] = {p0.x, p0.y, p0.z};
    for (int i = 1; i < l->npoints; i++) {
        const double v[3] = {l->points[i].x, l->points[i].y, l->points[i].z};
        for (int k = 0; k < 3; k++) {
            if (v[k] < mn[k]) mn[k] = v[k];
            if (v[k] > mx[k]) mx[k] = v[k];
        }
    }
    std::memcpy(l->bbmin, mn, sizeof(mn));
    std::memcpy(l->bbmax, mx, sizeof(mx));
    return 0;
}

int LwoGetBoundingBox(LwoObject* obj, double* mn, double* mx)
{
    if (!obj->layer) return LwoSetError(obj, LWO_ERR_DATABASE);
    std::memcpy(mn, obj->layer->bbmin, sizeof(double) * 3);
    std::memcpy(mx, obj->layer->bbmax, sizeof(double) * 3);
    return 0;
}

// The layer works on one polygon type at a time through npols, pols, ptags and their capacities,
// and types[] holds the lists of the other types. This writes the working fields back to their
// slot; until then the slot may hold an old count or an array that has since moved.
int LwoStorePolygonType(LwoObject* obj)
{
    LwoLayer* l = obj->layer;
    if (!l) return LwoSetError(obj, LWO_ERR_DATABASE);
    int s = type_slot(l->ptype);
    if (s < 0) s = 0;
    LwoTypeBlock& b = l->types[s];
    b.npols = l->npols;
    b.cappols = l->cappols;
    b.pols = l->pols;
    b.nptags = l->nptags;
    b.capptags = l->capptags;
    b.ptags = l->ptags;
    return 0;
}

// Makes another type's lists the working ones. Polygon and PTAG indices are per type, so an index
// taken before the switch means a different record after it.
int LwoSelectPolygonType(LwoObject* obj, LwoId type)
{
    LwoLayer* l = obj->layer;
    if (!l) return LwoSetError(obj, LWO_ERR_DATABASE);
    // The outgoing lists are saved before being overwritten, as these fields are the up-to-date
    // copy. Selecting the type that is already current simply writes them out and loads them back.
    LwoStorePolygonType(obj);
    int s = type_slot(type);
    if (s < 0) s = 0;
    const LwoTypeBlock& b = l->types[s];
    l->ptype = kTypes[s];
    l->npols = b.npols;
    l->cappols = b.cappols;
    l->pols = b.pols;
    l->nptags = b.nptags;
    l->capptags = b.capptags;
    l->ptags = b.ptags;
    return 0;
}

// Walks the types: pass 0 to get the first, and stop when 0 comes back. An unknown type also ends
// the walk.
LwoId LwoNextPolygonType(LwoObject*, LwoId type)
{
    if (type == 0) return LWO_FACE;
    int s = type_slot(type);
    if (s < 0 || s + 1 >= LWO_NUM_PTYPES) return 0;
    return kTypes[s + 1];
}

int LwoFreeLayers(LwoObject* obj)
{
    LwoLayer* keep = obj->layer;
    for (LwoLayer* l = obj->first_layer; l;) {
        // The helpers called below act on the current layer, so each layer is made current before
        // it is torn down.
        obj->layer = l;
        // After this types[] describes the lists of the current type too, and the loop over the
        // slots can free them without a special case.
        LwoStorePolygonType(obj);
        // Unlinking comes before the plain block release, because it frees the arrays held inside
        // the use lists, which it finds through the blocks. Both steps still need npoints,
        // nnormals and the point records.
        LwoUnlinkPointPolygons(obj);
        LwoUnlinkNormalPolygons(obj);
        LwoFreePointBlocks(obj);
        LwoFreePolygonBlocks(obj);
        LwoFreeNormalBlocks(obj);
        std::free(l->normals);
        std::free(l->colors);
        std::free(l->uvs);
        free_strips(l);
        std::free(l->edges);
        for (int i = 0; i < l->nvmaps; i++) free_vmap(&l->vmaps[i]);
        std::free(l->vmaps);
        for (int i = 0; i < l->nvmads; i++) free_vmad(&l->vmads[i]);
        std::free(l->vmads);
        for (int t = 0; t < LWO_NUM_PTYPES; t++) {
            LwoTypeBlock& b = l->types[t];
            for (int i = 0; i < b.nptags; i++) free_ptag(&b.ptags[i]);
            std::free(b.ptags);
            for (int i = 0; i < b.npols; i++) free_polygon(&b.pols[i]);
            std::free(b.pols);
        }
        // Points go after LwoFreePointBlocks, which writes to their user fields, just as the
        // polygons go after LwoFreePolygonBlocks.
        std::free(l->points);
        LwoLayer* n = l->next;
        std::free(l);
        l = n;
    }
    (void)keep;
    obj->first_layer = obj->layer = nullptr;
    obj->nlayers = 0;
    return 0;
}

// ---------------------------------------------------------------- tags

int LwoGetTagCount(LwoObject* obj) { return obj->ntags; }

int LwoAddTag(LwoObject* obj, const char* text, LwoId owner)
{
    if (!text) text = "";
    LwoTag* last = nullptr;
    for (LwoTag* t = obj->first_tag; t; t = t->next) {
        // A tag is shared only between uses with the same nonzero owner. With owner 0 the test is
        // skipped and each call appends a new tag, even for equal text.
        if (owner && t->owner == owner && std::strcmp(t->text, text) == 0) return t->index;
        last = t;
    }
    auto* t = static_cast<LwoTag*>(std::calloc(1, sizeof(LwoTag)));
    if (!t) {
        LwoSetError(obj, LWO_ERR_MEMORY);
        return -1;
    }
    // Tags are appended and released together, so index stays equal to the list position that
    // LwoGetTag walks to.
    t->index = obj->ntags;
    t->owner = owner;
    copy_text(t->text, sizeof(t->text), text);
    if (last)
        last->next = t;
    else
        obj->first_tag = t;
    obj->ntags++;
    return t->index;
}

LwoTag* LwoGetTag(LwoObject* obj, int index)
{
    if (index < 0 || index >= obj->ntags) return nullptr;
    LwoTag* t = obj->first_tag;
    for (int i = 0; t && i < index; i++) t = t->next;
    return t;
}

// Unlike LwoAddTag, this lookup does match tags whose owner is 0.
int LwoFindTag(LwoObject* obj, const char* text, LwoId owner)
{
    for (LwoTag* t = obj->first_tag; t; t = t->next)
        if (t->owner == owner && std::strcmp(t->text, text) == 0) return t->index;
    return -1;
}

int LwoFreeTags(LwoObject* obj)
{
    for (LwoTag* t = obj->first_tag; t;) {
        LwoTag* n = t->next;
        std::free(t);
        t = n;
    }
    obj->first_tag = nullptr;
    obj->ntags = 0;
    return 0;
}

// ---------------------------------------------------------------- points

int LwoReservePoints(LwoObject* obj, int count)
{
    LwoLayer* l = obj->layer;
    if (!l) return LwoSetError(obj, LWO_ERR_DATABASE);
    // A step of 1 makes the capacity exactly `count`. A smaller count changes nothing, and npoints
    // stays as it was because this only makes room.
    if (!grow_zeroed(l->points, l->cappoints, count, 1)) return LwoSetError(obj, LWO_ERR_MEMORY);
    return 0;
}

int LwoGetPointCount(LwoObject* obj) { return obj->layer ? obj->layer->npoints : 0; }

int LwoAddPoint(LwoObject* obj, double x, double y, double z)
{
    LwoLayer* l = obj->layer;
    if (!l) {
        LwoSetError(obj, LWO_ERR_DATABASE);
        return -1;
    }
    // Growing may move the array, so an LwoPoint pointer obtained earlier must be fetched again
    // after an add. Indices stay good.
    if (!grow_zeroed(l->points, l->cappoints, l->npoints + 1, LWO_GROW)) {
        LwoSetError(obj, LWO_ERR_MEMORY);
        return -1;
    }
    LwoPoint& p = l->points[l->npoints];
    std::memset(&p, 0, sizeof(p));
    // 0 is a possible index, so -1 marks a point without an edge.
    p.edge = -1;
    p.x = x;
    p.y = y;
    p.z = z;
    return l->npoints++;
}

LwoPoint* LwoGetPoint(LwoObject* obj, int index)
{
    LwoLayer* l = obj->layer;
    if (!l || index < 0 || index >= l->npoints) return nullptr;
    return &l->points[index];
}

// Drops the points of the current layer and with them the corners of its polygons, for each
// polygon type. The polygon records remain, with npoints 0.
int LwoFreePoints(LwoObject* obj)
{
    LwoLayer* l = obj->layer;
    if (!l) return 0;
    // This writes to the point records and so has to run before they are freed.
    LwoFreePointBlocks(obj);
    std::free(l->points);
    l->points = nullptr;
    l->npoints = l->cappoints = 0;
    // Saving first brings the current type's slot up to date, so the loop over types[] covers it.
    // The slot and the working list share one array, and the working list sees the change as well.
    LwoStorePolygonType(obj);
    for (int t = 0; t < LWO_NUM_PTYPES; t++)
        for (int i = 0; i < l->types[t].npols; i++) {
            LwoPolygon& p = l->types[t].pols[i];
            std::free(p.points);
            p.points = nullptr;
            p.npoints = 0;
        }
    return 0;
}

// ---------------------------------------------------------------- polygons

int LwoReservePolygons(LwoObject* obj, int count)
{
    LwoLayer* l = obj->layer;
    if (!l) return LwoSetError(obj, LWO_ERR_DATABASE);
    if (!grow_zeroed(l->pols, l->cappols, count, 1)) return LwoSetError(obj, LWO_ERR_MEMORY);
    return 0;
}

int LwoGetPolygonCount(LwoObject* obj) { return obj->layer ? obj->layer->npols : 0; }

// Adds up the corners of the current polygon type, counting a point once for each polygon corner
// that uses it.
int LwoGetCornerCount(LwoObject* obj)
{
    LwoLayer* l = obj->layer;
    if (!l) return 0;
    int n = 0;
    for (int i = 0; i < l->npols; i++) n += l->pols[i].npoints;
    return n;
}

// Computes the unit normal from the first corner and its two neighbours, the second and the last
// corner. For (0,0,0), (1,0,0), (0,1,0) the edges are (1,0,0) and (0,1,0) and the result is
// (0,0,1); reversing the corner order flips it.
void LwoFaceNormal(LwoObject* obj, LwoPolygon* p)
{
    p->normal[0] = p->normal[1] = p->normal[2] = 0;
    LwoLayer* l = obj->layer;
    if (!l || p->npoints < 3) return;
    // One corner outside the point list is enough to leave the normal at zero, even if it is not
    // among the three used below.
    for (int i = 0; i < p->npoints; i++)
        if (p->points[i] < 0 || p->points[i] >= l->npoints) return;
    const LwoPoint& a = l->points[p->points[0]];
    const LwoPoint& b = l->points[p->points[1]];
    const LwoPoint& c = l->points[p->points[p->npoints - 1]];
    const double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const double v[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // Edges that are parallel or of zero length give no direction; the zero normal stays and the
    // division is avoided.
    if (len == 0) return;
    for (int k = 0; k < 3; k++) p->normal[k] = n[k] / len;
}

// The points should already be in the layer, because the normal is computed here from their
// coordinates. Returns the new index, or -1 with the error set.
int LwoAddPolygon(LwoObject* obj, int n, const int32_t* points, const char* surface)
{
    LwoLayer* l = obj->layer;
    if (!l || n < 0) {
        LwoSetError(obj, l ? LWO_ERR_PARAM : LWO_ERR_DATABASE);
        return -1;
    }
    // A move of the array invalidates LwoPolygon pointers held by the caller.
    if (!grow_zeroed(l->pols, l->cappols, l->npols + 1, LWO_GROW)) {
        LwoSetError(obj, LWO_ERR_MEMORY);
        return -1;
    }
    LwoPolygon& p = l->pols[l->npols];
    std::memset(&p, 0, sizeof(p));
    // At least one element is requested, since malloc(0) may return null and would look like a
    // lack of memory.
    p.points = static_cast<int32_t*>(std::malloc(size_t(n > 0 ? n : 1) * sizeof(int32_t)));
    if (!p.points) {
        LwoSetError(obj, LWO_ERR_MEMORY);
        return -1;
    }
    if (n) std::memcpy(p.points, points, size_t(n) * sizeof(int32_t));
    p.npoints = n;
    p.index = l->npols;
    p.type = l->ptype;
    p.surf_index = -1;
    p.edge = -1;
    LwoFaceNormal(obj, &p);
    // The polygon must be counted before its surface is set, because LwoSetPolygonSurface finds it
    // through LwoGetPolygon, which rejects indices from npols up.
    int index = l->npols++;
    if (surface) LwoSetPolygonSurface(obj, index, surface);
    return index;
}

LwoPolygon* LwoGetPolygon(LwoObject* obj, int index)
{
    LwoLayer* l = obj->layer;
    if (!l || index < 0 || index >= l->npols) return nullptr;
    return &l->pols[index];
}

int LwoGetPolygonNormal(LwoObject* obj, int index, double* out)
{
    LwoPolygon* p = LwoGetPolygon(obj, index);
    if (!p) return LwoSetError(obj, LWO_ERR_PARAM);
    // Fewer than three corners have no plane. Otherwise a zero normal is taken as not yet computed
    // and is worked out from the points now; a nonzero one is returned as stored.
    if (p->npoints < 3)
        p->normal[0] = p->normal[1] = p->normal[2] = 0;
    else if (p->normal[0] == 0 && p->normal[1] == 0 && p->normal[2] == 0)
        LwoFaceNormal(obj, p);
    std::memcpy(out, p->normal, sizeof(double) * 3);
    return 0;
}

int LwoCountSurfacePolygons(LwoObject* obj, const char* name)
{
    LwoLayer* l = obj->layer;
    if (!l || !name) return 0;
    int n = 0;
    for (int i = 0; i < l->npols; i++)
        if (l->pols[i].surf_name && std::strcmp(l->pols[i].surf_name, name) == 0) n++;
    return n;
}

int LwoSetPolygonSurface(LwoObject* obj, int index, const char* name)
{
    LwoPolygon* p = LwoGetPolygon(obj, index);
    if (!p) return LwoSetError(obj, LWO_ERR_PARAM);
    // The name goes in as a LWO_SURF polygon tag first; the two fields set below are shortcuts to
    // that tag and to the surface list.
    const char* text = LwoSetPolygonTag(obj, index, LWO_SURF, name);
    if (!text) return obj->error ? obj->error : LwoSetError(obj, LWO_ERR_MEMORY);
    p = LwoGetPolygon(obj, index);
    // The text belongs to the tag, so the polygon must not free it. Polygons with the same surface
    // share it, and LwoRenameSurface relies on that to rename them in place.
    p->surf_name = text;
    // This is -1 while no surface of that name exists; LwoUpdateSurfaceIndices fills it in later.
    p->surf_index = LwoFindSurface(obj, name);
    return 0;
}

int LwoSetPolygonPoints(LwoObject* obj, int index, int n, const int32_t* points)
{
    LwoPolygon* p = LwoGetPolygon(obj, index);
    if (!p || n < 0) return LwoSetError(obj, LWO_ERR_PARAM);
    // The array is enlarged when needed but not shrunk. On failure the polygon keeps its old
    // corners, because nothing has been changed yet.
    if (n > p->npoints) {
        void* q = std::realloc(p->points, size_t(n) * sizeof(int32_t));
        if (!q) return LwoSetError(obj, LWO_ERR_MEMORY);
        p->points = static_cast<int32_t*>(q);
    }
    if (n) std::memcpy(p->points, points, size_t(n) * sizeof(int32_t));
    p->npoints = n;
    return 0;
}

// Shared by the normal and colour setters, which pass the field to replace as a pointer to member.
// There must be exactly one index per corner.
static int replace_indices(LwoObject* obj, int index, int n, const int32_t* in, int32_t* LwoPolygon::*field)
{
    LwoPolygon* p = LwoGetPolygon(obj, index);
    if (!p || n != p->npoints) return LwoSetError(obj, LWO_ERR_PARAM);
    auto* a = static_cast<int32_t*>(std::malloc(size_t(n > 0 ? n : 1) * sizeof(int32_t)));
    if (!a) return LwoSetError(obj, LWO_ERR_MEMORY);
    // The copy is made before the old array is freed, so `in` may be that very array, and a failed
    // allocation leaves the polygon unchanged.
    if (n) std::memcpy(a, in, size_t(n) * sizeof(int32_t));
    std::free(p->*field);
    p->*field = a;
    return 0;
}

int LwoSetPolygonNormalIndices(LwoObject* obj, int index, int n, const int32_t* in)
{
    return replace_indices(obj, index, n, in, &LwoPolygon::normals);
}

int LwoSetPolygonColorIndices(LwoObject* obj, int index, int n, const int32_t* in)
{
    return replace_indices(obj, index, n, in, &LwoPolygon::colors);
}

// Overwrites the values in place instead of replacing the array, because uvs may belong to a
// corner map that would be left with a freed pointer. An array must therefore exist already, for
// instance from LwoSelectCornerMap.
int LwoSetPolygonUVIndices(LwoObject* obj, int index, int n, const int32_t* in)
{
    LwoPolygon* p = LwoGetPolygon(obj, index);
    if (!p || !p->uvs || n != p->npoints) return LwoSetError(obj, LWO_ERR_PARAM);
    if (n) std::memcpy(p->uvs, in, size_t(n) * sizeof(int32_t));
    return 0;
}

// Looks up surf_index again from surf_name for the polygons of each type in each layer. It is
// needed after the surface list has been renumbered or a surface added for polygons that already
// name it.
int LwoUpdateSurfaceIndices(LwoObject* obj)
{
    LwoLayer* keep = obj->layer;
    LwoId keep_type = keep ? keep->ptype : LWO_FACE;
    for (LwoLayer* l = obj->first_layer; l; l = l->next) {
        obj->layer = l;
        // The inner loop changes the layer's type, so the type in use is noted here and selected
        // again afterwards.
        LwoId was = l->ptype;
        for (LwoId t = LWO_FACE; t; t = LwoNextPolygonType(obj, t)) {
            LwoSelectPolygonType(obj, t);
            for (int i = 0; i < l->npols; i++)
                l->pols[i].surf_index = l->pols[i].surf_name ? LwoFindSurface(obj, l->pols[i].surf_name) : -1;
        }
        LwoSelectPolygonType(obj, was);
    }
    obj->layer = keep;
    if (keep) LwoSelectPolygonType(obj, keep_type);
    return 0;
}

int32_t* LwoFindCornerMap(LwoObject* obj, int index, int16_t a, int16_t b)
{
    LwoPolygon* p = LwoGetPolygon(obj, index);
    if (!p) return nullptr;
    for (LwoCornerMap* c = p->cmaps; c; c = c->next)
        if (c->a == a && c->b == b) return c->index;
    return nullptr;
}

// Finds or creates the corner map for the pair `a`, `b` and makes its array the polygon's uvs. The
// array stays owned by the map, so the caller must not free it.
int32_t* LwoSelectCornerMap(LwoObject* obj, int index, int16_t a, int16_t b)
{
    LwoPolygon* p = LwoGetPolygon(obj, index);
    if (!p) {
        LwoSetError(obj, LWO_ERR_PARAM);
        return nullptr;
    }
    int32_t* found = LwoFindCornerMap(obj, index, a, b);
    if (!found) {
        auto* c = static_cast<LwoCornerMap*>(std::calloc(1, sizeof(LwoCornerMap)));
        // A new map starts with index 0 at each corner, unlike the -1 used for unset places
        // elsewhere.
        int32_t* arr = static_cast<int32_t*>(std::calloc(size_t(p->npoints > 0 ? p->npoints : 1), sizeof(int32_t)));
        if (!c || !arr) {
            std::free(c);
            std::free(arr);
            LwoSetError(obj, LWO_ERR_MEMORY);
            return nullptr;
        }
        c->a = a;
        c->b = b;
        c->index = arr;
        c->next = p->cmaps;
        p->cmaps = c;
        found = arr;
    }
    // A UV array not kept in a corner map is dropped when a map is selected.
    bool in_map = false;
    // free_polygon applies the same ownership test; the two have to agree, or an array would be
    // freed twice or not at all.
    for (LwoCornerMap* c = p->cmaps; c; c = c->next)
        if (c->index == p->uvs) in_map = true;
    if (!in_map) std::free(p->uvs);
    p->uvs = found;
    return found;
}

// Frees the polygons of the current type only; the lists of the other types in the layer stay.
int LwoFreePolygons(LwoObject* obj)
{
    LwoLayer* l = obj->layer;
    if (!l) return 0;
    for (int i = 0; i < l->npols; i++) free_polygon(&l->pols[i]);
    std::free(l->pols);
    l->pols = nullptr;
    l->npols = l->cappols = 0;
    // Without this the type's slot would still point at the freed array.
    LwoStorePolygonType(obj);
    return 0;
}

// ---------------------------------------------------------------- surfaces

int LwoGetSurfaceCount(LwoObject* obj) { return obj->nsurfaces; }

// Names are compared exactly, with case. LwoAddSurface relies on this to keep one record per name.
LwoSurface* LwoFindSurfaceRecord(LwoObject* obj, const char* name)
{
    if (!name) return nullptr;
    for (LwoSurface* s = obj->first_surface; s; s = s->next)
        if (std::strcmp(s->name, name) == 0) return s;
    return nullptr;
}

const char* LwoAddSurface(LwoObject* obj, const char* name)
{
    if (!name) name = "";
    // An existing surface is returned instead of a second one being made. The pointer leads into
    // the record, so it lives as long as the surface and follows a rename.
    if (LwoSurface* s = LwoFindSurfaceRecord(obj, name)) return s->name;
    auto* s = static_cast<LwoSurface*>(std::calloc(1, sizeof(LwoSurface)));
    if (!s) {
        LwoSetError(obj, LWO_ERR_MEMORY);
        return nullptr;
    }
    s->index = obj->nsurfaces;
    copy_text(s->name, sizeof(s->name), name);
    LwoSurface** tail = &obj->first_surface;
    while (*tail) tail = &(*tail)->next;
    *tail = s;
    obj->nsurfaces++;
    return s->name;
}

int LwoFindSurface(LwoObject* obj, const char* name)
{
    LwoSurface* s = LwoFindSurfaceRecord(obj, name);
    return s ? s->index : -1;
}

// A null name starts the walk. The next position is found by looking the name up again, so a name
// that is not in the list ends it.
const char* LwoNextSurfaceName(LwoObject* obj, const char* name)
{
    if (!name) return obj->first_surface ? obj->first_surface->name : nullptr;
    LwoSurface* s = LwoFindSurfaceRecord(obj, name);
    return s && s->next ? s->next->name : nullptr;
}

LwoSurface* LwoGetSurface(LwoObject* obj, int index)
{
    for (LwoSurface* s = obj->first_surface; s; s = s->next)
        if (s->index == index) return s;
    return nullptr;
}

// Gives null for size 0 as well as for a failed allocation, so callers test `size > 0 && !p` to
// tell the two apart.
static uint8_t* dup_bytes(int size, const uint8_t* bytes)
{
    if (size <= 0) return nullptr;
    auto* p = static_cast<uint8_t*>(std::malloc(size_t(size)));
    if (p && bytes) std::memcpy(p, bytes, size_t(size));
    return p;
}

int LwoSetSurfaceData(LwoObject* obj, const char* name, int size, const uint8_t* bytes)
{
    LwoSurface* s = LwoFindSurfaceRecord(obj, name);
    if (!s || size < 0) return LwoSetError(obj, LWO_ERR_PARAM);
    // The bytes are duplicated before the old data is freed. A failure thus leaves the surface as
    // it was, and the caller may pass the surface's own data.
    uint8_t* p = dup_bytes(size, bytes);
    if (size > 0 && !p) return LwoSetError(obj, LWO_ERR_MEMORY);
    std::free(s->data);
    s->data = p;
    s->size = size;
    return 0;
}

int LwoRenameSurface(LwoObject* obj, int index, const char* name)
{
    LwoSurface* s = LwoGetSurface(obj, index);
    if (!s || !name) return LwoSetError(obj, LWO_ERR_PARAM);
    // Tags come first because they are found by the old name. Changing the text in place renames
    // the surface for the polygons too, since their surf_name points at it.
    for (LwoTag* t = obj->first_tag; t; t = t->next)
        if (t->owner == LWO_SURF && std::strcmp(t->text, s->name) == 0) copy_text(t->text, sizeof(t->text), name);
    copy_text(s->name, sizeof(s->name), name);
    return 0;
}

int LwoFreeSurfaces(LwoObject* obj)
{
    for (LwoSurface* s = obj->first_surface; s;) {
        // The link is read before the record is freed.
        LwoSurface* n = s->next;
        std::free(s->data);
        // Materials are released by their own operation when one is installed.
        if (s->material && obj->m.FreeMaterial)
            reinterpret_cast<int (*)(LwoObject*, LwoSurface*)>(obj->m.FreeMaterial)(obj, s);
        std::free(s);
        s = n;
    }
    obj->first_surface = nullptr;
    obj->nsurfaces = 0;
    return 0;
}

// Sorts by moving the contents between the records while the records stay linked and numbered as
// they were. A LwoSurface pointer held across the call can therefore describe another surface
// afterwards.
int LwoSortSurfaces(LwoObject* obj)
{
    int n = obj->nsurfaces;
    if (n < 2) return 0;
    auto* copies = static_cast<LwoSurface*>(std::malloc(size_t(n) * sizeof(LwoSurface)));
    if (!copies) return LwoSetError(obj, LWO_ERR_MEMORY);
    int i = 0;
    // These are shallow copies: data and material are carried over by pointer, and neither is
    // duplicated or freed here.
    for (LwoSurface* s = obj->first_surface; s && i < n; s = s->next) copies[i++] = *s;
    // Insertion sort keeps equal names in list order.
    for (int a = 1; a < i; a++) {
        LwoSurface key = copies[a];
        int b = a - 1;
        // For names "c", "a" the key "a" is less than "c", so "c" moves up one place and "a" goes
        // to 0. An equal name stops the shift.
        while (b >= 0 && signed_less(key.name, copies[b].name)) {
            copies[b + 1] = copies[b];
            b--;
        }
        copies[b + 1] = key;
    }
    i = 0;
    // index and next are deliberately not copied, so the list order is the sorted order. If "b",
    // "a" had indices 0 and 1, "a" now has 0 and "b" has 1.
    for (LwoSurface* s = obj->first_surface; s && i < n; s = s->next, i++) {
        std::memcpy(s->name, copies[i].name, sizeof(s->name));
        std::memcpy(s->name2, copies[i].name2, sizeof(s->name2));
        s->size = copies[i].size;
        s->data = copies[i].data;
        s->material = copies[i].material;
    }
    std::free(copies);
    // Polygons still hold the old numbers and are matched to the new ones by name.
    return LwoUpdateSurfaceIndices(obj);
}

// ---------------------------------------------------------------- clips

int LwoGetClipCount(LwoObject* obj) { return obj->nclips; }

int LwoNextClipIndex(LwoObject* obj)
{
    // Starting from 0 makes the first index 1, which keeps 0 free for LwoFindClipByPath to mean
    // not found.
    int m = 0;
    for (LwoClipEntry* c = obj->first_clip; c; c = c->next)
        if (c->clip_index > m) m = c->clip_index;
    return m + 1;
}

// Returns the position in the list, which is what LwoGetClip and the setters take; clip_index is a
// separate number chosen by the caller. Duplicate clip indices are not rejected.
int LwoAddClip(LwoObject* obj, int clip_index)
{
    auto* c = static_cast<LwoClipEntry*>(std::calloc(1, sizeof(LwoClipEntry)));
    if (!c) {
        LwoSetError(obj, LWO_ERR_MEMORY);
        return -1;
    }
    c->clip_index = clip_index;
    LwoClipEntry** tail = &obj->first_clip;
    while (*tail) tail = &(*tail)->next;
    *tail = c;
    return obj->nclips++;
}

LwoClipEntry* LwoGetClip(LwoObject* obj, int pos)
{
    if (pos < 0 || pos >= obj->nclips) return nullptr;
    LwoClipEntry* c = obj->first_clip;
    for (int i = 0; c && i < pos; i++) c = c->next;
    return c;
}

int LwoSetClipData(LwoObject* obj, int pos, int size, const uint8_t* bytes)
{
    LwoClipEntry* c = LwoGetClip(obj, pos);
    if (!c || size < 0) return LwoSetError(obj, LWO_ERR_PARAM);
    uint8_t* p = dup_bytes(size, bytes);
    if (size > 0 && !p) return LwoSetError(obj, LWO_ERR_MEMORY);
    // The old data is released once the new copy exists, so an error leaves the clip unchanged.
    std::free(c->data);
    c->data = p;
    c->size = size;
    return 0;
}

// Translates a clip_index to a list position, or -1. With duplicates the first one is returned.
int LwoFindClipPosition(LwoObject* obj, int clip_index)
{
    int i = 0;
    for (LwoClipEntry* c = obj->first_clip; c; c = c->next, i++)
        if (c->clip_index == clip_index) return i;
    return -1;
}

int LwoSetClipPath(LwoObject* obj, int pos, const char* path)
{
    LwoClipEntry* c = LwoGetClip(obj, pos);
    if (!c) return LwoSetError(obj, LWO_ERR_PARAM);
    copy_text(c->path, sizeof(c->path), path);
    return 0;
}

// Ignores case and returns the clip_index rather than the position, or 0 when no clip has this
// path.
int LwoFindClipByPath(LwoObject* obj, const char* path)
{
    for (LwoClipEntry* c = obj->first_clip; c; c = c->next)
        if (strcasecmp(c->path, path) == 0) return c->clip_index;
    return 0;
}

int LwoFreeClips(LwoObject* obj)
{
    for (LwoClipEntry* c = obj->first_clip; c;) {
        LwoClipEntry* n = c->next;
        std::free(c->data);
        std::free(c);
        c = n;
    }
    obj->first_clip = nullptr;
    obj->nclips = 0;
    return 0;
}

// ---------------------------------------------------------------- envelopes

int LwoGetEnvelopeCount(LwoObject* obj) { return obj->nenvelopes; }

// As with clips, the result is the list position for LwoGetEnvelope, while env_index is the
// caller's own number.
int LwoAddEnvelope(LwoObject* obj, int env_index)
{
    auto* e = static_cast<LwoEnvelope*>(std::calloc(1, sizeof(LwoEnvelope)));
    if (!e) {
        LwoSetError(obj, LWO_ERR_MEMORY);
        return -1;
    }
    e->env_index = env_index;
    LwoEnvelope** tail = &obj->first_envelope;
    while (*tail) tail = &(*tail)->next;
    *tail = e;
    return obj->nenvelopes++;
}

// The position is checked against the count and then reached by walking the list, so the cost
// grows with the position.
LwoEnvelope* LwoGetEnvelope(LwoObject* obj, int pos)
{
    if (pos < 0 || pos >= obj->nenvelopes) return nullptr;
    LwoEnvelope* e = obj->first_envelope;
    for (int i = 0; e && i < pos; i++) e = e->next;
    return e;
}

int LwoSetEnvelopeData(LwoObject* obj, int pos, int size, const uint8_t* bytes)
{
    LwoEnvelope* e = LwoGetEnvelope(obj, pos);
    if (!e || size < 0) return LwoSetError(obj, LWO_ERR_PARAM);
    uint8_t* p = dup_bytes(size, bytes);
    if (size > 0 && !p) return LwoSetError(obj, LWO_ERR_MEMORY);
    std::free(e->data);
    e->data = p;
    e->size = size;
    return 0;
}

int LwoFreeEnvelopes(LwoObject* obj)
{
    for (LwoEnvelope* e = obj->first_envelope; e;) {
        LwoEnvelope* n = e->next;
        std::free(e->data);
        std::free(e);
        e = n;
    }
    obj->first_envelope = nullptr;
    obj->nenvelopes = 0;
    return 0;
}

// ---------------------------------------------------------------- vertex maps

int LwoCountVmaps(LwoObject* obj, LwoId type)
{
    LwoLayer* l = obj->layer;
    if (!l) return 0;
    int n = 0;
    for (int i = 0; i < l->nvmaps; i++)
        if (!type || l->vmaps[i].type == type) n++;
    return n;
}

// Pass null to start and the last result to go on; type 0 accepts each map. The walk continues
// from v->index, so `v` must belong to the current layer.
LwoVmap* LwoNextVmap(LwoObject* obj, LwoVmap* v, LwoId type)
{
    LwoLayer* l = obj->layer;
    if (!l) return nullptr;
    for (int i = v ? v->index + 1 : 0; i < l->nvmaps; i++)
        if (!type || l->vmaps[i].type == type) return &l->vmaps[i];
    return nullptr;
}

int LwoAddVmap(LwoObject* obj, LwoId type, const char* name, int dim)
{
    LwoLayer* l = obj->layer;
    if (!l || dim < 0) {
        LwoSetError(obj, l ? LWO_ERR_PARAM : LWO_ERR_DATABASE);
        return -1;
    }
    // The maps lie in one array that may move here, so LwoVmap pointers have to be fetched again
    // after an add.
    if (!grow_zeroed(l->vmaps, l->capvmaps, l->nvmaps + 1, LWO_GROW_VMAP)) {
        LwoSetError(obj, LWO_ERR_MEMORY);
        return -1;
    }
    LwoVmap& v = l->vmaps[l->nvmaps];
    // The slot may still hold the bytes of a record that remove_records shifted down, including
    // pointers now owned by that record, so it is cleared before use.
    std::memset(&v, 0, sizeof(v));
    v.index = l->nvmaps;
    v.type = type;
    copy_text(v.name, sizeof(v.name), name);
    v.dim = dim;
    return l->nvmaps++;
}

// Sets the value of one point. map leads from point to entry, points leads back, and values holds
// dim floats per entry in the same order. A point that already has an entry is overwritten.
int LwoSetVmapValue(LwoObject* obj, LwoVmap* v, int point, const float* values)
{
    if (!v || point < 0) return LwoSetError(obj, LWO_ERR_PARAM);
    if (!grow_map(v->map, v->map_size, point)) return LwoSetError(obj, LWO_ERR_MEMORY);
    int e = v->map[point];
    if (e < 0) {
        // The new capacity is kept in a local until both arrays have grown. If the second one
        // fails, v->capacity still describes a size that both arrays have.
        int cap = v->capacity;
        if (!grow_zeroed(v->points, cap, v->count + 1, LWO_GROW)) return LwoSetError(obj, LWO_ERR_MEMORY);
        if (v->dim > 0) {
            // The values array is measured in floats and grows in step with the points: with dim
            // 2, room for 10 entries means 20 floats.
            int vcap = v->capacity * v->dim;
            if (!grow_zeroed(v->values, vcap, cap * v->dim, LWO_GROW * v->dim)) return LwoSetError(obj, LWO_ERR_MEMORY);
        }
        v->capacity = cap;
        e = v->count++;
        v->points[e] = point;
        v->map[point] = e;
    }
    // With dim 0 the entry merely records that the point is in the map, and `values` is not read.
    // With dim 3, entry 2 starts at float 6.
    if (v->dim > 0) std::memcpy(v->values + size_t(e) * v->dim, values, size_t(v->dim) * sizeof(float));
    return 0;
}

LwoVmap* LwoFindVmap(LwoObject* obj, LwoId type, const char* name)
{
    LwoLayer* l = obj->layer;
    if (!l) return nullptr;
    for (int i = 0; i < l->nvmaps; i++)
        if (l->vmaps[i].type == type && std::strcmp(l->vmaps[i].name, name) == 0) return &l->vmaps[i];
    return nullptr;
}

// Returns a pointer into the values array, which a later LwoSetVmapValue on the same map may move.
float* LwoGetVmapValue(LwoObject*, LwoVmap* v, int point)
{
    if (!v || point < 0 || point >= v->map_size || v->map[point] < 0) return nullptr;
    return v->values + size_t(v->map[point]) * v->dim;
}

// Removes from an array list every record for which `drop` holds, renumbering the rest.
template <typename T, typename Drop, typename Free>
static void remove_records(T* array, int32_t& count, Drop drop, Free free_rec)
{
    int w = 0;
    for (int r = 0; r < count; r++) {
        // The test sees the record's old index, because renumbering touches positions that have
        // already been read. That lets callers drop a record by `index == pos`.
        if (drop(array[r])) {
            free_rec(&array[r]);
            continue;
        }
        // Kept records move down with their pointers. Dropping record 1 of 0, 1, 2 puts the old 2
        // at place 1 with index 1; the leftover copy lies beyond count and is not freed.
        if (w != r) array[w] = array[r];
        array[w].index = w;
        w++;
    }
    count = w;
}

int LwoRemoveVmads(LwoObject* obj, LwoId type)
{
    LwoLayer* l = obj->layer;
    if (!l) return 0;
    remove_records(l->vmads, l->nvmads, [&](const LwoVmad& v) { return !type || v.type == type; }, free_vmad);
    return 0;
}

// Takes the per-polygon maps of the same type along, so that none remains without its vertex map.
// Type 0 removes both kinds completely.
int LwoRemoveVmaps(LwoObject* obj, LwoId type)
{
    LwoLayer* l = obj->layer;
    if (!l) return 0;
    LwoRemoveVmads(obj, type);
    remove_records(l->vmaps, l->nvmaps, [&](const LwoVmap& v) { return !type || v.type == type; }, free_vmap);
    return 0;
}

int LwoRemoveVmad(LwoObject* obj, int pos)
{
    LwoLayer* l = obj->layer;
    if (!l || pos < 0 || pos >= l->nvmads) return LwoSetError(obj, LWO_ERR_PARAM);
    remove_records(l->vmads, l->nvmads, [&](const LwoVmad& v) { return v.index == pos; }, free_vmad);
    return 0;
}

int LwoRemoveVmap(LwoObject* obj, int pos)
{
    LwoLayer* l = obj->layer;
    if (!l || pos < 0 || pos >= l->nvmaps) return LwoSetError(obj, LWO_ERR_PARAM);
    // The matching VMAD is found by type and name, which have to be read while this record still
    // exists.
    LwoVmap& v = l->vmaps[pos];
    if (LwoVmad* d = LwoFindVmad(obj, v.type, v.name)) LwoRemoveVmad(obj, d->index);
    remove_records(l->vmaps, l->nvmaps, [&](const LwoVmap& m) { return m.index == pos; }, free_vmap);
    return 0;
}

// Removes the values but keeps the record, its name and its position.
int LwoClearVmad(LwoObject* obj, int pos)
{
    LwoLayer* l = obj->layer;
    if (!l || pos < 0 || pos >= l->nvmads) return LwoSetError(obj, LWO_ERR_PARAM);
    clear_vmad_entries(&l->vmads[pos]);
    return 0;
}

int LwoClearVmap(LwoObject* obj, int pos)
{
    LwoLayer* l = obj->layer;
    if (!l || pos < 0 || pos >= l->nvmaps) return LwoSetError(obj, LWO_ERR_PARAM);
    LwoVmap& v = l->vmaps[pos];
    // The arrays and the capacity stay for reuse. Resetting map is what makes the points count as
    // absent.
    v.count = 0;
    for (int i = 0; i < v.map_size; i++) v.map[i] = -1;
    if (LwoVmad* d = LwoFindVmad(obj, v.type, v.name)) clear_vmad_entries(d);
    return 0;
}

int LwoRenameVmap(LwoObject* obj, int pos, const char* name)
{
    LwoLayer* l = obj->layer;
    if (!l || pos < 0 || pos >= l->nvmaps || !name) return LwoSetError(obj, LWO_ERR_PARAM);
    LwoVmap& v = l->vmaps[pos];
    // The VMAD is looked up by the old name, so it has to be renamed before the vertex map is. The
    // shared name is the link between the two.
    if (LwoVmad* d = LwoFindVmad(obj, v.type, v.name)) copy_text(d->name, sizeof(d->name), name);
    copy_text(v.name, sizeof(v.name), name);
    return 0;
}

int LwoCountVmads(LwoObject* obj, LwoId type)
{
    LwoLayer* l = obj->layer;
    if (!l) return 0;
    int n = 0;
    for (int i = 0; i < l->nvmads; i++)
        if (!type || l->vmads[i].type == type) n++;
    return n;
}

LwoVmad* LwoNextVmad(LwoObject* obj, LwoVmad* v, LwoId type)
{
    LwoLayer* l = obj->layer;
    if (!l) return nullptr;
    for (int i = v ? v->index + 1 : 0; i < l->nvmads; i++)
        if (!type || l->vmads[i].type == type) return &l->vmads[i];
    return nullptr;
}

int LwoAddVmad(LwoObject* obj, LwoId type, const char* name, int dim)
{
    LwoLayer* l = obj->layer;
    if (!l || dim < 0) {
        LwoSetError(obj, l ? LWO_ERR_PARAM : LWO_ERR_DATABASE);
        return -1;
    }
    // As with vertex maps, an add may move the array and make LwoVmad pointers stale.
    if (!grow_zeroed(l->vmads, l->capvmads, l->nvmads + 1, LWO_GROW_VMAP)) {
        LwoSetError(obj, LWO_ERR_MEMORY);
        return -1;
    }
    LwoVmad& v = l->vmads[l->nvmads];
    std::memset(&v, 0, sizeof(v));
    v.index = l->nvmads;
    v.type = type;
    // Polygon indices are per type, so the record notes the type that was current when it was
    // made.
    v.poly_type = l->ptype;
    copy_text(v.name, sizeof(v.name), name);
    v.dim = dim;
    return l->nvmads++;
}

// Sets the value a point has within one polygon. map leads from the point to its entry, and the
// entry holds a linked list with one node per polygon.
int LwoSetVmadValue(LwoObject* obj, LwoVmad* v, int point, int poly, const float* values)
{
    if (!v || point < 0 || poly < 0) return LwoSetError(obj, LWO_ERR_PARAM);
    if (!grow_map(v->map, v->map_size, point)) return LwoSetError(obj, LWO_ERR_MEMORY);
    int e = v->map[point];
    if (e < 0) {
        if (!grow_zeroed(v->entries, v->capacity, v->count + 1, LWO_GROW)) return LwoSetError(obj, LWO_ERR_MEMORY);
        e = v->count++;
        v->entries[e].point = point;
        // A slot reused after clear_vmad_entries still holds a pointer to freed nodes, and this
        // reset discards it.
        v->entries[e].nodes = nullptr;
        v->map[point] = e;
    }
    // `link` ends at the node of this polygon or at the null link where a new node belongs, so the
    // append needs no special case for an empty list.
    LwoVmadNode** link = &v->entries[e].nodes;
    while (*link && (*link)->poly != poly) link = &(*link)->next;
    if (!*link) {
        auto* n = static_cast<LwoVmadNode*>(std::calloc(1, sizeof(LwoVmadNode)));
        // At least one float is allocated even when dim is 0, so a null result can only mean a
        // lack of memory.
        float* vals = static_cast<float*>(std::calloc(size_t(v->dim > 0 ? v->dim : 1), sizeof(float)));
        if (!n || !vals) {
            std::free(n);
            std::free(vals);
            return LwoSetError(obj, LWO_ERR_MEMORY);
        }
        n->poly = poly;
        n->values = vals;
        *link = n;
    }
    if (v->dim > 0) std::memcpy((*link)->values, values, size_t(v->dim) * sizeof(float));
    return 0;
}

LwoVmad* LwoFindVmad(LwoObject* obj, LwoId type, const char* name)
{
    LwoLayer* l = obj->layer;
    if (!l) return nullptr;
    for (int i = 0; i < l->nvmads; i++)
        if (l->vmads[i].type == type && std::strcmp(l->vmads[i].name, name) == 0) return &l->vmads[i];
    return nullptr;
}

// Null means that the point has no value of its own in this polygon. Otherwise the pointer leads
// to the node's dim floats.
float* LwoGetVmadValue(LwoObject*, LwoVmad* v, int point, int poly)
{
    if (!v || point < 0 || point >= v->map_size || v->map[point] < 0) return nullptr;
    for (LwoVmadNode* n = v->entries[v->map[point]].nodes; n; n = n->next)
        if (n->poly == poly) return n->values;
    return nullptr;
}

// ---------------------------------------------------------------- polygon tags

int LwoCountPtags(LwoObject* obj, LwoId type)
{
    LwoLayer* l = obj->layer;
    if (!l) return 0;
    int n = 0;
    for (int i = 0; i < l->nptags; i++)
        if (!type || l->ptags[i].type == type) n++;
    return n;
}

// Walks the PTAG records of the current polygon type, since the working ptags change with
// LwoSelectPolygonType. Null starts the walk and type 0 accepts each record.
LwoPtag* LwoNextPtag(LwoObject* obj, LwoPtag* t, LwoId type)
{
    LwoLayer* l = obj->layer;
    if (!l) return nullptr;
    for (int i = t ? t->index + 1 : 0; i < l->nptags; i++)
        if (!type || l->ptags[i].type == type) return &l->ptags[i];
    return nullptr;
}

// Does not check whether a record of this type exists; LwoSetPolygonTag looks for one first.
int LwoAddPtag(LwoObject* obj, LwoId type)
{
    LwoLayer* l = obj->layer;
    if (!l) {
        LwoSetError(obj, LWO_ERR_DATABASE);
        return -1;
    }
    if (!grow_zeroed(l->ptags, l->capptags, l->nptags + 1, LWO_GROW_VMAP)) {
        LwoSetError(obj, LWO_ERR_MEMORY);
        return -1;
    }
    LwoPtag& t = l->ptags[l->nptags];
    // Clears what a record shifted by remove_records may have left in this slot.
    std::memset(&t, 0, sizeof(t));
    t.index = l->nptags;
    t.type = type;
    LwoStorePolygonType(obj);
    return l->nptags++;
}

LwoPtag* LwoGetPtag(LwoObject* obj, int pos)
{
    LwoLayer* l = obj->layer;
    if (!l || pos < 0 || pos >= l->nptags) return nullptr;
    return &l->ptags[pos];
}

// Sets (or appends) the entry of `poly` in a PTAG record; the arrays grow to cover the polygon.
int LwoPtagSetEntry(LwoObject* obj, LwoPtag* t, int poly, int tag)
{
    if (poly < 0) return LwoSetError(obj, LWO_ERR_PARAM);
    // The polygon already has an entry, so its tag is replaced and count stays the same.
    if (poly < t->capacity && t->map[poly] >= 0) {
        t->tags[t->map[poly]] = tag;
        return 0;
    }
    // One capacity serves three arrays: map is indexed by polygon, polys and tags by entry. With
    // poly 5 and count 2 the larger need is 6, from the map.
    int need = poly + 1 > t->count + 1 ? poly + 1 : t->count + 1;
    if (need > t->capacity) {
        int ncap = need + LWO_GROW;
        auto* polys = static_cast<int32_t*>(std::realloc(t->polys, size_t(ncap) * sizeof(int32_t)));
        // Each result is stored at once because realloc has already released the old block. If a
        // later one fails, the pointers stay valid and capacity keeps its old, smaller value.
        if (polys) t->polys = polys;
        auto* tags = static_cast<int32_t*>(std::realloc(t->tags, size_t(ncap) * sizeof(int32_t)));
        if (tags) t->tags = tags;
        auto* map = static_cast<int32_t*>(std::realloc(t->map, size_t(ncap) * sizeof(int32_t)));
        if (map) t->map = map;
        if (!polys || !tags || !map) return LwoSetError(obj, LWO_ERR_MEMORY);
        // New places must read as having no entry, and 0 would point to the first one.
        for (int i = t->capacity; i < ncap; i++) t->map[i] = -1;
        t->capacity = ncap;
    }
    t->polys[t->count] = poly;
    t->tags[t->count] = tag;
    t->map[poly] = t->count;
    t->count++;
    return 0;
}

// Gives a polygon a text tag of the given type, creating the PTAG record and the tag where needed.
// Returns the stored text, which belongs to the tag list, or null on failure.
const char* LwoSetPolygonTag(LwoObject* obj, int poly, LwoId type, const char* text)
{
    LwoLayer* l = obj->layer;
    if (!l || poly < 0 || poly >= l->npols) {
        LwoSetError(obj, LWO_ERR_PARAM);
        return nullptr;
    }
    // The first record of this type is used, so polygons tagged through here share one record per
    // type.
    LwoPtag* t = LwoNextPtag(obj, nullptr, type);
    if (!t) {
        int pos = LwoAddPtag(obj, type);
        if (pos < 0) return nullptr;
        t = &l->ptags[pos];
    }
    int tag = LwoAddTag(obj, text, type);
    if (tag < 0) return nullptr;
    if (LwoPtagSetEntry(obj, t, poly, tag)) return nullptr;
    return LwoGetTag(obj, tag)->text;
}

// Searches after `t`, or from the start when it is null, so calling again with the last result
// finds further records holding this polygon.
LwoPtag* LwoFindPolygonPtag(LwoObject* obj, LwoPtag* t, int poly, LwoId type)
{
    for (t = LwoNextPtag(obj, t, type); t; t = LwoNextPtag(obj, t, type))
        if (poly >= 0 && poly < t->capacity && t->map[poly] >= 0) return t;
    return nullptr;
}

LwoTag* LwoGetPolygonTag(LwoObject* obj, LwoPtag* t, int poly)
{
    // capacity is the length of map, so it is the bound for poly here, not count.
    if (!t || poly < 0 || poly >= t->capacity || t->map[poly] < 0) return nullptr;
    return LwoGetTag(obj, t->tags[t->map[poly]]);
}

int LwoCopyPolygonTags(LwoObject* obj, int from, int to)
{
    LwoLayer* l = obj->layer;
    if (!l || from < 0 || to < 0) return LwoSetError(obj, LWO_ERR_PARAM);
    for (int i = 0; i < l->nptags; i++) {
        LwoPtag* t = &l->ptags[i];
        // The tag number is passed by value, so it does not matter if the call moves the arrays.
        // Where `from` has no tag, `to` keeps the one it had.
        if (from < t->capacity && t->map[from] >= 0)
            if (int e = LwoPtagSetEntry(obj, t, to, t->tags[t->map[from]])) return e;
    }
    return 0;
}

int LwoRemovePtags(LwoObject* obj, LwoId type)
{
    LwoLayer* l = obj->layer;
    if (!l) return 0;
    remove_records(l->ptags, l->nptags, [&](const LwoPtag& t) { return !type || t.type == type; }, free_ptag);
    // Writes the reduced count to the type's slot, which would otherwise still cover records that
    // have been freed.
    LwoStorePolygonType(obj);
    return 0;
}

// Records after `pos` move down by one, so positions and LwoPtag pointers beyond it change.
int LwoRemovePtag(LwoObject* obj, int pos)
{
    LwoLayer* l = obj->layer;
    if (!l || pos < 0 || pos >= l->nptags) return LwoSetError(obj, LWO_ERR_PARAM);
    remove_records(l->ptags, l->nptags, [&](const LwoPtag& t) { return t.index == pos; }, free_ptag);
    LwoStorePolygonType(obj);
    return 0;
}

// ---------------------------------------------------------------- adjacency

int LwoAllocPointBlocks(LwoObject* obj, int size)
{
    LwoLayer* l = obj->layer;
    if (!l || l->npoints == 0) return LwoSetError(obj, LWO_ERR_DATABASE);
    if (size <= 0) return LwoSetError(obj, LWO_ERR_PARAM);
    // One block array exists per layer, so a new request replaces the previous one.
    LwoFreePointBlocks(obj);
    auto* b = static_cast<char*>(std::calloc(size_t(l->npoints), size_t(size)));
    if (!b) return LwoSetError(obj, LWO_ERR_MEMORY);
    l->point_blocks = b;
    // The blocks are slices of a single allocation: with size 16, point 3 gets byte offset 48.
    // They must not be freed one by one.
    for (int i = 0; i < l->npoints; i++) l->points[i].user = b + size_t(i) * size_t(size);
    return 0;
}

int LwoAllocPolygonBlocks(LwoObject* obj, int size)
{
    LwoLayer* l = obj->layer;
    if (!l || l->npols == 0) return LwoSetError(obj, LWO_ERR_DATABASE);
    if (size <= 0) return LwoSetError(obj, LWO_ERR_PARAM);
    LwoFreePolygonBlocks(obj);
    auto* b = static_cast<char*>(std::calloc(size_t(l->npols), size_t(size)));
    if (!b) return LwoSetError(obj, LWO_ERR_MEMORY);
    l->polygon_blocks = b;
    // Only polygons of the current type receive a block.
    for (int i = 0; i < l->npols; i++) l->pols[i].user = b + size_t(i) * size_t(size);
    return 0;
}

// Normals have no pointer of their own: block i belongs to normal i.
int LwoAllocNormalBlocks(LwoObject* obj, int size)
{
    LwoLayer* l = obj->layer;
    if (!l || l->nnormals == 0) return LwoSetError(obj, LWO_ERR_DATABASE);
    if (size <= 0) return LwoSetError(obj, LWO_ERR_PARAM);
    LwoFreeNormalBlocks(obj);
    l->normal_blocks = std::calloc(size_t(l->nnormals), size_t(size));
    if (!l->normal_blocks) return LwoSetError(obj, LWO_ERR_MEMORY);
    return 0;
}

// Frees the block array and clears the points' pointers into it. Arrays that the blocks themselves
// point to are not followed; for use lists LwoUnlinkPointPolygons does that first.
int LwoFreePointBlocks(LwoObject* obj)
{
    LwoLayer* l = obj->layer;
    if (!l) return 0;
    for (int i = 0; i < l->npoints; i++) l->points[i].user = nullptr;
    std::free(l->point_blocks);
    l->point_blocks = nullptr;
    // Bit 1 of `more` says that the blocks are use lists. With the blocks gone it must go too, or
    // a later plain block would be read as an LwoUseList.
    l->more &= ~1;
    return 0;
}

int LwoFreePolygonBlocks(LwoObject* obj)
{
    LwoLayer* l = obj->layer;
    if (!l) return 0;
    if (l->polygon_blocks)
        for (int i = 0; i < l->npols; i++) l->pols[i].user = nullptr;
    std::free(l->polygon_blocks);
    l->polygon_blocks = nullptr;
    return 0;
}

int LwoFreeNormalBlocks(LwoObject* obj)
{
    LwoLayer* l = obj->layer;
    if (!l) return 0;
    std::free(l->normal_blocks);
    l->normal_blocks = nullptr;
    // Bit 2 plays the same part for the normal blocks.
    l->more &= ~2;
    return 0;
}

static int use_add(LwoUseList* u, int poly, int corner)
{
    // A zeroed list has count and capacity 0 and null arrays, so the first add allocates room for
    // 8 uses; the ninth makes it 16.
    if (u->count == u->capacity) {
        int ncap = u->capacity + 8;
        auto* p = static_cast<int32_t*>(std::realloc(u->polys, size_t(ncap) * sizeof(int32_t)));
        if (!p) return LWO_ERR_MEMORY;
        u->polys = p;
        auto* c = static_cast<int32_t*>(std::realloc(u->corners, size_t(ncap) * sizeof(int32_t)));
        if (!c) return LWO_ERR_MEMORY;
        u->corners = c;
        // The capacity is raised only after both arrays have grown, so it holds for each of them.
        u->capacity = ncap;
    }
    u->polys[u->count] = poly;
    u->corners[u->count] = corner;
    u->count++;
    return 0;
}

static void use_free_all(LwoUseList* lists, int n)
{
    for (int i = 0; i < n; i++) {
        std::free(lists[i].polys);
        std::free(lists[i].corners);
    }
}

int LwoLinkPointPolygons(LwoObject* obj)
{
    LwoLayer* l = obj->layer;
    if (!l || l->npoints == 0) return LwoSetError(obj, LWO_ERR_DATABASE);
    // Existing lists are released here because LwoAllocPointBlocks would free the block array
    // without the polys and corners arrays hanging from it.
    LwoUnlinkPointPolygons(obj);
    if (int e = LwoAllocPointBlocks(obj, sizeof(LwoUseList))) return e;
    auto* lists = static_cast<LwoUseList*>(l->point_blocks);
    // The bit is set before filling, so if memory runs out halfway, LwoUnlinkPointPolygons still
    // frees what was added. The lists are sized by npoints and unlinking walks npoints of them, so
    // the count must not change in between.
    l->more |= 1;
    for (int p = 0; p < l->npols; p++)
        for (int c = 0; c < l->pols[p].npoints; c++) {
            int pt = l->pols[p].points[c];
            // A corner outside the point list has no use list and is passed over. A polygon that
            // uses a point at two corners is entered twice, once per corner.
            if (pt < 0 || pt >= l->npoints) continue;
            if (use_add(&lists[pt], p, c)) return LwoSetError(obj, LWO_ERR_MEMORY);
        }
    return 0;
}

int LwoLinkNormalPolygons(LwoObject* obj)
{
    LwoLayer* l = obj->layer;
    if (!l || l->nnormals == 0) return LwoSetError(obj, LWO_ERR_DATABASE);
    LwoUnlinkNormalPolygons(obj);
    if (int e = LwoAllocNormalBlocks(obj, sizeof(LwoUseList))) return e;
    auto* lists = static_cast<LwoUseList*>(l->normal_blocks);
    l->more |= 2;
    for (int p = 0; p < l->npols; p++) {
        // Normal indices are optional per polygon; one without them adds no uses.
        if (!l->pols[p].normals) continue;
        for (int c = 0; c < l->pols[p].npoints; c++) {
            int n = l->pols[p].normals[c];
            if (n < 0 || n >= l->nnormals) continue;
            if (use_add(&lists[n], p, c)) return LwoSetError(obj, LWO_ERR_MEMORY);
        }
    }
    return 0;
}

int LwoUnlinkPointPolygons(LwoObject* obj)
{
    LwoLayer* l = obj->layer;
    if (!l || !l->point_blocks) return 0;
    // Without the bit the blocks hold a caller's own data, and reading them as lists would free
    // arbitrary pointers.
    if (l->more & 1) use_free_all(static_cast<LwoUseList*>(l->point_blocks), l->npoints);
    return LwoFreePointBlocks(obj);
}

int LwoUnlinkNormalPolygons(LwoObject* obj)
{
    LwoLayer* l = obj->layer;
    if (!l || !l->normal_blocks) return 0;
    // The inner arrays go first, since they can be reached only through the blocks that the next
    // call frees.
    if (l->more & 2) use_free_all(static_cast<LwoUseList*>(l->normal_blocks), l->nnormals);
    return LwoFreeNormalBlocks(obj);
}
