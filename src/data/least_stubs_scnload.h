// Least forms of the scouting, movement and base-query
// state that the scenario loader sets; a merge with the real modules drops this file.
#pragma once

#include <cstdint>
#include <vector>

// Sighting words: bases (bit n % 16 of word n / 16), task forces and submarine fleets (one word a
// side), air formations (two words a side), and the spare block of two words.
constexpr int BS_SIGHT_W_N = 13;
extern uint16_t bs_sight_w[BS_SIGHT_W_N];
extern uint16_t tf_sight_w[2];
extern uint16_t sf_sight_w[2];
extern uint32_t af_sight_w[2][2];
extern uint16_t sight_spare[2];


