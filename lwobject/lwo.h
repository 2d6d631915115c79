// LightWave object library: the object record, its element lists and its operation table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

using LwoId = uint32_t;

// Four characters in file order as one big-endian value.
constexpr LwoId LwoMakeId(const char (&s)[5])
{
    // The uint8_t cast comes first because plain char may be signed: a byte such as 0xE9 would
    // otherwise widen to 0xFFFFFFE9 and overwrite the higher bytes. The parameter type takes
    // exactly four characters plus the terminator, so a literal of another length does not
    // compile. "FORM" gives 0x464F524D.
    return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) |
           (uint32_t(uint8_t(s[2])) << 8) | uint32_t(uint8_t(s[3]));
}

// Being constexpr, these ids can serve as case labels. They match an id taken from a file only
// when that id was assembled high byte first: "LWOB" is 0x4C574F42 here, while a raw little-endian
// load of the same four bytes gives 0x424F574C.
constexpr LwoId LWO_FORM = LwoMakeId("FORM");
constexpr LwoId LWO_LWOB = LwoMakeId("LWOB");
constexpr LwoId LWO_LWO2 = LwoMakeId("LWO2");
// FACE to BONE are the five polygon types, and LWO_NUM_PTYPES gives a layer one block for each of
// them.
constexpr LwoId LWO_FACE = LwoMakeId("FACE");
constexpr LwoId LWO_CURV = LwoMakeId("CURV");
constexpr LwoId LWO_PTCH = LwoMakeId("PTCH");
constexpr LwoId LWO_MBAL = LwoMakeId("MBAL");
constexpr LwoId LWO_BONE = LwoMakeId("BONE");
constexpr LwoId LWO_SURF = LwoMakeId("SURF");

// Zero is success, so a cleared error field reads as no error. The values are written out and the
// type is fixed at 32 bits to match LwoObject::error; a new code belongs at the end so that the
// numbers in use keep their meaning.
enum LwoErrorCode : int32_t {
    LWO_OK = 0,
    LWO_ERR_MEMORY = 1,
    LWO_ERR_OPEN = 2,
    LWO_ERR_DISK_FULL = 3,
    LWO_ERR_TYPE = 4,
    LWO_ERR_READ = 5,
    LWO_ERR_WRITE = 6,
    LWO_ERR_FORMAT = 7,
    LWO_ERR_PARAM = 8,
    LWO_ERR_DATABASE = 9,
    LWO_ERR_TIM = 10,
    LWO_ERR_POLYGON = 11,
    LWO_ERR_POINTS = 12,
    LWO_ERR_UVTEX = 13,
};

// These small numbers go into LwoObject::format and are not the file ids LWO_LWOB and LWO_LWO2. An
// id read from a file has to be mapped to one of them first.
enum LwoFormat : int32_t { LWO_FMT_UNKNOWN = 0, LWO_FMT_LWOB = 1, LWO_FMT_LWO2 = 2 };

constexpr int LWO_GROW = 1024;       // element arrays
constexpr int LWO_GROW_VMAP = 16;    // VMAP and VMAD arrays
constexpr int LWO_GROW_STRIP = 16;   // strips
// Dimension of LwoLayer::types. It has to rise together with the list of polygon type ids, or a
// new type has no block to live in.
constexpr int LWO_NUM_PTYPES = 5;
// 8388608 is 2^23, so this is the step between 1.0f and the next float, about the finest
// difference that survives when a double near 1 is stored as a float.
constexpr double LWO_EPS = 1.0 / 8388608.0;            // 2^-23
// The squared tolerance fits a comparison with a squared length, which saves the square root: a
// length of 2^-24 has the square 2^-48 and falls below it.
constexpr double LWO_EPS2 = LWO_EPS * LWO_EPS;         // 2^-46

// Load option flags.
constexpr uint8_t LWO_OPT_SORT = 0x01;
// Each option is one bit, combined with OR and tested with AND: triangulation plus normals is 0x02
// | 0x08 = 0x0A. All six together make 0x3F, which leaves 0x40 and 0x80 free in the one-byte flags
// field.
constexpr uint8_t LWO_OPT_TRIANGULATE = 0x02;
constexpr uint8_t LWO_OPT_UVS = 0x04;
constexpr uint8_t LWO_OPT_NORMALS = 0x08;
constexpr uint8_t LWO_OPT_EDGES = 0x10;
constexpr uint8_t LWO_OPT_COLORS = 0x20;

