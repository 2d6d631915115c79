#include "engine/least_stubs.h"

#include "engine/dlog.h"

int InitDirectGraphics()
{
    LogPrintf("==============================================\n[[InitDirectGraphics]]\n\n");
    return 0;
}

void UninitDirectGraphics()
{
    LogPrintf("==============================================\n[[UninitDirectGraphics]]\n\n");
}

float GetFps() { return 0.0f; }

namespace {
int g_timer_step = 0;
}  // namespace

void game::start() { LogPrintf("game::start [%p]\n", static_cast<void*>(nullptr)); }
void game::end() {}
void title_start() {}

void turn_clear_timer_step() { g_timer_step = 0; }
void prog_run_start() {}
void turn_tick() { g_timer_step = 1; }

int map_show(int) { return 0; }
bool map_is_3d() { return false; }
void devpanel_toggle() {}
