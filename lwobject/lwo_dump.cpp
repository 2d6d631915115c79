// Text dumps of an object, its surfaces, clips and envelopes.
#include <cstring>

#include "lwobject/lwo.h"
#include "lwobject/lwo_geom.h"
#include "lwobject/lwo_clip.h"
#include "lwobject/lwo_surf1.h"
#include "lwobject/lwo_surf2.h"

namespace {

// Indexed by the result of LwoChannelIndex: entry 0 stands for an empty mask and entry i for bit i
// - 1, so 0x0001 gives COLR and 0x0080 gives TRNL. Reordering the names breaks that link.
const char* const kChannelNames[] = {"NONE", "COLR", "DIFF", "LUMI", "SPEC", "REFL", "TRAN", "BUMP", "TRNL"};

// Writes the tail of a list whose opening bracket the caller has already printed: 3, 7 and 9 come
// out as "3,7,9>". The line stays open so that more fields can follow.
void index_list(FILE* f, const int32_t* a, int n)
{
    for (int i = 0; i < n; i++) std::fprintf(f, i + 1 < n ? "%d," : "%d>", a[i]);
    // With no items the loop never writes the closing bracket, so it is written here.
    if (n == 0) std::fputs(">", f);
}

// Works like index_list but also ends the line, so callers add nothing after it: 0.5 and 1 print
// as "0.500000, 1.000000>" and a newline.
void value_list(FILE* f, const float* v, int n)
{
    for (int i = 0; i < n; i++) std::fprintf(f, i + 1 < n ? "%f, " : "%f>\n", double(v[i]));
    if (n == 0) std::fputs(">\n", f);
}

}  // namespace

// Gives the position of the lowest set bit, counted from one, or zero for an empty mask. Higher
// bits are ignored: 0x0006 gives 2.
int LwoChannelIndex(uint16_t mask)
{
    for (int i = 0; i < 16; i++)
        if (mask & (1u << i)) return i + 1;
    return 0;
}

const char* LwoChannelName(uint16_t mask)
{
    int i = LwoChannelIndex(mask);
    // The index can reach 16 but the table ends at 8, so the test keeps a mask such as 0x0100,
    // which gives 9, from reading past it.
    return i < 9 ? kChannelNames[i] : "NONE";
}

// Reads obj->layer, which must not be null. The polygon count is left to LwoDumpPolygonChunks,
// because it depends on which polygon type is selected.
void LwoDumpLayerInfo(LwoObject* obj, FILE* f)
{
    LwoLayer* l = obj->layer;
    std::fputs("\n**************  L A Y E R  I N F O  ******************\n", f);
    std::fprintf(f, "Layer      [%d][%s]\n", l->number, l->name);
    std::fprintf(f, "parent_no  [%d]\n", l->parent);
    std::fprintf(f, "pivot      [%f,%f,%f]\n", l->pivot[0], l->pivot[1], l->pivot[2]);
    std::fprintf(f, "numPnts    [%d]\n", l->npoints);
    std::fprintf(f, "numNorms   [%d]\n", l->nnormals);
    std::fprintf(f, "numMaps    [%d]\n", l->nuvs);
    std::fprintf(f, "numCols    [%d]\n", l->ncolors);
    std::fprintf(f, "numEdges   [%d]\n", l->nedges);
    std::fprintf(f, "numVMaps   [%d]\n", l->nvmaps);
    std::fprintf(f, "numVMads   [%d]\n", l->nvmads);
    std::fprintf(f, "bbox <%f,%f,%f> <%f,%f,%f>\n", l->bbmin[0], l->bbmin[1], l->bbmin[2], l->bbmax[0], l->bbmax[1],
                 l->bbmax[2]);
    std::fputs("\n", f);
}

// Prints the points of the current layer; the bracketed number is the position in the array. A
// layer without points writes nothing, not even the blank line that closes the section.
void LwoDumpPoints(LwoObject* obj, FILE* f)
{
    LwoLayer* l = obj->layer;
    if (!l->npoints) return;
    for (int i = 0; i < l->npoints; i++) {
        const LwoPoint& p = l->points[i];
        std::fprintf(f, "PNTS [%d] <%f,%f,%f> EDGE_NO <%d>\n", i, p.x, p.y, p.z, p.edge);
    }
    std::fputs("\n", f);
}

