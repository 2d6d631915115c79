/*
 * Resolves attacks on a base by bombers, by a bombarding fleet or by an atomic bomb. For the first
 * two, attack_of fills one base_attack from the enemy's base. The attackers then add damage to its
 * acc, and effect passes each addition to the category's method, which turns whole steps of acc,
 * or single weapon hits, into losses. Remainders stay in acc for the next strike. Both finish
 * through attack_end, which brings plant orders back within capacity and then tallies. The atomic
 * bomb shares none of this and clears the base directly.
 */
#include "battle/btl_base_atk.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "battle/btl.h"
#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/d_loss.h"
#include "data/rnd.h"
#include "data/shiplist.h"
#include "engine/dlog.h"
#include "gmdata.h"
#include "map/warstat.h"
#include "turn/development.h"
#include "turn/op_query.h"
#include "ui/na_msg.h"

namespace {

constexpr int k_nuclear = 6;        // technology index of the nuclear counter
constexpr int k_synth_oil = 3;      // 人造石油
constexpr int k_plant_aircraft = 5;
constexpr int k_plant_yard = 7;
constexpr int k_plant_canal = 8;
constexpr int k_dock_loss = 5;      // building progress a bomb on a berth undoes
const int kLevelHit[4] = {25, 50, 75, 100};   // per cent by crew level, bombs on ships, aircraft, canals

// The divisor is one above RAND_MAX, so the result stays below 1 and a chance of 1 passes a "less
// than" test on each roll.
double uniform() { return rnd_raw() / (static_cast<double>(RAND_MAX) + 1.0); }

// The weapons of one attacker: count, power of one, accuracy per cent, crew level 0-3.
struct weapon_load {
    int count, power, accuracy, level;
    // Two rolls must both succeed, and the second is drawn only after the first has. With accuracy
    // 60 and level 1 the chance is 60% of 50%, so 30%.
    bool hits() const { return rnd(100) < accuracy && rnd(100) < kLevelHit[level]; }
};

// Returns the first dock record that names the base, from the table of the base's side, or null if
// none does. The pointer goes into the game data itself, so changes through it are lasting.
ship_doc* dock_of(int side, int bs_no)
{
    if (!gm) return nullptr;
    ship_doc* d = side == 0 ? gm->doc_jap : gm->doc_af;
    const int n = side == 0 ? DOC_JAP_N : DOC_AF_N;
    for (int i = 0; i < n; ++i)
        if (d[i].bs == bs_no) return &d[i];
    return nullptr;
}

int ac_sum(const ac_load& a)
{
    int s = 0;
    for (int16_t v : a.num) s += v;
    return s;
}

bool is_us_army(int army) { return army == 2 || army == 3 || army == 8; }

// One attack on a base: the accumulated damage and the category's effect.
struct base_attack {
    int bs_no;
    base* b;
    int side;          // the base's side
    int category;
    int mode;
    ship_doc* dock;
    // Damage not yet turned into losses. It lasts for the whole attack, so weak strikes add up
    // until they pay for a step: 10 for airfield and factory, 20 for works, 30 to 90 for troops.
    long long acc = 0;

    bool parked_left() const
    {
        for (const ac_load& a : b->ac)
            if (a.type != -1 && ac_sum(a) > 0) return true;
        return false;
    }

    void destroy_parked()
    {
        // Collects the slots that still hold aircraft, so that the random choice cannot land on an
        // empty one.
        int used[AC_LOAD_N];
        int n = 0;
        for (int i = 0; i < AC_LOAD_N; ++i)
            if (b->ac[i].type != -1 && ac_sum(b->ac[i]) > 0) used[n++] = i;
        if (n == 0) return;
        ac_load& a = b->ac[used[rnd(n)]];
        // Crew columns are drawn at random until one with aircraft turns up. The limit on tries
        // ends the loop; if every draw misses, no aircraft is lost.
        for (int t = 0; t < 71; ++t) {
            const int col = rnd(7);
            if (a.num[col] <= 0) continue;
            a.num[col] = static_cast<int16_t>(a.num[col] - 1);
            if (const actype* k = get_actype(side, a.type)) loss_add_ac(b->army, k->kind(), 1);
            break;
        }
        // An emptied slot must go back to type -1, the mark by which the other loops know a free
        // slot.
        if (ac_sum(a) == 0) {
            a = ac_load{};
            a.type = -1;
        }
    }

