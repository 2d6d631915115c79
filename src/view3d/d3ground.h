// The ground scene of a battle: the scenery of a land combat, or a base with its airfield,
// plant or harbour, the ships at its berths, trees, and damage, smoke and fire.
#pragma once

#include <vector>

#include "engine/emath.h"

struct base;
class d3obj;

enum ground_mode { GROUND_SCENERY = 0, GROUND_AIR_RAID = 1, GROUND_FLEET_RAID = 2 };

class d3ground {
public:
    // Mode 0 builds the whole scenery at once; modes 1 and 2 wait for set_view.
    d3ground(int mode, int side_index);
    virtual ~d3ground();
    d3ground(const d3ground&) = delete;
    d3ground& operator=(const d3ground&) = delete;

    // Builds the base scene for view 0-4 (0, 2, 3 airfield, 1 plant, 4 harbour).
    void set_view(int v);
    // Every tick with the round's phase clock in seconds.
    void update(float t);
    // Marks the first undamaged anchored ship of the class type with the damage state.
    void hit_structure(int kind, int state);
    Matrix* get_target_matrix(Matrix* out, bool exact) const;
    void set_area(const Vector3& a, const Vector3& b);
    // Reads placement file 0-3 into the arrays, each object placed by its local matrix, then M.
    void load_placements(int file, const Matrix& m, float scale, int group);

    // The record, for its owner and for reading.
    d3obj* main = nullptr;
    std::vector<d3obj*> arrays[3];
    int mode = 0;
    int view = -1;
    int side_index = 0;
    int side = 0;
    bool harbour = false;   // the harbour is the main model
    bool damaged = false;   // the damage step ran
    bool placed = false;    // the scene stands where it is shown
    int base_no = -1;
    base* bs = nullptr;
    d3obj* effects[15] = {};
    Vector3 area_centre{0, 0, 0}, area_extent{0, 0, 0}, berth_mean{0, 0, 0};
    int target = -1;

private:
    void clear();
    int shader_ = 1;
};
