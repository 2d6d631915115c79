/*
 * Issues a computer army's overland attacks and the bombardment and landing orders of its fleets,
 * each as a cu record obtained with cu_alloc and finished with cu_close. Overland, each source
 * base goes through its neighbour list, may_attack decides who may be hit and try_attack weighs
 * the strengths. Landing fleets are driven by the action in their think flags, which alternates
 * between bombarding and landing from call to call. The order count is passed from the overland
 * step into the landing step, so the two draw on one budget and early orders leave fewer for later
 * ones.
 */
#include "ai/think_land.h"

#include <algorithm>

#include "ai/think_route.h"
#include "ai/think_turn.h"
#include "command/fleet.h"
#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/unit_tables.h"
#include "engine/dlog.h"
#include "gmdata.h"
#include "turn/op_query.h"

namespace {

constexpr int k_ammo = 7, k_combat = 10;
constexpr int k_supply_option = 5, k_weather_option = 9;

// The first row is the normal budget and the second applies in scenario 10; army 5, for example,
// rises from 3 orders to 5.
constexpr uint8_t k_budget[2][AI_ARMY_N] = {{1, 3, 1, 3, 2, 3, 3}, {1, 3, 1, 2, 1, 5, 3}};

// Indexed by base number; the value is the one army that may_attack lets through when no exemption
// applies. 255 equals no army number.
constexpr uint8_t k_attacker[BS_N] = {
    4, 2, 4, 2, 2, 5, 2, 5, 5, 4, 2, 3, 5, 5, 2, 3, 2,                          // 0-16
    3, 3, 2, 2, 4, 6, 2, 3, 2, 3, 2, 2, 6, 3, 2, 3, 4,                          // 17-33
    6, 4, 2, 3, 2, 2, 3, 3, 4, 3, 2, 3, 6, 6, 6, 2, 4,                          // 34-50
    5, 6, 4, 5, 4, 6, 2, 5, 3, 5, 2, 5, 3, 3, 3, 3, 2,                          // 51-67
    3, 2, 5, 2, 5, 4, 5, 4, 3, 5, 2, 2, 2, 3, 2, 6, 6,                          // 68-84
    2, 4, 2, 5, 5, 3, 4, 2, 4, 5, 2, 3, 5, 2, 4, 2, 6,                          // 85-101
    4, 3, 3, 2, 2, 4, 3, 5, 5, 3, 3, 6, 5, 4, 2, 2, 5,                          // 102-118
    3, 3, 3, 3, 5, 2, 5, 4, 2, 2, 2, 3, 4, 3, 4, 2, 5,                          // 119-135
    3, 2, 4, 3, 3, 2, 3, 3, 2, 4, 4, 2, 3, 3, 2, 3, 2,                          // 136-152
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 5, 5, 5, 5, 5,                          // 153-169
    5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5,                          // 170-186
    5, 5, 5, 5, 5, 5, 5, 5, 2, 3, 4, 255, 255, 255, 255, 255, 255,              // 187-203
};

int army_side(int army) { return army == 0 ? 0 : 1; }
int supply_rule() { return gm->h.option[k_supply_option]; }
bool weather_on() { return gm->h.option[k_weather_option] == 1; }

bool land_weather_ok(int bs)
{
    if (!weather_on()) return true;
    const int w = get_bs_weather(bs);
    return w == 0 || w == 1 || w == 3 || w == 4 || w == 5;
}

bool sea_weather_ok(int bs)
{
    if (!weather_on()) return true;
    const int w = get_bs_weather(bs);
    return w == 0 || w == 3;
}

// The neighbour list ends at the first value that names no base.
int neighbour(const base& b, int i) { return i < BS_NEIGH_N && b.neigh[i] < BS_N ? b.neigh[i] : -1; }

// Variant 2 and scenario 18 bypass the table and only ask that the base is not of the army's own
// country. Otherwise the base must be an enemy; army 0, and army 5 in scenario 10, may then attack
// it freely, while other armies need their number in k_attacker.
bool may_attack(int army, int side, int src, int nb)
{
    const base& s = gm->bs[src];
    if (think_variant() == 2 || think_scn18()) return !aybs_is_same_country(nb, army);
    if (!aybs_isenemy(nb, side) || aybs_is_same_country(nb, s.army)) return false;
    if (army == 0 || (army == 5 && gm->h.scn_no == 10)) return true;
    return k_attacker[nb] == army;
}

// Troops kept back against the source's other enemy neighbours.
int reserve_of(int side, int src, int target)
{
    const base& s = gm->bs[src];
    // At least 5 stay behind even with no other enemy next door. With 40 troops and other enemy
    // neighbours of 12 and 20, the reserve is 20 and 20 may march.
    int r = 5;
    for (int i = 0; neighbour(s, i) >= 0; ++i) {
        const int nb = neighbour(s, i);
        if (nb == target || !aybs_isenemy(nb, side) || aybs_is_same_country(nb, s.army)) continue;
        r = std::max<int>(r, gm->bs[nb].combat);
    }
    // The cap keeps the attacking strength from going below zero: 15 troops beside an enemy of 30
    // all stay, and try_attack then refuses.
    return std::min<int>(r, s.combat);
}

// An order for a base attack when the target is weak enough; true when one was issued.
bool try_attack(int army, int side, int src, int target)
{
    const base& s = gm->bs[src];
    const base& t = gm->bs[target];
    const bool supply = supply_rule() == 1;
    const int strength = s.combat - reserve_of(side, src, target);
    if (!land_weather_ok(target)) return false;
    const int tt = t.combat;
    // Every 5 points of fort add one defender, but never more than the garrison itself: 10 troops
    // with fort 80 count as 20, not 26.
    int defence = tt + std::min(t.fort / 5, tt);
    int attack = strength;
    const int32_t own_ammo = s.goods[k_ammo], t_ammo = t.goods[k_ammo];
    // Under the supply rule half the ammo stock counts as extra strength, again capped at the
    // number of troops. A strength of 30 with 400 ammo becomes 60, since 200 is cut to 30.
    if (supply) {
        defence += std::min<int32_t>(t_ammo / 2, tt);
        attack += std::min<int32_t>(own_ammo / 2, strength);
    }
    // The attack must exceed three times the defence, with the division rounded down: an attack of
    // 32 gives 10, so a defence of 9 is attacked and one of 10 is not.
    if (defence >= attack / 3) return false;
    const int slot = cu_alloc(src, target, side, 0);
    cu* c = get_cu(side, slot);
    if (!c) return false;
    c->troops = static_cast<uint8_t>(strength);
    if (supply) c->ammo = own_ammo / 2;
    cu_close(slot, side);
    // Starting values are copied after cu_close, so they match what the closed order holds.
    c->troops0 = c->troops;
    c->ammo0 = c->ammo;
    LogPrintf("think_land_attack: %s [%s]->[%s] combat = %d G_POW = %d\n", army_abbr_str(army), s.name, t.name,
              int(c->troops), int(c->ammo));
    return true;
}

}  // namespace

