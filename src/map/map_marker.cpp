/*
 * Turns base, fleet, submarine and air formation records into sprites on the 2D map. Each update
 * function converts world positions to screen points, then creates, moves or deletes the sprites
 * whose pointers g_map_markers holds, so a null pointer means nothing is drawn there and the
 * updates can be repeated. Sighting and developer mode choose a look that the colour helpers turn
 * into normal, grey or transparent. The route, ring and move mark setters only store world values
 * in g_map_route for the 2D map; their sprites change when map_route_update and
 * map_move_mark_update next run.
 */
#include "map/map_marker.h"

#include <cmath>
#include <cstring>

#include "data/accessors.h"
#include "data/unit_arrays.h"
#include "engine/main_wnd.h"
#include "data/run_state.h"
#include "gmdata.h"
#include "map/scout_sel.h"
#include "map/map_tiles.h"
#include "map/map_view.h"
#include "ui/spr.h"
#include "view3d/map3d.h"

map_marker_layer g_map_markers;
map_route_st g_map_route;

namespace {

constexpr uint32_t KEY_MAGENTA = 0xFFFF00FFu;
constexpr const char* MARKER_BMP = "gra/main/Marker.bmp";
constexpr const char* FLAG_BMP = "gra/main/Flag.bmp";
constexpr float PI = 3.14159265358979f;
constexpr float DEG = PI / 180.0f;

struct rgba {
    float r, g, b, a;
};
// Label text and shadow colours by country.
constexpr rgba LABEL_TEXT[9] = {
    {1, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 1, 1}, {0.5f, 0.5f, 1, 1}, {0.5f, 0.5f, 1, 1}, {0.5f, 1, 0.5f, 1},
    {0.5f, 1, 1, 1},    {1, 1, 0.5f, 1},    {0, 1, 0.5f, 1},    {0.5f, 0.5f, 1, 1},
};
constexpr rgba LABEL_SHADOW[9] = {
    {0.5f, 0, 0, 1}, {0, 0, 0.5f, 1}, {0, 0, 0.5f, 1},    {0, 0, 0.5f, 1},    {0, 0.5f, 0, 1},
    {0, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0, 1}, {0, 0.5f, 0.25f, 1}, {0, 0, 0.5f, 1},
};
// Indexed by side, not by country as the base label tables are.
constexpr rgba FLEET_LABEL[2] = {{1, 0.25f, 0, 1}, {0.5f, 0.75f, 1, 1}};

// How a unit is drawn: normally, dimmed (not sighted, developer mode) or transparent.
enum look { LOOK_NORMAL, LOOK_DIM, LOOK_HIDDEN };
look look_of(bool visible)
{
    // Outside developer mode an unsighted unit may keep its sprites, but the colour helpers give
    // them alpha 0.
    if (visible) return LOOK_NORMAL;
    return g_developer_mode ? LOOK_DIM : LOOK_HIDDEN;
}

// White markers: grey when dimmed, transparent when hidden.
void marker_color(spr* s, look l, int alpha = 255)
{
    // The alpha argument counts for the first two looks only; a hidden marker stays at 0 whatever
    // the caller asks.
    switch (l) {
    case LOOK_NORMAL: s->set_color(255, 255, 255, alpha); break;
    case LOOK_DIM: s->set_color(100, 100, 100, alpha); break;
    case LOOK_HIDDEN: s->set_color(255, 255, 255, 0); break;
    }
}

void label_color(spr* s, const rgba& c, look l)
{
    // Dimming halves the colour and keeps the alpha, so a dimmed label is darker and not more
    // transparent.
    switch (l) {
    case LOOK_NORMAL: s->set_colorf(c.r, c.g, c.b, c.a); break;
    case LOOK_DIM: s->set_colorf(c.r / 2, c.g / 2, c.b / 2, c.a); break;
    case LOOK_HIDDEN: s->set_colorf(c.r, c.g, c.b, 0); break;
    }
}

void screen_pt(float wx, float wy, float* x, float* y)
{
    *x = wx, *y = wy;
    // The conversion works in place, so the outputs must hold the world position first.
    map_world2scr(x, y);
}

// An image sprite at a cell of a bitmap, created or moved.
void cell_sprite(spr*& s, int pri, const char* bmp, cell16 cell, float x, float y, float w, float h)
{
    if (!s) {
        s = spr::spr_img(pri, bmp, KEY_MAGENTA, x, y, w, h);
    } else {
        // The image is set before the rectangle because a changed image clears the sprite's size,
        // which set_rect then puts back.
        s->set_image(bmp, KEY_MAGENTA);
        if (s->priority != pri) s->set_priority(pri);
        s->set_rect(x, y, w, h);
    }
    // Set on each call, since the cell can change with the owner, the port state or the map mode
    // while the sprite lives on.
    const spr_pos16 p{int16_t(cell.x), int16_t(cell.y)};
    s->set_srcpos(&p);
}

void bind(spr* s, spr_cb cb, void* rec)
{
    // The updates run repeatedly, so the callback is set again only when the function or the
    // record differs.
    if (s->get_callback() != cb || s->get_user1() != rec) s->set_callback(cb, rec, nullptr);
}

void unbind(spr* s)
{
    if (s->get_callback()) s->set_callback(nullptr, nullptr, nullptr);
}

// Text sizes are measured once per label with font 4.
void measure(const char* text, int* w, int* h)
{
    // A width of -1 means not measured yet. map_bs_labels_free puts base labels back to -1 so that
    // their names are measured afresh.
    if (*w >= 0) return;
    RECT r{0, 0, 0, 0};
    spr::calcrect(&r, 4, 0, text);
    *w = int(r.right - r.left);
    *h = int(r.bottom - r.top);
    // A text without height still gets a 16 pixel box.
    if (*h <= 0) *h = 16;
}

// Every unit's sectors are freed every frame, and most have none: the test stays here.
void sectors_free(sector_sprs& sec)
{
    for (auto& slot : sec.s)
        for (spr*& s : slot)
            if (s) spr_delete(&s);
}

// The 12 search sectors around a unit's screen point: slot i covers bearings 30i to 30(i + 1).
void sectors_draw(sector_sprs& sec, const srch_slot* slots, float ux, float uy, look l)
{
    // Sectors are never moved in place: the old lines and arcs go first and the slots in use are
    // built anew.
    sectors_free(sec);
    for (int i = 0; i < SRCH_SLOT_N; ++i) {
        if (slots[i].state == -1) continue;
        // Dividing world units by g_map.sx gives pixels: a radius of 3000 at 100 units per pixel
        // is 30.
        const float r = float(slots[i].radius) / g_map.sx;
        // Tests the square around the whole circle, so a sector can be built although its own
        // slice lies outside the view.
        if (!map_rect_visible(ux - r, uy - r, 2 * r, 2 * r)) continue;
        const float b0 = 30.0f * float(i) * DEG, b1 = 30.0f * float(i + 1) * DEG;
        spr** t = sec.s[i];
        // Bearing 0 points up the screen, where y falls, hence the minus before the cosine. Slot 3
        // starts at bearing 90, which gives (r, 0), a line to the right.
        t[0] = spr::spr_shape(8, LINE, 0, ux, uy, r * std::sin(b0), -r * std::cos(b0), 0, 0);
        t[1] = spr::spr_shape(8, LINE, 0, ux, uy, r * std::sin(b1), -r * std::cos(b1), 0, 0);
        // Arc angles run clockwise from east on the screen: bearing b is angle b - 90 degrees.
        float start = b0 - PI / 2;
        // Slots 0 to 2 start before east and would be negative: slot 0 gives -90 degrees, which
        // becomes 270, while slot 3 gives 0 and stays.
        if (start < 0) start += 2 * PI;
        t[2] = spr::spr_shape(8, ARC, 0, ux, uy, r, 0, start, PI / 6);
        t[2]->set_arc(r, start, PI / 6);
        for (int k = 0; k < 3; ++k) {
            switch (l) {
            case LOOK_NORMAL: t[k]->set_colorf(1, 0, 0, 1); break;
            case LOOK_DIM: t[k]->set_colorf(0.5f, 0, 0, 1); break;
            case LOOK_HIDDEN: t[k]->set_colorf(1, 0, 0, 0); break;
            }
        }
    }
}

void bs_free(bs_sprs& b)
{
    spr_delete(&b.flag);
    spr_delete(&b.frame);
    spr_delete(&b.label);
    spr_delete(&b.shadow);
    for (auto& r : b.road)
        for (spr*& s : r) spr_delete(&s);
    sectors_free(b.sector);
}

void fleet_free(fleet_sprs& f)
{
    spr_delete(&f.marker);
    spr_delete(&f.label);
    sectors_free(f.sector);
}

// Without a game state the sectors count as shown; otherwise either switch is enough.
bool sectors_shown() { return !gm || gm->h.srch_disp || srchwin_sector_on; }

void road_color(spr* s, int v)
{
    switch (v) {
    case 0: s->set_color(255, 0, 0, 255); break;
    case 1: s->set_color(255, 255, 0, 255); break;
    case 2: s->set_color(0, 255, 0, 255); break;
    case 3: s->set_color(0, 255, 255, 255); break;
    default: s->set_color(255, 0, 255, 255); break;
    }
}

void line_sprite(spr*& s, int pri, float x0, float y0, float x1, float y1)
{
    // Width and height are the signed distance to the end point: a line from (100, 50) to (80, 90)
    // gets -20 and 40.
    if (!s)
        s = spr::spr_shape(pri, LINE, 0, x0, y0, x1 - x0, y1 - y0, 0, 0);
    else
        s->set_rect(x0, y0, x1 - x0, y1 - y0);
}

void bs_draw(int i)
{
    base* b = &gm->bs[i];
    bs_sprs& sp = g_map_markers.bs[i];
    // A base is never hidden: the condition can fail only in developer mode, where look_of answers
    // LOOK_DIM. An unsighted enemy base is drawn normally otherwise.
    const look l = look_of(!(g_developer_mode && b->isenemy(-1) && !is_bs_sighted(i)));
    float bx, by;
    screen_pt(b->x, b->y, &bx, &by);

    if (sectors_shown())
        sectors_draw(sp.sector, b->srch, bx, by, l);
    else
        sectors_free(sp.sector);

    const int mode = map_drawn_mode();
    // These sizes must match the cells flag_cell picks: 6 x 6 in mode 1, 16 x 12 in the others.
    const float fw = mode == 1 ? 6 : 16, fh = mode == 1 ? 6 : 12;
    const float fx = bx - fw / 2, fy = by - fh / 2;
    const bool on_screen = map_rect_visible(fx, fy, fw, fh);

    // Roads: this base's value on one line, the other base's value back on a line beside it.
    for (int k = 0; k < BS_NEIGH_N; ++k) {
        const int o = b->neigh[k];
        // The index test comes before the name test so that a neighbour number past the table is
        // not looked up. A base without a name counts as absent.
        const bool draw = g_debug_outline && on_screen && o < BS_N && gm->bs[o].name[0];
        if (!draw) {
            // A road that is no longer wanted loses both lines here, so switching the outline off
            // clears them at the next update.
            if (sp.road[k][0]) spr_delete(&sp.road[k][0]);
            if (sp.road[k][1]) spr_delete(&sp.road[k][1]);
            continue;
        }
        const base* ob = &gm->bs[o];
        float ox, oy;
        screen_pt(ob->x, ob->y, &ox, &oy);
        const float dx = ox - bx, dy = oy - by, len = std::sqrt(dx * dx + dy * dy);
        // A vector 8 pixels long at right angles to the road, which sets the second line beside
        // the first. For dx 30 and dy 40 the length is 50 and the shift is (-6.4, 4.8). Two bases
        // on the same point have length 0 and get no shift, which avoids a division by zero.
        const float nx = len > 0 ? -dy / len * 8 : 0, ny = len > 0 ? dx / len * 8 : 0;
        line_sprite(sp.road[k][0], 40, bx, by, ox, oy);
        road_color(sp.road[k][0], b->get_road(o));
        line_sprite(sp.road[k][1], 40, bx + nx, by + ny, ox + nx, oy + ny);
        // Asks the other base for its value towards base i, which may differ from the value on the
        // first line.
        road_color(sp.road[k][1], ob->get_road(i));
    }

    if (!on_screen) {
        spr_delete(&sp.flag);
        spr_delete(&sp.frame);
    } else {
        cell_sprite(sp.flag, 7, FLAG_BMP, flag_cell(b->get_country(), mode), fx, fy, fw, fh);
        // With the land map overlay on, the flag's alpha falls to 64 and the picture behind it
        // shows through.
        marker_color(sp.flag, l == LOOK_HIDDEN ? LOOK_DIM : l, map_landmap_overlay ? 64 : 255);
        bind(sp.flag, base_marker_proc, b);
        if (!sp.frame)
            sp.frame = spr::spr_shape(7, BOX, 0, fx - 1, fy - 1, fw + 2, fh + 2, 0, 0);
        else
            sp.frame->set_rect(fx - 1, fy - 1, fw + 2, fh + 2);
        // The frame exists whenever the flag does. A base of another kind gets a frame with alpha
        // 0, so a change of kind needs only a new colour.
        if (b->kind == BK_KEY)
            sp.frame->set_color(255, 0, 255, 255);
        else if (b->kind == BK_APPEAR)
            sp.frame->set_color(255, 255, 0, 255);
        else
            sp.frame->set_color(255, 255, 255, 0);
    }

    // Name label.
    if ((mode != 0 && mode != 4) || !gm || gm->h.name_mode == 0) {
        // Label and shadow go together on every path that draws no name. The flag, the roads and
        // the sectors are already done by then.
        spr_delete(&sp.label);
        spr_delete(&sp.shadow);
        return;
    }
    const char* name = b->get_name();
    measure(name, &sp.label_w, &sp.label_h);
    float lx = bx - 8 + float(b->ofs_x), ly = by + 6 + float(b->ofs_y);
    // A negative offset anchors the right edge of the name instead of the left. With bx 200, ofs_x
    // -10 and a width of 60, lx is 138 and the text ends at 198, however long the name is.
    if (b->ofs_x < 0) lx = bx - 8 + float(b->ofs_x) + 16 - float(sp.label_w);
    float lw = float(sp.label_w);
    const map_rect v = map_view_rect();
    // A name reaching above the view is dropped whole, while one crossing the left edge is cut
    // below.
    if (ly < v.t || !map_rect_visible(lx, ly, lw, float(sp.label_h))) {
        spr_delete(&sp.label);
        spr_delete(&sp.shadow);
        return;
    }
    int fmt = 0;  // left, top
    if (lx < v.l) {  // cut at the view's left edge: the text keeps its place, its left part is clipped
        // With the edge at 0, a 60 pixel name starting at -12 becomes 48 wide at 0; right
        // alignment keeps its last 48 pixels in place.
        lw -= v.l - lx;
        lx = v.l;
        fmt = 2;  // right-aligned
    }
    // The colour tables hold nine entries, so a larger country number falls back to entry 0.
    const int country = b->get_country() < 9 ? b->get_country() : 0;
    // Shared by shadow and label, which must agree on text, size and alignment; only priority,
    // position and colour differ.
    auto text = [&](spr*& s, int pri, float x, float y, const rgba& c) {
        if (!s)
            s = spr::spr_text(pri, name, 4, x, y, lw, float(sp.label_h), fmt);
        else {
            s->set_text(name, 4, fmt);
            s->set_rect(x, y, lw, float(sp.label_h));
        }
        label_color(s, c, l == LOOK_HIDDEN ? LOOK_DIM : l);
    };
    // One pixel right and down, with the lower priority, so the coloured text lies over it.
    text(sp.shadow, 4, lx + 1, ly + 1, LABEL_SHADOW[country]);
    text(sp.label, 5, lx, ly, LABEL_TEXT[country]);
}

// A fleet's name label above and right of its marker.
void fleet_label(fleet_sprs& f, const char* name, int side, float x, float y, look l)
{
    // The label is tested against the view by its own rectangle, so it can remain while the marker
    // is off screen, and the reverse.
    measure(name, &f.label_w, &f.label_h);
    const float lx = x + 8, ly = y - 24;
    const map_rect v = map_view_rect();
    if (ly < v.t || !map_rect_visible(lx, ly, float(f.label_w), float(f.label_h))) {
        spr_delete(&f.label);
        return;
    }
    if (!f.label) {
        f.label = spr::spr_text(11, name, 4, lx, ly, float(f.label_w), float(f.label_h), 0);
    } else {
        f.label->set_text(name, 4, 0);
        f.label->set_rect(lx, ly, float(f.label_w), float(f.label_h));
    }
    label_color(f.label, FLEET_LABEL[side], l);
}

void spr_set_pos16(spr*& s, int pri, cell16 c, float x, float y) { cell_sprite(s, pri, MARKER_BMP, c, x, y, 16, 16); }

}  // namespace

