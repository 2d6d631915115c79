// Crew assignment (new crews to the crew bases, level-4 crews to and from education) and the crew
// transport window of an air formation.
#pragma once

struct panel;

// Modes of the assignment screen.
enum pilot_mode : int { PM_PLACE = 0, PM_EDUCATE = 1 };
constexpr int OPT_EDU_FACTOR = 8;  // game option: the education factor
constexpr int CREW_MAX = 9999;

// The assignment screen: 3 when closed, -1 when no crew base of the player's country exists.
int pilot_open(int priority, int mode);
panel* pilot_panel();
// The crew bases of the player's side and scenario mode that the player's country holds.
int pilot_bases(int* out, int max);

// The crew transport of air group af from base bs: 1 confirmed, 2 cancelled, -1 without the base.
int afld_trans_pilot(int priority, int side, int af, int bs);
panel* trans_pilot_panel();
