/*
 * Keeps the map's centre, scale and display mode, and turns input over the map into scrolling,
 * picking and unit windows. Changes of position pass through map_scroll, which limits the centre,
 * stores it in g_map and gm, and calls map_update to bring the sprites in line with it. The scale
 * and the reach of the view come from apply_consts, so a mode has to be set before scrolling or
 * converting coordinates. Input arrives at mapinput_proc, which deals with dragging and arrow keys
 * and hands the rest to the 3D view or to map_click_2d. A click ends in baseinfo_open, which
 * records the selection, opens the unit's panel and redraws.
 */
#include "map/map_view.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "data/accessors.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "data/run_state.h"
#include "gmdata.h"
#include "map/hqmap.h"
#include "map/landmap.h"
#include "command/baseinfo.h"
#include "command/bfsel.h"
#include "command/fleet.h"
#include "turn/turn.h"
#include "map/map_marker.h"
#include "map/map_tiles.h"
#include "ui/panel.h"
#include "ui/spr.h"
#include "view3d/map3d.h"

map_view_st g_map;
int map_input_enable = 1;
// Read only in cross_build, so a change shows when the cross is next built, by map_init or
// map_spr_restore.
int map_center_cross = 0;
// Read by overlay_update at each map_update, so a change takes effect with the next redraw.
int map_landmap_overlay = 0;

namespace {

// Scale of one display mode and how far the view reaches above and below its centre. A zero
// above_k selects the symmetric case. Otherwise the factors turn pixels of view height into world
// units: in mode 2 a view 1000 pixels high reaches 3000 units above the centre and 545 below.
struct mode_consts {
    float sx, sy;
    float above_k, below_k;  // multiples of the view height; 0: half the view in world units
};
// World units per pixel: the whole world in 4923 x 1846 pixels (mode 0), 2461 x 923 (1),
// 9846 x 3692 (4).
constexpr mode_consts MODE_CONSTS[6] = {
    {6.5001016f, 6.5005417f, 0, 0},
    {13.002845f, 13.001083f, 0, 0},
    {2.0f, 2.0f, 3.0f, 0.545f},
    {6.0f, 3.2f, 6.0f, 3.27f},
    {3.2500508f, 3.2502708f, 0, 0},
    {6.5001016f, 6.5005417f, 0, 0},
};

// The mode indexes the table directly, so it must be 0 to 5. The result depends on the view height
// as well, so this has to run again when the screen layout changes, not only when the mode does.
void apply_consts(int mode)
{
    const mode_consts& c = MODE_CONSTS[mode];
    const float h = map_view_rect().h;
    g_map.sx = c.sx;
    g_map.sy = c.sy;
    if (c.above_k == 0) {
        g_map.above = g_map.below = h * c.sy / 2;
    } else {
        g_map.above = h * c.above_k;
        g_map.below = h * c.below_k;
    }
}

// Not the opposite of map_is_3d: mode 5 is neither, and so gets no tile, grid or marker updates.
bool is_2d(int mode) { return mode == 0 || mode == 1 || mode == 4; }

// Does nothing while the sprite exists, which lets map_update call it on every redraw.
void input_create()
{
    if (g_map.input) return;
    const map_rect v = map_view_rect();
    spr* s = spr::spr_shape(50, BOX, 1, v.l, v.t, v.w, v.h, 0, 0);
    s->set_text("[MAPINPUT]");
    s->alpha_off();
    g_map.input = s;
    s->set_callback(mapinput_proc, nullptr, nullptr);
}

void input_delete() { spr_delete(&g_map.input); }

void cross_delete()
{
    spr_delete(&g_map.cross[0]);
    spr_delete(&g_map.cross[1]);
}

void cross_build()
{
    cross_delete();
    if (!map_center_cross) return;
    const map_rect v = map_view_rect();
    const float mx = v.l + v.w / 2, my = v.t + v.h / 2;
    // Starting 15 pixels before the centre with a length of 31 leaves 15 pixels on either side of
    // the middle one.
    g_map.cross[0] = spr::spr_shape(70, LINE, 0, mx - 15, my, 31, 0, 0, 0);
    g_map.cross[1] = spr::spr_shape(70, LINE, 0, mx, my - 15, 0, 31, 0, 0);
    for (spr* s : g_map.cross) s->set_color(255, 0, 0, 127);
}

// Creates the overlay sprite on first need and afterwards only moves it. When the switch is off,
// the map is hidden, there is no landmap or no part of it falls in the view, the sprite is
// deleted, so g_map.overlay is either null or in use.
void overlay_update()
{
    landmap_overlay_place p{};
    const map_rect v = map_view_rect();
    if (!map_landmap_overlay || !g_map.shown || !landmap_obj() ||
        !landmap_overlay_rect(map_drawn_mode(), int(v.l), int(v.t), int(v.w), int(v.h), g_map.cx, g_map.cy,
                              g_map.sx, g_map.sy, g_map.above, &p)) {
        spr_delete(&g_map.overlay);
        return;
    }
    if (!g_map.overlay) {
        g_map.overlay = spr::spr_img(3, "map/landmap.bmp", 0xFF000000u, 0, 0, 0, 0);
        g_map.overlay->set_color(255, 255, 0, 200);
    }
    spr* s = g_map.overlay;
    // One scale serves both axes: a source part of 100 by 50 at scale 2 covers 200 by 100 pixels.
    s->set_rect(float(p.dst_x), float(p.dst_y), float(p.src_w * p.scale), float(p.src_h * p.scale));
    s->set_srcrect(float(p.src_x), float(p.src_y), float(p.src_w), float(p.src_h));
}

// The mode in gm takes precedence over the one in g_map; without gm the last mode stays.
void read_mode()
{
    if (gm) g_map.disp_mode = gm->h.map_disp_mode;
}

void info_close() { panel_delete(&g_map.info); }

}  // namespace

