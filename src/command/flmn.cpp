// The ship management screen.
#include "command/flmn.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "battle/battle_exec.h"
#include "command/baseinfo.h"
#include "command/fl_load.h"
#include "command/fleet.h"
#include "command/florg.h"
#include "command/sh_names.h"
#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/d_loss.h"
#include "data/d_move.h"
#include "data/run_state.h"
#include "data/sh_fuel.h"
#include "data/shiplist.h"
#include "data/unit_tables.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "gmdata.h"
#include "map/weapon.h"
#include "map/map_view.h"
#include "turn/fl_supply.h"
#include "turn/turn.h"
#include "ui/msgbox.h"
#include "ui/msgpump.h"
#include "ui/numpad.h"
#include "ui/panel.h"

// Maps a screen row of the goods page to a goods kind: row 0 shows kind 10, row 10 kind 8, row 12
// kind 0. The label array in good_text follows the same row order, so a change here needs the same
// change there.
const int flmn_goods_rows[13] = {10, 11, 12, 1, 3, 5, 6, 2, 7, 4, 8, 9, 0};

namespace {

constexpr uint32_t KEY = 0xFFFF00FFu;
// State of the one open screen. flmn_open resets it, the click handlers change it and the cells
// draw straight from it. At most one of t and f is set; b is set for a base or for a fleet whose
// port resolves.
flmn_state g_m;
std::vector<ctrl_rec> g_rows;

// A control's user code holds its kind in the top four bits and a value in the low twelve. Table
// cells put the row in the low byte and the column above it: list row 3, column 9 is 0x3903.
enum code : int {
    K_HEAD = 0x1000, K_FILTER = 0x2000, K_ROW = 0x3000, K_SHAC = 0x4000, K_BSAC = 0x5000, K_GOOD = 0x6000,
    K_BTN = 0x7000, K_SUM = 0x8000
};
// Columns abut: each x is the previous x plus the previous width (24 + 60 = 84, 84 + 80 = 164),
// and the last ends at 1004 of the panel's 1024. Widening one means shifting those after it.
constexpr int kColX[FLMN_COLS] = {24, 84, 164, 284, 404, 454, 514, 584, 634, 694, 754, 804, 854, 904, 954};
constexpr int kColW[FLMN_COLS] = {60, 80, 120, 120, 50, 60, 70, 50, 60, 60, 50, 50, 50, 50, 50};
// Order on the button bar, which differs from the numeric order of the button codes. flmn_button_x
// turns the index in this array into a position.
constexpr int kButtons[] = {FB_DETAIL, FB_ORG, FB_SCUTTLE, FB_BREAKUP, FB_AIR, FB_LOAD, FB_HOIL, FB_GAS, FB_CLOSE};

int option(int n) { return gm ? gm->h.option[n] : 0; }
// True for a fleet whose port resolved. A base's own screen answers false, which is why
// flmn_has_button tests kind 0 next to it.
bool in_port() { return g_m.kind != 0 && g_m.b != nullptr; }
bool fleet_kind() { return g_m.kind == 1 || g_m.kind == 2; }

// Finds the chain heads to list and their count. The fleets are tested before the base because a
// fleet in port has b set too, and would otherwise show the base's ships.
const packed_i16* heads(int* n)
{
    if (g_m.t) return *n = TF_DIV_N, g_m.t->div;
    if (g_m.f) return *n = 1, &g_m.f->head;
    if (g_m.b) return *n = BS_SHLIST_N, g_m.b->shlist;
    return *n = 0, nullptr;
}

// Rejects a number whose ship record is missing or free, or whose class can't be found in the
// table for its kind (submarine or surface), so that such entries never reach the list.
bool ship_ok(int n)
{
    const ship* sh = get_ship(g_m.side, n);
    if (!sh || sh->is_free()) return false;
    if (sh->kind() == SK_SUB) return get_submclas(g_m.side, sh->clas_no()) != nullptr;
    return get_shipclas(g_m.side, sh->clas_no()) != nullptr;
}

// Recomputes g_m.ships from the chains, the filter and the visibility flag, then repairs scroll
// and selection. Cells index into this list, so it has to run after a change to the chains or the
// filter.
void build_list()
{
    g_m.ships.clear();
    // An unsighted foreign base gives an empty list, unless developer mode is on.
    if (!g_m.visible && !g_developer_mode) return;
    int nh = 0;
    const packed_i16* h = heads(&nh);
    for (int d = 0; d < nh; ++d) {
        // For a task force, filters 0 to 4 name a division and 5 lets them all through.
        if (g_m.t && g_m.filter < 5 && d != g_m.filter) continue;
        // A submarine fleet has a single chain, shown under filters 5 and 0; the other filters
        // leave the list empty.
        if (g_m.f && g_m.filter != 5 && g_m.filter != 0) continue;
        for (int n : chain_ships(g_m.side, &h[d], 1)) {
            if (!ship_ok(n)) {
                LogPrintf("!flmn_open: ship %d!\n", n);
                continue;
            }
            // A base has no divisions, so its filter asks which ships could join division 0 to 4.
            // Passing the ship's own submarine flag makes submarines appear under filter 0 instead
            // of being refused everywhere.
            if (g_m.kind == 0 && g_m.filter < 5 &&
                !florg_div_accepts(g_m.side, n, g_m.filter, ship_data[g_m.side][n].kind() == SK_SUB))
                continue;
            g_m.ships.push_back(n);
        }
    }
    // The inner max keeps an empty list at 0 rather than -1, so first never goes negative.
    if (g_m.first > std::max(0, int(g_m.ships.size()) - 1)) g_m.first = 0;
    if (g_m.sel >= int(g_m.ships.size())) g_m.sel = -1;
}

// Turns the selected row into a ship number, or -1 when nothing is selected. sel is an index and
// not a ship number, so code that reorders or shortens the list must clear it.
int sel_ship() { return g_m.sel >= 0 && g_m.sel < int(g_m.ships.size()) ? g_m.ships[size_t(g_m.sel)] : -1; }

// Redraws the existing controls from g_m. The ship list, the background and the set of controls
// stay as they are; changes to those need rebuild.
void refresh()
{
    if (g_m.pnl) g_m.pnl->broadcast(SPR_REFRESH);
}

void rebuild();

const char* page_bg()
{
    if (g_m.kind == 0) return g_m.page == 3 ? "gra/main/flt/flstat_e.bmp" : g_m.page == 2 ? "gra/main/flt/flstatld.bmp"
                                                                                       : "gra/main/flt/flstatav.bmp";
    if (!in_port() || g_m.page == 3) return "gra/main/flt/kanunei.bmp";
    return g_m.page == 2 ? "gra/main/flt/kanunei_kon2.bmp" : "gra/main/flt/kanunei_kon1.bmp";
}

void put(char* out, int size, int v) { std::snprintf(out, size_t(size), "%d", v); }

void head_text(int k, char* out, int size)
{
    out[0] = 0;
    switch (k) {
    case 0: std::snprintf(out, size_t(size), "%s", g_m.t ? g_m.t->name : g_m.f ? g_m.f->name : g_m.b ? g_m.b->name : "");
        break;
    case 1: {
        // A base has no flagship, so the cell stays blank there.
        if (!fleet_kind()) break;
        const int fs = g_m.t ? get_tf_flagship(g_m.side, g_m.no) : get_sf_flagship(g_m.side, g_m.no);
        if (const ship* sh = get_ship(g_m.side, fs)) std::snprintf(out, size_t(size), "%s", sh->name);
        break;
    }
    case 2: put(out, size, int(g_m.ships.size())); break;
    case 3: {
        int n = 0;
        for (int s : g_m.ships) n += class_size(g_m.side, &ship_data[g_m.side][s]);
        put(out, size, n);
        break;
    }
    }
}

// Summary of the selected ship: aircraft aboard, capacity, gasoline, class maximum maintenance.
void sum_text(int k, char* out, int size)
{
    out[0] = 0;
    const int n = sel_ship();
    const ship* sh = get_ship(g_m.side, n);
    if (!sh) return;
    switch (k) {
    case 0: put(out, size, sh_ac_count(g_m.side, n)); break;
    case 1: put(out, size, sh_ac_cap(g_m.side, n)); break;
    case 2: put(out, size, sh->gas); break;
    }
}

// Formats one aircraft entry: column 0 is the type's name, 1 its crew class, 2 to 8 are num[0] to
// num[6], and 9 is the sum over num. A type of -1 marks an empty slot and leaves the text blank.
void ac_text(const ac_load* list, int e, int col, char* out, int size)
{
    out[0] = 0;
    if (!list || e < 0 || e >= AC_LOAD_N || list[e].type == -1) return;
    const ac_load& a = list[e];
    if (col == 0) {
        const actype* t = get_actype(g_m.side, a.type);
        std::snprintf(out, size_t(size), "%s", t ? t->name : "");
    } else if (col == 1) {
        const actype* t = get_actype(g_m.side, a.type);
        put(out, size, t ? t->crew_class() : 0);
    } else if (col <= 8) {
        put(out, size, a.num[col - 2]);
    } else {
        int n = 0;
        for (int16_t v : a.num) n += v;
        put(out, size, n);
    }
}

const ac_load* ship_ac()
{
    const ship* sh = get_ship(g_m.side, sel_ship());
    return sh ? sh->ac : nullptr;
}

void good_text(int row, int col, char* out, int size)
{
    static const char* const names[13] = {"戦闘部隊", "設営部隊", "整備部隊", "鉄鉱石", "鉄礬土", "鉄", "軽銀",
                                          "石炭", "弾薬", "食料", "重油", "ガソリン", "原油"};
    out[0] = 0;
    // The label is looked up by row but the amounts by goods kind, so the two indexes must not be
    // mixed.
    const int k = flmn_goods_rows[row];
    if (col == 0) {
        std::snprintf(out, size_t(size), "%s", names[row]);
    } else if (col == 1 && g_m.b) {
        if (k < 10)
            disp_bs_mat(g_m.b, k, out, size);
        else
            put(out, size, g_m.b->get_mat(k));
    } else if (col == 2) {
        const ship* sh = get_ship(g_m.side, sel_ship());
        // A kind the ship can't carry stays blank, which sets it apart from a carriable kind with
        // 0 aboard.
        if (sh && sh_can_carry(g_m.side, sel_ship(), k)) put(out, size, sh_cargo_of(sh, k));
    }
}

// Callback shared by every control of the screen. It splits the user code into kind and value,
// deals with buttons first, then drawing, then the wheel, and treats what is left as a possible
// click.
int cell_proc(spr* s, int event)
{
    const int code = get_ctrl_rec(s)->user;
    const int kind = code & 0xF000, v = code & 0xFFF;
    if (kind == K_BTN) {
        // Button controls are created on every page, so one that doesn't apply is made transparent
        // and its events are dropped here.
        if (!flmn_has_button(v)) {
            if (event == SPR_CREATE || event == SPR_REFRESH) s->set_alpha(0);
            return 0;
        }
        s->set_alpha(255);
        // flmn_button may rebuild or delete the panel that owns s, so s must not be used after
        // this call.
        if (btn_push(s, event, btn_face_cells(96, 24, v).cell) == 1) flmn_button(v);
        return 0;
    }
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        char text[96] = "";
        bool shown = true, sel = false;
        switch (kind) {
        case K_HEAD: head_text(v, text, sizeof text); break;
        case K_FILTER:
            std::snprintf(text, sizeof text, "%s", v == 5 ? "全" : v == 0 ? "1" : v == 1 ? "2" : v == 2 ? "3" : v == 3 ? "4" : "5");
            sel = g_m.filter == v;
            break;
        case K_ROW: {
            const int row = v & 0xFF, col = v >> 8;
            const int item = g_m.first + row;
            // flmn_cell returns false for a value the player may not see; the cell is then drawn
            // empty although text has been filled.
            if (item < int(g_m.ships.size())) shown = flmn_cell(g_m.ships[size_t(item)], col, text, sizeof text);
            sel = item == g_m.sel;
            break;
        }
        case K_SHAC: ac_text(ship_ac(), (v & 0xFF), v >> 8, text, sizeof text); break;
        case K_BSAC: ac_text(g_m.b ? g_m.b->ac : nullptr, (v & 0xFF), v >> 8, text, sizeof text); {
            const ac_load* l = g_m.b ? g_m.b->ac : nullptr;
            const int e = v & 0xFF;
            // Base aircraft that the selected ship can't take are drawn at alpha 85. With no ship
            // selected they keep full opacity.
            if (l && l[e].type != -1 && sel_ship() >= 0 && !ac_can_board(g_m.side, l[e].type, sel_ship()))
                s->set_text(text), s->set_color(255, 255, 255, 85);
            else
                s->set_text(text), s->set_color(255, 255, 255, 255);
            return 0;
        }
        case K_GOOD: good_text(v & 0xFF, v >> 8, text, sizeof text); break;
        case K_SUM: sum_text(v, text, sizeof text); break;
        }
        s->set_text(shown ? text : "");
        s->set_color(255, sel ? 64 : 255, sel ? 64 : 255, 255);
        return 0;
    }
    if (event == SPR_WHEEL && kind == K_ROW) {
        // Scrolling stops when the last ship reaches the bottom row: 20 ships on 15 rows let first
        // run from 0 to 5. A positive wheel value moves towards the top.
        const int most = std::max(0, int(g_m.ships.size()) - FLMN_ROWS);
        g_m.first = std::clamp(g_m.first - g_spr_input.wheel, 0, most);
        refresh();
        return 0;
    }
    // A click counts on release, and only if the pointer is still over the same cell, so dragging
    // off cancels it.
    if (event != SPR_LUP || !s->is_mouse_over()) return 0;
    switch (kind) {
    case K_FILTER: flmn_filter(v); break;
    case K_ROW: flmn_select(g_m.first + (v & 0xFF)); break;
    case K_SHAC:
        // Only the count columns and the total start a move to the base; clicks on the name and
        // crew class do nothing.
        if ((v >> 8) >= 2) flmn_ac_to_base(v & 0xFF);
        break;
    case K_BSAC: flmn_ac_to_ship(v & 0xFF); break;
    case K_GOOD:
        // Loading starts from the ship's column; the label and the base's stock don't react.
        if ((v >> 8) == 2) flmn_load_good(flmn_goods_rows[v & 0xFF]);
        break;
    }
    return 0;
}

