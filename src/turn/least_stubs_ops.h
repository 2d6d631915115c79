// Least forms of services the operations call whose own modules are not built yet: sighting, transport-fleet loading,
// the computer's air planning and the air formation and ship landing screens.
#pragma once

#include <string>
#include <vector>

#include "map/warstat.h"
#include "platform/win.h"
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
// The air formation screen and the ship landing screen in their least forms, until the air
// phase opens the real ones: the order's interception formed at once (the sortie rate as the
// percent; 1 when it holds aircraft), and the landing done as a computer formation would.
int acform_open_auto(int priority, rute_set_st* rec, int side, int sector, int sortie);
void af_shland_auto(int side, int af, int kind, int no);
