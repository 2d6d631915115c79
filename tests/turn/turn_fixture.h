// A small running game for the turn engine's tests: a few bases of the player's country, the
// ceasefire out of reach, the machine at rest and the recorded calls of the later steps cleared.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/call_record.h"
#include "tests/support/popup_answer.h"
#include "data/unit_arrays.h"
#include "gmdata.h"
#include "platform/win_seams.h"
#include "map/gaijyou.h"
#include "map/debug_panel.h"
#include "map/scnop.h"
#include "turn/scout.h"
#include "turn/turn.h"

class TurnTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win_reset_queue();
        delete gm;
        gm = new gmdata;
        gm->h.side = 0;
        gm->h.scn_no = 1;
        gm->h.turn = 1;
        gm->h.phase = 0;
        set_date(16, 12, 8);  // 1941-12-08
        gm->h.ceasefire = 100;
        gm->h.cmd_menu = 1;
        gm->bd_n = 3;
        for (int b = 0; b < 3; ++b) {
            base& r = gm->bs[b];
            std::snprintf(r.name, sizeof r.name, "base%d", b);
            r.scn_mask = 7;
            r.army = b < 2 ? 0 : 2;
            r.kind = BK_NORMAL;
        }
        std::memset(&loss_data, 0, sizeof loss_data);
        turn_reset();
        think_skip = 0;
        // No ending of the game within reach.
        gm->h.turn_limit = 999;
        gm->h.enemy_k1_lim = 100;
        gm->h.key_bs = -1;
        turn_calls().clear();
        turn_call_hook = nullptr;
        scout_trace = [](const std::string& name) {
            turn_calls().push_back(name);
            if (turn_call_hook) turn_call_hook(name);
        };
        least_popups().clear();
        set_scenario_ending_hook([] { turn_calls().push_back("scenario_ending"); });
        set_gaijyou_modal_hook([] { turn_calls().push_back("gaijyou_modal"); });
    }
    void TearDown() override
    {
        set_scenario_ending_hook(nullptr);
        set_gaijyou_modal_hook(nullptr);
        turn_call_hook = nullptr;
        scout_trace = nullptr;
        delete gm;
        gm = nullptr;
        win_reset_queue();
    }

    static void set_date(int year, int month, int day)
    {
        gm->h.year = static_cast<int8_t>(year);
        gm->h.month = static_cast<int8_t>(month);
        gm->h.day = static_cast<int8_t>(day);
    }

    // One WM_TIMER 777 as the window procedure handles it: the timer-step flag cleared at the
    // start, the step, the run start at the end.
    static void tick()
    {
        turn_clear_timer_step();
        turn_tick();
        prog_run_start();
    }

    // The player asks for a run (in a message of its own), then 777s follow until the machine
    // is back to waiting; returns the number of 777s.
    static int run(int turns, int phases, int max_ticks = 100000)
    {
        turn_clear_timer_step();
        prog_inc(turns, phases);
        prog_run_start();
        int n = 0;
        do {
            tick();
            ++n;
        } while (turn_state != TS_IDLE && n < max_ticks);
        return n;
    }

    static int calls(const std::string& name)
    {
        const auto& c = turn_calls();
        return static_cast<int>(std::count(c.begin(), c.end(), name));
    }
};
