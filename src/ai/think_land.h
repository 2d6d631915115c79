// The computer's land and landing attack orders: overland attacks from its bases on weak
// neighbouring enemy bases, and bombardment and landing orders of its landing forces at their
// target. Both share one budget of orders per army and phase.
#pragma once

// Orders an army may issue in one phase (0 for an army outside 0-6).
int think_land_budget(int army);
// Army allowed to attack a base outside variant 2 and scenario 18 (255 none).
int think_land_attacker(int bs);
// Overland attacks of an army; the number of orders issued.
int think_land_attack(int army);
// Landing forces of the army's task-force group, continuing from count orders already issued;
// the count after them.
int think_landing(int army, int group, int count);
