#include "engine/least_stubs.h"

#include "engine/dlog.h"

void game::start() { LogPrintf("game::start [%p]\n", static_cast<void*>(nullptr)); }
void game::end() {}
void title_start() {}

int map_show(int) { return 0; }
bool map_is_3d() { return false; }
void devpanel_toggle() {}
