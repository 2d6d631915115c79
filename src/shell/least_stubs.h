// Services of the other subsystems that the shell calls, in the least form the shell needs
// until their own code takes their place.
#pragma once

#include "engine/cbase.h"
#include "platform/win.h"

// Direct3D start-up
#include "engine/d3d_init.h"

// Settings
#include "engine/config.h"

// Game life cycle
#include "turn/game.h"

// Strategic map
#include "map/map_view.h"

// Developer panel
void devpanel_toggle();
