/*
 * Chooses targets for air strikes and links for ferry flights, and forms the groups that fly them.
 * think_air_strike gathers enemy fleets and scored bases within reach, and launch then starts a
 * group from the strongest base or fleet; think_air_ferry uses what remains of the allowance along
 * fixed chains of bases. A set af_flag keeps a base or fleet from starting another group.
 * ai_af_create puts up interceptors, and ai_af_mission writes a group's two target flags. Where a
 * group is formed, its use flag is raised only after the tests that can give it up.
 */
#include "ai/think_air_plan.h"

#include <algorithm>
#include <climits>

#include "ai/think_land.h"
#include "ai/think_turn.h"
#include "data/ac_loads.h"
#include "data/air_group.h"
#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/geom.h"
#include "data/rnd.h"
#include "data/shiplist.h"
#include "data/unit_arrays.h"
#include "data/unit_tables.h"
#include "engine/dlog.h"
#include "gmdata.h"
#include "turn/ac_move.h"
#include "turn/op_query.h"

namespace {

constexpr int k_rows = 7;
constexpr int k_far = INT_MAX;
constexpr int k_weather_option = 9;
constexpr int k_ammo = 7;
constexpr int k_mission_ferry = 0, k_mission_base = 2, k_mission_tf = 3, k_mission_icpt = 5;
// The limits are compared differently: 5 strikers, a score of 201 and an airfield of 100 are
// enough, but parked aircraft must exceed 200.
constexpr int k_min_strikers = 5, k_min_score = 201, k_ferry_parked = 200, k_ferry_airfield = 100;
// Strikes draw on division 2 of a fleet, interceptors on division 0.
constexpr int k_carrier_div = 2, k_icpt_div = 0, k_div_ships = 6;
constexpr int k_tec_radar = 2;

struct reach_step {
    int turn, reach;
};
// One line for each air_row value. The steps must ascend by turn, because air_reach keeps the last
// one that has begun.
constexpr reach_step k_reach[k_rows][3] = {
    {{0, 1085}, {40, 1610}, {340, 3300}}, {{0, 1085}, {40, 1610}, {340, 3300}}, {{0, 1085}, {40, 1610}, {340, 3300}},
    {{0, 1085}, {40, 1610}, {340, 3300}}, {{0, 1165}, {60, 3280}, {334, 3300}}, {{0, 1100}, {488, 3300}, {489, 3300}},
    {{0, 0}, {130, 1690}, {340, 3300}},
};
constexpr int k_strikes_v2[k_rows] = {4, 4, 4, 4, 0, 0, 0};
// The first index follows the variant: 1 for variant 2, 2 for variant 3 and 0 for the rest.
// Strikes already made count against these numbers.
constexpr int k_ferry[3][k_rows] = {{4, 2, 4, 2, 1, 1, 1}, {4, 4, 4, 4, 0, 0, 0}, {4, 4, 4, 2, 1, 1, 1}};

#define C11(a, b, c, d, e, f, g, h, i, j, k) {a, b, c, d, e, f, g, h, i, j, k}
#define END -1
// Aircraft fly from one entry to the next, and -1 fills the unused tail. Rows 4 to 6 share this
// table, each from a different starting chain.
constexpr int16_t k_chains_r4[6][AIR_FERRY_LEN] = {
    C11(2, 33, 86, 115, 99, 91, 55, 103, 96, 50, END),
    C11(131, 188, 21, 9, 0, 133, 145, 102, 35, 42, 50),
    C11(56, 47, 29, 48, 101, 83, 46, 52, 113, 118, 51),
    C11(8, 70, 88, 54, 94, 7, 12, 51, 118, 5, 62),
    C11(173, 183, 169, 187, 166, 185, 13, 70, 88, 54, 60),
    C11(194, 171, 190, 181, 179, 168, 183, 192, 169, 174, 184),
};
constexpr int16_t k_chains[4][6][AIR_FERRY_LEN] = {
    {C11(81, 17, 61, 65, 90, 132, 148, 68, 59, 119, 64), C11(28, 6, 127, 10, 137, 27, 124, 79, END, END, END),
     C11(82, 141, 71, 127, 10, 134, 1, 67, 4, END, END), C11(79, 20, 144, 106, 19, 147, 87, 105, 39, 69, 98),
     C11(27, 80, 137, 49, 100, 44, 117, 18, 159, 158, 156), C11(134, 100, 149, 143, 160, 154, 162, 153, 152, 196, 195)},
    {C11(78, 6, 36, 25, 14, 95, 116, 104, 11, 120, 64), C11(129, 140, 46, 83, 101, 48, 22, 126, 29, 47, 56),
     C11(118, 110, 5, 62, 58, 109, 46, 113, 52, 101, END), C11(35, 102, 145, 186, 133, 107, 9, 197, 21, 188, 131),
     C11(42, 50, 99, 115, 53, 86, 33, 2, END, END, END), C11(39, 69, 98, 100, 149, 43, 108, 136, 24, 92, 163)},
    {C11(67, 1, 23, 3, END, END, END, END, END, END, END), C11(44, 100, 49, 98, 69, 137, 80, 19, END, END, END),
     C11(31, 24, 163, 164, 92, END, END, END, END, END, END), C11(100, 49, 134, 10, 127, 6, 17, 81, 140, 28, 16),
     C11(87, 147, 106, 20, 79, 124, 27, 10, 127, 36, END), C11(150, 161, 41, END, END, END, END, END, END, END, END)},
    {C11(64, 120, 11, 104, 116, 95, 14, 25, 36, 6, 78), C11(119, 59, 68, 148, 132, 90, 65, 61, 17, 81, 28),
     C11(4, 67, 1, 134, 10, 36, 6, 71, 141, 82, 129), C11(15, 66, 121, 117, 37, 44, 100, 49, 137, 27, END),
     C11(18, 159, 160, 143, 43, 149, 100, 98, 69, 80, 144), C11(41, 158, 108, 136, 24, END, END, END, END, END, END)},
};
#undef C11
#undef END

int army_side(int army) { return army == 0 ? 0 : 1; }
bool weather_on() { return gm->h.option[k_weather_option] == 1; }
// With the weather option off, every place is flyable.
bool flyable_at(int x, int y) { return !weather_on() || get_weather_skill(weather_at(x, y)) != -1; }

struct point {
    int x, y;
};

bool target_pos(int target, int side, bool is_tf, point* p)
{
    if (is_tf) {
        const tf* t = get_tf(side, target);
        if (!t || !t->use) return false;
        *p = {t->x, t->y};
        return true;
    }
    const base* b = get_bs(target);
    if (!b) return false;
    *p = {b->x, b->y};
    return true;
}

// Launch bases and task forces of the army: bases used in the scenario with a clear ferry-launch
// flag; active task forces of its range whose launch flag is clear (none for China).
template <typename Visit>
void each_launch_point(int army, int group, Visit visit)
{
    // Bases are visited before fleets, which settles ties in air_best_launch in favour of a base.
    const int side = army_side(army);
    const int last = std::min<int>(gm->bd_n, BS_N);
    for (int b = 0; b < last; ++b) {
        const base& r = gm->bs[b];
        if (r.in_scn() && r.army == army && r.af_flag == 0) visit(false, b, r.x, r.y);
    }
    if (army == 6) return;
    int s = 0, first = 0, tf_last = -1;
    if (presen_tf_think_change(army, &s, &first, &tf_last, group) != 0) return;
    for (int t = first; t <= tf_last; ++t) {
        const tf* f = get_tf(side, t);
        if (f && f->use && f->af_flag == 0) visit(true, t, f->x, f->y);
    }
}

int slot_power(int side, const ac_load& e, int mission, int distance)
{
    if (e.type < 0 || e.num[0] <= 0) return 0;
    const int q = sel_equip_val(side, e.type, mission, distance);
    const actype* t = get_actype(side, e.type);
    if (q < 0 || q >= AC_LOADOUT_N || !t) return 0;
    // Multiplied in 64 bits and capped, so that one slot cannot overflow an int. Twenty aircraft
    // with power 30 and 2 rounds count as 1200.
    const int64_t p = int64_t(e.num[0]) * t->load[q].power * t->load[q].rounds;
    return static_cast<int>(std::min<int64_t>(p, INT_MAX / 2));
}

// Ships of a division in list order, at most six, in the states given.
int div_ships(int side, int tf_no, int div, int max_state, int16_t* out)
{
    const tf* t = get_tf(side, tf_no);
    int n = 0;
    if (!t) return 0;
    const packed_i16 head = t->div[div];
    each_chained_ship(side, &head, 1, [&](int no, const ship* sh) {
        if (n < k_div_ships && sh->state() <= max_state) out[n++] = static_cast<int16_t>(no);
    });
    // Fills the unused places up to six with -1. When there is no such task force, out is left
    // untouched, so callers may read only as many entries as the returned count.
    for (int i = n; i < k_div_ships; ++i) out[i] = -1;
    return n;
}

// Drops a group that came to nothing.
void drop(int side, int af_no) { af_clear(af_no, side); }

// Returns 1 for a group under way and 0 when nothing was launched. Fleet and base differ in when
// the aircraft leave their source, and so in what has to be undone on giving up.
int launch(int army, int group, int mission, int tx, int ty, int target_bs, int reach, const char* what)
{
    const int side = army_side(army);
    bool is_tf = false;
    int dist = 0;
    const int from = air_best_launch(mission, tx, ty, army, group, reach, &is_tf, &dist);
    if (from < 0) return 0;
    const int n = af_new(side);
    af* a = get_af(side, n);
    if (!a) return 0;
    if (is_tf) {
        tf* t = get_tf(side, from);
        if (weather_on()) {
            const int w = get_tf_weather(side, from);
            // A fleet launches only in weather 0 or 3, and the target must be flyable as well.
            if ((w != 0 && w != 3) || !flyable_at(tx, ty)) return 0;
        }
        // The fleet is the landing place the formation is made for.
        a->ldp = AFP_TF;
        a->landing_val = static_cast<uint8_t>(from);
        a->land_caps = static_cast<uint8_t>(get_tf_land_flag(side, from));
        int16_t ships[k_div_ships];
        // Lightly damaged carriers take part here, although air_tf_power rated the fleet by its
        // undamaged ones alone.
        const int k = div_ships(side, from, k_carrier_div, SS_LIGHT, ships);
        for (int e = 0; e < k; ++e) af_fill_auto_tf(side, n, e, ships, 2 * dist, mission, -1, -1);
        // The aircraft leave the ships before the group's strength is tested, so a group that
        // proves too weak has to hand them back.
        af_set_ship(side, n);
        if (oad_ac_num(a->oad_num, af_oad[side][n]) == 0) {
            drop(side, n);
            return 0;
        }
        if (get_af_ac_num(n, 2, side) < k_min_strikers) {
            // Must precede drop: the units say which ship gets which aircraft.
            af_land_sh(side, n);
            drop(side, n);
            return 0;
        }
        af_set_fleet(n, from, side, AFP_TF);
        // Out to the target, then back to where the fleet stands now.
        a->wp[0] = {static_cast<int16_t>(tx), static_cast<int16_t>(ty)};
        a->wp[1] = {t->x, t->y};
    } else {
        const base& b = gm->bs[from];
        if (!flyable_at(b.x, b.y) || !flyable_at(tx, ty)) return 0;
        af_clear(n, side);
        a->ldp = AFP_BS;
        a->landing_val = static_cast<uint8_t>(from);
        af_fill_auto_bs(side, n, from, 2 * dist, 0, mission, -1, -1);
        // Nothing has been taken from the base at this point, so clearing the group is enough.
        if (oad_ac_num(a->oad_num, af_oad[side][n]) == 0 || get_af_ac_num(n, 2, side) < k_min_strikers) {
            drop(side, n);
            return 0;
        }
        af_set_base(n, from, side);
        a->x = b.x;
        a->y = b.y;
        a->wp[0] = {static_cast<int16_t>(tx), static_cast<int16_t>(ty)};
        a->wp[1] = {b.x, b.y};
    }
    a->target_bs = static_cast<int16_t>(target_bs);
    a->mission = static_cast<int16_t>(mission);
    a->fdp = is_tf ? AFP_TF : AFP_BS;
    a->flyng_val = static_cast<int16_t>(from);
    a->use = 1;
    LogPrintf("think_air_strike: %s af %d from %s %d at %s\n", army_abbr_str(army), n, is_tf ? "tf" : "bs", from, what);
    return 1;
}

// Flies from r to f. The distance counts once because the aircraft stay at f, whereas launch
// doubles it for the way back.
bool ferry_form(int army, int r, int f)
{
    const int side = army_side(army);
    const int n = af_new(side);
    af* a = get_af(side, n);
    if (!a) return false;
    base& rb = gm->bs[r];
    const base& fb = gm->bs[f];
    if (!flyable_at(rb.x, rb.y) || !flyable_at(fb.x, fb.y)) return false;
    af_clear(n, side);
    a->ldp = AFP_BS;
    a->landing_val = static_cast<uint8_t>(f);
    af_fill_auto_bs(side, n, r, calc_dist(rb.x, rb.y, fb.x, fb.y), 0, k_mission_ferry, -1, -1);
    if (oad_ac_num(a->oad_num, af_oad[side][n]) == 0) {
        drop(side, n);
        return false;
    }
    af_set_base(n, r, side);
    a->x = rb.x;
    a->y = rb.y;
    a->fdp = AFP_BS;
    a->flyng_val = static_cast<int16_t>(r);
    a->wp[0] = {fb.x, fb.y};
    a->mission = k_mission_ferry;
    a->use = 1;
    // Stops the same base from sending a second ferry when its chain is drawn again.
    rb.af_flag = 1;
    LogPrintf("think_air_ferry: %s af %d [%s]->[%s]\n", army_abbr_str(army), n, rb.name, fb.name);
    return true;
}

bool carriers_in(int side, int bs_list_head)
{
    bool any = false;
    const packed_i16 h = static_cast<int16_t>(bs_list_head);
    each_chained_ship(side, &h, 1, [&](int, const ship* sh) { any = any || sh->kind() == SK_CV; });
    return any;
}


}  // namespace

