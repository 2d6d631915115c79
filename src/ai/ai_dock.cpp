/*
 * Fills the dock berths of the computer nations and keeps their carriers armed and gathered. Each
 * dock entry hands run() a planner with its side, army, dock base and berth rules; for a category,
 * run() passes over the empty berths with repairs, then planned ships, then new hulls, so an
 * earlier pass takes berths away from a later one. Merchants come last and get what is left. The
 * dock tables in gm and the ship's own state, belong and bel_val describe one assignment and must
 * change together. The reload entries work on base ship lists instead, re-arming first and moving
 * ships afterwards.
 */
#include "ai/ai_dock.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "ai/think_turn.h"
#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/d_loss.h"
#include "data/shiplist.h"
#include "data/unit_arrays.h"
#include "data/unit_tables.h"
#include "engine/dlog.h"
#include "gmdata.h"
#include "platform/sjis.h"

namespace {

constexpr int k_berths = 8;
constexpr int k_berth_build = 1, k_berth_repair = 3;
// Ship numbers from SHIP_MERCHANT_0 up stay out of the slot searches and counts that end here.
constexpr int k_warship_last = SHIP_MERCHANT_0 - 1;
constexpr int k_sub_type = 13;
// In the order of ai_ship_group, from 35 for AG_BB to 34 for AG_CV. may_build compares with <=, so
// a group standing exactly at its limit may still grow.
constexpr int k_limit[AG_N] = {35, 38, 60, 286, 231, 69, 34};
constexpr int k_tankers_max = 50, k_transports_max = 200;

// Class types as bits; bit 13 stands for the submarine classes.
constexpr unsigned T(int t) { return 1u << t; }
constexpr unsigned k_subs = 1u << k_sub_type;

// What one berth of a category takes.
struct berth_rule {
    int repair_list;      // base list searched for repairs, -1 none
    unsigned repair;      // class types repaired
    unsigned planned;     // class types of planned ships
    int build;            // group laid down, -1 none; AG_CL stands for the cruiser choice
};

struct category_rule {
    int cat;
    berth_rule berth[k_berths];
};

constexpr berth_rule same(int list, unsigned repair, unsigned planned, int build) { return {list, repair, planned, build}; }

#define ALL8(r) {r, r, r, r, r, r, r, r}
// The three steps of a category need not take the same ships: category 3 repairs type 3, takes in
// planned submarines and lays down AG_SUB. Category 5 has no repair list, so its repair step finds
// nothing.
const category_rule k_jap[] = {
    {0, ALL8(same(BL_WS, T(4), T(4), AG_BB))},
    {1, ALL8(same(BL_WS, T(6) | T(7), T(6) | T(7), AG_CL))},
    {2, ALL8(same(BL_WS, T(9), T(9), AG_DD))},
    {3, ALL8(same(BL_CV, T(3), k_subs, AG_SUB))},
    {4, ALL8(same(BL_CV, T(0) | T(1) | T(2), T(3), AG_CVL))},
    {5, ALL8(same(-1, 0, T(0) | T(1) | T(2), AG_CV))},
};
// Categories 1 to 3 repair the types that the category before them builds: category 2 repairs
// types 6 and 7 but takes planned ships of type 9 and lays down AG_DD.
const category_rule k_us[] = {
    {0, ALL8(same(BL_WS, T(4), T(4), AG_BB))},
    {1, ALL8(same(BL_WS, T(4), T(6) | T(7), AG_CL))},
    {2, ALL8(same(BL_WS, T(6) | T(7), T(9), AG_DD))},
    {3, ALL8(same(BL_WS, T(9), k_subs, AG_SUB))},
    {4, ALL8(same(BL_CV, T(3), T(3), AG_CVL))},
    {5, ALL8(same(BL_CV, T(0) | T(1) | T(2), T(0) | T(1) | T(2), AG_CV))},
};
const category_rule k_uk[] = {
    {8, ALL8(same(BL_CV, T(0) | T(1) | T(2) | T(3), T(0) | T(1) | T(2) | T(3), -1))},
    {9, ALL8(same(BL_WS, T(4) | T(6) | T(7), T(4) | T(5) | T(6) | T(7), -1))},
    {10, ALL8(same(BL_WS, T(9), T(9), -1))},
};
#undef ALL8
constexpr berth_rule k_su_cv = same(BL_CV, T(0) | T(1) | T(2) | T(3), T(0) | T(1) | T(2) | T(3), -1);
constexpr berth_rule k_su_dd = same(BL_WS, T(9), T(9), AG_DD);
// Here the berths of one category differ. Berths 0 to 3 lay down no warship, which leaves them to
// the merchant orders of ai_dock_ussr when no repair or planned ship has taken them; berth 7 takes
// nothing at all.
const category_rule k_su[] = {
    {12, {k_su_cv, k_su_cv, k_su_cv, k_su_cv, same(BL_WS, T(6) | T(7), T(4) | T(5) | T(6) | T(7), AG_CA), k_su_dd,
          k_su_dd, same(-1, 0, 0, -1)}},
};

// Merchant berths: category, first and last berth, tanker (relative class 2) or transport (0).
struct merchant_berths {
    int cat, first, last;
    bool tanker;
};

// side picks the ship, class and dock tables, while army is compared with the nation of a ship's
// class entry. Both are needed because several armies share side 1.
struct planner {
    int side, army, dock_bs;
    const category_rule* cats;
    int n_cats;
    int plan_last;        // highest ship number searched for planned ships
    // False leaves out new hulls only; repairs and planned ships still go ahead.
    bool construction;
    // Drops the build == 1 test on classes, takes the build group as written in the table and ends
    // construction for the turn once the ship slots run out.
    bool soviet;
    std::vector<merchant_berths> merchants;
};

// Side 1 has one table for all its armies, so their rules must use separate category numbers: 0 to
// 7, 8 to 10 and 12. run() tests for null before the berth steps, which then use the pointer
// unchecked.
ship_doc* doc_of(int side, int cat)
{
    if (side == 0) return cat >= 0 && cat < DOC_JAP_N ? &gm->doc_jap[cat] : nullptr;
    return cat >= 0 && cat < DOC_AF_N ? &gm->doc_af[cat] : nullptr;
}

// Coarser than the class types: 4 and 5 count together as AG_BB, 6 and 8 as AG_CA. The merchant
// types 11 and 12 fall to -1 and stay out of the group counts.
int group_of_type(int t)
{
    switch (t) {
    case 4:
    case 5: return AG_BB;
    case 7: return AG_CL;
    case 6:
    case 8: return AG_CA;
    case 9:
    case 10: return AG_DD;
    case 2:
    case 3: return AG_CVL;
    case 0:
    case 1: return AG_CV;
    case k_sub_type: return AG_SUB;
    default: return -1;
    }
}

// The range test must come first, since an unknown type is -1 and cannot be shifted by. With the
// mask T(6) | T(7) = 192, type 7 gives 128 and fits, while type 9 gives 512 and does not.
bool fits(unsigned mask, int class_type) { return class_type >= 0 && class_type < 32 && (mask & T(class_type)); }

// Writes both halves of the assignment, the dock's and the ship's. The berth must be empty and the
// ship already off its base list, since nothing is unlinked here. bel_val packs category and berth
// into one byte: category 3, berth 5 gives 3 * 8 + 5 = 29.
void put_in_berth(int side, int cat, int berth, int no, int state, int val)
{
    ship_doc* d = doc_of(side, cat);
    ship* sh = get_ship(side, no);
    d->ship[berth] = static_cast<int16_t>(no);
    d->val[berth] = static_cast<int16_t>(val);
    d->state[berth] = static_cast<uint8_t>(state);
    sh->set_state(SS_DOCK);
    sh->set_belong(SB_TR);
    sh->set_build_mark(1);
    sh->bel_val = static_cast<uint8_t>(cat * k_berths + berth);
}

// Step 1: the first damaged ship of the list with a repair type.
bool repair_berth(const planner& p, int cat, int berth, const berth_rule& r)
{
    base* b = get_bs(p.dock_bs);
    if (!b || r.repair_list < 0) return false;
    for (int n : chain_ships(p.side, &b->shlist[r.repair_list], 1)) {
        const ship* sh = get_ship(p.side, n);
        const int st = sh->state();
        if (st < SS_LIGHT || st > SS_HEAVY || !fits(r.repair, ai_ship_class_type(p.side, sh))) continue;
        // Unlinked before put_in_berth changes where the ship belongs, and the base's ship counts
        // are refreshed once it is gone. The berth starts from the ship's own step, whereas a
        // planned ship starts from 0.
        ship_list_del(&b->shlist[r.repair_list], n, p.side);
        put_in_berth(p.side, cat, berth, n, k_berth_repair, sh->step);
        b->set_ship_num();
        LogPrintf("ai_dock: %s repair [%s] category %d berth %d\n", army_abbr_str(p.army), sh->name, cat, berth);
        return true;
    }
    return false;
}

// Step 2: the lowest-numbered planned ship of the nation with a planned type.
bool planned_berth(const planner& p, int cat, int berth, const berth_rule& r)
{
    // plan_last itself is still searched. Unlike a repair, nothing is taken off a base list here.
    for (int n = 0; n <= p.plan_last; ++n) {
        const ship* sh = get_ship(p.side, n);
        if (sh->is_free() || sh->state() != SS_PLAN || ai_ship_nation(p.side, sh) != p.army) continue;
        if (!fits(r.planned, ai_ship_class_type(p.side, sh))) continue;
        put_in_berth(p.side, cat, berth, n, k_berth_build, 0);
        LogPrintf("ai_dock: %s planned [%s] category %d berth %d\n", army_abbr_str(p.army), sh->name, cat, berth);
        return true;
    }
    return false;
}

struct group_counts {
    int planned[AG_N] = {};
    int service[AG_N] = {};
    // One planned ship blocks new hulls of its group, so plans go into berths before more are laid
    // down. With 35 ships in service AG_BB may still build, with 36 it may not.
    bool may_build(int g) const { return planned[g] == 0 && service[g] <= k_limit[g]; }
};

// Goes by the nation of the class entry, as side 1 holds several armies. A ship in a state above
// SS_HEAVY other than SS_PLAN enters neither count.
group_counts count_groups(const planner& p)
{
    group_counts c;
    for (int n = 0; n <= k_warship_last; ++n) {
        const ship* sh = get_ship(p.side, n);
        if (sh->is_free() || sh->state() == SS_SUNK || ai_ship_nation(p.side, sh) != p.army) continue;
        const int g = ai_ship_group_of(p.side, sh);
        if (g < 0) continue;
        if (sh->state() == SS_PLAN) ++c.planned[g];
        else if (sh->state() <= SS_HEAVY) ++c.service[g];
    }
    return c;
}

// A sunk ship gives its slot back, so the caller must wipe old contents. The result is -1 when no
// slot up to k_warship_last is free or sunk.
int free_warship_slot(int side)
{
    for (int n = 0; n <= k_warship_last; ++n) {
        const ship* sh = get_ship(side, n);
        if (sh->is_free() || sh->state() == SS_SUNK) return n;
    }
    return -1;
}

// Highest-numbered class of the nation for the group; -1 none.
int class_for(const planner& p, int group)
{
    const int turn = gm->h.turn;
    // Submarines have class and display tables of their own, and belong to a single group, so no
    // class type is compared for them.
    if (group == AG_SUB) {
        for (int c = std::min<int>(sbcdd_num[p.side], SUBMCLAS_N) - 1; c >= 0; --c) {
            const submclas* k = get_submclas(p.side, c);
            const sbcdd* d = get_sbcdd(p.side, c);
            if (!k || !d || d->nation != p.army || k->first_turn > turn) continue;
            if (!p.soviet && k->build != 1) continue;
            return c;
        }
        return -1;
    }
    for (int c = std::min<int>(scdd_num[p.side], SHIPCLAS_N) - 1; c >= 0; --c) {
        const shipclas* k = get_shipclas(p.side, c);
        const scdd* d = get_scdd(p.side, c);
        // A class whose first_turn equals the current turn already counts. As the loop runs
        // downwards, the first class to pass every test is the answer.
        if (!k || !d || d->nation != p.army || k->first_turn > turn) continue;
        if (group_of_type(k->type()) != group) continue;
        if (!p.soviet && k->build != 1) continue;
        return c;
    }
    return -1;
}

void new_hull(const planner& p, int slot, int clas, bool sub, int cat, int berth)
{
    ship_doc* d = doc_of(p.side, cat);
    scdd* disp = sub ? get_sbcdd(p.side, clas) : get_scdd(p.side, clas);
    d->ship[berth] = static_cast<int16_t>(slot);
    d->val[berth] = 0;
    d->state[berth] = k_berth_build;
    // Raised before the name is made, so numbering starts at 001: with hull_cnt at 6 and the name
    // Abc, the ship becomes Abc007.
    ++disp->hull_cnt;
    ship* sh = get_ship(p.side, slot);
    // Must come before class and kind are set: the slot may still hold the load, cargo and crew of
    // a sunk ship.
    new_hull_reset(sh);
    sh->set_clas_no(clas);
    sh->set_kind(sub ? SK_SUB : get_shipclas(p.side, clas)->kind());
    sh->set_state(SS_DOCK);
    sh->bel_val = static_cast<uint8_t>(cat * k_berths + berth);
    // At most 10 bytes of the class name, never half a character.
    const int len = sjis_whole_len(disp->name, static_cast<int>(strnlen(disp->name, 10)));
    std::snprintf(sh->name, sizeof sh->name, "%.*s%.3d", len, disp->name, int(disp->hull_cnt));
    if (j_list* j = get_j_list(p.side, slot)) *j = {static_cast<uint8_t>(sh->kind()), -1, -1};
    LogPrintf("ai_dock: %s new hull [%s] category %d berth %d\n", army_abbr_str(p.army), sh->name, cat, berth);
}

// Step 4 of one category; false when the free ship slots ran out.
bool construct(const planner& p, const category_rule& cr)
{
    // Taken once for the category, so hulls laid down in the loop below do not change the counts
    // that the later berths are tested against.
    const group_counts cnt = count_groups(p);
    const ship_doc* d = doc_of(p.side, cr.cat);
    for (int b = 0; b < k_berths; ++b) {
        const int slot = free_warship_slot(p.side);
        // Tested before the berth itself, so a lack of slots ends the category even if its
        // remaining berths are all occupied.
        if (slot < 0) {
            if (p.soviet) LogPrintf("!ソ連量産 No ship space!\n");
            return false;
        }
        if (d->ship[b] != -1) continue;
        int g = cr.berth[b].build;
        // AG_CA gets the berth only when AG_CL has a planned ship or more than 38 in service; if
        // neither may build, the berth stays empty.
        if (g == AG_CL && !p.soviet) g = cnt.may_build(AG_CL) ? AG_CL : cnt.may_build(AG_CA) ? AG_CA : -1;
        if (g < 0 || !cnt.may_build(g)) continue;
        const int c = class_for(p, g);
        if (c >= 0) new_hull(p, slot, c, g == AG_SUB, cr.cat, b);
    }
    return true;
}

// Army 0 uses its kind 0 port list and army 5 the single base 12. The other armies fall through to
// two fixed lists, the second for variant 2.
bool keeps_merchants(const planner& p, int bs)
{
    if (p.army == 0) return is_app_base(bs, 0, 0);
    if (p.army == 5) return bs == 12;
    static const int k_us_keep[2][6] = {{4, 39, 67, 87, 100, 150}, {4, 31, 44, 67, 92, 150}};
    for (int b : k_us_keep[think_variant() == 2]) if (b == bs) return true;
    return false;
}

// Works in three stages: merchants at the army's other bases go unless the port is kept, then the
// dock base loses those not in SS_NORMAL, and then empty merchant berths are filled. Counting for
// new orders comes after the disposals.
void merchants(const planner& p)
{
    const int last = std::min<int>(gm->bd_n, BS_N);
    for (int bs = 0; bs < last; ++bs) {
        base& b = gm->bs[bs];
        // The homelands are left out like in every base count: their merchants are the docks' own.
        if (b.kind == BK_AF_HOME || b.kind == BK_JP_HOME) continue;
        if (!b.in_scn() || !aybs_is_same_country(bs, p.army) || keeps_merchants(p, bs)) continue;
        for (int n : chain_ships(p.side, &b.shlist[BL_MC], 1)) dispose_btm2(bs, n, p.side);
    }
    if (base* d = get_bs(p.dock_bs)) {
        for (int n : chain_ships(p.side, &d->shlist[BL_MC], 1))
            if (get_ship(p.side, n)->state() != SS_NORMAL) dispose_btm2(p.dock_bs, n, p.side);
    }
    for (const merchant_berths& m : p.merchants) {
        ship_doc* d = doc_of(p.side, m.cat);
        for (int b = m.first; b <= m.last; ++b) {
            if (d->ship[b] != -1) continue;
            // Asked again for each berth: 49 tankers still allow an order, 50 do not.
            const bool want = m.tanker ? army_tanker_count(p.army) < k_tankers_max
                                       : army_transport_count(p.army) < k_transports_max;
            if (!want) continue;
            const int n = alloc_merchant(m.tanker ? 2 : 0, p.side);
            // Without a merchant slot the berth stays empty and the next one is tried.
            if (n == NO_SLOT16) continue;
            d->ship[b] = static_cast<int16_t>(n);
            d->val[b] = 0;
            d->state[b] = k_berth_build;
            get_ship(p.side, n)->bel_val = static_cast<uint8_t>(m.cat * k_berths + b);
        }
    }
}

void run(const planner& p)
{
    if (!gm) return;
    bool slots_left = true;
    for (int i = 0; i < p.n_cats; ++i) {
        const category_rule& cr = p.cats[i];
        const ship_doc* d = doc_of(p.side, cr.cat);
        if (!d) continue;
        for (int b = 0; b < k_berths; ++b)
            if (d->ship[b] == -1) repair_berth(p, cr.cat, b, cr.berth[b]);
        // A separate pass over the berths, so that each repair of the category has found its place
        // before a planned ship takes one.
        for (int b = 0; b < k_berths; ++b)
            if (d->ship[b] == -1) planned_berth(p, cr.cat, b, cr.berth[b]);
        // Without free slots the Soviet planner lays down nothing more this turn.
        if (p.construction && (slots_left || !p.soviet)) slots_left = construct(p, cr);
    }
    // An empty list, as from ai_dock_af2, skips the disposals as well as the orders.
    if (!p.merchants.empty()) merchants(p);
}

// Type -1 is what marks an entry as empty.
void empty_entries(ship* sh)
{
    for (ac_load& a : sh->ac) a = ac_load{-1, {}};
}

// Re-arms the undamaged carriers at a base from the maker's lines with the given shares.
void rearm(int side, int bs, int maker, const int* lines, const int* shares, int n)
{
    const base* b = get_bs(bs);
    if (!b) return;
    for (int no : chain_ships(side, &b->shlist[BL_CV], 1)) {
        ship* sh = get_ship(side, no);
        if (sh->state() != SS_NORMAL) continue;
        const shipclas* k = get_shipclas(side, sh->clas_no());
        const int cap = k ? k->ac_cap : 0;
        // The old load goes first, so an entry whose line is skipped below stays empty; its share
        // is not passed on to the others.
        empty_entries(sh);
        for (int e = 0; e < n; ++e) {
            const int type = gm->ac_pnt[maker].line[lines[e]].type;
            // A line at development work gives no aircraft.
            if (type < 0) continue;
            // Codes 0 and 2 carry the remainder so that the shares add up to the capacity: thirds
            // of 80 give 28, 26 and 26, halves of 45 give 23 and 22.
            const int count = shares[e] == 0 ? cap / 3 + cap % 3 : shares[e] == 1 ? cap / 3 : shares[e] == 2 ? cap / 2 + cap % 2 : cap / 2;
            sh->ac[e] = ac_load{static_cast<int8_t>(type), {static_cast<int16_t>(count)}};
        }
    }
}

// Walks every ship list of the base, not only the carriers. Each ship leaves its old list before
// bs_ins enters it at the new base, and both bases' counts are refreshed once at the end.
void move_all(int side, int from, int to, bool damaged_only)
{
    base* b = get_bs(from);
    if (!b || !get_bs(to)) return;
    for (int list = 0; list < BS_SHLIST_N; ++list)
        for (int n : chain_ships(side, &b->shlist[list], 1)) {
            if (damaged_only && get_ship(side, n)->state() == SS_NORMAL) continue;
            ship_list_del(&b->shlist[list], n, side);
            bs_ins(to, n, side);
        }
    b->set_ship_num();
    gm->bs[to].set_ship_num();
}

}  // namespace

