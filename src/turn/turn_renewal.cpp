/*
 * Moves the calendar and does the work that falls due once a turn. turn_renewal raises the turn
 * count and tests the endings first, and an ending returns before any other work is done.
 * Otherwise it goes on through plant growth, deliveries, the clearing of base flags, building and
 * repair, and ends with the fleets and the ships that become available. The notices shown on the
 * way pump messages, and the game data behind gm may be gone when they return, so gm is tested
 * again before it is used. calendar_step stands apart and is not called from here.
 */
#include "platform/le.h"
#include "turn/turn_renewal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "command/acplant.h"
#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/shiplist.h"
#include "data/unit_tables.h"
#include "engine/dlog.h"
#include "gmdata.h"
#include "map/tmpie.h"
#include "turn/op_query.h"
#include "turn/plants.h"
#include "turn/turn.h"
#include "ui/msgbox.h"

namespace {
// Year 19 after 1925 (1944) is the war's only leap year.
int month_days(int year, int month)
{
    switch (month) {
    case 2: return year == 19 ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    default: return 31;
    }
}
}  // namespace

void calendar_step(int n)
{
    if (!gm) return;
    gmdata_head& h = gm->h;
    // The length is that of the month being left, so it must be read before the month changes. Day
    // 30 of a 31-day month with n = 3 passes the test as 33 > 31 and becomes day 33 - 31 = 2 of
    // the next month. Only one change of month is handled in a call.
    const int len = month_days(h.year, h.month);
    if (h.day + n <= len) {
        h.day = static_cast<int8_t>(h.day + n);
        return;
    }
    h.day = static_cast<int8_t>(h.day + n - len);
    if (++h.month > 12) {
        h.month = 1;
        ++h.year;
    }
    // Months other than May and November leave the season as it was.
    if (h.month == 5) h.season = 0;
    if (h.month == 11) h.season = 1;
    // The monthly blocks: the player's and the enemy's.
    loss_clear(0);
    loss_clear(2);
}

// ---- turn renewal

