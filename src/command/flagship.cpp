/*
 * Answers which ship leads a fleet: the stored number when there is one, otherwise a ship worked
 * out again on each call and not written back to the record.
 */
#include "command/flagship.h"

#include "data/accessors.h"
#include "data/shiplist.h"

int get_tf_flagship(int side, int tf_no)
{
    const tf* t = get_tf(side, tf_no);
    if (!t || !t->use) return -1;
    if (t->flagship >= 0) return t->flagship;
    int best = -1;
    // Starts below zero so that a ship with step 0 can still be chosen.
    long best_v = -1;
    each_chained_ship(side, t->div, TF_DIV_N, [&](int n, const ship* sh) {
        const long v = sh->kind() == SK_MC ? long(sh->step) : long(sh->step) * 256;
        if (v > best_v) best_v = v, best = n;
    });
    return best;
}

int get_sf_flagship(int side, int sf_no)
{
    const sf* f = get_sf(side, sf_no);
    if (!f || !f->use) return -1;
    return f->flagship >= 0 ? f->flagship : f->head;
}