// The screen less its margin on all four sides, as left, top, width, height, right, bottom. With a
// width of 1920 and a margin of 20 the view is 1880 wide and runs from 20 to 1900.
map_rect map_view_rect()
{
    const ScreenLayout& l = screen_layout();
    const float m = float(l.margin);
    return map_rect{m, m, float(l.width) - 2 * m, float(l.height) - 2 * m, float(l.width) - m, float(l.height) - m};
}

// ---- display mode and shown flag

int map_show(int on)
{
    const int old = g_map.shown;
    if (on < 0) return old;
    g_map.shown = on ? 1 : 0;
    if (!g_map.shown) {
        map_layers_free();
        map3d_free();
        input_delete();
    }
    map_redraw();
    return old;
}

// Returns the previous mode; a negative argument only asks for it, after taking over the mode from
// gm. Scene and input sprite are built only while the map is shown. The 2D layers are not built
// here: they need a map_scroll or map_redraw afterwards, as map_init does.
int map_set_disp_mode(int m)
{
    read_mode();
    if (!g_map.shown) {
        map_layers_free();
        map3d_free();
        input_delete();
    }
    const int old = g_map.disp_mode;
    if (m < 0) return old;
    g_map.disp_mode = m;
    if (gm) gm->h.map_disp_mode = m;
    m = map_drawn_mode();
    switch (m) {
    case 0:
    case 1:
    case 4:
        apply_consts(m);
        if (g_map.shown) {
            map3d_free();
            input_create();
        }
        break;
    case 2:
    case 3:
        apply_consts(m);
        if (g_map.shown) {
            map_layers_free();
            map3d_build(m == 3);
            input_create();
        }
        break;
    // Mode 5 draws no map, but the scale of mode 0 is set so that scrolling and conversion still
    // have valid factors.
    case 5:
        apply_consts(0);
        if (g_map.shown) {
            map_layers_free();
            map3d_free();
            input_delete();
        }
        break;
    default:
        break;
    }
    return old;
}