namespace {

// The pointer and both range tests stand before the index, so any base number may be passed in,
// even a negative one.
bool scn_base(int b) { return gm && b >= 0 && b < gm->bd_n && b < BS_N && gm->bs[b].in_scn(-1); }

// The maximum moves only when the capacity passes it, so growth first makes up for damage:
// capacity 40 of 50 with amount 15 gives 55 of 55, but with amount 5 it gives 45 of 50.
void plant_grow(int bs_no, int amount)
{
    base* b = get_bs(bs_no);
    if (!b) {
        aybs(bs_no);
        return;
    }
    b->plant_cap = static_cast<int16_t>(b->plant_cap + amount);
    if (b->plant_cap > b->plant_max) b->plant_max = b->plant_cap;
}

// Overwrites the capacity of bases 198 to 202, whatever it was, and leaves plant_max alone. gm is
// not tested here; the caller must have done so.
void homeland_plants(const int (&cap)[5])
{
    for (int i = 0; i < 5; ++i) gm->bs[198 + i].plant_cap = static_cast<int16_t>(cap[i]);
}

// Moves the ready aircraft of one parked entry to the target base, as many as keep the target's
// entry at 4000 or less; returns the number moved.
int ac_entry_move(int side, ac_load& src, int to)
{
    const int type = src.type;
    const actype* t = get_actype(side, type);
    // Only num[0], the ready aircraft, can leave; the other counts of the entry stay at the
    // source.
    if (!t || src.num[0] <= 0) return 0;
    // An entry that already holds the type is preferred, so that one type does not spread over two
    // slots. With neither such an entry nor a free slot nothing moves.
    int slot = bs_ac_find(to, type);
    if (slot < 0) slot = bs_ac_free_slot(to);
    if (slot < 0) return 0;
    ac_load& dst = gm->bs[to].ac[slot];
    // The limit covers all counts of the target entry, not just the ready ones. With 3950 aircraft
    // there and 80 ready at the source, 50 move and 30 stay. A free slot counts as 0, whatever
    // numbers it still holds.
    int total = 0;
    if (dst.type == type)
        for (size_t i = 0; i < sizeof dst.num / sizeof dst.num[0]; ++i) total += dst.num[i];
    int n = std::min<int>(src.num[0], AC_LOAD_MAX - total);
    if (n <= 0) return 0;
    // A free slot may hold old counts, so it is cleared before it takes the new type.
    if (dst.type != type) {
        std::memset(&dst, 0, sizeof dst);
        dst.type = static_cast<int8_t>(type);
    }
    // Arrivals go into a count chosen by crew class, from index 3 up, and not into num[0]. They
    // are therefore not ready at the target, and another move in the same turn would not carry
    // them on.
    const int cls = 3 + t->crew_class();
    dst.num[cls] = static_cast<int16_t>(dst.num[cls] + n);
    src.num[0] = static_cast<int16_t>(src.num[0] - n);
    return n;
}

// Tries every entry of the source base and shows one notice for each type that really moved.
void ac_base_move(int side, int from, int to)
{
    base* src = get_bs(from);
    if (!src || !get_bs(to)) return;
    for (ac_load& e : src->ac) {
        if (e.type < 0) continue;
        const int type = e.type;
        const int n = ac_entry_move(side, e, to);
        if (n <= 0) continue;
        const acdd* d = get_acdd(side, type);
        char t[160];
        std::snprintf(t, sizeof t, "%sに%sが%d機到着しました。", gm->bs[to].get_name(), d ? d->name : "", n);
        msg_ok(t);
        // The notice pumps messages; if gm is gone afterwards, the entries being walked must not
        // be touched again.
        if (!gm) return;
    }
}

// Homeland deliveries of Japan on the west-coast map, while base 27 is Japanese.
void jap_homeland_delivery()
{
    constexpr int HUB = 27;
    if (gm->bs[HUB].army != 0) return;
    ac_base_move(0, 82, HUB);
    // The first move may have shown notices, so gm is tested both before and after the second one.
    if (gm) ac_base_move(0, 129, HUB);
    if (!gm) return;
    if (gm->h.turn % 5 == 0) {
        bs_add_goods(HUB, 4, 20000);
        bs_add_goods(HUB, 7, 1000);
        bs_add_goods(HUB, 9, 18000);
        bs_add_goods(HUB, 8, 50000);
        bs_add_goods(HUB, 5, 1000);
        char t[128];
        std::snprintf(t, sizeof t, "%sに物資が到着しました。", gm->bs[HUB].get_name());
        msg_ok(t);
        if (!gm) return;
    }
    for (int from : {141, 128, 28, 81}) {
        base& b = gm->bs[from];
        // The ship numbers are gathered into a separate vector first, because the loop takes ships
        // out of the very lists they were read from.
        const std::vector<int> ships = chain_ships(0, b.shlist, BS_SHLIST_N);
        for (int s : ships) {
            const ship* sh = get_ship(0, s);
            if (!sh || sh->state() != SS_NORMAL) continue;
            // Finds which of the base's lists holds the ship, since the removal needs the address
            // of that list's head. The ship leaves its old list before bs_ins puts it into the new
            // base.
            for (int h = 0; h < BS_SHLIST_N; ++h)
                if (ship_in_list(b.shlist[h], s, 0)) {
                    ship_list_del(&b.shlist[h], s, 0);
                    break;
                }
            bs_ins(HUB, s, 0);
            char t[160];
            std::snprintf(t, sizeof t, "%sに %s が配備されました。", gm->bs[HUB].get_name(), sh->name);
            msg_ok(t);
            if (!gm) return;
        }
        // The ship count is brought up to date once per source base, after its moves; the
        // receiving base follows after the last source.
        b.set_ship_num();
    }
    gm->bs[HUB].set_ship_num();
}

}  // namespace

