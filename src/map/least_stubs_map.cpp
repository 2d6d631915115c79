// Least forms of services that other parts of the game own; a merge with the real ones drops them.
#include "map/least_stubs_map.h"

#include "data/least_stubs_scnload.h"
#include "engine/dlog.h"
#include "gmdata.h"


