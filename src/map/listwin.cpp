/*
 * Builds and runs a modeless list window from a table of control records. A caller clears the
 * table, adds bars, cells, sliders and buttons, then calls lw_open, which ends the table and
 * creates the sprites. The listwin pointer given to create_ctrls is what lw_of reads back in the
 * callbacks, so they all share the page positions and the selection. The selection box is redrawn
 * by the row bars on create and refresh events, so a change of sel or first shows only after a
 * refresh.
 */
#include "map/listwin.h"

#include "data/run_state.h"
#include "engine/main_wnd.h"
#include "ui/popup.h"
#include "ui/slider.h"
#include "ui/strlist.h"

namespace {

constexpr uint32_t kKey = 0xFFFF00FFu;  // magenta, the colour key of the interface bitmaps

}  // namespace

int lw_bar_proc(spr* s, int event)
{
    listwin* w = lw_of(s);
    if (!w) return 0;
    // The second byte of the user value is the page: lw_user(3, 1) is 0x103, row 3 of page 1.
    const int pg = get_ctrl_rec(s)->user >> 8 & 0xFF;
    const list_page& p = w->page[pg];
    const int item = lw_item(s, pg);
    if ((event == SPR_CREATE || event == SPR_REFRESH) && w->sel_page == pg) {
        // A selection scrolled out of view, or -1, matches no bar, so whichever bar sees this
        // removes the box. With first 5, rows 10 and sel 7 the bar of row 2 draws it instead.
        if (w->sel < p.first || w->sel >= p.first + p.rows) {
            spr_delete(&w->hl);
        } else if (w->sel == item) {
            spr_delete(&w->hl);
            w->hl = spr::spr_shape(s->priority - 2, BOX, 1, s->x, s->y, s->w, s->h, 0, -1);
            w->hl->set_color(w->hl_colour[0], w->hl_colour[1], w->hl_colour[2], w->hl_colour[3]);
        }
    }
    if (event == SPR_DESTROY && w->sel_page == pg) spr_delete(&w->hl);
    const int chosen = list_row_proc(s, event, nullptr, p.first, p.count, p.rows, -1, 0, nullptr);
    if (chosen >= 0 && w->on_row) w->on_row(w, pg, chosen);
    return 0;
}

namespace {

int slider_proc(spr* s, int event)
{
    listwin* w = lw_of(s);
    if (!w) return 0;
    list_page& p = w->page[get_ctrl_rec(s)->user & 0xFF];
    if (event == SPR_CREATE) {
        slider_delete(&p.slider);
        // Clamped before the slider is bound to first: with 12 entries and 10 rows a first of 5
        // becomes 2, and with 4 entries it becomes 0.
        if (p.first > p.count - p.rows) p.first = p.count > p.rows ? p.count - p.rows : 0;
        p.slider = SLIDER::SLIDER_int(w->pnl, &p.first, p.rows, p.count, int(s->h), s, -int(w->pnl->w) + 40, 0, 0);
    }
    if (p.slider) p.slider->ctrl_proc(s, event);
    if (event == SPR_DESTROY) slider_delete(&p.slider);
    return 0;
}

int close_proc(spr* s, int event)
{
    static const btn_faces faces = btn_face_cells(96, 24, 0);
    // Nothing may use s after either close path, because the button goes with its panel.
    if (btn_push(s, event, faces.cell) != 1) return 0;
    listwin* w = lw_of(s);
    if (!w) return 0;
    if (w->on_close) w->on_close(w);  // deletes the window
    else lw_close(w);
    return 0;
}

}  // namespace

listwin* lw_of(spr* s) { return s ? static_cast<listwin*>(s->get_user2()) : nullptr; }

int lw_item(spr* s, int page) { return lw_of(s)->page[page].first + (get_ctrl_rec(s)->user & 0xFF); }

void lw_clear(listwin* w)
{
    w->rows.clear();
    w->cells.clear();
}

namespace {
void pass_clicks(listwin* w)
{
    // The sprite pointers exist only after create_ctrls, so this runs again after each creation.
    for (size_t i : w->cells)
        if (spr* s = w->rows[i].sprite) s->set_flags(s->flags | SPR_F_NOHIT);
}
}  // namespace