// Group 1 of army 0 shares row 1 with army 1; otherwise the row is the army number.
int air_row(int army, int group) { return army == 0 && group == 1 ? 1 : army; }

int air_reach(int row)
{
    if (!gm || row < 0 || row >= k_rows) return 0;
    int r = 0;
    // In row 0, turn 39 gives 1085 and turn 40 gives 1610. Row 6 gives 0 before turn 130, and as a
    // launch point must be nearer than the reach, nothing starts.
    for (const reach_step& s : k_reach[row])
        if (gm->h.turn >= s.turn) r = s.reach;
    return r;
}

int air_strikes_max(int row)
{
    if (!gm || row < 0 || row >= k_rows) return 0;
    // Outside variant 2 each row gets one strike; in variant 2, rows 4 to 6 get none.
    return think_variant() == 2 ? k_strikes_v2[row] : 1;
}

int air_ferries_max(int row)
{
    if (!gm || row < 0 || row >= k_rows) return 0;
    const int v = think_variant();
    return k_ferry[v == 2 ? 1 : v == 3 ? 2 : 0][row];
}

// A null result means that the row has no chain for this pick. Row 5 answers only picks 0 to 2, so
// other draws cost think_air_ferry an attempt.
const int16_t* air_ferry_chain(int row, int c)
{
    if (c < 0 || c >= AIR_FERRY_CHAIN_N) return nullptr;
    if (row >= 0 && row <= 3) return k_chains[row][c];
    if (row == 4) return k_chains_r4[c];
    // The Soviet Union's picks find row 4's last three chains, China's its third to sixth.
    if (row == 5) return c < 3 ? k_chains_r4[3 + c] : nullptr;
    if (row == 6) return c < 4 ? k_chains_r4[2 + c] : nullptr;
    return nullptr;
}

