/*
 * Re-examines the standing order of each fleet in an army's group and replaces it when its
 * conditions no longer hold. The order lives in the fleet's think flags as an action with two
 * values whose meaning depends on the action, and each review moves a fleet at most one step.
 * Failed missions go through tf_plan_return, which sets a course home or falls back to TA_ESCAPE.
 * Escape looks for a port with room; if the ports are full, TA_REDUCE gives up a division and
 * escape is tried again, until a berth is found or TA_DISPOSE removes the fleet.
 */
#include "ai/think_review.h"

#include <climits>
#include <iterator>

#include "ai/think_route.h"
#include "ai/think_submarine.h"
#include "ai/think_turn.h"
#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/d_move.h"
#include "data/geom.h"
#include "data/shiplist.h"
#include "engine/dlog.h"
#include "gmdata.h"
#include "turn/op_query.h"
#include "turn/scout.h"
#include "data/d_loss.h"

namespace {

constexpr int k_goods_ammo = 7, k_goods_combat = 10;
// Starting count of divisions an escaping fleet may give up; review_reduce counts it down to 0.
constexpr int k_escape_divs = 5;

int army_side(int army) { return army == 0 ? 0 : 1; }
// Callers cast to unsigned first, so a negative number becomes huge and also ends up as -1.
int base_or_none(unsigned v) { return v < BS_N ? static_cast<int>(v) : -1; }
bool owned_by(int bs, int army) { return get_bs(bs) && aybs(bs) == army; }
// Read as 16 unsigned bits, so a stored -1 counts as 65535.
unsigned range_of(const tf* t) { return static_cast<uint16_t>(t->range); }

void set_wp1(tf* t, int bs)
{
    if (const base* b = get_bs(bs)) t->route[0] = {b->x, b->y};
}

void escape(int slot, tf* t)
{
    route_clear(t->route);
    t->target_bs = 255;
    SetTfThinkFlag(slot, TA_ESCAPE, k_escape_divs, 0);
}

bool airatk_holds(int army, int side, int slot, int action, int v1)
{
    const tf* t = get_tf(side, slot);
    int cv = 0, ws = 0;
    // Ships are counted over fleets 0 to 4 together, not just the one under review, so losses in
    // one of them can end the attack orders of the others.
    for (int i = 0; i <= 4; ++i) {
        cv += tf_ship_num(side, i, SK_CV);
        ws += tf_ship_num(side, i, SK_WS) + tf_ship_num(side, i, SK_AUX);
    }
    const int target = base_or_none(static_cast<unsigned>(v1));
    if (cv < 4 || ws < 4 || target < 0 || isfriend(aybs(target), army) || range_of(t) < 2000) return false;
    // TA_AIRATK also depends on fleet 8: once that is inactive or heading home, the attack is
    // called off. TA_AIRATK_2 does without it.
    if (action == TA_AIRATK_2) return true;
    const tf* t8 = get_tf(side, 8);
    return t8 && t8->use && GetTfThinkFlagAction(8) != TA_RETBS;
}

// The cargo flag is false for TA_OVLOAD_3, which only bombards and so needs no troops or ammo
// aboard. The rest applies to all three landing actions, including a target that has an anchorage.
bool landing_holds(int army, int side, int slot, bool cargo, int v1)
{
    const tf* t = get_tf(side, slot);
    const int target = base_or_none(static_cast<unsigned>(v1));
    if (cargo && (get_tf_cargo(slot, k_goods_combat, side) < 20 || get_tf_cargo(slot, k_goods_ammo, side) == 0))
        return false;
    return target >= 0 && !isfriend(aybs(target), army) && gm->bs[target].anchorage != 0 && range_of(t) >= 2000;
}

// Here v1 is the fleet being followed and v2 the home base. The chase lasts while the other fleet
// is at sea, within 2000 of this one and within 2500 of home; a fleet 1800 away but 2600 from home
// is dropped.
void review_follow(int army, int group, int side, int slot, int action, int v1, int v2)
{
    tf* t = get_tf(side, slot);
    if (v2 >= BS_N) return;
    const tf* o = tf_think_target(army, v1);
    if (!o) return;
    const base& home = gm->bs[v2];
    const bool follow = o->use && o->port == -1 && calc_dist(t->x, t->y, o->x, o->y) <= 2000 &&
                        calc_dist(o->x, o->y, home.x, home.y) <= 2500;
    if (follow) {
        if (!ai_leg_passes(t->x, t->y, o->x, o->y)) {
            tf_plan_return(slot, army, group);
            return;
        }
        t->route[0] = {o->x, o->y};
        // The second waypoint is the followed fleet's own next one, so the pursuer continues along
        // its course.
        t->route[1] = o->route[0];
        return;
    }
    // A TA_FLYNG fleet goes home for good, while TA_FLYNG_2 drops back to TA_WPACK at its base and
    // can pick another fleet in a later review.
    if (action == TA_FLYNG) {
        tf_plan_return(slot, army, group);
        return;
    }
    route_clear(t->route);
    SetTfThinkFlag(slot, TA_WPACK, v2, 0);
    set_wp1(t, v2);
    t->target_bs = 255;
    t->tgt_side = -1;
    t->tgt_no = -1;
}

void review_wpack(int army, int group, int side, int slot, int v1)
{
    tf* t = get_tf(side, slot);
    if (range_of(t) < 2000) {
        tf_plan_return(slot, army, group);
        return;
    }
    int best = -1, best_side = -1, best_d = INT_MAX;
    for (int i = 0; i < TF_N; ++i) {
        const int s = tf_think_side(army, i);
        const tf* o = get_tf(s, i);
        if (!o || !o->use || o->port != -1) continue;
        const int d = calc_dist(t->x, t->y, o->x, o->y);
        // The strict comparison gives a tie to the lower slot number.
        if (d < best_d) {
            best = i;
            best_side = s;
            best_d = d;
        }
    }
    if (best < 0 || best_d >= 2000) return;
    // The waiting base moves from the first value to the second, where review_follow and
    // tf_plan_return read it as home.
    SetTfThinkFlag(slot, TA_FLYNG_2, best, v1);
    tf_route_follow(side, slot, best_side, best);
    // The followed fleet is recorded where it lies.
    t->tgt_side = static_cast<int16_t>(best_side);
    t->tgt_no = static_cast<int16_t>(best);
}

void review_retbs(int army, int side, int slot, int v1)
{
    tf* t = get_tf(side, slot);
    const int b = base_or_none(static_cast<unsigned>(v1));
    if (b < 0 || !owned_by(b, army)) {
        escape(slot, t);
        return;
    }
    if (calc_dist(t->x, t->y, gm->bs[b].x, gm->bs[b].y) != 0) return;
    // Zero room means an exact fit and is accepted. Only a negative result makes the fleet try the
    // home base.
    if (tf_port_room(army, slot, b) >= 0) return;
    const int home = think_home_base(army);
    if (tf_port_room(army, slot, home) < 0) {
        t->target_bs = 255;
        SetTfThinkFlag(slot, TA_ESCAPE, k_escape_divs, 0);
        return;
    }
    // Scouting is reset while the fleet still exists, before tf_breakup takes it apart.
    if (scout_is_set(t->srch)) tf_scout_reset(side, slot);
    t->target_bs = static_cast<uint8_t>(home);
    tf_breakup(slot, side);
}

void review_escape(int army, int slot, tf* t, int v1)
{
    int full = 0;
    const int b = tf_escape_base(army, slot, &full);
    route_clear(t->route);
    if (b >= 0) {
        set_wp1(t, b);
        t->target_bs = static_cast<uint8_t>(b);
        SetTfThinkFlag(slot, TA_RETBS, b, 0);
    } else if (full) {
        // The full flag separates two failures. A reachable port that lacks room is worth
        // shrinking for, so the remaining count passes to TA_REDUCE; with no reachable port a
        // smaller fleet would not help, and it is disposed of.
        SetTfThinkFlag(slot, TA_REDUCE, v1, 0);
    } else {
        SetTfThinkFlag(slot, TA_DISPOSE, 0, 0);
    }
}

void review_reduce(int side, int slot, tf* t, int v1)
{
    if (v1 > k_escape_divs) {
        LogPrintf("!%s(%d)艦隊任務値異常 REDUCE(%d)\n", "think_ship", __LINE__, v1);
        v1 = k_escape_divs;
    }
    if (v1 <= 0) {
        SetTfThinkFlag(slot, TA_DISPOSE, 0, 0);
        return;
    }
    const int n = v1 - 1;
    // Starting from 5, divisions are given up in the order 3, 4, 2, 1, 0, with an escape attempt
    // after each. If the count reaches 0 and the ports are still full, the next reduce step
    // disposes of the fleet.
    tf_disband(side, slot, n == 4 ? 3 : n == 3 ? 4 : n);
    t->target_bs = 255;
    SetTfThinkFlag(slot, TA_ESCAPE, n, 0);
}

void review_one(int army, int group, int side, int slot)
{
    tf* t = get_tf(side, slot);
    if (!t) return;
    // An inactive slot is marked TA_DISPOSE and left at once, so an old order in its flags is not
    // carried out.
    if (!t->use) {
        SetTfThinkFlag(slot, TA_DISPOSE, 0, 0);
        return;
    }
    const int action = static_cast<int>(GetTfThinkFlagAction(slot));
    const int v1 = static_cast<int>(GetTfThinkFlagVal1(slot));
    const int v2 = static_cast<int>(GetTfThinkFlagVal2(slot));
    // A stored order out of range is logged; the base counts as lost, the slot as no fleet.
    const bool on_base = action == TA_AIRATK || action == TA_AIRATK_2 || action == TA_OVLOAD ||
                         action == TA_OVLOAD_2 || action == TA_OVLOAD_3 || action == TA_RETBS || action == TA_WPACK;
    if (on_base && v1 >= BS_N) LogPrintf("!%s(%d)艦隊任務値異常 基地(%d)\n", "think_ship", __LINE__, v1);
    if ((action == TA_FLYNG || action == TA_FLYNG_2) && v1 >= TF_N)
        LogPrintf("!%s(%d)艦隊任務値異常 艦隊(%d)\n", "think_ship", __LINE__, v1);
    switch (action) {
    case TA_NONE:
        // An active fleet without an order looks for a port.
        LogPrintf("!%s(%d)艦隊任務なし[%d]\n", "think_ship", __LINE__, slot);
        SetTfThinkFlag(slot, TA_ESCAPE, k_escape_divs, 0);
        break;
    case TA_AIRATK:
    case TA_AIRATK_2:
        if (!airatk_holds(army, side, slot, action, v1)) tf_plan_return(slot, army, group);
        break;
    case TA_OVLOAD:
    case TA_OVLOAD_2:
    case TA_OVLOAD_3:
        if (!landing_holds(army, side, slot, action != TA_OVLOAD_3, v1)) tf_plan_return(slot, army, group);
        break;
    case TA_FLYNG:
    case TA_FLYNG_2: review_follow(army, group, side, slot, action, v1, v2); break;
    case TA_WPACK: review_wpack(army, group, side, slot, v1); break;
    case TA_RETBS: review_retbs(army, side, slot, v1); break;
    case TA_ESCAPE: review_escape(army, slot, t, v1); break;
    case TA_REDUCE: review_reduce(side, slot, t, v1); break;
    case TA_DISPOSE: tf_disband(side, slot, -1); break;
    default:
        LogPrintf("!%s(%d)艦隊任務異常(%d)\n", "think_ship", __LINE__, action);
        tf_disband(side, slot, -1);
        break;
    }
}

}  // namespace

