/*
 * Forms submarine fleets from ships at a base and moves their standing orders forward at every
 * review. An order is an action with two values, stored per slot through SetSfThinkFlag. Forming
 * clears a slot, moves submarines in, calls sf_new, then sets position and order. The review reads
 * the order back and may replace it: a fleet watching a base or a patrol point turns to chase a
 * task force, and afterwards returns to its former duty, heads for a base, looks for a refuge or
 * is disbanded. The second value carries the former duty through a chase.
 */
#include "ai/think_submarine.h"

#include <climits>
#include <iterator>

#include "ai/think_route.h"
#include "ai/think_ship.h"
#include "ai/think_turn.h"
#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/d_move.h"
#include "data/geom.h"
#include "data/rnd.h"
#include "data/shiplist.h"
#include "engine/dlog.h"
#include "gmdata.h"
#include "turn/fleet.h"
#include "turn/op_query.h"
#include "data/d_loss.h"

namespace {

constexpr int k_goods_hoil = 8, k_goods_gas = 9;
// The first limit runs from fleet to target, the second from target to the base in the order. A
// chase starts below 2000 but is kept at exactly 2000.
constexpr int k_follow_dist = 2000, k_follow_base_dist = 2500;

// The first index is the set, the second the patrol point. The point number is also the offset of
// the fleet's slot and the first value of its TA_WARP_ATK order, so reordering a set moves fleets
// already on patrol to other points.
constexpr int k_patrol[2][6][2] = {
    {{11488, 8888}, {9928, 10119}, {9813, 8615}, {10853, 6632}, {11835, 5264}, {14031, 3965}},
    {{16688, 8068}, {17151, 9162}, {18942, 6290}, {19346, 7589}, {19866, 9025}, {17093, 3213}},
};

int army_side(int army) { return army == 0 ? 0 : 1; }

// A stored -1 (a byte of 204 or more) is no base.
int base_or_none(unsigned v) { return v < BS_N ? static_cast<int>(v) : -1; }

// Submarines and task forces of the United States are shared by its navy and army, so a base of
// either serves both.
bool own_base(int bs, int army) { return get_bs(bs) && aybs_is_same_country(bs, army); }

// Overwrites both stocks instead of adding to them, so repeated calls during one round of forming
// do not pile up.
void fill_fuel(base* b)
{
    b->goods[k_goods_hoil] = 999999;
    b->goods[k_goods_gas] = 999999;
}

// Undamaged submarines from the base's list into the fleet, the best of them its flagship.
int take_subs(int side, int slot, int bs, int max)
{
    base* b = get_bs(bs);
    sf* f = get_sf(side, slot);
    // Callers take 0 as nothing formed and clear the slot again.
    if (!b || !f) return 0;
    // A cleared slot may still name the flagship of its former fleet.
    if (f->head == -1) f->flagship = -1;
    int n = 0;
    for (int s : chain_ships(side, &b->shlist[BL_SUB], 1)) {
        if (n >= max) break;
        const ship* sh = get_ship(side, s);
        if (!sh || sh->kind() != SK_SUB || sh->state() != SS_NORMAL) continue;
        // A refused move is passed over without counting towards max, so the next submarine in the
        // list gets its chance.
        if (bs_to_sf(bs, slot, s, side, -1) != 0) continue;
        ++n;
        // The test for -1 comes first so that no ship number -1 is compared. On equal order values
        // the earlier ship stays flagship.
        if (f->flagship == -1 || ship_order_val(side, s) > ship_order_val(side, f->flagship))
            f->flagship = static_cast<int16_t>(s);
    }
    return n;
}

void set_pos(sf* f, int x, int y)
{
    f->x = static_cast<int16_t>(x);
    f->y = static_cast<int16_t>(y);
}

void route_to_base(sf* f, int bs)
{
    // Clearing comes first so that no later waypoint of the old route survives behind the new one.
    // With no valid base the route stays empty.
    route_clear(f->route);
    if (const base* b = get_bs(bs)) f->route[0] = {b->x, b->y};
}

// The nearest enemy task force of the pass side: transports always, warships on one draw in ten.
int hunt(int army, int pass_side, int side, int slot)
{
    sf* f = get_sf(side, slot);
    int best = -1, best_d = INT_MAX;
    for (int i = 0; i < TF_N; ++i) {
        const tf* t = get_tf(pass_side, i);
        if (!t || !t->use || t->port != -1 || !aytf_isenemy(pass_side, i, army)) continue;
        const int d = calc_dist(f->x, f->y, t->x, t->y);
        // Distance is tested before the draw, so a warship costs a random number only when it is
        // nearer than the best so far. Warships at 1500, 1200 and 1600 draw twice if the first is
        // accepted: 1600 is dropped without a draw. Moving this test changes the random sequence.
        if (d >= best_d) continue;
        if (i >= TF_TRANS_0 || rnd(100) < 10) {
            best = i;
            best_d = d;
        }
    }
    if (best < 0 || best_d >= k_follow_dist) return -1;
    sf_route_follow(side, slot, pass_side, best);
    f->tgt_side = static_cast<int16_t>(pass_side);
    f->tgt_no = static_cast<int16_t>(best);
    return best;
}

// Either refreshes the chase of task force v1 or ends it and restores the duty that v2 stands for.
// When the target lookup gives nothing, order and route stay as they are.
void review_follow(int army, int side, int slot, int action, int v1, int v2, const tf* last_tf)
{
    sf* f = get_sf(side, slot);
    const tf* o = tf_think_target(army, v1);
    if (!o) return;
    const base* home = get_bs(base_or_none(static_cast<unsigned>(v2)));
    // False outside variant 2 or without last_tf, so there a chase ends at its first review even
    // with the target close by.
    const bool escort = think_variant() == 2 && last_tf && last_tf->sf_contact[slot] != 1;
    const bool follow = o->use && o->port == -1 && calc_dist(o->x, o->y, f->x, f->y) <= k_follow_dist && home &&
                        calc_dist(o->x, o->y, home->x, home->y) <= k_follow_base_dist && escort;
    if (follow) {
        // Aims at the target's present position and then at its own next waypoint, so the fleet
        // keeps up with a moving target.
        f->route[0] = {o->x, o->y};
        f->route[1] = o->route[0];
        return;
    }
    route_clear(f->route);
    const int b = base_or_none(static_cast<unsigned>(v2));
    // The way out depends on how the chase began: TA_FLYNG came from a base and returns there,
    // TA_FLYNG_2 resumes its watch on base v2, and the remaining case resumes patrol point v2.
    if (action == TA_FLYNG) {
        if (b >= 0) {
            route_to_base(f, b);
            f->target_bs = static_cast<uint8_t>(b);
            SetSfThinkFlag(slot, TA_RETBS, b, 0);
        } else {
            SetSfThinkFlag(slot, TA_ESCAPE, 0, 0);
        }
    } else if (action == TA_FLYNG_2) {
        if (b >= 0) {
            route_to_base(f, b);
            f->target_bs = 255;
            SetSfThinkFlag(slot, TA_WPACK, b, 0);
        } else {
            SetSfThinkFlag(slot, TA_ESCAPE, 0, 0);
        }
    } else {
        SetSfThinkFlag(slot, TA_WARP_ATK, v2, 0);
    }
    // Drops the target together with the order, so the fleet no longer names a task force it has
    // stopped following.
    f->tgt_side = -1;
    f->tgt_no = -1;
}

// Carries out one step of the slot's order. A new order set here is acted on at the next call for
// the slot, not in this one.
void review_one(int army, int pass_side, int side, int slot, const tf* last_tf)
{
    sf* f = get_sf(side, slot);
    if (!f) return;
    if (!f->use) {
        SetSfThinkFlag(slot, TA_DISPOSE, 0, 0);
        return;
    }
    const int action = static_cast<int>(GetSfThinkFlagAction(slot));
    const int v1 = static_cast<int>(GetSfThinkFlagVal1(slot));
    const int v2 = static_cast<int>(GetSfThinkFlagVal2(slot));
    // Read as unsigned, so a range above 32767 does not count as negative and send the fleet home.
    const unsigned range = static_cast<uint16_t>(f->range);
    // A stored order out of range is logged; the base counts as lost, the slot as no fleet.
    if ((action == TA_WPACK || action == TA_RETBS) && v1 >= BS_N)
        LogPrintf("!%s(%d)潜水艦隊任務値異常 基地(%d)\n", "think_submarine", __LINE__, v1);
    if ((action == TA_FLYNG || action == TA_FLYNG_2 || action == TA_FLYNG_3) && v1 >= TF_N)
        LogPrintf("!%s(%d)潜水艦隊任務値異常 艦隊(%d)\n", "think_submarine", __LINE__, v1);
    switch (action) {
    case TA_WPACK:
        if (range < 10000) {
            const int st = think_staging_base(army, 0, v1);
            // The fleet gets its new destination only if a staging base is held and the route home
            // succeeds; either failure turns into a search for a refuge.
            if (st >= 0 && sf_route_home(slot, st, v1, army) == 0) {
                f->target_bs = static_cast<uint8_t>(st);
                SetSfThinkFlag(slot, TA_RETBS, st, 0);
            } else {
                route_clear(f->route);
                SetSfThinkFlag(slot, TA_ESCAPE, 0, 0);
            }
        } else {
            const int t = hunt(army, pass_side, side, slot);
            // Base v1 moves to the second value, from which review_follow restores TA_WPACK when
            // the chase ends.
            if (t >= 0) SetSfThinkFlag(slot, TA_FLYNG_2, t, v1);
        }
        break;
    case TA_RETBS:
        // The order stands while the destination belongs to the army's country. Once it is lost,
        // the next step looks for another base.
        if (!own_base(base_or_none(static_cast<unsigned>(v1)), army)) {
            route_clear(f->route);
            SetSfThinkFlag(slot, TA_ESCAPE, 0, 0);
        }
        break;
    case TA_ESCAPE: {
        const int b = sf_escape_base(slot, side);
        route_clear(f->route);
        if (b >= 0) {
            route_to_base(f, b);
            f->target_bs = static_cast<uint8_t>(b);
            SetSfThinkFlag(slot, TA_RETBS, b, 0);
        } else {
            // No refuge was found: the fleet is only marked here, and the following step disbands
            // it.
            SetSfThinkFlag(slot, TA_DISPOSE, 0, 0);
        }
        break;
    }
    case TA_DISPOSE: sf_disband(side, slot); break;
    case TA_WARP_ATK:
        if (range < 5000) {
            // Home to its own army's homeland (a Japanese patrol must not enter the American one).
            f->target_bs = static_cast<uint8_t>(think_home_base(army));
            sf_arrive_bs(slot, side);
        } else {
            const int t = hunt(army, pass_side, side, slot);
            // The patrol point moves to the second value so that the patrol can be resumed after
            // the chase.
            if (t >= 0) SetSfThinkFlag(slot, TA_FLYNG_3, t, v1);
        }
        break;
    case TA_FLYNG:
    case TA_FLYNG_2:
    case TA_FLYNG_3: review_follow(army, side, slot, action, v1, v2, last_tf); break;
    default:
        LogPrintf("!%s(%d)潜水艦隊任務異常(%d)\n", "think_submarine", __LINE__, action);
        sf_disband(side, slot);
        break;
    }
}

}  // namespace

