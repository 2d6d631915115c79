// The sample weapon and structure models: their solids, mount points and motions.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "arms_rec.h"
#include "tools/models/lwo_build.h"
#include "tools/omo/omo_writer.h"

struct ModelSpec {
    explicit ModelSpec(bool rigged = false) : lwo(std::make_unique<LwoBuild>(rigged)) {}
    std::unique_ptr<LwoBuild> lwo;
    std::vector<ScnDesc> motions;
    // Mount tables by variant (0 bomb and torpedo points, 1 gun points); a zero point is empty.
    bool has[2] = {false, false};
    float pts[2][ARMS_POINTS][3] = {};
    void mount(int variant, int group, int point, const Vector3& p);
};

// Warship of class type 0-12 and length; side 0 or 1 picks the paint.
ModelSpec make_ship(int type, float length, int side);
// Aircraft of category 0-12.
ModelSpec make_aircraft(int kind, int side);
ModelSpec make_submarine(float length, int side);
// Land unit model number 1-24: nation (n - 1) / 4, kind (n - 1) % 4 (tank, truck, gun, infantry).
ModelSpec make_land(int number);
// Bomb types 0-2 and 4, torpedo 3.
ModelSpec make_bomb(int type);
ModelSpec make_tree(int number);
// A ground-scene model by its file stem under structures/ (air_j, port_g, pearl, ...); an empty
// spec for an unknown stem.
ModelSpec make_structure(const std::string& stem);
// Every structure stem the ground scene names.
const std::vector<std::string>& structure_stems();
constexpr int kTreeModels = 7;
constexpr int kBombModels = 5;
constexpr int kLandModels = 24;
