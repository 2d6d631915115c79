// Writer of the engine's model files (".omo") and scene files (".scn"), with procedural sample
// models and the capture of a loaded model instance (a converted LightWave object).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/cani.h"
#include "engine/emath.h"
#include "engine/vertex_formats.h"

class CLwo;

struct ScnChannelDesc {
    int32_t pre = 1, post = 1;
    std::vector<AniKey> keys;
};

struct ScnItemDesc {
    uint8_t kind = 1;
    uint8_t mode = 0;
    std::string name, parent;
    Matrix base, rest;
    uint8_t layer = 0;
    std::vector<ScnChannelDesc> channels;  // 0-2 position, 3-5 heading, pitch, bank, 6-8 scale
    std::vector<ScnItemDesc> nested;       // bones
    ScnItemDesc();
};

struct ScnDesc {
    std::string name;  // empty: the default motion of a model
    int32_t start_frame = 0, end_frame = 30, rate = 30;
    float rate_factor = 1.0f;
    std::vector<ScnItemDesc> objects, extras;
};

struct OmoSurfaceDesc {
    std::string name, name2, texture;
    ColorF diffuse{1, 1, 1, 1}, ambient{1, 1, 1, 1}, specular{0, 0, 0, 1}, emissive{0, 0, 0, 1};
    float power = 0;
};

struct OmoMeshDesc {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
    uint8_t surface = 0;
    uint8_t skinned = 0;
};

struct OmoLayerDesc {
    std::string name;
    Vector3 pivot{0, 0, 0}, bbox_max{0, 0, 0}, bbox_min{0, 0, 0};
    float radius = 0;
    std::vector<OmoMeshDesc> meshes;
    std::vector<std::string> bones;
};

struct OmoDesc {
    std::vector<OmoSurfaceDesc> surfaces;
    std::vector<OmoLayerDesc> layers;
    bool skinned = false;
    std::vector<ScnDesc> motions;
    Vector3 bbox_max{0, 0, 0}, bbox_min{0, 0, 0};
    float radius = 0;
};

// Names longer than 15 bytes and counts beyond the format's fields are refused.
bool ScnWrite(FILE* f, const ScnDesc& scene);
bool ScnWriteFile(const char* path, const ScnDesc& scene);
bool OmoWriteFile(const char* path, const OmoDesc& model);

// Bounds of every layer and of the model from the vertices; layer radius about the pivot.
void OmoComputeBounds(OmoDesc* model);
// A box of half size s with one surface.
OmoDesc OmoMakeBox(float s, const ColorF& colour);
// A bar along +x of length 2, in two halves bound to bones "root" and "tip"; the tip half turns
// about z at x = 1 by the motion "bend" (0 to angle over the frames).
OmoDesc OmoMakeSkinnedBar(float angle);
// A motion channel of two linear keys.
ScnChannelDesc OmoLinearChannel(float v0, float t0, float v1, float t1);
// Captures a loaded model's surfaces, layers, meshes and bones (not its motions).
bool OmoFromModel(const CLwo& model, OmoDesc* out);
// A relief of the land cells of a w x h mask (row 0 north) covering world_w x world_h world units:
// heights rise smoothly with the distance from the sea up to a cap, zero on the sea and along the coast,
// in one mesh of shared vertices with smooth normals, its colour clear at the shore. Model point = (world x - cx, height, cy - world y)
// times units (model units per world unit), so that it stands on the map turned half round.
OmoDesc OmoMakeRelief(const std::vector<uint8_t>& land, int w, int h, float world_w, float world_h, float cx,
                      float cy, float units);
