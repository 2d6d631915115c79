// The battle AI: per-slot targets and commands of a side, from the groups' command records and
// the geometry of the sides.
#pragma once

struct cmn_rec;

// Targets of the side (opposing slots, or one base target category); null when it has none.
// Free with delete[].
int* d3ai_targets(int kind, int side);
// Commands of the side, one per slot (indexes into the groups' records). Free with delete[].
int* d3ai_commands(int kind, const int* targets, int side);

int cmnd_center(const cmn_rec* r);
int cmnd_left(const cmn_rec* r);
int cmnd_right(const cmn_rec* r);
int cmnd_dir(int side, int own, int target, float near_deg, float far_deg);
int d3ai_alt_match(int side, int own, int target);
int d3ai_random_cmd(const cmn_rec* r);
float d3ai_nearest(int side, int opp_slot, int own_slot);
