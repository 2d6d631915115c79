#include <gtest/gtest.h>

#include "ai/think_turn.h"
#include "engine/main_wnd.h"
#include "data/run_state.h"
#include "map/map_view.h"
#include "map/soumenu.h"
#include "tests/support/call_record.h"
#include "tests/support/event_files.h"
#include "tests/support/popup_answer.h"
#include "tests/support/log_capture.h"
#include "tests/turn/turn_fixture.h"
#include "turn/turn_renewal.h"

TEST_F(TurnTest, RequestsRunPhasesPlusSixTimesTurns)
{
    struct Case {
        int turns, phases, steps, turn_after, phase_after;
    } cases[] = {
        {0, 0, 0, 1, 0}, {0, 1, 1, 1, 1}, {1, 0, 6, 2, 0}, {3, 2, 20, 4, 2}, {0, 5, 5, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.turns) + " turns " + std::to_string(c.phases) + " phases");
        SetUp();
        gm->h.adv_turn = c.turns;
        gm->h.adv_phase = c.phases;
        run(c.turns, c.phases);
        EXPECT_EQ(calls("sf_phase"), c.steps);
        EXPECT_EQ(gm->h.turn, c.turn_after);
        EXPECT_EQ(gm->h.phase, c.phase_after);
        if (c.steps) {
            // The whole request was used: the panel offers nothing more.
            EXPECT_EQ(gm->h.adv_turn, 0);
            EXPECT_EQ(gm->h.adv_phase, 0);
        }
        EXPECT_EQ(turn_run_cnt, 0);
        EXPECT_EQ(map_input_enable, 1);
        TearDown();
    }
}

TEST_F(TurnTest, LargestRequestIsTakenWhole)
{
    prog_inc(999, 5);
    EXPECT_EQ(turn_run_req, 5999);
    prog_run_start();
    EXPECT_EQ(turn_run_cnt, 5999);
    EXPECT_EQ(turn_run_req, 0);
    EXPECT_EQ(turn_state, TS_REQUEST);
}

TEST_F(TurnTest, EachPhaseTakesNineSteps)
{
    // 0 -> 1 before the request, then 90, 100-103, 200, 300, 301, 400, 900 and 0 -> 1 at the end.
    tick();
    EXPECT_EQ(turn_state, TS_IDLE);
    EXPECT_EQ(run(0, 2), 2 + 2 * 9);
}

TEST_F(TurnTest, StopRequestEndsTheRunAfterTheCurrentPhaseAndKeepsTheRest)
{
    int phases = 0;
    turn_call_hook = [&](const std::string& name) {
        if (name == "sf_phase" && ++phases == 7) turn_stop_req = 1;  // the player clicks the map
    };
    run(3, 2);
    EXPECT_EQ(calls("sf_phase"), 7);
    // 20 - 7 = 13 steps left: 2 turns and 1 phase.
    EXPECT_EQ(gm->h.adv_turn, 2);
    EXPECT_EQ(gm->h.adv_phase, 1);
    EXPECT_EQ(gm->h.turn, 2);
    EXPECT_EQ(gm->h.phase, 1);
    EXPECT_EQ(turn_state, TS_IDLE);
}

TEST_F(TurnTest, StopRequestFromBeforeTheRunIsCleared)
{
    turn_stop_req = 1;  // set by the scenario loader
    run(0, 3);
    EXPECT_EQ(calls("sf_phase"), 3);
    EXPECT_EQ(turn_stop_req, 0);
}

