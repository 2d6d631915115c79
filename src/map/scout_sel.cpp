/*
 * Builds the sector window from one list of rows: an image button and a radius text for each
 * sector, then the cancel box. The controls carry the window pointer, and their callbacks store
 * the choice in the window before set_state sends SPR_REFRESH to the owner control, which can then
 * read state and sector. The slots are copied at opening, so the radii shown do not follow later
 * changes.
 */
#include "map/scout_sel.h"

#include <cstdio>
#include <cstring>

#include "engine/main_wnd.h"
#include "srch_slot.h"

// A count rather than a flag: with two windows open, closing one leaves 1.
int srchwin_sector_on = 0;

namespace {

constexpr uint32_t kKey = 0xFFFF00FFu;
constexpr int kFont = 4;
constexpr int kLeft = 0x24, kRight = 0x26;  // vertically centred, left or right aligned
constexpr int32_t kAlphas[3] = {255, 200, 160};

// Sectors run clockwise from just right of the top. Sectors k and 11 - k mirror each other about x
// = 192: sector 0 spans 208 to 232, sector 11 spans 152 to 176.
constexpr scout_sel_place k_buttons[SRCH_SLOT_N] = {
    {208, 8, 24, 24},   {248, 28, 24, 24},  {264, 64, 24, 24},  {264, 104, 24, 24}, {248, 140, 24, 24}, {208, 160, 24, 24},
    {152, 160, 24, 24}, {112, 140, 24, 24}, {96, 104, 24, 24},  {96, 64, 24, 24},   {112, 28, 24, 24},  {152, 8, 24, 24},
};

// Sectors 0-5 lie on the right of the circle, 6-11 on the left.
bool right_half(int k) { return k < 6; }

scout_sel* owner_of(spr* s) { return static_cast<scout_sel*>(s->get_user2()); }

}  // namespace

scout_sel_place scout_sel_button(int k) { return k >= 0 && k < SRCH_SLOT_N ? k_buttons[k] : scout_sel_place{0, 0, 0, 0}; }

scout_sel_place scout_sel_text(int k)
{
    const scout_sel_place b = scout_sel_button(k);
    // The text touches the outer side of its button: sector 0 ends at x 232, where its text
    // starts; sector 9 starts at 96, so its text runs from 16 to 96.
    return right_half(k) ? scout_sel_place{b.x + b.w, b.y, 80, 24} : scout_sel_place{b.x - 80, b.y, 80, 24};
}

scout_sel_place scout_sel_cancel() { return {106, 200, 168, 32}; }

scout_sel::scout_sel(int priority, spr* owner, const srch_slot* slots) : owner_(owner)
{
    // A given array must hold SRCH_SLOT_N entries. Without one, the states become -1, which
    // text_proc shows as blank.
    if (slots) std::memcpy(slots_, slots, sizeof slots_);
    else
        for (srch_slot& s : slots_) s = srch_slot{-1, -1, 0, 0};
    for (int k = 0; k < SRCH_SLOT_N; ++k) {
        const scout_sel_place b = scout_sel_button(k), t = scout_sel_text(k);
        rows_.push_back(ctrl_rec{2, IMG, 0, float(b.x), float(b.y), float(b.w), float(b.h), 255, 255, 255, 255, kKey,
                                 "gra/main/scout/Search_enemy_bot.bmp", 0, 0, nullptr, sector_proc, k});
        rows_.push_back(ctrl_rec{2, STR, 0, float(t.x), float(t.y), float(t.w), float(t.h), 255, 255, 255, 255, 0, "",
                                 kFont, right_half(k) ? kLeft : kRight, nullptr, text_proc, k});
    }
    const scout_sel_place c = scout_sel_cancel();
    rows_.push_back(ctrl_rec{2, BOX, 1, float(c.x), float(c.y), float(c.w), float(c.h), 255, 255, 255, 1, 0, nullptr, 0,
                             0, nullptr, cancel_proc, 0});
    rows_.push_back(ctrl_rec{});
    const ScreenLayout& l = screen_layout();
    pnl = new panel(priority, l.inner_left + (l.inner_width - SCOUT_SEL_W) / 2, l.inner_top + (l.inner_height - SCOUT_SEL_H) / 2,
                    SCOUT_SEL_W, SCOUT_SEL_H);
    pnl->set_bg("gra/main/scout/Search_enemy.bmp", kKey, 255, cb_panel_drag, pnl, nullptr);
    pnl->bg->set_rect(pnl->x, pnl->y, pnl->w, pnl->h);
    // The rows are complete before data() is taken, as another push_back could move them.
    pnl->create_ctrls(rows_.data(), nullptr, this);
    ++srchwin_sector_on;
}

scout_sel::~scout_sel()
{
    panel_delete(&pnl);
    if (srchwin_sector_on > 0) --srchwin_sector_on;
}

void scout_sel::set_state(int st)
{
    state = st;
    if (owner_) owner_->send_event(SPR_REFRESH);
}

int scout_sel::sector_proc(spr* s, int event)
{
    scout_sel* w = owner_of(s);
    if (!w || btn_push_alpha(s, event, kAlphas) != 1) return 0;
    // Stored before set_state, which tells the owner that a result can be read.
    w->sector = get_ctrl_rec(s)->user;
    w->set_state(1);
    return 0;
}

int scout_sel::text_proc(spr* s, int event)
{
    scout_sel* w = owner_of(s);
    if (!w || (event != SPR_CREATE && event != SPR_REFRESH)) return 0;
    const srch_slot& slot = w->slots_[get_ctrl_rec(s)->user];
    if (slot.state == -1) {
        s->set_text("");
        return 0;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%dkm", int(slot.radius));
    s->set_text(text);
    return 0;
}

int scout_sel::cancel_proc(spr* s, int event)
{
    scout_sel* w = owner_of(s);
    if (!w || btn_push_alpha(s, event, nullptr) != 1) return 0;
    w->set_state(2);
    return 0;
}

void scout_sel_delete(scout_sel** holder)
{
    if (!holder) return;
    delete *holder;
    *holder = nullptr;
}
