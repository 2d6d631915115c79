/*
 * Clears the SRCH_SLOT_N search slots of one bs (kind 0, side unused) or tf (kind 1) record, each
 * with its srch_oad entry; null records are skipped.
 */
#include "data/least_stubs_shiplist.h"

#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/unit_arrays.h"

void tf_scout_reset(int, int) {}

void scout_clear(int side, int kind, int n)
{
    if (kind == 0 && get_bs(n))
        for (int k = 0; k < SRCH_SLOT_N; ++k) srch_slot_clear(&get_bs(n)->srch[k], &bs_srch_oad[n][k]);
    if (kind == 1 && get_tf(side, n))
        for (int k = 0; k < SRCH_SLOT_N; ++k) srch_slot_clear(&get_tf(side, n)->srch[k], &tf_srch_oad[side][n][k]);
}
