// The object record: creation, loading with its passes, cloning, errors, paths, object-wide edits.
#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "lwobject/lwo.h"
#include "lwobject/lwo_geom.h"
#include "lwobject/memcon.h"

namespace {

const char* const kErrorText[] = {
    "no error",          "memory error",         "file open error",       "disk full",
    "unknown type",      "file read error",      "file write error",      "bad file format",
    "function param error", "object database error", "tim file open failed", "bad polygon data",
    "bad number of point",  "uv texture not found",
};

void fill_methods(LwoMethods& m)
{
    m.AddLayer = LwoAddLayer;
    m.NextLayer = LwoNextLayer;
    m.LastLayer = LwoLastLayer;
    m.GetLayerCount = LwoGetLayerCount;
    m.SelectLayer = LwoSelectLayer;
    m.GetLayer = LwoGetLayer;
    m.GetPivot = LwoGetPivot;
    m.SetPivot = LwoSetPivot;
    m.GetParentName = LwoGetParentName;
    m.SetParentByName = LwoSetParentByName;
    m.ComputeBoundingBox = LwoComputeBoundingBox;
    m.GetBoundingBox = LwoGetBoundingBox;
    m.SelectPolygonType = LwoSelectPolygonType;
    m.StorePolygonType = LwoStorePolygonType;
    m.NextPolygonType = LwoNextPolygonType;
    m.FreeLayers = LwoFreeLayers;
    m.GetTagCount = LwoGetTagCount;
    m.AddTag = LwoAddTag;
    m.GetTag = LwoGetTag;
    m.FindTag = LwoFindTag;
    m.FreeTags = LwoFreeTags;
    m.GetPointCount = LwoGetPointCount;
    m.AddPoint = LwoAddPoint;
    m.GetPoint = LwoGetPoint;
    m.FreePoints = LwoFreePoints;
    m.GetPolygonCount = LwoGetPolygonCount;
    m.GetCornerCount = LwoGetCornerCount;
    m.AddPolygon = LwoAddPolygon;
    m.GetPolygon = LwoGetPolygon;
    m.GetPolygonNormal = LwoGetPolygonNormal;
    m.CountSurfacePolygons = LwoCountSurfacePolygons;
    m.SetPolygonSurface = LwoSetPolygonSurface;
    m.SetPolygonPoints = LwoSetPolygonPoints;
    m.SetPolygonNormalIndices = LwoSetPolygonNormalIndices;
    m.SetPolygonUVIndices = LwoSetPolygonUVIndices;
    m.SetPolygonColorIndices = LwoSetPolygonColorIndices;
    m.UpdateSurfaceIndices = LwoUpdateSurfaceIndices;
    m.SelectCornerMap = LwoSelectCornerMap;
    m.FindCornerMap = LwoFindCornerMap;
    m.FreePolygons = LwoFreePolygons;
    m.GetSurfaceCount = LwoGetSurfaceCount;
    m.AddSurface = LwoAddSurface;
    m.FindSurface = LwoFindSurface;
    m.NextSurfaceName = LwoNextSurfaceName;
    m.GetSurface = LwoGetSurface;
    m.SetSurfaceData = LwoSetSurfaceData;
    m.RenameSurface = LwoRenameSurface;
    m.FreeSurfaces = LwoFreeSurfaces;
    m.GetClipCount = LwoGetClipCount;
    m.NextClipIndex = LwoNextClipIndex;
    m.AddClip = LwoAddClip;
    m.SetClipData = LwoSetClipData;
    m.GetClip = LwoGetClip;
    m.FindClipPosition = LwoFindClipPosition;
    m.SetClipPath = LwoSetClipPath;
    m.FindClipByPath = LwoFindClipByPath;
    m.FreeClips = LwoFreeClips;
    m.GetEnvelopeCount = LwoGetEnvelopeCount;
    m.AddEnvelope = LwoAddEnvelope;
    m.SetEnvelopeData = LwoSetEnvelopeData;
    m.GetEnvelope = LwoGetEnvelope;
    m.FreeEnvelopes = LwoFreeEnvelopes;
    m.CountVmaps = LwoCountVmaps;
    m.NextVmap = LwoNextVmap;
    m.AddVmap = LwoAddVmap;
    m.SetVmapValue = LwoSetVmapValue;
    m.FindVmap = LwoFindVmap;
    m.GetVmapValue = LwoGetVmapValue;
    m.RemoveVmaps = LwoRemoveVmaps;
    m.RemoveVmap = LwoRemoveVmap;
    m.ClearVmap = LwoClearVmap;
    m.RenameVmap = LwoRenameVmap;
    m.CountVmads = LwoCountVmads;
    m.NextVmad = LwoNextVmad;
    m.AddVmad = LwoAddVmad;
    m.SetVmadValue = LwoSetVmadValue;
    m.FindVmad = LwoFindVmad;
    m.GetVmadValue = LwoGetVmadValue;
    m.RemoveVmads = LwoRemoveVmads;
    m.RemoveVmad = LwoRemoveVmad;
    m.ClearVmad = LwoClearVmad;
    m.CountPtags = LwoCountPtags;
    m.NextPtag = LwoNextPtag;
    m.AddPtag = LwoAddPtag;
    m.SetPolygonTag = LwoSetPolygonTag;
    m.GetPtag = LwoGetPtag;
    m.FindPolygonPtag = LwoFindPolygonPtag;
    m.GetPolygonTag = LwoGetPolygonTag;
    m.RemovePtags = LwoRemovePtags;
    m.CopyPolygonTags = LwoCopyPolygonTags;
    m.RemovePtag = LwoRemovePtag;
    m.AllocPolygonBlocks = LwoAllocPolygonBlocks;
    m.AllocPointBlocks = LwoAllocPointBlocks;
    m.AllocNormalBlocks = LwoAllocNormalBlocks;
    m.FreePolygonBlocks = LwoFreePolygonBlocks;
    m.FreePointBlocks = LwoFreePointBlocks;
    m.FreeNormalBlocks = LwoFreeNormalBlocks;
    m.LinkPointPolygons = LwoLinkPointPolygons;
    m.LinkNormalPolygons = LwoLinkNormalPolygons;
    m.UnlinkPointPolygons = LwoUnlinkPointPolygons;
    m.UnlinkNormalPolygons = LwoUnlinkNormalPolygons;
    m.Translate = LwoTranslate;
    m.Scale = LwoScale;
    m.SortPolygons = LwoSortPolygons;
    m.SortSurfaces = LwoSortSurfaces;
    m.Load = LwoLoad;
    m.Save = LwoSave;
    m.Clone = LwoClone;
    m.DumpObject = LwoDumpObject;
    m.ErrorText = LwoErrorText;
    m.LogPrintf = LwoLogPrintf;
    m.Version = LwoVersion;
    LwoFillGeometryMethods(m);
}

// Calls a pass of the geometry library when one is installed in the table.
int run_pass(LwoObject* obj, LwoOp op, int a = 0, int b = 0, int c = 0)
{
    if (!op) return 0;
    return reinterpret_cast<int (*)(LwoObject*, int, int, int)>(op)(obj, a, b, c);
}

}  // namespace