// ---- cells

cell16 tf_marker_cell(int side, int tf_no, bool at_base)
{
    // Side 0 uses the lower row of the bitmap, side 1 the upper. In port all task forces share the
    // cell at x 64, so tf_no matters only at sea.
    const int y = side == 0 ? 16 : 0;
    if (at_base) return {64, y};
    return {tf_no >= TF_TRANS_0 ? 48 : 0, y};
}

// In port this is the same cell tf_marker_cell gives; at sea the one at x 32.
cell16 sf_marker_cell(int side, bool at_base) { return {at_base ? 64 : 32, side == 0 ? 16 : 0}; }
cell16 af_marker_cell(int side) { return {16, side == 0 ? 16 : 0}; }

cell16 flag_cell(int country, int mode)
{
    int k;
    switch (country) {
    case 0: k = 0; break;
    case 4: k = 2; break;
    case 5: k = 3; break;
    case 6: k = 4; break;
    // Country 7 has a cell of its own only in the larger flags; in mode 1 it shares cell 1 with
    // the default group.
    case 7: k = mode == 1 ? 1 : 5; break;
    default: k = 1; break;  // 1, 2, 3, 8: the United States
    }
    // The small flags lie in a row below the 12 pixel high ones: country 6 is at (24, 12) in mode
    // 1 and at (64, 0) in the others.
    if (mode == 1) return {6 * k, 12};
    return {16 * k, 0};
}

