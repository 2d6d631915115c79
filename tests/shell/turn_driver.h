// Runs the whole program in this process (the shell's WinMain, its window procedure, the 10 ms
// timer and a real device under SDL's offscreen driver) with a game already set up, and plays the
// player: a click asks for a run of phases, a click on the map during the run asks it to stop,
// and modal questions that a step opens are answered by a test policy. When the machine is back
// with the player the window is closed as the close command does.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "battle/battle_exec.h"
#include "battle/btl.h"
#include "command/acform.h"
#include "command/af_shland.h"
#include "view3d/d3hud.h"
#include "view3d/d3rep.h"
#include "data/scn_load.h"
#include "engine/main_wnd.h"
#include "shell/app.h"
#include "shell/wndproc.h"
#include "data/run_state.h"
#include "engine/config.h"
#include "engine/d3d_init.h"
#include "turn/game.h"
#include "map/map_view.h"
#include "gmdata.h"
#include "platform/win.h"
#include "platform/win_seams.h"
#include "turn/turn.h"
#include "ui/spr.h"

namespace turntest {

// A new game of the sample data set: bases of file 1, then the scenario.
inline bool sample_game(int scn, int side = 0)
{
    delete gm;
    gm = new gmdata;
    gm->h.side = side;
    gm->h.scn_no = scn;
    std::memcpy(gm->h.option, gm_option_default, sizeof gm->h.option);
    gm->bd_n = base::load(gm->bs, 1);
    return gm->bd_n > 0 && scn_load(gm, scn) == 1;
}

struct turn_driver {
    // The run the player asks for once the map is up.
    int turns = 0;
    int phases = 0;
    // Clicks the map once the submarine step of this phase of the run has passed (0 never).
    int stop_in_phase = 0;
    // The player while a step waits: called for every message dispatched by a pump inside a step,
    // it answers an open question by posting input as a click or a key press would.
    std::function<void(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)> policy;
    // Called for every message after the dispatch; stand-ins of later steps watch input here.
    std::function<void(UINT msg, WPARAM wp, LPARAM lp)> on_msg;
    int timeout_ms = 20000;
    // Whether the driver plays watched battles itself (start each round, OK each report).
    bool play_battles = true;
    // Whether the driver answers the interception window (auto, execute) and the carrier landing
    // window (land all, close) itself.
    bool play_air_windows = true;

    // Results.
    int code = -1;
    bool timed_out = false;
    int phases_ended = 0;   // end-of-phase steps run
    int steps = 0;          // 777 messages that ran a step
    int nested_777 = 0;     // 777 messages that came while a step waited
    std::string log;        // the run's debug log

    int run()
    {
        char dir[] = "/tmp/kvturnXXXXXX";
        if (!mkdtemp(dir)) return -1;
        const std::string d = dir;
        // The data set of the runtime folder; the log and the lock stay in the temporary folder.
        if (symlink(KV_RUNTIME_DIR "/dat", (d + "/dat").c_str()) != 0) return -1;
        const char* xdg = std::getenv("XDG_RUNTIME_DIR");
        const std::string xdg_was = xdg ? xdg : "";
        setenv("XDG_RUNTIME_DIR", dir, 1);
        char old[4096];
        if (!getcwd(old, sizeof old) || chdir(dir) != 0) return -1;

        current() = this;
        WndHooks hooks = default_wnd_hooks();
        hooks.spr_dispatch = dispatch;
        g_wnd_hooks = hooks;
        std::atomic<bool> done{false};
        std::thread watchdog([this, &done] {
            for (int t = 0; t < timeout_ms && !done; t += 10) Sleep(10);
            if (done) return;
            timed_out = true;
            if (HWND w = GetMainWindow()) PostMessageA(w, WM_COMMAND, 105, 0);
        });
        code = WinMain(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
        done = true;
        if (!gm && kept_) gm = kept_.release();
        watchdog.join();
        g_wnd_hooks = default_wnd_hooks();
        current() = nullptr;
        win_reset_queue();
        std::ifstream f(d + "/debug.log", std::ios::binary);
        std::ostringstream text;
        text << f.rdbuf();
        log = text.str();
        if (xdg) setenv("XDG_RUNTIME_DIR", xdg_was.c_str(), 1);
        else unsetenv("XDG_RUNTIME_DIR");
        if (chdir(old) != 0) return -1;
        std::error_code ec;
        std::filesystem::remove_all(d, ec);  // the link only, not the data set
        return code;
    }

private:
    std::unique_ptr<gmdata> kept_;
    bool asked_ = false;
    bool running_ = false;
    bool stop_clicked_ = false;
    bool closing_ = false;

    static turn_driver*& current()
    {
        static turn_driver* d = nullptr;
        return d;
    }

    static void click(HWND w)
    {
        PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(400, 300));
        PostMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(400, 300));
    }

