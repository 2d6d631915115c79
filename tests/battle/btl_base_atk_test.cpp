// Attacks on a base: what each category offers, bombs and shells on the airfield, factory, works,
// troops and ships in port, the homeland plant lines, and the atomic bomb.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/btl.h"
#include "battle/btl_base_atk.h"
#include "battle/btl_land.h"
#include "data/shiplist.h"
#include "data/shiplist_check.h"
#include "map/warstat.h"
#include "tests/battle/battle_world.h"
#include "tests/support/log_capture.h"
#include "turn/op_query.h"

namespace {

// Base 3 (American, side 1) under the attack of formation 0 of side 0.
struct raid_world : battle_world {
    raid_world() : battle_world(0)
    {
        // Type 0 is a real aircraft type, and raiders() uses it, so an empty parking entry needs
        // -1. Otherwise every base would seem to have aircraft on its airfield.
        for (base& b : gm->bs)
            for (ac_load& a : b.ac) a.type = -1;
    }
    static base& tgt() { return gm->bs[3]; }
    // One aircraft type (bomber, kind 5) with load kind 2 of the power, count and accuracy; n
    // aircraft of the best crews.
    static void raiders(int n, int power, int rounds, int accuracy = 100)
    {
        ac(0, 0, 5, 1, 2, power, rounds, accuracy);
        air(0, 0, {{0, 2, 0, 0, 0, n}});
    }
    // Only prepares the battle; the test then calls the attack it wants by hand. The formation is
    // battle side 0 and the base battle side 1.
    static void start(int bs = 3) { setup(BTL_AB, {0, 0, nullptr, BSRC_AF}, {2, bs, nullptr, BSRC_BS}); }
    // A ship of the class in the base's list.
    static void moor(int side, int bs, int n, int c)
    {
        // The ship gets the full durability of its class and joins the base's list. The tests set
        // sh_num themselves.
        const shipclas& k = shipclas_data[side][c];
        ship& sh = make(side, n, k.kind(), c);
        sh.step = k.size;
        bs_ins(bs, n, side);
    }
};

TEST(BaseAttack, WhatEachCategoryOffers)
{
    raid_world w;
    base& b = w.tgt();
    w.raiders(1, 1, 1);
    w.start();
    btl& s = btl_get_side(1);
    struct row {
        const char* what;
        void (*set)(base&);
        int c, m, flag;
        bool want;
    };
    // Categories are 0 airfield, 1 plant, 2 works, 3 troops and 4 ships. Flag 0 is lenient and
    // flag 1 wants something that can really be hit. For ships the mode picks the list, and sh_num
    // must be above 0 before a list counts. The 0 put into a list is ship number 0, not an empty
    // list.
    const row rows[] = {
        {"airfield, lenient", [](base&) {}, 0, 0, 0, true},
        {"airfield, none", [](base&) {}, 0, 0, 1, false},
        {"airfield capacity", [](base& r) { r.airfield = 5; }, 0, 0, 1, true},
        {"parked aircraft", [](base& r) { r.ac[0].type = 3; }, 0, 0, 1, true},
        {"no plant", [](base&) {}, 1, 0, 0, false},
        {"a plant", [](base& r) { r.plant = 2; }, 1, 0, 0, true},
        {"a plant without capacity", [](base& r) { r.plant = 2; }, 1, 0, 1, false},
        {"plant capacity", [](base& r) { r.plant_cap = 1; }, 1, 0, 1, true},
        {"works, lenient", [](base&) {}, 2, 0, 0, true},
        {"no works", [](base&) {}, 2, 0, 1, false},
        {"works", [](base& r) { r.fort = 1; }, 2, 0, 1, true},
        {"troops, lenient", [](base&) {}, 3, 0, 0, true},
        {"one construction unit", [](base& r) { r.constr = 1; }, 3, 0, 1, false},
        {"two maintenance units", [](base& r) { r.maint = 2; }, 3, 0, 1, true},
        {"combat units", [](base& r) { r.combat = 1; }, 3, 0, 1, true},
        {"no port value", [](base& r) { r.shlist[1] = 0; }, 4, 1, 0, false},
        {"warships for mode 2", [](base& r) { r.sh_num = 1, r.shlist[1] = 0; }, 4, 2, 1, true},
        {"no carrier for mode 3", [](base& r) { r.sh_num = 1, r.shlist[1] = 0; }, 4, 3, 0, false},
        {"merchants for mode 6", [](base& r) { r.sh_num = 1, r.shlist[2] = 0; }, 4, 6, 1, true},
        {"port value alone, lenient", [](base& r) { r.sh_num = 1; }, 4, 0, 0, true},
        {"port value, empty lists", [](base& r) { r.sh_num = 1; }, 4, 0, 1, false},
        {"any list, strict", [](base& r) { r.sh_num = 1, r.shlist[3] = 0; }, 4, -1, 1, true},
    };
    // Restored before each row so that one row's settings do not leak into the next.
    const base clean = b;
    for (const row& r : rows) {
        b = clean;
        r.set(b);
        // The base is changed after start(), so the check has to read its present values. The
        // method and the free function must agree.
        EXPECT_EQ(s.bs_check(r.c, r.m, r.flag), r.want) << r.what;
        EXPECT_EQ(btl_bs_check(s, r.c, r.m, r.flag), r.want) << r.what;
    }
    // the nuclear works of base 158 count while the counter runs
    gm->bs[158] = clean;
    // The copied base carries the number of base 3, so it has to be given its own.
    gm->bs[158].no = 158;
    btl_get_side(1).constructer(BU_BASE, 2, 158, nullptr, BSRC_BS);
    EXPECT_FALSE(btl_get_side(1).bs_check(1, 0, 1));
    // The counter alone turns the strict plant check from false to true; the base itself is left
    // as it was.
    gm->tec.level[1][6] = 1;
    EXPECT_TRUE(btl_get_side(1).bs_check(1, 0, 1));
    // a side that is no base offers nothing
    EXPECT_FALSE(btl_get_side(0).bs_check(0, 0, 0));
}

TEST(BaseAttack, WorksFallEveryTwentyPointsAndTheRestCarries)
{
    const struct {
        int aircraft, works_after;
    } rows[] = {{1, 9}, {3, 7}, {4, 5}, {30, 0}};
    // Each aircraft brings 25 points and 20 points cost one works. Four aircraft give 100 points
    // and 5 works, where dropping the rest of 5 each time would cost only 4. Thirty aircraft give
    // 750 points, far more than 10 works, and the value stops at 0.
    for (const auto& r : rows) {
        raid_world w;
        w.tgt().fort = 10;
        w.raiders(r.aircraft, 25, 1);
        w.start();
        btl_af_bomb(0, 2, 0);
        EXPECT_EQ(w.tgt().fort, r.works_after) << r.aircraft;
        // Slot 1 of the statistics holds the value after the attack, slot 0 the one before it.
        EXPECT_EQ(btl_get_stat().slot[1].val[3], r.works_after);
        EXPECT_EQ(btl_get_stat().slot[0].val[3], 10);
    }
}

TEST(BaseAttack, AirfieldAndParkedAircraft)
{
    raid_world w;
    base& b = w.tgt();
    b.airfield = 100;
    b.ac[0].type = 1;
    for (int c = 0; c < 7; ++c) b.ac[0].num[c] = 1;
    battle_world::ac(1, 1, 3, 0, 0, 0, 0);
    w.raiders(1, 10, 3);
    w.start();
    btl_af_bomb(0, 0, 0);
    // Three loads of 10 points take 30 from the airfield, and each also destroys one parked
    // aircraft: 7 - 3 = 4 are left and 3 are booked as lost. The counts are added up, so it does
    // not matter which of the seven was hit.
    EXPECT_EQ(b.airfield, 70);
    int left = 0;
    for (int c = 0; c < 7; ++c) left += b.ac[0].num[c];
    EXPECT_EQ(left, 4);
    EXPECT_EQ(loss_get_ac(1, 1, 3), 3);
    // nothing left: the rest of the aircraft do not attack
    raid_world w2;
    w2.tgt().airfield = 10;
    w2.raiders(5, 10, 1);
    w2.start();
    btl_af_bomb(0, 0, 0);
    // The first load already uses up the 10 points, and the value must not go below 0 with four
    // more aircraft behind it.
    EXPECT_EQ(w2.tgt().airfield, 0);
}

TEST(BaseAttack, FactoryCapacityAndCanals)
{
    const struct {
        int plant, cap, power, aircraft, cap_after;
    } rows[] = {
        {2, 50, 30, 1, 47},     // 30 points: 3
        {2, 50, 5, 2, 50},      // 10 points is not above 10
        {2, 50, 5, 3, 49},      // 15: 1, 5 carried
        {8, 150, 3, 1, 50},     // a canal also loses 100 a hit (power 3 and more)
        {8, 150, 2, 1, 150},    // too weak for the canal
        {2, 0, 30, 1, 0},       // nothing to attack
    };
    for (const auto& r : rows) {
        raid_world w;
        w.tgt().plant = static_cast<uint8_t>(r.plant);
        w.tgt().plant_cap = static_cast<int16_t>(r.cap);
        w.raiders(r.aircraft, r.power, 1);
        w.start();
        // In the canal row the 3 points are too few for an ordinary loss, so the whole drop from
        // 150 to 50 comes from the extra 100.
        btl_af_bomb(0, 1, 0);
        EXPECT_EQ(w.tgt().plant_cap, r.cap_after) << r.plant << " " << r.power << " " << r.aircraft;
    }
}

TEST(BaseAttack, HomelandPlantLinesFollowTheCapacity)
{
    for (int player : {0, 1}) {
        SCOPED_TRACE(player);
        raid_world w;
        // Base and plant record go together: 82 with record 0 when side 0 plays, 151 with record 2
        // when side 1 plays.
        gm->h.side = player;
        const int bs = player == 0 ? 82 : 151;
        base& b = gm->bs[bs];
        // Copies a base that the world has already filled in, then restores the number, which the
        // copy overwrote.
        b = gm->bs[player == 0 ? 0 : 3];
        b.no = bs;
        b.plant = 5;
        b.plant_cap = 12;
        acplant& p = gm->ac_pnt[player == 0 ? 0 : 2];
        p.bs = static_cast<uint8_t>(bs);
        p.line_n = 3;
        p.line[0].order = 10;
        p.line[1].order = 0;
        p.line[2].order = 6;
        p.line[3].order = 50;   // beyond the plant's lines
        w.raiders(1, 20, 1);
        // The player's side is battle side 0, so with player 1 the base moves to the front, the
        // kind becomes BTL_BA and the attacker passed to btl_af_bomb() is 1.
        if (player == 0) battle_world::setup(BTL_AB, {0, 0, nullptr, BSRC_AF}, {0, bs, nullptr, BSRC_BS});
        else battle_world::setup(BTL_BA, {2, bs, nullptr, BSRC_BS}, {0, 0, nullptr, BSRC_AF});
        btl_af_bomb(player == 0 ? 0 : 1, 1, 0);
        EXPECT_EQ(b.plant_cap, 10);
        EXPECT_EQ(p.line[0].order + p.line[1].order + p.line[2].order, 10);
        EXPECT_EQ(p.line[1].order, 0);
        EXPECT_EQ(p.line[3].order, 50);
    }
    // another base's raid changes no plant
    raid_world w;
    gm->ac_pnt[0].line_n = 1;
    gm->ac_pnt[0].line[0].order = 40;
    w.tgt().plant = 2;
    w.tgt().plant_cap = 12;
    w.raiders(1, 20, 1);
    w.start();
    btl_af_bomb(0, 1, 0);
    // The order stays at 40, above the capacity left at base 3, because that base has no plant
    // record here.
    EXPECT_EQ(gm->ac_pnt[0].line[0].order, 40);
}

TEST(BaseAttack, ShipModesAndSinkings)
{
    // Both ships are carriers, so mode 1 finds no warship in the lists.
    for (int mode : {1, 0, 3}) {
        SCOPED_TRACE(mode);
        raid_world w;
        battle_world::clas(1, 0, SK_CV, 0, 100);
        battle_world::clas(1, 1, SK_CV, 1, 60);
        w.moor(1, 3, 5, 0);
        w.moor(1, 3, 6, 1);
        w.tgt().sh_num = 2;
        // One load is enough to sink either ship, whose durability is 100 or 60, so exactly one is
        // lost in each mode.
        w.raiders(1, 50, 1);   // 750 durability a hit
        w.start();
        btl_af_bomb(0, 4, mode);
        int sunk = 0;
        for (int n : {5, 6}) sunk += ship_data[1][n].state() == SS_SUNK;
        // with no warship the target falls back to any ship; mode 3 takes the largest carrier
        EXPECT_EQ(sunk, 1);
        if (mode == 3) EXPECT_EQ(ship_data[1][5].state(), SS_SUNK);
        // A sinking has to be booked everywhere at once: the number of ships in port, the losses,
        // the ship lists and the statistics.
        EXPECT_EQ(w.tgt().sh_num, 1);
        EXPECT_EQ(loss_get_ship(1, 1, 0) + loss_get_ship(1, 1, 1), 1);
        EXPECT_EQ(ship_lists_check(1), "");
        EXPECT_EQ(btl_get_stat().slot[1].val[7], 1);
    }
    // a hit below the armour does 5 x power and leaves the ship damaged
    raid_world w;
    shipclas& k = battle_world::clas(1, 0, SK_WS, 4, 100);
    k.armour_af = 50;
    w.moor(1, 3, 5, 0);
    w.tgt().sh_num = 1;
    w.raiders(1, 4, 2);
    w.start();
    btl_af_bomb(0, 4, 2);
    // Power 4 is below armour 50, so each of the two hits does 5 x 4 = 20 and 60 of 100 durability
    // are left.
    EXPECT_EQ(ship_data[1][5].step, 100 - 2 * 20);
    EXPECT_EQ(ship_data[1][5].state(), ship_damage_level(1, 5));
    EXPECT_NE(ship_data[1][5].state(), SS_SUNK);
}

TEST(BaseAttack, AntiAircraftByAltitude)
{
    // 40 combat units: P = 400 x 1.1 = 440; the formation is 10 aircraft in one portion
    for (int alt : {2, 4}) {
        raid_world w;
        w.tgt().combat = 40;
        w.tgt().fort = 100;
        // Ten aircraft of power 1 bring at most 10 points, below the 20 that one works costs. The
        // base is therefore the same after the attack, when its power is asked for again below.
        w.raiders(10, 1, 1);
        w.start();
        // The side's mode is its altitude here. It is set after start(), which builds the side
        // anew.
        btl_get_side(0).mode = static_cast<int16_t>(alt);
        // Scripted only now, so that nothing drawn while the battle is set up can use the value.
        rnd_script({0});   // the portion is hit
        btl_af_bomb(0, 2, 0);
        const oad* o = btl_get_side(0).entry(0);
        ASSERT_NE(o, nullptr);
        EXPECT_LT(o->num, 10) << alt;
        // At altitude 2 the troops fire with three quarters of their power and at altitude 4 with
        // one quarter: 330 and 110 out of 440.
        EXPECT_EQ(btl_get_side(0).dmg[0], static_cast<float>(get_bs_cu_power(3) * (alt == 2 ? 0.75 : 0.25)));
    }
}

TEST(BaseAttack, BombardmentByDivision)
{
    raid_world w;
    battle_world::wc(0, 0, 40, 1, 1, 1, 1);
    battle_world::divs(0, 0, {2, 1});
    w.tgt().fort = 50;
    battle_world::setup(BTL_SB, {0, 0, nullptr, BSRC_TF}, {2, 3, nullptr, BSRC_BS});
    btl& f = btl_get_side(0);
    int acc = 0, falls = 0;
    // Repeats the expected rule before the attack changes anything: each division adds its average
    // fire per ship, 20 points cost one works and the rest carries over to the next division. An
    // empty division adds 0, and the test on n also avoids dividing by zero.
    for (int d = 0; d < 5; ++d) {
        const int n = f.cnt_ship(d);
        acc += n ? static_cast<int>(std::lround(f.div_attack(d, BU_BASE) / n)) : 0;
        falls += acc / 20;
        acc %= 20;
    }
    // Without at least one loss the comparison below would prove nothing.
    ASSERT_GT(falls, 0);
    btl_sh_bombard(0, 2, 0);
    EXPECT_EQ(w.tgt().fort, 50 - falls);
    // troops: one unit each (works + 30, at most 90) points
    raid_world w2;
    battle_world::wc(0, 0, 200, 1, 1, 1, 1);
    battle_world::divs(0, 0, {1});
    w2.tgt().combat = 10;
    // Works 100 + 30 would be 130, so the limit of 90 points a unit applies.
    w2.tgt().fort = 100;
    battle_world::setup(BTL_SB, {0, 0, nullptr, BSRC_TF}, {2, 3, nullptr, BSRC_BS});
    const int a = static_cast<int>(std::lround(btl_get_side(0).div_attack(0, BU_BASE)));
    btl_sh_bombard(0, 3, 0);
    // Adds up all three kinds of troops. Only 10 combat units are there, so the loss cannot pass
    // 10 however strong the fire is.
    const int lost = 10 + 0 + 0 - (w2.tgt().combat + w2.tgt().constr + w2.tgt().maint);
    EXPECT_EQ(lost, std::min(10, a / 90));
}

TEST(AtomicBomb, BooksEveryShipAndLeavesListsClean)
{
    // The player is side 1, and the bomb falls on base 0 of the other side.
    battle_world w(1);
    base& b = gm->bs[0];
    b.combat = 50;
    b.fort = 20;
    b.airfield = 300;
    b.plant = 2;
    b.plant_cap = 80;
    b.goods[7] = 5000;
    b.fcrew[3] = 40;
    b.ac[0].type = 2;
    b.ac[0].num[0] = 9;
    battle_world::clas(0, 0, SK_WS, 4, 100);
    battle_world::clas(0, 1, SK_MC, 11, 50);
    battle_world::clas(1, 0, SK_WS, 4, 100);
    raid_world::moor(0, 0, 1, 0);
    raid_world::moor(0, 0, 2, 1);
    b.sh_num = 2;
    const int merchants = gm->mc_no[0][1] = 7;
    // This fleet is not in port but stands at the base's position, and it must go down with the
    // ships in port.
    tf& mine = ops_world::fleet(0, 3, b.x, b.y, {10, 11});
    sf_data[0][0].use = 0;
    // A fleet of side 1 on the same spot, which must come through with its ship.
    tf& theirs = ops_world::fleet(1, 4, b.x, b.y, {20});
    (void)mine;
    atomic_bom_explosion(0);
    for (int n : {1, 2, 10, 11}) EXPECT_EQ(ship_data[0][n].state(), SS_SUNK) << n;
    int booked = 0;
    // Adds the losses over ship types 0 to 13: two ships in port and two at sea make 4.
    for (int t = 0; t <= 13; ++t) booked += loss_get_ship(1, 1, t);
    EXPECT_EQ(booked, 4);
    // Only ship 2 is a merchant, so the merchant count of its class falls by one, from 7 to 6.
    EXPECT_EQ(gm->mc_no[0][1], merchants - 1);
    EXPECT_EQ(tf_data[0][3].use, 0);
    EXPECT_EQ(theirs.use, 1);
    EXPECT_EQ(theirs.sh_num, 1);
    EXPECT_NE(ship_data[1][20].state(), SS_SUNK);
    EXPECT_EQ(ship_lists_check(0), "");
    EXPECT_EQ(ship_lists_check(1), "");
    EXPECT_EQ(b.sh_num, 0);
    // An empty parking entry has type -1, so 1 is added to let one loop compare everything with 0.
    for (int v : {int(b.combat), int(b.fort), int(b.airfield), int(b.plant_cap), int(b.goods[7]), int(b.fcrew[3]),
                  int(b.ac[0].type + 1)})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(battle_narrations(), std::vector<int>{29});
    EXPECT_EQ(battle_msgs(), std::vector<std::string>{"base0に新型爆弾が投下されました！"});

    LogCapture log;
    atomic_bom_explosion(-1);
    // BS_N is the first number past the last base. Both bad numbers must be logged and otherwise
    // ignored.
    atomic_bom_explosion(BS_N);
    EXPECT_NE(log.text().find("!atomic_bom_explosion: base_no -1!\n"), std::string::npos);
    EXPECT_NE(log.text().find("!atomic_bom_explosion: base_no 204!\n"), std::string::npos);
}

TEST(AtomicBomb, AShipyardLosesTheShipsInItsDocks)
{
    battle_world w(1);
    base& b = gm->bs[0];
    b.plant = 7;
    b.plant_cap = 30;
    battle_world::clas(0, 1, SK_MC, 11, 50);
    ship& sh = battle_world::make(0, 4, SK_MC, 1);
    // State 5 is what these tests give a ship lying in a dock.
    sh.set_state(5);
    gm->doc_jap[2].bs = 0;
    // An empty berth is -1, because 0 would be a ship number.
    for (int k = 0; k < 8; ++k) gm->doc_jap[2].ship[k] = -1;
    gm->doc_jap[2].ship[3] = 4;
    gm->doc_jap[2].val[3] = 20;
    gm->mc_no[0][1] = 3;
    atomic_bom_explosion(0);
    EXPECT_EQ(gm->doc_jap[2].ship[3], -1);
    EXPECT_EQ(sh.state(), SS_SUNK);
    // A merchant lost in the dock comes off the count of its class as well, though it never
    // belonged to the base's ship list.
    EXPECT_EQ(gm->mc_no[0][1], 2);
    EXPECT_EQ(b.plant_cap, 30);   // the yard keeps its capacity
}

TEST(BaseAttack, ShipyardBerthsLoseProgress)
{
    raid_world w;
    base& b = w.tgt();
    b.plant = 7;
    b.plant_cap = 30;
    battle_world::clas(1, 1, SK_MC, 11, 50);
    battle_world::make(1, 9, SK_MC, 1).set_state(5);
    // Docks of side 1 are in doc_af, those of side 0 in doc_jap. The yard is tied to its record by
    // the base number in bs.
    ship_doc& d = gm->doc_af[4];
    d.bs = 3;
    for (int k = 0; k < 8; ++k) d.ship[k] = -1, d.val[k] = 0;
    d.ship[2] = 9;
    d.val[2] = 7;
    gm->mc_no[1][1] = 5;
    w.raiders(1, 20, 1);   // 20 points: 2 hits on random berths
    w.start();
    // Sends both hits to berth 2, the only one with a ship. Together they use up its progress of
    // 7, and the ship is lost.
    rnd_script({2, 2});
    btl_af_bomb(0, 1, 0);
    EXPECT_EQ(d.ship[2], -1);
    EXPECT_EQ(ship_data[1][9].state(), SS_SUNK);
    EXPECT_EQ(gm->mc_no[1][1], 4);
    // Bombs on a shipyard take progress from the berths, not capacity from the plant as at a
    // factory.
    EXPECT_EQ(b.plant_cap, 30);
    // without its dock record a yard offers nothing
    raid_world w2;
    w2.tgt().plant = 7;
    w2.tgt().plant_cap = 30;
    w2.raiders(1, 20, 1);
    w2.start();
    btl_af_bomb(0, 1, 0);
    EXPECT_EQ(w2.tgt().plant_cap, 30);
}

TEST(AtomicBomb, HomelandPlantLinesAreZeroed)
{
    for (int bs : {82, 129}) {
        battle_world w(1);
        base& b = gm->bs[bs];
        b = gm->bs[0];
        b.no = bs;
        b.plant = 5;
        b.plant_cap = 90;
        // Base 82 uses plant record 0 and base 129 record 1.
        acplant& p = gm->ac_pnt[bs == 82 ? 0 : 1];
        p.line_n = 2;
        p.line[0].order = 30;
        p.line[1].order = 4;
        p.line[1].prod = 2;
        atomic_bom_explosion(bs);
        EXPECT_EQ(b.plant_cap, 0);
        // With the capacity at 0 no order can stay, and the production figure of a line is cleared
        // together with its order.
        EXPECT_EQ(p.line[0].order, 0);
        EXPECT_EQ(p.line[1].order, 0);
        EXPECT_EQ(p.line[1].prod, 0);
    }
}

}  // namespace
