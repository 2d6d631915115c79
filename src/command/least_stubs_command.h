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

// Crew transport of a group that can carry crews: 1 go ahead.
int afld_trans_pilot(int side, int af, int bs);
#include "data/air_group.h"

// The search-sector window.
#include "map/scout_sel.h"
