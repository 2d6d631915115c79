// Least forms of what the game start calls of the scenario events, the turn engine, the map and
// main screen, the 3D map and the scenario opening; a merge with the real modules drops this file.
#pragma once

#include <cstdint>

// Counter of the end-of-phase step.
extern int16_t phase_end_cnt;
#include "map/map_view.h"
#include "view3d/map3d.h"
#include "map/scnop.h"