void think_ship_review(int army, int group)
{
    int side = 0, first = 0, last = -1;
    if (presen_tf_think_change(army, &side, &first, &last, group) != 0) return;
    const tf* last_tf = nullptr;
    // Army 0 gets one pass and the others two, so their fleets can take two steps in one call,
    // such as TA_ESCAPE to TA_RETBS and then the arrival check.
    for (int pass = army == 0 ? 1 : 0; pass < 2; ++pass)
        for (int slot = first; slot <= last; ++slot) {
            review_one(army, group, side, slot);
            // The fleet is fetched again because the review may just have ended it.
            const tf* t = get_tf(side, slot);
            if (t && t->use) last_tf = t;
        }
    think_submarine_review(army, last_tf);
}

// Picks the nearest base from a fixed list that the army still owns. Armies 2 and 3 have separate
// lists for variants 2 and 3, army 0 has lists by group and for variant 2, and armies 4 and 5 have
// none in variant 2. With no list or no match the result is -1.
int tf_return_base(int slot, int army, int group)
{
    const tf* t = get_tf(army_side(army), slot);
    if (!t) return -1;
    const int v = think_variant();
    static constexpr int v2_j0[] = {100, 27, 134, 67}, v2_j1[] = {100, 39}, v2_us2[] = {67, 44, 92, 31},
                         v2_us3[] = {67, 4, 44, 92, 31};
    static constexpr int j0[] = {78, 28, 82, 79, 27, 42}, j1[] = {78, 81, 42};
    static constexpr int v3_us2[] = {67, 100, 39, 87, 44, 92, 150, 31}, v3_us3[] = {67, 100, 39, 4, 44, 92, 31};
    static constexpr int us2[] = {67, 100, 39, 87}, us3[] = {67, 100, 39};
    static constexpr int uk[] = {2, 131}, su[] = {12};
    const int* list = nullptr;
    int n = 0;
    auto use = [&](const auto& l) {
        list = l;
        n = static_cast<int>(std::size(l));
    };
    switch (army) {
    case 0:
        if (v == 2) group == 1 ? use(v2_j1) : use(v2_j0);
        else group == 1 ? use(j1) : use(j0);
        break;
    case 2: v == 2 ? use(v2_us2) : v == 3 ? use(v3_us2) : use(us2); break;
    case 3: v == 2 ? use(v2_us3) : v == 3 ? use(v3_us3) : use(us3); break;
    case 4:
        if (v != 2) use(uk);
        break;
    case 5:
        if (v != 2) use(su);
        break;
    default: break;
    }
    int best = -1;
    // Starting from the remaining range makes it the limit: with a range of 3000, a base at 2999
    // qualifies and one at exactly 3000 does not.
    long long best_d = range_of(t);
    for (int i = 0; i < n; ++i) {
        if (!owned_by(list[i], army)) continue;
        const base& b = gm->bs[list[i]];
        const int d = calc_dist(t->x, t->y, b.x, b.y);
        if (d < best_d) {
            best = list[i];
            best_d = d;
        }
    }
    return best;
}