// ---- layers

void map_bs_update()
{
    if (!gm) return;
    for (int i = 0; i < BS_N; ++i) {
        // A base that stops being valid loses its sprites at the next update.
        if (!gm->bs[i].is_valid())
            bs_free(g_map_markers.bs[i]);
        else
            bs_draw(i);
    }
}

void map_bs_labels_free()
{
    for (bs_sprs& b : g_map_markers.bs) {
        spr_delete(&b.label);
        spr_delete(&b.shadow);
        // Makes the next bs_draw measure the name again.
        b.label_w = -1;
    }
}

void map_tf_update()
{
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < TF_N; ++i) {
            tf* t = &tf_data[side][i];
            fleet_sprs& f = g_map_markers.tf[side][i];
            // Slots are reused by index, so an unused one must drop the sprites of its former
            // fleet.
            if (!t->use) {
                fleet_free(f);
                continue;
            }
            // Unlike a base, an unsighted enemy fleet is transparent outside developer mode.
            const look l = look_of(!(aytf_isenemy(side, i) && !is_tf_sighted(side, i)));
            const bool at_base = t->port != -1;
            float x, y;
            screen_pt(t->x, t->y, &x, &y);
            if (at_base) {
                // In port neither sectors nor a name are shown, and those left from the time at
                // sea are removed.
                sectors_free(f.sector);
                spr_delete(&f.label);
            } else {
                if (sectors_shown())
                    sectors_draw(f.sector, t->srch, x, y, l);
                else
                    sectors_free(f.sector);
                fleet_label(f, t->name, side, x, y, l);
            }
            // In port the 16 pixel marker is raised to cover y - 14 to y + 2 instead of being
            // centred on the point.
            const float my = at_base ? y - 14 : y - 8;
            if (!map_rect_visible(x - 8, my, 16, 16)) {
                // Only the marker goes. The name and the sectors were settled above by their own
                // visibility tests.
                spr_delete(&f.marker);
                continue;
            }
            // Priority 6 in port is below the base flag's 7; at sea the marker has 9.
            spr_set_pos16(f.marker, at_base ? 6 : 9, tf_marker_cell(side, i, at_base), x - 8, my);
            marker_color(f.marker, l);
            if (at_base)
                unbind(f.marker);
            else
                bind(f.marker, tf_marker_proc, t);
        }
    }
}