// Keeps the same convention as LwoDumpPoints: an empty array leaves no trace in the output.
void LwoDumpNormals(LwoObject* obj, FILE* f)
{
    LwoLayer* l = obj->layer;
    if (!l->nnormals) return;
    for (int i = 0; i < l->nnormals; i++)
        std::fprintf(f, "NORMS [%d] <%f,%f,%f>\n", i, l->normals[i].x, l->normals[i].y, l->normals[i].z);
    std::fputs("\n", f);
}

void LwoDumpEdges(LwoObject* obj, FILE* f)
{
    LwoLayer* l = obj->layer;
    if (!l->nedges) return;
    for (int i = 0; i < l->nedges; i++) {
        const LwoEdge& e = l->edges[i];
        // The fields ending in a are printed under R and those ending in b under L, for the
        // polygons and the edges alike.
        std::fprintf(f, "EDGES [%d] p0<%d> p1<%d> pol_R<%d> pol_L<%d> edge_R<%d> edge_L<%d>\n", i, e.p0, e.p1, e.pol_a,
                     e.pol_b, e.edge_a, e.edge_b);
    }
    std::fputs("\n", f);
}

// Prints a header for each strip and then its nodes in list order. NODES is the stored count while
// the node lines come from walking the list, so the two can be compared in the output.
void LwoDumpStrips(LwoObject* obj, FILE* f)
{
    LwoLayer* l = obj->layer;
    if (!l->nstrips) return;
    for (int i = 0; i < l->nstrips; i++) {
        const LwoStrip& s = l->strips[i];
        // The surface is looked up by index and may be null, in which case the name prints empty.
        LwoSurface* sf = LwoGetSurface(obj, s.surf_index);
        std::fprintf(f, "MESH [%d] TYPE [%d] KEY [0x%08x] SURF <%s> NODES [%d]\n", i, s.kind, s.key,
                     sf ? sf->name : "", s.nnodes);
        for (LwoStripNode* n = s.first; n; n = n->next)
            std::fprintf(f, "\t<POL=%d,PNT=%d,IDX=%d>\n", n->poly, n->point, n->corner);
    }
    std::fputs("\n", f);
}

// UVs appear as MAPS here and as numMaps in the layer header; vertex maps have their own VMAP
// lines.
void LwoDumpUVs(LwoObject* obj, FILE* f)
{
    LwoLayer* l = obj->layer;
    if (!l->nuvs) return;
    for (int i = 0; i < l->nuvs; i++) std::fprintf(f, "MAPS [%d] <%f,%f,%f>\n", i, l->uvs[i].u, l->uvs[i].v, l->uvs[i].w);
    std::fputs("\n", f);
}

void LwoDumpColors(LwoObject* obj, FILE* f)
{
    LwoLayer* l = obj->layer;
    if (!l->ncolors) return;
    for (int i = 0; i < l->ncolors; i++) {
        const LwoColor& c = l->colors[i];
        std::fprintf(f, "COLORS [%d] <%g,%g,%g,%g>\n", i, double(c.r), double(c.g), double(c.b), double(c.a));
    }
    std::fputs("\n", f);
}

// Prints each vertex map as a header and one line per entry. The header is written without a
// newline first, so the type and the name share a line.
void LwoDumpVMaps(LwoObject* obj, FILE* f)
{
    LwoLayer* l = obj->layer;
    if (!l->nvmaps) return;
    for (int i = 0; i < l->nvmaps; i++) {
        const LwoVmap& v = l->vmaps[i];
        std::fprintf(f, "VMAP [%d] TYPE<%s> ", i, LwoIdText(v.type));
        std::fprintf(f, "NAME<%s> DIM<%d> NPNT<%d>\n", v.name, v.dim, v.count);
        for (int e = 0; e < v.count; e++) {
            std::fprintf(f, "PNTID <%d> <", v.points[e]);
            // The values of all entries lie in one flat array, dim to an entry: with dim 2, entry
            // 3 starts at value 6. The multiplication is done in size_t so that a large map does
            // not overflow an int.
            value_list(f, v.values + size_t(e) * v.dim, v.dim);
        }
        std::fputs("\n", f);
    }
    std::fputs("\n", f);
}

