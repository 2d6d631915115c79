// Services of other components that the 2D framework calls, in their least form until their
// own code takes their place.
#pragma once

// The strategic map's tile sprites around a device reset.
void map_spr_restore();
void map_spr_release();

// The turn engine's deferred scenario-ending check.
#include "turn/turn.h"

// The nested message pump of modal screens.
#include "ui/msgpump.h"
