// Least forms of the services the turn engine calls whose own modules are not built yet: the
// operations of a phase, the computer's planning, the screens a new turn opens, the map, the
// scenario ending and the nested message pump. Each call is recorded, so that tests can see what
// was asked and in which order; a merge with the real modules drops this file.
#pragma once

#include "map/map_view.h"
#include "view3d/map3d.h"

#include <functional>
#include <string>
#include <vector>

// Computer planning at the start of every phase.
#include "ai/think_turn.h"
// Submarine phase.
void sf_phase();
// Air phase.
#include "turn/ac_move.h"
// Fleet phase.
#include "turn/fleet.h"
// Land phase: the attack orders.
#include "turn/attack_orders.h"
// Transport planning after every sixth phase.
#include "ai/trans_think.h"
// The situation screen.
#include "map/gaijyou.h"
// Per-phase aircraft repair and scout formations.
#include "turn/phase_base.h"
// Base sighting bits.
void bs_sighting_pass();


// The strategic map.

// The command menu (locked while phases run) and the date and phase indicator.
#include "map/soumenu.h"
#include "map/tmpie.h"

// Developer panel: 1 skips the computer's planning.
#include "map/debug_panel.h"

// The scenario's ending pages; back to the title.
#include "map/scnop.h"

// One step of the nested message pump: 1 when the quit message is next (it stays queued).
#include "ui/msgpump.h"
// A notice with OK.
int msg_ok(const char* text);

// The calls made so far, each as its name (with its arguments where they matter).
std::vector<std::string>& least_turn_calls();
// Called with each recorded name after it is recorded; tests act here (null: nothing).
extern std::function<void(const std::string&)> least_turn_hook;
