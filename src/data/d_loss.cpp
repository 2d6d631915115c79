/*
 * Books lost ships, aircraft, crews and troops against the army that bears them, and repairs the
 * fleets and bases that held them. A sinking at sea or in port goes through book_sinking, which
 * marks the ship sunk; after that the ship lists are renumbered, the flagship is dropped and the
 * fleet is recounted, which clears it if no ship is left. Attack orders charge what they consumed
 * to their source base or task force. bs_occupy ties these together when a base falls, and depends
 * on the former owner being read before the base changes hands.
 */
#include "data/d_loss.h"

#include <algorithm>
#include <climits>

#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/scout_slots.h"
#include "data/rnd.h"
#include "data/sh_fuel.h"
#include "data/shiplist.h"
#include "engine/dlog.h"
#include "map/warstat.h"
#include "ui/na_msg.h"

namespace {

// Loss category for submarines, used directly because book_sinking does not look up their class.
constexpr int k_type_sub = 13;
constexpr int k_type_transport = 11;
// Goods kinds as bs_add_goods numbers them; these index base::goods.
constexpr int k_food = 4, k_ammo = 7, k_hoil = 8, k_gas = 9;
// Troop kinds, held in byte-wide stocks of their own.
constexpr int k_combat = 10, k_works = 11, k_maint = 12;
constexpr int k_goods_max = 999999;
// Port size that bs_occupy uses when anchorage holds 65535.
constexpr int k_unlimited_port = 65000;

int ac_sum(const ac_load& a)
{
    int sum = 0;
    for (int16_t v : a.num) sum += v;
    return sum;
}

// Role 0 goes to the fighter crew losses, every other role to the bomber crew losses.
void book_crew(int army, int side, int type, int grade, int amount)
{
    const actype* t = get_actype(side, type);
    if (!t || amount == 0) return;
    if (t->role() == 0) loss_add_crew_ftr(army, grade, amount);
    else loss_add_crew_bmr(army, grade, amount);
}

// Kinds other than the three troop kinds are ignored, so book_sinking can pass a cargo kind
// without checking it first.
void book_unit(int army, int kind, int amount)
{
    if (amount <= 0) return;
    if (kind == k_combat) loss_add_combat_unit(army, amount);
    else if (kind == k_works) loss_add_works_unit(army, amount);
    else if (kind == k_maint) loss_add_maint_unit(army, amount);
}

// Steps 1-3 of every sinking: the ship, a transport's troops, the aircraft aboard and as many
// of the best crews are lost; the ship is marked sunk.
void book_sinking(int army, int side, ship* sh)
{
    if (sh->kind() == SK_SUB) {
        loss_add_ship(army, k_type_sub, 1);
    } else if (const shipclas* k = get_shipclas(side, sh->clas_no())) {
        loss_add_ship(army, k->type(), 1);
        // Only cargo0 is booked, and only when it holds troops; a load of goods falls through
        // book_unit.
        if (k->type() == k_type_transport) book_unit(army, sh->cargo0_kind(), sh->cargo0);
    }
    for (const ac_load& a : sh->ac) {
        if (a.type == -1) continue;
        const actype* t = get_actype(side, a.type);
        if (!t) continue;
        // Each aircraft costs one crew of grade 3: 18 aboard means 18 aircraft and 18 grade 3
        // crews lost.
        const int n = ac_sum(a);
        loss_add_ac(army, t->kind(), n);
        book_crew(army, side, a.type, 3, n);
    }
    // The callers test for this state before booking, which keeps a ship from being booked twice.
    sh->set_state(SS_SUNK);
}

void tf_recount(int tf_no, int side)
{
    tf* t = get_tf(side, tf_no);
    // The count comes first, since an empty fleet is cleared at once and needs no range, speed or
    // aircraft figures. The caller must have made sure that the fleet exists.
    t->sh_num = static_cast<int16_t>(tf_ship_num(side, tf_no, -1));
    if (t->sh_num == 0) {
        tf_clear(tf_no, side);
        return;
    }
    tf_calc_range(tf_no, side);
    tf_calc_speed(tf_no, side);
    tf_set_ac_num(side, tf_no);
}

void sf_recount(int sf_no, int side)
{
    sf* f = get_sf(side, sf_no);
    // Submarine fleets have one chain from head instead of divisions; otherwise this works like
    // tf_recount.
    f->sh_num = static_cast<int16_t>(ship_list_num(f->head, side));
    if (f->sh_num == 0) {
        sf_clear(sf_no, side);
        return;
    }
    sf_calc_range(sf_no, side);
    sf_calc_speed(sf_no, side);
    sf_set_ac_num(side, sf_no);
}

// With the supply rule off a ship without a home gets its class's full-tank range again.
void refill_range(int side, int n)
{
    ship* sh = get_ship(side, n);
    const sh_fuel f = sh_fuel_of(side, sh);
    // If the fuel data is not ok, the ship keeps the range it has.
    if (f.ok) sh_set_range(sh, f.full_range);
}

// A sunk flagship names none: the fleet's next flagship is chosen afresh.
template <typename Fleet>
void drop_flagship(Fleet* f, int ship)
{
    if (f->flagship == ship) f->flagship = -1;
}

// dispose_btm2 with the army that bears the loss given.
void dispose_as(int bs_no, int n, int side, int army)
{
    base* b = get_bs(bs_no);
    ship* sh = get_ship(side, n);
    if (!b || !sh || sh->is_free()) {
        LogPrintf("!dispose_btm2: bs %d side %d ship %d NULL!\n", bs_no, side, n);
        return;
    }
    if (sh->state() == SS_SUNK) return;  // lost already: booked once
    // Must precede the list work below, so that the lists are renumbered with the ship already
    // marked sunk.
    book_sinking(army, side, sh);
    const int kind = sh->kind();
    if (kind > SK_AUX) {
        LogPrintf("%s(%d) : dispose_btm2() : [%s]Ship Type is Unknoun!!\n    ship_val[%d] ship_type[%d] side[%d]\n",
                  __FILE_NAME__, __LINE__, sh->name, n, kind, side);
        return;
    }
    --b->sh_num;
    list_renum(side, &b->shlist[bs_list_of_kind(kind)]);
    // Undoes the count that alloc_merchant added.
    if (kind == SK_MC && gm) --gm->mc_no[side][1];
    const int bel = sh->belong();
    const int val = sh->bel_val;
    // Both kinds of membership index the same task force table through bel_val.
    if (bel == SB_TF || bel == SB_TR) {
        if (val >= TF_N) {
            LogPrintf("!dispose_btm2: [%s] belong %d bel_val %d!\n", sh->name, bel, val);
            return;
        }
        tf* t = get_tf(side, val);
        // The fleet is touched only if this base is its home port. bs_occupy relies on this and
        // sinks the ships in port before any fleet loses its home.
        if (!t->use || t->port != bs_no) return;
        // The division has to be found while the ship is still in its chain.
        const int d = tf_find_div(side, val, n);
        if (d < 0) {
            LogPrintf("!dispose_btm2: [%s] not found in [%s]!\n", sh->name, t->name);
            return;
        }
        drop_flagship(t, n);
        list_renum(side, &t->div[d]);
        tf_recount(val, side);
    } else if (bel == SB_SF) {
        if (val >= SF_N) {
            LogPrintf("!dispose_btm2: [%s] belong %d bel_val %d!\n", sh->name, bel, val);
            return;
        }
        sf* f = get_sf(side, val);
        if (!f->use || f->port != bs_no) return;
        if (!ship_in_list(f->head, n, side)) {
            LogPrintf("!dispose_btm2: [%s] not found in [%s]!\n", sh->name, f->name);
            return;
        }
        drop_flagship(f, n);
        list_renum(side, &f->head);
        sf_recount(val, side);
    }
}

// Takes up to amount of a kind from the merchant cargo of the task force, division by division,
// ship by ship; returns what was taken.
int tf_take_cargo(int tf_no, int side, int kind, int amount)
{
    tf* t = get_tf(side, tf_no);
    if (!t || amount <= 0) return 0;
    int taken = 0;
    for (int n : chain_ships(side, t->div, TF_DIV_N)) {
        if (taken >= amount) break;
        ship* sh = get_ship(side, n);
        if (sh->kind() != SK_MC || sh->cargo0_kind() != kind || sh->cargo0 <= 0) continue;
        // The last ship gives only what is still wanted. With 50 asked and holds of 30 and 40, the
        // first gives 30 and the second 20, keeping 20. If the holds run out, the return value is
        // below amount.
        const int give = std::min(sh->cargo0, amount - taken);
        sh->cargo0 -= give;
        taken += give;
        // An emptied hold must not keep its old kind, or it would look like a load of zero.
        if (sh->cargo0 == 0) sh->set_cargo0_kind(CARGO_EMPTY);
    }
    return taken;
}

// Charges troops, ammunition and food to the order's source: its base's stocks, or its task
// force's merchant cargo.
void cu_charge(const cu* c, int side, int troops, int ammo, int food)
{
    // With ovf or cbf set, atk_bs holds a task force number, not a base number. Using it as a base
    // would charge an unrelated base.
    if (c->ovf() || c->cbf()) {
        tf_take_cargo(c->atk_bs(), side, k_combat, troops);
        tf_take_cargo(c->atk_bs(), side, k_ammo, ammo);
        tf_take_cargo(c->atk_bs(), side, k_food, food);
        return;
    }
    const int s = c->atk_bs();
    if (!get_bs(s)) return;
    // bs_add_goods stops at 0, so a base that is short gives what it has and the rest is dropped.
    bs_add_goods(s, k_combat, -troops);
    bs_add_goods(s, k_ammo, -ammo);
    bs_add_goods(s, k_food, -food);
}

// Multiplies in 64 bits and then cuts the fraction: 75 percent of 15 is 11.
int pct(int value, int percent) { return static_cast<int>(static_cast<long long>(value) * percent / 100); }

void sabotage(base* t)
{
    // Nothing to destroy without a plant or capacity; plant value 7 is exempt.
    if (t->plant == 0 || t->plant_cap == 0 || t->plant == 7) return;
    const int cap = t->plant_cap;
    switch (rnd(4)) {
    case 1:
        // The amount removed is rounded down, so the remainder leans upward: 5 becomes 3 here and
        // 2 in the next case. A capacity of 1 survives both.
        t->plant_cap = static_cast<int16_t>(cap - cap / 2);
        na_msg(36, "守備隊の破壊工作により工場能力が５０％低下！");
        break;
    case 2:
        t->plant_cap = static_cast<int16_t>(cap - cap * 3 / 4);
        na_msg(36, "守備隊の破壊工作により工場能力が７５％低下！");
        break;
    case 3:
        t->plant_cap = 0;
        na_msg(37, "守備隊の破壊工作により工場壊滅！！");
        break;
    default: break;
    }
}

// Parked aircraft, crew pools and scout formations of the captured base are lost to its former army.
void lose_air(int bs_no, base* t, int army, int side)
{
    for (ac_load& a : t->ac) {
        // Crews are not booked with parked aircraft, because the base's crews are counted in the
        // pools below.
        if (a.type != -1) {
            if (const actype* k = get_actype(side, a.type)) loss_add_ac(army, k->kind(), ac_sum(a));
        }
        a = ac_load{};
        // -1 marks an empty slot, which is what the aircraft loops test for.
        a.type = -1;
    }
    for (int g = 0; g < 4; ++g) {
        if (t->fcrew[g] > 0) loss_add_crew_ftr(army, g, t->fcrew[g]);
        if (t->bcrew[g] > 0) loss_add_crew_bmr(army, g, t->bcrew[g]);
        t->fcrew[g] = 0;
        t->bcrew[g] = 0;
    }
    for (int k = 0; k < SRCH_SLOT_N; ++k) {
        const oad* e = bs_srch_oad[bs_no][k];
        // The record says whether the slot is in use and how many units it has, while the units
        // themselves are in the live array; both are needed.
        if (t->srch[k].state == -1 || !e) continue;
        for (int i = 0; i < t->srch[k].oad_num; ++i) {
            if (e[i].type < 0) continue;
            const actype* ty = get_actype(side, e[i].type);
            if (!ty) continue;
            loss_add_ac(army, ty->kind(), e[i].num);
            // Scout units carry their own crews by grade, outside the base pools, so they are
            // booked here.
            for (int l = 0; l < 4; ++l) book_crew(army, side, e[i].type, l, e[i].grade[l]);
        }
    }
    // Comes last because the loop above still reads the slots and their unit arrays.
    scout_clear(side, 0, bs_no);
}

}  // namespace

