// Least forms of the scouting, movement and base-query
// state that the scenario loader sets; a merge with the real modules drops this file.
#pragma once

#include <cstdint>
#include <vector>

// Sighting words.
#include "data/sighting.h"


