/*
 * Moves ships between base lists, task force divisions and submarine fleets, and dissolves fleets
 * into a base. A ship carries its own holder fields (belong, bel_val, fldv) beside its place in a
 * list, so a move has to change both together. Moves out of a base run their checks first, then
 * draw fuel and cargo from the stocks, and relink last; moves into a base return the fuel before
 * base_holder zeroes it. tf_ins and sf_ins refresh the range, speed, aircraft figure and ship
 * count of the fleet, while bs_to_tf and bs_to_sf leave those to their caller.
 */
#include "data/d_move.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/le.h"
#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/shiplist.h"
#include "ui/msgbox.h"
#include "engine/dlog.h"
#include "gmdata.h"
#include "ui/msgbox.h"
#include "ui/na_msg.h"

namespace {

constexpr int k_goods_max = 999999;
constexpr int k_com_cv_max = 6;   // carriers a computer task force takes from a base
constexpr int k_goods_hoil = 8;
constexpr int k_goods_gas = 9;
constexpr int k_class_transport = 11;
constexpr int k_class_tanker = 12;
constexpr int k_refused = 0xFFFF;

// Submarine class fields the class record leaves unnamed: heavy-oil capacity (i32 at 6) and
// range (u16 at 12).
int32_t sub_hoil_cap(const submclas* c)
{
    // The field sits at a byte offset in a raw array, so memcpy reads it without asking for
    // alignment.
    int32_t v;
    std::memcpy(&v, c->b6, sizeof v);
    return v;
}

int sub_range(const submclas* c)
{
    uint16_t v;
    std::memcpy(&v, c->b12, sizeof v);
    return v;
}

struct fuel_class {
    // Counted in thousandths of a base stock unit: a capacity of 4500000 costs the base 4500.
    int32_t hoil_cap = 0;
    int gas_cap = 0;
    int range = 0;
};

fuel_class fuel_of(int side, const ship* sh)
{
    // An unknown class leaves all three figures at 0, so such a ship asks for no fuel and gets no
    // range.
    fuel_class f;
    if (sh->kind() == SK_SUB) {
        if (const submclas* c = get_submclas(side, sh->clas_no())) {
            f.hoil_cap = sub_hoil_cap(c);
            f.gas_cap = c->gas_cap;
            f.range = sub_range(c);
        }
    } else if (const shipclas* c = get_shipclas(side, sh->clas_no())) {
        f.hoil_cap = c->hoil_cap;
        f.gas_cap = c->gas_cap;
        f.range = c->full_range;
    }
    return f;
}

int add_capped(packed_i32* stock, long long amount)
{
    // The sum is formed in 64 bits and then clamped to 0 to 999999: a stock of 999990 plus 50 ends
    // at 999999, and 3 minus 5 gives 0.
    long long v = *stock + amount;
    if (v > k_goods_max) v = k_goods_max;
    if (v < 0) v = 0;
    *stock = static_cast<int32_t>(v);
    return static_cast<int>(v);
}

// Fills the ship from the base under the supply rule: heavy oil to the class capacity, gasoline as asked.
void take_fuel(base* b, ship* sh, const fuel_class& f, int gas)
{
    // The ship is filled to capacity even when the stock falls short, since add_capped just stops
    // at 0. bs_to_tf and bs_to_sf therefore compare the stock with the need before they call this.
    add_capped(&b->goods[k_goods_hoil], -(f.hoil_cap / 1000));
    sh->hoil = f.hoil_cap;
    // With gas -1, a capacity of 600 and 400 in stock, the ship gets 400 and the base is left with
    // 0. A shortage of gasoline shortens the fill; it does not refuse the move.
    int want = gas == -1 ? f.gas_cap : gas;
    if (want < 0) want = 0;
    const int got = want < b->goods[k_goods_gas] ? want : b->goods[k_goods_gas];
    b->goods[k_goods_gas] -= got;
    sh->gas = static_cast<int16_t>(got);
}

void empty_cargo0(ship* sh)
{
    sh->set_cargo0_kind(CARGO_EMPTY);
    sh->cargo0 = 0;
}

void empty_cargo(ship* sh)
{
    empty_cargo0(sh);
    sh->cargo1_kind = CARGO_EMPTY;
    sh->cargo1 = 0;
    sh->cargo2_kind = CARGO_EMPTY;
    sh->cargo2 = 0;
}

// A ship handed to a base: its fuel back into the stocks (when given), its holder the base.
void ship_to_base_stocks(int bs_no, base* b, ship* sh, bool fuel)
{
    if (fuel) {
        // The reverse of take_fuel: 4500900 aboard gives back 4500, the remainder below 1000 being
        // dropped.
        add_capped(&b->goods[k_goods_hoil], sh->hoil / 1000);
        add_capped(&b->goods[k_goods_gas], sh->gas);
    }
    if (sh->kind() == SK_MC) {
        const int kind = sh->cargo0_kind();
        // The range test keeps the empty marker and stray kinds away from bs_add_goods.
        if (kind >= 0 && kind <= 12 && sh->cargo0 != 0) bs_add_goods(bs_no, kind, sh->cargo0);
        empty_cargo(sh);
    }
}

void base_holder(ship* sh, int bs_no)
{
    // Sets the ship's own fields and wipes its fuel, so the fuel must already be in the stocks or
    // it is lost. No list is touched here; the caller unlinks the ship and calls bs_ins.
    sh->set_belong(SB_BS);
    sh->bel_val = static_cast<uint8_t>(bs_no);
    sh->hoil = 0;
    sh->gas = 0;
    sh->range = 0;
}


// The base a fleet dissolves into: its target base, else its home base; null when that base
// cannot take the side's ships (they would be left in no list).
base* breakup_base(int target_bs, int home, int side, int* bs_no)
{
    *bs_no = target_bs != 255 ? target_bs : home;
    // A target of 255 means the fleet has none. The number goes out through bs_no even when null
    // is returned, so that the caller can log it.
    base* b = get_bs(*bs_no);
    if (b && !b->is_side(side, -1)) b = nullptr;
    return b;
}


}  // namespace

