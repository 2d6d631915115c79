// Services of other components that the map calls, in their least form until their own code
// takes their place.
#pragma once

#include "map/map_view.h"

// The unit command screens: the base window, the fleet command menu, the base/fleet choice list
// and the record-pointer conversions.
#include "command/baseinfo.h"
#include "command/bfsel.h"
#include "command/fleet.h"

// The search-sector window's keep-sectors switch.
#include "map/scout_sel.h"

// Turn engine: a left click on the map during a run asks it to stop after the phase.
#include "data/least_stubs_scnload.h"

// Weapon data of a ship's class.
#include "map/weapon.h"
