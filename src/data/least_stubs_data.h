// Least forms of services that other parts of the game own; a merge with the real ones drops this file.
#pragma once

// The technology dialog of a diplomatic mission.
#include "map/tech_select.h"

#include "ac_load.h"

// The computer's pick of which of 32 aircraft entries a base keeps.
#include "ai/ai_acsupply.h"

#include "af.h"

// 1 when the type can join the units without their holding more than 16 types.
int can_add_ac_type(int type, const oad* units, int count);
