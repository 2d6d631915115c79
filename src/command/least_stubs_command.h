// Services of other components that the fleet and base windows call, in their least form until
// their own code takes their place: each screen records its call and answers "cancelled", the
// loading panels answer OK with nothing loaded.
#pragma once

#include <string>
#include <vector>

// The calls made so far, each as its name and arguments.
std::vector<std::string>& least_command_calls();

// Movement dialog of a fleet (kind 1 task force, 2 submarine fleet): 2 cancelled.
int fl_rute_open(int side, int kind, int no);
// Target selection of a bombardment order issued by task force no: 2 cancelled.
int rute_open_wait(int mode, int issuer_kind, int issuer_no, int mission);
// The movement and target dialog run modally on a formation-order record: 2 cancelled.
struct rute_set_st;
int rute_open_wait(rute_set_st* rec, int side);
// Ship management (kind 1 task force, 2 submarine fleet, 3 base): 2 cancelled.
int flmn_open(int side, int kind, int no, int flags);
// Aircraft launch and search sectors (kind 0 base, 1 task force, 2 submarine fleet).
int fl_launch(int kind, int side, int no);
int scout_sector_open(int kind, int side, int no);
// Hold of a ship's merchant class for a goods kind, and whether its class may carry the kind.
int sh_hold_cap(int side, int ship, int kind);
bool sh_can_carry(int side, int ship, int kind);

// Loading panels of a ship taken from a base: 1 OK.
int fl_load_supplies(int priority, int side, int ship, int bs);
int fl_load_fuel(int priority, int side, int ship, int bs, int hoil, int gas);
int fl_load_aircraft(int priority, int side, int ship, int bs);

// Air orders of a base: the mission choice (-1 cancelled) and the command.
int bsair_sel_mission(int bs);
int bsair_cmd(int bs, int mission);
// Parked-aircraft list (mode 0 own, 1 reconnaissance).
int tyuki_open(int priority, int bs, int mode);
#include "data/air_group.h"