int think_land_budget(int army)
{
    if (!gm || army < 0 || army >= AI_ARMY_N) return 0;
    return k_budget[gm->h.scn_no == 10][army];
}

int think_land_attacker(int bs) { return bs >= 0 && bs < BS_N ? k_attacker[bs] : 255; }

int think_land_attack(int army)
{
    if (!gm) return 0;
    const int side = army_side(army);
    const int budget = think_land_budget(army);
    const int supply = supply_rule();
    // Any supply setting other than 0 or 1 yields no overland attacks at all.
    if (supply != 0 && supply != 1) return 0;
    int count = 0;
    const int last = std::min<int>(gm->bd_n, BS_N);
    for (int b = 0; b < last && count < budget; ++b) {
        const base& s = gm->bs[b];
        if (!s.in_scn() || s.army != army || s.combat <= 10) continue;
        // Supply demands more than 12 ammo per point of garrison: a base with 20 troops needs at
        // least 241.
        if (supply == 1 && s.goods[k_ammo] <= 12 * int32_t(s.combat)) continue;
        for (int i = 0; neighbour(s, i) >= 0; ++i) {
            const int nb = neighbour(s, i);
            if (!may_attack(army, side, b, nb)) continue;
            // A source base issues one order at most, and it goes to the first neighbour in list
            // order that passes, not to the weakest.
            if (try_attack(army, side, b, nb)) {
                ++count;
                break;
            }
        }
    }
    return count;
}

