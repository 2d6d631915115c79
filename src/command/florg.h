// The fleet organisation screen: a task force's five divisions or a submarine fleet's list edited
// against a pool of unassigned ships, with a flagship; the records are rebuilt on OK.
#pragma once

#include <vector>

// Modes: 0 reorganise or split a task force, 1 the same for a submarine fleet, 2 new task force
// at a base, 3 new submarine fleet at a base, 4 new transport fleet at a base.
enum florg_mode : int { FO_TF = 0, FO_SF = 1, FO_NEW_TF = 2, FO_NEW_SF = 3, FO_NEW_TR = 4 };

// 1 applied, 2 cancelled, 0 when the application quits, -1 for bad arguments.
int florg_open(int mode, int fleet, int side, int bs, int fleet2);

constexpr int FO_POOL = 5;  // list number of the pool
constexpr int FO_POOL_ROWS = 9, FO_DIV_ROWS = 5, FO_SUB_ROWS = 19;

// The open screen's lists, for its controls and for tests.
struct florg_state {
    int mode = -1, side = 0, fleet = -1, fleet2 = -1, bs = -1, sub = 0;
    std::vector<int> div[5];
    std::vector<int> pool;
    int flagship = -1, flagship0 = -1;
    int sel_list = -1, sel_row = -1, sel_ship = -1;
    int first[6]{};  // first visible row of each division and of the pool
    int result = 0;
};
florg_state& florg();

void add_pool(int ship);
// position < 0 counts from the end (-1 appends).
void ins_list(int list, int position, int ship);
// The removed ship, -1 when the position is outside the list.
int del_list(int list, int position);

// Whether division div takes the ship (submarine fleets: division 0 takes submarines only).
bool florg_div_accepts(int side, int ship, int div, int sub);

// The screen's buttons, as their clicks run them.
enum florg_btn : int { FOB_FLAGSHIP, FOB_OK, FOB_RESET, FOB_CANCEL };
void florg_button(int b);
// Insert into (remove from) division d.
void florg_insert(int d);
void florg_remove(int d);
void florg_select(int list, int row);
