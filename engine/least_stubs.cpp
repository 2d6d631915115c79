/*
 * Gives the declared calls bodies that do nothing beyond a log line or setting a step flag.
 */
#include "engine/least_stubs.h"

#include "engine/dlog.h"




namespace {
int g_timer_step = 0;
}  // namespace

void game::start() { LogPrintf("game::start [%p]\n", static_cast<void*>(nullptr)); }
void game::end() {}
void title_start() {}

void turn_clear_timer_step() { g_timer_step = 0; }
void prog_run_start() {}
void turn_tick() { g_timer_step = 1; }

void devpanel_toggle() {}
