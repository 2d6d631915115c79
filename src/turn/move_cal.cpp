/*
 * Works out a step of movement for fleets, submarine fleets and air groups, and what sailing and
 * weather cost them. The move functions only write a position to the caller's out parameter; the
 * group itself stays where it is. The hourly fuel functions run the ships of a force through
 * ship_hour, hand dry ships to the sinking routines and then refresh the force's range, speed and
 * aircraft count. gm_supply_rule decides whether fuel or bare range is spent, and also whether
 * refuelling at sea draws on cargo or just needs a tanker.
 */
#include "turn/move_cal.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <vector>

#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/geom.h"
#include "ui/msgbox.h"
#include "ui/na_msg.h"
#include "data/shiplist.h"
#include "engine/dlog.h"
#include "turn/ac_move.h"
#include "turn/fl_supply.h"
#include "turn/turn.h"
#include "turn/op_query.h"
#include "data/air_group.h"
#include "map/warstat.h"
#include "data/unit_arrays.h"
#include "data/d_loss.h"

namespace {

constexpr int k_goods_hoil = 8;
constexpr int k_goods_gas = 9;
constexpr int k_class_tanker = 12;   // 油槽艦
constexpr int k_no_full_range = 40000;
constexpr int k_af_iter = 10;

// A negative bearing from calc_dir means there is no direction left to go, so the goal itself is
// returned.
route_pt step_to(int x, int y, route_pt goal, int k, long long s)
{
    const int b = calc_dir(x, y, goal.x, goal.y);
    if (b < 0) return goal;
    return move_step_raw(x, y, b, k, s);
}

// One hour of the ship's fuel or range at the fleet's speed; true when it ran dry.
bool ship_hour(int side, ship* sh, int fleet_speed, bool sub, bool* zero_use)
{
    const sh_fuel f = sh_fuel_of(side, sh);
    *zero_use = f.use == 0;
    // With the rule on, range follows from the remaining fuel. A class that uses 100 at speed 20
    // burns 100 * 10 / 20 = 50 in a fleet making 10.
    if (gm_supply_rule()) {
        if (f.use == 0) return false;
        // A class that has no speed of its own burns at its rate.
        const long long u = (f.speed == fleet_speed || f.speed == 0)
                                ? f.use
                                : static_cast<long long>(f.use) * fleet_speed / f.speed;
        sh->hoil = static_cast<int32_t>(std::max<long long>(sh->hoil - u, 0));
        sh_set_range(sh, hoil_range(f, sh->hoil));
    } else {
        // A submarine without a fuel rate still loses range here, while a surface ship without one
        // is spared.
        if (f.use == 0 && !sub) return false;
        // At speed 20 the hour costs 20 * 1852 / 1000 = 37 units of range, the fraction being
        // dropped.
        sh_set_range(sh, static_cast<long long>(sh_range(sh)) - fleet_speed * KNOT_M / 1000);
    }
    return sh_range(sh) == 0;
}

}  // namespace

route_pt move_step_raw(int x, int y, int b, int k, long long s)
{
    // The divisions truncate toward zero, so a fraction of a unit is lost in each call. The cosine
    // is divided by -k because y grows in the opposite direction to it.
    const long long dx = (static_cast<long long>(deg_sin(b) / k) * s / 4096) / 1000;
    const long long dy = (static_cast<long long>(deg_cos(b) / -k) * s / 4096) / 1000;
    return {static_cast<int16_t>(x + dx), static_cast<int16_t>(y + dy)};
}

void tf_move_step(int tf_no, route_pt* out, int side)
{
    const tf* t = get_tf(side, tf_no);
    if (!t || !out) return;
    *out = step_to(t->x, t->y, t->route[0], 8, static_cast<long long>(t->speed) * KNOT_M);
}

void sf_move_step(int sf_no, route_pt* out, int side)
{
    const sf* f = get_sf(side, sf_no);
    if (!f || !out) return;
    const long long s = aysf_is_player(side, sf_no) ? static_cast<long long>(f->speed) * KNOT_M : COM_SF_ROUTE_S;
    *out = step_to(f->x, f->y, f->route[0], 8, s);
}

void tf_step_toward(int tf_no, route_pt target, route_pt* out, int side)
{
    const tf* t = get_tf(side, tf_no);
    if (!t || !out) return;
    *out = step_to(t->x, t->y, target, 8, static_cast<long long>(t->speed) * KNOT_M);
}

