/*
 * Moves aircraft and crews between bases or ships and the groups that fly. Charging a base takes
 * aircraft from its ready counts, cuts units to what is there and derives the group's range from
 * its shortest-ranged unit; landing there adds the units back and frees the group. The units lie
 * in af_oad[side][af_no] and their count in the group's oad_num, so the two must change together.
 * Emptied units have type -1 and remain as holes until packing, which is why loops skip them. For
 * ships, af_set_ship draws the aircraft, while af_form_tf and af_set_fleet take none.
 */
#include "data/air_group.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "af.h"
#include "data/ac_loads.h"
#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/unit_arrays.h"
#include "engine/dlog.h"

namespace {

constexpr int k_goods_gas = 9;

const actype* type_of(int side, int type) { return type < 0 ? nullptr : get_actype(side, type); }
// Null covers an unknown type as well as an equip_val outside 0 to AC_LOADOUT_N - 1, so callers
// can treat both as a unit that adds nothing to range or fuel.
const ac_loadout* equip_of(int side, const oad& u)
{
    const actype* t = type_of(side, u.type);
    return t && u.equip_val >= 0 && u.equip_val < AC_LOADOUT_N ? &t->load[u.equip_val] : nullptr;
}
bool carrier_kind(int k) { return k == 2 || k == 5 || k == 7 || k == 12; }

// A unit cut to n aircraft: crews leave from the lowest grade up.
void unit_cut(oad& u, int n)
{
    // Grades 2,4,1,1 (8 aircraft) cut to 5: over is 3, grade 0 gives 2 and grade 1 gives 1,
    // leaving 0,3,1,1. When n is not below num, no crew leaves.
    int over = u.num - n;
    for (int g = 0; g < 4 && over > 0; ++g) {
        const int take = std::min<int>(u.grade[g], over);
        u.grade[g] -= take;
        over -= take;
    }
    u.num = n;
}

// Puts each unit's whole crew into grade 3, so the grades add up to num again whatever they held
// before.
void all_grade3(oad* e, int n)
{
    for (int i = 0; e && i < n; ++i) {
        if (e[i].type == -1) continue;
        e[i].grade[0] = e[i].grade[1] = e[i].grade[2] = 0;
        e[i].grade[3] = e[i].num;
    }
}

// Leaves holes of type -1 behind; pack_units must follow where the group's count has to match its
// units.
void empty_zero_units(oad* e, int n)
{
    for (int i = 0; e && i < n; ++i)
        if (e[i].type != -1 && e[i].num <= 0) oad_clear(&e[i]);
}

// The count returned by the packing has to replace oad_num, since it bounds the later loops over
// the units.
void pack_units(af* a, oad* e) { a->oad_num = static_cast<uint16_t>(oad_pack(a->oad_num, e)); }

struct range_sortie {
    int range = INT_MAX;
    int sortie = INT_MAX;
};
// Range and sortie are each the smallest value among the equipped units, and may come from
// different units. INT_MAX remains when no unit has a valid loadout, so callers must replace it
// before narrowing to 16 bits.
range_sortie smallest(int side, const oad* e, int n)
{
    range_sortie r;
    for (int i = 0; e && i < n; ++i) {
        if (e[i].type == -1) continue;
        if (const ac_loadout* q = equip_of(side, e[i])) {
            r.range = std::min<int>(r.range, q->range);
            r.sortie = std::min<int>(r.sortie, q->high_alt);
        }
    }
    return r;
}

void clear_route(af* a)
{
    for (route_pt& p : a->wp) p = {-1, -1};
}

// Steps 1-3 of charging a base; false when a unit without equipment ended it.
bool charge_base(af* a, int af_no, base* b, int side, bool settle)
{
    oad* e = af_oad[side][af_no];
    // 5 is the ceiling: a loadout can only lower the sortie value from here.
    a->sortie = 5;
    int range = INT_MAX;
    const bool crews = gm_crew_rule();
    for (int i = 0; e && i < a->oad_num; ++i) {
        oad& u = e[i];
        if (u.type == -1) continue;
        if (u.num <= 0) {
            oad_clear(&u);
            continue;
        }
        // Only settling insists on equipment. Forming lets such a unit through; it is still
        // charged in aircraft, but adds nothing to range or fuel.
        if (settle && u.equip_val == -1) {
            LogPrintf("!af_set_base()\n afp->oad[%d].equip_val == NG\n", i);
            return false;
        }
        // A type the base does not hold empties the unit, so a group cannot bring aircraft that
        // the base never had.
        const int at = ac_loads_find(u.type, b->ac);
        if (at < 0) {
            oad_clear(&u);
            continue;
        }
        // A unit larger than the ready aircraft takes only those.
        const int ready = b->ac[at].num[0];
        if (u.num > ready) unit_cut(u, ready);
        b->ac[at].num[0] = static_cast<int16_t>(ready - u.num);
        // Units cut to nothing leave before the crew step, so they take no crews from the base.
        if (u.num <= 0) {
            oad_clear(&u);
            continue;
        }
        if (crews) {
            const actype* t = type_of(side, u.type);
            // Role 0 draws on crew group 0, any other role on group 1. The grades are read after
            // the cut, so only the crews that really go are taken.
            const int k = t && t->role() != 0 ? 1 : 0;
            for (int g = 0; g < 4; ++g) b->add_crew(k, g, -u.grade[g]);
        }
        if (const ac_loadout* q = equip_of(side, u)) {
            range = std::min<int>(range, q->range);
            a->sortie = static_cast<int16_t>(std::min<int>(a->sortie, q->high_alt));
        }
    }
    pack_units(a, e);
    ac_loads_pack(b->ac);
    a->x = b->x;
    a->y = b->y;
    // No equipped unit was found; 0 replaces the INT_MAX marker, which would not fit the 16-bit
    // field.
    if (range == INT_MAX) range = 0;
    a->range = static_cast<int16_t>(range);
    a->rest = static_cast<int16_t>(range);
    // Fuel is charged to side 0 only, and after the cuts and the packing, so it covers just the
    // aircraft that leave. A loadout with fuel 3 on 20 aircraft costs 60; the stock stops at 0
    // instead of going negative, and a shortage does not hold the group back.
    if (side == 0 && gm_supply_rule()) {
        long long gas = b->goods[k_goods_gas];
        for (int i = 0; i < a->oad_num; ++i)
            if (const ac_loadout* q = equip_of(side, e[i])) gas -= static_cast<long long>(q->fuel) * e[i].num;
        b->goods[k_goods_gas] = static_cast<int32_t>(std::max(gas, 0LL));
    }
    return true;
}

// Landing-capability flags of a group's units: bit 0 all carrier kinds, bit 1 all kind 8, bit 2
// all kind 9 (with grade3_only, crews all of grade 3 as well).
uint8_t unit_caps(int side, const oad* e, int n, bool grade3_only)
{
    // Starts with every bit set and lets each unit strike out the bits it fails. A group of kinds
    // 2 and 8 ends at 0: the first unit leaves only bit 0, the second clears it. A group without
    // units keeps 7.
    uint8_t caps = 7;
    for (int i = 0; e && i < n; ++i) {
        if (e[i].type == -1) continue;
        const actype* t = type_of(side, e[i].type);
        const int k = t ? t->kind() : -1;
        const bool g3 = !grade3_only || (e[i].grade[0] == 0 && e[i].grade[1] == 0 && e[i].grade[2] == 0);
        if (!(carrier_kind(k) && g3)) caps &= ~1u;
        if (!(k == 8 && g3)) caps &= ~2u;
        if (!(k == 9 && g3)) caps &= ~4u;
    }
    return caps;
}

// Works on the caller's own units: one with an unknown type or refused by the array is emptied in
// place. The return value counts only the aircraft that were placed.
int add_units(int side, ac_load* array, int count, oad* units, bool by_ship, int ship)
{
    if (!array || !units) return 0;
    ac_loads_pack(array);
    int added = 0;
    for (int i = 0; i < count; ++i) {
        oad& u = units[i];
        if (u.type == -1 || u.num <= 0) continue;
        if (by_ship && u.ship != ship) continue;
        if (!type_of(side, u.type)) {
            LogPrintf("!ac_loads_add_oad: type %d\n", u.type);
            oad_clear(&u);
            continue;
        }
        if (!ac_slot_add_oad(side, array, &u)) {
            oad_clear(&u);
            continue;
        }
        added += u.num;
    }
    return added;
}

void clear_array(ac_load* array)
{
    for (int i = 0; array && i < AC_LOAD_N; ++i) ac_load_clear(&array[i]);
}

}  // namespace