    bool airfield(const weapon_load& w)
    {
        // Spends acc in tens and stops the airfield at 0. With acc 37 the airfield loses 30 and 7
        // is carried over. Parked aircraft are separate: each weapon that hits may destroy one.
        while (acc >= 10) {
            b->airfield = static_cast<int16_t>(std::max(0, b->airfield - 10));
            acc -= 10;
        }
        for (int i = 0; i < w.count; ++i)
            if (w.hits()) destroy_parked();
        return b->airfield > 0 || parked_left();
    }

    void dock_hit(int n)
    {
        for (int i = 0; i < n; ++i) {
            // Each blow picks one of eight berths, and a blow on an empty berth is used up without
            // effect.
            const int k = rnd(8);
            const int no = dock->ship[k];
            if (no < 0) continue;
            dock->val[k] = static_cast<int16_t>(dock->val[k] - k_dock_loss);
            // Progress above 0 keeps the ship in its berth. At 0 or less the ship is marked sunk,
            // the count for its side is lowered if it is an SK_MC, and the berth is freed.
            if (dock->val[k] > 0) continue;
            ship* sh = get_ship(side, no);
            if (sh) {
                sh->set_state(SS_SUNK);
                if (sh->kind() == SK_MC && gm) --gm->mc_no[side][1];
            }
            dock->ship[k] = -1;
            dock->val[k] = 0;
        }
    }

    bool factory(const weapon_load& w)
    {
        const bool yard = b->plant == k_plant_yard;
        // For this base the technology level is a target in its own right: the raid goes on while
        // the level is above 0, even if plant_cap is already 0.
        const bool atom = bs_no == 158 && is_us_army(b->army) && gm && gm->tec.level[1][k_nuclear] > 0;
        if (yard && !dock) return false;
        if (!yard && !atom && b->plant_cap < 1) return false;
        // Whole tens become blows and the rest stays: acc 34 gives three blows and leaves 4, while
        // acc 10 is not yet spent. A blow hits a berth in a yard; elsewhere it takes one point of
        // plant_cap, and at two particular bases one point of a technology level as well.
        if (acc > 10) {
            const int n = static_cast<int>(acc / 10);
            acc %= 10;
            if (yard) {
                dock_hit(n);
            } else if (atom) {
                b->plant_cap = static_cast<int16_t>(std::max(0, b->plant_cap - n));
                gm->tec.level[1][k_nuclear] = static_cast<int16_t>(std::max(0, gm->tec.level[1][k_nuclear] - n));
            } else {
                b->plant_cap = static_cast<int16_t>(std::max(0, b->plant_cap - n));
                if (bs_no == 38 && army2country(b->army) == 0 && gm)
                    gm->tec.level[0][k_synth_oil] =
                        static_cast<int16_t>(std::max(0, gm->tec.level[0][k_synth_oil] - n));
            }
        }
        // On top of the loss through acc, each weapon that hits a canal with power 3 or more takes
        // 100 from plant_cap, down to 0.
        if (b->plant == k_plant_canal)
            for (int i = 0; i < w.count; ++i)
                if (w.hits() && b->plant_cap > 0 && w.power >= 3)
                    b->plant_cap = static_cast<int16_t>(std::max(0, b->plant_cap - 100));
        return true;
    }

    bool works()
    {
        while (acc >= 20) {
            // The subtraction is done in int and held at 0 before the cast, because fort is an
            // unsigned byte and would otherwise wrap to 255. With acc 45 two points go and 5
            // remains.
            b->fort = static_cast<uint8_t>(std::max(0, b->fort - 1));
            acc -= 20;
        }
        return b->fort != 0;
    }

    bool troops()
    {
        // Defence works make each unit loss dearer: 30 damage with no fort, 50 with fort 20, and
        // at most 90 from fort 60 up. The step is at least 30, so the loop comes to an end.
        const int step = std::min(b->fort + 30, 90);
        while (acc >= step) {
            bs_unit_loss(bs_no);
            acc -= step;
        }
        return b->combat != 0 || b->constr > 1 || b->maint > 1;
    }

    // Size by class, read from the submarine or the ship table by kind. A missing ship or class
    // counts as 0, so it never beats a known one in pick.
    int class_size_of(int no) const
    {
        const ship* sh = get_ship(side, no);
        if (!sh) return 0;
        if (sh->kind() == SK_SUB) {
            const submclas* k = get_submclas(side, sh->clas_no());
            return k ? k->size : 0;
        }
        const shipclas* k = get_shipclas(side, sh->clas_no());
        return k ? k->size : 0;
    }

    // Built afresh from the chain at each call, because earlier hits in the same raid may have
    // taken ships out of port.
    std::vector<int> list_ships(int l) const
    {
        std::vector<int> v;
        each_chained_ship(side, &b->shlist[l], 1, [&](int s, const ship* sh) {
            if (sh->state() != SS_SUNK) v.push_back(s);
        });
        return v;
    }

