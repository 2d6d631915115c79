// The turn and phase state machine: runs of phases requested by the player, one state per
// WM_TIMER 777, the end of every phase and of every sixth phase, and the waits of the operations.
#pragma once

#include "data/run_state.h"

#include <cstdint>

#include "platform/win.h"

// States of the machine.
enum turn_state_no : int {
    TS_RETURN = 0,     // back to the player
    TS_IDLE = 1,       // 1-89 and 91-99 wait for the player
    TS_REQUEST = 90,   // a run was taken: lock and hide the command menu
    TS_START = 100,    // a phase begins
    TS_START2 = 101,
    TS_THINK = 102,    // computer planning
    TS_SUB = 103,      // submarine phase
    TS_AIR = 200,      // air phase
    TS_FLEET = 300,    // fleet phase
    TS_FLEET2 = 301,
    TS_LAND = 400,     // land phase
    TS_END = 900,      // end of phase and the run decision
};

extern int turn_state;
// Phase steps requested and not yet taken; 0 none.
extern int turn_run_req;
// Phase steps still to run in the current run.
extern int turn_run_cnt;
// 1 only while the 777 message that runs a step has not dispatched any other message.
extern int turn_timer_step;
// Nested entries of the step.
extern int turn_guard;
// Set by the end of phase when the game ends.
extern uint8_t turn_game_end;
// Set from the game-ended flag after the step's message; cleared when the ending runs.
extern int turn_end_defer;
// Command-menu state kept over a run; -1 none.
extern int turn_menu_save;
// How the game ended, read by the scenario ending: -1 none.
extern int ending_no;
// Counter of the end-of-phase step.
extern int16_t phase_end_cnt;

constexpr int TURN_LIMIT_N = 22;
extern const int turn_limit_tbl[TURN_LIMIT_N];

// Asks for phases + 6 x turns phase steps (refused while a step runs).
void prog_inc(int turns, int phases);
// At the end of every message the window procedure handles itself: takes a pending request.
void prog_run_start();
// The WM_TIMER 777 handler.
void turn_tick();
// The window procedure clears the timer-step flag at the start of every message.
void turn_clear_timer_step();
// One state of the machine.
void turn_step();
// The end of phase; 1.
int phase_end();
// At the end of every input dispatch: runs a deferred ending outside any step.
void scn_end_check();

// Lets at least one frame be drawn and waits ms milliseconds, pumping messages; returns the clock.
DWORD wait_redraw(int ms);
void map_redraw_wait();
void redraw_wait(int ignored);
// Centres the map on (x, y), redraws it and waits one frame.
void map_center_wait(int x, int y);

int get_turn_limit();
// 1 when the current turn is above the scenario's turn limit.
int is_turn_over();

// Back to the start-up state (no run, state 0, no saved menu state).
void turn_reset();
