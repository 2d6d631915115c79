// Least forms of the air-group services the air planner calls whose own modules are not built
// yet: equipment choice, automatic formation from a base or ships, settling a group on its base
// or fleet and its aircraft class count. A merge with the real ones drops this file.
#pragma once

#include <cstdint>

// Load-out for a mission over a distance, -1 none (load-out 0 for a ferry, 2 or 3 for a strike,
// 2 for an interception).
int sel_equip_val(int side, int type, int mission, int distance);
// Appends units of the base's (or ship entry's) ready aircraft with a usable load-out, percent
// of each; nothing is charged yet.
void af_fill_auto_bs(int side, int af, int bs, int distance, int min_grade, int mission, int percent, int direction);
void af_fill_auto_tf(int side, int af, int entry, const int16_t* ships, int distance, int mission, int percent,
                     int direction);
// Settling charges the base; a fleet's group takes its aircraft off the ships (af_set_ship), and
// af_land_sh gives them back.
void af_set_base(int af, int bs, int side);
void af_set_fleet(int af, int fleet, int side, int kind);
void af_set_ship(int side, int af);
void af_land_sh(int side, int af);
// Aircraft of the group in units whose load-out carries weapons (class 2); other classes 0.
int get_af_ac_num(int af, int cls, int side);
// Puts a formation's aircraft back on the ships they came from; the units left (here: all).
int af_land_tf(int side, int af);