void map_sf_update()
{
    // Follows the same steps as map_tf_update, but draws no search sectors for submarines.
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < SF_N; ++i) {
            sf* t = &sf_data[side][i];
            fleet_sprs& f = g_map_markers.sf[side][i];
            if (!t->use) {
                fleet_free(f);
                continue;
            }
            const look l = look_of(!(aysf_isenemy(side, i) && !is_sf_sighted(side, i)));
            const bool at_base = t->port != -1;
            float x, y;
            screen_pt(t->x, t->y, &x, &y);
            if (at_base)
                spr_delete(&f.label);
            else
                fleet_label(f, t->name, side, x, y, l);
            const float my = at_base ? y - 14 : y - 8;
            if (!map_rect_visible(x - 8, my, 16, 16)) {
                spr_delete(&f.marker);
                continue;
            }
            spr_set_pos16(f.marker, at_base ? 6 : 9, sf_marker_cell(side, at_base), x - 8, my);
            marker_color(f.marker, l);
            if (at_base)
                unbind(f.marker);
            else
                bind(f.marker, sf_marker_proc, t);
        }
    }
}

int af_marker_proc(spr* s, int event)
{
    // Pressing the button on a formation only gives up the mouse capture; nothing is selected
    // here.
    if (event == SPR_LDOWN) s->release_capture();
    return 0;
}

