// Records of the 3D model library that the model instance reads; the model library defines
// their operations.
#pragma once

#include <cstdint>

#include "engine/cbase.h"
#include "engine/emath.h"

class CMaterial;
class CTex;
class CVertices;
class CIndices;
class CLwo;

class CLwoSurface {
public:
    CLwoSurface() = default;
    CLwoSurface(const CLwoSurface&) = delete;
    CLwoSurface& operator=(const CLwoSurface&) = delete;
    virtual ~CLwoSurface();
    // Copies the names and the path, makes a new material with the source's values and shares
    // its texture.
    void Copy(const CLwoSurface& src);

    char* name = nullptr;
    char* second_name = nullptr;
    CMaterial* material = nullptr;  // owned reference
    CTex* texture = nullptr;        // owned reference or null
    char* texture_path = nullptr;
};

struct CLwoMesh {
    uint8_t surface;                 // index into the model's surfaces
    CVertices* vertices;
    CVertices* alt_vertices;         // drawn instead when present
    CIndices* indices;
    int32_t triangle_count;
    uint8_t skinned;
};

class CLwoLayers {
public:
    CLwoLayers() { matrix.SetIdentity(); }
    CLwoLayers(const CLwoLayers&) = delete;
    CLwoLayers& operator=(const CLwoLayers&) = delete;
    virtual ~CLwoLayers();
    // Copies the name, the meshes with their own buffers, the bone names and matrices; pivot,
    // position and rotation stay zero, the layer matrix the identity, the scale is not copied.
    void Copy(const CLwoLayers& src);

    char* name = nullptr;
    CLwoMesh* meshes = nullptr;
    int32_t mesh_count = 0;
    Vector3 pivot{0, 0, 0};
    Vector3 position{0, 0, 0};
    Vector3 rotation{0, 0, 0};
    float scale = 1.0f;
    char** bone_names = nullptr;
    int32_t bone_name_count = 0;
    Matrix matrix;
    Matrix* bone_matrices = nullptr;
    int32_t bone_matrix_count = 0;
};

// One evaluated scene item: its matrices (1 for a plain transform, more for a bone palette).
struct CLwsItem {
    Matrix* matrices;
    int32_t count;
};

class CLws : public CBase {
public:
    // Returns start.
    int32_t SetPlay(int32_t start, int32_t loop);
    void GetPlay(int32_t* start, int32_t* loop) const;
    // The next NextItem returns the first item.
    void ResetItem();
    // The layer index the next item drives, or -1 when the walk is over; status counts the
    // item's curves whose time fell outside their keys.
    int NextItem(float time, CLwsItem* item, int* status);

    char* name = nullptr;
    int32_t play_start = 0;
    int32_t play_loop = 0;
};

class CMatList : public CBase {
public:
    class Item : public CBase {
    public:
        // Made with one reference; every matrix the identity.
        Item(int32_t bone_count, int32_t extra_count);
        void Reset();

        Matrix matrix;
        int32_t bone_count = 0;
        Matrix* bones = nullptr;

    protected:
        ~Item() override;
    };

    CMatList() = default;

    CLwo* model = nullptr;
    Item** items = nullptr;  // one per layer
    int32_t item_count = 0;
    int32_t play_start = 0;
    int32_t play_loop = 0;
    CLws* motion = nullptr;

protected:
    // Releases every item and frees the array.
    ~CMatList() override;
};
