/*
 * Turns fixed supply links into transport orders in gm->trans_af. For each computer army the
 * planner walks the links in table order, checks the bases of each, splits the source's surplus
 * evenly and writes one order per destination into a free slot. Planning never changes a base's
 * stock, so goods ordered to a base do not count when that base is itself the source of a later
 * link in the same run. When slots run short, the earlier armies and links have taken them.
 */
#include "ai/trans_think.h"

#include "data/accessors.h"
#include "engine/dlog.h"
#include "gmdata.h"

namespace {

constexpr int k_ammo = 7;
// What the source keeps of works and ground crews, and of ammunition. The combat troops kept come
// from the entry's own reserve instead.
constexpr int k_works_kept = 5, k_ammo_kept = 1000;

// Entries written as source, destinations, count, reserve; the rest of the 40 stay unused.
#define E1(s, a, r) {s, {a, -1, -1, -1, -1}, 1, r}
#define E2(s, a, b, r) {s, {a, b, -1, -1, -1}, 2, r}
#define E3(s, a, b, c, r) {s, {a, b, c, -1, -1}, 3, r}
#define E5(s, a, b, c, d, e, r) {s, {a, b, c, d, e}, 5, r}

const trans_chain k_army0[] = {
    E5(118, 58, 5, 110, 51, 113, 50), E1(58, 109, 50), E1(5, 62, 50), E2(51, 97, 123, 25),
    E3(97, 60, 74, 72, 20), E1(74, 77, 20), E1(72, 89, 20), E2(113, 52, 83, 50), E2(83, 101, 46, 50),
    E2(46, 52, 48, 25), E2(22, 126, 48, 50), E2(48, 29, 101, 50), E2(29, 84, 47, 50), E2(47, 56, 34, 50),
    {42, {35, -1, -1, -1, -1}, 2, 50}, E3(35, 42, 93, 102, 50), E2(102, 53, 186, 50), E2(53, 115, 50, 50),
    E2(133, 0, 107, 30), E2(0, 73, 9, 50), E1(73, 197, 20), E1(197, 21, 20), E1(21, 188, 20),
    E1(188, 131, 20), E2(129, 85, 78, 50), E5(78, 129, 57, 128, 82, 141, 50), E1(57, 16, 50),
    E1(128, 28, 50), E1(28, 140, 50), E1(140, 81, 50),
};
const trans_chain k_army3[] = {
    E1(15, 45, 50), E1(45, 66, 50), E1(66, 121, 50), E5(18, 117, 37, 143, 149, 44, 50), E1(149, 43, 50),
    E3(41, 108, 31, 158, 50), E1(108, 136, 50), E1(136, 24, 50), E1(24, 92, 50), E1(158, 160, 50),
    E3(155, 156, 157, 161, 50), E5(151, 153, 150, 152, 196, 195, 50), E1(153, 162, 50), E1(162, 154, 50),
};
const trans_chain k_army4[] = {
    E1(2, 21, 10), E1(131, 21, 30), E2(21, 73, 9, 20), E1(73, 0, 15), {0, {145, 133, -1, -1, -1}, 1, 20},
    E1(145, 102, 14), E2(102, 35, 53, 10), E1(35, 42, 20), E1(53, 115, 2), E1(115, 50, 20), E1(9, 107, 10),
    {0, {-1, -1, -1, -1, -1}, 0, 0},
};
const trans_chain k_army5[] = {
    E3(8, 13, 185, 180, 30), E1(13, 70, 30), E2(70, 88, 89, 30), E1(88, 54, 20), E2(54, 94, 60, 30),
    E2(94, 7, 77, 50), E1(7, 12, 20), E1(12, 123, 50), E1(123, 51, 15), E1(51, 118, 20),
    E3(118, 58, 5, 110, 20), E1(58, 109, 20), E1(89, 72, 20), E1(72, 97, 20), E1(97, 51, 30),
    E1(60, 97, 20), E1(77, 74, 20), E1(74, 97, 20), E1(5, 62, 20), E3(194, 178, 193, 171, 30),
    E2(178, 172, 182, 30), E1(193, 173, 30), E1(171, 176, 30), E2(176, 179, 190, 30), E1(190, 181, 30),
    E1(181, 165, 20), E1(165, 175, 20), E2(173, 183, 168, 30), E1(168, 170, 20), E1(170, 167, 20),
    E1(167, 189, 20), E1(183, 192, 30), E1(192, 169, 30), E1(169, 187, 20), E2(187, 177, 191, 20),
    E1(177, 174, 20), E1(174, 184, 20), E1(184, 8, 20),
};
const trans_chain k_army6[] = {
    E1(56, 47, 40), E2(47, 29, 34, 30), E2(29, 48, 84, 20), E2(48, 101, 22, 20), E2(101, 52, 83, 25),
    E1(52, 113, 20), E2(83, 46, 113, 30), E1(22, 126, 20),
};

#undef E1
#undef E2
#undef E3
#undef E5

// A plain array cannot be returned from a function, so the struct wraps it for fill.
struct chain_table {
    trans_chain e[TRANS_CHAIN_N];
};

template <size_t N>
chain_table fill(const trans_chain (&src)[N])
{
    static_assert(N <= TRANS_CHAIN_N);
    chain_table t{};
    // Unused entries need a source of -1 because zero is a real base number and would not end the
    // walk. A table using all 40 entries would have no end mark, so readers must also stop at
    // TRANS_CHAIN_N.
    for (trans_chain& e : t.e) e = {-1, {-1, -1, -1, -1, -1}, 0, 0};
    for (size_t i = 0; i < N; ++i) t.e[i] = src[i];
    return t;
}

const chain_table k_none = fill<1>({{-1, {-1, -1, -1, -1, -1}, 0, 0}});
// Indexed by army number. Army 2 passes planned() but has an empty table, so it sends nothing.
const chain_table k_tables[7] = {fill(k_army0), k_none, k_none, fill(k_army3),
                                 fill(k_army4), fill(k_army5), fill(k_army6)};

const char* const k_army_short[7] = {"日本", "", "米海", "米陸", "英", "ソ連", "中国"};

bool planned(int army)
{
    if (army == 1) return false;
    if (army == 0) return gm->h.side != 0;
    if (army == 2 || army == 3) return gm->h.side != 1;
    return true;
}

// Share of a stock above what the source keeps: (stock - kept) / n, rounded up when asked.
int share(int stock, int kept, int n, bool up)
{
    // Without this test a stock below the kept amount would give a negative share.
    if (stock <= kept) return 0;
    // With stock 12, kept 5 and n 2, rounding up gives (7 + 1) / 2 = 4 and rounding down 3.
    // Rounded up, the orders together can exceed the surplus by up to n - 1, here 8 against 7.
    return up ? (stock - kept + n - 1) / n : (stock - kept) / n;
}

void plan_entry(int army, const trans_chain& e)
{
    const base* s = get_bs(e.src);
    if (!s) {
        // Only a source that is not negative is logged; -1 is the normal mark for no entry.
        if (e.src >= 0) LogPrintf("!trans_think: %s source %d is no base\n", k_army_short[army], int(e.src));
        return;
    }
    if (!s->in_scn()) return;
    // Holds the loops within the five fields of dst.
    const int count = e.count < 5 ? e.count : 5;
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const int d = e.dst[i];
        // Empty fields are not counted in n. The entry for source 42 has count 2 but one
        // destination, so n is 1 and that base gets the whole share.
        if (d < 0) continue;
        const base* b = get_bs(d);
        if (!b) {
            LogPrintf("!trans_think: %s destination %d is no base\n", k_army_short[army], d);
            return;
        }
        // One destination held by another army drops the whole entry, not just that link. These
        // checks all come before the first slot is taken, so no order is left half made.
        if (b->army != army) return;
        ++n;
    }
    // Guards the divisions by n below. An entry with count 0, like the last of army 4, gets no
    // further than this.
    if (n == 0) return;
    // With 300 combat troops, a reserve of 50 and five destinations, each order carries (300 - 50)
    // / 5 = 50.
    const int combat = share(s->combat, e.reserve, n, false);
    const int works = share(s->constr, k_works_kept, n, true);
    const int ground = share(s->maint, k_works_kept, n, true);
    const int ammo = share(s->goods[k_ammo], k_ammo_kept, n, false);
    for (int i = 0; i < count; ++i) {
        const int d = e.dst[i];
        if (d < 0) continue;
        const int slot = trans_af_new(e.src);
        if (slot < 0) {
            LogPrintf("!trans_think: no transport slot for [%s]->[%s]\n", s->name, gm->bs[d].name);
            continue;
        }
        trans& t = gm->trans_af[slot];
        // trans_af_clear empties only goods 0-4 and the first crew fields, so the rest are zeroed
        // here, or an old order's values would stay.
        for (int k = 0; k < 10; ++k) t.goods[k] = 0;
        for (int g = 0; g < 4; ++g) t.crew0[g] = t.crew1[g] = 0;
        // A state other than 0 is what marks the slot as taken. Left at 0, the next trans_af_new
        // would hand out the same slot again.
        t.state = 1;
        t.use = 0;
        t.dst_bs = static_cast<uint8_t>(d);
        t.combat = static_cast<uint8_t>(combat);
        t.constr = static_cast<uint8_t>(works);
        t.maint = static_cast<uint8_t>(ground);
        t.goods[k_ammo] = ammo;
        LogPrintf("%s軍輸送元[%s]->輸送先[%s]\n", k_army_short[army], s->name, gm->bs[d].name);
        LogPrintf("\tcombat = %d \n", combat);
        LogPrintf("\tworks  = %d \n", works);
        LogPrintf("\tground = %d \n", ground);
        LogPrintf("\tG_POW  = %d \n", ammo);
    }
}

}  // namespace

