// Fuel figures and ranges of ships and fleets, from their classes and heavy oil.
#pragma once

#include <cstdint>

#include "ship.h"

// Largest range a ship or fleet is given (ranges are unsigned 16-bit kilometres).
constexpr int RANGE_MAX = 65500;

// Fuel figures of a ship's class (submarine class for a submarine, warship class otherwise).
struct sh_fuel {
    bool ok = false;        // the class exists
    int32_t hoil_cap = 0;   // heavy-oil capacity
    int gas_cap = 0;        // gasoline capacity
    unsigned use = 0;       // heavy oil per hour at class speed
    int speed = 0;          // knots
    unsigned full_range = 0;  // full-tank range
    int type = -1;          // warship class type (bits 4-7), -1 for a submarine
};
sh_fuel sh_fuel_of(int side, const ship* sh);

// A ship's range read as the unsigned 16-bit value it is.
inline unsigned sh_range(const ship* sh) { return static_cast<uint16_t>(sh->range); }
// Stores a range limited to 0..RANGE_MAX.
void sh_set_range(ship* sh, long long range);
// Range that heavy oil gives: (oil / use) x speed x 1852 / 1000, limited; a class that uses no
// oil keeps its full-tank range.
unsigned hoil_range(const sh_fuel& f, long long hoil);

// Every ship's range from its heavy oil; the fleet's range (smallest, 0 without ships) is stored
// and returned. kind 0 task force, 1 submarine fleet.
int fl_calc_range(int no, int kind, int side);