    // The player of a watched battle starts each round with the orders as they stand and closes
    // each report with its OK (the sample game may keep the title over the battle screen).
    static void play_battle(UINT msg, WPARAM wp)
    {
        static int last = -1;
        if (!current()->play_battles || !g_d3btl_active || msg != WM_TIMER || wp != 667) return;
        const int state = btl_w.round * 4 + btl_w.cam_mode;
        if (state == last) return;
        if (btl_w.cam_mode == 0 && d3hud_order_shown()) {
            last = state;
            d3hud_start_round();
        } else if (btl_w.cam_mode == 2 && d3rep_ok_button()) {
            last = state;
            d3rep_ok();
        }
    }

    static void play_air_window(UINT msg)
    {
        if (!current()->play_air_windows || msg != WM_TIMER) return;
        const acform_state& f = acform();
        if (f.pnl && f.result == 0 && f.rec && f.rec->tag == AM_INTERCEPT) {
            acform_button(AFB_AUTO);
            acform_button(AFB_EXEC);
            if (acform().result == 0) acform_button(AFB_CANCEL);
        }
        const af_shland_state& l = af_shland();
        if (l.af >= 0 && !l.done) {
            af_shland_button(SLB_ALL);
            if (!af_shland().done) af_shland_button(SLB_CLOSE);
        }
    }

    static LRESULT dispatch(HWND w, UINT msg, WPARAM wp, LPARAM lp)
    {
        turn_driver& d = *current();
        const bool outer_777 = msg == WM_TIMER && wp == 777 && turn_guard == 0;
        const int before = turn_state;
        if (msg == WM_TIMER && wp == 777 && turn_guard != 0) ++d.nested_777;
        const LRESULT r = spr_dispatch_msg(w, msg, wp, lp);
        if (outer_777 && before != turn_state) ++d.steps;
        if (outer_777 && before == TS_END) ++d.phases_ended;
        if (d.on_msg) d.on_msg(msg, wp, lp);
        // The player skips the animation of every watched battle.
        if (g_d3btl_active && btl_w.cam_mode == 1) btl_cam_time_add(50.0f);
        if (turn_guard != 0 && d.policy) d.policy(w, msg, wp, lp);

        play_battle(msg, wp);
        play_air_window(msg);
        if (msg == WM_LBUTTONUP && !g_d3btl_active) {
            // The advance-time panel's execute button while the player may act; during a run a
            // click on the map only asks the run to stop.
            if (map_input_enable && !d.asked_) {
                prog_inc(d.turns, d.phases);
                d.asked_ = true;
            } else if (!map_input_enable) {
                turn_stop_req = 1;
            }
        }
        if (turn_guard != 0) return r;
        if (!d.asked_ && msg == WM_TIMER && wp == 667 && turn_state == TS_IDLE) click(w);
        if (d.asked_ && turn_state != TS_IDLE) d.running_ = true;
        if (d.stop_in_phase && !d.stop_clicked_ && d.phases_ended == d.stop_in_phase - 1 && turn_state == TS_AIR) {
            d.stop_clicked_ = true;
            click(w);
        }
        // Back with the player (a request of nothing never starts) and any ending has run.
        const bool back = d.running_ || (d.asked_ && d.turns == 0 && d.phases == 0 && msg == WM_TIMER && wp == 667);
        if (back && !d.closing_ && turn_state == TS_IDLE && !turn_end_defer && !turn_game_end) {
            d.closing_ = true;
            // Closing ends the game, which frees its record: keep a copy for the test to read.
            if (gm) d.kept_ = std::make_unique<gmdata>(*gm);
            PostMessageA(w, WM_COMMAND, 105, 0);
        }
        return r;
    }
};

}  // namespace turntest
