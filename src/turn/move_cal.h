// Movement arithmetic of the phases: one hour's step of fleets, a step of an air group, fuel and
// range spent at sea, range from fuel, refuelling at sea, aircraft lost to the weather.
#pragma once

#include "data/sh_fuel.h"

#include "tf.h"

// Knots to map units (kilometres) an hour: speed x 1852 / 1000.
constexpr int KNOT_M = 1852;
// Speed factor of a computer submarine fleet on its route: 9 knots.
constexpr int COM_SF_ROUTE_S = 9 * KNOT_M;

// Position after one hour toward the first route point (the point itself when already there).
void tf_move_step(int tf, route_pt* out, int side);
void sf_move_step(int sf, route_pt* out, int side);
// Position after one hour toward a given point.
void tf_step_toward(int tf, route_pt target, route_pt* out, int side);
void sf_step_toward(int sf, route_pt target, route_pt* out, int side);
// Position of an air group after its step toward its first waypoint.
void af_move_step(int af, route_pt* out, int side);

// One hour of fuel (supply rule on) or range (off); ships that run dry are lost.
void tf_fuel_hour(int tf, int side);
void sf_fuel_hour(int sf, int side);
// Smallest full-tank range among the force's ship classes, 40000 without ships.
int tf_min_full_range(int tf, int side);
// Refuelling within the force from its tankers (supply rule off) or its cargo (on).
void tf_supply_at_sea(int tf, int side);
// Aircraft whose crews cannot fly in the weather at the group are lost.
void af_weather_loss(int af, int side);

// The step of the formula: from (x, y) toward bearing b with divisor k and speed factor s.
route_pt move_step_raw(int x, int y, int b, int k, long long s);
