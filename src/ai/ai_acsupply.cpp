/*
 * Runs the computer's aircraft supply from maker to base to ship. ai_acplant_update sets which
 * type each maker line builds, and ai_ac_deliver reads those types back, walks the side-1 table
 * for the current variant and period, and hands the counts to bs_add_ac. The tables are parsed
 * from text once, on first use, and end with a negative base. Separately, ac_slots_pick reduces a
 * candidate list to one base's worth of entries by ranking inside aircraft groups, and
 * af_land_fleet spreads a formation over a task force's ships and books the remainder as losses.
 * An entry or line with type -1 is empty throughout.
 */
#include "ai/ai_acsupply.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "data/ac_loads.h"
#include "data/accessors.h"
#include "data/shiplist.h"
#include "data/unit_arrays.h"
#include "data/unit_tables.h"
#include "map/warstat.h"
#include "engine/dlog.h"
#include "turn/af_land.h"
#include "turn/op_query.h"

namespace {

// Indexed by kind. Kinds 5 and 12 share group 4 and kinds 7 to 10 share group 6; ac_group_score
// tests the same kinds again, so a change here has to be made there too.
constexpr int k_group_of_kind[13] = {0, 2, 1, 3, 5, 4, 7, 6, 6, 6, 6, 8, 4};
const char* const k_group_name[AC_GROUP_N] = {"戦闘系", "艦戦系", "重戦系", "爆撃系", "艦爆系",
                                               "重爆系", "索敵系", "偵察系", "輸送系"};

// Side-1 columns as (army, line).
constexpr int8_t k_col[26][2] = {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 5}, {2, 6}, {2, 7}, {2, 8}, {2, 9},
                                 {3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}, {4, 0}, {4, 1}, {4, 2}, {4, 3},
                                 {4, 4}, {4, 5}, {4, 6}, {4, 7}, {5, 0}, {5, 1}, {6, 0}, {6, 1}};

// Side-1 tables as text: "base: army/line=count ...;" per row.
const char* const k_other[4] = {
    "67: 2/8=1 3/0=2 3/1=3 3/3=3; 100: 2/8=1 3/0=4 3/1=4 3/3=6; 39: 2/8=1 3/0=2 3/1=6 3/3=6;"
    "87: 2/8=1 3/0=4 3/1=3 3/2=4 3/3=3; 64: 3/0=4 3/1=4 3/2=4 3/3=6;"
    "119: 3/0=2 3/1=4 3/2=4 3/3=4 4/1=2 4/2=1 4/4=1 4/5=1; 131: 4/1=6 4/2=2 4/4=4 4/5=1;"
    "2: 4/1=4 4/2=2 4/4=3 4/5=1; 56: 3/1=2 6/0=2; 8: 5/1=1",
    "67: 2/1=2 2/5=3 2/8=1 3/1=3; 100: 2/1=3 2/6=2 2/8=1 3/0=2 3/1=4 3/3=4;"
    "39: 2/1=2 2/6=3 2/8=1 3/1=8 3/3=5; 87: 2/1=2 2/5=4 2/6=1 2/8=1 3/0=2 3/1=3 3/3=2;"
    "64: 3/0=8 3/1=8 3/2=4 3/3=8; 119: 3/0=2 3/1=4 3/2=4 3/3=4 4/1=2 4/2=1 4/4=1 4/5=1;"
    "131: 4/1=8 4/2=2 4/4=8 4/5=1; 2: 4/1=4 4/2=3 4/4=4 4/5=1; 56: 3/1=2 6/0=2; 8: 5/1=1",
    "67: 2/1=7 2/5=2 2/6=2 2/8=1; 100: 2/1=4 2/2=8 2/6=6 2/8=1; 39: 2/1=12 2/6=8 2/8=1 3/3=4;"
    "87: 2/1=12 2/5=8 2/6=6 2/8=1 3/3=2; 64: 3/0=12 3/2=5 3/3=5;"
    "119: 3/0=14 3/3=14 4/1=4 4/2=2 4/4=2 4/5=1; 131: 4/1=7 4/2=4 4/4=6 4/5=1;"
    "2: 4/1=8 4/2=6 4/4=8 4/5=2; 56: 3/1=2 6/0=3 6/1=1; 8: 5/0=1 5/1=1",
    "67: 2/1=9 2/5=3 2/6=3 2/8=1; 100: 2/1=6 2/2=2 2/6=3 2/8=1 3/3=7;"
    "39: 2/1=12 2/6=4 2/8=1 3/0=2 3/3=10; 87: 2/1=14 2/6=4 3/3=10; 64: 3/0=14 3/3=14;"
    "119: 3/0=14 3/3=14 4/1=4 4/2=2 4/4=2 4/5=2; 131: 4/1=10 4/2=4 4/4=4 4/5=4;"
    "2: 4/1=8 4/2=4 4/4=4 4/5=6; 56: 6/0=8 6/1=2; 8: 5/0=6 5/1=8",
};
// These pieces join the neighbouring literals into one row text, so the semicolons between rows
// must stand in the literals around them.
#define V2_SMALL "2/1=4 2/2=4 2/5=2 2/6=2 2/8=1"
#define V2_LARGE "2/1=5 2/2=5 2/5=3 2/6=3 2/8=1"
#define V2_US7 "3/0=7 3/1=7 3/2=7 3/3=7"
const char* const k_v2_early = "4: 2/1=3 2/2=3 2/5=2 2/6=2 2/8=1; 15: 3/0=6 3/1=6 3/2=5 3/3=5; 18: " V2_US7
                               "; 41: " V2_US7 "; 44: " V2_SMALL "; 92: " V2_SMALL "; 31: " V2_SMALL
                               "; 67: " V2_SMALL "; 150: " V2_SMALL "; 155: " V2_US7;
