/*
 * Hands out records from the game's fixed tables and puts records back to their empty values. The
 * clear functions reset the fields and, where a record has a live aircraft-unit array, free it
 * too. A slot returned by af_new or trans_new has been cleared and still counts as free until the
 * caller marks it used. tf_new and sf_new expect the ships to be in the fleet already, because
 * they finish by working out its range, speed and counts. bs_add_goods changes a base's stock and
 * holds the result within its limits.
 */
#include "data/d_alloc.h"

#include <cstdio>
#include <cstring>

#include "platform/le.h"
#include "data/accessors.h"
#include "data/d_move.h"
#include "data/shiplist.h"
#include "engine/dlog.h"
#include "gmdata.h"

namespace {

constexpr int k_merchant_hull_max = 999;
constexpr int k_goods_max = 999999;
// Largest value of the byte-wide troop stocks, kinds 10 to 12 in bs_add_goods.
constexpr int k_troops_max = 255;
constexpr int k_supply_option = 5;


// Cuts the name to 20 bytes plus the terminator, so a long source cannot overrun the field.
void set_name(char (&dst)[21], const char* src)
{
    std::snprintf(dst, sizeof dst, "%s", src);
}

// Indexed by fleet number: 15 numbered fleets first, then 15 transport fleets.
const char* const k_tf_name_jp[TF_N] = {
    "第一艦隊", "第二艦隊", "第三艦隊", "第四艦隊", "第五艦隊", "第六艦隊", "第七艦隊", "第八艦隊",
    "第九艦隊", "第十艦隊", "第十一艦隊", "第十二艦隊", "第十三艦隊", "第十四艦隊", "第十五艦隊",
    "第一輸送艦隊", "第二輸送艦隊", "第三輸送艦隊", "第四輸送艦隊", "第五輸送艦隊", "第六輸送艦隊",
    "第七輸送艦隊", "第八輸送艦隊", "第九輸送艦隊", "第十輸送艦隊", "第十一輸送艦隊", "第十二輸送艦隊",
    "第十三輸送艦隊", "第十四輸送艦隊", "第十五輸送艦隊",
};

// Allied names: the west-coast variant has no British or Soviet fleets.
const char* const k_tf_name_af2[TF_N] = {
    "第１機動艦隊", "第２機動艦隊", "第３機動艦隊", "第４機動艦隊", "第５機動艦隊", "第６機動艦隊",
    "第７機動艦隊", "第８機動艦隊", "第１上陸艦隊", "第２上陸艦隊", "第１１艦隊", "第１２艦隊",
    "第１３艦隊", "第１４艦隊", "第１５艦隊",
    "第１輸送艦隊", "第２輸送艦隊", "第３輸送艦隊", "第４輸送艦隊", "第５輸送艦隊", "第６輸送艦隊",
    "第７輸送艦隊", "第８輸送艦隊", "第９輸送艦隊", "第１０輸送艦隊", "第１１輸送艦隊", "第１２輸送艦隊",
    "第１３輸送艦隊", "第１４輸送艦隊", "第１５輸送艦隊",
};

// Entries 10 to 13 share one name, so a default name does not identify a fleet.
const char* const k_tf_name_af[TF_N] = {
    "第１機動艦隊", "第２機動艦隊", "第３機動艦隊", "第４機動艦隊", "第５機動艦隊", "第６機動艦隊",
    "第７機動艦隊", "第８機動艦隊", "第１上陸艦隊", "第２上陸艦隊", "英東洋艦隊", "英東洋艦隊",
    "英東洋艦隊", "英東洋艦隊", "ソ連太平洋艦隊",
    "第１輸送艦隊", "第２輸送艦隊", "第３輸送艦隊", "第４輸送艦隊", "第５輸送艦隊", "第６輸送艦隊",
    "第７輸送艦隊", "第８輸送艦隊", "第９輸送艦隊", "第１０輸送艦隊", "第１１輸送艦隊", "第１２輸送艦隊",
    "第１３輸送艦隊", "第１４輸送艦隊", "第１５輸送艦隊",
};

const char* const k_sf_name[SF_N] = {
    "第１潜水艦隊", "第２潜水艦隊", "第３潜水艦隊", "第４潜水艦隊", "第５潜水艦隊",
    "第６潜水艦隊", "第７潜水艦隊", "第８潜水艦隊", "第９潜水艦隊", "第１０潜水艦隊",
    "第１１潜水艦隊", "第１２潜水艦隊", "第１３潜水艦隊", "第１４潜水艦隊", "第１５潜水艦隊",
};

void tf_srch_clear(int side, int tf_no, tf* t)
{
    for (int k = 0; k < SRCH_SLOT_N; ++k) srch_slot_clear(&t->srch[k], &tf_srch_oad[side][tf_no][k]);
}

}  // namespace

