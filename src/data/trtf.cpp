/*
 * Takes transport fleets through their trips between a loading base and a destination. trtf_arrive
 * puts cargo ashore and marks in the route record's bits where the fleet waits; trtf_load and
 * trtf_unload then take on cargo and send it off through set_out, or keep it waiting when the base
 * lacks stock. A base held by another country costs the fleet in all three, and a one-way fleet
 * ends by handing its ships to the destination. In bits, 1 is cleared when the fleet ends, 2
 * stands for waiting at the loading base and 4 for waiting at the destination.
 */
#include "data/trtf.h"

#include <cstdio>
#include <vector>

#include "base.h"
#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/d_loss.h"
#include "data/d_move.h"
#include "data/shiplist.h"
#include "data/unit_tables.h"
#include "engine/dlog.h"
#include "map/map_view.h"
#include "ship.h"
#include "tf.h"
#include "ui/msgbox.h"
#include "ui/na_msg.h"

namespace {

constexpr int k_goods_hoil = 8;
constexpr int k_goods_gas = 9;
constexpr int k_kinds = 13;   // goods kinds 0-12; 13 empty

// Route records start at the first transport fleet: with TF_TRANS_0 at 15, task force 17 has
// record 2. Other numbers give null, which the entry calls use to turn them away.
sl* route_of(int tf_no, int side) { return tf_no >= TF_TRANS_0 && tf_no < TF_N ? get_sl(side, tf_no - TF_TRANS_0) : nullptr; }

// The numbers are collected into a vector first, so a loop over them is not disturbed when ships
// leave the chains on the way.
std::vector<int> ships_of(int side, const tf* t) { return chain_ships(side, t->div, TF_DIV_N); }

void sink_all(int tf_no, int side)
{
    tf* t = get_tf(side, tf_no);
    for (int n : ships_of(side, t)) tf_ship_sunk(tf_no, n, side);
    // Comes last, once every ship has been reported sunk with its fleet number.
    tf_clear(tf_no, side);
}

// The loading or unloading base is no longer the fleet's country's: the fleet is lost.
bool lost_at_captured(int tf_no, int bs_no, int side)
{
    tf* t = get_tf(side, tf_no);
    base* b = get_bs(bs_no);
    // A true result means the fleet no longer exists, so the caller has to return at once.
    if (!b || aybs_is_same_country(bs_no, aytf(side, tf_no))) return false;
    if (aytf_is_player(side, tf_no)) {
        char text[160];
        std::snprintf(text, sizeof text, "%sが%sに占領されました。%s輸送艦隊は失われます。", b->get_name(), "敵軍", t->name);
        na_msg(43, text);
    }
    LogPrintf("trtf: %d:%d lost at %d\n", side, tf_no, bs_no);
    if (sl* r = route_of(tf_no, side)) r->bits = uint16_t(r->bits & ~1u);
    sink_all(tf_no, side);
    return true;
}

// Folds every kind outside 0-12 into one value for empty, 13, which lies just past the end of a
// k_kinds array: -1 and 20 both give 13.
int cargo_kind(int k) { return k < 0 || k > 12 ? k_kinds : k; }

// Loads the planned cargo (slot 2 outbound, slot 1 homeward) of every ship, all or nothing.
bool load_planned(int tf_no, int bs_no, int side, bool outbound)
{
    tf* t = get_tf(side, tf_no);
    base* b = get_bs(bs_no);
    const std::vector<int> ships = ships_of(side, t);
    // The need is summed over the whole fleet before anything changes. Two ships planning 300 each
    // of one kind need 600; with 500 in stock the call returns false and no ship or stock has been
    // touched. The 64-bit sums leave room for many 32-bit amounts.
    long long need[k_kinds] = {};
    for (int n : ships) {
        const ship* sh = get_ship(side, n);
        const int k = cargo_kind(outbound ? sh->cargo2_kind : sh->cargo1_kind);
        const int32_t amount = outbound ? sh->cargo2 : sh->cargo1;
        if (k < k_kinds && amount > 0) need[k] += amount;
    }
    for (int k = 0; k < k_kinds; ++k)
        if (need[k] > b->get_mat(k)) return false;
    const bool supply = gm_supply_rule();
    for (int n : ships) {
        ship* sh = get_ship(side, n);
        int32_t hoil_cap;
        int gas_cap, range;
        ship_fuel_caps(side, sh, &hoil_cap, &gas_cap, &range);
        // Without the supply rule a ship is filled for nothing; with it, only when the base
        // holds what the filling takes, else it sails as it is.
        const int hoil_need = hoil_cap / 1000 - sh->hoil / 1000, gas_need = gas_cap - sh->gas;
        if (!supply) {
            sh->hoil = hoil_cap;
            sh->gas = static_cast<int16_t>(gas_cap);
        } else if (b->get_mat(k_goods_hoil) >= hoil_need && b->get_mat(k_goods_gas) >= gas_need) {
            b->add_mat(k_goods_hoil, -hoil_need);
            b->add_mat(k_goods_gas, -gas_need);
            sh->hoil = hoil_cap;
            sh->gas = static_cast<int16_t>(gas_cap);
        }
        sh->range = static_cast<int16_t>(range);
        sh->set_belong(SB_TR);
        const int16_t planned = outbound ? sh->cargo2_kind : sh->cargo1_kind;
        const int32_t amount = outbound ? sh->cargo2 : sh->cargo1;
        const int k = cargo_kind(planned);
        if (k == k_kinds) {
            // A ship without a usable planned kind sails empty, and the plan is cleared too so
            // that no stray amount stays in it.
            sh->set_cargo0_kind(CARGO_EMPTY);
            sh->cargo0 = 0;
            if (outbound) sh->cargo2_kind = CARGO_EMPTY, sh->cargo2 = 0;
            else sh->cargo1_kind = CARGO_EMPTY, sh->cargo1 = 0;
            continue;
        }
        sh->set_cargo0_kind(k);
        sh->cargo0 = amount;
        b->add_mat(k, -amount);
    }
    return true;
}

// Sets the fleet under way toward a base along the given points, then the base itself.
void set_out(int tf_no, int side, const std::vector<route_pt>& pts, int to_bs)
{
    tf* t = get_tf(side, tf_no);
    const base* b = get_bs(to_bs);
    // Clearing first removes points of the old route that a shorter new one would not overwrite.
    clear_route(t->route);
    int i = 0;
    // One place is kept for the base itself: with ROUTE_PT_N at 10, up to 9 points are copied and
    // the rest are dropped.
    for (const route_pt& p : pts)
        if (i < ROUTE_PT_N - 1) t->route[i++] = p;
    if (b && i < ROUTE_PT_N) t->route[i] = route_pt{b->x, b->y};
    t->use = 1;
    t->af_flag = 0;
    t->raid_flag = 0;
    t->rst4 = 255;
    t->rst5 = 255;
    t->target_bs = static_cast<uint8_t>(to_bs);
    tf_calc_range(tf_no, side);
    tf_calc_speed(tf_no, side);
    tf_set_ac_num(side, tf_no);
    // Counted afresh from the chains, so the stored count agrees with the ships they hold.
    t->sh_num = static_cast<int16_t>(ships_of(side, t).size());
}

std::vector<route_pt> recorded(const sl* r)
{
    std::vector<route_pt> v;
    for (const route_pt& p : r->route)
        if (p.x != -1) v.push_back(p);
    return v;
}

}  // namespace