int map_drawn_mode() { return g_map.disp_mode; }

bool map_is_3d()
{
    const int m = map_drawn_mode();
    return m == MAP_MODE_3D_NEAR || m == MAP_MODE_3D_FAR;
}

// ---- scrolling and conversion

void map_scroll(float x, float y, int dx, int dy)
{
    const map_rect v = map_view_rect();
    float nx = x + float(dx) * g_map.sx;
    if (nx < 0) nx = 0;
    float ny = y + float(dy) * g_map.sy;
    if (ny < 0) ny = 0;
    if (!g_developer_mode) {
        // Half the view width in world units, the distance from the centre to the left and right
        // edges.
        const float h = v.w * g_map.sx / 2;
        if (nx - h < 0) nx = h;
        if (nx + h > WORLD_W) nx = WORLD_W - h;
        // The variant narrows the area: 2 keeps the left edge at 16000 or more, 3 leaves the full
        // width, and the others keep the right edge at 22000 or less. With h at 1000 and variant
        // 0, a centre of 21500 would put the edge at 22500, so it becomes 21000.
        const int variant = gm ? gm->h.scn_mode : 0;
        if (variant == 2) {
            if (nx - h < 16000) nx = h + 16000;
        } else if (variant != 3) {
            // The last limit wins when the view is too wide for both. In mode 1 a view of 1880
            // pixels has h near 12222.7, so the left limit gives 12222.7 and this line then pulls
            // the centre back to 9777.3.
            if (nx + h > 22000) nx = 22000 - h;
        }
        if (ny - g_map.above < 0) ny = g_map.above;
        if (ny + g_map.below > WORLD_H) ny = WORLD_H - g_map.below;
    }
    // The centre is kept in whole units. If the limits have pushed a coordinate below zero, the
    // old value of that axis stays.
    if (nx >= 0) g_map.cx = std::trunc(nx);
    if (ny >= 0) g_map.cy = std::trunc(ny);
    if (gm) {
        gm->h.scroll_x = g_map.cx;
        gm->h.scroll_y = g_map.cy;
    }
    map_update();
}

// A scroll by nothing: it applies the limits again, which matters after a change of mode or
// layout, and then rebuilds.
void map_redraw() { map_scroll(g_map.cx, g_map.cy, 0, 0); }
int map_scroll_to_count = 0;

void map_scroll_to(int x, int y)
{
    ++map_scroll_to_count;
    map_scroll(float(x), float(y), 0, 0);
}
void map_centre_on(const short pos[2])
{
    if (pos) map_scroll(float(pos[0]), float(pos[1]), 0, 0);
}

void map_get_pos(float* x, float* y)
{
    if (x) *x = g_map.cx;
    if (y) *y = g_map.cy;
}

// Converts in place, and a null pointer skips that axis. The left edge of the view is half a width
// from the centre, but the top edge is g_map.above from it. With cx 16000, sx 2, a width of 1000
// and a left margin of 20, world x 15100 is 100 units past the edge at 15000 and lands on pixel
// 70.
void map_world2scr(float* x, float* y)
{
    const map_rect v = map_view_rect();
    if (x) *x = (*x - (g_map.cx - v.w * g_map.sx / 2)) / g_map.sx + v.l;
    if (y) *y = (*y - (g_map.cy - g_map.above)) / g_map.sy + v.t;
}

// The exact inverse of map_world2scr, linear in both axes; map_mouse_world uses
// map3d_screen_to_map instead when the mode is 3D.
void map_scr2world(float* x, float* y)
{
    const map_rect v = map_view_rect();
    if (x) *x = g_map.cx - v.w * g_map.sx / 2 + g_map.sx * (*x - v.l);
    if (y) *y = (*y - v.t) * g_map.sy + (g_map.cy - g_map.above);
}

