/*
 * Runs a keypad on which one number is edited by mouse or keyboard within a minimum and maximum.
 * The constructor builds a table of control rows and hands it to a panel; each control's sprite
 * carries its row as user1 and the numpad as user2, which is how the callbacks find their data.
 * Edits change current and then broadcast a refresh, which redraws the number, the Max label and
 * the knob. OK and Cancel only store a result; whoever opened the keypad watches it and closes the
 * window. The button records, the knob and the drag flag are shared by the whole file.
 */
#include "ui/numpad.h"

#include <cstdio>

#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "data/run_state.h"
#include "ui/msgpump.h"

namespace {

constexpr const char* kButtons = "gra/dlg/Suu_but.bmp";
constexpr uint32_t kMagenta = 0xFFFF00FF;
constexpr int kKnobW = 13, kKnobH = 26;

// The gauge's drag flag and knob: one keypad at a time.
bool g_dragging = false;
spr* g_knob = nullptr;

// Relies on the constructor passing the numpad as user2 to create_ctrls.
numpad* pad_of(spr* s) { return static_cast<numpad*>(s->get_user2()); }

// The constructor takes min and max as given; with max below min the Min and Max controls leave
// current alone.
bool has_range(const numpad* p) { return p->max >= p->min; }

// Buttons: user value and their hover and pressed cells; the normal face is the background's.
struct button_rec {
    float x, y, w, h;
    int user;
    spr_pos16 hover, pressed;
};

int step_cb(spr* s, int event);
int digit_cb(spr* s, int event);
int min_cb(spr* s, int event);
int max_cb(spr* s, int event);
int max_label_cb(spr* s, int event);
int cancel_cb(spr* s, int event);
int ok_cb(spr* s, int event);
int area_cb(spr* s, int event);
int gauge_cb(spr* s, int event);
int display_cb(spr* s, int event);

// The pointer's place on the gauge as a value.
void value_from_pointer(spr* g, numpad* p)
{
    int px = g_spr_input.mouse_x - int(g->x) - 6;
    if (px < 0) px = 0;
    if (px > int(g->w) - 1) px = int(g->w) - 1;
    const double span = double(int64_t(p->max) - p->min + 1);
    int64_t v = int64_t((double(px) * span * 2 + 1) / ((double(g->w) - kKnobW) * 2) + p->min);
    if (v >= p->max) v = p->max;
    p->try_set(v);
}

void place_knob(spr* g, numpad* p)
{
    float x = g->x;
    // A range of a single value would divide by zero, so the knob then stays at the left end. The
    // product is formed in 64 bits: for 0..99, value 49 gives 137 * 49 / 99 = 67 pixels.
    if (p->max != p->min)
        x += float((int64_t(g->w) - kKnobW) * (int64_t(p->current) - p->min) / (int64_t(p->max) - p->min));
    if (!g_knob) {
        g_knob = spr::spr_img(g->priority - 1, kButtons, kMagenta, x, g->y, kKnobW, kKnobH);
        g_knob->set_srcrect(160, 96, kKnobW, kKnobH);
    } else {
        g_knob->set_pos(x, g->y);
    }
}

// The normal cell is negative, which makes btn_set_cell hide the sprite so that the face painted
// on the background shows through.
int push(spr* s, int event, spr_pos16 hover, spr_pos16 pressed)
{
    const spr_pos16 cells[3] = {{-1, -1}, hover, pressed};
    return btn_push(s, event, cells);
}

const button_rec* button_of(spr* s);

int step_cb(spr* s, int event)
{
    const button_rec* b = button_of(s);
    if (push(s, event, b->hover, b->pressed) == 1) {
        numpad* p = pad_of(s);
        // Added in 64 bits, so a step near the int limits cannot wrap round into the range. A step
        // that would leave the range is dropped whole, not cut to the limit: 95 + 10 with max 100
        // stays 95.
        p->try_set(int64_t(p->current) + b->user);
    }
    return 0;
}

int digit_cb(spr* s, int event)
{
    const button_rec* b = button_of(s);
    if (push(s, event, b->hover, b->pressed) == 1) pad_of(s)->key('0' + b->user);
    return 0;
}

int min_cb(spr* s, int event)
{
    if (push(s, event, {0, 48}, {48, 48}) == 1) {
        numpad* p = pad_of(s);
        if (has_range(p)) p->current = p->min;
        p->refresh();
    }
    return 0;
}

int max_cb(spr* s, int event)
{
    if (push(s, event, {0, 72}, {96, 72}) == 1) {
        numpad* p = pad_of(s);
        if (has_range(p)) p->current = p->max;
        p->refresh();
    }
    return 0;
}

// The Max button's label lies over it and takes no input.
int max_label_cb(spr* s, int event)
{
    if (event == SPR_CREATE) s->set_flags(s->flags | SPR_F_NOHIT | SPR_F_NOHOVER);
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        char t[32];
        std::snprintf(t, sizeof t, "Max:%d", int(pad_of(s)->max));
        s->set_text(t);
    }
    return 0;
}

