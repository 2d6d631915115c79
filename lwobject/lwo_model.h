// Parts of a model instance (surfaces, meshes, layers) and LightWave objects to model instances.
#pragma once

#include <cstdint>

#include "engine/cbase.h"
#include "engine/emath.h"
#include "engine/vertex_formats.h"
#include "lwobject/lws_scene.h"

class CMaterial;
class CTex;
class CVertices;
class CIndices;
class CLwo;

// A copy of a text on the heap (freed with delete[]), or null for null.
char* LwoDupText(const char* s);

class CLwoSurface {
public:
    CLwoSurface() = default;
    CLwoSurface(const CLwoSurface&) = delete;
    CLwoSurface& operator=(const CLwoSurface&) = delete;
    virtual ~CLwoSurface();
    // Fills this constructed surface from another: names copied, a new material with the same
    // values, the same texture with one more reference.
    void Copy(const CLwoSurface& src);

    char* name = nullptr;
    char* name2 = nullptr;
    CMaterial* material = nullptr;
    CTex* texture = nullptr;
    char* texture_path = nullptr;
};

class CLwoMesh {
public:
    CLwoMesh() = default;
    CLwoMesh(const CLwoMesh&) = delete;
    CLwoMesh& operator=(const CLwoMesh&) = delete;
    virtual ~CLwoMesh();
    void Copy(const CLwoMesh& src);

    uint8_t surface = 0;
    CVertices* vb = nullptr;
    CVertices* vb2 = nullptr;  // drawn instead of vb when present
    CIndices* ib = nullptr;
    int32_t vertex_count = 0;
    int32_t index_count = 0;
    int32_t triangle_count = 0;
    uint8_t skinned = 0;  // the largest number of bone weights of a vertex
};

class CLwoLayers {
public:
    CLwoLayers();
    CLwoLayers(const CLwoLayers&) = delete;
    CLwoLayers& operator=(const CLwoLayers&) = delete;
    virtual ~CLwoLayers();
    // Name, meshes, bone names and bone palette; pivot and bounds are taken too.
    void Copy(const CLwoLayers& src);

    char* name = nullptr;
    CLwoMesh* meshes = nullptr;
    int32_t mesh_count = 0;
    Vector3 pivot{0, 0, 0};
    Vector3 bbox_max{0, 0, 0};
    Vector3 bbox_min{0, 0, 0};
    float radius = 0;
    char** bone_names = nullptr;
    int32_t bone_count = 0;
    Matrix matrix;
    Matrix* palette = nullptr;
    int32_t palette_count = 0;
};

// A list node carrying one mesh while a layer's meshes are made.
class CLwoMeshList : public CList, public CLwoMesh {
public:
    ~CLwoMeshList() override = default;
};

char* PathLastPart(const char* text);
// Removes later vertices equal to an earlier one, renumbering the indices.
void WeldMeshVertices(MeshVertex* v, int32_t* count, uint16_t* indices, int32_t index_count);
CLwoMeshList* CreateMeshNode(C3D* device, const MeshVertex* v, int32_t count, const uint16_t* indices,
                             int32_t index_count);

CLwo* CreateLwoModel(C3D* device, const char* path);
CLwo* FindLwoModel(const char* path);
void LwoModelListLink(CBase* head, CBase* tail, int kind);

// The engine's own model files.
CLwo* CreateOmoModel(C3D* device, const char* path, int share);
CLwo* FindOmoModel(const char* path);
void OmoModelListLink(CBase* head, CBase* tail, int kind);

// Splits a path into folder and file name; folder is empty when there is none.
void SplitModelPath(const char* path, char* folder, char* file);