const char* LwoVersion() { return "1.0b24"; }

LwoObject* LwoNewObject(int32_t flags)
{
    MEMCON* tracker = MemconCreate();
    if (!tracker) return nullptr;
    auto* obj = static_cast<LwoObject*>(std::calloc(1, sizeof(LwoObject)));
    if (!obj) {
        MemconRelease(&tracker);
        return nullptr;
    }
    obj->memcon = tracker;
    obj->flags = flags;
    fill_methods(obj->m);
    return obj;
}

LwoObject* LwoLoadObject(const char* path, const LwoLoadOptions* options)
{
    LwoLoadOptions defaults{};
    if (!options) {
        defaults.uv_arg1 = 1;
        defaults.uv_arg2 = 1;
        options = &defaults;
    }
    LwoObject* obj = LwoNewObject(0);
    if (!obj) return nullptr;
    if (LwoLoad(obj, path, LWO_FMT_LWO2, options) == 0) return obj;
    // A failed attempt leaves what it read; the second starts from an empty record.
    LwoFreeLayers(obj);
    LwoFreeSurfaces(obj);
    LwoFreeClips(obj);
    LwoFreeEnvelopes(obj);
    LwoFreeTags(obj);
    if (LwoLoad(obj, path, LWO_FMT_LWOB, options) == 0) return obj;
    LwoFreeObject(&obj);
    return nullptr;
}