void tf_ship_sunk(int tf_no, int n, int side)
{
    tf* t = get_tf(side, tf_no);
    ship* sh = get_ship(side, n);
    if (!t || !sh || !t->use) return;
    const int d = tf_find_div(side, tf_no, n);
    // A ship that is missing or already sunk is logged and changes nothing, so a repeated call
    // does no harm to the totals.
    if (d < 0 || sh->state() == SS_SUNK) {
        LogPrintf("!tf_ship_sunk: [%s] not found in [%s]!\n", sh->name, t->name);
        return;
    }
    // The army is asked for now because tf_recount may clear the fleet.
    book_sinking(aytf(side, tf_no), side, sh);
    drop_flagship(t, n);
    list_renum(side, &t->div[d]);
    tf_recount(tf_no, side);
}

void sf_ship_sunk(int sf_no, int n, int side)
{
    sf* f = get_sf(side, sf_no);
    ship* sh = get_ship(side, n);
    if (!f || !sh || !f->use) return;
    if (!ship_in_list(f->head, n, side) || sh->state() == SS_SUNK) {
        LogPrintf("!sf_ship_sunk: [%s] not found in [%s]!\n", sh->name, f->name);
        return;
    }
    // As with task forces, the army is looked up before sf_recount can clear the fleet.
    book_sinking(aysf(side, sf_no), side, sh);
    drop_flagship(f, n);
    list_renum(side, &f->head);
    sf_recount(sf_no, side);
}

