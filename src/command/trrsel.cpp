// Land transports by road: kind choice, route list and order dialog.
#include "command/trrsel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/accessors.h"
#include "data/ac_loads.h"
#include "data/d_alloc.h"
#include "data/ground_trans_list.h"
#include "data/run_state.h"
#include "data/unit_tables.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "gmdata.h"
#include "turn/ground_trans.h"
#include "ui/msgbox.h"
#include "ui/numpad.h"
#include "ui/panel.h"
#include "ui/slider.h"

namespace {

// Sets up goods, troop and crew transports between bases joined by road. trans_destinations finds
// the bases that can be reached, trrsel_build turns them into rows with the order that exists for
// each, and a click on a row opens the order dialog through DlgCOM40. The dialog edits a working
// record in g_to; press then writes it to the one-time orders or to the origin's regular routes,
// or deletes the order. Afterwards the list is rebuilt from the stores. g_ts belongs to the list,
// g_to to the dialog above it.
constexpr uint32_t KEY = 0xFFFF00FFu;
constexpr int TROOP_MAX = 255, GOODS_MAX = 999999, CREW_MAX = 9999;

trrsel_state g_ts;
trord_state g_to;
SLIDER* g_slider = nullptr;

bool valid_bs(int b) { return gm && b >= 0 && b < BS_N && b < gm->bd_n && gm->bs[b].is_valid(); }

void add(std::vector<ctrl_rec>& t, int kind, float x, float y, float w, float h, const char* text, int format,
         spr_cb cb, int user)
{
    t.push_back(ctrl_rec{2 + (kind == IMG), kind, 0, x, y, w, h, 255, 255, 255, 255, KEY, text, 3, format, nullptr,
                         cb, user});
}

panel* centred(int priority, int w, int h, const char* bg) { return panel_centred(priority, w, h, bg, KEY); }

ClsGroundTransProgram routes_of(int bs) { return ClsGroundTransProgram(gm->route_data[bs]); }

int free_once_slot()
{
    for (int i = 0; i < TRANS_N; ++i)
        if (gm->trans_ord[i].state == 0) return i;
    return -1;
}

}  // namespace

const trrsel_state& trrsel() { return g_ts; }
const trord_state& trord() { return g_to; }

int trans_kind_ask(int priority)
{
    const int k = msg_dlg_sel(priority, "輸送の種類を選択してください。", 4, 0);
    return k >= 1 && k <= 3 ? k : 0;
}

// Breadth-first search with out as both result and queue. If 3 borders 5 and 8, and 5 borders 9,
// the result for 3 is 5, 8, 9. The order matters, because the cut at TRR_DEST_MAX then drops the
// bases furthest away in steps.
std::vector<int> trans_destinations(int origin)
{
    std::vector<int> out;
    if (!valid_bs(origin)) return out;
    const int army = aybs(origin);
    std::vector<bool> taken(BS_N, false);
    taken[size_t(origin)] = true;
    // The origin's own neighbours first, then breadth first from every base taken.
    for (size_t at = 0, from = size_t(origin);; from = size_t(out[at++])) {
        for (int k = 0; k < BS_NEIGH_N; ++k) {
            const int n = gm->bs[from].neigh[k];
            if (n >= BS_N) break;
            // A base of another country is neither listed nor searched from, so it also blocks the
            // way to what lies behind it.
            if (taken[size_t(n)] || !valid_bs(n) || !aybs_is_same_country(n, army)) continue;
            if (int(out.size()) >= TRR_DEST_MAX) return out;
            taken[size_t(n)] = true;
            out.push_back(n);
        }
        if (at >= out.size()) break;
    }
    return out;
}

