// Landing of air formations: at the home base, on the carriers of a task force or the
// aircraft-carrying boats of a submarine fleet.
#pragma once

#include "af.h"

// Lands the formation at its home and clears its record.
void af_land(int side, int af);
void af_land_base(int side, int af);
// Puts the units' aircraft aboard their carrier ships (for _sf only boats of the fleet); non-zero
// while units remain.
int af_land_tf(int side, int af);
int af_land_sf(int side, int af, int sf);
// Books every unit's aircraft and crews (as the best grade) as losses of the army.
void af_book_loss(int side, int af);

// Test seam: while set, a returning formation of the player is landed by `fn` in place of the
// carrier landing window (the window's arguments and result). Returns the previous one; null opens
// the window.
using shland_answer_fn = int (*)(int side, int af, int kind, int fleet);
shland_answer_fn set_shland_answer(shland_answer_fn fn);
