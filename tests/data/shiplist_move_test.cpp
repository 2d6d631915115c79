/*
 * Follows ships as they move between bases, task forces and submarine fleets, and fleets as they
 * arrive or dissolve. Leaving a base can load fuel and cargo from its stock and may be refused;
 * dissolving a fleet puts them back and returns the ships to the base's lists. Every test starts
 * from the classes in Move::SetUp, which Breakup and Arrive extend with fleets at sea. After a
 * move the tests compare the ship's owner fields, the lists and the stock, because these must
 * change together, and read the recorded popups to tell player from computer.
 */
#include "map/map_view.h"
#include "data/d_move.h"
#include "turn/fleet.h"

#include <gtest/gtest.h>

#include <vector>

#include "popup_record.h"
#include "data/shiplist.h"
#include "data/shiplist_check.h"
#include "tests/support/log_capture.h"
#include "tests/support/ship_world.h"
#include "platform/win.h"

namespace {

// The refusal value is 65535, not -1. bs_to_sf uses both: this one for a ship that is no submarine
// and -1 when oil is short.
constexpr int k_refused = 0xFFFF;

// The limit of SHIP_N entries keeps a damaged, circular list from hanging the test.
std::vector<int> chain(int side, int16_t head)
{
    std::vector<int> v;
    for (int s = head; s != -1 && v.size() < SHIP_N; s = j_list_data[side][s].next) v.push_back(s);
    return v;
}

// Player on side 0: Japanese bases 0-2 and fleets are the player's, American ones the computer's.
class Move : public ::testing::Test {
protected:
    ship_world w;
    void SetUp() override
    {
        // The popup record outlives a single test, so texts from an earlier one would spoil the
        // comparisons.
        test_popups().clear();
        for (int s = 0; s < 2; ++s) {
            shipclas& ws = ship_world::clas(s, 1, SK_WS, 4, 9, 25);
            // Ship tanks count in units a thousand times smaller than base stock: filling 20000
            // takes 20 from goods[8]. Aviation fuel in gas and goods[9] is exchanged one for one.
            ws.hoil_cap = 20000;
            ws.gas_cap = 100;
            ws.full_range = 5000;
            shipclas& cv = ship_world::clas(s, 2, SK_CV, 1, 8, 28);
            cv.hoil_cap = 30000;
            cv.gas_cap = 500;
            cv.full_range = 6000;
            cv.ac_cap = 40;
            ship_world::clas(s, 3, SK_AUX, 10, 3, 18).full_range = 3000;
            // Merchant classes come in pairs, 60 and 61 of one type and 62 and 63 of another. The
            // fifth argument, 4 or 5, sets the size of the hold.
            ship_world::clas(s, 60, SK_MC, 11, 4, 10).full_range = 4000;
            ship_world::clas(s, 61, SK_MC, 11, 5, 10).full_range = 4000;
            ship_world::clas(s, 62, SK_MC, 12, 4, 10).full_range = 4000;
            ship_world::clas(s, 63, SK_MC, 12, 5, 10).full_range = 4000;
            submclas& sc = ship_world::subclas(s, 1, 6, 15);
            const int32_t hoil = 8000;
            const uint16_t range = 7000;
            // The two values are copied in as raw bytes of 4 and 2, the widths in which the moves
            // read them back as heavy oil and range.
            std::memcpy(sc.b6, &hoil, sizeof hoil);
            std::memcpy(sc.b12, &range, sizeof range);
            sc.gas_cap = 10;
            gm->mc_off[s] = 60;
        }
    }
    // A ship lying at a base.
    static ship& at_base(int side, int bs, int n, int kind, int clas)
    {
        ship& sh = ship_world::make(side, n, kind, clas);
        // Going through bs_ins sets owner, base number and list together. A ship that was only
        // marked as based there would not be found by the moves.
        bs_ins(bs, n, side);
        return sh;
    }
    // Writes cargo slot 0 alone. The amount is an order: the base's stock is charged only when the
    // ship leaves with it.
    static void load(ship& sh, int kind, int amount)
    {
        sh.set_cargo0_kind(kind);
        sh.cargo0 = amount;
    }
    // Number and text are joined in the order shown, so one comparison covers content, order and
    // count of the popups.
    static std::string popups()
    {
        std::string s;
        for (const auto& p : test_popups()) s += std::to_string(p.no) + ":" + p.text + "|";
        return s;
    }
};

TEST_F(Move, ComputerTaskForceTakesAtMostSixCarriers)
{
    tf_data[1][0].use = 1;
    for (int n = 0; n < 7; ++n) at_base(1, 3, n, SK_CV, 2);
    // The arguments are base, fleet, ship, side, aviation fuel and division. A fuel amount or
    // division of -1 leaves the choice to the ship's class or kind.
    for (int n = 0; n < 6; ++n) EXPECT_EQ(bs_to_tf(3, 0, n, 1, 0, -1), 0) << n;
    // The seventh carrier has to stay linked at the base, not fall between the two lists.
    EXPECT_EQ(bs_to_tf(3, 0, 6, 1, 0, -1), k_refused);
    EXPECT_EQ(chain(1, gm->bs[3].shlist[BL_CV]), std::vector<int>{6});
    // bs_to_tf does not update the fleet's ship count, so the consistency check has to leave
    // counts out here.
    EXPECT_EQ(ship_lists_check(1, {.counts = false}), "");
    // The player's task force is not limited.
    tf_data[0][0].use = 1;
    for (int n = 0; n < 7; ++n) at_base(0, 0, n, SK_CV, 2);
    for (int n = 0; n < 7; ++n) EXPECT_EQ(bs_to_tf(0, 0, n, 0, 0, -1), 0) << n;
    EXPECT_EQ(chain(0, tf_data[0][0].div[2]).size(), 7u);
}

TEST_F(Move, SupplyOffTakesNoFuel)
{
    ship_world::supply(false);
    tf_data[0][3].use = 1;
    ship& sh = at_base(0, 1, 100, SK_WS, 1);
    sh.set_build_mark(1);
    // The move succeeds with an empty base because no fuel is asked for, and the ship still gets
    // its class's full range.
    EXPECT_EQ(bs_to_tf(1, 3, 100, 0, -1, -1), 0);
    EXPECT_EQ(sh.hoil, 0);
    EXPECT_EQ(sh.gas, 0);
    EXPECT_EQ(gm->bs[1].goods[8], 0);
    EXPECT_EQ(sh.range, 5000);
    EXPECT_EQ(sh.belong(), SB_TF);
    EXPECT_EQ(sh.build_mark(), 0);
    EXPECT_EQ(sh.bel_val, 3);
    EXPECT_EQ(sh.fldv, 0);  // a warship's division
    EXPECT_EQ(gm->bs[1].shlist[BL_WS], -1);
    EXPECT_EQ(chain(0, tf_data[0][3].div[0]), std::vector<int>{100});
    EXPECT_EQ(tf_data[0][3].sh_num, 0);  // fleet figures are the caller's
    EXPECT_EQ(ship_lists_check(0, {.counts = false}), "");
    EXPECT_EQ(popups(), "");
}

TEST_F(Move, SupplyOnFillsTheShipFromTheBase)
{
    ship_world::supply(true);
    base& b = gm->bs[1];
    b.goods[8] = 100;
    b.goods[9] = 130;
    tf_data[0][20].use = 1;
    ship& a = at_base(0, 1, 1, SK_WS, 1);
    ship& c = at_base(0, 1, 2, SK_CV, 2);
    // The tank takes 20000 / 1000 = 20 from the stock of 100, and the explicit 10 of aviation fuel
    // replaces the class capacity of 100.
    EXPECT_EQ(bs_to_tf(1, 20, 1, 0, 10, 4), 0);
    EXPECT_EQ(b.goods[8], 80);
    EXPECT_EQ(a.hoil, 20000);
    EXPECT_EQ(a.gas, 10);
    EXPECT_EQ(b.goods[9], 120);
    EXPECT_EQ(a.belong(), SB_TR);  // a transport fleet number
    EXPECT_EQ(a.fldv, 4);
    // A lack of aviation fuel does not refuse the move, unlike heavy oil; the ship takes what is
    // there. The oil stock falls by 30, from 80 to 50.
    EXPECT_EQ(bs_to_tf(1, 20, 2, 0, -1, -1), 0);  // class capacity 500, but the base has 120
    EXPECT_EQ(c.gas, 120);
    EXPECT_EQ(b.goods[9], 0);
    EXPECT_EQ(b.goods[8], 50);
    EXPECT_EQ(c.fldv, 2);
}

TEST_F(Move, HeavyOilShortageAtThePlayersBase)
{
    ship_world::supply(true);
    // One less than the 20 the warship's tank needs. The refusal leaves stock and list alone but
    // empties the ship's cargo slot.
    gm->bs[0].goods[8] = 19;
    tf_data[0][1].use = 1;
    ship& sh = at_base(0, 0, 1, SK_WS, 1);
    load(sh, 7, 0);
    EXPECT_EQ(bs_to_tf(0, 1, 1, 0, -1, -1), k_refused);
    EXPECT_EQ(popups(), "39:根拠地の重油が足りません。|");
    EXPECT_EQ(sh.cargo0_kind(), CARGO_EMPTY);
    EXPECT_EQ(chain(0, gm->bs[0].shlist[BL_WS]), std::vector<int>{1});
    EXPECT_EQ(gm->bs[0].goods[8], 19);
    // Heavy oil carried as cargo counts into what the base must have.
    gm->bs[0].goods[8] = 30;
    // The tank needs 20 and the cargo 11, together 31 against a stock of 30. Checked separately,
    // both would pass.
    shipclas_data[0][62].hoil_cap = 20000;
    ship& m = at_base(0, 0, 960, SK_MC, 62);
    load(m, 8, 11);
    test_popups().clear();
    EXPECT_EQ(bs_to_tf(0, 1, 960, 0, -1, -1), k_refused);
    EXPECT_EQ(popups(), "39:根拠地の重油が足りません。|");
    // The cargo has to be loaded again since the refusal cleared it. With 20 + 10 = 30 the stock
    // is used up exactly.
    load(m, 8, 10);
    EXPECT_EQ(bs_to_tf(0, 1, 960, 0, -1, -1), 0);
    EXPECT_EQ(gm->bs[0].goods[8], 0);  // 20 for the tank, 10 as cargo
    EXPECT_EQ(m.cargo0, 10);
}

TEST_F(Move, ComputerRefusalsAreSilent)
{
    ship_world::supply(true);
    tf_data[1][0].use = 1;
    at_base(1, 3, 1, SK_WS, 1);
    EXPECT_EQ(bs_to_tf(3, 0, 1, 1, -1, -1), k_refused);
    ship& m = at_base(1, 3, 960, SK_MC, 60);
    // Oil is supplied so that the second refusal comes from the cargo: 40000 is more than class 60
    // can hold.
    gm->bs[3].goods[8] = 999;
    load(m, 5, 40000);
    EXPECT_EQ(bs_to_tf(3, 0, 960, 1, -1, -1), k_refused);
    EXPECT_EQ(popups(), "");
}

TEST_F(Move, MerchantHolds)
{
    // Fuel is kept out, so the verdict in each row depends on the hold alone.
    ship_world::supply(false);
    tf_data[0][15].use = 1;
    base& b = gm->bs[2];
    b.goods[5] = 100000;
    b.goods[8] = 100000;
    // Cargo kind 10 is drawn from combat and not from the goods array.
    b.combat = 10;
    struct {
        int clas, kind, amount;
        bool ok;
    } const cases[] = {
        {60, 5, 40000, false}, {61, 5, 40000, true},  {60, 5, 36000, true},  {61, 5, 45001, false},
        {60, 10, 3, false},    {60, 10, 2, true},     {61, 10, 3, true},     {61, 10, 4, false},
        {62, 8, 36000, true},  {62, 8, 36001, false}, {63, 8, 45000, true},  {63, 10, 1, false},
    };
    int n = 960;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.clas) + " kind " + std::to_string(c.kind) + " " + std::to_string(c.amount));
        test_popups().clear();
        // A new ship number is used for each row, because ships that passed are now in the fleet
        // and refused ones are still at the base.
        ship& m = at_base(0, 2, n, SK_MC, c.clas);
        load(m, c.kind, c.amount);
        const int before = b.get_mat(c.kind);
        EXPECT_EQ(bs_to_tf(2, 15, n, 0, -1, 3), c.ok ? 0 : k_refused);
        EXPECT_EQ(popups(), c.ok ? "" : "-1:搭載能力超過！|");
        // A refused load must not touch the stock, while an accepted one is charged exactly once.
        EXPECT_EQ(b.get_mat(c.kind), c.ok ? before - c.amount : before);
        EXPECT_EQ(m.cargo0_kind(), c.ok ? c.kind : CARGO_EMPTY);
        ++n;
    }
    EXPECT_EQ(ship_lists_check(0, {.counts = false}), "");
}

