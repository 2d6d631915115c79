/*
 * Exercises the linked ship lists, whose links sit in j_list_data by side and ship number while
 * the owner of a list holds just its head, with -1 for none. Ships are made first, linked by
 * ship_list_add or bs_ins, and then removed, swept by list_renum or summed up into fleet figures.
 * Tests read a list back through chain and look at the links directly where both directions
 * matter. The last test covers a separate pair of plain id arrays.
 */
#include "data/shiplist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/shiplist_check.h"
#include "tests/support/log_capture.h"
#include "tests/support/ship_world.h"

namespace {

// Follows next only, so wrong prev links need their own checks. The size limit ends the walk on a
// looped chain, which would otherwise never reach -1.
std::vector<int> chain(int side, int16_t head)
{
    std::vector<int> v;
    for (int s = head; s != -1 && v.size() < SHIP_N; s = j_list_data[side][s].next) v.push_back(s);
    return v;
}

// Sets up the classes that decide list order. The fifth argument of clas is the order value, so
// warship classes 1, 2 and 3 carry 9, 5 and 2; submarine class 1 carries 7.
class ShipList : public ::testing::Test {
protected:
    ship_world w;
    void SetUp() override
    {
        ship_world::clas(0, 1, SK_WS, 4, 9, 30);
        ship_world::clas(0, 2, SK_WS, 6, 5, 33);
        ship_world::clas(0, 3, SK_WS, 9, 2, 35);
        ship_world::clas(0, 4, SK_CV, 1, 9, 28);
        ship_world::subclas(0, 1, 7);
    }
};

// Order values 5, 9, 9, 2 in every insertion order: the 9s first (lower number first), then 5, 2.
TEST_F(ShipList, InsertionOrderIsIndependentOfArrival)
{
    std::vector<int> ships = {10, 11, 12, 13};
    const int clas_of[] = {2, 1, 1, 3};  // ship 10 value 5, 11 and 12 value 9, 13 value 2
    // next_permutation stops after the last sorted order, so starting from the smallest one is
    // what makes the loop cover all 24 arrivals.
    std::sort(ships.begin(), ships.end());
    do {
        int16_t head = -1;
        // Ships are made anew in each round, because links left from the round before would make
        // ship_list_add refuse them.
        for (int i = 0; i < 4; ++i) ship_world::make(0, 10 + i, SK_WS, clas_of[i]);
        for (int n : ships) ship_list_add(&head, n, 0);
        EXPECT_EQ(chain(0, head), (std::vector<int>{11, 12, 10, 13}));
        EXPECT_EQ(j_list_data[0][11].prev, -1);
        EXPECT_EQ(j_list_data[0][13].next, -1);
        EXPECT_EQ(j_list_data[0][10].prev, 12);
        EXPECT_EQ(ship_list_num(head, 0), 4);
    } while (std::next_permutation(ships.begin(), ships.end()));
}

TEST_F(ShipList, SubmarinesTakeTheirOrderFromTheSubmarineClass)
{
    // Warship class 1 and submarine class 1 share the number; the submarine's value is 7.
    ship_world::make(0, 5, SK_SUB, 1);
    ship_world::make(0, 6, SK_WS, 2);  // value 5
    ship_world::make(0, 7, SK_WS, 1);  // value 9
    int16_t head = -1;
    // If ship 5 were looked up among the warship classes it would get 9, tie with ship 7 and come
    // first by its lower number, giving 5, 7, 6.
    for (int n : {6, 5, 7}) ship_list_add(&head, n, 0);
    EXPECT_EQ(chain(0, head), (std::vector<int>{7, 5, 6}));
}

TEST_F(ShipList, LinkedShipIsRefused)
{
    LogCapture log;
    for (int n : {1, 2, 3}) ship_world::make(0, n, SK_WS, 2);
    int16_t a = -1, b = -1;
    ship_list_add(&a, 1, 0);
    ship_list_add(&a, 2, 0);
    // The refusal must leave both lists as they were: b stays empty and ship 2 keeps its place
    // behind ship 1.
    ship_list_add(&b, 2, 0);  // still in list a
    EXPECT_EQ(b, -1);
    EXPECT_TRUE(log.has("!SLA: ship2 is linked!\n front 1, next -1\n"));
    // A lone head has no links but is in the list all the same.
    ship_list_add(&b, 3, 0);
    ship_list_add(&b, 3, 0);
    EXPECT_EQ(chain(0, b), std::vector<int>{3});
    EXPECT_EQ(chain(0, a), (std::vector<int>{1, 2}));
    // A null head pointer is logged and nothing is linked.
    ship_list_add(nullptr, 3, 0);
    EXPECT_TRUE(log.has("!SLA: Head Data Self Is NULL!!\n"));
}

TEST_F(ShipList, DeleteHeadMiddleAndTail)
{
    int16_t head = -1;
    for (int n : {1, 2, 3, 4}) {
        ship_world::make(0, n, SK_WS, 2);
        ship_list_add(&head, n, 0);
    }
    // The order of deletions covers a middle ship, the head, the tail and finally the sole ship,
    // after which the head must read -1.
    ship_list_del(&head, 2, 0);
    EXPECT_EQ(chain(0, head), (std::vector<int>{1, 3, 4}));
    ship_list_del(&head, 1, 0);
    EXPECT_EQ(chain(0, head), (std::vector<int>{3, 4}));
    EXPECT_EQ(j_list_data[0][3].prev, -1);
    ship_list_del(&head, 4, 0);
    EXPECT_EQ(chain(0, head), std::vector<int>{3});
    ship_list_del(&head, 3, 0);
    EXPECT_EQ(head, -1);
    for (int n : {1, 2, 3, 4}) {
        // Removal has to clear both links, since ship_list_add takes a leftover link as a sign
        // that the ship is still in a list.
        EXPECT_EQ(j_list_data[0][n].prev, -1);
        EXPECT_EQ(j_list_data[0][n].next, -1);
    }
}

TEST_F(ShipList, SweepUnlinksSunkShips)
{
    int16_t head = -1;
    for (int n : {0, 1, 2, 3, 4}) {
        ship_world::make(0, n, SK_WS, 2);
        ship_list_add(&head, n, 0);
    }
    // The sunk ships are the head, one in the middle and the tail, so the sweep has to move the
    // head as well as join neighbours. Heavy damage alone does not remove ship 3.
    for (int n : {0, 2, 4}) ship_data[0][n].set_state(SS_SUNK);
    ship_data[0][3].set_state(SS_HEAVY);
    list_renum(0, &head);
    EXPECT_EQ(chain(0, head), (std::vector<int>{1, 3}));
    for (int n : {1, 3}) ship_data[0][n].set_state(SS_SUNK);
    list_renum(0, &head);
    EXPECT_EQ(head, -1);
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(j_list_data[0][n].prev, -1) << n;
        EXPECT_EQ(j_list_data[0][n].next, -1) << n;
    }
    LogCapture log;
    list_renum(0, nullptr);
    EXPECT_NE(log.text().find(") : list_renum() :Head pointer is NULL!!\n"), std::string::npos);
}

