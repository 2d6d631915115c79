// Least forms of what other components provide; each is replaced by the component's own.
#include "shell/least_stubs_engcore.h"

void btl_view_reset(int) {}