#pragma pack(push, 1)
// Fixed binary layout: 1 flag byte and 259 unused bytes put reader_arg at 260, three 32-bit words
// reach 272, two 16-bit words reach 276, and two more 32-bit words end at 284. Packing leaves no
// room for padding, but it also lowers the alignment of the struct to 1, so a plain int32_t
// pointer to a member must not be assumed aligned.
struct __attribute__((packed)) LwoLoadOptions {
    uint8_t flags;
    uint8_t unused[259];
    int32_t reader_arg;
    int32_t normals_arg;
    // The third UV argument lies before the first two, so a positional initializer has to follow
    // the layout and not the numbering.
    int32_t uv_arg3;
    int16_t uv_arg1;
    int16_t uv_arg2;
    int32_t color_arg;
    int32_t triangulate_arg;
};
#pragma pack(pop)
// These checks stop the build when a field is added, resized or moved so that the size or one of
// the tested offsets shifts. Space for a new field has to come out of the unused bytes.
static_assert(sizeof(LwoLoadOptions) == 284);
static_assert(offsetof(LwoLoadOptions, reader_arg) == 260);
static_assert(offsetof(LwoLoadOptions, uv_arg1) == 272);
static_assert(offsetof(LwoLoadOptions, triangulate_arg) == 280);

// ---- element records ----

struct LwoPoint {
    void* user;
    int32_t zero;
    // The empty mark is -1 because 0 is a valid index. Clearing a point with memset is therefore
    // not enough; this field must be set as well.
    int32_t edge;  // -1 none
    int32_t spare;
    double x, y, z;
};

// Node of the chain that starts at LwoPolygon::cmaps. The length of the index array is not stored
// here: it is the npoints of the owning polygon, so a change of the corner count concerns each map
// on the chain too.
struct LwoCornerMap {
    int16_t a, b;
    int32_t* index;  // one per corner
    LwoCornerMap* next;
};

// The index arrays run in parallel by corner: position k in points, normals, uvs and colors
// describes the same corner, for k from 0 to npoints - 1. They hold indices into the arrays of the
// layer, not pointers, so they stay usable when those arrays are moved by growth.
struct LwoPolygon {
    void* user;
    int16_t flags;  // LWO2 polygon flags or LWOB curve flags
    int16_t spare;
    int32_t zero;
    int32_t index;
    LwoId type;
    // Borrowed pointer into the text of an LwoTag. The polygon does not own it, and it dangles
    // once that tag is freed, so tags have to outlive the polygons that name them.
    const char* surf_name;  // the tag text
    int32_t surf_index;
    uint32_t sort_key;
    int32_t npoints;
    int32_t* points;
    int32_t* normals;
    // Views the map selected last rather than being a further array beside the chain in cmaps.
    // Whoever releases or replaces a corner map must not leave this pointer on the old one.
    int32_t* uvs;  // the current corner map
    int32_t* colors;
    int32_t edge;  // last edge of the polygon, -1 none
    LwoCornerMap* cmaps;
    double normal[3];
};

// Assigns tags to polygons. Entry i pairs polys[i] with tags[i], and map is the way back, so a
// lookup by polygon needs no search. If polygon 7 is stored as entry 2, then polys[2] is 7 and
// map[7] is 2. A change to one of the three arrays has to be carried into the others.
struct LwoPtag {
    int32_t index;
    LwoId type;
    int32_t count;
    int32_t capacity;  // of all three arrays
    int32_t* polys;
    int32_t* tags;
    // Indexed by polygon and not by entry, yet it shares the one capacity. A polygon index must
    // therefore lie below capacity even when only a few entries are in use.
    int32_t* map;  // polygon -> entry, -1 none
};

// Sparse per-point values: only points that have a value take up an entry, and map finds that
// entry from the point index. Renumbering or removing points concerns both points and map.
struct LwoVmap {
    int32_t index;
    LwoId type;
    char name[256];
    int32_t dim;
    int32_t count;
    int32_t capacity;
    int32_t* points;
    // Entry i starts at values[i * dim]. With dim 2, entry 3 occupies values[6] and values[7], so
    // the array needs capacity * dim floats.
    float* values;  // dim per entry
    int32_t* map;   // point -> entry, -1 none
    // Kept apart from capacity because map is indexed by point while the other arrays are indexed
    // by entry. A point index at or above map_size has no slot and must not be looked up.
    int32_t map_size;
};

// One polygon's own value for a point. The values array has the dim of the LwoVmad that the node
// belongs to; the node itself does not record the length.
struct LwoVmadNode {
    int32_t poly;
    float* values;
    LwoVmadNode* next;
};

