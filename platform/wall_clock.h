// The wall clock: seconds since 1970-01-01 UTC. Tests may fix it.
#pragma once

#include <cstdint>

int64_t wall_clock_now();
// null restores the system clock.
void wall_clock_set(int64_t (*clock)());