// With no game loaded the rule counts as off.
bool gm_supply_rule() { return gm && gm->h.option[k_supply_option] == 1; }

void srch_slot_clear(srch_slot* e, oad** live)
{
    // Comes before the null test, so the live array is freed even when there is no record to
    // reset.
    oad_free(live);
    if (!e) return;
    // -1 is the empty mark that scout_is_set tests for; a zero-filled slot would count as in use.
    e->state = -1;
    e->radius = -1;
    e->oad_num = 0;
    e->oad_p = 0;
}

// Takes the first reusable slot in the merchant range and rebuilds it as a docked, empty ship.
// Failure is NO_SLOT16, not -1, so callers must compare with that constant.
int alloc_merchant(int rel_class, int side)
{
    if (!gm || side < 0 || side > 1) return NO_SLOT16;
    for (int n = SHIP_MERCHANT_0; n < SHIP_N; ++n) {
        ship* sh = get_ship(side, n);
        const int st = sh->state();
        // Slots of sunk, planned or unset ships are reused like free ones, so a ship number may
        // later stand for a different hull.
        if (!(sh->is_free() || st == SS_SUNK || st == SS_PLAN || st == SS_UNSET)) continue;
        sh->set_kind(SK_MC);
        sh->set_state(SS_DOCK);
        sh->set_belong(SB_TR);
        sh->set_build_mark(1);
        sh->bel_val = 0;
        // The hull number doubles as the ship's name. It counts up to 999 and then restarts at 0:
        // 998 gives 999, and 999 gives 0.
        packed_i16* hull = &gm->mc_no[side][0];
        *hull = static_cast<int16_t>(*hull >= k_merchant_hull_max ? 0 : *hull + 1);
        // Running count of the side's merchants; dispose_as in d_loss.cpp lowers it when one is
        // lost in port.
        ++gm->mc_no[side][1];
        std::snprintf(sh->name, sizeof sh->name, "%d", *hull);
        // rel_class counts from the side's first merchant class, so the stored class number is
        // offset plus rel_class.
        sh->set_clas_no(gm->mc_off[side] + rel_class);
        sh->gas = 0;
        sh->hoil = 0;
        sh->range = 0;
        sh->step = 0;
        sh->set_cargo0_kind(CARGO_EMPTY);
        sh->cargo0 = 0;
        sh->cargo1_kind = CARGO_EMPTY;
        sh->cargo1 = 0;
        sh->cargo2_kind = CARGO_EMPTY;
        sh->cargo2 = 0;
        return n;
    }
    return NO_SLOT16;
}

void tf_clear(int tf_no, int side)
{
    tf* t = get_tf(side, tf_no);
    if (!t) return;
    t->use = 0;
    t->af_flag = 0;
    t->raid_flag = 0;
    t->flag3 = 0;
    t->rst4 = 255;
    t->rst5 = 255;
    t->x = -1;
    t->y = -1;
    clear_route(t->route);
    t->port = -1;
    t->flagship = -1;
    // Only the division heads are cut; the ship records that hung on them are not touched here.
    for (int i = 0; i < TF_DIV_N; ++i) t->div[i] = -1;
    t->target_bs = 255;
    t->speed = 0;
    t->range = 0;
    t->ac_num = 0;
    t->sh_num = 0;
    tf_srch_clear(side, tf_no, t);
    // A transport fleet has a companion sl record, numbered from 0 at TF_TRANS_0, which must be
    // emptied with it.
    if (tf_no >= TF_TRANS_0) {
        if (sl* r = get_sl(side, tf_no - TF_TRANS_0)) {
            // Clears the low four bits and keeps the upper twelve.
            r->bits &= static_cast<uint16_t>(~0xFu);
            r->set_dest_bs(255);
            r->load_bs = 255;
            clear_route(r->route);
        }
    }
}

void sf_clear(int sf_no, int side)
{
    sf* f = get_sf(side, sf_no);
    if (!f) return;
    f->use = 0;
    f->af_flag = 0;
    f->rst2 = 255;
    f->x = -1;
    f->y = -1;
    clear_route(f->route);
    f->speed = 0;
    f->range = 0;
    f->ac_num = 0;
    f->sh_num = 0;
    f->target_bs = 255;
    f->head = -1;
    f->tgt_side = -1;
    f->tgt_no = -1;
}

void oad_clear(oad* e)
{
    if (!e) return;
    e->type = -1;
    e->equip_val = -1;
    for (size_t i = 0; i < sizeof e->grade / sizeof e->grade[0]; ++i) e->grade[i] = 0;
    e->num = 0;
    e->ship = -1;
}