void LwoFreeObject(LwoObject** pobj)
{
    if (!pobj || !*pobj) return;
    LwoObject* obj = *pobj;
    if (!(obj->flags & LWO_FLAG_CLONE)) {
        obj->m.FreeLayers(obj);
        obj->m.FreeSurfaces(obj);
        obj->m.FreeClips(obj);
        obj->m.FreeEnvelopes(obj);
        obj->m.FreeTags(obj);
        MemconRelease(&obj->memcon);
    }
    std::free(obj);
    *pobj = nullptr;
}

int LwoLoad(LwoObject* obj, const char* path, int format, const LwoLoadOptions* options)
{
    int r;
    if (format == LWO_FMT_LWOB)
        r = LwoReadLwob(obj, path);
    else if (format == LWO_FMT_LWO2)
        r = LwoReadLwo2(obj, path);
    else
        return LwoSetError(obj, LWO_ERR_PARAM);
    if (r || !options) return r;
    const uint8_t f = options->flags;
    int result = 0;
    for (LwoLayer* l = obj->first_layer; l; l = l->next) {
        obj->layer = l;
        if (f & LWO_OPT_UVS) result = run_pass(obj, obj->m.MakeUVs, options->uv_arg1, options->uv_arg2, options->uv_arg3);
        if (f & LWO_OPT_NORMALS) result = run_pass(obj, obj->m.MakeNormals, options->normals_arg);
        if (f & LWO_OPT_COLORS) result = run_pass(obj, obj->m.MakeColors, options->color_arg);
        if (f & LWO_OPT_TRIANGULATE) result = run_pass(obj, obj->m.TriangulateLayer, options->triangulate_arg);
        if (f & LWO_OPT_SORT) result = LwoSortPolygons(obj);
        if (f & LWO_OPT_EDGES) result = run_pass(obj, obj->m.MakeEdges);
    }
    if (obj->first_layer) LwoSelectLayer(obj, 0);
    return result;
}

int LwoSave(LwoObject* obj, const char* path, int format, int arg)
{
    if (format == LWO_FMT_LWOB) return LwoWriteLwob(obj, path, arg);
    if (format == LWO_FMT_LWO2) return LwoWriteLwo2(obj, path);
    return LwoSetError(obj, LWO_ERR_PARAM);
}

LwoObject* LwoClone(LwoObject* obj)
{
    auto* c = static_cast<LwoObject*>(std::malloc(sizeof(LwoObject)));
    if (!c) {
        LwoSetError(obj, LWO_ERR_MEMORY);
        return nullptr;
    }
    std::memcpy(c, obj, sizeof(LwoObject));
    c->flags |= LWO_FLAG_CLONE;
    return c;
}

const char* LwoErrorText(LwoObject* obj)
{
    int code = obj->error;
    obj->error = 0;
    if (code < 0 || code > 13) return "no error";
    return kErrorText[code];
}

void LwoLogPrintf(LwoObject* obj, const char* format, ...)
{
    if (!obj || !obj->log) return;
    va_list ap;
    va_start(ap, format);
    std::vfprintf(obj->log, format, ap);
    va_end(ap);
    std::fflush(obj->log);
}