// Invalid indices give -1 for both coordinates; a null pointer skips that coordinate.
void sf_patrol_point(int set, int i, int* x, int* y)
{
    const bool ok = set >= 0 && set < 2 && i >= 0 && i < 6;
    if (x) *x = ok ? k_patrol[set][i][0] : -1;
    if (y) *y = ok ? k_patrol[set][i][1] : -1;
}

// The lowest unused slot in the army's range, or -1 when the range is full or sf_form_pos fails.
int sf_free_slot(int army)
{
    int side = 0, first = 0, last = -1;
    if (sf_form_pos(army, &side, &first, &last) != 0) return -1;
    for (int i = first; i <= last; ++i) {
        const sf* f = get_sf(side, i);
        if (f && !f->use) return i;
    }
    return -1;
}

// The nearest base to bs from a fixed list for the army and variant, or -1 if none is held. The
// group matters for army 0 alone. At equal distance the earlier list entry wins.
int think_staging_base(int army, int group, int bs)
{
    const base* target = get_bs(bs);
    if (!target || bs < 0 || bs >= BS_N) return -1;
    static constexpr int v2_j0[] = {100, 27, 134, 67}, v2_j1[] = {100, 39}, v2_us2[] = {67, 44, 92},
                         v2_us3[] = {67, 4, 44, 92};
    static constexpr int j0[] = {78, 28, 82, 79, 27, 42}, j1[] = {78, 81, 42};
    static constexpr int v3_us2[] = {67, 100, 39, 87, 44, 92, 150}, v3_us3[] = {67, 100, 39, 4, 44, 92, 155};
    static constexpr int us2[] = {67, 100, 39, 87}, us3[] = {67, 100, 39};
    static constexpr int su[] = {12};
    const int* list = nullptr;
    int n = 0;
    // Taking the array by reference keeps its length for std::size; passed by value it would decay
    // to a pointer.
    auto use = [&](const auto& l) {
        list = l;
        n = static_cast<int>(std::size(l));
    };
    const int v = think_variant();
    switch (army) {
    case 0:
        if (v == 2) group == 1 ? use(v2_j1) : use(v2_j0);
        else group == 1 ? use(j1) : use(j0);
        break;
    case 2: v == 2 ? use(v2_us2) : v == 3 ? use(v3_us2) : use(us2); break;
    case 3: v == 2 ? use(v2_us3) : v == 3 ? use(v3_us3) : use(us3); break;
    case 5: use(su); break;
    default: return -1;
    }
    int best = -1, best_d = INT_MAX;
    for (int i = 0; i < n; ++i) {
        const base* c = get_bs(list[i]);
        // Stricter than own_base: the army itself must hold the base, not merely its country.
        if (!c || c->army != army) continue;
        const int d = calc_dist(c->x, c->y, target->x, target->y);
        if (d < best_d) {
            best = list[i];
            best_d = d;
        }
    }
    return best;
}

