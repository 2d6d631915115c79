// Least forms of services that other parts of the game own; a merge with the real ones drops this file.
#pragma once

// The technology dialog of a diplomatic mission: the points given (0 or more) or -1 when refused.
int tech_select_open(int priority, int event_no);
// What the least dialog answers (0 unless a test sets it), the change it records, and how often
// it was opened.
extern int least_tech_select_result;
extern int least_tech_select_change;
extern int least_tech_select_calls;

#include "ac_load.h"

// Choosing which of 32 aircraft entries a base keeps (at most 16 into out): the computer's pick.
// The least form keeps the first 16 used entries.
void ac_slots_pick(int side, int mode, const ac_load* cand, ac_load* out);
