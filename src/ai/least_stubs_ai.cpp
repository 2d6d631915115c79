/*
 * Builds air groups as arrays of units and moves aircraft counts between a group and the base or
 * ships it came from. Filling only appends units; af_set_base or af_set_ship takes the aircraft
 * off the source afterwards, and nothing stops a second call from taking them twice. The array in
 * af_oad and the group's oad_num change together.
 */
#include "ai/least_stubs_ai.h"

#include <cstdlib>

#include "data/accessors.h"
#include "data/unit_arrays.h"
#include "gmdata.h"

namespace {

// realloc may move the array, so pointers to units from earlier calls go stale. If it fails, the
// old array and oad_num stay as they were.
oad* append(int side, int af_no)
{
    af* a = get_af(side, af_no);
    if (!a) return nullptr;
    oad* grown = static_cast<oad*>(std::realloc(af_oad[side][af_no], sizeof(oad) * (a->oad_num + 1u)));
    if (!grown) return nullptr;
    af_oad[side][af_no] = grown;
    oad* u = &grown[a->oad_num++];
    *u = oad{-1, -1, {0, 0, 0, 0}, 0, -1};
    return u;
}

void fill_from(int side, int af_no, const ac_load* list, int ship, int distance, int mission, int percent)
{
    for (int i = 0; i < AC_LOAD_N; ++i) {
        const int type = list[i].type;
        // Rounded down: 45 ready aircraft at 30 percent give 13, while 9 at 10 percent give 0 and
        // so no unit.
        const int n = list[i].num[0] * percent / 100;
        if (type < 0 || n <= 0) continue;
        const int eq = sel_equip_val(side, type, mission, distance);
        if (eq < 0) continue;
        oad* u = append(side, af_no);
        if (!u) return;
        u->type = static_cast<int16_t>(type);
        u->equip_val = static_cast<int16_t>(eq);
        u->grade[0] = n;
        u->num = n;
        u->ship = static_cast<int16_t>(ship);
    }
}

// Ready aircraft of the type in a list, changed by delta.
void charge(ac_load* list, int type, int delta)
{
    // Changes the first entry of the type only; a type that is not in the list changes nothing.
    for (int i = 0; i < AC_LOAD_N; ++i)
        if (list[i].type == type) {
            list[i].num[0] = static_cast<int16_t>(list[i].num[0] + delta);
            return;
        }
}

}  // namespace

int sel_equip_val(int side, int type, int mission, int distance)
{
    const actype* t = type >= 0 && type < ACTYPE_N ? get_actype(side, type) : nullptr;
    if (!t) return -1;
    // The load-out's range must cover the whole distance passed in. For a strike over 1200 with
    // ranges of 1000 and 1500, load-out 2 fails and 3 is chosen. Mission 5 skips this test.
    auto reaches = [&](int q) { return t->load[q].range > 0 && t->load[q].range >= distance; };
    switch (mission) {
    case 0: return reaches(0) ? 0 : -1;
    case 2:
    case 3: return reaches(2) ? 2 : reaches(3) ? 3 : -1;
    case 5: return 2;
    default: return -1;
    }
}

void af_fill_auto_bs(int side, int af_no, int bs, int distance, int, int mission, int percent, int)
{
    if (const base* b = get_bs(bs)) fill_from(side, af_no, b->ac, -1, distance, mission, percent);
}

void af_fill_auto_tf(int side, int af_no, int entry, const int16_t* ships, int distance, int mission, int percent, int)
{
    if (!ships || entry < 0) return;
    if (const ship* sh = get_ship(side, ships[entry])) fill_from(side, af_no, sh->ac, ships[entry], distance, mission, percent);
}

void af_set_base(int af_no, int bs, int side)
{
    af* a = get_af(side, af_no);
    base* b = get_bs(bs);
    if (!a || !b) return;
    for (int i = 0; i < a->oad_num; ++i) charge(b->ac, af_oad[side][af_no][i].type, -af_oad[side][af_no][i].num);
    // Takes the base out of the planner's launch points while the flag is set.
    b->af_flag = 1;
    a->fdp = AFP_BS;
    a->flyng_val = static_cast<int16_t>(bs);
    a->x = b->x;
    a->y = b->y;
}

// Takes no aircraft itself; af_set_ship has to do that for the group.
void af_set_fleet(int af_no, int fleet, int side, int kind)
{
    af* a = get_af(side, af_no);
    tf* t = get_tf(side, fleet);
    if (!a || !t) return;
    t->af_flag = 1;
    a->fdp = static_cast<int16_t>(kind);
    a->flyng_val = static_cast<int16_t>(fleet);
    a->x = t->x;
    a->y = t->y;
}

void af_set_ship(int side, int af_no)
{
    const af* a = get_af(side, af_no);
    for (int i = 0; a && i < a->oad_num; ++i) {
        const oad& u = af_oad[side][af_no][i];
        if (ship* sh = get_ship(side, u.ship)) charge(sh->ac, u.type, -u.num);
    }
}

// Reverses af_set_ship from the group's own units, so it must run before they are cleared.
void af_land_sh(int side, int af_no)
{
    const af* a = get_af(side, af_no);
    for (int i = 0; a && i < a->oad_num; ++i) {
        const oad& u = af_oad[side][af_no][i];
        if (ship* sh = get_ship(side, u.ship)) charge(sh->ac, u.type, u.num);
    }
}

int get_af_ac_num(int af_no, int cls, int side)
{
    const af* a = get_af(side, af_no);
    if (!a || cls != 2) return 0;
    int n = 0;
    for (int i = 0; i < a->oad_num; ++i) {
        const oad& u = af_oad[side][af_no][i];
        const actype* t = get_actype(side, u.type);
        // Units without a valid load-out, or with one of power 0, are left out.
        if (t && u.equip_val >= 0 && u.equip_val < AC_LOADOUT_N && t->load[u.equip_val].power > 0) n += u.num;
    }
    return n;
}

int af_land_tf(int side, int af_no)
{
    const af* a = get_af(side, af_no);
    return a ? a->oad_num : 0;
}
