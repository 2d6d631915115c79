/*
 * Holds both values; a reset zeroes the chance and stores flags.
 */
#include "data/diplo_state.h"

int diplo_prev_chance = 0;
int diplo_prev_flags = 0;

void diplo_renewal_reset(int flags)
{
    diplo_prev_chance = 0;
    diplo_prev_flags = flags;
}