int cancel_cb(spr* s, int event)
{
    if (push(s, event, {0, 120}, {80, 120}) == 1) pad_of(s)->set_result(2);
    return 0;
}

int ok_cb(spr* s, int event)
{
    if (push(s, event, {0, 96}, {80, 96}) == 1) pad_of(s)->set_result(1);
    return 0;
}

// Covers the whole keypad below the buttons: it holds the keyboard focus for the window and passes
// what it does not handle to the panel's drag code.
int area_cb(spr* s, int event)
{
    numpad* p = pad_of(s);
    switch (event) {
    case SPR_CREATE:
        s->set_focus(false);
        break;
    case SPR_DESTROY:
        s->kill_focus();
        return 0;
    case SPR_KEYDOWN:
        // These are virtual-key codes and are tested only on key-down; as characters the same
        // numbers are '-' and '.'.
        if (g_spr_input.key == VK_INSERT || g_spr_input.key == VK_DELETE) {
            if (has_range(p)) p->current = g_spr_input.key == VK_INSERT ? p->max : p->min;
            p->refresh();
            return 0;
        }
        break;
    case SPR_CHAR:
        p->key(int(g_spr_input.key));
        return 0;
    default:
        break;
    }
    // panel_delete clears pnl before it destroys the sprites, so an event arriving during closing
    // must find this test.
    return p->pnl ? p->pnl->drag(s, event) : 0;
}

int gauge_cb(spr* s, int event)
{
    numpad* p = pad_of(s);
    switch (event) {
    case SPR_CREATE:
        // A keypad closed in mid-drag would otherwise leave the flag set for the next one.
        g_dragging = false;
        s->set_flags(s->flags | SPR_F_MOVE);
        [[fallthrough]];
    case SPR_REFRESH:
        s->set_alpha(g_developer_mode ? 255 : 0);
        // The knob is not a row of the table, so moving the panel does not move it. The refresh
        // sent after each drag step brings it here to catch up with the gauge.
        place_knob(s, p);
        break;
    case SPR_DESTROY:
        spr_delete(&g_knob);
        break;
    case SPR_LDOWN:
        g_dragging = true;
        value_from_pointer(s, p);
        break;
    case SPR_LUP:
        g_dragging = false;
        break;
    case SPR_MOVE:
        if (g_dragging) value_from_pointer(s, p);
        break;
    default:
        break;
    }
    return 0;
}

int display_cb(spr* s, int event)
{
    if (event == SPR_CREATE || event == SPR_REFRESH) s->set_text_d(pad_of(s)->current);
    return 0;
}

std::vector<button_rec> g_buttons;

// Valid only for rows made by add_button; the user value of other rows is not an index into
// g_buttons.
const button_rec* button_of(spr* s) { return &g_buttons[size_t(get_ctrl_rec(s)->user)]; }

ctrl_rec layout(float x, float y, float w, float h)
{
    return ctrl_rec{1, SPR_NONE, 0, x, y, w, h, 255, 0, 255, 255, 0, nullptr, 4, -1, nullptr, cb_debug_frame, 0};
}

ctrl_rec bitmap(float x, float y, float w, float h, spr_cb cb, int user)
{
    return ctrl_rec{4, IMG, 0, x, y, w, h, 255, 255, 255, 0, kMagenta, kButtons, 4, -1, nullptr, cb, user};
}

// Step and digit buttons keep their record's index in the row's user value; every keypad has
// the same buttons, so the records are made once.
void add_button(std::vector<ctrl_rec>& rows, size_t& index, const button_rec& b, spr_cb cb)
{
    rows.push_back(layout(b.x, b.y, b.w, b.h));
    rows.push_back(bitmap(b.x, b.y, b.w, b.h, cb, int(index)));
    if (g_buttons.size() == index) g_buttons.push_back(b);
    ++index;
}

