// Least forms of land combat and base attacks; their own modules replace them.
#include "battle/least_stubs_battle.h"

void btl_af_bomb(int, int, int) {}
void btl_sh_bombard(int, int, int) {}
