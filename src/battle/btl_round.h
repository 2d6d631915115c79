// One round of a battle: the dispatcher, the general round, the air-to-air round and the
// one-sided round against a base.
#pragma once

#include <cstdint>

// Runs a round of the kind with both sides' command and target arrays (either may be null);
// returns the round result (8 values).
int32_t* btl_round(int kind, const int* cmd0, const int* tgt0, const int* cmd1, const int* tgt1);

namespace btl_rules {
void cal(const int* cmd0, const int* tgt0, const int* cmd1, const int* tgt1);
void air_round(const int* cmd0, const int* cmd1);
void base_round(int category, int mode);
// A uniform pick among the side's lines that have a group; -1 when none has.
int random_group(int side);
}  // namespace btl_rules