// A kind 2 row is a regular route, kind 3 a one-time order and kind 1 a convoy already under way.
// Regular mode gives one row per destination; otherwise the kind 3 rows come first and the convoys
// after them. An invalid origin has no destinations, so route_data isn't indexed with it.
std::vector<trr_entry> trrsel_build(int origin, int regular)
{
    std::vector<trr_entry> rows;
    const std::vector<int> dests = trans_destinations(origin);
    if (regular) {
        for (int d : dests) {
            int idx = -1;
            for (int k = 0; k < ROUTE_DATA_N && idx < 0; ++k) {
                const trans& r = gm->route_data[origin][k];
                if (r.use == 1 && r.dst_bs == d) idx = k;
            }
            // An index of -1 marks a destination without an order; choosing it starts a new one.
            rows.push_back({2, 0, d, idx});
        }
        return rows;
    }
    for (int d : dests) {
        int idx = -1;
        for (int i = 0; i < TRANS_N && idx < 0; ++i) {
            const trans& o = gm->trans_ord[i];
            if (o.state == 1 && o.src_bs == origin && o.dst_bs == d) idx = i;
        }
        rows.push_back({3, 0, d, idx});
    }
    for (int d : dests) {
        trans t{};
        // A destination can have several convoys, with one row for each. The row keeps the number
        // from GetDataNo, not the position p, because the dialog looks the convoy up by number.
        for (int p = 0; gGroundTransList.GetDataAt(p, &t); ++p)
            if (t.src_bs == origin && t.dst_bs == d) rows.push_back({1, 0, d, gGroundTransList.GetDataNo(p)});
    }
    return rows;
}

const char* trr_state_text(int origin, const trr_entry& e, int* colour)
{
    *colour = 0;
    if (e.index < 0) return "未実行";
    if (e.kind == 2) {
        *colour = 2;
        // A route can be in use but halted: trrsel_build finds it by use, and state decides
        // between running and 停止.
        const bool on = origin >= 0 && origin < BS_N && e.index < ROUTE_DATA_N && gm->route_data[origin][e.index].state == 1;
        return on ? "定期" : "定期[停止]";
    }
    *colour = 1;
    return e.kind == 3 ? "実行中" : "経由中";
}

// ---- the route list

namespace {

int list_cell(spr* s, int event)
{
    const ctrl_rec* r = get_ctrl_rec(s);
    // The low byte is the row and the rest the column: 0x103 is row 3 of the state column.
    const int row = r->user & 0xFF, col = r->user >> 8;
    const int item = g_ts.first + row;
    switch (event) {
    case SPR_CREATE:
        if (row == 0 && col == 0)
            g_slider = SLIDER::SLIDER_int(g_ts.pnl, &g_ts.first, TRR_ROWS, int(g_ts.rows.size()), TRR_ROWS * 22, s,
                                          -360, 364, 0);
        [[fallthrough]];
    case SPR_REFRESH: {
        const char* text = "";
        int colour = 0;
        if (item < int(g_ts.rows.size())) {
            const trr_entry& e = g_ts.rows[size_t(item)];
            if (col == 0) text = gm->bs[e.dest].get_name();
            else text = trr_state_text(g_ts.bs, e, &colour);
        }
        s->set_text(text);
        if (colour == 1) s->set_color(255, 64, 64, 255);
        else if (colour == 2) s->set_color(64, 224, 64, 255);
        else s->set_color(255, 255, 255, 255);
        break;
    }
    case SPR_DESTROY:
        if (row == 0 && col == 0) slider_delete(&g_slider);
        return 0;
    case SPR_LUP:
        if (s->is_mouse_over() && item < int(g_ts.rows.size())) DlgCOM40(item, s);
        return 0;
    default: break;
    }
    if (row == 0 && col == 0 && g_slider) g_slider->ctrl_proc(s, event);
    return 0;
}

int list_btn(spr* s, int event)
{
    const btn_faces f = btn_face_cells(100, 24, 0);
    if (btn_push(s, event, f.cell) == 1) g_ts.result = 2;
    return 0;
}

}  // namespace

