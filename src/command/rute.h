// The movement and target dialog: the route of a fleet or of a flying air formation clicked on
// the strategic map (waypoints, ending at a base or a fleet), or a target base for a land battle or
// a shore bombardment. Docked at the top right while the map stays usable.
#pragma once

#include <cstdint>

#include "command/rute_set.h"
#include "map/map_view.h"

struct tf;
struct sf;
struct af;
struct base;
struct panel;

// Opens the dialog (modeless) on the record.
void rute_open(int side, rute_set_st* rec);
// Runs it modally: 1 decided, 2 cancelled (2 also when the application quits).
int rute_open_wait(rute_set_st* rec, int side);
// The route of a fleet: task force t, else submarine fleet f.
int fl_rute_open(tf* t, sf* f);

constexpr int RUTE_W = 419, RUTE_H = 184, RUTE_TGT_H = 144;
constexpr int RUTE_BTN_W = 112, RUTE_BTN_H = 40;
constexpr int RUTE_BOMBARD_RANGE = 30;

// The open dialog's state, for its controls and for tests.
struct rute_dlg {
    rute_set_st* rec = nullptr;
    int side = -1;
    tf* t = nullptr;
    sf* f = nullptr;
    af* a = nullptr;
    int no = -1;            // the routed unit's number
    int army = -1;
    int start_x = -1, start_y = -1;
    int saved_tgt_side = -1, saved_tgt_no = -1, saved_dest = 255;
    int ok_enabled = 0;
    int16_t land[RUTE_WP_N]{};  // the leg ending at waypoint n crosses land
    int range = 0;
    int result = 0;         // 0 open, 1 decided, 2 cancelled
    int rx = -1, ry = -1;   // where the right button went down
    char hover[64]{};
    panel* pnl = nullptr;
};
const rute_dlg& rute_state();

// Edits of the open dialog as its clicks run them: false when refused.
bool rute_add_point(float x, float y);
void rute_del_point();
// A left click that found these units under the mouse (none: the world point is a waypoint).
void rute_click(const map_hit* hits, int n, float wx, float wy);
// The units a click may choose from, after the dialog's filter.
int rute_filter(map_hit* hits, int n);
enum rute_btn : int { RB_OK = 0, RB_CLEAR = 1, RB_CANCEL = 2 };
void rute_button(int b);
// Length of the route in world units.
double rute_length();
// The dialog's callback on the map (its border sprite).
int rute_border_proc(spr* s, int event);