void add(int order, int kind, float x, float y, float w, float h, const char* text, int font, int format, int user)
{
    g_rows.push_back(ctrl_rec{order, kind, 0, x, y, w, h, 255, 255, 255, 255, KEY, text, font, format, nullptr, cell_proc,
                              user});
}

// Lays out the controls for the current page: header, filters and list are common, pages 0 and 1
// add aircraft tables, page 2 the goods table, and page 3 nothing more.
void build_rows()
{
    g_rows.clear();
    add(2, STR, 24, 12, 300, 24, "", 4, 4, K_HEAD | 0);
    add(2, STR, 340, 12, 300, 24, "", 4, 4, K_HEAD | 1);
    add(2, STR, 700, 12, 96, 24, "", 3, 6, K_HEAD | 2);
    add(2, STR, 820, 12, 116, 24, "", 3, 6, K_HEAD | 3);
    // The first filter cell stands for "all" (value 5); the next five carry 0 to 4 and read 1 to 5
    // on screen.
    for (int f = 0; f < 6; ++f) add(2, STR, float(24 + 40 * f), 40, 36, 24, "", 3, 5, K_FILTER | (f == 0 ? 5 : f - 1));
    for (int r = 0; r < FLMN_ROWS; ++r)
        for (int c = 0; c < FLMN_COLS; ++c)
            add(3, STR, float(kColX[c]), float(FLMN_LIST_Y + FLMN_ROW_H * r), float(kColW[c]), FLMN_ROW_H, "", 3,
                c <= FC_STATE || c == FC_CARGO ? 4 : 6, K_ROW | r | (c << 8));
    if (g_m.page == 0 || g_m.page == 1) {
        for (int r = 0; r < FLMN_AC_ROWS; ++r)
            for (int c = 0; c < 10; ++c) {
                const float x = c == 0 ? 24.f : float(160 + 60 * (c - 1)), w = c == 0 ? 130.f : 56.f;
                add(3, STR, x, float(FLMN_AC_Y + FLMN_ROW_H * r), w, FLMN_ROW_H, "", 3, c ? 6 : 4, K_SHAC | r | (c << 8));
                // Without a base there is no second aircraft table, as for a fleet at sea.
                if (g_m.b)
                    add(3, STR, x, float(FLMN_BS_AC_Y + FLMN_ROW_H * r), w, FLMN_ROW_H, "", 3, c ? 6 : 4,
                        K_BSAC | r | (c << 8));
            }
        for (int k = 0; k < 3; ++k) add(2, STR, 880, float(FLMN_AC_Y + 24 * k), 100, 20, "", 3, 6, K_SUM | k);
    } else if (g_m.page == 2) {
        for (int r = 0; r < 13; ++r)
            for (int c = 0; c < 3; ++c)
                add(3, STR, float(24 + 150 * c), float(FLMN_GOODS_Y + FLMN_ROW_H * r), 140, FLMN_ROW_H, "", 3,
                    c ? 6 : 4, K_GOOD | r | (c << 8));
    }
    for (int b : kButtons)
        add(4, IMG, float(flmn_button_x(b)), FLMN_BTN_Y, 96, 24, "gra/main/flt/kanunei_bot.bmp", 0, 0, K_BTN | b);
    // create_ctrls receives no count, so this blank record has to stay last to mark the end.
    g_rows.push_back(ctrl_rec{});
}

