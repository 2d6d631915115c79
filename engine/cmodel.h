// Built-in models generated in code: sphere or dome, box, flat grid, in the mesh vertex format.
#pragma once

#include <cstdint>

#include "engine/cbase.h"
#include "engine/emath.h"

class CVertices;
class CIndices;
class CTex;

enum ModelKind : int32_t { MODEL_PLANE = 0, MODEL_BOX = 1, MODEL_SPHERE = 3 };

// One draw call's range: base is added to each index, start is the first index read, and count is
// the number of primitives of the given type.
struct ModelPart {
    int32_t base, vertex_count, start, count, type;
};

// A shared, reference-counted mesh. Callers asking for the same shape may hold the same object, so
// a change to its buffers shows for all of them.
class CModel : public CBase {
public:
    int Draw();
    const ColorF& GetColor() const { return colour_; }
    int32_t GetKind() const { return kind_; }
    int32_t GetPartCount() const { return part_count_; }
    // The index is not checked; it must be from 0 to GetPartCount() - 1.
    const ModelPart& GetPart(int i) const { return parts_[i]; }
    // Returned without adding a reference, so the pointer is good only while the model keeps its
    // buffer.
    CVertices* GetVertices() const { return vb_; }
    CIndices* GetIndices() const { return ib_; }

protected:
    ~CModel() override;
    friend struct ModelAccess;

private:
    CModel() = default;
    ColorF colour_{0, 0, 0, 0};
    uint8_t outward_ = 0;
    // Creation parameters, compared byte for byte when looking for an existing model.
    int32_t params_[4] = {0, 0, 0, 0};
    CVertices* vb_ = nullptr;
    CIndices* ib_ = nullptr;
    int32_t kind_ = 0;
    int32_t part_count_ = 0;
    ModelPart* parts_ = nullptr;
    CTex** part_textures_ = nullptr;  // box only, held without references
};

CModel* CreateSphereModel(C3D* device, int32_t longitudes, int32_t latitudes, const ColorF& colour, uint8_t outward,
                          int32_t longitude_steps, int32_t latitude_steps);
CModel* CreateBoxModel(C3D* device, const ColorF& colour, uint8_t outward, CTex* const* textures);
CModel* CreatePlaneModel(C3D* device, int32_t divisions, const ColorF& colour);
void ModelListLink(CBase* head, CBase* tail, int kind);
