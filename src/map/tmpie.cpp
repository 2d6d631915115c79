/*
 * Opens, closes and redraws three small panels anchored to the bottom right corner of the map
 * view. tmpie_disp fills or empties the g_pnl slots that the other functions read and stores the
 * on/off state in the game record. Callbacks in the control tables fill the text or picture from
 * that record on create and refresh events, so a changed date or phase shows only at the next
 * refresh.
 */
#include "map/tmpie.h"

#include <algorithm>
#include <cstdio>

#include "data/dt.h"
#include "engine/main_wnd.h"
#include "data/run_state.h"
#include "gmdata.h"
#include "map/map_view.h"
#include "ui/panel.h"

int tmpie_style = 1;

namespace {

panel* g_pnl[3] = {nullptr, nullptr, nullptr};

int date_proc(spr* s, int event);
int phase_proc(spr* s, int event);
int pie_proc(spr* s, int event);

ctrl_rec g_date_rows[] = {
    {1, STR, 0, 4, 3, 126, 16, 0, 0, 0, 255, 0, "1941年12月31日", 4, -1, nullptr, date_proc, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, nullptr, nullptr, 0},
};
ctrl_rec g_phase_rows[] = {
    {1, STR, 0, 4, 6, 64, 14, 0, 0, 0, 255, 0, "1フェイズ", 1, -1, nullptr, phase_proc, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, nullptr, nullptr, 0},
};
ctrl_rec g_pie_rows[] = {
    {1, IMG, 0, 0, 0, 64, 64, 255, 255, 255, 255, TMPIE_KEY, "gra/main/tmpie.bmp", 0, 0, nullptr, pie_proc, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, nullptr, nullptr, 0},
};

void date_draw(spr* s)
{
    if (!gm) return;
    // The stored year counts from 1925: 16 gives 1941.
    const DT dt(gm->h.year + 1925, gm->h.month, gm->h.day);
    char text[64];
    dt.get_str(text, tmpie_style);
    s->set_text(text, tmpie_style_font(tmpie_style));
}

int date_proc(spr* s, int event)
{
    switch (event) {
    case SPR_CREATE:
    case SPR_REFRESH: date_draw(s); break;
    case SPR_RUP:
        if (g_developer_mode) {
            // Steps 1, 2, 0, 1; date_draw then picks the font of the new style too.
            tmpie_style = (tmpie_style + 1) % 3;
            date_draw(s);
        }
        break;
    default: break;
    }
    return 0;
}

int phase_proc(spr* s, int event)
{
    if ((event == SPR_CREATE || event == SPR_REFRESH) && gm) {
        char text[32];
        std::snprintf(text, sizeof text, "%dフェイズ", gm->h.phase + 1);
        s->set_text(text);
    }
    return 0;
}

int pie_proc(spr* s, int event)
{
    if ((event == SPR_CREATE || event == SPR_REFRESH) && gm) {
        const spr_pos16 cell{int16_t(tmpie_cell_x(gm->h.phase)), 0};
        s->set_srcpos(&cell);
    }
    return 0;
}

panel* open_one(int x, int y, int w, int h, const char* bg, ctrl_rec* rows)
{
    auto* p = new panel(TMPIE_PRIORITY, x, y, w, h);
    if (bg) p->set_bg(bg, 0, 255, nullptr, nullptr, nullptr);
    p->create_ctrls(rows, nullptr, p);
    return p;
}

void open_all()
{
    // Offsets are taken from the view's right and bottom edges: the date panel ends 4 pixels short
    // of both (136 - 132, 26 - 22) and the other two stand on its top edge.
    const map_rect v = map_view_rect();
    const int r = int(v.r), b = int(v.b);
    if (!g_pnl[0]) g_pnl[0] = open_one(r - 136, b - 26, 132, 22, "gra/main/tmpie_base02.bmp", g_date_rows);
    if (!g_pnl[1]) g_pnl[1] = open_one(r - 136, b - 48, 71, 22, "gra/main/tmpie_base01.bmp", g_phase_rows);
    if (!g_pnl[2]) g_pnl[2] = open_one(r - 68, b - 90, 64, 64, nullptr, g_pie_rows);
}

void close_all()
{
    // By reference, so panel_delete gets the address of the slot itself and not of a copy.
    for (panel*& p : g_pnl) panel_delete(&p);
}

}  // namespace

int tmpie_style_font(int style)
{
    static const int fonts[3] = {4, 3, 2};
    return style >= 0 && style < 3 ? fonts[style] : 4;
}

// Cells are 64 wide: phase 3 gives 192, phase 5 and above 320, a negative phase 0.
int tmpie_cell_x(int phase) { return phase < 0 ? 0 : 64 * std::min(phase, 5); }

int tmpie_disp(int state)
{
    const int prev = gm ? gm->h.date_ind : 0;
    // Without a game record a negative state becomes 0 and closes the panels.
    if (state < 0) state = prev;
    if (state)
        open_all();
    else
        close_all();
    if (gm) gm->h.date_ind = state ? 1 : 0;
    return prev;
}

void tmpie_refresh()
{
    for (panel* p : g_pnl)
        if (p) p->broadcast(SPR_REFRESH);
}

panel* tmpie_panel(int which) { return which >= 0 && which < 3 ? g_pnl[which] : nullptr; }
