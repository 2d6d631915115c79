// Weather objects of the 3D views: cloud puffs over the strategic map's weather cells, and the
// battle's falling streaks, snow, rising bubbles and drifting cloud layers.
#pragma once

class CAni;
class d3obj;

// Falls from 1 to -1 over each whole unit of x.
float weatherfx_fall(float x);
CAni* weatherfx_fall_curve();
extern float weatherfx_phase[2500];

void weatherfx_init();
void weatherfx_uninit();
void weatherfx_draw(d3obj* o, float time);

void weatherfx_puff_pair(float t, d3obj* host, int kind);
void weatherfx_map_clouds(float t, d3obj* host, float r, float g, float b, float a);
void weatherfx_map_clouds_dense(float t, d3obj* host, float r, float g, float b, float a);
void weatherfx_map_ring(float t, d3obj* host, float r, float g, float b, float a);
void weatherfx_precip(float t, d3obj* o, int type);
void weatherfx_cloud_layer(float t, d3obj* o);