// Uses the army that holds the base at the time of the call. bs_occupy calls dispose_as itself
// because the base has changed hands by then.
void dispose_btm2(int bs_no, int n, int side) { dispose_as(bs_no, n, side, aybs(bs_no)); }

void tf_lose_home(int tf_no, int side)
{
    tf* t = get_tf(side, tf_no);
    if (!t) return;
    t->port = -1;
    t->target_bs = 255;
    // Done ahead of tf_calc_range, so the fleet's range is worked out after its ships have been
    // refilled.
    if (!gm_supply_rule())
        for (int n : chain_ships(side, t->div, TF_DIV_N)) refill_range(side, n);
    t->sh_num = static_cast<int16_t>(tf_ship_num(side, tf_no, -1));
    tf_calc_range(tf_no, side);
    tf_calc_speed(tf_no, side);
    tf_set_ac_num(side, tf_no);
}

void sf_lose_home(int sf_no, int side)
{
    sf* f = get_sf(side, sf_no);
    if (!f) return;
    f->port = -1;
    f->target_bs = 255;
    if (!gm_supply_rule())
        for (int n : chain_ships(side, &f->head, 1)) refill_range(side, n);
    f->sh_num = static_cast<int16_t>(ship_list_num(f->head, side));
    sf_calc_range(sf_no, side);
    sf_calc_speed(sf_no, side);
    sf_set_ac_num(side, sf_no);
}

