/*
 * Exercises the base part of a phase: aircraft repair at bases and aboard ships, and the landing
 * and take-off of scout slots. Aircraft wait in an entry at counts from 6 down to 0, where 0 is
 * ready; repair lowers the count, and a landing puts scouts back at a high one. A scout slot moves
 * between state 1 (out), 0 (held on the ground) and -1 (dissolved). The tests build a base, fleet
 * or boat with ops_world and air_world, then call either one helper or the whole phase_base_step,
 * which lands before it takes off.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/call_record.h"
#include "tests/support/log_capture.h"
#include "tests/turn/air_world_ops.h"
#include "turn/phase_base.h"

namespace {

// Base 1 is the base under test, with the player on side 0. The two types differ in maintenance
// class, which decides the repair count they land into.
struct PhaseStep : ::testing::Test {
    air_ops w{0};
    base& b = gm->bs[1];
    void SetUp() override
    {
        air_world::actp(0, 3, 6, 2, 1);   // reconnaissance, maintenance class 1, repair cost 100
        air_world::actp(0, 4, 8, 2, 2);   // floatplane, maintenance class 2
    }
};

// Each aircraft costs 100 points, so 10000 points pay for exactly the 100 in the entry and nothing
// is left over. Aircraft that do not become ready drop one count, so ready and below add up to
// 100: from count 3, 62 are ready and 38 wait at count 2.
TEST_F(PhaseStep, RepairMovesAircraftTowardReadyByCount)
{
    struct Case {
        int count, ready, below;
    } cases[] = {{1, 100, 0}, {2, 81, 19}, {3, 62, 38}, {4, 50, 50}, {5, 37, 63}, {6, 25, 75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        ac_load list[AC_LOAD_N];
        for (ac_load& e : list) ac_load_clear(&e);
        list[0].type = 3;
        list[0].num[c.count] = 100;
        EXPECT_EQ(ac_repair(0, 10000, list), 0);
        EXPECT_EQ(list[0].num[0], c.ready);
        EXPECT_EQ(list[0].num[c.count], 0);
        // From count 1 the next count down is 0, the ready aircraft themselves, so there is no
        // separate remainder to look at.
        if (c.count > 1) EXPECT_EQ(list[0].num[c.count - 1], c.below);
    }
}

TEST_F(PhaseStep, BaseRepairWithItsMaintenanceUnits)
{
    LogCapture log;
    b.maint = 1;
    air_world::set(b.ac[0], 3, {0, 0, 10});
    ac_repair_base(1);
    // 2000 points: the 10 at count 2 cost 1000; 8 ready, 2 wait at count 1 for the next phase.
    EXPECT_EQ(b.ac[0].num[0], 8);
    EXPECT_EQ(b.ac[0].num[1], 2);
    EXPECT_EQ(b.ac[0].num[2], 0);
    ac_load list[AC_LOAD_N];
    for (ac_load& e : list) ac_load_clear(&e);
    list[0] = ac_load{3, {0, 0, 10, 0, 0, 0, 0}};
    // The return value is the unspent points: 2000 less 10 aircraft at 100 each leaves 1000.
    EXPECT_EQ(ac_repair(0, 2000, list), 1000);
    // A base number outside the table is reported in the log and leaves the test running.
    ac_repair_base(204);
    EXPECT_TRUE(log.has("!ac_repair_base() 根拠地番号204!"));
}

// Carriers and submarines both repair within phase_base_step from the points held at byte 8 of a
// warship class. One aircraft at count 2 needs two passes, 200 of the 300 points, because a single
// aircraft is too few for the ready share of the first pass.
TEST_F(PhaseStep, AShipRepairsPassAfterPassAndABoatByItsClassNumber)
{
    shipclas& k = ops_world::wclas(0, 0, 20, 0, 0, 0, SK_CV, 1, 100);
    const int16_t pts = 300;
    std::memcpy(k.b8, &pts, 2);
    k.ac_cap = 20;
    ops_world::fleet(0, 1, 5000, 5000, {7});
    air_world::set(ship_data[0][7].ac[0], 3, {0, 0, 1});
    // A boat of class 0 takes warship class 0's 300 points; class 100 lies outside the table.
    ops_world::sclas(0, 0, 15, 0, 0, 0);
    ops_world::subs(0, 2, 6000, 5000, {20, 21});
    // The class is changed after subs() has built the boat, since subs() reads the class record
    // for size and oil. The aircraft aboard must then stay at count 2.
    ship_data[0][21].set_clas_no(100);
    air_world::set(ship_data[0][20].ac[0], 3, {0, 0, 1});
    air_world::set(ship_data[0][21].ac[0], 3, {0, 0, 1});
    phase_base_step();
    // 300 points: the first pass takes it to count 1, the second makes it ready.
    EXPECT_EQ(ship_data[0][7].ac[0].num[0], 1);
    EXPECT_EQ(ship_data[0][20].ac[0].num[0], 1);
    EXPECT_EQ(ship_data[0][21].ac[0].num[2], 1);
}

// Landing, repair and take-off run in one step, so the scouts that just landed cannot be used for
// the next flight: one ready aircraft is parked and the slot asks for two.
TEST_F(PhaseStep, ScoutsLandIntoRepairCountsAndTakeOffAgain)
{
    air_world::crew_rule(true);
    air_world::supply(true);
    b.goods[9] = 100;
    b.bcrew[3] = 2;
    air_world::set(b.ac[0], 3, {1});
    air_world::scout(b.srch[2], bs_srch_oad[1][2], 1, {{3, {0, 0, 0, 2}}});
    phase_base_step();
    // 2 landed into count 4 (3 + class 1), were not repaired (no maintenance units), so the slot
    // cannot take 2 ready aircraft off again and is dissolved.
    EXPECT_EQ(b.ac[0].num[4], 2);
    EXPECT_EQ(b.srch[2].state, -1);
    EXPECT_EQ(ops_world::popups_with("base1における第3索敵編隊のAC3[2機]が編成できません。第3索敵編隊の索敵を中止し編隊を解散します。"), 1);
    // The 2 crews of the landed scouts join the 2 already at the base, and the refused take-off
    // keeps none of them.
    EXPECT_EQ(b.bcrew[3], 4);
    EXPECT_EQ(b.goods[9], 100);
}

// Take-off works unit by unit, so a shortage in the second unit must undo the first. The first
// unit takes 3 of the 4 ready aircraft of type 3; the second wants 3 of type 4, of which 1 is
// parked.
TEST_F(PhaseStep, AFailedTakeOffGivesBackWhatEarlierUnitsTook)
{
    air_world::crew_rule(true);
    air_world::supply(true);
    b.goods[9] = 50;
    b.bcrew[3] = 5;
    b.bcrew[2] = 5;
    air_world::set(b.ac[0], 3, {4});
    air_world::set(b.ac[1], 4, {1});
    // Crews suffice for both units: grade 3 needs 2 + 3 = 5 and has 5, grade 2 needs 1. The
    // failure therefore comes from the aircraft and not from the crews.
    air_world::scout(b.srch[0], bs_srch_oad[1][0], 0, {{3, {0, 0, 1, 2}}, {4, {0, 0, 0, 3}}});
    const ac_load before[2] = {b.ac[0], b.ac[1]};
    base_scout_part_takeoff(1, 0);
    EXPECT_EQ(b.srch[0].state, -1);
    EXPECT_EQ(b.srch[0].oad_num, 0);
    EXPECT_EQ(bs_srch_oad[1][0], nullptr);
    EXPECT_EQ(std::memcmp(&b.ac[0], &before[0], sizeof(ac_load)), 0);
    EXPECT_EQ(std::memcmp(&b.ac[1], &before[1], sizeof(ac_load)), 0);
    EXPECT_EQ(b.goods[9], 50);
    EXPECT_EQ(b.bcrew[3], 5);
    EXPECT_EQ(b.bcrew[2], 5);
}

// Bad weather holds a slot back without dissolving it, so the same units can fly at a later
// attempt. The crews here are of grade 1, one below what rain asks for.
TEST_F(PhaseStep, WeatherGroundsAScoutSlotUntilItClears)
{
    ops_world::weather_on(true);
    ops_world::weather(b.x, b.y, 1);   // 雨 needs grade 2
    air_world::set(b.ac[0], 3, {5});
    air_world::scout(b.srch[4], bs_srch_oad[1][4], 1, {{3, {0, 2}}});
    base_scout_part_takeoff(1, 4);
    EXPECT_EQ(b.srch[4].state, 0);
    EXPECT_EQ(b.ac[0].num[0], 5);
    ops_world::weather(b.x, b.y, 0);
    base_scout_part_takeoff(1, 4);
    EXPECT_EQ(b.srch[4].state, 1);
    // The two scouts leave the 5 ready aircraft once the weather is clear; the grounded attempt
    // before took none.
    EXPECT_EQ(b.ac[0].num[0], 3);
    // With the weather option off even a typhoon lets it fly.
    ops_world::weather(b.x, b.y, 7);
    ops_world::weather_on(false);
    base_scout_part_takeoff(1, 4);
    EXPECT_EQ(b.srch[4].state, 1);
}

// Three slots come back to three ships: one sunk, one heavily damaged and one nearly full. Scouts
// are tied to the ship named in their unit, so they do not move to another ship of the fleet.
TEST_F(PhaseStep, FleetScoutsReturningToASunkOrDamagedShipAreLost)
{
    shipclas& k = ops_world::wclas(0, 0, 20, 0, 0, 0, SK_WS, 6, 100);
    k.ac_cap = 3;
    tf& t = ops_world::fleet(0, 3, 5000, 5000, {10, 11, 12});
    ship_data[0][10].set_state(SS_SUNK);
    ship_data[0][11].set_state(SS_HEAVY);
    // With 2 aboard and a capacity of 3 there is room for a single aircraft.
    air_world::set(ship_data[0][12].ac[0], 4, {2});
    air_world::scout(t.srch[0], tf_srch_oad[0][3][0], 1, {{4, {0, 0, 0, 1}, 10}});
    air_world::scout(t.srch[1], tf_srch_oad[0][3][1], 1, {{4, {0, 0, 0, 1}, 11}});
    // Room for 1 of 3: 1 lands, 2 are lost.
    air_world::scout(t.srch[2], tf_srch_oad[0][3][2], 1, {{4, {0, 0, 0, 3}, 12}});
    tf_scout_return(0, 3);
    EXPECT_EQ(ops_world::popups_with("TF0-3 の 第1索敵編隊の AC4 1機 は、所属艦 ship10 の沈没により着艦できません。AC4 1機 は失われます。\n"), 1);
    EXPECT_EQ(ops_world::popups_with("TF0-3 の 第2索敵編隊の AC4 1機 は、所属艦 ship11 の損傷により着艦できません。AC4 1機 は失われます。"), 1);
    EXPECT_EQ(ops_world::popups_with("TF0-3 の 第3索敵編隊の AC4 3機 の内 2機は、所属艦 ship12 の機数制限（2/3）より着艦できません。AC4 2機 は失われます。"), 1);
    for (int k2 = 0; k2 < 3; ++k2) {
        EXPECT_EQ(t.srch[k2].state, -1);
        EXPECT_EQ(ops_world::popups_with(("TF0-3の第" + std::to_string(k2 + 1) + "索敵編隊の編成が解除されました。\n").c_str()), 1);
    }
    // The survivor lands at count 5, which is 3 plus the maintenance class 2 of its type.
    EXPECT_EQ(air_world::aboard(0, 12, 4, 5), 1);
}

TEST_F(PhaseStep, FleetScoutsTakeOffFromTheirShipsAndGiveBackOnFailure)
{
    air_world::supply(true);
    shipclas& k = ops_world::wclas(0, 0, 20, 0, 0, 0, SK_WS, 6, 100);
    k.ac_cap = 3;
    tf& t = ops_world::fleet(0, 6, 5000, 5000, {14, 15});
    ship_data[0][14].gas = 30;
    ship_data[0][15].gas = 30;
    air_world::set(ship_data[0][14].ac[0], 4, {2});
    air_world::scout(t.srch[5], tf_srch_oad[0][6][5], 0, {{4, {0, 0, 0, 2}, 14}});
    tf_scout_part_takeoff(0, 6, 5);
    EXPECT_EQ(t.srch[5].state, 1);
    EXPECT_EQ(air_world::aboard(0, 14, 4, 0), 0);
    // Each aircraft that takes off costs its ship one unit of gasoline.
    EXPECT_EQ(ship_data[0][14].gas, 30 - 2);
    // A second slot whose second unit finds no aircraft aboard its ship: the first unit's
    // aircraft and gasoline go back.
    air_world::set(ship_data[0][14].ac[0], 4, {1});
    air_world::scout(t.srch[6], tf_srch_oad[0][6][6], 0, {{4, {0, 0, 0, 1}, 14}, {4, {0, 0, 0, 1}, 15}});
    tf_scout_part_takeoff(0, 6, 6);
    EXPECT_EQ(t.srch[6].state, -1);
    EXPECT_EQ(air_world::aboard(0, 14, 4, 0), 1);
    // The gasoline returns to 28 and not to 30, because the 2 spent by the first slot's flight
    // stay spent.
    EXPECT_EQ(ship_data[0][14].gas, 28);
    EXPECT_EQ(ops_world::popups_with("TF0-6における第7索敵編隊のAC4[1機]が編成できません。第7索敵編隊の索敵を中止し編隊を解散します。"), 1);
}

// All 16 entries are filled with types 20 to 35, so the landing type 3 finds no entry of its own
// and none free.
TEST_F(PhaseStep, ScoutsBringingASeventeenthTypeAreMergedAndTheirSlotDissolved)
{
    for (int i = 0; i < AC_LOAD_N; ++i) {
        air_world::actp(0, 20 + i, 0, 0);
        air_world::set(b.ac[i], 20 + i, {5});
    }
    air_world::scout(b.srch[1], bs_srch_oad[1][1], 1, {{3, {0, 0, 0, 1}}});
    auto dialogs = [] {
        int n = 0;
        for (const std::string& c : turn_calls()) n += c.rfind("tyuki_del_open", 0) == 0;
        return n;
    };
    // The call record may already hold dialogs, so the test compares the count before and after
    // the landing.
    const int before = dialogs();
    base_scout_landing(1);
    // The player's base: the message, then the deletion dialog (answered at once, keeping the
    // first 16, the parked ones), and the slot of the type given up is dissolved.
    EXPECT_EQ(ops_world::popups_with("base1の索敵編隊の着陸で機種が１６機種を超えました。"), 1);
    EXPECT_EQ(dialogs() - before, 1);
    EXPECT_EQ(ac_loads_find(3, b.ac), -1);
    EXPECT_EQ(b.srch[1].state, -1);
    EXPECT_EQ(ops_world::popups_with("base1の第2索敵編隊の編成が解除されました。"), 1);
}

// The flags are cleared for bases and for fleets of the computer's side too. A raid_flag left set
// would keep its holder from reporting a raid in the next phase.
TEST_F(PhaseStep, TheStepClearsThePerPhaseFlags)
{
    b.af_flag = 1;
    b.raid_flag = 1;
    tf& t = ops_world::fleet(1, 0, 5000, 5000, {});
    t.af_flag = 1;
    t.raid_flag = 1;
    phase_base_step();
    EXPECT_EQ(b.af_flag, 0);
    EXPECT_EQ(b.raid_flag, 0);
    EXPECT_EQ(t.af_flag, 0);
    EXPECT_EQ(t.raid_flag, 0);
}

}  // namespace
