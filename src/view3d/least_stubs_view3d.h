// What the 3D object layer calls of components not built yet (the 3D
// battle, ground scenes, weapon models), in the least form the layer needs.
#pragma once

#include <cstdint>

#include "platform/win.h"

class d3obj;
// The ground scene object of a land battle.
d3obj* ground_scene_make();
// A bomb (types 0-2, 4) or torpedo (type 3) weapon model object of the size.
d3obj* arms_bomb(int type, float size, uint32_t flags);
// What the reports need of the land retreat: the road class to the attacked base (-1 not
// adjacent) and the retreat list's chosen base.
struct spr;
int rep_road_class(int side);
int rep_retreat_choice(spr* list);
void rep_retreat_close(spr** list);
// True when a land battle without land-combat rounds has run its rounds: both sides settled.
bool rep_land_settled();
// A weapon model of a type and number as an object of the draw layer of the 3D mode.
d3obj* arms_load(int type, int number, float scale, uint32_t flags, bool preview = false);
// One of the three colour shades of an army.
struct ColorF;
ColorF* nation_color(ColorF* out, int army, int shade);
