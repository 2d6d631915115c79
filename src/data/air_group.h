// Air groups: the aircraft away from their base or ships. Forming charges the base or ships,
// settling binds a group to a base or fleet, landing gives the aircraft back.
#pragma once

#include "ac_load.h"
#include "af.h"

// Charges a new group to the base it takes off from.
void af_form_bs(int af, int bs, int side);
// Prepares a group launched from a task force (its aircraft already taken off the ships).
void af_form_tf(int af, int tf, int side);
// Settles a group on a base, charging the base.
void af_set_base(int af, int bs, int side);
// Settles a group on a task force (kind 1) or a submarine fleet (kind 2).
void af_set_fleet(int af, int fleet, int side, int kind);
// Takes each unit's aircraft from its source ship.
void af_set_ship(int side, int af);
// The group lands at a base and is dissolved.
void af_land_bs(int af, int bs, int side);
// Each unit's aircraft return to their source ship's ready count.
void af_land_sh(int side, int af);
// A free group attached to nothing, or -1.
int af_new_bs(int bs, int side);
// Drops the group's empty units; 1 when none was left and the group was cleared, else 0.
int af_del_empty(int af, int side);
// Pilot-carrying capacity: 10 per flying boat, 5 per transport aircraft.
void af_calc_trans_cap(int side, int af);

// Units added to a 16-entry array into count 3 + maintenance class (a unit that finds no entry is
// emptied, its aircraft lost); _sh only the units from that ship; _from_ empties the array first.
// Each returns the aircraft added.
int ac_loads_add_oad(int side, ac_load* array, int count, oad* units);
int ac_loads_add_oad_sh(int side, ac_load* array, int count, oad* units, int ship);
int ac_loads_from_oad(int side, ac_load* array, int count, oad* units);
int ac_loads_from_oad_sh(int side, ac_load* array, int count, oad* units, int ship);
int ac_loads_from_af(ac_load* array, int af, int side);
int ac_loads_from_af_sh(ac_load* array, int af, int ship, int side);
