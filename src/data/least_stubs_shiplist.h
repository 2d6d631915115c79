// Least forms of services these data-control operations call whose own modules are not built yet:
// scout recall and the aircraft-load sum.
#pragma once

#include "ac_load.h"

int ac_loads_num(const ac_load* loads);
void tf_scout_reset(int side, int tf);
