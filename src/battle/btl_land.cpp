/*
 * Fights a landing force against a base garrison, settles where the loser goes, and answers
 * questions about land and base sides. The attacking side holds the order; the garrison side
 * reaches it through its enemy and fights with the target base's combat value and ammunition.
 * btl_cu_round trades fire, with land_fire turning strength into damage and cu_damage and
 * bs_land_damage turning damage into losses. btl_cu_retreat then chooses between a refuge and
 * surrender, and cu_evac moves the stocks and hands over the base.
 */
#include "battle/btl_land.h"

#include <algorithm>

#include "battle/btl.h"
#include "command/bfsel.h"
#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/d_loss.h"
#include "data/rnd.h"
#include "engine/dlog.h"
#include "gmdata.h"
#include "map/warstat.h"
#include "ui/msgbox.h"
#include "view3d/cmn.h"
#include "view3d/d3side.h"

namespace {

constexpr int k_ammo = 7;
constexpr int k_combat = 10;
constexpr int k_nuclear = 6;   // technology index of the nuclear counter

// Troops lost to damage: a tenth of it, one more when the rest beats a random digit.
int land_losses(int damage)
{
    if (damage <= 0) return 0;
    // Damage 37 costs 3, or 4 with a chance of 7 in 10. Damage of 1 to 9 can cost nothing, and a
    // multiple of 10 never adds one.
    return damage / 10 + (damage % 10 > rnd(10) ? 1 : 0);
}

// Fire of one land side: from its ammunition under the supply rule, else from its troops.
int land_fire(int power_rate, int troops, int32_t* ammo)
{
    // With rate 3, 20 troops and 100 ammunition, s becomes 40, the fire is 3 * 20 = 60 and 60
    // ammunition stays. With 10 ammunition the fire is 3 * 5 = 15 and none stays. The floor at 0
    // is needed because 2 * troops can exceed the store.
    long long d;
    if (gm_supply_rule()) {
        int s = *ammo;
        if (troops < s) s = 2 * troops;
        d = static_cast<long long>(power_rate) * (s / 2);
        *ammo = std::max(0, *ammo - s);
    } else {
        d = static_cast<long long>(power_rate) * troops;
    }
    // The product is formed in 64 bits and capped, so a high rate cannot overflow the int result.
    return static_cast<int>(std::clamp<long long>(d, 0, 1 << 30));
}

// Either flag spares a force the test in cu_evac and btl_cu_retreat that atk_bs belongs to its own
// country.
bool from_sea(const cu* c) { return c->ovf() || c->cbf(); }

// The player's refuge list, while it is open.
bfsel* g_retreat = nullptr;

}  // namespace

// ---- side accessors

cu* btl::land_order() const
{
    // Both land sides get the same order, the garrison by way of its enemy; null means that
    // neither holds one.
    if (unit_kind != BU_LAND) return nullptr;
    if (cu* c = get_cu()) return c;
    return enemy().get_cu();
}

base* btl::land_base() const
{
    const cu* c = land_order();
    return c ? ::get_bs(c->tgt_bs()) : nullptr;
}

int btl::cu_strength() const
{
    // -1 marks a side of another kind, so that 0 can stand for a land side with no strength left.
    if (unit_kind != BU_LAND) return -1;
    if (const cu* c = get_cu()) return c->troops;
    const base* t = land_base();
    return t ? t->combat : 0;
}

int btl::cu_strength0() const
{
    if (unit_kind != BU_LAND) return -1;
    if (const cu* c = get_cu()) return c->troops0;
    // The order carries its own starting strength; for a garrison it comes from the battle state.
    return btl_w.g_troops;
}

int btl::cu_limit() const { return unit_kind == BU_LAND ? btl_w.g_ref : -1; }

int btl::cu_supply() const
{
    if (unit_kind != BU_LAND) return -1;
    if (const cu* c = get_cu()) return c->ammo;
    const base* t = land_base();
    return t ? t->goods[k_ammo] : 0;
}

int btl::cu_supply0() const
{
    if (unit_kind != BU_LAND) return -1;
    if (const cu* c = get_cu()) return c->ammo0;
    return btl_w.g_ammo;
}

int btl::cu_power_rate() const { return unit_kind == BU_LAND ? power_rate : -1; }
int btl::cu_flag() const { return unit_kind == BU_LAND ? retreat : 0; }

int btl::cu_role() const
{
    if (unit_kind != BU_LAND) return -1;
    // 1 is the landing force, 2 the garrison; holding an order is what tells them apart.
    return get_cu() ? 1 : 2;
}