// Prints the maps whose values differ by polygon. Each entry holds one point and a list of nodes,
// one node per polygon and value set, so the output is flattened to one line per node.
void LwoDumpVMads(LwoObject* obj, FILE* f)
{
    LwoLayer* l = obj->layer;
    if (!l->nvmads) return;
    for (int i = 0; i < l->nvmads; i++) {
        const LwoVmad& v = l->vmads[i];
        // NPNT has to be the number of lines that follow, not the number of entries, so the nodes
        // are counted before the header: two entries with 3 and 1 nodes print NPNT 4.
        int n = 0;
        for (int e = 0; e < v.count; e++)
            for (LwoVmadNode* nd = v.entries[e].nodes; nd; nd = nd->next) n++;
        std::fprintf(f, "VMAD [%d] TYPE<%s> ", i, LwoIdText(v.type));
        std::fprintf(f, "NAME<%s> DIM<%d> NPNT<%d>\n", v.name, v.dim, n);
        for (int e = 0; e < v.count; e++)
            for (LwoVmadNode* nd = v.entries[e].nodes; nd; nd = nd->next) {
                std::fprintf(f, "PNTID <%d> POLID <%d> <", v.entries[e].point, nd->poly);
                value_list(f, nd->values, v.dim);
            }
        std::fputs("\n", f);
    }
    std::fputs("\n", f);
}

// Prints the polygons of the type now selected in the current layer, one to a line. The optional
// corner lists are appended to that line, and the newline comes last.
void LwoDumpPolygons(LwoObject* obj, FILE* f)
{
    LwoLayer* l = obj->layer;
    for (int i = 0; i < l->npols; i++) {
        const LwoPolygon& p = l->pols[i];
        // The flags are cut to 16 bits before widening, so a negative value keeps to four digits:
        // -1 prints as 0xffff.
        std::fprintf(f, "[%d] POLS [%d] SURF<%s> SURF_NO<%d> EDGE_NO<%d> FLAG<0x%04x> PNTS<", i, p.npoints,
                     p.surf_name ? p.surf_name : "", p.surf_index, p.edge, unsigned(uint16_t(p.flags)));
        index_list(f, p.points, p.npoints);
        // Normals and colors are null when the polygon has none, and the field is then left out.
        // When present they hold one index per corner, in the order of the points.
        if (p.normals) {
            std::fputs(" NORMALS<", f);
            index_list(f, p.normals, p.npoints);
        }
        if (p.colors) {
            std::fputs(" COLORS<", f);
            index_list(f, p.colors, p.npoints);
        }
        // A polygon can carry several corner maps, each with npoints indices. The mask in c->a
        // becomes a channel name, and c->b is printed beside it to tell maps of one channel apart.
        for (LwoCornerMap* c = p.cmaps; c; c = c->next) {
            std::fprintf(f, " MAPS[%s][%d]<", LwoChannelName(uint16_t(c->a)), c->b);
            index_list(f, c->index, p.npoints);
        }
        std::fputs("\n", f);
    }
}

// Prints the polygon tags of the selected type. The polys and tags arrays run in parallel: entry e
// pairs a polygon with its tag.
void LwoDumpPTags(LwoObject* obj, FILE* f)
{
    LwoLayer* l = obj->layer;
    for (int i = 0; i < l->nptags; i++) {
        const LwoPtag& t = l->ptags[i];
        std::fprintf(f, "PTAG [%d] TYPE<%s> NPOL<%d>\n", i, LwoIdText(t.type), t.count);
        for (int e = 0; e < t.count; e++) std::fprintf(f, "POLID <%d> TAG<%d>\n", t.polys[e], t.tags[e]);
        std::fputs("\n", f);
    }
}

