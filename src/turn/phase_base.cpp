/*
 * Brings scout formations home, repairs aircraft and sends the formations out again, for bases and
 * task forces. The state of a scout slot steers the flow: 1 is a formation that is out, 0 one held
 * back by weather, -1 a dissolved slot. Landing puts aircraft back into the parked entries but
 * leaves the state at 1, and the take-off functions then charge aircraft and fuel afresh from
 * those entries. The landings must therefore come before the take-offs, with repair between them
 * so that repaired aircraft can fill the formations. Both halves may dissolve a slot, which frees
 * its unit list.
 */
#include "turn/phase_base.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "data/ac_loads.h"
#include "data/accessors.h"
#include "data/air_group.h"
#include "data/d_alloc.h"
#include "data/shiplist.h"
#include "engine/dlog.h"
#include "turn/op_query.h"
#include "ui/msgbox.h"

namespace {

constexpr int k_goods_gas = 9;
constexpr int k_points_per_maint = 2000;
// Share (per cent) of the repaired aircraft of counts 1-6 that become ready at once.
constexpr int k_repair_pct[7] = {0, 100, 81, 62, 50, 37, 25};

// A negative type marks an empty entry and gives null, so callers need one null test for empty and
// unknown types alike.
const actype* type_of(int side, int type) { return type < 0 ? nullptr : get_actype(side, type); }

// Fuel for one aircraft with the unit's loadout; callers multiply it by the number of aircraft. An
// unknown type or a loadout outside the table adds no fuel charge.
int unit_gas(int side, const oad& u)
{
    const actype* t = type_of(side, u.type);
    if (!t || u.equip_val < 0 || u.equip_val >= AC_LOADOUT_N) return 0;
    return t->load[u.equip_val].fuel;
}

// The empty string gives the %s in the messages something to print when the type is empty or
// unknown.
const char* type_name(int side, int type)
{
    const actype* t = type_of(side, type);
    return t ? t->name : "";
}

// Repair points per phase of a warship class (i16 at byte 8); 0 outside the table.
int class_repair_points(int side, int clas)
{
    const shipclas* c = get_shipclas(side, clas);
    if (!c) return 0;
    // Low byte first: bytes 0x2C and 0x01 give 300. The cast keeps the sign, and repair_passes
    // does nothing with a value of 0 or less.
    return static_cast<int16_t>(c->b8[0] | (c->b8[1] << 8));
}

// Repairs with the points, pass after pass, until a pass repairs nothing.
void repair_passes(int side, int points, ac_load* list)
{
    while (points > 0) {
        const int left = ac_repair(side, points, list);
        // A pass either makes an aircraft ready or moves it down a single count, so several passes
        // may be needed. Each repair costs at least one point, so an unchanged total means that
        // nothing is left to repair or that the points no longer pay for one aircraft.
        if (left == points) break;
        points = left;
    }
}

// The needed flying skill, 4 when nothing may fly.
int needed_skill(int code)
{
    const int s = get_weather_skill(code);
    // 4 lies above the level 3 that an empty list reports, so the take-off tests hold back even
    // such a slot.
    return s < 0 ? 4 : s;
}

// Ends a slot. The units are cleared while their list still exists, then the list is freed through
// the table's own pointer. Nothing is given back here, so the caller must first return whatever
// aircraft, fuel or crews the slot holds, and must not use its own copy of the list pointer
// afterwards.
void dissolve(srch_slot& slot, oad** live)
{
    oad* e = *live;
    for (int i = 0; e && i < slot.oad_num; ++i) oad_clear(&e[i]);
    oad_free(live);
    slot.state = -1;
    slot.oad_num = 0;
}

// Crews of a slot's units back to the base's pools.
void crews_home(int side, const srch_slot& slot, const oad* e, int bs)
{
    for (int i = 0; e && i < slot.oad_num; ++i) bs_crew_add(side, &e[i], bs);
}

// What one unit of a take-off took: given back when a later unit cannot be charged.
struct charge {
    ac_load* entry;
    int num;
    int gas;
    int grade[4];
};

}  // namespace