TEST_F(Move, BaseStockTooSmallForTheCargo)
{
    tf_data[0][15].use = 1;
    gm->bs[2].goods[4] = 500;
    ship& m = at_base(0, 2, 970, SK_MC, 61);
    // 501 fits the hold but exceeds the stock of 500 by one, so this refusal and its popup differ
    // from those for an overfull hold.
    load(m, 4, 501);
    EXPECT_EQ(bs_to_tf(2, 15, 970, 0, -1, -1), k_refused);
    EXPECT_EQ(popups(), "40:根拠地の物資が不足してます。|");
    EXPECT_EQ(gm->bs[2].goods[4], 500);
    load(m, 4, 500);
    EXPECT_EQ(bs_to_tf(2, 15, 970, 0, -1, -1), 0);
    EXPECT_EQ(gm->bs[2].goods[4], 0);
    // Nothing loaded: the slot reads empty.
    ship& e = at_base(0, 2, 971, SK_MC, 61);
    load(e, 4, 0);
    EXPECT_EQ(bs_to_tf(2, 15, 971, 0, -1, -1), 0);
    EXPECT_EQ(e.cargo0_kind(), CARGO_EMPTY);
}

TEST_F(Move, OnlyShipsAtTheBaseOfAKindForATaskForceMove)
{
    LogCapture log;
    tf_data[0][1].use = 1;
    ship& sub = at_base(0, 0, 1, SK_SUB, 1);
    // The cargo shows that the slot is cleared even when the ship's kind itself is the reason for
    // refusal.
    load(sub, 4, 1);
    EXPECT_EQ(bs_to_tf(0, 1, 1, 0, -1, -1), k_refused);
    EXPECT_TRUE(log.has(") : Type is Default\n"));
    EXPECT_EQ(sub.cargo0_kind(), CARGO_EMPTY);
    EXPECT_EQ(chain(0, gm->bs[0].shlist[BL_SUB]), std::vector<int>{1});
    ship& elsewhere = at_base(0, 1, 2, SK_WS, 1);
    // Ship 2 lies at base 1 while base 0 is named as the source, so it is not found there and
    // stays where it is.
    EXPECT_EQ(bs_to_tf(0, 1, 2, 0, -1, -1), k_refused);
    EXPECT_EQ(elsewhere.bel_val, 1);
    EXPECT_EQ(ship_lists_check(0, {.counts = false}), "");
}

