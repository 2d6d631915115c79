// The watched 3D battle: start and rebuild, the four-phase machine (orders, battle, report,
// end), the rounds and their judgement, the per-tick update, the frame and the teardown.
#pragma once

#include <cstdint>

#include "platform/win.h"

class CCam;
class d3obj;

// Starts the watched battle of the kind, or rebuilds it in whatever phase it is.
void d3btl_start(int kind);
// The view's message handler while the 3D mode is 2 (WM_TIMER 666 steps the phases).
LRESULT d3btl_wndproc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
// 1 when the view had finished and has just been torn down, else 0 after drawing one frame.
int d3btl_render();
// The per-tick update; first forces it outside the battle mode.
void d3btl_tick(int first);
// One step of the phase machine; true in the end phase.
bool d3btl_phase_update();
// The first round: the order window, or an automatic round.
void d3btl_round_start();
// Resolves one round with side 0's commands and targets (either may be null) and side 1's from
// the AI; side 1's first target (0 when it has none).
int d3btl_round(const int* orders, const int* targets);
// Sets the quiet-round flag: no group of either side fires this round.
void d3btl_check_idle(const int* orders0, const int* orders1);
bool d3btl_quiet();
// End of a round; a, b go to the judgement (-1, -1 outside land combat). True when it is over.
bool d3btl_judge(int a, int b);
// The next phase-2 frame draws the 3D scene again.
void d3btl_redraw();
void d3btl_end();
// Depth order of layers 7, 8 and 12: true when b is not farther from the eye than a.
bool d3btl_zcmp(CCam* cam, d3obj* a, d3obj* b);

// The last round's result (8 values), null before the first round.
const int32_t* d3btl_result();
bool d3btl_finished();
CCam* d3btl_camera();
// The base-target category last chosen for the round.
int d3btl_base_target();
void d3btl_set_base_target(int category);
// The battle band of the screen: 1024 x 512 from y 128, or 800 x 400 from y 100.
RECT d3btl_band();
