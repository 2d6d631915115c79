// The carrier landing window: a returning air group of the player distributed onto the
// aircraft-carrying ships of the task force or submarine fleet it lands on; what is still in the
// air when the window closes is lost.
#pragma once

#include <vector>

#include "ac_load.h"
#include "af.h"

// 1 when the window closed. kind 1 task force, 2 submarine fleet.
int af_shland_open(int side, int af, int kind, int fleet);

struct af_shland_ship {
    int ship;
    int full;
};
struct af_shland_state {
    int side = 0, af = -1, kind = 0, fleet = -1;
    std::vector<af_shland_ship> ships;
    std::vector<oad> backup_units;
    std::vector<std::pair<int, std::vector<ac_load>>> backup_slots;
    int sel_unit = -1, sel_ship = -1;
    int first[3]{};
    int done = 0;
};
af_shland_state& af_shland();

// Lands the selected unit on the selected ship (a count typed on the keypad).
void sh_inp2();
// Puts the group's units and the listed ships' slots back as they were at opening.
void undo_backup();
enum af_shland_btn : int { SLB_ALL, SLB_UNDO, SLB_UNDO2, SLB_CLOSE };
void af_shland_button(int b);
void af_shland_select(int unit_row, int ship_row);
