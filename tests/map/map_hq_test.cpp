// The headquarters map panel: mode buttons, shades by variant, the view outline, the coordinate
// line, the layer and label buttons, and its stored mode.
#include <cmath>

#include "tests/map/map_fixture.h"
#include "tests/support/log_capture.h"
#include "ui/panel.h"

namespace {

using MapHq = MapTest;

// The panel's sprite made from the row whose callback is cb and user value is user.
spr* control(int user, bool (*pick)(const ctrl_rec&))
{
    // The walk stops at the first row whose order is zero, so the panel must exist and its table
    // must end with such a row.
    for (ctrl_rec* r = hqmap_panel->table; r->order; ++r)
        if (r->user == user && pick(*r)) return r->sprite;
    return nullptr;
}

spr* coord_line()
{
    // The user value 0 is shared by rows of other kinds, such as the boxes, so the kind has to
    // settle which row is meant.
    return control(0, [](const ctrl_rec& r) { return r.kind == STR; });
}

void click(spr* s)
{
    // Two pixels in from the corner puts the pointer inside the sprite. The events go straight to
    // the sprite, so no hit test runs here.
    g_spr_input.mouse_x = int(s->x) + 2;
    g_spr_input.mouse_y = int(s->y) + 2;
    s->send_event(SPR_ENTER);
    s->send_event(SPR_LDOWN);
    s->send_event(SPR_LUP);
}

spr* view_button(int k)
{
    // The kind must be IMG because user values repeat across kinds: the shade boxes use 0 and 1 as
    // well.
    for (ctrl_rec* r = hqmap_panel->table; r->order; ++r)
        if (r->kind == IMG && r->user == k) return r->sprite;
    return nullptr;
}

TEST_F(MapHq, ModeButtonsFollowTheTable)
{
    // Rows: modes 0-4; columns 2D, 3D, near, far; -1 leaves the mode.
    const int want[5][4] = {{-1, 2, -1, 1}, {-1, 3, 0, -1}, {0, -1, -1, 3}, {1, -1, 2, -1}, {-1, 2, -1, 0}};
    for (int m = 0; m < 5; ++m)
        for (int b = 0; b < 4; ++b) EXPECT_EQ(hqmap_next_mode(m, b), want[m][b]) << m << " " << b;
    // Developer mode is switched on only after the first table is checked, because it changes one
    // entry: near from mode 0 gives 4 instead of -1.
    g_developer_mode = 1;
    EXPECT_EQ(hqmap_next_mode(0, 2), 4) << "near from mode 0 in developer mode";
    // Mode 4 lights the same buttons as mode 0, 2D and near, which is why their two rows are
    // equal.
    const bool lit[5][4] = {{1, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 1, 0}, {0, 1, 0, 1}, {1, 0, 1, 0}};
    for (int m = 0; m < 5; ++m)
        for (int b = 0; b < 4; ++b) EXPECT_EQ(hqmap_button_lit(m, b), lit[m][b]) << m << " " << b;
}

TEST_F(MapHq, AViewButtonChangesTheModeAndShowsItLit)
{
    map_init();
    ASSERT_NE(hqmap_panel, nullptr);
    EXPECT_EQ(hqmap_panel->x, 4);
    EXPECT_EQ(hqmap_panel->w, 400);
    spr* far = view_button(3);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->src.left, 0) << "unlit in mode 0";
    click(far);
    EXPECT_EQ(g_map.disp_mode, 1);
    EXPECT_EQ(gm->h.map_disp_mode, 1);
    // The button is looked up again through the table, so the check holds even if the mode change
    // made a new sprite.
    EXPECT_EQ(view_button(3)->src.left, 80) << "lit";
    EXPECT_EQ(view_button(3)->src.top, 72);
    // Near in mode 0 outside developer mode changes nothing.
    click(view_button(2));
    // The first click leaves mode 1 for mode 0, as want[1][2] says. The second click is the one
    // that starts in mode 0 and finds -1.
    EXPECT_EQ(g_map.disp_mode, 0);
    click(view_button(2));
    EXPECT_EQ(g_map.disp_mode, 0);
}