void clear_route(route_pt* r)
{
    for (int i = 0; i < ROUTE_PT_N; ++i) r[i] = {-1, -1};
}

int port_room(const base* b, int bs_no, int side)
{
    // Goes negative when the side's ships use more than the anchorage.
    return b->anchorage - get_bs_anchor_use(bs_no, side);
}

int tf_div_of_kind(int kind)
{
    // The result indexes tf::div, and a negative value is how tf_ins, tf_to_tf and their callers
    // recognise a ship that cannot join.
    switch (kind) {
    case SK_WS: return 0;
    case SK_AUX: return 1;
    case SK_CV: return 2;
    case SK_MC: return 3;
    default: return -1;
    }
}

int mc_goods_cap(int side, int clas)
{
    const shipclas* c = get_shipclas(side, clas);
    if (!c || !gm) return 0;
    // Class numbers are compared with the side's first merchant class. With mc_off at 40,
    // transport class 40 loads 36000 and other transport classes 45000; tanker class 42 loads
    // 36000 and other tankers 45000.
    const int first = gm->mc_off[side];
    if (c->type() == k_class_transport) return clas == first ? 36000 : 45000;
    if (c->type() == k_class_tanker) return clas == first + 2 ? 36000 : 45000;
    return 0;
}

int mc_troop_cap(int side, int clas)
{
    const shipclas* c = get_shipclas(side, clas);
    // A tanker gets 0 here, so bs_to_tf refuses it any troop cargo above 0.
    if (!c || !gm || c->type() != k_class_transport) return 0;
    return clas == gm->mc_off[side] ? 2 : 3;
}

void tf_ins(int tf_no, int div, int n, int side)
{
    tf* t = get_tf(side, tf_no);
    ship* sh = get_ship(side, n);
    if (!t || !sh) return;
    // A kind without a division is refused even when the caller names a valid division.
    if (tf_div_of_kind(sh->kind()) < 0) {
        LogPrintf("!%s(%d) : tf_ins() : Ship Type (%d) is Unknown!\n", __FILE_NAME__, __LINE__, sh->skind());
        return;
    }
    if (div < 0 || div >= TF_DIV_N) div = tf_div_of_kind(sh->kind());
    ship_list_add(&t->div[div], n, side);
    // Looking the ship up again is the test for a failed add; the count and the fleet figures then
    // stay as they were.
    if (!ship_in_list(t->div[div], n, side)) return;
    sh->fldv = static_cast<uint8_t>(div);
    tf_calc_range(tf_no, side);
    tf_calc_speed(tf_no, side);
    tf_set_ac_num(side, tf_no);
    ++t->sh_num;
}

