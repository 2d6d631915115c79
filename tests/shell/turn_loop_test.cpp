// The state machine driven by the real message loop and timer of the whole program.
#include <gtest/gtest.h>

#include "tests/support/call_record.h"
#include "tests/support/popup_answer.h"
#include "engine/main_wnd.h"
#include "map/gaijyou.h"
#include "map/scnop.h"
#include "map/soumenu.h"
#include "shell/app.h"
#include "shell/wndproc.h"
#include "data/run_state.h"
#include "tests/shell/turn_driver.h"
#include "turn/scout.h"

namespace {

class TurnLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(turntest::sample_game(1));
        turn_reset();
        turn_calls().clear();
        turn_call_hook = nullptr;
        scout_trace = [](const std::string& name) {
            turn_calls().push_back(name);
            if (turn_call_hook) turn_call_hook(name);
        };
        least_popups().clear();
        set_scenario_ending_hook([] { turn_calls().push_back("scenario_ending"); });
        set_gaijyou_modal_hook([] { turn_calls().push_back("gaijyou_modal"); });
        turn0 = gm->h.turn;
        phase0 = gm->h.phase;
        y0 = gm->h.year, m0 = gm->h.month, d0 = gm->h.day;
    }
    void TearDown() override
    {
        set_scenario_ending_hook(nullptr);
        set_gaijyou_modal_hook(nullptr);
        turn_call_hook = nullptr;
        scout_trace = nullptr;
        delete gm;
        gm = nullptr;
    }
    static int calls(const std::string& name)
    {
        const auto& c = turn_calls();
        return static_cast<int>(std::count(c.begin(), c.end(), name));
    }
    int turn0 = 0, phase0 = 0, y0 = 0, m0 = 0, d0 = 0;
};

}  // namespace

TEST_F(TurnLoop, RunsTheRequestedPhasesThroughTheMessageLoop)
{
    ASSERT_LT(gm->h.friend_k2_bs, gm->h.ceasefire) << "the sample scenario starts in a ceasefire";
    turntest::turn_driver d;
    d.turns = 1;
    d.phases = 2;
    EXPECT_EQ(d.run(), 0);
    EXPECT_FALSE(d.timed_out);
    // A battle runs all its rounds; once one side is gone the other's lines find no target.
    std::string log = d.log;
    for (size_t p; (p = log.find("\n![bug]:btl::cal ... target not found")) != std::string::npos;)
        log.erase(p, 1);
    // The computer's interceptions are logged as warnings by the battle dispatch.
    for (size_t p; (p = log.find("\n!迎撃戦 ")) != std::string::npos;) log.erase(p, 1);
    EXPECT_EQ(log.find("\n!"), std::string::npos) << d.log;
    EXPECT_EQ(d.phases_ended, 8);
    EXPECT_EQ(calls("sf_phase"), 8);
    // Nine states a phase, the request's state 90 and the two returns to the player.
    EXPECT_EQ(d.steps, 8 * 9 + 1 + 2);
    const int phases = phase0 + 8;
    EXPECT_EQ(gm->h.turn, turn0 + phases / 6);
    EXPECT_EQ(gm->h.phase, phases % 6);
    // One day for every even phase reached.
    int days = 0;
    for (int p = phase0 + 1; p <= phase0 + 8; ++p) days += p % 2 == 0;
    EXPECT_EQ(gm->h.year, y0);
    EXPECT_EQ(gm->h.month, m0);
    EXPECT_EQ(gm->h.day, d0 + days);
    EXPECT_EQ(gm->h.adv_turn, 0);
    EXPECT_EQ(gm->h.adv_phase, 0);
    EXPECT_EQ(map_input_enable, 1);
}

TEST_F(TurnLoop, MapClickStopsTheRunAfterTheCurrentPhase)
{
    turntest::turn_driver d;
    d.turns = 3;
    d.phases = 0;
    d.stop_in_phase = 2;
    EXPECT_EQ(d.run(), 0);
    EXPECT_FALSE(d.timed_out);
    EXPECT_EQ(d.phases_ended, 2);
    // 16 steps left: 2 turns and 4 phases.
    EXPECT_EQ(gm->h.adv_turn, 2);
    EXPECT_EQ(gm->h.adv_phase, 4);
}

TEST_F(TurnLoop, QuestionOfAStepHoldsTheMachineUntilThePlayerAnswers)
{
    bool open = false, answered = false, posted = false;
    int state_while_open = -1, ticks_while_open = 0;
    turn_call_hook = [&](const std::string& name) {
        if (name != "sf_phase" || answered) return;
        // A modal question: the nested pump runs until the player's key arrives.
        open = true;
        while (!answered)
            if (pump_msg_once()) break;
        state_while_open = turn_state;
        open = false;
    };
    turntest::turn_driver d;
    d.phases = 2;
    d.on_msg = [&](UINT msg, WPARAM wp, LPARAM) {
        if (open && msg == WM_KEYDOWN && wp == VK_RETURN) answered = true;
        if (open && msg == WM_TIMER && wp == 777) ++ticks_while_open;
    };
    // The player waits for a few timer steps before answering.
    d.policy = [&](HWND w, UINT, WPARAM, LPARAM) {
        if (open && !posted && ticks_while_open >= 5) {
            posted = true;
            PostMessageA(w, WM_KEYDOWN, VK_RETURN, 0);
        }
    };
    EXPECT_EQ(d.run(), 0);
    EXPECT_FALSE(d.timed_out);
    EXPECT_TRUE(answered);
    EXPECT_GE(ticks_while_open, 5);
    EXPECT_GE(d.nested_777, 5);
    // No other step ran while the question was open.
    EXPECT_EQ(state_while_open, TS_SUB);
    EXPECT_EQ(d.phases_ended, 2);
    EXPECT_EQ(calls("sf_phase"), 2);
}

TEST_F(TurnLoop, CeasefireEndsTheGameAndTheEndingFollowsOutsideTheStep)
{
    gm->h.friend_k2_bs = gm->h.ceasefire;
    turntest::turn_driver d;
    d.turns = 2;
    EXPECT_EQ(d.run(), 0);
    EXPECT_FALSE(d.timed_out);
    EXPECT_EQ(d.phases_ended, 1);
    ASSERT_FALSE(least_popups().empty());
    EXPECT_EQ(least_popups().back().text, "停戦します。");
    EXPECT_EQ(ending_no, 0);
    EXPECT_EQ(calls("scenario_ending"), 1);
    EXPECT_EQ(soumenu_lock, 1);
}
