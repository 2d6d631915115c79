/*
 * Moves the goods and troops of the bases through the economy of a turn. bs_resource_proc adds raw
 * goods, factory_proc turns them into products, food_proc feeds the player's troops or cuts them,
 * and troop_proc adds new ones, largely from the fixed tables here. crew_train_proc works beside
 * these on the crew pools and the pilot training counts. Stocks and troop counts share one
 * numbering, which add_mat takes, and without the supply rule the first three steps do nothing.
 */
#include "turn/economy.h"

#include <cstdio>

#include "data/accessors.h"
#include "data/rnd.h"
#include "engine/dlog.h"
#include "gmdata.h"
#include "platform/le.h"
#include "ui/na_msg.h"

namespace {

// Numbers 0-9 also index goods[], while 10-12 are troop kinds passed to get_mat and add_mat. The
// three troop kinds must stay consecutive because produce_unit_af counts up from G_COMBAT.
constexpr int G_CRUDE = 0, G_IRON = 1, G_COAL = 2, G_BAUXITE = 3, G_FOOD = 4, G_STEEL = 5, G_ALU = 6, G_AMMO = 7,
              G_HOIL = 8, G_GAS = 9, G_COMBAT = 10, G_CONSTR = 11, G_MAINT = 12;
constexpr int STOCK_MAX = 999999;

bool supply_rule() { return gm->h.option[5] != 0; }
bool crew_rule() { return gm->h.option[7] != 0; }
bool scn_base(int b) { return b >= 0 && b < gm->bd_n && b < BS_N && gm->bs[b].in_scn(-1); }

// Index of the period: turn below a, below b, later.
int period(int a, int b) { return gm->h.turn < a ? 0 : (gm->h.turn < b ? 1 : 2); }

// Takes 64 bits so that a product of a count and an option factor is limited before it is narrowed
// to int.
int clamp_int(int64_t v) { return int(v > STOCK_MAX ? STOCK_MAX : (v < -STOCK_MAX ? -STOCK_MAX : v)); }

// Computer ammunition by period.
struct ammo_row {
    int bs, amount[3];
};
// Amounts are for turns before 60, before 420 and from 420 on: base 131 gets 100, then 200, then
// 1000 a call.
constexpr ammo_row kComAmmo[] = {{87, {2, 2, 4}},       {100, {2, 2, 4}}, {64, {2, 2, 4}},  {119, {2, 2, 4}},
                                 {131, {100, 200, 1000}}, {8, {20, 20, 1000}}, {56, {100, 100, 200}}};

// Moves crews up one grade, starting at the top so that nobody climbs two grades in one call. A
// full grade holds 9999: {100, 50, 9980, 9990} becomes {0, 122, 9999, 9999}.
void promote(packed_i32* pool)
{
    for (int g = 2; g >= 0; --g) {
        const int room = pool[g + 1] >= 9999 ? 0 : 9999 - pool[g + 1];
        const int move = pool[g] < room ? pool[g] : room;
        if (move <= 0) continue;
        pool[g + 1] += move;
        pool[g] -= move;
    }
}

struct crew_row {
    int army, bs, num;
};
// The first row of five serves before turn 420 and the second from then on. An entry gives the
// army, the base that receives the crews and the number for each of the two crew kinds.
constexpr crew_row kCrewNormal[2][5] = {
    {{8, 198, 256}, {4, 199, 128}, {5, 200, 64}, {6, 201, 64}, {0, 203, 100}},
    {{8, 198, 256}, {4, 199, 192}, {5, 200, 128}, {6, 201, 64}, {0, 203, 10}},
};
constexpr crew_row kCrewV2[5] = {{8, 198, 256}, {4, 199, 0}, {5, 200, 0}, {6, 201, 0}, {0, 203, 100}};

// Computer troop tables: base, caps, then the amounts of the three periods; a base of -1 ends.
using unit_row = int16_t[13];
// Read base 131 as follows: caps of 200 G_COMBAT, 25 G_CONSTR and 25 G_MAINT, then 5, 2, 2 a run
// before turn 60, 10, 1, 1 before turn 360 and 10, 2, 2 afterwards.
constexpr unit_row kTable1[] = {
    {87, 40, 10, 10, 1, 0, 0, 1, 0, 0, 1, 1, 1},      {100, 250, 25, 25, 1, 0, 0, 2, 1, 1, 5, 1, 1},
    {64, 250, 25, 25, 1, 0, 0, 2, 1, 1, 5, 1, 1},     {119, 80, 10, 10, 1, 0, 0, 2, 1, 1, 2, 1, 1},
    {39, 40, 10, 10, 0, 0, 0, 0, 0, 0, 1, 0, 0},      {67, 40, 10, 10, 0, 0, 0, 0, 0, 0, 1, 0, 0},
    {131, 200, 25, 25, 5, 2, 2, 10, 1, 1, 10, 2, 2},  {2, 100, 10, 10, 1, 0, 0, 1, 0, 0, 1, 1, 1},
    {8, 120, 20, 20, 1, 0, 0, 1, 0, 0, 5, 1, 1},      {173, 200, 25, 25, 1, 0, 0, 1, 0, 0, 5, 2, 2},
    {194, 250, 25, 25, 1, 0, 0, 1, 0, 0, 10, 2, 2},   {56, 200, 25, 25, 10, 0, 0, 10, 1, 1, 10, 2, 2},
    {-1}};
constexpr unit_row kTable2[] = {
    {67, 80, 20, 20, 1, 0, 0, 1, 1, 1, 2, 1, 1},      {44, 250, 25, 25, 1, 1, 1, 1, 1, 1, 2, 1, 1},
    {31, 120, 20, 20, 1, 0, 0, 2, 1, 1, 3, 1, 1},     {92, 250, 25, 25, 1, 0, 0, 3, 2, 2, 10, 2, 4},
    {4, 80, 10, 10, 1, 0, 0, 1, 0, 0, 2, 1, 1},       {15, 120, 20, 20, 1, 0, 0, 2, 1, 1, 5, 1, 1},
    {18, 80, 10, 10, 1, 0, 0, 1, 1, 1, 2, 1, 1},      {41, 80, 10, 10, 1, 0, 0, 1, 1, 1, 2, 1, 1},
    {155, 120, 20, 20, 1, 0, 0, 2, 1, 1, 2, 1, 1},    {150, 250, 25, 25, 1, 0, 0, 10, 1, 1, 10, 2, 2},
    {151, 250, 25, 25, 1, 0, 0, 3, 2, 2, 10, 2, 4},   {196, 80, 10, 10, 1, 0, 0, 2, 1, 1, 2, 1, 1},
    {-1}};
// Covers the bases of kTable1 and kTable2 together, with caps and amounts of its own: base 100
// stops at 80 here but at 250 in kTable1.
constexpr unit_row kTable3[] = {
    {87, 40, 10, 10, 1, 0, 0, 1, 0, 0, 1, 1, 1},      {100, 80, 10, 10, 1, 0, 0, 2, 1, 1, 5, 1, 1},
    {64, 80, 10, 10, 1, 0, 0, 2, 1, 1, 5, 1, 1},      {119, 80, 10, 10, 1, 0, 0, 2, 1, 1, 2, 1, 1},
    {39, 40, 10, 10, 0, 0, 0, 0, 0, 0, 1, 0, 0},      {67, 80, 20, 20, 1, 0, 0, 1, 1, 1, 2, 1, 1},
    {44, 250, 25, 25, 1, 0, 0, 1, 1, 1, 2, 1, 1},     {31, 120, 20, 20, 1, 0, 0, 1, 1, 1, 2, 1, 1},
    {92, 250, 25, 25, 1, 0, 0, 1, 1, 1, 5, 2, 2},     {4, 80, 10, 10, 1, 0, 0, 1, 0, 0, 2, 1, 1},
    {15, 120, 20, 20, 1, 0, 0, 1, 1, 1, 2, 1, 1},     {18, 80, 10, 10, 1, 0, 0, 1, 1, 1, 2, 1, 1},
    {41, 80, 10, 10, 1, 0, 0, 1, 1, 1, 2, 1, 1},      {155, 120, 20, 20, 1, 0, 0, 1, 1, 1, 2, 1, 1},
    {150, 250, 25, 25, 1, 0, 0, 1, 1, 1, 2, 2, 2},    {151, 250, 25, 25, 1, 0, 0, 1, 1, 1, 5, 2, 2},
    {196, 80, 10, 10, 1, 0, 0, 1, 1, 1, 2, 1, 1},     {131, 200, 25, 25, 5, 2, 2, 10, 1, 1, 10, 2, 2},
    {2, 100, 10, 10, 1, 0, 0, 1, 0, 0, 1, 1, 1},      {8, 120, 20, 20, 1, 0, 0, 1, 0, 0, 5, 1, 1},
    {173, 200, 25, 25, 1, 0, 0, 1, 0, 0, 5, 2, 2},    {194, 250, 25, 25, 1, 0, 0, 1, 0, 0, 10, 2, 2},
    {56, 200, 25, 25, 20, 0, 0, 20, 1, 1, 10, 2, 2},  {-1}};
constexpr unit_row kTable4[] = {
    {78, 250, 25, 25, 5, 2, 2, 10, 4, 4, 20, 8, 8},   {82, 200, 25, 25, 5, 2, 2, 10, 4, 4, 20, 8, 8},
    {129, 250, 25, 25, 5, 2, 2, 10, 4, 4, 20, 8, 8},  {81, 200, 25, 25, 5, 2, 2, 10, 4, 4, 20, 8, 8},
    {28, 250, 25, 25, 5, 2, 2, 10, 4, 4, 20, 8, 8},   {118, 120, 25, 25, 3, 0, 0, 5, 2, 2, 10, 4, 4},
    {22, 80, 10, 10, 3, 0, 0, 5, 2, 2, 10, 4, 4},     {35, 80, 10, 10, 1, 0, 0, 3, 1, 1, 5, 2, 2},
    {42, 80, 10, 10, 1, 0, 0, 3, 1, 1, 5, 2, 2},      {79, 40, 10, 20, 1, 0, 0, 1, 1, 1, 2, 1, 1},
    {-1}};
constexpr unit_row kTable5[] = {
    {27, 120, 25, 25, 5, 1, 1, 5, 1, 1, 5, 2, 2},     {39, 100, 10, 10, 5, 0, 0, 5, 1, 1, 5, 1, 1},
    {100, 250, 25, 25, 5, 0, 0, 5, 1, 1, 10, 2, 2},   {134, 120, 10, 10, 5, 1, 1, 5, 1, 1, 5, 2, 2},
    {67, 100, 20, 20, 5, 0, 0, 5, 1, 1, 5, 1, 1},     {-1}};

const unit_row* unit_table(int t)
{
    switch (t) {
    case 1: return kTable1;
    case 2: return kTable2;
    case 3: return kTable3;
    case 4:
    // Tables 4 and 6 are the same rows; an unknown number gives null, which makes produce_unit_af
    // do nothing.
    case 6: return kTable4;
    case 5: return kTable5;
    default: return nullptr;
    }
}

// Japanese growth: one unit a base for 200 steel under the supply rule.
void jap_growth()
{
    if (gm->h.side != 0) return;
    static constexpr int kBases[] = {16, 28, 38, 57, 78, 81, 82, 85, 128, 129, 135, 140, 141};
    for (int no : kBases) {
        base* b = get_bs(no);
        if (!b || b->army != 0) continue;
        if (supply_rule()) {
            if (b->goods[G_STEEL] <= 199) continue;
            b->add_mat(G_STEEL, -200);
        }
        int kind = no == 78 ? G_MAINT : (no == 16 ? G_CONSTR : G_COMBAT);
        // Bases 78 and 16 build their own kind until it reaches 255 and then turn to G_COMBAT.
        if (kind != G_COMBAT && b->get_mat(kind) >= 255) kind = G_COMBAT;
        if (b->get_mat(kind) < 255) b->add_mat(kind, 1);
    }
}

void base27_growth()
{
    if (gm->h.side != 0) return;
    base* b = get_bs(27);
    if (!b || b->army != 0) return;
    b->add_mat(G_COMBAT, 11);
    b->add_mat(G_MAINT, 1);
    b->add_mat(G_CONSTR, 1);
}

void allied_growth()
{
    if (gm->h.side != 1) return;
    struct row {
        int bs, flag;
    };
    static constexpr row kBases[] = {{195, 1}, {196, 1}, {152, 1}, {151, 5}, {150, 3}, {153, 1}, {162, 1}, {157, 1},
                                     {161, 1}, {154, 1}, {156, 1}, {155, 1}, {41, 1},  {31, 1},  {160, 1}, {158, 1},
                                     {18, 1},  {159, 1}, {108, 1}, {143, 1}, {117, 1}, {15, 1},  {45, 1},  {66, 1},
                                     {121, 1}, {37, 1},  {44, 3},  {149, 5}, {43, 1},  {67, 1}};
    for (const row& r : kBases) {
        base* b = get_bs(r.bs);
        if (!b || !aybs_is_same_country(r.bs, 8)) continue;
        if (supply_rule()) {
            if (b->goods[G_STEEL] < 200) continue;
            b->add_mat(G_STEEL, -200);
        }
        // The highest bit decides: 5 gives G_MAINT, 3 gives G_CONSTR and 1 gives G_COMBAT. A base
        // whose kind is full does not switch to another.
        const int kind = (r.flag & 4) ? G_MAINT : ((r.flag & 2) ? G_CONSTR : ((r.flag & 1) ? G_COMBAT : -1));
        if (kind >= 0 && b->get_mat(kind) < 255) b->add_mat(kind, 1);
    }
}

}  // namespace

