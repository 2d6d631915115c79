// The computer's shipbuilding and fleet upkeep: each computer nation fills the free berths of its
// docks with damaged ships at its dock base, its planned ships and new hulls, scraps and orders
// merchants, and re-arms and gathers its carriers and squadrons at the home ports.
#pragma once

#include "platform/le.h"
#include "ship.h"

// Ship groups of new construction with their size limits.
enum ai_ship_group : int { AG_BB, AG_CL, AG_CA, AG_DD, AG_SUB, AG_CVL, AG_CV, AG_N };

void ai_dock_jap();
void ai_dock_af();
void ai_dock_af2();
void ai_dock_ussr();
void ai_carrier_reload();
void ai_carrier_reload_jap();

// A free ship slot prepared for a new hull.
void new_hull_reset(ship* sh);
// Merchants (kind 2) in states 通常 to 大破 along a list whose class has the class type.
int merchant_list_count(int16_t head, int side, int class_type);
// The same over the army's bases of the scenario and its active task forces.
int army_merchant_count(int army, int class_type);
int army_tanker_count(int army);
int army_transport_count(int army);
// Whether the base is on the computer's port list of the army's country (only Japan has lists).
bool is_app_base(int bs, int army, int kind);
// Group of a ship's class (-1 none); its class type (13 for a submarine) and nation.
int ai_ship_group_of(int side, const ship* sh);
int ai_ship_class_type(int side, const ship* sh);
int ai_ship_nation(int side, const ship* sh);