// Gives INT_MAX for a missing target or when no launch point is left, so the callers' test against
// the reach drops the target without a special case.
int air_launch_dist(int target, int side, bool target_tf, int army, int group)
{
    point p{};
    if (!gm || !target_pos(target, side, target_tf, &p)) return k_far;
    int best = k_far;
    each_launch_point(army, group, [&](bool, int, int x, int y) { best = std::min(best, calc_dist(x, y, p.x, p.y)); });
    return best;
}

int air_base_power(int side, int bs, int mission, int distance)
{
    const base* b = get_bs(bs);
    // Without maint or an airfield the parked aircraft count for nothing, and the base cannot be
    // chosen to launch.
    if (!b || b->maint == 0 || b->airfield == 0) return 0;
    int p = 0;
    for (const ac_load& e : b->ac) p += slot_power(side, e, mission, distance);
    return p;
}

int air_tf_power(int side, int tf_no, int mission, int distance)
{
    int16_t ships[k_div_ships];
    const int n = div_ships(side, tf_no, k_carrier_div, SS_NORMAL, ships);
    int p = 0;
    for (int i = 0; i < n; ++i)
        for (const ac_load& e : ship_data[side][ships[i]].ac) p += slot_power(side, e, mission, distance);
    return p;
}

// A point must beat a power of 0, so one without usable aircraft is never chosen, and equal power
// keeps the point visited first. A distance equal to the reach is already too far. Power is rated
// at twice the distance, for the flight out and back, but *dist returns the single distance.
int air_best_launch(int mission, int x, int y, int army, int group, int reach, bool* is_tf, int* dist)
{
    const int side = army_side(army);
    int best = -1, best_power = 0, best_dist = 0;
    bool best_tf = false;
    each_launch_point(army, group, [&](bool tf_point, int no, int px, int py) {
        const int d = calc_dist(px, py, x, y);
        if (d >= reach) return;
        const int p = tf_point ? air_tf_power(side, no, mission, 2 * d) : air_base_power(side, no, mission, 2 * d);
        if (p <= best_power) return;
        best = no;
        best_power = p;
        best_dist = d;
        best_tf = tf_point;
    });
    if (is_tf) *is_tf = best_tf;
    if (dist) *dist = best_dist;
    return best;
}

