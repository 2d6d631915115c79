// Least forms of services that other parts of the game own; a merge with the real ones drops this file.
#pragma once

// The technology dialog of a diplomatic mission: the points given (0 or more) or -1 when refused.
int tech_select_open(int priority, int event_no);
// What the least dialog answers (0 unless a test sets it), the change it records, and how often
// it was opened.
extern int least_tech_select_result;
extern int least_tech_select_change;
extern int least_tech_select_calls;

#include <functional>

#include "ac_load.h"

// Choosing which of 32 aircraft entries a base keeps (at most 16 into out): the computer's pick
// and the player's deletion dialog. The least forms keep the first 16 used entries; a test may
// answer the dialog instead through least_tyuki_del_answer. Each dialog opening is counted.
void ac_slots_pick(int side, int mode, const ac_load* cand, ac_load* out);
void tyuki_del_open(int side, int bs, const ac_load* list, ac_load* out);
extern std::function<void(const ac_load* list, ac_load* out)> least_tyuki_del_answer;
extern int least_tyuki_del_calls;

#include "af.h"

