/*
 * Groups a background, an optional border and a table of control rows into one movable window, and
 * supplies the button behaviour its controls share. create_ctrls makes a sprite for each used row
 * and records it there; broadcasting, moving and destroying then walk the same table up to its end
 * row. The table belongs to the caller and must outlive the controls. Button callbacks turn raw
 * mouse events into a state kept in the sprite, choose a bitmap cell or alpha from it, and report
 * a click as 1. Closing detaches pointers before destroying sprites, because callbacks may run
 * meanwhile.
 */
#include "ui/panel.h"

#include <cstdio>

#include "engine/main_wnd.h"
#include "data/run_state.h"
#include "ui/msgpump.h"

// Indexed by the state bits of btn_toggle: 1 hover, 2 pressed, 4 checked. Checked and hovered is
// 5, cell {16, 16}; pressed looks the same with or without hover.
const spr_pos16 g_checkbox_cells[8] = {{0, 0}, {16, 0}, {32, 0}, {32, 0}, {0, 16}, {16, 16}, {32, 16}, {32, 16}};

panel::panel(int pri, int px, int py, int pw, int ph)
    : priority(pri), x(float(px)), y(float(py)), w(float(pw)), h(float(ph))
{
}

panel::~panel() { close(); }

void panel::set_frame(int r, int g, int b, int a, spr_cb cb, void* user1, void* user2)
{
    spr_delete(&bg);
    colour[0] = uint8_t(r), colour[1] = uint8_t(g), colour[2] = uint8_t(b), colour[3] = uint8_t(a);
    bg = spr::spr_shape(priority, BOX, 1, x, y, w, h, -1, -1);
    bg->set_color(r, g, b, a);
    bg->set_callback(cb, user1, user2);
}

void panel::set_bg(const char* path, uint32_t colour_key, int alpha, spr_cb cb, void* user1, void* user2)
{
    spr_delete(&bg);
    colour[0] = colour[1] = colour[2] = 255;
    colour[3] = uint8_t(alpha);
    bg = spr::spr_img(priority, path, colour_key, x, y, 0, 0);
    bg->set_color(255, 255, 255, alpha);
    bg->set_callback(cb, user1, user2);
}

void panel::set_bg_callback(spr_cb cb, void* user1, void* user2)
{
    if (bg) bg->set_callback(cb, user1, user2);
}

// Twice the inner area in each direction, ending at its lower right corner. For an inner area of
// 640 by 480 at 0,0 it runs from −640,−480 to 640,480, so it covers the whole area around the
// panel.
void panel::set_border(spr_cb cb, void* user1, void* user2)
{
    spr_delete(&border);
    const ScreenLayout& l = screen_layout();
    border = spr::spr_img(priority, nullptr, 0, float(l.inner_left - l.inner_width), float(l.inner_top - l.inner_height),
                          float(2 * l.inner_width), float(2 * l.inner_height));
    char label[40];
    std::snprintf(label, sizeof label, "[Border %p]", static_cast<void*>(this));
    border->set_text(label);
    border->set_callback(cb, user1, user2);
}

void panel::notify_border(int event)
{
    if (border) border->send_event(event);
}

void panel::create_ctrls(ctrl_rec* rows, void* user1, void* user2)
{
    // The table is used in place and each row holds one sprite, so two open panels need separate
    // copies.
    table = rows;
    if (!rows) return;
    for (ctrl_rec* r = rows; r->order != 0; ++r) {
        // Kind 0 skips a row, while order 0 ends the table.
        if (r->kind == 0) continue;
        spr* s = new spr(priority + r->order, r->kind, r->fill, x + r->x, y + r->y, r->w, r->h, r->text, r->colour_key,
                         r->font, r->format, -1, -1);
        r->sprite = s;
        s->set_color(r->r, r->g, r->b, r->a);
        // get_ctrl_rec works only for controls created with a null user1; otherwise user1 is the
        // caller's own pointer and not the row.
        s->set_callback(r->callback, user1 ? user1 : r, user2);
    }
}

void panel::destroy_ctrls()
{
    ctrl_rec* rows = table;
    // Cleared before any sprite goes, so that a broadcast still running higher up the call stack
    // finds no table and stops.
    table = nullptr;
    if (!rows) return;
    for (ctrl_rec* r = rows; r->order != 0; ++r) spr_delete(&r->sprite);
}