void af_form_bs(int af_no, int bs_no, int side)
{
    af* a = get_af(side, af_no);
    base* b = get_bs(bs_no);
    if (!a || !b) return;
    // The result can be ignored: with settle false the charge never stops early.
    charge_base(a, af_no, b, side, false);
    clear_route(a);
    a->landing_val = static_cast<uint8_t>(bs_no);
    a->pilot_cap = 0;
    for (int g = 0; g < 8; ++g) a->crew[g] = 0;
    // Must follow the charge, because cutting a unit drops its lowest grades first. Grades 2,0,0,6
    // cut to 6 aircraft become 0,0,0,6 and then pass the grade 3 test.
    a->land_caps = unit_caps(side, af_oad[side][af_no], a->oad_num, true);
}

void af_set_base(int af_no, int bs_no, int side)
{
    af* a = get_af(side, af_no);
    base* b = get_bs(bs_no);
    if (!a || !b) return;
    // Without a completed charge the carried crews stay as they are and the base's af_flag is not
    // raised.
    if (!charge_base(a, af_no, b, side, true)) return;
    // The group's own crew table holds group 0 in entries 0-3 and group 1 in 4-7. It is charged to
    // the base here, before side 1 has its table zeroed below.
    if (gm_crew_rule())
        for (int g = 0; g < 4; ++g) {
            b->add_crew(0, g, -a->crew[g]);
            b->add_crew(1, g, -a->crew[4 + g]);
        }
    if (side == 1) {
        a->pilot_cap = 0;
        for (int g = 0; g < 8; ++g) a->crew[g] = 0;
    }
    a->arrived = 0;
    b->af_flag = 1;
}

