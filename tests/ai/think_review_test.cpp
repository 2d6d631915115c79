/*
 * Checks how the computer reviews its task forces each phase: keep an order, turn home, chase a
 * fleet, or shrink and finally scuttle a force with nowhere to go. The stored order of a slot, an
 * action with two values, drives it all: a test sets it, calls the review and reads back the
 * order, the route and the target base. The Allied review passes over its fleets twice, so a
 * result may be two steps from the start, while Japan's makes one. Ship ranges, anchorage and land
 * boxes decide which ports count, and tf_calc_range must follow any change to a ship's range.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ai/think_review.h"
#include "ai/think_route.h"
#include "tests/ai/ai_world.h"
#include "tests/support/log_capture.h"

namespace {

// The US navy's world: its port 100 (on the return list), a Japanese target 69, Japanese base 70
// and the reviewed task force 1 at sea 1000 east of the port with destroyers (range 8000).
struct review_world : ai_world {
    review_world() : ai_world(0)
    {
        place(100, 2, 20000, 3000);
        place(69, 0, 15000, 7000);
        place(70, 0, 16000, 7000);
        fleet(1, 1, 21000, 3000, {10, 11, 12, 13}, C_DD);
        // The fleet keeps a range worked out from its ships, so this must come after they are
        // added.
        tf_calc_range(1, 1);
    }
    // Reads the global array and not the object, so the setup functions in the table can use it
    // without access to the world.
    static tf& t() { return tf_data[1][1]; }
    // Carriers and warships in the US navy's slots.
    static void striking_power(int cv, int ws)
    {
        std::vector<int> ships;
        // The empty list only claims slot 2 and gives it a position far from the reviewed fleet;
        // the ships are put in one by one below.
        ops_world::fleet(1, 2, 30000, 11000, {}, C_CV);
        for (int i = 0; i < cv; ++i) ships.push_back(100 + i);
        for (int n : ships) {
            ship& sh = make(1, n, SK_CV, C_CV);
            sh.step = 200;
            sh.range = 16000;
            tf_ins(2, -1, n, 1);
        }
        for (int i = 0; i < ws; ++i) {
            // Battleships are numbered from 200 and carriers from 100, so the two cannot collide
            // as long as there are at most 100 carriers.
            ship& sh = make(1, 200 + i, SK_WS, C_BB);
            sh.step = 300;
            sh.range = 16000;
            tf_ins(2, -1, 200 + i, 1);
        }
    }
};

struct order {
    int action, v1, v2;
};
bool operator==(const order& a, const order& b) { return a.action == b.action && a.v1 == b.v1 && a.v2 == b.v2; }
// Lets a failed comparison print the order with its action by name.
std::ostream& operator<<(std::ostream& o, const order& a)
{
    return o << think_action_name(a.action) << "(" << a.v1 << "," << a.v2 << ")";
}
// Orders are stored by slot without a side. The casts to int match the fields of order, as the
// getters return unsigned values.
order tf_order(int slot)
{
    return {static_cast<int>(GetTfThinkFlagAction(slot)), static_cast<int>(GetTfThinkFlagVal1(slot)),
            static_cast<int>(GetTfThinkFlagVal2(slot))};
}

}  // namespace

// One review of the US navy per row: the fleet's order before, the world around it, and the
// order, first waypoint and base byte after.
TEST(ShipReview, OrdersOfOneReview)
{
    struct Case {
        const char* name;
        order before;
        // Runs after the stored order has been set, so it may change the world and the orders of
        // other slots.
        std::function<void()> setup;
        order after;
        // {-1, -1} means that the route stays empty, and {0, 0} that a sea route is expected, of
        // which only the last point is checked. Anything else is the exact first waypoint. A base
        // byte of 255 means that no target base was written.
        route_pt wp1;
        int base_byte;
    } cases[] = {
        {"a strike short of carriers turns home by the offshore route", {TA_AIRATK, 69, 0}, [] {},
         {TA_RETBS, 100, 0}, {0, 0}, 100},
        {"a strike in full strength keeps on", {TA_AIRATK, 69, 0},
         [] {
             // Four carriers and four battleships are enough for the strike to go on, provided
             // force 8 is out and not on its way home.
             review_world::striking_power(4, 4);
             ops_world::fleet(1, 8, 25000, 4000, {300}, ai_world::C_DD);
         },
         {TA_AIRATK, 69, 0}, {-1, -1}, 255},
        {"a strike whose force 8 goes home is recalled", {TA_AIRATK, 69, 0},
         [] {
             review_world::striking_power(4, 4);
             ops_world::fleet(1, 8, 25000, 4000, {300}, ai_world::C_DD);
             SetTfThinkFlag(8, TA_RETBS, 100, 0);
         },
         {TA_RETBS, 100, 0}, {0, 0}, 100},
        {"the second strike order needs no force 8", {TA_AIRATK_2, 69, 0}, [] { review_world::striking_power(4, 4); },
         {TA_AIRATK_2, 69, 0}, {-1, -1}, 255},
        {"a strike on a friendly base turns home", {TA_AIRATK_2, 100, 0}, [] { review_world::striking_power(4, 4); },
         {TA_RETBS, 100, 0}, {0, 0}, 100},
        {"a landing with troops and ammunition keeps on", {TA_OVLOAD, 69, 0},
         [] {
             ship& a = ship_data[1][10];
             // 20 is just enough troops; the next landing row has 19 and turns back. For
             // ammunition a single unit will do.
             a.set_cargo0_kind(10), a.cargo0 = 20;
             ship& b = ship_data[1][11];
             b.set_cargo0_kind(7), b.cargo0 = 1;
             gm->bs[69].anchorage = 100;
         },
         {TA_OVLOAD, 69, 0}, {-1, -1}, 255},
        {"a landing short of troops turns home", {TA_OVLOAD_2, 69, 0},
         [] {
             ship& a = ship_data[1][10];
             a.set_cargo0_kind(10), a.cargo0 = 19;
             ship& b = ship_data[1][11];
             b.set_cargo0_kind(7), b.cargo0 = 1;
         },
         {TA_RETBS, 100, 0}, {0, 0}, 100},
        {"the third landing order needs no cargo", {TA_OVLOAD_3, 69, 0}, [] {}, {TA_OVLOAD_3, 69, 0}, {-1, -1}, 255},
        {"no landing where there is no anchorage", {TA_OVLOAD_3, 69, 0}, [] { gm->bs[69].anchorage = 0; },
         {TA_RETBS, 100, 0}, {0, 0}, 100},
        {"a follower whose base byte is 204 is left alone", {TA_FLYNG, 8, 204}, [] {}, {TA_FLYNG, 8, 204}, {-1, -1}, 255},
        {"a follower without its quarry's slot is left alone", {TA_FLYNG, 30, 100}, [] {}, {TA_FLYNG, 30, 100}, {-1, -1}, 255},
        {"a follower keeps on its quarry", {TA_FLYNG, 8, 100},
         [] {
             ops_world::fleet(0, 8, 22000, 3500, {0}, ai_world::C_DD);
             // The follower must steer for the quarry's present position, 22000, 3500, and not for
             // the point the quarry is heading to.
             tf_data[0][8].route[0] = {23000, 3600};
         },
         {TA_FLYNG, 8, 100}, {22000, 3500}, 255},
        {"a follower with land in between turns home", {TA_FLYNG, 8, 100},
         [] {
             ops_world::fleet(0, 8, 22000, 3500, {0}, ai_world::C_DD);
             // The straight course from 21000, 3000 to 22000, 3500 passes x 21400 at y 3200,
             // inside this box.
             least_land_box(21400, 3100, 21500, 3300);
         },
         {TA_RETBS, 100, 0}, {20000, 3000}, 100},
        {"a follower that lost its quarry goes to its base", {TA_FLYNG, 8, 100},
         [] { ops_world::fleet(0, 8, 24000, 3000, {0}, ai_world::C_DD); }, {TA_RETBS, 100, 0}, {20000, 3000}, 100},
        {"a quarry beyond 2500 of the base is let go, and found again by the second pass's hunt",
         {TA_FLYNG_2, 8, 100}, [] { ops_world::fleet(0, 8, 22600, 3000, {0}, ai_world::C_DD); }, {TA_FLYNG_2, 8, 100},
         {22600, 3000}, 255},
        {"a quarry in port is let go", {TA_FLYNG_2, 8, 100},
         [] { ops_world::fleet(0, 8, 21500, 3000, {0}, ai_world::C_DD).port = 70; }, {TA_WPACK, 100, 0},
         {20000, 3000}, 255},
        {"a hunter finds a force within 2000", {TA_WPACK, 100, 0},
         [] { ops_world::fleet(0, 9, 22400, 3000, {0}, ai_world::C_DD); }, {TA_FLYNG_2, 9, 100}, {22400, 3000}, 255},
        {"a hunter low on range turns home", {TA_WPACK, 100, 0},
         [] {
             // One below the 2000 a hunter searches. The fleet's range has to be worked out again,
             // or the review would still see the old one.
             for (int n : {10, 11, 12, 13}) ship_data[1][n].range = 1999;
             tf_calc_range(1, 1);
         },
         {TA_RETBS, 100, 0}, {20000, 3000}, 100},
        {"a lost home base, and no other port at the second pass", {TA_RETBS, 100, 0}, [] { gm->bs[100].army = 0; },
         {TA_DISPOSE, 0, 0}, {-1, -1}, 255},
        {"a stored base of 204 or more is a lost base; the second pass finds a port", {TA_RETBS, 250, 0}, [] {},
         {TA_RETBS, 100, 0}, {20000, 3000}, 100},
        {"on the way home nothing changes", {TA_RETBS, 100, 0}, [] {}, {TA_RETBS, 100, 0}, {-1, -1}, 255},
        {"in a port with no room left over it stays", {TA_RETBS, 100, 0},
         [] {
             review_world::t().x = 20000;
             gm->bs[100].anchorage = 160;   // four destroyers of 20, counted once in port and once more
             review_world::t().port = 100;
         },
         {TA_RETBS, 100, 0}, {-1, -1}, 255},
        {"an escape finds a port", {TA_ESCAPE, 5, 0}, [] {}, {TA_RETBS, 100, 0}, {20000, 3000}, 100},
        {"an escape finds only a full port; the second pass scuttles division 2", {TA_ESCAPE, 3, 0},
         [] { gm->bs[100].anchorage = 80; }, {TA_ESCAPE, 2, 0}, {-1, -1}, 255},
        {"an escape finds no port", {TA_ESCAPE, 5, 0}, [] { gm->bs[100].anchorage = 0; }, {TA_DISPOSE, 0, 0}, {-1, -1}, 255},
        {"an escape past land finds no port", {TA_ESCAPE, 5, 0}, [] { least_land_box(20400, 2000, 20500, 4000); },
         {TA_DISPOSE, 0, 0}, {-1, -1}, 255},
        {"an active fleet without an order looks for a port", {TA_NONE, 0, 0}, [] {}, {TA_RETBS, 100, 0},
         {20000, 3000}, 100},
    };
    for (const Case& c : cases) {
        review_world w;
        SetTfThinkFlag(1, c.before.action, c.before.v1, c.before.v2);
        c.setup();
        // Set to 255 after the setup, so a 255 at the end proves that the review wrote no target
        // base.
        tf_data[1][1].target_bs = 255;
        // For the quarry at 22600: it is 2600 from port 100, over the limit of 2500, so the first
        // pass drops it. It is only 1600 from the fleet at 21000, so the second pass, hunting
        // within 2000, takes it up again and the order ends as it began.
        think_ship_review(2, 0);
        // The review passes twice (side 0, then side 1); rows whose second pass takes a further
        // step say so.
        EXPECT_EQ(tf_order(1), c.after) << c.name;
        if (c.wp1.x == 0 && c.wp1.y == 0) {
            // A sea route home: it ends on the port.
            const int n = route_len(review_world::t().route);
            // Stops the test on an empty route, where n - 1 would index in front of the array.
            ASSERT_GT(n, 0) << c.name;
            EXPECT_EQ(review_world::t().route[n - 1].x, 20000) << c.name;
        } else {
            EXPECT_EQ(review_world::t().route[0].x, c.wp1.x) << c.name;
            EXPECT_EQ(review_world::t().route[0].y, c.wp1.y) << c.name;
        }
        EXPECT_EQ(review_world::t().target_bs, c.base_byte) << c.name;
        // The fixture does not clear land boxes, so without this one row's land would block the
        // routes of the next.
        land_boxes_clear();
    }
}

// Japan reviews once a phase: a fleet that never finds a port loses divisions 3, 4, 2, 1 and 0
// on alternate reviews and is then disposed of.
TEST(ShipReview, AFleetWithOnlyFullPortsScuttlesDivisionByDivision)
{
    ai_world w(1);
    // Room for 10, while a single destroyer takes 20, so the port stays too small however far the
    // fleet shrinks.
    w.place(78, 0, 12000, 3000, 10);   // a port of Japan's, too small
    std::vector<int> ships;
    tf& t = w.fleet(0, 2, 12500, 3000, {}, ai_world::C_DD);
    for (int d = 0; d < TF_DIV_N; ++d) {
        // One ship to a division, numbered 20 plus the division, so a sunk ship tells which
        // division was lost.
        ship& sh = w.make(0, 20 + d, SK_WS, ai_world::C_DD);
        sh.step = 20;
        sh.range = 8000;
        tf_ins(2, d, 20 + d, 0);
    }
    tf_calc_range(2, 0);
    SetTfThinkFlag(2, TA_ESCAPE, 5, 0);
    const int lost_order[] = {3, 4, 2, 1, 0};
    std::vector<order> seen;
    for (int review = 0; review < 11; ++review) {
        think_ship_review(0, 0);
        seen.push_back(tf_order(2));
        if (GetTfThinkFlagAction(2) == TA_ESCAPE) {
            const int n = static_cast<int>(GetTfThinkFlagVal1(2));
            // ESCAPE n means that n divisions are left. ESCAPE 4 gives index 0, division 3 and so
            // ship 23; ESCAPE 3 gives division 4 and ship 24.
            const int lost = lost_order[4 - n];
            EXPECT_EQ(ship_data[0][20 + lost].state(), SS_SUNK) << "division " << lost;
        }
    }
    const std::vector<order> want = {
        {TA_REDUCE, 5, 0}, {TA_ESCAPE, 4, 0}, {TA_REDUCE, 4, 0}, {TA_ESCAPE, 3, 0}, {TA_REDUCE, 3, 0},
        {TA_ESCAPE, 2, 0}, {TA_REDUCE, 2, 0}, {TA_ESCAPE, 1, 0}, {TA_REDUCE, 1, 0}, {TA_ESCAPE, 0, 0},
        {TA_DISPOSE, 0, 0},
    };
    // The last division went with ESCAPE 0: the fleet is empty and its slot freed.
    ASSERT_EQ(seen.size(), want.size());
    // The last two rows are left out, because the fleet is already gone once division 0 has been
    // scuttled. The slot and its final order are checked below instead.
    for (size_t i = 0; i < want.size() - 2; ++i) EXPECT_EQ(seen[i], want[i]) << i;
    EXPECT_EQ(t.use, 0);
    EXPECT_EQ(GetTfThinkFlagAction(2), TA_DISPOSE);
}

TEST(ShipReview, DisposalAndUnknownOrdersScuttleTheFleet)
{
    struct Case {
        order before;
        // Text the log must contain; null where no line is checked.
        const char* log;
    } cases[] = {
        {{TA_DISPOSE, 0, 0}, nullptr},
        {{TA_WARP_ATK, 1, 0}, "!think_ship("},
        {{TA_FLYNG_3, 1, 0}, "艦隊任務異常(10)\n"},
        {{15, 0, 0}, "艦隊任務異常(15)\n"},
        {{200, 0, 0}, "艦隊任務異常(200)\n"},
        {{TA_REDUCE, 0, 0}, nullptr},
    };
    for (const Case& c : cases) {
        review_world w;
        LogCapture log;
        SetTfThinkFlag(1, c.before.action, c.before.v1, c.before.v2);
        think_ship_review(2, 0);
        EXPECT_EQ(tf_order(1), (order{TA_DISPOSE, 0, 0})) << c.before;
        // REDUCE 0 also ends in a disposal order, but only the order is checked for that row, not
        // the loss of the ships.
        if (c.before.action != TA_REDUCE) {
            EXPECT_EQ(review_world::t().use, 0) << c.before;
            for (int n : {10, 11, 12, 13}) EXPECT_EQ(ship_data[1][n].state(), SS_SUNK) << c.before;
        }
        if (c.log) {
            EXPECT_TRUE(log.has(c.log)) << c.before;
        }
    }
}

TEST(ShipReview, AReduceAboveFiveIsTakenAsFive)
{
    review_world w;
    LogCapture log;
    w.place(100, 2, 20000, 3000, 0);   // no port: the fleet stays on its way down
    // Breaks up the fixture's fleet first, so that slot 1 can be filled again with one ship to a
    // division.
    tf_disband(1, 1, -1);
    tf& t = w.fleet(1, 1, 21000, 3000, {}, ai_world::C_DD);
    for (int d = 0; d < TF_DIV_N; ++d) {
        ship& sh = w.make(1, 20 + d, SK_WS, ai_world::C_DD);
        sh.step = 20;
        sh.range = 8000;
        tf_ins(1, d, 20 + d, 1);
    }
    SetTfThinkFlag(1, TA_REDUCE, 9, 0);
    think_ship_review(2, 0);
    EXPECT_TRUE(log.has("REDUCE(9)"));
    EXPECT_EQ(ship_data[1][23].state(), SS_SUNK) << "division 3 first";
    // Only one division goes in the two passes: the first turns REDUCE into ESCAPE and scuttles
    // division 3, the second merely looks for a port. The fleet therefore still exists afterwards.
    EXPECT_EQ(ship_data[1][24].state(), SS_NORMAL);
    EXPECT_EQ(t.use, 1);
}

// An Allied fleet reviewed twice in one phase: REDUCE, then ESCAPE finds a port and it heads home.
TEST(ShipReview, TwoPassesTakeAFleetFromReduceToItsPort)
{
    review_world w;
    // The first pass takes REDUCE 2 to ESCAPE 1, and the second finds port 100 with room for what
    // is left.
    SetTfThinkFlag(1, TA_REDUCE, 2, 0);
    think_ship_review(2, 0);
    EXPECT_EQ(tf_order(1), (order{TA_RETBS, 100, 0}));
    EXPECT_EQ(review_world::t().route[0].x, 20000);
}

TEST(ShipReview, AFullPortSendsTheFleetIntoItsHomeBase)
{
    review_world w;
    w.place(198, 2, 25000, 3000);
    review_world::t().x = 20000;
    review_world::t().port = 100;
    // The four destroyers take 80 and are counted twice, once as ships in port and once as the
    // fleet asking for room, so 100 falls short of the 160 needed.
    gm->bs[100].anchorage = 100;
    SetTfThinkFlag(1, TA_RETBS, 100, 0);
    think_ship_review(2, 0);
    EXPECT_EQ(review_world::t().use, 0);
    EXPECT_EQ(ship_list_num(gm->bs[198].shlist[BL_WS], 1), 4) << "broken up into base 198";
    // With the home base full too it flees.
    review_world w2;
    w2.place(198, 2, 25000, 3000, 10);
    review_world::t().x = 20000;
    review_world::t().port = 100;
    gm->bs[100].anchorage = 100;
    SetTfThinkFlag(1, TA_RETBS, 100, 0);
    think_ship_review(2, 0);
    EXPECT_EQ(review_world::t().use, 1);
    EXPECT_EQ(GetTfThinkFlagAction(1), TA_REDUCE) << "ESCAPE at the first pass, only full ports at the second";
}

// Japan's first group: the strike is recalled as soon as task force 8 is away or ordered home.
TEST(ShipReview, JapansStrikeHangsOnTaskForceEight)
{
    // Variant 0 has no force 8, variant 1 has one ordered home, and variant 2 one that hunts; only
    // the last lets the strike go on.
    for (int variant = 0; variant < 3; ++variant) {
        ai_world w(1);
        w.place(78, 0, 12000, 3000);
        w.place(100, 2, 20000, 3000);
        tf& t = w.fleet(0, 0, 13000, 3000, {0, 1, 2, 3}, ai_world::C_CV);
        for (int n = 4; n < 8; ++n) {
            ship& sh = w.make(0, n, SK_WS, ai_world::C_BB);
            sh.step = 300;
            sh.range = 16000;
            tf_ins(0, -1, n, 0);
        }
        // Every ship gets the long range, the carriers included, so that range cannot be what
        // sends the strike home.
        for (int n = 0; n < 8; ++n) ship_data[0][n].range = 16000;
        tf_calc_range(0, 0);
        SetTfThinkFlag(0, TA_AIRATK, 100, 0);
        if (variant >= 1) w.fleet(0, 8, 12000, 3000, {20}, ai_world::C_DD);
        if (variant == 2) SetTfThinkFlag(8, TA_WPACK, 78, 0);
        if (variant == 1) SetTfThinkFlag(8, TA_RETBS, 78, 0);
        think_ship_review(0, 0);
        EXPECT_EQ(GetTfThinkFlagAction(0), variant == 2 ? TA_AIRATK : TA_RETBS) << variant;
        if (variant != 2) {
            EXPECT_EQ(t.target_bs, 78) << variant;
        }
    }
}

TEST(ReturnBase, NearestOwnListedBaseWithinRange)
{
    review_world w;
    // The list of the US navy: 67, 100, 39, 87. 67 is not the navy's; 39 nearer than 100.
    w.place(67, 3, 21000, 3100);
    w.place(39, 2, 21000, 3800);
    // At the same place as 39, so the distances tie at 800 and the order of the list decides.
    w.place(87, 2, 21000, 3800);
    EXPECT_EQ(tf_return_base(1, 2, 0), 39) << "the first of equals";
    for (int n : {10, 11, 12, 13}) ship_data[1][n].range = 800;
    tf_calc_range(1, 1);
    // The distance must be less than the range: 800 against a range of 800 fails, and 801
    // succeeds.
    EXPECT_EQ(tf_return_base(1, 2, 0), -1) << "800 is not strictly nearer";
    for (int n : {10, 11, 12, 13}) ship_data[1][n].range = 801;
    tf_calc_range(1, 1);
    EXPECT_EQ(tf_return_base(1, 2, 0), 39);
    // Army 6 holds no base in this world, and having none is also answered with -1.
    EXPECT_EQ(tf_return_base(1, 6, 0), -1);
}

TEST(ReturnBase, ARouteHomeThatFailsFallsBackOnTheStraightLine)
{
    review_world w;
    // Without a sea route the straight line to the return base decides.
    SetTfThinkFlag(1, TA_AIRATK, 203, 0);   // a target in no table: no sea route
    tf_plan_return(1, 2, 0);
    EXPECT_EQ(tf_order(1), (order{TA_RETBS, 100, 0}));
    EXPECT_EQ(review_world::t().route[0].x, 20000);
    // The fallback is a single leg, with -1 ending the route right after the port.
    EXPECT_EQ(review_world::t().route[1].x, -1);
    least_land_box(20400, 2000, 20500, 4000);
    // The first call replaced the order with the way home, so the strike has to be set again
    // before the second call.
    SetTfThinkFlag(1, TA_AIRATK, 203, 0);
    tf_plan_return(1, 2, 0);
    // With land across the straight line as well, the fleet gets ESCAPE with the full five
    // divisions and an empty route.
    EXPECT_EQ(tf_order(1), (order{TA_ESCAPE, 5, 0}));
    EXPECT_EQ(review_world::t().route[0].x, -1);
    land_boxes_clear();
}

TEST(PortRoom, CapacityLessUseLessTheFleet)
{
    review_world w;
    EXPECT_EQ(tf_port_room(2, 1, 100), 80) << "unlimited: the fleet's own size";
    gm->bs[100].anchorage = 200;
    w.moor(1, 100, ai_world::C_CA, 30, 1);
    // The cruiser takes 100 and the fleet 80, which leaves 20 of 200.
    EXPECT_EQ(tf_port_room(2, 1, 100), 200 - 100 - 80);
}

// Orders read from a scenario or a save: values out of range are logged and taken as a lost base,
// no fleet to follow or REDUCE 5; nothing is read outside the arrays.
TEST(ShipReview, StoredOrdersOutOfRangeAreLogged)
{
    struct Case {
        order before;
        const char* log;
        int after_action;
    } cases[] = {
        {{TA_AIRATK, 204, 0}, "艦隊任務値異常 基地(204)\n", TA_RETBS},
        {{TA_OVLOAD_3, 255, 0}, "艦隊任務値異常 基地(255)\n", TA_RETBS},
        {{TA_RETBS, 230, 0}, "艦隊任務値異常 基地(230)\n", TA_RETBS},
        {{TA_FLYNG_2, 30, 100}, "艦隊任務値異常 艦隊(30)\n", TA_FLYNG_2},
        {{TA_REDUCE, 200, 0}, "REDUCE(200)", TA_RETBS},   // ESCAPE 4, then a port
    };
    for (const Case& c : cases) {
        review_world w;
        LogCapture log;
        SetTfThinkFlag(1, c.before.action, c.before.v1, c.before.v2);
        think_ship_review(2, 0);
        EXPECT_TRUE(log.has(c.log)) << c.before;
        // Only the action is compared. A bad base number sends the fleet home, while a bad fleet
        // number leaves the follower's order as it was.
        EXPECT_EQ(static_cast<int>(GetTfThinkFlagAction(1)), c.after_action) << c.before;
    }
}