// Works from the mouse position that mapinput_proc stored at its latest event, not from the
// current one.
void map_mouse_world(float* x, float* y)
{
    float mx = float(g_map.last_mx), my = float(g_map.last_my);
    if (map_is_3d()) {
        map3d_screen_to_map(g_map.last_mx, g_map.last_my, &mx, &my);
    } else {
        map_scr2world(&mx, &my);
    }
    if (x) *x = mx;
    if (y) *y = my;
}

// Takes screen coordinates. Width and height may be negative, as for a line drawn leftwards: x 120
// with w -20 covers 100 to 120. A rectangle that only touches the edge of the view does not count.
bool map_rect_visible(float x, float y, float w, float h)
{
    const map_rect v = map_view_rect();
    const float x0 = std::min(x, x + w), x1 = std::max(x, x + w);
    const float y0 = std::min(y, y + h), y1 = std::max(y, y + h);
    return v.l < x1 && v.r > x0 && v.t < y1 && v.b > y0;
}

// ---- rebuilding

void map_update()
{
    if (!g_map.shown) {
        map_layers_free();
        map3d_free();
        input_delete();
        spr_delete(&g_map.overlay);
        return;
    }
    if (hqmap_panel) hqmap_panel->broadcast(SPR_REFRESH);
    input_create();
    if (is_2d(map_drawn_mode())) {
        map::set_mapspr();
        map_grid_update();
        map_weather_update();
        map_bs_update();
        map_select_update();
        map_tf_update();
        map_sf_update();
        map_af_update();
        map_move_mark_update();
        map_route_update();
    }
    overlay_update();
}

// ---- input over the map

int mapinput_proc(spr* s, int event)
{
    g_map.last_mx = g_spr_input.mouse_x;
    g_map.last_my = g_spr_input.mouse_y;
    switch (event) {
    case SPR_CREATE:
        g_map.key_h = g_map.key_v = 0;
        s->set_flags(s->flags | SPR_F_TICK | SPR_F_MOVE);
        break;
    case SPR_RDOWN:
        g_map.drag_mx = g_spr_input.mouse_x;
        g_map.drag_my = g_spr_input.mouse_y;
        g_map.drag_cx = g_map.cx;
        g_map.drag_cy = g_map.cy;
        g_map.rdrag = 1;
        break;
    case SPR_MOVE:
        // The right button is no longer down, so the drag is over even if its release did not
        // arrive here.
        if (!(g_spr_input.buttons & MK_RBUTTON)) {
            g_map.rdrag = 0;
        } else if (g_map.rdrag) {
            // Each step is measured from the point and centre of the press, not from the previous
            // move. Adding up steps would also add up the fractions that map_scroll cuts off.
            map_scroll(g_map.drag_cx, g_map.drag_cy, g_map.drag_mx - g_spr_input.mouse_x,
                       g_map.drag_my - g_spr_input.mouse_y);
        }
        break;
    case SPR_RUP:
        if (g_map.rdrag)
            map_scroll(g_map.drag_cx, g_map.drag_cy, g_map.drag_mx - g_spr_input.mouse_x,
                       g_map.drag_my - g_spr_input.mouse_y);
        g_map.rdrag = 0;
        break;
    case SPR_ENTER:
        g_map.mouse_inside = 1;
        hqmap_coord_refresh();
        break;
    case SPR_LEAVE:
        g_map.mouse_inside = 0;
        hqmap_coord_refresh();
        break;
    case SPR_KEYDOWN:
        switch (g_spr_input.key) {
        case VK_LEFT: g_map.key_h = -1; break;
        case VK_UP: g_map.key_v = -1; break;
        case VK_RIGHT: g_map.key_h = 1; break;
        case VK_DOWN: g_map.key_v = 1; break;
        default: break;
        }
        break;
    case SPR_KEYUP:
        switch (g_spr_input.key) {
        case VK_LEFT:
        case VK_RIGHT: g_map.key_h = 0; break;
        case VK_UP:
        case VK_DOWN: g_map.key_v = 0; break;
        default: break;
        }
        break;
    case SPR_TICK:
        // A held arrow key moves the view one pixel per tick, cut to whole units: in mode 0, going
        // right from 16000 gives 16006.5, stored as 16006.
        if (g_map.key_h || g_map.key_v) map_scroll(g_map.cx, g_map.cy, g_map.key_h, g_map.key_v);
        break;
    default:
        break;
    }
    // A scroll may have freed this sprite (map hidden meanwhile): nothing more to do then.
    if (g_map.input != s && event != SPR_CREATE && event != SPR_DESTROY) return 0;
    // With map input off, a left press is swallowed and a left release asks the running turn to
    // stop. Other events carry on as usual.
    if (!map_input_enable) {
        if (event == SPR_LDOWN) return 0;
        if (event == SPR_LUP) {
            turn_stop_req = 1;
            return 0;
        }
    }
    if (map_is_3d()) {
        // Key events pass the key and its data where the others pass the mouse position. The test
        // relies on the key events being numbered in one run from SPR_KEYUP to SPR_CHAR.
        if (event >= SPR_KEYUP && event <= SPR_CHAR)
            return map3d_event(event, int(g_spr_input.key), int(g_spr_input.key_data));
        return map3d_event(event, g_spr_input.mouse_x, g_spr_input.mouse_y);
    }
    return map_click_2d(s, event);
}