void sf_ins(int sf_no, int n, int side)
{
    sf* f = get_sf(side, sf_no);
    ship* sh = get_ship(side, n);
    if (!f || !sh) return;
    ship_list_add(&f->head, n, side);
    if (!ship_in_list(f->head, n, side)) return;
    sh->fldv = 0;
    sf_calc_range(sf_no, side);
    sf_calc_speed(sf_no, side);
    sf_set_ac_num(side, sf_no);
    ++f->sh_num;
}

void tf_to_tf(int src, int dst, int n, int side, int div)
{
    tf* s = get_tf(side, src);
    tf* d = get_tf(side, dst);
    ship* sh = get_ship(side, n);
    if (!s || !d || !sh) return;
    // Refuse before unlinking: a ship no division takes would be left in no list.
    if (tf_div_of_kind(sh->kind()) < 0) {
        LogPrintf("!%s(%d) : tf_ins() : Ship Type (%d) is Unknown!\n", __FILE_NAME__, __LINE__, sh->skind());
        return;
    }
    // fldv is tried first as the ship's division; when it is out of range or the ship is not in
    // that list, tf_find_div looks it up.
    int from = sh->fldv;
    if (from >= TF_DIV_N || !ship_in_list(s->div[from], n, side)) from = tf_find_div(side, src, n);
    if (from < 0) {
        LogPrintf("!tf_to_tf: [%s] not found in [%s]!\n", sh->name, s->name);
        return;
    }
    sh->bel_val = static_cast<uint8_t>(dst);
    // Forces numbered from TF_TRANS_0 up hold their ships as SB_TR, the lower ones as SB_TF.
    sh->set_belong(dst < TF_TRANS_0 ? SB_TF : SB_TR);
    // Unlinked before tf_ins, which needs a ship in no list. The source's count and figures follow
    // once the ship is gone.
    ship_list_del(&s->div[from], n, side);
    tf_ins(dst, div, n, side);
    --s->sh_num;
    tf_calc_range(src, side);
    tf_calc_speed(src, side);
    tf_set_ac_num(side, src);
}

void sf_to_sf(int src, int dst, int n, int side)
{
    sf* s = get_sf(side, src);
    sf* d = get_sf(side, dst);
    ship* sh = get_ship(side, n);
    if (!s || !d || !sh) return;
    if (!ship_in_list(s->head, n, side)) {
        LogPrintf("!sf_to_sf: [%s] not found in [%s]!\n", sh->name, s->name);
        return;
    }
    // belong needs no change, as the ship stays with a submarine fleet.
    sh->bel_val = static_cast<uint8_t>(dst);
    ship_list_del(&s->head, n, side);
    sf_ins(dst, n, side);
    --s->sh_num;
    sf_calc_range(src, side);
    sf_calc_speed(src, side);
    sf_set_ac_num(side, src);
}

