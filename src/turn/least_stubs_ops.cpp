// Least forms of services that other parts of the game own; a merge with the real ones drops this file.
#include "turn/least_stubs_ops.h"

#include <algorithm>
#include <climits>
#include <vector>
#include <cstring>
#include <deque>

#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/shiplist.h"
#include "engine/dlog.h"
#include "turn/af_land.h"
#include "turn/op_query.h"




void least_ops_reset() {}