TEST_F(Move, SubmarineFromABase)
{
    ship_world::supply(true);
    sf_data[0][4].use = 1;
    base& b = gm->bs[0];
    // The submarine's 8000 needs 8 units, so 7 is too little, and the 9 set later leaves 1.
    b.goods[8] = 7;
    b.goods[9] = 50;
    ship& s = at_base(0, 0, 3, SK_SUB, 1);
    at_base(0, 0, 4, SK_WS, 1);
    // Ship 4 is at the right base but is a warship, which is a different refusal from the oil
    // shortage after it and shows no popup.
    EXPECT_EQ(bs_to_sf(0, 4, 4, 0, -1), k_refused);
    EXPECT_EQ(bs_to_sf(0, 4, 3, 0, -1), -1);
    EXPECT_EQ(popups(), "39:根拠地の重油が足りません。|");
    b.goods[8] = 9;
    EXPECT_EQ(bs_to_sf(0, 4, 3, 0, -1), 0);
    EXPECT_EQ(b.goods[8], 1);
    EXPECT_EQ(s.hoil, 8000);
    EXPECT_EQ(s.gas, 10);
    EXPECT_EQ(b.goods[9], 40);
    EXPECT_EQ(s.belong(), SB_SF);
    EXPECT_EQ(s.bel_val, 4);
    EXPECT_EQ(s.fldv, 0);
    // The range comes from the two bytes written at b12 in the class, not from the fuel that was
    // loaded.
    EXPECT_EQ(s.range, 7000);
    EXPECT_EQ(b.shlist[BL_SUB], -1);
    EXPECT_EQ(chain(0, sf_data[0][4].head), std::vector<int>{3});
    EXPECT_EQ(ship_lists_check(0, {.counts = false}), "");
}