// Full redraw after a change of list, page or filter; without a panel it does nothing. The list is
// built first because new controls read it as they are created, and the old controls go before
// build_rows clears the records.
void rebuild()
{
    if (!g_m.pnl) return;
    build_list();
    g_m.pnl->destroy_ctrls();
    g_m.pnl->set_bg(page_bg(), KEY, 255, nullptr, nullptr, nullptr);
    g_m.pnl->bg->set_rect(g_m.pnl->x, g_m.pnl->y, g_m.pnl->w, g_m.pnl->h);
    build_rows();
    g_m.pnl->create_ctrls(g_rows.data(), nullptr, nullptr);
}

// Keypads and the detail window open 20 above the panel. The fallback of 220 equals the 200 given
// to the panel in flmn_open plus that 20.
int keypad_priority() { return g_m.pnl ? g_m.pnl->priority + 20 : 220; }

// Recomputes the fleet's range and aircraft totals, which depend on its ships. Call it after
// changing a ship's fuel or aircraft; for a base there is nothing to do.
void fleet_figures()
{
    if (g_m.t) {
        tf_calc_range(g_m.no, g_m.side);
        tf_set_ac_num(g_m.side, g_m.no);
    } else if (g_m.f) {
        sf_calc_range(g_m.no, g_m.side);
        sf_set_ac_num(g_m.side, g_m.no);
    }
}

