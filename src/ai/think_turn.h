// The computer's planning at the start of every phase: the air, fleet and land steps for every
// army the player does not command, and the per-army slot ranges and home bases.
#pragma once

#include <functional>
#include <string>

#include "tf.h"

// Armies the planning knows (Japan, the US navy and army, Britain, the Soviet Union, China).
constexpr int AI_ARMY_N = 7;

// The whole planning of one phase.
void think_turn();
void think_air();
void think_fleets();
void think_land();

// Whether the war-entry flags let the army be planned; soviet18 takes any turn of scenario 18
// for the Soviet Union (the air and land steps).
bool think_army_at_war(int army, bool soviet18);
// Whether the computer plays the army (player side and scenario 18 considered).
bool think_army_planned(int army);

// Side and first and last task-force slot of an army (group 1: Japan's second group); an empty
// range has last = first - 1. 0, or -1 for an unknown army (logged).
int presen_tf_think_change(int army, int* side, int* first, int* last, int group);
// Submarine-fleet slots into which the army forms, and those whose orders are reviewed.
int sf_form_pos(int army, int* side, int* first, int* last);
int presen_sf_think_change(int army, int* side, int* first, int* last);
// The side on which a task-force slot belongs to a planned army other than army (army 1 stands
// for Japan's second group), or -1; and that task force.
int tf_think_side(int army, int slot);
tf* tf_think_target(int army, int slot);
// The army's home base, -1 for an unknown army (logged).
int think_home_base(int army);
// Scenario variant and the scenario-18 test the tables use.
int think_variant();
bool think_scn18();

// Sees each planner call of the air and land steps as "name army group [value]" (null: nobody).
extern std::function<void(const std::string&)> think_trace;