// The United States' makers off the map send their aircraft to base 143.
void wam_acplant_move()
{
    if (!gm) return;
    constexpr int HUB = 143;
    for (int m = 2; m <= 5; ++m) {
        const int from = gm->ac_pnt[m].bs;
        const base* b = get_bs(from);
        // A maker whose base is on the map keeps its aircraft there.
        if (!b || b->in_scn(-1)) continue;
        const base& to = gm->bs[HUB];
        if (!to.in_scn(-1)) {
            LogPrintf("!wam_acplant_move: %s -> %s UnusedMap!\n", b->name, to.name);
            continue;
        }
        // The receiving base must belong to the same country as the maker's base; otherwise the
        // aircraft wait at the maker.
        if (army2country(to.army) != army2country(b->army)) continue;
        ac_base_move(1, from, HUB);
        if (!gm) return;
    }
}

void plant_repair()
{
    if (!gm) return;
    const bool supply = gm_supply_rule();
    for (int i = 0; i < BS_N; ++i) {
        if (!scn_base(i)) continue;
        base& b = gm->bs[i];
        // Plant kinds 0, 5 and 7 are not repaired, and neither is a plant already at or above its
        // maximum.
        if (b.plant == 0 || b.plant == 5 || b.plant == 7 || b.plant_cap >= b.plant_max) continue;
        const int gap = b.plant_max - b.plant_cap;
        // These bases repair without using steel and without any notice; with no construction
        // units the sum simply adds 0.
        if (b.is_com()) {
            b.plant_cap = static_cast<int16_t>(b.plant_cap + std::min<int>(b.constr, gap));
            continue;
        }
        char t[256];
        if (b.constr == 0) {
            std::snprintf(t, sizeof t, "%sには設営部隊が存在しないので工場の修復ができません。", b.get_name());
            msg_ok(t);
            if (!gm) return;
            continue;
        }
        if (supply && b.goods[5] < 100) {
            std::snprintf(t, sizeof t,
                          "%sには鉄が不足しているため工場の修復ができません。（能力１につき１００ｔの鉄が必要です）",
                          b.get_name());
            msg_ok(t);
            if (!gm) return;
            continue;
        }
        // The repair is the least of units, gap and, under the supply rule, what the steel pays
        // for. With 30 units, a gap of 50 and 2550 steel, n is 25 and 50 steel is left.
        int n = std::min<int>(b.constr, gap);
        if (supply) {
            n = std::min<int>(n, b.goods[5] / 100);
            b.goods[5] -= 100 * n;
        }
        b.plant_cap = static_cast<int16_t>(b.plant_cap + n);
    }
}