int air_strike_base(int army, int group, int target, int reach)
{
    const base* b = get_bs(target);
    return b ? launch(army, group, k_mission_base, b->x, b->y, target, reach, b->name) : 0;
}

int air_strike_tf(int army, int group, int target_side, int target, int reach)
{
    const tf* t = get_tf(target_side, target);
    // A fleet target is passed on with target_bs -1; the group finds it by position through its
    // first waypoint.
    return t && t->use ? launch(army, group, k_mission_tf, t->x, t->y, -1, reach, t->name) : 0;
}

int air_target_score(const base* b, int bs, int side)
{
    if (!b) return 0;
    // The random part makes two calls for the same base differ, so a score should be taken once
    // and kept. Combat 4 and plant_cap 10 add 5 * (4 + 20) = 120, and fort 80 adds 8.
    int s = rnd(100) + 5 * (b->combat + 2 * b->plant_cap) + b->fort / 10 + 2 * b->constr + b->goods[k_ammo] / 1000 +
            b->maint + b->airfield + ac_loads_num(b->ac);
    for (int i = 0; i < THINK_FLG_N; ++i) {
        const tf* t = get_tf(side, i);
        // A task force of this side that is set to attack the base by air lifts its score by 1000,
        // once only, however many such task forces there are.
        if (t && t->use && GetTfThinkFlagAction(i) == TA_AIRATK && int(GetTfThinkFlagVal1(i)) == bs) {
            s += 1000;
            break;
        }
    }
    return s;
}

