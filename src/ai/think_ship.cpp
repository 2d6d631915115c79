/*
 * Decides where the computer's fleets go and builds them from the ships lying at its bases.
 * think_ship_target scores the bases of the offshore table, draws one by weight and forms strike
 * fleets while the home base stays strong enough; think_ship_followup can then add a landing
 * fleet, and both finish with interception from the army's own bases. tf_form does the building:
 * it finds a free slot, plans warships rank by rank, adds oilers and transports, then sets route
 * and task. Ships leave the base lists as they join, so strength is counted again before each
 * further fleet.
 */
#include "ai/think_ship.h"

#include <initializer_list>
#include <vector>

#include "ai/think_route.h"
#include "ai/think_submarine.h"
#include "ai/think_turn.h"
#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/d_move.h"
#include "data/geom.h"
#include "data/ac_loads.h"
#include "data/rnd.h"
#include "data/shiplist.h"
#include "engine/dlog.h"
#include "gmdata.h"
#include "turn/op_query.h"

namespace {

constexpr int k_goods_ammo = 7, k_goods_hoil = 8, k_goods_gas = 9;
constexpr int k_goods_combat = 10, k_goods_constr = 11, k_goods_maint = 12;
// These match class types, and k_type_sub also serves as the submarines' place in the count array,
// just past the surface types 0 to 12.
constexpr int k_type_transport = 11, k_type_oiler = 12, k_type_sub = 13;
constexpr int k_strike_oiler_class = 87;
constexpr int k_cand_n = THINK_CAND_N;
using cand = think_cand;

int army_side(int army) { return army == 0 ? 0 : 1; }

const shipclas* clas_of(int side, const ship* sh) { return get_shipclas(side, sh->clas_no()); }

// Undamaged, and a carrier only with its full load of aircraft.
bool ready(int side, int n, const ship* sh)
{
    // A ship whose class cannot be found is not ready either, so after a true result callers may
    // use the class without a null check.
    if (sh->state() != SS_NORMAL) return false;
    const shipclas* c = clas_of(side, sh);
    if (!c) return false;
    if (c->type() <= 3) return get_sh_ac_num(n, side) >= c->ac_cap;
    return true;
}

// The base's stock is overwritten, so fuel in store does not hold back the forming of a fleet.
void fill_fuel(base* b)
{
    b->goods[k_goods_hoil] = 999999;
    b->goods[k_goods_gas] = 999999;
}

// Candidates of the offshore table in reading order, not friendly to the army.
template <class Score>
int collect(int army, Score score, bool descending, cand out[k_cand_n])
{
    int rows = 0, cols = 0, n = 0;
    ai_offshore_dims(&rows, &cols);
    // The scan stops once the list is full, so the candidates are the first suitable bases in
    // table order and not the best of the whole table. A base listed twice can enter twice, which
    // raises its chance of being drawn.
    for (int r = 0; r < rows && n < k_cand_n; ++r)
        for (int c = 0; c < cols && n < k_cand_n; ++c) {
            const int b = ai_offshore_base(r, c);
            if (!get_bs(b) || isfriend(aybs(b), army)) continue;
            const cand e{b, score(b, r)};
            // Insertion keeps the list sorted, and equal scores stay in table order: in ascending
            // order a new 5 put into 5, 9 lands between them.
            int at = 0;
            while (at < n && (descending ? !(out[at].score < e.score) : !(out[at].score > e.score))) ++at;
            for (int k = n; k > at; --k) out[k] = out[k - 1];
            out[at] = e;
            ++n;
        }
    return n;
}

constexpr int k_weights_a[k_cand_n] = {40, 30, 10, 10, 5, 5};
constexpr int k_weights_b[k_cand_n] = {20, 20, 15, 15, 15, 15};
// Entry n is the sum of the first n weights, such as 40 + 30 + 10 = 80 for three candidates, and
// must be changed along with them. The 0 for a single candidate skips the draw.
constexpr int k_total_a[k_cand_n + 1] = {0, 0, 70, 80, 90, 95, 100};
constexpr int k_total_b[k_cand_n + 1] = {0, 0, 40, 55, 70, 85, 100};

// strict: the rank is taken when its weight is greater than the draw (else at least the draw).
int pick(const cand* c, int n, bool list_a, bool strict)
{
    if (n <= 0) return -1;
    const int* w = list_a ? k_weights_a : k_weights_b;
    const int total = (list_a ? k_total_a : k_total_b)[n];
    int r = total > 0 ? rnd(total) : 0;
    for (int i = 0; i < n; ++i) {
        // With weights 40, 30, 10 a draw of 40 takes the first candidate when not strict, but the
        // second when strict, since 40 is not greater than 40 and the remainder is then 0.
        if (strict ? w[i] > r : w[i] >= r) return c[i].bs;
        r -= w[i];
    }
    return c[0].bs;
}

// A base that does not exist counts as not held, so code looking for bases free of Japan must test
// for existence as well.
bool held_by_japan(int bs) { return get_bs(bs) && aybs(bs) == 0; }

bool in_list(int v, std::initializer_list<int> l)
{
    for (int x : l)
        if (x == v) return true;
    return false;
}

// Plant power of a base at scenario start, from the base file a new game reads.
int start_plant(int bs)
{
    // The buffer is shared between calls and loaded again on each one. A base number at or past
    // the loaded count yields 0, which tf_plan_fleet takes as a sign not to scale.
    static std::vector<base> bases(BS_N);
    if (base::load(bases.data(), 1) <= bs) return 0;
    return bases[bs].plant_cap;
}

// Ships taken per round: (strike, landing) by the draw's column.
int round_limit(int round, int mode, int col)
{
    // Rounds match the modes of tf_form_rank. With column 1 a strike may take 6, 0, 2, 4 and 15
    // ships, a landing 0, 4, 4, 6 and 15.
    static constexpr int strike[5][3] = {{6, 6, 6}, {0, 0, 0}, {0, 2, 4}, {2, 4, 6}, {15, 15, 15}};
    static constexpr int landing[5][3] = {{0, 0, 0}, {4, 4, 4}, {2, 4, 6}, {4, 6, 8}, {15, 15, 15}};
    return mode == 0 ? strike[round][col] : landing[round][col];
}

int move_ship(int bs, int slot, int n, int side, int div)
{
    if (bs_to_tf(bs, slot, n, side, -1, div) != 0) return -1;
    tf_flagship_update(side, slot, n);
    return 0;
}

// Every undamaged warship of the base and up to six ready carriers.
int tf_fill_intercept(int side, int slot, int bs)
{
    base* b = get_bs(bs);
    if (!b) return 0;
    int moved = 0, cv = 0;
    // chain_ships hands back a list of numbers, so ships can leave the base's chain during the
    // loop without upsetting it.
    for (int n : chain_ships(side, &b->shlist[BL_CV], 1)) {
        if (cv >= 6) break;
        const ship* sh = get_ship(side, n);
        if (!sh || !ready(side, n, sh)) continue;
        if (move_ship(bs, slot, n, side, 2) == 0) ++cv;
    }
    moved += cv;
    for (int n : chain_ships(side, &b->shlist[BL_WS], 1)) {
        const ship* sh = get_ship(side, n);
        if (!sh || sh->state() != SS_NORMAL) continue;
        const shipclas* c = clas_of(side, sh);
        const int type = c ? c->type() : 0;
        int div = 0;
        // Types 5, 7 and 8 go to division 1, and types 9 and 10 are spread at random over
        // divisions 2 to 4. The remaining types, including ships of unknown class, stay in
        // division 0.
        if (type == 5 || type == 7 || type == 8) div = 1;
        else if (type == 9 || type == 10) div = 2 + rnd(3);
        if (move_ship(bs, slot, n, side, div) == 0) ++moved;
    }
    return moved;
}

}  // namespace

