#include "shell/least_stubs.h"

void devpanel_toggle() {}
void btl_view_reset(int) {}
