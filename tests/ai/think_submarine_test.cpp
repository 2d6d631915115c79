/*
 * Drives the computer's submarine planner through forming raids and escorts, sending out patrols,
 * picking a staging base and reviewing standing orders. Most tests start from a sub_world, let the
 * planner run and read the outcome through sf_order and the fleet's own record. The world lives in
 * global arrays, so each table row builds it anew, and orders, settings and scripted draws must be
 * in place before the planner is called. Refusals are judged by the return value and the captured
 * log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ai/think_route.h"
#include "ai/think_submarine.h"
#include "data/rnd.h"
#include "tests/ai/ai_world.h"
#include "tests/support/log_capture.h"

namespace {

struct order {
    int action, v1, v2;
};
// Equality and printing let EXPECT_EQ compare whole orders and show the action by name. Both
// operators sit in the namespace of order, where gtest's lookup finds them.
bool operator==(const order& a, const order& b) { return a.action == b.action && a.v1 == b.v1 && a.v2 == b.v2; }
std::ostream& operator<<(std::ostream& o, const order& a)
{
    return o << think_action_name(a.action) << "(" << a.v1 << "," << a.v2 << ")";
}
order sf_order(int slot)
{
    return {static_cast<int>(GetSfThinkFlagAction(slot)), static_cast<int>(GetSfThinkFlagVal1(slot)),
            static_cast<int>(GetSfThinkFlagVal2(slot))};
}

// The US navy's submarines: home 198, staging 100 (on its list), Japanese targets 69 (in the
// offshore table) and 70, and submarine fleet 1 at sea with two boats of range 20000.
struct sub_world : ai_world {
    sub_world() : ai_world(0)
    {
        place(198, 2, 25000, 3000);
        place(100, 2, 20000, 3000);
        place(69, 0, 15000, 7000);
        place(70, 0, 16000, 7000);
        subs(1, 1, 21000, 3000, {30, 31});
        // sf_calc_range takes the slot first and the side second, the reverse of
        // sf_data[side][slot].
        sf_calc_range(1, 1);
    }
    static sf& f() { return sf_data[1][1]; }
    static void range(int r)
    {
        // The fleet is recalculated after both boats change, so that the review judges it by the
        // new range.
        for (int n : {30, 31}) ship_data[1][n].range = static_cast<int16_t>(r);
        sf_calc_range(1, 1);
    }
};

}  // namespace

TEST(SubmarineForm, RaidFromTheHomeBaseStagedNearTheTarget)
{
    sub_world w;
    // Ten boats, 40 to 49, are moored at home; the raid takes eight, which leaves the two counted
    // at the end.
    w.moor_subs(1, 198, 40, 10);
    ship_data[1][45].step = 50;   // the strongest boat leads
    submclas_data[1][1] = submclas_data[1][0];
    // Class 1 is a copy of class 0 with size 50, given to boat 45 alone. The boats were moored
    // before these changes, so list_renum has to follow them.
    submclas_data[1][1].size = 50;
    ship_data[1][45].set_clas_no(1);
    list_renum(1, &gm->bs[198].shlist[BL_SUB]);
    EXPECT_EQ(think_submarine_form(2, 69, -1, -1, 0), 0);
    const sf& f = sf_data[1][0];
    EXPECT_EQ(f.use, 1);
    EXPECT_EQ(f.sh_num, 8);
    EXPECT_EQ(f.flagship, 45);
    EXPECT_EQ(f.x, 20000) << "at the staging base";
    EXPECT_EQ(gm->bs[198].goods[8], 999999);
    EXPECT_EQ(gm->bs[198].goods[9], 999999);
    EXPECT_EQ(sf_order(0), (order{TA_WPACK, 69, 0}));
    // The last point of the route is the target itself. Asking for at least two points also keeps
    // n - 1 inside the route.
    const int n = route_len(f.route);
    ASSERT_GE(n, 2);
    EXPECT_EQ(f.route[n - 1].x, 15000);
    EXPECT_EQ(f.route[n - 1].y, 7000);
    EXPECT_EQ(ship_list_num(gm->bs[198].shlist[BL_SUB], 1), 2);
}

TEST(SubmarineForm, RefusalsAndTheMissingStagingBase)
{
    sub_world w;
    w.moor_subs(1, 198, 40, 3);
    w.moor_subs(1, 198, 43, 1, SS_LIGHT);
    LogCapture log;
    EXPECT_EQ(think_submarine_form(1, 69, -1, -1, 0), -1);
    EXPECT_TRUE(log.has("!think_submarine("));
    EXPECT_TRUE(log.has(") : Think Army Is Unknown!!\n"));
    // Without the clear, the message of the first call would satisfy the check on the second.
    log.clear();
    EXPECT_EQ(think_submarine_form(5, 69, -1, -1, 0), -1);
    EXPECT_TRUE(log.has("Think Army Is Unknown!!"));
    EXPECT_EQ(think_submarine_form(4, 69, -1, -1, 0), -1) << "Britain escorts only";
    // No staging base of the US navy: the boats stay in a fleet at home with the old order.
    gm->bs[100].army = 3;
    SetSfThinkFlag(0, TA_DISPOSE, 0, 0);
    // A return of -1 does not mean that nothing happened: the fleet has been opened in slot 0 and
    // holds three boats at the home base, with the order set above left as it was.
    EXPECT_EQ(think_submarine_form(2, 69, -1, -1, 0), -1);
    EXPECT_EQ(sf_data[1][0].use, 1);
    EXPECT_EQ(sf_data[1][0].sh_num, 3) << "the damaged boat stays";
    EXPECT_EQ(sf_data[1][0].x, 25000);
    EXPECT_EQ(sf_order(0), (order{TA_DISPOSE, 0, 0}));
}

TEST(SubmarineForm, EscortOfATaskForce)
{
    sub_world w;
    w.moor_subs(1, 100, 40, 6);
    w.fleet(0, 8, 21500, 3200, {0}, ai_world::C_DD);
    // With 1 as the last argument the call forms an escort: task force 8 of side 0 is the one to
    // follow and base 100 the port, and both come back as the values of the order. Four of the six
    // boats sail, and the route has a single point, the task force's present place.
    EXPECT_EQ(think_submarine_form(2, 8, 0, 100, 1), 0);
    const sf& f = sf_data[1][0];
    EXPECT_EQ(f.sh_num, 4);
    EXPECT_EQ(f.x, 20000);
    EXPECT_EQ(f.tgt_side, 0);
    EXPECT_EQ(f.tgt_no, 8);
    EXPECT_EQ(f.route[0].x, 21500);
    EXPECT_EQ(f.route[1].x, -1);
    EXPECT_EQ(sf_order(0), (order{TA_FLYNG, 8, 100}));
    // Without boats no fleet is opened.
    sub_world w2;
    // Building the second world starts the shared arrays over. Slot 0 held the escort a moment
    // ago, so finding it free shows both the reset and that the refused call opened nothing.
    EXPECT_EQ(think_submarine_form(2, 8, 0, 100, 1), -1);
    EXPECT_EQ(sf_data[1][0].use, 0);
}

// Patrol slots 4-9 (9-14 in variant 2) at the fixed points; slot 4 after turn 199, slot 5 after
// turn 399 or every tenth turn, except where every slot is allowed.
TEST(SubmarinePatrol, GatingByVariantPhaseAndTurn)
{
    // Positions 4 and 5 in the note above count from the first patrol slot, so outside variant 2
    // they are slots 8 and 9. Turn 190 opens 9 as a tenth turn but not 8; turn 251 opens 8 but not
    // 9; turn 250 opens both.
    struct Case {
        int variant, phase, turn;
        std::vector<int> slots;
        int set;
    } cases[] = {
        {0, 0, 199, {4, 5, 6, 7}, 1},     {0, 0, 190, {4, 5, 6, 7, 9}, 1},   {0, 0, 200, {4, 5, 6, 7, 8, 9}, 1},  {0, 0, 250, {4, 5, 6, 7, 8, 9}, 1},
        {0, 0, 251, {4, 5, 6, 7, 8}, 1},  {0, 0, 400, {4, 5, 6, 7, 8, 9}, 1}, {1, 3, 30, {4, 5, 6, 7, 9}, 1},
        {2, 0, 31, {9, 10, 11, 12, 13, 14}, 0}, {3, 1, 31, {4, 5, 6, 7}, 0},  {3, 2, 31, {4, 5, 6, 7, 8, 9}, 1},
    };
    for (const Case& c : cases) {
        sub_world w;
        // The fleet sub_world put in slot 1 has to go, since the scan below lists each slot in
        // use.
        sf_clear(1, 1);
        gm->h.scn_mode = static_cast<uint8_t>(c.variant);
        gm->h.phase = static_cast<int8_t>(c.phase);
        gm->h.turn = static_cast<int16_t>(c.turn);
        // Sixty boats are enough for the largest row: at turn 400 six fleets of 400 / 100 + 4 = 8
        // boats need 48.
        w.moor_subs(1, 198, 100, 60);
        rnd_script({});
        think_submarine_patrol(2);
        std::vector<int> formed;
        for (int i = 0; i < SF_N; ++i)
            if (sf_data[1][i].use) formed.push_back(i);
        const std::string at = "variant " + std::to_string(c.variant) + " phase " + std::to_string(c.phase) +
                               " turn " + std::to_string(c.turn);
        EXPECT_EQ(formed, c.slots) << at;
        for (int slot : formed) {
            // The order holds the patrol's position and not its slot: slot 9 is position 0 in
            // variant 2 and position 5 elsewhere. Each expected list begins with the first patrol
            // slot, so front() is the number to subtract.
            const int p = slot - c.slots.front();
            EXPECT_EQ(sf_order(slot), (order{TA_WARP_ATK, p, 0})) << at;
            EXPECT_EQ(sf_data[1][slot].sh_num, c.turn / 100 + 4) << at;
            int x = 0, y = 0;
            sf_patrol_point(c.set, p, &x, &y);
            EXPECT_LE(std::abs(sf_data[1][slot].x - x), 50) << at;
            EXPECT_LE(std::abs(sf_data[1][slot].y - y), 50) << at;
        }
    }
}

TEST(SubmarinePatrol, OffsetsAndTheSubmarineCondition)
{
    sub_world w;
    w.moor_subs(1, 198, 40, 3);
    think_submarine_patrol(2);
    EXPECT_EQ(sf_data[1][4].use, 0) << "three boats are not enough";
    w.moor_subs(1, 198, 43, 1);
    // The first draw shifts x and the second y, each less 50: 0 gives -50 and 99 gives 49. The
    // test above therefore allows 50 either way.
    rnd_script({0, 99});
    think_submarine_patrol(2);
    rnd_script_clear();
    EXPECT_EQ(sf_data[1][4].x, 16688 - 50);
    EXPECT_EQ(sf_data[1][4].y, 8068 + 49);
    EXPECT_EQ(sf_data[1][5].use, 0) << "all four went into the first";
}

TEST(StagingBase, NearestOfTheArmysList)
{
    sub_world w;
    w.place(67, 3, 16000, 6500);
    w.place(39, 2, 16000, 6500);
    w.place(87, 2, 15500, 7000);
    // From the target at 15000,7000 base 87 is 500 away, while 39 and 67 share a point about 1118
    // away. Army 3 still gets 67 and not the nearer 87, army 4 finds no base here, and target 204
    // gives -1 too.
    EXPECT_EQ(think_staging_base(2, 0, 69), 87);
    EXPECT_EQ(think_staging_base(3, 0, 69), 67);
    EXPECT_EQ(think_staging_base(4, 0, 69), -1);
    EXPECT_EQ(think_staging_base(2, 0, 204), -1);
    gm->bs[87].army = 0;
    EXPECT_EQ(think_staging_base(2, 0, 69), 39) << "the first of equals";
}

// One review of the US navy's submarines per row.
TEST(SubmarineReview, OrdersOfOneReview)
{
    // wp1 is the expected first route point, with -1,-1 for no route. base_byte is the expected
    // target_bs: the port where the review has chosen one to return to, otherwise 255. A raid
    // resumed against base 69 therefore shows 255, though its route leads to a base.
    struct Case {
        const char* name;
        order before;
        std::function<void()> setup;
        order after;
        route_pt wp1;
        int base_byte;
    } cases[] = {
        {"a raid low on range goes home to the staging base", {TA_WPACK, 69, 0}, [] { sub_world::range(9999); },
         {TA_RETBS, 100, 0}, {20000, 3000}, 100},
        {"a raid hunting finds a transport fleet", {TA_WPACK, 69, 0},
         [] { ops_world::fleet(0, 16, 22000, 3000, {950}, ai_world::C_AP); }, {TA_FLYNG_2, 16, 69}, {22000, 3000}, 255},
        {"a returning boat whose base is lost flees, then finds a port", {TA_RETBS, 70, 0}, [] {}, {TA_RETBS, 100, 0},
         {20000, 3000}, 100},
        {"a stored base of 204 or more is lost", {TA_RETBS, 250, 0}, [] {}, {TA_RETBS, 100, 0}, {20000, 3000}, 100},
        {"a US army base serves the US navy's boats", {TA_RETBS, 67, 0}, [] { ai_world::place(67, 3, 0, 0); },
         {TA_RETBS, 67, 0}, {-1, -1}, 255},
        {"an escape with no port is disposed of", {TA_ESCAPE, 0, 0},
         [] {
             // Bases 100 and 198 are the ports the other rows escape to; with both closed the
             // escape ends in disposal.
             gm->bs[100].anchorage = 0;
             gm->bs[198].anchorage = 0;
         },
         {TA_DISPOSE, 0, 0}, {-1, -1}, 255},
        {"an unlimited anchorage always has room", {TA_ESCAPE, 0, 0}, [] { ai_world::moor(1, 100, ai_world::C_BB, 0, 5); },
         {TA_RETBS, 100, 0}, {20000, 3000}, 100},
        {"a full anchorage is passed over", {TA_ESCAPE, 0, 0},
         [] {
             gm->bs[100].anchorage = 20;   // two boats of 10: room must exceed 20
         },
         {TA_RETBS, 198, 0}, {25000, 3000}, 198},
        {"an escort outside variant 2 turns back at once", {TA_FLYNG, 8, 100},
         [] { ops_world::fleet(0, 8, 21500, 3000, {0}, ai_world::C_DD); }, {TA_RETBS, 100, 0}, {20000, 3000}, 100},
        {"a follow of a raid that lost a stored -1 flees", {TA_FLYNG_2, 8, 255},
         [] { ops_world::fleet(0, 8, 21500, 3000, {0}, ai_world::C_DD); }, {TA_RETBS, 100, 0}, {20000, 3000}, 100},
        {"a follow of a raid goes back to raiding", {TA_FLYNG_2, 8, 69},
         [] { ops_world::fleet(0, 8, 21500, 3000, {0}, ai_world::C_DD); }, {TA_WPACK, 69, 0}, {15000, 7000}, 255},
        {"a patrol's follow goes back on patrol", {TA_FLYNG_3, 8, 2},
         [] { ops_world::fleet(0, 8, 21500, 3000, {0}, ai_world::C_DD); }, {TA_WARP_ATK, 2, 0}, {-1, -1}, 255},
        {"a follow whose quarry's slot is no other army's is left alone", {TA_FLYNG, 7, 100}, [] {},
         {TA_FLYNG, 7, 100}, {-1, -1}, 255},
    };
    for (const Case& c : cases) {
        sub_world w;
        SetSfThinkFlag(1, c.before.action, c.before.v1, c.before.v2);
        // The lambdas capture nothing and work on the global arrays, so setup has to follow the
        // construction of w, which starts those arrays over.
        c.setup();
        rnd_script({});
        think_submarine_review(2, nullptr);
        EXPECT_EQ(sf_order(1), c.after) << c.name;
        EXPECT_EQ(sub_world::f().route[0].x, c.wp1.x) << c.name;
        EXPECT_EQ(sub_world::f().route[0].y, c.wp1.y) << c.name;
        EXPECT_EQ(sub_world::f().target_bs, c.base_byte) << c.name;
    }
}

// Japan reviews once (the pass over side 1): a nearer warship force is taken on a draw below 10
// only, a transport fleet always.
TEST(SubmarineReview, HuntingTakesWarshipsOnATenthOfTheDraws)
{
    // The warship force in slot 3 is 300 away and the transports in slot 16 are 1000 away. A draw
    // of 9 takes the nearer one, a draw of 10 passes it over.
    struct Case {
        int draw;
        int want;
    } cases[] = {{10, 16}, {9, 3}};
    for (const Case& c : cases) {
        ai_world w(1);
        w.place(69, 2, 15000, 7000);
        w.subs(0, 2, 21000, 3000, {30, 31});
        SetSfThinkFlag(2, TA_WPACK, 69, 0);
        ops_world::fleet(1, 3, 21300, 3000, {1}, ai_world::C_DD);
        ops_world::fleet(1, 16, 22000, 3000, {950}, ai_world::C_AP);
        rnd_script({c.draw});
        think_submarine_review(0, nullptr);
        EXPECT_EQ(rnd_script_left(), 0);
        rnd_script_clear();
        EXPECT_EQ(sf_order(2), (order{TA_FLYNG_2, c.want, 69})) << c.want;
        EXPECT_EQ(sf_data[0][2].tgt_side, 1);
        EXPECT_EQ(sf_data[0][2].tgt_no, c.want);
        EXPECT_EQ(sf_data[0][2].route[0].x, tf_data[1][c.want].x);
    }
}

TEST(SubmarineReview, APatrolLowOnRangeEntersItsArmysHomeBase)
{
    // The limit is 5000: at 4999 the fleet slot is freed and both boats stand on the submarine
    // list of base 198, while at 5000 the patrol stays out.
    struct Case {
        int range;
        bool home;
    } cases[] = {{4999, true}, {5000, false}};
    for (const Case& c : cases) {
        sub_world w;
        SetSfThinkFlag(1, TA_WARP_ATK, 2, 0);
        sub_world::range(c.range);
        think_submarine_review(2, nullptr);
        EXPECT_EQ(sub_world::f().use, c.home ? 0 : 1) << c.range;
        EXPECT_EQ(ship_list_num(gm->bs[198].shlist[BL_SUB], 1), c.home ? 2 : 0) << c.range;
    }
    // A Japanese patrol goes into Japan, not into the American homeland.
    ai_world w(1);
    // The American base is placed as well, so a planner that sent every patrol there would fail
    // the last check.
    w.place(198, 2, 25000, 3000);
    w.place(203, 0, 12000, 3000);
    w.subs(0, 6, 13000, 3000, {30, 31});
    for (int n : {30, 31}) ship_data[0][n].range = 100;
    sf_calc_range(6, 0);
    SetSfThinkFlag(6, TA_WARP_ATK, 2, 0);
    think_submarine_review(0, nullptr);
    EXPECT_EQ(sf_data[0][6].use, 0);
    EXPECT_EQ(ship_list_num(gm->bs[203].shlist[BL_SUB], 0), 2);
    EXPECT_EQ(ship_list_num(gm->bs[198].shlist[BL_SUB], 0), 0);
}

TEST(SubmarineReview, UnknownOrdersAndFreeSlots)
{
    for (int action : {0, 1, 2, 11, 14, 99}) {
        sub_world w;
        LogCapture log;
        // An action the review does not know costs the fleet: the number is logged, the boats are
        // sunk and the order falls back to TA_DISPOSE. The free slot 0 ends with the same order.
        SetSfThinkFlag(1, action, 0, 0);
        think_submarine_review(2, nullptr);
        EXPECT_TRUE(log.has("潜水艦隊任務異常(" + std::to_string(action) + ")")) << action;
        EXPECT_EQ(sub_world::f().use, 0) << action;
        EXPECT_EQ(ship_data[1][30].state(), SS_SUNK) << action;
        EXPECT_EQ(sf_order(1), (order{TA_DISPOSE, 0, 0})) << action;
        EXPECT_EQ(sf_order(0), (order{TA_DISPOSE, 0, 0})) << "a free slot";
    }
}

// In variant 2 the escort follows while the last task force of the review has not met it.
TEST(SubmarineReview, EscortsOfVariantTwo)
{
    for (int met : {0, 1}) {
        sub_world w;
        gm->h.scn_mode = 2;
        w.place(100, 2, 20000, 3000);
        SetSfThinkFlag(1, TA_FLYNG, 8, 100);
        ops_world::fleet(0, 8, 21500, 3000, {0}, ai_world::C_DD);
        tf_data[0][8].route[0] = {23000, 3100};
        tf last{};
        // sf_contact is indexed by the submarine fleet's slot, here 1. At 0 the escort goes on,
        // first to the task force's place and then to its next waypoint; at 1 it turns for base
        // 100, the second value of its order.
        last.sf_contact[1] = static_cast<uint8_t>(met);
        think_submarine_review(2, &last);
        if (met) {
            EXPECT_EQ(sf_order(1), (order{TA_RETBS, 100, 0}));
        } else {
            EXPECT_EQ(sf_order(1), (order{TA_FLYNG, 8, 100}));
            EXPECT_EQ(sub_world::f().route[0].x, 21500);
            EXPECT_EQ(sub_world::f().route[1].x, 23000);
        }
    }
}

TEST(SubmarineReview, StoredOrdersOutOfRangeAreLogged)
{
    // Each row logs its value, but just the return order is replaced, by base 100; the raid on 204
    // and the follow of slot 31 stand unchanged.
    struct Case {
        order before;
        const char* log;
        order after;
    } cases[] = {
        {{TA_WPACK, 204, 0}, "潜水艦隊任務値異常 基地(204)\n", {TA_WPACK, 204, 0}},
        {{TA_RETBS, 240, 0}, "潜水艦隊任務値異常 基地(240)\n", {TA_RETBS, 100, 0}},
        {{TA_FLYNG_3, 31, 2}, "潜水艦隊任務値異常 艦隊(31)\n", {TA_FLYNG_3, 31, 2}},
    };
    for (const Case& c : cases) {
        sub_world w;
        LogCapture log;
        SetSfThinkFlag(1, c.before.action, c.before.v1, c.before.v2);
        think_submarine_review(2, nullptr);
        EXPECT_TRUE(log.has(c.log)) << c.before;
        EXPECT_EQ(sf_order(1), c.after) << c.before;
    }
}
