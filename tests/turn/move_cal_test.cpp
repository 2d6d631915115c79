// Hour steps of fleets and air groups, fuel and range at sea, refuelling at sea, weather losses.
#include <gtest/gtest.h>

#include <string>

#include "data/geom.h"
#include "tests/support/popup_answer.h"
#include "data/shiplist_check.h"
#include "tests/support/log_capture.h"
#include "tests/turn/ops_world.h"
#include "turn/fl_supply.h"
#include "turn/move_cal.h"

namespace {

struct step_case {
    int speed;
    int dx, dy;         // goal relative to the start
    int want_dx, want_dy;
};

// Each case goes through both entry points: tf_move_step() reads the goal from the force's route,
// tf_step_toward() is handed it, and the two must agree. An hour covers 1.852 units per knot, so
// 20 knots make 37.04, cut to 37, and 30 knots on a diagonal make 55.56 x 0.7071 = 39.28, cut to
// 39. North is negative y.
TEST(MoveStep, TaskForceHourByBearingAndSpeed)
{
    // Bearings 90, 0, 180, 270, 45, 30, 135, 225 from the goal offsets; truncation at every division.
    const step_case cases[] = {
        {20, 1000, 0, 37, 0},     {20, 0, -1000, 0, -37},  {20, 0, 1000, 0, 37},    {20, -1000, 0, -37, 0},
        {30, 500, -500, 39, -39}, {10, 570, -1000, 9, -16}, {9, 500, 500, 11, 11},  {35, -500, 500, -45, 45},
        {1, 1000, 0, 1, 0},       {4, 1000, 0, 7, 0},
    };
    ops_world w;
    ops_world::wclas(0, 0, 20, 10, 100000, 8000);
    for (const step_case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.speed << " kn toward " << c.dx << "," << c.dy);
        tf& t = ops_world::fleet(0, 1, 5000, 5000, {});
        t.speed = static_cast<uint8_t>(c.speed);
        ops_world::route(t.route, {{static_cast<int16_t>(5000 + c.dx), static_cast<int16_t>(5000 + c.dy)}});
        route_pt p{};
        tf_move_step(1, &p, 0);
        EXPECT_EQ(p.x, 5000 + c.want_dx);
        EXPECT_EQ(p.y, 5000 + c.want_dy);
        route_pt q{};
        tf_step_toward(1, t.route[0], &q, 0);
        EXPECT_EQ(q.x, p.x);
        EXPECT_EQ(q.y, p.y);
    }
}

// With start and goal equal there is no bearing to follow, though 30 knots would cover 55 units. p
// starts at 0,0, so a call that leaves it unwritten fails as well.
TEST(MoveStep, AtTheGoalTheGoalIsTheResult)
{
    ops_world w;
    tf& t = ops_world::fleet(0, 2, 700, 800, {});
    t.speed = 30;
    ops_world::route(t.route, {{700, 800}});
    route_pt p{};
    tf_move_step(2, &p, 0);
    EXPECT_EQ(p.x, 700);
    EXPECT_EQ(p.y, 800);
}

// sf_move_step() on a route puts nine knots in place of the computer's own speed, while
// sf_step_toward() does not, so the second check wants the same step for both sides.
TEST(MoveStep, ComputerSubmarineOnItsRouteAlwaysMakesNineKnots)
{
    ops_world w(0);   // side 1 is the computer's
    for (int side : {0, 1}) {
        sf& f = ops_world::subs(side, 3, 4000, 4000, {});
        f.speed = 15;
        ops_world::route(f.route, {{6000, 4000}});
        route_pt p{};
        sf_move_step(3, &p, side);
        // 15 knots for the player's fleet, 9 (16,668) for the computer's.
        EXPECT_EQ(p.x, side == 0 ? 4027 : 4016) << side;
        // Toward a pursued point the divisor is 9 and the fleet's own speed counts.
        sf_step_toward(3, {6000, 4000}, &p, side);
        EXPECT_EQ(p.x, 4024) << side;
    }
}