int think_target_list(int army, bool subs, think_cand out[THINK_CAND_N])
{
    if (!gm) return 0;
    if (subs)
        return collect(
            army, [](int b, int) { return ship_list_num(gm->bs[b].shlist[BL_MC], get_bs_side(b)); }, true, out);
    const int variant = think_variant();
    return collect(
        army,
        [&](int b, int row) {
            const base& r = gm->bs[b];
            // The weakest base comes first. With strength and aircraft load adding up to 100 in
            // row 2, the score is 610 in variant 1, where early rows weigh heavily, and 80
            // otherwise, where later rows gain slightly.
            return r.combat + ac_loads_num(r.ac) + (variant == 1 ? 255 * row : -10 * row);
        },
        false, out);
}

int think_target_pick(const think_cand* c, int n, bool subs)
{
    // Weight list a strongly favours the top candidate; list b is flatter. Submarine raids use
    // list a in each variant.
    return subs ? pick(c, n, true, true) : pick(c, n, think_variant() == 1, false);
}

void tf_base_counts(int army, int bs, int counts[14])
{
    // Zeroed before the base is looked up, so a missing base reads as having no ships.
    for (int i = 0; i < 14; ++i) counts[i] = 0;
    const base* b = get_bs(bs < 0 ? think_home_base(army) : bs);
    if (!b) return;
    const int side = army_side(army);
    each_chained_ship(side, b->shlist, BS_SHLIST_N, [&](int n, const ship* sh) {
        // Submarines are recognised by kind before the class is looked at and need only be
        // undamaged.
        if (sh->kind() == SK_SUB) {
            if (sh->state() == SS_NORMAL) ++counts[k_type_sub];
            return;
        }
        if (!ready(side, n, sh)) return;
        const shipclas* c = clas_of(side, sh);
        if (c->type() < k_type_sub) ++counts[c->type()];
    });
}

