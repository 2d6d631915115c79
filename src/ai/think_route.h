// Routes of the computer's fleets: the offshore tables around each target base, the fixed legs
// out of some staging bases and home to some bases, and the legs tested against the land.
#pragma once

#include <cstdint>

#include "tf.h"

#pragma pack(push, 1)
// Where a fleet stands off a target base, and the waypoints it sails toward it (x -1 ends them).
struct ai_offshore_ent {
    int16_t bs;
    int16_t x, y;
    route_pt wp[ROUTE_PT_N];
};
#pragma pack(pop)
static_assert(sizeof(ai_offshore_ent) == 46);

constexpr int AI_ROUTE_NONE = 65535;

// The offshore table in use (scenario 18, else by variant and player side).
void ai_offshore_dims(int* rows, int* cols);
int ai_offshore_base(int row, int col);
const ai_offshore_ent* ai_offshore_rec(int row, int col);
// The first entry of the base, row by row; false (and -1, -1) when there is none.
bool ai_offshore_pos(int bs, int* row, int* col);
// Approach waypoints of an entry.
int ai_offshore_wp_num(const ai_offshore_ent* e);

// Whether the straight line between two points crosses no land.
bool ai_leg_passes(int x1, int y1, int x2, int y2);
// Points of a route before its first x of -1.
int route_len(const route_pt* r);
void route_clear(route_pt* r);

// Outward route of a task force: mode 0 strike, 1 landing (toward target from staging), 2 the
// followed task force (target = its slot on the fleet's followed side). The length, or 65535.
int tf_route_approach(int side, int slot, int target, int staging, int mode, int* length);
// Homeward route of a task force of the army; 0, or -1 (the route is then cleared).
int tf_route_home(int slot, int return_bs, int target, int army);
// Outward route of a submarine fleet: mode 0 a raid on target, 1 the task force target of
// follow_side.
void sf_route_raid(int side, int slot, int mode, int target, int follow_side);
int sf_route_home(int slot, int return_bs, int target, int army);
// The first two waypoints cleared and the first set on the target task force.
void tf_route_follow(int side, int slot, int target_side, int target_slot);
void sf_route_follow(int side, int slot, int target_side, int target_slot);