// Refuels heavy oil (gas false) or gasoline.
void supply(bool gas)
{
    const char* fn = gas ? "supply_gas" : "supply_hoil";
    if (!g_m.b) {
        LogPrintf("!%s: bsp NULL!\n", fn);
        return;
    }
    // Goods kinds in the base's stock: 8 is heavy oil, 9 gasoline.
    const int kind = gas ? 9 : 8;
    const int n = sel_ship();
    // With no ship selected the whole fleet is refuelled. That makes no sense for a base, so kind
    // 0 is logged and refused.
    if (n < 0) {
        if (!fleet_kind()) {
            LogPrintf("!%s: flkind 0!\n", fn);
            return;
        }
        int need = 0;
        if (g_m.t) need = gas ? tf_need_gas(g_m.no, g_m.side) : tf_need_hoil(g_m.no, g_m.side);
        if (g_m.f) need = gas ? sf_need_gas(g_m.no, g_m.side) : sf_need_hoil(g_m.no, g_m.side);
        // Fleet refuelling is all or nothing: if the stock doesn't cover the summed need, no ship
        // gets fuel and the player is told to supply ships one by one.
        if (g_m.b->get_mat(kind) < need) {
            msg_ok(gas ? "根拠地のガソリンが不足しているので全艦に補充できません。「情報」コマンドで個別に補給して下さい。"
                       : "根拠地の重油が不足しているので全艦に補充できません。「情報」コマンドで個別に補給して下さい。");
            return;
        }
        if (g_m.t) gas ? tf_supply_gas(g_m.no, g_m.side, g_m.bs) : tf_supply_hoil(g_m.no, g_m.side, g_m.bs);
        if (g_m.f) gas ? sf_supply_gas(g_m.no, g_m.side, g_m.bs) : sf_supply_hoil(g_m.no, g_m.side, g_m.bs);
        fleet_figures();
        refresh();
        return;
    }
    ship* sh = get_ship(g_m.side, n);
    const sh_fuel fu = sh_fuel_of(g_m.side, sh);
    const int stock = g_m.b->get_mat(kind);
    // Ships store heavy oil in units a thousand times finer than the base's stock and the keypad.
    // Gasoline uses one unit throughout.
    const int cur = gas ? sh->gas : sh->hoil / 1000;
    const int cap = gas ? fu.gas_cap : fu.hoil_cap / 1000;
    // The keypad asks for the new amount aboard, not for an amount to add. With capacity 5, 2
    // aboard and 1 in stock, the limit is min(5, 2 + 1) = 3.
    const int v = inpnum(keypad_priority(), 0, std::max(0, std::min(cap, cur + stock)), cur);
    // An unchanged value writes nothing (heavy oil below a thousand stays aboard).
    if (v < 0 || v == cur) return;
    if (gas)
        sh->gas = int16_t(v);
    else
        sh->hoil = v * 1000;
    // The base takes the opposite change: going from 2 to 3 adds -1 to the stock, and entering
    // less than is aboard hands fuel back.
    g_m.b->add_mat(kind, cur - v);
    sh_calc_range(g_m.side, n);
    fleet_figures();
    refresh();
}

