// One Direct3D light, switched on or off at a light index of the device.
#pragma once

#include "engine/cbase.h"
#include "engine/emath.h"
#include "platform/d3d8.h"

// Holds the complete Direct3D light record in system memory. The setters and getters work on that
// copy alone, so they need no device, and one light can be enabled at several indices.
class CLight : public CBase {
public:
    void SetDiffuse(const ColorF& c) { set_colour(light_.Diffuse, c); }
    void SetSpecular(const ColorF& c) { set_colour(light_.Specular, c); }
    void SetAmbient(const ColorF& c) { set_colour(light_.Ambient, c); }
    void SetPosition(const Vector3& v) { light_.Position = {v.x, v.y, v.z}; }
    void SetDirection(const Vector3& v) { light_.Direction = {v.x, v.y, v.z}; }
    void GetDiffuse(ColorF* out) const { get_colour(light_.Diffuse, out); }
    void GetSpecular(ColorF* out) const { get_colour(light_.Specular, out); }
    void GetAmbient(ColorF* out) const { get_colour(light_.Ambient, out); }
    void GetPosition(Vector3* out) const { out->Set(light_.Position.x, light_.Position.y, light_.Position.z); }
    void GetDirection(Vector3* out) const { out->Set(light_.Direction.x, light_.Direction.y, light_.Direction.z); }
    // A changed value reaches the device only here.
    void Enable(uint32_t index);
    // Leaves the record untouched, so a later Enable brings the light back with the same values.
    void Disable(uint32_t index);
    const D3DLIGHT8& Record() const { return light_; }

protected:
    ~CLight() override;
    friend CLight* CreateLight(C3D* device);

private:
    CLight();
    // Colours are copied channel by channel between the engine and Direct3D types, without
    // clamping.
    static void set_colour(D3DCOLORVALUE& d, const ColorF& c) { d = {c.r, c.g, c.b, c.a}; }
    static void get_colour(const D3DCOLORVALUE& d, ColorF* out) { out->Set(d.r, d.g, d.b, d.a); }
    // Zeroed first; the constructor then sets Falloff and Attenuation1 to 1, and CreateLight sets
    // the type.
    D3DLIGHT8 light_{};
};

CLight* CreateLight(C3D* device);
