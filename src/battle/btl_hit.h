// Technology factors and the geometry of shots between groups.
#pragma once

// Stepped technology factor F of a kind for a side, applied as x (1 + F / 100).
int get_tec_rate(int kind, int side);

// Distance between the side's line and the other side's target line (-1 when either has no group,
// or both sides are of one unit kind and the two formation bands differ); the bearing (radians)
// into out when given.
float btl_line_distance(int side, int line, int target, float* bearing);
// Angle between a heading and the direction to a target in the horizontal plane (radians).
float btl_bearing_angle(const float heading[3], const float dir[3]);
float btl_range_factor(float d, int ac_kind, int x);
bool btl_angle_check(float angle, float d, int ac_kind);
// Command factor of a sign; neg is the factor of a negative sign.
float btl_cmd_factor(int sign, float neg);
// Commands of the round in progress, per side (null outside a round).
void btl_set_round_cmds(const int* cmd0, const int* cmd1);
const int* btl_round_cmds(int side);
