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
// The battle environment and the effect kinds a battle prepares (the list ends with 31).
struct Vector3;
uint32_t btl_weat_passes();
void btl_weat_set(float near_value, float view_dist, const Vector3& eye, float second);
void btl_weat_update();
void btl_weat_overlay();
void btl_weat_free();
void effect_preload(const int* kinds);
void effect_free_all();
// The battle screen's HUD and order window.
// Until the order window and the reports exist, watched battles resolve unseen; tests of the
// 3D view set this.
extern bool least_battle_screens;
void d3hud_round_start();
int d3hud_current_group();
void d3hud_open_orders();
void d3hud_close_orders();
void d3hud_draw();
void d3hud_close();
// The round's result reports.
void d3rep_open();
void d3rep_close();
void d3rep_forget();
// A weapon model of a type and number as an object of the draw layer of the 3D mode.
d3obj* arms_load(int type, int number, float scale, uint32_t flags, bool preview = false);
// One of the three colour shades of an army.
struct ColorF;
ColorF* nation_color(ColorF* out, int army, int shade);