int LwoTranslate(LwoObject* obj, double dx, double dy, double dz)
{
    if (LwoLayer* l = obj->layer)
        for (int i = 0; i < l->npoints; i++) {
            l->points[i].x += dx;
            l->points[i].y += dy;
            l->points[i].z += dz;
        }
    return 0;
}

int LwoScale(LwoObject* obj, double sx, double sy, double sz)
{
    if (LwoLayer* l = obj->layer)
        for (int i = 0; i < l->npoints; i++) {
            l->points[i].x *= sx;
            l->points[i].y *= sy;
            l->points[i].z *= sz;
        }
    return 0;
}

int LwoSortPolygons(LwoObject* obj)
{
    LwoLayer* l = obj->layer;
    if (!l) return LwoSetError(obj, LWO_ERR_DATABASE);
    const int n = l->npols;
    if (n == 0) return 0;
    std::vector<int32_t> order(static_cast<size_t>(n));
    for (int i = 0; i < n; i++) {
        LwoPolygon& p = l->pols[i];
        p.sort_key = uint32_t(p.surf_index) + 65536u * uint32_t(p.npoints);
        order[size_t(i)] = i;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](int32_t a, int32_t b) { return l->pols[a].sort_key < l->pols[b].sort_key; });
    std::vector<LwoPolygon> sorted(static_cast<size_t>(n));
    std::vector<int32_t> new_of_old(static_cast<size_t>(n));
    for (int i = 0; i < n; i++) {
        sorted[size_t(i)] = l->pols[order[size_t(i)]];
        new_of_old[size_t(order[size_t(i)])] = i;
    }
    std::memcpy(l->pols, sorted.data(), size_t(n) * sizeof(LwoPolygon));
    return LwoRenumberPolygons(obj, new_of_old.data());
}

int LwoRenumberPolygons(LwoObject* obj, const int32_t* new_of_old)
{
    LwoLayer* l = obj->layer;
    const int n = l->npols;
    auto remap = [&](int32_t& p) {
        if (p >= 0 && p < n) p = new_of_old[p];
    };
    for (int i = 0; i < n; i++) l->pols[i].index = i;
    for (int t = 0; t < l->nptags; t++) {
        LwoPtag& pt = l->ptags[t];
        for (int i = 0; i < pt.capacity; i++) pt.map[i] = -1;
        for (int e = 0; e < pt.count; e++) {
            remap(pt.polys[e]);
            if (pt.polys[e] >= 0 && pt.polys[e] < pt.capacity) pt.map[pt.polys[e]] = e;
        }
    }
    for (int s = 0; s < l->nstrips; s++)
        for (LwoStripNode* nd = l->strips[s].first; nd; nd = nd->next) remap(nd->poly);
    for (int e = 0; e < l->nedges; e++) {
        remap(l->edges[e].pol_a);
        remap(l->edges[e].pol_b);
    }
    for (int v = 0; v < l->nvmads; v++) {
        LwoVmad& d = l->vmads[v];
        if (d.poly_type != l->ptype) continue;
        for (int e = 0; e < d.count; e++)
            for (LwoVmadNode* nd = d.entries[e].nodes; nd; nd = nd->next) remap(nd->poly);
    }
    LwoUnlinkPointPolygons(obj);
    LwoFreePointBlocks(obj);
    return LwoUpdateSurfaceIndices(obj);
}

// ---------------------------------------------------------------- paths

namespace {

void set_text(char* dst, const char* src)
{
    std::snprintf(dst, 256, "%s", src);
}

const char* last_backslash(const char* s) { return std::strrchr(s, '\\'); }

void op_file(const char* in, char* out)
{
    const char* b = last_backslash(in);
    set_text(out, b ? b + 1 : in);
}

void op_folder(const char* in, char* out)
{
    const char* b = last_backslash(in);
    if (!b) {
        out[0] = 0;
        return;
    }
    std::snprintf(out, 256, "%.*s", int(b - in), in);
}

void op_join(const char* folder, const char* file, char* out)
{
    size_t fl = std::strlen(folder);
    bool trail = fl && folder[fl - 1] == '\\';
    bool lead = file[0] == '\\';
    if (trail && lead)
        std::snprintf(out, 256, "%s%s", folder, file + 1);
    else if (trail || lead || !fl)
        std::snprintf(out, 256, "%s%s", folder, file);
    else
        std::snprintf(out, 256, "%s\\%s", folder, file);
}

}  // namespace

