/*
 * Ends the flight of an air formation: its aircraft join the home base's parked list, go aboard
 * ships or are booked as losses. af_land packs the unit list, chooses the route by the kind of
 * home and clears the record last, so whatever reads the units has to run before that. Both ship
 * landings share one loop that subtracts aircraft from the units as it stows them. The player's
 * landings on ships go to a window, or to a callback set in its place.
 */
#include "turn/af_land.h"

#include <algorithm>

#include "command/af_shland.h"

#include "data/ac_loads.h"
#include "data/accessors.h"
#include "data/air_group.h"
#include "data/d_alloc.h"
#include "data/shiplist.h"
#include "engine/dlog.h"
#include "map/warstat.h"
#include "turn/turn.h"
#include "ui/msgbox.h"
#include "data/sighting.h"
#include "ai/ai_acsupply.h"

namespace {

oad* units_of(int side, int af_no) { return af_oad[side][af_no]; }

shland_answer_fn g_shland_answer = nullptr;

// The player's carrier landing window over the fleet (kind 1 task force, 2 submarine fleet).
void ship_landing(int side, int af_no, int kind, int fleet)
{
    if (g_shland_answer) g_shland_answer(side, af_no, kind, fleet);
    else af_shland_open(side, af_no, kind, fleet);
}

// Units onto the ships named in them; in_fleet tells whether a ship may take them.
template <typename InFleet>
int land_on_ships(int side, int af_no, InFleet in_fleet)
{
    // Each unit is tried once, against the one ship it names, and is reduced in place, so what is
    // still listed afterwards found no room or no fit ship.
    af* a = get_af(side, af_no);
    if (!a) return 0;
    oad* e = units_of(side, af_no);
    for (int i = 0; e && i < a->oad_num; ++i) {
        oad& u = e[i];
        if (u.type == -1 || u.ship == -1) continue;
        if (u.num <= 0) {
            oad_clear(&u);
            continue;
        }
        ship* sh = get_ship(side, u.ship);
        if (!sh || sh->is_free() || !in_fleet(u.ship)) continue;
        if (sh->state() >= SS_MEDIUM) continue;
        // Worked out anew for each unit, since an earlier one may have landed on the same ship.
        // With room for 20 and 15 aboard, free is 5: a unit of 8 lands 5 and keeps 3.
        const int free = sh_ac_cap(side, u.ship) - ac_loads_num(sh->ac);
        if (free <= 0) continue;
        ac_load* taken = ac_loads_take(u.type, sh->ac);
        if (!taken) continue;
        ac_load& slot = *taken;
        const actype* t = get_actype(side, u.type);
        const int c = 3 + (t ? t->crew_class() : 0);
        const int n = std::min(free, static_cast<int>(u.num));
        slot.num[c] = ac_count_add(slot.num[c], n);
        u.num -= n;
        // The best crews go aboard first; what stays behind keeps the rest.
        int left = n;
        // With grades 2, 1, 3, 2 (grade 0 first) and 5 landing, both of grade 3 and three of grade
        // 2 go, leaving 2, 1, 0, 0.
        for (int g = 3; g >= 0 && left > 0; --g) {
            const int take = std::min<int>(u.grade[g], left);
            u.grade[g] -= take;
            left -= take;
        }
        if (u.num <= 0) oad_clear(&u);
    }
    a->oad_num = static_cast<uint16_t>(oad_pack(a->oad_num, e));
    return a->oad_num;
}

}  // namespace

// Only reads the units and leaves them listed, so a second call would book the same aircraft
// again. It has to run before af_clear, as army, types and counts come from the record.
void af_book_loss(int side, int af_no)
{
    const af* a = get_af(side, af_no);
    if (!a) return;
    const int army = ayaf(side, af_no, "af_book_loss");
    const oad* e = units_of(side, af_no);
    for (int i = 0; e && i < a->oad_num; ++i) {
        if (e[i].type == -1 || e[i].num <= 0) continue;
        const actype* t = get_actype(side, e[i].type);
        if (!t) continue;
        loss_add_ac(army, t->kind(), e[i].num);
        if (t->role() == 0) loss_add_crew_ftr(army, 3, e[i].num);
        else loss_add_crew_bmr(army, 3, e[i].num);
    }
}

int af_land_tf(int side, int af_no)
{
    const af* a = get_af(side, af_no);
    if (!a) return 0;
    return land_on_ships(side, af_no, [](int) { return true; });
}

int af_land_sf(int side, int af_no, int sf_no)
{
    const sf* f = get_sf(side, sf_no);
    // With no such fleet nothing lands; the present unit count is returned so that non-zero still
    // means units are left.
    if (!f) return get_af(side, af_no) ? get_af(side, af_no)->oad_num : 0;
    const int16_t head = f->head;
    return land_on_ships(side, af_no, [&](int ship) { return ship_in_list(head, ship, side); });
}