// Books aircraft only, no crews, against the army now holding the base. A null list books nothing.
void acdel_addloss(int side, int bs_no, const ac_load* list, int n)
{
    if (!get_bs(bs_no)) {
        LogPrintf("!acdel_addloss: bid %d NULL!\n", bs_no);
        return;
    }
    const int army = aybs(bs_no);
    for (int i = 0; list && i < n; ++i) {
        if (list[i].type == -1) continue;
        const int sum = ac_sum(list[i]);
        const actype* t = get_actype(side, list[i].type);
        if (sum != 0 && t) loss_add_ac(army, t->kind(), sum);
    }
}

void acdel_bsgoods(int side, int bs_no, const ac_load* list, int n)
{
    base* b = get_bs(bs_no);
    if (!b) {
        LogPrintf("!acdel_bsgoods: bid %d NULL!\n", bs_no);
        return;
    }
    for (int i = 0; list && i < n; ++i) {
        if (list[i].type == -1) continue;
        const int sum = ac_sum(list[i]);
        const actype* t = get_actype(side, list[i].type);
        if (sum == 0 || !t) continue;
        LogPrintf("acdel_bsgoods: %d %s  %d %d %d %d %d %d %d  %d\n", i, t->name, list[i].num[0], list[i].num[1],
                  list[i].num[2], list[i].num[3], list[i].num[4], list[i].num[5], list[i].num[6], sum);
        // The scrapped aircraft are logged under either rule, but material is returned only while
        // the supply rule is on.
        if (!gm_supply_rule()) continue;
        // Bytes 25 and 26 of the type: steel and aluminium per aircraft.
        b->add_mat(6, sum * static_cast<uint8_t>(t->b26));
        b->add_mat(5, sum * static_cast<uint8_t>(t->b25));
    }
}

