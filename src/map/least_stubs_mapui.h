// Least forms of the services the toolbar, the command menus, the date indicator and the war
// statistics screen call whose own modules are not built yet: the developer panel, the screens
// the menus open and the hash kept at game start. Each screen call is recorded so that tests can
// see what was asked; a merge with the real modules drops this file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "map/hqmap.h"
#include "map/map_view.h"

// Weather and search-sector layers on or off together; the next base-name label mode.
void map_toggle_layers();
void map_cycle_labels();




// Game life cycle: the change hash kept when the game started or was loaded.
#include "turn/game.h"

// The calls made so far, each as its name (with its arguments where they matter).
std::vector<std::string>& least_mapui_calls();