void af_clear(int af_no, int side)
{
    af* a = get_af(side, af_no);
    if (!a) return;
    a->use = 0;
    a->arrived = 0;
    a->ldp = 0;
    a->flag3 = 0;
    a->flag4 = 0;
    a->x = -1;
    a->y = -1;
    a->range = 0;
    a->rest = 0;
    clear_route(a->wp);
    // The live array sits outside the record in af_oad, so resetting oad_num and oad_p alone would
    // not release it.
    oad_free(&af_oad[side][af_no]);
    a->oad_num = 0;
    a->oad_p = 0;
    a->land_caps = 0;
    a->landing_val = 0;
    a->pilot_cap = 0;
    for (size_t i = 0; i < sizeof a->crew / sizeof a->crew[0]; ++i) a->crew[i] = 0;
    a->fdp = -1;
    a->flyng_val = -1;
    a->mission = -1;
    a->target_bs = -1;
    a->sortie = 0;
}

void cu_clear(int slot, int side)
{
    cu* c = get_cu(side, slot);
    if (!c) return;
    c->set_use(false);
    c->set_ovf(false);
    c->set_cbf(false);
    c->set_atk_bs(255);
    c->set_tgt_bs(255);
    c->troops = 0;
    c->ammo = 0;
    c->food = 0;
    c->troops0 = 0;
    c->ammo0 = 0;
}

void trans_clear(int slot)
{
    if (slot < 0 || slot >= TRANS_N) {
        LogPrintf("!trans_clear: 輸送エラー\n");
        return;
    }
    if (!gm) return;
    trans& t = gm->trans_ord[slot];
    // Zeroing also sets state to 0, which is how trans_new recognises a free order. The three base
    // numbers then need 255, the mark for no base.
    std::memset(&t, 0, sizeof t);
    t.src_bs = 255;
    t.dst_bs = 255;
    t.cur_bs = 255;
}

const char* tf_default_name(int side, int tf_no)
{
    if (tf_no < 0 || tf_no >= TF_N) return "";
    if (side == 0) return k_tf_name_jp[tf_no];
    // Side 1 has two tables, picked by scenario mode; without a loaded game the general one is
    // used.
    return gm && gm->h.scn_mode == 2 ? k_tf_name_af2[tf_no] : k_tf_name_af[tf_no];
}

const char* sf_default_name(int sf_no) { return sf_no >= 0 && sf_no < SF_N ? k_sf_name[sf_no] : ""; }

void tf_new(int source, int tf_no, int side, int from_fleet)
{
    tf* t = get_tf(side, tf_no);
    if (!t) return;
    t->use = 1;
    tf* src = from_fleet ? get_tf(side, source) : nullptr;
    // A split-off fleet inherits the flags and position of its source fleet. One opened at a base
    // starts with clear flags at the base's position. If the source cannot be found, the old
    // position stays.
    if (src) {
        t->af_flag = src->af_flag;
        t->raid_flag = src->raid_flag;
        t->flag3 = src->flag3;
        t->x = src->x;
        t->y = src->y;
    } else {
        t->af_flag = 0;
        t->raid_flag = 0;
        t->flag3 = 0;
        if (const base* b = from_fleet ? nullptr : get_bs(source)) {
            t->x = b->x;
            t->y = b->y;
        }
    }
    clear_route(t->route);
    t->target_bs = 255;
    t->port = -1;
    tf_srch_clear(side, tf_no, t);
    tf_calc_range(tf_no, side);
    tf_calc_speed(tf_no, side);
    tf_set_ac_num(side, tf_no);
    t->sh_num = static_cast<int16_t>(tf_ship_num(side, tf_no, -1));
    // The source fleet has given up ships, so its count is refreshed as well.
    if (src) src->sh_num = static_cast<int16_t>(tf_ship_num(side, source, -1));
    if (aytf_is_com(side, tf_no)) set_name(t->name, tf_default_name(side, tf_no));
}

void sf_new(int source, int sf_no, int side, int from_fleet)
{
    sf* f = get_sf(side, sf_no);
    if (!f) return;
    const sf* src = from_fleet ? get_sf(side, source) : nullptr;
    if (src) {
        f->use = src->use;
        f->af_flag = src->af_flag;
        f->x = src->x;
        f->y = src->y;
    } else {
        f->af_flag = 0;
        if (const base* b = from_fleet ? nullptr : get_bs(source)) {
            f->x = b->x;
            f->y = b->y;
        }
    }
    // Set after the copy above, so the new fleet is in use whatever src->use held.
    f->use = 1;
    clear_route(f->route);
    f->target_bs = 255;
    f->port = -1;
    sf_calc_range(sf_no, side);
    sf_calc_speed(sf_no, side);
    sf_set_ac_num(side, sf_no);
    f->sh_num = static_cast<int16_t>(ship_list_num(f->head, side));
    if (aysf_is_com(side, sf_no)) set_name(f->name, sf_default_name(sf_no));
}