int tf_base_strength(int army, int bs)
{
    int c[14];
    tf_base_counts(army, bs, c);
    int bits = 0;
    if (bs < 0) {
        const bool landing = c[12] >= 20 && c[11] >= 100;
        // Army 5 always reports the first bit, whatever its ships. These plain 1 and 2 are the
        // bits that think_ship_target tests with its mask of 3.
        if (army == 5) return 1 | (landing ? 2 : 0);
        const int cv = c[0] + c[1] + c[2] + c[3];
        int ws = 0;
        for (int t = 4; t <= 10; ++t) ws += c[t];
        // Four ready carriers, four warships of types 4 to 10 and three oilers are enough for a
        // strike, while a landing needs 20 oilers and 100 transports.
        if (cv >= 4 && ws >= 4 && c[12] >= 3) bits |= TFS_STRIKE;
        if (landing) bits |= TFS_LANDING;
        if (c[13] >= 4) bits |= TFS_SUBS;
        return bits;
    }
    if (c[4] >= 1 || c[6] + c[7] >= 2) bits |= TFS_INTERCEPT;
    if (c[13] >= 4) bits |= TFS_BASE_SUBS;
    return bits;
}

int tf_free_slot(int army, int group)
{
    // The starting range is empty, and the fleet slots open to this army and group come from the
    // call below. A full range gives -1, like a failed lookup.
    int side = 0, first = 0, last = -1;
    if (presen_tf_think_change(army, &side, &first, &last, group) != 0) return -1;
    for (int i = first; i <= last; ++i) {
        const tf* t = get_tf(side, i);
        if (t && !t->use) return i;
    }
    return -1;
}

int target_panama_check(int target)
{
    // These are the targets that tf_staging_base_jp can serve from base 92 alone. Without the
    // change of target no staging base would be found and tf_form would give up.
    if (in_list(target, {31, 150, 152, 163, 195, 196}) && !held_by_japan(92)) {
        LogPrintf("!目標根拠地変更：パナマ\n");
        return 92;
    }
    return target;
}