// Steps through the polygon types from LWO_FACE until LwoNextPolygonType returns zero, printing
// polygons and tags for each. It changes the layer's selected type as it goes.
void LwoDumpPolygonChunks(LwoObject* obj, FILE* f)
{
    LwoLayer* l = obj->layer;
    for (LwoId t = LWO_FACE; t; t = LwoNextPolygonType(obj, t)) {
        // Selecting comes first because the counts and arrays read through l below belong to the
        // selected type.
        LwoSelectPolygonType(obj, t);
        // A type is skipped when it has neither polygons nor tags; tags alone are enough to print
        // the block.
        if (!l->npols && !l->nptags) continue;
        std::fprintf(f, "NEW POLS CHUNK TYPE [%s]\n\n", LwoIdText(t));
        std::fprintf(f, "NPOLS      [%d]\n", l->npols);
        LwoDumpPolygons(obj, f);
        std::fprintf(f, "NPTAG      [%d]\n", l->nptags);
        LwoDumpPTags(obj, f);
        std::fputs("\n", f);
    }
    // The loop leaves the last visited type selected, so faces are put back. LwoDumpObject then
    // restores the type the layer had before.
    LwoSelectPolygonType(obj, LWO_FACE);
}

// Parses the raw chunk of each surface into a temporary record, prints it and frees it before the
// next one. The parse, dump and free calls must come from the same family.
void LwoDumpSurfaces(LwoObject* obj, FILE* f)
{
    if (!obj->nsurfaces) return;
    std::fprintf(f, "NSURF      [%d]\n", obj->nsurfaces);
    for (LwoSurface* s = obj->first_surface; s; s = s->next) {
        std::fprintf(f, "SURF [%s] SIZE <%d> INDEX <%d>\n", s->name, s->size, s->index);
        // Only LWOB takes the first parser; any other format value goes to the second.
        if (obj->format == LWO_FMT_LWOB) {
            LwoSurf1 p;
            LwoSurf1Parse(obj, s->size, s->data, &p);
            LwoDumpSurf1(obj, &p, f);
            LwoSurf1Free(obj, &p);
        } else {
            LwoSurf2 p;
            LwoSurf2Parse(obj, s->size, s->data, &p);
            LwoDumpSurf2(obj, &p, f);
            LwoSurf2Free(obj, &p);
        }
        // Just a marker that a material exists. Its contents are printed by LwoDumpMaterial, which
        // LwoDumpObject does not call.
        if (s->material) std::fputs("MATERIAL INFO", f);
        std::fputs("\n", f);
    }
}