// Entries are served in array order, and within an entry from count 1 up to 6, so early entries
// get the points first. The cost per aircraft depends on the type, not on the count. A null list
// hands all points back.
int ac_repair(int side, int points, ac_load* list)
{
    if (!list) return points;
    for (int i = 0; i < AC_LOAD_N; ++i) {
        ac_load& e = list[i];
        const actype* t = type_of(side, e.type);
        if (!t) continue;
        const int k = t->w23;
        if (k <= 0) continue;
        for (int c = 1; c <= 6; ++c) {
            // Limited by the aircraft waiting and by what the points can pay: with 1000 points, a
            // cost of 300 and 5 aircraft, n is 3 and 100 points remain.
            const int n = std::min<int>(e.num[c], points / k);
            if (n <= 0) continue;
            // Of the n aircraft taken from count c, m become ready and the rest move down one
            // count: 10 at count 3 give 10 * 62 / 100 = 6 ready and 4 at count 2. Count 2 was
            // already handled in this pass, so those 4 wait for another one.
            const int m = c == 1 ? n : n * k_repair_pct[c] / 100;
            e.num[0] = ac_count_add(e.num[0], m);
            if (c > 1) e.num[c - 1] = ac_count_add(e.num[c - 1], n - m);
            e.num[c] = static_cast<int16_t>(e.num[c] - n);
            points -= n * k;
        }
    }
    return points;
}

void ac_repair_base(int bs_no)
{
    base* b = get_bs(bs_no);
    if (!b) {
        LogPrintf("!%s 根拠地番号%d!", "ac_repair_base()", bs_no);
        return;
    }
    // A single pass, unlike repair_passes for ships, and the points left over are dropped. A maint
    // of 3 gives 6000 points.
    ac_repair(get_bs_side(bs_no), b->maint * k_points_per_maint, b->ac);
}

// The landing is first tried on a scratch array, because adding units straight to the parked list
// could run out of type entries halfway. If everything fits, the units are added for real and
// their crews go home. Otherwise a merge settles which types stay, and slots that lost a type are
// dissolved.
void base_scout_landing(int bs_no)
{
    base* b = get_bs(bs_no);
    if (!b) return;
    const int side = get_bs_side(bs_no);
    ac_loads_pack(b->ac);
    ac_load gathered[AC_LOAD_N];
    for (ac_load& x : gathered) ac_load_clear(&x);
    bool over = false;
    for (int k = 0; k < SRCH_SLOT_N; ++k) {
        const srch_slot& s = b->srch[k];
        const oad* e = bs_srch_oad[bs_no][k];
        // A slot held back by weather was not charged at take-off, so its aircraft are still in
        // the parked entries and must not be added again.
        if (s.state != 1) continue;
        for (int i = 0; e && i < s.oad_num; ++i) {
            oad copy = e[i];
            if (copy.type == -1 || copy.num <= 0) continue;
            if (!ac_slot_add_oad(side, gathered, &copy)) over = true;
        }
    }
    // Counts the types of both lists without doubles: 8 gathered types, plus 7 of 10 parked types
    // that are not among them, make 15.
    int types = 0;
    for (const ac_load& x : gathered) types += x.type != -1;
    for (const ac_load& p : b->ac)
        if (p.type != -1 && ac_loads_find(p.type, gathered) < 0) ++types;
    if (types <= AC_LOAD_N && !over) {
        for (int k = 0; k < SRCH_SLOT_N; ++k) {
            const srch_slot& s = b->srch[k];
            const oad* e = bs_srch_oad[bs_no][k];
            if (s.state != 1) continue;
            for (int i = 0; e && i < s.oad_num; ++i) {
                ac_slot_add_oad(side, b->ac, &e[i]);
                bs_crew_add(side, &e[i], bs_no);
            }
        }
        // The limit is applied once all units are in, because several of them may have gone into
        // the same entry.
        for (ac_load& p : b->ac) ac_load_cut(&p, AC_LOAD_MAX);
        return;
    }
    const bool player = aybs_is_player(bs_no);
    if (player) {
        char text[512];
        std::snprintf(text, sizeof text,
                      "%sの索敵編隊の着陸で機種が１６機種を超えました。１６機種以下になるまで削除してください。(削除された機種が含まれる方向の索敵は中止されます。)",
                      b->name);
        msg_ok(text);
    }
    // The result goes back into the base's own array; the loop below reads from there which types
    // survived.
    ac_merge_bs(gathered, b->ac, b->ac, side, bs_no, player ? 2 : 0);
    for (int k = 0; k < SRCH_SLOT_N; ++k) {
        srch_slot& s = b->srch[k];
        oad* e = bs_srch_oad[bs_no][k];
        if (s.state != 1) continue;
        // The crews come home whether their slot flies again or not.
        crews_home(side, s, e, bs_no);
        bool lost_type = false;
        // One missing type is enough to dissolve the whole slot, since the take-off could not find
        // that type among the parked aircraft.
        for (int i = 0; e && i < s.oad_num; ++i)
            if (e[i].type != -1 && ac_loads_find(e[i].type, b->ac) < 0) lost_type = true;
        if (!lost_type) continue;
        dissolve(s, &bs_srch_oad[bs_no][k]);
        if (side == 0) {
            char text[256];
            std::snprintf(text, sizeof text, "%sの第%d索敵編隊の編成が解除されました。", b->name, k + 1);
            msg_ok(text);
        }
    }
}

