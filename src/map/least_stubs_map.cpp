// Least forms of services that other parts of the game own; a merge with the real ones drops them.
#include "map/least_stubs_map.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "data/least_stubs_scnload.h"
#include "data/unit_arrays.h"
#include "engine/dlog.h"
#include "gmdata.h"
#include "ui/panel.h"
#include "ui/popup.h"

// ---- unit windows: a modeless panel with the unit's name until the command screens exist

namespace {
// The background drags the panel; its label goes with it.
int name_panel_bg_proc(spr* s, int event)
{
    if (event == SPR_DESTROY) {
        spr* t = static_cast<spr*>(s->get_user2());
        s->set_user2(nullptr);
        delete t;
        return 0;
    }
    return cb_panel_drag(s, event);
}

panel* open_named(int priority, int w, int h, const char* name)
{
    const map_rect v = map_view_rect();
    panel* p = new panel(priority, int(v.l + (v.w - float(w)) / 2), int(v.t + (v.h - float(h)) / 2), w, h);
    spr* t = spr::spr_text(priority + 1, name, 4, p->x, p->y + 8, float(w), 16, 5);
    p->set_frame(0, 0, 64, 192, name_panel_bg_proc, p, t);
    return p;
}
}  // namespace

panel* baseinfo_create(int priority, base* bs)
{
    if (!bs) return nullptr;
    bs->set_ship_num();
    return open_named(priority, 264, 420, bs->get_name());
}

panel* fl_open(int priority, void* record, int mode)
{
    if (!record) return nullptr;
    const char* name = mode == 2 ? static_cast<tf*>(record)->name : static_cast<sf*>(record)->name;
    return open_named(priority, 264, 420, name);
}

// ---- base/fleet choice list

namespace {
struct bfsel_list {
    std::vector<map_hit> items;
    std::vector<ctrl_rec> rows;
    std::vector<char*> texts;
    popup* pop = nullptr;
};
bfsel_list* g_bfsel = nullptr;

int bfsel_row_proc(spr* s, int event)
{
    popup* p = static_cast<popup*>(s->get_user2());
    return p ? p->row_proc(s, event, nullptr) : 0;
}
}  // namespace

void bfsel_close()
{
    if (!g_bfsel) return;
    bfsel_list* l = g_bfsel;
    g_bfsel = nullptr;
    delete l->pop;
    for (char* t : l->texts) delete[] t;
    delete l;
}

void bfsel_open(spr* owner, const map_hit* items, int n)
{
    if (!items || n <= 0) {
        LogPrintf("!bfsel: list %p n %d!\n", static_cast<const void*>(items), n);
        return;
    }
    bfsel_close();
    bfsel_list* l = new bfsel_list;
    l->items.assign(items, items + n);
    for (int i = 0; i < n; ++i) {
        const char* name = map_unit_name(items[i].rec, items[i].kind);
        char* t = new char[64];
        std::snprintf(t, 64, "%s", name);
        l->texts.push_back(t);
        l->rows.push_back(ctrl_rec{1, STR, 0, 0, float(24 * i), 256, 24, 0, 0, 0, 255, 0, t, 4, 5, nullptr,
                                   bfsel_row_proc, i});
    }
    l->rows.push_back(ctrl_rec{});
    const map_rect v = map_view_rect();
    const int h = 24 * n;
    const int pri = (owner ? owner->priority : 0) + 100;
    g_bfsel = l;
    l->pop = new popup(pri, int(v.l + (v.w - 256) / 2), int(v.t + (v.h - float(h)) / 2), 256, h, l->rows.data(),
                       owner, -1, nullptr);
}

int bfsel_get_result() { return g_bfsel && g_bfsel->pop ? g_bfsel->pop->result : -1; }
int bfsel_get_sel() { return g_bfsel && g_bfsel->pop && g_bfsel->pop->result == 1 ? g_bfsel->pop->cursor : -1; }

const map_hit* bfsel_get_item(int row)
{
    if (!g_bfsel || row < 0 || row >= int(g_bfsel->items.size())) return nullptr;
    return &g_bfsel->items[size_t(row)];
}

// ---- record pointers

int tf_ptr_side(const void* p)
{
    const tf* t = static_cast<const tf*>(p);
    for (int s = 0; s < 2; ++s)
        if (t >= &tf_data[s][0] && t < &tf_data[s][0] + TF_N) return s;
    return -1;
}
int tf_ptr_index(const void* p)
{
    const int s = tf_ptr_side(p);
    return s < 0 ? -1 : int(static_cast<const tf*>(p) - &tf_data[s][0]);
}
int sf_ptr_side(const void* p)
{
    const sf* t = static_cast<const sf*>(p);
    for (int s = 0; s < 2; ++s)
        if (t >= &sf_data[s][0] && t < &sf_data[s][0] + SF_N) return s;
    return -1;
}
int sf_ptr_index(const void* p)
{
    const int s = sf_ptr_side(p);
    return s < 0 ? -1 : int(static_cast<const sf*>(p) - &sf_data[s][0]);
}

// ---- the search-sector window
int srchwin_sector_on = 0;
