/*
 * Plays game time forward as a state machine in which each unnested timer tick carries out one
 * state. A request is held as a number of phases, and a new run starts from it only while the
 * timer step is 0. Each phase passes through thinking, submarines, air, fleets and ground, then
 * closes by moving the calendar and, after the sixth phase, the turn. The steps may pump messages,
 * so a guard stops nested ticks and the game pointer is tested again after such calls. An ending
 * is only flagged during a step and is started later, once the timer step is back at 0.
 */
#include "turn/turn.h"

#include "data/accessors.h"
#include "engine/main_wnd.h"
#include "data/run_state.h"
#include "data/scn_event.h"
#include "engine/dlog.h"
#include "gmdata.h"
#include "turn/ground_trans.h"
#include "map/map_view.h"
#include "view3d/map3d.h"
#include "ai/think_turn.h"
#include "turn/scout.h"
#include "turn/ac_move.h"
#include "turn/fleet.h"
#include "turn/attack_orders.h"
#include "ai/trans_think.h"
#include "turn/phase_base.h"
#include "map/soumenu.h"
#include "map/tmpie.h"
#include "map/debug_panel.h"
#include "map/scnop.h"
#include "ui/msgbox.h"
#include "turn/new_turn.h"
#include "turn/turn_renewal.h"

int turn_state = TS_RETURN;
int turn_run_req = 0;
int turn_run_cnt = 0;
int turn_timer_step = 0;
int turn_guard = 0;
uint8_t turn_game_end = 0;
int turn_end_defer = 0;
int turn_menu_save = -1;
int ending_no = -1;
int16_t phase_end_cnt = 0;

const int turn_limit_tbl[TURN_LIMIT_N] = {444, 444, 12,  105, 444, 444, 444, 62,  318, 403, 444,
                                          342, 491, 444, 424, 444, 444, 444, 444, 394, 444, 444};

namespace {
constexpr char kCeasefire[] = "停戦します。";

// Only records the result. run_decision sees the flag and ends the run, prog_run_start turns it
// into turn_end_defer, and scn_end_check then starts the ending.
void game_over(int ending)
{
    ending_no = ending;
    turn_game_end = 1;
}

// Bases of the player's country that take part in the scenario (kind 4 left out).
int player_country_bases()
{
    const int army = gm->h.side;
    int n = 0;
    for (int i = 0; i < BS_N; ++i) {
        const base& b = gm->bs[i];
        if (b.in_scn(-1) && b.kind != BK_JP_HOME && aybs_is_same_country(i, army)) ++n;
    }
    return n;
}

// Counts off the phase just played and picks the next state. With 8 phases requested, a stop
// during the first leaves 7, stored as adv_turn 1 and adv_phase 1.
void run_decision()
{
    if (turn_game_end) {
        turn_state = TS_RETURN;
        // With -1 here TS_RETURN skips soumenu_restore, so the menu stays suspended when the game
        // has ended.
        turn_menu_save = -1;
        return;
    }
    if (--turn_run_cnt < 0) turn_run_cnt = 0;
    if (turn_stop_req == 0 && turn_run_cnt != 0) {
        // Goes back to TS_START, not TS_REQUEST, so the menu state saved at the start of the run
        // is not overwritten.
        turn_state = TS_START;
        return;
    }
    if (g_developer_mode)
        LogPrintf("!turn [%d] phase [%d] days %d.%d.%d\n", gm->h.turn, gm->h.phase, gm->h.year, gm->h.month,
                  gm->h.day);
    // The rest stays offered by the advance-time panel.
    gm->h.adv_turn = turn_run_cnt / 6;
    gm->h.adv_phase = turn_run_cnt % 6;
    turn_state = TS_RETURN;
}
}  // namespace

void turn_reset()
{
    turn_state = TS_RETURN;
    turn_run_req = turn_run_cnt = 0;
    turn_timer_step = turn_guard = 0;
    turn_stop_req = 0;
    turn_game_end = 0;
    turn_end_defer = 0;
    turn_menu_save = -1;
    ending_no = -1;
}

void prog_inc(int turns, int phases)
{
    if (turn_timer_step) {
        LogPrintf("!prog_inc: turn %d phase %d now running!\n", turns, phases);
        return;
    }
    // Six phases make a turn, so 2 turns and 3 phases give 15. A later request replaces a waiting
    // one; it does not add to it.
    turn_run_req = phases + 6 * turns;
}

void prog_run_start()
{
    if (turn_timer_step == 0 && turn_run_req != 0) {
        turn_run_cnt = turn_run_req;
        turn_run_req = 0;
        turn_state = TS_REQUEST;
    } else if (turn_timer_step == 1 && turn_game_end) {
        turn_game_end = 0;
        turn_end_defer = 1;
    }
}

void turn_clear_timer_step() { turn_timer_step = 0; }