int bs_to_tf(int bs_no, int tf_no, int n, int side, int gas, int div)
{
    base* b = get_bs(bs_no);
    tf* t = get_tf(side, tf_no);
    ship* sh = get_ship(side, n);
    if (!b || !t || !sh) return k_refused;
    const bool player_bs = aybs_is_player(bs_no);
    // Checked first: a kind no base list holds, or a ship not at this base, changes nothing.
    const int list = bs_list_of_kind(sh->kind());
    // Submarines have a base list too, but they are turned away here; bs_to_sf moves them.
    if (list < 0 || list == BL_SUB) {
        LogPrintf("!%s(%d) : Type is Default\n", __FILE_NAME__, __LINE__);
        empty_cargo0(sh);
        return k_refused;
    }
    if (!ship_in_list(b->shlist[list], n, side)) {
        LogPrintf("!bs_to_tf: [%s] not at [%s]!\n", sh->name, b->name);
        empty_cargo0(sh);
        return k_refused;
    }
    const fuel_class f = fuel_of(side, sh);
    // Slot 0 holds the caller's request, not goods already drawn. That is why a refusal empties
    // it: otherwise the ship would carry cargo the base never gave.
    const int cargo_kind = sh->cargo0_kind();
    const int cargo = cargo_kind == CARGO_EMPTY ? 0 : sh->cargo0;
    bool refused = false;

    // The limit binds computer forces alone: with six carriers in the force, a seventh is refused.
    if (sh->kind() == SK_CV && aytf_is_com(side, tf_no) && tf_ship_num(side, tf_no, SK_CV) >= k_com_cv_max)
        refused = true;
    if (!refused && gm_supply_rule()) {
        // Fuel and a heavy-oil cargo come out of the same stock, so they are added: a capacity of
        // 4500000 and a cargo of 20000 need 24500.
        const long long need = f.hoil_cap / 1000 + (cargo_kind == k_goods_hoil ? cargo : 0);
        if (b->goods[k_goods_hoil] < need) {
            if (player_bs) na_msg(39, "根拠地の重油が足りません。");
            refused = true;
        }
    }
    if (!refused && sh->kind() == SK_MC && cargo_kind != CARGO_EMPTY) {
        // Kinds 10 to 12 are measured in troop units against a cap of 2 or 3, the others against
        // the goods cap.
        const bool troops = cargo_kind >= 10 && cargo_kind <= 12;
        const int cap = troops ? mc_troop_cap(side, sh->clas_no()) : mc_goods_cap(side, sh->clas_no());
        if (cargo > cap) {
            if (player_bs) msg_ok("搭載能力超過！");
            refused = true;
        }
    }
    // Cargo is drawn from the base with or without the supply rule, so this test stands outside
    // that rule.
    if (!refused && cargo_kind != CARGO_EMPTY && b->get_mat(cargo_kind) < cargo) {
        if (player_bs) na_msg(40, "根拠地の物資が不足してます。");
        refused = true;
    }
    if (refused) {
        empty_cargo0(sh);
        return k_refused;
    }

    // Nothing refuses from here on, so stocks, holder fields and lists change together.
    if (gm_supply_rule()) take_fuel(b, sh, f, gas);
    if (cargo_kind != CARGO_EMPTY) {
        b->add_mat(cargo_kind, -cargo);
        // A request for zero units would leave a kind with no amount behind it, so the slot goes
        // back to empty.
        if (cargo == 0) empty_cargo0(sh);
    }
    sh->set_belong(tf_no < TF_TRANS_0 ? SB_TF : SB_TR);
    sh->set_build_mark(0);
    sh->bel_val = static_cast<uint8_t>(tf_no);
    sh->range = static_cast<int16_t>(f.range);

    if (div < 0 || div >= TF_DIV_N) div = tf_div_of_kind(sh->kind());
    ship_list_del(&b->shlist[list], n, side);
    ship_list_add(&t->div[div], n, side);
    sh->fldv = static_cast<uint8_t>(div);
    return 0;
}

int bs_to_sf(int bs_no, int sf_no, int n, int side, int gas)
{
    base* b = get_bs(bs_no);
    sf* f = get_sf(side, sf_no);
    ship* sh = get_ship(side, n);
    if (!b || !f || !sh || sh->kind() != SK_SUB) return k_refused;
    if (!ship_in_list(b->shlist[BL_SUB], n, side)) {
        LogPrintf("!bs_to_sf: [%s] not at [%s]!\n", sh->name, b->name);
        return k_refused;
    }
    const fuel_class fc = fuel_of(side, sh);
    if (gm_supply_rule()) {
        // Must come before take_fuel, whose clamp would otherwise hand out a full tank from a
        // short stock.
        if (b->goods[k_goods_hoil] < fc.hoil_cap / 1000) {
            if (aybs_is_player(bs_no)) na_msg(39, "根拠地の重油が足りません。");
            return -1;
        }
        take_fuel(b, sh, fc, gas);
    }
    sh->set_belong(SB_SF);
    sh->set_build_mark(0);
    sh->bel_val = static_cast<uint8_t>(sf_no);
    sh->range = static_cast<int16_t>(fc.range);
    ship_list_del(&b->shlist[BL_SUB], n, side);
    ship_list_add(&f->head, n, side);
    sh->fldv = 0;
    return 0;
}