// The material of every surface that has one.
void LwoDumpMaterial(LwoObject* obj, FILE* f)
{
    for (LwoSurface* s = obj->first_surface; s; s = s->next) {
        const LwoMaterial* m = s->material;
        // Surfaces whose material is null are passed over; nothing is built for them here.
        if (!m) continue;
        // Prints four floats from c, so every array handed to it needs four elements. That is why
        // the single shininess value is padded with zeros below.
        auto c4 = [&](const char* label, const float* c) {
            std::fprintf(f, "\t%s[%g,%g,%g,%g]\n", label, double(c[0]), double(c[1]), double(c[2]), double(c[3]));
        };
        std::fputs("\n******   MATERIAL INFO  ******\n\n", f);
        std::fprintf(f, "\tSURFACE NAME       [%s]\n", m->name);
        std::fprintf(f, "\tMATERIAL TYPE      [%d]\n", m->format);
        std::fprintf(f, "\tMATERIAL FLAG      [0x%04x]\n", m->flags);
        std::fprintf(f, "\tANIMATION TIME     [%g]\n", m->time);
        c4("SURFACE COLOR      ", m->color);
        c4("DIFFUSE COLOR      ", m->diffuse);
        c4("SPECULAR COLOR     ", m->specular);
        // The record keeps the shininess as one power.
        const float shin[4] = {m->power, 0, 0, 0};
        c4("SHININESS COLOR    ", shin);
        c4("EMISSION COLOR     ", m->emissive);
        std::fprintf(f, "\tDIFFUSE INTENSITY  [%g]\n", double(m->diffuse_level));
        std::fprintf(f, "\tSPECULAR INTENSITY [%g]\n", double(m->specular_level));
        std::fprintf(f, "\tLUMINOSITY         [%g]\n", double(m->luminosity));
        std::fprintf(f, "\tREFLECTION LEVEL   [%g]\n", double(m->reflection));
        std::fprintf(f, "\tREFRACTIVE INDEX   [%g]\n", double(m->refr_index));
        std::fprintf(f, "\tSMOOTHING ANGLE    [%g]\n", double(m->smooth_angle));
        std::fprintf(f, "\tTRANSPARENCY       [%g]\n", double(m->transparency));
        std::fprintf(f, "\tCOLOR HIGHLIGHTS   [%g]\n", double(m->clrh));
        std::fprintf(f, "\tREFLECTION OPTION  [%d]\n", m->refl_mode);
        std::fprintf(f, "\tREFLECTION IMAGE   [%s]\n", m->refl_image);
        std::fprintf(f, "\tREFLECTION ANGLE   [%f]\n", double(m->refl_seam));
        std::fprintf(f, "\tREFRACTION OPTION  [%d]\n", m->refr_mode);
        std::fprintf(f, "\tREFRACTION IMAGE   [%s]\n", m->refr_image);
        std::fprintf(f, "\tREFRACTION ANGLE   [%f]\n", double(m->refr_seam));
        std::fprintf(f, "\tVERTEX COLOR NAME  [%s]\n", m->vcol_name);
        std::fprintf(f, "\tVERTEX COLOR TYPE  [%s]\n", LwoIdText(m->vcol_type));
        std::fprintf(f, "\tSURFACE COMMENT    [%s]\n", m->comment);
        std::fprintf(f, "\tUVIEW FILE NAME    [%s]\n", m->uv_source);
        std::fprintf(f, "\tREFERENCE SURFACE  [%x]\n", 0u);  // the record names no reference surface
        std::fputs("\n", f);
        // Texture layers follow in list order, each closed by a blank line.
        for (const LwoTexLayer* t = m->first_tex; t; t = t->next) {
            // The channel is a bit mask and is shown by its lowest bit.
            std::fprintf(f, "\tTEXTURE MAP CHANNEL TYPE [%s]\n", LwoChannelName(t->channel));
            std::fprintf(f, "\tTEXTURE IMAGE LAYER      [%d]\n", t->index);
            std::fprintf(f, "\tPROJECTION TYPE          [%d]\n", t->projection);
            std::fprintf(f, "\tTEXTURE AXIS             [%d]\n", t->axis);
            std::fprintf(f, "\tTEXTURE OPACITY          [%f]\n", double(t->opacity));
            std::fprintf(f, "\tTEXTURE BLEND MODE       [%d]\n", t->opacity_type);
            std::fprintf(f, "\tTEXTURE NEGATIVE         [%d]\n", t->negative);
            std::fprintf(f, "\tTEXTURE SIZE             [%g,%g,%g]\n", double(t->size[0]), double(t->size[1]), double(t->size[2]));
            std::fprintf(f, "\tTEXTURE CENTER           [%g,%g,%g]\n", double(t->center[0]), double(t->center[1]), double(t->center[2]));
            std::fprintf(f, "\tTEXTURE ROTATION         [%g,%g,%g]\n", double(t->rotation[0]), double(t->rotation[1]), double(t->rotation[2]));
            std::fprintf(f, "\tTEXTURE AMPLITUDE        [%g]\n", double(t->amplitude));
            std::fprintf(f, "\tIMAGE WRAP WIDTH AMOUNT  [%g]\n", double(t->wrap_w));
            std::fprintf(f, "\tIMAGE WRAP HEIGHT AMOUNT [%g]\n", double(t->wrap_h));
            std::fprintf(f, "\tWRAP OPTIONS             [%d,%d]\n", t->wrap_mode_w, t->wrap_mode_h);
            std::fprintf(f, "\tTEXTURE IMAGE NAME       [%s]\n", t->image);
            std::fprintf(f, "\tTEXTURE ALPHA IMAGE      [%s]\n", t->alpha_image);
            std::fprintf(f, "\tTEXTURE REFERENCE OBJECT [%s]\n", t->ref_object);
            std::fprintf(f, "\tTXUV VMAP NAME           [%s]\n", t->uv_map);
            std::fputs("\n", f);
        }
    }
    // LwoDumpObject flushes after its own sections, but this dump is called separately and has to
    // flush for itself.
    std::fflush(f);
}

