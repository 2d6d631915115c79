/*
 * Answers questions about fleets straight from the global ship, fleet and base tables, and merges
 * one task force into another. Lookups by number give null, 0 or -1 when there is no such record,
 * so callers can pass an unset index. Joining takes two steps: tf_join_list offers the fleets on
 * the same point, then Confluence moves the ships, drops what still refers to the source and
 * clears it. The pointer conversions let a map or menu record be turned back into its side and
 * index.
 */
#include "command/fleet.h"

#include <cstdio>
#include <vector>

#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/d_move.h"
#include "data/shiplist.h"
#include "data/unit_tables.h"
#include "engine/dlog.h"
#include "turn/scout.h"

const char* sh_state_name_of(int side, int no)
{
    const ship* sh = get_ship(side, no);
    return sh ? sh_state_name(sh->state()) : nullptr;
}

const char* sh_cargo_name(int side, int no)
{
    const ship* sh = get_ship(side, no);
    if (!sh) return nullptr;
    int k = sh->cargo0_kind();
    // A raw 63 becomes -1 and gives null, while a raw 5 stays 5 and is looked up.
    if (k >= 32) k -= 64;  // a six-bit signed field
    return k < 0 || k >= CARGO_EMPTY ? nullptr : mt_str(k);
}

int sh_ac_count(int side, int no)
{
    const ship* sh = get_ship(side, no);
    if (!sh) return 0;
    int n = 0;
    // Entries of type -1 are skipped, so counts left in their num array do not add to the sum.
    for (const ac_load& l : sh->ac)
        if (l.type != -1)
            for (int16_t v : l.num) n += v;
    return n;
}

int get_tf_flagship(int side, int tf_no)
{
    const tf* t = get_tf(side, tf_no);
    if (!t || !t->use) return -1;
    if (t->flagship >= 0) return t->flagship;
    int best = -1;
    long best_v = -1;
    each_chained_ship(side, t->div, TF_DIV_N, [&](int n, const ship* sh) {
        // With the factor 256 a warship of step 1 scores 256 and still beats a merchant of step
        // 255.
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

// Only the address is compared with each side's row of the table; nothing is read through p, so
// null or a record of another kind ends in -1.
int tf_ptr_side(const void* p)
{
    const tf* t = static_cast<const tf*>(p);
    for (int s = 0; s < 2; ++s)
        if (t >= &tf_data[s][0] && t < &tf_data[s][0] + TF_N) return s;
    return -1;
}
int tf_ptr_index(const void* p)
{
    const int s = tf_ptr_side(p);
    return s < 0 ? -1 : int(static_cast<const tf*>(p) - &tf_data[s][0]);
}
int sf_ptr_side(const void* p)
{
    const sf* t = static_cast<const sf*>(p);
    for (int s = 0; s < 2; ++s)
        if (t >= &sf_data[s][0] && t < &sf_data[s][0] + SF_N) return s;
    return -1;
}
int sf_ptr_index(const void* p)
{
    const int s = sf_ptr_side(p);
    return s < 0 ? -1 : int(static_cast<const sf*>(p) - &sf_data[s][0]);
}

int get_tfdv_num(int side, int tf_no, int div)
{
    const tf* t = get_tf(side, tf_no);
    if (!t || div < 0 || div >= TF_DIV_N) return 0;
    return ship_list_num(t->div[div], side);
}

// A submarine fleet has one ship list, so division 0 holds it all and the other valid divisions
// count 0 without a log line.
int get_sfdv_num(int side, int sf_no, int div)
{
    if (div < 0 || div >= TF_DIV_N) {
        LogPrintf("%s(%d): get_sfdv_num fldv %d!\n", "fleet", __LINE__, div);
        return 0;
    }
    const sf* f = get_sf(side, sf_no);
    if (!f || div != 0) return 0;
    return ship_list_num(f->head, side);
}

int get_tf_warship_num(int side, int tf_no) { return get_tf(side, tf_no) ? tf_ship_num(side, tf_no, SK_WS) : 0; }

map_hit* tf_join_list(int side, int tf_no, int* count)
{
    // Zeroed before the early returns, so the count also holds when the result is null. A non-null
    // array belongs to the caller, who must delete[] it.
    if (count) *count = 0;
    const tf* me = get_tf(side, tf_no);
    if (!me) return nullptr;
    std::vector<map_hit> out;
    // Stops at TF_TRANS_0, so transport fleets are not offered as partners.
    for (int i = 0; i < TF_TRANS_0; ++i) {
        tf* t = &tf_data[side][i];
        if (i == tf_no || !t->use || t->port != -1 || t->x != me->x || t->y != me->y) continue;
        out.push_back(map_hit{MU_TF, t});
    }
    if (out.empty()) return nullptr;
    map_hit* a = new map_hit[out.size()];
    for (size_t k = 0; k < out.size(); ++k) a[k] = out[k];
    if (count) *count = int(out.size());
    return a;
}

void Confluence(int side, int src, int dst)
{
    tf* s = get_tf(side, src);
    tf* d = get_tf(side, dst);
    if (!s || !d || src == dst) return;
    tf_scout_reset(side, src);
    bool failed = false;
    for (int div = 0; div < TF_DIV_N && !failed; ++div) {
        for (int n : chain_ships(side, &s->div[div], 1)) {
            tf_to_tf(src, dst, n, side, div);
            // A ship still found in the source after the call is the sign that the move failed.
            if (tf_find_div(side, src, n) >= 0) {
                const ship* sh = get_ship(side, n);
                LogPrintf("!Confluence: %s %s tf_div_one error!\n", s->name, sh ? sh->name : "");
                failed = true;
                break;
            }
        }
    }
    // A failed move stops the merge: the source keeps the ships it still holds and stays in use.
    if (failed) return;
    s->use = 0;
    // Fleets of both sides that targeted the source lose their target; they are not turned towards
    // dst.
    for (int os = 0; os < 2; ++os) {
        for (tf& t : tf_data[os])
            if (t.tgt_side == side && t.tgt_no == src) t.tgt_side = -1, t.tgt_no = -1;
        for (sf& f : sf_data[os])
            if (f.tgt_side == side && f.tgt_no == src) f.tgt_side = -1, f.tgt_no = -1;
    }
    tf_clear(src, side);
    // Air units due to land on the source are sent to dst instead, as their landing fleet no
    // longer exists.
    for (af& a : af_data[side])
        if (a.use && a.ldp == AFP_TF && a.landing_val == src) a.landing_val = uint8_t(dst);
}

int get_tf_port_base(int side, int tf_no)
{
    const tf* t = get_tf(side, tf_no);
    if (!t || !gm) return -1;
    int found = -1;
    for (int i = 0; i < BS_N; ++i) {
        const base& b = gm->bs[i];
        if (b.is_valid() && b.x == t->x && b.y == t->y) found = i;
    }
    return found;
}
