// The upper layers of the 2D map: base flags with frames, labels and roads, search sectors,
// fleet, submarine and air-formation markers, the selection marker, the moving attack-order flag,
// and the route being edited with its range rings.
#pragma once

#include <cstdint>

#include "base.h"
#include "tf.h"
#include "sf.h"
#include "af.h"

struct spr;

constexpr int ROUTE_WP_N = 17;
constexpr int ROUTE_LINE_N = 16;
constexpr int RANGE_RING_N = 4;

struct sector_sprs {
    spr* s[SRCH_SLOT_N][3] = {};
};

struct bs_sprs {
    spr* flag = nullptr;
    spr* frame = nullptr;
    spr* label = nullptr;
    spr* shadow = nullptr;
    spr* road[BS_NEIGH_N][2] = {};
    sector_sprs sector;
    int label_w = -1, label_h = 0;  // measured once with font 4
};

struct fleet_sprs {
    spr* marker = nullptr;
    spr* label = nullptr;
    sector_sprs sector;
    int label_w = -1, label_h = 0;
};

struct map_marker_layer {
    bs_sprs bs[BS_N];
    fleet_sprs tf[2][TF_N];
    fleet_sprs sf[2][SF_N];
    spr* af[2][AF_N] = {};
    spr* select = nullptr;
    spr* move_flag = nullptr;
    spr* route[ROUTE_LINE_N] = {};
    spr* ring[RANGE_RING_N] = {};
};
extern map_marker_layer g_map_markers;

struct map_route_st {
    float x[ROUTE_WP_N], y[ROUTE_WP_N];  // a negative coordinate ends the list
    int16_t flag[ROUTE_WP_N];            // bit 0: the segment from this waypoint is red
    int ring_mode = 1;                   // 1 rings at the last waypoint, 0 at the first
    int ring[RANGE_RING_N] = {};         // radii in world units, negative red, 0 none
    int move_x = -1, move_y = -1, move_nation = -1;
};
extern map_route_st g_map_route;

// Waypoints as (x, y) pairs ended by a negative value; null clears the route and the rings.
void map_set_route(const short* pts, const int16_t* flags, int ring_mode);
void map_set_range_rings(int r0, int r1, int r2, int r3);
void map_set_move_mark(int x, int y, int nation);

void map_bs_update();
void map_select_update();
void map_tf_update();
void map_sf_update();
void map_af_update();
void map_move_mark_update();
void map_route_update();
// Every sprite of the tile, grid, weather and marker layers, and the moving flag.
void map_layers_free();
void map_bs_labels_free();

// Marker cells of "gra/main/Marker.bmp" and flag cells of "gra/main/Flag.bmp".
struct cell16 {
    int x, y;
};
cell16 tf_marker_cell(int side, int tf_no, bool at_base);
cell16 sf_marker_cell(int side, bool at_base);
cell16 af_marker_cell(int side);
// Country 0-8; mode 1 gives the small 6 x 6 flags, others 16 x 12.
cell16 flag_cell(int country, int mode);

int af_marker_proc(spr* s, int event);
int select_marker_proc(spr* s, int event);
// Width of the selection marker at tick count n (0-59).
float select_marker_width(int n);