void bs_resource_proc()
{
    if (!gm || gm->h.scn_mode == 2 || !supply_rule()) return;
    for (int i = 0; i < BS_N; ++i) {
        if (!scn_base(i)) continue;
        base& b = gm->bs[i];
        if (b.resource == 13) continue;
        const int32_t out = b.res_prod;
        b.add_mat(b.resource, out);
    }
    const int p = period(60, 420);
    for (const ammo_row& r : kComAmmo) {
        base* b = get_bs(r.bs);
        if (b && b->is_com()) b->add_mat(G_AMMO, r.amount[p]);
    }
}

void factory_proc()
{
    if (!gm || !supply_rule()) return;
    const int steel_factor = gm->h.option[2];
    for (int i = 0; i < BS_N; ++i) {
        if (!scn_base(i)) continue;
        base& b = gm->bs[i];
        const int d = b.plant_cap;
        auto min2 = [](int a, int c) { return a < c ? a : c; };
        // n counts batches, limited by the plant and by the raw stock. Rounding down keeps a batch
        // from using more than is there: 19 bauxite makes nothing.
        int n = 0;
        switch (b.plant) {
        case 1:
            // A full product stock stops the plant so that raw goods are not spent for nothing.
            if (b.goods[G_ALU] == STOCK_MAX) break;
            n = min2(d, b.goods[G_BAUXITE] / 20);
            if (n <= 0) break;
            b.add_mat(G_BAUXITE, -20 * n);
            b.add_mat(G_ALU, n);
            break;
        case 2:
            if (b.goods[G_STEEL] == STOCK_MAX) break;
            // With plant_cap 10, 300 iron and 4000 coal, iron allows 5 batches and coal 8, so 5
            // run, using 300 iron and 2500 coal for 35 steel times the option.
            n = min2(d, min2(b.goods[G_IRON] / 60, b.goods[G_COAL] / 500));
            if (n <= 0) break;
            b.add_mat(G_IRON, -60 * n);
            b.add_mat(G_COAL, -500 * n);
            b.add_mat(G_STEEL, clamp_int(int64_t(n) * steel_factor * 7));
            break;
        case 3:
            // This plant has two products and goes on until both are full.
            if (b.goods[G_HOIL] == STOCK_MAX && b.goods[G_GAS] == STOCK_MAX) break;
            n = min2(d, b.goods[G_CRUDE] / 50);
            if (n <= 0) break;
            b.add_mat(G_CRUDE, -50 * n);
            b.add_mat(G_GAS, 4 * n);
            b.add_mat(G_HOIL, 20 * n);
            break;
        case 4:
            if (b.goods[G_HOIL] == STOCK_MAX && b.goods[G_GAS] == STOCK_MAX) break;
            // Coal gives the same two fuels in other proportions: 20 gas and 10 heavy oil a batch,
            // against 4 and 20 from crude.
            n = min2(d, b.goods[G_COAL] / 60);
            if (n <= 0) break;
            b.add_mat(G_COAL, -60 * n);
            b.add_mat(G_GAS, 20 * n);
            b.add_mat(G_HOIL, 10 * n);
            break;
        case 6:
            if (b.goods[G_AMMO] == STOCK_MAX) break;
            n = min2(d, b.goods[G_STEEL]);
            if (n <= 0) break;
            b.add_mat(G_STEEL, -n);
            b.add_mat(G_AMMO, n);
            break;
        default: break;
        }
    }
    // The player's stocks after the turn's production, for the log.
    int64_t sum[10] = {};
    for (int i = 0; i < BS_N; ++i)
        if (scn_base(i) && gm->bs[i].is_player())
            for (int k = 0; k < 10; ++k) sum[k] += gm->bs[i].goods[k];
    LogPrintf("factory_proc: turn %d stocks", gm->h.turn);
    for (int64_t v : sum) LogPrintf(" %lld", static_cast<long long>(v));
    LogPrintf("\n");
}