// Uses the fleet's own speed for either player, unlike sf_move_step, and divisor 9 rather than 8,
// so the step is about eight ninths as long at equal speed.
void sf_step_toward(int sf_no, route_pt target, route_pt* out, int side)
{
    const sf* f = get_sf(side, sf_no);
    if (!f || !out) return;
    *out = step_to(f->x, f->y, target, 9, static_cast<long long>(f->speed) * KNOT_M);
}

void af_move_step(int af_no, route_pt* out, int side)
{
    const af* a = get_af(side, af_no);
    if (!a || !out) return;
    *out = {a->x, a->y};
    const int v = af_speed(side, af_no);
    // A group without aircraft has no speed and stays where it is.
    if (v == INT_MAX) return;
    // Positions and step length are kept in thousandths of a map unit, so that fractions add up
    // over the ten steps. A speed of 300 gives 5000 here. The bearing is taken anew at each step
    // and the loop ends early at the waypoint.
    const long long per = static_cast<long long>(v) * 1000 / 60;
    long long x = static_cast<long long>(a->x) * 1000, y = static_cast<long long>(a->y) * 1000;
    for (int i = 0; i < k_af_iter; ++i) {
        const int b = calc_dir(static_cast<int>(x / 1000), static_cast<int>(y / 1000), a->wp[0].x, a->wp[0].y);
        if (b < 0) break;
        x += static_cast<long long>(deg_sin(b) / 8) * per / 4096;
        y += static_cast<long long>(deg_cos(b) / -8) * per / 4096;
    }
    *out = {static_cast<int16_t>(x / 1000), static_cast<int16_t>(y / 1000)};
}

// Applies only at sea. The ship numbers are collected before the loop, so a sinking that changes
// the chain does not disturb the walk.
void tf_fuel_hour(int tf_no, int side)
{
    tf* t = get_tf(side, tf_no);
    if (!t || !t->use || t->port != -1) return;
    const bool rule = gm_supply_rule();
    const bool player = aytf_is_player(side, tf_no);
    for (int n : chain_ships(side, t->div, TF_DIV_N)) {
        ship* sh = get_ship(side, n);
        bool zero_use = false;
        if (!ship_hour(side, sh, t->speed, false, &zero_use)) continue;
        if (player) {
            map_center_wait(t->x, t->y);
            char text[128];
            std::snprintf(text, sizeof text, rule ? "%sの%sが燃料切れで沈没！" : "%sの%sが航続切れで沈没！", t->name,
                          sh->name);
            msg_ok(text);
        }
        tf_ship_sunk(tf_no, n, side);
        // The last sinking can end the whole force, and then no further ships are processed.
        if (!t->use) break;
    }
    // Needed even when nothing sank, because the hour has changed the ships' ranges.
    tf_calc_range(tf_no, side);
    tf_calc_speed(tf_no, side);
    tf_set_ac_num(side, tf_no);
}

void sf_fuel_hour(int sf_no, int side)
{
    sf* f = get_sf(side, sf_no);
    if (!f || !f->use || f->port != -1) return;
    for (int n : chain_ships(side, &f->head, 1)) {
        ship* sh = get_ship(side, n);
        bool zero_use = false;
        // Under the supply rule a ship with zero use never counts as dry, so the log line below is
        // its only trace.
        const bool dry = ship_hour(side, sh, f->speed, true, &zero_use);
        if (zero_use) LogPrintf("%s(%d) : 燃費がゼロです[%s]\n", __FILE_NAME__, __LINE__, sh->name);
        if (!dry) continue;
        if (side == 0) LogPrintf("%sの%sが燃料切れで沈没！\n", f->name, sh->name);
        sf_ship_sunk(sf_no, n, side);
        if (!f->use) break;
    }
    sf_calc_range(sf_no, side);
    sf_calc_speed(sf_no, side);
    sf_set_ac_num(side, sf_no);
}

int tf_min_full_range(int tf_no, int side)
{
    const tf* t = get_tf(side, tf_no);
    if (!t) return k_no_full_range;
    int best = k_no_full_range;
    bool any = false;
    for (int n : chain_ships(side, t->div, TF_DIV_N)) {
        const sh_fuel f = sh_fuel_of(side, get_ship(side, n));
        if (!f.ok) continue;
        // The first usable class replaces the starting value even when its range is above 40000;
        // that value is returned only if no class was usable.
        if (!any || static_cast<int>(f.full_range) < best) best = static_cast<int>(f.full_range);
        any = true;
    }
    return best;
}