TEST(MoveStep, AirGroupTakesTenSubStepsAndStopsOnItsWaypoint)
{
    ops_world w;
    af& a = af_data[0][0];
    af_clear(0, 0);
    a.use = 1;
    a.x = 1000;
    a.y = 1000;
    a.wp[0] = {2000, 1000};
    a.oad_num = 1;
    // The entry list is heap memory reached through af_oad, and oad_num has to match the entries
    // allocated. oad_free() at the end releases it, and the count is zeroed with it.
    af_oad[0][0] = static_cast<oad*>(std::calloc(1, sizeof(oad)));
    af_oad[0][0][0] = {5, 0, {3, 0, 0, 0}, 3, -1};
    acdd_data[0][5].w55 = 0;   // a display speed of 200 or less: 100 (a sample game may have set it)
    route_pt p{};
    af_move_step(0, &p, 0);
    // Speed 100: (4095 x 1666) / 4096 = 1665 thousandths per sub-step, ten sub-steps.
    EXPECT_EQ(p.x, 1016);
    EXPECT_EQ(p.y, 1000);
    // The waypoint is three units off and an hour allows 16, so the flight has to end part way
    // through its sub-steps instead of overshooting.
    a.wp[0] = {1003, 1000};
    af_move_step(0, &p, 0);
    EXPECT_EQ(p.x, 1003);   // 1001.6, 1003.3: the bearing at whole unit 1003 is -1
    oad_free(&af_oad[0][0]);
    a.oad_num = 0;
}

// Class 0 of either side makes 20 knots, burns 100 oil an hour, holds 100000 and has a full range
// of 8000. GoogleTest builds a new fixture for each test, so SetUp() restores both classes even
// after a test has redefined one.
class FuelTest : public ::testing::Test {
protected:
    ops_world w{0};
    void SetUp() override
    {
        ops_world::wclas(0, 0, 20, 100, 100000, 8000);
        ops_world::wclas(1, 0, 20, 100, 100000, 8000);
    }
};

// Without the supply rule only range is spent, 37 units for an hour at 20 knots. Ship 10 has 30
// and sinks; the force's range then follows the ship that is left.
TEST_F(FuelTest, WithoutSupplyRuleRangeRunsOutAndTheShipSinksWithTheMessage)
{
    ops_world::supply(false);
    const int waits = least_center_waits();
    tf& t = ops_world::fleet(0, 4, 3000, 3000, {10, 11});
    ship_data[0][10].range = 30;
    ship_data[0][11].range = 1000;
    tf_fuel_hour(4, 0);
    EXPECT_EQ(ship_data[0][10].state(), SS_SUNK);
    EXPECT_EQ(ship_data[0][11].range, 1000 - 37);
    EXPECT_EQ(t.sh_num, 1);
    EXPECT_EQ(t.range, 1000 - 37);
    EXPECT_EQ(ops_world::popups_with("TF0-4のship10が航続切れで沈没！"), 1);
    EXPECT_EQ(least_center_waits(), waits + 1);
    EXPECT_EQ(ship_lists_check(0), "");
}

// With the rule on, the hour's oil goes first and the range is worked out from the rest. Ship 20
// drops from 150 to 50, which covers no whole hour of 100, so it sinks with oil still aboard.
TEST_F(FuelTest, WithSupplyRuleALastPartHourOfOilSinksTheShip)
{
    ops_world::supply(true);
    ops_world::fleet(1, 5, 3000, 3000, {20, 21});   // the computer's: no message
    ship_data[1][20].hoil = 150;   // 50 left: less than one hour, range 0
    ship_data[1][21].hoil = 10100;
    tf_fuel_hour(5, 1);
    EXPECT_EQ(ship_data[1][20].state(), SS_SUNK);
    EXPECT_EQ(ship_data[1][21].hoil, 10000);
    EXPECT_EQ(ship_data[1][21].range, 100 * 20 * 1852 / 1000);
    EXPECT_TRUE(least_popups().empty());
    EXPECT_EQ(ship_lists_check(1), "");
}

