// A Direct3D material with setters; setting it records it as the device's current material.
#pragma once

#include "engine/cbase.h"
#include "engine/emath.h"

class CMaterial : public CBase {
public:
    void SetDiffuse(const ColorF& c) { diffuse_ = c; }
    void SetAmbient(const ColorF& c) { ambient_ = c; }
    void SetSpecular(const ColorF& c) { specular_ = c; }
    void SetEmissive(const ColorF& c) { emissive_ = c; }
    void SetPower(float p) { power_ = p; }
    void GetDiffuse(ColorF* out) const { *out = diffuse_; }
    void GetAmbient(ColorF* out) const { *out = ambient_; }
    const ColorF& Specular() const { return specular_; }
    const ColorF& Emissive() const { return emissive_; }
    float Power() const { return power_; }
    void CopyFrom(const CMaterial* m);
    int Set();

protected:
    ~CMaterial() override;
    friend CMaterial* CreateMaterial(C3D* device);

private:
    CMaterial() = default;
    // The Direct3D material record, in its order.
    ColorF diffuse_{0, 0, 0, 1};
    ColorF ambient_{0, 0, 0, 1};
    ColorF specular_{0, 0, 0, 1};
    ColorF emissive_{0, 0, 0, 1};
    float power_ = 1.0f;
};

CMaterial* CreateMaterial(C3D* device);
