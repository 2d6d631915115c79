#include "shell/least_stubs.h"

#include "engine/dlog.h"


void devpanel_toggle() {}