// Each unit lands on its own ship, not on the fleet as a whole. A unit that cannot land completely
// gets ship -1, and that mark decides at the end whether the slot is dissolved. Units that did
// land are already in their ship's entries by then, so freeing the list does not lose them.
void tf_scout_return(int side, int tf_no)
{
    tf* t = get_tf(side, tf_no);
    if (!t || !t->use) return;
    const bool player = aytf_is_player(side, tf_no);
    char text[512];
    for (int k = 0; k < SRCH_SLOT_N; ++k) {
        srch_slot& s = t->srch[k];
        oad* e = tf_srch_oad[side][tf_no][k];
        if (s.state != 1) continue;
        for (int i = 0; e && i < s.oad_num; ++i) {
            oad& u = e[i];
            if (u.type == -1 || u.ship == -1) continue;
            ship* sh = get_ship(side, u.ship);
            const char* tn = type_name(side, u.type);
            // The null test must come first, as the other two read the record; the message below
            // allows for a null ship too.
            if (!sh || sh->is_free() || sh->state() == SS_SUNK) {
                if (player) {
                    std::snprintf(text, sizeof text,
                                  "%s の 第%d索敵編隊の %s %d機 は、所属艦 %s の沈没により着艦できません。%s %d機 は失われます。\n",
                                  t->name, k + 1, tn, u.num, sh ? sh->name : "", tn, u.num);
                    msg_ok(text);
                }
                u.ship = -1;
                continue;
            }
            // Either damage state closes the ship to landings, however much room it has.
            if (sh->state() == SS_MEDIUM || sh->state() == SS_HEAVY) {
                if (player) {
                    std::snprintf(text, sizeof text,
                                  "%s の 第%d索敵編隊の %s %d機 は、所属艦 %s の損傷により着艦できません。%s %d機 は失われます。",
                                  t->name, k + 1, tn, u.num, sh->name, tn, u.num);
                    msg_ok(text);
                }
                u.ship = -1;
                continue;
            }
            const int room = sh_ac_free(side, u.ship);
            if (room >= u.num) {
                // Room for the number of aircraft is not enough: the add can still fail when other
                // types fill the ship's entries.
                if (!ac_slot_add_oad(side, sh->ac, &u)) {
                    if (player) {
                        std::snprintf(text, sizeof text,
                                      "%s の 第%d索敵編隊の %s %d機 は、所属艦 %s の機種数制限（16機種）より着艦できません。%s %d機 は失われます。",
                                      t->name, k + 1, tn, u.num, sh->name, tn, u.num);
                        msg_ok(text);
                    }
                    u.ship = -1;
                }
                continue;
            }
            // Negative room counts as none.
            const int fit = std::max(room, 0);
            const int lost = u.num - fit;
            if (player) {
                std::snprintf(text, sizeof text,
                              "%s の 第%d索敵編隊の %s %d機 の内 %d機は、所属艦 %s の機数制限（%d/%d）より着艦できません。%s %d機 は失われます。",
                              t->name, k + 1, tn, u.num, lost, sh->name, ac_loads_num(sh->ac), sh_ac_cap(side, u.ship),
                              tn, lost);
                msg_ok(text);
                if (fit > 0) {
                    oad part = u;
                    part.num = fit;
                    ac_slot_add_oad(side, sh->ac, &part);
                }
            }
            u.ship = -1;
        }
        bool orphan = false;
        // Also catches a unit that already had ship -1 on entry, which the loop above skipped.
        for (int i = 0; e && i < s.oad_num; ++i) orphan = orphan || (e[i].type != -1 && e[i].ship == -1);
        if (!orphan) continue;
        dissolve(s, &tf_srch_oad[side][tf_no][k]);
        if (player) {
            std::snprintf(text, sizeof text, "%sの第%d索敵編隊の編成が解除されました。\n", t->name, k + 1);
            msg_ok(text);
        }
    }
}

