#include "data/least_stubs_scnload.h"

#include "data/accessors.h"
#include "data/shiplist.h"



