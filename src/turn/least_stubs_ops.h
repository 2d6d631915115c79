// Least forms of services the operations call whose own modules are not built yet: sinkings and
// war losses, the battle starters, sighting, the air phase's speed and weather, aircraft-load
// tidying, transport-fleet loading and the redraw wait. Tests can see what was asked and script
// the answers.
#pragma once

#include <string>
#include <vector>

#include "data/least_stubs_shiplist.h"
#include "map/warstat.h"
#include "platform/win.h"
#include "turn/least_stubs_turn.h"
#include "turn/turn.h"
#include "ui/msgbox.h"

void tf_ship_sunk(int tf, int ship, int side);
void sf_ship_sunk(int sf, int ship, int side);

int btl_tf_vs_tf(int side1, int tf1, int side2, int tf2);
int btl_sf_vs_tf(int tf_side, int tf, int sf_side, int sf);

void sf_sighted_set(int side, int sf);
void sf_sighted_clear(int side, int sf);
void tf_sighting_pass();

#include "data/ac_loads.h"
#include "data/air_group.h"
#include "data/map_line_check.h"

int af_speed(int side, int af);
int get_af_weather(int side, int af);

void trtf_load(int tf, int bs, int side);
void trtf_unload(int tf, int bs, int side);

// What the least forms were asked, for tests.
struct least_battle {
    int kind;   // 0 fleet against fleet, 1 submarine fleet against fleet
    int side1, no1, side2, no2;
};
std::vector<least_battle>& least_battles();
void least_ops_reset();
