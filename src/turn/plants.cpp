/*
 * Plans how many aircraft each plant line builds in a turn and turns the plan into parked aircraft
 * at the maker's base. acplant_proc runs the step: acplant_plan sets prod for all makers, then
 * ac_plant delivers it for player armies, and the computer's supply routines follow. Planning
 * works on local copies of the steel and aluminium stocks; the real stocks are charged on
 * delivery. acplant_calc_prod fills the same prod field for display through the shared plan_line.
 * A message box may end the game, so gm is tested again after each one before its records are
 * touched.
 */
#include "turn/plants.h"

#include <cstdio>
#include <cstring>

#include "ai/ai_acsupply.h"
#include "data/ac_loads.h"
#include "data/accessors.h"
#include "engine/dlog.h"
#include "gmdata.h"
#include "ui/msgbox.h"

namespace {

constexpr int G_STEEL = 5, G_ALU = 6;

bool supply_rule() { return gm->h.option[5] != 0; }

// p must point into gm->ac_pnt, since the number is its distance from the start of that array.
int maker_no(const acplant* p) { return int(p - gm->ac_pnt); }

int entry_sum(const ac_load& e)
{
    int s = 0;
    for (int c = 0; c < 7; ++c) s += e.num[c];
    return s;
}

// Zeroing first and copying at most n - 1 bytes leaves dst terminated and free of remains of a
// longer old name.
void copy_name(char* dst, const char* src, size_t n)
{
    std::memset(dst, 0, n);
    std::strncpy(dst, src, n - 1);
}

// Limit of n by a stock and the amount each aircraft takes (none when it takes nothing).
int mat_limit(int n, int stock, int per)
{
    if (per <= 0) return n;
    // Whole aircraft only: a stock of 100 at 8 each allows 12.
    const int m = stock / per;
    return m < n ? m : n;
}

// One line planned: n aircraft for the work, limited by the budgets when limit is set.
int plan_line(acplant_line& l, int side, int work, bool limit, int& steel, int& alu, int maker, int line)
{
    const actype* t = get_actype(side, l.type);
    if (!t) {
        LogPrintf("!acplant: maker %d line %d type %d unknown!\n", maker, line, l.type);
        // -1 differs from a plan of 0: callers then leave the line's prod as it was.
        return -1;
    }
    const int order = l.order;
    const int per = t->work;
    int n;
    if (per <= 0) {
        LogPrintf("!acplant: %s work 0!\n", t->name);
        n = order;
    } else {
        // The whole order if the work covers it, else whole aircraft: work 95 at 20 each builds 4
        // of an order of 6.
        n = work >= order * per ? order : work / per;
    }
    if (limit) {
        // Both limits are applied before either budget is charged, so steel is not spent on
        // aircraft that aluminium rules out. The budgets are references, so earlier lines have
        // first call on them. With n 4, steel 100 at 30 and aluminium 20 at 10, n falls to 3, then
        // 2, and 60 and 20 are charged.
        n = mat_limit(n, steel, t->b25);
        n = mat_limit(n, alu, t->b26);
        steel -= n * (t->b25 > 0 ? t->b25 : 0);
        alu -= n * (t->b26 > 0 ? t->b26 : 0);
    }
    return n < 0 ? 0 : n;
}

bool material_limit(const base* b)
{
    // In mode 2 the bases of army 0 plan without a material limit.
    return supply_rule() && b->in_scn(-1) && !(gm->h.scn_mode == 2 && b->army == 0);
}

}  // namespace

int acplant_line_n(const acplant* p)
{
    const int n = p->line_n;
    if (n >= 0 && n <= ACPLANT_LINE_N) return n;
    LogPrintf("!acplant: maker %d line_n %d!\n", gm ? maker_no(p) : -1, n);
    return n < 0 ? 0 : ACPLANT_LINE_N;
}