const char* const k_v2_late = "4: 2/1=4 2/2=4 2/5=3 2/6=3 2/8=1; 15: 3/0=7 3/1=7 3/2=6 3/3=6;"
                              "18: 3/0=8 3/1=8 3/2=8 3/3=8; 41: " V2_US7 "; 44: " V2_LARGE "; 92: " V2_LARGE
                              "; 31: " V2_LARGE "; 67: " V2_LARGE "; 150: " V2_SMALL "; 155: " V2_US7;
#undef V2_SMALL
#undef V2_LARGE
#undef V2_US7

int column_of(int army, int line)
{
    for (int c = 0; c < 26; ++c)
        if (k_col[c][0] == army && k_col[c][1] == line) return c;
    return -1;
}

// Rows of a table text, skipping base `skip`.
void parse_rows(const char* text, int skip, std::vector<ai_acdist_row>& out)
{
    std::string s(text);
    size_t at = 0;
    while (at < s.size()) {
        size_t end = s.find(';', at);
        if (end == std::string::npos) end = s.size();
        const std::string row = s.substr(at, end - at);
        at = end + 1;
        ai_acdist_row r{};
        // stoi skips leading blanks and stops at the colon, so " 41: 3/0=7" gives 41. It throws on
        // a row without a number, so a text may end in a semicolon but not hold an empty row.
        r.bs = static_cast<int16_t>(std::stoi(row));
        size_t p = row.find(':') + 1;
        // Each slash marks one entry: the single digit before it is the army, the number after it
        // the line. "2/8=1" puts 1 in column 7. Army numbers must therefore stay one digit long.
        while ((p = row.find('/', p)) != std::string::npos) {
            const int army = row[p - 1] - '0';
            const int line = std::stoi(row.substr(p + 1));
            const int n = std::stoi(row.substr(row.find('=', p) + 1));
            const int c = column_of(army, line);
            // A pair that k_col does not list is dropped silently. Counts are stored in eight
            // bits, so 127 is the most a table can state.
            if (c >= 0) r.num[c] = static_cast<int8_t>(n);
            ++p;
        }
        if (r.bs != skip) out.push_back(r);
    }
}

