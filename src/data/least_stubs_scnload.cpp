#include "data/least_stubs_scnload.h"

#include "data/accessors.h"
#include "data/shiplist.h"

uint16_t bs_sight_w[BS_SIGHT_W_N];
uint16_t tf_sight_w[2];
uint16_t sf_sight_w[2];
uint32_t af_sight_w[2][2];
uint16_t sight_spare[2];

int diplo_prev_chance = 0;
int diplo_prev_flags = 0;

void diplo_renewal_reset(int flags)
{
    diplo_prev_chance = 0;
    diplo_prev_flags = flags;
}

// No list of land transports exists yet, so there is nothing to empty.
void ground_trans_list_clear() {}