int think_air_strike(int army, int group)
{
    if (!gm) return 0;
    const int row = air_row(army, group);
    const int side = army_side(army);
    const int reach = air_reach(row);
    const int max = air_strikes_max(row);
    if (max <= 0) return 0;
    struct cand {
        int no, score;
    };
    cand bases[AIR_CAND_N];
    int nb = 0;
    const int last = std::min<int>(gm->bd_n, BS_N);
    for (int b = 0; b < last; ++b) {
        const base& r = gm->bs[b];
        if (!r.in_scn() || !isenemy(r.army, army)) continue;
        // Army 0 leaves the bases of army 5 alone until bit 0 of diplo.flag is set.
        if (army == 0 && r.army == 5 && !(gm->diplo.flag & 1)) continue;
        if (army != 0) {
            const int at = think_land_attacker(b);
            // Other armies bomb only bases marked for their own landing or their partner's; armies
            // 2 and 3 are each other's partner.
            const int partner = army == 2 ? 3 : army == 3 ? 2 : army;
            if (at != army && at != partner) continue;
        }
        if (air_launch_dist(b, 0, false, army, group) >= reach) continue;
        const int score = air_target_score(&r, b, side);
        if (score < k_min_score) continue;
        // Keeps the list sorted with the best first; on equal scores the lower base number stays
        // ahead. With 500 and 300 stored, a score of 400 gets place 1 and pushes 300 to place 2.
        // Once the list is full, the last entry drops out.
        int at = 0;
        while (at < nb && bases[at].score >= score) ++at;
        if (at >= AIR_CAND_N) continue;
        for (int k = std::min(nb, AIR_CAND_N - 1); k > at; --k) bases[k] = bases[k - 1];
        bases[at] = {b, score};
        nb = std::min(nb + 1, AIR_CAND_N);
    }
    cand fleets[AIR_CAND_N];
    int nf = 0;
    // Army 0 looks at side 1 only. The armies of side 1 look at both sides and leave it to the
    // country and enemy tests to sort them.
    for (int s = army == 0 ? 1 : 0; s <= 1 && nf < AIR_CAND_N; ++s)
        for (int t = 0; t < TF_N && nf < AIR_CAND_N; ++t) {
            const tf* f = get_tf(s, t);
            // Only fleets of an enemy: a friend of another country is no target.
            if (!f || !f->use || aytf_is_same_country(s, t, army) || !aytf_isenemy(s, t, army)) continue;
            if (air_launch_dist(t, s, true, army, group) >= reach) continue;
            // Side and number share one int, so fleet 12 of side 1 becomes 112 and is split again
            // with / 100 and % 100. This needs fleet numbers below 100.
            fleets[nf++] = {s * 100 + t, 0};
        }
    int made = 0;
    // Fleets come first and in table order, so bases get only what they leave of the maximum. A
    // failed launch uses up none of it.
    for (int i = 0; i < nf && made < max; ++i) {
        // Without a free group no later target could be served either.
        if (af_new(side) < 0) return made;
        made += air_strike_tf(army, group, fleets[i].no / 100, fleets[i].no % 100, reach);
    }
    for (int i = 0; i < nb && made < max; ++i) {
        if (af_new(side) < 0) return made;
        made += air_strike_base(army, group, bases[i].no, reach);
    }
    return made;
}