struct dist_tables {
    // [variant kind 0 other, 1 variant 2, 2 variant 3][period]
    std::vector<ai_acdist_row> af[3][4];
    std::vector<ai_acdist_row> jp[2];   // other variants, variant 2
    dist_tables()
    {
        for (int p = 0; p < 4; ++p) {
            const char* v2 = p < 3 ? k_v2_early : k_v2_late;
            parse_rows(k_other[p], -1, af[0][p]);
            parse_rows(v2, -1, af[1][p]);
            parse_rows(k_other[p], -1, af[2][p]);
            // Variant 3 is the ordinary table followed by the variant 2 rows. Base 67 occurs in
            // both texts, and without the skip it would be supplied twice.
            parse_rows(v2, 67, af[2][p]);
        }
        // Fills 13 columns with the same count, either 0 to 12 or 13 to 25 depending on first; n =
        // 0 leaves a base listed with nothing to receive.
        auto row = [](int bs, int first, int n) {
            ai_acdist_row r{};
            r.bs = static_cast<int16_t>(bs);
            for (int c = first; c < first + 13 && n; ++c) r.num[c] = static_cast<int8_t>(n);
            return r;
        };
        jp[1] = {row(100, 0, 2), row(27, 0, 0), row(134, 0, 0), row(67, 0, 0), row(39, 13, 1)};
        jp[0] = {row(82, 0, 2), row(129, 13, 2)};
        for (int b : {78, 141, 140, 118, 22, 79, 27, 42, 35}) jp[0].push_back(row(b, 0, 0));
        // Readers get a bare pointer without a length, so every table needs this closing row.
        ai_acdist_row end{};
        end.bs = -1;
        for (auto& v : af)
            for (auto& t : v) t.push_back(end);
        for (auto& t : jp) t.push_back(end);
    }
};

const dist_tables& tables()
{
    // Built on the first call and never changed afterwards, so pointers handed out by
    // ai_acdist_table stay valid.
    static const dist_tables t;
    return t;
}

// Turn 79 is still period 0, turn 80 starts 1, 180 starts 2 and 360 starts 3. Reads gm unchecked,
// so callers test it first.
int period()
{
    const int turn = gm->h.turn;
    return turn < 80 ? 0 : turn < 180 ? 1 : turn < 360 ? 2 : 3;
}

// Brings an entry's total down to AC_LOAD_MAX, taking from count 6 downwards so that count 0 is
// cut last. With 30 too many, num[6] = 10 and num[5] = 50, they become 0 and 30.
void cut4000(ac_load& e)
{
    int32_t total = 0;
    for (int c = 0; c < 7; ++c) total += e.num[c];
    for (int c = 6; c >= 0 && total > AC_LOAD_MAX; --c) {
        const int32_t cut = std::min<int32_t>(e.num[c], total - AC_LOAD_MAX);
        e.num[c] = static_cast<int16_t>(e.num[c] - cut);
        total -= cut;
    }
}

const actype* type_of(int side, int type) { return type >= 0 && type < ACTYPE_N ? get_actype(side, type) : nullptr; }

// The ratings are packed four bits each: flags 0x5300 gives r1lo 3 and r1hi 5.
int r1lo(const actype* t) { return (t->flags >> 8) & 0xF; }
int r1hi(const actype* t) { return (t->flags >> 12) & 0xF; }
int r2lo(const actype* t) { return t->rating2 & 0xF; }
int r2hi(const actype* t) { return t->rating2 >> 4; }

int64_t strike(const ac_loadout& l) { return int64_t(l.rounds) * l.accuracy * l.power; }

// Mode 1 ranks by development date, where a larger number is a newer type; any other mode ranks by
// combat value.
int64_t score_of(int side, int mode, int type, int group)
{
    if (mode == 1) return acdevdt(side, type);
    const actype* t = type_of(side, type);
    return t ? ac_group_score(t, group) : 0;
}

}  // namespace

