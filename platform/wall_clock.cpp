/*
 * Gives whole seconds from a replaceable clock function, or from the system's real-time clock
 * without one.
 */
#include "platform/wall_clock.h"

#include <time.h>

namespace {
int64_t (*g_clock)() = nullptr;
}

int64_t wall_clock_now()
{
    if (g_clock) return g_clock();
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec);
}

void wall_clock_set(int64_t (*clock)()) { g_clock = clock; }
