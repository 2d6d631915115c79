// Least forms of the land combat and base attacks, until their own modules exist.
#pragma once

#include <cstdint>

// The unseen battle and the sides it builds.
#include "view3d/d3side.h"

// Land combat.
#include "battle/btl_land.h"
// Attacks on bases.
#include "battle/btl_base_atk.h"
