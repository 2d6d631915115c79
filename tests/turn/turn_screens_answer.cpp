// The screens a turn opens by itself are recorded with the turn engine's other calls and answered
// at once, so that no test of the turn waits for a player.
#include <string>

#include "command/turn_screens.h"
#include "tests/support/air_screens_answer.h"
#include "tests/support/call_record.h"

namespace {
void record(const std::string& call)
{
    turn_calls().push_back(call);
    if (turn_call_hook) turn_call_hook(call);
}
int answer(const char* name, int a, int b)
{
    record(std::string(name) + " " + std::to_string(a) + " " + std::to_string(b));
    return 1;
}
int intercept(int priority, rute_set_st* rec, int side, int sector, int sortie)
{
    record("acform_open " + std::to_string(side) + " " + std::to_string(rec ? rec->src_no : -1));
    return air_screens_answer::intercept(priority, rec, side, sector, sortie);
}
int land(int side, int af, int kind, int fleet)
{
    record("af_shland_open " + std::to_string(side) + " " + std::to_string(af));
    return air_screens_answer::land(side, af, kind, fleet);
}
const bool installed = (set_turn_screen_hook(answer), set_acform_answer(intercept), set_shland_answer(land), true);
}  // namespace