TEST_F(Move, InsertAndTransferBetweenFleets)
{
    LogCapture log;
    tf& a = tf_data[0][1];
    tf& b = tf_data[0][18];
    a.use = b.use = 1;
    struct {
        // The last column is the division chosen by kind when tf_ins is given -1.
        int n, kind, clas, div;
    } const ships[] = {{1, SK_WS, 1, 0}, {2, SK_AUX, 3, 1}, {3, SK_CV, 2, 2}, {960, SK_MC, 60, 3}};
    for (const auto& s : ships) {
        ship& sh = ship_world::make(0, s.n, s.kind, s.clas);
        sh.set_belong(SB_TF);
        sh.bel_val = 1;
        // For ship 960 the product 96000 does not fit in 16 bits and becomes 30464. That is still
        // above the other ranges, so the minimum stays 100.
        sh.range = static_cast<int16_t>(100 * s.n);
        tf_ins(1, -1, s.n, 0);
        EXPECT_EQ(sh.fldv, s.div);
        EXPECT_EQ(chain(0, a.div[s.div]), std::vector<int>{s.n});
    }
    // tf_ins updates the fleet's figures itself, so from here the full consistency check, counts
    // included, has to hold.
    EXPECT_EQ(a.sh_num, 4);
    EXPECT_EQ(a.speed, 10);
    EXPECT_EQ(a.range, 100);
    ship_world::make(0, 7, SK_SUB, 1);
    // A submarine has no division in a task force. It is logged and skipped, and the ship count
    // must not rise.
    tf_ins(1, -1, 7, 0);
    EXPECT_TRUE(log.has(") : tf_ins() : Ship Type (3) is Unknown!\n"));
    EXPECT_EQ(a.sh_num, 4);
    EXPECT_EQ(ship_lists_check(0), "");

    // Both fleets are refigured after each transfer. Once the merchant and the warship are gone,
    // the source's slowest ship is the auxiliary at 18 and its shortest range 200.
    tf_to_tf(1, 18, 960, 0, -1);
    // A division given explicitly overrides the one for the kind, so the warship lands in 4
    // instead of 0.
    tf_to_tf(1, 18, 1, 0, 4);
    EXPECT_EQ(a.sh_num, 2);
    EXPECT_EQ(b.sh_num, 2);
    EXPECT_EQ(a.speed, 18);
    EXPECT_EQ(a.range, 200);
    EXPECT_EQ(b.range, 100);
    EXPECT_EQ(ship_data[0][1].fldv, 4);
    EXPECT_EQ(ship_data[0][1].bel_val, 18);
    EXPECT_EQ(ship_data[0][1].belong(), SB_TR);
    EXPECT_EQ(ship_lists_check(0), "");
    // A ship the source does not hold stays where it is.
    tf_to_tf(1, 18, 960, 0, -1);
    EXPECT_EQ(b.sh_num, 2);
    EXPECT_EQ(ship_lists_check(0), "");
}