TEST_F(ShipList, LoopedChainDoesNotHang)
{
    int16_t head = -1;
    for (int n : {1, 2}) {
        ship_world::make(0, n, SK_WS, 2);
        ship_list_add(&head, n, 0);
    }
    j_list_data[0][2].next = 1;  // damaged: 1 -> 2 -> 1 ...
    // The count stops at SHIP_N, so a result of that size can mean a loop and not a full list. The
    // sweep must return too, and the checker must report the damage.
    EXPECT_EQ(ship_list_num(head, 0), SHIP_N);
    list_renum(0, &head);
    EXPECT_NE(ship_lists_check(0).size(), 0u);
}

TEST_F(ShipList, BaseTakesShipsIntoTheListOfTheirKind)
{
    struct {
        // The last column is the index in shlist: carriers 0, warships and auxiliaries 1,
        // merchants 2, submarines 3. bs_ins stores the same index in fldv.
        int n, kind, clas, list;
    } const cases[] = {{1, SK_CV, 4, 0}, {2, SK_WS, 1, 1}, {3, SK_AUX, 3, 1}, {4, SK_MC, 3, 2}, {5, SK_SUB, 1, 3}};
    for (const auto& c : cases) {
        ship& sh = ship_world::make(0, c.n, c.kind, c.clas);
        // A different owner and a set build mark are given beforehand, so that the checks below
        // prove bs_ins overwrites them.
        sh.set_belong(SB_TF);
        sh.set_build_mark(1);
        bs_ins(1, c.n, 0);
        // Looking at the end of the chain works because ship 3, with order value 2, sorts behind
        // ship 2 with 9 in their shared list.
        EXPECT_EQ(chain(0, gm->bs[1].shlist[c.list]).back(), c.n);
        EXPECT_EQ(sh.belong(), SB_BS);
        EXPECT_EQ(sh.bel_val, 1);
        EXPECT_EQ(sh.fldv, c.list);
        EXPECT_EQ(sh.build_mark(), 0);
        EXPECT_EQ(sh.loc_code(), 3);
    }
    EXPECT_EQ(ship_lists_check(0), "");
}