// Handles what mapinput_proc leaves over in the modes that are not 3D. A release over one unit
// opens its window, a release over several opens a list to choose from, and the choice comes back
// later as SPR_REFRESH.
int map_click_2d(spr* s, int event)
{
    switch (event) {
    case SPR_DESTROY:
        if (bfsel_get_result() >= 0) bfsel_close();
        return 0;
    case SPR_LDOWN:
        // The weather editor's cells and rows lie below this sprite: presses pass through to them,
        // so the release goes there too.
        if (weather_edit_flag)
            spr::dispatch(SPR_LDOWN, s);
        else
            s->release_capture();
        return 0;
    case SPR_LUP: {
        int n = 0;
        map_hit* hits = map_hit_list(g_spr_input.mouse_x, g_spr_input.mouse_y, &n);
        if (n == 1) {
            // The marker sprite of the single hit is found again: its callback opens the window.
            for (spr* m = spr::find_at(g_spr_input.mouse_x, g_spr_input.mouse_y, nullptr); m;
                 m = spr::find_at(g_spr_input.mouse_x, g_spr_input.mouse_y, m)) {
                if (m->get_user1() == hits[0].rec &&
                    (m->get_callback() == base_marker_proc || m->get_callback() == tf_marker_proc ||
                     m->get_callback() == sf_marker_proc)) {
                    // Opening the window redraws the map and updates the markers, so the search
                    // stops here and does not go on from m.
                    m->send_event(SPR_LUP);
                    break;
                }
            }
        } else if (n >= 2) {
            map_hits_sort(hits, n);
            bfsel_open(s, hits, n);
        }
        delete[] hits;
        return 0;
    }
    case SPR_RDOWN:
    case SPR_RUP:
        return 0;
    case SPR_REFRESH: {
        const int r = bfsel_get_result();
        if (r <= 0) return 0;
        if (r == 1) {
            const map_hit* it = bfsel_get_item(bfsel_get_sel());
            // The entry is copied before the list is closed, so that nothing is read from the list
            // afterwards.
            map_hit h = it ? *it : map_hit{0, nullptr};
            bfsel_close();
            if (h.rec) baseinfo_open(h.rec, h.kind, 0);
        } else {
            bfsel_close();
        }
        return 0;
    }
    default:
        return event - 13;
    }
}

// ---- picking