    // Returns -1 for an empty list. When looking for the largest, the first of equal size wins,
    // since only a strictly larger ship replaces it.
    int pick(const std::vector<int>& v, bool largest) const
    {
        if (v.empty()) return -1;
        if (!largest) return v[rnd(static_cast<int>(v.size()))];
        int best = v[0];
        for (int s : v)
            if (class_size_of(s) > class_size_of(best)) best = s;
        return best;
    }

    int target_ship() const
    {
        int t = -1;
        switch (mode) {
        case 1: t = pick(list_ships(1), true); break;
        case 2: t = pick(list_ships(1), false); break;
        case 3: t = pick(list_ships(0), true); break;
        case 4: t = pick(list_ships(0), false); break;
        case 5:
        case 6: t = pick(list_ships(2), false); break;
        default: break;
        }
        // The mode is only a preference. If its list is empty, or the mode has none, any ship
        // still afloat in the base's lists may be drawn.
        if (t >= 0) return t;
        std::vector<int> all;
        for (int l = 0; l < BS_SHLIST_N; ++l) {
            const std::vector<int> v = list_ships(l);
            all.insert(all.end(), v.begin(), v.end());
        }
        return pick(all, false);
    }

    // Works from the weapon load and not from acc. One target is chosen per call and takes all of
    // w.count, so the next aircraft chooses again. False means that no target was found, which
    // ends the attacking entry's run.
    bool ships(const weapon_load& w)
    {
        if (b->set_ship_num() <= 0) return false;
        const int t = target_ship();
        ship* sh = get_ship(side, t);
        if (!sh) return false;
        for (int i = 0; i < w.count; ++i) {
            if (!w.hits()) continue;
            int loss;
            if (sh->kind() == SK_SUB) {
                loss = 10 * w.power;
            } else {
                const shipclas* k = get_shipclas(side, sh->clas_no());
                const int armour = k ? k->armour_af : 0;
                // Armour is compared with the whole salvo, but the loss is scaled by one weapon's
                // power. Two weapons of power 4 make a blow of 8: against armour 8 each hit costs
                // 40, against armour 9 it costs 20, and against armour 7 it costs 60.
                const int blow = w.count * w.power;
                loss = (blow < armour ? 5 : blow == armour ? 10 : 15) * w.power;
            }
            const bool gone = sh->step <= loss;
            if (!gone) sh->step = static_cast<int16_t>(sh->step - loss);
            // A ship is lost if its step would be used up or if the reduced step gives damage
            // level 4. It is booked as lost and taken out of the base, and the loop must stop
            // because the remaining weapons have no target.
            if (gone || ship_damage_level(side, t) == 4) {
                ship_idlist_add(t, 1, side);
                dispose_btm2(bs_no, t, side);
                break;
            }
            // Surface ships take the new damage level as their state; submarines keep theirs and
            // carry only the lower step.
            if (sh->kind() != SK_SUB) sh->set_state(ship_damage_level(side, t));
        }
        return true;
    }

