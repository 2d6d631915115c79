// Least forms of services the operations call whose own modules are not built yet: sighting, the air phase's speed and weather, aircraft-load tidying, transport-fleet
// loading and the redraw wait.
#pragma once

#include <string>
#include <vector>

#include "data/least_stubs_shiplist.h"
#include "map/warstat.h"
#include "platform/win.h"
#include "turn/least_stubs_turn.h"
#include "turn/turn.h"
#include "ui/msgbox.h"

#include "battle/battle_exec.h"
#include "data/d_loss.h"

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

void least_ops_reset();
