// Aircraft counts of aircraft-load lists.
#pragma once

#include "ac_load.h"

// Aircraft in the 16 entries, all (branch -1) or of one crew branch (0 fighter, 1 bomber).
int cnt_ac_slots(int side, const ac_load* list, int branch);
