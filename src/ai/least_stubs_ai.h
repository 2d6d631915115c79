// Least forms of the air and land planners the planning driver calls whose own modules are not
// built yet. Each call is recorded so that tests can see what was asked and in which order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Air strikes of an army's group; the result goes to the ferry planner.
int think_air_strike(int army, int group);
void think_air_ferry(int army, int group, int strike);

// The computer's aircraft plants: the line update and the delivery of finished aircraft.
void ai_acplant_update();
void ai_ac_deliver();
// The computer's aircraft distribution table of a side: rows of a base and 26 counts, ended by a
// negative base (null: no table).
struct ai_acdist_row {
    int16_t bs;
    int8_t num[26];
};
const ai_acdist_row* ai_acdist_table(int side);
// Adds n ready aircraft of a type to a base's parked aircraft.
void bs_add_ac(int type, int bs, int n);
// The computer's dock planners and its fleet upkeep.
void ai_dock_af();
void ai_dock_af2();
void ai_dock_ussr();
void ai_dock_jap();
void ai_carrier_reload();

// The calls made so far, as "name army group [value]".
std::vector<std::string>& least_ai_calls();