TEST_F(Move, SubmarineTransfer)
{
    sf& a = sf_data[1][0];
    sf& b = sf_data[1][1];
    a.use = b.use = 1;
    for (int n : {5, 6}) {
        ship& s = ship_world::make(1, n, SK_SUB, 1);
        s.set_belong(SB_SF);
        // Ranges of 50 and 60 show which ship each fleet's minimum comes from after the transfer.
        s.range = static_cast<int16_t>(n * 10);
        sf_ins(0, n, 1);
    }
    EXPECT_EQ(a.sh_num, 2);
    EXPECT_EQ(a.speed, 15);
    sf_to_sf(0, 1, 5, 1);
    EXPECT_EQ(a.sh_num, 1);
    EXPECT_EQ(b.sh_num, 1);
    EXPECT_EQ(a.range, 60);
    EXPECT_EQ(b.range, 50);
    EXPECT_EQ(ship_data[1][5].bel_val, 1);
    EXPECT_EQ(ship_lists_check(1), "");
}

// A computer task force of carriers, a warship and a loaded merchant, with fuel aboard.
class Breakup : public Move {
protected:
    void SetUp() override
    {
        // The base fixture must run first, since the ships below refer to the classes it defines.
        Move::SetUp();
        tf& t = tf_data[1][2];
        t.use = 1;
        const int ships[][3] = {{1, SK_CV, 2}, {2, SK_WS, 1}, {3, SK_CV, 2}, {960, SK_MC, 61}};
        for (const auto& s : ships) {
            ship& sh = ship_world::make(1, s[0], s[1], s[2]);
            sh.set_belong(SB_TF);
            sh.bel_val = 2;
            // 2500 is no multiple of 1000, which makes the rounding on return to the base visible.
            sh.hoil = 2500;
            sh.gas = 40;
            sh.range = 300;
            tf_ins(2, -1, s[0], 1);
        }
        ship& m = ship_data[1][960];
        load(m, 10, 3);
        // Slot 1 is filled as well, to show that its contents are cleared without reaching the
        // base.
        m.cargo1_kind = 5;
        m.cargo1 = 700;
        // Both stocks start just below their limits, so the unloaded amounts overrun them: 254 + 3
        // stops at 255 and 999990 + 160 at 999999.
        gm->bs[4].combat = 254;
        gm->bs[4].goods[9] = 999990;
    }
};