int af_new(int side)
{
    // The slot keeps use == 0 after af_clear. A second call before the caller sets use returns the
    // same number.
    for (int i = 0; i < AF_N; ++i) {
        const af* a = get_af(side, i);
        if (!a) return -1;
        if (a->use == 0) {
            af_clear(i, side);
            return i;
        }
    }
    return -1;
}

int trans_new(int src_bs)
{
    if (!gm) return -1;
    for (int i = 0; i < TRANS_N; ++i) {
        // trans_new does not set state either, so the caller must do so before asking for another
        // order.
        if (gm->trans_ord[i].state != 0) continue;
        trans_clear(i);
        gm->trans_ord[i].src_bs = static_cast<uint8_t>(src_bs);
        return i;
    }
    return -1;
}

int cu_alloc(int src_bs, int tgt_bs, int side, int force)
{
    if (!force) {
        // bs_occupy sets cu_flag on a base it captures, so such a base cannot start an order while
        // the flag stands unless force is given.
        if (const base* b = get_bs(src_bs); b && b->cu_flag == 1) return -1;
    }
    for (int i = 0; i < CU_N; ++i) {
        const cu* c = get_cu(side, i);
        if (!c) return -1;
        // One order per pair of source and target: asking again for the same pair returns the open
        // order with its contents intact.
        if (c->use() && c->atk_bs() == src_bs && c->tgt_bs() == tgt_bs) return i;
    }
    for (int i = 0; i < CU_N; ++i) {
        cu* c = get_cu(side, i);
        // No null test is needed, because the loop above has already returned if any slot was
        // missing. Closed orders are passed over through done().
        if (c->use() || c->done()) continue;
        c->troops = 0;
        c->ammo = 0;
        c->food = 0;
        c->troops0 = 0;
        c->ammo0 = 0;
        c->set_atk_bs(src_bs);
        c->set_tgt_bs(tgt_bs);
        return i;
    }
    return -1;
}

void cu_close(int slot, int side)
{
    cu* c = get_cu(side, slot);
    if (!c) return;
    c->set_use(true);
    c->set_done(true);
    // Without the supply rule no ammunition or food is left on a closed order.
    if (!gm_supply_rule()) {
        c->ammo = 0;
        c->food = 0;
    }
}

// Negative amounts draw stock down, which is how cu_charge uses it. A draw beyond the stock stops
// at 0 and still returns 0, so a shortage is not reported.
int bs_add_goods(int bs_no, int kind, int amount)
{
    base* b = get_bs(bs_no);
    if (!b || kind < 0 || kind > 12) return 0;
    if (kind >= 10) {
        uint8_t& stock = kind == 10 ? b->combat : kind == 11 ? b->constr : b->maint;
        int sum = stock + amount;
        // A troop count is a byte: a negative sum would wrap round to a large one.
        if (sum < 0) sum = 0;
        // 250 plus 10 gives 260, which is stored as 255 and reported with 1.
        if (sum > k_troops_max) {
            stock = k_troops_max;
            return 1;
        }
        stock = static_cast<uint8_t>(sum);
        return 0;
    }
    // Added in 64 bits so a large amount cannot overflow before the limit is applied: 999990 plus
    // 20 is stored as 999999.
    const long long sum = static_cast<long long>(b->goods[kind]) + amount;
    if (sum > k_goods_max) {
        b->goods[kind] = k_goods_max;
        return 1;
    }
    b->goods[kind] = static_cast<int32_t>(sum < 0 ? 0 : sum);
    return 0;
}

int scout_is_set(const srch_slot* e)
{
    if (!e) return 0;
    // Reads SRCH_SLOT_N entries, so e must point to a whole slot array, not a single slot.
    for (int k = 0; k < SRCH_SLOT_N; ++k)
        if (e[k].state != -1) return 1;
    return 0;
}

// Input byte i lands at output bytes 2i and 2i+1, so out needs twice the length of digits plus
// one. The table lookup relies on each full-width digit taking two bytes in the execution
// character set.
void to_zenkaku_num(char* out, const char* digits)
{
    if (!out || !digits) return;
    static const char zen[] = "０１２３４５６７８９";
    std::size_t i = 0;
    for (; digits[i]; ++i) {
        const char c = digits[i];
        if (c >= '0' && c <= '9') {
            out[2 * i] = zen[2 * (c - '0')];
            out[2 * i + 1] = zen[2 * (c - '0') + 1];
        }
    }
    out[2 * i] = '\0';
}

void strcpycat(char* out, std::size_t size, const char* first, const char* second)
{
    if (!out || size == 0) return;
    // A null part is treated as empty text.
    std::snprintf(out, size, "%s%s", first ? first : "", second ? second : "");
}
