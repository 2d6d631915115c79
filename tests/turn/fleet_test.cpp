// The fleet phase: routes and arrival, land, typhoons, pursuit, attack-order holds, fuel, refuelling,
// submarine attacks and fleet contacts.
#include <gtest/gtest.h>

#include "cu.h"
#include "tests/support/land_boxes.h"
#include "tests/support/popup_answer.h"
#include "data/shiplist_check.h"
#include "tests/support/log_capture.h"
#include "tests/turn/ops_world.h"
#include "turn/fleet.h"

namespace {

// Runs fleet_phase and fleet_hour over a small made-up sea and checks what they leave in the
// global game state: positions, routes, pursuit targets, fuel, damage, battles and popups. A test
// places ships, land and weather through ops_world, scripts answers where a question may come,
// runs a whole phase or a single hour and reads the results back. The distances rest on the
// classes built before each fixture test: a surface force covers 37 units an hour and a phase has
// twelve hours, so 444 in a phase. After each fixture test the ship lists of both sides must still
// agree.
class FleetPhase : public ::testing::Test {
protected:
    ops_world w{0};   // the player has side 0; side 1 is the computer's
    void SetUp() override
    {
        // Both sides get the same classes, so a test can swap sides and keep its numbers. The 10
        // and the 8000 come back in the tests as the starting step and the full range.
        for (int s = 0; s < 2; ++s) {
            ops_world::wclas(s, 0, 20, 10, 10000, 8000);
            ops_world::wclas(s, 1, 20, 10, 10000, 8000, SK_AUX, 12);   // 油槽艦
            ops_world::sclas(s, 0, 15, 10, 10000, 8000);
        }
    }
    void TearDown() override
    {
        // The check returns a text that is empty when nothing is wrong, so a failure prints what
        // was found. It matters here because a force dissolved into a base hands its ships from
        // one list to another.
        EXPECT_EQ(ship_lists_check(0), "");
        EXPECT_EQ(ship_lists_check(1), "");
    }
    static int questions() { return static_cast<int>(least_questions().size()); }
};

TEST_F(FleetPhase, ForceReachesItsTargetBaseAndArrives)
{
    tf& t = ops_world::fleet(0, 0, 800, 2100, {1, 2});
    ops_world::route(t.route, {{1100, 2100}});
    t.target_bs = 1;
    tf& c = ops_world::fleet(1, 3, 1000, 2300, {3});
    ops_world::route(c.route, {{1300, 2300}});
    c.target_bs = 3;
    // The way is 300 units. Eight hours at 37 give only 296, so both forces arrive in the ninth
    // hour, well within the phase.
    fleet_phase();
    EXPECT_EQ(t.x, 1100);
    EXPECT_EQ(t.y, 2100);
    EXPECT_EQ(t.port, 1);   // the player's force is based there
    EXPECT_EQ(t.route[0].x, -1);
    EXPECT_EQ(c.use, 0);    // the computer's is dissolved into the base
    EXPECT_TRUE(ship_in_list(gm->bs[3].shlist[BL_WS], 3, 1));
}

TEST_F(FleetPhase, PassedRoutePointIsTakenExactlyAndTheNextComesFirst)
{
    tf& t = ops_world::fleet(0, 0, 5000, 5000, {1});
    ops_world::route(t.route, {{5015, 5000}, {5015, 6000}, {7000, 7000}});
    // The first point is 15 units away, less than an hour's 37. The force stops on it and does not
    // spend the other 22 on the next leg; the following hour then goes a full 37 along y, from
    // 5000 to 5037.
    fleet_hour(0);
    EXPECT_EQ(t.x, 5015);
    EXPECT_EQ(t.y, 5000);
    EXPECT_EQ(t.route[0].x, 5015);
    EXPECT_EQ(t.route[0].y, 6000);
    EXPECT_EQ(t.route[1].x, 7000);
    EXPECT_EQ(t.route[2].x, -1);
    // An x of -1 ends a route. As the points move up one place, the last slot must get this mark
    // too and not keep a copy of an old point.
    EXPECT_EQ(t.route[ROUTE_PT_N - 1].x, -1);
    fleet_hour(1);
    EXPECT_EQ(t.x, 5015);
    EXPECT_EQ(t.y, 5037);
}

TEST_F(FleetPhase, PlayersForceStopsAtLandAndTheComputersSailsOn)
{
    LogCapture log;
    // The box is 10 units wide and lies inside the first step from 5000 to 5037, so neither end of
    // that step is on land: the path between them has to be tested. Its height, 4990 to 7010, puts
    // it across both routes.
    least_land_box(5010, 4990, 5020, 7010);
    tf& t = ops_world::fleet(0, 0, 5000, 5000, {1});
    ops_world::route(t.route, {{6000, 5000}, {6000, 6000}});
    tf& c = ops_world::fleet(1, 0, 5000, 7000, {2});
    ops_world::route(c.route, {{6000, 7000}});
    fleet_hour(0);
    EXPECT_EQ(t.x, 5000);
    EXPECT_EQ(t.route[0].x, -1);
    EXPECT_EQ(t.route[1].x, -1);
    EXPECT_EQ(ops_world::popups_with("TF0-0は座礁の危険性が有るので停止します。"), 1);
    EXPECT_TRUE(log.has("艦隊座礁 TF0-0 5000,5000 5037,5000\n"));
    EXPECT_EQ(c.x, 5037);
}

TEST_F(FleetPhase, TyphoonQuestionRefusedKeepsThePlaceAndDropsTheRoute)
{
    ops_world::weather_on(true);
    ops_world::weather(4000, 5000, 7);
    tf& t = ops_world::fleet(0, 0, 3990, 5000, {1});
    ops_world::route(t.route, {{6000, 5000}});
    // In these scripts 6 refuses and 0 accepts. The first hour would take the force from 3990 to
    // 4027, into the typhoon at 4000, so the question comes before it has moved at all.
    least_yesno_script({6});
    fleet_phase();
    ASSERT_EQ(questions(), 1);
    EXPECT_EQ(least_questions()[0], "台風に突入しますか");
    EXPECT_EQ(t.x, 3990);
    EXPECT_EQ(t.route[0].x, -1);
    EXPECT_EQ(ship_data[0][1].step, 10);
}

TEST_F(FleetPhase, TyphoonQuestionAcceptedIsAskedOncePerPhaseWithOnePointOfDamage)
{
    ops_world::weather_on(true);
    // Typhoons at 4000, 6000 and 8000 keep the force in bad weather when the first phase ends at
    // 4434 and the second starts from there.
    for (int cx = 2; cx <= 4; ++cx) ops_world::weather(cx * 2000, 5000, 7);
    tf& t = ops_world::fleet(0, 0, 3990, 5000, {1});
    ops_world::route(t.route, {{9000, 5000}});
    least_yesno_script({0});
    const int waits = least_center_waits();
    fleet_phase();
    EXPECT_EQ(questions(), 1);
    EXPECT_EQ(least_center_waits(), waits + 1);   // centred on the typhoon before the question
    EXPECT_EQ(t.x, 3990 + 12 * 37);
    // One point for the whole phase, not one for each hour spent inside.
    EXPECT_EQ(ship_data[0][1].step, 9);
    // A new phase asks again.
    fleet_phase();
    EXPECT_EQ(questions(), 2);
    EXPECT_EQ(ship_data[0][1].step, 8);
}

TEST_F(FleetPhase, ComputerForceEntersTyphoonsWithoutAQuestion)
{
    ops_world::weather_on(true);
    ops_world::weather(4000, 5000, 7);
    tf& c = ops_world::fleet(1, 0, 3990, 5000, {1});
    ops_world::route(c.route, {{9000, 5000}});
    fleet_phase();
    EXPECT_EQ(questions(), 0);
    EXPECT_EQ(c.x, 3990 + 12 * 37);
    EXPECT_EQ(ship_data[1][1].step, 9);
    // Without the weather option there are no typhoons.
    ops_world::weather_on(false);
    // The typhoon is still on the map and only the option is off, so the step stays at 9.
    fleet_phase();
    EXPECT_EQ(ship_data[1][1].step, 9);
}

TEST_F(FleetPhase, TyphoonRefusedEndsAPursuit)
{
    ops_world::weather_on(true);
    ops_world::weather(4000, 5000, 7);
    tf& t = ops_world::fleet(0, 0, 3990, 5000, {1});
    ops_world::fleet(1, 0, 4500, 5000, {2});
    t.tgt_side = 1;
    t.tgt_no = 0;
    // A pursuing force has no route to drop, so the refusal clears its target instead. The way to
    // the target at 4500 leads through the typhoon at 4000.
    least_yesno_script({6});
    fleet_hour(0);
    EXPECT_EQ(t.tgt_side, -1);
    EXPECT_EQ(t.x, 3990);
    EXPECT_EQ(ops_world::popups_with("目標艦隊の追尾を中止します。"), 1);
}

TEST_F(FleetPhase, ForcesPursuingEachOtherStopWhenOneReachesTheOther)
{
    tf& a = ops_world::fleet(0, 0, 5000, 5000, {1});
    tf& b = ops_world::fleet(1, 0, 5300, 5000, {2});
    a.tgt_side = 1;
    a.tgt_no = 0;
    b.tgt_side = 0;
    b.tgt_no = 0;
    // They start 300 apart and close by up to 74 an hour, so four hours (296) are not quite enough
    // and they meet in the fifth. Both pursuits must be cleared then, or one force would still
    // hold a target at its own position.
    fleet_phase();
    EXPECT_EQ(a.tgt_side, -1);
    EXPECT_EQ(a.tgt_no, -1);
    EXPECT_EQ(b.tgt_side, -1);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    // They also came into contact once.
    ASSERT_EQ(battles_fought().size(), 1u);
    EXPECT_EQ(battles_fought()[0].kind, BTL_SS);
}

TEST_F(FleetPhase, PursuitEndsWhenTheTargetIsLostOrBehindLand)
{
    tf& a = ops_world::fleet(0, 0, 5000, 5000, {1});
    tf& b = ops_world::fleet(1, 0, 5300, 5000, {2});
    a.tgt_side = 1;
    a.tgt_no = 0;
    // A target in port counts as lost, even though it is still in use at the same coordinates.
    b.port = 3;
    fleet_hour(0);
    EXPECT_EQ(a.tgt_side, -1);
    EXPECT_EQ(ops_world::popups_with("目標艦隊　TF1-0　が消失TF0-0　停止します。"), 1);
    b.port = -1;
    // The lost target was cleared in the hour before, so it has to be set again. With the port
    // back at -1, only the land between 5000 and 5037 can end this second pursuit.
    a.tgt_side = 1;
    a.tgt_no = 0;
    least_land_box(5020, 4900, 5030, 5100);
    fleet_hour(1);
    EXPECT_EQ(a.tgt_side, -1);
    EXPECT_EQ(a.x, 5000);
    EXPECT_EQ(ops_world::popups_with("目標艦隊　TF1-0　との間に陸地が有りますTF0-0　停止します。"), 1);
}

TEST_F(FleetPhase, AttackOrderHoldsItsSourceForce)
{
    tf& t = ops_world::fleet(0, 5, 5000, 5000, {1});
    ops_world::route(t.route, {{6000, 5000}});
    cu& o = cu_data[0][2];
    o.set_use(true);
    o.set_cbf(true);
    // The order refers to the force by its number, 5. Pointing it at 4 lets the force sail in the
    // very next hour, so the hold follows the order as it stands.
    o.set_atk_bs(5);
    fleet_phase();
    EXPECT_EQ(t.x, 5000);
    o.set_atk_bs(4);
    fleet_hour(0);
    EXPECT_EQ(t.x, 5037);
}

TEST_F(FleetPhase, IdleForceSpendsFuelOnceAndAMovingOneEveryHour)
{
    tf& idle = ops_world::fleet(0, 6, 5000, 5000, {1});
    tf& moving = ops_world::fleet(0, 7, 5000, 9000, {2});
    ops_world::route(moving.route, {{9000, 9000}});
    fleet_phase();
    // The idle force pays one hour's 37 for the whole phase and the moving one 12 * 37 = 444,
    // which leaves 7963 and 7556. Each force's own range follows that of its single ship.
    EXPECT_EQ(ship_data[0][1].range, 8000 - 37);
    EXPECT_EQ(ship_data[0][2].range, 8000 - 12 * 37);
    EXPECT_EQ(idle.range, 8000 - 37);
    EXPECT_EQ(moving.range, 8000 - 12 * 37);
}

TEST_F(FleetPhase, LastHourRefuelsFromTheFleetsTanker)
{
    tf& t = ops_world::fleet(0, 8, 5000, 5000, {1});
    // Ship 2 joins the same force 8 with class 1, the tanker class from SetUp.
    ops_world::fleet(0, 8, 5000, 5000, {2}, 1);
    ops_world::route(t.route, {{9000, 5000}});
    fleet_phase();
    EXPECT_EQ(ship_data[0][1].range, 8000);
    EXPECT_EQ(t.range, 8000);
    // Weather other than fair or squall keeps the tanker idle while typhoons count.
    ops_world::weather_on(true);
    ops_world::weather(t.x, t.y, 1);
    // The force starts this phase at 5444 and ends it at 5888. The second spot, at 5944, carries
    // the weather on to where the last hour's refuelling would happen.
    ops_world::weather(t.x + 500, t.y, 1);
    fleet_phase();
    EXPECT_EQ(ship_data[0][1].range, 8000 - 12 * 37);
}

TEST_F(FleetPhase, ComputerSubmarineAttacksThePlayersForceOnce)
{
    ops_world::fleet(0, 1, 5000, 5000, {1});
    ops_world::subs(1, 2, 5000, 5020, {3});
    // The numbers after the action are val1 and val2. After the attack val2, here 7, is also val1,
    // and the action becomes TA_WPACK.
    gm->sf_think_flg[2] = {TA_FLYNG_2, 5, 7};
    fleet_phase();
    // The player's force is side 0 against the computer's submarines.
    ASSERT_EQ(battles_fought().size(), 1u);
    const fought& b = battles_fought()[0];
    EXPECT_EQ(b.kind, BTL_SD);
    EXPECT_EQ(b.side0.side, 0);
    EXPECT_EQ(b.side0.kind, UK_TF);
    EXPECT_EQ(b.side0.no, 1);
    EXPECT_EQ(b.side1.side, 1);
    EXPECT_EQ(b.side1.kind, UK_SF);
    EXPECT_EQ(b.side1.no, 2);
    // The mark sits on the player's force, indexed by the number of the submarine fleet. It keeps
    // the remaining hours of the phase from bringing a second attack.
    EXPECT_EQ(tf_data[0][1].sf_contact[2], 1);
    EXPECT_EQ(ops_world::popups_with("TF0-1より入電！敵潜水艦を発見！"), 1);
    EXPECT_EQ(gm->sf_think_flg[2].action, TA_WPACK);
    EXPECT_EQ(gm->sf_think_flg[2].val1, 7);
    EXPECT_EQ(gm->sf_think_flg[2].val2, 7);
}

TEST_F(FleetPhase, PlayersSubmarineReportsTheEnemyUnlessDeveloperDisplay)
{
    ops_world::subs(0, 3, 5000, 5020, {3});
    ops_world::fleet(1, 4, 5000, 5000, {1});
    g_developer_mode = 1;
    fleet_hour(0);
    EXPECT_EQ(battles_fought().size(), 1u);
    // No report, only the battle's own notice.
    EXPECT_EQ(ops_world::popups_with("入電"), 0);
    EXPECT_EQ(ops_world::popups_with("戦闘が発生した模様"), 1);
    g_developer_mode = 0;
    // With the mark still set, the next hour would bring no battle and so no report to check.
    tf_data[1][4].sf_contact[3] = 0;
    fleet_hour(1);
    EXPECT_EQ(battles_fought().size(), 2u);
    EXPECT_EQ(ops_world::popups_with("SF0-3より入電！敵艦隊接近中！"), 1);
}

TEST_F(FleetPhase, ComputerPatrolSubmarineGoesHomeAfterItsAttack)
{
    ops_world::fleet(0, 1, 5000, 5000, {1});
    sf& f = ops_world::subs(1, 2, 5000, 5020, {3});
    gm->sf_think_flg[2] = {TA_WARP_ATK, 1, 0};
    fleet_hour(0);
    // The way back is given as a target base alone, with no route points.
    EXPECT_EQ(f.target_bs, 198);
    EXPECT_EQ(f.route[0].x, -1);
}

TEST_F(FleetPhase, FleetsInContactFightOncePerTurn)
{
    tf& a = ops_world::fleet(0, 2, 8000, 8000, {1});
    // 30 units apart is near enough for contact without either force moving.
    tf& b = ops_world::fleet(1, 4, 8030, 8000, {2});
    fleet_phase();
    ASSERT_EQ(battles_fought().size(), 1u);
    EXPECT_EQ(battles_fought()[0].side0.side, 0);
    EXPECT_EQ(battles_fought()[0].side0.no, 2);
    EXPECT_EQ(battles_fought()[0].side1.no, 4);
    EXPECT_EQ(a.tf_contact[4], 1);
    EXPECT_EQ(b.tf_contact[2], 1);
    EXPECT_EQ(ops_world::popups_with("TF0-2より入電！敵艦隊接近中！"), 1);
    // The marks on both forces outlast the phase, as fleet_phase does not clear them, so the same
    // pair does not fight again here.
    fleet_phase();
    EXPECT_EQ(battles_fought().size(), 1u);
}

TEST(FleetPhaseAllied, ComputerForceMeetingThePlayersReportsThePlayersName)
{
    // The player has side 1 here, so the fixture with its side 0 cannot serve. The popup must name
    // TF1-4, the player's force, and not the side 0 force it meets.
    ops_world w(1);
    ops_world::wclas(0, 0, 20, 10, 10000, 8000);
    ops_world::wclas(1, 0, 20, 10, 10000, 8000);
    ops_world::fleet(0, 2, 8000, 8000, {1});
    ops_world::fleet(1, 4, 8030, 8000, {2});
    fleet_hour(0);
    EXPECT_EQ(ops_world::popups_with("TF1-4より入電！敵艦隊接近中！"), 1);
    EXPECT_EQ(battles_fought().size(), 1u);
}

TEST_F(FleetPhase, SubmarinePursuitOverLandByComputerOnly)
{
    // One box bars both pursuits: the computer's at y 5000 and the player's at y 7000.
    least_land_box(5010, 4900, 5020, 7100);
    ops_world::fleet(0, 9, 5300, 5000, {1});
    ops_world::fleet(1, 9, 5300, 7000, {2});
    sf& c = ops_world::subs(1, 5, 5000, 5000, {3});
    c.tgt_side = 0;
    c.tgt_no = 9;
    gm->sf_think_flg[5] = {TA_FLYNG_3, 4, 6};
    sf& p = ops_world::subs(0, 6, 5000, 7000, {4});
    p.tgt_side = 1;
    p.tgt_no = 9;
    fleet_hour(0);
    // The 24 units made in this hour are enough to clear the box's far edge at 5020.
    EXPECT_EQ(c.x, 5024);
    EXPECT_EQ(c.tgt_no, 9);
    EXPECT_EQ(p.x, 5000);
    EXPECT_EQ(p.tgt_side, -1);
    EXPECT_EQ(ops_world::popups_with("目標艦隊　TF1-9　との間に陸地が有りますSF0-6　停止します。"), 1);
    // The computer's fleet that loses its quarry takes up its patrol again.
    tf_data[0][9].port = 0;
    fleet_hour(1);
    EXPECT_EQ(c.tgt_side, -1);
    EXPECT_EQ(gm->sf_think_flg[5].action, TA_WARP_ATK);
    EXPECT_EQ(gm->sf_think_flg[5].val1, 6);
}

TEST_F(FleetPhase, SubmarineFleetArrivesOnItsRouteAndIgnoresTyphoons)
{
    ops_world::weather_on(true);
    // The typhoon lies at 1000, between the start at 800 and the base at 1100, yet it neither
    // stops the fleet nor raises a question.
    ops_world::weather(1000, 2100, 7);
    sf& f = ops_world::subs(0, 7, 800, 2100, {1});
    ops_world::route(f.route, {{1100, 2100}});
    f.target_bs = 1;
    fleet_phase();
    EXPECT_EQ(f.x, 1100);
    EXPECT_EQ(f.port, 1);
    EXPECT_EQ(questions(), 0);
}

TEST_F(FleetPhase, TransportFleetWaitsOutATyphoonAndLoadsWhenWaiting)
{
    LogCapture log;
    ops_world::weather_on(true);
    ops_world::weather(4000, 5000, 7);
    tf& t = ops_world::fleet(0, 16, 3990, 5000, {1});
    ops_world::route(t.route, {{6000, 5000}});
    fleet_hour(0);
    EXPECT_EQ(t.x, 3990);
    EXPECT_EQ(questions(), 0);
    ops_world::weather_on(false);
    // Unlike a task force that refuses a typhoon, the transport fleet has kept its route while
    // waiting, so it sails on without being given a new one.
    fleet_hour(1);
    EXPECT_EQ(t.x, 4027);
    tf& waiting = ops_world::fleet(0, 17, 3000, 3000, {2});
    sl_data[0][2].bits = 1 | 2;
    sl_data[0][2].load_bs = 2;
    sl_data[0][2].set_dest_bs(1);
    fleet_hour(0);
    // Nothing planned, nothing short: it loads at once and sails for its destination.
    EXPECT_EQ(sl_data[0][2].bits & 6, 0);
    EXPECT_EQ(waiting.target_bs, 1);
}

}  // namespace