TEST_F(Breakup, IntoTheTargetBaseWithTheSupplyRule)
{
    ship_world::supply(true);
    tf& t = tf_data[1][2];
    // Target and home base differ, so the stock and lists checked below prove that the target
    // wins.
    t.target_bs = 4;
    t.port = 5;
    tf_breakup(2, 1);
    const base& b = gm->bs[4];
    // Rounding is done per ship: 2500 / 1000 gives 2, four times. Dividing the total of 10000
    // would give 10.
    EXPECT_EQ(b.goods[8], 8);  // 2500 / 1000 from each of four ships
    EXPECT_EQ(b.goods[9], 999999);
    EXPECT_EQ(b.combat, 255);
    EXPECT_EQ(b.goods[5], 0);  // only cargo slot 0 is unloaded
    EXPECT_EQ(chain(1, b.shlist[BL_CV]), (std::vector<int>{1, 3}));
    EXPECT_EQ(chain(1, b.shlist[BL_WS]), std::vector<int>{2});
    EXPECT_EQ(chain(1, b.shlist[BL_MC]), std::vector<int>{960});
    for (int n : {1, 2, 3, 960}) {
        const ship& sh = ship_data[1][n];
        EXPECT_EQ(sh.belong(), SB_BS);
        EXPECT_EQ(sh.bel_val, 4);
        // The values are combined bit by bit, so the result is 0 only if all three are.
        EXPECT_EQ(sh.hoil | sh.gas | sh.range, 0);
    }
    const ship& m = ship_data[1][960];
    EXPECT_EQ(m.cargo0_kind(), CARGO_EMPTY);
    EXPECT_EQ(m.cargo1_kind, CARGO_EMPTY);
    EXPECT_EQ(m.cargo1, 0);
    EXPECT_EQ(t.use, 0);
    EXPECT_EQ(ship_lists_check(1), "");
}

TEST_F(Breakup, WithoutTheSupplyRuleOnlyCargoIsUnloaded)
{
    ship_world::supply(false);
    tf_data[1][2].port = 4;  // no target base: the home base
    tf_breakup(2, 1);
    // Fuel aboard is not credited here, but cargo still is, with the same ceiling on combat.
    EXPECT_EQ(gm->bs[4].goods[8], 0);
    EXPECT_EQ(gm->bs[4].goods[9], 999990);
    EXPECT_EQ(gm->bs[4].combat, 255);
    EXPECT_EQ(ship_lists_check(1), "");
}

TEST_F(Breakup, NotIntoABaseOfTheOtherSide)
{
    LogCapture log;
    tf_data[1][2].target_bs = 0;  // Japanese
    tf_breakup(2, 1);
    // The refusal comes before any ship is moved: the fleet keeps its slot, its four ships and its
    // lists.
    EXPECT_EQ(tf_data[1][2].use, 1);
    EXPECT_EQ(tf_data[1][2].sh_num, 4);
    EXPECT_TRUE(log.has("!tf_breakup: [TF1-2] base 0 cannot take its ships!\n"));
    EXPECT_EQ(ship_lists_check(1), "");
}

TEST_F(Breakup, GivenBaseTakesFuelWhateverTheSupplyRule)
{
    ship_world::supply(false);
    // Starting from 0 keeps clear of the ceiling, so the full 4 * 40 = 160 shows.
    gm->bs[5].goods[9] = 0;
    tf_breakup_bs(5, 2, 1);
    const base& b = gm->bs[5];
    EXPECT_EQ(b.goods[8], 8);
    EXPECT_EQ(b.goods[9], 160);
    EXPECT_EQ(b.combat, 3);
    EXPECT_EQ(tf_data[1][2].use, 0);
    EXPECT_EQ(chain(1, b.shlist[BL_CV]), (std::vector<int>{1, 3}));
    EXPECT_EQ(ship_lists_check(1), "");
}

