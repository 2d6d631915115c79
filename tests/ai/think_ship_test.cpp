/*
 * Tests how the computer side rates the ships moored at a base, chooses a target, and turns the
 * choice into task forces and submarine groups. A typical test builds an ai_world, places bases,
 * moors ships into numbered slots, and calls one think_ or tf_ function; the outcome is read from
 * the return value and the shared tf_data, sf_data, ship_data and gm->bs. Random draws come from
 * rnd_script and are used up in order, so the list has to match the sequence of draws inside the
 * function called. Tests that script draws clear the script afterwards, so that no leftover value
 * reaches the next test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/think_route.h"
#include "ai/think_ship.h"
#include "data/rnd.h"
#include "tests/ai/ai_world.h"
#include "tests/support/log_capture.h"
#include "turn/op_query.h"

namespace {

std::vector<int> div_ships(int side, int tf_no, int d) { return chain_ships(side, &tf_data[side][tf_no].div[d], 1); }

}  // namespace

TEST(FleetStrength, HomeBaseBits)
{
    struct Case {
        const char* name;
        int cv, cv_short, bb, bb_damaged, ao, ap, subs, subs_damaged, army;
        // want is a sum of bits: 1 for a strike, 2 for a landing, 4 for submarines, so 7 is all
        // three. The 23 oilers of that row cover the 3 of the strike row and the 20 of the landing
        // row. Army 5 gets the strike bit without carriers, and no bit for four submarines.
        int want;
    } cases[] = {
        {"a strike", 4, 0, 4, 0, 3, 0, 0, 0, 2, TFS_STRIKE},
        {"a carrier short of aircraft", 3, 1, 4, 0, 3, 0, 0, 0, 2, 0},
        {"a damaged battleship", 4, 0, 3, 1, 3, 0, 0, 0, 2, 0},
        {"only two oilers", 4, 0, 4, 0, 2, 0, 0, 0, 2, 0},
        {"a landing", 0, 0, 0, 0, 20, 100, 0, 0, 2, TFS_LANDING},
        {"one transport short", 0, 0, 0, 0, 20, 99, 0, 0, 2, 0},
        {"everything", 4, 0, 4, 0, 23, 100, 4, 0, 2, 7},
        {"a damaged submarine", 0, 0, 0, 0, 0, 0, 3, 1, 2, 0},
        {"the Soviets always strike", 0, 0, 0, 0, 20, 100, 0, 0, 5, 3},
        {"the Soviets without a landing", 4, 0, 4, 0, 3, 0, 4, 0, 5, 1},
    };
    for (const Case& c : cases) {
        ai_world w(0);
        const int home = think_home_base(c.army);
        w.place(home, c.army, 20000, 3000);
        // n runs over the warship and submarine slots, m over the merchant slots, so that no
        // mooring reuses a ship.
        int n = 0, m = SHIP_MERCHANT_0;
        w.moor(1, home, ai_world::C_CV, n, c.cv), n += c.cv;
        w.moor(1, home, ai_world::C_CV, n, c.cv_short), n += c.cv_short;
        // n already stands past the short carriers, so with 3 full and 1 short this touches only
        // slot 3, one aircraft under capacity.
        for (int k = n - c.cv_short; k < n; ++k) ship_data[1][k].ac[0].num[0] = ai_world::k_ac_cap - 1;
        w.moor(1, home, ai_world::C_BB, n, c.bb), n += c.bb;
        w.moor(1, home, ai_world::C_BB, n, c.bb_damaged, SS_LIGHT), n += c.bb_damaged;
        w.moor_subs(1, home, n, c.subs), n += c.subs;
        w.moor_subs(1, home, n, c.subs_damaged, SS_MEDIUM), n += c.subs_damaged;
        w.moor(1, home, ai_world::C_AO, m, c.ao), m += c.ao;
        w.moor(1, home, ai_world::C_AP, m, c.ap), m += c.ap;
        // Base -1 stands for the army's home base, where the ships were moored; a base number, as
        // in the next test, asks for the interception bits.
        EXPECT_EQ(tf_base_strength(c.army, -1), c.want) << c.name;
    }
}

TEST(FleetStrength, InterceptionBaseBits)
{
    struct Case {
        // A battleship, a heavy with a light cruiser, or two light cruisers are enough; one heavy
        // cruiser with five destroyers is not. The 3 in the last row is both bits together.
        int bb, ca, cl, dd, subs, want;
    } cases[] = {
        {1, 0, 0, 0, 0, TFS_INTERCEPT}, {0, 1, 1, 0, 0, TFS_INTERCEPT}, {0, 0, 2, 0, 0, TFS_INTERCEPT},
        {0, 1, 0, 5, 0, 0},             {0, 0, 0, 0, 4, TFS_BASE_SUBS},  {1, 0, 0, 0, 4, 3},
    };
    for (const Case& c : cases) {
        ai_world w(0);
        w.place(100, 2, 20000, 3000);
        int n = 0;
        w.moor(1, 100, ai_world::C_BB, n, c.bb), n += c.bb;
        w.moor(1, 100, ai_world::C_CA, n, c.ca), n += c.ca;
        w.moor(1, 100, ai_world::C_CL, n, c.cl), n += c.cl;
        w.moor(1, 100, ai_world::C_DD, n, c.dd), n += c.dd;
        w.moor_subs(1, 100, n, c.subs);
        EXPECT_EQ(tf_base_strength(2, 100), c.want) << c.bb << c.ca << c.cl << c.dd << c.subs;
    }
}

// The offshore table of a side-0 game for the US navy: row 0 is 67 100 39 87 64 119, row 1 starts
// 1 134; every base not placed here counts as Japanese.
TEST(TargetChoice, CandidatesAreSortedAndPickedByWeight)
{
    ai_world w(0);
    think_cand c[THINK_CAND_N];
    // Equal scores keep the table's order.
    ASSERT_EQ(think_target_list(2, false, c), 6);
    const int order[] = {67, 100, 39, 87, 64, 119};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(c[i].bs, order[i]) << i;
    // Combat troops and parked aircraft raise a score; a friendly base is skipped.
    gm->bs[67].combat = 5;
    gm->bs[100].ac[0] = {3, {2, 1, 0, 0, 0, 0, 0}};
    // 39 drops out because army 2 owns it, and base 1 from the next row fills the sixth place.
    gm->bs[39].army = 2;
    ASSERT_EQ(think_target_list(2, false, c), 6);
    const int sorted[][2] = {{87, 0}, {64, 0}, {119, 0}, {100, 3}, {67, 5}, {1, -10}};
    // 1 lies on row 1: minus 10; it goes before every higher score.
    EXPECT_EQ(c[0].bs, 1);
    for (int i = 1; i < 6; ++i) {
        EXPECT_EQ(c[i].bs, sorted[i - 1][0]) << i;
        EXPECT_EQ(c[i].score, sorted[i - 1][1]) << i;
    }
    // Weights 20 20 15 15 15 15 out of 100: a draw up to 20 takes rank 1, 21-40 rank 2, 41-55 rank 3.
    struct Pick {
        int draw, want;
    } picks[] = {{0, 1}, {20, 1}, {21, 87}, {40, 87}, {41, 64}, {99, 67}};
    for (const Pick& p : picks) {
        rnd_script({p.draw});
        EXPECT_EQ(think_target_pick(c, 6, false), p.want) << p.draw;
        EXPECT_EQ(rnd_script_left(), 0);
    }
    // One candidate: no draw.
    rnd_script({50});
    EXPECT_EQ(think_target_pick(c, 1, false), 1);
    EXPECT_EQ(rnd_script_left(), 1);
    rnd_script_clear();
}

TEST(TargetChoice, SubmarineTargetsGoByMerchantsDescendingWithWeightsA)
{
    ai_world w(0);
    w.place(100, 0, 20000, 3000);
    w.place(87, 0, 21000, 3000);
    w.moor(0, 100, ai_world::C_AP, SHIP_MERCHANT_0, 2);
    w.moor(0, 87, ai_world::C_AP, SHIP_MERCHANT_0 + 2, 3);
    think_cand c[THINK_CAND_N];
    ASSERT_EQ(think_target_list(2, true, c), 6);
    EXPECT_EQ(c[0].bs, 87);
    EXPECT_EQ(c[1].bs, 100);
    EXPECT_EQ(c[2].bs, 67);   // the first of the equal ones
    // Weights 40 30 10 ...: the rank whose weight is greater than the draw.
    const int picks[][2] = {{39, 87}, {40, 100}, {69, 100}, {70, 67}, {99, 119}};
    for (const auto& p : picks) {
        rnd_script({p[0]});
        EXPECT_EQ(think_target_pick(c, 6, true), p[1]) << p[0];
    }
    rnd_script_clear();
}

TEST(TargetChoice, PanamaStandsInForTheFarTargets)
{
    ai_world w(1);
    // While army 3 holds 92, it replaces the far targets; below, once army 0 holds it, the far
    // target stands.
    gm->bs[92].army = 3;
    LogCapture log;
    for (int t : {31, 150, 152, 163, 195, 196}) {
        log.clear();
        EXPECT_EQ(target_panama_check(t), 92) << t;
        EXPECT_TRUE(log.has("!目標根拠地変更：パナマ\n"));
    }
    EXPECT_EQ(target_panama_check(67), 67);
    gm->bs[92].army = 0;
    EXPECT_EQ(target_panama_check(150), 150);
}

// The US navy's strike: four ready carriers into division 2, the battleships of the drawn column
// into division 0, no oilers of class 87 on this side, the order and the route of the target.
class StrikeForm : public ::testing::Test {
protected:
    StrikeForm() : w(0)
    {
        w.place(198, 2, 20000, 3000);
        w.place(100, 2, 18000, 5000);
        w.place(67, 3, 19000, 2000);
        w.place(69, 0, 15000, 7000);
        w.moor(1, 198, ai_world::C_CV, 0, 4);
        w.moor(1, 198, ai_world::C_BB, 4, 6);
        w.moor(1, 198, ai_world::C_DD, 10, 2);
        w.moor(1, 198, ai_world::C_AO, SHIP_MERCHANT_0, 20);
        w.moor(1, 198, ai_world::C_AP, SHIP_MERCHANT_0 + 20, 100);
    }
    // The destructor also runs when an ASSERT leaves a test early, so scripted draws cannot reach
    // the next test.
    ~StrikeForm() override { rnd_script_clear(); }
    ai_world w;
};

TEST_F(StrikeForm, ColumnsTakeTheirShipsIntoTheirDivisions)
{
    const int bb_of_column[] = {0, 2, 4};
    for (int col = 0; col < 3; ++col) {
        // The fixture moors four carriers; seven are needed here to show the limit of six, and the
        // seventh must still be at 198.
        ai_world fresh(0);
        fresh.place(198, 2, 20000, 3000);
        fresh.place(100, 2, 18000, 5000);
        fresh.place(69, 0, 15000, 7000);
        fresh.moor(1, 198, ai_world::C_CV, 0, 7);
        fresh.moor(1, 198, ai_world::C_BB, 7, 6);
        fresh.moor(1, 198, ai_world::C_DD, 13, 2);
        fresh.moor(1, 198, ai_world::C_AO, SHIP_MERCHANT_0, 3);
        rnd_script({col});
        ASSERT_EQ(tf_form(2, 69, -1, -1, 0, 0), 0) << col;
        EXPECT_EQ(div_ships(1, 0, 2).size(), 6u + 2u) << "six carriers and the destroyers";
        EXPECT_EQ(div_ships(1, 0, 0).size(), size_t(bb_of_column[col])) << col;
        EXPECT_EQ(div_ships(1, 0, 4).size(), 0u);
        EXPECT_EQ(ship_list_num(gm->bs[198].shlist[BL_CV], 1), 1);
        EXPECT_EQ(GetTfThinkFlagAction(0), TA_AIRATK);
        EXPECT_EQ(GetTfThinkFlagVal1(0), 69u);
    }
}

TEST_F(StrikeForm, RouteFlagshipAndOrder)
{
    rnd_script({2});
    ASSERT_EQ(tf_form(2, 69, -1, -1, 0, 0), 0);
    const tf& t = tf_data[1][0];
    EXPECT_EQ(t.use, 1);
    EXPECT_EQ(t.x, 20000);
    EXPECT_EQ(t.y, 3000);
    EXPECT_EQ(shipclas_data[1][ship_data[1][t.flagship].clas_no()].type(), 4) << "a battleship leads";
    int r = 0, c = 0;
    ASSERT_TRUE(ai_offshore_pos(69, &r, &c));
    const ai_offshore_ent* e = ai_offshore_rec(r, c);
    const int n = ai_offshore_wp_num(e);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(t.route[i].x, e->wp[i].x) << i;
        EXPECT_EQ(t.route[i].y, e->wp[i].y) << i;
    }
    // After the waypoints come the offshore point and the end mark. A strike stops there and does
    // not go on to the base.
    EXPECT_EQ(t.route[n].x, e->x);
    EXPECT_EQ(t.route[n].y, e->y);
    EXPECT_EQ(t.route[n + 1].x, -1);
}

TEST_F(StrikeForm, TargetChoiceWaitsForTurnTwentyOutsideVariantTwo)
{
    gm->h.turn = 19;
    int target = -1;
    EXPECT_EQ(think_ship_target(1, 2, &target), 0);
    EXPECT_EQ(tf_data[1][0].use, 0);
    gm->h.turn = 20;
    // Two draws: the first picks the target, the second the column. Base 1 scores -10 for lying on
    // row 1, so it is ranked first and draw 0 takes it.
    rnd_script({0, 0});
    EXPECT_EQ(think_ship_target(1, 2, &target), 1);
    EXPECT_EQ(target, 1) << "row 1 scores lowest; bases not placed count as Japanese";
    EXPECT_EQ(tf_data[1][0].use, 1);
    EXPECT_EQ(tf_data[1][1].use, 0) << "no carriers left for a second strike";
}

TEST_F(StrikeForm, TheLandingFollowsTheStrike)
{
    gm->bs[69].combat = 12;
    gm->bs[69].fort = 30;
    // The troops, then the column: rand % 10 = 3, + 20 (turn 30) + 5 x min(30 / 5, 12) + 12 / 6 = 55.
    rnd_script({3, 1, 0});
    think_ship_followup(3, 69, 1);
    ASSERT_EQ(tf_data[1][8].use, 1);
    EXPECT_EQ(GetTfThinkFlagAction(8), TA_OVLOAD);
    EXPECT_EQ(GetTfThinkFlagVal1(8), 69u);
    // Transports of the first class carry 2 and take 2 off the troops: construction, maintenance,
    // ammunition, then 55 / 2 rounded up of combat troops.
    const std::vector<int> ap = div_ships(1, 8, 3);
    // Three transports for the cargo listed above plus 28 for the troops. 28 ships of 2 carry 56,
    // one more than the 55 asked for, and 56 is what leaves the base.
    ASSERT_EQ(ap.size(), 3u + 28u);
    EXPECT_EQ(get_tf_cargo(8, 11, 1), 2);
    EXPECT_EQ(get_tf_cargo(8, 12, 1), 2);
    EXPECT_EQ(get_tf_cargo(8, 7, 1), 5000);
    EXPECT_EQ(get_tf_cargo(8, 10, 1), 56);
    // At least 31 / 8 + 4 oilers; the first carries gasoline.
    const std::vector<int> ao = div_ships(1, 8, 4);
    ASSERT_GE(ao.size(), 7u);
    EXPECT_EQ(ship_data[1][ao.front()].cargo0_kind(), 9);
    EXPECT_EQ(gm->bs[198].combat, 255 - 56);
}

TEST(LandingTroops, TableAndTargetDefences)
{
    ai_world w(0);
    base& t = w.place(69, 0, 15000, 7000);
    // The fort counts 5 for each 5 points, limited by the combat troops: fort 100 with 3 troops
    // gives 20 + 5 x 3 + 0 = 35, fort 14 with 30 troops 20 + 5 x 2 + 5 = 35. The last case adds up
    // to far more and is cut to 250.
    struct Case {
        int turn, fort, combat, draw, want;
    } cases[] = {
        {30, 0, 0, 0, 20},    {150, 0, 0, 9, 59},  {450, 0, 0, 0, 150}, {799, 0, 0, 0, 150},
        {30, 100, 3, 0, 35},  {30, 14, 30, 0, 35}, {500, 255, 250, 9, 250},
    };
    for (const Case& c : cases) {
        gm->h.turn = static_cast<int16_t>(c.turn);
        t.fort = static_cast<uint8_t>(c.fort);
        t.combat = static_cast<uint8_t>(c.combat);
        rnd_script({c.draw});
        EXPECT_EQ(tf_landing_troops(69), c.want) << c.turn << " " << c.fort << " " << c.combat;
    }
    rnd_script_clear();
}

TEST(Interception, EmptiesTheBaseAndSendsAnEscort)
{
    ai_world w(0);
    w.place(100, 2, 20000, 3000);
    w.moor(1, 100, ai_world::C_CV, 0, 7);
    w.moor(1, 100, ai_world::C_BB, 7, 1);
    w.moor(1, 100, ai_world::C_CL, 8, 1);
    w.moor(1, 100, ai_world::C_DD, 9, 2);
    w.moor(1, 100, ai_world::C_CA, 11, 1, SS_LIGHT);
    w.moor_subs(1, 100, 20, 5);
    // A Japanese task force 1500 away; a nearer one lies in port, and one in a slot of the US
    // navy's own numbers is not looked at.
    w.fleet(0, 8, 21500, 3000, {0}, ai_world::C_DD);
    w.fleet(0, 9, 20100, 3000, {1}, ai_world::C_DD).port = 5;
    w.fleet(0, 3, 20200, 3000, {2}, ai_world::C_DD);
    EXPECT_EQ(tf_intercept_target(2, 0, 100), 8);
    // One draw for each of the two destroyers: 2 plus the draw is its division, here 2 and 4.
    rnd_script({0, 2});
    think_ship_defend(2, 0);
    rnd_script_clear();
    const tf& t = tf_data[1][0];
    ASSERT_EQ(t.use, 1);
    EXPECT_EQ(GetTfThinkFlagAction(0), TA_FLYNG);
    EXPECT_EQ(GetTfThinkFlagVal1(0), 8u);
    // The first value is the followed force, the second the base the ships came from.
    EXPECT_EQ(GetTfThinkFlagVal2(0), 100u);
    EXPECT_EQ(t.tgt_side, 0);
    EXPECT_EQ(t.tgt_no, 8);
    EXPECT_EQ(t.route[0].x, 21500);
    EXPECT_EQ(div_ships(1, 0, 0).size(), 1u);   // the battleship
    EXPECT_EQ(div_ships(1, 0, 1).size(), 1u);   // the light cruiser
    // Six carriers, then destroyers into divisions 2 + 0 and 2 + 2.
    EXPECT_EQ(div_ships(1, 0, 2).size(), 6u + 1u);
    EXPECT_EQ(div_ships(1, 0, 4).size(), 1u);
    EXPECT_EQ(ship_list_num(gm->bs[100].shlist[BL_CV], 1), 1);
    EXPECT_EQ(ship_list_num(gm->bs[100].shlist[BL_WS], 1), 1) << "the damaged cruiser stays";
    // The escort: four submarines following the same force.
    const sf& f = sf_data[1][0];
    ASSERT_EQ(f.use, 1);
    EXPECT_EQ(f.sh_num, 4);
    EXPECT_EQ(GetSfThinkFlagAction(0), TA_FLYNG);
    EXPECT_EQ(GetSfThinkFlagVal1(0), 8u);
    EXPECT_EQ(GetSfThinkFlagVal2(0), 100u);
    EXPECT_EQ(f.route[0].x, 21500);
}

TEST(Interception, LandBetweenOrTooFarFindsNothing)
{
    ai_world w(0);
    w.place(100, 2, 20000, 3000);
    w.fleet(0, 8, 22000, 3000, {0}, ai_world::C_DD);
    EXPECT_EQ(tf_intercept_target(2, 0, 100), -1) << "2000 away";
    tf_data[0][8].x = 21000;
    EXPECT_EQ(tf_intercept_target(2, 0, 100), 8);
    // The box lies across the straight line at y 3000 between the base and the force.
    least_land_box(20400, 2900, 20500, 3100);
    EXPECT_EQ(tf_intercept_target(2, 0, 100), -1);
    // Land and strength must not be the reason for staying home: the box goes, and the battleship
    // moored next is enough for an interception.
    land_boxes_clear();
    gm->h.turn = 1;
    w.moor(1, 100, ai_world::C_BB, 7, 1);
    think_ship_defend(2, 0);
    EXPECT_EQ(tf_data[1][0].use, 0) << "nothing before turn 2";
}

TEST(FormRank, AnUnknownModeIsLogged)
{
    ai_world w(0);
    LogCapture log;
    long long s = 0, n = 0;
    EXPECT_EQ(tf_form_rank(1, 0, 198, 5, 5, 100, &s, &n), 0);
    EXPECT_TRUE(log.has("!tf_form_rank() : モードエラー[5]\n"));
}

// Every ship a round looks at adds to the plan's fuel: F / 1000 and (F / 1000) x D / S.
TEST(FormRank, FuelPlanOfTheShipsLookedAt)
{
    ai_world w(0);
    w.place(198, 2, 20000, 3000);
    // Three are moored but two are taken; each adds 80 to the supply and 80 x 4000 / 16000 = 20 to
    // the need, giving 160 and 40, so the third is not counted.
    w.moor(1, 198, ai_world::C_BB, 0, 3);   // F 80000, S 16000
    long long supply = 0, need = 0;
    EXPECT_EQ(tf_form_rank(1, 0, 198, 2, 2, 4000, &supply, &need), 2);
    EXPECT_EQ(supply, 2 * 80);
    EXPECT_EQ(need, 2 * (80 * 4000 / 16000));
}