    // The category's effect after the accumulator grew; false when nothing is left to attack.
    bool effect(const weapon_load& w)
    {
        switch (category) {
        case 0: return airfield(w);
        case 1: return factory(w);
        case 2: return works();
        case 3: return troops();
        case 4: return ships(w);
        default: return false;
        }
    }
};

// The plant of a homeland plant base of the player's side, with its development records.
struct plant_ref {
    acplant* plant;
    ac_dev* devs;
    int dev_n, maker_n;
};

bool homeland_plant(int bs_no, plant_ref* out)
{
    if (!gm) return false;
    // Takes the second plant of a pair only when it alone names the base. In every other case the
    // first is used.
    auto plant_at = [&](int first) {
        return gm->ac_pnt[first + 1].bs == bs_no && gm->ac_pnt[first].bs != bs_no ? &gm->ac_pnt[first + 1]
                                                                                   : &gm->ac_pnt[first];
    };
    if (gm->h.side == 0 && gm->h.scn_mode != 2) {
        if (bs_no == 82) *out = {&gm->ac_pnt[0], gm->acdev_jnavy, 18, 1};
        else if (bs_no == 129) *out = {&gm->ac_pnt[1], gm->acdev_jarmy, 11, 1};
        else return false;
        return true;
    }
    if (gm->h.side == 1) {
        if (bs_no == 151) *out = {plant_at(2), gm->acdev_usnavy, 15, 2};
        else if (bs_no == 162) *out = {plant_at(4), gm->acdev_usarmy, 12, 2};
        else return false;
        return true;
    }
    return false;
}

// Cuts the plant's orders down to the base's capacity, one unit at a time from a random line that
// still has some. With capacity 10 and orders of 8 and 5, three units go. Bases that
// homeland_plant does not accept are left alone.
void plant_damage(int bs_no, const base* b)
{
    plant_ref p{};
    if (!homeland_plant(bs_no, &p)) return;
    // The line count is clamped because it bounds both the walk over line and the fixed array
    // with.
    const int lines = std::clamp<int>(p.plant->line_n, 0, ACPLANT_LINE_N);
    for (int guard = 0; guard < 1 << 20; ++guard) {
        int total = 0;
        int with[ACPLANT_LINE_N];
        int n = 0;
        for (int i = 0; i < lines; ++i) {
            const int c = p.plant->line[i].order;
            if (c > 0) total += c, with[n++] = i;
        }
        if (total <= b->plant_cap || n == 0) break;
        acplant_line& l = p.plant->line[with[rnd(n)]];
        l.order = static_cast<int16_t>(l.order - 1);
    }
    // acdev_set_pt is given maker_n plants from this pointer, so for a pair it has to start at the
    // first even if the second was bombed.
    const acplant* makers = p.maker_n == 2 && p.plant == &gm->ac_pnt[3]   ? &gm->ac_pnt[2]
                            : p.maker_n == 2 && p.plant == &gm->ac_pnt[5] ? &gm->ac_pnt[4]
                                                                          : p.plant;
    acdev_set_pt(p.devs, p.dev_n, makers, p.maker_n);
}

// Steps after any attack: the homeland plant of a factory raid, and the tally after.
void attack_end(const base_attack& at)
{
    if (at.category == 1) plant_damage(at.bs_no, at.b);
    btl_stat_tally(1);
}

bool attack_of(int side, int category, int mode, base_attack* out)
{
    btl& e = btl_get_side(side).enemy();
    base* b = e.get_bs();
    if (!b) {
        LogPrintf("!btl: side %d attacks no base!\n", side);
        return false;
    }
    // The base number is the distance from base 0, which relies on the bases lying in one array.
    const int bs_no = static_cast<int>(b - get_bs(0));
    *out = base_attack{bs_no, b, get_bs_side(bs_no), category, mode, nullptr};
    // The dock is looked up only for a factory raid on a yard; otherwise it stays null, and
    // factory gives up on a yard without one.
    if (category == 1 && b->plant == k_plant_yard) out->dock = dock_of(out->side, bs_no);
    return true;
}

}  // namespace

// Acts only if the side is a formation and its enemy holds a base. The base fires first, and what
// is left of the formation then bombs, one aircraft at a time.
void btl_af_bomb(int side, int category, int mode)
{
    btl& f = btl_get_side(side);
    base_attack at{};
    if (f.unit_kind != BU_FORM || !attack_of(side, category, mode, &at)) return;
    int n = 0;
    f.get_af(&n);

    // anti-aircraft fire by the formation's altitude word
    const int p = get_bs_cu_power(at.bs_no);
    if (p > 0) {
        double chance = 0.75, share = 0.5;
        switch (f.mode) {
        case 2: chance = 0.75, share = 0.75; break;
        case 3: chance = 0.5, share = 0.5; break;
        case 4: chance = 0.25, share = 0.25; break;
        default: break;
        }
        const double power = p * share;
        for (int e = 0; e < n; ++e) {
            const oad* o = f.entry(e);
            if (!o || o->type < 0) continue;
            int start = 0;
            const std::vector<int32_t>& c0 = btl_w.crew0[side];
            for (int l = 0; l < 4; ++l)
                start += static_cast<size_t>(4 * e + l) < c0.size() ? c0[4 * e + l] : o->grade[l];
            // The fire on an entry is split by crew count. With 120 crews there are three
            // portions, so power 60 at share 0.5 gives 30 in all, or 10 each. Each portion rolls
            // separately and is passed to af_damage as a ready damage value.
            const int portions = start / 50 + 1;
            const float hits = static_cast<float>(power / portions);
            for (int k = 0; k < portions; ++k)
                if (uniform() < chance) f.af_damage(e, &hits);
        }
        f.af_round_end();
    }
    // Even with no bombers left the attack has to be closed, so that the tally is made.
    if (f.survive == 0) {
        attack_end(at);
        return;
    }

    for (int e = 0; e < n; ++e) {
        const oad* o = f.entry(e);
        if (!o || o->type < 0 || o->num <= 0 || f.oad_check_order(e)) continue;
        const ac_loadout& ld = f.entry_load(e);
        if (ld.power == 0) continue;
        // Reset for each entry: a false from effect ends this entry's run, yet the next entry
        // still makes at least one strike.
        bool left = true;
        for (int l = 0; l < 4 && left; ++l) {
            const weapon_load w{ld.rounds, ld.power, ld.accuracy, l};
            for (int a = 0; a < o->grade[l] && left; ++a) {
                at.acc += static_cast<long long>(ld.rounds) * ld.power;
                left = at.effect(w);
            }
        }
    }
    attack_end(at);
}

