// Ship management: the ships of a task force, a submarine fleet or a base with their state, cargo,
// fuel, range and aircraft; refuelling from the base, loading, aircraft, scuttling, organisation
// and dissolving a fleet in port; a read-only view of a foreign base's ships.
#pragma once

#include <vector>

struct tf;
struct sf;
struct base;
struct panel;

// kind 0 base, 1 task force, 2 submarine fleet; 1 when closed (0 if the application quits).
int flmn_open(int side, int kind, int no, int view);
// Refuel buttons: the whole fleet, or the selected ship through the keypad.
void supply_hoil(int pos);
void supply_gas(int pos);
void flmn_breakup();

constexpr int FLMN_ROWS = 15, FLMN_AC_ROWS = 6;
constexpr int FLMN_LIST_Y = 72, FLMN_ROW_H = 20;
constexpr int FLMN_AC_Y = 420, FLMN_BS_AC_Y = 580, FLMN_GOODS_Y = 420;
constexpr int FLMN_BTN_Y = 732;
constexpr int FLMN_COLS = 15;

// The list's columns in order.
enum flmn_col : int {
    FC_RANK, FC_TYPE, FC_CLASS, FC_NAME, FC_STATE, FC_CARGO, FC_AMOUNT, FC_SIZE, FC_HOIL, FC_RANGE, FC_AC,
    FC_AC_MAX, FC_AA, FC_ASW, FC_GUN
};
// The screen's buttons by number.
enum flmn_btn : int {
    FB_DETAIL = 0, FB_ORG = 1, FB_SCUTTLE = 2, FB_BREAKUP = 4, FB_AIR = 5, FB_HOIL = 6, FB_GAS = 7, FB_LOAD = 8,
    FB_CLOSE = 15
};
extern const int flmn_goods_rows[13];

struct flmn_state {
    int kind = -1, side = 0, no = -1;
    tf* t = nullptr;
    sf* f = nullptr;
    base* b = nullptr;   // the base, or the fleet's home port; null at sea
    int bs = -1;
    int view = 0, visible = 1, refuel = 0;
    int filter = 5;
    std::vector<int> ships;
    int first = 0, sel = -1;
    int page = 0;
    int done = 0;
    panel* pnl = nullptr;
};
const flmn_state& flmn();

// The cell of a list row (false when hidden from the player), a button's presence on the page.
bool flmn_cell(int ship, int col, char* out, int size);
bool flmn_has_button(int b);
// As the clicks run them.
void flmn_button(int b);
void flmn_select(int row);
void flmn_filter(int f);
void flmn_page(int p);
void flmn_load_good(int kind);
void flmn_ac_to_ship(int bs_entry);
void flmn_ac_to_base(int ship_entry);
// Where the cells lie on the screen (panel-relative), for the tests.
int flmn_button_x(int b);
int flmn_col_x(int col);