TEST_F(TurnTest, TurnOfSixPhasesCallsEveryStepInOrder)
{
    // With the Allies at war Britain and China plan their land attacks (two calls each) before
    // every submarine phase.
    gm->diplo.flag = 2;
    size_t planner_calls = 0;
    think_trace = [&](const std::string&) { ++planner_calls; };
    std::vector<size_t> planned;
    // Transport planning runs after the sixth phase.
    LogCapture log;
    std::vector<bool> transports;
    // The per-phase step of bases, at the end of every phase, repairs an aircraft damaged at
    // base 0 during the phase.
    std::vector<int> repaired;
    std::vector<bool> orders_cleared;
    actype_data[0][3].w23 = 100;
    gm->bs[0].maint = 1;
    auto damage = [] {
        ac_load& e = gm->bs[0].ac[0];
        e = ac_load{3, {0, 1, 0, 0, 0, 0, 0}};
    };
    turn_call_hook = [&](const std::string& name) {
        if (name == "sf_phase") planned.push_back(planner_calls);
        if (name == "sf_phase" && planned.size() > 1) repaired.push_back(gm->bs[0].ac[0].num[0]);
        if (name == "sf_phase" && planned.size() > 1) orders_cleared.push_back(!cu_data[0][0].use());
        if (name == "sf_phase") {
            transports.push_back(log.has(" trans_think() START !! "));
            damage();
            // an order the land phase clears (its target is out of range)
            cu_data[0][0] = cu{};
            cu_data[0][0].set_use(true);
            cu_data[0][0].set_atk_bs(0);
            cu_data[0][0].set_tgt_bs(255);
        }
    };
    run(1, 0);
    think_trace = nullptr;
    repaired.push_back(gm->bs[0].ac[0].num[0]);
    orders_cleared.push_back(!cu_data[0][0].use());
    EXPECT_EQ(orders_cleared, (std::vector<bool>(6, true)));
    EXPECT_EQ(planned, (std::vector<size_t>{4, 8, 12, 16, 20, 24}));
    EXPECT_EQ(repaired, (std::vector<int>(6, 1)));
    EXPECT_EQ(transports, std::vector<bool>(6, false));
    EXPECT_TRUE(log.has(" trans_think() START !! "));
    std::vector<std::string> want;
    for (int p = 1; p <= 6; ++p) {
        for (const char* s : {"sf_phase", "air and fleet phases"})
            want.push_back(s);
        for (const char* s : {"bs_sighting_pass"}) want.push_back(s);
    }
    // The air and fleet phases' own sighting and redraws (and the land phase, which records
    // nothing) stand between the submarine phase and the end of the phase: fold them into one
    // entry.
    // The last sighting pass of a phase is the phase end's.
    std::vector<std::string> got;
    bool in_fleet = false;
    std::string last;
    for (const std::string& c : turn_calls()) {
        if (c == "sf_phase") {
            if (in_fleet && last == "bs_sighting_pass") got.push_back(last);
            got.push_back(c);
            got.push_back("air and fleet phases");
            in_fleet = true;
            last.clear();
            continue;
        }
        if (c == "trans_think_entry") in_fleet = false;
        if (in_fleet) last = c;
        else got.push_back(c);
    }
    if (in_fleet && last == "bs_sighting_pass") got.push_back(last);
    EXPECT_EQ(got, want);
    // The menu was locked and hidden for the run and is shown again.
    EXPECT_EQ(soumenu_lock, 0);
    EXPECT_EQ(gm->h.cmd_menu, 1);
}

TEST_F(TurnTest, MapInputIsOffDuringTheRun)
{
    std::vector<int> seen;
    turn_call_hook = [&](const std::string& name) {
        if (name == "sf_phase") seen.push_back(map_input_enable);
    };
    run(0, 2);
    EXPECT_EQ(seen, (std::vector<int>{0, 0}));
    EXPECT_EQ(map_input_enable, 1);
}

TEST_F(TurnTest, DeveloperSkipLeavesOutThePlanning)
{
    think_skip = 1;
    gm->diplo.flag = 2;
    size_t planner_calls = 0;
    think_trace = [&](const std::string&) { ++planner_calls; };
    run(0, 2);
    think_trace = nullptr;
    EXPECT_EQ(planner_calls, 0u);
    EXPECT_EQ(calls("sf_phase"), 2);
}

TEST_F(TurnTest, ATurnCoversThreeDays)
{
    set_date(16, 12, 29);
    event_files::use_scratch();
    event_files::date_events({event_files::date(255, 16, 12, 29, "29日"), event_files::date(255, 16, 12, 30, "30日"),
                              event_files::date(255, 16, 12, 31, "31日"), event_files::date(255, 17, 1, 1, "1日")});
    run(1, 0);
    // Phases 2, 4 and 6 each move one day; 1, 3 and 5 look for the dated events.
    EXPECT_EQ(gm->h.year, 17);
    EXPECT_EQ(gm->h.month, 1);
    EXPECT_EQ(gm->h.day, 1);
    std::vector<std::string> shown;
    for (const auto& p : least_popups()) shown.push_back(p.text);
    EXPECT_EQ(shown, (std::vector<std::string>{"29日", "30日", "31日"}));
    event_set_dir(nullptr);
}

