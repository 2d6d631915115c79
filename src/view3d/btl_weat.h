// The 3D battle's surroundings: sky, sea, clouds, sun, fog and weather, rebuilt each tick from
// the weather at the battle position and the camera.
#pragma once

#include <cstdint>

// Weather class 0-5 from a weather code; codes outside 0-8 count as clear with a log line.
int btl_weat_class_of(int weather_code);

struct Vector3;
void btl_weat_set(float value, float view_dist, const Vector3& eye, float value2);
void btl_weat_update();
uint32_t btl_weat_passes();
void btl_weat_restart();
void btl_weat_overlay();
void btl_weat_free();
// The current weather class and position state (0 above water, 1 under water, 4 submarines).
int btl_weat_class();
int btl_weat_position();

void btl_weat_sky();
void btl_weat_sun();
void btl_weat_sea();
void btl_weat_clouds();
void btl_weat_precip();
void btl_weat_ground();
void btl_weat_free_sky();
void btl_weat_free_sun();
void btl_weat_free_sea();