void af_form_tf(int af_no, int tf_no, int side)
{
    af* a = get_af(side, af_no);
    const tf* t = get_tf(side, tf_no);
    if (!a || !t) return;
    oad* e = af_oad[side][af_no];
    // Clearing and packing come first so that range and capabilities are taken from units that
    // still have aircraft.
    empty_zero_units(e, a->oad_num);
    pack_units(a, e);
    a->x = t->x;
    a->y = t->y;
    const range_sortie r = smallest(side, e, a->oad_num);
    a->range = static_cast<int16_t>(r.range == INT_MAX ? 0 : r.range);
    a->rest = a->range;
    clear_route(a);
    a->landing_val = static_cast<uint8_t>(tf_no);
    a->pilot_cap = 0;
    for (int g = 0; g < 8; ++g) a->crew[g] = 0;
    all_grade3(e, a->oad_num);
    // The grade test is switched off: all_grade3 has just put every crew into grade 3, so only the
    // aircraft kinds decide.
    a->land_caps = unit_caps(side, e, a->oad_num, false);
}

void af_set_fleet(int af_no, int fleet, int side, int kind)
{
    af* a = get_af(side, af_no);
    if (!a) return;
    int16_t x = 0, y = 0;
    // Points at the af_flag of whichever fleet is found, so that both kinds share the code below.
    // An unknown kind or fleet returns before the group is touched.
    uint8_t* flag = nullptr;
    if (kind == AFP_TF) {
        tf* t = get_tf(side, fleet);
        if (!t) return;
        x = t->x, y = t->y, flag = &t->af_flag;
    } else if (kind == AFP_SF) {
        sf* f = get_sf(side, fleet);
        if (!f) return;
        x = f->x, y = f->y, flag = &f->af_flag;
    } else {
        LogPrintf("!af_set_fleet: kind %d\n", kind);
        return;
    }
    oad* e = af_oad[side][af_no];
    empty_zero_units(e, a->oad_num);
    const range_sortie r = smallest(side, e, a->oad_num);
    a->range = static_cast<int16_t>(r.range == INT_MAX ? 0 : r.range);
    a->sortie = static_cast<int16_t>(std::min(0, r.sortie));
    pack_units(a, e);
    a->x = x;
    a->y = y;
    for (int g = 0; g < 8; ++g) a->crew[g] = 0;
    a->arrived = 0;
    all_grade3(e, a->oad_num);
    *flag = 1;
}

void af_set_ship(int side, int af_no)
{
    af* a = get_af(side, af_no);
    if (!a) return;
    oad* e = af_oad[side][af_no];
    const bool supply = side == 0 && gm_supply_rule();
    for (int i = 0; e && i < a->oad_num; ++i) {
        oad& u = e[i];
        if (u.type == -1 || u.ship == -1) continue;
        ship* sh = get_ship(side, u.ship);
        if (!sh || sh->is_free()) {
            LogPrintf("!af_set_ship: ship[%d][%d]\n", side, u.ship);
            oad_clear(&u);
            continue;
        }
        const int at = ac_loads_find(u.type, sh->ac);
        // A type missing from the ship counts as 0 ready, so the unit is cut to 0. It is not
        // cleared here and keeps its type and ship number, unlike a unit whose ship is gone.
        const int ready = at < 0 ? 0 : sh->ac[at].num[0];
        if (u.num > ready) unit_cut(u, ready);
        if (at >= 0) sh->ac[at].num[0] = static_cast<int16_t>(ready - u.num);
        // Uses u.num after the cut, so fuel is paid only for aircraft the ship could supply; the
        // ship's gas stops at 0.
        if (supply)
            if (const ac_loadout* q = equip_of(side, u))
                sh->gas = static_cast<int16_t>(std::max(0LL, sh->gas - static_cast<long long>(q->fuel) * u.num));
        ac_loads_pack(sh->ac);
    }
}