// The units are first gathered by type in a scratch list. If arriving and parked types fit the
// base's list together, the units are added directly; otherwise ac_merge_bs settles what stays.
void af_land_base(int side, int af_no)
{
    af* a = get_af(side, af_no);
    if (!a) return;
    const int bs_no = a->landing_val;
    base* b = get_bs(bs_no);
    if (!b) {
        LogPrintf("!af_land_base: home base %d\n", bs_no);
        return;
    }
    oad* e = units_of(side, af_no);
    ac_loads_pack(b->ac);
    // The arrivals as one list, to count the types.
    ac_load arriving[AC_LOAD_N];
    for (ac_load& x : arriving) ac_load_clear(&x);
    for (int i = 0; e && i < a->oad_num; ++i) {
        oad copy = e[i];
        if (copy.type == -1 || copy.num <= 0 || !get_actype(side, copy.type)) continue;
        if (!ac_slot_add_oad(side, arriving, &copy)) {
            // More than 16 types arrive: the rest are counted with the types already parked.
            continue;
        }
    }
    int types = 0;
    bool many = false;
    for (const ac_load& x : arriving) types += x.type != -1;
    for (int i = 0; e && i < a->oad_num; ++i) {
        if (e[i].type == -1 || e[i].num <= 0) continue;
        // A unit missing from the scratch list either found no slot there or has a type without a
        // record; both force the merge route.
        if (ac_loads_find(e[i].type, arriving) < 0) many = true;
    }
    // A parked type counts only if none of it arrives: 5 arriving and 13 parked with 2 in common
    // make 16, which still fits; one more parked type makes 17 and needs the merge.
    for (const ac_load& p : b->ac)
        if (p.type != -1 && ac_loads_find(p.type, arriving) < 0) ++types;
    for (int i = 0; e && i < a->oad_num; ++i) bs_crew_add(side, &e[i], bs_no);
    if (types <= AC_LOAD_N && !many) {
        for (int i = 0; e && i < a->oad_num; ++i) ac_slot_add_oad(side, b->ac, &e[i]);
        for (ac_load& p : b->ac) ac_load_cut(&p, AC_LOAD_MAX);
    } else {
        // Over 16 types: what cannot be kept is given up (a unit beyond the list's 16 types
        // arrives in a second merge).
        const int mode = aybs_is_player(bs_no) ? 2 : 0;
        ac_merge_bs(arriving, b->ac, b->ac, get_bs_side(bs_no), bs_no, mode);
        if (many) {
            ac_load rest[AC_LOAD_N];
            for (ac_load& x : rest) ac_load_clear(&x);
            for (int i = 0; e && i < a->oad_num; ++i) {
                oad copy = e[i];
                // Only types absent from the first merge are gathered, so no aircraft is merged
                // twice.
                if (copy.type == -1 || copy.num <= 0 || ac_loads_find(copy.type, arriving) >= 0) continue;
                ac_slot_add_oad(side, rest, &copy);
            }
            ac_merge_bs(rest, b->ac, b->ac, get_bs_side(bs_no), bs_no, mode);
        }
    }
    if (gm_crew_rule())
        for (int g = 0; g < 4; ++g) {
            b->add_crew(0, g, a->crew[g]);
            b->add_crew(1, g, a->crew[4 + g]);
        }
}

void af_land(int side, int af_no)
{
    af* a = get_af(side, af_no);
    if (!a) return;
    // Depends only on the formation being friendly and its target number being in range, not on
    // the home kind or on aircraft being left.
    if (ayaf_isfriend(side, af_no, -1, "af_land") && a->target_bs >= 0 && a->target_bs < BS_N)
        bs_sighted_set(a->target_bs);
    a->oad_num = static_cast<uint16_t>(oad_pack(a->oad_num, units_of(side, af_no)));
    LogPrintf("af_land: af[%d][%d] %d aircraft home to %d:%d\n", side, af_no, oad_ac_num(a->oad_num, units_of(side, af_no)),
              a->ldp, a->landing_val);
    const bool player = ayaf_is_player(side, af_no, "af_land");
    switch (a->ldp) {
    case AFP_BS:
        af_land_base(side, af_no);
        break;
    case AFP_TF: {
        const tf* t = get_tf(side, a->landing_val);
        if (!t || !t->use) {
            if (log_get_verbose()) LogPrintf("!landing: 消滅艦隊[%.99s]\n", t ? t->name : "");
            if (player) {
                map_center_wait(a->x, a->y);
                msg_ok("艦隊が存在しません。航空機は全て失われます。");
            }
            af_book_loss(side, af_no);
        } else if (!player) {
            af_land_fleet(side, af_no, a->landing_val);
        } else {
            map_center_wait(a->x, a->y);
            ship_landing(side, af_no, 1, a->landing_val);
        }
        break;
    }
    case AFP_SF: {
        const sf* f = get_sf(side, a->landing_val);
        if (!f || !f->use) {
            if (player) {
                map_center_wait(a->x, a->y);
                msg_ok("艦隊が存在しません。航空機は全て失われます。");
            }
            af_book_loss(side, af_no);
        } else if (!player) {
            // A computer formation lands on its boats without the player's screen.
            af_land_sf(side, af_no, a->landing_val);
            // What the boats took is already out of the units, so only the rest is booked: of 3
            // aircraft with room for 2, one is lost.
            af_book_loss(side, af_no);
        } else {
            map_center_wait(a->x, a->y);
            ship_landing(side, af_no, 2, a->landing_val);
        }
        break;
    }
    default:
        LogPrintf("!af_land: af[%d][%d] home kind %d\n", side, af_no, a->ldp);
        break;
    }
    af_clear(af_no, side);
}

shland_answer_fn set_shland_answer(shland_answer_fn fn)
{
    const shland_answer_fn old = g_shland_answer;
    g_shland_answer = fn;
    return old;
}