// Prints the tag list in link order. The label FLAGS shows the tag's index and TYPE shows its
// owner id.
void LwoDumpTags(LwoObject* obj, FILE* f)
{
    if (!obj->ntags) return;
    std::fprintf(f, "NTAGS      [%d]\n", obj->ntags);
    for (LwoTag* t = obj->first_tag; t; t = t->next) {
        std::fprintf(f, "TAGS  NAME[%s] FLAGS[%d] ", t->text, t->index);
        std::fprintf(f, "TYPE[%s]\n", LwoIdText(t->owner));
    }
    std::fputs("\n", f);
}

// Each clip's stored bytes are parsed again for the dump, so the output reflects the chunk data.
// The parsed record is freed inside the loop once it has been printed.
void LwoDumpClips(LwoObject* obj, FILE* f)
{
    if (!obj->nclips) return;
    std::fprintf(f, "NCLIP      [%d]\n", obj->nclips);
    for (LwoClipEntry* c = obj->first_clip; c; c = c->next) {
        std::fprintf(f, "CLIP INDEX[%d] SIZE[%d] NAME <%s>\n", c->clip_index, c->size, c->path);
        LwoClip p;
        LwoClipParse(obj, c->size, c->data, &p);
        LwoDumpClip(obj, &p, f);
        LwoClipFree(obj, &p);
    }
    std::fputs("\n", f);
}

// Shows the keys as LwoEnvlParse reads them from the chunk, not the linked form that EnvBuild
// makes for evaluation.
void LwoDumpEnvelopes(LwoObject* obj, FILE* f)
{
    if (!obj->nenvelopes) return;
    std::fprintf(f, "NENVL      [%d]\n", obj->nenvelopes);
    for (LwoEnvelope* e = obj->first_envelope; e; e = e->next) {
        std::fprintf(f, "ENVELOPE INDEX[%d] SIZE[%d]\n", e->env_index, e->size);
        LwoEnvl p;
        LwoEnvlParse(obj, e->size, e->data, &p);
        LwoDumpEnvl(obj, &p, f);
        LwoEnvlFree(obj, &p);
    }
    std::fputs("\n", f);
}

// Writes the whole object: a header, then every layer, then the lists shared by all layers. The
// current layer and each layer's polygon type are changed during the work and put back, so the
// object must not be used elsewhere meanwhile.
void LwoDumpObject(LwoObject* obj, FILE* f)
{
    // The section functions do not test their arguments, so null is stopped here.
    if (!f || !obj) return;
    static const char* const kFormats[] = {"UNKNOWN", "LWOB", "LWO2"};
    std::fputs("\n++++++++++++++++++ LWO2 FILE DUMP ++++++++++++++++++++\n", f);
    std::fprintf(f, "NAME       [%s]\n", obj->file_name);
    // The format is range checked before it indexes the table; a value such as 3 prints UNKNOWN.
    std::fprintf(f, "TYPE       [%s]\n", obj->format >= 0 && obj->format <= 2 ? kFormats[obj->format] : "UNKNOWN");
    std::fprintf(f, "NLAYR      [%d]\n", obj->nlayers);
    // Flushing between sections hands finished output to the system, so it is kept if a later
    // section crashes.
    std::fflush(f);
    LwoLayer* keep = obj->layer;
    for (LwoLayer* l = obj->first_layer; l; l = l->next) {
        // The layer functions take only the object and read obj->layer, so it has to point at l
        // before any of them runs.
        obj->layer = l;
        // Saved before LwoDumpPolygonChunks, which ends with faces selected.
        LwoId was = l->ptype;
        LwoDumpLayerInfo(obj, f);
        LwoDumpPoints(obj, f);
        LwoDumpNormals(obj, f);
        LwoDumpEdges(obj, f);
        LwoDumpStrips(obj, f);
        LwoDumpUVs(obj, f);
        LwoDumpColors(obj, f);
        LwoDumpVMaps(obj, f);
        LwoDumpVMads(obj, f);
        LwoDumpPolygonChunks(obj, f);
        // Must run while obj->layer is still l, since the selection applies to the current layer.
        LwoSelectPolygonType(obj, was);
        std::fflush(f);
    }
    obj->layer = keep;
    LwoDumpSurfaces(obj, f);
    std::fflush(f);
    LwoDumpTags(obj, f);
    std::fflush(f);
    LwoDumpClips(obj, f);
    std::fflush(f);
    LwoDumpEnvelopes(obj, f);
    std::fflush(f);
}
