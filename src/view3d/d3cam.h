// The battle camera director: which group the camera watches in each moment of a round, from
// where, and when the next shot starts; the fade to black between shots.
#pragma once

#include "engine/emath.h"

// One director tick; true when the view cannot go on (nothing to look at).
bool d3cam_update(Vector3* eye, Vector3* target);
// The eye and the target of a view of a group (unit kinds of the battle rules, 1 sea .. 5 base).
Vector3* d3cam_eye(Vector3* out, int side, int unit_kind, int view, int slot, int unit, float blend, int variant);
Vector3* d3cam_target(Vector3* out, int side, int unit_kind, int view, int slot, int unit, float blend);
// An entry of the eye-offset table, x blended towards -x by the mirror factor.
Vector3* d3cam_offset(int unit_kind, int slot, Vector3* out, float mirror);
// Draws the black fade over the screen: mode 1 half, 2 full, else the short ramp.
void d3cam_fade(int mode);

// A new round: step 0, first engagement, no sound, skip or fade; both ramps restarted.
void d3cam_reset();
// The player's skip ("OMIT"): taken only while shots remain.
void d3cam_skip();
void d3cam_set_end_time(float t);
// The director's step (0 engagements, 1 and 2 result shots, 3 or 4 ending, -1 skipped).
int d3cam_step();
bool d3cam_skipping();
// The short ramp (0.5 s) and the long ramp (5 s) at the phase clock.
float d3cam_short_ramp();
float d3cam_long_ramp();
