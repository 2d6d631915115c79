#include "engine/least_stubs.h"

#include "engine/dlog.h"




namespace {
int g_timer_step = 0;
}  // namespace

void turn_clear_timer_step() { g_timer_step = 0; }
void prog_run_start() {}
void turn_tick() { g_timer_step = 1; }

int map_show(int) { return 0; }
bool map_is_3d() { return false; }
void devpanel_toggle() {}