void LwoPathToSystem(const char* in, char* out, size_t size)
{
    std::string s;
    for (const char* p = in; *p; p++) {
        if (*p == '/')
            s += '\\';
        else if (*p == ':') {
            s += ':';
            if (p[1] != '\\' && p[1] != '/') s += '\\';
        } else
            s += *p;
    }
    std::snprintf(out, size, "%s", s.c_str());
}

void LwoPathToNeutral(const char* in, char* out, size_t size)
{
    std::string s;
    const char* p = in;
    if (((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')) && p[1] == ':') {
        s.append(p, 2);
        p += 2;
        if (*p == '\\') p++;
    }
    for (; *p; p++) s += *p == '\\' ? '/' : *p;
    std::snprintf(out, size, "%s", s.c_str());
}

int LwoPath(int op, LwoPathRecord* r)
{
    if (!r) return 0;
    r->result = 0;
    char tmp[256];
    switch (op) {
    case 1:
        if (std::strchr(r->input, '/')) {
            set_text(tmp, r->input);
            for (char* p = tmp; *p; p++)
                if (*p == '/') *p = '\\';
            set_text(r->output, tmp);
        } else if (std::strchr(r->input, ':') && !std::strchr(r->input, '\\')) {
            set_text(tmp, r->input[0] == ':' ? r->input + 1 : r->input);
            for (char* p = tmp; *p; p++)
                if (*p == ':') *p = '\\';
            set_text(r->output, tmp);
        } else
            set_text(r->output, r->input);
        break;
    case 2:
        op_folder(r->input, r->folder);
        op_file(r->input, r->file);
        break;
    case 3:
        op_join(r->folder, r->file, r->output);
        break;
    case 4: {
        const char* dot = std::strrchr(r->input, '.');
        int keep = dot ? int(dot - r->input) : int(std::strlen(r->input));
        set_text(r->output, (std::string(r->input, size_t(keep)) + r->ext).c_str());
        break;
    }
    case 5:
        op_file(r->input, r->file);
        break;
    case 6:
        op_folder(r->input, r->folder);
        break;
    case 7: {
        const char* dot = std::strrchr(r->input, '.');
        set_text(r->ext, dot ? dot : "");
        break;
    }
    case 8:
        op_join(r->folder, r->input, r->output);
        break;
    case 9: {
        size_t fl = std::strlen(r->folder);
        if (fl && strncasecmp(r->input, r->folder, fl) == 0) {
            const char* rest = r->input + fl;
            if (*rest == '\\') rest++;
            set_text(tmp, rest);
            set_text(r->output, tmp);
        } else
            set_text(r->output, r->input);
        break;
    }
    case 10: {
        set_text(tmp, r->input);
        size_t n = std::strlen(tmp);
        if (n && tmp[n - 1] == '\\') tmp[n - 1] = 0;
        char* b = std::strrchr(tmp, '\\');
        if (b) *b = 0;
        else set_text(tmp, r->input);
        set_text(r->folder, tmp);
        break;
    }
    case 11:
        LwoPathToNeutral(r->input, tmp, sizeof(tmp));
        set_text(r->output, tmp);
        break;
    case 12:
        LwoPathToSystem(r->input, tmp, sizeof(tmp));
        set_text(r->output, tmp);
        break;
    case 13: {
        struct stat st;
        r->result = stat(r->input, &st) == 0 ? 0 : 2;
        return 1;
    }
    default:
        r->result = 1;
        return 0;
    }
    return 1;
}
