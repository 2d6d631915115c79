// The count window of one aircraft type in the formation window: whether the type may land at the
// destination and reach it, its equipment rows, and the counts per crew level within every bound.
#pragma once

#include "af.h"
#include "command/rute_set.h"

// 2 when closed, -1 when the checks refuse the type (the window does not open).
int com03e1_open(int priority, rute_set_st* rec, int sortie, int side, int slot, int sel_ship, int sector);

// Landing rule of a type category for the group's destination (kind 0 base, other a fleet;
// caps the capability byte; anchorage of a base destination): -1 passes, else the refusal number
// 0-7 (show: logs its line and shows its text).
int af_land_check(int category, int dest_kind, int caps, int anchorage, const char* type_name, int show);
// The same for a type of the side against the group's destination.
int af_land_check_af(int side, int af, int type, int show);

// Equipment rows of a type for a mission over a distance: row 0 (-1 refused) and row 1 (-1 none).
struct com03e1_eq {
    int row0;
    int row1;
};
com03e1_eq com03e1_equip(int side, int type, int mission, int distance);

// The limit of a count: the smallest of the bounds, each below 0 counted as 0.
struct com03e1_bounds {
    bool use_gas = false;      // gasoline limits (its use per aircraft is not 0)
    long long gas = 0;
    long long ready = 0;
    long long crews = 0;
    long long capacity = 0;
    long long sorties = 0;
    bool use_three = false;    // the three-aircraft rule applies
    long long three = 0;
};
int com03e1_limit(const com03e1_bounds& b);

// The open window's unit rows (indices into the group's or the sector's units, -1 none).
struct com03e1_state {
    int open = 0;
    int side = 0, slot = -1, ship = -1;
    int type = -1;
    int row[2] = {-1, -1};
    int eq[2] = {-1, -1};
    int weather_lv = 0;
    long long gas = 0, ready = 0, capacity = 0, sorties = 0;
    long long crews[4]{};
    int result = 0;
};
com03e1_state& com03e1();
// A click on level cell lv of unit row r: the checks, then the number entry.
void com03e1_set(int r, int lv);
void com03e1_clear();