void food_proc()
{
    if (!gm || !supply_rule()) return;
    for (int i = 0; i < BS_N; ++i) {
        if (!scn_base(i)) continue;
        base& b = gm->bs[i];
        if (!b.is_player()) continue;
        const int use = 10 * (b.combat + b.constr + b.maint);
        const int food = b.goods[G_FOOD];
        if (food >= use) {
            b.add_mat(G_FOOD, -use);
            continue;
        }
        // A base with fewer than 6 units gets no warning and loses nothing when food is short.
        if (use < 60) continue;
        char text[64];
        std::snprintf(text, sizeof text, "%sは食料不足です。", b.name);
        na_msg(22, text);
        if (!gm) return;
        const int s = use - food;
        b.goods[G_FOOD] = 0;
        // Half of the unfed units are lost, rounded up, G_COMBAT first. With 3, 4 and 5 units and
        // 50 food, 120 is needed and 70 is missing, so k is 4: 3 of G_COMBAT and 1 of G_CONSTR go.
        int k = (s / 10 + 1) / 2;
        for (int kind : {G_COMBAT, G_CONSTR, G_MAINT}) {
            const int take = b.get_mat(kind) < k ? b.get_mat(kind) : k;
            b.add_mat(kind, -take);
            k -= take;
        }
    }
}

