// Panels from control tables, the generic button callbacks, dragging and the modal pattern.
#include <cstring>

#include "platform/win.h"
#include "platform/win_seams.h"
#include "ui/panel.h"
#include "ui_fixture.h"

namespace {
using Panel = SprTest;
using V = std::vector<int>;

// Sum of what btn_push returned through push_cb. It is global, so a test that counts clicks sets
// it to 0 first.
int g_clicks = 0;
// Faces taken from row 1 of a bitmap of 40 by 20 cells: the tests below see the normal face at
// left 0, the hover face at 40 and the pressed face at 80, all with top 20.
const btn_faces kFaces = btn_face_cells(40, 20, 1);
// Records the event before btn_push handles it, and adds btn_push's result, which is 1 for a
// completed click and 0 otherwise. The callback itself returns 0 either way, so a click shows in
// g_clicks and not in the return value.
int push_cb(spr* s, int event)
{
    record_cb(s, event);
    g_clicks += btn_push(s, event, kFaces.cell);
    return 0;
}

// Builds a control row from the fields the tests vary and fixes the rest. x and y are relative to
// the panel, and a is the alpha from 0 to 255. A row with order 0 ends the table, so every table
// handed to create_ctrls needs one.
ctrl_rec make_row(int order, int kind, float x, float y, float w, float h, uint8_t a, spr_cb cb, int user = 0)
{
    return ctrl_rec{order, kind, 1, x, y, w, h, 255, 255, 255, a, 0, nullptr, 4, -1, nullptr, cb, user};
}

TEST_F(Panel, TableBuildsSpritesWithPrioritiesPositionsAndOwners)
{
    // The panel sits at (100, 50) with priority 200. The BOX row therefore lands at 100 + 10, 50 +
    // 20 = (110, 70) with priority 200 + 2 = 202, and the STR row gets 205.
    ctrl_rec rows[] = {
        make_row(1, 0, 0, 0, 50, 20, 255, record_cb),  // only a rectangle: no sprite, no callback
        make_row(2, BOX, 10, 20, 50, 20, 0, record_cb),
        make_row(5, STR, 30, 40, 60, 16, 255, record_cb, 7),
        make_row(0, 0, 0, 0, 0, 0, 0, nullptr),
    };
    // The text has to be in the row before create_ctrls runs, because the sprite is given it
    // there.
    rows[2].text = "label";
    int owner = 0;
    panel* p = new panel(200, 100, 50, 300, 200);
    p->set_frame(10, 20, 30, 255, nullptr, nullptr, nullptr);
    p->create_ctrls(rows, nullptr, &owner);
    // Set last on purpose of the checks below: although the background and controls already exist,
    // the border must still end up beneath them.
    p->set_border(nullptr, nullptr, nullptr);
    EXPECT_EQ(rows[0].sprite, nullptr);
    ASSERT_NE(rows[1].sprite, nullptr);
    ASSERT_NE(rows[2].sprite, nullptr);
    spr* b = rows[1].sprite;
    spr* t = rows[2].sprite;
    EXPECT_EQ(b->priority, 202);
    EXPECT_EQ(t->priority, 205);
    EXPECT_FLOAT_EQ(b->x, 110.0f);
    EXPECT_FLOAT_EQ(b->y, 70.0f);
    EXPECT_FLOAT_EQ(b->colors[0].a, 0.0f);  // alpha 0: hidden but there
    EXPECT_STREQ(t->get_text(), "label");
    EXPECT_EQ(t->format, 5);
    // The way back from a sprite to its row; the row array must therefore outlive the panel's
    // sprites.
    EXPECT_EQ(get_ctrl_rec(t), &rows[2]);
    EXPECT_EQ(t->get_user2(), &owner);
    // Create events came row by row, at once.
    EXPECT_EQ(g_events.seen, (std::vector<std::pair<spr*, int>>{{b, SPR_CREATE}, {t, SPR_CREATE}}));
    // The border lies under the background at the same priority, and covers the screen.
    EXPECT_EQ(p->border->priority, 200);
    EXPECT_EQ(p->border->next, p->bg);
    EXPECT_EQ(std::strncmp(p->border->get_text(), "[Border ", 8), 0);
    EXPECT_EQ(spr::find_at(5, 5, nullptr), p->border);
    EXPECT_EQ(spr::find_at(105, 55, nullptr), p->bg);
    EXPECT_EQ(spr::find_at(115, 75, nullptr), b);
    // A lower sprite outside the window is shielded by the border.
    spr* under = box(100, 0, 0, 50, 50);
    // (5, 5) is inside the new box as well, but its priority 100 is below the border's 200.
    EXPECT_EQ(spr::find_at(5, 5, nullptr), p->border);
    // Broadcast in table order, filtered by callback.
    g_events.clear();
    p->broadcast(SPR_REFRESH);
    // No row uses push_cb, so this second broadcast reaches nobody and the list holds the events
    // of the first one only.
    p->broadcast(SPR_REFRESH, push_cb);
    EXPECT_EQ(g_events.seen, (std::vector<std::pair<spr*, int>>{{b, SPR_REFRESH}, {t, SPR_REFRESH}}));
    g_events.clear();
    // Takes the address of the pointer so that it can null it. It also nulls the sprite pointers
    // in the rows, which would otherwise dangle in the caller's array.
    panel_delete(&p);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(rows[1].sprite, nullptr);
    EXPECT_EQ(rows[2].sprite, nullptr);
    EXPECT_EQ(g_events.seen, (std::vector<std::pair<spr*, int>>{{b, SPR_DESTROY}, {t, SPR_DESTROY}}));
    // Only the box made outside the panel is left, so the border and the background went with the
    // panel too.
    EXPECT_EQ(order(), (std::vector<spr*>{under}));
    panel_delete(&p);  // null holder: nothing
}

TEST_F(Panel, EmptyTableCreatesNothing)
{
    // The first row already has order 0 and ends the table. The second row is a valid one and
    // would get a sprite if the scan ran past the end.
    ctrl_rec rows[] = {make_row(0, BOX, 0, 0, 10, 10, 255, record_cb), make_row(1, BOX, 0, 0, 10, 10, 255, record_cb)};
    panel p(10, 0, 0, 100, 100);
    p.create_ctrls(rows, nullptr, nullptr);
    p.broadcast(SPR_REFRESH);
    // The panel has neither frame nor border here, so the sprite list stays completely empty.
    EXPECT_EQ(spr::head(), nullptr);
    EXPECT_TRUE(g_events.seen.empty());
}

TEST_F(Panel, PushButtonClicksOnlyOnPressAndReleaseInside)
{
    ctrl_rec rows[] = {make_row(1, IMG, 0, 0, 40, 20, 255, push_cb), make_row(0, 0, 0, 0, 0, 0, 0, nullptr)};
    panel p(100, 100, 100, 200, 100);
    p.create_ctrls(rows, nullptr, nullptr);
    spr* b = rows[0].sprite;
    EXPECT_EQ(b->src.left, 0);  // normal face of row 1
    EXPECT_EQ(b->src.top, 20);
    g_clicks = 0;
    // Hover, press, release inside: one click, and the faces follow.
    mouse(WM_MOUSEMOVE, 110, 110);
    EXPECT_EQ(b->src.left, 40);
    mouse(WM_LBUTTONDOWN, 110, 110, MK_LBUTTON);
    EXPECT_EQ(b->src.left, 80);
    // Without the capture, moving off the button produces a leave event, and the next part depends
    // on that to cancel the press.
    EXPECT_EQ(spr::pressed(0), nullptr);  // the button gave up the capture
    mouse(WM_LBUTTONUP, 110, 110);
    EXPECT_EQ(g_clicks, 1);
    // State 1 is hover: the mouse is still over the button after the release.
    EXPECT_EQ(b->state, 1);
    // Pressed, dragged off and released elsewhere: no click.
    mouse(WM_LBUTTONDOWN, 110, 110, MK_LBUTTON);
    mouse(WM_MOUSEMOVE, 300, 300, MK_LBUTTON);
    EXPECT_EQ(b->state, 0);
    mouse(WM_LBUTTONUP, 300, 300);
    EXPECT_EQ(g_clicks, 1);
    // Pressed, off and back, released on it: still no click.
    mouse(WM_MOUSEMOVE, 110, 110);
    mouse(WM_LBUTTONDOWN, 110, 110, MK_LBUTTON);
    mouse(WM_MOUSEMOVE, 300, 300, MK_LBUTTON);
    mouse(WM_MOUSEMOVE, 110, 110, MK_LBUTTON);
    mouse(WM_LBUTTONUP, 110, 110);
    // Leaving dropped the pressed state and coming back only restored hover, so the release finds
    // no press to complete.
    EXPECT_EQ(g_clicks, 1);
    EXPECT_EQ(b->state, 1);
}

TEST_F(Panel, CellWithNegativeCoordinateHides)
{
    // The three cells stand for normal, hover and pressed. Normal has the negative coordinate, so
    // the sprite starts hidden and the hover cell at left 10 brings it back with full alpha.
    spr* s = spr::spr_img(1, "x.bmp", 0, 0, 0, 10, 10);
    const spr_pos16 cells[3] = {{-1, 0}, {10, 0}, {20, 0}};
    btn_push(s, SPR_CREATE, cells);
    EXPECT_FLOAT_EQ(s->colors[0].a, 0.0f);
    btn_push(s, SPR_ENTER, cells);
    EXPECT_FLOAT_EQ(s->colors[0].a, 1.0f);
    EXPECT_EQ(s->src.left, 10);
    // Ticks and moves change nothing.
    s->set_alpha(77);
    btn_set_cell(s, SPR_TICK, cells, 0);
    btn_set_cell(s, SPR_MOVE, cells, 0);
    EXPECT_NEAR(s->colors[0].a, 77 / 255.0f, 1e-6);
}

TEST_F(Panel, ToggleAndCheckbox)
{
    // Created without an image; the create event of btn_checkbox supplies the path.
    spr* s = spr::spr_img(1, nullptr, 0, 0, 0, 16, 16);
    btn_checkbox(s, SPR_CREATE, 1);
    EXPECT_STREQ(s->image_path, "gra/btn/checkbox.bmp");
    EXPECT_FLOAT_EQ(s->w, 16.0f);  // the rectangle is kept
    // A checked box adds 4 to the button state, and picks the lower row of the bitmap. So 4 is
    // checked and at rest, 5 checked and hovered, 7 checked and pressed.
    EXPECT_EQ(s->state, 4);
    EXPECT_EQ(s->src.left, 0);
    EXPECT_EQ(s->src.top, 16);
    // The events are passed in by hand instead of through the dispatcher, so the mouse position is
    // set by hand too, inside the 16 by 16 sprite.
    g_spr_input.mouse_x = g_spr_input.mouse_y = 5;
    EXPECT_EQ(btn_checkbox(s, SPR_ENTER, 1), 0);
    EXPECT_EQ(s->src.left, 16);
    EXPECT_EQ(btn_checkbox(s, SPR_LDOWN, 1), 0);
    EXPECT_EQ(s->state, 7);
    EXPECT_EQ(s->src.left, 32);
    // The click is reported but the box stays checked: 7 goes back to 5, not to 1.
    EXPECT_EQ(btn_checkbox(s, SPR_LUP, 1), 1);
    EXPECT_EQ(s->state, 5);
    // The caller flips its flag and refreshes.
    btn_checkbox(s, SPR_REFRESH, 0);
    // The refresh with 0 removes the 4 and keeps the hover: 5 becomes 1.
    EXPECT_EQ(s->state, 1);
    EXPECT_EQ(s->src.top, 0);
    btn_checkbox(s, SPR_LEAVE, 0);
    EXPECT_EQ(s->state, 0);
}

TEST_F(Panel, PushAlpha)
{
    spr* s = box(1, 0, 0, 10, 10);
    // Alphas for normal, hover and pressed; the negative one comes out as 0.
    const int32_t alphas[3] = {-1, 128, 255};
    btn_push_alpha(s, SPR_CREATE, alphas);
    EXPECT_FLOAT_EQ(s->colors[0].a, 0.0f);
    btn_push_alpha(s, SPR_ENTER, alphas);
    EXPECT_NEAR(s->colors[0].a, 128 / 255.0f, 1e-6);
    btn_push_alpha(s, SPR_LDOWN, alphas);
    EXPECT_FLOAT_EQ(s->colors[0].a, 1.0f);
    EXPECT_EQ(btn_push_alpha(s, SPR_LUP, alphas), 1);
}

TEST_F(Panel, DebugFramesAndHover)
{
    spr* f = box(1, 0, 0, 10, 10);
    spr* d = box(1, 0, 0, 10, 10);
    spr* h = box(1, 0, 0, 10, 10);
    // With the outline on and developer mode off, the two callbacks part: the frame shows while
    // the other sprite is hidden.
    g_debug_outline = 1;
    g_developer_mode = 0;
    cb_debug_frame(f, SPR_CREATE);
    cb_debug_only(d, SPR_CREATE);
    EXPECT_FLOAT_EQ(f->colors[0].a, 1.0f);
    EXPECT_FLOAT_EQ(d->colors[0].a, 0.0f);
    g_debug_outline = 0;
    cb_debug_frame(f, SPR_ENTER);  // ignored
    EXPECT_FLOAT_EQ(f->colors[0].a, 1.0f);
    cb_debug_frame(f, SPR_REFRESH);
    // Changing g_debug_outline has no effect by itself; the frame takes it up at the refresh.
    EXPECT_FLOAT_EQ(f->colors[0].a, 0.0f);
    cb_hover_show(h, SPR_LEAVE);
    EXPECT_FLOAT_EQ(h->colors[0].a, 0.0f);
    cb_hover_show(h, SPR_ENTER);
    EXPECT_FLOAT_EQ(h->colors[0].a, 1.0f);
}

int g_refreshes = 0;
int count_refresh(spr*, int event)
{
    // The comparison adds 1 for a refresh and 0 for another event.
    g_refreshes += event == SPR_REFRESH;
    return 0;
}

TEST_F(Panel, DragMovesEverythingButTheBorderAndStopsAtTheEdge)
{
    ctrl_rec rows[] = {make_row(1, BOX, 10, 10, 20, 20, 255, count_refresh), make_row(0, 0, 0, 0, 0, 0, 0, nullptr)};
    panel* p = new panel(50, 100, 100, 200, 100);
    // The background is the handle: its callback moves the panel, which it gets as its user
    // pointer.
    p->set_bg("gra/bg.bmp", 0, 255, cb_panel_drag, p, nullptr);
    p->bg->set_rect(100, 100, 200, 100);  // stands for the bitmap's own size
    p->create_ctrls(rows, nullptr, nullptr);
    p->set_border(nullptr, nullptr, nullptr);
    const float border_x = p->border->x;
    EXPECT_TRUE(p->bg->flags & SPR_F_MOVE);
    g_refreshes = 0;
    mouse(WM_LBUTTONDOWN, 150, 150, MK_LBUTTON);
    mouse(WM_MOUSEMOVE, 170, 140, MK_LBUTTON);
    // The mouse went from (150, 150) to (170, 140), so everything shifts by (+20, -10): the panel
    // from (100, 100) to (120, 90), and the box from (110, 110) to (130, 100).
    EXPECT_FLOAT_EQ(p->x, 120.0f);
    EXPECT_FLOAT_EQ(p->y, 90.0f);
    EXPECT_FLOAT_EQ(p->bg->x, 120.0f);
    EXPECT_FLOAT_EQ(rows[0].sprite->x, 130.0f);
    EXPECT_FLOAT_EQ(rows[0].sprite->y, 100.0f);
    EXPECT_FLOAT_EQ(p->border->x, border_x);
    // The press sent no refresh to the controls; the one move sent one.
    EXPECT_EQ(g_refreshes, 1);
    // Far past the top-left corner: stops at the screen's edge.
    mouse(WM_MOUSEMOVE, -500, -500, MK_LBUTTON);
    EXPECT_FLOAT_EQ(p->x, 0.0f);
    EXPECT_FLOAT_EQ(p->y, 0.0f);
    // Past the bottom-right corner.
    const ScreenLayout& l = screen_layout();
    mouse(WM_MOUSEMOVE, 5000, 5000, MK_LBUTTON);
    // The limit holds for the panel's far edges, so its position stops at the screen size less its
    // own size.
    EXPECT_FLOAT_EQ(p->x + p->w, float(l.inner_width));
    EXPECT_FLOAT_EQ(p->y + p->h, float(l.inner_height));
    mouse(WM_LBUTTONUP, 5000, 5000);
    EXPECT_EQ(p->dragging, 0);
    mouse(WM_MOUSEMOVE, 100, 100);  // not dragging: nothing
    EXPECT_FLOAT_EQ(p->x + p->w, float(l.inner_width));
    // With developer mode the edge does not hold.
    g_developer_mode = 1;
    // The panel rests against the right edge here, so moving 100 further right is possible only
    // without the limit.
    const float x0 = p->x;
    mouse(WM_LBUTTONDOWN, x0 + 10, 700, MK_LBUTTON);
    mouse(WM_MOUSEMOVE, x0 + 110, 700, MK_LBUTTON);
    EXPECT_FLOAT_EQ(p->x, x0 + 100);
    mouse(WM_LBUTTONUP, x0 + 110, 700);
    panel_delete(&p);
}

// The flag panel_run_modal watches through a pointer; a real screen would set it from a callback.
int g_done = 0;

TEST_F(Panel, ModalScreenRunsUntilDoneOrQuit)
{
    // A message left in the queue could otherwise reach the modal loop.
    win_reset_queue();
    ctrl_rec rows[] = {make_row(1, BOX, 0, 0, 40, 20, 255, record_cb), make_row(0, 0, 0, 0, 0, 0, 0, nullptr)};
    // Done before the first pump: the panel goes at once.
    panel* p = new panel(200, 0, 0, 100, 100);
    p->create_ctrls(rows, nullptr, nullptr);
    g_done = 1;
    EXPECT_EQ(panel_run_modal(&p, &g_done), 0);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(rows[0].sprite, nullptr);
    // Quitting ends the loop and leaves the quit message for the enclosing loops.
    p = new panel(200, 0, 0, 100, 100);
    p->create_ctrls(rows, nullptr, nullptr);
    g_done = 0;
    PostQuitMessage(0);
    // 1 tells the caller that the program is quitting, 0 that the screen was done. The panel is
    // deleted in both cases.
    EXPECT_EQ(panel_run_modal(&p, &g_done), 1);
    EXPECT_EQ(p, nullptr);
    MSG m;
    EXPECT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_QUIT);
    // The peek left WM_QUIT in the queue, where it would end the next test's loop.
    win_reset_queue();
}
}  // namespace
