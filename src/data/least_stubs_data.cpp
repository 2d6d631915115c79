// Least forms of services that other parts of the game own; a merge with the real ones drops this file.
#include <cstring>

#include "data/least_stubs_data.h"

#include "data/accessors.h"
#include "data/scn_event.h"
#include "gmdata.h"