// Returns a pointer into the game state, so writes through it change the maker itself. Side-1
// armies do not map straight to records: armies 2 to 6 use records 2, 4, 6, 7 and 8.
acplant* get_army_acplant(int side, int army)
{
    if (!gm) return nullptr;
    int rec = -1;
    if (side == 0) {
        if (army == 0 || army == 1) rec = army;
        else LogPrintf("!get_army_acplant: JAP %d no acplant!\n", army);
    } else if (side == 1) {
        switch (army) {
        case 2: rec = 2; break;
        case 3: rec = 4; break;
        case 4: rec = 6; break;
        case 5: rec = 7; break;
        case 6: rec = 8; break;
        default: LogPrintf("!get_army_acplant: AF %d %s no acplant!\n", army, army_str(army)); break;
        }
    }
    return rec < 0 ? nullptr : &gm->ac_pnt[rec];
}

void ai_acplant_update()
{
    if (!gm) return;
    const int makers[7][2] = {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}};
    for (const auto& m : makers) {
        // Both side-0 makers are tested through army 0, so they are skipped or updated together.
        if (is_player_army(m[0] == 0 ? 0 : m[1])) continue;
        acplant* p = get_army_acplant(m[0], m[1]);
        if (!p || p->line_n <= 0) continue;
        // Lines 13 and up have no type group of their own: they keep their type.
        const int n = std::min<int>(p->line_n, 13);
        for (int l = 0; l < n; ++l) {
            int type = 255;
            // There is no break, so the last enabled pair in the list wins. With none enabled, 255
            // becomes -1 in the signed byte, which ai_ac_deliver reads as a line that builds
            // nothing.
            for (const auto& pr : p->grp[l].pair)
                if (pr[0] != 255 && pr[1] == 1) type = pr[0];
            p->line[l].type = static_cast<int8_t>(type);
        }
    }
}

const ai_acdist_row* ai_acdist_table(int side)
{
    if (!gm) return nullptr;
    const int v = gm->h.scn_mode;
    // Side 0 has no periods, and variant 3 uses the same table as the other variants there.
    if (side == 0) return tables().jp[v == 2 ? 1 : 0].data();
    if (side == 1) return tables().af[v == 2 ? 1 : v == 3 ? 2 : 0][period()].data();
    return nullptr;
}

void ai_acdist_column(int column, int* army, int* line)
{
    const bool ok = column >= 0 && column < 26;
    if (army) *army = ok ? k_col[column][0] : -1;
    if (line) *line = ok ? k_col[column][1] : -1;
}

void ai_ac_deliver()
{
    if (!gm) return;
    for (const ai_acdist_row* r = ai_acdist_table(1); r && r->bs >= 0; ++r) {
        if (!get_bs(r->bs)) {
            LogPrintf("!ai_ac_deliver: base %d out of range\n", int(r->bs));
            continue;
        }
        for (int c = 0; c < 26; ++c) {
            const int n = r->num[c];
            const int a = k_col[c][0];
            // The test is made per column, since one row can hold counts from several armies: a
            // base may get aircraft from one and be refused by another.
            if (n <= 0 || is_player_army(a) || !aybs_is_same_country(r->bs, a)) continue;
            const acplant* p = get_army_acplant(1, a);
            if (!p) continue;
            const int t = p->line[k_col[c][1]].type;
            if (t == -1) continue;
            bs_add_ac(t, r->bs, n);
            const actype* k = get_actype(1, t);
            LogPrintf("ai_ac_deliver: [%s] %s +%d\n", gm->bs[r->bs].name, k ? k->name : "?", n);
        }
    }
    if (gm->h.scn_mode == 2 || is_player_army(8) || !aybs_is_same_country(66, 8)) return;
    constexpr int k_atomic = 49, k_atomic_bs = 66;
    if (gm->ac_pnt[4].line[3].type != k_atomic) return;
    const actype* t = get_actype(1, k_atomic);
    // Guards the division below, which rounds down: a plant_cap of 100 with work 30 delivers 3
    // aircraft.
    if (!t || t->work <= 0) {
        LogPrintf("!ai_ac_deliver: type %d has no work per aircraft, base %d gets none\n", k_atomic, k_atomic_bs);
        return;
    }
    bs_add_ac(k_atomic, k_atomic_bs, gm->bs[k_atomic_bs].plant_cap / t->work);
}

