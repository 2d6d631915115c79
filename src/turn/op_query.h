// Weather, contact, anchorage, cargo and damage queries shared by the operations.
#pragma once

#include <cstdint>

#include "ac_load.h"
#include "af.h"
#include "gmdata.h"
#include "data/shiplist.h"
#include "srch_slot.h"

constexpr int WEATHER_TYPHOON = 7;   // 台風
constexpr int CONTACT_DIST = 51;     // units closer than this are in contact

// Weather code 0-9 at a map position; 0 with the weather option off.
int weather_at(int x, int y);
int get_tf_weather(int side, int tf);
int get_sf_weather(int side, int sf);
int get_bs_weather(int bs);
// Crew level index needed to fly in the weather, -1 none.
int get_weather_skill(int code);
int tf_air_weather_ok(int side, int tf);

// First enemy task force (0-29) in contact, -1 none.
int tf_near_tf(int tf, int side);
int sf_near_tf(int sf, int side);
// Valid base at the fleet's position, -1 none.
int tf_at_bs(int tf, int side);
int sf_at_bs(int sf, int side);

int get_tf_cargo(int tf, int kind, int side);
int get_sh_ac_num(int ship, int side);

int bs_ac_find(int bs, int type);
int bs_ac_free_slot(int bs);
int bs_ac_slot_cnt(int bs);
// All seven counts of the slots whose type is of the aircraft kind.
int ac_slot_sum(int side, int kind, const ac_load* slots);
int ship_doc_cnt(const ship_doc* doc);
// Lowest crew level of a bare entry list (a search slot and its entries); 3 when none, -1 unused.
int oad_list_crew_level(const srch_slot* rec, const oad* entries);

int get_bs_cu_power(int bs);
// One point of damage to every ship of a task force.
void tf_damage_step(int tf, int side);
// One troop unit of a base is lost.
void bs_unit_loss(int bs);