int think_ship_target(int mode, int army, int* target)
{
    if (!gm) return 0;
    const int variant = think_variant();
    int result = 0;
    // Even the first strike waits until the home base can also mount a landing, because
    // think_ship_followup may send one after it. Outside variant 2 nothing starts before turn 20.
    if (tf_free_slot(army, 0) >= 0 && (tf_base_strength(army, -1) & 3) == 3 &&
        (variant == 2 || gm->h.turn >= 20)) {
        int t = -1;
        if (mode == 1 && variant == 2 && held_by_japan(92) && !held_by_japan(31)) {
            t = 92;
        } else {
            cand c[k_cand_n];
            const int n = think_target_list(army, false, c);
            // Leaves the whole function: with no target on the list, the patrols, raids and
            // interceptions below are passed over as well.
            if (n == 0) return 0;
            t = think_target_pick(c, n, false);
        }
        if (army == 0) t = target_panama_check(t);
        if (target) *target = t;
        if (army == 5) {
            // Army 5 forms no strike fleet but reports success, so that think_ship_followup goes
            // on to try its landing.
            result = 1;
        } else {
            // Each fleet formed takes ships from the home base, so the strength is counted anew on
            // each pass. The loop ends when the strike bit is lost, when tf_form fails or after
            // TF_N passes.
            for (int k = 0; k < TF_N && (tf_base_strength(army, -1) & TFS_STRIKE); ++k) {
                if (tf_form(army, t, -1, -1, 0, 0) < 0) break;
                result = 1;
            }
        }
    }
    // The Soviet Union keeps no patrols (and has no submarine slots to raid with).
    if (army != 5) think_submarine_patrol(army);
    if (sf_free_slot(army) >= 0 && (tf_base_strength(army, -1) & TFS_SUBS)) {
        cand c[k_cand_n];
        const int n = think_target_list(army, true, c);
        if (n == 0) return result;
        const int st = think_target_pick(c, n, true);
        for (int k = 0; k < SF_N && (tf_base_strength(army, -1) & TFS_SUBS); ++k)
            if (think_submarine_form(army, st, -1, -1, 0) < 0) break;
    }
    think_ship_defend(army, 0);
    return result;
}

void think_ship_followup(int army, int target, int formed)
{
    if (formed && tf_free_slot(army, 1) >= 0 && (tf_base_strength(army, -1) & TFS_LANDING))
        tf_form(army, target, -1, -1, 1, 1);
    think_ship_defend(army, 1);
}

int tf_intercept_target(int army, int group, int bs)
{
    const base* b = get_bs(bs);
    int side = 0, first = 0, last = -1;
    if (!b || presen_tf_think_change(army, &side, &first, &last, group) != 0) return -1;
    // Only fleets nearer than 2000 are considered, and on equal distance the lower slot wins. The
    // army's own slot range, fleets in port and fleets of the same country are left out.
    int best = -1, best_d = 2000;
    for (int i = 0; i < TF_N; ++i) {
        if (i >= first && i <= last) continue;
        const int s = tf_think_side(army, i);
        const tf* t = get_tf(s, i);
        if (!t || !t->use || t->port != -1 || aytf_is_same_country(s, i, army)) continue;
        const int d = calc_dist(b->x, b->y, t->x, t->y);
        // The distance is compared first, so the map is checked only for a fleet that would become
        // the new nearest.
        if (d < best_d && ai_leg_passes(b->x, b->y, t->x, t->y)) {
            best = i;
            best_d = d;
        }
    }
    return best;
}

void think_ship_defend(int army, int group)
{
    if (!gm || gm->h.turn < 2) return;
    for (int bs = 0; bs < gm->bd_n && bs < BS_N; ++bs) {
        const base& b = gm->bs[bs];
        if (!b.in_scn(-1) || b.army != army) continue;
        // One target per base and call. Nothing marks a target as taken, so two bases may send
        // fleets after the same one.
        const int t = tf_intercept_target(army, group, bs);
        if (t < 0 || tf_base_strength(army, bs) == 0 || tf_free_slot(army, group) < 0) continue;
        const int ts = tf_think_side(army, t);
        // The submarines go out only after the surface fleet has formed, so a base that can move
        // no surface ship sends neither.
        if (tf_form(army, t, ts, bs, 2, group) >= 0 && army != 5) think_submarine_form(army, t, ts, bs, 1);
    }
}

