// The per-phase step of bases and fleets: scout formations land, damaged aircraft are repaired,
// the per-phase flags are cleared and the scout formations take off again.
#pragma once

#include "ac_load.h"

void phase_base_step();
// Repair of an array of 16 entries with points; the points left.
int ac_repair(int side, int points, ac_load* list);
// A base's parked aircraft with its maintenance units x 2000 points.
void ac_repair_base(int bs);
void base_scout_landing(int bs);
void tf_scout_return(int side, int tf);
void base_scout_part_takeoff(int bs, int slot);
void tf_scout_part_takeoff(int side, int tf, int slot);
