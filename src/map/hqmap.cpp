/*
 * Runs the overview panel that lies over the map. A press or drag on it becomes world coordinates
 * and scrolls the map, while the map's view is scaled the other way to draw the outline box. The
 * buttons change the display mode, layers or labels and then redraw the map, which also refreshes
 * this panel, so their callbacks return straight after it. hqmap_disp is the entry that remembers
 * whether the panel is wanted and creates or deletes it.
 */
#include "map/hqmap.h"

#include <cmath>
#include <cstdio>

#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "data/run_state.h"
#include "gmdata.h"
#include "map/map_marker.h"
#include "map/map_view.h"
#include "ui/panel.h"
#include "ui/spr.h"

// Null while the panel is hidden.
panel* hqmap_panel = nullptr;

namespace {

constexpr float HQ_SCALE = 80;  // world units per overview pixel
// Stands in for the game record's hq_mode while there is no game.
int g_hq_mode = 1;
// A press began on the overview, so pointer moves drag the view.
int g_hq_pressed = 0;
int g_hq_mx = 0, g_hq_my = 0;

int hq_bg_proc(spr* s, int event);
int hq_viewbox_proc(spr* s, int event);
int hq_shade_proc(spr* s, int event);
int hq_coord_proc(spr* s, int event);
int hq_view_btn_proc(spr* s, int event);
int hq_layer_btn_proc(spr* s, int event);
int hq_label_btn_proc(spr* s, int event);

// The user value of a button is its row in the bitmap. The outline box starts with no size and
// gets its place from hq_viewbox_proc; the zeroed record ends the table.
ctrl_rec g_hq_table[] = {
    {1, BOX, 0, 0, 0, 0, 0, 255, 255, 0, 255, 0, nullptr, 0, -1, nullptr, hq_viewbox_proc, 0},
    {2, BOX, 1, 0, 0, 200, 150, 0, 0, 0, 127, 0, nullptr, 0, -1, nullptr, hq_shade_proc, 0},
    {2, BOX, 1, 275, 0, 125, 150, 0, 0, 0, 127, 0, nullptr, 0, -1, nullptr, hq_shade_proc, 1},
    {3, STR, 0, 200, 134, 200, 16, 255, 255, 255, 255, 0, "X:----- Y:-----", 4, 6, nullptr, hq_coord_proc, 0},
    {3, IMG, 0, 16, 152, 40, 24, 255, 255, 255, 255, 0xFFFF00FFu, "gra/main/hq_bot.bmp", 0, -1, nullptr, hq_view_btn_proc, 0},
    {3, IMG, 0, 64, 152, 40, 24, 255, 255, 255, 255, 0xFFFF00FFu, "gra/main/hq_bot.bmp", 0, -1, nullptr, hq_view_btn_proc, 1},
    {3, IMG, 0, 112, 152, 40, 24, 255, 255, 255, 255, 0xFFFF00FFu, "gra/main/hq_bot.bmp", 0, -1, nullptr, hq_view_btn_proc, 2},
    {3, IMG, 0, 160, 152, 40, 24, 255, 255, 255, 255, 0xFFFF00FFu, "gra/main/hq_bot.bmp", 0, -1, nullptr, hq_view_btn_proc, 3},
    {3, IMG, 0, 216, 152, 80, 24, 255, 255, 255, 255, 0xFFFF00FFu, "gra/main/hq_bot.bmp", 0, -1, nullptr, hq_layer_btn_proc, 4},
    {3, IMG, 0, 304, 152, 80, 24, 255, 255, 255, 255, 0xFFFF00FFu, "gra/main/hq_bot.bmp", 0, -1, nullptr, hq_label_btn_proc, 5},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, nullptr, nullptr, 0},
};

// "gra/main/hq_bot.bmp": one row per button (2D, 3D, near, far: 40 x 24; layers, labels: 80 x 24),
// columns unlit, unlit with the pointer over it, lit.
spr_pos16 face(int button, int col)
{
    // For example, button 4 lit (column 2) is cut from x 160, y 96.
    const int w = button < 4 ? 40 : 80;
    return spr_pos16{int16_t(col * w), int16_t(button * 24)};
}

void show_face(spr* s, int button, bool lit)
{
    // Lit wins over the pointer: a lit button has no separate face for hovering.
    const spr_pos16 p = face(button, lit ? 2 : (s->state == 1 ? 1 : 0));
    s->set_srcpos(&p);
    s->alpha_on();
}

