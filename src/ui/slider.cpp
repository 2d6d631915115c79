/*
 * Runs a vertical scroll bar whose state is the thumb's pixel position, from which the first
 * visible item is derived. A carrying control forwards its events to ctrl_proc, which makes,
 * places or deletes the sprites. Input on those sprites ends in move_by(): it sets the position,
 * updates the value, the bound variable and the change handler, then refreshes the panel. The
 * sprites move only when that refresh comes back through the carrying control to ctrl_proc, so the
 * control must pass it on.
 */
#include "ui/slider.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "engine/main_wnd.h"
#include "data/run_state.h"
#include "ui/panel.h"
#include "ui/spr.h"

namespace {

constexpr uint32_t kKey = 0xFFFF00FF;
const char* const kBar = "gra/btn/scrlbar.bmp";
const char* const kUp = "gra/btn/scrlup.bmp";
const char* const kDown = "gra/btn/scrldn.bmp";

SLIDER* slider_of(spr* s) { return static_cast<SLIDER*>(s->get_user1()); }

bool left_held() { return (g_spr_input.buttons & MK_LBUTTON) != 0; }

// The pressed face starts 32 pixels into the bitmap, two 16-pixel cells after the normal one.
void show_arrow(spr* s, bool pressed) { s->set_srcrect(pressed ? 32.0f : 0.0f, 0, 16, 16); }

void show_page(spr* s, bool pressed) { s->set_color(222, pressed ? 0 : 222, pressed ? 0 : 222, 127); }

// Arrows and page areas: one step at the press, the next after ten ticks, then every two ticks
// while held. A hold whose release went elsewhere (a wheel turn forgets the press) stops at the
// next tick that finds the button up.
int repeat_proc(spr* s, int event, bool arrow, int dir)
{
    SLIDER* sl = slider_of(s);
    auto step = [&] { sl->move_by(dir * (arrow ? sl->arrow_px() : sl->page_px())); };
    switch (event) {
    case SPR_CREATE:
        s->set_flags(s->flags | SPR_F_TICK);
        if (arrow) show_arrow(s, false);
        break;
    case SPR_LDOWN:
        arrow ? show_arrow(s, true) : show_page(s, true);
        s->state = kRepeatFirst;
        step();
        break;
    case SPR_LUP:
        arrow ? show_arrow(s, false) : show_page(s, false);
        s->state = 0;
        break;
    case SPR_TICK:
        // Tested before the countdown, so a hold whose release was lost ends without one more
        // step.
        if (s->state > 0 && !left_held()) {
            arrow ? show_arrow(s, false) : show_page(s, false);
            s->state = 0;
        }
        if (slider_repeat_tick(s->state)) step();
        break;
    default:
        break;
    }
    return 0;
}

int cb_up(spr* s, int event) { return repeat_proc(s, event, true, -1); }
int cb_down(spr* s, int event) { return repeat_proc(s, event, true, 1); }
int cb_page_up(spr* s, int event) { return repeat_proc(s, event, false, -1); }
int cb_page_down(spr* s, int event) { return repeat_proc(s, event, false, 1); }

int cb_thumb(spr* s, int event)
{
    SLIDER* sl = slider_of(s);
    switch (event) {
    case SPR_CREATE:
        s->set_flags(s->flags | SPR_F_MOVE);
        break;
    case SPR_LDOWN:
        // The drag is measured from the press, not from the last move: pressed at mouse y 300 with
        // pos 80, a pointer at 310 asks for 90. Overshooting an end therefore does not shift the
        // grip when the pointer comes back.
        sl->drag_x = g_spr_input.mouse_x;
        sl->drag_y = g_spr_input.mouse_y;
        sl->drag_pos = sl->pos;
        sl->dragging = 1;
        break;
    case SPR_LUP:
        sl->dragging = 0;
        break;
    case SPR_MOVE:
        if (!sl->dragging) break;
        if (!left_held()) {
            sl->dragging = 0;
            break;
        }
        // All three parts hear the move; only the first that finds the thumb elsewhere moves it.
        if (std::clamp(sl->drag_pos + (g_spr_input.mouse_y - sl->drag_y), 0, sl->travel) != sl->pos)
            sl->move_by(sl->drag_pos + (g_spr_input.mouse_y - sl->drag_y) - sl->pos);
        break;
    default:
        break;
    }
    return 0;
}

int cb_wheel(spr* s, int event)
{
    SLIDER* sl = slider_of(s);
    switch (event) {
    case SPR_CREATE:
        s->set_flags(s->flags | SPR_F_NOHOVER);
        s->set_alpha(g_developer_mode ? 127 : 0);
        break;
    case SPR_REFRESH:
        s->set_alpha(g_developer_mode ? 127 : 0);
        break;
    case SPR_WHEEL:
        // With everything visible there is nowhere to scroll, and the panel is spared a refresh.
        if (sl->total != sl->page) sl->move_by(sl->wheel_px(g_spr_input.wheel));
        break;
    default:
        // Clicks, keys and hover belong to the list rows under the area.
        spr::dispatch(event, s);
        break;
    }
    return 0;
}

}  // namespace

