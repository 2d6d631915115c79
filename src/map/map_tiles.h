// The three bottom layers of the 2D map: tiles, grid lines every 2000 world units, weather cells
// with their icons, and the developer's weather editor.
#pragma once

#include <cstdint>

struct spr;

constexpr int MAP_TILE_ROWS = 8;
constexpr int MAP_TILE_COLS = 20;
constexpr int MAP_GRID_V = 7;
constexpr int MAP_GRID_H = 5;
constexpr int WEAT_ROWS = 6;
constexpr int WEAT_COLS = 16;

struct map_tile_layer {
    spr* tile[MAP_TILE_ROWS][MAP_TILE_COLS] = {};
    spr* grid_v[MAP_GRID_V] = {};
    spr* grid_h[MAP_GRID_H] = {};
    spr* weat[WEAT_ROWS][WEAT_COLS] = {};
};
extern map_tile_layer g_map_tiles;

// Developer panel switch: clicking a weather cell opens the editor.
extern int weather_edit_flag;

extern const char* const climate_name[8];
// Index 9 is "－－".
extern const char* const weather_name[10];

// Tile size in pixels and file name pattern of a 2D display mode; 0 and null for any other mode.
int map_tile_size(int mode);
const char* map_tile_fmt(int mode);

namespace map {
void set_mapspr();
}  // namespace map
void map_tiles_free();
void map_grid_update();
void map_grid_free();
void map_weather_update();
void map_weather_free();
// Forgets which tile files were found missing (each is logged once).
void map_tiles_reset_missing();
// Whether the visible tiles share one texture (on by default), so that the tile layer draws
// as one batch; off, each tile sprite takes its bitmap's own texture from the cache. Switching
// frees the tile sprites: the next rebuild makes them again.
void map_tiles_set_shared(bool on);
// Drops the shared tile texture and every tile's part of it (device objects going away).
void map_tiles_release_shared();

int weather_cell_proc(spr* s, int event);
int weather_edit_proc(spr* s, int event);
int weather_row_proc(spr* s, int event);
int weather_head_proc(spr* s, int event);
int weather_cancel_proc(spr* s, int event);
