/*
 * Checks how the computer supplies aircraft: which maker serves an army, which type a production
 * line builds, what a turn's delivery brings to a base, which entries survive when a base is full,
 * and how a returning formation is shared out over a task force's decks. The tests work on the
 * game's global tables, so a world object has to be constructed first: its constructors reset the
 * types, makers and bases that the test then adjusts. After that one supply function is called and
 * the same globals are read back, with LogCapture holding the lines that refusals write. Types
 * keep kind 0 until a test calls kind(), so the cases depend only on the fields they set.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ai/ai_acsupply.h"
#include "data/ac_loads.h"
#include "data/d_alloc.h"
#include "data/unit_arrays.h"
#include "data/unit_tables.h"
#include "map/warstat.h"
#include "tests/ai/ai_world.h"
#include "tests/support/log_capture.h"

namespace {

// Aircraft types 0-29 of both sides: kind by number (see kinds_), no ratings; makers emptied.
struct SupplyWorld : ai_world {
    explicit SupplyWorld(int side = 0) : ai_world(side)
    {
        // Both tables are global and outlive a test, so ratings and development dates are zeroed
        // here; otherwise a score or date set by an earlier test would change a later pick.
        std::memset(actype_data, 0, sizeof actype_data);
        std::memset(acdd_data, 0, sizeof acdd_data);
        for (int s = 0; s < 2; ++s)
            for (int t = 0; t < ACTYPE_N; ++t) {
                // Flags 1 leaves bits 4-7 clear, which makes each type kind 0. A work of 10 keeps
                // the atomic delivery, which divides by it, away from zero.
                actype& a = actype_data[s][t];
                a.flags = 1;
                std::snprintf(a.name, sizeof a.name, "T%d", t);
                a.work = 10;
            }
        for (acplant& p : gm->ac_pnt) {
            // The zeroing has to come before the markers below. Zero is a valid type number, so an
            // unused group pair needs 255 and an unused line needs -1 to read as empty.
            std::memset(&p, 0, sizeof p);
            for (acplant_grp& g : p.grp)
                for (auto& pr : g.pair) pr[0] = 255;
            for (acplant_line& l : p.line) l.type = -1;
        }
    }
    // Replaces only the kind in bits 4-7 and keeps the other flags: flags 0x01 with kind 5 become
    // 0x51. Kinds up to 12 are used, and 15 is the most the four bits hold.
    static void kind(int side, int t, int k)
    {
        actype& a = actype_data[side][t];
        a.flags = static_cast<uint16_t>((a.flags & ~0xF0) | (k << 4));
    }
    // Puts all n aircraft into count 0; the other counts of the entry become zero. The type is
    // narrowed to a signed byte, so numbers above 127 can't be used here.
    static ac_load entry(int type, int n) { return ac_load{static_cast<int8_t>(type), {static_cast<int16_t>(n)}}; }
};

// Keeps the order and the -1 of empty entries, so comparing the result checks positions as well as
// which types stayed.
std::vector<int> kept_types(const ac_load* out)
{
    std::vector<int> v;
    for (int i = 0; i < AC_LOAD_N; ++i) v.push_back(out[i].type);
    return v;
}

}  // namespace

TEST(AiAcSupply, MakerOfEachArmy)
{
    SupplyWorld w;
    LogCapture log;
    // The columns are side, army and the expected index in ac_pnt. Indexes 3 and 5 are skipped, so
    // the maker can't be worked out as the army number plus a constant.
    const int want[][3] = {{0, 0, 0}, {0, 1, 1}, {1, 2, 2}, {1, 3, 4}, {1, 4, 6}, {1, 5, 7}, {1, 6, 8}};
    for (const auto& c : want) EXPECT_EQ(get_army_acplant(c[0], c[1]), &gm->ac_pnt[c[2]]) << c[0] << " " << c[1];
    // Army 2 belongs to side 1, so asking for it on side 0 yields null.
    EXPECT_EQ(get_army_acplant(0, 2), nullptr);
    EXPECT_EQ(get_army_acplant(1, 8), nullptr);
    // The whole text is compared, so the seven successful lookups above must log nothing.
    EXPECT_EQ(log.text(), "!get_army_acplant: JAP 2 no acplant!\n!get_army_acplant: AF 8 米軍 no acplant!\n");
}

TEST(AiAcSupply, LineUpdateTakesTheLastEnabledType)
{
    SupplyWorld w(0);   // the player has Japan: its makers stay as they are
    acplant& uk = gm->ac_pnt[6];
    uk.line_n = 15;
    // Group 0: 12, 15, 17 enabled with a disabled 20 after them; group 1: nothing enabled.
    const uint8_t g0[][2] = {{12, 1}, {13, 0}, {15, 1}, {255, 1}, {17, 1}, {20, 0}};
    // Pairs are type and enabled flag. Walking them gives 12, then 15, then 17: 13 and 20 are
    // disabled, and 255 is no type even though its flag is 1.
    for (int i = 0; i < 6; ++i) std::memcpy(uk.grp[0].pair[i], g0[i], 2);
    uk.grp[1].pair[0][0] = 30;
    uk.line[1].type = 30;
    uk.line[13].type = 44;
    uk.line[14].type = 45;
    gm->ac_pnt[0].line_n = 1;
    gm->ac_pnt[0].grp[0].pair[0][0] = 3;
    // With an enabled type 3 in its group, Japan's line would change from 9 to 3 if the update
    // touched the player's makers.
    gm->ac_pnt[0].grp[0].pair[0][1] = 1;
    gm->ac_pnt[0].line[0].type = 9;
    // A byte copy of the groups, to show that the update writes lines and leaves the enabled flags
    // as they were.
    const std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(&uk.grp), reinterpret_cast<uint8_t*>(&uk.grp) + sizeof uk.grp);
    ai_acplant_update();
    EXPECT_EQ(uk.line[0].type, 17);
    EXPECT_EQ(uint8_t(uk.line[1].type), 255);
    // Lines beyond the 13 groups keep their types.
    EXPECT_EQ(uk.line[13].type, 44);
    EXPECT_EQ(uk.line[14].type, 45);
    EXPECT_EQ(std::memcmp(before.data(), &uk.grp, sizeof uk.grp), 0);
    EXPECT_EQ(gm->ac_pnt[0].line[0].type, 9);
}

TEST(AiAcSupply, DistributionTablesByVariantAndPeriod)
{
    SupplyWorld w;
    // Tables end at a row with a negative base number, and a null table is treated as having no
    // rows.
    auto row_of = [](const ai_acdist_row* t, int bs) -> const ai_acdist_row* {
        for (; t && t->bs >= 0; ++t)
            if (t->bs == bs) return t;
        return nullptr;
    };
    auto rows = [](const ai_acdist_row* t) {
        std::vector<int> v;
        for (; t && t->bs >= 0; ++t) v.push_back(t->bs);
        return v;
    };
    int a = 0, l = 0;
    ai_acdist_column(4, &a, &l);
    // Packs both outputs into one number, so a single comparison covers the pair.
    EXPECT_EQ(a * 10 + l, 25);
    ai_acdist_column(25, &a, &l);
    EXPECT_EQ(a * 10 + l, 61);
    // Turns next to each other show where a table changes: in variant 0, column 1 of base 67 is 2
    // on turn 179 and 7 on turn 180, and column 22 of base 8 goes from 1 to 6 between turns 359
    // and 360.
    struct Case {
        int variant, turn, bs, col, want;
    } cases[] = {
        {0, 179, 67, 1, 2},  {0, 179, 67, 4, 3},  {0, 179, 67, 7, 1},  {0, 179, 67, 10, 3}, {0, 180, 67, 1, 7},
        {0, 180, 67, 4, 2},  {0, 180, 67, 5, 2},  {0, 79, 67, 12, 3},  {0, 80, 64, 9, 8},   {0, 359, 8, 22, 1},
        {0, 360, 8, 22, 6},  {0, 360, 8, 23, 8},  {1, 360, 56, 24, 8}, {2, 0, 4, 1, 3},     {2, 359, 155, 12, 7},
        {2, 360, 44, 1, 5},  {2, 360, 150, 1, 4}, {2, 360, 18, 9, 8},  {3, 0, 44, 7, 1},    {3, 0, 119, 19, 1},
    };
    for (const Case& c : cases) {
        gm->h.scn_mode = static_cast<uint8_t>(c.variant);
        gm->h.turn = static_cast<int16_t>(c.turn);
        const ai_acdist_row* r = row_of(ai_acdist_table(1), c.bs);
        // Stops here when the base has no row, since the next line reads through the pointer.
        ASSERT_NE(r, nullptr) << c.variant << " " << c.turn << " " << c.bs;
        EXPECT_EQ(r->num[c.col], c.want) << c.variant << " " << c.turn << " " << c.bs << " " << c.col;
    }
    gm->h.turn = 0;
    gm->h.scn_mode = 0;
    EXPECT_EQ(rows(ai_acdist_table(1)), (std::vector<int>{67, 100, 39, 87, 64, 119, 131, 2, 56, 8}));
    gm->h.scn_mode = 3;
    // Variant 3 has the ten bases of variant 0 in the same order, followed by nine more.
    EXPECT_EQ(rows(ai_acdist_table(1)),
              (std::vector<int>{67, 100, 39, 87, 64, 119, 131, 2, 56, 8, 4, 15, 18, 41, 44, 92, 31, 150, 155}));
    // Side 0: two of every line of the navy maker at 82, of the army maker at 129.
    gm->h.scn_mode = 0;
    EXPECT_EQ(rows(ai_acdist_table(0)), (std::vector<int>{82, 129, 78, 141, 140, 118, 22, 79, 27, 42, 35}));
    const ai_acdist_row* j = ai_acdist_table(0);
    // The 26 columns are 13 lines for each of two makers, so column 12 is the last line of the
    // first and column 13 the first line of the second.
    for (int c = 0; c < 26; ++c) {
        EXPECT_EQ(j[0].num[c], c < 13 ? 2 : 0) << c;
        EXPECT_EQ(j[1].num[c], c < 13 ? 0 : 2) << c;
        // A base can be listed with nothing allotted to it; the row for 78 is all zeros.
        EXPECT_EQ(j[2].num[c], 0) << c;
    }
    gm->h.scn_mode = 2;
    EXPECT_EQ(rows(ai_acdist_table(0)), (std::vector<int>{100, 27, 134, 67, 39}));
    EXPECT_EQ(ai_acdist_table(0)[4].num[13], 1);
    EXPECT_EQ(ai_acdist_table(2), nullptr);
}

TEST(AiAcSupply, DeliveryByColumnAndTheAtomicBase)
{
    SupplyWorld w(0);
    LogCapture log;
    // Period 0, base 67: US navy line 8 one a turn, US army lines 0, 1, 3.
    ai_world::place(67, 2, 100, 100);
    gm->ac_pnt[2].line[8].type = 11;
    gm->ac_pnt[4].line[0].type = 12;
    // An empty line must not use up an entry: the base ends with 11, 12 and 49 side by side, then
    // -1.
    gm->ac_pnt[4].line[1].type = -1;
    gm->ac_pnt[4].line[3].type = 49;
    ai_world::place(66, 3, 200, 200).plant_cap = 300;
    // Capacity 300 divided by 12 work per aircraft gives the 25 expected at base 66.
    actype_data[1][49].work = 12;
    ai_ac_deliver();
    const base& b = gm->bs[67];
    EXPECT_EQ(b.ac[0].type, 11);
    EXPECT_EQ(b.ac[0].num[0], 1);
    EXPECT_EQ(b.ac[1].type, 12);
    EXPECT_EQ(b.ac[1].num[0], 2);
    EXPECT_EQ(b.ac[2].type, 49);
    EXPECT_EQ(b.ac[2].num[0], 3);
    EXPECT_EQ(b.ac[3].type, -1);
    EXPECT_EQ(gm->bs[66].ac[0].type, 49);
    EXPECT_EQ(gm->bs[66].ac[0].num[0], 25);
    // Work 0: nothing, and a line.
    actype_data[1][49].work = 0;
    ai_ac_deliver();
    EXPECT_EQ(gm->bs[66].ac[0].num[0], 25);
    EXPECT_TRUE(log.has("!ai_ac_deliver: type 49 has no work per aircraft, base 66 gets none\n"));
    // Variant 2 has no atomic delivery; a British base takes no American aircraft.
    actype_data[1][49].work = 12;
    gm->bs[67].army = 4;
    // Work is back at 12, so a count that stays at 25 is due to the variant and not to the
    // zero-work refusal above.
    gm->h.scn_mode = 2;
    ai_ac_deliver();
    EXPECT_EQ(gm->bs[66].ac[0].num[0], 25);
}

TEST(AiAcSupply, AddingToABase)
{
    SupplyWorld w;
    LogCapture log;
    base& b = ai_world::place(5, 2, 0, 0);
    // Starts at 3995 aircraft over two counts, so adding 20 passes the limit by 15 and the cut has
    // to reach both counts.
    b.ac[0] = ac_load{7, {3990, 0, 0, 0, 0, 0, 5}};
    bs_add_ac(7, 5, 20);
    // 4015 over 4000: 5 from count 6, then 10 from the ready ones.
    EXPECT_EQ(b.ac[0].num[0], 4000);
    EXPECT_EQ(b.ac[0].num[6], 0);
    bs_add_ac(8, 5, 4);
    EXPECT_EQ(b.ac[1].type, 8);
    EXPECT_EQ(b.ac[1].num[0], 4);
    // Both calls must be refused without writing: the first has a bad type for a good base, the
    // second a good type for a bad base.
    bs_add_ac(100, 5, 4);
    bs_add_ac(8, 204, 4);
    EXPECT_TRUE(log.has("!bs_add_ac: type 100 out of the type table\n"));
    EXPECT_TRUE(log.has("!bs_add_ac: base 204 out of range\n"));
    EXPECT_EQ(b.ac[2].type, -1);
}

TEST(AiAcSupply, FullBaseKeepsItsBestByThePick)
{
    SupplyWorld w;
    base& b = ai_world::place(5, 2, 0, 0);
    // 16 fighters (kind 0) parked; a heavy bomber (kind 4, group 5) arrives.
    for (int i = 0; i < AC_LOAD_N; ++i) b.ac[i] = SupplyWorld::entry(i, 1);
    // Army 2 is on side 1, so the kind is set in that side's table, and before the call, because
    // the pick reads it.
    SupplyWorld::kind(1, 40, 4);
    bs_add_ac(40, 5, 3);
    // Seventeen candidates compete for 16 entries. The fighters tie, so the last of them, type 15,
    // drops out, and the bomber comes last because group 5 is written after group 0.
    std::vector<int> want;
    for (int i = 0; i < 15; ++i) want.push_back(i);
    want.push_back(40);
    EXPECT_EQ(kept_types(b.ac), want);
    EXPECT_EQ(b.ac[15].num[0], 3);
}

TEST(AiAcSupply, PickQuotasOverTheGroups)
{
    // With 20 fighters and 3 reconnaissance types, 23 candidates want 16 places: fighters take 15
    // and one place is still left for reconnaissance. Fifteen candidates fit, so the second case
    // drops none.
    struct Case {
        const char* name;
        int fighters, recon;
        int want_fighters, want_recon;
    } cases[] = {
        {"20 fighters and 3 reconnaissance", 20, 3, 15, 1},
        {"5 fighters and 10 reconnaissance", 5, 10, 5, 10},
        {"1 fighter and 1 reconnaissance", 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SupplyWorld w;
        ac_load cand[AC_WORK_N], out[AC_LOAD_N];
        // The pick is given no candidate count, so unused entries must be marked -1; a zeroed one
        // would pass for type 0.
        for (ac_load& e : cand) e = ac_load{-1, {}};
        int n = 0;
        for (int i = 0; i < c.fighters; ++i) cand[n++] = SupplyWorld::entry(i, 1);
        for (int i = 0; i < c.recon; ++i) {
            // Reconnaissance types are numbered from 50, which lets the count below tell them from
            // fighters by number alone.
            SupplyWorld::kind(0, 50 + i, 6);
            cand[n++] = SupplyWorld::entry(50 + i, 1);
        }
        ac_slots_pick(0, 0, cand, out);
        int f = 0, r = 0, empty = 0;
        for (const ac_load& e : out) {
            if (e.type == -1) ++empty;
            else if (e.type < 50) ++f;
            else ++r;
        }
        EXPECT_EQ(f, c.want_fighters) << c.name;
        EXPECT_EQ(r, c.want_recon) << c.name;
        EXPECT_EQ(empty, 16 - c.want_fighters - c.want_recon) << c.name;
        // Equal scores keep their candidate order; groups come out in group order.
        EXPECT_EQ(out[0].type, 0) << c.name;
        EXPECT_EQ(out[c.want_fighters].type, 50) << c.name;
    }
}

TEST(AiAcSupply, PickOrdersByScoreOrDate)
{
    SupplyWorld w;
    LogCapture log;
    ac_load cand[AC_WORK_N], out[AC_LOAD_N];
    for (ac_load& e : cand) e = ac_load{-1, {}};
    // Three fighters: type 2 rated best, type 1 newest.
    for (int i = 0; i < 3; ++i) cand[i] = SupplyWorld::entry(i, 10 + i);
    // Only type 2 gets a rating. Types 0 and 1 tie and keep their candidate order, which gives 2,
    // 0, 1.
    actype_data[0][2].rating2 = 5;
    acdd_data[0][1].dev_year = 1943;
    acdd_data[0][1].dev_month = 4;
    acdd_data[0][1].dev_day = 2;
    acdd_data[0][0].dev_year = 1941;
    ac_slots_pick(0, 0, cand, out);
    EXPECT_EQ(kept_types(out), (std::vector<int>{2, 0, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
    // The count travels with its type: type 2 was entered with 10 + 2 aircraft.
    EXPECT_EQ(out[0].num[0], 12);
    // A third argument of 1 sorts by development date, newest first: 1943, 1941, then type 2,
    // whose date is zero.
    ac_slots_pick(0, 1, cand, out);
    EXPECT_EQ(kept_types(out), (std::vector<int>{1, 0, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
    // The date is packed as year * 10000 + month * 100 + day, so a later date is a larger number.
    EXPECT_EQ(acdevdt(0, 1), 19430402);
    EXPECT_TRUE(log.has("acdevdt: 戦闘系 19430402 戦闘機 T1\n"));
}

TEST(AiAcSupply, CombatValueFormulas)
{
    actype t{};
    // R1lo 1, R1hi 2, R2lo 3, R2hi 4; load-out 2: power 10, rounds 2, accuracy 50, range 1000,
    // altitude -2; load-out 4: power 5, rounds 3, accuracy 60, range 450; load-outs 0, 1: range 401.
    t.flags = static_cast<uint16_t>(0x2100);
    t.rating2 = 0x43;
    t.load[2] = {10, 2, 50, 1000, 0, -2};
    t.load[4] = {5, 3, 60, 450, 0, 0};
    t.load[0].range = 401;
    t.load[1].range = 401;
    // A kind that doesn't belong in a group scores 0 there. Kind 0 scores in two groups, 16 in
    // group 0 and 40 in group 2, although ac_kind_group gives it group 0 alone. The 87 of kind 10
    // is the sum written out for kind 7.
    struct Case {
        int kind, group;
        int64_t want;
    } cases[] = {
        {0, 0, 4 * 4},   {2, 1, 4 * 4},         {0, 1, 0},  {0, 2, 10 * 4},        {3, 3, 1000 + 80},
        {5, 4, 1080},    {12, 4, 1080},         {3, 4, 0},  {4, 5, 1000 + 5},      {7, 6, 15 + 4 + 1 + 2 + 2 + 60 + 3},
        {10, 6, 87},     {6, 6, 0},             {6, 7, 10 + 2}, {11, 8, 12},        {6, 8, 0},
    };
    for (const Case& c : cases) {
        t.flags = static_cast<uint16_t>((t.flags & ~0xF0) | (c.kind << 4));
        EXPECT_EQ(ac_group_score(&t, c.group), c.want) << c.kind << " " << c.group;
    }
    // Several kinds share a group: 5 and 12 are both in group 4, and 7 to 10 are all in group 6.
    const int groups[13] = {0, 2, 1, 3, 5, 4, 7, 6, 6, 6, 6, 8, 4};
    for (int k = 0; k < 13; ++k) EXPECT_EQ(ac_kind_group(k), groups[k]) << k;
}

namespace {

// A Japanese formation (player on side 1) returning to task force 0; its units are given.
struct Landing : SupplyWorld {
    Landing() : SupplyWorld(1)
    {
        // Losses add up in global tables that the tests read back, so they start from nothing
        // here.
        for (int b = 0; b < 4; ++b) loss_clear(b);
        af_clear(0, 0);
        af_data[0][0].use = 1;
    }
    ~Landing() { af_clear(0, 0); }
    static void unit(int type, int n)
    {
        af& a = af_data[0][0];
        // Grows the array by one before the new unit is stored. On a null pointer realloc
        // allocates, so the first unit needs no special case, but anything else in af_oad must be
        // a live heap block.
        af_oad[0][0] = static_cast<oad*>(std::realloc(af_oad[0][0], sizeof(oad) * (a.oad_num + 1u)));
        af_oad[0][0][a.oad_num++] = oad{static_cast<int16_t>(type), 2, {0, 0, 0, n}, n, -1};
    }
    // Adds up all seven counts of all entries of the type, so it doesn't matter which crew class
    // the aircraft landed in.
    static int aboard(int ship_no, int type)
    {
        int n = 0;
        for (const ac_load& e : ship_data[0][ship_no].ac)
            if (e.type == type)
                for (int c = 0; c < 7; ++c) n += e.num[c];
        return n;
    }
};

}  // namespace

TEST(AiAcSupply, LandingOnATaskForceByShares)
{
    // The carrier holds 10. Five of each type is 15 aircraft: 4, 3 and 3 come aboard, and the 1, 2
    // and 2 left over make the five lost. A type alone may also use the room the others leave.
    struct Case {
        const char* name;
        int fighters, dive, torpedo;
        int want_f, want_d, want_t, lost;
    } cases[] = {
        {"10 carrier fighters: 4 by share, 6 by room", 10, 0, 0, 10, 0, 0, 0},
        {"five of each: 4, 3, 3 and five lost", 5, 5, 5, 4, 3, 3, 5},
        {"3 dive bombers only", 0, 3, 0, 0, 3, 0, 0},
    };
    for (const Case& c : cases) {
        Landing w;
        SupplyWorld::kind(0, 10, 2);
        SupplyWorld::kind(0, 11, 5);
        SupplyWorld::kind(0, 12, 12);
        actype_data[0][11].flags |= 2;   // bomber crews
        actype_data[0][12].flags |= 2;
        ai_world::fleet(0, 0, 100, 100, {0}, ai_world::C_CV);
        if (c.fighters) Landing::unit(10, c.fighters);
        if (c.dive) Landing::unit(11, c.dive);
        if (c.torpedo) Landing::unit(12, c.torpedo);
        af_land_fleet(0, 0, 0);
        EXPECT_EQ(Landing::aboard(0, 10), c.want_f) << c.name;
        EXPECT_EQ(Landing::aboard(0, 11), c.want_d) << c.name;
        EXPECT_EQ(Landing::aboard(0, 12), c.want_t) << c.name;
        // Aboard into count 3 + crew class 0.
        if (c.want_f) EXPECT_EQ(ship_data[0][0].ac[0].num[3], c.want_f) << c.name;
        // Losses are booked by kind, not by type number, hence 2, 5 and 12 for types 10, 11 and
        // 12.
        const int lost = loss_get_ac(1, 1, 2) + loss_get_ac(1, 1, 5) + loss_get_ac(1, 1, 12);
        EXPECT_EQ(lost, c.lost) << c.name;
        // One crew goes with each aircraft lost. Flag 2 on the type decides whether it is counted
        // with the bomber crews or the fighter crews, so the two are added.
        EXPECT_EQ(loss_get_crew_ftr(1, 1, 3) + loss_get_crew_bmr(1, 1, 3), c.lost) << c.name;
    }
}

TEST(AiAcSupply, SeaplanesLandOnlyOnWarships)
{
    for (bool warship : {false, true}) {
        Landing w;
        SupplyWorld::kind(0, 13, 8);
        ai_world::fleet(0, 0, 100, 100, {0}, ai_world::C_CV);
        if (warship) {
            // Adds ship 1, a heavy cruiser, to the same task force 0. The class needs a capacity
            // of its own, and 3 is room enough for the two seaplanes.
            ai_world::fleet(0, 0, 100, 100, {1}, ai_world::C_CA);
            shipclas_data[0][ai_world::C_CA].ac_cap = 3;
        }
        Landing::unit(13, 2);
        af_land_fleet(0, 0, 0);
        // The carrier takes none in either round, even when the aircraft are lost for want of a
        // cruiser.
        EXPECT_EQ(Landing::aboard(0, 13), 0) << warship;
        EXPECT_EQ(Landing::aboard(1, 13), warship ? 2 : 0) << warship;
        EXPECT_EQ(loss_get_ac(1, 1, 8), warship ? 0 : 2) << warship;
    }
}