TEST_F(ShipList, BaseSweepsItsListBeforeInsertion)
{
    ship_world::make(0, 1, SK_WS, 1);
    ship_world::make(0, 2, SK_WS, 1);
    bs_ins(0, 1, 0);
    ship_data[0][1].set_state(SS_SUNK);
    // No explicit sweep is made here; inserting ship 2 is what drops the sunk ship 1.
    bs_ins(0, 2, 0);
    EXPECT_EQ(chain(0, gm->bs[0].shlist[1]), std::vector<int>{2});
}

TEST_F(ShipList, BaseRefusals)
{
    LogCapture log;
    ship& sub = ship_world::make(0, 1, SK_SUB, 1);
    sub.set_belong(SB_SF);
    // On refusal neither the base's list nor the ship's owner may change, or the ship would be
    // lost to its submarine fleet.
    bs_ins(3, 1, 0);  // an American base
    EXPECT_EQ(gm->bs[3].shlist[3], -1);
    EXPECT_EQ(sub.belong(), SB_SF);
    EXPECT_TRUE(log.has("bs_ins: 陣営の違う根拠地に艦船編入 (3<-0:1)  base3 <- ship1\n"));
    bs_ins(250, 1, 0);
    EXPECT_TRUE(log.has("!bs_ins: bs_val 250 NULL!\n"));

    ship_world::clas(1, 1, SK_WS, 4, 9);
    // Kind 6 belongs to no list, so even with side and base matching the ship is linked nowhere
    // and its owner stays 0.
    ship& odd = ship_world::make(1, 7, 6, 1);
    bs_ins(3, 7, 1);
    for (size_t ix = 0; ix < sizeof gm->bs[3].shlist / sizeof gm->bs[3].shlist[0]; ++ix) EXPECT_EQ(gm->bs[3].shlist[ix], -1);
    EXPECT_TRUE(log.has(") : [base=base3][ship_val=7]Ship Type is Unknown(type[6])"));
    EXPECT_EQ(odd.belong(), 0);
}

TEST_F(ShipList, FleetFiguresSpeedRangeAndAircraft)
{
    tf& t = tf_data[0][2];
    t.use = 1;
    ship_world::clas(0, 4, SK_CV, 1, 9, 28).ac_cap = 30;
    ship& a = ship_world::make(0, 1, SK_WS, 1);  // class speed 30
    ship& b = ship_world::make(0, 2, SK_CV, 4);  // 28
    ship& c = ship_world::make(0, 3, SK_WS, 2);  // 33
    a.range = 500;
    // Read as signed, -1 would win the minimum; as 65535 it loses to 500 and 700.
    b.range = -1;  // 65535 read unsigned: never the smallest
    c.range = 700;
    // Aircraft are summed over the slots of a ship and over the seven counts in a slot: 10 + 2 in
    // slot 0 and 4 + 1 in slot 5 make 17.
    b.ac[0] = {3, {10, 0, 0, 2, 0, 0, 0}};
    b.ac[5] = {7, {4, 0, 0, 0, 0, 0, 1}};
    a.ac[0] = {3, {99, 0, 0, 0, 0, 0, 0}};  // no capacity: not counted
    ship_list_add(&t.div[0], 1, 0);
    ship_list_add(&t.div[2], 2, 0);
    ship_list_add(&t.div[0], 3, 0);
    tf_calc_speed(2, 0);
    tf_calc_range(2, 0);
    EXPECT_EQ(t.speed, 28);
    EXPECT_EQ(t.range, 500);
    // Heavy damage pulls ship 1 below its class speed of 30, and the fleet moves at the pace of
    // its slowest ship.
    a.set_state(SS_HEAVY);
    tf_calc_speed(2, 0);
    EXPECT_EQ(t.speed, 8);
    int sum = -1, count = -1;
    EXPECT_EQ(tf_get_ac_num(0, 2, &sum, &count), 1);
    EXPECT_EQ(sum, 17);
    EXPECT_EQ(count, 1);
    // Both outputs are optional; null pointers leave the return value unchanged.
    EXPECT_EQ(tf_get_ac_num(0, 2, nullptr, nullptr), 1);
    EXPECT_EQ(tf_set_ac_num(0, 2), 1);
    EXPECT_EQ(t.ac_num, 17);
    // A kind of -1 counts ships of any kind. tf_find_div below gives the division index, or -1 for
    // a ship outside the fleet.
    EXPECT_EQ(tf_ship_num(0, 2, -1), 3);
    EXPECT_EQ(tf_ship_num(0, 2, SK_WS), 2);
    EXPECT_EQ(tf_ship_num(0, 2, SK_MC), 0);
    EXPECT_EQ(tf_find_div(0, 2, 2), 2);
    EXPECT_EQ(tf_find_div(0, 2, 3), 0);
    EXPECT_EQ(tf_find_div(0, 2, 9), -1);

    for (int n : {1, 2, 3}) ship_data[0][n].set_state(SS_SUNK);
    // Sunk ships stay linked until swept, so the divisions are emptied before the figures are
    // taken again. An empty fleet must yield 0, not the starting value of a minimum search.
    for (size_t ix = 0; ix < sizeof t.div / sizeof t.div[0]; ++ix) list_renum(0, &t.div[ix]);
    tf_calc_speed(2, 0);
    tf_calc_range(2, 0);
    tf_set_ac_num(0, 2);
    EXPECT_EQ(t.speed, 0);
    EXPECT_EQ(t.range, 0);
    EXPECT_EQ(t.ac_num, 0);
}