void bs_add_ac(int type, int bs, int n)
{
    base* b = get_bs(bs);
    if (!b) {
        LogPrintf("!bs_add_ac: base %d out of range\n", bs);
        return;
    }
    if (type < 0 || type >= ACTYPE_N) {
        LogPrintf("!bs_add_ac: type %d out of the type table\n", type);
        return;
    }
    // An entry of the same type is preferred over a free one, so that a type does not spread over
    // several entries.
    int i = bs_ac_find(bs, type);
    if (i < 0) i = bs_ac_free_slot(bs);
    if (i >= 0) {
        ac_load e = b->ac[i];
        // A free entry may still hold old counts; starting afresh keeps them out of the sum.
        if (e.type != type) e = ac_load{static_cast<int8_t>(type), {}};
        // Added in 32 bits and clamped before narrowing: 32760 + 20 is stored as 32767 instead of
        // wrapping negative.
        e.num[0] = static_cast<int16_t>(std::min<int32_t>(int32_t(e.num[0]) + n, 32767));
        cut4000(e);
        b->ac[i] = e;
        return;
    }
    // Every entry is taken by another type, so the arrival is merged with the parked aircraft. The
    // merge works on a copy, and the base is overwritten only with the finished result.
    ac_load arriving[AC_LOAD_N], parked[AC_LOAD_N], result[AC_LOAD_N];
    for (ac_load& a : arriving) a = ac_load{-1, {}};
    arriving[0] = ac_load{static_cast<int8_t>(type), {static_cast<int16_t>(std::min(n, 32767))}};
    std::memcpy(parked, b->ac, sizeof parked);
    ac_merge_bs(arriving, parked, result, get_bs_side(bs), bs, 0);
    for (int k = 0; k < AC_LOAD_N; ++k) {
        cut4000(result[k]);
        b->ac[k] = result[k];
    }
}

int ac_kind_group(int kind) { return kind >= 0 && kind < 13 ? k_group_of_kind[kind] : -1; }
const char* ac_group_name(int group) { return group >= 0 && group < AC_GROUP_N ? k_group_name[group] : ""; }

// Scores compare types within one group only, as the formulas have different scales. Groups 1, 4,
// 6 and 8 give 0 for a foreign kind; the others score any kind and leave the filtering to
// ac_group_list.
int64_t ac_group_score(const actype* t, int group)
{
    if (!t) return 0;
    const int kind = t->kind();
    const int alt = t->load[2].high_alt + 6;
    const ac_loadout &l1 = t->load[1], &l2 = t->load[2], &l4 = t->load[4];
    const int lo = r2lo(t) + r1lo(t), all4 = r2hi(t) + r1lo(t) + r1hi(t) + r2lo(t);
    switch (group) {
    case 0: return int64_t(lo) * alt;
    case 1: return kind == 2 ? int64_t(lo) * alt : 0;
    case 2: return int64_t(all4) * alt;
    // With rounds 2, accuracy 5, power 250 and lo 7 this is 2500 + 140 = 2640.
    case 3: return strike(l2) + lo * 20;
    case 4: return kind == 5 || kind == 12 ? strike(l2) + lo * 20 : 0;
    case 5: return strike(l2) + l2.range / 200;
    case 6:
        return kind >= 7 && kind <= 10
                   ? int64_t(l4.power) * l4.rounds + r2hi(t) + r1lo(t) + l4.range / 200 + r1hi(t) + l4.accuracy + r2lo(t)
                   : 0;
    case 7: return all4 + l1.range / 200;
    case 8: return kind == 11 ? all4 + t->load[0].range / 200 : 0;
    default: return 0;
    }
}

// 15 March 1942 becomes 19420315, so plain integer order is date order. An unknown type gives 0
// and sorts behind every real date.
int acdevdt(int side, int type)
{
    const acdd* d = type >= 0 && type < ACTYPE_N ? get_acdd(side, type) : nullptr;
    const actype* t = type_of(side, type);
    if (!d || !t) return 0;
    const int date = d->dev_year * 10000 + d->dev_month * 100 + d->dev_day;
    const int kind = t->kind();
    LogPrintf("acdevdt: %s %d %s %s\n", ac_group_name(ac_kind_group(kind)), date, ackind_str(kind) ? ackind_str(kind) : "",
              t->name);
    return date;
}