void ship_join_base(int bs_no, int tf_no, int n, int side)
{
    base* b = get_bs(bs_no);
    ship* sh = get_ship(side, n);
    tf* t = get_tf(side, tf_no);
    if (!b || !sh || !t) return;
    // The stocks take the fuel and a merchant's cargo before empty_cargo and base_holder wipe them
    // from the ship.
    ship_to_base_stocks(bs_no, b, sh, gm_supply_rule());
    empty_cargo(sh);
    base_holder(sh, bs_no);
    // The ship leaves its division before bs_ins links it to the base; a ship found in no division
    // is still put in the base.
    const int d = tf_find_div(side, tf_no, n);
    if (d >= 0) ship_list_del(&t->div[d], n, side);
    bs_ins(bs_no, n, side);
}

void ship_fuel_caps(int side, const ship* sh, int32_t* hoil, int* gas, int* range)
{
    const fuel_class f = fuel_of(side, sh);
    *hoil = f.hoil_cap;
    *gas = f.gas_cap;
    *range = f.range;
}

void tf_breakup(int tf_no, int side)
{
    tf* t = get_tf(side, tf_no);
    if (!t || tf_no >= TF_TRANS_0) return;
    int bs_no;
    base* b = breakup_base(t->target_bs, t->port, side, &bs_no);
    if (!b) {
        LogPrintf("!tf_breakup: [%s] base %d cannot take its ships!\n", t->name, bs_no);
        return;
    }
    // Carriers first, then warships and auxiliaries, then merchants.
    for (int pass = 0; pass < 3; ++pass) {
        // The ship numbers are collected before the body runs, because ship_join_base unlinks
        // ships and would break a walk along the live chain.
        for (int n : chain_ships(side, t->div, TF_DIV_N)) {
            const int k = get_ship(side, n)->kind();
            const bool in_pass = pass == 0 ? k == SK_CV : pass == 1 ? (k == SK_WS || k == SK_AUX) : k == SK_MC;
            if (in_pass) ship_join_base(bs_no, tf_no, n, side);
        }
    }
    tf_clear(tf_no, side);
}

void sf_breakup(int sf_no, int side)
{
    sf* f = get_sf(side, sf_no);
    if (!f) return;
    int bs_no;
    base* b = breakup_base(f->target_bs, f->port, side, &bs_no);
    if (!b) {
        LogPrintf("!sf_breakup: [%s] base %d cannot take its ships!\n", f->name, bs_no);
        return;
    }
    const bool fuel = gm_supply_rule();
    for (int n : chain_ships(side, &f->head, 1)) {
        ship* sh = get_ship(side, n);
        if (fuel) {
            add_capped(&b->goods[k_goods_hoil], sh->hoil / 1000);
            add_capped(&b->goods[k_goods_gas], sh->gas);
        }
        // Wipes the fuel, so it has to follow the two stock bookings above.
        base_holder(sh, bs_no);
        ship_list_del(&f->head, n, side);
        bs_ins(bs_no, n, side);
    }
    sf_clear(sf_no, side);
}

void tf_breakup_bs(int bs_no, int tf_no, int side)
{
    tf* t = get_tf(side, tf_no);
    base* b = get_bs(bs_no);
    if (!t) return;
    if (!b || !b->is_side(side, -1)) {
        LogPrintf("!tf_breakup_bs: [%s] base %d cannot take its ships!\n", t->name, bs_no);
        return;
    }
    // The division heads are copied because tf_clear runs before the ships are moved, and the
    // chains are still needed to find and unlink them.
    int16_t heads[TF_DIV_N];
    std::memcpy(heads, t->div, sizeof heads);
    const std::vector<int> ships = chain_ships(side, heads, TF_DIV_N);
    tf_clear(tf_no, side);
    for (int n : ships) {
        ship* sh = get_ship(side, n);
        ship_to_base_stocks(bs_no, b, sh, true);
        base_holder(sh, bs_no);
        // Unlinks from the copied heads, as the force itself is already cleared.
        for (int16_t& h : heads)
            if (ship_in_list(h, n, side)) ship_list_del(&h, n, side);
        bs_ins(bs_no, n, side);
    }
}

