// Detection of raiding formations by the enemy's bases and task forces, and the interception
// they may send up.
#pragma once

struct rute_set_st;

// Radar range of a side: min(radar level, 500) / 4 + 25.
int radar_range(int side);
// Sortie rate (per cent) of an interception by the side.
int af_sortie_rate(int side);
// 1 when a base (kind 0) or a task force with aircraft (kind 1) of the other side detects the
// formation; 0 otherwise.
int ac_raid_detect(int af, int side, int* kind, int* no);
// The player's interception from a base (kind 0) or task force (1); the new formation or -1.
int af_intercept_player(int side, int kind, int no);
int af_intercept_form(int side, int no, int kind, int sortie);

// Test seam: while set, the player's interception hands its order to `fn` in place of the
// formation window (the window's arguments and result). Returns the previous one; null opens the
// window.
using acform_answer_fn = int (*)(int priority, rute_set_st* rec, int side, int sector, int sortie);
acform_answer_fn set_acform_answer(acform_answer_fn fn);