// Removes the selected ship by the route its owner needs: base, task force or submarine fleet. It
// returns without effect when no ship is selected.
void scuttle()
{
    const int n = sel_ship();
    if (n < 0) return;
    if (g_m.kind == 0) {
        dispose_btm2(g_m.bs, n, g_m.side);
    } else if (g_m.t) {
        // Read before tf_ship_sunk, which works on the same task force and could change the field.
        const bool flag = g_m.t->flagship == n;
        tf_ship_sunk(g_m.no, n, g_m.side);
        if (flag) g_m.t->flagship = -1;
        // use is read after the loss, so the flagship check is skipped for a record that is no
        // longer in use.
        if (g_m.t->use) check_tf_flagship(g_m.side, g_m.no);
    } else if (g_m.f) {
        const bool flag = g_m.f->flagship == n;
        sf_ship_sunk(g_m.no, n, g_m.side);
        if (flag) g_m.f->flagship = -1;
        if (g_m.f->use) check_sf_flagship(g_m.side, g_m.no);
    }
    // The row index would otherwise fall on the ship that moves up into the gap, and the next
    // command would hit it.
    g_m.sel = -1;
    rebuild();
}

}  // namespace

const flmn_state& flmn() { return g_m; }

// Places a button by its index in kButtons: 96 wide with a gap of 8, so FB_LOAD at index 5 lies at
// 24 + 104 * 5 = 544. Close is pinned to the right edge at 904. An unknown button gets -1000, off
// the panel.
int flmn_button_x(int b)
{
    int i = 0;
    for (int k : kButtons) {
        if (k == b) return b == FB_CLOSE ? 1024 - 24 - 96 : 24 + 104 * i;
        ++i;
    }
    return -1000;
}

