// What the 3D object layer calls of components not built yet (effects, weather, frame passes,
// the 3D battle), in the least form the layer needs.
#pragma once

#include <cstdint>

#include "platform/win.h"

// Effect-instance table.
void effect_init();
void effect_uninit();
// The shared weather-effect primitive.
void weatherfx_init();
void weatherfx_uninit();
// Draws a weather object at the time.
class d3obj;
void weatherfx_draw(d3obj* o, float time);
// Prepares the effect kind with the start time and value and draws it for the object.
void effect_emit(d3obj* o, int kind, float start, float value, float time);
// The render-target set of a 3D mode.
void create_rtset(uint32_t passes);
void free_rtset();
// The 3D battle's message handler and teardown.
LRESULT d3btl_wndproc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
void d3btl_end();
// A weapon model of a type and number as an object of the draw layer of the 3D mode.
d3obj* arms_load(int type, int number, float scale, uint32_t flags, bool preview = false);
// One of the three colour shades of an army.
struct ColorF;
ColorF* nation_color(ColorF* out, int army, int shade);