// Gives 0 when no list could be shown and 2 once it was, whatever was done in it.
int trrsel_open(int priority, int bs, int regular)
{
    if (!valid_bs(bs)) return 0;
    g_ts = trrsel_state{};
    g_ts.bs = bs, g_ts.regular = regular ? 1 : 0;
    g_ts.rows = trrsel_build(bs, g_ts.regular);
    if (g_ts.rows.empty()) {
        msg_ok("輸送できる自軍根拠地がありません。");
        return 0;
    }
    std::vector<ctrl_rec> t;
    add(t, STR, 16, 16, 200, 20, "根拠地名", 4, nullptr, -1);
    add(t, STR, 224, 16, 140, 20, "輸送種別", 4, nullptr, -1);
    for (int r = 0; r < TRR_ROWS; ++r) {
        add(t, STR, 16, float(40 + 22 * r), 200, 20, "", 4, list_cell, r);
        add(t, STR, 224, float(40 + 22 * r), 128, 20, "", 4, list_cell, r | 1 << 8);
    }
    add(t, IMG, 146, 216, 100, 24, "gra/main/trans/bg_keiro_bot.bmp", 0, list_btn, 0x7F00);
    t.push_back(ctrl_rec{});
    g_ts.pnl = centred(priority, TRRSEL_W, TRRSEL_H, "gra/main/trans/bg_keiro.bmp");
    g_ts.pnl->create_ctrls(t.data(), nullptr, nullptr);
    panel_run_modal(&g_ts.pnl, &g_ts.result);
    g_ts.pnl = nullptr;
    return 2;
}

int trrsel_open_main(int bs, int regular) { return trrsel_open(200, bs, regular); }

void DlgCOM40(int row, spr* control)
{
    if (row < 0 || row >= int(g_ts.rows.size())) return;
    const trr_entry e = g_ts.rows[size_t(row)];
    // A new order needs a free slot, which is checked before the dialog opens so that nothing is
    // typed in vain. Kind 1 rows come with a convoy's number and aren't tested for a slot.
    if (e.index < 0) {
        if (e.kind == 3 && free_once_slot() < 0) {
            msg_ok("輸送命令が多過ぎます。これ以上設定する事はできません。");
            return;
        }
        if (e.kind == 2 && routes_of(g_ts.bs).GetEmptyRoute() < 0) {
            msg_ok("定期輸送命令は１根拠地につき５箇所までです。");
            return;
        }
    }
    const int pri = control ? control->priority + 10 : 210;
    trans_order_open(pri, g_ts.bs, e.dest, e.index, e.kind);
    // Slots close up and orders move between the stores: every entry is looked up again.
    g_ts.rows = trrsel_build(g_ts.bs, g_ts.regular);
    // The list may have got shorter, so first is pulled back until the last page is full, or to 0
    // when the rows fit on one page.
    if (g_ts.first > int(g_ts.rows.size()) - TRR_ROWS) g_ts.first = std::max(0, int(g_ts.rows.size()) - TRR_ROWS);
    if (g_ts.pnl) g_ts.pnl->broadcast(SPR_REFRESH);
}

// ---- the order dialog

