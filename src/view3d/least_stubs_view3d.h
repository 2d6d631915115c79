// What the 3D object layer calls of components not built yet (the 3D
// battle, ground scenes, weapon models), in the least form the layer needs.
#pragma once

#include <cstdint>

#include "platform/win.h"

// What the reports need of the land retreat: the road class to the attacked base (-1 not
// adjacent) and the retreat list's chosen base.
struct spr;
int rep_road_class(int side);
int rep_retreat_choice(spr* list);
void rep_retreat_close(spr** list);
// True when a land battle without land-combat rounds has run its rounds: both sides settled.
bool rep_land_settled();