SLIDER::SLIDER(panel* pnl_, change_fn on_change_, int value_, int page_, int total_, int length, spr* owner_,
               int wheel_, int x_offset_, int y_offset_)
{
    init(pnl_, on_change_, nullptr, value_, page_, total_, length, owner_, wheel_, x_offset_, y_offset_);
}

SLIDER* SLIDER::SLIDER_int(panel* pnl, int32_t* bound, int page, int total, int length, spr* owner, int wheel,
                           int x_offset, int y_offset)
{
    auto* s = new SLIDER(pnl, nullptr, bound ? *bound : 0, page, total, length, owner, wheel, x_offset, y_offset);
    // Bound after construction, which is enough because init() neither writes the variable nor
    // calls the change handler.
    s->bound = bound;
    return s;
}

SLIDER::~SLIDER() { delete_sprites(); }

void SLIDER::init(panel* pnl_, change_fn on_change_, int32_t* bound_, int value_, int page_, int total_, int length,
                  spr* owner_, int wheel_, int x_offset_, int y_offset_)
{
    owner = owner_;
    pnl = pnl_;
    x_offset = x_offset_;
    y_offset = y_offset_;
    drag_x = drag_y = drag_pos = 0;
    dragging = 0;
    // The slots are emptied without deleting, so a second init() must come after delete_sprites().
    std::fill(std::begin(sprites), std::end(sprites), nullptr);
    on_change = on_change_;
    bound = bound_;
    wheel = wheel_;
    value = value_;
    page = page_;
    // Keeps total − page from going negative; 0 then means that everything fits, and the divisions
    // below test for it.
    total = std::max(total_, page_);
    track = std::max(length - 32, 16);
    // The thumb takes the visible share of the track but at least 16 pixels. Length 232, page 10
    // and total 50 give track 200, thumb 40 and travel 160; value 20 then puts pos at 160 * 20 /
    // 40 = 80.
    thumb = total == 0 ? track : std::max(page * track / total, 16);
    travel = track - thumb;
    pos = total == page ? 0 : travel * value / (total - page);
    install_callbacks();
}

void SLIDER::set_pos(int px)
{
    pos = std::clamp(px, 0, travel);
    // Scaling by one more than the largest value gives the last item a stretch of pixels, not just
    // the end pixel. With travel 160 and 40 as the largest value, pos 80 gives 80 * 41 / 160 = 20,
    // while pos 160 gives 41, cut to 40.
    value = travel == 0 ? 0 : std::min(pos * (total - page + 1) / travel, total - page);
    // Written before the handler runs, so the handler sees the new value in both places.
    if (bound) *bound = value;
    if (on_change) on_change(this);
}

int SLIDER::items_px(int n) const
{
    if (total == page) return 0;
    // On long lists one item is less than a pixel: travel 184 over 990 hidden items gives 0,
    // raised to 1 so that an arrow still moves the thumb.
    return std::max(1, n * travel / (total - page));
}

int SLIDER::arrow_px() const { return items_px(1); }

int SLIDER::page_px() const { return items_px(page); }

int SLIDER::wheel_px(int d) const
{
    if (total == page || d == 0) return 0;
    // Turning away from the user moves the thumb up, hence the minus sign.
    if (d > 0) return -std::max(1, d * travel / (total - page));
    return items_px(-d);
}

void SLIDER::install_callbacks()
{
    callbacks[CB_UP] = cb_up;
    callbacks[CB_PAGE_UP] = cb_page_up;
    callbacks[CB_THUMB] = cb_thumb;
    callbacks[CB_PAGE_DOWN] = cb_page_down;
    callbacks[CB_DOWN] = cb_down;
}

void SLIDER::move_by(int px)
{
    set_pos(pos + px);
    if (pnl) pnl->broadcast(SPR_REFRESH);
}

void SLIDER::ctrl_proc(spr* control, int event)
{
    switch (event) {
    case SPR_CREATE:
        // A repeated create replaces the old sprites instead of leaking them.
        delete_sprites();
        make_sprites(control->priority);
        place(int(control->x) + x_offset, int(control->y) + y_offset);
        break;
    case SPR_REFRESH:
        place(int(control->x) + x_offset, int(control->y) + y_offset);
        if (sprites[WHEEL]) sprites[WHEEL]->send_event(SPR_REFRESH);
        break;
    case SPR_DESTROY:
        delete_sprites();
        break;
    default:
        break;
    }
}

