/*
 * Runs the computer's planning for one phase: an air pass, then fleets, then land. Each pass walks
 * the army numbers in rising order and calls the planners for armies that the computer plays and,
 * except in the fleet review, that the war flags admit. Results pass from call to call: an air
 * strike's result goes to the ferry, army 2's target to army 3, a land attack's count to the
 * landings. The range and base lookups are separate from the passes and plan nothing. With gm null
 * the passes do nothing.
 */
#include "ai/think_turn.h"

#include "ai/think_air_plan.h"
#include "ai/think_land.h"
#include "ai/think_review.h"
#include "ai/think_ship.h"
#include "data/accessors.h"
#include "engine/dlog.h"
#include "gmdata.h"

namespace {
// The three step switches: always on.
constexpr bool k_air_step = true;
constexpr bool k_fleet_step = true;
constexpr bool k_land_step = true;

// Bits of gm->diplo.flag, which combine: a flag of 6 admits armies 2 and 3 by bit 4 and armies 0,
// 4 and 6 by bit 2, but not army 5.
constexpr uint8_t k_war_ussr = 1, k_war_allies = 2, k_war_us = 4;

// Both ends belong to the range, so {1, 0, -1} holds no slot and a loop from first to last runs
// zero times.
struct range {
    int side, first, last;
};
}  // namespace

std::function<void(const std::string&)> think_trace;

namespace {
void trace(const char* name, int army, int group, int value = -1)
{
    // Calling an empty std::function throws, so this test has to come before the call. It also
    // saves building the string when nobody listens.
    if (!think_trace) return;
    std::string s = std::string(name) + " " + std::to_string(army) + " " + std::to_string(group);
    // A negative value is left out and zero is written: landing(0, 1, 0) traces "think_landing 0 1
    // 0".
    if (value >= 0) s += " " + std::to_string(value);
    think_trace(s);
}

// The wrappers trace before they call, so a listener sees the arguments of a planner, not its
// result, and in the order the calls are made.
int air_strike(int army, int group)
{
    trace("think_air_strike", army, group);
    return think_air_strike(army, group);
}
void air_ferry(int army, int group, int strike)
{
    trace("think_air_ferry", army, group, strike);
    think_air_ferry(army, group, strike);
}
int land_attack(int army)
{
    trace("think_land_attack", army, 0);
    return think_land_attack(army);
}
int landing(int army, int group, int count)
{
    trace("think_landing", army, group, count);
    return think_landing(army, group, count);
}
}  // namespace

int think_variant() { return gm ? gm->h.scn_mode : 0; }
bool think_scn18() { return gm && gm->h.scn_no == 18; }

bool think_army_at_war(int army, bool soviet18)
{
    if (!gm) return false;
    const uint8_t f = gm->diplo.flag;
    switch (army) {
    case 2:
    case 3: return f & k_war_us;
    // Scenario 18 counts as war for army 5 even with its bit clear, but only for callers that ask
    // for it. The fleet step passes false.
    case 5: return (f & k_war_ussr) || (soviet18 && think_scn18());
    default: return f & k_war_allies;
    }
}

// Armies 4 to 6 are planned whichever side the player has; army 0 and armies 2 and 3 only when the
// player has the opposite side.
bool think_army_planned(int army)
{
    if (!gm) return false;
    switch (army) {
    case 0: return gm->h.side == 1;
    case 2:
    case 3: return gm->h.side == 0;
    case 4:
    case 5:
    case 6: return true;
    default: return false;
    }
}

// The out pointers may be null. An unknown army, which includes 1, leaves them untouched, so a
// caller must test the result or preset its variables.
int presen_tf_think_change(int army, int* side, int* first, int* last, int group)
{
    range r;
    switch (army) {
    case 0:
        if (think_scn18()) r = {0, 0, -1};
        else r = group == 1 ? range{0, 8, 9} : range{0, 0, 5};
        break;
    // Armies 2 to 5 share out the slots of side 1 without overlap. Slots 6 and 7 fall in no range.
    case 2: r = {1, 0, 5}; break;
    case 3: r = {1, 8, 9}; break;
    case 4: r = {1, 10, 13}; break;
    case 5: r = {1, 14, 14}; break;
    case 6: r = {1, 0, -1}; break;
    default:
        LogPrintf("!%s(%d):指定国ERROR presen_tf_think_change(%d)\n", "think_ship", __LINE__, army);
        return -1;
    }
    if (side) *side = r.side;
    if (first) *first = r.first;
    if (last) *last = r.last;
    return 0;
}

// For armies 0, 2 and 3 the slots formed into are the front part of those reviewed, such as 0-3 of
// 0-9. Armies 2 and 3 share one range.
int sf_form_pos(int army, int* side, int* first, int* last)
{
    const bool v2 = think_variant() == 2;
    range r;
    switch (army) {
    case 0: r = v2 ? range{0, 0, 8} : range{0, 0, 3}; break;
    case 2:
    case 3: r = v2 ? range{1, 0, 8} : range{1, 0, 3}; break;
    case 4: r = v2 ? range{1, 0, -1} : range{1, 10, 14}; break;
    case 5:
    case 6: r = {1, 0, -1}; break;
    default:
        if (v2) LogPrintf("!指定国ERROR sf_form_pos([%d])\n", army);
        else LogPrintf("!%s(%d):指定国ERROR presen_sf_think_change(%d) SF\n", "think_submarine", __LINE__, army);
        return -1;
    }
    if (side) *side = r.side;
    if (first) *first = r.first;
    if (last) *last = r.last;
    return 0;
}