void crew_train_proc()
{
    if (!gm) return;
    if (crew_rule())
        for (base& b : gm->bs) {
            promote(b.fcrew);
            promote(b.bcrew);
        }
    const int factor = gm->h.option[8];
    for (pilot_edu& p : gm->pilot) {
        p.f_done = lim9999(clamp_int(int64_t(p.f_done) + int64_t(p.f_edu) * factor));
        // f_edu is added to f_done before f_in replaces it, so an intake counts as trained one
        // call later than this one.
        p.f_edu = p.f_in;
        p.b_done = lim9999(clamp_int(int64_t(p.b_done) + int64_t(p.b_edu) * factor));
        p.b_edu = p.b_in;
    }
    if (!crew_rule()) return;
    const crew_row* rows = gm->h.scn_mode == 2 ? kCrewV2 : kCrewNormal[gm->h.turn < 420 ? 0 : 1];
    for (int i = 0; i < 5; ++i) {
        const crew_row& r = rows[i];
        base* b = get_bs(r.bs);
        // The fixed rows may name a base that the scenario leaves without a name; such a base gets
        // no crews.
        if (!is_com_army(r.army) || !b || !b->name[0]) continue;
        pilot_edu& p = gm->pilot[army2side(r.army) ? 1 : 0];
        p.f_done -= r.num;
        p.b_done -= r.num;
        b->add_crew(0, 0, r.num);
        b->add_crew(1, 0, r.num);
    }
}

