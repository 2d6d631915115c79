// Loading a ship at a base: one good per ship within its hold, aircraft within the ship's
// capacity and the kinds it may take, crews flying them aboard; and the three modal loading panels
// (supplies, fuel, aircraft) asked when a fleet is formed at a base.
#pragma once

#include "ac_load.h"
#include "data/ac_loads.h"
#include "ship.h"

struct base;

// Aircraft in the 16 entries, all (branch -1) or of one crew branch (0 fighter, 1 bomber).
int cnt_ac_slots(int side, const ac_load* list, int branch);

// Goods kinds 0-12 (13 none); 0-9 base materials, 10-12 troop units.
constexpr int GOODS_N = 13;

// The amount the ship carries of the kind, else 0.
int sh_cargo_of(const ship* sh, int kind);
// Hold of the ship's merchant class for the kind; 0 outside the table.
int sh_hold_cap(int side, int ship, int kind);
bool sh_can_carry(int side, int ship, int kind);
// The largest load of the kind: the hold, or the load plus the base's stock less reserved.
int sh_cargo_max(int side, int ship, int bs, int kind, int reserved);
// The ship carries amount of kind (0: nothing); what it carried goes back to the base first.
void sh_set_cargo(int side, int ship, int bs, int kind, int amount);
void sh_unload_cargo(int side, int ship, int bs);
// Adds the cargo to the base without emptying the hold.
void sh_cargo_to_base(int side, int ship, int bs);

// Whether aircraft of the type may go aboard the ship.
bool ac_can_board(int side, int type, int ship);
// Ready aircraft of base entry e that may go aboard.
int get_ac_sh_num(int bs, int side, int e, int ship);
// Moves them; the aircraft moved.
int move_ac_sh(int bs, int side, int e, int ship, int count);
// Ready aircraft of ship entry e that the base can take.
int get_ac_bs_num(int ship, int e, int side, int bs);
int move_ac_bs(int ship, int e, int side, int bs, int count);

// The panels: 1 OK, 2 cancelled (every stock, load and list as at opening).
int fl_load_supplies(int priority, int side, int ship, int bs);
int fl_load_fuel(int priority, int side, int ship, int bs, int hoil_reserve, int gas_reserve);
int fl_load_aircraft(int priority, int side, int ship, int bs);

constexpr int FLS_W = 400, FLS_H = 216, FLF_W = 216, FLF_H = 135, FLA_W = 448, FLA_H = 528;
// Row and column layout shared with the tests.
constexpr int FL_ROW_H = 16;
constexpr int FLS_ROW_Y = 40, FLS_LOAD_X = 300;
constexpr int FLF_ROW_Y = 36, FLF_LOAD_X = 150;
constexpr int FLA_ROW_Y = 96, FLA_BS_CNT_X = 150, FLA_SH_CNT_X = 374;
constexpr int FL_BTN_W = 96, FL_BTN_H = 24;
// The goods of the rows of the supplies and fuel panels.
extern const int fl_supply_rows[10];
extern const int fl_fuel_rows[3];
// The open panel's result: 0 while open.
int fl_load_result();
