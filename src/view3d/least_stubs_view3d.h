// What the 3D object layer calls of components not built yet (weather,
// the 3D battle), in the least form the layer needs.
#pragma once

#include <cstdint>

#include "platform/win.h"

// The shared weather-effect primitive.
void weatherfx_init();
void weatherfx_uninit();
// Draws a weather object at the time.
class d3obj;
void weatherfx_draw(d3obj* o, float time);
// The 3D battle's message handler and teardown.
LRESULT d3btl_wndproc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
void d3btl_end();
// The ground scene object of a land battle.
d3obj* ground_scene_make();
// A bomb (types 0-2, 4) or torpedo (type 3) weapon model object of the size.
d3obj* arms_bomb(int type, float size, uint32_t flags);