void think_air_ferry(int army, int group, int strikes)
{
    if (!gm || gm->h.phase < 3) return;
    const int row = air_row(army, group);
    const int max = air_ferries_max(row);
    // Strikes use up the ferry allowance: a maximum of 4 after one strike leaves three ferries.
    int count = strikes;
    // At most six draws, and the same chain may come up twice. A chain whose first base is not the
    // army's wastes its draw.
    for (int attempt = 0; attempt < 6 && count < max; ++attempt) {
        const int16_t* chain = air_ferry_chain(row, rnd(AIR_FERRY_CHAIN_N));
        if (!chain || chain[0] < 0 || !get_bs(chain[0]) || !aybs_is_same_country(chain[0], army)) continue;
        int len = 0;
        // Only the unbroken run of own bases from the start of the chain is used; links behind a
        // base that is lost or outside the scenario are not flown.
        while (len < AIR_FERRY_LEN && chain[len] >= 0 && get_bs(chain[len]) && gm->bs[chain[len]].in_scn() &&
               aybs_is_same_country(chain[len], army))
            ++len;
        // Works from the far end back, so the foremost links get the allowance first. A run of
        // four bases tries 2 to 3, then 1 to 2, then 0 to 1.
        for (int i = len - 1; i >= 1 && count < max; --i) {
            const int r = chain[i - 1], f = chain[i];
            const base& rb = gm->bs[r];
            const base& fb = gm->bs[f];
            if (ac_loads_num(rb.ac) <= k_ferry_parked || rb.af_flag != 0 || fb.airfield < k_ferry_airfield || fb.maint == 0)
                continue;
            if (ferry_form(army, r, f)) ++count;
        }
    }
}