// Collects the values of one point, one node per polygon. If point 5 has different values in
// polygons 2 and 9, it has one entry with two nodes.
struct LwoVmadEntry {
    int32_t point;
    LwoVmadNode* nodes;
};

// A lookup takes two steps: map leads from the point to its entry, then the node chain is searched
// for the polygon. The first step is direct, the second is linear in the nodes of that point.
struct LwoVmad {
    int32_t index;
    LwoId type;
    LwoId poly_type;
    char name[256];
    int32_t dim;
    int32_t count;
    int32_t capacity;
    LwoVmadEntry* entries;
    int32_t* map;  // point -> entry, -1 none
    int32_t map_size;
};

// Where an element is used: polys[i] and corners[i] belong together and name a polygon and the
// corner within it. Room comes in steps of 8, so the ninth use raises the capacity to 16.
struct LwoUseList {
    int32_t count;
    int32_t capacity;  // 8, grows by 8
    int32_t* polys;
    int32_t* corners;
};

// Records of the geometry passes (normals, UVs, colours, edges, strips).
struct LwoNormal { double x, y, z; };
struct LwoUV { double u, v, w; };
struct LwoColor { float r, g, b, a; };
// Polygon and edge links use -1 as the empty mark because 0 is a valid index. A zero-filled record
// would claim links to polygon 0 and edge 0, so new edges need these four fields set explicitly.
struct LwoEdge {
    int32_t p0, p1;
    int32_t pol_a, pol_b;    // -1 none
    int32_t edge_a, edge_b;  // -1 until linked
};
// Doubly linked, so taking out or inserting a node means mending both next and prev of its
// neighbours. LwoStrip keeps only the first node and a count, which has to follow such a change.
struct LwoStripNode {
    int32_t flag;
    int32_t corner;
    int32_t point;
    int32_t poly;
    LwoStripNode* next;
    LwoStripNode* prev;
};
struct LwoStrip {
    uint32_t key;
    int32_t surf_index;
    int32_t kind;  // 0 strip, 1 fan, 2 line strip, 3 points
    int32_t nnodes;
    LwoStripNode* first;
};

// Has the same counts, capacities and pointers for polygons and polygon tags as LwoLayer, so the
// arrays of one type can be put aside here while another type is current. Points, normals, UVs and
// vertex maps have no counterpart here: a layer has one set of them for all its types.
struct LwoTypeBlock {
    LwoId type;
    int32_t npols, cappols, nptags, capptags;
    LwoPolygon* pols;
    LwoPtag* ptags;
};

// Layers form a singly linked list. The element arrays are counted: with npoints 3 and cappoints
// 1024, only points[0] to points[2] hold data. Growth can move an array, so a pointer to an
// element should not be kept across an add; keep its index instead.
struct LwoLayer {
    int32_t index;
    int32_t number;
    int32_t parent;  // -1 none
    char name[256];
    int32_t flags;
    double pivot[3];
    double bbmin[3], bbmax[3];
    LwoId ptype;  // current polygon type
    int32_t npoints, cappoints;
    int32_t npols, cappols;
    int32_t nnormals, capnormals;
    int32_t nuvs, capuvs;
    int32_t nedges, capedges;
    int32_t ncolors, capcolors;
    int32_t nptags, capptags;
    int32_t nvmaps, capvmaps;
    int32_t nvmads, capvmads;
    int32_t nstrips;
    int32_t capstrips;
    // Tells what the untyped block pointers refer to, so test the bit before casting to
    // LwoUseList. The value 3 means that both the point blocks and the normal blocks are use
    // lists.
    int32_t more;  // bit 0: point blocks are use lists, bit 1: normal blocks are
    void* point_blocks;
    void* normal_blocks;
    void* polygon_blocks;
    int32_t spare;
    LwoPoint* points;
    LwoPolygon* pols;
    LwoNormal* normals;
    LwoUV* uvs;
    LwoEdge* edges;
    LwoColor* colors;
    LwoStrip* strips;
    LwoPtag* ptags;
    LwoVmap* vmaps;
    LwoVmad* vmads;
    LwoTypeBlock types[LWO_NUM_PTYPES];
    LwoLayer* next;
};

// The text lies inside the node and the nodes are linked, so adding tags never moves a text that
// polygons already point to. Moving tags into a growing array would break those pointers.
struct LwoTag {
    int32_t spare[2];
    int32_t index;
    LwoId owner;  // 0 until a PTAG claims it
    char text[256];
    LwoTag* next;
};

struct LwoMaterial;