// In mode 0 target is a base, and up to eight submarines leave the home base. Otherwise target is
// a task force of follow_side, and up to four leave bs. Army 4 is accepted in mode 1 alone.
// Returns the slot, or -1.
int think_submarine_form(int army, int target, int follow_side, int bs, int mode)
{
    if (army < 0 || army == 1 || army > 4) {
        LogPrintf("!%s(%d) : Think Army Is Unknown!!\n", "think_submarine", __LINE__);
        return -1;
    }
    if (army == 4 && mode != 1) return -1;
    const int side = army_side(army);
    const int from = mode == 0 ? think_home_base(army) : bs;
    base* b = get_bs(from);
    if (!b) return -1;
    fill_fuel(b);
    const int slot = sf_free_slot(army);
    if (slot < 0) return -1;
    sf_clear(slot, side);
    if (take_subs(side, slot, from, mode == 0 ? 8 : 4) == 0) {
        sf_clear(slot, side);
        return -1;
    }
    sf_new(from, slot, side, 0);
    sf* f = get_sf(side, slot);
    if (mode == 0) {
        const int st = think_staging_base(army, 0, target);
        if (st < 0) return -1;
        // The fleet starts at the staging base, not at the home base its ships came from.
        set_pos(f, gm->bs[st].x, gm->bs[st].y);
        sf_route_raid(side, slot, 0, target, -1);
        SetSfThinkFlag(slot, TA_WPACK, target, 0);
        return slot;
    }
    set_pos(f, b->x, b->y);
    f->tgt_side = static_cast<int16_t>(follow_side);
    f->tgt_no = static_cast<int16_t>(target);
    sf_route_raid(side, slot, 1, target, follow_side);
    // The starting base goes in as second value: it is where review_follow sends the fleet when
    // the chase ends.
    SetSfThinkFlag(slot, TA_FLYNG, target, from);
    return slot;
}

