// What the diplomacy renewal remembers of its last run: not saved; a scenario start or a load
// sets it.
#pragma once

// The war chance and the war-entry flags of the last renewal.
extern int diplo_prev_chance;
extern int diplo_prev_flags;
void diplo_renewal_reset(int flags);