TEST_F(MapHq, ShadesByVariant)
{
    struct Row {
        int variant;
        bool west, east;
    };
    for (const Row& r : {Row{0, false, true}, Row{1, false, true}, Row{2, true, false}, Row{3, false, false}}) {
        // The variant is set before map_init, which builds the panel from it. The map_uninit at
        // the end of the pass lets the next variant start afresh.
        gm->h.scn_mode = uint8_t(r.variant);
        map_init();
        // Fill 1 picks the shade. The view outline is also a BOX with user value 0, but its fill
        // is 0.
        spr* west = control(0, [](const ctrl_rec& c) { return c.kind == BOX && c.fill == 1; });
        spr* east = control(1, [](const ctrl_rec& c) { return c.kind == BOX && c.fill == 1; });
        ASSERT_TRUE(west && east);
        // A shade counts as shown only with both a width and a non-zero alpha, so a hidden one may
        // lack either.
        EXPECT_EQ(west->w > 0 && west->colors[0].a > 0, r.west) << r.variant;
        EXPECT_EQ(east->w > 0 && east->colors[0].a > 0, r.east) << r.variant;
        map_uninit();
    }
}

TEST_F(MapHq, ViewOutlineAtOneEightieth)
{
    map_init();
    map_scroll(12000, 5000, 0, 0);
    spr* box = control(0, [](const ctrl_rec& c) { return c.kind == BOX && c.fill == 0; });
    ASSERT_NE(box, nullptr);
    // Half of the 800-pixel view in world units, as g_map.sx is world units per pixel.
    const float h = 400 * g_map.sx;
    // The 4 is the panel's own left edge, and 12000 / 80 puts the centre at 154. Each edge is
    // rounded by itself, so the right edge is checked as x + w; a rounded width could differ by a
    // pixel.
    EXPECT_EQ(box->x, 4 + std::round((12000 - h) / 80));
    EXPECT_EQ(box->x + box->w, 4 + std::round((12000 + h) / 80));
    EXPECT_EQ(box->y, 4 + std::round((5000 - g_map.above) / 80));
    EXPECT_EQ(box->y + box->h, 4 + std::round((5000 + g_map.below) / 80));
}

TEST_F(MapHq, DraggingTheOverviewCentresTheMap)
{
    map_init();
    spr* bg = hqmap_panel->bg;
    // Taking off the panel's offset of 4 leaves panel pixel (150, 70), which at 80 units a pixel
    // is world (12000, 5600).
    g_spr_input.mouse_x = 4 + 150, g_spr_input.mouse_y = 4 + 70;
    bg->send_event(SPR_LDOWN);
    EXPECT_EQ(g_map.cx, 150 * 80);
    EXPECT_EQ(g_map.cy, 70 * 80);
    g_spr_input.mouse_x = 4 + 160;
    g_spr_input.buttons = MK_LBUTTON;
    bg->send_event(SPR_MOVE);
    EXPECT_EQ(g_map.cx, 160 * 80);
    bg->send_event(SPR_LUP);
    // The button state still holds MK_LBUTTON here, so it is the SPR_LUP before it that must end
    // the drag.
    g_spr_input.mouse_x = 4 + 170;
    bg->send_event(SPR_MOVE);
    EXPECT_EQ(g_map.cx, 160 * 80) << "the drag ended";
}

