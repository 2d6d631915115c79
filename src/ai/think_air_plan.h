// The computer's air strikes and ferries at the start of every phase, and the two decisions the
// air phase asks of it: launching an interception and choosing what a formation bombs.
#pragma once

#include "base.h"

constexpr int AIR_CAND_N = 4;   // candidates kept per list
constexpr int AIR_FERRY_CHAIN_N = 6, AIR_FERRY_LEN = 11;

// Table row of an army and group (Japan's second group is row 1).
int air_row(int army, int group);
// Strike reach of a row at the current turn; strikes and ferry transfers per phase.
int air_reach(int row);
int air_strikes_max(int row);
int air_ferries_max(int row);
// Chain c of a row (AIR_FERRY_LEN bases, -1 ends), null when the pick finds none.
const int16_t* air_ferry_chain(int row, int c);

// Strikes of an army's group; the number made.
int think_air_strike(int army, int group);
// Ferry transfers of an army's group, counted on from the strikes made.
void think_air_ferry(int army, int group, int strikes);

// Distance from a target (a base, or task force `target` of `side`) to the army's nearest launch
// point; a large value when there is none.
int air_launch_dist(int target, int side, bool target_tf, int army, int group);
// The strongest launch point within reach for a target at (x, y): its number, with is_tf and
// dist; -1 none.
int air_best_launch(int mission, int x, int y, int army, int group, int reach, bool* is_tf, int* dist);
int air_base_power(int side, int bs, int mission, int distance);
int air_tf_power(int side, int tf, int mission, int distance);
// One strike against a base or a task force; 1 when launched.
int air_strike_base(int army, int group, int target, int reach);
int air_strike_tf(int army, int group, int target_side, int target, int reach);
// Strike score of a base for the computer of `side`.
int air_target_score(const base* b, int bs, int side);

// Interception from a base (kind 0) or task force (kind 1): the formation, or -1.
int ai_af_create(int side, int kind, int no, int value);
// The target codes of a computer formation at its target (kind 0 base, 1 task force) in bytes 3
// (primary) and 4 (secondary), 127 none; 1: it attacks.
int ai_af_mission(int side, int af, int kind, int target_side, int target);
