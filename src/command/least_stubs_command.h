// Services of other components that the fleet and base windows call, in their least form until
// their own code takes their place: each screen records its call and answers "cancelled", the
// loading panels answer OK with nothing loaded.
#pragma once

#include <string>

#include "ac_load.h"
#include "srch_slot.h"
#include "ui/panel.h"
#include <vector>

// The calls made so far, each as its name and arguments.
std::vector<std::string>& least_command_calls();

// Attack force window of an attack order.
int cuwin_open(int side, int slot, int issuer_kind, int issuer_no);
// Sea transport order of a transport fleet.
int transm_open(int priority, int side, int no);
int trans_sea_order(int side, int bs, int tf);
// 0 cancelled; 1 one-time land, 2 regular land, 3 sea transport.
int trans_kind_ask(int priority);
int trrsel_open_main(int bs, int regular);


// Crew transport of a group that can carry crews: 1 go ahead.
int afld_trans_pilot(int side, int af, int bs);
// The unit window of a base.
int bsunit_open(int priority, int bs);
#include "data/air_group.h"

// The search-sector window.
#include "map/scout_sel.h"
