/*
 * Clears the search slots of one base or task force, picked by kind and number, together with the
 * live entry arrays kept beside them; an unknown holder or kind is only logged.
 */
#include "data/scout_slots.h"

#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/unit_arrays.h"
#include "engine/dlog.h"

void scout_tbl_clear(srch_slot* slots, oad** live)
{
    if (!slots) return;
    // live may be null; the slots are then cleared without entry arrays.
    for (int k = 0; k < SRCH_SLOT_N; ++k) srch_slot_clear(&slots[k], live ? &live[k] : nullptr);
}

void scout_clear(int side, int kind, int n)
{
    if (kind == 0) {
        if (base* b = get_bs(n)) scout_tbl_clear(b->srch, bs_srch_oad[n]);
        else LogPrintf("!scout_clear: base %d\n", n);
        return;
    }
    if (kind == 1) {
        if (tf* t = get_tf(side, n)) scout_tbl_clear(t->srch, tf_srch_oad[side][n]);
        else LogPrintf("!scout_clear: task force %d:%d\n", side, n);
        return;
    }
    LogPrintf("!scout_clear: kind %d\n", kind);
}