int think_landing(int army, int group, int count)
{
    if (!gm) return count;
    int side = 0, first = 0, last = -1;
    if (presen_tf_think_change(army, &side, &first, &last, group) != 0) return count;
    const int budget = think_land_budget(army);
    for (int slot = first; slot <= last && count < budget; ++slot) {
        tf* t = get_tf(side, slot);
        if (!t || !t->use) continue;
        const unsigned action = GetTfThinkFlagAction(slot);
        if (action != TA_OVLOAD && action != TA_OVLOAD_2 && action != TA_OVLOAD_3) continue;
        const int target = static_cast<int>(GetTfThinkFlagVal1(slot));
        const base* b = get_bs(target);
        if (!b) {
            LogPrintf("!think_landing: tf %d target %d is no base\n", slot, target);
            continue;
        }
        if (!b->in_scn()) continue;
        if (aybs_isenemy(target, army) && t->x == b->x && t->y == b->y) {
            // TA_OVLOAD bombards and moves on to TA_OVLOAD_2, which lands troops and moves back.
            // TA_OVLOAD_3 keeps its action and bombards again on the next call.
            if (action == TA_OVLOAD || action == TA_OVLOAD_3) {
                if (get_tf_warship_num(side, slot) == 0) {
                    // Without warships there is nothing to bombard with, so the fleet switches to
                    // landing. That uses no budget, and the landing itself waits for the next
                    // call.
                    SetTfThinkFlagAction(slot, TA_OVLOAD_2);
                    continue;
                }
                // Bad weather or a failed allocation leaves the action unchanged, so the same step
                // is tried again on the next call.
                if (!sea_weather_ok(target)) continue;
                const int n = cu_alloc(slot, target, side, 1);
                cu* c = get_cu(side, n);
                if (!c) continue;
                c->set_ovf(true);
                c->set_cbf(true);
                c->set_atk_bs(slot);
                c->set_tgt_bs(target);
                cu_close(n, side);
                t->rst5 = 1;
                if (action == TA_OVLOAD) SetTfThinkFlagAction(slot, TA_OVLOAD_2);
                ++count;
                LogPrintf("think_landing: %s [%s] bombards [%s]\n", army_abbr_str(army), t->name, b->name);
            } else {
                if (!sea_weather_ok(target)) continue;
                const int n = cu_alloc(slot, target, side, 1);
                cu* c = get_cu(side, n);
                if (!c) continue;
                c->set_ovf(true);
                // The order's troops are one byte.
                c->troops = static_cast<uint8_t>(std::min(get_tf_cargo(slot, k_combat, side), 255));
                c->ammo = get_tf_cargo(slot, k_ammo, side);
                c->food = 0;
                cu_close(n, side);
                c->troops0 = c->troops;
                c->ammo0 = c->ammo;
                SetTfThinkFlagAction(slot, TA_OVLOAD);
                ++count;
                LogPrintf("think_landing: %s [%s] lands on [%s] combat = %d G_POW = %d\n", army_abbr_str(army),
                          t->name, b->name, int(c->troops), int(c->ammo));
            }
            continue;
        }
        // Fleets not yet at the target, or whose target is no longer hostile, come here. An x of
        // -1 marks an empty first waypoint; a fleet that already has a route keeps it.
        if (action == TA_OVLOAD_3 || t->route[0].x != -1) continue;
        if (!ai_leg_passes(t->x, t->y, b->x, b->y)) {
            route_clear(t->route);
            t->tgt_side = -1;
            t->tgt_no = -1;
            t->target_bs = 255;
            // The zero is the number of divisions the fleet may still give up for a berth. In the
            // fleet review, a full port then leads straight to disposal.
            SetTfThinkFlag(slot, TA_ESCAPE, 0, 0);
        } else {
            t->route[0] = {b->x, b->y};
        }
    }
    return count;
}