// Holds a surface in two forms: the raw bytes in data, size of them, and the separate material
// record. Changing one does not by itself change the other.
struct LwoSurface {
    int32_t w[2];
    int32_t index;
    // One byte shorter than LwoTag::text: 254 characters and the terminator fit here, while a tag
    // holds 255. A copy from a tag has to be bounded by this size.
    char name[255];
    char name2[255];
    int32_t size;
    uint8_t* data;
    LwoMaterial* material;
    LwoSurface* next;
};

// The clip is kept as packed bytes and taken apart by LwoClipParse when its contents are needed.
// The path field holds the display name that the clip code sets beside them.
struct LwoClipEntry {
    int32_t w[2];
    // The id of the clip, which is not its position in the list. LwoFindClipPosition turns the id
    // into the position that LwoGetClip expects.
    int32_t clip_index;
    int32_t size;
    uint8_t* data;
    char path[256];
    LwoClipEntry* next;
};

// Like a clip entry, this keeps the packed bytes and an id of its own; LwoEnvlParse reads such
// bytes into keys, spans and channels.
struct LwoEnvelope {
    int32_t w[2];
    int32_t env_index;
    int32_t size;
    uint8_t* data;
    LwoEnvelope* next;
};

struct MEMCON;
struct LwoObject;

// Slot for an operation of the geometry passes and materials, typed where that family is built.
// Until then: LwoLoad calls MakeUVs, MakeNormals, MakeColors, TriangulateLayer and MakeEdges as
// int (LwoObject*, int, int, int) when set, and LwoFreeSurfaces calls FreeMaterial as
// int (LwoObject*, LwoSurface*) for a surface that has a material.
using LwoOp = void (*)();

