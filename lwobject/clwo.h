// Model instance: a model loaded from the engine's own files or a LightWave object, with its
// layers of meshes, surfaces, bones, named motions and the pose state that drawing reads.
#pragma once

#include <cstdint>

#include "engine/cbase.h"
#include "engine/emath.h"

class CLwoLayers;
class CLwoSurface;
class CLws;
class CMatList;
class CMaterial;
class CTex;

class CLwo : public CBase {
public:
    CLwo();
    // A second instance of a loaded model; see the copy rules in the source.
    static CLwo* CLwoCopy(const CLwo& src);

    int GetLayerCount() const { return layer_count; }
    int GetMeshCount(int layer) const;
    CMaterial* GetMeshMaterial(int layer, int mesh) const;
    CTex* GetMeshTexture(int layer, int mesh) const;
    Vector3* GetLayerPivot(Vector3* out, int layer) const;
    int FindBone(int layer, const char* name) const;
    int GetBoneCount(int layer) const;
    // Layer < 0: the whole model's bounding-box maximum and minimum, returning its radius;
    // otherwise the layer's.
    float GetPlacement(Vector3* max, Vector3* min, int layer) const;
    Matrix* GetLayerMatrix(Matrix* out, int layer) const;
    Matrix* GetBonePalette(int layer, int32_t* count) const;
    void ResetPose(int layer);
    void PlayMotion(const char* name, float start, int32_t loop);
    const char* GetMotionName(float* start) const;
    int UpdateLayerMotion(float time, int layer);
    int DrawMesh(int layer, int mesh, float tween);
    CMatList* CreateMatList(CMatList** out);
    void BindSceneItem(CMatList* list);
    const char* GetFullPath() const;
    void SetDevice3D(C3D* d) { SetDevice(d); }

    char* name = nullptr;
    char* folder = nullptr;
    CLwoLayers* layers = nullptr;
    int32_t layer_count = 0;
    CLwoSurface* surfaces = nullptr;
    int32_t surface_count = 0;
    CLws* base_scene = nullptr;
    CLws** motions = nullptr;
    int32_t motion_count = 0;
    CLws* current_motion = nullptr;
    Vector3 bbox_max{0, 0, 0};
    Vector3 bbox_min{0, 0, 0};
    float radius = 0;
    CMatList* matlist = nullptr;
    CLwo* companion = nullptr;

protected:
    ~CLwo() override;

private:
    Matrix* layer_matrix(int layer) const;
    Matrix* bone_array(int layer, int32_t* count) const;
};