// Use scales with the force's speed over the ship's own: a 20-knot ship held to 10 knots burns
// half, the 10-knot ship its full 100. In the second hour 10 oil covers neither, and losing the
// last ship frees the force's slot.
TEST_F(FuelTest, SlowerForceBurnsLessAndTheLastShipClearsTheForce)
{
    ops_world::supply(true);
    ops_world::wclas(0, 1, 10, 100, 100000, 8000);
    tf& t = ops_world::fleet(0, 6, 3000, 3000, {30});
    ops_world::fleet(0, 6, 3000, 3000, {31}, 1);   // a 10-knot ship sets the force's speed
    ASSERT_EQ(t.speed, 10);
    tf_fuel_hour(6, 0);
    EXPECT_EQ(ship_data[0][30].hoil, 100000 - 50);   // 100 x 10 / 20
    EXPECT_EQ(ship_data[0][31].hoil, 100000 - 100);
    ship_data[0][30].hoil = 10;
    ship_data[0][31].hoil = 10;
    tf_fuel_hour(6, 0);
    EXPECT_EQ(t.use, 0);
    EXPECT_EQ(ops_world::popups_with("燃料切れで沈没！"), 2);
    EXPECT_EQ(ship_lists_check(0), "");
}

// A range of 10 would not last an hour of 37, so spending would show at once. Ship 40 is spared by
// its class; ship 41 is of class 0, which does burn oil, so only the port number protects it.
TEST_F(FuelTest, InPortNothingIsSpentAndAClassWithoutUseIsSkipped)
{
    ops_world::supply(false);
    ops_world::wclas(0, 2, 20, 0, 0, 500);
    tf& t = ops_world::fleet(0, 7, 3000, 3000, {40}, 2);
    ship_data[0][40].range = 10;
    tf_fuel_hour(7, 0);
    EXPECT_EQ(ship_data[0][40].range, 10);
    ops_world::fleet(0, 7, 3000, 3000, {41});
    t.port = 1;
    ship_data[0][41].range = 10;
    tf_fuel_hour(7, 0);
    EXPECT_EQ(ship_data[0][41].range, 10);
}

// Unlike a surface class without use, this one is logged and range is still spent: 15 knots take
// 27 units, more than the 20 left. The loss on side 0 is written to the log and raises no popup.
TEST_F(FuelTest, SubmarineWithoutUseIsLoggedAndDryBoatsOfSideZeroOnlyLogged)
{
    LogCapture log;
    ops_world::supply(false);
    ops_world::sclas(0, 0, 15, 0, 0, 0);
    sf& f = ops_world::subs(0, 2, 3000, 3000, {50});
    f.speed = 15;
    ship_data[0][50].range = 20;
    sf_fuel_hour(2, 0);
    EXPECT_TRUE(log.has("燃費がゼロです[ship50]"));
    EXPECT_TRUE(log.has("SF0-2のship50が燃料切れで沈没！"));
    EXPECT_EQ(f.use, 0);
    EXPECT_TRUE(least_popups().empty());
    EXPECT_EQ(ship_lists_check(0), "");
}

// Two billion hours times 30 knots passes 32 bits; the result is held at 65500, just under the
// 16-bit limit of 65535. A class without use gets its full range instead of a division by zero,
// and the force takes the lower figure of its ships.
TEST_F(FuelTest, RangeFromFuelNeverWrapsAndSurvivesZeroUse)
{
    ops_world::wclas(0, 3, 30, 1, 2000000000, 9000);
    ops_world::wclas(0, 4, 30, 0, 1000, 9000);
    tf& t = ops_world::fleet(0, 8, 3000, 3000, {60}, 3);
    ops_world::fleet(0, 8, 3000, 3000, {61}, 4);
    EXPECT_EQ(fl_calc_range(8, 0, 0), 9000);
    EXPECT_EQ(sh_range(&ship_data[0][60]), 65500u);
    EXPECT_EQ(sh_range(&ship_data[0][61]), 9000u);
    EXPECT_EQ(t.range, 9000);
    ship_data[0][60].hoil = 300;   // 300 hours at 30 knots: 16,668
    // Besides returning the force's range, the call rewrites the range of ship 60, which the next
    // check reads.
    EXPECT_EQ(fl_calc_range(8, 0, 0), 9000);
    EXPECT_EQ(ship_data[0][60].range, 300 * 30 * 1852 / 1000);
    tf_data[0][9].use = 1;
    EXPECT_EQ(fl_calc_range(9, 0, 0), 0);
    EXPECT_EQ(tf_min_full_range(9, 0), 40000);
}

