/*
 * Builds small worlds by hand and checks what the air planner makes of them: its tables, the score
 * of a target, strikes from bases and carriers, ferry flights, bombing choices and interception.
 * Each test fills the global arrays through a fixture, scripts random draws where the outcome
 * depends on them, calls one planner function, then reads the result back from af_data and the
 * parked aircraft counts. Because that state is global, the fixture clears groups and scripted
 * draws on entry and on exit, and it must stay alive while results are read. Index 0 is Japan's
 * side, index 1 the Allied one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ai/think_air_plan.h"
#include "data/d_alloc.h"
#include "data/rnd.h"
#include "data/unit_arrays.h"
#include "tests/ai/ai_world.h"
#include "tests/support/log_capture.h"

namespace {

// Type 5 of both sides is a bomber (load-out 2: power 10, 2 rounds, range 3000; ferry load-out 0
// of range 3000), type 7 a carrier dive bomber with the same strike load-out; type 6 a fighter
// without weapons. Every air group is free.
struct AirWorld : ai_world {
    explicit AirWorld(int player_side) : ai_world(player_side)
    {
        // Zeroing the whole table first leaves every other type with flags 0 and empty load-outs,
        // so results depend only on the three types set below.
        std::memset(actype_data, 0, sizeof actype_data);
        for (int s = 0; s < 2; ++s) {
            actype& b = actype_data[s][5];
            b.flags = 1 | (3 << 4);
            b.load[2] = {10, 2, 50, 3000, 0, 0};
            b.load[0] = {0, 0, 0, 3000, 0, 0};
            // Type 7 gets no load-out 0, so unlike types 5 and 6 it has a ferry range of 0.
            actype& d = actype_data[s][7];
            d.flags = 1 | (5 << 4);
            d.load[2] = {10, 2, 50, 3000, 0, 0};
            actype& f = actype_data[s][6];
            f.flags = 1;
            f.load[2] = {0, 0, 0, 3000, 0, 0};
            f.load[0] = {0, 0, 0, 3000, 0, 0};
            for (int i = 0; i < AF_N; ++i) af_clear(i, s);
        }
        rnd_script_clear();
    }
    ~AirWorld()
    {
        rnd_script_clear();
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < AF_N; ++i) af_clear(i, s);
    }
    // Adds up the use fields, which gives the number of groups as long as use holds 0 or 1.
    static int groups(int side)
    {
        int n = 0;
        for (const af& a : af_data[side]) n += a.use;
        return n;
    }
};

// Britain (player on side 0) at base 2 with ten bombers; Japan's base 0 500 away.
struct BritishStrike : AirWorld {
    BritishStrike() : AirWorld(0)
    {
        base& b = place(2, 4, 1000, 1000);
        b.maint = 1;
        b.airfield = 50;
        // All ten aircraft sit in the first counter of the first slot; the tests read that same
        // counter to see whether they left.
        b.ac[0] = ac_load{5, {10}};
        place(0, 0, 1500, 1000).combat = 40;
    }
};

}  // namespace

TEST(AirPlan, ReachStrikeAndFerryTables)
{
    AirWorld w(0);
    struct Case {
        // Pairs of turns straddle a change of reach: row 0 gives 1085 at turn 39 and 1610 at turn
        // 40. Row 6 still has reach 0 at turn 129, 1690 at 130 and 3300 at 340.
        int row, turn, reach;
    } cases[] = {{0, 39, 1085}, {0, 40, 1610}, {3, 339, 1610}, {1, 340, 3300}, {4, 59, 1165}, {4, 60, 3280},
                 {4, 334, 3300}, {5, 487, 1100}, {5, 488, 3300}, {6, 129, 0}, {6, 130, 1690}, {6, 340, 3300}};
    for (const Case& c : cases) {
        // air_reach takes only the row and reads the turn from the global header, so the turn has
        // to be set before the call.
        gm->h.turn = static_cast<int16_t>(c.turn);
        EXPECT_EQ(air_reach(c.row), c.reach) << c.row << " " << c.turn;
    }
    // Rows are not simply country numbers: country 0 with second argument 1 is row 1, while
    // country 4 with 0 is row 4.
    EXPECT_EQ(air_row(0, 1), 1);
    EXPECT_EQ(air_row(4, 0), 4);
    const int strikes[3][7] = {{1, 1, 1, 1, 1, 1, 1}, {4, 4, 4, 4, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1}};
    const int ferries[3][7] = {{4, 2, 4, 2, 1, 1, 1}, {4, 4, 4, 4, 0, 0, 0}, {4, 4, 4, 2, 1, 1, 1}};
    for (int v = 0; v < 3; ++v) {
        // The three table lines stand for variants 0, 2 and 3, not 0, 1 and 2. Variant 2 gives
        // rows 0 to 3 four strikes and the others none; variant 3 differs from variant 0 only in
        // the ferries of row 1, four instead of two.
        gm->h.scn_mode = static_cast<uint8_t>(v == 0 ? 0 : v == 1 ? 2 : 3);
        for (int r = 0; r < 7; ++r) {
            EXPECT_EQ(air_strikes_max(r), strikes[v][r]) << v << " " << r;
            EXPECT_EQ(air_ferries_max(r), ferries[v][r]) << v << " " << r;
        }
    }
    // A chain is a list of bases ended by -1: chain 5 of row 2 has three entries, the last being
    // 41. Past a row's last chain the result is a null pointer, which a caller has to test before
    // indexing.
    EXPECT_EQ(air_ferry_chain(0, 0)[10], 64);
    EXPECT_EQ(air_ferry_chain(2, 5)[2], 41);
    EXPECT_EQ(air_ferry_chain(2, 5)[3], -1);
    EXPECT_EQ(air_ferry_chain(5, 0)[0], 8);
    EXPECT_EQ(air_ferry_chain(5, 2)[0], 194);
    EXPECT_EQ(air_ferry_chain(5, 3), nullptr);
    EXPECT_EQ(air_ferry_chain(6, 0)[0], 56);
    EXPECT_EQ(air_ferry_chain(6, 3)[0], 194);
    EXPECT_EQ(air_ferry_chain(6, 4), nullptr);
}

TEST(AirPlan, TargetScoreAndTheAirattackBonusOfTheOwnSide)
{
    AirWorld w(1);
    base& b = ai_world::place(7, 2, 0, 0);
    b.combat = 3;
    b.plant_cap = 4;
    b.fort = 25;
    b.constr = 6;
    b.goods[7] = 2500;
    b.maint = 7;
    b.airfield = 30;
    b.ac[0] = ac_load{5, {8, 1}};
    // Adds up to 159, of which 42 is the scripted draw.
    const int plain = 42 + 5 * (3 + 8) + 2 + 12 + 2 + 7 + 30 + 9;
    // The draw is scripted again before each call, so the scores differ only by what the test
    // changes in between.
    rnd_script({42});
    EXPECT_EQ(air_target_score(&b, 7, 0), plain);
    // Japan's own task force 3 with AIRATK on base 7 adds 1000; the Allied one of the same slot not.
    SetTfThinkFlag(3, TA_AIRATK, 7, 0);
    // The order flag is stored by slot without a side, so the score has to look at whose slot 3 is
    // in use. With only the Allied one the score stays 159; with Japan's as well it is 1159.
    tf_data[1][3].use = 1;
    rnd_script({42});
    EXPECT_EQ(air_target_score(&b, 7, 0), plain);
    tf_data[0][3].use = 1;
    rnd_script({42});
    EXPECT_EQ(air_target_score(&b, 7, 0), plain + 1000);
}

TEST(AirPlan, BaseStrikeNeedsAScoreAbove200)
{
    struct Case {
        int draw;
        int want;
    } cases[] = {{0, 0}, {1, 1}};
    for (const Case& c : cases) {
        // A new world for each draw, so the second case starts again with ten parked bombers and
        // no groups.
        BritishStrike w;
        rnd_script({c.draw});
        // The target's own part of the score is exactly 200 here, so a draw of 0 stays on the
        // limit and launches nothing, while a draw of 1 makes 201 and launches.
        EXPECT_EQ(think_air_strike(4, 0), c.want) << c.draw;
        ASSERT_EQ(AirWorld::groups(1), c.want);
        if (!c.want) {
            EXPECT_EQ(gm->bs[2].ac[0].num[0], 10);
            continue;
        }
        const af& a = af_data[1][0];
        // Mission 2 is a strike on a base; the carrier test below gets 3 for a strike on a fleet.
        EXPECT_EQ(a.mission, 2);
        EXPECT_EQ(a.target_bs, 0);
        // The first waypoint is the target, the second the way back to base 2, which is both the
        // starting and the landing place.
        EXPECT_EQ(a.wp[0].x, 1500);
        EXPECT_EQ(a.wp[1].x, 1000);
        EXPECT_EQ(a.ldp, AFP_BS);
        EXPECT_EQ(a.landing_val, 2);
        EXPECT_EQ(a.fdp, AFP_BS);
        EXPECT_EQ(a.flyng_val, 2);
        EXPECT_EQ(gm->bs[2].ac[0].num[0], 0);
    }
}

TEST(AirPlan, StrikesPerPhaseByVariant)
{
    for (int variant : {0, 2}) {
        AirWorld w(0);
        gm->h.scn_mode = static_cast<uint8_t>(variant);
        // Three US navy bases (a base launches once a turn) and three Japanese targets whose
        // attacker is the US navy.
        for (int l : {67, 100, 39}) {
            base& b = ai_world::place(l, 2, 1000, 1000);
            b.maint = 1;
            b.airfield = 50;
            b.ac[0] = ac_load{5, {50}};
        }
        // Troops of 60 lift the score well over the limit that 40 just reach, so no draw needs
        // scripting. The y offset keeps the three targets apart.
        for (int t : {1, 3, 4}) ai_world::place(t, 0, 1200, 1000 + t).combat = 60;
        // Variant 2 allows row 2 four strikes, but only three bases can launch, hence 3. Variant 0
        // allows one, however many bases are ready.
        EXPECT_EQ(think_air_strike(2, 0), variant == 2 ? 3 : 1) << variant;
    }
}

TEST(AirPlan, CarrierStrikeWithFourAircraftStaysAboard)
{
    // Four and five aircraft straddle the smallest carrier strike; everything else is the same in
    // both rounds.
    for (int n : {4, 5}) {
        AirWorld w(1);
        tf& t = ai_world::fleet(0, 0, 5000, 5000, {0}, ai_world::C_CV);
        ship_data[0][0].ac[0] = ac_load{7, {static_cast<int16_t>(n)}};
        ai_world::fleet(1, 3, 5500, 5000, {600}, ai_world::C_DD);
        EXPECT_EQ(think_air_strike(0, 0), n == 5 ? 1 : 0) << n;
        EXPECT_EQ(AirWorld::groups(0), n == 5 ? 1 : 0) << n;
        if (n == 4) {
            // A strike that is not flown must leave the aircraft aboard and the first group slot
            // unfilled.
            EXPECT_EQ(ship_data[0][0].ac[0].num[0], 4);
            EXPECT_EQ(af_data[0][0].oad_num, 0);
            continue;
        }
        const af& a = af_data[0][0];
        EXPECT_EQ(a.mission, 3);
        EXPECT_EQ(a.wp[0].x, 5500);
        // The way back leads to where the carrier lies now, but the landing place is stored as
        // task force slot 0, not as a position.
        EXPECT_EQ(a.wp[1].x, t.x);
        EXPECT_EQ(a.ldp, AFP_TF);
        EXPECT_EQ(a.landing_val, 0);
        EXPECT_EQ(ship_data[0][0].ac[0].num[0], 0);
    }
}

TEST(AirPlan, FerryAlongAChainFromPhaseThree)
{
    struct Case {
        int phase, strikes;
        bool want;
    } cases[] = {{0, 0, false}, {2, 0, false}, {3, 0, true}, {5, 0, true}, {3, 1, false}};
    for (const Case& c : cases) {
        AirWorld w(0);
        gm->h.phase = static_cast<int8_t>(c.phase);
        base& r = ai_world::place(2, 4, 1000, 1000);
        r.airfield = 300;
        // One aircraft above the 200 that are not enough in the second block below.
        r.ac[0] = ac_load{5, {201}};
        base& f = ai_world::place(33, 4, 1400, 1000);
        f.airfield = 100;
        f.maint = 1;
        rnd_script({0});
        think_air_ferry(4, 0, c.strikes);
        EXPECT_EQ(AirWorld::groups(1), c.want ? 1 : 0) << c.phase << " " << c.strikes;
        if (!c.want) continue;
        const af& a = af_data[1][0];
        EXPECT_EQ(a.wp[0].x, 1400);
        EXPECT_EQ(a.landing_val, 33);
        EXPECT_EQ(a.ldp, AFP_BS);
        EXPECT_EQ(r.af_flag, 1);
    }
    {
        // 200 parked aircraft are not enough; a front base without maintenance troops takes none.
        AirWorld w(0);
        gm->h.phase = 3;
        ai_world::place(2, 4, 1000, 1000).ac[0] = ac_load{5, {200}};
        base& f = ai_world::place(33, 4, 1400, 1000);
        f.airfield = 100;
        f.maint = 1;
        rnd_script({0, 0, 0, 0, 0, 0});
        think_air_ferry(4, 0, 0);
        EXPECT_EQ(AirWorld::groups(1), 0);
    }
}

TEST(AirPlan, BombingChoice)
{
    AirWorld w(0);
    af_data[1][0].use = 1;
    // The casts to int make the pair the same type as the expected one and let a failure print
    // numbers instead of characters.
    auto codes = [] { return std::make_pair(int(af_data[1][0].flag3), int(af_data[1][0].flag4)); };
    // Task forces: carriers; nothing of kinds 1 and 4; a small warship.
    ai_world::fleet(0, 1, 0, 0, {0}, ai_world::C_CV);
    // The third argument picks the kind of target, 1 for a task force and 0 for a base; the last
    // is its slot or base number. The choice is written into the group's flag3 and flag4.
    EXPECT_EQ(ai_af_mission(1, 0, 1, 0, 1), 1);
    EXPECT_EQ(codes(), std::make_pair(0, 3));
    ai_world::fleet(0, 2, 0, 0, {1}, ai_world::C_AP);
    ai_af_mission(1, 0, 1, 0, 2);
    EXPECT_EQ(codes(), std::make_pair(0, 6));
    ai_world::fleet(0, 4, 0, 0, {2}, ai_world::C_DD);
    ai_af_mission(1, 0, 1, 0, 4);
    EXPECT_EQ(codes(), std::make_pair(0, 5));
    // Bases without ships.
    struct Case {
        // Codes expected in flag3: 2 for the airfield, 3 for troops, 4 for plant, 5 for the fort.
        // Rows with a single small value, such as plant 5 or fort 17, show that it decides even
        // when it is low; a base with nothing at all falls back on 2.
        int plant, airfield, parked, maint, combat, fort, constr;
        int want;
    } cases[] = {
        {26, 0, 0, 0, 0, 0, 0, 4},     {0, 101, 11, 2, 0, 0, 0, 2}, {0, 0, 0, 0, 4, 0, 0, 3},
        {0, 0, 0, 0, 0, 90, 0, 5},     {0, 0, 20, 0, 1, 0, 0, 2},   {0, 0, 0, 0, 0, 0, 0, 2},
        {0, 0, 0, 0, 0, 0, 2, 3},      {5, 0, 0, 0, 0, 0, 0, 4},    {0, 30, 0, 0, 0, 0, 0, 2},
        {0, 0, 0, 0, 0, 17, 0, 5},
    };
    for (const Case& c : cases) {
        base& b = ai_world::place(9, 0, 0, 0);
        b.plant_cap = static_cast<int16_t>(c.plant);
        b.airfield = static_cast<int16_t>(c.airfield);
        // Type -1 marks the slot as empty; with type 5 and a count of 0 it would still name an
        // aircraft type.
        b.ac[0] = ac_load{static_cast<int8_t>(c.parked ? 5 : -1), {static_cast<int16_t>(c.parked)}};
        b.maint = static_cast<uint8_t>(c.maint);
        b.combat = static_cast<uint8_t>(c.combat);
        b.fort = static_cast<uint8_t>(c.fort);
        b.constr = static_cast<uint8_t>(c.constr);
        ai_af_mission(1, 0, 0, 0, 9);
        EXPECT_EQ(codes(), std::make_pair(c.want, 127)) << c.plant << " " << c.airfield << " " << c.fort;
    }
    // Ships in port: an odd draw keeps the base's own code, an even one aims at the carriers.
    base& b = ai_world::place(9, 0, 0, 0);
    b.plant_cap = 30;
    ai_world::moor(0, 9, ai_world::C_CV, 30, 1);
    rnd_script({3});
    ai_af_mission(1, 0, 0, 0, 9);
    EXPECT_EQ(codes(), std::make_pair(4, 127));
    rnd_script({4});
    ai_af_mission(1, 0, 0, 0, 9);
    // Code 3 in flag4 is the one carriers at sea got above, now with flag3 at 1 to mark ships in
    // port.
    EXPECT_EQ(codes(), std::make_pair(1, 3));
}

TEST(AirPlan, InterceptionFromABase)
{
    AirWorld w(0);
    base& b = ai_world::place(2, 4, 1000, 1000);
    b.airfield = 50;
    b.ac[0] = ac_load{6, {20}};
    gm->tec.level[1][2] = 105;
    // Quality 3 * 10 + 10 = 40: 40 % of the fighters.
    rnd_script({3});
    const int n = ai_af_create(1, 0, 2, 30);
    ASSERT_EQ(n, 0);
    const af& a = af_data[1][0];
    EXPECT_EQ(a.use, 1);
    EXPECT_EQ(a.ldp, AFP_BS);
    EXPECT_EQ(a.landing_val, 2);
    // 40 % of 20 is 8, so 12 stay parked.
    EXPECT_EQ(b.ac[0].num[0], 12);
    // Weather that grounds the base: none.
    ai_world::weather_on(true);
    ai_world::weather(1000, 1000, 2);
    rnd_script({3});
    // Twelve fighters are still parked and the draw is the same, so only the weather can be the
    // cause of -1. The one group counted next is the earlier one.
    EXPECT_EQ(ai_af_create(1, 0, 2, 30), -1);
    EXPECT_EQ(AirWorld::groups(1), 1);
}

// A fleet of another country that is no enemy is never a target.
TEST(AirPlan, AlliedFleetIsNoTarget)
{
    for (int owner_slot : {10, 3}) {
        AirWorld w(0);
        base& b = ai_world::place(67, 2, 1000, 1000);
        b.maint = 1;
        b.airfield = 50;
        b.ac[0] = ac_load{5, {50}};
        // Slot 10 of side 1 is British, slot 3 of side 0 Japanese.
        const int side = owner_slot == 10 ? 1 : 0;
        ai_world::fleet(side, owner_slot, 1200, 1000, {700}, ai_world::C_DD);
        // Both fleets lie at the same spot with the same ship number, so only the owner can decide
        // whether the strike is flown.
        EXPECT_EQ(think_air_strike(2, 0), side == 0 ? 1 : 0) << owner_slot;
    }
}