void btl_sh_bombard(int side, int category, int mode)
{
    btl& f = btl_get_side(side);
    base_attack at{};
    if (f.unit_kind != BU_FLEET || !attack_of(side, category, mode, &at)) return;
    for (int d = 0; d < TF_DIV_N; ++d) {
        const int ships = f.cnt_ship(d);
        // The division's strength against a base, averaged per ship and rounded. An empty division
        // adds nothing, but damage left over from earlier ones is still offered to effect.
        const int a = ships > 0 ? static_cast<int>(std::lround(f.div_attack(d, BU_BASE) / ships)) : 0;
        at.acc += a;
        if (at.acc == 0) continue;
        // Accuracy 100 with crew level 2 leaves a 75% chance for each shell roll.
        const weapon_load w{ships, ships > 0 ? a / ships : 0, 100, 2};
        at.effect(w);
    }
    attack_end(at);
}

void atomic_bom_explosion(int bs_no)
{
    base* b = get_bs(bs_no);
    if (!b || !gm) {
        LogPrintf("!atomic_bom_explosion: base_no %d!\n", bs_no);
        return;
    }
    char text[96];
    std::snprintf(text, sizeof text, "%sに新型爆弾が投下されました！", b->name);
    na_msg(29, text);
    const int side = get_bs_side(bs_no);

    // The lists first (a ship held for a fleet in port leaves it too), then what side 0's fleets
    // here still hold; every loss is booked.
    for (int l = 0; l < BS_SHLIST_N; ++l) {
        for (int s : chain_ships(side, &b->shlist[l], 1)) dispose_btm2(bs_no, s, side);
        b->shlist[l] = -1;
    }
    for (int i = 0; i < TF_N; ++i) {
        const tf* t = get_tf(0, i);
        if (!t || !t->use || tf_at_bs(i, 0) != bs_no) continue;
        for (int s : chain_ships(0, t->div, TF_DIV_N)) tf_ship_sunk(i, s, 0);
        // The flag is read again because the losses just booked may already have released the
        // fleet.
        if (get_tf(0, i)->use) tf_clear(i, 0);
    }
    for (int i = 0; i < SF_N; ++i) {
        const sf* f = get_sf(0, i);
        if (!f || !f->use || sf_at_bs(i, 0) != bs_no) continue;
        for (int s : chain_ships(0, &f->head, 1)) sf_ship_sunk(i, s, 0);
        if (get_sf(0, i)->use) sf_clear(i, 0);
    }
    b->sh_num = 0;

    if (b->plant == k_plant_yard && b->plant_cap > 0) {
        // A base may have several dock records, so the whole table is searched, unlike dock_of,
        // which stops at the first.
        for (int c = 0; c < DOC_JAP_N; ++c) {
            ship_doc& d = gm->doc_jap[c];
            if (d.bs != bs_no) continue;
            for (int k = 0; k < 8; ++k) {
                if (d.ship[k] < 0) continue;
                if (ship* sh = get_ship(0, d.ship[k])) {
                    sh->set_state(SS_SUNK);
                    if (sh->kind() == SK_MC) --gm->mc_no[0][1];
                }
                d.ship[k] = -1;
                d.val[k] = 0;
            }
        }
    } else {
        b->plant_cap = 0;
        if (gm->h.scn_mode != 2 && (bs_no == 82 || bs_no == 129)) {
            acplant& p = gm->ac_pnt[bs_no == 82 ? 0 : 1];
            // Orders and production are cleared on all lines before the development points are
            // worked out again from them.
            for (acplant_line& l : p.line) {
                l.order = 0;
                l.prod = 0;
            }
            if (bs_no == 82) acdev_set_pt_jnavy();
            else acdev_set_pt_jarmy();
        }
    }
    b->fort = 0;
    b->airfield = 0;
    b->combat = 0;
    b->constr = 0;
    b->maint = 0;
    for (ac_load& a : b->ac) {
        a = ac_load{};
        // The blank record still needs type -1 to count as a free slot.
        a.type = -1;
    }
    for (int g = 0; g < 4; ++g) b->fcrew[g] = b->bcrew[g] = 0;
    for (int k = 0; k < 10; ++k) b->goods[k] = 0;
}