void lw_cell(listwin* w, float x, float y, float cw, float ch, spr_cb cb, int user, int format, int font)
{
    // The size before the push is the index of the row about to be added.
    w->cells.push_back(w->rows.size());
    w->rows.push_back(ctrl_rec{4, STR, 0, x, y, cw, ch, 255, 255, 255, 255, 0, "", font, format, nullptr, cb, user});
}

void lw_bar(listwin* w, int page, int row, float x, float y, float bw, float bh, spr_cb cb)
{
    w->rows.push_back(
        ctrl_rec{3, BOX, 1, x, y, bw, bh, 64, 96, 200, 0, 0, nullptr, 0, 0, nullptr, cb ? cb : lw_bar_proc, lw_user(row, page)});
}

void lw_slider(listwin* w, int page, float x, float y, float h)
{
    w->rows.push_back(ctrl_rec{5, STR, 0, x, y, 16, h, 0, 0, 0, 0, 0, "", 3, 0, nullptr, slider_proc, page});
}

void lw_button(listwin* w, float x, float y, float bw, float bh, const char* bitmap, spr_cb cb, int user)
{
    w->rows.push_back(ctrl_rec{5, IMG, 0, x, y, bw, bh, 255, 255, 255, 255, 0, bitmap, 0, 0, nullptr, cb, user});
}

void lw_close_button(listwin* w, float x, float y)
{
    lw_button(w, x, y, 96, 24, "gra/btn/close_bot01.bmp", close_proc, 0);
}

void lw_label(listwin* w, float x, float y, float lw, float lh, const char* text, spr_cb cb, int user)
{
    w->rows.push_back(ctrl_rec{4, STR, 0, x, y, lw, lh, 255, 255, 255, 255, 0, text, 3, 0x24, nullptr, cb, user});
}

void lw_open(listwin* w, int priority, int width, int height, const char* bitmap)
{
    lw_close(w);
    // The all-zero record ends the table. Rows added after it belong to no window, so call
    // lw_clear before building another table.
    w->rows.push_back(ctrl_rec{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, nullptr, nullptr, 0});
    const ScreenLayout& l = screen_layout();
    w->pnl = new panel(priority, (l.width - width) / 2, (l.height - height) / 2, width, height);
    w->pnl->set_bg(bitmap, kKey, 211, cb_panel_drag, w->pnl, nullptr);
    w->pnl->set_border(nullptr, nullptr, nullptr);
    w->pnl->create_ctrls(w->rows.data(), nullptr, w);
    pass_clicks(w);
}

void lw_close(listwin* w)
{
    // Rows, selection and callbacks are left as they are; only the panel, the box and the sliders
    // go.
    if (!w->pnl) return;
    panel_delete(&w->pnl);
    spr_delete(&w->hl);
    for (list_page& p : w->page) slider_delete(&p.slider);
}

void lw_refresh(listwin* w)
{
    if (w->pnl) w->pnl->broadcast(SPR_REFRESH);
}

void lw_recreate(listwin* w)
{
    if (!w->pnl) return;
    // The rows vector is reused as it stands, and slider_proc clamps first again to the page's new
    // count.
    w->pnl->destroy_ctrls();
    w->pnl->create_ctrls(w->rows.data(), nullptr, w);
    pass_clicks(w);
}

void lw_select(listwin* w, int page, int item)
{
    // Deleted here because with page -1 no bar would match and remove the box. The selection must
    // be set before the refresh, which compares it.
    spr_delete(&w->hl);
    w->sel_page = page;
    w->sel = item;
    lw_refresh(w);
}

void lw_set_name(spr* s, const char* src, int max)
{
    char buf[256];
    int n = 0;
    // Stops at max, at 255 bytes or at a terminator, whichever comes first; a null source gives an
    // empty text.
    if (src)
        while (n < max && n < int(sizeof buf) - 1 && src[n]) buf[n] = src[n], ++n;
    buf[n] = 0;
    // A lead byte whose trail byte lies beyond the field is dropped.
    if (n > 0 && sjis_pos_kind(n - 1, buf) == 1) buf[--n] = 0;
    const int font = get_ctrl_rec(s) ? get_ctrl_rec(s)->font : 3;
    const int fit = text_fit(font, int(s->w), buf, n);
    buf[fit] = 0;
    s->set_text(buf);
}