int presen_sf_think_change(int army, int* side, int* first, int* last)
{
    const bool v2 = think_variant() == 2;
    range r;
    switch (army) {
    case 0: r = v2 ? range{0, 0, 14} : range{0, 0, 9}; break;
    case 2:
    case 3: r = v2 ? range{1, 0, 14} : range{1, 0, 9}; break;
    case 4: r = v2 ? range{1, 0, -1} : range{1, 10, 13}; break;
    case 5:
    case 6: r = {1, 0, -1}; break;
    default:
        LogPrintf("!%s(%d):指定国ERROR presen_sf_think_change(%d) SF\n", "think_submarine", __LINE__, army);
        return -1;
    }
    if (side) *side = r.side;
    if (first) *first = r.first;
    if (last) *last = r.last;
    return 0;
}

// Slot numbers repeat on both sides, so the first match in army order decides. Outside scenario
// 18, army 2 asking for slot 9 misses 0-5, then hits 8-9 of Japan's second group and gets side 0.
int tf_think_side(int army, int slot)
{
    // Japan's two groups count as one nation: neither is "another army" to the other.
    const bool jp = army == 0 || army == 1;
    for (int a = 0; a <= 5; ++a) {
        if (a == army || (jp && a <= 1)) continue;
        int side = -1, first = 0, last = -1;
        if (presen_tf_think_change(a == 1 ? 0 : a, &side, &first, &last, a == 1 ? 1 : 0) != 0) continue;
        if (slot >= first && slot <= last) return side;
    }
    return -1;
}

tf* tf_think_target(int army, int slot)
{
    const int side = tf_think_side(army, slot);
    return side < 0 ? nullptr : get_tf(side, slot);
}

// Army 1 has no case here and ends in the logged -1.
int think_home_base(int army)
{
    switch (army) {
    case 0: return 203;
    case 2:
    case 3:
    case 8: return 198;
    case 4: return 199;
    case 5: return 12;
    case 6: return 201;
    default:
        LogPrintf("!%s(%d):指定国ERROR presen_tf_think_change(%d)\n", "think_ship", __LINE__, army);
        return -1;
    }
}

void think_air()
{
    // When the player has side 0 the computer makes no air moves up to turn 1. With the player on
    // side 1 it does.
    if (!gm || (gm->h.side == 0 && gm->h.turn <= 1)) return;
    for (int army = 0; army < AI_ARMY_N; ++army) {
        if (army == 1 || !think_army_planned(army) || !think_army_at_war(army, true)) continue;
        if (army == 0) {
            if (think_scn18()) continue;
            // The strike is an argument of the ferry, so it has to finish first. Group 0 completes
            // both before group 1 starts.
            for (int g = 0; g < 2; ++g) air_ferry(0, g, air_strike(0, g));
        } else {
            air_ferry(army, 0, air_strike(army, 0));
        }
    }
}

void think_fleets()
{
    if (!gm) return;
    // Army 3 follows up the US navy's choice of this call.
    int us_target = -1, us_result = 0;
    for (int army = 0; army <= 5; ++army) {
        if (army == 1 || !think_army_planned(army) || !think_army_at_war(army, false)) continue;
        switch (army) {
        case 0:
            if (!think_scn18()) {
                int t = -1;
                const int r = think_ship_target(0, 0, &t);
                think_ship_followup(0, t, r);
            }
            break;
        case 2: us_result = think_ship_target(1, 2, &us_target); break;
        // This works only because army 2 comes earlier in the loop. Both armies pass the same two
        // tests, so they run together or not at all.
        case 3: think_ship_followup(3, us_target, us_result); break;
        case 4:
            if (think_variant() != 2) think_ship_defend(4, 0);
            break;
        case 5:
            if (think_scn18()) {
                int t = -1;
                const int r = think_ship_target(1, 5, &t);
                think_ship_followup(5, t, r);
            } else {
                think_ship_defend(5, 0);
            }
            break;
        }
    }
    // Reviews wait until every army has had its turn at targets. The war test is absent here, so
    // an army not yet at war still has its orders reviewed.
    for (int army = 0; army <= 5; ++army) {
        if (army == 1 || !think_army_planned(army)) continue;
        switch (army) {
        case 0:
            if (!think_scn18()) {
                think_ship_review(0, 0);
                think_ship_review(0, 1);
            }
            break;
        case 4:
            if (think_variant() != 2) think_ship_review(4, 0);
            break;
        case 5:
            think_ship_review(5, 0);
            if (think_scn18()) think_ship_review(5, 1);
            break;
        default: think_ship_review(army, 0); break;
        }
    }
}

void think_land()
{
    if (!gm) return;
    for (int army = 0; army < AI_ARMY_N; ++army) {
        if (army == 1 || !think_army_planned(army) || !think_army_at_war(army, true)) continue;
        const int n = land_attack(army);
        if (army == 0) {
            // In scenario 18 Japan still makes its land attack but plans no landing.
            if (think_scn18()) continue;
            // Both groups draw on the one budget of the army.
            landing(0, 1, landing(0, 0, n));
        } else {
            landing(army, 0, n);
        }
    }
}

void think_turn()
{
    if (k_air_step) think_air();
    if (k_fleet_step) think_fleets();
    if (k_land_step) think_land();
}
