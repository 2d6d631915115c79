#include "data/least_stubs_shiplist.h"

void tf_scout_reset(int, int) {}
