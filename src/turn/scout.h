// Scouting: which enemy task forces, air formations, submarine fleets and bases each side has
// found, from distances, technology, weather and the search sectors flown by scout formations;
// the submarine search of the submarine phase with its anti-submarine air attacks.
#pragma once

#include <functional>
#include <string>

#include "af.h"
#include "data/scout_slots.h"
#include "data/sighting.h"
#include "srch_slot.h"

// Task forces 0 to 14 of both sides (fleet phase).
void tf_sighting_pass();
// Enemy bases the player's fleets stand at become found; the player's own lose their bit.
void bs_sighting_pass();
// Air formations of both sides (air phase).
void af_sighting_pass();
// The submarine phase: every submarine fleet is searched, then both submarine words are cleared.
void sf_phase();
// Searches one submarine fleet; 1 when a searcher found it (and its attack was started).
int sf_search(int side, int sf);
// The detection roll against submarine fleet (t_side, sf) at distance d by a slot of side
// s_side with its entries; 1 and the fleet's bit set on a find. The draw is taken in every case.
int sf_detect_roll(int t_side, int sf, int d, int s_side, const srch_slot* slot, const oad* entries);

// Returns the task force's scout formations to their ships and empties its slots.
void tf_scout_reset(int side, int tf);
// Re-assignment of a scout formation after it was edited: not defined; logs and does nothing.
void scout_re_set();

// Radii of side s: the visual radius and the submarine radius of the fleet search and the air
// formation search radius.
int scout_visual_radius(int side);
int scout_sub_radius(int side);
int scout_air_radius(int side);

// Called with "sf_phase" or "bs_sighting_pass" as each starts (tests follow the turn engine's
// steps here); null: nothing.
extern std::function<void(const std::string&)> scout_trace;
