// Least forms of services these data-control operations call whose own modules are not built yet:
// scout recall and clearing.
#pragma once

#include "data/ac_loads.h"

#include "data/scout_slots.h"
