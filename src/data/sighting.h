// Which enemy units each side has found: the sighting words kept with the game (saved whole) and
// the calls that set and clear single bits. The predicates are in data/accessors.h.
#pragma once

#include <cstdint>

// Bases: bit n % 16 of word n / 16. Task forces and submarine fleets: bit i of the side's word
// (only task forces 0 to 15 have a bit). Air formations: bit i % 32 of word i / 32 of the side.
// The spare block of two words is saved with them.
constexpr int BS_SIGHT_W_N = 13;
extern uint16_t bs_sight_w[BS_SIGHT_W_N];
extern uint16_t tf_sight_w[2];
extern uint16_t sf_sight_w[2];
extern uint32_t af_sight_w[2][2];
extern uint16_t sight_spare[2];

// 1 when the search option is off: every unit then counts as found.
int sighting_all_visible();

void sf_sighted_set(int side, int sf);
void sf_sighted_clear(int side, int sf);
void bs_sighted_set(int bs);
void af_sighted_set(int side, int af);
