// The computer's aircraft supply: its makers' lines switched to the newest enabled types, the
// delivery of their output to fixed bases by period of the war, the pick of the 16 aircraft
// entries a base keeps, and the landing of a computer formation on a task force.
#pragma once

#include <cstdint>

#include "ac_load.h"
#include "gmdata.h"
#include "unitclas.h"

constexpr int AC_GROUP_N = 9;   // 戦闘系 .. 輸送系

// A row of a distribution table: a base and 26 counts per line and turn (a negative base ends).
struct ai_acdist_row {
    int16_t bs;
    int8_t num[26];
};
static_assert(sizeof(ai_acdist_row) == 28);

// The maker of an army (side 0: armies 0 and 1 are Japan's navy and army makers); null and a
// line for an army without one.
acplant* get_army_acplant(int side, int army);
void ai_acplant_update();
void ai_ac_deliver();
// The side's table for the current variant and period; null for another side.
const ai_acdist_row* ai_acdist_table(int side);
// Army and line of a column of a side-1 row.
void ai_acdist_column(int column, int* army, int* line);
// Adds n ready aircraft of a type to a base's parked aircraft.
void bs_add_ac(int type, int bs, int n);

// Group 0-8 of an aircraft kind 0-12 (-1 otherwise) and its name.
int ac_kind_group(int kind);
const char* ac_group_name(int group);
// Combat value of a type for a group.
int64_t ac_group_score(const actype* t, int group);
// Development date of a type as year * 10000 + month * 100 + day (logged).
int acdevdt(int side, int type);
// Indexes of the candidates of the group, best first (equal scores in candidate order); the
// number written to out (at most count).
int ac_group_list(int side, const ac_load* cand, int count, int group, int mode, int* out);
int ac_kind_count(int count, const ac_load* cand, int side, int kind);
// Keeps at most 16 of 32 entries in out: mode 0 by combat value, 1 by development date.
void ac_slots_pick(int side, int mode, const ac_load* cand, ac_load* out);
// Lands a computer formation on a task force: back to its own ships first, then shares of
// carrier fighters, dive and torpedo bombers per ship, then any room; the rest is lost.
void af_land_fleet(int side, int af, int tf);