void map_af_update()
{
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < AF_N; ++i) {
            af* a = &af_data[side][i];
            spr*& m = g_map_markers.af[side][i];
            float x, y;
            screen_pt(a->x, a->y, &x, &y);
            // One sprite is the whole display of a formation, so an unused slot and one out of
            // view are treated alike.
            if (!a->use || !map_rect_visible(x - 8, y - 8, 16, 16)) {
                spr_delete(&m);
                continue;
            }
            const look l = look_of(!(ayaf_isenemy(side, i, -1, "map_af_update") && !is_af_sighted(side, i)));
            spr_set_pos16(m, 9, af_marker_cell(side), x - 8, y - 8);
            marker_color(m, l);
            bind(m, af_marker_proc, a);
        }
    }
}

// ---- selection marker

float select_marker_width(int n)
{
    // One turn takes 60 counts: n 0 gives 16, n 15 gives 0 and n 30 gives -16, the negative half
    // being the reversed side.
    float a = 16.0f * std::cos(2 * PI * float(n) / 60.0f);
    // Narrow widths snap to -6, 0 or 6: n 13 gives 3.3 and becomes 6, n 14 gives 1.7 and becomes
    // 0.
    if (a > -6 && a < 6) a = a < -3 ? -6.0f : a > 3 ? 6.0f : 0.0f;
    return a;
}