namespace {
// The kind of a marker sprite that counts as a hit, else 0.
int hit_kind(spr* m)
{
    const spr_cb cb = m->get_callback();
    if (cb == base_marker_proc) return MU_BS;
    if (cb == tf_marker_proc) {
        const void* p = m->get_user1();
        const int side = tf_ptr_side(p), no = tf_ptr_index(p);
        return side >= 0 && aytf_is_visible(side, no) ? MU_TF : 0;
    }
    if (cb == sf_marker_proc) {
        const void* p = m->get_user1();
        const int side = sf_ptr_side(p), no = sf_ptr_index(p);
        return side >= 0 && aysf_is_visible(side, no) ? MU_SF : 0;
    }
    return 0;
}
}  // namespace

// Collects the markers under a screen point in the order find_at yields them. The caller owns the
// array and frees it with delete[]; with no hit the result is null and the count 0.
map_hit* map_hit_list(int sx, int sy, int* count)
{
    std::vector<map_hit> out;
    for (spr* m = spr::find_at(sx, sy, nullptr); m; m = spr::find_at(sx, sy, m)) {
        const int k = hit_kind(m);
        if (k) out.push_back(map_hit{k, m->get_user1()});
    }
    if (count) *count = int(out.size());
    if (out.empty()) return nullptr;
    map_hit* a = new map_hit[out.size()];
    std::copy(out.begin(), out.end(), a);
    return a;
}

// Orders by kind. The sort is stable, so units of the same kind stay in the order they were found.
void map_hits_sort(map_hit* hits, int count)
{
    if (hits && count > 1)
        std::stable_sort(hits, hits + count, [](const map_hit& a, const map_hit& b) { return a.kind < b.kind; });
}

// Compares unit records with the map point under the mouse instead of looking for marker sprites.
// Bases come first, then the two fleet tables, side 0 before side 1, so the result is already
// grouped by kind. Ownership of the array is as for map_hit_list.
map_hit* map_pick_3d(int sx, int sy, int* count)
{
    float mx = 0, my = 0;
    map3d_screen_to_map(sx, sy, &mx, &my);
    std::vector<map_hit> out;
    // A square around the point, edges excluded: with mx at 1000, a unit at 1038 is hit and one at
    // 1039 is not.
    auto near = [&](float x, float y) { return std::fabs(x - mx) < 39 && std::fabs(y - my) < 39; };
    if (gm) {
        for (int i = 0; i < BS_N; ++i) {
            base* b = &gm->bs[i];
            if (b->is_valid() && near(b->x, b->y)) out.push_back(map_hit{MU_BS, b});
        }
    }
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < TF_N; ++i) {
            tf* t = &tf_data[side][i];
            // Enemy fleets can be picked only once sighted; otherwise a click would give away
            // their position.
            if (t->use && (!aytf_isenemy(side, i) || is_tf_sighted(side, i)) && near(t->x, t->y))
                out.push_back(map_hit{MU_TF, t});
        }
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < SF_N; ++i) {
            sf* f = &sf_data[side][i];
            if (f->use && (!aysf_isenemy(side, i) || is_sf_sighted(side, i)) && near(f->x, f->y))
                out.push_back(map_hit{MU_SF, f});
        }
    if (count) *count = int(out.size());
    if (out.empty()) return nullptr;
    map_hit* a = new map_hit[out.size()];
    std::copy(out.begin(), out.end(), a);
    return a;
}

map_hit* map_pick(int sx, int sy, int* count)
{
    if (map_is_3d()) return map_pick_3d(sx, sy, count);
    int n = 0;
    map_hit* h = map_hit_list(sx, sy, &n);
    map_hits_sort(h, n);
    if (count) *count = n;
    return h;
}

// ---- selection and unit windows

void map_set_select(void* record, int kind)
{
    g_map.sel_rec = record;
    g_map.sel_kind = record ? kind : 0;
}

