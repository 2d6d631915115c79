// Least forms of services the operations call whose own modules are not built yet: sighting, transport-fleet loading,
// and the computer's air planning.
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
