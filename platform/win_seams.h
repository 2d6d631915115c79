// Hooks for tests: an injected clock, a failing COM start, a clean message queue, the locks.
#pragma once

#include "platform/win.h"

// null restores the monotonic clock.
void win_set_clock(DWORD (*clock)());
void win_set_com_fails(bool fails);
// Drops every queued message and the quit flag.
void win_reset_queue();
#include <string>

// Where the single-instance lock files live: $XDG_RUNTIME_DIR, else /tmp, read at each call.
std::string win_lock_dir();
// Releases and closes every single-instance lock this process still holds (the program keeps its
// own until the process ends; a test that runs it again in the same process lets it go here).
void win_release_locks();
