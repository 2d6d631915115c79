// The aircraft development window.
#include "command/acdv.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "command/acplant.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "gmdata.h"
#include "map/weapon.h"
#include "turn/development.h"
#include "ui/numpad.h"
#include "ui/panel.h"

namespace {

constexpr uint32_t KEY = 0xFFFF00FFu;
constexpr int BTN_W = 104, BTN_H = 28;
// Buttons of "gra/main/acplant/mai_bot.bmp": navy tab, army tab, close; rows 3 and 4 are the
// tab buttons marked as current.
enum abtn : int { AB_NAVY = 0, AB_ARMY = 1, AB_CLOSE = 2 };

// Makers in the order their columns appear from left to right; each value is also the index into
// the pools, so the maker at position 0 of a list need not be maker 0.
const int kJnMakers[] = {0, 1, 2, 3, 4, 7};
const int kJaMakers[] = {0, 1, 5, 6};
const int kUnMakers[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0};
const int kUaMakers[] = {11, 12, 13, 14, 6, 7, 8, 15, 9, 10};

// What the open window shows. The cell and button procs read it instead of taking arguments, so it
// must be set before the controls are created.
struct view {
    int side = -1, tab = 0, priority = 0;
    float x = 0, y = 0;
};
view g_v;
panel* g_pnl = nullptr;
std::vector<ctrl_rec> g_rows;

bool pool_ok(int idx) { return idx >= 0 && idx < ACDEV_POOL_N; }

acdv_tab_def cur() { return acdv_tab_of(g_v.side, g_v.tab); }

// Opening: requests above what is left in their maker's pool are lowered, then the grants dealt.
void settle(int side, int tab)
{
    const acdv_tab_def t = acdv_tab_of(side, tab);
    int pools[ACDEV_POOL_N];
    acdev_calc_pt(pools, &gm->ac_pnt[t.plant0], t.plant_n);
    for (int i = 0; i < t.count; ++i) {
        ac_dev& d = t.recs[i];
        const int idx = d.dev_idx;
        // A finished project (type -1) or one with a maker outside the pools takes no points and
        // is left as it is.
        if (d.type == -1 || !pool_ok(idx)) continue;
        const int left = std::max(0, pools[idx]);
        // Earlier rows are served first: with 4 points in a pool and two requests of 3, the first
        // keeps 3 and the second is lowered to 1.
        if (d.req > left) d.req = uint8_t(left);
        pools[idx] -= d.req;
    }
    // The grants depend on the requests, so they are dealt again once all requests are final.
    acdev_set_pt(t.recs, t.count, &gm->ac_pnt[t.plant0], t.plant_n);
}

void refresh()
{
    if (g_pnl) g_pnl->broadcast(SPR_REFRESH);
}

void set_request(int i)
{
    const acdv_tab_def t = cur();
    ac_dev& d = t.recs[i];
    const int idx = d.dev_idx;
    if (d.type == -1 || !pool_ok(idx)) return;
    int pools[ACDEV_POOL_N], req[ACDEV_POOL_N];
    acdv_sums(g_v.side, g_v.tab, pools, req);
    // The row's own request is given back before the rest is counted: pool 5, requests of this
    // maker 4 in all, 1 of them here, leaves 5 + 1 - 4 = 2 as the highest entry.
    const int max = std::clamp(pools[idx] + d.req - req[idx], 0, ACDV_REQ_MAX);
    const int v = inpnum(g_v.priority + 100, 0, max, std::min<int>(d.req, max));
    // A negative entry or an unchanged one leaves the record and the grants alone.
    if (v < 0 || !gm || v == d.req) return;
    d.req = uint8_t(v);
    acdev_set_pt(t.recs, t.count, &gm->ac_pnt[t.plant0], t.plant_n);
    refresh();
}

// Cell codes: project row | column << 8; maker groups 0x1000 + k (left) and 0x1100 + k (pool).
constexpr int ROW_Y = 72, ROW_H = 24;
constexpr float kColX[7] = {16, 66, 116, 166, 326, 382, 444}, kColW[7] = {50, 50, 50, 160, 56, 56, 180};
enum acell : int { AC_LEFT = 0x1000, AC_POOL = 0x1100, AC_NAME = 0x1200 };

// A finished project passes whatever its maker index, since its row still shows the closing text.
bool row_ok(const ac_dev& d) { return d.type == -1 || pool_ok(d.dev_idx); }

int cell_proc(spr* s, int event)
{
    const int code = get_ctrl_rec(s)->user;
    const acdv_tab_def t = cur();
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        char text[48] = "";
        if (code >= AC_LEFT) {
            const int k = code & 0xFF;
            const int m = t.makers[k];
            int pools[ACDEV_POOL_N], req[ACDEV_POOL_N];
            acdv_sums(g_v.side, g_v.tab, pools, req);
            // The codes rise from AC_LEFT through AC_POOL to AC_NAME, so the highest is tested
            // first. The left figure is the pool less all requests of the maker.
            if (code >= AC_NAME)
                std::snprintf(text, sizeof text, "%s", acplant_maker_name(g_v.side, m));
            else
                std::snprintf(text, sizeof text, "%d", code >= AC_POOL ? pools[m] : pools[m] - req[m]);
            s->set_text(text);
            return 0;
        }
        const int row = code & 0xFF, col = code >> 8;
        const ac_dev& d = t.recs[row];
        if (row >= t.count) {
            if (col == 3) std::snprintf(text, sizeof text, "acdv%d>=%d!\n", row, t.count);
        } else if (row_ok(d)) {
            switch (col) {
            case 0: std::snprintf(text, sizeof text, "%d", d.level); break;
            case 1: std::snprintf(text, sizeof text, "%d", d.req); break;
            case 2: std::snprintf(text, sizeof text, "%d", d.level + d.grant); break;
            case 3: std::snprintf(text, sizeof text, "%s", d.type == -1 ? "開発終了" : d.name); break;
            case 4: std::snprintf(text, sizeof text, "%d", int(d.prog)); break;
            case 5: std::snprintf(text, sizeof text, "%d", int(d.need)); break;
            default: break;
            }
        }
        if (col == 6) {
            const ctrl_rec* r = get_ctrl_rec(s);
            const int need = row < t.count ? int(d.need) : 0;
            // Progress bar as a share of the cell width: progress 30 of 120 in a cell 180 wide
            // gives 45. A need of zero gives -1 and avoids the division; a width outside 1 to the
            // cell width hides the bar.
            const int w = need > 0 && row_ok(d) ? int(r->w * float(d.prog) / float(need)) : -1;
            const bool shown = w > 0 && w <= int(r->w) && row < t.count && d.type != -1;
            s->set_rect(g_pnl->x + r->x, g_pnl->y + r->y + 6, shown ? float(w) : 0.0f, r->h - 12);
            s->set_color(96, 200, 120, shown ? 255 : 0);
            return 0;
        }
        s->set_text(text);
        return 0;
    }
    if (event == SPR_LDOWN) {
        s->release_capture();
        return 0;
    }
    // Clicks count on release with the mouse still over the cell. Column 1 edits the request and
    // column 3 opens the aircraft's details; the maker cells above do nothing.
    if (event != SPR_LUP || !s->is_mouse_over() || code >= AC_LEFT || (code & 0xFF) >= t.count) return 0;
    const ac_dev& d = t.recs[code & 0xFF];
    if ((code >> 8) == 1) set_request(code & 0xFF);
    if ((code >> 8) == 3 && d.type != -1 && row_ok(d)) weapon_detail_open(g_v.priority + 100, 0, g_v.side, d.type, 0, -1);
    return 0;
}