void trtf_arrive(int tf_no, int side)
{
    tf* t = get_tf(side, tf_no);
    sl* r = route_of(tf_no, side);
    if (!t || !r) return;
    const int bs_no = t->target_bs != 255 ? t->target_bs : r->load_bs;
    base* b = get_bs(bs_no);
    if (!b) {
        LogPrintf("!trtf_arrive: %d:%d base %d!\n", side, tf_no, bs_no);
        // The fleet itself is kept, but with no route left to follow.
        clear_route(t->route);
        return;
    }
    // Tested before any unloading, so no cargo reaches a base held by another country.
    if (!aybs_is_same_country(bs_no, aytf(side, tf_no))) {
        if (aytf_is_player(side, tf_no)) {
            map_scroll_to(b->x, b->y);
            map_redraw();
            char text[160];
            std::snprintf(text, sizeof text, "%sは現在、%sが占領中。輸送艦隊は失われます。", b->get_name(),
                          army_str_seen(b->get_army(), -1));
            msg_ok(text);
        }
        r->bits = uint16_t(r->bits & ~1u);
        sink_all(tf_no, side);
        return;
    }
    // The last test matters when destination and loading base are the same: the fleet then counts
    // as being home and is not dissolved.
    const bool one_way_end = r->one_way() && bs_no == r->dest_bs() && bs_no != r->load_bs;
    for (int n : ships_of(side, t)) {
        ship* sh = get_ship(side, n);
        if (one_way_end) {
            ship_join_base(bs_no, tf_no, n, side);
            continue;
        }
        // Ships of kind SK_MC alone add cargo to the stock, but every ship that stays in the fleet
        // has its hold emptied below.
        if (sh->kind() == SK_MC && cargo_kind(sh->cargo0_kind()) != k_kinds && sh->cargo0 != 0)
            b->add_mat(sh->cargo0_kind(), sh->cargo0);
        sh->set_cargo0_kind(CARGO_EMPTY);
        sh->cargo0 = 0;
        sh->set_belong(SB_TR);
    }
    if (one_way_end) {
        r->bits = uint16_t(r->bits & ~1u);
        tf_clear(tf_no, side);
        return;
    }
    // The mark says which base the fleet waits at; a stop at any other base sets neither.
    if (bs_no == r->load_bs) r->bits = uint16_t(r->bits | 2u);
    else if (!r->one_way() && bs_no == r->dest_bs()) r->bits = uint16_t(r->bits | 4u);
}

