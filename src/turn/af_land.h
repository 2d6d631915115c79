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