const trans_chain* trans_chains(int army) { return army >= 0 && army < 7 ? k_tables[army].e : nullptr; }

void trans_af_clear(int slot)
{
    if (!gm || slot < 0 || slot >= TRANS_N) return;
    trans& t = gm->trans_af[slot];
    t.state = 0;
    t.use = 0;
    // 255 stands for no base here, since 0 is a real one.
    t.src_bs = 255;
    t.dst_bs = 255;
    t.combat = 0;
    t.constr = 0;
    t.maint = 0;
    for (int k = 0; k < 5; ++k) t.goods[k] = 0;
    t.crew0[0] = 0;
    t.crew1[0] = 0;
}

// The slot is not reserved by this call: its state stays 0 until the caller sets it, which must
// happen before the next call.
int trans_af_new(int src_bs)
{
    if (!gm) return -1;
    for (int i = 0; i < TRANS_N; ++i) {
        if (gm->trans_af[i].state != 0) continue;
        trans_af_clear(i);
        gm->trans_af[i].src_bs = static_cast<uint8_t>(src_bs);
        return i;
    }
    return -1;
}

void trans_think()
{
    if (!gm) return;
    LogPrintf(" trans_think() START !! \n");
    for (int army = 0; army < 7; ++army) {
        // Mode 2 plans armies 0 to 3 only.
        if (gm->h.scn_mode == 2 && army > 3) break;
        if (!planned(army)) continue;
        for (const trans_chain& e : k_tables[army].e) {
            if (e.src < 0) break;
            plan_entry(army, e);
        }
    }
    LogPrintf(" trans_think() END !! \n");
}

void trans_think_entry() { trans_think(); }
