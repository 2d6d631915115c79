// Least forms of services these data-control operations call whose own modules are not built yet:
// the map centring wait, scout recall, port space and the aircraft-load sum.
#pragma once

#include "ac_load.h"

int ac_loads_num(const ac_load* loads);
void map_center_wait(int x, int y);
void tf_scout_reset(int side, int tf);
int get_tf_anchor_size(int tf, int side);
int get_sf_anchor_size(int sf, int side);
int get_bs_anchor_use(int bs, int side);
int least_center_waits();