void cu_use_goods(int cu_no, int side)
{
    const cu* c = get_cu(side, cu_no);
    if (!c) return;
    // Charges the difference between the starting and the remaining force: 100 troops sent and 60
    // left costs 40. The floor at 0 matters because a negative charge would add goods to the
    // source base. Food is not charged here.
    cu_charge(c, side, std::max(0, c->troops0 - c->troops), std::max(0, c->ammo0 - c->ammo), 0);
}

void cu_lose_goods(int cu_no, int side)
{
    const cu* c = get_cu(side, cu_no);
    if (!c) return;
    // Charges the full starting troops and ammunition, whatever is left, plus the food on the
    // order.
    cu_charge(c, side, c->troops0, c->ammo0, c->food);
}

void bs_occupy(int cu_no, int side)
{
    const cu* c = get_cu(side, cu_no);
    base* t = c ? get_bs(c->tgt_bs()) : nullptr;
    if (!t) {
        LogPrintf("!bs_occupy: side %d cu %d NULL!\n", side, cu_no);
        return;
    }
    const int t_no = c->tgt_bs();
    // The former army and side are kept from here on, because the losses booked after t->army
    // changes still belong to them.
    const int old_army = t->army;
    const int o_side = get_bs_side(t_no);
    int owner;
    // The attack came from a task force, so atk_bs is a fleet number and the captor is that
    // fleet's army.
    if (c->ovf() || c->cbf()) {
        const int f_no = c->atk_bs();
        if (!get_tf(side, f_no)) {
            LogPrintf("!bs_occupy: side %d tf %d NULL!\n", side, f_no);
            return;
        }
        owner = aytf(side, f_no);
        book_unit(old_army, k_works, t->constr);
        book_unit(old_army, k_maint, t->maint);
        t->constr = 0;
        t->maint = 0;
        tf_take_cargo(f_no, side, k_combat, c->troops0);
        // In an attack from a fleet, the troops always leave the holds, but ammunition and food
        // only under the supply rule.
        if (gm_supply_rule()) {
            tf_take_cargo(f_no, side, k_ammo, c->ammo0);
            tf_take_cargo(f_no, side, k_food, c->food);
        }
        // For a side not run by the player, the works and maintenance troops aboard move into the
        // base. INT_MAX asks for all of them. This follows the zeroing above, so they are not
        // mixed with the former garrison.
        if (!is_player_side(side)) {
            bs_add_goods(t_no, k_works, tf_take_cargo(f_no, side, k_works, INT_MAX));
            bs_add_goods(t_no, k_maint, tf_take_cargo(f_no, side, k_maint, INT_MAX));
        }
    } else {
        const base* s = get_bs(c->atk_bs());
        if (!s) {
            LogPrintf("!bs_occupy: side %d bs %d NULL!\n", side, c->atk_bs());
            return;
        }
        owner = s->army;
        book_unit(old_army, k_combat, t->combat);
        book_unit(old_army, k_works, t->constr);
        book_unit(old_army, k_maint, t->maint);
        t->constr = 0;
        t->maint = 0;
        // The whole force leaves the source base, since its survivors become the garrison of the
        // captured one.
        cu_charge(c, side, c->troops0, c->ammo0, c->food);
    }

    t->army = static_cast<uint8_t>(owner);
    // Makes cu_alloc refuse this base as a source unless forced.
    t->cu_flag = 1;
    // The counters follow the change of relation; homelands are in no count.
    if (gm && t->kind != BK_AF_HOME && t->kind != BK_JP_HOME) {
        // The difference is +1 when a friend takes the base from a non-friend, -1 the other way
        // round and 0 when the relation stays the same.
        const int d = int(isfriend(owner)) - int(isfriend(old_army));
        gm->h.friend_bs = static_cast<int16_t>(gm->h.friend_bs + d);
        if (t->kind == BK_APPEAR) gm->h.friend_k2_bs = static_cast<int16_t>(gm->h.friend_k2_bs + d);
        if (t->kind == BK_KEY)
            gm->h.enemy_k1_bs =
                static_cast<int16_t>(gm->h.enemy_k1_bs + int(isenemy(owner)) - int(isenemy(old_army)));
    }

    // The ships in port are the former owner's losses, not the captor's.
    for (int l = 0; l < BS_SHLIST_N; ++l) {
        // This must run before the fleets lose their home below: dispose_as updates a fleet only
        // while its port is this base, and sunk ships would otherwise stay in its chains. old_army
        // is passed because t->army already names the captor.
        for (int n : chain_ships(o_side, &t->shlist[l], 1)) dispose_as(t_no, n, o_side, old_army);
        t->shlist[l] = -1;
    }
    t->sh_num = 0;

    // Surviving fleets lose their home only on a player's side, and the loop stops before the
    // transport fleets.
    if (is_player_side(o_side)) {
        for (int i = 0; i < TF_TRANS_0; ++i) {
            const tf* f = get_tf(o_side, i);
            if (f->use && f->port == t_no) tf_lose_home(i, o_side);
        }
        for (int i = 0; i < SF_N; ++i) {
            const sf* f = get_sf(o_side, i);
            if (f->use && f->port == t_no) sf_lose_home(i, o_side);
        }
    }

    sabotage(t);

    // The gasoline follows the airfield as it was before the capture.
    const int airfield = t->airfield;
    // The old airfield size was saved just above, because the gasoline stock still depends on it.
    t->airfield = 0;
    t->fort = 0;
    // The survivors replace the former garrison; they are not added to it.
    t->combat = c->troops;
    // Captured food is kept and the order's food added, up to the stock limit.
    t->goods[k_food] = std::min<long long>(static_cast<long long>(t->goods[k_food]) + c->food, k_goods_max);
    const int ammo_pct = 30 + rnd(70);
    // Only part of the captured ammunition survives, at least 30 percent, and the order's
    // remainder is added in full. At 50 percent, a stock of 1000 with 200 brought along gives 700.
    t->goods[k_ammo] = static_cast<int32_t>(
        std::min<long long>(static_cast<long long>(t->goods[k_ammo]) * ammo_pct / 100 + c->ammo, k_goods_max));
    const int port = t->anchorage == 65535 ? k_unlimited_port : t->anchorage;
    // Replaces the old stock with a figure drawn from port size: at 100 percent a port of 200
    // yields 200.
    t->goods[k_hoil] = pct(port, 75 + rnd(50));
    // Also replaces the old stock: at 100 percent an airfield of 40 yields 400.
    t->goods[k_gas] = pct(10 * airfield, 75 + rnd(50));

    lose_air(t_no, t, old_army, o_side);
}
