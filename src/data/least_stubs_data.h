// Least forms of services that other parts of the game own; a merge with the real ones drops this file.
#pragma once

// The technology dialog of a diplomatic mission.
#include "map/tech_select.h"

#include <functional>

#include "ac_load.h"

// Choosing which of 32 aircraft entries a base keeps (at most 16 into out): the computer's pick
// and the player's deletion dialog. The least dialog keeps the first 16 used entries; a test may
// answer it instead through least_tyuki_del_answer. Each dialog opening is counted.
#include "ai/ai_acsupply.h"
void tyuki_del_open(int side, int bs, const ac_load* list, ac_load* out);
extern std::function<void(const ac_load* list, ac_load* out)> least_tyuki_del_answer;
extern int least_tyuki_del_calls;

#include "af.h"