int btl::cu_judge() const
{
    // Returns the number of the losing side once ammunition decides, -1 while it does not. a is
    // the garrison's side, 1 when side 0 attacks. A side with ammunition beats one without; when
    // both are out the garrison wins ties, so 30 against 30 returns the attacker's side.
    if (unit_kind != BU_LAND || !gm_supply_rule()) return -1;
    const cu* c = land_order();
    const base* t = land_base();
    if (!c || !t || c->troops == 0 || t->combat == 0) return -1;
    const int a = btl_get_side(0).get_cu() ? 1 : 0;
    if (c->ammo > 0) return t->goods[k_ammo] > 0 ? -1 : a;
    return t->goods[k_ammo] > 0 || t->combat >= c->troops ? 1 - a : a;
}

void btl::cu_evac(int mode, int bs_no)
{
    if (unit_kind != BU_LAND) {
        LogPrintf("!btl::cu_evac : %s(%d) Not Combat! \n", "btl", __LINE__);
        return;
    }
    if (cu* c = get_cu()) {
        if (mode == 0 && !from_sea(c)) {
            const base* s = ::get_bs(c->atk_bs());
            // With no friendly base to return to the force surrenders: zero troops lead to
            // cu_lose_goods below instead of cu_use_goods.
            if (!s || !s->is_same_country(nation)) c->troops = 0;
        }
        if (mode == 0 && c->troops > 0) cu_use_goods(unit_no, side);
        else cu_lose_goods(unit_no, side);
        return;
    }
    const btl& a = enemy();
    const cu* c = a.get_cu();
    base* t = land_base();
    if (!c || !t) return;
    // Surrender hands over the base with whatever troops and ammunition it still holds. A retreat
    // has to move both out before bs_occupy, and does nothing at all when no other valid base is
    // given.
    if (mode < 0) {
        bs_occupy(a.unit_no, a.side);
        occupied = 1;
        return;
    }
    base* to = bs_no >= 0 && bs_no != c->tgt_bs() ? ::get_bs(bs_no) : nullptr;
    if (!to) return;
    // Capped in the receiving base, not summed into a byte.
    to->add_mat(k_combat, t->combat);
    to->add_mat(k_ammo, t->goods[k_ammo]);
    t->combat = 0;
    t->goods[k_ammo] = 0;
    bs_occupy(a.unit_no, a.side);
    occupied = 1;
}

bool btl::bs_check(int c, int m, int flag) const
{
    const base* b = get_bs();
    if (!b) return false;
    switch (c) {
    // Without flag, categories 0, 2 and 3 are always offered; with it, they must hold something,
    // such as an airfield, aircraft, works or troops.
    case 0: return !flag || b->airfield != 0 || b->ac[0].type != -1;
    case 1:
        if (!flag) return b->plant != 0;
        // Base 158 also counts with a plant_cap of 0, as long as this technology level is above 0.
        return b->plant_cap != 0 || (b->no == 158 && gm && gm->tec.level[1][k_nuclear] > 0);
    case 2: return !flag || b->fort != 0;
    case 3: return !flag || b->combat != 0 || b->constr > 1 || b->maint > 1;
    case 4: {
        if (b->sh_num == 0) return false;
        // Modes come in pairs, each tied to one ship list: 1 and 2 to list 1, 3 and 4 to list 0, 5
        // and 6 to list 2. These pairs ignore flag; other modes accept any list when it is set.
        switch (m) {
        case 1:
        case 2: return b->shlist[1] >= 0;
        case 3:
        case 4: return b->shlist[0] >= 0;
        case 5:
        case 6: return b->shlist[2] >= 0;
        default:
            if (!flag) return true;
            for (int l = 0; l < BS_SHLIST_N; ++l)
                if (b->shlist[l] >= 0) return true;
            return false;
        }
    }
    default: return false;
    }
}

// ---- the round

void cu_damage(int cu_no, int damage, int side)
{
    cu* c = ::get_cu(side, cu_no);
    if (!c) return;
    // Losses are cut to the troops present, so the unsigned byte cannot wrap and the loss record
    // gets the real number: 3 losses on 2 troops count as 2.
    const int n = std::min<int>(land_losses(damage), c->troops);
    c->troops = static_cast<uint8_t>(c->troops - n);
    if (n > 0) loss_add_combat_unit(aycu(side, cu_no), n);
}

void bs_land_damage(int cu_no, int damage, int side)
{
    const cu* c = ::get_cu(side, cu_no);
    base* t = c ? ::get_bs(c->tgt_bs()) : nullptr;
    if (!t) return;
    const int n = land_losses(damage);
    // A fifth of the works shields the garrison: 20 losses against fort 50 and 30 troops are 10
    // absorbed and 10 lost, leaving 20. The works wear by a tenth of the losses before absorption,
    // here from 50 to 48, even when no troops fall.
    const int absorbed = std::min<int>(t->combat, t->fort / 5);
    const int lost = std::clamp(n - absorbed, 0, static_cast<int>(t->combat));
    t->combat = static_cast<uint8_t>(t->combat - lost);
    if (lost > 0) loss_add_combat_unit(t->army, lost);
    t->fort = static_cast<uint8_t>(std::max(0, t->fort - n / 10));
}