int btn_proc(spr* s, int event)
{
    const int code = get_ctrl_rec(s)->user;
    // Tab buttons share their codes with the tabs 0 and 1, so the close button with code 2 is
    // never the marked one. A marked tab uses cell rows 3 and 4 and ignores a push.
    const bool marked = code == g_v.tab;
    const btn_faces f = btn_face_cells(BTN_W, BTN_H, marked ? 3 + code : code);
    if (btn_push(s, event, f.cell) != 1) return 0;
    if (code == AB_CLOSE) {
        acdv_close();
    } else if (!marked) {
        // Switching tabs closes the window and opens a new one. The view is copied first because
        // acdv_open overwrites g_v, and the sprite s is not touched after the close.
        const view v = g_v;
        acdv_close();
        acdv_open(v.priority, v.side, code);
    }
    return 0;
}

void build_rows()
{
    const acdv_tab_def t = cur();
    g_rows.clear();
    auto add = [](int kind, float x, float y, float w, float h, int fmt, int user) {
        // The cell code in user is the only link from a control back to its project or maker;
        // cell_proc takes it apart again.
        g_rows.push_back(ctrl_rec{2, kind, 0, x, y, w, h, 255, 255, 255, 255, KEY, "", 3, fmt, nullptr, cell_proc, user});
    };
    for (int k = 0; k < t.maker_n; ++k) {
        const float x = 16 + 62 * float(k);
        add(STR, x, 8, 60, 18, 5, AC_NAME + k);
        add(STR, x, 26, 30, 18, 6, AC_LEFT + k);
        add(STR, x + 30, 26, 30, 18, 6, AC_POOL + k);
    }
    // Row and column are packed as r | c << 8, so row 2, column 3 becomes 0x302. Column 6 is a
    // box, the progress bar, and the others are text.
    for (int r = 0; r < t.count; ++r)
        for (int c = 0; c < 7; ++c)
            add(c == 6 ? BOX : STR, kColX[c], float(ROW_Y + ROW_H * r), kColW[c], ROW_H, c == 3 ? 4 : 6, r | c << 8);
    for (int k = 0; k < 3; ++k)
        g_rows.push_back(ctrl_rec{3, IMG, 0, k < 2 ? 16 + 116 * float(k) : float(t.w - 120), float(t.h - 40), BTN_W, BTN_H,
                                  255, 255, 255, 255, KEY, "gra/main/acplant/mai_bot.bmp", 0, 0, nullptr, btn_proc, k});
    // An empty record closes the list.
    g_rows.push_back(ctrl_rec{});
}

}  // namespace

