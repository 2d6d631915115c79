#include "ui/slider.h"

#include <algorithm>
#include <iterator>

SLIDER::SLIDER(panel* pnl_, change_fn on_change_, int value_, int page_, int total_, int length, spr* owner_,
               int wheel_, int x_offset_, int y_offset_)
{
    init(pnl_, on_change_, nullptr, value_, page_, total_, length, owner_, wheel_, x_offset_, y_offset_);
}

SLIDER* SLIDER::SLIDER_int(panel* pnl, int32_t* bound, int page, int total, int length, spr* owner, int wheel,
                           int x_offset, int y_offset)
{
    auto* s = new SLIDER(pnl, nullptr, bound ? *bound : 0, page, total, length, owner, wheel, x_offset, y_offset);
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
    std::fill(std::begin(sprites), std::end(sprites), nullptr);
    on_change = on_change_;
    bound = bound_;
    wheel = wheel_;
    value = value_;
    page = page_;
    total = std::max(total_, page_);
    track = std::max(length - 32, 16);
    thumb = total == 0 ? track : std::max(page * track / total, 16);
    travel = track - thumb;
    pos = total == page ? 0 : travel * value / (total - page);
    install_callbacks();
}

void SLIDER::set_pos(int px)
{
    pos = std::clamp(px, 0, travel);
    value = travel == 0 ? 0 : std::min(pos * (total - page + 1) / travel, total - page);
    if (bound) *bound = value;
    if (on_change) on_change(this);
}

int SLIDER::items_px(int n) const
{
    if (total == page) return 0;
    return std::max(1, n * travel / (total - page));
}

int SLIDER::arrow_px() const { return items_px(1); }

int SLIDER::page_px() const { return items_px(page); }

int SLIDER::wheel_px(int d) const
{
    if (total == page || d == 0) return 0;
    if (d > 0) return -std::max(1, d * travel / (total - page));
    return items_px(-d);
}

bool slider_repeat_tick(int32_t& state)
{
    if (state <= 0) return false;
    if (--state > 0) return false;
    state = kRepeatNext;
    return true;
}

void SLIDER::install_callbacks() { std::fill(std::begin(callbacks), std::end(callbacks), nullptr); }
void SLIDER::delete_sprites() {}

void slider_delete(SLIDER** holder)
{
    if (!holder || !*holder) return;
    delete *holder;
    *holder = nullptr;
}