// Writes x and y only when it returns true, and both pointers must be valid. The kind decides the
// cast, so it has to match the record.
bool map_unit_pos(void* rec, int kind, float* x, float* y)
{
    if (!rec) return false;
    switch (kind) {
    case MU_BS: *x = static_cast<base*>(rec)->x, *y = static_cast<base*>(rec)->y; return true;
    case MU_TF: *x = static_cast<tf*>(rec)->x, *y = static_cast<tf*>(rec)->y; return true;
    case MU_SF: *x = static_cast<sf*>(rec)->x, *y = static_cast<sf*>(rec)->y; return true;
    default: return false;
    }
}

// A null record or an unknown kind gives an empty string, not null.
const char* map_unit_name(void* rec, int kind)
{
    if (!rec) return "";
    switch (kind) {
    case MU_BS: return static_cast<base*>(rec)->get_name();
    case MU_TF: return static_cast<tf*>(rec)->name;
    case MU_SF: return static_cast<sf*>(rec)->name;
    default: return "";
    }
}

// Mode is the kind of the record as well: 1 for a base, 2 and 3 for fleets, while 0 selects
// without opening a panel. A null record closes the panel and clears the selection. The selection
// is set before the redraw so that the redraw already sees it.
void baseinfo_open(void* record, int mode, int centre)
{
    info_close();
    map_set_select(record, mode);
    if (record) {
        switch (mode) {
        case 0: break;
        case 1: g_map.info = baseinfo_create(80, static_cast<base*>(record)); break;
        case 2:
        case 3: g_map.info = fl_open(80, record, mode); break;
        default: LogPrintf("!baseinfo_open: mode %d!\n", mode); break;
        }
    } else if (mode > 3) {
        LogPrintf("!baseinfo_open: mode %d!\n", mode);
    }
    float x = 0, y = 0;
    // Either branch leads to one map_update; a unit whose position cannot be found is simply not
    // centred.
    if (centre && map_unit_pos(record, mode, &x, &y))
        map_scroll(x, y, 0, 0);
    else
        map_redraw();
}

void baseinfo_close() { info_close(); }

// ---- marker callbacks

int base_marker_proc(spr* s, int event)
{
    if (event == SPR_LDOWN) {
        s->release_capture();
    } else if (event == SPR_LUP && s->is_mouse_over()) {
        baseinfo_open(s->get_user1(), MU_BS, 0);
    }
    return 0;
}

namespace {
// Developer drag of a fleet marker with the middle button.
spr* g_drag_marker = nullptr;
int g_drag_x = 0, g_drag_y = 0;

// Shared by both fleet kinds; kind decides how the record is cast and which visibility test
// applies.
int fleet_marker_proc(spr* s, int event, int kind)
{
    void* rec = s->get_user1();
    auto visible = [&]() {
        if (kind == MU_TF) {
            const int side = tf_ptr_side(rec);
            return side >= 0 && aytf_is_visible(side, tf_ptr_index(rec));
        }
        const int side = sf_ptr_side(rec);
        return side >= 0 && aysf_is_visible(side, sf_ptr_index(rec));
    };
    switch (event) {
    case SPR_CREATE: s->set_flags(s->flags | SPR_F_MOVE); break;
    case SPR_DESTROY:
        // Markers can be freed during a drag, and the pointer must not outlive the sprite.
        if (g_drag_marker == s) g_drag_marker = nullptr;
        break;
    case SPR_LDOWN: s->release_capture(); break;
    case SPR_LUP:
        // Visibility is checked at the click itself. Opening the window redraws the map, so the
        // marker is not touched after this call.
        if (s->is_mouse_over() && visible()) baseinfo_open(rec, kind, 0);
        break;
    case SPR_MDOWN:
        if (g_developer_mode) {
            g_drag_marker = s;
            g_drag_x = g_spr_input.mouse_x;
            g_drag_y = g_spr_input.mouse_y;
        }
        break;
    case SPR_MOVE:
        // Only the marker of the selected unit can be dragged.
        if (g_developer_mode && g_drag_marker == s && rec == g_map.sel_rec) {
            const int dx = g_spr_input.mouse_x - g_drag_x, dy = g_spr_input.mouse_y - g_drag_y;
            g_drag_x = g_spr_input.mouse_x;
            g_drag_y = g_spr_input.mouse_y;
            s->set_pos(s->x + float(dx), s->y + float(dy));
            // The point 8 pixels right of and below the sprite's position stands for the unit. It
            // is converted to world units and cut to 16 bits, which the width of 32000 units fits.
            // In mode 0 a move of 3 pixels shifts the unit by about 19.5 units.
            float wx = s->x + 8, wy = s->y + 8;
            map_scr2world(&wx, &wy);
            if (kind == MU_TF) {
                static_cast<tf*>(rec)->x = int16_t(wx);
                static_cast<tf*>(rec)->y = int16_t(wy);
            } else {
                static_cast<sf*>(rec)->x = int16_t(wx);
                static_cast<sf*>(rec)->y = int16_t(wy);
            }
        }
        break;
    case SPR_MUP:
        if (g_drag_marker == s) {
            g_drag_marker = nullptr;
            // During the drag only this sprite moves; the rest of the map catches up on release.
            map_redraw();
        }
        break;
    default: break;
    }
    return 0;
}
}  // namespace

