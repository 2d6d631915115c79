// Least forms of services that other parts of the game own; a merge with the real ones drops this file.
#pragma once

// The technology dialog of a diplomatic mission.
#include "map/tech_select.h"

#include "ac_load.h"

// The computer's pick of which of 32 aircraft entries a base keeps.
#include "ai/ai_acsupply.h"

#include "af.h"