// All or nothing: each unit is checked and charged in turn, and the first one that cannot be met
// undoes the earlier charges and dissolves the slot.
void base_scout_part_takeoff(int bs_no, int k)
{
    base* b = get_bs(bs_no);
    if (!b || k < 0 || k >= SRCH_SLOT_N) return;
    srch_slot& s = b->srch[k];
    if (s.state == -1) return;
    oad* e = bs_srch_oad[bs_no][k];
    const int side = get_bs_side(bs_no);
    // Too low a crew level keeps the slot on the ground without charging it. Its units stay
    // listed, so the next call tries again.
    if (oad_list_crew_level(&s, e) < needed_skill(get_bs_weather(bs_no))) {
        s.state = 0;
        return;
    }
    s.state = 1;
    const bool supply = gm_supply_rule(), crews = gm_crew_rule();
    std::vector<charge> taken;
    for (int i = 0; e && i < s.oad_num; ++i) {
        oad& u = e[i];
        if (u.type == -1) continue;
        const int at = ac_loads_find(u.type, b->ac);
        const int gas = unit_gas(side, u) * u.num;
        // The index is tested before the entry is read. A negative number is refused, because
        // subtracting it would add aircraft.
        bool ok = u.num >= 0 && at >= 0 && b->ac[at].num[0] >= u.num;
        if (ok && supply) ok = b->goods[k_goods_gas] >= gas;
        for (int g = 0; ok && crews && g < 4; ++g) ok = b->bcrew[g] >= u.grade[g];
        if (!ok) {
            if (aybs_is_player(bs_no)) {
                char text[512];
                std::snprintf(text, sizeof text,
                              "%sにおける第%d索敵編隊の%s[%d機]が編成できません。第%d索敵編隊の索敵を中止し編隊を解散します。",
                              b->name, k + 1, type_name(side, u.type), u.num, k + 1);
                msg_ok(text);
            }
            // What the earlier units took goes back before the slot is dissolved.
            for (const charge& c : taken) {
                // The entry pointers are still good here, since nothing in this loop packs or
                // reorders the parked array.
                c.entry->num[0] = ac_count_add(c.entry->num[0], c.num);
                if (supply) b->goods[k_goods_gas] = b->goods[k_goods_gas] + c.gas;
                if (crews)
                    for (int g = 0; g < 4; ++g) b->add_crew(1, g, c.grade[g]);
            }
            dissolve(s, &bs_srch_oad[bs_no][k]);
            return;
        }
        charge c{&b->ac[at], u.num, supply ? gas : 0, {0, 0, 0, 0}};
        // Charging at once makes the next unit face what is left: with 10 ready, two units of 6 of
        // one type fail at the second, and the first 6 are restored.
        b->ac[at].num[0] = static_cast<int16_t>(b->ac[at].num[0] - u.num);
        if (supply) b->goods[k_goods_gas] = b->goods[k_goods_gas] - gas;
        if (crews)
            for (int g = 0; g < 4; ++g) {
                c.grade[g] = u.grade[g];
                b->add_crew(1, g, -u.grade[g]);
            }
        taken.push_back(c);
    }
}