// Drives a push button and reports a click (1).
int push(spr* s, int event)
{
    // btn_push is given the same cell for each state, so show_face has to run after it to put the
    // right face back.
    static const spr_pos16 cells[3] = {{0, 0}, {0, 0}, {0, 0}};
    return btn_push(s, event, cells);
}

void centre_from_mouse()
{
    if (!hqmap_panel) return;
    // The offset within the panel times 80: a pointer 100 pixels from the left edge centres the
    // map on x 8000.
    const float x = (float(g_spr_input.mouse_x) - hqmap_panel->x) * HQ_SCALE;
    const float y = (float(g_spr_input.mouse_y) - hqmap_panel->y) * HQ_SCALE;
    map_scroll(x, y, 0, 0);
}

int hq_bg_proc(spr* s, int event)
{
    switch (event) {
    case SPR_CREATE: s->set_flags(s->flags | SPR_F_MOVE); break;
    case SPR_LDOWN:
        g_hq_pressed = 1;
        centre_from_mouse();
        break;
    case SPR_MOVE:
        if (g_hq_pressed) {
            // A release outside the panel may not arrive here as SPR_LUP, so each move checks the
            // button itself and ends the drag when it is up.
            if (g_spr_input.buttons & MK_LBUTTON)
                centre_from_mouse();
            else
                g_hq_pressed = 0;
        }
        break;
    case SPR_LUP: g_hq_pressed = 0; break;
    default: break;
    }
    return 0;
}

int hq_viewbox_proc(spr* s, int event)
{
    if (event != SPR_CREATE && event != SPR_REFRESH) return 0;
    if (!hqmap_panel) return 0;
    const map_rect v = map_view_rect();
    const float h = v.w * g_map.sx / 2;
    // Each edge is rounded by itself and the size taken from the rounded edges, which keeps the
    // box on whole pixels. With cx 16000 and h 4000 it runs from 150 to 250.
    const float l = std::round((g_map.cx - h) / HQ_SCALE), r = std::round((g_map.cx + h) / HQ_SCALE);
    const float t = std::round((g_map.cy - g_map.above) / HQ_SCALE), b = std::round((g_map.cy + g_map.below) / HQ_SCALE);
    s->set_rect(hqmap_panel->x + l, hqmap_panel->y + t, r - l, b - t);
    return 0;
}

int hq_shade_proc(spr* s, int event)
{
    if (event != SPR_CREATE) return 0;
    const int variant = gm ? gm->h.scn_mode : 0;
    const bool west = get_ctrl_rec(s)->user == 0;
    // Mode 2 keeps only the west shade and mode 3 neither; the others, and no game at all, keep
    // only the east one.
    const bool stays = west ? variant == 2 : (variant != 2 && variant != 3);
    if (!stays) {
        s->set_rect(s->x, s->y, 0, 0);
        s->alpha_off();
    }
    return 0;
}

void coord_show(spr* s)
{
    if (!g_map.mouse_inside) {
        s->set_text("");
        return;
    }
    int n = 0;
    // The first unit under the pointer is named; with none there, the world position is shown. The
    // array belongs to this function and is freed after the name has been used.
    map_hit* hits = map_pick(g_map.last_mx, g_map.last_my, &n);
    if (n > 0) {
        s->set_text(map_unit_name(hits[0].rec, hits[0].kind));
    } else {
        float x = 0, y = 0;
        map_mouse_world(&x, &y);
        char t[32];
        std::snprintf(t, sizeof t, "X:%5d Y:%5d", int(std::lround(x)), int(std::lround(y)));
        s->set_text(t);
    }
    delete[] hits;
}

int hq_coord_proc(spr* s, int event)
{
    switch (event) {
    case SPR_CREATE: s->set_flags(s->flags | SPR_F_MOVE); break;
    case SPR_MOVE:
        g_hq_mx = g_spr_input.mouse_x;
        g_hq_my = g_spr_input.mouse_y;
        coord_show(s);
        break;
    case SPR_REFRESH: coord_show(s); break;
    default: break;
    }
    return 0;
}