// Fills up to six fixed slots, one per patrol point: 9 to 14 in variant 2, otherwise 4 to 9. A
// point whose slot is in use is passed over, so a patrol is replaced only after its slot is free.
void think_submarine_patrol(int army)
{
    if (!gm) return;
    const int v = think_variant();
    const int last = v == 2 ? 14 : 9;
    const int first = last - 5;
    int set = 1;
    bool gated = true;
    if (v == 2) {
        set = 0;
        gated = false;
    } else if (v == 3) {
        // In variant 3 odd phases use set 0 with the turn limits below, even phases set 1 without
        // them.
        const bool odd = gm->h.phase % 2 == 1;
        set = odd ? 0 : 1;
        gated = odd;
    }
    if (!(tf_base_strength(army, -1) & TFS_SUBS)) return;
    const int side = army_side(army);
    const int home = think_home_base(army);
    base* hb = get_bs(home);
    if (!hb) return;
    const int turn = gm->h.turn;
    for (int i = 0; i < 6; ++i) {
        // With the limits on, point 4 opens at turn 200, and point 5 after turn 399 or on every
        // tenth turn. Turn 30 allows point 5 but not 4, turn 255 point 4 but not 5.
        if (gated && ((i == 4 && turn <= 199) || (i == 5 && !(turn > 399 || turn % 10 == 0)))) continue;
        const int slot = first + i;
        const sf* f = get_sf(side, slot);
        if (!f || f->use) continue;
        fill_fuel(hb);
        sf_clear(slot, side);
        // Whole-number division raises the limit by one every hundred turns: 4 at turn 99, 6 at
        // turn 250. Earlier points take their submarines first, so later ones may find none.
        if (take_subs(side, slot, home, turn / 100 + 4) == 0) {
            sf_clear(slot, side);
            continue;
        }
        sf_new(home, slot, side, 0);
        // Shifts the point by -50 to 49 on each axis, so successive patrols do not lie on the same
        // spot.
        const int x = k_patrol[set][i][0] + rnd(100) - 50;
        const int y = k_patrol[set][i][1] + rnd(100) - 50;
        set_pos(get_sf(side, slot), x, y);
        SetSfThinkFlag(slot, TA_WARP_ATK, i, 0);
    }
}

