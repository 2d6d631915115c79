// Input dispatch: window messages turned into sprite events, the pointer state (pressed,
// hovered, focused sprites) and the text caret.
#include "engine/main_wnd.h"
#include "platform/sjis.h"
#include "data/run_state.h"
#include "engine/config.h"
#include "engine/config.h"
#include "engine/d3d_init.h"
#include "turn/game.h"
#include "map/map_view.h"
#include "platform/imm.h"
#include "platform/win_caret.h"
#include "turn/turn.h"
#include "ui/spr.h"
#include "ui/spr_list.h"

// Each window message is handled in two stages: its mouse or key data is first stored in
// g_spr_input, then it becomes an event whose callbacks read that state. Keys go to the focused
// sprite, or with no focus to the topmost sprite under the mouse, as wheel events do. A button
// press remembers its sprite so that the release reaches it wherever the mouse is by then. The
// pressed, hovered and focused sprites are plain pointers, so a sprite must be taken out of them
// before it is freed.
spr_input g_spr_input;

namespace {
// One slot per button, so two buttons can hold different sprites at once.
spr* g_pressed[3] = {};  // left, middle, right
spr* g_hovered = nullptr;
spr* g_focused = nullptr;
// True only while the focused sprite asked for a caret; tells kill_focus whether there is one to
// destroy.
bool g_caret_shown = false;

// Our window's client area is the back buffer: there is no window frame to undo.
constexpr int kFrameW = 0;
constexpr int kFrameH = 0;

bool windowed() { return g_config[CFG_WINMODE] == 0; }

int button_of(int event)
{
    switch (event) {
    case SPR_LDOWN:
    case SPR_LUP: return 0;
    case SPR_MDOWN:
    case SPR_MUP: return 1;
    default: return 2;
    }
}

void deliver(spr* s, int event)
{
    if (s && s->callback) s->callback(s, event);
}

// While a button holds a sprite the hover stays frozen. Otherwise the search steps down past
// SPR_F_NOHOVER sprites, so the one beneath them can be hovered.
void update_hover()
{
    for (spr* p : g_pressed)
        if (p) return;
    const int mx = g_spr_input.mouse_x, my = g_spr_input.mouse_y;
    spr* s = spr::find_at(mx, my, nullptr);
    while (s && (s->flags & SPR_F_NOHOVER)) s = spr::find_at(mx, my, s);
    if (s == g_hovered) return;
    spr* old = g_hovered;
    // Cleared before the leave event, so its callback sees no hovered sprite. If that callback
    // destroyed the new sprite, the hover stays null until the next update.
    g_hovered = nullptr;
    if (old) deliver(old, SPR_LEAVE);
    // The leave callback may have destroyed the new one.
    if (s && !spr_alive(s)) return;
    g_hovered = s;
    deliver(s, SPR_ENTER);
}
}  // namespace

// Scales only in windowed mode with a known client size. Multiplying before dividing keeps integer
// precision; with the frame at 0, x 400 in a width of 800 gives 400 * 800 / 800 = 400.
POINT spr_window_to_buffer(int x, int y)
{
    if (!windowed()) return POINT{x, y};
    const ScreenLayout& l = screen_layout();
    if (l.inner_width <= 0 || l.inner_height <= 0) return POINT{x, y};
    return POINT{x * (l.inner_width + kFrameW) / l.inner_width, y * (l.inner_height + kFrameH) / l.inner_height};
}

POINT spr_buffer_to_window(int x, int y)
{
    if (!windowed()) return POINT{x, y};
    const ScreenLayout& l = screen_layout();
    const int dw = l.inner_width + kFrameW, dh = l.inner_height + kFrameH;
    if (dw <= 0 || dh <= 0) return POINT{x, y};
    return POINT{x * l.inner_width / dw, y * l.inner_height / dh};
}

spr* spr::focused() { return g_focused; }
spr* spr::hovered() { return g_hovered; }
spr* spr::pressed(int button) { return button >= 0 && button < 3 ? g_pressed[button] : nullptr; }

bool spr::hit(int px, int py) const
{
    if (kind != IMG && kind != STR && kind != BOX) return false;
    const float l = x + ofs_x, t = y + ofs_y;
    // Left and top edges count, right and bottom do not: a left edge of 10 and w 20 hits 10 to 29,
    // so adjoining sprites never share a pixel. A sprite of zero width or height is never hit.
    return l <= float(px) && float(px) < l + w && t <= float(py) && float(py) < t + h;
}

