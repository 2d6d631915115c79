// Aircraft-load arrays: the 16 entries of aircraft aboard a ship or parked at a base.
#pragma once

#include "ac_load.h"

// The aircraft in an array of 16 entries: every count of every used entry.
int ac_loads_num(const ac_load* loads);
// Tidies a base's parked aircraft: entries whose counts sum to 0 emptied, used entries moved to
// the front in their order, later entries of a type merged into its first (left empty in place).
void bs_ac_loads_pack(int bs);
// Merges arriving aircraft into a base's parked aircraft, at most 16 types and 4000 aircraft of a
// type: the arrivals are added type by type to a 32-entry working list of the parked entries,
// then mode 0 or 1 lets the computer pick (and mode 2 the player, in the deletion dialog) at most
// 16 entries into kept (any other mode keeps nothing); what is not kept is booked as lost and its
// materials go back to the base. parked and kept may be the same array. Returns the number of
// aircraft given up.
int ac_merge_bs(const ac_load* arriving, ac_load* parked, ac_load* kept, int side, int bs, int mode);
// The deletion list: the working list less each kept entry's counts, type by type.
void acdel_delbad(const ac_load* work, const ac_load* kept, ac_load* dellist);
constexpr int AC_WORK_N = 32;   // entries of a working or deletion list