TEST_F(ShipList, SubmarineFleetFigures)
{
    sf& f = sf_data[0][1];
    f.use = 1;
    ship_world::subclas(0, 2, 8, 12).flags |= 1u << 13;  // carries one aircraft
    ship& a = ship_world::make(0, 10, SK_SUB, 1);  // speed 15
    ship& b = ship_world::make(0, 11, SK_SUB, 2);  // speed 12
    a.range = 900;
    b.range = 800;
    b.ac[0] = {5, {1, 0, 0, 0, 0, 0, 0}};
    ship_list_add(&f.head, 10, 0);
    ship_list_add(&f.head, 11, 0);
    sf_calc_speed(1, 0);
    sf_calc_range(1, 0);
    // Speed and range are separate minima; here ship 11 supplies both, 12 against 15 and 800
    // against 900.
    EXPECT_EQ(f.speed, 12);
    EXPECT_EQ(f.range, 800);
    EXPECT_EQ(sf_set_ac_num(0, 1), 1);
    EXPECT_EQ(f.ac_num, 1);
}

TEST_F(ShipList, FreeSlotsAreNeverCounted)
{
    tf& t = tf_data[0][0];
    t.use = 1;
    ship_world::make(0, 1, SK_WS, 1);
    ship_world::make(0, 2, SK_WS, 1);
    ship_list_add(&t.div[0], 1, 0);
    ship_list_add(&t.div[0], 2, 0);
    // The ship stays linked but its slot is marked free. Neither the count over any kind nor a
    // request for SK_FREE itself may include it.
    ship_data[0][2].set_kind(SK_FREE);
    EXPECT_EQ(tf_ship_num(0, 0, -1), 1);
    EXPECT_EQ(tf_ship_num(0, 0, SK_FREE), 0);
}

TEST(ShipIdList, FillsTheFirstEmptySlotAndKeepsAFullList)
{
    // These arrays are global and no fixture resets them, so the test clears them before and after
    // its work.
    ship_idlist_clear();
    ship_idlist_add(5, 0, 1);
    ship_idlist_add(6, 0, 0);
    // A second argument of 1 selects the per-side arrays, indexed by the third. With 0, as for
    // ship 6, the id goes to the common array whatever the third says.
    ship_idlist_add(7, 1, 1);
    EXPECT_EQ(ship_idlist[0], 5);
    EXPECT_EQ(ship_idlist[1], 6);
    EXPECT_EQ(ship_idlist[2], -1);
    EXPECT_EQ(ship_idlist_sd[1][0], 7);
    EXPECT_EQ(ship_idlist_sd[0][0], -1);
    // The added ids may repeat. Once no slot is -1, a further id is dropped and overwrites
    // nothing.
    for (int i = 0; i < SHIP_N; ++i) ship_idlist_add(100, 1, 0);
    ship_idlist_add(200, 1, 0);
    EXPECT_EQ(std::count(std::begin(ship_idlist_sd[0]), std::end(ship_idlist_sd[0]), 200), 0);
    ship_idlist_clear();
}

}  // namespace
