// Losses of ships, aircraft and supplies, booked in the war statistics; the loss of a fleet's
// home base; the capture of a base by a landing.
#pragma once

#include "ac_load.h"

// Entries of a deletion list of aircraft (the base window's working list).
constexpr int ACDEL_N = 32;

void tf_ship_sunk(int tf, int ship, int side);
void sf_ship_sunk(int sf, int ship, int side);
// A ship at a base is lost; one the base holds for a fleet in port leaves that fleet too.
void dispose_btm2(int bs, int ship, int side);

void tf_lose_home(int tf, int side);
void sf_lose_home(int sf, int side);

// Aircraft deleted at a base: booked as losses of its army; their materials given back under the
// supply rule.
void acdel_addloss(int side, int bs, const ac_load* list, int n = ACDEL_N);
void acdel_bsgoods(int side, int bs, const ac_load* list, int n = ACDEL_N);

// Supplies of an attack order: what it used, or all it set out with.
void cu_use_goods(int cu, int side);
void cu_lose_goods(int cu, int side);

// The target base of the side's landing order changes hands.
void bs_occupy(int cu, int side);
