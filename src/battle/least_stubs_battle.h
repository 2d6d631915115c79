// Least forms of the land combat and base attacks, until their own modules exist.
#pragma once

#include <cstdint>

// The unseen battle and the sides it builds.
#include "view3d/d3side.h"

// Land combat and attacks on bases.
void btl_cu_round(int mode);
void btl_af_bomb(int side, int category, int mode);
void btl_sh_bombard(int side, int category, int mode);
