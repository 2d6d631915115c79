// The computer's submarine fleets: raids, patrols at fixed sea points and escorts, and the review
// of their orders every phase.
#pragma once

#include "tf.h"

// Mode 0 a raid toward base target; mode 1 an escort of task force target of follow_side formed
// at bs. The slot, or -1.
int think_submarine_form(int army, int target, int follow_side, int bs, int mode);
void think_submarine_patrol(int army);
// last_tf: the last active task force the task-force review met (may be null).
void think_submarine_review(int army, const tf* last_tf);
int sf_free_slot(int army);
int sf_escape_base(int slot, int side);
void sf_disband(int side, int slot);
// The army's staging base nearest to bs, or -1.
int think_staging_base(int army, int group, int bs);
// Patrol point of patrol slot 0-5 in set 0 (A) or 1 (B).
void sf_patrol_point(int set, int i, int* x, int* y);