// The search starts just under `below`, which is itself excluded; null starts at the tail, the
// topmost sprite.
spr* spr::find_at(int px, int py, spr* below)
{
    for (spr* s = below ? below->prev : tail(); s; s = s->prev)
        if (!(s->flags & SPR_F_NOHIT) && s->hit(px, py)) return s;
    return nullptr;
}

bool spr::is_mouse_over() const { return hit(g_spr_input.mouse_x, g_spr_input.mouse_y); }
bool spr::is_left_down_over() const { return (g_spr_input.buttons & MK_LBUTTON) && is_mouse_over(); }

// Sends no event. The next button release then goes to whatever lies under the mouse.
void spr::release_capture()
{
    for (spr*& p : g_pressed)
        if (p == this) p = nullptr;
}

void spr::clear_hover()
{
    if (g_hovered == this) g_hovered = nullptr;
}

void spr::clear_capture_all()
{
    for (spr*& p : g_pressed) p = nullptr;
    g_hovered = nullptr;
}

// With `only` given, just sprites using that very callback get the event. Move and tick events
// also need their flag.
void spr::send_event(int event, spr_cb only)
{
    if (!callback || (only && callback != only)) return;
    if (event == SPR_MOVE && !(flags & SPR_F_MOVE)) return;
    if (event == SPR_TICK && !(flags & SPR_F_TICK)) return;
    callback(this, event);
}

void spr::broadcast(int event, spr_cb only)
{
    spr_walk walk(head());
    while (spr* s = walk.step()) s->send_event(event, only);
}

void spr::dispatch(int event, spr* below)
{
    const int mx = g_spr_input.mouse_x, my = g_spr_input.mouse_y;
    switch (event) {
    case SPR_LDOWN:
    case SPR_MDOWN:
    case SPR_RDOWN: {
        spr* s = find_at(mx, my, below);
        // Stored before delivery, so the callback can already release the capture. A callback that
        // passes the press on with itself as `below` leaves the lower sprite as the one held, and
        // the release goes there.
        g_pressed[button_of(event)] = s;
        if (g_developer_mode) spr_info_show_press();
        deliver(s, event);
        break;
    }
    case SPR_LUP:
    case SPR_MUP:
    case SPR_RUP: {
        spr_info_clear();
        spr*& held = g_pressed[button_of(event)];
        if (held) {
            spr* s = held;
            // Emptied before delivery: a callback that dispatches the release again finds no held
            // sprite and reaches the one beneath it.
            held = nullptr;
            if (s != below) deliver(s, event);
        } else {
            deliver(find_at(mx, my, below), event);
        }
        break;
    }
    case SPR_WHEEL:
    case SPR_KEYUP:
    case SPR_KEYDOWN: deliver(find_at(mx, my, below), event); break;
    default: break;
    }
}