void af_land_bs(int af_no, int bs_no, int side)
{
    af* a = get_af(side, af_no);
    base* b = get_bs(bs_no);
    if (!a || !b) return;
    oad* e = af_oad[side][af_no];
    for (int i = 0; e && i < a->oad_num; ++i) {
        if (e[i].type == -1) continue;
        ac_slot_add(side, b->ac, &e[i]);
        bs_crew_add(side, &e[i], bs_no);
    }
    // The units may be freed only after the loop has handed their aircraft and crews to the base.
    // Setting oad_num to 0 at once keeps later loops from reading the freed array.
    oad_free(&af_oad[side][af_no]);
    a->oad_num = 0;
    for (int g = 0; g < 8; ++g) a->crew[g] = 0;
    a->use = 0;
    b->af_flag = 0;
}

// Returns the aircraft counts only: the group, its units and their crews stay as they were, so
// dissolving the group is left to the caller. Units whose ship is gone are passed over.
void af_land_sh(int side, int af_no)
{
    af* a = get_af(side, af_no);
    if (!a) return;
    oad* e = af_oad[side][af_no];
    for (int i = 0; e && i < a->oad_num; ++i) {
        oad& u = e[i];
        if (u.type == -1 || u.num <= 0 || u.ship == -1) continue;
        ship* sh = get_ship(side, u.ship);
        if (!sh || sh->is_free()) continue;
        ac_load* slot = ac_loads_take(u.type, sh->ac);
        if (slot) slot->num[0] = ac_count_add(slot->num[0], u.num);
    }
}

int af_new_bs(int bs_no, int side)
{
    // Checked before a group is taken, so a bad base number does not use one up.
    if (!get_bs(bs_no)) return -1;
    const int n = af_new(side);
    if (n < 0) return -1;
    // Landing the new group at once resets it: use 0, no units, and the base's af_flag lowered.
    af_land_bs(n, bs_no, side);
    return n;
}

int af_del_empty(int af_no, int side)
{
    af* a = get_af(side, af_no);
    if (!a) return 0;
    oad* e = af_oad[side][af_no];
    // Closes the holes in place and keeps the order: types 5,-1,7 become 5,7 with a count of 2.
    // kept never passes i, so no unit is overwritten before it is read. A unit of 0 aircraft with
    // a valid type still counts as kept.
    int kept = 0;
    for (int i = 0; e && i < a->oad_num; ++i)
        if (e[i].type != -1) e[kept++] = e[i];
    a->oad_num = static_cast<uint16_t>(kept);
    if (kept > 0) return 0;
    af_clear(af_no, side);
    return 1;
}

void af_calc_trans_cap(int side, int af_no)
{
    af* a = get_af(side, af_no);
    if (!a) return;
    oad* e = af_oad[side][af_no];
    empty_zero_units(e, a->oad_num);
    // Six aircraft of kind 10 and eight of kind 11 give 60 + 40 = 100. The sum is kept wide and
    // capped at INT16_MAX to fit the field.
    long long cap = 0;
    for (int i = 0; e && i < a->oad_num; ++i) {
        const actype* t = type_of(side, e[i].type);
        if (!t) continue;
        if (t->kind() == 10) cap += 10LL * e[i].num;
        if (t->kind() == 11) cap += 5LL * e[i].num;
    }
    a->pilot_cap = static_cast<int16_t>(std::min<long long>(cap, INT16_MAX));
}

int ac_loads_add_oad(int side, ac_load* array, int count, oad* units)
{
    return add_units(side, array, count, units, false, -1);
}
int ac_loads_add_oad_sh(int side, ac_load* array, int count, oad* units, int ship)
{
    return add_units(side, array, count, units, true, ship);
}
int ac_loads_from_oad(int side, ac_load* array, int count, oad* units)
{
    clear_array(array);
    return add_units(side, array, count, units, false, -1);
}
int ac_loads_from_oad_sh(int side, ac_load* array, int count, oad* units, int ship)
{
    clear_array(array);
    return add_units(side, array, count, units, true, ship);
}
// Hands over the live units of the group, so a unit that finds no entry is emptied in the group as
// well.
int ac_loads_from_af(ac_load* array, int af_no, int side)
{
    const af* a = get_af(side, af_no);
    if (!a) return 0;
    return ac_loads_from_oad(side, array, a->oad_num, af_oad[side][af_no]);
}
int ac_loads_from_af_sh(ac_load* array, int af_no, int ship, int side)
{
    const af* a = get_af(side, af_no);
    if (!a) return 0;
    return ac_loads_from_oad_sh(side, array, a->oad_num, af_oad[side][af_no], ship);
}
