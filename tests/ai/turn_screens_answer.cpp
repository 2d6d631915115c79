// The screens a turn opens by itself (plants, crews, the deletion of parked aircraft, the player's
// interception and carrier landing) answer at once, so that the computer's soak and replay runs
// wait for no player.
#include "command/turn_screens.h"
#include "tests/support/air_screens_answer.h"

namespace {
int answer(const char*, int, int) { return 1; }
const bool installed = (set_turn_screen_hook(answer), air_screens_answer::install(), true);
}  // namespace