int flmn_col_x(int col) { return col >= 0 && col < FLMN_COLS ? kColX[col] : -1000; }

// The one rule for whether a button exists. cell_proc asks it when drawing and flmn_button before
// acting, so a hidden button can't be run by a direct call either.
bool flmn_has_button(int b)
{
    const bool view_page = g_m.page == 3;
    switch (b) {
    case FB_DETAIL:
    case FB_CLOSE: return true;
    case FB_ORG: return fleet_kind() && !view_page;
    case FB_SCUTTLE: return !view_page;
    case FB_BREAKUP: return in_port() && !view_page;
    case FB_AIR:
    case FB_LOAD: return (in_port() || g_m.kind == 0) && !view_page;
    case FB_HOIL:
    case FB_GAS: return (in_port() || g_m.kind == 0) && !view_page && g_m.refuel;
    default: return false;
    }
}

bool flmn_cell(int n, int col, char* out, int size)
{
    out[0] = 0;
    const ship* sh = get_ship(g_m.side, n);
    if (!sh) return false;
    const bool sub = sh->kind() == SK_SUB;
    const shipclas* c = sub ? nullptr : get_shipclas(g_m.side, sh->clas_no());
    const int cargo_kind = sh->cargo0_kind();
    // Cargo is shown for merchant ships when the supply rule is on, and for goods kinds 10 to 12
    // in any ship and under either rule.
    const bool cargo = (sh->kind() == SK_MC && gm_supply_rule()) || (cargo_kind >= 10 && cargo_kind <= 12);
    switch (col) {
    case FC_RANK: std::snprintf(out, size_t(size), "%s", sh_kind_name(g_m.side, n)); break;
    case FC_TYPE: std::snprintf(out, size_t(size), "%s", sh_type_name(g_m.side, n)); break;
    case FC_CLASS: std::snprintf(out, size_t(size), "%s", sh_class_name(g_m.side, n)); break;
    case FC_NAME: std::snprintf(out, size_t(size), "%s", sh->name); break;
    case FC_STATE: std::snprintf(out, size_t(size), "%s", sh_state_name(sh->state())); break;
    case FC_CARGO:
        if (cargo)
            if (const char* g = sh_cargo_name(g_m.side, n)) std::snprintf(out, size_t(size), "%s", g);
        break;
    case FC_AMOUNT:
        if (cargo && cargo_kind < CARGO_EMPTY) put(out, size, sh->cargo0);
        break;
    case FC_SIZE: put(out, size, sh->step); break;
    case FC_HOIL:
        if (gm_supply_rule()) put(out, size, sh->hoil / 1000);
        break;
    case FC_RANGE: put(out, size, int(sh_range(sh))); break;
    case FC_AC: put(out, size, sh_ac_count(g_m.side, n)); break;
    case FC_AC_MAX: put(out, size, sh_ac_cap(g_m.side, n)); break;
    case FC_AA: put(out, size, c ? c->aa : 0); break;
    case FC_ASW: put(out, size, c ? c->b1 : 0); break;
    case FC_GUN: put(out, size, c ? c->gun : 0); break;
    // An unknown column leaves here, before col is used as an index into need.
    default: return false;
    }
    if (!g_m.view) return true;
    // A foreign base shows more by the enemy-information setting.
    static const int need[FLMN_COLS] = {0, 0, 1, 2, 0, 2, 2, 1, 0, 0, 1, 1, 1, 1, 1};
    // need follows the order of flmn_col. With option 11 at 1, a foreign base shows the columns
    // needing 0 or 1 but hides name, cargo and amount, which need 2.
    return option(11) >= need[col];
}