// Lines are planned in order against one shared budget. A line without type or order is reset, so
// no carried work survives it.
void acplant_plan(acplant* p, int side)
{
    const base* b = get_bs(p->bs);
    if (!b) {
        LogPrintf("!acplant: maker %d base %d NULL!\n", maker_no(p), p->bs);
        return;
    }
    int steel = b->goods[G_STEEL], alu = b->goods[G_ALU];
    const bool limit = material_limit(b);
    const int n_lines = acplant_line_n(p);
    for (int i = 0; i < n_lines; ++i) {
        acplant_line& l = p->line[i];
        if (l.type == -1 || l.order <= 0) {
            l.order = 0;
            l.carry = 0;
            l.prod = 0;
            continue;
        }
        const int work = l.carry + l.out;
        const int n = plan_line(l, side, work, limit, steel, alu, maker_no(p), i);
        if (n < 0) continue;
        const actype* t = get_actype(side, l.type);
        int carry = 0;
        // Must run before prod is overwritten, as it compares with the earlier value. Work 80 at
        // 30 each plans 2 and carries 20 if prod was already 2; any other earlier value drops the
        // remainder.
        if (n == l.prod && t->work > 0) carry = work - n * t->work;
        // Held within 0 to 32767 because the field has 16 bits.
        l.carry = int16_t(carry < 0 ? 0 : (carry > 32767 ? 32767 : carry));
        l.prod = int16_t(n);
    }
}

// Leaves carried work alone except on a negative order, but does write prod, which acplant_plan
// later compares with its own result.
int acplant_calc_prod(acplant* p, int side)
{
    const base* b = get_bs(p->bs);
    const int n_lines = acplant_line_n(p);
    if (!b) return n_lines;
    int steel = b->goods[G_STEEL], alu = b->goods[G_ALU];
    const bool limit = supply_rule() && gm->h.scn_mode != 2;
    for (int i = 0; i < n_lines; ++i) {
        acplant_line& l = p->line[i];
        if (l.order < 0) {
            l.order = 0;
            l.carry = 0;
        }
        if (l.type == -1 || l.order <= 0) {
            l.prod = 0;
            continue;
        }
        // A line in changeover gets no work, in keeping with ac_plant, which builds nothing while
        // change counts down.
        const int work = l.change != 0 ? 0 : l.carry + l.out;
        const int n = plan_line(l, side, work, limit, steel, alu, maker_no(p), i);
        if (n >= 0) l.prod = int16_t(n);
    }
    return n_lines;
}