void panel::broadcast(int event, spr_cb only)
{
    // A callback may close the panel: the table pointer is read again at every row.
    for (int i = 0; table && table[i].order != 0; ++i)
        if (spr* s = table[i].sprite) s->send_event(event, only);
}

// Rows keep their offsets from the panel's corner, so positions are computed afresh and no error
// builds up over many moves. The border stays where it is.
void panel::move_by(float dx, float dy)
{
    x += dx;
    y += dy;
    if (bg) bg->set_pos(x, y);
    for (int i = 0; table && table[i].order != 0; ++i)
        if (spr* s = table[i].sprite) s->set_pos(x + table[i].x, y + table[i].y);
}

int panel::drag(spr* s, int event)
{
    switch (event) {
    case SPR_CREATE: s->set_flags(s->flags | SPR_F_MOVE); return 0;
    case SPR_LDOWN:
        dragging = 1;
        drag_x = g_spr_input.mouse_x;
        drag_y = g_spr_input.mouse_y;
        return 0;
    case SPR_LUP: dragging = 0; return 0;
    case SPR_MOVE: {
        if (!dragging) return 0;
        int dx = g_spr_input.mouse_x - drag_x, dy = g_spr_input.mouse_y - drag_y;
        if (!g_developer_mode) {
            const ScreenLayout& l = screen_layout();
            const float left = float(l.inner_left), top = float(l.inner_top);
            const float right = float(l.inner_left + l.inner_width), bottom = float(l.inner_top + l.inner_height);
            // Shortens the step so that the panel stops at the edge: with x = 10, left = 0 and dx
            // = −25, dx becomes −10. In developer mode the panel may leave the screen area.
            if (dx < 0 && x + float(dx) < left) dx = int(left - x);
            if (dx > 0 && x + w + float(dx) > right) dx = int(right - (x + w));
            if (dy < 0 && y + float(dy) < top) dy = int(top - y);
            if (dy > 0 && y + h + float(dy) > bottom) dy = int(bottom - (y + h));
        }
        move_by(float(dx), float(dy));
        // The next step is measured from this pointer position, not from where the button went
        // down.
        drag_x = g_spr_input.mouse_x;
        drag_y = g_spr_input.mouse_y;
        // Lets controls reposition sprites of their own that are not in the table, such as the
        // keypad's gauge knob.
        broadcast(SPR_REFRESH);
        return 0;
    }
    default: return event - 13;
    }
}

void panel::close()
{
    destroy_ctrls();
    spr_delete(&bg);
    spr_delete(&border);
}

panel* panel_centred(int priority, int w, int h, const char* bg, uint32_t key)
{
    const ScreenLayout& l = screen_layout();
    panel* p = new panel(priority, l.inner_left + (l.inner_width - w) / 2, l.inner_top + (l.inner_height - h) / 2, w, h);
    p->set_bg(bg, key, 255, nullptr, nullptr, nullptr);
    // set_bg creates the sprite with size 0 by 0; here it gets the panel's own rectangle.
    p->bg->set_rect(p->x, p->y, p->w, p->h);
    p->set_border(nullptr, nullptr, nullptr);
    return p;
}

void panel_delete(panel** holder)
{
    if (!holder || !*holder) return;
    // The caller's pointer is cleared before closing starts, so callbacks that test it during the
    // teardown do not use a dying panel.
    panel* p = *holder;
    *holder = nullptr;
    p->close();
    delete p;
}

ctrl_rec* get_ctrl_rec(spr* s) { return s ? static_cast<ctrl_rec*>(s->get_user1()) : nullptr; }

int cb_panel_drag(spr* s, int event)
{
    auto* p = static_cast<panel*>(s->get_user1());
    return p ? p->drag(s, event) : event - 13;
}

// Polls *done between messages, so a control's callback ends the loop by making it nonzero. The
// panel is destroyed in either case; 1 means that the application is quitting.
int panel_run_modal(panel** holder, const int* done)
{
    int quit = 0;
    while (!*done) {
        if (pump_msg_once()) {
            quit = 1;
            break;
        }
    }
    panel_delete(holder);
    return quit;
}

// ---- generic control callbacks

int cb_debug_frame(spr* s, int event)
{
    if (event == SPR_CREATE || event == SPR_REFRESH) s->set_alpha(g_debug_outline ? 255 : 0);
    return event - 13;
}