void tf_supply_at_sea(int tf_no, int side)
{
    tf* t = get_tf(side, tf_no);
    if (!t || !t->use) return;
    const int r_need = tf_min_full_range(tf_no, side);
    const std::vector<int> ships = chain_ships(side, t->div, TF_DIV_N);
    // Without the supply rule a single tanker in the force restores every ship with valid class
    // data to full range, and no cargo is used up.
    if (!gm_supply_rule()) {
        bool tanker = false;
        for (int n : ships) tanker |= sh_fuel_of(side, get_ship(side, n)).type == k_class_tanker;
        if (!tanker) return;
        for (int n : ships) {
            ship* sh = get_ship(side, n);
            const sh_fuel f = sh_fuel_of(side, sh);
            if (f.ok) sh_set_range(sh, f.full_range);
        }
        return;
    }
    for (int giver : ships) {
        ship* g = get_ship(side, giver);
        const int kind = g->cargo0_kind();
        if (kind != k_goods_hoil && kind != k_goods_gas) continue;
        for (int n : ships) {
            // The hold is marked empty once drained, so both its kind and its amount are checked
            // before serving the next ship. The giver is in the list too and can fill itself.
            if (g->cargo0_kind() != kind || g->cargo0 <= 0) break;
            ship* sh = get_ship(side, n);
            const sh_fuel f = sh_fuel_of(side, sh);
            if (!f.ok) continue;
            long long take = 0;
            if (kind == k_goods_hoil) {
                // A class that burns nothing or has no speed needs no oil for its range.
                if (f.use == 0 || f.speed == 0) continue;
                // Ships are filled only as far as the shortest full range in the force, which
                // leaves cargo for the others.
                if (sh_range(sh) >= static_cast<unsigned>(r_need) || sh->hoil >= f.hoil_cap) continue;
                // Cargo is counted in thousands of the ship's fuel unit. With use 100, speed 20
                // and r_need 3704 the need is 10000; a ship holding 2500 takes 7 of cargo, room
                // and stock permitting, and ends with 9500.
                const double hours = static_cast<double>(f.use) * r_need / (static_cast<double>(f.speed) * KNOT_M);
                const long long need = static_cast<long long>(hours * 1000);
                take = std::max<long long>((need - sh->hoil) / 1000, 0);
                take = std::min<long long>(take, (static_cast<long long>(f.hoil_cap) - sh->hoil) / 1000);
                take = std::min<long long>(take, g->cargo0);
                if (take == 0) continue;
                sh->hoil = static_cast<int32_t>(sh->hoil + take * 1000);
                // Whole hours times whole units an hour: 9500 / 100 * 37 = 3515, a little under
                // the 3704 aimed at.
                const long long r = sh->hoil / f.use * (static_cast<long long>(f.speed) * KNOT_M / 1000);
                sh_set_range(sh, r);
            } else {
                if (sh->gas >= f.gas_cap) continue;
                take = std::min<long long>(f.gas_cap - sh->gas, g->cargo0);
                sh->gas = static_cast<int16_t>(sh->gas + take);
            }
            g->cargo0 = static_cast<int32_t>(g->cargo0 - take);
            if (g->cargo0 <= 0) {
                g->cargo0 = 0;
                g->set_cargo0_kind(CARGO_EMPTY);
            }
        }
    }
}

void af_weather_loss(int af_no, int side)
{
    af* a = get_af(side, af_no);
    if (!a || !a->use) return;
    // Crews of a grade below this value are lost. A value of 2 removes grades 0 and 1, and the
    // negative answer becomes 4 so that all four grades go.
    int need = get_weather_skill(get_af_weather(side, af_no));
    if (need < 0) need = 4;
    const int army = ayaf(side, af_no, "af_weather_loss");
    oad* e = af_oad[side][af_no];
    for (int i = 0; e && i < a->oad_num; ++i) {
        oad& u = e[i];
        if (u.type == -1) continue;
        const actype* ty = get_actype(side, u.type);
        const bool bomber = ty && ty->role() != 0;
        // Aircraft of an unknown type are booked with kind -1, and their crews as fighter crews.
        const int kind = ty ? ty->kind() : -1;
        for (int g = 0; g < need && g < 4; ++g) {
            const int lost = u.grade[g];
            if (lost == 0) continue;
            u.num -= lost;
            loss_add_ac(army, kind, lost);
            if (bomber) loss_add_crew_bmr(army, g, lost);
            else loss_add_crew_ftr(army, g, lost);
            u.grade[g] = 0;
        }
        // An emptied entry is only marked free here; af_del_empty deals with the group after the
        // loop.
        if (u.num <= 0) u.type = -1;
    }
    af_del_empty(af_no, side);
}