void btl_cu_round(int cmd)
{
    const int at = btl_get_side(0).get_cu() ? 0 : btl_get_side(1).get_cu() ? 1 : -1;
    if (at < 0) {
        LogPrintf("!btl_cu_round: no attack order!\n");
        return;
    }
    btl& a = btl_get_side(at);
    btl& g = a.enemy();
    cu* c = a.get_cu();
    base* t = a.land_base();
    if (!t) return;
    // Without a chosen command (no scene commands) the sides fight to a decision.
    int mode = 2;
    const cmn_rec* l = d3side_group_cmd(0, 0);
    if (l && cmd >= 0 && cmd < l->count) {
        mode = l->cmd[cmd].fire;
        if (mode == 0) {
            // A fire value of 0 is side 0's retreat: the flag is set and no exchange is fought.
            btl_get_side(0).retreat = 1;
            return;
        }
    }
    // Each exchange costs at least one unit of a side, so the troops bound it.
    for (int guard = 0; c->troops > 0 && t->combat > 0 && guard < 1024; ++guard) {
        int32_t store = t->goods[k_ammo];
        // The garrison fires first and the force replies with the troops it has left. Mode 1 stops
        // after one exchange; otherwise the fight runs until a side is at 0, a side produces no
        // fire, or the guard is used up.
        int d = land_fire(g.power_rate, t->combat, &store);
        // Written back before the test for no fire, so a last single unit of ammunition is used up
        // although 1 / 2 gives no shot.
        t->goods[k_ammo] = store;
        if (d == 0) break;
        cu_damage(a.unit_no, d, a.side);
        int32_t ammo = c->ammo;
        d = land_fire(a.power_rate, c->troops, &ammo);
        c->ammo = ammo;
        if (d == 0) break;
        bs_land_damage(a.unit_no, d, a.side);
        if (mode == 1) break;
    }
}

// ---- retreat

bfsel* btl_cu_retreat(int side, spr* parent, int automatic)
{
    if (!parent && !automatic) {
        bfsel_delete(&g_retreat);
        return nullptr;
    }
    btl& b = btl_get_side(side);
    cu* c = b.land_order();
    base* t = b.land_base();
    if (b.unit_kind != BU_LAND || !c || !t) {
        LogPrintf("!btl_cu_retreat: side %d is no land side!\n", side);
        return nullptr;
    }
    if (b.get_cu()) {
        if (c->troops == 0) return nullptr;                                          // its goods are lost already
        if (automatic && (b.enemy().occupied || t->combat == 0)) return nullptr;     // it takes the base
        if (!from_sea(c)) {
            const base* s = ::get_bs(c->atk_bs());
            // The same test as in cu_evac, made here first so that the player is told of the
            // surrender.
            if (!s || !s->is_same_country(b.nation)) {
                if (!automatic) msg_dlg_sel(MSG_PRIORITY, "退却先がありません\n攻略部隊は降伏します", 1, 0);
                c->troops = 0;
                return nullptr;
            }
        }
        // The base number is ignored for a side that holds its own order.
        b.cu_evac(0, -1);
        return nullptr;
    }
    // A garrison that holds keeps its base.
    if (automatic && (b.occupied || t->combat > 0 || c->troops == 0)) return nullptr;
    int cand[BS_NEIGH_N];
    int n = 0;
    // A neighbour number of BS_N or more ends the list early.
    for (int i = 0; i < BS_NEIGH_N && t->neigh[i] < BS_N; ++i) {
        const int nb = t->neigh[i];
        const base* r = ::get_bs(nb);
        if (r && nb != c->tgt_bs() && r->is_same_country(b.nation)) cand[n++] = nb;
    }
    if (n == 0) {
        if (!automatic) msg_dlg_sel(MSG_PRIORITY, "退却先がありません\n守備隊は降伏します", 1, 0);
        b.cu_evac(-1, c->tgt_bs());
        return nullptr;
    }
    // In the automatic case the garrison is already at 0, so what reaches the refuge is its
    // remaining ammunition.
    if (side == 1 || automatic) {
        b.cu_evac(0, cand[rnd(n)]);
        return nullptr;
    }
    msg_dlg_sel(MSG_PRIORITY, "撤退先を選択してください", 1, 0);
    bfsel_item items[BS_NEIGH_N];
    for (int i = 0; i < n; ++i) items[i] = {MU_BS, ::get_bs(cand[i])};
    // An open list is closed before its pointer is overwritten, so there is one at a time.
    bfsel_delete(&g_retreat);
    g_retreat = bfsel::init(parent, items, n);
    if (!g_retreat->pop) bfsel_delete(&g_retreat);
    return g_retreat;
}

int btl_cu_strength(int side) { return btl_get_side(side).cu_strength(); }

bool btl_bs_check(btl& b, int category, int mode, int flag) { return b.bs_check(category, mode, flag); }