void flmn_select(int row)
{
    if (row < 0 || row >= int(g_m.ships.size())) return;
    // Choosing the row that is already selected opens the ship's details and keeps the selection.
    if (row == g_m.sel) {
        sh_detail_open(keypad_priority(), g_m.side, g_m.ships[size_t(row)], 0);
        return;
    }
    g_m.sel = row;
    refresh();
}

// A new filter gives a different list, so selection and scroll position are dropped before the
// rebuild.
void flmn_filter(int f)
{
    if (f < 0 || f > 5) return;
    g_m.filter = f;
    g_m.sel = -1;
    g_m.first = 0;
    rebuild();
}

// Unlike a filter change, this keeps the selected ship, so the player can go from its aircraft to
// its cargo.
void flmn_page(int p)
{
    if (p < 0 || p > 3) return;
    g_m.page = p;
    rebuild();
}

void flmn_load_good(int kind)
{
    const int n = sel_ship();
    if (n < 0 || !g_m.b || !sh_can_carry(g_m.side, n, kind)) return;
    const int most = sh_cargo_max(g_m.side, n, g_m.bs, kind, 0);
    // The keypad starts at the present cargo and returns the new total; 0 is a valid answer, and a
    // negative result leaves the cargo alone. A negative maximum is raised to 0 to keep the range
    // valid.
    const int v = inpnum(keypad_priority(), 0, std::max(most, 0), sh_cargo_of(get_ship(g_m.side, n), kind));
    if (v < 0) return;
    sh_set_cargo(g_m.side, n, g_m.bs, kind, v);
    refresh();
}

// Moves aircraft from base entry e to the selected ship. Here the keypad value is the number to
// move, not a new total, so it starts at 0.
void flmn_ac_to_ship(int e)
{
    const int n = sel_ship();
    if (n < 0 || !g_m.b || e < 0 || e >= AC_LOAD_N || g_m.b->ac[e].type == -1) return;
    if (!ac_can_board(g_m.side, g_m.b->ac[e].type, n)) {
        char text[96];
        std::snprintf(text, sizeof text, "%sには搭載できません。", ship_data[g_m.side][n].name);
        msg_ok(text);
        return;
    }
    const int v = inpnum(keypad_priority(), 0, get_ac_sh_num(g_m.bs, g_m.side, e, n), 0);
    if (v > 0 && move_ac_sh(g_m.bs, g_m.side, e, n, v) > 0) fleet_figures();
    refresh();
}

// The reverse of flmn_ac_to_ship: e indexes the ship's own aircraft list. get_ac_bs_num and
// move_ac_bs take ship and entry first, whereas the calls towards the ship take the base first.
void flmn_ac_to_base(int e)
{
    const int n = sel_ship();
    if (n < 0 || !g_m.b || e < 0 || e >= AC_LOAD_N || ship_data[g_m.side][n].ac[e].type == -1) return;
    const int v = inpnum(keypad_priority(), 0, get_ac_bs_num(n, e, g_m.side, g_m.bs), 0);
    if (v > 0 && move_ac_bs(n, e, g_m.side, g_m.bs, v) > 0) fleet_figures();
    refresh();
}