// Kind 1 starts from a task force, any other kind from a base. Returns the group's number, or -1
// when none was formed.
int ai_af_create(int side, int kind, int no, int)
{
    if (!gm || side < 0 || side > 1) return -1;
    const int n = af_new(side);
    af* a = get_af(side, n);
    if (!a) return -1;
    // Used as the percentage of ready aircraft to put up. A draw of 4 with level 75 gives 40 + 7 =
    // 47, while a draw of 5 gives 57 and is cut to 50.
    const int quality = std::min(rnd(6) * 10 + gm->tec.level[side][k_tec_radar] / 10, 50);
    if (kind == 1) {
        const tf* t = get_tf(side, no);
        if (!t || !t->use) return -1;
        if (weather_on()) {
            const int w = get_tf_weather(side, no);
            if (w != 0 && w != 3) return -1;
        }
        // A carrier anywhere in the fleet satisfies this, but the aircraft come from the ships of
        // division 0, in any state below SS_SUNK.
        if (tf_ship_num(side, no, SK_CV) == 0) return -1;
        a->ldp = AFP_TF;
        a->landing_val = static_cast<uint8_t>(no);
        a->land_caps = static_cast<uint8_t>(get_tf_land_flag(side, no));
        int16_t ships[k_div_ships];
        const int k = div_ships(side, no, k_icpt_div, SS_SUNK - 1, ships);
        for (int e = 0; e < k; ++e) af_fill_auto_tf(side, n, e, ships, 0, k_mission_icpt, quality, -1);
        af_set_ship(side, n);
        if (oad_ac_num(a->oad_num, af_oad[side][n]) == 0) {
            drop(side, n);
            return -1;
        }
        af_set_fleet(n, no, side, AFP_TF);
        a->fdp = AFP_TF;
    } else {
        const base* b = get_bs(no);
        if (!b || !flyable_at(b->x, b->y)) return -1;
        a->ldp = AFP_BS;
        a->landing_val = static_cast<uint8_t>(no);
        af_fill_auto_bs(side, n, no, 0, 0, k_mission_icpt, quality, -1);
        if (oad_ac_num(a->oad_num, af_oad[side][n]) == 0) {
            drop(side, n);
            return -1;
        }
        af_set_base(n, no, side);
        a->x = b->x;
        a->y = b->y;
        a->fdp = AFP_BS;
    }
    a->flyng_val = static_cast<int16_t>(no);
    // The stored mission is 4, although the load-outs were chosen with 5; sel_equip_val has no
    // case for 4.
    a->mission = 4;
    a->use = 1;
    return n;
}