TEST_F(MapHq, CoordinateLineNamesTheUnitOrThePoint)
{
    base* b = add_base(9, 15000, 6000);
    map_init();
    spr* line = coord_line();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->format, 6);
    EXPECT_STREQ(line->get_text(), "") << "the mouse is not over the map yet";
    // Over the map: the world point, rounded.
    mouse(WM_MOUSEMOVE, 600, 500);
    // map_scr2world converts in place, so wx and wy start as the mouse pixel and end as the world
    // point.
    float wx = 600, wy = 500;
    map_scr2world(&wx, &wy);
    char want[32];
    std::snprintf(want, sizeof want, "X:%5d Y:%5d", int(std::lround(wx)), int(std::lround(wy)));
    EXPECT_STREQ(line->get_text(), want);
    // Over a base: its name.
    float x, y;
    scr(b->x, b->y, &x, &y);
    mouse(WM_MOUSEMOVE, int(x), int(y));
    EXPECT_STREQ(line->get_text(), "B9");
    // Outside the map (over the panel, whose bitmap has its size once drawn): empty.
    hqmap_panel->bg->set_rect(4, 4, 400, 180);
    mouse(WM_MOUSEMOVE, 100, 100);
    EXPECT_STREQ(line->get_text(), "");
}

TEST_F(MapHq, LayerAndLabelButtons)
{
    // The layer button starts lit through srch_disp alone. The first click turns weather on and
    // clears search, and the second clears both.
    gm->h.option[9] = 1;
    gm->h.option[10] = 0;
    gm->h.weat_disp = 0;
    gm->h.srch_disp = 1;
    add_base(9, 15000, 6000);
    map_init();
    spr* layer = control(4, [](const ctrl_rec& c) { return c.kind == IMG; });
    spr* label = control(5, [](const ctrl_rec& c) { return c.kind == IMG; });
    ASSERT_TRUE(layer && label);
    EXPECT_EQ(layer->src.left, 160) << "lit while a layer flag is set";
    click(layer);
    EXPECT_EQ(gm->h.weat_disp, 1);
    EXPECT_EQ(gm->h.srch_disp, 0) << "the search option is off";
    click(control(4, [](const ctrl_rec& c) { return c.kind == IMG; }));
    EXPECT_EQ(gm->h.weat_disp, 0);
    EXPECT_NE(control(4, [](const ctrl_rec& c) { return c.kind == IMG; })->src.left, 160) << "unlit";

    // From here the label clicks run through modes 1, 2, 0 and back to 1: first name, second name,
    // no label, first name.
    EXPECT_EQ(gm->h.name_mode, 1);
    click(label);
    EXPECT_EQ(gm->h.name_mode, 2);
    EXPECT_STREQ(g_map_markers.bs[9].label->get_text(), "R9");
    click(control(5, [](const ctrl_rec& c) { return c.kind == IMG; }));
    EXPECT_EQ(gm->h.name_mode, 0);
    EXPECT_EQ(g_map_markers.bs[9].label, nullptr);
    click(control(5, [](const ctrl_rec& c) { return c.kind == IMG; }));
    EXPECT_EQ(gm->h.name_mode, 1);
}

TEST_F(MapHq, StoredModeAndABadOne)
{
    map_init();
    // The returned value is the mode before the call: 1 here, then 0 for the call with -1, which
    // leaves the panel hidden.
    EXPECT_EQ(hqmap_disp(0), 1);
    EXPECT_EQ(hqmap_panel, nullptr);
    EXPECT_EQ(gm->h.hq_mode, 0);
    EXPECT_EQ(hqmap_disp(-1), 0);
    EXPECT_EQ(hqmap_panel, nullptr);
    hqmap_disp(1);
    EXPECT_NE(hqmap_panel, nullptr);
    LogCapture log;
    // The panel is open at this point, so the bad mode has to take it down as well as log the
    // message.
    hqmap_disp(3);
    EXPECT_TRUE(log.has("hqmap_disp: mode 3!"));
    EXPECT_EQ(hqmap_panel, nullptr);
    map_uninit();
    gm->h.hq_mode = 0;
    map_init();
    EXPECT_EQ(hqmap_panel, nullptr) << "a loaded game keeps its panel hidden";
}

}  // namespace