namespace {

// Goes by the kind of the clicked row, which also holds for a new order, where opened is 0.
bool regular_entry() { return g_to.kind == 2; }

// Items 0 to 12 are the stock kinds, 13 to 16 the fcrew levels and 17 to 20 the bcrew levels: item
// 18 gives (18 - 13) % 4 = 1, so bcrew[1].
int base_item(int bs, int i)
{
    const base& b = gm->bs[bs];
    if (i < 13) return b.get_mat(i);
    const int l = (i - 13) % 4;
    return i < 17 ? int(b.fcrew[l]) : int(b.bcrew[l]);
}
// Uses the numbering of base_item, so an item means the same in a base and in an order: item 15 is
// crew0[2].
int rec_item(const trans& r, int i)
{
    if (i < 10) return r.goods[i];
    if (i == 10) return r.combat;
    if (i == 11) return r.constr;
    if (i == 12) return r.maint;
    const int l = (i - 13) % 4;
    return i < 17 ? int(r.crew0[l]) : int(r.crew1[l]);
}
// Caps before narrowing to 8 bits: 300 troops become 255, where the cast alone would leave 44. The
// caller has already dropped negative values.
void set_rec_item(trans& r, int i, int v)
{
    if (i < 10) r.goods[i] = std::min(v, GOODS_MAX);
    else if (i == 10) r.combat = uint8_t(std::min(v, TROOP_MAX));
    else if (i == 11) r.constr = uint8_t(std::min(v, TROOP_MAX));
    else if (i == 12) r.maint = uint8_t(std::min(v, TROOP_MAX));
    else if (i < 17) r.crew0[(i - 13) % 4] = std::min(v, CREW_MAX);
    else r.crew1[(i - 13) % 4] = std::min(v, CREW_MAX);
}
// Whether the item shows: goods under the supply rule, crews under the crew rule.
bool item_shown(int i) { return i < 10 ? gm_supply_rule() : i < 13 ? true : gm_crew_rule(); }
// Troops and crews go by one-time orders only.
bool item_dashed(int i) { return i >= 10 && regular_entry(); }

// For a regular order just the goods count, because store_regular clears troops and crews and
// would otherwise store an empty route.
bool has_cargo(const trans& r, bool goods_only)
{
    for (int i = 0; i < TRO_ITEMS; ++i)
        if ((!goods_only || i < 10) && rec_item(r, i) != 0) return true;
    return false;
}

// One turn per step between listed bases, so four bases take 3; an empty route gives 0 and not -1.
int route_turns() { return g_to.route.empty() ? 0 : int(g_to.route.size()) - 1; }

int order_cell(spr* s, int event)
{
    const int u = get_ctrl_rec(s)->user;
    char t[64] = "";
    switch (event) {
    case SPR_CREATE:
    case SPR_REFRESH: {
        if (u < TRO_ROUTE) {
            // Table cells are numbered column * 100 + item: 215 is column 2, item 15, the order's
            // crew0[2]. Columns 0 and 1 read the origin's and the destination's current stock.
            const int col = u / 100, i = u % 100;
            if (!item_shown(i)) {
                std::snprintf(t, sizeof t, "%s", i < 10 ? "----" : "");
            } else if (col < 2 && i < 10) {
                const base& b = gm->bs[col == 0 ? g_to.origin : g_to.dest];
                std::snprintf(t, sizeof t, "%d", int(b.goods[i]));
            } else if (col == 2 && item_dashed(i)) {
                std::snprintf(t, sizeof t, "%s", "---");
            } else {
                std::snprintf(t, sizeof t, "%d",
                              col == 2 ? rec_item(g_to.rec, i) : base_item(col == 0 ? g_to.origin : g_to.dest, i));
            }
        } else if (u >= TRO_ROUTE && u < TRO_ROUTE + 5) {
            const int k = g_to.first + u - TRO_ROUTE;
            if (k < int(g_to.route.size())) std::snprintf(t, sizeof t, "%s", gm->bs[g_to.route[size_t(k)]].get_name());
        } else if (u == TRO_UP || u == TRO_DOWN) {
            std::snprintf(t, sizeof t, "%s", u == TRO_UP ? "▲" : "▼");
        } else if (u == TRO_TURNS) {
            std::snprintf(t, sizeof t, "%d", route_turns());
        } else if (u >= TRO_INFO && u < TRO_INFO + 8) {
            const base& o = gm->bs[g_to.origin];
            const base& d = gm->bs[g_to.dest];
            switch (u - TRO_INFO) {
            case 0: std::snprintf(t, sizeof t, "%s", o.get_name()); break;
            case 1: std::snprintf(t, sizeof t, "%s", d.get_name()); break;
            case 2: std::snprintf(t, sizeof t, "%s", o.get_mt_name()); break;
            case 3: std::snprintf(t, sizeof t, "%d", int(o.res_prod)); break;
            case 4: std::snprintf(t, sizeof t, "%s", d.get_pt_name()); break;
            case 5: std::snprintf(t, sizeof t, "%d", int(d.plant_cap)); break;
            default: break;
            }
        }
        s->set_text(t);
        break;
    }
    case SPR_LUP:
        if (!s->is_mouse_over()) break;
        if (u == TRO_UP || u == TRO_DOWN) {
            // Five lines are visible, so eight bases give a last start of 3; five or fewer give 0
            // and the arrows have nothing to scroll.
            const int last = std::max(0, int(g_to.route.size()) - 5);
            g_to.first = std::clamp(g_to.first + (u == TRO_UP ? -1 : 1), 0, last);
            if (g_to.pnl) g_to.pnl->broadcast(SPR_REFRESH);
        } else if (u >= TRO_REC && u < TRO_REC + TRO_ITEMS) {
            const int i = u - TRO_REC;
            if (!item_shown(i) || item_dashed(i)) break;
            const int stock = std::max(0, base_item(g_to.origin, i));
            const int v = inpnum(s->priority + 10, 0, stock, i < 10 ? stock : rec_item(g_to.rec, i));
            if (v >= 0) set_rec_item(g_to.rec, i, v);
            if (g_to.pnl) g_to.pnl->broadcast(SPR_REFRESH);
        }
        break;
    default: break;
    }
    return 0;
}

const char* const TOO_MANY = "輸送命令が多過ぎます。\nこれ以上設定する事はできません。";

// The One-time button.
int store_once()
{
    const int o = g_to.origin;
    ClsGroundTransProgram routes = routes_of(o);
    // The one-time slot is found before the regular order is given up, so a refusal loses nothing.
    const int slot = g_to.opened == 3 ? g_to.index : free_once_slot();
    if (slot < 0) {
        msg_ok(TOO_MANY);
        return -1;
    }
    if (slot >= TRANS_N) {
        msg_ok("輸送エラー");
        return -1;
    }
    // Changing a regular route into a one-time order removes it from the origin's table, so the
    // goods aren't ordered under both.
    if (g_to.opened == 2) {
        if (g_developer_mode) LogPrintf("!定期->通常\n");
        routes.ClearRouteData(g_to.index);
    }
    trans r = g_to.rec;
    // use = 0 marks the order as one-time, and the origin is also the current base, as the
    // transport starts from there.
    r.state = 1, r.use = 0, r.src_bs = uint8_t(o), r.dst_bs = uint8_t(g_to.dest), r.cur_bs = uint8_t(o);
    // A new order has to be given the very slot found above, or the record would be written to a
    // different one; a reopened order overwrites its own slot.
    if (g_to.opened != 3 && trans_new(o) != slot) return -1;
    gm->trans_ord[slot] = r;
    return 3;
}

// The Regular button.
int store_regular()
{
    const int o = g_to.origin;
    ClsGroundTransProgram routes = routes_of(o);
    // A regular route that was opened keeps its slot; otherwise an empty one is needed, and it is
    // found before the one-time order is cleared.
    const int slot = g_to.opened == 2 ? g_to.index : routes.GetEmptyRoute();
    if (slot < 0) {
        msg_ok(TOO_MANY);
        return -1;
    }
    if (g_to.opened == 3) {
        if (g_developer_mode) LogPrintf("!通常->定期\n");
        trans_clear(g_to.index);
    }
    trans r = g_to.rec;
    // use = 1 is what trrsel_build looks for when it matches a regular route to a destination.
    r.state = 1, r.use = 1, r.src_bs = uint8_t(o), r.dst_bs = uint8_t(g_to.dest), r.cur_bs = 255;
    // A regular route carries goods only.
    r.combat = r.constr = r.maint = 0;
    for (int l = 0; l < 4; ++l) r.crew0[l] = r.crew1[l] = 0;
    if (g_developer_mode) LogPrintf("!定期陸上SET %d:%d %d:%d %d %d\n", slot, r.state, r.use, r.src_bs, r.dst_bs, r.cur_bs);
    routes.SetRouteData(slot, &r);
    return 2;
}

// Goes by opened, the store the record was read from, and not by the row's kind.
int delete_order()
{
    switch (g_to.opened) {
    case 1:
        // The cargo is unloaded for the origin while the convoy's entry still exists; the same
        // number is then used to delete it.
        routes_of(g_to.origin).UnloadGoods(g_to.index, g_to.origin);
        gGroundTransList.DeleteData(g_to.index);
        return 0;
    case 2: routes_of(g_to.origin).ClearRouteData(g_to.index); return 0;
    case 3: trans_clear(g_to.index); return 0;
    default: return -1;
    }
}

// done ends the dialog and result is what the caller gets. They are separate because 0, for a
// deleted order, is a real result and couldn't also mean that the dialog is still running.
void press(int b)
{
    if (b == TB_CANCEL) {
        g_to.result = -1, g_to.done = 1;
        return;
    }
    if (b == TB_DELETE) {
        g_to.result = delete_order(), g_to.done = 1;
        return;
    }
    const bool regular = b == TB_REGULAR;
    if (!has_cargo(g_to.rec, regular)) {
        msg_ok("輸送データが設定されていません。");
        return;
    }
    // A convoy under way can be looked at or deleted, but its cargo can't be changed: edits in
    // g_to.rec are dropped here.
    if (g_to.opened == 1) {
        if (g_developer_mode) LogPrintf("!陸上輸送経由中\n");
        g_to.result = -1, g_to.done = 1;
        return;
    }
    const int r = regular ? store_regular() : store_once();
    // After a refusal the dialog stays open with the amounts as entered.
    if (r < 0) return;
    g_to.result = r, g_to.done = 1;
}

int order_btn(spr* s, int event)
{
    const int b = get_ctrl_rec(s)->user - TRO_BTN;
    const btn_faces f = btn_face_cells(130, 26, b);
    if (btn_push(s, event, f.cell) == 1) press(b);
    return 0;
}

const char* const CREW_NAME[8] = {"戦闘機練度１", "戦闘機練度２", "戦闘機練度３", "戦闘機練度４",
                                  "爆撃機練度１", "爆撃機練度２", "爆撃機練度３", "爆撃機練度４"};

// Item 12 ends up at 296 and item 13 at 320, 6 pixels more than a plain step, which sets the crew
// rows apart.
float item_y(int i) { return float(i < 13 ? 80 + 18 * i : 320 + 18 * (i - 13)); }

}  // namespace

