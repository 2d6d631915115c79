// The air formation window: aircraft picked from a base's parked slots or a fleet's ships, counts
// per crew level (the count window), automatic filling, and the launch or the abandonment of the
// group. The base air command runs the route dialog and then this window.
#pragma once

#include <vector>

#include "ac_load.h"
#include "af.h"
#include "command/rute_set.h"

struct panel;

// Mission choice of a base: 0 move, 1 bomb, 2 reconnaissance, 3 search, 4 parked-aircraft list;
// -1 cancelled. Without the scouting option only 0, 1 and 4 are offered.
int bsair_sel_mission(int bs);
int bsair_sel_mission(int priority, int bs);
// Route dialog and formation window of a move, bomb or reconnaissance group from a base.
int bsair_cmd(int bs, int mission);

// 1 executed, 2 cancelled, -1 set-up failure. Modal.
int acform_open(int priority, rute_set_st* rec, int side, int sector, int sortie);

// The open window, for its controls, the count window, the fillers and tests.
struct acform_state {
    rute_set_st* rec = nullptr;
    int side = 0;
    int sector = -1;
    int rate = 100;
    int af = -1;
    int kind = -1;        // issuer: 0 base, 1 task force, 2 submarine fleet
    int no = -1;          // base or fleet number
    int sel_ship = -1;    // row of the eligible-ship list, -1 none
    int first[3]{};       // first visible row: ships, aircraft, formation
    int sel_row = -1;     // selected formation row
    ac_load work[16]{};   // the formation as loads
    int result = 0;       // 0 open, 1 executed, 2 cancelled
    panel* pnl = nullptr;
};
acform_state& acform();

// A formation row: one (type, source ship) pair of the units.
struct acform_row {
    int type;
    int ship;
    int num;
};
std::vector<acform_row> acform_rows();

// The units the open window edits: the group's, or in search the sector's; the append gives an
// empty unit at the end (null when the array cannot grow).
oad* acform_units();
int acform_unit_num();
oad* acform_unit_append();

// Ship number of the selected eligible ship, -1 none.
int acform_ship();
// The source's aircraft slots: the base's parked slots or the selected ship's.
ac_load* acform_slots();

// Whether the formation has a target (shows the mission's text when asked).
bool CheckZeroRange(int show);
// Whether crews of the weather level are at hand ("搭乗員練度不足！" when not).
bool Check_RideLevel();
// Whether a type may join: dims the rows (dim 1 adds the crew, slot and target checks for slot).
bool acform_type_ok(int type, int dim = 0, int slot = -1);

// Buttons, as their clicks run them.
enum acform_btn : int {
    AFB_CLEAR, AFB_REMOVE, AFB_AUTO, AFB_AUTO_FTR, AFB_AUTO_BMR, AFB_EXEC, AFB_CANCEL,
    AFB_AUTO_SH, AFB_AUTO_FTR_SH, AFB_AUTO_BMR_SH
};
void acform_button(int b);
// A click on the aircraft list's count cell of a slot: the mission rules, then the count window.
void acform_add(int slot);
void acform_select_ship(int row);
// Recomputes the working copy and refreshes the cells.
void acform_refresh();

// Automatic filling (kind 0 every type, 1 bombers, 2 fighters).
bool autoform_bs(int ship_row, int kind);
bool autoform_tf(int count, int ship_row, int kind);
bool autoform_all(int kind);