int hq_view_btn_proc(spr* s, int event)
{
    const int button = get_ctrl_rec(s)->user;
    const int clicked = push(s, event);
    if (clicked) {
        const int next = hqmap_next_mode(g_map.disp_mode, button);
        // Without a next mode the click changes nothing, and the button just gets its face again
        // below.
        if (next >= 0) {
            map_set_disp_mode(next);
            map_redraw();
            return 0;  // the redraw refreshed this panel
        }
    }
    if (event != SPR_DESTROY && event != SPR_MOVE && event != SPR_TICK)
        show_face(s, button, hqmap_button_lit(g_map.disp_mode, button));
    return 0;
}

int hq_layer_btn_proc(spr* s, int event)
{
    if (push(s, event) && gm) {
        hqmap_toggle_layers();
        map_redraw();
        return 0;
    }
    if (event != SPR_DESTROY && event != SPR_MOVE && event != SPR_TICK)
        show_face(s, 4, gm && (gm->h.weat_disp || gm->h.srch_disp));
    return 0;
}

int hq_label_btn_proc(spr* s, int event)
{
    if (push(s, event) && gm) {
        hqmap_cycle_labels();
        map_redraw();
        return 0;
    }
    if (event != SPR_DESTROY && event != SPR_MOVE && event != SPR_TICK)
        show_face(s, 5, gm && gm->h.name_mode != 0);
    return 0;
}

}  // namespace

void hqmap_toggle_layers()
{
    if (!gm) return;
    // Each layer flips by itself, so two that differ swap: weather on and search off becomes
    // weather off and search on.
    gm->h.weat_disp = gm->h.option[9] ? !gm->h.weat_disp : 0;
    gm->h.srch_disp = gm->h.option[10] ? !gm->h.srch_disp : 0;
}

void hqmap_cycle_labels()
{
    if (!gm) return;
    gm->h.name_mode = (gm->h.name_mode + 1) % 3;
    // The labels built for the old mode are dropped; callers redraw the map afterwards.
    map_bs_labels_free();
}

// From mode 0 the 3D button gives 2, then far gives 3, and 2D from there gives 1. Mode 4 is
// reached only with near from mode 0, and only in developer mode.
int hqmap_next_mode(int mode, int button)
{
    // Rows: current mode 0-4; columns: 2D, 3D, near, far.
    static const int next[5][4] = {
        {-1, 2, 4, 1},
        {-1, 3, 0, -1},
        {0, -1, -1, 3},
        {1, -1, 2, -1},
        {-1, 2, -1, 0},
    };
    if (mode < 0 || mode > 4 || button < 0 || button > 3) return -1;
    const int m = next[mode][button];
    if (m == 4 && !g_developer_mode) return -1;
    return m;
}

// In modes 0 to 4 exactly one of 2D and 3D is lit, and exactly one of near and far.
bool hqmap_button_lit(int mode, int button)
{
    switch (button) {
    case 0: return mode != 2 && mode != 3;
    case 1: return mode == 2 || mode == 3;
    case 2: return mode == 0 || mode == 2 || mode == 4;
    case 3: return mode == 1 || mode == 3;
    default: return false;
    }
}

void hqmap_create()
{
    if (hqmap_panel) return;
    const map_rect v = map_view_rect();
    hqmap_panel = new panel(90, int(v.l) + 4, int(v.t) + 4, 400, 180);
    hqmap_panel->set_bg("gra/main/hq.bmp", 0, 255, hq_bg_proc, nullptr, nullptr);
    hqmap_panel->create_ctrls(g_hq_table, nullptr, nullptr);
}

void hqmap_coord_refresh()
{
    // The filter limits the refresh to the coordinate line, which spares the other controls.
    if (hqmap_panel) hqmap_panel->broadcast(SPR_REFRESH, hq_coord_proc);
}

void hqmap_delete()
{
    // A panel deleted in the middle of a drag must not leave the next one dragging.
    g_hq_pressed = 0;
    panel_delete(&hqmap_panel);
}

int hqmap_disp(int mode)
{
    const int old = gm ? gm->h.hq_mode : g_hq_mode;
    if (mode < 0) mode = old;
    // This also catches a bad stored mode when the caller passed a negative one. The panel is
    // hidden and the bad value is not stored.
    if (mode != 0 && mode != 1) {
        LogPrintf("hqmap_disp: mode %d!\n", mode);
        hqmap_delete();
        return old;
    }
    g_hq_mode = mode;
    if (gm) gm->h.hq_mode = mode;
    if (mode == 1)
        hqmap_create();
    else
        hqmap_delete();
    return old;
}
