/*
 * Turns sprite events on list rows and popup menus into a chosen item or a result code. A popup
 * owns a panel whose background and border callbacks find it through user pointer 2, while row
 * events go to row_proc, which moves the cursor and redraws by broadcasting a refresh over the
 * panel. Row clicks, Enter and clicks outside all end in finish(), which stores the result and
 * refreshes the owner. The owner may delete the popup inside that call, so the callers return
 * without touching the popup again.
 */
#include "ui/popup.h"

#include <algorithm>

namespace {

// Without a filter any item passes; with one, a result such as 0x100 still refuses, as only the
// low byte counts.
bool can_choose(list_filter filter, int item) { return !filter || (filter(item) & 0xFF) != 0; }

bool left_held() { return (g_spr_input.buttons & MK_LBUTTON) != 0; }

popup* popup_of(spr* s) { return static_cast<popup*>(s->get_user2()); }

int popup_bg_proc(spr* s, int event)
{
    if (event == SPR_KEYDOWN) popup_of(s)->key(int(g_spr_input.key));
    return 0;
}

int popup_border_proc(spr* s, int event)
{
    popup* p = popup_of(s);
    switch (event) {
    case SPR_LDOWN:
    case SPR_RDOWN:
        p->armed = 1;
        break;
    case SPR_LUP:
    case SPR_RUP:
        // A release counts only once armed, so letting go of a button outside before a press there
        // or a visit to a row leaves the menu open.
        if (p->armed) p->finish(2);
        break;
    case SPR_KEYDOWN:
        p->key(int(g_spr_input.key));
        break;
    default:
        break;
    }
    return 0;
}

}  // namespace

int list_row_proc(spr* s, int event, spr** highlight, int first, int count, int visible, int selected,
                  int show_selection, list_filter filter)
{
    const int item = first + (get_ctrl_rec(s)->user & 0xFF);
    if (item < count) {
        if (!can_choose(filter, item))
            s->set_alpha(0);
        else if (event == SPR_ENTER)
            s->set_alpha(255);
        else if (event == SPR_LEAVE)
            s->set_alpha(0);
    }
    switch (event) {
    case SPR_CREATE:
    case SPR_REFRESH:
        if (show_selection) {
            // With first 5 and visible 10, selected 7 is boxed by the row of user value 2;
            // selected 15 is out of view, so the refreshed rows remove the box.
            if (selected < 0 || selected >= count || selected < first || selected > first + visible - 1) {
                spr_delete(highlight);
            } else if (selected == item) {
                spr_delete(highlight);
                *highlight = spr::spr_shape(s->priority - 2, BOX, 1, s->x, s->y, s->w, s->h, 0, -1);
                (*highlight)->set_color(255, 0, 255, 127);
            }
        }
        return -1;
    case SPR_DESTROY:
        if (show_selection) spr_delete(highlight);
        return -1;
    case SPR_LUP: {
        int chosen = s->is_mouse_over() && item < count && can_choose(filter, item) ? item : -1;
        s->release_capture();
        s->clear_hover();
        s->set_alpha(0);
        return chosen;
    }
    default:
        return -1;
    }
}

popup::popup(int priority, int x, int y, int w, int h, ctrl_rec* table, spr* owner_, int cursor_, void* user2)
    : owner(owner_), cursor(cursor_)
{
    // Starting at −1 gives 0 rows for a null or empty table.
    int largest = -1;
    for (const ctrl_rec* r = table; r && r->order != 0; ++r) largest = std::max(largest, int(r->user));
    rows = largest + 1;
    pnl = new panel(priority, x, y, w, h);
    pnl->set_frame(255, 255, 255, 255, popup_bg_proc, nullptr, this);
    pnl->set_border(popup_border_proc, nullptr, this);
    if (table) pnl->create_ctrls(table, nullptr, user2 ? user2 : this);
}

popup::~popup()
{
    // The panel goes first, while the popup is still whole: its rows may call row_proc on
    // SPR_DESTROY, which clears highlight.
    panel_delete(&pnl);
    spr_delete(&highlight);
}

void popup::set_frame(int r, int g, int b, int a) { pnl->set_frame(r, g, b, a, popup_bg_proc, nullptr, this); }

void popup::set_bg(const char* path, uint32_t colour_key, int alpha)
{
    pnl->set_bg(path, colour_key, alpha, popup_bg_proc, nullptr, this);
}

void popup::finish(int r)
{
    result = r;
    if (owner) owner->send_event(SPR_REFRESH);
}

void popup::refresh()
{
    if (pnl) pnl->broadcast(SPR_REFRESH);
}

void popup::key(int vk)
{
    // From −1, Enter and Up do nothing and Down goes to row 0; the cursor does not wrap at either
    // end.
    if (vk == VK_RETURN && cursor >= 0) {
        finish(1);
    } else if (vk == VK_UP && cursor > 0) {
        --cursor;
        refresh();
    } else if (vk == VK_DOWN && cursor < rows - 1) {
        ++cursor;
        refresh();
    }
}

int popup::row_proc(spr* s, int event, const spr_pos16* cells)
{
    const int row = get_ctrl_rec(s)->user;
    switch (event) {
    case SPR_CREATE:
    case SPR_REFRESH:
        if (cells) {
            btn_set_cell(s, event, cells, row == cursor ? (s->is_left_down_over() ? 2 : 1) : 0);
        } else {
            // Rows other than the cursor's leave the box alone, or their refresh would wipe the
            // one just drawn.
            if (cursor < 0 || row == cursor) spr_delete(&highlight);
            if (row == cursor) {
                highlight = spr::spr_shape(s->priority - 1, BOX, s->is_left_down_over() ? 1 : 0, s->x, s->y, s->w,
                                           s->h, 0, -1);
                highlight->set_color(255, 0, 0, 255);
            }
        }
        break;
    case SPR_DESTROY:
        spr_delete(&highlight);
        break;
    case SPR_LDOWN:
        s->release_capture();
        refresh();
        break;
    case SPR_LUP:
        // The owner may delete the popup (and this row) as it takes the result.
        if (s->is_mouse_over()) {
            cursor = row;
            finish(1);
        }
        return 0;
    case SPR_ENTER:
        armed = 1;
        cursor = row;
        refresh();
        break;
    case SPR_LEAVE:
        // Leaving with no button held keeps the cursor, so Enter can still choose the row.
        if (left_held()) {
            cursor = -1;
            refresh();
        }
        break;
    case SPR_KEYDOWN:
        key(int(g_spr_input.key));
        return 0;
    default:
        break;
    }
    return 0;
}