int tf_staging_base(int army, int target)
{
    // Existence is tested separately because held_by_japan is also false for a missing base.
    auto free_of_japan = [](int bs) { return get_bs(bs) && !held_by_japan(bs); };
    if (target == 31) return free_of_japan(92) ? 92 : -1;
    if (target == 92) return free_of_japan(31) ? 31 : -1;
    if (in_list(target, {150, 152, 163, 195, 196})) {
        if (free_of_japan(92)) return 92;
        return free_of_japan(44) ? 44 : -1;
    }
    return think_staging_base(army, 0, target);
}

int tf_staging_base_jp(int target, int group)
{
    if (in_list(target, {31, 150, 152, 163, 195, 196})) return held_by_japan(92) ? 92 : -1;
    return think_staging_base(0, group, target);
}

void tf_flagship_update(int side, int slot, int n)
{
    tf* t = get_tf(side, slot);
    if (!t) return;
    // Only a strictly higher value replaces the flagship, so among equals the first ship to join
    // keeps the place.
    if (t->flagship == -1 || ship_order_val(side, n) > ship_order_val(side, t->flagship)) t->flagship = static_cast<int16_t>(n);
}

int tf_form_rank(int side, int slot, int bs, int limit, int mode, int fuel_dist, long long* supply, long long* need)
{
    base* b = get_bs(bs);
    if (mode < 0 || mode > 4) {
        LogPrintf("!tf_form_rank() : モードエラー[%d]\n", mode);
        return 0;
    }
    if (!b || limit <= 0) return 0;
    const int list = mode <= 1 ? BL_CV : BL_WS;
    int moved = 0;
    for (int n : chain_ships(side, &b->shlist[list], 1)) {
        if (moved >= limit) break;
        const ship* sh = get_ship(side, n);
        if (!sh) continue;
        // Skipped before the fuel sums, unlike ships that merely turn out not to be ready.
        if (mode == 0 && sh->kind() != SK_CV) continue;
        const shipclas* c = clas_of(side, sh);
        if (!c) continue;
        // Every ship looked at counts toward the fuel plan.
        const long long f = c->hoil_cap / 1000;
        if (supply) *supply += f;
        // Multiplying before dividing keeps small figures alive: a capacity of 5000 gives f = 5,
        // and for distance 4000 and range 10000 the need is 20000 / 10000 = 2.
        if (need && c->full_range > 0) *need += f * fuel_dist / c->full_range;
        if (!ready(side, n, sh)) continue;
        const int type = c->type();
        int div = -1;
        switch (mode) {
        case 0: div = type <= 3 ? 2 : -1; break;
        case 1: div = type == 3 ? 2 : -1; break;
        case 2: div = type == 4 ? 0 : -1; break;
        case 3: div = type == 6 ? 0 : type == 7 ? 1 : -1; break;
        default: div = type == 9 ? 2 : -1; break;
        }
        if (div < 0) continue;
        if (move_ship(bs, slot, n, side, div) == 0) ++moved;
    }
    return moved;
}

tf_plan tf_plan_fleet(int side, int slot, int home, int target, int staging, int mode)
{
    tf_plan p;
    base* hb = get_bs(home);
    if (!hb) return p;
    fill_fuel(hb);
    int len = AI_ROUTE_NONE;
    tf_route_approach(side, slot, target, staging, mode, &len);
    // Doubled to cover the way out and back. A length of 40000 would give 80000 and is held at
    // 65535, as is a missing route.
    const int d = len * 2 > 65535 ? 65535 : len * 2;
    const int col = rnd(3);
    int num = 1, den = 1;
    if (think_variant() == 2 && side == 1 && staging != 31) {
        const int start = start_plant(92);
        if (start > 0 && get_bs(92)) {
            num = gm->bs[92].plant_cap;
            den = start;
        }
    }
    for (int round = 0; round < 5; ++round) {
        // The limit shrinks with the plant of base 92 compared with its value at scenario start: a
        // limit of 6 with 3 of 12 left becomes 18 / 12 = 1.
        const int limit = round_limit(round, mode, col) * num / den;
        p.moved += tf_form_rank(side, slot, home, limit, round, d, &p.supply, &p.need);
    }
    // A fifth is added as reserve: a need of 100 counts as 120, and with a supply of 90 leaves a
    // shortfall of 30.
    const long long need = p.need + p.need / 5;
    p.shortfall = need > p.supply ? static_cast<int>(need - p.supply) : 0;
    const long long q = static_cast<long long>(d) * 4200 / 8000;
    const long long big = q + q / 5;
    // For d = 10000, q is 5250 and big is 6300, so extra is 2100. tf_add_support adds this once
    // for each support ship taken.
    p.extra = big > 4200 ? static_cast<int>(big - 4200) : 0;
    return p;
}

