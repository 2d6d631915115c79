// Least forms of services the operations call whose own modules are not built yet: sighting, transport-fleet loading,
// the computer's air planning and the air formation and ship landing screens.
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


void trtf_load(int tf, int bs, int side);
void trtf_unload(int tf, int bs, int side);

void least_ops_reset();

// Sighting of bases and air formations by the player.
void bs_sighted_set(int bs);
void af_sighted_set(int side, int af);
// Renews which enemy air formations are sighted.
void af_sighting_pass();
// The new-type bomb falls on a base.
#include "battle/btl_base_atk.h"

// The computer's air planning: interception, the bombing choice and the landing on a task force.
#include "ai/ai_acsupply.h"
#include "ai/think_air_plan.h"

// The formation order record of the air formation screen.
struct rute_set_st {
    int org_kind = 1;    // 4 interception
    int src_kind = -1;   // 0 base, 1 task force
    int src_no = -1;
    int af_no = -1;
    int skill = 0;       // base: needed flying skill + 1; fleet: 3
    int mode = -1;           // 0 route, 1 route without the land check, 2 target
    int organize_kind = -1;  // issuer: 0 base, 1 task force
    int issuer_no = -1;
    int tag = -1;            // mission
    void reset() { *this = rute_set_st{}; }
};
// The air formation screen: forms the order's interception at once (mission 5, the sortie rate
// as the percent): 1 when it holds aircraft.
int acform_open(int priority, rute_set_st* rec, int side, int unused, int sortie);
// The ship landing screen: lands on the home fleet's ships as a computer formation would.
void af_shland_open(int side, int af, int kind, int no);
