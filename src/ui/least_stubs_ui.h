// Services of other components that the 2D framework calls, in their least form until their
// own code takes their place.
#pragma once

// The weapon-model preview (3D views): none is made yet, so MODEL sprites draw nothing.
class arms_view;
arms_view* arms_view_make();
void arms_view_draw(arms_view* v, int weapon_type, int model_no, int x, int y, int w, int h);
void arms_view_release(arms_view* v);

// The strategic map's tile sprites around a device reset.
void map_spr_restore();
void map_spr_release();

// The turn engine's deferred scenario-ending check.
#include "turn/turn.h"

// The nested message pump of modal screens.
#include "ui/msgpump.h"