int tf_add_support(tf_plan* plan, int side, int cargo_mode, int bs, int slot, int ordinal, int n, int* troops)
{
    ship* sh = get_ship(side, n);
    if (!sh || !gm) return -1;
    const int mc_base = gm->mc_off[side];
    int kind = CARGO_EMPTY, amount = 0, div = 4;
    if (cargo_mode <= 1) {
        amount = sh->clas_no() == mc_base + 2 ? 36000 : 45000;
        // The first oiler loads gas instead of heavy oil and so does not reduce the shortfall
        // below.
        kind = ordinal == 0 ? k_goods_gas : k_goods_hoil;
    } else {
        div = 3;
        const bool first_kind = sh->clas_no() == mc_base;
        amount = first_kind ? 2 : 3;
        // ordinal is the number of such ships already taken. Callers raise it only on success, so
        // after a failed move the next ship gets the same cargo.
        switch (ordinal) {
        case 0: kind = k_goods_constr; break;
        case 1: kind = k_goods_maint; break;
        case 2:
            kind = k_goods_ammo;
            amount = 5000;
            break;
        default: kind = k_goods_combat; break;
        }
    }
    sh->set_cargo0_kind(kind);
    sh->cargo0 = amount;
    if (move_ship(bs, slot, n, side, div) != 0) return -1;
    if (plan) {
        // With a shortfall of 80000, extra 2100 and loads of 45000, the first oiler raises it to
        // 82100, the second brings it to 39200 and the third to -3700.
        plan->shortfall += plan->extra;
        if (cargo_mode <= 1 && ordinal != 0) plan->shortfall -= amount;
    }
    if (cargo_mode == 2 && ordinal >= 3 && troops) {
        // The count stops at 0 instead of going negative. Five troops on ships carrying three go
        // from 5 to 2 to 0, taking two ships.
        if (sh->clas_no() == mc_base) *troops = *troops > 2 ? *troops - 2 : 0;
        else *troops = *troops >= 4 ? *troops - 3 : 0;
    }
    return 0;
}

int tf_landing_troops(int target)
{
    static constexpr int table[8] = {20, 50, 80, 110, 150, 150, 150, 150};
    const base* b = get_bs(target);
    if (!b || !gm) return 0;
    int k = gm->h.turn / 100;
    if (k < 0) k = 0;
    if (k > 7) k = 7;
    const int fort5 = b->fort / 5;
    // In turn 250, with fort 40 and combat 30, this is 80 + 5 * 8 + 5 = 125 plus the draw. The
    // fort counts only as far as there is combat strength to match it.
    int troops = rnd(10) + table[k] + 5 * (fort5 < b->combat ? fort5 : b->combat) + b->combat / 6;
    return troops > 250 ? 250 : troops;
}