// Counts entries, not the aircraft in them.
int ac_kind_count(int count, const ac_load* cand, int side, int kind)
{
    int n = 0;
    for (int i = 0; cand && i < count; ++i) {
        const actype* t = cand[i].type == -1 ? nullptr : type_of(side, cand[i].type);
        n += t && t->kind() == kind;
    }
    return n;
}

// Writes positions in cand, not types, and does not check the size of out, which needs room for
// count numbers.
int ac_group_list(int side, const ac_load* cand, int count, int group, int mode, int* out)
{
    std::vector<std::pair<int64_t, int>> v;
    for (int i = 0; cand && i < count; ++i) {
        if (cand[i].type == -1) continue;
        const actype* t = type_of(side, cand[i].type);
        if (!t) {
            LogPrintf("!ac_slots_pick: type %d out of the type table\n", int(cand[i].type));
            continue;
        }
        if (ac_kind_group(t->kind()) == group) v.emplace_back(score_of(side, mode, cand[i].type, group), i);
    }
    std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t k = 0; k < v.size(); ++k) out[k] = v[k].second;
    return static_cast<int>(v.size());
}

// Reads AC_WORK_N entries from cand and fills all AC_LOAD_N of out, which must not overlap cand
// because both are in use during the copy.
void ac_slots_pick(int side, int mode, const ac_load* cand, ac_load* out)
{
    int list[AC_GROUP_N][AC_WORK_N];
    int avail[AC_GROUP_N], quota[AC_GROUP_N];
    int free = AC_LOAD_N;
    for (int g = 0; g < AC_GROUP_N; ++g) {
        avail[g] = ac_group_list(side, cand, AC_WORK_N, g, mode, list[g]);
        // Two each for groups 0 to 6 and one each for 7 and 8 make 16, so this first share cannot
        // exceed the entries available.
        quota[g] = std::min(g < 7 ? 2 : 1, avail[g]);
        free -= quota[g];
    }
    // Spare entries go round one per group, first among groups 0 to 6, then among all nine. With
    // 10 candidates in group 0 and 5 in group 7, the quotas start at 2 and 1, grow to 10 and then
    // 5, and one entry stays empty.
    for (int groups : {7, AC_GROUP_N}) {
        bool gave = true;
        while (free > 0 && gave) {
            gave = false;
            for (int g = 0; g < groups && free > 0; ++g) {
                if (quota[g] >= avail[g]) continue;
                ++quota[g];
                --free;
                gave = true;
            }
        }
    }
    int n = 0;
    for (int g = 0; g < AC_GROUP_N; ++g)
        for (int k = 0; k < quota[g] && n < AC_LOAD_N; ++k) out[n++] = cand[list[g][k]];
    for (; n < AC_LOAD_N; ++n) out[n] = ac_load{-1, {}};
}

namespace {

// Puts n aircraft of a unit aboard a ship into count 3 + crew class; false when no entry is free.
bool put_aboard(int side, ship* sh, oad& u, int n)
{
    int at = -1;
    for (int i = 0; i < AC_LOAD_N && at < 0; ++i)
        if (sh->ac[i].type == u.type) at = i;
    for (int i = 0; i < AC_LOAD_N && at < 0; ++i)
        if (sh->ac[i].type == -1) {
            at = i;
            sh->ac[i] = ac_load{static_cast<int8_t>(u.type), {}};
        }
    // The unit is still untouched here, so the caller can offer it to the next ship.
    if (at < 0) return false;
    const actype* t = get_actype(side, u.type);
    ac_load& e = sh->ac[at];
    const int c = 3 + (t ? t->crew_class() : 0);
    e.num[c] = static_cast<int16_t>(std::min<int32_t>(int32_t(e.num[c]) + n, 32767));
    u.num -= n;
    // The best crews go aboard first.
    int left = n;
    for (int g = 3; g >= 0 && left > 0; --g) {
        // Grades {5, 4, 3, 2} with n = 6 give up 2, 3 and 1 from the top, leaving {5, 3, 0, 0}.
        const int take = std::min<int32_t>(u.grade[g], left);
        u.grade[g] -= take;
        left -= take;
    }
    // Marks the unit as used up; the landing loops stop on type -1 and tidy drops it.
    if (u.num <= 0) u = oad{-1, -1, {0, 0, 0, 0}, 0, -1};
    return true;
}

int ship_cap(int side, const ship* sh)
{
    const shipclas* k = get_shipclas(side, sh->clas_no());
    return k ? k->ac_cap : 0;
}

bool takes_aircraft(const ship* sh) { return sh->state() == SS_NORMAL || sh->state() == SS_LIGHT; }

// Closes the gaps in place, keeping the order, and returns the new count; entries beyond it keep
// old contents.
int tidy(oad* e, int n)
{
    int k = 0;
    for (int i = 0; i < n; ++i)
        if (e[i].type != -1 && e[i].num > 0) e[k++] = e[i];
    return k;
}

}  // namespace

