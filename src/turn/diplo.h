// Diplomacy: the scripted news of each turn, the Soviet Union's chance of entering the war with
// its border news, and the war entry that an attack on a base brings.
#pragma once

constexpr int DIPLO_NEWS_SIZE = 301;
constexpr int DIPLO_NEWS_TURNS = 700;

#include "data/diplo_state.h"

// Every turn, from the new-turn steps.
void diplo_renewal();
// A base was attacked.
void ussr_dec_chk(int bs_no);
// The border sentence 0-5 for a player side.
const char* diplo_border_text(int side, int entry);
