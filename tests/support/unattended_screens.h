// The screens a turn opens by itself (plants, crews, the deletion of parked aircraft, the player's
// interception and carrier landing) answered at once, for runs that wait for no player.
#pragma once

#include "command/turn_screens.h"
#include "tests/support/air_screens_answer.h"

inline bool answer_turn_screens_at_once()
{
    set_turn_screen_hook([](const char*, int, int) { return 1; });
    air_screens_answer::install();
    return true;
}