TEST_F(FuelTest, LongRangeWithoutSupplyRuleIsReadUnsigned)
{
    ops_world::supply(false);
    ops_world::fleet(0, 3, 3000, 3000, {62});
    // Read as a signed 16-bit number, 40000 would be -25536 and the ship would count as dry, hence
    // the accessors in place of the bare field.
    sh_set_range(&ship_data[0][62], 40000);
    tf_fuel_hour(3, 0);
    EXPECT_EQ(ship_data[0][62].state(), SS_NORMAL);
    EXPECT_EQ(sh_range(&ship_data[0][62]), 40000u - 37);
}

// Oil leaves the hold in units of 1000, aimed at the force's shortest full range and not at full
// tanks. The first ship in the list is served before the next, and a hold that runs out loses its
// kind along with its amount.
TEST_F(FuelTest, TankerCargoFeedsShipsUpToTheShortestFullRange)
{
    ops_world::supply(true);
    ops_world::wclas(0, 5, 20, 100, 100000, 8000, SK_AUX, 12);   // 油槽艦
    tf& t = ops_world::fleet(0, 10, 3000, 3000, {70, 71, 72});
    ops_world::fleet(0, 10, 3000, 3000, {73}, 5);
    EXPECT_EQ(tf_min_full_range(10, 0), 8000);
    for (int n : {70, 71, 72}) {
        ship_data[0][n].hoil = 1000;
        ship_data[0][n].range = 1000;
    }
    ship& tk = ship_data[0][73];
    tk.set_cargo0_kind(8);
    tk.cargo0 = 5;
    tf_supply_at_sea(10, 0);
    // Each ship wants (100 x 8000 / 37040 x 1000 - 1000) / 1000 = 20 units; the 5 go to the first.
    int given = 0;
    for (int n : {70, 71, 72}) given += ship_data[0][n].hoil - 1000;
    EXPECT_EQ(given, 5000);
    EXPECT_EQ(ship_data[0][70].hoil, 6000);
    // Sixty hours at a whole 37 units make 2220; multiplying first, as in the fuel hour's figure,
    // would make 2222.
    EXPECT_EQ(ship_data[0][70].range, 60 * 37);
    EXPECT_EQ(tk.cargo0_kind(), CARGO_EMPTY);
    EXPECT_EQ(tk.cargo0, 0);
    EXPECT_EQ(t.use, 1);
}

TEST_F(FuelTest, TankerCargoStopsAtCapacityAndGasolineFillsTanks)
{
    ops_world::supply(true);
    ops_world::wclas(0, 5, 20, 100, 100000, 8000, SK_AUX, 12).gas_cap = 0;
    // A capacity of 20000 lies below the 21600 or so that a range of 8000 needs, so here the tank
    // sets the limit.
    ops_world::wclas(0, 0, 20, 100, 20000, 8000).gas_cap = 300;
    ops_world::fleet(0, 11, 3000, 3000, {80, 81});
    ops_world::fleet(0, 11, 3000, 3000, {82}, 5);
    ship_data[0][80].hoil = 18500;
    ship_data[0][80].range = 100;
    ship_data[0][81].gas = 250;
    ship& tk = ship_data[0][82];
    tk.set_cargo0_kind(8);
    tk.cargo0 = 50;
    tf_supply_at_sea(11, 0);
    EXPECT_EQ(ship_data[0][80].hoil, 19500);   // one unit more would pass the capacity
    EXPECT_EQ(tk.cargo0, 49);
    // Gasoline moves one for one, without oil's factor of 1000. Ship 80 empties the hold, so ship
    // 81, 50 short, gets nothing.
    tk.set_cargo0_kind(9);
    tk.cargo0 = 100;
    tf_supply_at_sea(11, 0);
    EXPECT_EQ(ship_data[0][80].gas, 100);   // 300 - 0 wanted, cargo 100
    EXPECT_EQ(ship_data[0][81].gas, 250);
    EXPECT_EQ(tk.cargo0_kind(), CARGO_EMPTY);
}