// Leaves class, kind, name and bel_val to the caller, which must set them afterwards.
void new_hull_reset(ship* sh)
{
    if (!sh) return;
    sh->step = 0;
    sh->gas = 0;
    sh->hoil = 0;
    sh->range = 0;
    empty_entries(sh);
    sh->set_cargo0_kind(CARGO_EMPTY);
    sh->cargo0 = 0;
    sh->cargo1_kind = CARGO_EMPTY;
    sh->cargo2_kind = CARGO_EMPTY;
    sh->cargo1 = 0;
    sh->cargo2 = 0;
    std::memset(reinterpret_cast<uint8_t*>(sh) + offsetof(ship, crew), 0, sizeof sh->crew);
    sh->set_state(SS_DOCK);
    sh->set_belong(SB_TR);
    sh->set_build_mark(1);
}

// Submarines are answered before the lookup because their class number belongs to the submarine
// table; in the ship classes it would find an unrelated entry.
int ai_ship_class_type(int side, const ship* sh)
{
    if (!sh || sh->is_free()) return -1;
    if (sh->kind() == SK_SUB) return k_sub_type;
    const shipclas* k = get_shipclas(side, sh->clas_no());
    return k ? k->type() : -1;
}

int ai_ship_nation(int side, const ship* sh)
{
    if (!sh || sh->is_free()) return -1;
    const scdd* d = sh->kind() == SK_SUB ? get_sbcdd(side, sh->clas_no()) : get_scdd(side, sh->clas_no());
    return d ? d->nation : -1;
}

