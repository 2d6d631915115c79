/*
 * Shows a popup with one row per map unit and reports which row the player picked. The constructor
 * copies the caller's list into the object and builds a table of control records over it;
 * bfsel_row_cb then finds the object through the sprite's user pointer, sets the row's text and
 * passes the event on to the popup. bfsel_modal runs such a list in a blocking loop and deletes
 * it, while bfsel_open keeps one in g_bfsel to be polled until bfsel_close.
 */
#include "command/bfsel.h"

#include "engine/dlog.h"
#include "data/run_state.h"
#include "engine/main_wnd.h"
#include "ui/msgpump.h"
#include "ui/popup.h"

namespace {
bfsel* g_bfsel = nullptr;

const char* item_name(const bfsel_item& it)
{
    switch (it.kind) {
    case MU_BS:
    case MU_TF:
    case MU_SF: return map_unit_name(it.rec, it.kind);
    default: return "";
    }
}
}  // namespace

bfsel::bfsel(spr* parent, int priority, const bfsel_item* list, int n, int format, int x, int y, int width)
{
    // Returning here leaves pop null and count 0, so get_result and get_sel both give -1 and
    // get_item gives null.
    if (!list || n <= 0) {
        LogPrintf("!bfsel: list %p n %d!\n", static_cast<const void*>(list), n);
        return;
    }
    if (priority == 0) priority = parent ? parent->priority + 100 : 200;
    if (width <= 0) width = BFSEL_W;
    const int h = BFSEL_ROW_H * n;
    const ScreenLayout& l = screen_layout();
    // A 256 wide list in an inner area 1024 wide opens 384 pixels from the inner left edge.
    if (x < 0) x = l.inner_left + (l.inner_width - width) / 2;
    if (y < 0) y = l.inner_top + (l.inner_height - h) / 2;
    items.assign(list, list + n);
    count = n;
    rows.reserve(size_t(n) + 1);
    for (int i = 0; i < n; ++i)
        rows.push_back(ctrl_rec{2, STR, 0, 0, float(BFSEL_ROW_H * i), float(width), float(BFSEL_ROW_H), 0, 0, 0, 255,
                                0, "", 0, format, nullptr, bfsel_row_cb, i});
    // The blank record ends the table, hence the room reserved for n + 1 rows.
    rows.push_back(ctrl_rec{});
    pop = new popup(priority, x, y, width, h, rows.data(), parent, -1, this);
}

bfsel::~bfsel() { delete pop; }

bfsel* bfsel::init(spr* parent, const bfsel_item* list, int n, int format, int x, int y, int width)
{
    return new bfsel(parent, 0, list, n, format, x, y, width);
}

int bfsel::get_result() const { return pop ? pop->get_sel_state() : -1; }
int bfsel::get_sel() const { return pop && pop->result == 1 ? pop->cursor : -1; }
const bfsel_item* bfsel::get_item(int row) const
{
    return row >= 0 && row < count ? &items[size_t(row)] : nullptr;
}

int bfsel_row_cb(spr* s, int event)
{
    bfsel* l = static_cast<bfsel*>(s->get_user2());
    if (!l) return 0;
    if (event == SPR_CREATE || event == SPR_REFRESH)
        if (const bfsel_item* it = l->get_item(get_ctrl_rec(s)->user)) s->set_text(item_name(*it));
    // The popup is still being built while its rows get their create event.
    return l->pop ? l->pop->row_proc(s, event, nullptr) : 0;
}

int bfsel_modal(int priority, const bfsel_item* list, int n, int format, int x, int y, int width)
{
    bfsel* l = new bfsel(nullptr, priority, list, n, format, x, y, width);
    int sel = -1;
    if (l->pop) {
        while (l->get_result() == 0)
            if (pump_msg_once()) break;
        sel = l->get_sel();
    }
    delete l;
    return sel;
}

void bfsel_delete(bfsel** holder)
{
    if (!holder || !*holder) return;
    bfsel* l = *holder;
    *holder = nullptr;
    delete l;
}

void bfsel_open(spr* parent, const bfsel_item* list, int n)
{
    bfsel_close();
    g_bfsel = bfsel::init(parent, list, n);
    // An object without a popup is dropped at once, so g_bfsel is set only while a list really
    // exists.
    if (!g_bfsel->pop) bfsel_close();
}
int bfsel_get_result() { return g_bfsel ? g_bfsel->get_result() : -1; }
int bfsel_get_sel() { return g_bfsel ? g_bfsel->get_sel() : -1; }
const bfsel_item* bfsel_get_item(int row) { return g_bfsel ? g_bfsel->get_item(row) : nullptr; }
void bfsel_close() { bfsel_delete(&g_bfsel); }
