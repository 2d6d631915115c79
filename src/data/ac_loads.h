// Aircraft-load arrays: the 16 entries of aircraft aboard a ship or parked at a base.
#pragma once

#include "ac_load.h"

// The aircraft in an array of 16 entries: every count of every used entry.
int ac_loads_num(const ac_load* loads);
// Tidies a base's parked aircraft: entries whose counts sum to 0 emptied, used entries moved to
// the front in their order, later entries of a type merged into its first (left empty in place).
void bs_ac_loads_pack(int bs);
