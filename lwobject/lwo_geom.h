// Geometry passes of the LightWave object library: triangulation, edges and strips, normals,
// UVs and projections, vertex colours, materials.
#pragma once

#include "lwobject/lwo.h"
#include "lwobject/lwo_envelope.h"

// ---- materials ----

constexpr uint16_t LWO_MAT_SMOOTH = 0x001;
constexpr uint16_t LWO_MAT_REFL_IMAGE = 0x008;
constexpr uint16_t LWO_MAT_DOUBLE = 0x020;
constexpr uint16_t LWO_MAT_CLRH = 0x200;
constexpr uint16_t LWO_MAT_REFR_IMAGE = 0x400;

constexpr uint8_t LWO_TEX_IMAGE = 2;
constexpr uint8_t LWO_TEX_ALPHA = 4;

struct LwoTexLayer {
    uint8_t flags;
    uint8_t flags2;  // 1: has a reference object
    uint16_t channel;
    uint16_t index;
    uint16_t projection;  // 0 planar, 1 cylindrical, 2 spherical, 3 cubic, 4 front, 5 UV map
    uint16_t axis;        // 0 X, 1 Y, 2 Z
    float opacity;
    uint16_t opacity_type;
    uint16_t negative;
    float size[3], center[3], rotation[3];  // rotation: heading, pitch, bank
    float amplitude, wrap_w, wrap_h;
    uint16_t wrap_mode_w, wrap_mode_h;  // 0 reset, 1 repeat, 2 mirror, 3 edge
    char image[256], alpha_image[256], ref_object[256], uv_map[256];
    LwoEnv* env_opacity;
    LwoEnv* env_size;
    LwoEnv* env_center;
    LwoEnv* env_rotation;
    double matrix[4][4];
    LwoTexLayer* next;
};

struct LwoMaterial {
    char name[256];
    int32_t format;
    uint16_t flags;
    double time;
    float color[4];
    float diffuse[4];
    float specular[4];
    float power;
    float emissive[4];
    float diffuse_level, specular_level, luminosity, reflection, refr_index, smooth_angle, transparency, clrh;
    uint16_t refl_mode;
    char refl_image[256];
    float refl_seam;
    uint16_t refr_mode;
    char refr_image[256];
    float refr_seam;
    char vcol_name[256];
    LwoId vcol_type;
    LwoEnv* env_color;
    LwoEnv* env_diffuse;
    LwoEnv* env_specular;
    LwoEnv* env_luminosity;
    LwoEnv* env_reflection;
    LwoEnv* env_refr_index;
    LwoEnv* env_transparency;
    LwoEnv* env_clrh;
    char uv_source[256];
    char comment[256];
    int32_t ntex;
    LwoTexLayer* first_tex;
    LwoTexLayer* cur_tex;
    void* parsed;  // the surface's sub-chunk buffer, by format
};

// The object's current time for animated values (materials re-evaluate when it changes).
void LwoSetTime(LwoObject* obj, double time);
double LwoGetTime(LwoObject* obj);

LwoMaterial* LwoNewMaterial(LwoObject* obj, const char* name);
LwoMaterial* LwoGetMaterial(LwoObject* obj, int surface_id);
int LwoCountTextureBlocks(LwoObject* obj, int surface_id, int channel);
int LwoFreeMaterial(LwoObject* obj, LwoMaterial* m);
LwoTexLayer* LwoAddTextureLayer(LwoObject* obj, LwoMaterial* m);
LwoTexLayer* LwoFindTextureLayer(LwoObject* obj, LwoMaterial* m, int channel, int n);
// The material of a polygon's surface, or null.
LwoMaterial* LwoPolygonMaterial(LwoObject* obj, const LwoPolygon* p);

// ---- normals ----
int LwoGetNormalCount(LwoObject* obj);
int LwoAddNormal(LwoObject* obj, const double* v);
int LwoFindOrAddNormal(LwoObject* obj, int point, const double* v);
LwoNormal* LwoGetNormal(LwoObject* obj, int index);
int LwoFreeNormals(LwoObject* obj);
int LwoMakeNormals(LwoObject* obj, int flags);

// ---- UVs ----
int LwoGetUVCount(LwoObject* obj);
LwoUV* LwoGetUV(LwoObject* obj, int index);
int LwoSetUV(LwoObject* obj, int index, double u, double v, double w);
int LwoAddUV(LwoObject* obj, double u, double v, double w);
int LwoFindOrAddUV(LwoObject* obj, int point, double u, double v, double w);
int LwoFreeUVs(LwoObject* obj);
int LwoMakeUVs(LwoObject* obj, int mask, int layers, int flags);
int LwoMakeUVChannel(LwoObject* obj, int channel, int layer, int flags);
struct LwoCornerWork {
    double u, v, w;
    int32_t point;
    int32_t surf;
};
int LwoProjectPolygonUVs(LwoObject* obj, LwoTexLayer* t, int flags, int poly, LwoCornerWork* out);
int LwoReadUVFile(LwoObject* obj, int flags);
int LwoSelectUVChannel(LwoObject* obj, int mask, int layer);

// 4×4 matrices of doubles, row vectors.
void MatIdentity(double m[4][4]);
void MatMultiply(double m[4][4], const double r[4][4]);  // m = r × m
void MatTransformPoint(const double m[4][4], const double* p, double* out);
void MatRotate(double m[4][4], double angle, char axis);

// ---- vertex colours ----
int LwoGetColorCount(LwoObject* obj);
LwoColor* LwoGetColor(LwoObject* obj, int index);
int LwoAddColor(LwoObject* obj, float r, float g, float b, float a);
int LwoAddColorBytes(LwoObject* obj, int r, int g, int b, int a);
int LwoFindOrAddColor(LwoObject* obj, int point, float r, float g, float b, float a);
int LwoFreeColors(LwoObject* obj);
int LwoMakeColors(LwoObject* obj, int flags);

// ---- triangulation ----
int LwoTriangulateLayer(LwoObject* obj, int flags);
int LwoTriangulatePolygon(LwoObject* obj, int index, int flags);

// ---- edges and strips ----
struct LwoStripOptions {
    uint8_t flags_a;   // 1 fans first, 2 sort, 4 restart where corner attributes differ
    uint32_t flags_b;  // 1 try other start edges
    int32_t max_len;
    int32_t min_fan;
};
int LwoGetEdgeCount(LwoObject* obj);
LwoEdge* LwoGetEdge(LwoObject* obj, int index);
int LwoMakeEdges(LwoObject* obj);
int LwoFreeEdges(LwoObject* obj);
int LwoGetStripCount(LwoObject* obj);
LwoStrip* LwoGetStrip(LwoObject* obj, int index);
LwoStripNode* LwoGetStripNode(LwoObject* obj, int strip, int n);
int LwoMakeStrips(LwoObject* obj, const LwoStripOptions* options);
int LwoFreeStrips(LwoObject* obj);
int LwoSortStrips(LwoObject* obj);

// Installs the operations above into an object's method table.
void LwoFillGeometryMethods(LwoMethods& m);