void supply_hoil(int) { supply(false); }
void supply_gas(int) { supply(true); }

// Dissolves the fleet, which needs a port. On a base's own screen neither t nor f is set, so
// nothing happens.
void flmn_breakup()
{
    if (!g_m.b) {
        LogPrintf("!flmn_breakup: bsp NULL!\n");
        return;
    }
    if (g_m.t) tf_breakup(g_m.no, g_m.side);
    if (g_m.f) sf_breakup(g_m.no, g_m.side);
}

void flmn_button(int b)
{
    if (!flmn_has_button(b)) return;
    switch (b) {
    case FB_DETAIL:
        if (sel_ship() >= 0) sh_detail_open(keypad_priority(), g_m.side, sel_ship(), 0);
        break;
    case FB_ORG: {
        // This panel goes first because florg_open puts up a panel of its own and runs its own
        // message loop. The two -1 arguments, no base and no second fleet, select reorganisation.
        panel_delete(&g_m.pnl);
        florg_open(g_m.t ? FO_TF : FO_SF, g_m.no, g_m.side, -1, -1);
        g_m.done = 1;
        break;
    }
    case FB_SCUTTLE: scuttle(); break;
    case FB_BREAKUP:
        flmn_breakup();
        panel_delete(&g_m.pnl);
        // The fleet this screen was showing has just been dissolved, so the loop in flmn_open must
        // end.
        g_m.done = 1;
        break;
    case FB_AIR: flmn_page(1); break;
    case FB_LOAD: flmn_page(2); break;
    case FB_HOIL: supply_hoil(0); break;
    case FB_GAS: supply_gas(0); break;
    case FB_CLOSE: g_m.done = 1; break;
    }
}

// Runs the screen modally: fills g_m, pumps messages until done is set or the application quits,
// then restores the map. Unusable arguments are logged and return 1 at once, the same value as an
// ordinary close.
int flmn_open(int side, int kind, int no, int view)
{
    g_m = flmn_state{};
    g_m.kind = kind, g_m.side = side, g_m.no = no, g_m.view = view;
    // The lookup is part of the condition, so a fleet number that resolves to nothing falls
    // through to the error branch.
    if (kind == 1 && (g_m.t = get_tf(side, no))) {
        g_m.bs = g_m.t->port;
    } else if (kind == 2 && (g_m.f = get_sf(side, no))) {
        g_m.bs = g_m.f->port;
    } else if (kind == 0 && get_bs(no)) {
        g_m.bs = no;
    } else {
        LogPrintf("!flmn_open: kind %d no %d!\n", kind, no);
        g_m.kind = -1;
        return 1;
    }
    g_m.b = get_bs(g_m.bs);
    // Keeps b and bs in step: a fleet without a resolvable port has a null base and -1.
    if (!g_m.b) g_m.bs = -1;
    if (view && kind == 0) g_m.visible = aybs_isfriend(no) || is_bs_sighted(no);
    // Fleets refuel in port; a base's own ships only in developer mode. The next line withdraws
    // both when the supply rule is off.
    g_m.refuel = (fleet_kind() && g_m.b) || (kind == 0 && g_developer_mode);
    if (!gm_supply_rule()) g_m.refuel = 0;
    // A read-only view starts on page 3, where flmn_has_button leaves just Detail and Close.
    g_m.page = view ? 3 : 0;
    const int shown = map_show(0);
    const ScreenLayout& l = screen_layout();
    g_m.pnl = new panel(200, l.inner_left + (l.inner_width - 1024) / 2, l.inner_top + (l.inner_height - 768) / 2, 1024, 768);
    g_m.pnl->set_border(nullptr, nullptr, nullptr);
    g_m.pnl->set_bg(page_bg(), KEY, 255, nullptr, nullptr, nullptr);
    rebuild();
    int quit = 0;
    while (!g_m.done)
        if (pump_msg_once()) {
            quit = 1;
            break;
        }
    panel_delete(&g_m.pnl);
    map_show(shown);
    wait_redraw(0);
    // Kind -1 marks the screen as closed; the remaining fields keep their last values for readers
    // of flmn().
    g_m.kind = -1;
    return quit ? 0 : 1;
}
