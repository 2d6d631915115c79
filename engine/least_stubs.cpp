#include "engine/least_stubs.h"

#include "engine/dlog.h"


int map_show(int) { return 0; }
bool map_is_3d() { return false; }
void devpanel_toggle() {}