void trtf_load(int tf_no, int bs_no, int side)
{
    tf* t = get_tf(side, tf_no);
    sl* r = route_of(tf_no, side);
    if (!t || !r || !get_bs(bs_no)) {
        LogPrintf("!trtf_load: %d:%d base %d!\n", side, tf_no, bs_no);
        return;
    }
    // Ownership is tested again here because the base may have changed hands since the fleet
    // arrived.
    if (lost_at_captured(tf_no, bs_no, side)) return;
    if (!load_planned(tf_no, bs_no, side, true)) {
        // The fleet stays put with the mark for the loading base alone, so the call can be
        // repeated once stock has come in.
        r->bits = uint16_t((r->bits | 2u) & ~4u);
        return;
    }
    std::vector<route_pt> pts = recorded(r);
    // The recorded points run homeward, so the outbound trip takes them in reverse: A, B, C
    // becomes C, B, A and then the destination.
    std::vector<route_pt> back(pts.rbegin(), pts.rend());
    set_out(tf_no, side, back, r->dest_bs());
    // Under way the fleet waits nowhere: both waiting marks go and bit 1 stays.
    r->bits = uint16_t(r->bits & ~6u);
}

void trtf_unload(int tf_no, int bs_no, int side)
{
    tf* t = get_tf(side, tf_no);
    sl* r = route_of(tf_no, side);
    if (!t || !r || !get_bs(bs_no)) {
        LogPrintf("!trtf_unload: %d:%d base %d!\n", side, tf_no, bs_no);
        return;
    }
    if (lost_at_captured(tf_no, bs_no, side)) return;
    if (r->one_way()) {
        // The ships move to the base before tf_clear, which would otherwise empty a fleet that
        // still holds them.
        for (int n : ships_of(side, t)) ship_join_base(bs_no, tf_no, n, side);
        r->bits = uint16_t(r->bits & ~1u);
        tf_clear(tf_no, side);
        return;
    }
    if (!load_planned(tf_no, bs_no, side, false)) {
        r->bits = uint16_t((r->bits | 4u) & ~2u);
        return;
    }
    // The homeward trip uses the recorded order as it stands, ending at the loading base.
    set_out(tf_no, side, recorded(r), r->load_bs);
    r->bits = uint16_t(r->bits & ~6u);
}
