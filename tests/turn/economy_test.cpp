#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "data/accessors.h"
#include "data/rnd.h"
#include "gmdata.h"
#include "tests/support/log_capture.h"
#include "tests/support/popup_answer.h"
#include "tests/support/ship_world.h"
#include "turn/economy.h"

namespace {

class Economy : public ::testing::Test {
protected:
    void SetUp() override
    {
        world = std::make_unique<ship_world>(0);
        gm->bd_n = BS_N;
        ship_world::supply(true);
        gm->h.option[2] = 2;   // steel factor
        gm->h.option[8] = 3;   // training factor
        for (base& b : gm->bs) b.resource = 13;
        least_popups().clear();
        rnd_script_clear();
    }
    void TearDown() override
    {
        rnd_script_clear();
        world.reset();
    }
    // A named base of the scenario owned by army.
    static base& at(int no, int army)
    {
        base& b = gm->bs[no];
        std::snprintf(b.name, sizeof b.name, "base%d", no);
        b.scn_mask = 7;
        b.army = uint8_t(army);
        return b;
    }
    std::unique_ptr<ship_world> world;
};

TEST_F(Economy, PlantsTurnInputsIntoGoods)
{
    // Stocks: crude, iron ore, coal, bauxite, food, steel, aluminium, ammunition, heavy oil, gasoline.
    struct Case {
        const char* name;
        int plant, cap;
        int32_t in[10], out[10];
    } cases[] = {
        {"refinery leaves 20 crude", 3, 10, {520}, {20, 0, 0, 0, 0, 0, 0, 0, 200, 40}},
        {"refinery with exactly 500", 3, 10, {500}, {0, 0, 0, 0, 0, 0, 0, 0, 200, 40}},
        {"refinery short of crude", 3, 10, {120}, {20, 0, 0, 0, 0, 0, 0, 0, 40, 8}},
        {"aluminium", 1, 5, {0, 0, 0, 130}, {0, 0, 0, 30, 0, 0, 5}},
        {"steel works, coal the limit", 2, 9, {0, 600, 1200}, {0, 480, 200, 0, 0, 28}},
        {"synthetic oil", 4, 3, {0, 0, 200}, {0, 0, 20, 0, 0, 0, 0, 0, 30, 60}},
        {"ammunition", 6, 50, {0, 0, 0, 0, 0, 30}, {0, 0, 0, 0, 0, 0, 0, 30}},
        {"aluminium full", 1, 5, {0, 0, 0, 130, 0, 0, 999999}, {0, 0, 0, 130, 0, 0, 999999}},
        {"refinery with both fuels full", 3, 10, {500, 0, 0, 0, 0, 0, 0, 0, 999999, 999999},
         {500, 0, 0, 0, 0, 0, 0, 0, 999999, 999999}},
        {"refinery with one fuel full", 3, 10, {500, 0, 0, 0, 0, 0, 0, 0, 999999},
         {0, 0, 0, 0, 0, 0, 0, 0, 999999, 40}},
        {"shipyard", 7, 10, {500, 500, 500, 500}, {500, 500, 500, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        base& b = at(0, 0);
        b.plant = uint8_t(c.plant);
        b.plant_cap = int16_t(c.cap);
        std::memcpy(b.goods, c.in, sizeof b.goods);
        factory_proc();
        for (int k = 0; k < 10; ++k) EXPECT_EQ(b.goods[k], c.out[k]) << "kind " << k;
    }
    // The log lists the player's stocks by kind.
    {
        LogCapture log;
        base& b = at(0, 0);
        b.plant = 0;
        std::memset(b.goods, 0, sizeof b.goods);
        b.goods[0] = 5;
        b.goods[9] = 7;
        gm->h.turn = 12;
        factory_proc();
        EXPECT_TRUE(log.has("factory_proc: turn 12 stocks 5 0 0 0 0 0 0 0 0 7\n")) << log.text();
    }
    // Without the supply rule nothing is made.
    ship_world::supply(false);
    base& b = at(0, 0);
    b.plant = 3;
    std::memset(b.goods, 0, sizeof b.goods);
    b.goods[0] = 500;
    factory_proc();
    EXPECT_EQ(b.goods[0], 500);
}

TEST_F(Economy, ResourcesAndTheComputersAmmunitionByPeriod)
{
    base& own = at(0, 0);
    own.resource = 2;
    own.res_prod = 70;
    own.goods[2] = 999990;
    base& off = at(1, 0);
    off.scn_mask = 0;   // not on this map
    off.resource = 2;
    off.res_prod = 70;
    at(131, 2);         // a computer base of the list
    at(8, 0);           // the player's own: none
    struct Case {
        int turn, ammo131;
    } cases[] = {{59, 100}, {60, 200}, {419, 200}, {420, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        gm->h.turn = int16_t(c.turn);
        gm->bs[131].goods[7] = 0;
        gm->bs[8].goods[7] = 0;
        bs_resource_proc();
        EXPECT_EQ(gm->bs[131].goods[7], c.ammo131);
        EXPECT_EQ(gm->bs[8].goods[7], 0);
    }
    EXPECT_EQ(own.goods[2], 999999);
    EXPECT_EQ(off.goods[2], 0);
    // Variant 2 and a game without the supply rule have no resource step.
    own.goods[2] = 0;
    gm->h.scn_mode = 2;
    bs_resource_proc();
    gm->h.scn_mode = 0;
    ship_world::supply(false);
    bs_resource_proc();
    EXPECT_EQ(own.goods[2], 0);
}

TEST_F(Economy, FoodFeedsThePlayersTroops)
{
    struct Case {
        int combat, constr, maint, food;
        int want_food, want_combat, want_constr, want_maint;
        bool shortage;
    } cases[] = {
        {10, 0, 0, 30, 0, 6, 0, 0, true},     // consumption 100, shortfall 70: 4 units
        {3, 1, 1, 0, 0, 3, 1, 1, false},      // consumption 50: nothing
        {5, 5, 5, 200, 50, 5, 5, 5, false},   // enough food
        {2, 3, 4, 0, 0, 0, 0, 4, true},       // shortfall 90: 5 units, combat then construction
        {2, 2, 2, 1, 0, 0, 1, 2, true},       // shortfall 59: 3 units
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combat * 100 + c.food);
        least_popups().clear();
        base& b = at(0, 0);
        b.combat = uint8_t(c.combat);
        b.constr = uint8_t(c.constr);
        b.maint = uint8_t(c.maint);
        b.goods[4] = c.food;
        food_proc();
        EXPECT_EQ(b.goods[4], c.want_food);
        EXPECT_EQ(b.combat, c.want_combat);
        EXPECT_EQ(b.constr, c.want_constr);
        EXPECT_EQ(b.maint, c.want_maint);
        ASSERT_EQ(least_popups().size(), c.shortage ? 1u : 0u);
        if (c.shortage) {
            EXPECT_EQ(least_popups()[0].no, 22);
            EXPECT_EQ(least_popups()[0].text, "base0は食料不足です。");
        }
    }
    // The computer's troops are not fed here.
    base& com = at(3, 2);
    com.combat = 10;
    food_proc();
    EXPECT_EQ(com.combat, 10);
}

TEST_F(Economy, CrewsPromoteTrainAndReachTheComputer)
{
    gm->h.option[7] = 1;   // crew rule
    base& b = at(0, 0);
    int32_t f[4] = {5, 10, 2000, 9000};
    std::memcpy(b.fcrew, f, sizeof f);
    int32_t bb[4] = {7, 0, 0, 0};
    std::memcpy(b.bcrew, bb, sizeof bb);
    base& depot = at(198, 8);
    gm->pilot[0] = pilot_edu{30, 20, 10, 4, 9990, 100};
    gm->pilot[1] = pilot_edu{40, 40, 10, 10, 1000, 1000};
    gm->h.turn = 60;
    crew_train_proc();
    // Grade 2 fills grade 3 to 9999 and keeps 1001; then 1 -> 2, then 0 -> 1.
    EXPECT_EQ(b.fcrew[3], 9999);
    EXPECT_EQ(b.fcrew[2], 1011);
    EXPECT_EQ(b.fcrew[1], 5);
    EXPECT_EQ(b.fcrew[0], 0);
    EXPECT_EQ(b.bcrew[1], 7);
    // Trained += in training x 3 (capped), then the intake enters training.
    EXPECT_EQ(gm->pilot[0].f_done, 9999);
    EXPECT_EQ(gm->pilot[0].b_done, 112);
    EXPECT_EQ(gm->pilot[0].f_edu, 30);
    EXPECT_EQ(gm->pilot[0].b_edu, 20);
    // The American computer depot receives 256 of each; the side's trained crews pay for them.
    EXPECT_EQ(depot.fcrew[0], 256);
    EXPECT_EQ(depot.bcrew[0], 256);
    EXPECT_EQ(gm->pilot[1].f_done, 1000 + 30 - 256);
    // Without the crew rule: training only.
    gm->h.option[7] = 0;
    crew_train_proc();
    EXPECT_EQ(b.fcrew[0], 0);
    EXPECT_EQ(b.fcrew[1], 5);
    EXPECT_EQ(depot.fcrew[0], 256);
    EXPECT_EQ(gm->pilot[1].f_done, 774 + 120);
}

TEST_F(Economy, ComputerTroopTablesStopAtTheirCaps)
{
    base& b87 = at(87, 2);
    b87.combat = 50;   // above its cap of 40
    b87.constr = 3;
    b87.maint = 9;
    base& b100 = at(100, 0);   // the player's: not served
    b100.combat = 7;
    struct Case {
        int turn, combat, constr, maint;
    } cases[] = {{10, 40, 3, 9}, {400, 40, 4, 10}, {405, 40, 5, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        gm->h.turn = int16_t(c.turn);
        produce_unit_af(1);
        EXPECT_EQ(b87.combat, c.combat);
        EXPECT_EQ(b87.constr, c.constr);
        EXPECT_EQ(b87.maint, c.maint);
    }
    EXPECT_EQ(b100.combat, 7);
}

TEST_F(Economy, TroopGrowthOfThePlayersSide)
{
    // Japanese growth every 5 turns for 200 steel; base 78 raises maintenance, 16 construction.
    base& b16 = at(16, 0);
    base& b28 = at(28, 0);
    base& b78 = at(78, 0);
    b16.goods[5] = 450;
    b28.goods[5] = 199;
    b78.goods[5] = 200;
    b78.maint = 255;
    base& ally = at(195, 2);   // American navy, served only when the player has the Allies
    ally.goods[5] = 500;
    gm->h.turn = 5;
    troop_proc();
    EXPECT_EQ(b16.constr, 1);
    EXPECT_EQ(b16.goods[5], 250);
    EXPECT_EQ(b28.combat, 0);
    EXPECT_EQ(b28.goods[5], 199);
    EXPECT_EQ(b78.maint, 255);
    EXPECT_EQ(b78.combat, 1);
    EXPECT_EQ(ally.combat, 0);
    // Turn 7: no growth at all.
    gm->h.turn = 7;
    troop_proc();
    EXPECT_EQ(b16.constr, 1);
    // Allied growth when the player has the Allies; base 150 (flag 3) raises construction.
    gm->h.side = 1;
    base& b150 = at(150, 8);
    b150.goods[5] = 200;
    gm->h.turn = 10;
    troop_proc();
    EXPECT_EQ(ally.combat, 1);
    EXPECT_EQ(ally.goods[5], 300);
    EXPECT_EQ(b150.constr, 1);
    EXPECT_EQ(b150.combat, 0);
    EXPECT_EQ(b16.constr, 1);
}

TEST_F(Economy, ComputerBasesGrowEveryFifteenAndTwentyTurns)
{
    base& com = at(3, 2);
    base& own = at(0, 0);
    rnd_script({3});
    gm->h.turn = 60;   // both periods
    troop_proc();
    EXPECT_EQ(com.combat, 8);
    EXPECT_EQ(com.constr, 1);
    EXPECT_EQ(com.maint, 1);
    EXPECT_EQ(own.combat, 0);
    com.combat = 253;
    rnd_script({4});
    gm->h.turn = 45;
    troop_proc();
    EXPECT_EQ(com.combat, 255);
    EXPECT_EQ(com.constr, 1);
}

}  // namespace