// The nearest base of the army's country with an anchorage that has room for the whole fleet, or
// -1.
int sf_escape_base(int slot, int side)
{
    const sf* f = get_sf(side, slot);
    if (!f || !gm) return -1;
    const int army = aysf(side, slot);
    const int size = get_sf_anchor_size(slot, side);
    int best = -1, best_d = INT_MAX;
    for (int b = 0; b < gm->bd_n && b < BS_N; ++b) {
        const base& r = gm->bs[b];
        if (!r.in_scn(-1) || !own_base(b, army) || r.anchorage == 0) continue;
        const int d = calc_dist(f->x, f->y, r.x, r.y);
        if (d >= best_d) continue;
        // An unlimited anchorage always has room.
        if (r.anchorage != 65535 && static_cast<int16_t>(r.anchorage) - get_bs_anchor_use(b, side) <= size) continue;
        best = b;
        best_d = d;
    }
    return best;
}

// Passes the ships through sf_ship_sunk instead of returning them to a base, then empties the
// slot. The ships must go first, because they are found through the fleet's head.
void sf_disband(int side, int slot)
{
    sf* f = get_sf(side, slot);
    if (!f) return;
    for (int s : chain_ships(side, &f->head, 1)) sf_ship_sunk(slot, s, side);
    sf_clear(slot, side);
    SetSfThinkFlag(slot, TA_DISPOSE, 0, 0);
}

void think_submarine_review(int army, const tf* last_tf)
{
    int side = 0, first = 0, last = -1;
    if (presen_sf_think_change(army, &side, &first, &last) != 0) return;
    // Army 0 gets one pass, against side 1; the others get two, against side 0 and then side 1.
    // Their slots can therefore take two steps in one review, such as TA_ESCAPE in the first pass
    // and TA_RETBS in the second.
    for (int pass = army == 0 ? 1 : 0; pass < 2; ++pass)
        for (int slot = first; slot <= last; ++slot) review_one(army, pass, side, slot, last_tf);
}
