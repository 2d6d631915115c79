// Heavy oil and gasoline needs of fleets, refuelling from a base, and a ship's range.
#include <gtest/gtest.h>

#include "data/shiplist_check.h"
#include "tests/support/popup_answer.h"
#include "tests/turn/ops_world.h"
#include "turn/fl_supply.h"

namespace {

// Both classes belong to side 0. Warship class 0 makes 20 knots, burns 100 an hour and holds 10000
// oil and 500 gasoline; submarine class 1 makes 16 knots, burns 40 and holds 3000 and 50.
class SupplyTest : public ::testing::Test {
protected:
    // As a member it is constructed before SetUp runs, so the static helpers there already have a
    // world to write to.
    ops_world w{0};
    void SetUp() override
    {
        ops_world::supply(true);
        ops_world::wclas(0, 0, 20, 100, 10000, 8000).gas_cap = 500;
        ops_world::sclas(0, 1, 16, 40, 3000, 7000);
        submclas_data[0][1].gas_cap = 50;
    }
};

// A base counts heavy oil in thousands of a ship's units, so a tank short by 1 still asks for a
// whole thousand: 1 + 3 = 4. Gasoline is counted one for one: 50 + 500.
TEST_F(SupplyTest, NeedsRoundUpPerShipAndVanishWithoutTheRule)
{
    ops_world::fleet(0, 0, 1000, 2000, {1, 2});
    ship_data[0][1].hoil = 9999;   // 1 short: needs 1 thousand
    ship_data[0][2].hoil = 7000;   // 3
    ship_data[0][1].gas = 450;
    EXPECT_EQ(tf_need_hoil(0, 0), 4);
    EXPECT_EQ(tf_need_gas(0, 0), 50 + 500);
    ops_world::subs(0, 0, 1000, 2000, {3}, 1);
    ship_data[0][3].hoil = 1;
    // The submarine lacks 2999, which rounds up to 3.
    EXPECT_EQ(sf_need_hoil(0, 0), 3);
    EXPECT_EQ(sf_need_gas(0, 0), 50);
    ops_world::supply(false);
    EXPECT_EQ(tf_need_hoil(0, 0), 0);
    EXPECT_EQ(tf_need_gas(0, 0), 0);
    EXPECT_EQ(sf_need_hoil(0, 0), 0);
}

// Each ship needs 2 and the base has 3. The first takes 2, and the 1 left cannot fill the second,
// which gets no partial load. The call then returns 0 and shows a single popup.
TEST_F(SupplyTest, ShortBaseFillsTheFirstShipOnlyAndNarratesOnce)
{
    tf& t = ops_world::fleet(0, 1, 1000, 2000, {4, 5});
    ship_data[0][4].hoil = 8000;
    ship_data[0][5].hoil = 8000;
    gm->bs[0].goods[8] = 3;
    EXPECT_EQ(tf_supply_hoil(1, 0, 0), 0);
    EXPECT_EQ(ship_data[0][4].hoil, 10000);
    EXPECT_EQ(ship_data[0][5].hoil, 8000);
    EXPECT_EQ(gm->bs[0].goods[8], 1);
    EXPECT_EQ(ship_data[0][4].range, 100 * 20 * 1852 / 1000);
    EXPECT_EQ(ship_data[0][5].range, 8000);   // untouched
    // The fleet takes the lower of its ships' ranges. 10000 oil at 100 an hour gives 100 hours,
    // times 20 knots and 1852 metres a nautical mile: 3704 km against the other ship's 8000.
    EXPECT_EQ(t.range, 3704);
    ASSERT_EQ(least_popups().size(), 1u);
    EXPECT_EQ(least_popups()[0].no, 39);
    EXPECT_EQ(least_popups()[0].text, "根拠地の重油が足りません。");
    gm->bs[0].goods[8] = 2;
    // The first ship is full by now, so 2 thousand are enough for the second and the call
    // succeeds.
    EXPECT_EQ(tf_supply_hoil(1, 0, 0), 1);
    EXPECT_EQ(gm->bs[0].goods[8], 0);
}

TEST_F(SupplyTest, SubmarineOilAndGasoline)
{
    ops_world::subs(0, 2, 1000, 2000, {6}, 1);
    ship_data[0][6].hoil = 0;
    ship_data[0][6].gas = 10;
    gm->bs[1].goods[8] = 10;
    gm->bs[1].goods[9] = 39;
    EXPECT_EQ(sf_supply_hoil(2, 0, 1), 1);
    EXPECT_EQ(ship_data[0][6].hoil, 3000);
    EXPECT_EQ(gm->bs[1].goods[8], 7);
    // 75 hours at 16 knots are 1200 nautical miles, or 2222 km after the integer division.
    EXPECT_EQ(ship_data[0][6].range, 3000 / 40 * 16 * 1852 / 1000);
    EXPECT_EQ(sf_data[0][2].range, ship_data[0][6].range);
    EXPECT_EQ(sf_supply_gas(2, 0, 1), 0);   // 40 needed, 39 there
    EXPECT_EQ(ship_data[0][6].gas, 10);
    EXPECT_EQ(ops_world::popups_with("根拠地のガソリンが足りません。"), 1);
    gm->bs[1].goods[9] = 40;
    EXPECT_EQ(sf_supply_gas(2, 0, 1), 1);
    EXPECT_EQ(ship_data[0][6].gas, 50);
    EXPECT_EQ(gm->bs[1].goods[9], 0);
}

// With the rule off both calls report success and leave tanks and stocks alone. What they refresh
// is the fleet's range, taken from the ship's stored 123; the ship's own figure changes only with
// sh_calc_range.
TEST_F(SupplyTest, WithoutTheRuleNothingIsTakenButRangeIsRecomputed)
{
    ops_world::supply(false);
    tf& t = ops_world::fleet(0, 3, 1000, 2000, {7});
    ship_data[0][7].hoil = 0;
    ship_data[0][7].gas = 0;
    ship_data[0][7].range = 123;
    gm->bs[0].goods[8] = 100;
    gm->bs[0].goods[9] = 100;
    EXPECT_EQ(tf_supply_hoil(3, 0, 0), 1);
    EXPECT_EQ(tf_supply_gas(3, 0, 0), 1);
    EXPECT_EQ(ship_data[0][7].hoil, 0);
    EXPECT_EQ(gm->bs[0].goods[8], 100);
    EXPECT_EQ(gm->bs[0].goods[9], 100);
    EXPECT_EQ(t.range, 123);
    // The range of a ship then comes from its class capacity.
    sh_calc_range(0, 7);
    EXPECT_EQ(ship_data[0][7].range, 10000 / 100 * 20 * 1852 / 1000);
}

struct range_case {
    bool rule;
    int32_t oil, cap;
    int use, speed;
    unsigned want;
};

TEST(ShipRange, FromOilOrCapacityWithoutWrapOrDivisionByZero)
{
    // Hours are whole, so 99 oil at 100 an hour gives 0. The 40000-hour case would come to 2222400
    // km and is held at 65500, and the 1666-hour case gives 37025, more than a signed 16-bit value
    // can hold.
    const range_case cases[] = {
        {true, 5000, 10000, 100, 20, 50 * 20 * 1852 / 1000},
        {false, 5000, 10000, 100, 20, 100 * 20 * 1852 / 1000},
        {true, 99, 10000, 100, 20, 0},                // less than an hour of oil
        {true, 4000000, 4000000, 100, 30, 65500},     // 40000 hours: no 16-bit wrap
        {true, 100000, 100000, 60, 12, 1666 * 12 * 1852 / 1000},
        {true, 5000, 10000, 0, 20, 7777},             // no consumption: the full-tank range
        {true, 5000, 10000, 100, 0, 0},               // no speed
        {true, -5, 10000, 100, 20, 0},
    };
    ops_world w;
    for (const range_case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.oil << " oil, use " << c.use << ", " << c.speed << " kn");
        ops_world::supply(c.rule);
        // The class range of 7777 matches no computed result in the table, so it can only appear
        // when the zero-consumption case falls back to it.
        ops_world::wclas(0, 0, c.speed, c.use, c.cap, 7777);
        ship& sh = ops_world::make(0, 9, SK_WS, 0);
        sh.hoil = c.oil;
        sh_calc_range(0, 9);
        EXPECT_EQ(sh_range(&sh), c.want);
    }
}

}  // namespace