TEST_F(TurnTest, RequestDuringAStepIsRefused)
{
    LogCapture log;
    turn_call_hook = [&](const std::string& name) {
        if (name == "sf_phase") prog_inc(2, 3);
    };
    run(0, 1);
    EXPECT_EQ(turn_run_req, 0);
    EXPECT_TRUE(log.has("!prog_inc: turn 2 phase 3 now running!\n")) << log.text();
}

TEST_F(TurnTest, NestedTimerStepDoesNothing)
{
    int nested_state = -1;
    turn_call_hook = [&](const std::string& name) {
        if (name != "sf_phase") return;
        // A 777 dispatched by a pump while this step waits.
        turn_clear_timer_step();
        turn_tick();
        nested_state = turn_state;
    };
    // A formation at the end of its route: the air phase that follows lands it.
    af& a = af_data[0][0];
    af_reset_startup(&a, &af_oad[0][0]);
    a.use = 1;
    a.ldp = AFP_BS;
    a.landing_val = 0;
    run(0, 1);
    EXPECT_EQ(nested_state, TS_SUB);
    EXPECT_EQ(calls("sf_phase"), 1);
    EXPECT_EQ(a.use, 0);
}

TEST_F(TurnTest, NothingHappensWithoutAGame)
{
    delete gm;
    gm = nullptr;
    turn_state = TS_START;
    tick();
    EXPECT_EQ(turn_state, TS_START);
    EXPECT_TRUE(turn_calls().empty());
    gm = new gmdata;
}

TEST_F(TurnTest, LastBaseOfThePlayersCountryLostEndsTheGame)
{
    gm->bs[0].army = 2;
    gm->bs[1].kind = BK_JP_HOME;  // the homeland record does not count
    int n = run(2, 0);
    EXPECT_LE(n, 12);
    EXPECT_EQ(calls("sf_phase"), 1);
    ASSERT_EQ(least_popups().size(), 1u);
    EXPECT_EQ(least_popups()[0].text, "停戦します。");
    EXPECT_EQ(ending_no, 6);
    // The menu stays hidden; the ending follows at the first message outside a step.
    EXPECT_EQ(gm->h.cmd_menu, 0);
    EXPECT_EQ(soumenu_lock, 1);
    EXPECT_EQ(turn_menu_save, -1);
    EXPECT_EQ(gm->h.phase, 0);
    EXPECT_EQ(turn_game_end, 0);
    EXPECT_EQ(turn_end_defer, 1);
    scn_end_check();  // still inside the 777 that moved the flag
    EXPECT_EQ(calls("scenario_ending"), 0);
    turn_clear_timer_step();
    scn_end_check();
    EXPECT_EQ(calls("scenario_ending"), 1);
    EXPECT_EQ(turn_end_defer, 0);
}