// Having a tanker in the force is enough, no cargo is loaded; each ship returns to its own class's
// full range, the tanker included.
TEST_F(FuelTest, WithoutSupplyRuleATankerRestoresFullRanges)
{
    ops_world::supply(false);
    ops_world::wclas(0, 5, 20, 100, 100000, 6000, SK_AUX, 12);
    ops_world::fleet(0, 12, 3000, 3000, {90});
    ship_data[0][90].range = 5;
    tf_supply_at_sea(12, 0);
    EXPECT_EQ(ship_data[0][90].range, 5);   // no tanker yet
    ops_world::fleet(0, 12, 3000, 3000, {91}, 5);
    ship_data[0][91].range = 7;
    tf_supply_at_sea(12, 0);
    EXPECT_EQ(ship_data[0][90].range, 8000);
    EXPECT_EQ(ship_data[0][91].range, 6000);
}

// Each crew below the needed grade takes its aircraft along. Of the bombers, grades 0 to 2 hold 1
// + 2 + 3 = 6 and are lost while four of grade 3 stay; the fighters are all grade 0, so their
// whole entry leaves the list.
TEST(WeatherLoss, CrewsBelowTheNeededGradeAreLostAndBooked)
{
    ops_world w(0);
    ops_world::weather_on(true);
    ops_world::weather(1000, 1000, 5);   // 雪: grade 3 needed
    actype_data[0][4].flags = static_cast<uint16_t>(1 | (1 << 1) | (3 << 4));   // bomber crews, kind 3
    actype_data[0][6].flags = static_cast<uint16_t>(1 | (2 << 4));              // fighter crews, kind 2
    af_clear(0, 0);
    af& a = af_data[0][0];
    a.use = 1;
    a.x = 1000;
    a.y = 1000;
    a.fdp = AFP_BS;
    a.flyng_val = 0;
    a.oad_num = 2;
    af_oad[0][0] = static_cast<oad*>(std::calloc(2, sizeof(oad)));
    af_oad[0][0][0] = {4, 0, {1, 2, 3, 4}, 10, -1};
    af_oad[0][0][1] = {6, 0, {5, 0, 0, 0}, 5, -1};
    af_weather_loss(0, 0);
    ASSERT_EQ(a.use, 1);
    ASSERT_EQ(a.oad_num, 1);   // the fighters are all gone
    EXPECT_EQ(af_oad[0][0][0].type, 4);
    EXPECT_EQ(af_oad[0][0][0].num, 4);
    EXPECT_EQ(af_oad[0][0][0].grade[3], 4);
    EXPECT_EQ(af_oad[0][0][0].grade[0], 0);
    EXPECT_EQ(loss_data.player_total.ac[3], 6);
    EXPECT_EQ(loss_data.player_total.ac[2], 5);
    EXPECT_EQ(loss_data.player_total.bcrew[0], 1);
    EXPECT_EQ(loss_data.player_total.bcrew[2], 3);
    EXPECT_EQ(loss_data.player_total.fcrew[0], 5);
    // 豪雨: no flying at all; the group is gone.
    ops_world::weather(1000, 1000, 2);
    // Even grade 3 is lost this time, so bcrew[3], which the first call had no reason to raise,
    // takes the last four.
    af_weather_loss(0, 0);
    EXPECT_EQ(a.use, 0);
    EXPECT_EQ(loss_data.player_total.bcrew[3], 4);
}

}  // namespace