void turn_tick()
{
    turn_timer_step = 1;
    // A 777 dispatched by a nested pump while a step waits does nothing.
    if (turn_guard != 0) return;
    ++turn_guard;
    turn_step();
    --turn_guard;
}

void turn_step()
{
    if (!gm) return;
    switch (turn_state) {
    case TS_RETURN:
        map_input_enable = 1;
        if (turn_menu_save >= 0) soumenu_restore(turn_menu_save);
        turn_state = TS_IDLE;
        break;
    case TS_REQUEST:
        turn_menu_save = soumenu_suspend();
        turn_state = TS_START;
        break;
    case TS_START:
        map_input_enable = 0;
        map_set_select(nullptr, 0);
        baseinfo_close();
        map_redraw();
        // Cleared at the start of every phase, so only a stop raised after this point is seen by
        // run_decision.
        turn_stop_req = 0;
        turn_state = TS_START2;
        break;
    case TS_START2:
        turn_state = TS_THINK;
        break;
    case TS_THINK:
        if (think_skip == 0) think_turn();
        turn_state = TS_SUB;
        break;
    case TS_SUB:
        sf_phase();
        turn_state = TS_AIR;
        break;
    case TS_AIR:
        ac_move();
        turn_state = TS_FLEET;
        break;
    case TS_FLEET:
        fleet_phase();
        turn_state = TS_FLEET2;
        break;
    case TS_FLEET2:
        turn_state = TS_LAND;
        break;
    case TS_LAND:
        cu_exec_all(0, 0);
        turn_state = TS_END;
        break;
    case TS_END:
        phase_end();
        run_decision();
        break;
    default:
        break;
    }
}

int phase_end()
{
    if (!gm) return 1;
    if (player_country_bases() == 0) {
        msg_ok(kCeasefire);
        game_over(6);
        return 1;
    }
    if (gm->h.friend_k2_bs >= gm->h.ceasefire) {
        msg_ok(kCeasefire);
        // The ending is 1 when the turn limit has been passed and 0 otherwise.
        game_over(is_turn_over());
        return 1;
    }
    ++gm->h.phase;
    // One day every second phase: a turn covers three days.
    if (gm->h.phase % 2 == 0)
        calendar_step(1);
    else
        gDateEvent.check();
    // Notices pump messages: the game may have ended meanwhile.
    if (!gm) return 1;
    if (gm->h.phase >= 6) {
        trans_think_entry();
        transe_main();
        if (!gm) return 1;
        // Reset before turn_renewal, so the renewal and the new turn already run with phase 0.
        gm->h.phase = 0;
        const int ended = turn_renewal();
        if (!gm) return 1;
        switch (ended) {
        case 0: new_turn_proc(); break;
        case 1: game_over(is_turn_over()); return 1;
        case 2: game_over(4); return 1;
        case 4:
        case 5: game_over(6); return 1;
        default: new_turn_proc(); break;
        }
        if (!gm) return 1;
    }
    phase_base_step();
    bs_sighting_pass();
    tmpie_refresh();
    map_redraw();
    wait_redraw(0);
    return 1;
}

void scn_end_check()
{
    if (turn_timer_step == 0 && turn_end_defer) {
        turn_end_defer = 0;
        scenario_ending();
    }
}

DWORD wait_redraw(int ms)
{
    const DWORD end = timeGetTime() + static_cast<DWORD>(ms < 0 ? 0 : ms);
    // The body runs at least once, so even a wait of 0 asks for a redraw and pumps messages until
    // a frame or a nonzero pump result.
    do {
        POINT pt{};
        GetCursorPos(&pt);
        if (HWND w = GetMainWindow()) ScreenToClient(w, &pt);
        map3d_event(12, pt.x, pt.y);
        g_frame_count = 0;
        // Without a window no frame can come: nothing to wait for.
        if (!GetMainWindow()) break;
        for (;;) {
            if (pump_msg_once()) break;
            if (g_frame_count != 0) break;
        }
    } while (static_cast<int32_t>(timeGetTime() - end) < 0);
    return timeGetTime();
}

void map_redraw_wait()
{
    map_redraw();
    wait_redraw(0);
}

void redraw_wait(int) { map_redraw_wait(); }

void map_center_wait(int x, int y)
{
    map_scroll_to(static_cast<int16_t>(x), static_cast<int16_t>(y));
    map_redraw();
    wait_redraw(0);
}

int get_turn_limit()
{
    const int scn = gm ? gm->h.scn_no : 0;
    return scn >= 0 && scn < TURN_LIMIT_N ? turn_limit_tbl[scn] : turn_limit_tbl[0];
}

// The limit turn itself is still played: with a limit of 444, turn 444 gives 0 and turn 445 gives
// 1.
int is_turn_over() { return gm && gm->h.turn > get_turn_limit() ? 1 : 0; }