// Operation table embedded in each object, so a call names the object twice: obj->m.AddLayer(obj).
// The order of the slots is the binary layout. A slot typed LwoOp must be cast to its real
// signature before the call, because calling through the wrong function type is undefined.
struct LwoMethods {
    // layers
    int (*AddLayer)(LwoObject*);
    LwoLayer* (*NextLayer)(LwoObject*, LwoLayer*);
    LwoLayer* (*LastLayer)(LwoObject*);
    int (*GetLayerCount)(LwoObject*);
    int (*SelectLayer)(LwoObject*, int);
    LwoLayer* (*GetLayer)(LwoObject*, int);
    int (*GetPivot)(LwoObject*, double*);
    int (*SetPivot)(LwoObject*, const double*);
    const char* (*GetParentName)(LwoObject*);
    int (*SetParentByName)(LwoObject*, const char*);
    int (*ComputeBoundingBox)(LwoObject*);
    int (*GetBoundingBox)(LwoObject*, double*, double*);
    int (*SelectPolygonType)(LwoObject*, LwoId);
    int (*StorePolygonType)(LwoObject*);
    LwoId (*NextPolygonType)(LwoObject*, LwoId);
    int (*FreeLayers)(LwoObject*);
    // tags
    int (*GetTagCount)(LwoObject*);
    int (*AddTag)(LwoObject*, const char*, LwoId);
    LwoTag* (*GetTag)(LwoObject*, int);
    int (*FindTag)(LwoObject*, const char*, LwoId);
    int (*FreeTags)(LwoObject*);
    // points
    int (*GetPointCount)(LwoObject*);
    int (*AddPoint)(LwoObject*, double, double, double);
    LwoPoint* (*GetPoint)(LwoObject*, int);
    int (*FreePoints)(LwoObject*);
    // polygons
    int (*GetPolygonCount)(LwoObject*);
    int (*GetCornerCount)(LwoObject*);
    int (*AddPolygon)(LwoObject*, int, const int32_t*, const char*);
    LwoPolygon* (*GetPolygon)(LwoObject*, int);
    int (*GetPolygonNormal)(LwoObject*, int, double*);
    int (*CountSurfacePolygons)(LwoObject*, const char*);
    int (*SetPolygonSurface)(LwoObject*, int, const char*);
    int (*SetPolygonPoints)(LwoObject*, int, int, const int32_t*);
    int (*SetPolygonNormalIndices)(LwoObject*, int, int, const int32_t*);
    int (*SetPolygonUVIndices)(LwoObject*, int, int, const int32_t*);
    int (*SetPolygonColorIndices)(LwoObject*, int, int, const int32_t*);
    int (*UpdateSurfaceIndices)(LwoObject*);
    int32_t* (*SelectCornerMap)(LwoObject*, int, int16_t, int16_t);
    int32_t* (*FindCornerMap)(LwoObject*, int, int16_t, int16_t);
    int (*FreePolygons)(LwoObject*);
    // normals
    LwoOp GetNormalCount, AddNormal, FindOrAddNormal, GetNormal, MakeNormals, FreeNormals;
    // UVs
    LwoOp GetUVCount, AddUV, FindOrAddUV, GetUV, SetUV, MakeUVs, MakeUVChannel, ProjectPolygonUVs,
        ReadUVFile, FreeUVs;
    // vertex colours
    LwoOp GetColorCount, AddColorBytes, AddColor, FindOrAddColor, GetColor, MakeColors, FreeColors;
    // surfaces
    int (*GetSurfaceCount)(LwoObject*);
    const char* (*AddSurface)(LwoObject*, const char*);
    int (*FindSurface)(LwoObject*, const char*);
    const char* (*NextSurfaceName)(LwoObject*, const char*);
    LwoSurface* (*GetSurface)(LwoObject*, int);
    int (*SetSurfaceData)(LwoObject*, const char*, int, const uint8_t*);
    int (*RenameSurface)(LwoObject*, int, const char*);
    int (*FreeSurfaces)(LwoObject*);
    // materials
    LwoOp NewMaterial, GetMaterial, CountTextureBlocks, FreeMaterial, AddTextureLayer,
        FindTextureLayer, SelectUVChannel;
    // clips
    int (*GetClipCount)(LwoObject*);
    int (*NextClipIndex)(LwoObject*);
    int (*AddClip)(LwoObject*, int);
    int (*SetClipData)(LwoObject*, int, int, const uint8_t*);
    LwoClipEntry* (*GetClip)(LwoObject*, int);
    int (*FindClipPosition)(LwoObject*, int);
    int (*SetClipPath)(LwoObject*, int, const char*);
    int (*FindClipByPath)(LwoObject*, const char*);
    int (*FreeClips)(LwoObject*);
    // envelopes
    int (*GetEnvelopeCount)(LwoObject*);
    int (*AddEnvelope)(LwoObject*, int);
    int (*SetEnvelopeData)(LwoObject*, int, int, const uint8_t*);
    LwoEnvelope* (*GetEnvelope)(LwoObject*, int);
    int (*FreeEnvelopes)(LwoObject*);
    // edges (one empty word)
    LwoOp GetEdgeCount, GetEdge, MakeEdges, empty_word, FreeEdges;
    // strips
    LwoOp GetStripCount, GetStrip, GetStripNode, MakeStrips, FreeStrips, SortStrips;
    // vertex maps
    int (*CountVmaps)(LwoObject*, LwoId);
    LwoVmap* (*NextVmap)(LwoObject*, LwoVmap*, LwoId);
    int (*AddVmap)(LwoObject*, LwoId, const char*, int);
    int (*SetVmapValue)(LwoObject*, LwoVmap*, int, const float*);
    LwoVmap* (*FindVmap)(LwoObject*, LwoId, const char*);
    float* (*GetVmapValue)(LwoObject*, LwoVmap*, int);
    int (*RemoveVmaps)(LwoObject*, LwoId);
    int (*RemoveVmap)(LwoObject*, int);
    int (*ClearVmap)(LwoObject*, int);
    int (*RenameVmap)(LwoObject*, int, const char*);
    // discontinuous vertex maps
    int (*CountVmads)(LwoObject*, LwoId);
    LwoVmad* (*NextVmad)(LwoObject*, LwoVmad*, LwoId);
    int (*AddVmad)(LwoObject*, LwoId, const char*, int);
    int (*SetVmadValue)(LwoObject*, LwoVmad*, int, int, const float*);
    LwoVmad* (*FindVmad)(LwoObject*, LwoId, const char*);
    float* (*GetVmadValue)(LwoObject*, LwoVmad*, int, int);
    int (*RemoveVmads)(LwoObject*, LwoId);
    int (*RemoveVmad)(LwoObject*, int);
    int (*ClearVmad)(LwoObject*, int);
    // polygon tags
    int (*CountPtags)(LwoObject*, LwoId);
    LwoPtag* (*NextPtag)(LwoObject*, LwoPtag*, LwoId);
    int (*AddPtag)(LwoObject*, LwoId);
    const char* (*SetPolygonTag)(LwoObject*, int, LwoId, const char*);
    LwoPtag* (*GetPtag)(LwoObject*, int);
    LwoPtag* (*FindPolygonPtag)(LwoObject*, LwoPtag*, int, LwoId);
    LwoTag* (*GetPolygonTag)(LwoObject*, LwoPtag*, int);
    int (*RemovePtags)(LwoObject*, LwoId);
    int (*CopyPolygonTags)(LwoObject*, int, int);
    int (*RemovePtag)(LwoObject*, int);
    // adjacency
    int (*AllocPolygonBlocks)(LwoObject*, int);
    int (*AllocPointBlocks)(LwoObject*, int);
    int (*AllocNormalBlocks)(LwoObject*, int);
    int (*FreePolygonBlocks)(LwoObject*);
    int (*FreePointBlocks)(LwoObject*);
    int (*FreeNormalBlocks)(LwoObject*);
    int (*LinkPointPolygons)(LwoObject*);
    int (*LinkNormalPolygons)(LwoObject*);
    int (*UnlinkPointPolygons)(LwoObject*);
    int (*UnlinkNormalPolygons)(LwoObject*);
    // object
    int (*Translate)(LwoObject*, double, double, double);
    int (*Scale)(LwoObject*, double, double, double);
    LwoOp TriangulatePolygon, TriangulateLayer;
    int (*SortPolygons)(LwoObject*);
    int (*SortSurfaces)(LwoObject*);
    int (*Load)(LwoObject*, const char*, int, const LwoLoadOptions*);
    int (*Save)(LwoObject*, const char*, int, int);
    LwoObject* (*Clone)(LwoObject*);
    void (*DumpObject)(LwoObject*, FILE*);
    const char* (*ErrorText)(LwoObject*);
    void (*LogPrintf)(LwoObject*, const char*, ...);
    const char* (*Version)();
};
// Catches a slot that was added or dropped by accident; with 8-byte pointers the table takes 1240
// bytes. It cannot notice two slots that changed places.
static_assert(sizeof(LwoMethods) == 155 * sizeof(void*));

