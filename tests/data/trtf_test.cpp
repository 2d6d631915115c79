/*
 * Drives one transport fleet through arrival, unloading and loading by calling those steps
 * directly. They share state through the fleet t, its route record r and the cargo fields of the
 * two merchants: cargo0 is aboard, cargo2 is planned for the way out and cargo1 for the way back.
 * In r->bits, 2 means waiting to load at the loading base, 4 waiting at the destination and 8 a
 * one-way trip. A step that succeeds clears its waiting bit and sets the next target and route.
 */
#include "data/trtf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/d_alloc.h"
#include "data/d_move.h"
#include "data/shiplist.h"
#include "data/shiplist_check.h"
#include "popup_record.h"
#include "tests/support/ship_world.h"

namespace {

std::vector<int> chain(int side, int16_t head)
{
    std::vector<int> v;
    for (int s = head; s != -1 && v.size() < SHIP_N; s = j_list_data[side][s].next) v.push_back(s);
    return v;
}

// Transport fleet 16 of the player (side 0): two merchants on a route from base 1 (loading) to
// base 2 (destination), the recorded points from the destination side toward base 1.
class Trtf : public ::testing::Test {
protected:
    static constexpr int kTf = 16;
    ship_world w;
    tf* t = &tf_data[0][kTf];
    // Route records exist only for transport fleets, so the index is the fleet number less
    // TF_TRANS_0.
    sl* r = &sl_data[0][kTf - TF_TRANS_0];
    // Also called by hand between the rounds of the captured-base case, so it sets ships, fleet
    // and route afresh and empties the popup record.
    void SetUp() override
    {
        test_popups().clear();
        shipclas& mc = ship_world::clas(0, 60, SK_MC, 11, 4, 10);
        mc.hoil_cap = 5000;
        mc.gas_cap = 100;
        mc.full_range = 4000;
        gm->mc_off[0] = 60;
        for (int n : {950, 951}) {
            ship& sh = ship_world::make(0, n, SK_MC, 60);
            sh.set_cargo0_kind(CARGO_EMPTY);
            sh.cargo1_kind = CARGO_EMPTY;
            sh.cargo2_kind = CARGO_EMPTY;
            tf_ins(kTf, -1, n, 0);
            sh.set_belong(SB_TR);
        }
        t->use = 1;
        t->x = gm->bs[1].x;
        t->y = gm->bs[1].y;
        *r = sl{};
        r->bits = 1;
        r->load_bs = 1;
        r->set_dest_bs(2);
        // An x of -1 ends a route, so the unused points must hold it before the two real ones are
        // written.
        for (auto& p : r->route) p = route_pt{-1, -1};
        r->route[0] = route_pt{1190, 2190};
        r->route[1] = route_pt{1150, 2150};
    }
    static ship& sh(int n) { return ship_data[0][n]; }
    static void plan_out(int n, int kind, int amount)
    {
        sh(n).cargo2_kind = static_cast<int16_t>(kind);
        sh(n).cargo2 = amount;
    }
};

TEST_F(Trtf, ShuttleDeliversAtTheDestinationAndSetsOnlyBitTwo)
{
    t->target_bs = 2;
    for (int n : {950, 951}) {
        sh(n).set_cargo0_kind(3);
        sh(n).cargo0 = 400;
    }
    trtf_arrive(kTf, 0);
    // Both cargoes of 400 land in the stock: 2 * 400 = 800.
    EXPECT_EQ(gm->bs[2].goods[3], 800);
    for (int n : {950, 951}) EXPECT_EQ(sh(n).cargo0_kind(), CARGO_EMPTY);
    // The mask covers both waiting bits, so this also shows that bit 2 was left clear.
    EXPECT_EQ(r->bits & 6, 4);
    EXPECT_EQ(t->use, 1);
}

TEST_F(Trtf, OneWayFleetJoinsItsDestination)
{
    // Bit 8 makes the trip one-way: after delivery the ships enter the base's merchant list, and
    // both the fleet and its route record are freed.
    r->bits |= 8;
    t->target_bs = 2;
    sh(950).set_cargo0_kind(10);
    sh(950).cargo0 = 7;
    trtf_arrive(kTf, 0);
    EXPECT_EQ(gm->bs[2].combat, 7);
    EXPECT_EQ(chain(0, gm->bs[2].shlist[BL_MC]), (std::vector<int>{950, 951}));
    for (int n : {950, 951}) {
        EXPECT_EQ(sh(n).belong(), SB_BS);
        EXPECT_EQ(sh(n).bel_val, 2);
    }
    EXPECT_EQ(t->use, 0);
    EXPECT_EQ(r->bits & 1, 0);
    EXPECT_EQ(ship_lists_check(0), "");
}

TEST_F(Trtf, OneGoodsKindShortByOneLoadsNothing)
{
    r->bits |= 2;
    // The two plans need 500 + 500 = 1000 of kind 4 and the base is one short. Demand is summed
    // over the fleet before anything is taken, so not even the first ship is loaded and bit 2
    // keeps the fleet waiting.
    gm->bs[1].goods[4] = 999;
    gm->bs[1].goods[5] = 50;
    plan_out(950, 4, 500);
    plan_out(951, 4, 500);
    trtf_load(kTf, 1, 0);
    EXPECT_EQ(r->bits & 6, 2);
    EXPECT_EQ(gm->bs[1].goods[4], 999);
    for (int n : {950, 951}) EXPECT_EQ(sh(n).cargo0_kind(), CARGO_EMPTY);
    gm->bs[1].goods[4] = 1000;
    trtf_load(kTf, 1, 0);
    EXPECT_EQ(r->bits & 6, 0);
    EXPECT_EQ(gm->bs[1].goods[4], 0);
    for (int n : {950, 951}) {
        EXPECT_EQ(sh(n).cargo0_kind(), 4);
        EXPECT_EQ(sh(n).cargo0, 500);
        EXPECT_EQ(sh(n).cargo2_kind, 4);  // the plan stays for the next trip
    }
    // Under way: the recorded points backwards, then the destination.
    EXPECT_EQ(t->target_bs, 2);
    EXPECT_EQ(t->route[0].x, 1150);
    EXPECT_EQ(t->route[1].x, 1190);
    EXPECT_EQ(t->route[2].x, gm->bs[2].x);
    // Two recorded points and the base fill entries 0 to 2, and the -1 after them ends the route.
    EXPECT_EQ(t->route[3].x, -1);
    EXPECT_EQ(t->sh_num, 2);
}

TEST_F(Trtf, ShuttleLoadsTheReturnCargoAndHeadsHome)
{
    r->bits |= 4;
    gm->bs[2].goods[6] = 300;
    sh(950).cargo1_kind = 6;
    sh(950).cargo1 = 300;
    // A ship without a return plan does not hold the fleet back, and its -1 is turned into
    // CARGO_EMPTY.
    sh(951).cargo1_kind = -1;  // planned nothing
    trtf_unload(kTf, 2, 0);
    EXPECT_EQ(r->bits & 6, 0);
    EXPECT_EQ(gm->bs[2].goods[6], 0);
    EXPECT_EQ(sh(950).cargo0_kind(), 6);
    EXPECT_EQ(sh(951).cargo0_kind(), CARGO_EMPTY);
    EXPECT_EQ(sh(951).cargo1_kind, CARGO_EMPTY);
    EXPECT_EQ(t->target_bs, 1);
    // Homeward the points are used in recorded order, 1190 then 1150, as they were stored from the
    // destination side.
    EXPECT_EQ(t->route[0].x, 1190);
    EXPECT_EQ(t->route[1].x, 1150);
    EXPECT_EQ(t->route[2].x, gm->bs[1].x);
}

// The fuel fill at loading: without the supply rule the ship is filled and no stock changes; with
// it the ship is filled only when the base holds what it takes, else it sails as it is.
TEST_F(Trtf, FuelFillFollowsTheSupplyRule)
{
    // Each ship lacks 5000 - 1000 = 4000 hoil, charged as 4 units, and 100 - 40 = 60 gas. Two
    // ships bring the stocks from 10 to 2 and from 200 to 80. In the last row 3 units do not cover
    // the first ship's 4, so gas is not taken either, though there is enough of it.
    struct Case {
        bool supply;
        int hoil_stock, gas_stock;
        int32_t want_hoil;
        int want_gas, want_hoil_stock, want_gas_stock;
    } cases[] = {
        {false, 0, 0, 5000, 100, 0, 0},
        {true, 10, 200, 5000, 100, 10 - 2 * 4, 200 - 2 * 60},
        {true, 3, 200, 1000, 40, 3, 200},  // four thousands short for either ship: as they are
    };
    for (const Case& c : cases) {
        ship_world::supply(c.supply);
        // Puts the fleet back to waiting for loading, since the previous round's trtf_load cleared
        // the bit.
        r->bits = uint16_t((r->bits & ~6u) | 2u);
        gm->bs[1].goods[8] = c.hoil_stock;
        gm->bs[1].goods[9] = c.gas_stock;
        for (int n : {950, 951}) {
            sh(n).hoil = 1000;
            sh(n).gas = 40;
        }
        trtf_load(kTf, 1, 0);
        for (int n : {950, 951}) {
            EXPECT_EQ(sh(n).hoil, c.want_hoil) << c.supply << c.hoil_stock;
            EXPECT_EQ(sh(n).gas, c.want_gas) << c.supply << c.hoil_stock;
            EXPECT_EQ(sh(n).range, 4000);
        }
        EXPECT_EQ(gm->bs[1].goods[8], c.want_hoil_stock) << c.supply << c.hoil_stock;
        EXPECT_EQ(gm->bs[1].goods[9], c.want_gas_stock) << c.supply << c.hoil_stock;
        EXPECT_GE(gm->bs[1].goods[8], 0);
    }
}

TEST_F(Trtf, ACapturedBaseLosesTheFleet)
{
    struct Case {
        const char* name;
        int at;
        void (*step)(int, int, int);
        int narration;
        std::string text;
    } cases[] = {
        {"loading", 1, trtf_load, 43, "base1が敵軍に占領されました。TF0-16輸送艦隊は失われます。"},
        {"unloading", 2, trtf_unload, 43, "base2が敵軍に占領されました。TF0-16輸送艦隊は失われます。"},
        {"arrival", 2, nullptr, -1, "base2は現在、連合軍が占領中。輸送艦隊は失われます。"},
    };
    for (const Case& c : cases) {
        // The previous round sank the ships and freed the fleet, so both are built again.
        SetUp();
        gm->bs[c.at].army = 2;
        // Loading and unloading are told the base as an argument; arrival takes it from target_bs.
        if (c.step) c.step(kTf, c.at, 0);
        else {
            t->target_bs = static_cast<uint8_t>(c.at);
            trtf_arrive(kTf, 0);
        }
        ASSERT_EQ(test_popups().size(), 1u) << c.name;
        EXPECT_EQ(test_popups()[0].no, c.narration) << c.name;
        EXPECT_EQ(test_popups()[0].text, c.text) << c.name;
        EXPECT_EQ(t->use, 0) << c.name;
        for (int n : {950, 951}) EXPECT_EQ(sh(n).state(), SS_SUNK) << c.name;  // booked as lost
        EXPECT_EQ(ship_lists_check(0), "") << c.name;
    }
}

}  // namespace