int ai_ship_group_of(int side, const ship* sh) { return group_of_type(ai_ship_class_type(side, sh)); }

int merchant_list_count(int16_t head, int side, int class_type)
{
    int n = 0;
    const packed_i16 h = head;
    each_chained_ship(side, &h, 1, [&](int, const ship* sh) {
        n += sh->kind() == SK_MC && sh->state() <= SS_HEAVY && ai_ship_class_type(side, sh) == class_type;
    });
    return n;
}

// Finds merchants only through base lists and task force divisions; a ship known only to a dock
// berth is not counted.
int army_merchant_count(int army, int class_type)
{
    if (!gm) return 0;
    int n = 0;
    const int last = std::min<int>(gm->bd_n, BS_N);
    const int side = army == 0 ? 0 : 1;
    for (int bs = 0; bs < last; ++bs) {
        const base& b = gm->bs[bs];
        if (b.in_scn() && aybs_is_same_country(bs, army)) n += merchant_list_count(b.shlist[BL_MC], side, class_type);
    }
    for (int t = 0; t < TF_N; ++t) {
        const tf* f = get_tf(side, t);
        if (!f || !f->use || !aytf_is_same_country(side, t, army)) continue;
        for (int dv = 0; dv < TF_DIV_N; ++dv) n += merchant_list_count(f->div[dv], side, class_type);
    }
    return n;
}