void tf_plan_return(int slot, int army, int group)
{
    const int side = army_side(army);
    tf* t = get_tf(side, slot);
    if (!t) return;
    // The old order is read first because SetTfThinkFlag overwrites it below.
    const int action = static_cast<int>(GetTfThinkFlagAction(slot));
    const int v1 = static_cast<int>(GetTfThinkFlagVal1(slot));
    const int v2 = static_cast<int>(GetTfThinkFlagVal2(slot));
    route_clear(t->route);
    t->tgt_side = -1;
    t->tgt_no = -1;
    t->target_bs = 255;
    const bool follower = action == TA_FLYNG || action == TA_FLYNG_2;
    // A following fleet carries its home in the second value; others take the nearest listed base.
    const int rb = follower ? base_or_none(static_cast<unsigned>(v2)) : tf_return_base(slot, army, group);
    if (rb >= 0) {
        if (!follower) {
            if (tf_route_home(slot, rb, v1, army) == 0) {
                t->target_bs = static_cast<uint8_t>(rb);
                SetTfThinkFlag(slot, TA_RETBS, rb, 0);
                return;
            }
            // Whatever the failed routing left behind is cleared before the direct leg is tried.
            route_clear(t->route);
        }
        const base& b = gm->bs[rb];
        // Ownership matters mostly for followers, whose stored home may have been lost since;
        // tf_return_base has already checked it for the others.
        if (owned_by(rb, army) && ai_leg_passes(t->x, t->y, b.x, b.y)) {
            set_wp1(t, rb);
            t->target_bs = static_cast<uint8_t>(rb);
            SetTfThinkFlag(slot, TA_RETBS, rb, 0);
            return;
        }
    }
    route_clear(t->route);
    SetTfThinkFlag(slot, TA_ESCAPE, k_escape_divs, 0);
}