LRESULT spr_dispatch_msg(HWND, UINT msg, WPARAM wp, LPARAM lp)
{
    // Capture.
    switch (msg) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        g_spr_input.key = wp;
        g_spr_input.key_data = lp;
        break;
    case WM_MOUSEWHEEL:
        g_spr_input.buttons = wp;
        // The delta is signed: -240 gives -2 steps. The position is not taken from this message,
        // whose lParam is in screen coordinates, so the last mouse position stands.
        g_spr_input.wheel = GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA;
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: {
        g_spr_input.buttons = wp;
        g_spr_input.wheel = 0;
        // Signed: a captured mouse can lie left of or above the window.
        const POINT p = spr_window_to_buffer(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        g_spr_input.mouse_x = p.x;
        g_spr_input.mouse_y = p.y;
        break;
    }
    default: break;
    }

    // Events.
    int event = 0;
    switch (msg) {
    case WM_CHAR:
        if (g_focused && g_focused->callback) g_focused->callback(g_focused, SPR_CHAR);
        break;
    case WM_KEYDOWN:
    case WM_KEYUP: {
        const int ev = msg == WM_KEYDOWN ? SPR_KEYDOWN : SPR_KEYUP;
        if (g_focused) deliver(g_focused, ev);
        else event = ev;
        break;
    }
    case WM_TIMER:
        if (wp == 666) {
            spr_walk walk(spr::head());
            while (spr* s = walk.step())
                if (s->callback && (s->flags & SPR_F_TICK)) s->callback(s, SPR_TICK);
        } else if (wp == 777) {
            turn_tick();
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: event = SPR_LDOWN; break;
    case WM_LBUTTONUP: event = SPR_LUP; break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: event = SPR_RDOWN; break;
    case WM_RBUTTONUP: event = SPR_RUP; break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: event = SPR_MDOWN; break;
    case WM_MBUTTONUP: event = SPR_MUP; break;
    case WM_MOUSEWHEEL:
    case WM_MOUSEMOVE: {
        if (msg == WM_MOUSEWHEEL) {
            // Drops the hover without a leave event, so update_hover below sends a fresh enter
            // even to the sprite that was hovered before.
            spr::clear_capture_all();
            deliver(spr::find_at(g_spr_input.mouse_x, g_spr_input.mouse_y, nullptr), SPR_WHEEL);
        }
        {
            spr_walk walk(spr::head());
            while (spr* s = walk.step())
                if (s->callback && (s->flags & SPR_F_MOVE)) s->callback(s, SPR_MOVE);
        }
        // Runs after the move callbacks, so the hover reflects any sprites they moved.
        update_hover();
        break;
    }
    default: break;
    }

    spr::dispatch(event, nullptr);
    scn_end_check();
    return 0;
}

// ---- focus and caret

bool spr::is_focused() const { return g_focused == this; }

void spr::set_focus(bool with_caret)
{
    if (g_focused == this) return;
    // The old sprite must lose focus first: this destroys its caret before a new one is created.
    if (g_focused) g_focused->kill_focus();
    // Must precede place_caret, which does nothing for a sprite without focus.
    g_focused = this;
    if (with_caret) {
        g_caret_shown = true;
        CreateCaret(GetMainWindow(), nullptr, 2, int(h));
        place_caret(-1);
        ShowCaret(GetMainWindow());
    }
}

void spr::kill_focus()
{
    if (g_focused != this) return;
    // Delivered while the focus is still held, so the callback sees is_focused() true.
    deliver(this, SPR_KILLFOCUS);
    g_focused = nullptr;
    if (g_caret_shown) {
        g_caret_shown = false;
        HideCaret(GetMainWindow());
        DestroyCaret();
    }
}

// The caret goes to x plus the measured width of the text before it; without text it stands at the
// left edge.
void spr::place_caret(int n)
{
    if (g_focused != this) return;
    RECT rc{0, 0, 0, 0};
    if (text) {
        if (n < 0) {
            calcrect(&rc, font, format, text);
        } else {
            // The first n bytes, never half of a double-byte character.
            int i = 0;
            while (i < n && text[i]) {
                const bool lead = sjis_is_lead(uint8_t(text[i]));
                const int len = (lead && text[i + 1]) ? 2 : 1;
                // With a double-byte character first, n = 1 stops at 0 and n = 2 takes both bytes.
                if (i + len > n) break;
                i += len;
            }
            char part[1024];
            if (i >= int(sizeof part)) i = int(sizeof part) - 1;
            for (int k = 0; k < i; ++k) part[k] = text[k];
            part[i] = 0;
            calcrect(&rc, font, format, part);
        }
    }
    const POINT at = spr_buffer_to_window(int(x + float(rc.right - rc.left)), int(y));
    SetCaretPos(at.x, at.y);
    const POINT tl = spr_buffer_to_window(int(x), int(y));
    const POINT br = spr_buffer_to_window(int(x + w), int(y + h));
    HWND wnd = GetMainWindow();
    // Moves the input method's composition window to the caret and bounds it by the sprite's
    // rectangle, both in window coordinates.
    if (HIMC imc = ImmGetContext(wnd)) {
        COMPOSITIONFORM cf{};
        cf.dwStyle = CFS_POINT | CFS_RECT;
        cf.ptCurrentPos = at;
        cf.rcArea = RECT{tl.x, tl.y, br.x, br.y};
        ImmSetCompositionWindow(imc, &cf);
        ImmReleaseContext(wnd, imc);
    }
}