int army_tanker_count(int army) { return army_merchant_count(army, 12); }
int army_transport_count(int army) { return army_merchant_count(army, 11); }

// The lists depend on the variant: base 100 is a kind 0 port in variant 2 but not in the others.
// Kinds other than 0 and 1 give false.
bool is_app_base(int bs, int army, int kind)
{
    const int country = army2country(army);
    if (country != 0) {
        LogPrintf("!is_app_base: nation %s not ready.\n", army_abbr_str(country));
        return false;
    }
    const bool v2 = think_variant() == 2;
    static const std::vector<int> k0v2 = {100, 27, 134, 67}, k0 = {78, 141, 82, 79, 27, 42}, k1v2 = {100, 39},
                                  k1 = {78, 140, 118, 22, 35, 42, 129};
    const std::vector<int>* list = kind == 0 ? (v2 ? &k0v2 : &k0) : kind == 1 ? (v2 ? &k1v2 : &k1) : nullptr;
    if (!list) return false;
    for (int b : *list)
        if (b == bs) return true;
    return false;
}

// Category 6 has no entry in k_jap, so its berths serve merchants alone.
void ai_dock_jap()
{
    run({0, 0, 203, k_jap, 6, k_warship_last, true, false, {{6, 0, 3, true}, {6, 4, 7, false}}});
}