void SLIDER::make_sprites(int p)
{
    const int len = length();
    // The wheel area lies above the bar's other parts and covers them too, being 16 wider than the
    // list part; cb_wheel passes on what it does not handle.
    sprites[WHEEL] = spr::spr_shape(p + 5, BOX, 0, 0, 0, float(std::abs(wheel) + 16), float(len), 0, -1);
    sprites[WHEEL]->set_text("SLIDER::WHEEL");
    sprites[WHEEL]->set_color(0, 255, 0, 127);
    sprites[UP] = spr::spr_img(p + 2, kUp, kKey, 0, 0, 16, 16);
    sprites[PAGE_UP] = spr::spr_shape(p + 1, BOX, 1, 0, 0, 16, 0, 0, -1);
    sprites[THUMB_TOP] = spr::spr_img(p + 2, kBar, kKey, 0, 0, 16, 4);
    // The middle stretches an 8-pixel strip of the bitmap between the two 4-pixel caps; the
    // 16-pixel minimum keeps it at least 8 high.
    sprites[THUMB_BODY] = spr::spr_img(p + 2, kBar, kKey, 0, 0, 16, float(thumb - 8));
    sprites[THUMB_BOTTOM] = spr::spr_img(p + 2, kBar, kKey, 0, 0, 16, 4);
    sprites[PAGE_DOWN] = spr::spr_shape(p + 1, BOX, 1, 0, 0, 16, 0, 0, -1);
    sprites[DOWN] = spr::spr_img(p + 2, kDown, kKey, 0, 0, 16, 16);
    sprites[THUMB_TOP]->set_srcrect(0, 0, 16, 4);
    sprites[THUMB_BODY]->set_srcrect(0, 4, 16, 8);
    sprites[THUMB_BOTTOM]->set_srcrect(0, 12, 16, 4);
    show_page(sprites[PAGE_UP], false);
    show_page(sprites[PAGE_DOWN], false);

    // Callbacks come last because set_callback sends SPR_CREATE at once, and the handlers change
    // the sprite they get.
    sprites[WHEEL]->set_callback(cb_wheel, this, nullptr);
    sprites[UP]->set_callback(callbacks[CB_UP], this, nullptr);
    sprites[PAGE_UP]->set_callback(callbacks[CB_PAGE_UP], this, nullptr);
    for (int i : {THUMB_TOP, THUMB_BODY, THUMB_BOTTOM}) sprites[i]->set_callback(callbacks[CB_THUMB], this, nullptr);
    sprites[PAGE_DOWN]->set_callback(callbacks[CB_PAGE_DOWN], this, nullptr);
    sprites[DOWN]->set_callback(callbacks[CB_DOWN], this, nullptr);
}

void SLIDER::place(int x, int y)
{
    // The slots are filled and emptied together, so one stands for all.
    if (!sprites[UP]) return;
    const float fx = float(x), top = float(y + 16);
    // A wheel of −200 at x 500 covers 300 to 516, list and bar; 200 covers 500 to 716.
    sprites[WHEEL]->set_pos(float(wheel < 0 ? x + wheel : x), float(y));
    sprites[UP]->set_pos(fx, float(y));
    // The parts tile the track: with pos 80, thumb 40 and travel 160 the upper page area takes 0
    // to 80, the thumb 80 to 120 and the lower area 120 to 200.
    sprites[PAGE_UP]->set_rect(fx, top, 16, float(pos));
    sprites[THUMB_TOP]->set_pos(fx, top + float(pos));
    sprites[THUMB_BODY]->set_pos(fx, top + float(pos + 4));
    sprites[THUMB_BOTTOM]->set_pos(fx, top + float(pos + thumb - 4));
    sprites[PAGE_DOWN]->set_rect(fx, top + float(pos + thumb), 16, float(travel - pos));
    sprites[DOWN]->set_pos(fx, top + float(track));
}

void SLIDER::delete_sprites()
{
    for (spr*& s : sprites) spr_delete(&s);
}

bool slider_repeat_tick(int32_t& state)
{
    // 0 means idle. From 10 the tenth tick steps and rearms with 2, so each second tick steps
    // after that.
    if (state <= 0) return false;
    if (--state > 0) return false;
    state = kRepeatNext;
    return true;
}

void slider_delete(SLIDER** holder)
{
    if (!holder || !*holder) return;
    delete *holder;
    *holder = nullptr;
}