int select_marker_proc(spr* s, int event)
{
    if (event == SPR_CREATE) {
        s->state = 0;
        // Without this flag the state would not advance and the marker would not turn.
        s->set_flags(s->flags | SPR_F_TICK);
    } else if (event == SPR_TICK) {
        const float a = select_marker_width(s->state);
        // The offset of -a / 2 keeps the marker centred while its width changes, and -16 stands it
        // on top of the point.
        s->set_rect_ofs(s->x, s->y, -a / 2, -16, a, 16);
        s->state = (s->state + 1) % 60;
    }
    return 0;
}

void map_select_update()
{
    float wx, wy;
    // A selection without a position, such as none at all, removes the marker.
    if (!map_unit_pos(g_map.sel_rec, g_map.sel_kind, &wx, &wy)) {
        spr_delete(&g_map_markers.select);
        return;
    }
    float x, y;
    screen_pt(wx, wy, &x, &y);
    spr*& s = g_map_markers.select;
    if (!s) {
        s = spr::spr_img(20, MARKER_BMP, KEY_MAGENTA, x, y, 16, 16);
        s->set_rect_ofs(x, y, -8, -16, 16, 16);
        s->set_callback(select_marker_proc, nullptr, nullptr);
    } else {
        // Moves only the anchor. The offset and width last set by select_marker_proc are kept, so
        // panning does not disturb the turn.
        s->set_rect_ofs(x, y, s->ofs_x, s->ofs_y, s->w, s->h);
    }
    const spr_pos16 p{80, 0};
    // The source rectangle keeps the cell's 16 x 16 whatever width the rotation gives.
    s->src = RECT{p.x, p.y, p.x + 16, p.y + 16};
}

// ---- moving flag

void map_set_move_mark(int x, int y, int nation)
{
    g_map_route.move_x = x;
    g_map_route.move_y = y;
    g_map_route.move_nation = nation;
    // The 3D map gets the same mark at once; the 2D flag follows in map_move_mark_update.
    map3d_set_raid_mark(x, y, nation);
}

