// The air phase: every flying formation moves along its route step by step until all have
// landed; on the way formations are lost to the weather, detected and intercepted, reconnoitre,
// attack and land.
#pragma once

#include <vector>

#include "af.h"

// Engagement table of one air phase: the enemy formation each formation fights, -1 none.
using af_engage = int[2][AF_N];

void ac_move();
// Moves every formation that is not engaged one step.
void af_step(af_engage& engage);
// 1 when the formation stands on an enemy target: kind 0 base (its owner side), 1 task force.
int ac_bomb_target(int af, int side, int* kind, int* target, int* target_side);
struct af_target {
    int side, kind, no;   // kind 0 base, 1 task force, 2 submarine fleet
};
// The player's choice among targets at one position, -1 none.
int WindowCOM47_2(const af_target* list, int count);
// 1 when the player agrees to reconnoitre the enemy base under the formation.
int ac_recon_ask(int side, int af, int* bs);
void ac_atomic_check(int af, int bs);
int get_af_weather(int side, int af);
// Lowest crew grade of the formation's units (3 when none), -1 inactive.
int af_crew_level(int side, int af);
// Flying speed: the smallest of the types' top speed - 100 above 200, else 100; INT_MAX when empty.
int af_speed(int side, int af);
// Aircraft of a class: 0 fighters, 1 bombers, 2 units whose load carries weapons.
int get_af_ac_num(int af, int cls, int side);
int get_oad_ac_num(int side, int count, const oad* e, int cls);
// 0 skips the redraw wait after every air step and the map centring on formations (benchmarks).
extern int ac_move_redraw_wait;
// The valid bases and their positions, kept for the length of one air phase (empty outside one;
// nothing moves or changes hands while formations fly).
struct air_base_spot {
    int16_t x, y, no;
};
const std::vector<air_base_spot>& air_phase_bases();
// The same ordered by x (then number), for range searches.
const std::vector<air_base_spot>& air_phase_bases_by_x();
// An air phase stops and lands every formation after this many steps.
constexpr int AC_MOVE_STEP_MAX = 20000;
