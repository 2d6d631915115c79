// Test seam of the screens the turn engine opens by itself (the plant window, the crew screen and
// the parked-aircraft deletion): while a hook is set, each hands its name and arguments to the
// hook and returns the hook's answer at once, opening nothing and pumping no messages.
#pragma once

using turn_screen_hook = int (*)(const char* name, int a, int b);
// Returns the previous hook; null restores the screens.
turn_screen_hook set_turn_screen_hook(turn_screen_hook hook);
turn_screen_hook turn_screen_hook_now();
