// The parked-aircraft list of a base: the player's own list (reorder, scrap), the list of a
// sighted base of another nation, and the deletion mode that keeps at most sixteen types.
#pragma once

#include <functional>

#include "ac_load.h"

struct panel;

enum tyuki_mode : int { TY_DELETE = 0, TY_LIST = 1, TY_RECON = 2 };
constexpr int TYUKI_WORK_N = 32;
constexpr int TYUKI_ROWS = 16;

// Runs the window on a working copy of the 32 slots in; OK writes the first sixteen to out.
// Returns 1 after OK, 2 after closing.
int tyuki_open(int mode, int bs, int side, const ac_load* in, ac_load* out, int limit);
// Arriving aircraft would give the base more than sixteen types: the player keeps sixteen.
void tyuki_del_open(int side, int bs, const ac_load* list, ac_load* out);
// The base window's entry: mode 1 the own list (written back, what went booked as losses),
// mode 2 the reconnaissance list (nothing written).
int tyuki_bs_open(int bs, int mode);
// Moves the slot at pos to the top, the slots above it down by one: false on a bad list or slot.
bool move_bad_top(ac_load* slots, int pos);
// Removes n aircraft from the slot, from the last count towards the operational one.
void tyuki_take(ac_load& slot, int n);

panel* tyuki_panel();

// Test seam: while set, the deletion mode hands its lists to the answer and opens nothing.
using tyuki_answer = std::function<void(int side, int bs, const ac_load* list, ac_load* out)>;
tyuki_answer set_tyuki_del_answer(tyuki_answer answer);
