// The information lists of the command menu: fleet positions, bases (sortable), transports and
// the objectives (occupation requests). Each is a single modeless window; a row click selects it
// and opens its unit's window on the map.
#pragma once

#include <vector>

struct listwin;
struct trans;

// Fleet positions of a side: task forces above, submarine fleets below.
int fleetpos_open(int priority, int side);
void fleetpos_build();

struct bs_entry {
    int bs;
    int rank;
};
int bslist_open(int priority);
void make_bslist();
// Column 0 name, 1 plant kind, 2 resource kind, 3 base number; direction 0 ascending, 1 descending.
void bslist_sort(int column, int direction);
const std::vector<bs_entry>& bslist_entries();
extern int bslist_all;  // developer switch: every valid base

struct tr_entry {
    int kind;  // 2 land route, 3 land transport, 4 sea route
    int no, sub;
    const trans* tr;  // land transports and routes
    int sl_no;        // sea routes: transport fleet 0-14
};
int translist_open(int priority);
// The player's side's transports in list order; returns the count.
int translist_build(int side);
const std::vector<tr_entry>& translist_entries();
// Main cargo kind (0-12, 14 crews) of a land transport or route, or of a sea route's fleet; -1 none.
int trans_main_cargo(const trans* t);
int sl_main_cargo(int side, int k);
// The cargo kind's name, "搭乗員" for 14, "" for none.
const char* cargo_kind_name(int kind);

int objlist_open(int priority);

// The windows while open (null otherwise) and their states.
listwin* fleetpos_win();
listwin* bslist_win();
listwin* translist_win();
listwin* objlist_win();
void infolist_close_all();
// The fleet list's entries: page 0 task forces, 1 submarine fleets.
const std::vector<int>& fleetpos_entries(int page);
extern int fleetpos_army;  // army filter, -1 all

constexpr int FLEETPOS_W = 680, FLEETPOS_H = 408, FLEETPOS_ROWS = 7;
constexpr int BSLIST_W = 300, BSLIST_H = 400, BSLIST_ROWS = 15;
constexpr int TRANSLIST_W = 640, TRANSLIST_H = 280, TRANSLIST_ROWS = 10;
constexpr int OBJLIST_W = 720, OBJLIST_H = 400, OBJLIST_ROWS = 13;
// Row geometry (relative to the window): row r of page p of each list.
struct lw_place {
    int x, y, w, h;
};
lw_place fleetpos_row(int page, int row);
lw_place bslist_row(int row);
lw_place bslist_header(int column);
lw_place translist_row(int row);
lw_place objlist_row(int row);