void ac_plant(acplant* p, int side)
{
    const int bs_no = p->bs;
    base* b = get_bs(bs_no);
    if (!b) {
        LogPrintf("!ac_plant: maker %d base %d NULL!\n", maker_no(p), bs_no);
        return;
    }
    // A base held by the other side produces nothing.
    if (get_bs_side(bs_no) != side) return;
    const bool player = is_player_side(side);
    const int n_lines = acplant_line_n(p);
    char text[160];
    for (int i = 0; i < n_lines; ++i) {
        acplant_line& l = p->line[i];
        if (l.change >= 1) {
            l.change = int16_t(l.change - 1);
            // With change at 2, this turn leaves 1, the next reaches 0 and switches the type, and
            // building starts the turn after that.
            if (l.change != 0) continue;
            const actype* nt = get_actype(side, l.next_type);
            if (!nt) {
                LogPrintf("!ac_plant: %s line %d next type %d unknown!\n", b->name, i, l.next_type);
                // change is now 0 and type is untouched, so the line goes on with its old type.
                l.next_type = -1;
                continue;
            }
            if (player) {
                const actype* ot = get_actype(side, l.type);
                if (l.type == -1 || !ot)
                    std::snprintf(text, sizeof text, "%s における %s への生産機種変更が終了しました。", b->name, nt->name);
                else
                    std::snprintf(text, sizeof text, "%s における %s から %s への生産機種変更が終了しました。", b->name,
                                  ot->name, nt->name);
                msg_ok(text);
                if (!gm) return;
            }
            l.type = l.next_type;
            l.next_type = -1;
            copy_name(l.name, nt->name, sizeof l.name);
            continue;
        }
        if (l.type == -1 || l.prod <= 0 || l.order <= 0) continue;
        const actype* t = get_actype(side, l.type);
        if (!t) {
            LogPrintf("!ac_plant: %s line %d type %d unknown!\n", b->name, i, l.type);
            continue;
        }
        int e = -1;
        // An entry that already holds the type is preferred; a free one is looked for only when
        // there is none.
        for (int k = 0; k < AC_LOAD_N && e < 0; ++k)
            if (b->ac[k].type == l.type) e = k;
        for (int k = 0; k < AC_LOAD_N && e < 0; ++k)
            if (b->ac[k].type == -1) e = k;
        if (e < 0) {
            LogPrintf("!ac_plant: %sの駐機余剰無し\n", b->name);
            ac_load one[AC_LOAD_N];
            std::memset(one, 0, sizeof one);
            for (ac_load& a : one) a.type = -1;
            one[0].type = l.type;
            one[0].num[0] = l.prod;
            ac_merge_bs(one, b->ac, b->ac, side, bs_no, b->is_com() ? 1 : 2);
            if (!gm) return;
            // The delivery goes on only if the merge left the type in the last entry; otherwise
            // the order stands for a later turn.
            if (b->ac[AC_LOAD_N - 1].type != l.type) continue;
            e = AC_LOAD_N - 1;
            // The merge was given the full prod, so the entry is emptied before the limited number
            // is added below.
            std::memset(&b->ac[e], 0, sizeof b->ac[e]);
            b->ac[e].type = l.type;
        }
        ac_load& a = b->ac[e];
        // Damaged aircraft take room too, as all seven counts are summed. With room for 5 and a
        // prod of 8, 5 are delivered and the order falls by 5.
        const int room = AC_LOAD_MAX - entry_sum(a);
        int n = l.prod < room ? l.prod : room;
        if (gm->h.scn_mode != 2 && supply_rule() && b->in_scn(-1)) {
            if (l.order < n) n = l.order;
            n = mat_limit(n, b->goods[G_STEEL], t->b25);
            n = mat_limit(n, b->goods[G_ALU], t->b26);
            if (n < 0) n = 0;
            b->add_mat(G_STEEL, -n * (t->b25 > 0 ? t->b25 : 0));
            b->add_mat(G_ALU, -n * (t->b26 > 0 ? t->b26 : 0));
        }
        // An entry already above the limit gives negative room, which must not remove aircraft.
        if (n < 0) n = 0;
        a.type = l.type;
        a.num[0] = int16_t(a.num[0] + n);
        l.order = int16_t(l.order - n);
        if (l.order > 0) continue;
        if (l.order < 0) LogPrintf("!ac_plant: %s line %d pro_num %d!\n", b->name, i, l.order);
        l.order = 0;
        if (player) {
            std::snprintf(text, sizeof text, "%s における %s の生産が終了しました。", b->name, t->name);
            msg_ok(text);
            if (!gm) return;
        }
        l.carry = 0;
    }
}

void acplant_proc()
{
    if (!gm) return;
    for (int m = 0; m < 8; ++m) acplant_plan(&gm->ac_pnt[m], m < 2 ? 0 : 1);
    if (is_player_army(0))
        for (int m = 0; m < 2 && gm; ++m) ac_plant(&gm->ac_pnt[m], 0);
    if (gm && is_player_army(8))
        for (int m = 2; m < 6 && gm; ++m) ac_plant(&gm->ac_pnt[m], 1);
    if (!gm) return;
    ai_acplant_update();
    ai_ac_deliver();
    if (!gm || is_player_army(0)) return;
    const ai_acdist_row* rows = ai_acdist_table(0);
    for (const ai_acdist_row* r = rows; r && r->bs >= 0; ++r) {
        const int bs_no = r->bs;
        if (!get_bs(bs_no) || !aybs_is_same_country(bs_no, 0)) continue;
        for (int c = 0; c < 26; ++c) {
            const acplant_line& l = gm->ac_pnt[c < 13 ? 0 : 1].line[c % 13];
            const int n = r->num[c];
            if (n > 0 && l.type != -1) bs_add_ac(l.type, bs_no, n);
        }
    }
}

int get_acplant_rest(int side, int maker)
{
    if (!gm || side < 0 || side > 1 || maker < 0 || maker > (side == 0 ? 1 : 3)) return 0;
    const acplant& p = gm->ac_pnt[side == 0 ? maker : 2 + maker];
    const base* b = get_bs(p.bs);
    if (!b) return 0;
    // A capacity of 100 with lines given 40 and 35 leaves 25; lines given more than the capacity
    // make the result negative.
    int rest = b->plant_cap;
    const int n = acplant_line_n(&p);
    for (int i = 0; i < n; ++i) rest -= p.line[i].out;
    return rest;
}