int trans_order_open(int priority, int origin, int dest, int index, int kind)
{
    const bool bad_index = (kind == 3 && index >= TRANS_N) || (kind == 2 && index >= ROUTE_DATA_N);
    if (!valid_bs(origin) || !valid_bs(dest) || bad_index || kind < 1 || kind > 3) {
        LogPrintf("!bid= %d\n target_bid= %d\n land_lane_val= %d\n", origin, dest, index);
        return -1;
    }
    g_to = trord_state{};
    g_to.origin = origin, g_to.dest = dest, g_to.index = index, g_to.kind = kind;
    // 0 means a new order; otherwise this is the store the record is read from.
    g_to.opened = index < 0 ? 0 : kind;
    ClsGroundTransProgram routes = routes_of(origin);
    trans r{};
    bool have = false;
    if (g_to.opened == 3) r = gm->trans_ord[index], have = true;
    else if (g_to.opened == 2) have = routes.GetRouteData(index, &r) != 0;
    else if (g_to.opened == 1) have = gGroundTransList.GetData(index, &r) != 0;
    // An order that is new or no longer found starts as an empty record between the two bases, and
    // opened = 0 has the buttons store it afresh.
    if (!have) {
        std::memset(&r, 0, sizeof r);
        r.src_bs = uint8_t(origin), r.dst_bs = uint8_t(dest);
        g_to.opened = 0;
    }
    // From here the dialog works on g_to.rec, so leaving with Cancel changes nothing in the
    // stores.
    g_to.rec = g_to.copy = r;
    idlist path{};
    // The path is copied into g_to.route because the id list is freed right after, whether or not
    // a path was found.
    if (routes.GetTransRuteList(origin, dest, &path))
        for (int k = 0; k < path.count; ++k) g_to.route.push_back(path.id[k]);
    idlist_free(&path);

    std::vector<ctrl_rec> t;
    add(t, STR, 16, 14, 56, 20, "輸送元", 4, nullptr, -1);
    add(t, STR, 72, 14, 120, 20, "", 4, order_cell, TRO_INFO + 0);
    add(t, STR, 260, 14, 56, 20, "輸送先", 4, nullptr, -1);
    add(t, STR, 316, 14, 120, 20, "", 4, order_cell, TRO_INFO + 1);
    add(t, STR, 16, 36, 64, 20, "資源種類", 4, nullptr, -1);
    add(t, STR, 80, 36, 56, 20, "", 4, order_cell, TRO_INFO + 2);
    add(t, STR, 140, 36, 64, 20, "資源生産", 4, nullptr, -1);
    add(t, STR, 204, 36, 48, 20, "", 6, order_cell, TRO_INFO + 3);
    add(t, STR, 260, 36, 64, 20, "工場種類", 4, nullptr, -1);
    add(t, STR, 324, 36, 56, 20, "", 4, order_cell, TRO_INFO + 4);
    add(t, STR, 384, 36, 64, 20, "工場能力", 4, nullptr, -1);
    add(t, STR, 448, 36, 48, 20, "", 6, order_cell, TRO_INFO + 5);
    static const char* const heads[4] = {"品目", "輸送元", "輸送先", "輸送量"};
    for (int c = 0; c < 4; ++c) add(t, STR, float(c == 0 ? 16 : 108 + 80 * (c - 1)), 60, 76, 18, heads[c], 4, nullptr, -1);
    for (int i = 0; i < TRO_ITEMS; ++i) {
        const float y = item_y(i);
        add(t, STR, 16, y, 88, 18, i < 13 ? mt_str(i) : CREW_NAME[i - 13], 4, nullptr, -1);
        for (int c = 0; c < 3; ++c) add(t, STR, float(108 + 80 * c), y, 72, 18, "", 6, order_cell, 100 * c + i);
    }
    add(t, STR, 376, 60, 136, 18, "輸送経路", 4, nullptr, -1);
    for (int k = 0; k < 5; ++k) add(t, STR, 376, float(80 + 18 * k), 136, 18, "", 4, order_cell, TRO_ROUTE + k);
    add(t, STR, 376, 172, 60, 18, "", 5, order_cell, TRO_UP);
    add(t, STR, 452, 172, 60, 18, "", 5, order_cell, TRO_DOWN);
    add(t, STR, 376, 200, 96, 18, "必要ターン数", 4, nullptr, -1);
    add(t, STR, 472, 200, 40, 18, "", 6, order_cell, TRO_TURNS);
    for (int b = 0; b < 4; ++b)
        add(t, IMG, float(4 + 130 * b), 500, 130, 26, "gra/main/trans/l_yusou_bot.bmp", 0, order_btn, TRO_BTN + b);
    t.push_back(ctrl_rec{});
    g_to.pnl = centred(priority, TRORD_W, TRORD_H, "gra/main/trans/l_yusou.bmp");
    g_to.pnl->create_ctrls(t.data(), nullptr, nullptr);
    // When the panel closes without a button, done is still 0 and the result counts as a cancel.
    if (panel_run_modal(&g_to.pnl, &g_to.done) && !g_to.done) g_to.result = -1;
    g_to.pnl = nullptr;
    return g_to.result;
}