std::vector<ctrl_rec> keypad_rows()
{
    size_t index = 0;
    std::vector<ctrl_rec> rows;
    rows.push_back(ctrl_rec{2, BOX, 1, 0, 0, NUMPAD_W, NUMPAD_H, 255, 255, 255, 0, 0, nullptr, 4, -1, nullptr,
                            area_cb, 0});
    rows.push_back(ctrl_rec{3, BOX, 0, 27, 17, 150, 24, 255, 0, 255, 0, 0, nullptr, 4, -1, nullptr, gauge_cb, 0});
    rows.push_back(ctrl_rec{3, STR, 0, 19, 83, 96, 22, 0, 0, 0, 255, 0, nullptr, 7, 6, nullptr, display_cb, 0});
    const int steps[6] = {100000, 10000, 1000, 100, 10, 1};
    // Six columns 16 pixels wide, largest step on the left, with the raising button above the
    // display and the lowering one below it.
    for (int i = 0; i < 6; ++i) {
        const float x = float(18 + 16 * i);
        add_button(rows, index, {x, 66, 16, 16, steps[i], {0, 144}, {16, 144}}, step_cb);
        add_button(rows, index, {x, 106, 16, 16, -steps[i], {32, 144}, {48, 144}}, step_cb);
    }
    // Digits 1 to 9 fill a three-column grid from the bottom up, with 0 underneath. Digit 5 lands
    // at x = 114 + 24 = 138, y = 106 − 24 = 82. In the bitmap, 0 to 4 take the first row and 5 to
    // 9 the second, each as a hover and pressed pair.
    for (int d = 0; d <= 9; ++d) {
        const float x = d == 0 ? 114.0f : float(114 + 24 * ((d - 1) % 3));
        const float y = d == 0 ? 130.0f : float(106 - 24 * ((d - 1) / 3));
        const int16_t cx = int16_t(d < 5 ? 48 * d : 48 * (d - 5)), cy = int16_t(d < 5 ? 0 : 24);
        add_button(rows, index, {x, y, 24, 24, d, {cx, cy}, {int16_t(cx + 24), cy}}, digit_cb);
    }
    rows.push_back(layout(138, 130, 48, 24));
    rows.push_back(bitmap(138, 130, 48, 24, min_cb, 0));
    rows.push_back(layout(18, 122, 96, 24));
    rows.push_back(bitmap(18, 122, 96, 24, max_cb, 0));
    rows.push_back(ctrl_rec{5, STR, 0, 18, 122, 96, 24, 0, 0, 0, 255, 0, nullptr, 4, -1, nullptr, max_label_cb, 0});
    rows.push_back(layout(106, 154, 80, 24));
    rows.push_back(bitmap(106, 154, 80, 24, cancel_cb, 0));
    rows.push_back(layout(18, 154, 80, 24));
    rows.push_back(bitmap(18, 154, 80, 24, ok_cb, 0));
    // The panel's loops over the table stop at a row of order 0, so this empty row must stay last.
    rows.push_back(ctrl_rec{});
    return rows;
}

}  // namespace

numpad::numpad(int priority_, float x_, float y_, spr* owner_, int min_, int max_, int value)
    : min(min_), max(max_), initial(value), priority(priority_), owner(owner_), current(value)
{
    const ScreenLayout& l = screen_layout();
    x = x_ < 0 ? float(l.inner_left + (l.inner_width - NUMPAD_W) / 2) : x_;
    // A given y is the bottom edge: y = 300 puts the top at 300 − 194 = 106.
    y = y_ < 0 ? float(l.inner_top + (l.inner_height - NUMPAD_H) / 2) : y_ - NUMPAD_H;
    spr::clear_capture_all();
    pnl = new panel(priority, int(x), int(y), NUMPAD_W, NUMPAD_H);
    // The panel keeps a pointer to these rows and each sprite points at its own, so the vector
    // must not be resized while the panel is open.
    rows = keypad_rows();
    pnl->create_ctrls(rows.data(), nullptr, this);
    pnl->set_bg("gra/dlg/Suuji_in.bmp", kMagenta, 255, cb_panel_drag, pnl, nullptr);
    pnl->set_border(nullptr, nullptr, nullptr);
}

numpad::~numpad() { close(); }

void numpad::close() { panel_delete(&pnl); }

void numpad::refresh()
{
    if (pnl) pnl->broadcast(SPR_REFRESH);
}

// Takes 64 bits so that callers can pass a result that does not fit an int and have it refused
// here.
void numpad::try_set(int64_t v)
{
    if (v >= min && v <= max) current = int32_t(v);
    refresh();
}

void numpad::set_result(int r)
{
    result = r;
    if (owner) owner->send_event(SPR_REFRESH);
}

void numpad::key(int code)
{
    if (code >= '0' && code <= '9') {
        // Appends the digit: 12 and then '5' gives 125. If that passes max the key has no effect.
        try_set(int64_t(current) * 10 + (code - '0'));
        return;
    }
    switch (code) {
    // Drops the last digit, unless the rest falls below min: with min 10, 15 stays 15.
    case 8: try_set(current / 10); break;
    case 13: set_result(1); break;
    case 27: set_result(2); break;
    case 126:
        if (min <= max) current = max;
        refresh();
        break;
    case 127:
        if (min <= max) current = min;
        refresh();
        break;
    default: break;
    }
}

int inpnum(int priority, int min, int max, int current)
{
    if (min > max) {
        LogPrintf("!inpnum: min %ld > max %ld\n", long(min), long(max));
        const int t = min;
        min = max;
        max = t;
    }
    if (current < min) {
        LogPrintf("!inpnum: cur %ld < min %ld\n", long(current), long(min));
        current = min;
    }
    if (current > max) {
        LogPrintf("!inpnum: cur %ld > max %ld\n", long(current), long(max));
        current = max;
    }
    auto* p = new numpad(priority, -1, -1, nullptr, min, max, current);
    while (p->result == 0)
        if (pump_msg_once() == 1) break;
    const int out = p->result == 1 ? p->current : -1;
    delete p;
    return out;
}