constexpr int32_t LWO_FLAG_CLONE = 1;

// Root of all lists. The element operations take no layer argument and so depend on the current
// layer: select the layer first, then add or read points and polygons. Each list head has a count
// beside it that must change together with the list.
struct LwoObject {
    char file_name[255];
    char error_detail[257];
    int32_t error;
    int32_t format;
    MEMCON* memcon;
    FILE* log;  // nothing in the system sets one
    int32_t spare[2];
    int32_t flags;
    int32_t io_word;  // cleared after every load and save
    int32_t nlayers, nsurfaces, nclips, ntags, nenvelopes;
    LwoLayer* first_layer;
    LwoLayer* layer;  // current
    LwoTag* first_tag;
    LwoClipEntry* first_clip;
    LwoSurface* first_surface;
    LwoEnvelope* first_envelope;
    LwoMethods m;
};

// ---- object (record, load, save, clone, errors) ----
LwoObject* LwoNewObject(int32_t flags);
LwoObject* LwoLoadObject(const char* path, const LwoLoadOptions* options);
void LwoFreeObject(LwoObject** obj);
int LwoLoad(LwoObject* obj, const char* path, int format, const LwoLoadOptions* options);
int LwoSave(LwoObject* obj, const char* path, int format, int arg);
LwoObject* LwoClone(LwoObject* obj);
const char* LwoErrorText(LwoObject* obj);
// The attribute numbers parameters from 1 with obj as the first, so the format is 2 and its
// arguments start at 3. The LogPrintf slot in LwoMethods lacks it, so calls through the table get
// no such check of their arguments.
void LwoLogPrintf(LwoObject* obj, const char* format, ...) __attribute__((format(printf, 2, 3)));
const char* LwoVersion();
int LwoSetError(LwoObject* obj, int code);
int LwoTranslate(LwoObject* obj, double dx, double dy, double dz);
int LwoScale(LwoObject* obj, double sx, double sy, double sz);
int LwoSortPolygons(LwoObject* obj);
int LwoRenumberPolygons(LwoObject* obj, const int32_t* new_of_old);
int LwoSortSurfaces(LwoObject* obj);

// One record carries both the inputs and the results of a path operation. The five buffers take
// 1280 bytes, which puts result at offset 1280, and each holds at most 255 characters and a
// terminator.
struct LwoPathRecord {
    char folder[256];
    char file[256];
    char ext[256];
    char input[256];
    char output[256];
    int32_t result;
};
int LwoPath(int operation, LwoPathRecord* rec);
// Path conversions used by the clips: system form has backslashes, neutral form slashes.
void LwoPathToSystem(const char* in, char* out, size_t size);
// The size is that of the out buffer. The two forms of one path differ as in maps\wood.tga and
// maps/wood.tga, so bring both to the same form before comparing them.
void LwoPathToNeutral(const char* in, char* out, size_t size);