TEST_F(Breakup, SubmarineFleetIntoItsHomeBase)
{
    ship_world::supply(true);
    sf& f = sf_data[1][3];
    f.use = 1;
    f.port = 3;
    for (int n : {20, 21}) {
        ship& s = ship_world::make(1, n, SK_SUB, 1);
        s.set_belong(SB_SF);
        s.bel_val = 3;
        s.hoil = 4000;
        s.gas = 5;
        sf_ins(3, n, 1);
    }
    sf_breakup(3, 1);
    // Two boats return 4000 / 1000 = 4 each, and 5 + 5 of aviation fuel.
    EXPECT_EQ(gm->bs[3].goods[8], 8);
    EXPECT_EQ(gm->bs[3].goods[9], 10);
    EXPECT_EQ(chain(1, gm->bs[3].shlist[BL_SUB]), (std::vector<int>{20, 21}));
    EXPECT_EQ(f.use, 0);
    // Dissolving frees the slot but leaves the home base number in it.
    EXPECT_EQ(f.port, 3);
    EXPECT_EQ(ship_lists_check(1), "");
}

// Adds fleets that are already under way. Arrival checks who holds the base and whether the ships
// fit the port before it docks or dissolves a fleet.
class Arrive : public Move {
protected:
    // Task force tf of the side at sea heading for bs, with one warship.
    static tf& fleet(int side, int tf_no, int bs, int n)
    {
        tf& t = tf_data[side][tf_no];
        t.use = 1;
        t.target_bs = static_cast<uint8_t>(bs);
        t.x = 10;
        t.y = 20;
        // A real waypoint is set so that a halt, which writes -1 to the first x, can be told from
        // a route that was empty all along.
        t.route[0] = {30, 40};
        ship& sh = ship_world::make(side, n, SK_WS, 1);
        sh.set_belong(SB_TF);
        sh.bel_val = static_cast<uint8_t>(tf_no);
        // Inserted last, once the ship has its owner fields, so that the fleet's figures and lists
        // agree.
        tf_ins(tf_no, -1, n, side);
        return t;
    }
};

TEST_F(Arrive, ComputerFleetIsDissolvedThePlayersBasedThere)
{
    tf& c = fleet(1, 4, 3, 50);
    tf_arrive_bs(4, 1);
    EXPECT_EQ(c.use, 0);
    EXPECT_EQ(chain(1, gm->bs[3].shlist[BL_WS]), std::vector<int>{50});
    // The same fleet and ship numbers are used on the other side, which also shows that the sides
    // are kept apart.
    tf& p = fleet(0, 4, 1, 50);
    tf_arrive_bs(4, 0);
    EXPECT_EQ(p.use, 1);
    // The player's ships stay in their division and are not moved to the base's lists; only the
    // port is recorded.
    EXPECT_EQ(p.port, 1);
    EXPECT_EQ(chain(0, p.div[0]), std::vector<int>{50});
    EXPECT_EQ(popups(), "");
    EXPECT_EQ(ship_lists_check(0), "");
    EXPECT_EQ(ship_lists_check(1), "");
}

TEST_F(Arrive, CapturedBaseKeepsTheFleetAtSea)
{
    gm->bs[1].army = 2;  // taken by the Americans
    tf& p = fleet(0, 2, 1, 7);
    // The counter is never reset here, so the test compares it with its earlier value.
    const int centrings = map_scroll_to_count;
    tf_arrive_bs(2, 0);
    EXPECT_EQ(p.use, 1);
    EXPECT_EQ(p.port, -1);
    EXPECT_EQ(p.route[0].x, -1);
    EXPECT_EQ(popups(), "15:base1は現在、敵軍占領中！|");
    // The map was centred on the fleet.
    EXPECT_EQ(map_scroll_to_count, centrings + 1);
    EXPECT_EQ(chain(0, p.div[0]), std::vector<int>{7});
}

