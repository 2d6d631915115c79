// Least forms of services the operations call whose own modules are not built yet: sighting, transport-fleet loading,
// the computer's air planning and the air formation and ship landing screens.
#pragma once

#include <string>
#include <vector>

#include "data/least_stubs_shiplist.h"
#include "map/warstat.h"
#include "platform/win.h"
#include "turn/least_stubs_turn.h"
#include "turn/turn.h"
#include "ui/msgbox.h"

#include "battle/battle_exec.h"
#include "data/d_loss.h"

#include "turn/scout.h"

#include "data/ac_loads.h"
#include "data/air_group.h"
#include "data/map_line_check.h"



void least_ops_reset();

// The new-type bomb falls on a base.
#include "battle/btl_base_atk.h"

// The computer's air planning: interception, the bombing choice and the landing on a task force.
#include "ai/ai_acsupply.h"
#include "ai/think_air_plan.h"

// The formation order record of the air formation screen.
#include "command/rute_set.h"
// The air formation screen: forms the order's interception at once (mission 5, the sortie rate
// as the percent): 1 when it holds aircraft.
int acform_open(int priority, rute_set_st* rec, int side, int unused, int sortie);
// The ship landing screen: lands on the home fleet's ships as a computer formation would.
void af_shland_open(int side, int af, int kind, int no);