void map_move_mark_update()
{
    const map_route_st& r = g_map_route;
    // A negative value in any of the three means there is no mark.
    if (r.move_x < 0 || r.move_y < 0 || r.move_nation < 0) {
        spr_delete(&g_map_markers.move_flag);
        return;
    }
    const int mode = map_drawn_mode();
    const float fw = mode == 1 ? 6 : 16, fh = mode == 1 ? 6 : 12;
    float x, y;
    screen_pt(float(r.move_x), float(r.move_y), &x, &y);
    // The nation stored is an army number, which army2country turns into the country that
    // flag_cell expects.
    cell_sprite(g_map_markers.move_flag, 7, FLAG_BMP, flag_cell(army2country(r.move_nation), mode), x - fw / 2,
                y - fh / 2, fw, fh);
}

// ---- route and rings

void map_set_route(const short* pts, const int16_t* flags, int ring_mode)
{
    map_route_st& r = g_map_route;
    // Everything is cleared first, so a shorter route leaves no old waypoints and its end is
    // marked by -1.
    for (int i = 0; i < ROUTE_WP_N; ++i) {
        r.x[i] = r.y[i] = -1;
        r.flag[i] = 0;
    }
    r.ring_mode = ring_mode;
    if (!pts) {
        // Only a null route clears the rings; a new route keeps those set by map_set_range_rings.
        for (int& k : r.ring) k = 0;
        return;
    }
    for (int i = 0; i < ROUTE_WP_N; ++i) {
        // Nothing past the first negative value is read. A full list of 17 waypoints needs no end
        // mark.
        if (pts[2 * i] < 0 || pts[2 * i + 1] < 0) break;
        r.x[i] = pts[2 * i];
        r.y[i] = pts[2 * i + 1];
        r.flag[i] = flags ? flags[i] : 0;
    }
}

void map_set_range_rings(int r0, int r1, int r2, int r3)
{
    g_map_route.ring[0] = r0;
    g_map_route.ring[1] = r1;
    g_map_route.ring[2] = r2;
    g_map_route.ring[3] = r3;
}

void map_route_update()
{
    const map_route_st& r = g_map_route;
    int n = 0;
    while (n < ROUTE_WP_N && r.x[n] >= 0 && r.y[n] >= 0) ++n;
    for (int i = 0; i < ROUTE_LINE_N; ++i) {
        spr*& s = g_map_markers.route[i];
        if (i + 1 >= n) {
            spr_delete(&s);
            continue;
        }
        float x0, y0, x1, y1;
        screen_pt(r.x[i], r.y[i], &x0, &y0);
        screen_pt(r.x[i + 1], r.y[i + 1], &x1, &y1);
        line_sprite(s, 2, x0, y0, x1, y1);
        if (r.flag[i] & 1)
            s->set_color(255, 0, 0, 255);
        else
            s->set_color(255, 255, 255, 255);
    }
    // With no waypoints this can be -1, but the n == 0 test in the loop keeps it from being used
    // as an index.
    const int at = r.ring_mode == 1 ? n - 1 : 0;
    for (int k = 0; k < RANGE_RING_N; ++k) {
        spr*& s = g_map_markers.ring[k];
        if (n == 0 || r.ring[k] == 0) {
            spr_delete(&s);
            continue;
        }
        float cx, cy;
        screen_pt(r.x[at], r.y[at], &cx, &cy);
        // The sign only chooses the colour, so it is taken off for the radius.
        const float rad = float(std::abs(r.ring[k])) / g_map.sx;
        if (!s) s = spr::spr_shape(2, ARC, 0, cx, cy, rad, 0, 0, -1);
        s->set_pos(cx, cy);
        s->set_arc(rad, 0, -1);
        if (r.ring[k] > 0)
            s->set_color(255, 255, 0, 255);
        else
            s->set_color(255, 0, 0, 255);
    }
}

void map_layers_free()
{
    // The stored route, rings and label sizes stay, so the next updates can build the sprites
    // again.
    map_tiles_free();
    map_grid_free();
    map_weather_free();
    for (bs_sprs& b : g_map_markers.bs) bs_free(b);
    for (auto& side : g_map_markers.tf)
        for (fleet_sprs& f : side) fleet_free(f);
    for (auto& side : g_map_markers.sf)
        for (fleet_sprs& f : side) fleet_free(f);
    for (auto& side : g_map_markers.af)
        for (spr*& s : side) spr_delete(&s);
    spr_delete(&g_map_markers.select);
    spr_delete(&g_map_markers.move_flag);
    for (spr*& s : g_map_markers.route) spr_delete(&s);
    for (spr*& s : g_map_markers.ring) spr_delete(&s);
}