// Writes a first and a second target choice into flag3 and flag4, where 127 stands for none.
// Returns 0 and leaves both flags alone when the group or the target does not exist.
int ai_af_mission(int side, int af_no, int kind, int target_side, int target)
{
    af* a = get_af(side, af_no);
    if (!a) return 0;
    int primary = 127, secondary = 127;
    auto best_rank = [&](int s, const packed_i16* heads, int n_heads, int ship_kind) {
        // Stays -1 when the lists hold no ship of the kind, which the fleet branch reads as
        // absence.
        int best = -1;
        // The class's rank value, as the flagship choice reads it.
        each_chained_ship(s, heads, n_heads, [&](int no, const ship* sh) {
            if (sh->kind() == ship_kind) best = std::max(best, ship_order_val(s, no));
        });
        return best;
    };
    if (kind == 1) {
        const tf* t = get_tf(target_side, target);
        if (!t) return 0;
        primary = 0;
        const int ws = best_rank(target_side, t->div, TF_DIV_N, SK_WS), aux = best_rank(target_side, t->div, TF_DIV_N, SK_AUX);
        // A carrier settles the matter at once. Otherwise the best rank among both kinds decides:
        // 100 gives 5, 101 gives 1.
        if (tf_ship_num(target_side, target, SK_CV) > 0) secondary = 3;
        else if (ws < 0 && aux < 0) secondary = 6;
        else secondary = std::max(ws, aux) < 101 ? 5 : 1;
    } else {
        const base* b = get_bs(target);
        if (!b) return 0;
        const int parked = ac_loads_num(b->ac);
        int own = 127;
        // The first match wins, so a plant_cap of 26 hides whatever the airfield, combat and fort
        // would have given.
        if (b->plant_cap > 25) own = 4;
        else if (b->airfield > 100 && parked > 10 && b->maint > 1) own = 2;
        else if (b->combat > 3) own = 3;
        else if (b->fort >= 81 && b->fort <= 99) own = 5;
        const int bside = get_bs_side(target);
        const bool ships = b->shlist[0] != -1 || b->shlist[1] != -1 || b->shlist[2] != -1;
        if (ships) {
            // With ships in port and a choice from the base's own values, the low bit of a random
            // number decides between them. Taking the base leaves the second choice at 127;
            // without a choice of its own, the ships are always taken.
            if (own != 127 && (rnd_raw() & 1)) {
                primary = own;
            } else {
                primary = 1;
                if (carriers_in(bside, b->shlist[0])) {
                    secondary = 3;
                } else if (b->shlist[1] != -1) {
                    // Ranks just the first ship of the list, where the fleet branch takes the best
                    // of all.
                    secondary = ship_order_val(bside, b->shlist[1]) < 101 ? 5 : 1;
                } else {
                    secondary = 6;
                }
            }
        } else {
            primary = own;
        }
        // Still 127 only when no ships are in port and none of the base's values stood out.
        if (primary == 127) {
            // Ten aircraft weigh as much as one point of combat: 15 parked against combat 2 gives
            // 15 < 20 and so 3, while 25 parked gives 2.
            if (b->combat > 0 || parked > 0) primary = parked < 10 * b->combat ? 3 : 2;
            // Lowers all three thresholds together until one is passed, so the value that is
            // relatively highest wins. With plant_cap 9, airfield 60 and fort 20, nothing passes
            // until k = 5, where 50 < 60 gives 2.
            for (int k = 10; k >= 1 && primary == 127; --k) {
                if (2 * k < b->plant_cap) primary = 4;
                else if (10 * k < b->airfield) primary = 2;
                else if (8 * k < b->fort) primary = 5;
            }
            if (primary == 127) primary = b->constr > 1 || b->maint > 1 ? 3 : 2;
        }
    }
    a->flag3 = static_cast<uint8_t>(primary);
    a->flag4 = static_cast<uint8_t>(secondary);
    return 1;
}