// ---- element lists ----
int LwoAddLayer(LwoObject*);
LwoLayer* LwoNextLayer(LwoObject*, LwoLayer*);
LwoLayer* LwoLastLayer(LwoObject*);
int LwoGetLayerCount(LwoObject*);
int LwoSelectLayer(LwoObject*, int);
LwoLayer* LwoGetLayer(LwoObject*, int);
int LwoGetPivot(LwoObject*, double*);
int LwoSetPivot(LwoObject*, const double*);
const char* LwoGetParentName(LwoObject*);
int LwoSetParentByName(LwoObject*, const char*);
int LwoComputeBoundingBox(LwoObject*);
int LwoGetBoundingBox(LwoObject*, double* mn, double* mx);
int LwoSelectPolygonType(LwoObject*, LwoId);
int LwoStorePolygonType(LwoObject*);
LwoId LwoNextPolygonType(LwoObject*, LwoId);
int LwoFreeLayers(LwoObject*);

int LwoGetTagCount(LwoObject*);
int LwoAddTag(LwoObject*, const char* text, LwoId owner);
LwoTag* LwoGetTag(LwoObject*, int);
int LwoFindTag(LwoObject*, const char* text, LwoId owner);
int LwoFreeTags(LwoObject*);

int LwoReservePoints(LwoObject*, int count);
int LwoReservePolygons(LwoObject*, int count);
int LwoGetPointCount(LwoObject*);
int LwoAddPoint(LwoObject*, double x, double y, double z);
LwoPoint* LwoGetPoint(LwoObject*, int);
int LwoFreePoints(LwoObject*);

int LwoGetPolygonCount(LwoObject*);
int LwoGetCornerCount(LwoObject*);
int LwoAddPolygon(LwoObject*, int n, const int32_t* points, const char* surface);
LwoPolygon* LwoGetPolygon(LwoObject*, int);
int LwoGetPolygonNormal(LwoObject*, int, double* out);
int LwoCountSurfacePolygons(LwoObject*, const char*);
int LwoSetPolygonSurface(LwoObject*, int, const char*);
int LwoSetPolygonPoints(LwoObject*, int, int, const int32_t*);
int LwoSetPolygonNormalIndices(LwoObject*, int, int, const int32_t*);
int LwoSetPolygonUVIndices(LwoObject*, int, int, const int32_t*);
int LwoSetPolygonColorIndices(LwoObject*, int, int, const int32_t*);
int LwoUpdateSurfaceIndices(LwoObject*);
int32_t* LwoSelectCornerMap(LwoObject*, int, int16_t, int16_t);
int32_t* LwoFindCornerMap(LwoObject*, int, int16_t, int16_t);
int LwoFreePolygons(LwoObject*);
void LwoFaceNormal(LwoObject*, LwoPolygon*);

int LwoGetSurfaceCount(LwoObject*);
const char* LwoAddSurface(LwoObject*, const char*);
int LwoFindSurface(LwoObject*, const char*);
const char* LwoNextSurfaceName(LwoObject*, const char*);
LwoSurface* LwoGetSurface(LwoObject*, int);
LwoSurface* LwoFindSurfaceRecord(LwoObject*, const char*);
int LwoSetSurfaceData(LwoObject*, const char*, int, const uint8_t*);
int LwoRenameSurface(LwoObject*, int, const char*);
int LwoFreeSurfaces(LwoObject*);

int LwoGetClipCount(LwoObject*);
int LwoNextClipIndex(LwoObject*);
// Takes an id but returns a list position, and a negative value on failure. Keep the two apart:
// the calls that set path and data want the position.
int LwoAddClip(LwoObject*, int clip_index);
int LwoSetClipData(LwoObject*, int pos, int size, const uint8_t*);
LwoClipEntry* LwoGetClip(LwoObject*, int pos);
int LwoFindClipPosition(LwoObject*, int clip_index);
int LwoSetClipPath(LwoObject*, int pos, const char*);
int LwoFindClipByPath(LwoObject*, const char*);
int LwoFreeClips(LwoObject*);

int LwoGetEnvelopeCount(LwoObject*);
int LwoAddEnvelope(LwoObject*, int env_index);
int LwoSetEnvelopeData(LwoObject*, int pos, int size, const uint8_t*);
LwoEnvelope* LwoGetEnvelope(LwoObject*, int pos);
int LwoFreeEnvelopes(LwoObject*);

