// The screens a turn opens by itself (plants, crews, the deletion of parked aircraft) answer at
// once, so that the computer's soak and replay runs wait for no player.
#include "command/turn_screens.h"

namespace {
int answer(const char*, int, int) { return 1; }
const bool installed = (set_turn_screen_hook(answer), true);
}  // namespace