// Returns the space left after this fleet berths: an anchorage of 40 with 25 in use and a fleet of
// 10 leaves 5, 0 is an exact fit and a negative value is the shortfall. A missing base gives -1.
int tf_port_room(int army, int slot, int bs)
{
    const int side = army_side(army);
    const base* b = get_bs(bs);
    const int size = get_tf_anchor_size(slot, side);
    if (!b) return -1;
    // An anchorage of 65535 has no limit; the use is ignored and the fleet's own size is returned.
    if (b->anchorage == 65535) return size;
    return b->anchorage - get_bs_anchor_use(bs, side) - size;
}

int tf_escape_base(int army, int slot, int* full)
{
    const tf* t = get_tf(army_side(army), slot);
    if (full) *full = 0;
    if (!t || !gm) return -1;
    int best = -1, best_d = INT_MAX;
    for (int b = 0; b < gm->bd_n && b < BS_N; ++b) {
        const base& r = gm->bs[b];
        if (!r.in_scn(-1) || r.army != army || r.anchorage == 0) continue;
        const int d = calc_dist(t->x, t->y, r.x, r.y);
        // The cheap distance test comes first, so the leg is checked only for ports nearer than
        // the best so far.
        if (d >= best_d || !ai_leg_passes(t->x, t->y, r.x, r.y)) continue;
        // Room must be above zero here, so a port the fleet would fill exactly counts as full.
        if (tf_port_room(army, slot, b) > 0) {
            best = b;
            best_d = d;
        } else if (full) {
            *full = 1;
        }
    }
    return best;
}

// A div from 0 to TF_DIV_N - 1 loses only that division's ships and leaves the order to the
// caller. Any other value, such as -1, ends the whole fleet.
void tf_disband(int side, int slot, int div)
{
    tf* t = get_tf(side, slot);
    if (!t) return;
    if (div >= 0 && div < TF_DIV_N) {
        for (int n : chain_ships(side, &t->div[div], 1)) tf_ship_sunk(slot, n, side);
        return;
    }
    // The ship chains start in t->div, so the ships are dealt with before tf_clear runs on the
    // slot.
    for (int n : chain_ships(side, t->div, TF_DIV_N)) tf_ship_sunk(slot, n, side);
    tf_clear(slot, side);
    SetTfThinkFlag(slot, TA_DISPOSE, 0, 0);
}
