/*
 * Sets up dock berths by hand in a small game world, works them with doc_berth_pass or whole turns
 * of dock_proc, and compares the berth, the ship, the port lists, the steel and the popups with
 * worked figures. The fixture clears the docks and defines three ship classes whose last size
 * figure is the work a hull needs. berth() then places one ship in dock, and texts() returns what
 * the player was told. Popups and game data are shared globals, so a test that changes sides must
 * build its world and docks again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/shiplist.h"
#include "data/unit_arrays.h"
#include "gmdata.h"
#include "tests/support/log_capture.h"
#include "tests/support/popup_answer.h"
#include "tests/support/ship_world.h"
#include "turn/docks.h"

namespace {

class Docks : public ::testing::Test {
protected:
    void SetUp() override
    {
        world = std::make_unique<ship_world>(0);
        for (ship_doc& d : gm->doc_jap) empty(d);
        for (ship_doc& d : gm->doc_af) empty(d);
        ship_world::clas(0, 1, SK_MC, 11, 6);    // merchant, 6 steps
        ship_world::clas(0, 2, SK_WS, 9, 20);    // destroyer, 20 steps
        ship_world::clas(0, 3, SK_CV, 1, 40).ac_cap = 30;
        ship_world::supply(true);
        gm->h.option[2] = 1;   // the player's passes
        least_popups().clear();
    }
    void TearDown() override { world.reset(); }
    static void empty(ship_doc& d)
    {
        // Zero is a real base number and a real ship slot, so after the wipe the base becomes 255
        // and each berth -1 to mean none.
        std::memset(&d, 0, sizeof d);
        d.bs = 255;
        for (int k = 0; k < 8; ++k) d.ship[k] = -1;
    }
    // Berth 0 of Japanese category 0 at base bs holds ship n.
    static ship& berth(int bs, int n, int kind, int c, int state = 0, int progress = 0)
    {
        // The messages checked below show the state codes: 0 ends as construction, 2 as a refit
        // and 3 as a repair. Progress counts work steps already done.
        ship& sh = ship_world::make(0, n, kind, c);
        sh.set_state(SS_DOCK);
        ship_doc& d = gm->doc_jap[0];
        d.bs = uint8_t(bs);
        d.ship[0] = int16_t(n);
        d.val[0] = int16_t(progress);
        d.state[0] = uint8_t(state);
        return sh;
    }
    static std::vector<std::string> texts()
    {
        std::vector<std::string> v;
        for (const auto& p : least_popups()) v.push_back(p.text);
        return v;
    }
    std::unique_ptr<ship_world> world;
};

// A step costs 100 steel: 350 pays for three steps and leaves 50, which is too little for a
// fourth, so the second pass changes nothing.
TEST_F(Docks, APlayersMerchantBuildsWithTheSteelThereIs)
{
    gm->bs[0].goods[5] = 350;
    berth(0, 960, SK_MC, 1);
    doc_berth_pass(0, 0);
    EXPECT_EQ(gm->doc_jap[0].val[0], 3);
    EXPECT_EQ(gm->bs[0].goods[5], 50);
    doc_berth_pass(0, 0);
    EXPECT_EQ(gm->doc_jap[0].val[0], 3);
    // Off the supply rule: 10 a pass, done at 6, and it leaves for the port.
    ship_world::supply(false);
    doc_berth_pass(0, 0);
    EXPECT_EQ(gm->doc_jap[0].ship[0], -1);
    EXPECT_EQ(gm->doc_jap[0].val[0], 0);
    const ship& sh = ship_data[0][960];
    EXPECT_EQ(sh.step, 6);
    EXPECT_EQ(sh.state(), SS_NORMAL);
    // The port list depends on the ship's kind: the merchant joins list 2, while the destroyers in
    // the other tests join list 1 and the carrier list 0.
    EXPECT_EQ(gm->bs[0].shlist[2], 960);
    EXPECT_EQ(texts(), std::vector<std::string>{"ship960の建造終了。"});
    EXPECT_EQ(least_popups()[0].no, 2);
}

TEST_F(Docks, AComputerJapaneseDockBuildsAWarshipInFourTurns)
{
    // The old world is destroyed before the new one is built. Plain assignment would construct the
    // second while the first was alive, and only then run the first one's destructor.
    world.reset();
    world = std::make_unique<ship_world>(1);
    for (ship_doc& d : gm->doc_jap) empty(d);
    for (ship_doc& d : gm->doc_af) empty(d);
    ship_world::clas(0, 2, SK_WS, 9, 20);
    ship& sh = berth(0, 5, SK_WS, 2);
    // Fuel and aircraft are put aboard so the later checks can see that a newly built hull leaves
    // with neither.
    sh.hoil = 500;
    sh.ac[0] = ac_load{4, {3}};
    // An undamaged carrier at the Japanese home port, for the computer's fleet upkeep.
    ship_world::clas(0, 3, SK_CV, 1, 40).ac_cap = 30;
    std::snprintf(gm->bs[203].name, sizeof gm->bs[203].name, "home");
    gm->bs[203].scn_mask = 7;
    ship& cv = ship_world::make(0, 7, SK_CV, 3);
    bs_ins(203, 7, 0);
    ASSERT_EQ(gm->bs[203].shlist[0], 7);
    gm->ac_pnt[0].line[0].type = 6;
    for (int turn = 1; turn <= 3; ++turn) dock_proc();
    // Five steps a turn: 15 after three turns, and the fourth reaches the 20 the class needs.
    EXPECT_EQ(gm->doc_jap[0].val[0], 15);
    dock_proc();
    EXPECT_EQ(gm->doc_jap[0].ship[0], -1);
    EXPECT_EQ(sh.step, 20);
    EXPECT_EQ(sh.hoil, 0);
    EXPECT_EQ(sh.ac[0].type, -1);
    EXPECT_EQ(gm->bs[0].shlist[1], 5);
    // Nothing is shown of the computer's docks.
    EXPECT_TRUE(least_popups().empty());
    // The upkeep after the docks re-armed the carrier from the navy maker's line 0.
    EXPECT_EQ(cv.ac[0].type, 6);
    EXPECT_EQ(cv.ac[0].num[0], 10);
}

// The port holds 25 and the destroyer already there takes 20, so the finished one, also 20, must
// stay in its berth.
TEST_F(Docks, AFinishedShipWaitsForRoomInThePort)
{
    gm->bs[0].goods[5] = 1000;
    gm->bs[0].anchorage = 25;
    ship& other = ship_world::make(0, 7, SK_WS, 2);
    bs_ins(0, 7, 0);
    berth(0, 5, SK_WS, 2, 3, 19);
    doc_berth_pass(0, 0);
    EXPECT_EQ(gm->doc_jap[0].ship[0], 5);
    EXPECT_EQ(gm->doc_jap[0].val[0], 20);
    EXPECT_EQ(texts(), std::vector<std::string>{"ship5の修理終了。"});
    doc_berth_pass(0, 0);
    EXPECT_EQ(gm->doc_jap[0].ship[0], 5);
    EXPECT_EQ(texts().size(), 1u);
    // One step from 19 to 20 cost 100. Waiting costs no more steel and does not repeat the
    // message.
    EXPECT_EQ(gm->bs[0].goods[5], 900);
    // The other ship leaves: room for 20.
    ship_list_del(&gm->bs[0].shlist[1], 7, 0);
    other.set_kind(SK_FREE);
    doc_berth_pass(0, 0);
    EXPECT_EQ(gm->doc_jap[0].ship[0], -1);
    EXPECT_EQ(gm->bs[0].shlist[1], 5);
}

// The loads total 20 + 13 + 3 = 36 against a capacity of 30. Slots are served in order: the first
// keeps 20, the second keeps the 10 that still fit and loses its other entries, and the third is
// emptied.
TEST_F(Docks, ARefittedCarrierLeavesWithItsCapacity)
{
    ship& sh = berth(0, 3, SK_CV, 3, 2, 39);
    sh.ac[0] = ac_load{4, {20}};
    sh.ac[1] = ac_load{6, {10, 1, 0, 0, 0, 0, 2}};
    sh.ac[2] = ac_load{7, {3}};
    gm->bs[0].goods[5] = 1000;
    doc_berth_pass(0, 0);
    EXPECT_EQ(gm->doc_jap[0].ship[0], -1);
    EXPECT_EQ(sh.ac[0].num[0], 20);
    EXPECT_EQ(sh.ac[1].num[0], 10);
    EXPECT_EQ(sh.ac[1].num[1], 0);
    EXPECT_EQ(sh.ac[1].num[6], 0);
    EXPECT_EQ(sh.ac[2].type, -1);
    EXPECT_EQ(texts(), std::vector<std::string>{"ship3の改装終了。"});
}

// Three unusable entries, a number outside the ship table, a ship whose class record is blank and
// an unused slot, must each be dropped with their progress and without spending steel.
TEST_F(Docks, BadBerthsAreEmptied)
{
    LogCapture log;
    gm->bs[0].goods[5] = 1000;
    ship_doc& d = gm->doc_jap[0];
    d.bs = 0;
    d.ship[1] = 1500;
    d.val[1] = 4;
    ship_world::make(0, 8, SK_WS, 60);   // a class with no record
    shipclas_data[0][60].flags = 0;
    d.ship[2] = 8;
    d.ship[3] = 9;   // a free slot
    doc_berth_pass(0, 0);
    for (int k : {1, 2, 3}) {
        EXPECT_EQ(d.ship[k], -1);
        EXPECT_EQ(d.val[k], 0);
    }
    EXPECT_TRUE(log.has("!doc: side 0 category 0 berth 1 ship 1500 unknown!\n")) << log.text();
    EXPECT_EQ(gm->bs[0].goods[5], 1000);
}

TEST_F(Docks, CategoriesWorkForTheirArmyWithItsPasses)
{
    // On side 1 the cases sit on both sides of each change of army: categories 7 and 8, then 11
    // and 12.
    struct Case {
        int side, cat, army;
    } cases[] = {{0, 3, 0}, {1, 0, 8}, {1, 7, 8}, {1, 8, 4}, {1, 11, 4}, {1, 12, 5}};
    for (const Case& c : cases) EXPECT_EQ(doc_army(c.side, c.cat), c.army) << c.cat;
    gm->h.option[2] = 3;
    // Army 0 belongs to the player here and follows the option; armies 8 and 4 get 2 passes
    // whatever it says.
    EXPECT_EQ(doc_passes(0), 3);
    EXPECT_EQ(doc_passes(8), 2);
    EXPECT_EQ(doc_passes(4), 2);
}

}  // namespace
