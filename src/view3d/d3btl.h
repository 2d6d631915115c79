// The 3D battle view: the frame's entry and the rounds and judgement of a battle's sides.
#pragma once

#include <cstdint>

// 1 when the view had finished (it is torn down), else 0 after drawing one frame of the battle.
int d3btl_render();
// Marks the watched battle finished; the next frame tears the view down.
void d3btl_set_finished();

// Resolves one round with side 0's commands and targets (either may be null) and side 1's from
// the AI; side 1's first target (0 when it has none).
int d3btl_round(const int* orders, const int* targets);
// Sets the quiet-round flag: no group of either side fires this round.
void d3btl_check_idle(const int* orders0, const int* orders1);
bool d3btl_quiet();
// End of a round; a, b go to the judgement (-1, -1 outside land combat). True when it is over.
bool d3btl_judge(int a, int b);
// The last round's result (8 values), null before the first round.
const int32_t* d3btl_result();
