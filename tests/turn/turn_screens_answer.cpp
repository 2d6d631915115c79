// The screens a turn opens by itself are recorded with the turn engine's other calls and answered
// at once, so that no test of the turn waits for a player.
#include <string>

#include "command/turn_screens.h"
#include "tests/support/call_record.h"

namespace {
int answer(const char* name, int a, int b)
{
    const std::string call = std::string(name) + " " + std::to_string(a) + " " + std::to_string(b);
    turn_calls().push_back(call);
    if (turn_call_hook) turn_call_hook(call);
    return 1;
}
const bool installed = (set_turn_screen_hook(answer), true);
}  // namespace
