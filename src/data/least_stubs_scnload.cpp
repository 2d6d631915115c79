#include "data/least_stubs_scnload.h"

#include "data/accessors.h"
#include "data/shiplist.h"

uint16_t bs_sight_w[BS_SIGHT_W_N];
uint16_t tf_sight_w[2];
uint16_t sf_sight_w[2];
uint32_t af_sight_w[2][2];
uint16_t sight_spare[2];