void produce_unit_af(int table)
{
    const unit_row* rows = unit_table(table);
    if (!gm || !rows) return;
    // The troop tables change at turns 60 and 360, unlike the ammunition, which changes at 60 and
    // 420.
    const int p = period(60, 360);
    for (const unit_row* r = rows; (*r)[0] >= 0; ++r) {
        base* b = get_bs((*r)[0]);
        if (!b) {
            LogPrintf("!produce_unit_af: base [%d] NULL!\n", (*r)[0]);
            continue;
        }
        if (!b->is_com()) continue;
        for (int k = 0; k < 3; ++k) {
            const int kind = G_COMBAT + k;
            const int cap = (*r)[1 + k];
            // In period 1 the third kind reads column 4 + 3 + 2 = 9.
            const int v = b->get_mat(kind) + (*r)[4 + 3 * p + k];
            // add_mat takes a difference. At 195 with 10 to add and a cap of 200 it is 5; a base
            // already at 240 is brought down by 40.
            b->add_mat(kind, (v > cap ? cap : v) - b->get_mat(kind));
        }
    }
}

void troop_proc()
{
    if (!gm) return;
    const int turn = gm->h.turn;
    // The mode picks the tables; jap_growth and allied_growth test h.side themselves, so at most
    // one of them acts.
    if (turn % 5 == 0) {
        switch (gm->h.scn_mode) {
        case 3:
            jap_growth();
            produce_unit_af(3);
            allied_growth();
            produce_unit_af(6);
            break;
        case 2:
            base27_growth();
            produce_unit_af(2);
            allied_growth();
            produce_unit_af(5);
            break;
        default:
            jap_growth();
            produce_unit_af(1);
            allied_growth();
            produce_unit_af(4);
            break;
        }
    }
    // Coming after the tables, this can lift a listed base above its cap until the tables run
    // again five turns later.
    if (turn % 15 == 0)
        for (int i = 0; i < BS_N; ++i)
            if (scn_base(i) && gm->bs[i].is_com()) gm->bs[i].add_mat(G_COMBAT, 5 + rnd(5));
    if (turn % 20 == 0)
        for (int i = 0; i < BS_N; ++i)
            if (scn_base(i) && gm->bs[i].is_com()) {
                gm->bs[i].add_mat(G_CONSTR, 1);
                gm->bs[i].add_mat(G_MAINT, 1);
            }
}