acdv_tab_def acdv_tab_of(int side, int tab)
{
    // The records are pointers into the live game data, so a change through recs is a change to
    // the game. gm must be set, and a side other than 0 is taken as side 1.
    if (side == 0 && tab == AT_NAVY)
        return {gm->acdev_jnavy, 18, 0, 1, kJnMakers, 6, "gra/main/acplant/mai_kokai_jp01.bmp", 648, 580};
    if (side == 0)
        return {gm->acdev_jarmy, 11, 1, 1, kJaMakers, 4, "gra/main/acplant/mai_kokai_jp02.bmp", 648, 412};
    if (tab == AT_NAVY)
        return {gm->acdev_usnavy, 15, 2, 2, kUnMakers, 11, "gra/main/acplant/mai_kokai_us01.bmp", 704, 547};
    return {gm->acdev_usarmy, 12, 4, 2, kUaMakers, 10, "gra/main/acplant/mai_kokai_us02.bmp", 704, 459};
}

void acdv_sums(int side, int tab, int* pools, int* requests)
{
    const acdv_tab_def t = acdv_tab_of(side, tab);
    // Both arrays need room for ACDEV_POOL_N entries. The pools are the full ones; requests are
    // summed beside them and not taken off.
    acdev_calc_pt(pools, &gm->ac_pnt[t.plant0], t.plant_n);
    for (int i = 0; i < ACDEV_POOL_N; ++i) requests[i] = 0;
    for (int i = 0; i < t.count; ++i) {
        const ac_dev& d = t.recs[i];
        if (d.type != -1 && pool_ok(d.dev_idx)) requests[int(d.dev_idx)] += d.req;
    }
}

panel* acdv_panel() { return g_pnl; }

void acdv_open(int priority, int side, int tab)
{
    // An open window is closed even when the arguments are then refused.
    acdv_close();
    if (!gm || side < 0 || side > 1) return;
    tab = tab == AT_ARMY ? AT_ARMY : AT_NAVY;
    const acdv_tab_def t = acdv_tab_of(side, tab);
    for (int i = 0; i < t.count; ++i)
        if (!row_ok(t.recs[i]))
            LogPrintf("!acdv_open: %d maker %d!\n", i, int(int16_t(t.recs[i].dev_idx)));
    // Requests are settled before the controls exist, because the cells read them as soon as they
    // are created.
    settle(side, tab);
    // Both tabs open at the corner of the side's larger window.
    const acdv_tab_def n = acdv_tab_of(side, AT_NAVY), a = acdv_tab_of(side, AT_ARMY);
    // Using the larger size of both tabs keeps the corner still when the tab changes: on side 0
    // the army tab is 412 high but is placed as if it were 580.
    const int w = std::max(n.w, a.w), h = std::max(n.h, a.h);
    const ScreenLayout& l = screen_layout();
    g_v = view{side, tab, priority, float(l.inner_left + (l.inner_width - w) / 2), float(l.inner_top + (l.inner_height - h) / 2)};
    g_pnl = new panel(priority, int(g_v.x), int(g_v.y), t.w, t.h);
    g_pnl->set_bg(t.bmp, KEY, 255, nullptr, nullptr, nullptr);
    g_pnl->bg->set_rect(g_pnl->x, g_pnl->y, g_pnl->w, g_pnl->h);
    build_rows();
    g_pnl->create_ctrls(g_rows.data(), nullptr, nullptr);
}

void acdv_close()
{
    if (g_pnl) panel_delete(&g_pnl);
}