int tf_form(int army, int target, int target_side, int bs, int mode, int group)
{
    const int side = army_side(army);
    if (mode == 2) {
        const tf* o = get_tf(target_side, target);
        base* b = get_bs(bs);
        if (!o || !o->use || !b) return -1;
        const int slot = tf_free_slot(army, group);
        if (slot < 0) return -1;
        fill_fuel(b);
        tf_clear(slot, side);
        // The ships join before tf_new starts the fleet. If none can be moved the slot is cleared
        // again, so a failed attempt does not hold it.
        if (tf_fill_intercept(side, slot, bs) == 0) {
            tf_clear(slot, side);
            return -1;
        }
        tf_new(bs, slot, side, 0);
        tf* t = get_tf(side, slot);
        // The target must be stored before the route is built, because mode 2 of tf_route_approach
        // reads tgt_side from the fleet.
        t->tgt_side = static_cast<int16_t>(target_side);
        t->tgt_no = static_cast<int16_t>(target);
        tf_route_approach(side, slot, target, bs, 2, nullptr);
        SetTfThinkFlag(slot, TA_FLYNG, target, bs);
        return slot;
    }
    if (army != 0 && army != 2 && army != 3 && army != 5) {
        LogPrintf("!%s(%d) : Think Army Is Unknown!!\n", "think_ship", __LINE__);
        return -1;
    }
    const int home = think_home_base(army);
    base* hb = get_bs(home);
    const int slot = tf_free_slot(army, group);
    if (!hb || slot < 0) return -1;
    tf_clear(slot, side);
    const int staging = side == 1 ? tf_staging_base(army, target) : tf_staging_base_jp(target, group);
    if (staging < 0) return -1;
    // One list serves both support loops. Ships taken by the first cannot be taken by the second,
    // as the two ask for different types.
    const std::vector<int> merchants = chain_ships(side, &hb->shlist[BL_MC], 1);
    auto is_type = [&](int n, int type) {
        const ship* sh = get_ship(side, n);
        const shipclas* c = sh ? clas_of(side, sh) : nullptr;
        return c && sh->state() == SS_NORMAL && c->type() == type;
    };
    int moved = 0;
    if (mode == 0) {
        tf_plan p = tf_plan_fleet(side, slot, home, target, staging, 0);
        moved = p.moved;
        int oilers = 0;
        for (int n : merchants) {
            if (!(p.shortfall > 0 || oilers < 3)) break;
            // is_type must come first, since it proves that the ship exists before its class
            // number is read.
            if (!is_type(n, k_type_oiler) || get_ship(side, n)->clas_no() != k_strike_oiler_class) continue;
            if (tf_add_support(&p, side, 0, home, slot, oilers, n) == 0) ++oilers;
        }
        moved += oilers;
    } else {
        int troops = tf_landing_troops(target);
        // Stocks the base for the transports' cargo; heavy oil is filled by tf_plan_fleet just
        // after.
        hb->goods[k_goods_ammo] = 999999;
        hb->goods[k_goods_gas] = 999999;
        hb->combat = hb->constr = hb->maint = 255;
        tf_plan p = tf_plan_fleet(side, slot, home, target, staging, 1);
        moved = p.moved;
        int transports = 0, oilers = 0;
        // Transports come before oilers because each one adds extra to the shortfall and sets the
        // minimum number of oilers.
        for (int n : merchants) {
            if (troops <= 0) break;
            if (!is_type(n, k_type_transport)) continue;
            if (tf_add_support(&p, side, 2, home, slot, transports, n, &troops) == 0) ++transports;
        }
        for (int n : merchants) {
            // The minimum grows with the convoy: 20 transports ask for 20 / 8 + 4 = 6 oilers, even
            // when the shortfall is already covered.
            if (!(p.shortfall > 0 || oilers < transports / 8 + 4)) break;
            if (!is_type(n, k_type_oiler)) continue;
            if (tf_add_support(&p, side, 1, home, slot, oilers, n) == 0) ++oilers;
        }
        moved += transports + oilers;
    }
    if (moved == 0) {
        tf_clear(slot, side);
        return -1;
    }
    tf_new(home, slot, side, 0);
    // The route written during planning served to measure the distance; it is built again once
    // tf_new has set up the fleet.
    tf_route_approach(side, slot, target, staging, mode, nullptr);
    SetTfThinkFlag(slot, mode == 0 ? TA_AIRATK : TA_OVLOAD, target, 0);
    return slot;
}
