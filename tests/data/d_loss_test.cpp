// Sinkings, deleted aircraft, attack-order supplies and the loss of a home base, as booked in the
// war statistics; the capture of a base.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/d_loss.h"
#include "data/d_move.h"
#include "data/rnd.h"
#include "data/shiplist.h"
#include "data/shiplist_check.h"
#include "map/warstat.h"
#include "tests/support/log_capture.h"
#include "tests/support/ship_world.h"
#include "ui/msgbox.h"
#include "ui/na_msg.h"
#include "data/unit_arrays.h"

namespace {

constexpr int k_total = 1;   // loss period: the whole war
constexpr int k_us = 0, k_them = 1;

// Narrations shown, by number and caption.
std::vector<std::pair<int, std::string>>& narrations()
{
    // The list is shared by the whole test program, so loss_world empties it at the start; without
    // that, a row would see the narrations of the row before.
    static std::vector<std::pair<int, std::string>> v;
    return v;
}
// Takes the place of the message dialog so that no test waits for a key. Requests drawn by
// na_msg_cb are recorded with their number and caption, a null caption as an empty string; the
// answer is 1 in either case.
int answer_at_once(const msg_request& r)
{
    if (r.content == na_msg_cb) narrations().push_back({na_msg_state().no, na_msg_state().caption ? na_msg_state().caption : ""});
    return 1;
}

// Adds up the ship types 0 to 13 for the whole war. Next to a check of one type, it shows that
// nothing was booked under another type as well.
int ships_lost(int who)
{
    int n = 0;
    for (int t = 0; t <= 13; ++t) n += loss_get_ship(who, k_total, t);
    return n;
}

// A world with cleared loss statistics and a small set of classes that is the same for both sides.
// The tests build a new one for each row, so bookings and scripted random numbers do not carry
// over.
struct loss_world : ship_world {
    loss_world() : ship_world(0)
    {
        std::memset(&loss_data, 0, sizeof loss_data);
        std::memset(actype_data, 0, sizeof actype_data);
        narrations().clear();
        // The hook is global; the previous one is kept so that the destructor can put it back.
        prev_ = set_msg_dlg_hook(answer_at_once);
        rnd_script_clear();
        for (int s = 0; s < 2; ++s) {
            clas(s, 0, SK_WS, 4, 100, 30).full_range = 8000;   // 巡洋艦 type 4, fast
            clas(s, 1, SK_WS, 7, 40, 12).full_range = 3000;    // slow
            clas(s, 2, SK_MC, 11, 6, 10).full_range = 5000;    // transport
            clas(s, 3, SK_MC, 12, 6, 10).full_range = 5000;    // tanker
            subclas(s, 0, 4, 15);
            actype& f = actype_data[s][1];   // fighter, kind 0
            f.flags = 1;
            std::strcpy(f.name, "ftr1");
            actype& b = actype_data[s][3];   // bomber, kind 5
            // The aircraft kind sits from bit 4 upwards: 1 + 2 + (5 << 4) = 83, which reads back
            // as kind 5. The fighter's flags of 1 leave those bits zero, hence kind 0.
            b.flags = static_cast<uint16_t>(1 | (1 << 1) | (5 << 4));
            std::strcpy(b.name, "bmr3");
            b.b25 = 4;   // steel per aircraft
            b.b26 = 9;   // aluminium per aircraft
        }
    }
    ~loss_world()
    {
        set_msg_dlg_hook(prev_);
        rnd_script_clear();
        // Scout entries still hung on a base at the end are released here, so a test that hangs
        // one there has to allocate it on the heap.
        for (auto& b : bs_srch_oad)
            for (oad*& e : b) oad_free(&e);
    }
    // A task force at sea of ships of the given classes, numbered from first (merchants from 950).
    static tf& force(int side, int no, std::initializer_list<int> classes, int first = 0)
    {
        tf& t = tf_data[side][no];
        t.use = 1;
        t.port = -1;
        t.flagship = -1;
        // Warships and merchants are numbered by separate counters. Classes {0, 2, 2} with first 0
        // give warship 0 and merchants 950 and 951; with first 10 the merchants would begin at
        // 960.
        int n = first, m = SHIP_MERCHANT_0 + first;
        for (int c : classes) {
            const shipclas& k = shipclas_data[side][c];
            const int s = k.kind() == SK_MC ? m++ : n++;
            ship& sh = make(side, s, k.kind(), c);
            sh.step = k.size;
            sh.range = static_cast<int16_t>(k.full_range);
            // The holder kind and number have to agree with the list the ship is linked into,
            // because dispose_btm2 finds the force through them.
            sh.set_belong(SB_TF);
            sh.bel_val = static_cast<uint8_t>(no);
            tf_ins(no, -1, s, side);
        }
        // Count, range and speed depend on the ships in the list, so they are worked out after the
        // last one is in. The slowest and the shortest-ranged ship decide: classes 0 and 1
        // together give speed 12 and range 3000.
        t.sh_num = static_cast<int16_t>(tf_ship_num(side, no, -1));
        tf_calc_range(no, side);
        tf_calc_speed(no, side);
        return t;
    }
    // A ship in the base's list of its kind.
    static ship& at_base(int side, int bs, int n, int c)
    {
        ship& sh = make(side, n, shipclas_data[side][c].kind(), c);
        sh.step = shipclas_data[side][c].size;
        bs_ins(bs, n, side);
        // The ship count is raised by hand, as bs_ins only links the ship. Two ships put in and
        // one disposed of then leave 1.
        ++gm->bs[bs].sh_num;
        return sh;
    }
    msg_dlg_hook prev_ = nullptr;
};

// Clears the entry before filling it, so counts not given are zero. Type -1 with an empty list
// makes an unused entry.
void load_ac(ac_load& a, int type, std::initializer_list<int> counts)
{
    a = ac_load{};
    a.type = static_cast<int8_t>(type);
    int i = 0;
    for (int c : counts) a.num[i++] = static_cast<int16_t>(c);
}

TEST(Sinking, ATransportTakesItsTroopsAndTheAircraftAboardWithIt)
{
    struct row {
        int cargo_kind;
        int combat, works, maint;
    };
    // The cargo kind decides which unit loss is booked: 10 combat, 11 works, 12 maintenance, with
    // the full 30 aboard. Kind 7 is no unit, and its 30 must appear in none of the three.
    for (const row& r : {row{10, 30, 0, 0}, row{11, 0, 30, 0}, row{12, 0, 0, 30}, row{7, 0, 0, 0}}) {
        SCOPED_TRACE(r.cargo_kind);
        loss_world w;
        tf& t = loss_world::force(0, 2, {0, 2});
        ship& tr = ship_data[0][SHIP_MERCHANT_0];
        tr.set_cargo0_kind(r.cargo_kind);
        tr.cargo0 = 30;
        load_ac(tr.ac[4], 3, {2, 1, 0, 0, 0, 0, 1});
        load_ac(tr.ac[9], 1, {5});
        tf_ship_sunk(2, SHIP_MERCHANT_0, 0);
        EXPECT_EQ(tr.state(), SS_SUNK);
        EXPECT_EQ(loss_get_ship(k_us, k_total, 11), 1);
        EXPECT_EQ(ships_lost(k_us), 1);
        EXPECT_EQ(loss_get_combat_unit(k_us, k_total), r.combat);
        EXPECT_EQ(loss_get_works_unit(k_us, k_total), r.works);
        EXPECT_EQ(loss_get_maint_unit(k_us, k_total), r.maint);
        // Aircraft are added up over their seven counts: 2 + 1 + 1 = 4 of kind 5, and 5 of kind 0.
        // The same numbers are booked as lost crews at index 3, and none at index 0.
        EXPECT_EQ(loss_get_ac(k_us, k_total, 5), 4);
        EXPECT_EQ(loss_get_ac(k_us, k_total, 0), 5);
        EXPECT_EQ(loss_get_crew_bmr(k_us, k_total, 3), 4);
        EXPECT_EQ(loss_get_crew_ftr(k_us, k_total, 3), 5);
        EXPECT_EQ(loss_get_crew_ftr(k_us, k_total, 0), 0);
        EXPECT_EQ(t.sh_num, 1);
        EXPECT_EQ(ship_lists_check(0), "");
    }
}

TEST(Sinking, TheSurvivorSetsSpeedAndRangeAndTheLastShipClearsTheForce)
{
    loss_world w;
    tf& t = loss_world::force(1, 4, {0, 1});
    EXPECT_EQ(t.speed, 12);
    EXPECT_EQ(t.range, 3000);
    // The slow ship 1 goes first. Ship 0 alone then sets speed 30 and range 8000, which shows that
    // both are worked out again after a loss and not only lowered.
    tf_ship_sunk(4, 1, 1);
    EXPECT_EQ(t.use, 1);
    EXPECT_EQ(t.sh_num, 1);
    EXPECT_EQ(t.speed, 30);
    EXPECT_EQ(t.range, 8000);
    EXPECT_EQ(loss_get_ship(k_them, k_total, 7), 1);
    tf_ship_sunk(4, 0, 1);
    EXPECT_EQ(t.use, 0);
    // An empty division starts with -1. The force is given free along with its last ship, so a
    // caller must not go on using it as a force in play.
    EXPECT_EQ(t.div[0], -1);
    EXPECT_EQ(loss_get_ship(k_them, k_total, 4), 1);
    EXPECT_EQ(ship_lists_check(1), "");
}

TEST(Sinking, ASunkFlagshipIsDroppedAndNoShipIsBookedTwice)
{
    loss_world w;
    LogCapture log;
    tf& t = loss_world::force(0, 2, {0, 0});
    t.flagship = 1;
    tf_ship_sunk(2, 1, 0);
    EXPECT_EQ(t.flagship, -1);
    // The ship has already left the force, so the second call finds nothing, logs the line below
    // and books no further loss.
    tf_ship_sunk(2, 1, 0);
    EXPECT_EQ(ships_lost(k_us), 1);
    EXPECT_TRUE(log.has("!tf_ship_sunk: [ship1] not found in [TF0-2]!\n"));

    sf& f = sf_data[0][3];
    f.use = 1;
    for (int n : {20, 21}) {
        ship_world::make(0, n, SK_SUB, 0).set_belong(SB_SF);
        ship_data[0][n].bel_val = 3;
        sf_ins(3, n, 0);
    }
    // The submarine fleet follows the same rules through its own function: the flagship is dropped
    // when it sinks, and the fleet is freed with its last boat. Both boats are booked at index 13,
    // so the total becomes 1 + 2 = 3.
    f.flagship = 20;
    sf_ship_sunk(3, 20, 0);
    EXPECT_EQ(f.flagship, -1);
    EXPECT_EQ(f.sh_num, 1);
    sf_ship_sunk(3, 21, 0);
    EXPECT_EQ(f.use, 0);
    EXPECT_EQ(loss_get_ship(k_us, k_total, 13), 2);
    EXPECT_EQ(ships_lost(k_us), 3);
    EXPECT_EQ(ship_lists_check(0), "");
}

TEST(DisposeAtBase, ShipsOfTheBaseAndOfAFleetInPort)
{
    loss_world w;
    base& b = gm->bs[1];
    loss_world::at_base(0, 1, 5, 0);
    loss_world::at_base(0, 1, 951, 3);
    // The merchant counter is set by hand, since at_base does not touch it. Disposing of the
    // tanker has to take one off, while warship 5 stays at the head of its own list.
    gm->mc_no[0][1] = 3;
    dispose_btm2(1, 951, 0);
    EXPECT_EQ(gm->mc_no[0][1], 2);
    EXPECT_EQ(b.shlist[BL_MC], -1);
    EXPECT_EQ(b.shlist[BL_WS], 5);
    EXPECT_EQ(b.sh_num, 1);
    EXPECT_EQ(loss_get_ship(k_us, k_total, 12), 1);

    // A ship of a fleet lying here leaves the fleet too.
    tf& t = loss_world::force(0, 6, {0, 1}, 10);
    t.port = 1;
    // The base's ship count includes ships of fleets lying in port: ship 5 plus the two of the
    // fleet make 3. It therefore drops to 2 when ship 11 goes, though that ship was in the fleet's
    // list.
    b.sh_num = 3;
    dispose_btm2(1, 11, 0);
    EXPECT_EQ(t.sh_num, 1);
    EXPECT_EQ(t.speed, 30);
    EXPECT_EQ(b.sh_num, 2);
    dispose_btm2(1, 10, 0);
    EXPECT_EQ(t.use, 0);
    EXPECT_EQ(ships_lost(k_us), 3);
    EXPECT_EQ(ship_lists_check(0), "");
}

// Each row damages one field of a ship in the base's list. dispose_btm2 must log the mismatch and
// still mark the ship sunk and book it once, whether or not it could be unlinked.
TEST(DisposeAtBase, BadShipsAndHoldersLogAndStop)
{
    struct row {
        const char* name;
        int kind, belong, bel_val;
        bool listed;   // still in the base list afterwards
        const char* line;
    };
    const row rows[] = {
        {"odd", 5, SB_BS, 1, true, "dispose_btm2() : [odd]Ship Type is Unknoun!!\n    ship_val[7] ship_type[5] side[0]\n"},
        {"far", SK_WS, SB_TF, 30, false, "!dispose_btm2: [far] belong 0 bel_val 30!\n"},
        {"deep", SK_WS, SB_SF, 15, false, "!dispose_btm2: [deep] belong 2 bel_val 15!\n"},
        {"lost", SK_WS, SB_TF, 6, false, "!dispose_btm2: [lost] not found in [TF0-6]!\n"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        loss_world w;
        LogCapture log;
        loss_world::force(0, 6, {0}, 0).port = 1;
        // The ship is linked as a warship while its data are still good. Changing the kind or
        // holder beforehand could put it into another list and spoil the case.
        ship& sh = loss_world::at_base(0, 1, 7, 0);
        std::strcpy(sh.name, r.name);
        sh.set_kind(r.kind);
        sh.set_belong(r.belong);
        sh.bel_val = static_cast<uint8_t>(r.bel_val);
        dispose_btm2(1, 7, 0);
        EXPECT_TRUE(log.has(r.line)) << log.text();
        EXPECT_EQ(sh.state(), SS_SUNK);
        EXPECT_EQ(ships_lost(k_us), 1);
        // With the unknown kind 5 no list can be chosen, so the ship stays linked in the base. The
        // rows with a wrong holder still leave the warship list.
        EXPECT_EQ(gm->bs[1].shlist[BL_WS] == 7, r.listed);
        // Force 6 lies in the same base and holds ship 0. In the last row ship 7 claims to belong
        // to it, and the force must keep its one ship.
        EXPECT_EQ(tf_data[0][6].sh_num, 1);
        // A sunk ship may be passed again, and the loss must still stand at one.
        dispose_btm2(1, 7, 0);
        EXPECT_EQ(ships_lost(k_us), 1);
    }
}

TEST(HomeBase, LosingItRefillsRangesOnlyWithTheSupplyRuleOff)
{
    for (bool rule : {false, true}) {
        SCOPED_TRACE(rule);
        loss_world w;
        ship_world::supply(rule);
        tf& t = loss_world::force(0, 3, {0});
        t.port = 2;
        t.target_bs = 2;
        // The force was built with range 8000 and its ship is now cut to 100. A result of 100 with
        // the rule on thus means the range was worked out again from the ship; 8000 with it off
        // means the ship was refilled.
        ship_data[0][0].range = 100;
        tf_lose_home(3, 0);
        EXPECT_EQ(t.port, -1);
        // The cleared target is 255 here, whereas a missing port is -1.
        EXPECT_EQ(t.target_bs, 255);
        EXPECT_EQ(t.range, rule ? 100 : 8000);
        EXPECT_EQ(t.sh_num, 1);
    }
}

TEST(DeletedAircraft, BookedAsLossesAndRefundedUnderTheSupplyRule)
{
    for (bool rule : {false, true}) {
        SCOPED_TRACE(rule);
        loss_world w;
        LogCapture log;
        ship_world::supply(rule);
        ac_load del[ACDEL_N];
        // The array starts with unused entries, then three are given a type. Entry 5 has a type
        // but no aircraft, so it must leave no log line and no refund.
        for (ac_load& a : del) load_ac(a, -1, {});
        load_ac(del[1], 3, {2, 1, 0, 0, 0, 0, 1});
        load_ac(del[5], 1, {0});
        load_ac(del[7], 1, {6});
        acdel_addloss(0, 4, del);
        acdel_bsgoods(0, 4, del);
        // The losses stand under k_them, base 4 being American: 2 + 1 + 1 = 4 bombers and 6
        // fighters.
        EXPECT_EQ(loss_get_ac(k_them, k_total, 5), 4);
        EXPECT_EQ(loss_get_ac(k_them, k_total, 0), 6);
        EXPECT_TRUE(log.has("acdel_bsgoods: 1 bmr3  2 1 0 0 0 0 1  4\nacdel_bsgoods: 7 ftr1  6 0 0 0 0 0 0  6\n"))
            << log.text();
        EXPECT_FALSE(log.has("acdel_bsgoods: 5 "));
        // Four bombers at 4 steel and 9 aluminium give back 16 and 36. The six fighters add
        // nothing, as their material values were cleared to zero. With the rule off the stocks
        // stay at 0.
        EXPECT_EQ(gm->bs[4].goods[5], rule ? 16 : 0);
        EXPECT_EQ(gm->bs[4].goods[6], rule ? 36 : 0);
        // Numbers on either side of the valid range, 300 and -1, must be logged and left alone.
        acdel_addloss(0, 300, del);
        acdel_bsgoods(0, -1, del);
        EXPECT_TRUE(log.has("!acdel_addloss: bid 300 NULL!\n"));
        EXPECT_TRUE(log.has("!acdel_bsgoods: bid -1 NULL!\n"));
    }
}

struct order_world : loss_world {
    // Fills an attack order whose troops0 and ammo0 are the amounts it set out with and whose
    // troops and ammo are what remains: 12 and 10, 600 and 500. With from_fleet set, src is the
    // number of a task force, otherwise that of a base.
    cu& order(int side, int slot, int src, int tgt, bool from_fleet)
    {
        cu& c = cu_data[side][slot];
        c.set_use(true);
        c.set_ovf(from_fleet);
        c.set_atk_bs(src);
        c.set_tgt_bs(tgt);
        c.troops0 = 12;
        c.troops = 10;
        c.ammo0 = 600;
        c.ammo = 500;
        c.food = 100;
        return c;
    }
};

TEST(AttackOrderSupplies, FromABaseWhatWasUsedOrAllItTook)
{
    for (bool lose : {false, true}) {
        SCOPED_TRACE(lose);
        order_world w;
        w.order(0, 2, 1, 4, false);
        base& s = gm->bs[1];
        s.combat = 50;
        s.goods[7] = 5000;
        s.goods[4] = 2000;
        // cu_use_goods takes the difference, 12 - 10 = 2 troops and 600 - 500 = 100 ammunition,
        // and leaves the food. cu_lose_goods takes the starting amounts, 12 and 600, and the 100
        // food too.
        if (lose) cu_lose_goods(2, 0);
        else cu_use_goods(2, 0);
        EXPECT_EQ(s.combat, lose ? 38 : 48);
        EXPECT_EQ(s.goods[7], lose ? 4400 : 4900);
        EXPECT_EQ(s.goods[4], lose ? 1900 : 2000);
    }
}

TEST(AttackOrderSupplies, FromAForceShipByShipFromTheMerchantsCargo)
{
    order_world w;
    loss_world::force(1, 5, {0, 2, 2, 2});
    auto load = [](int n, int kind, int amount) {
        ship_data[1][n].set_cargo0_kind(kind);
        ship_data[1][n].cargo0 = amount;
    };
    // The 12 troops are spread over two ships: 950 gives its 8 and becomes empty, 952 gives the
    // other 4 and keeps 5. The 600 ammunition comes from 951, which keeps 400 and its cargo kind.
    load(950, 10, 8);
    load(951, 7, 1000);
    load(952, 10, 9);
    w.order(1, 0, 5, 1, true);
    cu_lose_goods(0, 1);
    EXPECT_EQ(ship_data[1][950].cargo0_kind(), CARGO_EMPTY);
    EXPECT_EQ(ship_data[1][950].cargo0, 0);
    EXPECT_EQ(ship_data[1][952].cargo0, 5);
    EXPECT_EQ(ship_data[1][951].cargo0, 400);
    EXPECT_EQ(ship_data[1][951].cargo0_kind(), 7);
}

// The player's landing from base 1 on the American base 4.
struct capture_world : order_world {
    base& t = gm->bs[4];
    capture_world()
    {
        order(0, 0, 1, 4, false);
        // The source base needs enough in stock to pay for the order, 12 troops, 600 ammunition
        // and 100 food.
        gm->bs[1].combat = 40;
        gm->bs[1].goods[7] = 1000;
        gm->bs[1].goods[4] = 1000;
        t.kind = BK_KEY;
        t.plant = 2;
        t.plant_cap = 8;
        t.combat = 20;
        t.constr = 5;
        t.maint = 3;
        t.airfield = 100;
        t.fort = 50;
        t.goods[7] = 1000;
        t.goods[4] = 200;
        t.goods[8] = 7;
        t.goods[9] = 7;
    }
};

TEST(Capture, SabotageOfThePlant)
{
    struct row {
        int r, cap, narration;
        const char* caption;
    };
    const row rows[] = {
        {0, 8, -1, ""},
        {1, 4, 36, "守備隊の破壊工作により工場能力が５０％低下！"},
        {2, 2, 36, "守備隊の破壊工作により工場能力が７５％低下！"},
        {3, 0, 37, "守備隊の破壊工作により工場壊滅！！"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.r);
        capture_world w;
        // bs_occupy draws in a fixed order: sabotage, ammunition, oil, gasoline. Here the first
        // number alone varies, leaving a plant of 8 at 8, 4, 2 or 0.
        rnd_script({r.r, 0, 0, 0});
        bs_occupy(0, 0);
        EXPECT_EQ(w.t.plant_cap, r.cap);
        if (r.narration < 0) {
            EXPECT_TRUE(narrations().empty());
        } else {
            ASSERT_EQ(narrations().size(), 1u);
            EXPECT_EQ(narrations()[0].first, r.narration);
            EXPECT_EQ(narrations()[0].second, r.caption);
        }
        // Nothing left over proves that the four draws took place, also when the sabotage did no
        // damage.
        EXPECT_EQ(rnd_script_left(), 0);
    }
    // A shipyard, or no plant, draws nothing.
    for (int plant : {7, 0}) {
        capture_world w;
        w.t.plant = static_cast<uint8_t>(plant);
        // The 3 would wreck a plant if it were drawn for sabotage. Without that draw it passes to
        // the ammunition, and one of the four numbers stays unused.
        rnd_script({3, 0, 0, 0});
        bs_occupy(0, 0);
        EXPECT_EQ(w.t.plant_cap, 8);
        EXPECT_EQ(rnd_script_left(), 1);
    }
}

TEST(Capture, StocksOfTheTakenBase)
{
    struct row {
        int ammo_r, oil_r, gas_r;
        int anchorage;
        int ammo, hoil, gas;
    };
    // The captors find 30 + r percent of the ammunition and add their own 500: with r = 69, 990 +
    // 500. Oil is 75 + r percent of the anchorage in whole thousands, so 65535 counts as 65000 and
    // r = 0 gives 48750. Gasoline takes the same percentage of ten times the airfield: 100 and r =
    // 5 give 800. The old 7 of oil and gasoline is replaced, not added to.
    const row rows[] = {
        {0, 0, 0, 65535, 300 + 500, 48750, 750},
        {69, 49, 49, 65535, 990 + 500, 80600, 1240},
        {10, 25, 5, 20000, 400 + 500, 20000, 800},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.anchorage);
        capture_world w;
        w.t.anchorage = static_cast<uint16_t>(r.anchorage);
        rnd_script({0, r.ammo_r, r.oil_r, r.gas_r});
        bs_occupy(0, 0);
        EXPECT_EQ(w.t.goods[7], r.ammo);
        EXPECT_EQ(w.t.goods[8], r.hoil);
        // The gasoline follows the airfield the base had before the capture.
        EXPECT_EQ(w.t.goods[9], r.gas);
        // Food is kept and the order's share is added, 200 + 100. The garrison becomes the 10
        // troops left in the order.
        EXPECT_EQ(w.t.goods[4], 300);
        EXPECT_EQ(w.t.airfield, 0);
        EXPECT_EQ(w.t.fort, 0);
        EXPECT_EQ(w.t.combat, 10);
    }
    capture_world w;
    // Both sums pass the top: 999950 + 100, and 99 percent of 999999 plus 20000. Stocks have to
    // stop at 999999.
    w.t.goods[4] = 999950;
    w.t.goods[7] = 999999;
    cu_data[0][0].ammo = 20000;
    rnd_script({0, 69, 0, 0});
    bs_occupy(0, 0);
    EXPECT_EQ(w.t.goods[4], 999999);
    EXPECT_EQ(w.t.goods[7], 999999);
}

TEST(Capture, OwnerCountersFollowARecountOfOwners)
{
    // a homeland is in no count; a change between two armies of one relation changes no count
    const struct {
        int kind, old_army, side, src;
    } rows[] = {{BK_JP_HOME, 2, 0, 1}, {BK_AF_HOME, 2, 0, 1}, {BK_KEY, 2, 0, 1}, {BK_APPEAR, 2, 0, 1},
                {BK_KEY, 0, 1, 3},     {BK_APPEAR, 0, 1, 3},  {BK_KEY, 3, 0, 1}};
    for (const auto& r : rows) {
        capture_world w;
        w.t.kind = static_cast<uint8_t>(r.kind);
        w.t.army = static_cast<uint8_t>(r.old_army);
        // The constructor's order belongs to side 0 and is wiped, so that a row for side 1 leaves
        // no second landing on the same base.
        cu_data[0][0] = cu{};
        w.order(r.side, 0, r.src, 4, false);
        gm->bs[r.src].combat = 40;
        // The counters are filled by a full count after the owner and kind are set and before the
        // capture. bs_occupy then adjusts them step by step, and a second full count has to agree.
        gm->h.friend_bs = static_cast<int16_t>(gm->count_bs(1, -1, -1));
        gm->h.friend_k2_bs = static_cast<int16_t>(gm->count_bs(1, BK_APPEAR, -1));
        gm->h.enemy_k1_bs = static_cast<int16_t>(gm->count_bs(2, BK_KEY, -1));
        rnd_script({0, 0, 0, 0});
        bs_occupy(0, r.side);
        EXPECT_EQ(gm->h.friend_bs, gm->count_bs(1, -1, -1)) << r.kind << " " << r.old_army;
        EXPECT_EQ(gm->h.friend_k2_bs, gm->count_bs(1, BK_APPEAR, -1)) << r.kind << " " << r.old_army;
        EXPECT_EQ(gm->h.enemy_k1_bs, gm->count_bs(2, BK_KEY, -1)) << r.kind << " " << r.old_army;
    }
}

TEST(Capture, OwnerCountersAndEverythingTheFormerArmyLoses)
{
    capture_world w;
    gm->h.friend_bs = 10;
    gm->h.friend_k2_bs = 3;
    gm->h.enemy_k1_bs = 4;
    loss_world::at_base(1, 4, 30, 0);
    loss_world::at_base(1, 4, 31, 1);
    loss_world::at_base(1, 4, 960, 2);
    gm->mc_no[1][1] = 1;
    load_ac(w.t.ac[2], 3, {4, 0, 1});
    w.t.fcrew[1] = 6;
    w.t.bcrew[3] = 2;
    srch_slot& slot = w.t.srch[5];
    slot.state = 1;
    slot.oad_num = 1;
    // Three scouts of type 1 with grades 2 and 1 at indexes 0 and 2. They have left the parked
    // aircraft, so the capture must book them separately.
    oad* e = static_cast<oad*>(std::calloc(1, sizeof(oad)));
    e->type = 1;
    e->grade[0] = 2;
    e->grade[2] = 1;
    e->num = 3;
    bs_srch_oad[4][5] = e;
    rnd_script({0, 0, 0, 0});
    bs_occupy(0, 0);

    EXPECT_EQ(w.t.army, 0);
    EXPECT_EQ(w.t.cu_flag, 1);
    // An American key base changes hands: friendly bases go from 10 to 11 and enemy key bases from
    // 4 to 3. The count of BK_APPEAR bases stays, as the base is of another kind.
    EXPECT_EQ(gm->h.friend_bs, 11);
    EXPECT_EQ(gm->h.friend_k2_bs, 3);
    EXPECT_EQ(gm->h.enemy_k1_bs, 3);
    // The garrison and the source base's troops.
    EXPECT_EQ(loss_get_combat_unit(k_them, k_total), 20);
    EXPECT_EQ(loss_get_works_unit(k_them, k_total), 5);
    EXPECT_EQ(loss_get_maint_unit(k_them, k_total), 3);
    EXPECT_EQ(w.t.constr, 0);
    EXPECT_EQ(w.t.maint, 0);
    // The source base pays the starting amounts: 40 - 12 = 28 troops, 1000 - 600 = 400 ammunition
    // and 1000 - 100 = 900 food.
    EXPECT_EQ(gm->bs[1].combat, 28);
    EXPECT_EQ(gm->bs[1].goods[7], 400);
    EXPECT_EQ(gm->bs[1].goods[4], 900);
    // The ships in port are lost to their own side.
    EXPECT_EQ(ships_lost(k_them), 3);
    EXPECT_EQ(ships_lost(k_us), 0);
    for (int l = 0; l < BS_SHLIST_N; ++l) EXPECT_EQ(w.t.shlist[l], -1);
    EXPECT_EQ(w.t.sh_num, 0);
    EXPECT_EQ(gm->mc_no[1][1], 0);
    EXPECT_EQ(ship_data[1][31].state(), SS_SUNK);
    // Parked aircraft, crews and scouts.
    EXPECT_EQ(loss_get_ac(k_them, k_total, 5), 5);
    EXPECT_EQ(loss_get_ac(k_them, k_total, 0), 3);
    EXPECT_EQ(loss_get_crew_ftr(k_them, k_total, 1), 6);
    EXPECT_EQ(loss_get_crew_ftr(k_them, k_total, 0), 2);
    EXPECT_EQ(loss_get_crew_ftr(k_them, k_total, 2), 1);
    EXPECT_EQ(loss_get_crew_bmr(k_them, k_total, 3), 2);
    EXPECT_EQ(w.t.ac[2].type, -1);
    EXPECT_EQ(w.t.ac[2].num[0], 0);
    EXPECT_EQ(w.t.fcrew[1], 0);
    EXPECT_EQ(w.t.bcrew[3], 0);
    EXPECT_EQ(w.t.srch[5].state, -1);
    EXPECT_EQ(bs_srch_oad[4][5], nullptr);
    EXPECT_EQ(ship_lists_check(1), "");
}

TEST(Capture, LandingsFromAForce)
{
    // The player's landing keeps no construction units; the computer's brings its own.
    for (int side : {0, 1}) {
        SCOPED_TRACE(side);
        order_world w;
        // Each side lands on a base of the other: 4 for the player, 1 for the computer.
        const int tgt = side == 0 ? 4 : 1;
        base& t = gm->bs[tgt];
        t.constr = 5;
        t.maint = 3;
        loss_world::force(side, 3, {0, 2, 2, 2});
        auto load = [&](int n, int kind, int amount) {
            ship_data[side][n].set_cargo0_kind(kind);
            ship_data[side][n].cargo0 = amount;
        };
        load(950, 10, 20);
        load(951, 11, 7);
        load(952, 12, 4);
        w.order(side, 1, 3, tgt, true);
        rnd_script({0, 0, 0, 0});
        bs_occupy(1, side);
        EXPECT_EQ(t.army, side == 0 ? 0 : aytf(1, 3));
        // The former owner's 5 and 3 are booked as lost and not taken over. The computer's base
        // then holds the 7 and 4 units unloaded from ships 951 and 952, while the player's ships
        // keep theirs aboard.
        EXPECT_EQ(t.constr, side == 0 ? 0 : 7);
        EXPECT_EQ(t.maint, side == 0 ? 0 : 4);
        // Both sides pay the 12 troops from the 20 aboard ship 950.
        EXPECT_EQ(ship_data[side][950].cargo0, 8);
        EXPECT_EQ(ship_data[side][951].cargo0, side == 0 ? 7 : 0);
        EXPECT_EQ(ship_data[side][952].cargo0_kind(), side == 0 ? 12 : CARGO_EMPTY);
        const int former = side == 0 ? k_them : k_us;
        EXPECT_EQ(loss_get_works_unit(former, k_total), 5);
        EXPECT_EQ(loss_get_maint_unit(former, k_total), 3);
        EXPECT_EQ(loss_get_combat_unit(former, k_total), 0);
    }
}

TEST(Capture, ThePlayersFleetsBasedThereLoseTheirHome)
{
    order_world w;
    tf& t = loss_world::force(0, 2, {0});
    t.port = 1;
    t.target_bs = 1;
    // This force is based at 2 and must keep its port, which shows that the fleets are picked by
    // home base.
    tf& other = loss_world::force(0, 4, {0}, 5);
    other.port = 2;
    sf& f = sf_data[0][1];
    f.use = 1;
    f.port = 1;
    ship_world::make(0, 9, SK_SUB, 0).set_belong(SB_SF);
    ship_data[0][9].bel_val = 1;
    sf_ins(1, 9, 0);
    w.order(1, 0, 4, 1, false);
    rnd_script({0, 0, 0, 0});
    bs_occupy(0, 1);
    EXPECT_EQ(gm->bs[1].army, 2);
    EXPECT_EQ(t.port, -1);
    EXPECT_EQ(t.target_bs, 255);
    EXPECT_EQ(other.port, 2);
    EXPECT_EQ(f.port, -1);
    EXPECT_EQ(f.target_bs, 255);
    // The counter was never filled in this world and starts at 0, so losing one friendly base
    // gives -1.
    EXPECT_EQ(gm->h.friend_bs, -1);
}

TEST(Capture, UnknownOrderOrSourceLogsAndChangesNothing)
{
    order_world w;
    LogCapture log;
    w.order(0, 0, 250, 4, false);
    // A copy of the whole base is compared byte by byte below, so a failed capture may not touch
    // even a field the other tests do not look at.
    const base before = gm->bs[4];
    bs_occupy(0, 0);
    bs_occupy(12, 0);
    EXPECT_TRUE(log.has("!bs_occupy: side 0 bs 250 NULL!\n"));
    EXPECT_TRUE(log.has("!bs_occupy: side 0 cu 12 NULL!\n"));
    EXPECT_EQ(std::memcmp(&before, &gm->bs[4], sizeof before), 0);
}

}  // namespace
