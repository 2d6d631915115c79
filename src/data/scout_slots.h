// The 12 search slots of every base and task force: slot k covers the bearings 30k to 30(k + 1)
// degrees clockwise from north.
#pragma once

#include "af.h"
#include "srch_slot.h"

// Empties 12 slots and frees their live entry arrays.
void scout_tbl_clear(srch_slot* slots, oad** live);
// Empties the slots of base n (kind 0) or of task force (side, n) (kind 1).
void scout_clear(int side, int kind, int n);
