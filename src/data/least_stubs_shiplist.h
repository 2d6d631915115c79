// Least forms of services these data-control operations call whose own modules are not built yet:
// scout recall.
#pragma once

#include "data/ac_loads.h"

void tf_scout_reset(int side, int tf);