TEST_F(Arrive, PortTooSmall)
{
    gm->bs[1].anchorage = 8;  // the warship's class size is 9
    tf& p = fleet(0, 2, 1, 7);
    tf_arrive_bs(2, 0);
    EXPECT_EQ(p.port, -1);
    EXPECT_EQ(p.route[0].x, -1);
    EXPECT_EQ(popups(), "23:TF0-2は港に入りきりません！|");
    test_popups().clear();
    // An anchorage equal to the class size is enough. The target base survives the failed attempt,
    // so the same fleet can arrive again without new orders.
    gm->bs[1].anchorage = 9;
    tf_arrive_bs(2, 0);
    EXPECT_EQ(p.port, 1);
    EXPECT_EQ(popups(), "");
}

TEST_F(Arrive, PursuersOfTheArrivingFleetStop)
{
    LogCapture log;
    fleet(0, 2, 1, 7);
    tf& chaser = tf_data[1][5];
    chaser.use = 1;
    // A pursuer names its quarry by side and number, and both must match. Fleet 6 further down has
    // the same number with the other side.
    chaser.tgt_side = 0;
    chaser.tgt_no = 2;
    chaser.route[0] = {1, 1};
    sf& sub = sf_data[1][1];
    sub.use = 1;
    sub.tgt_side = 0;
    sub.tgt_no = 2;
    tf& other = tf_data[0][6];  // follows the enemy's task force 2, which is still at sea
    other.use = 1;
    other.tgt_side = 1;
    other.tgt_no = 2;
    // Docking makes the fleet vanish as a target. Pursuing task forces and submarine fleets lose
    // target and route, each with a log entry.
    tf_arrive_bs(2, 0);
    EXPECT_EQ(chaser.tgt_side, -1);
    EXPECT_EQ(chaser.tgt_no, -1);
    EXPECT_EQ(chaser.route[0].x, -1);
    EXPECT_EQ(sub.tgt_side, -1);
    EXPECT_EQ(other.tgt_side, 1);
    EXPECT_EQ(other.tgt_no, 2);
    EXPECT_TRUE(log.has("!目標艦隊　TF0-2　が消失\nTF1-5　停止します\n"));
    EXPECT_TRUE(log.has("!目標艦隊　TF0-2　が消失\nSF1-1　停止します\n"));
}

TEST_F(Arrive, SubmarineFleetAtACapturedBaseStaysAtSeaIntact)
{
    // The American base is put in enemy hands, so arrival must halt the fleet before any of its
    // submarines is moved.
    gm->bs[4].army = 0;
    sf& f = sf_data[1][2];
    f.use = 1;
    f.target_bs = 4;
    f.route[0] = {5, 5};
    for (int n : {8, 9}) {
        ship& s = ship_world::make(1, n, SK_SUB, 1);
        s.set_belong(SB_SF);
        s.bel_val = 2;
        sf_ins(2, n, 1);
    }
    sf_arrive_bs(2, 1);
    EXPECT_EQ(f.use, 1);
    EXPECT_EQ(f.sh_num, 2);
    EXPECT_EQ(f.route[0].x, -1);
    EXPECT_EQ(popups(), "");  // the computer's fleet: nothing shown
    EXPECT_EQ(ship_lists_check(1), "");
    // Back in American hands the fleet goes in and is dissolved.
    gm->bs[4].army = 2;
    // The second call needs no new target, because the failed arrival cleared the route but kept
    // target_bs.
    sf_arrive_bs(2, 1);
    EXPECT_EQ(f.use, 0);
    EXPECT_EQ(chain(1, gm->bs[4].shlist[BL_SUB]), (std::vector<int>{8, 9}));
    EXPECT_EQ(ship_lists_check(1), "");
}

TEST_F(Arrive, PlayersSubmarineFleetMessages)
{
    sf& f = sf_data[0][0];
    f.use = 1;
    f.target_bs = 2;
    ship& s = ship_world::make(0, 8, SK_SUB, 1);
    s.set_belong(SB_SF);
    sf_ins(0, 8, 0);
    // One below the submarine class's value of 6, so the port is too small.
    gm->bs[2].anchorage = 5;
    sf_arrive_bs(0, 0);
    EXPECT_EQ(popups(), "23:SF0-0は港に入りきりません！|");
    // The largest 16-bit value must count as a very large port. Taken as signed it would be -1 and
    // too small for any ship.
    gm->bs[2].anchorage = 65535;
    test_popups().clear();
    sf_arrive_bs(0, 0);
    EXPECT_EQ(f.port, 2);
    EXPECT_EQ(f.use, 1);
}

}  // namespace
