// The 2D strategic map view: display mode, scroll centre, screen/world conversion, rebuilding of
// the layers after every scroll, the MAPINPUT sprite over the map, picking and the unit windows.
#pragma once

#include <cstdint>

struct spr;
struct panel;

constexpr float WORLD_W = 32000.0f;
constexpr float WORLD_H = 12000.0f;

enum map_mode : int {
    MAP_MODE_2D = 0,        // 256-pixel tiles
    MAP_MODE_WIDE = 1,      // 128-pixel tiles
    MAP_MODE_3D_NEAR = 2,
    MAP_MODE_3D_FAR = 3,
    MAP_MODE_CLOSE = 4,     // 512-pixel tiles, developer mode only
    MAP_MODE_NONE = 5,
};

// Unit kinds of picking and selection.
enum map_unit_kind : int { MU_NONE = 0, MU_BS = 1, MU_TF = 2, MU_SF = 3 };

// One pick result (the base/fleet choice list takes the same pairs).
struct map_hit {
    int kind;   // map_unit_kind
    void* rec;  // base, tf or sf record
};

struct map_view_st {
    int disp_mode = 0;
    int shown = 0;
    int inited = 0;
    float sx = 6.5001016f, sy = 6.5005417f;  // world units per screen pixel
    float above = 0, below = 0;              // world units from the centre to the top and bottom edges
    float cx = 16000, cy = 6000;             // scroll centre, whole numbers
    void* sel_rec = nullptr;
    int sel_kind = 0;
    panel* info = nullptr;                   // base or fleet window opened from the map
    int mouse_inside = 0;
    int rdrag = 0;
    int drag_mx = 0, drag_my = 0;
    float drag_cx = 0, drag_cy = 0;
    int key_h = 0, key_v = 0;
    int last_mx = 0, last_my = 0;
    spr* input = nullptr;                    // MAPINPUT
    spr* overlay = nullptr;                  // land-mask overlay
    spr* cross[2] = {nullptr, nullptr};      // centre cross
};
extern map_view_st g_map;

// Set by the turn engine while the player may act; cleared for a run of phases.
extern int map_input_enable;
// Developer panel switches owned by the map.
extern int map_center_cross;   // centre cross shown
extern int map_landmap_overlay;  // land mask over the map

// The view rectangle: the screen minus the margin.
struct map_rect {
    float l, t, w, h, r, b;
};
map_rect map_view_rect();

void map_init();
void map_uninit();
int map_show(int on);
int map_set_disp_mode(int mode);
void map_scroll(float x, float y, int dx, int dy);
void map_redraw();
void map_scroll_to(int x, int y);
// Centrings asked of the view so far (the waits on them can be counted).
extern int map_scroll_to_count;
void map_centre_on(const short pos[2]);
void map_get_pos(float* x, float* y);
void map_world2scr(float* x, float* y);
void map_scr2world(float* x, float* y);
void map_mouse_world(float* x, float* y);
bool map_rect_visible(float x, float y, float w, float h);
// The mode the map is drawn in: the chosen one.
int map_drawn_mode();
// The drawn mode is a 3D view.
bool map_is_3d();
// Allocated with new[]; null and 0 when nothing is there.
map_hit* map_pick(int sx, int sy, int* count);
void map_set_select(void* record, int kind);
void baseinfo_open(void* record, int mode, int centre);
void baseinfo_close();
void map_spr_release();
void map_spr_restore();
void map_update();

int mapinput_proc(spr* s, int event);
int map_click_2d(spr* s, int event);
// Hits at a screen point, topmost first (new[]; count out); then ordered bases, fleets, submarines.
map_hit* map_hit_list(int sx, int sy, int* count);
void map_hits_sort(map_hit* hits, int count);
map_hit* map_pick_3d(int sx, int sy, int* count);

int base_marker_proc(spr* s, int event);
int tf_marker_proc(spr* s, int event);
int sf_marker_proc(spr* s, int event);

// The world position of a selected or picked unit; false for none.
bool map_unit_pos(void* rec, int kind, float* x, float* y);
// Its name (base name by label mode, fleet name).
const char* map_unit_name(void* rec, int kind);
