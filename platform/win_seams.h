// Hooks for tests: an injected clock, a failing COM start, a clean message queue.
#pragma once

#include "platform/win.h"

// null restores the monotonic clock.
void win_set_clock(DWORD (*clock)());
void win_set_com_fails(bool fails);
// Drops every queued message and the quit flag.
void win_reset_queue();
// Where the single-instance lock files live.
const char* win_lock_dir();