TEST_F(TurnTest, CeasefireClassFollowsTheTurnLimit)
{
    struct Case {
        int scn, turn, ending;
    } cases[] = {{2, 12, 0}, {2, 13, 1}, {7, 62, 0}, {7, 63, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("scenario " + std::to_string(c.scn) + " turn " + std::to_string(c.turn));
        SetUp();
        gm->h.scn_no = c.scn;
        gm->h.turn = static_cast<int16_t>(c.turn);
        gm->h.friend_k2_bs = 5;
        gm->h.ceasefire = 5;
        run(0, 3);
        EXPECT_EQ(calls("sf_phase"), 1);
        EXPECT_EQ(ending_no, c.ending);
        EXPECT_EQ(least_popups().back().text, "停戦します。");
        // The phase did not move on.
        EXPECT_EQ(gm->h.phase, 0);
        TearDown();
    }
}

TEST_F(TurnTest, TurnRenewalEndingsSkipTheNewTurn)
{
    struct Case {
        int result, turn, ending;
    } cases[] = {{1, 11, 0}, {1, 12, 1}, {2, 1, 4}, {4, 1, 6}, {5, 1, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE("result " + std::to_string(c.result));
        SetUp();
        gm->h.scn_no = 2;
        gm->h.turn = static_cast<int16_t>(c.turn);
        gm->h.phase = 5;
        // The renewal sees turn + 1 against the limit, the key bases and the most important base.
        gm->h.turn_limit = static_cast<int16_t>(c.result <= 2 ? c.turn : 999);
        gm->h.limit_bs = static_cast<int16_t>(c.result == 2 ? 1 : 0);
        if (c.result == 4) gm->h.enemy_k1_lim = 0;
        if (c.result == 5) gm->h.key_bs = 2;
        // The new turn would raise this stock.
        gm->h.option[5] = 1;
        gm->bs[0].resource = 1;
        gm->bs[0].res_prod = 5;
        // The per-phase step would repair this aircraft.
        actype_data[0][3].w23 = 100;
        gm->bs[0].maint = 1;
        gm->bs[0].ac[0] = ac_load{3, {0, 1, 0, 0, 0, 0, 0}};
        run(1, 0);
        EXPECT_EQ(calls("sf_phase"), 1);
        EXPECT_EQ(gm->bs[0].goods[1], 0);
        EXPECT_EQ(gm->bs[0].ac[0].num[1], 1);
        EXPECT_EQ(ending_no, c.ending);
        EXPECT_EQ(gm->h.phase, 0);
        EXPECT_EQ(turn_end_defer, 1);
        TearDown();
    }
}

TEST_F(TurnTest, TurnLimitTable)
{
    const int want[22] = {444, 444, 12, 105, 444, 444, 444, 62, 318, 403, 444,
                          342, 491, 444, 424, 444, 444, 444, 444, 394, 444, 444};
    for (int s = 0; s < 22; ++s) {
        gm->h.scn_no = s;
        EXPECT_EQ(get_turn_limit(), want[s]) << s;
        gm->h.turn = static_cast<int16_t>(want[s]);
        EXPECT_EQ(is_turn_over(), 0) << s;
        gm->h.turn = static_cast<int16_t>(want[s] + 1);
        EXPECT_EQ(is_turn_over(), 1) << s;
    }
}

TEST_F(TurnTest, DeveloperModeLogsWhereTheRunEnded)
{
    LogCapture log;
    g_developer_mode = 1;
    run(0, 2);
    g_developer_mode = 0;
    EXPECT_TRUE(log.has("!turn [1] phase [2] days 16.12.9\n")) << log.text();
}

TEST(Calendar, StepsOverMonthsLeapFebruaryAndSeasons)
{
    struct Case {
        int y, m, d, n, y2, m2, d2, season;
    } cases[] = {
        {18, 2, 28, 1, 18, 3, 1, 1},   // 1943
        {19, 2, 28, 1, 19, 2, 29, 1},  // 1944
        {19, 2, 29, 1, 19, 3, 1, 1},
        {16, 12, 31, 1, 17, 1, 1, 1},
        {17, 4, 30, 1, 17, 5, 1, 0},   // summer from May
        {17, 10, 31, 1, 17, 11, 1, 1}, // winter from November
        {17, 6, 29, 1, 17, 6, 30, 1},
        {17, 6, 30, 1, 17, 7, 1, 1},
        {17, 7, 30, 3, 17, 8, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
        gm = new gmdata;
        gm->h.year = int8_t(c.y), gm->h.month = int8_t(c.m), gm->h.day = int8_t(c.d);
        gm->h.season = 1;
        calendar_step(c.n);
        EXPECT_EQ(gm->h.year, c.y2);
        EXPECT_EQ(gm->h.month, c.m2);
        EXPECT_EQ(gm->h.day, c.d2);
        EXPECT_EQ(gm->h.season, c.season);
        delete gm;
        gm = nullptr;
    }
}

TEST(Calendar, NewMonthClearsOnlyTheMonthlyLosses)
{
    gm = new gmdata;
    gm->h.year = 17, gm->h.month = 3, gm->h.day = 30;
    loss_data.player_month.ship[2] = 4;
    loss_data.player_total.ship[2] = 9;
    loss_data.enemy_month.constr = 3;
    loss_data.enemy_total.constr = 7;
    calendar_step(1);
    EXPECT_EQ(loss_data.player_month.ship[2], 4);
    calendar_step(1);
    EXPECT_EQ(loss_data.player_month.ship[2], 0);
    EXPECT_EQ(loss_data.enemy_month.constr, 0);
    EXPECT_EQ(loss_data.player_total.ship[2], 9);
    EXPECT_EQ(loss_data.enemy_total.constr, 7);
    delete gm;
    gm = nullptr;
}