// Same scheme as for a base, but each unit draws aircraft and fuel from its own ship, so the undo
// record holds the ship as well. Crews are not charged here.
void tf_scout_part_takeoff(int side, int tf_no, int k)
{
    tf* t = get_tf(side, tf_no);
    if (!t || k < 0 || k >= SRCH_SLOT_N) return;
    srch_slot& s = t->srch[k];
    if (s.state == -1) return;
    oad* e = tf_srch_oad[side][tf_no][k];
    if (oad_list_crew_level(&s, e) < needed_skill(get_tf_weather(side, tf_no))) {
        s.state = 0;
        return;
    }
    s.state = 1;
    const bool supply = gm_supply_rule();
    struct ship_charge {
        ship* sh;
        ac_load* entry;
        int num, gas;
    };
    std::vector<ship_charge> taken;
    for (int i = 0; e && i < s.oad_num; ++i) {
        oad& u = e[i];
        if (u.type == -1) continue;
        ship* sh = u.ship == -1 ? nullptr : get_ship(side, u.ship);
        // A unit without a ship is dropped and the others may still fly, whereas a ship short of
        // aircraft or fuel dissolves the whole slot.
        if (!sh || sh->is_free()) {
            oad_clear(&u);
            continue;
        }
        const int at = ac_loads_find(u.type, sh->ac);
        const int gas = unit_gas(side, u) * u.num;
        bool ok = u.num >= 0 && at >= 0 && sh->ac[at].num[0] >= u.num;
        if (ok && supply) ok = sh->gas >= gas;
        if (!ok) {
            if (aytf_is_player(side, tf_no)) {
                char text[512];
                std::snprintf(text, sizeof text,
                              "%sにおける第%d索敵編隊の%s[%d機]が編成できません。第%d索敵編隊の索敵を中止し編隊を解散します。",
                              t->name, k + 1, type_name(side, u.type), u.num, k + 1);
                msg_ok(text);
            }
            for (const ship_charge& c : taken) {
                c.entry->num[0] = ac_count_add(c.entry->num[0], c.num);
                if (supply) c.sh->gas = static_cast<int16_t>(c.sh->gas + c.gas);
            }
            dissolve(s, &tf_srch_oad[side][tf_no][k]);
            return;
        }
        sh->ac[at].num[0] = static_cast<int16_t>(sh->ac[at].num[0] - u.num);
        if (supply) sh->gas = static_cast<int16_t>(sh->gas - gas);
        taken.push_back({sh, &sh->ac[at], u.num, supply ? gas : 0});
    }
}

void phase_base_step()
{
    if (!gm) return;
    for (int b = 0; b < BS_N; ++b)
        if (get_bs(b)->is_valid()) base_scout_landing(b);
    for (int side = 0; side < 2; ++side)
        for (int n = 0; n < TF_N; ++n)
            if (tf_data[side][n].use) tf_scout_return(side, n);
    for (int side = 0; side < 2; ++side)
        for (int n = 0; n < TF_N; ++n) {
            tf* t = &tf_data[side][n];
            if (!t->use) continue;
            t->af_flag = 0;
            // Clearing this lets ac_raid_detect report the task force again.
            t->raid_flag = 0;
            for (int sh_no : chain_ships(side, t->div, TF_DIV_N)) {
                ship* sh = get_ship(side, sh_no);
                const int kind = sh->kind();
                if (kind != SK_CV && kind != SK_WS && kind != SK_AUX) continue;
                repair_passes(side, class_repair_points(side, sh->clas_no()), sh->ac);
            }
        }
    for (int n = 0; n < SF_N; ++n) {
        sf* f = &sf_data[0][n];
        if (!f->use) continue;
        f->af_flag = 0;
        for (int sh_no : chain_ships(0, &f->head, 1)) {
            ship* sh = get_ship(0, sh_no);
            // A boat takes the points of the warship class bearing its class number.
            repair_passes(0, class_repair_points(0, sh->clas_no()), sh->ac);
        }
    }
    for (int b = 0; b < BS_N; ++b) {
        base* r = get_bs(b);
        if (!r->is_valid()) continue;
        r->af_flag = 0;
        r->raid_flag = 0;
        ac_repair_base(b);
    }
    // Comes last so that landed and repaired aircraft are available; slots held back by weather
    // are tried again as well.
    for (int b = 0; b < BS_N; ++b)
        if (get_bs(b)->is_valid())
            for (int k = 0; k < SRCH_SLOT_N; ++k) base_scout_part_takeoff(b, k);
    for (int side = 0; side < 2; ++side)
        for (int n = 0; n < TF_N; ++n)
            if (tf_data[side][n].use)
                for (int k = 0; k < SRCH_SLOT_N; ++k) tf_scout_part_takeoff(side, n, k);
}
