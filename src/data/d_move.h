// Moving ships between bases, task forces and submarine fleets; dissolving fleets; arrival in port.
#pragma once

#include <cstdint>

// Division a ship of a kind joins in a task force: warship 0, auxiliary 1, carrier 2, merchant 3;
// -1 for a kind no division takes.
int tf_div_of_kind(int kind);

// The ship must be unlinked. A negative division follows the ship's kind.
void tf_ins(int tf, int div, int ship, int side);
void sf_ins(int sf, int ship, int side);
void tf_to_tf(int src, int dst, int ship, int side, int div);
void sf_to_sf(int src, int dst, int ship, int side);

// The caller has put the cargo to load into the ship's cargo slot 0. gas -1: the class capacity.
// 0, or 0xFFFF when refused (the cargo slot is then emptied). Fleet figures are left to the caller.
int bs_to_tf(int bs, int tf, int ship, int side, int gas, int div);
// 0; -1 refused for fuel; 0xFFFF not a submarine (or not at the base).
int bs_to_sf(int bs, int sf, int ship, int side, int gas);

void tf_breakup(int tf, int side);
// A ship of the task force joins the base: under the supply rule its fuel goes into the stocks,
// a merchant's cargo aboard is delivered, every cargo slot emptied; unlinked and put in the base.
void ship_join_base(int bs, int tf, int ship, int side);
struct ship;
// The class's heavy-oil and gasoline capacity and full range for the ship.
void ship_fuel_caps(int side, const ship* sh, int32_t* hoil, int* gas, int* range);
void sf_breakup(int sf, int side);
void tf_breakup_bs(int bs, int tf, int side);

// Anchorage of a port without limit.
constexpr uint16_t PORT_UNLIMITED = 65535;
struct base;
struct route_pt;
// Every route point to (-1, -1).
void clear_route(route_pt* route);
// Anchorage the base has left for the side's ships.
int port_room(const base* b, int bs_no, int side);

// Merchant hold of a class: goods and troop units it may load.
int mc_goods_cap(int side, int clas);
int mc_troop_cap(int side, int clas);