int tf_marker_proc(spr* s, int event) { return fleet_marker_proc(s, event, MU_TF); }
int sf_marker_proc(spr* s, int event) { return fleet_marker_proc(s, event, MU_SF); }

// ---- life cycle

void map_init()
{
    map_set_route(nullptr, nullptr, 1);
    map_set_move_mark(-1, -1, -1);
    map_set_range_rings(0, 0, 0, 0);
    map_layers_free();
    map_tiles_reset_missing();
    landmap_create();
    hqmap_disp(gm ? gm->h.hq_mode : 1);
    g_map.shown = 1;
    read_mode();
    map_set_disp_mode(g_map.disp_mode);
    // The saved position is read before the first map_scroll, which overwrites it in gm. A saved
    // 0, 0 counts as no position and gives the middle of the world, while 0 with a nonzero y is
    // used as it stands. The limits still apply: in mode 0 with variant 0 and a view 1880 pixels
    // wide, 16000 becomes 15889.
    float x = 16000, y = 6000;
    if (gm && gm->h.scroll_x != 0) {
        x = gm->h.scroll_x;
        y = gm->h.scroll_y;
    } else if (gm && gm->h.scroll_y != 0) {
        x = 0;
        y = gm->h.scroll_y;
    }
    map_scroll(x, y, 0, 0);
    map_scroll(g_map.cx, g_map.cy, 0, 0);
    cross_build();
    g_map.inited = 1;
}

// The flag is cleared first, so the redraw further down takes the freeing branch of map_update and
// builds nothing.
void map_uninit()
{
    g_map.shown = 0;
    read_mode();
    map_layers_free();
    map3d_free();
    input_delete();
    map_redraw();
    cross_delete();
    info_close();
    map_set_select(nullptr, 0);
    hqmap_delete();
    spr_delete(&g_map.overlay);
    landmap_delete();
    g_map.inited = 0;
}

// Leaves mode, centre and selection alone, so map_spr_restore can rebuild from them.
void map_spr_release()
{
    map_tiles_release_shared();
    spr_delete(&g_map_markers.select);
    spr_delete(&g_map.overlay);
    cross_delete();
}

void map_spr_restore()
{
    if (!g_map.inited) return;
    const int m = map_drawn_mode();
    // The view height may have changed, and the reach above and below depends on it. Modes outside
    // 0 to 5 are skipped because they would index past the table.
    if (m >= 0 && m <= 5) apply_consts(m == 5 ? 0 : m);
    cross_build();
    map_redraw();
}
