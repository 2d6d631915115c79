// The 3D strategic map: the frame's entry, the calls of the 2D map view and the scene's shared
// conversions.
#pragma once

#include <cstdint>

class CCam;
class d3obj;
struct Matrix;
struct map_hit;

// World units to 3D units.
constexpr float MAP3D_K = 0.0012016601f;

// Draws the 3D map into the current scene; 0 without drawing when no game, device or 3D map exists.
int map3d_draw();
// Event entry: nothing unless the 3D layer shows the strategic map and a game exists.
int map3d_event(int event, int a, int b);
// Builds the scene: 0 near view (display mode 2), 1 far view (3).
void map3d_build(int far);
// Brings the scene up to the game record; forced re-creates the weather and the markers.
void map3d_update(int forced);
// Releases the scene; harmless when it was never built. The view is kept.
void map3d_free();
// The map point on the ground plane under a screen point.
void map3d_screen_to_map(int sx, int sy, float* mx, float* my);
// Position and nation of the attack-order marker; negative values hide it at the next update.
void map3d_set_raid_mark(int x, int y, int nation);

// A world point in 3D: the scroll position is the origin; either output may be null.
void map3d_to_3d(float* x3, float* z3, float wx, float wy);
// Alpha of an object at distance d: opaque up to L (1 - (1 - c) / c), none at the view range L.
float map3d_fade(float d, float c);
// True when the matrix's origin projects inside the screen widened by the margins.
bool map3d_on_screen(const Matrix& m, float mx, float my);
// Detail level of a terrain tile whose nearest corner lies d from the camera.
int map3d_tile_level(int far, float d);
// Width of the far view's turning selection marker at a tick 0-59.
float map3d_select_width(int tick);
// Draw order of the marker layer: base markers, then shadows and units from the top, then flags.
bool map3d_layer6_cmp(CCam* cam, d3obj* a, d3obj* b);

// Left button released (4), tick (12), the map sprite destroyed (2).
int map3d_click(int event, int x, int y);
// Bases and fleets under a screen point, frontmost first; null when none. The caller frees it.
map_hit* map3d_pick_all(int x, int y, int* count);

// 0 near, 1 far; kept after map3d_free.
int map3d_view();
// True between map3d_build (with a device) and map3d_free.
bool map3d_built();
// The file a terrain tile shows and its level, null when the tile does not exist.
const char* map3d_tile_name(int row, int col, int* level);