void ai_dock_af()
{
    run({1, 8, 198, k_us, 6, k_warship_last, true, false, {{6, 0, 7, true}, {7, 0, 7, false}}});
}

// Repairs and planned ships only, with no new hulls and no merchants.
void ai_dock_af2()
{
    if (!gm || think_variant() == 2) return;
    run({1, 4, 199, k_uk, 3, k_warship_last - 1, false, false, {}});
}

// Category 12 serves warships and merchants alike. The warship steps run first, so a carrier under
// repair in berth 0 takes the place of a tanker.
void ai_dock_ussr()
{
    if (!gm || think_variant() == 2) return;
    run({1, 5, 200, k_su, 1, k_warship_last - 1, true, true, {{12, 0, 1, true}, {12, 2, 3, false}}});
}

// Re-arming comes before the moves, so carriers brought home by this call keep their old load
// until a later one.
void ai_carrier_reload()
{
    if (!gm) return;
    const int v = think_variant();
    const int us_lines[3] = {0, 3, 4}, thirds[3] = {0, 1, 1};
    const int uk_lines[2] = {0, 3}, halves[2] = {2, 3};
    if (is_com_army(8)) rearm(1, 198, 2, us_lines, thirds, 3);
    if (v != 2) rearm(1, 199, 6, uk_lines, halves, 2);
    const int turn = gm->h.turn;
    // Turn 0 passes this test too, as it does the 60-turn one below.
    if (turn % 10 == 0) {
        if (is_com_army(8)) {
            static const std::vector<int> g2 = {44, 67, 92, 31}, g3 = {67, 100, 39, 87, 44, 67, 92, 31},
                                          g = {67, 100, 39, 87};
            for (int bs : v == 2 ? g2 : v == 3 ? g3 : g)
                if (get_bs(bs) && aybs_is_same_country(bs, 8)) move_all(1, bs, 198, false);
        }
        if (v != 2 && aybs_is_same_country(3, 4)) move_all(1, 3, 199, true);
    }
    if (v != 2 && turn % 60 == 0 && aybs_is_same_country(2, 4)) {
        // Indexed by class type: at most one ship each of types 0 and 2, two of type 4, four each
        // of 6 and 7 and ten of 9 leave for base 2. A zero keeps the type at home.
        static const int k_send[11] = {1, 0, 1, 0, 2, 0, 4, 4, 0, 10, 0};
        base& home = gm->bs[199];
        for (int t = 0; t <= 10; ++t) {
            // Kind 4 is looked up in BL_WS. One list can hold several types, so each ship's own
            // type is checked again below.
            const int list = bs_shlist_kind(t) == 4 ? BL_WS : bs_shlist_kind(t);
            if (list < 0 || !k_send[t]) continue;
            int sent = 0;
            for (int n : chain_ships(1, &home.shlist[list], 1)) {
                if (sent >= k_send[t]) break;
                if (ai_ship_class_type(1, get_ship(1, n)) != t) continue;
                ship_list_del(&home.shlist[list], n, 1);
                bs_ins(2, n, 1);
                ++sent;
            }
        }
        home.set_ship_num();
        gm->bs[2].set_ship_num();
    }
}

// Same order as ai_carrier_reload: carriers at base 203 are re-armed every turn, and on every
// tenth turn the ships at the kind 0 ports are called in after that.
void ai_carrier_reload_jap()
{
    if (!gm) return;
    const int lines[3] = {0, 3, 4}, thirds[3] = {0, 1, 1};
    rearm(0, 203, 0, lines, thirds, 3);
    if (gm->h.turn % 10 != 0) return;
    const int last = std::min<int>(gm->bd_n, BS_N);
    for (int bs = 0; bs < last; ++bs)
        if (gm->bs[bs].in_scn() && is_app_base(bs, 0, 0) && aybs_is_same_country(bs, 0)) move_all(0, bs, 203, false);
}
