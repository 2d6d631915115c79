// Services of other components that the fleet and base windows call, in their least form until
// their own code takes their place: each screen records its call and answers "cancelled", the
// loading panels answer OK with nothing loaded.
#pragma once

#include <string>

#include "ac_load.h"
#include <vector>

// The calls made so far, each as its name and arguments.
std::vector<std::string>& least_command_calls();

// Attack force window of an attack order.
int cuwin_open(int side, int slot, int issuer_kind, int issuer_no);
// Aircraft launch and search sectors (kind 0 base, 1 task force, 2 submarine fleet).
int fl_launch(int kind, int side, int no);
int scout_sector_open(int kind, int side, int no);
// Sea transport order of a transport fleet.
int transm_open(int priority, int side, int no);
int trans_sea_order(int side, int bs, int tf);
// 0 cancelled; 1 one-time land, 2 regular land, 3 sea transport.
int trans_kind_ask(int priority);
int trrsel_open_main(int bs, int regular);


// Air orders of a base: the mission choice (-1 cancelled) and the command.
int bsair_sel_mission(int bs);
int bsair_cmd(int bs, int mission);
// Parked-aircraft list (mode 0 own, 1 reconnaissance) and the unit window of a base.
int tyuki_open(int priority, int bs, int mode);
int bsunit_open(int priority, int bs);
// A free air group for the base, -1 none.
int af_new_bs(int side, int bs);

// Landing flags of a fleet for aircraft: 1 carriers, 2 warships and auxiliaries with aircraft
// (task force), 4 submarines with aircraft (submarine fleet).
int get_tf_land_flag(int side, int tf);
int get_sf_land_flag(int side, int sf);

// Tidies 16 aircraft-load entries: empty ones out, used ones to the front, a type's later entries
// merged into its first.
void ac_loads_pack(ac_load* list);
