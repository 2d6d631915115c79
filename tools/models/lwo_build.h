// A LightWave object put together from simple solids, layer by layer, for the sample models.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/emath.h"

struct LwoObject;

// The bone every point of a rigged layer follows.
constexpr const char* kBone = "b";

class LwoBuild {
public:
    LwoBuild();
    ~LwoBuild();
    LwoBuild(const LwoBuild&) = delete;
    LwoBuild& operator=(const LwoBuild&) = delete;

    // A model whose layers move by motions: every point follows the layer's one bone, which the
    // motions' items carry (a layer without bones keeps its rest pose when drawn).
    explicit LwoBuild(bool rigged);
    // A new layer; the solids that follow go into it.
    void layer(const char* name);
    bool rigged() const { return rigged_; }
    // A surface of one colour (made once per name).
    void surface(const char* name, float r, float g, float b);
    // A closed solid from a ring of points at the bottom and one at the top (same count, convex,
    // in any order round): sides, bottom and top, each facing out.
    void prism(const std::vector<Vector3>& bottom, const std::vector<Vector3>& top, const char* surf);
    void box(const Vector3& mn, const Vector3& mx, const char* surf);
    // A cylinder along z (axis 2), y (1) or x (0) from `a` of length `len`.
    void cylinder(const Vector3& a, int axis, float radius, float len, int sides, const char* surf);
    // A flat quad facing up (y) at height y.
    void ground(float x0, float z0, float x1, float z1, float y, const char* surf);
    int layers() const { return layers_; }
    // Writes the object as LWO2; false with the reason in *why.
    bool save(const std::string& path, std::string* why);

private:
    void face(std::vector<int> pts, const Vector3& outward, const char* surf);
    // A point of the current layer with the surface's colour as its vertex colour.
    int point(const Vector3& p, const char* surf);
    LwoObject* o_ = nullptr;
    int layers_ = 0;
    bool rigged_ = false;
    std::vector<std::string> surfaces_;
    std::vector<std::array<float, 3>> colours_;
};