int LwoCountVmaps(LwoObject*, LwoId);
LwoVmap* LwoNextVmap(LwoObject*, LwoVmap*, LwoId);
int LwoAddVmap(LwoObject*, LwoId, const char*, int);
// No length is passed, so the array must hold as many floats as the dim of the map.
int LwoSetVmapValue(LwoObject*, LwoVmap*, int, const float*);
LwoVmap* LwoFindVmap(LwoObject*, LwoId, const char*);
float* LwoGetVmapValue(LwoObject*, LwoVmap*, int);
int LwoRemoveVmaps(LwoObject*, LwoId);
int LwoRemoveVmap(LwoObject*, int);
int LwoClearVmap(LwoObject*, int);
int LwoRenameVmap(LwoObject*, int, const char*);

int LwoCountVmads(LwoObject*, LwoId);
LwoVmad* LwoNextVmad(LwoObject*, LwoVmad*, LwoId);
int LwoAddVmad(LwoObject*, LwoId, const char*, int);
int LwoSetVmadValue(LwoObject*, LwoVmad*, int, int, const float*);
LwoVmad* LwoFindVmad(LwoObject*, LwoId, const char*);
float* LwoGetVmadValue(LwoObject*, LwoVmad*, int, int);
int LwoRemoveVmads(LwoObject*, LwoId);
int LwoRemoveVmad(LwoObject*, int);
int LwoClearVmad(LwoObject*, int);

int LwoCountPtags(LwoObject*, LwoId);
LwoPtag* LwoNextPtag(LwoObject*, LwoPtag*, LwoId);
int LwoAddPtag(LwoObject*, LwoId);
const char* LwoSetPolygonTag(LwoObject*, int, LwoId, const char*);
LwoPtag* LwoGetPtag(LwoObject*, int);
LwoPtag* LwoFindPolygonPtag(LwoObject*, LwoPtag*, int, LwoId);
LwoTag* LwoGetPolygonTag(LwoObject*, LwoPtag*, int);
int LwoRemovePtags(LwoObject*, LwoId);
int LwoCopyPolygonTags(LwoObject*, int, int);
int LwoRemovePtag(LwoObject*, int);
int LwoPtagSetEntry(LwoObject*, LwoPtag*, int poly, int tag);

int LwoAllocPolygonBlocks(LwoObject*, int);
int LwoAllocPointBlocks(LwoObject*, int);
int LwoAllocNormalBlocks(LwoObject*, int);
int LwoFreePolygonBlocks(LwoObject*);
int LwoFreePointBlocks(LwoObject*);
int LwoFreeNormalBlocks(LwoObject*);
int LwoLinkPointPolygons(LwoObject*);
int LwoLinkNormalPolygons(LwoObject*);
int LwoUnlinkPointPolygons(LwoObject*);
int LwoUnlinkNormalPolygons(LwoObject*);

// ---- reader and writer ----
int LwoReadLwob(LwoObject*, const char* path);
int LwoReadLwo2(LwoObject*, const char* path);
int LwoWriteLwob(LwoObject*, const char* path, int arg);
int LwoWriteLwo2(LwoObject*, const char* path);

// ---- surface conversion ----
LwoSurface* LwoConvertSurfaceById(LwoObject*, int surface_id, int format);
LwoSurface* LwoConvertSurfaceByName(LwoObject*, const char* name, int format);
void LwoFreeConvertedSurface(LwoObject*, LwoSurface*);

// ---- dumps ----
void LwoDumpObject(LwoObject*, FILE*);
int LwoChannelIndex(uint16_t mask);
const char* LwoChannelName(uint16_t mask);
void LwoDumpLayerInfo(LwoObject*, FILE*);
void LwoDumpPoints(LwoObject*, FILE*);
void LwoDumpNormals(LwoObject*, FILE*);
void LwoDumpEdges(LwoObject*, FILE*);
void LwoDumpStrips(LwoObject*, FILE*);
void LwoDumpUVs(LwoObject*, FILE*);
void LwoDumpColors(LwoObject*, FILE*);
void LwoDumpVMaps(LwoObject*, FILE*);
void LwoDumpVMads(LwoObject*, FILE*);
void LwoDumpPolygonChunks(LwoObject*, FILE*);
void LwoDumpPolygons(LwoObject*, FILE*);
void LwoDumpPTags(LwoObject*, FILE*);
void LwoDumpSurfaces(LwoObject*, FILE*);
void LwoDumpMaterial(LwoObject*, FILE*);
void LwoDumpTags(LwoObject*, FILE*);
void LwoDumpClips(LwoObject*, FILE*);
void LwoDumpEnvelopes(LwoObject*, FILE*);
