// Least forms of what other components provide; each is replaced by the component's own.
#include "engine/least_stubs_engcore.h"
