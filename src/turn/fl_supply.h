// Heavy oil, gasoline and range of fleets and ships under the supply rule.
#pragma once

#include <cstdint>

#include "data/sh_fuel.h"
#include "ship.h"

// Heavy oil needed to fill the fleet, in thousands; 0 with the supply rule off.
int tf_need_hoil(int tf, int side);
int sf_need_hoil(int sf, int side);
// Gasoline needed to fill the fleet; 0 with the supply rule off.
int tf_need_gas(int tf, int side);
int sf_need_gas(int sf, int side);
// Refuel from a base's stocks; 1 when every ship was filled.
int tf_supply_hoil(int tf, int side, int bs);
int sf_supply_hoil(int sf, int side, int bs);
int tf_supply_gas(int tf, int side, int bs);
int sf_supply_gas(int sf, int side, int bs);
// Recomputes a ship's range from its oil (supply rule on) or from a full tank (off).
void sh_calc_range(int side, int ship);