int turn_renewal()
{
    if (!gm) return 0;
    gmdata_head& h = gm->h;
    // The count goes up first, so every test and every interval below works with the new turn.
    ++h.turn;
    tmpie_refresh();
    // The order of the tests sets which ending wins when several hold at once: key bases, then the
    // most important base, then the turn limit.
    if (h.enemy_k1_bs >= h.enemy_k1_lim) {
        LogPrintf("!turn_renewal: 重要根拠地占領 %d >= %d\n", h.enemy_k1_bs, h.enemy_k1_lim);
        turn_stop_req = 1;
        return 4;
    }
    // A negative number means that the scenario has no such base.
    if (h.key_bs >= 0) {
        const base* k = get_bs(h.key_bs);
        if (!k) {
            aybs(h.key_bs);
        } else if (!k->is_same_country(-1)) {
            LogPrintf("!turn_renewal: 最重要根拠地占領 %s\n", k->name);
            turn_stop_req = 1;
            return 5;
        }
    }
    // The turn equal to the limit is still played: with a limit of 60, turn 60 goes on and turn 61
    // ends the game.
    if (h.turn > h.turn_limit) {
        LogPrintf("!turn_renewal: ターン消化 %d %d %d %d\n", h.turn_limit, h.turn, h.friend_bs, h.limit_bs);
        turn_stop_req = 1;
        return h.friend_bs < h.limit_bs ? 2 : 1;
    }
    const int turn = h.turn;
    const int grow = h.option[3];
    const bool even = turn % 2 == 0;
    // Even and odd turns feed different bases, so each one grows every second turn.
    if (h.side == 0) {
        plant_grow(even ? 129 : 82, grow);
    } else {
        plant_grow(even ? 162 : 151, grow);
        plant_grow(even ? 32 : 134, grow);
    }
    if (h.scn_mode != 2) {
        if (turn == 180) homeland_plants({300, 100, 10, 20, 200});
        if (turn == 360) homeland_plants({430, 200, 40, 40, 200});
    }
    // Every tenth turn the plant screen opens, but only if one of the two remainders is above 0.
    // gm is tested again after it.
    if (turn % 10 == 0) {
        const int side = h.side == 1 ? 1 : 0;
        if (get_acplant_rest(side, 0) > 0 || get_acplant_rest(side, 1) > 0) acplant_open(200, side);
        if (!gm) return 0;
    }
    if (h.scn_mode == 2) {
        const int army = is_player_army(0) ? 0 : 8;
        if (army == 0) jap_homeland_delivery();
        else if (is_player_army(8)) wam_acplant_move();
        if (!gm) return 0;
    }
    for (int i = 0; i < BS_N; ++i) {
        if (!scn_base(i)) continue;
        base& b = gm->bs[i];
        b.af_flag = b.raid_flag = b.cu_flag = 0;
    }
    for (int i = 0; i < BS_N; ++i) {
        if (!scn_base(i)) continue;
        base& b = gm->bs[i];
        // The sums are made in int and limited before the cast, so a fort of 250 with 10 units
        // stops at 255 instead of wrapping round. The airfield gains 10 per unit up to flat: 480
        // with 3 units and flat 500 gives 500.
        b.fort = static_cast<uint8_t>(std::min(255, b.fort + b.constr));
        b.airfield = static_cast<int16_t>(std::min<int>(b.flat, b.airfield + 10 * b.constr));
    }
    plant_repair();
    if (!gm) return 0;
    // Both sides' whole arrays are cleared, whether or not an entry is in use.
    for (int s = 0; s < 2; ++s) {
        for (tf& t : tf_data[s]) {
            t.af_flag = t.raid_flag = t.flag3 = 0;
            std::memset(t.tf_contact, 0, sizeof t.tf_contact);
            std::memset(t.sf_contact, 0, sizeof t.sf_contact);
        }
        for (sf& f : sf_data[s]) f.af_flag = 0;
        for (cu& c : cu_data[s]) c.set_done(false);
    }
    for (int s = 0; s < 2; ++s) {
        // Side 0 gets its new ships here only when option[0] is 1; side 1 has no such condition.
        if (s == 0 && h.option[0] != 1) continue;
        for (int n = 0; n < SHIP_MERCHANT_0; ++n) {
            ship& sh = ship_data[s][n];
            if (sh.is_free() || sh.state() != SS_UNSET) continue;
            int first;
            // Submarines and other ships have separate class tables, but both give the first turn
            // on which the class may appear.
            if (sh.kind() == SK_SUB) {
                const submclas* c = get_submclas(s, sh.clas_no());
                if (!c) continue;
                first = c->first_turn;
            } else {
                const shipclas* c = get_shipclas(s, sh.clas_no());
                if (!c) continue;
                first = c->first_turn;
            }
            // A ship whose first turn is 40 is passed over on turn 39 and taken on turn 40 or the
            // next pass after it. Its state then leaves SS_UNSET, so later passes skip it.
            if (turn < first) continue;
            sh.set_state(SS_PLAN);
            sh.set_belong(SB_TF);
            sh.set_build_mark(1);
        }
    }
    return 0;
}
