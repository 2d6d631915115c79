/*
 * Checks how air formations move, fight and land: each test fills the shared world state, puts
 * formations on the map and then runs either the whole phase through ac_move or one of its steps
 * alone. One ac_move call carries a formation along its route, through weather, interception and
 * attack, to the landing that frees its record. Results are read back from global state (formation
 * records, base stocks, loss counters, the list of battles) and from the recorded popups and
 * questions. Aircraft types and weather must be set before the phase runs, since the outcomes
 * depend on them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "data/rnd.h"
#include "platform/win.h"
#include "platform/win_seams.h"
#include "map/warstat.h"
#include "tests/support/log_capture.h"
#include "tests/turn/air_world_ops.h"
#include "turn/ac_move.h"
#include "turn/move_cal.h"
#include "data/geom.h"
#include "turn/raid.h"

namespace {

// Units in these tests carry their counts by crew grade 0 to 3, 3 being the best, and an equipment
// value that selects one of the type's loads. The third actp argument is the kind under which
// losses are booked, the fifth the maintenance class.
struct AirPhase : ::testing::Test {
    air_ops w{0};
    void SetUp() override
    {
        ac_move_redraw_wait = 0;
        air_world::actp(0, 1, 0, 0, 0, 3000);      // fighter
        air_world::actp(0, 2, 3, 1, 1, 3000);      // light bomber, maintenance class 1
        air_world::actp(1, 1, 0, 0, 0, 3000);
        air_world::actp(1, 2, 4, 1, 2, 3000);      // heavy bomber
        air_world::actp(0, 9, 0, 0, 0, 3000, 1, 150);   // a slow one
        // With load 0 powerless, a unit with equipment 0 counts as unarmed; the count of armed
        // aircraft in FormationQueries depends on it.
        actype_data[0][1].load[0].power = 0;
        actype_data[0][2].load[0].power = 0;
        actype_data[1][2].load[0].power = 0;
    }
    // The wait is a global, so it is set back to 1 for whatever test runs next in the same
    // process.
    void TearDown() override { ac_move_redraw_wait = 1; }
    // Counts the recorded popups by message number, so a test can also prove that a message did
    // not appear.
    static int narrations(int no)
    {
        int n = 0;
        for (const popup_request& p : least_popups()) n += p.no == no;
        return n;
    }
};

// The slowest unit sets the speed, and the lowest grade that holds any aircraft sets the crew
// level. With no units there is nothing to lower either one, hence INT_MAX and 3.
TEST_F(AirPhase, FormationQueries)
{
    af& a = air_ops::flying(0, 0, 100, 100, AFP_BS, 0, {{200, 100}});
    EXPECT_EQ(af_speed(0, 0), INT_MAX);
    EXPECT_EQ(af_crew_level(0, 0), 3);
    air_world::unit(0, 0, 1, 2, {0, 0, 2, 3});
    air_world::unit(0, 0, 2, 0, {0, 1, 0, 4});
    EXPECT_EQ(af_speed(0, 0), 400);
    air_world::unit(0, 0, 9, 0, {0, 0, 0, 1});
    EXPECT_EQ(af_speed(0, 0), 100);
    EXPECT_EQ(af_crew_level(0, 0), 1);
    // Selector 0 counts the fighters, 2 + 3 of type 1 and 1 of type 9; selector 1 counts the
    // bombers, 1 + 4.
    EXPECT_EQ(get_af_ac_num(0, 0, 0), 6);
    EXPECT_EQ(get_af_ac_num(0, 1, 0), 5);
    EXPECT_EQ(get_af_ac_num(0, 2, 0), 5);   // only the fighters' load 2 carries weapons
    EXPECT_EQ(get_af_ac_num(0, 3, 0), 0);
    a.use = 0;
    // A freed record answers -1, which tells it apart from a formation in use without units, whose
    // level is 3.
    EXPECT_EQ(af_crew_level(0, 0), -1);
}

TEST_F(AirPhase, ARoutePointWithinOneStepIsReachedAndTheNextBecomesCurrent)
{
    af& a = air_ops::flying(0, 0, 1000, 1000, AFP_BS, 0, {{1002, 1000}, {1800, 1000}});
    air_world::unit(0, 0, 1, 0, {0, 0, 0, 1});
    // An entry of -1 leaves a formation free to move, so the whole table is filled with it before
    // the first step.
    af_engage e;
    for (auto& s : e)
        for (int& v : s) v = -1;
    // The step would pass the point: the formation stops on it, and the remaining range changes
    // by the distances to the point after and before the step.
    route_pt next{};
    // Gives the place a full step would reach, which the range check below needs. It has to be
    // asked before af_step, which moves the formation.
    af_move_step(0, &next, 0);
    af_step(e);
    EXPECT_EQ(a.x, 1002);
    EXPECT_EQ(a.y, 1000);
    EXPECT_EQ(a.wp[0].x, 1800);
    EXPECT_EQ(a.wp[1].x, -1);
    // The formation starts 2 short of the point with a range of 5000. If a full step ended 40
    // beyond the point, rest would become 5000 + 40 - 2 = 5038.
    EXPECT_EQ(a.rest, 5000 + calc_dist(next.x, next.y, 1002, 1000) - 2);
    // An engaged formation holds its position.
    e[0][0] = 3;
    af_step(e);
    EXPECT_EQ(a.x, 1002);
    e[0][0] = -1;
    af_step(e);
    EXPECT_GT(a.x, 1002);
    EXPECT_EQ(a.y, 1000);
}

TEST_F(AirPhase, SnowBringsDownEveryAircraftWithCrewsBelowTheBest)
{
    ops_world::weather_on(true);
    // Snow is set at x 0 and 2000 so that it lies over the whole flight from 500 to 1900.
    for (int x = 0; x < 4000; x += 2000) ops_world::weather(x, 2500, 5);   // 雪 needs grade 3
    air_ops::flying(0, 0, 500, 2500, AFP_BS, 0, {{1900, 2500}});
    air_world::unit(0, 0, 2, 0, {1, 1, 1, 2});
    ac_move();
    EXPECT_EQ(af_data[0][0].use, 0);
    // Grades 0, 1 and 2 lose one aircraft each, 3 in all. The two of grade 3 land and go into
    // count 4, which is 3 plus their maintenance class of 1.
    EXPECT_EQ(air_world::parked(0, 2, 4), 2);
    EXPECT_EQ(loss_get_ac(0, 0, 3), 3);
    EXPECT_EQ(narrations(18), 1);
    // Message 13 reports a formation wiped out, so it must stay away while two aircraft still fly.
    EXPECT_EQ(narrations(13), 0);
    EXPECT_EQ(ops_world::popups_with("航空機が悪天候のため墜落しました！"), 1);
}

TEST_F(AirPhase, AFormationGoneInTheStormIsReported)
{
    ops_world::weather_on(true);
    ops_world::weather(500, 2500, 2);   // 豪雨: no flying
    air_ops::flying(0, 0, 500, 2500, AFP_BS, 0, {{1900, 2500}});
    air_world::unit(0, 0, 2, 0, {0, 0, 0, 4});
    ac_move();
    EXPECT_EQ(narrations(18), 1);
    EXPECT_EQ(narrations(13), 1);
    EXPECT_EQ(ops_world::popups_with("編隊は全滅しました！"), 1);
    EXPECT_EQ(loss_get_ac(0, 0, 3), 4);
    // Even four crews of the best grade are lost here, so nothing may reach the home base's stock.
    EXPECT_EQ(ac_loads_num(gm->bs[0].ac), 0);
}

// Uses crews of grade 0, the weakest, so that a loss to the weather would show at once; all three
// come home.
TEST_F(AirPhase, WithTheWeatherOptionOffNothingIsLostToTheWeather)
{
    ops_world::weather_on(false);
    ops_world::weather(500, 2500, 7);
    air_ops::flying(0, 0, 500, 2500, AFP_BS, 0, {{1900, 2500}});
    air_world::unit(0, 0, 2, 0, {3, 0, 0, 0});
    ac_move();
    EXPECT_EQ(air_world::parked(0, 2, 4), 3);
    EXPECT_EQ(narrations(18), 0);
}

TEST_F(AirPhase, AStrikeFliesToItsTargetAttacksAndComesHome)
{
    LogCapture log;
    const base& home = gm->bs[0];
    const base& target = gm->bs[3];
    af& a = air_ops::flying(0, 0, home.x, home.y, AFP_BS, 0, {{target.x, target.y}, {home.x, home.y}});
    air_world::unit(0, 0, 2, 2, {0, 0, 0, 6});
    ac_move();
    ASSERT_EQ(battles_fought().size(), 1u);
    EXPECT_EQ(battles_fought()[0].kind, BTL_AB);
    EXPECT_EQ(battles_fought()[0].side1.no, 3);
    EXPECT_EQ(a.use, 0);
    // The toll of the battle is left open and only the balance is checked: each of the six bombers
    // is either back at base 0 or booked as lost.
    EXPECT_EQ(ac_loads_num(gm->bs[0].ac) + loss_get_ac(0, 0, 3), 6);
    EXPECT_TRUE(log.has("ac_move: af[0][0] attacks base3\n"));
}

TEST_F(AirPhase, AComputerFormationOverABaseAndAFleetAttacksTheFleet)
{
    shipclas& k = ops_world::wclas(0, 0, 20, 0, 0, 0, SK_WS, 9, 10);
    (void)k;
    const base& b = gm->bs[1];
    ops_world::fleet(0, 2, b.x, b.y, {5});
    air_ops::flying(1, 0, b.x, b.y, AFP_BS, 3, {{gm->bs[3].x, gm->bs[3].y}});
    air_world::unit(1, 0, 1, 2, {0, 0, 0, 2});
    int kind = -1, tgt = -1, tside = -1;
    // The kind comes back as 1 for a fleet and 0 for a base, followed by the target's number and
    // its side.
    EXPECT_EQ(ac_bomb_target(0, 1, &kind, &tgt, &tside), 1);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(tgt, 2);
    EXPECT_EQ(tside, 0);
    // Alone the base is the target, and is kept as the formation's target base.
    tf_data[0][2].use = 0;
    EXPECT_EQ(ac_bomb_target(0, 1, &kind, &tgt, &tside), 1);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(tgt, 1);
    EXPECT_EQ(af_data[1][0].target_bs, 1);
    // Without weapons, or once arrived, nothing is a target.
    af_data[1][0].arrived = 1;
    EXPECT_EQ(ac_bomb_target(0, 1, &kind, &tgt, &tside), 0);
}

TEST_F(AirPhase, AnAlliedRaidIsReportedAndIntercepted)
{
    base& b = gm->bs[0];
    b.airfield = 10;
    air_world::set(b.ac[0], 1, {20});
    // The raider comes from base 3 over base 0 and back.
    const base& from = gm->bs[3];
    air_ops::flying(1, 0, from.x, from.y, AFP_BS, 3, {{b.x, b.y}, {from.x, from.y}});
    air_world::unit(1, 0, 2, 2, {0, 0, 0, 8});
    // The raiders fly with equipment 2, so this is the load that has to have power for them to
    // count as armed.
    actype_data[1][2].load[2].power = 5;
    rnd_script({5});
    ac_move();
    // The raider passes over bases 2 and 1 first: each reports, neither has aircraft to send.
    EXPECT_EQ(narrations(28), 3);
    EXPECT_EQ(ops_world::popups_with("base2より入電！敵機来襲！"), 1);
    EXPECT_EQ(ops_world::popups_with("base2には航空機が配備されていないので迎撃できません。"), 1);
    EXPECT_EQ(ops_world::popups_with("base0より入電！敵機来襲！"), 1);
    ASSERT_GE(battles_fought().size(), 1u);
    EXPECT_EQ(battles_fought()[0].kind, BTL_AA);
    // Interceptors take formation records of their own, so both sides are searched for one that
    // was not freed.
    for (int s = 0; s < 2; ++s)
        for (int n = 0; n < AF_N; ++n) EXPECT_EQ(af_data[s][n].use, 0);
    // The five interceptors (50 per cent of the airfield's 10) came home or were lost.
    EXPECT_EQ(ac_loads_num(b.ac) + loss_get_ac(0, 0, 0) + loss_get_ac(1, 0, 0) >= 20, true);
    // Upper bound on the stock: landing the interceptors must not put more aircraft into the base
    // than the 20 it began with.
    EXPECT_LE(ac_loads_num(b.ac), 20);
}

TEST_F(AirPhase, ThePlayerIsAskedToReconnoitreAnEnemyBase)
{
    const base& t = gm->bs[3];
    af& a = air_ops::flying(0, 0, t.x, t.y, AFP_BS, 0, {{gm->bs[0].x, gm->bs[0].y}});
    a.mission = 2;
    air_world::unit(0, 0, 1, 0, {0, 0, 0, 2});
    int bs = -1;
    EXPECT_EQ(ac_recon_ask(0, 0, &bs), 1);
    EXPECT_EQ(bs, 3);
    ASSERT_EQ(least_questions().size(), 1u);
    EXPECT_EQ(least_questions()[0], "base3 を偵察しますか？");
    // A scripted 6 answers no, and the call then returns 0 as if there were nothing to
    // reconnoitre.
    least_yesno_script({6});
    EXPECT_EQ(ac_recon_ask(0, 0, &bs), 0);
    a.arrived = 1;
    EXPECT_EQ(ac_recon_ask(0, 0, &bs), 0);
    // Still two questions: a formation that has arrived is turned down before the player is asked.
    EXPECT_EQ(least_questions().size(), 2u);
}

TEST_F(AirPhase, TheAtomicBombFallsOnlyWhenEveryConditionHolds)
{
    LogCapture log;
    air_world::actp(1, 49, 4, 1);
    // The first case meets every condition and the next four each change one of them: the base,
    // the type, the level (359 is one short of 360) and the army. The last is a second valid pair
    // of base and type.
    struct Case {
        int bs, type, level, army;
        bool falls;
    } cases[] = {{16, 49, 360, 0, true}, {17, 49, 360, 0, false}, {16, 48, 360, 0, false},
                 {16, 49, 359, 0, false}, {16, 49, 360, 2, false}, {141, 50, 999, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bs) + "/" + std::to_string(c.type) + "/" + std::to_string(c.level));
        log.clear();
        air_world::reset_air();
        air_world::actp(1, c.type, 4, 1);
        gm->bs[c.bs].army = static_cast<uint8_t>(c.army);
        gm->tec.level[1][6] = static_cast<int16_t>(c.level);
        air_ops::flying(1, 0, 0, 0, AFP_BS, 3, {});
        air_world::unit(1, 0, c.type, 2, {0, 0, 0, 1});
        // A non-zero marker, set just before the call: it reads 0 afterwards only if the bomb
        // fell.
        gm->bs[c.bs].combat = 5;
        ac_atomic_check(0, c.bs);
        EXPECT_EQ(gm->bs[c.bs].combat == 0, c.falls);
    }
}

// The base and the fleet share one position. Where the computer takes the fleet by itself, the
// player gets a list.
TEST_F(AirPhase, ThePlayerChoosesAmongSeveralTargetsOrGivesUp)
{
    ops_world::wclas(1, 0, 20, 0, 0, 0, SK_WS, 9, 10);
    const base& t = gm->bs[3];
    ops_world::fleet(1, 2, t.x, t.y, {5});
    air_ops::flying(0, 0, t.x, t.y, AFP_BS, 0, {{gm->bs[0].x, gm->bs[0].y}});
    air_world::unit(0, 0, 1, 2, {0, 0, 0, 2});
    // The choice list closes at once (the quit message is waiting) and the player gives up.
    PostQuitMessage(0);
    int kind = -1, tgt = -1, tside = -1;
    EXPECT_EQ(ac_bomb_target(0, 0, &kind, &tgt, &tside), 0);
    ASSERT_EQ(least_questions().size(), 1u);
    EXPECT_EQ(least_questions()[0], "現在の座標での爆撃を中止しますか？");
    // The second button shows the list again.
    least_yesno_script({6});
    EXPECT_EQ(ac_bomb_target(0, 0, &kind, &tgt, &tside), 0);
    // One question from the first call and two from the second: the scripted 6 declines to give
    // up, the list closes again, and the repeated question is accepted.
    EXPECT_EQ(least_questions().size(), 3u);
    // Takes the waiting quit message away, which would otherwise close the windows of later tests.
    win_reset_queue();
}

TEST_F(AirPhase, AnEmptyTargetListIsRefused)
{
    LogCapture log;
    EXPECT_EQ(WindowCOM47_2(nullptr, 0), -1);
    EXPECT_TRUE(log.has("!WindowCOM47_2: bfl NULL!\n"));
}

// Each case spoils one field of a valid formation. The phase must log the exact line, free the
// record and leave no negative stock, whichever step meets the bad value.
TEST_F(AirPhase, BadFormationRecordsAreLoggedAndMended)
{
    LogCapture log;
    struct Case {
        const char* what;
        void (*spoil)(af& a, oad* e);
        const char* line;
    } cases[] = {
        {"type", [](af&, oad* e) { e[0].type = 120; }, "!ac_move: af[0][0].oad[0] type 120\n"},
        {"equipment", [](af&, oad* e) { e[0].equip_val = 7; }, "!ac_move: af[0][0].oad[0] equipment 7\n"},
        {"count", [](af&, oad* e) { e[0].grade[1] = -4; }, "!ac_move: af[0][0].oad[0] count -4\n"},
        {"array", [](af& a, oad*) { a.oad_num = 3; oad_free(&af_oad[0][0]); }, "!ac_move: af[0][0] 3 units without their array\n"},
        {"home kind", [](af& a, oad*) { a.ldp = 7; }, "!af_land: af[0][0] home kind 7\n"},
        {"home base", [](af& a, oad*) { a.landing_val = 230; }, "!af_land_base: home base 230\n"},
        {"route", [](af& a, oad*) { a.wp[0] = {-5, 20000}; }, "!af_step: af[0][0] route point (-5, 20000) off the map\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        // Starts each case from a clean air state, so that damage from the case before cannot
        // cause the next log line.
        air_world::reset_air();
        af& a = air_ops::flying(0, 0, 500, 2500, AFP_BS, 0, {{600, 2500}});
        air_world::unit(0, 0, 1, 0, {0, 0, 0, 3});
        c.spoil(a, af_oad[0][0]);
        ac_move();
        EXPECT_TRUE(log.has(c.line)) << log.text();
        EXPECT_EQ(a.use, 0);
        EXPECT_GE(ac_loads_num(gm->bs[0].ac), 0);
        // A negative count could hide inside a positive total, so each one is checked by itself.
        for (const ac_load& e : gm->bs[0].ac)
            for (int16_t v : e.num) EXPECT_GE(v, 0);
        // Empties base 0, so that aircraft landed in this case are not counted in the next.
        for (ac_load& e : gm->bs[0].ac) ac_load_clear(&e);
    }
}

}  // namespace
