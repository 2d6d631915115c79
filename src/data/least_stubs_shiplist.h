// Least forms of services these data-control operations call whose own modules are not built yet:
// scout recall and clearing.
#pragma once

#include "data/ac_loads.h"

void tf_scout_reset(int side, int tf);
// Empties the scout formations of a base (kind 0) or a task force (kind 1).
void scout_clear(int side, int kind, int n);