void af_land_fleet(int side, int af_no, int tf_no)
{
    af* a = get_af(side, af_no);
    const tf* t = get_tf(side, tf_no);
    if (!a || !t) return;
    if (af_land_tf(side, af_no) == 0) return;
    oad* e = af_oad[side][af_no];
    if (!e) return;
    const std::vector<int> ships = chain_ships(side, t->div, TF_DIV_N);
    for (int i = 0; i < a->oad_num; ++i) {
        for (int no : ships) {
            oad& u = e[i];
            // Tested again for each ship, because put_aboard may have emptied the unit on the
            // previous one.
            if (u.type == -1 || u.num <= 0) break;
            ship* sh = get_ship(side, no);
            const actype* k = get_actype(side, u.type);
            if (!sh || !k || !takes_aircraft(sh)) continue;
            const int cap = ship_cap(side, sh), kind = k->kind();
            // Capacity 20 gives kind 2 a share of 2 + 6 = 8 and kinds 5 and 12 a share of 6 each,
            // which fills the ship exactly. Other kinds get 0 and wait for the second pass.
            int share = kind == 2 ? cap % 3 + cap / 3 : kind == 5 || kind == 12 ? cap / 3 : 0;
            share -= ac_slot_sum(side, kind, sh->ac);
            const int room = cap - ac_loads_num(sh->ac);
            if (share < 1 || room < 1) continue;
            put_aboard(side, sh, u, std::min<int>({share, room, u.num}));
        }
    }
    a->oad_num = static_cast<uint16_t>(tidy(e, a->oad_num));
    if (a->oad_num == 0) return;
    for (int i = 0; i < a->oad_num; ++i) {
        for (int no : ships) {
            oad& u = e[i];
            if (u.type == -1 || u.num <= 0) break;
            ship* sh = get_ship(side, no);
            const actype* k = get_actype(side, u.type);
            if (!sh || !k || !takes_aircraft(sh)) continue;
            const bool seaplane = k->kind() == 8;
            // The second pass ignores shares but not ship kinds: kind 8 goes to SK_WS or SK_AUX
            // ships, everything else to SK_CV.
            if (seaplane ? sh->kind() != SK_WS && sh->kind() != SK_AUX : sh->kind() != SK_CV) continue;
            const int room = ship_cap(side, sh) - ac_loads_num(sh->ac);
            if (room > 0) put_aboard(side, sh, u, std::min<int>(room, u.num));
        }
    }
    const int army = ayaf(side, af_no, "af_land_fleet");
    for (int i = 0; i < a->oad_num; ++i) {
        const oad& u = e[i];
        // Units emptied by the second pass are still in the list with type -1 and are passed over,
        // so only aircraft without a place count as lost.
        const actype* k = u.type >= 0 && u.num > 0 ? get_actype(side, u.type) : nullptr;
        if (!k) continue;
        if (k->role() == 0) loss_add_crew_ftr(army, 3, u.num);
        else loss_add_crew_bmr(army, 3, u.num);
        loss_add_ac(army, k->kind(), u.num);
        LogPrintf("af_land_fleet: af %d %s %d lost\n", af_no, k->name, int(u.num));
    }
}