int cb_debug_only(spr* s, int event)
{
    if (event == SPR_CREATE || event == SPR_REFRESH) s->set_alpha(g_developer_mode ? 255 : 0);
    return event - 13;
}

int cb_hover_show(spr* s, int event)
{
    if (event == SPR_ENTER) s->set_alpha(255);
    else if (event == SPR_LEAVE) s->set_alpha(0);
    return event - 13;
}

namespace {
// Depends on the numeric order of the event constants, from SPR_LDOWN to SPR_LEAVE. Other events
// leave the sprite's look untouched.
bool shows_look(int event)
{
    return event == SPR_CREATE || (event >= SPR_LDOWN && event <= SPR_LEAVE) || event == SPR_REFRESH;
}

// The push-button states: 0 normal, 1 hover, 2 pressed. 1 on a click.
int push_state(spr* s, int event)
{
    switch (event) {
    case SPR_CREATE:
    case SPR_LEAVE: s->state = 0; break;
    case SPR_LDOWN:
        s->state = 2;
        // Hover keeps being tracked while the button is held; the release goes to what lies
        // under the pointer.
        s->release_capture();
        break;
    case SPR_LUP:
        // A click needs the press and the release on the same button. If the pointer leaves in
        // between, the state falls to 0, and coming back makes it 1, so the release does not
        // count.
        if (s->state == 2) {
            s->state = 1;
            return 1;
        }
        s->state = s->is_mouse_over() ? 1 : 0;
        break;
    case SPR_ENTER: s->state = 1; break;
    default: break;
    }
    return 0;
}
}  // namespace

// The cells array needs an entry for every state the caller can reach: three for btn_push, eight
// for btn_toggle. A negative coordinate hides the sprite.
int btn_set_cell(spr* s, int event, const spr_pos16* cells, int state)
{
    if (!shows_look(event) || !cells) return 0;
    const spr_pos16& c = cells[state];
    if (c.x < 0 || c.y < 0) {
        s->set_alpha(0);
    } else {
        s->set_srcpos(&c);
        s->set_alpha(255);
    }
    return 0;
}

int btn_push(spr* s, int event, const spr_pos16* cells)
{
    const int click = push_state(s, event);
    // The look is updated before the click is reported, as the caller may close the window in
    // response.
    btn_set_cell(s, event, cells, s->state);
    return click;
}

int btn_push_alpha(spr* s, int event, const int32_t* alphas)
{
    const int click = push_state(s, event);
    if (shows_look(event) && alphas) {
        const int a = alphas[s->state];
        s->set_alpha(a < 0 ? 0 : a);
    }
    return click;
}

// The state is a set of bits here: entering gives 1, pressing 3, releasing 1 again with a click.
// Bit 4 is carried along but not changed, so the caller decides whether a click alters the checked
// state.
int btn_toggle(spr* s, int event, const spr_pos16* cells)
{
    int click = 0;
    switch (event) {
    case SPR_LDOWN:
        s->state |= 2;
        s->release_capture();
        break;
    case SPR_LUP:
        if (s->state & 2) {
            s->state &= ~2;
            click = 1;
        } else if (s->is_mouse_over()) {
            s->state |= 1;
        } else {
            s->state &= ~1;
        }
        break;
    case SPR_ENTER: s->state |= 1; break;
    case SPR_LEAVE: s->state &= ~3; break;
    default: break;
    }
    btn_set_cell(s, event, cells, s->state & 7);
    return click;
}

int btn_checkbox(spr* s, int event, int checked)
{
    if (event == SPR_CREATE) {
        // The rectangle from the row is saved and set again, so that the control keeps its layout
        // size whatever set_image does to it.
        const float sx = s->x, sy = s->y, sw = s->w, sh = s->h;
        s->set_image("gra/btn/checkbox.bmp", 0);
        s->set_rect(sx, sy, sw, sh);
        s->set_srcpos(&g_checkbox_cells[0]);
    }
    // The checked bit is taken over only at these two events; after changing its value on a click,
    // the caller must send a refresh for the new mark to show.
    if (event == SPR_CREATE || event == SPR_REFRESH) s->state = checked ? (s->state | 4) : (s->state & ~4);
    return btn_toggle(s, event, g_checkbox_cells);
}
