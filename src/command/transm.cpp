// Sea transports: the order from a base, the cargo screen and the fleet's dissolving at a base.
#include "command/transm.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "command/baseinfo.h"
#include "command/fl_load.h"
#include "command/florg.h"
#include "command/sh_names.h"
#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/d_move.h"
#include "data/geom.h"
#include "data/shiplist.h"
#include "data/unit_arrays.h"
#include "data/unit_tables.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "gmdata.h"
#include "map/map_view.h"
#include "command/rute.h"
#include "turn/scout.h"
#include "turn/turn.h"
#include "ui/msgbox.h"
#include "ui/na_msg.h"
#include "ui/numpad.h"
#include "ui/panel.h"
#include "ui/slider.h"

// Runs a sea transport from its forming at a base to its dissolving. trans_sea_order has the fleet
// organised and routed, trans_sea_set_route turns the decided route into the fleet's route record,
// and transm_open shows the cargo screen, where a click writes a ship's order for one trip. The
// screen's controls share g_tm: callbacks decode their control number, read or change that state
// and redraw through refresh. The estimates read the route record, so it has to be filled first.
// tf_trans_dissolve hands ships, fuel and cargo back to a base.
const int transm_kind_of_row[TRANSM_KINDS] = {1, 3, 0, 2, 5, 6, 9, 8, 7, 4, 10, 11, 12};

namespace {

constexpr uint32_t KEY = 0xFFFF00FFu;
constexpr int GOODS_MAX = 999999, TROOP_MAX = 255;
// In the order of transm_kind_of_row, so both tables have to change together: row 6 is ガソリン and
// maps to kind 9, row 7 is 重油 and maps to kind 8.
const char* const ROW_NAME[TRANSM_KINDS] = {"鉄鉱石", "鉄礬土", "原油", "石炭", "鉄",   "軽銀", "ガソリン",
                                             "重油",   "弾薬",   "食料", "戦闘", "設営", "整備"};

transm_state g_tm;
SLIDER* g_slider = nullptr;

void add(std::vector<ctrl_rec>& t, int kind, float x, float y, float w, float h, const char* text, int format,
         spr_cb cb, int user)
{
    t.push_back(ctrl_rec{2 + (kind == IMG), kind, 0, x, y, w, h, 255, 255, 255, 255, KEY, text, 3, format, nullptr,
                         cb, user});
}

// A base number of a route record, -1 for none (255) or one outside the bases.
int route_base(int b)
{
    if (b == 255) return -1;
    if (b >= BS_N) {
        LogPrintf("!transm_open: base %d!\n", b);
        return -1;
    }
    return b;
}

sl* route_of(int side, int tf) { return tf >= TF_TRANS_0 && tf < TF_N ? get_sl(side, tf - TF_TRANS_0) : nullptr; }

std::vector<int> fleet_ships(int side, int tf)
{
    const struct tf* t = get_tf(side, tf);
    return t ? chain_ships(side, t->div, TF_DIV_N) : std::vector<int>{};
}

// The amount of a ship's order for the trip (0 outbound, 1 return) of the kind.
int order_of(const ship* sh, int trip, int kind)
{
    // The outbound order sits in the cargo2 pair and the return order in the cargo1 pair. A trip
    // holds one kind per ship, so other kinds read as 0.
    if (trip == 0) return sh->cargo2_kind == kind ? int(sh->cargo2) : 0;
    return sh->cargo1_kind == kind ? int(sh->cargo1) : 0;
}

int cargo_sum(int trip, int kind)
{
    int sum = 0;
    for (int n : g_tm.ships)
        if (g_tm.sel < 0 || n == g_tm.sel) sum += order_of(get_ship(g_tm.side, n), trip, kind);
    return sum;
}

bool cell_shown(int kind) { return kind >= 10 || gm_supply_rule(); }

}  // namespace

const transm_state& transm() { return g_tm; }

// ---- estimates

int sl_route_length(const sl* s)
{
    if (!s) return 0;
    const base* home = get_bs(s->load_bs);
    const base* dest = get_bs(s->dest_bs());
    if (!home) return 0;
    // The points are kept from the port's side back toward home.
    int n = 0;
    while (n < ROUTE_PT_N && s->route[n].x != -1) ++n;
    int x = home->x, y = home->y, len = 0;
    // With three points the legs run home, route[2], route[1], route[0]; without points the loop
    // is skipped and the direct leg to the port is the whole length.
    for (int k = n - 1; k >= 0; --k) {
        const int px = s->route[k].x, py = s->route[k].y;
        len += calc_dist(x, y, px, py);
        x = px, y = py;
    }
    if (dest) len += calc_dist(x, y, dest->x, dest->y);
    return len;
}

int sl_hours(const sl* s, int speed)
{
    if (speed <= 0) return -1;
    // Kilometres become metres and knots become metres per hour (1852 m to the nautical mile):
    // 1852 km at 10 knots is 1852000 / 18520 = 100 hours. The fraction is dropped, and 64 bits
    // keep the products from overflowing.
    return int(int64_t(sl_route_length(s)) * 1000 / (int64_t(speed) * 1852));
}

int get_need_turn(const sl* s, int speed)
{
    if (!s) {
        LogPrintf("!get_need_turn: slp NULL!\n");
        return 0;
    }
    const int h = sl_hours(s, speed);
    // A turn is 72 hours and a started turn counts whole: 72 hours give int(1.999) = 1, 73 give
    // int(2.01) = 2. The -1 of an unusable speed becomes 0.
    return h < 0 ? 0 : int(h / 72.0 + 0.999);
}

// Sums over the ships in doubles and divides by 1000 once at the end, so small amounts aren't
// rounded away ship by ship. The -1 of sl_hours comes back as -1.
int transm_fuel(int side, int tf, int hours)
{
    const struct tf* t = get_tf(side, tf);
    if (!t || hours < 0 || t->speed == 0) return -1;
    double sum = 0;
    for (int n : fleet_ships(side, tf)) {
        const ship* sh = get_ship(side, n);
        if (!sh || sh->kind() == SK_SUB) continue;
        const shipclas* c = get_shipclas(side, sh->clas_no());
        // Consumption scales with the fleet's speed over the class's own: a use of 100 at 10 of 20
        // knots for 100 hours adds 5000, which is 5 in the result. The class speed check keeps the
        // division from hitting zero.
        if (c && c->speed > 0) sum += double(c->hoil_use) * t->speed / c->speed * hours;
    }
    return int(sum / 1000);
}

// ---- dissolving

int tf_trans_dissolve(int side, int tf, int bs)
{
    struct tf* t = get_tf(side, tf);
    base* b = get_bs(bs);
    if (!t || tf < TF_TRANS_0 || !b) return -1;
    tf_scout_reset(side, tf);
    const bool mine = aytf_is_player(side, tf);
    char text[128];
    // Stays 0 while the base can take the fleet, otherwise holds the message number for na_msg.
    // The country is tested before harbour room, so one reason is reported; an anchorage of 65535
    // skips the room test.
    int refusal = 0;
    if (!aybs_is_same_country(bs, aytf(side, tf))) {
        std::snprintf(text, sizeof text, "%sは現在、連合軍の占領中！", b->get_name());
        refusal = 15;
    } else if (b->anchorage != 65535 &&
               int(b->anchorage) - get_bs_anchor_use(bs, side) < get_tf_anchor_size(tf, side)) {
        std::snprintf(text, sizeof text, "%sは港に入りきりません！", t->name);
        refusal = 23;
    }
    // A refused fleet keeps its ships but loses its route; the map moves and the message shows for
    // the player's own fleet.
    if (refusal) {
        if (mine) {
            map_center_wait(t->x, t->y);
            na_msg(refusal, text);
        }
        clear_route(t->route);
        return -1;
    }
    const bool supply = gm_supply_rule();
    for (int d = 0; d < TF_DIV_N; ++d) {
        // The ship numbers are gathered before the loop, which unlinks the ships from the division
        // as it goes.
        for (int n : chain_ships(side, &t->div[d], 1)) {
            ship* sh = get_ship(side, n);
            // The tanks are zeroed below, so their contents go to the base first. Heavy oil is
            // stocked in thousands, so a ship with 2500 adds 2 to kind 8; gas is added unscaled.
            if (supply) {
                bs_add_goods(bs, 8, sh->hoil / 1000);
                bs_add_goods(bs, 9, sh->gas);
            }
            if (sh->kind() == SK_MC) {
                const int k = sh->cargo0_kind();
                if (k >= 0 && k <= 12 && sh->cargo0 != 0) bs_add_goods(bs, k, sh->cargo0);
                sh->set_cargo0_kind(CARGO_EMPTY);
                sh->cargo0 = 0;
                sh->cargo1_kind = sh->cargo2_kind = CARGO_EMPTY;
                sh->cargo1 = sh->cargo2 = 0;
            }
            sh->set_belong(SB_BS);
            sh->bel_val = uint8_t(bs);
            sh->hoil = 0, sh->gas = 0, sh->range = 0;
            // The list deletion may move the division's head, so it works on a copy that is
            // written back before the ship joins the base's list.
            int16_t head = t->div[d];
            ship_list_del(&head, n, side);
            t->div[d] = head;
            bs_ins(bs, n, side);
        }
    }
    tf_clear(tf, side);
    return 0;
}

// ---- the cargo screen

namespace {

// End 0 is home and end 1 the port; the trips use the same numbers because trip 0 loads at home
// and trip 1 at the port.
const base* end_base(int e) { return get_bs(e == 0 ? g_tm.home : g_tm.dest); }

void refresh()
{
    if (g_tm.pnl) g_tm.pnl->broadcast(SPR_REFRESH);
}

// Cells are numbered row * 4 + column with the fourth column unused: u = 9 is row 2, column 1, so
// with first at 5 it shows the name of item 7 in the ship list.
int ship_cell(spr* s, int event)
{
    const int u = get_ctrl_rec(s)->user - TM_SHIP;
    const int row = u / 4, col = u % 4;
    const int item = g_tm.first + row;
    const int n = item < int(g_tm.ships.size()) ? g_tm.ships[size_t(item)] : -1;
    switch (event) {
    // Cell 0 owns the slider that scrolls g_tm.first; the case falls through so that the text is
    // set at creation too.
    case SPR_CREATE:
        if (u == 0)
            g_slider = SLIDER::SLIDER_int(g_tm.pnl, &g_tm.first, TRANSM_ROWS, int(g_tm.ships.size()), TRANSM_ROWS * 24,
                                          s, -300, 304, 0);
        [[fallthrough]];
    case SPR_REFRESH: {
        const char* text = "";
        if (n >= 0) {
            const ship* sh = get_ship(g_tm.side, n);
            if (col == 0) text = sh_type_name(g_tm.side, n) ? sh_type_name(g_tm.side, n) : "";
            else if (col == 1) text = sh->name;
            else text = sh_state_name(sh->state());
        }
        s->set_text(text);
        if (n >= 0 && n == g_tm.sel) s->set_color(255, 224, 64, 255);
        else s->set_color(255, 255, 255, 255);
        break;
    }
    case SPR_DESTROY:
        if (u == 0) slider_delete(&g_slider);
        return 0;
    case SPR_LUP:
        if (s->is_mouse_over() && n >= 0) {
            g_tm.sel = n;
            refresh();
        }
        return 0;
    default: break;
    }
    if (u == 0 && g_slider) g_slider->ctrl_proc(s, event);
    return 0;
}

void info_text(int u, char* t, int size)
{
    const struct tf* f = get_tf(g_tm.side, g_tm.tf);
    if (u == TM_NAME) {
        std::snprintf(t, size_t(size), "%s", f ? f->name : "");
        return;
    }
    if (u == TM_HOME || u == TM_DEST) {
        const base* b = end_base(u - TM_HOME);
        std::snprintf(t, size_t(size), "%s", b ? b->get_name() : "");
        return;
    }
    if (u >= TM_INFO && u < TM_INFO + 8) {
        const base* b = end_base((u - TM_INFO) / 4);
        if (!b) return;
        switch ((u - TM_INFO) % 4) {
        case 0: std::snprintf(t, size_t(size), "%s", b->get_mt_name()); break;
        case 1: std::snprintf(t, size_t(size), "%d", int(b->res_prod)); break;
        case 2: std::snprintf(t, size_t(size), "%s", b->get_pt_name()); break;
        default: std::snprintf(t, size_t(size), "%d", int(b->plant_cap)); break;
        }
        return;
    }
    // Twenty numbers per end, 13 of them used: TM_STOCK + 23 is end 1, row 3, kind 2. Rows 13 to
    // 19 must stay without controls, since they would index past the kind table.
    if (u >= TM_STOCK && u < TM_STOCK + 40) {
        const base* b = end_base((u - TM_STOCK) / 20);
        const int kind = transm_kind_of_row[(u - TM_STOCK) % 20];
        if (!b) return;
        if (kind < 10) disp_bs_mat(b, kind, t, size);
        else std::snprintf(t, size_t(size), "%d", b->get_mat(kind));
        return;
    }
    if (u >= TM_CARGO && u < TM_CARGO + 40) {
        const int kind = transm_kind_of_row[(u - TM_CARGO) % 20];
        if (cell_shown(kind)) std::snprintf(t, size_t(size), "%d", cargo_sum((u - TM_CARGO) / 20, kind));
        return;
    }
    const sl* r = route_of(g_tm.side, g_tm.tf);
    const int speed = f ? f->speed : 0;
    const bool route = g_tm.home >= 0;
    if (u == TM_TURNS) {
        if (!route || speed == 0) std::snprintf(t, size_t(size), "%s", "----");
        else std::snprintf(t, size_t(size), "%d", get_need_turn(r, speed));
    } else if (u == TM_FUEL) {
        const int fuel = route ? transm_fuel(g_tm.side, g_tm.tf, sl_hours(r, speed)) : -1;
        if (!gm_supply_rule() || fuel < 0) std::snprintf(t, size_t(size), "%s", "----");
        else std::snprintf(t, size_t(size), "%d", fuel);
    }
}

void cargo_click(int u, spr* s)
{
    const int trip = (u - TM_CARGO) / 20, kind = transm_kind_of_row[(u - TM_CARGO) % 20];
    ship* sh = get_ship(g_tm.side, g_tm.sel);
    if (!sh || sh->kind() == SK_SUB || !cell_shown(kind) || !sh_can_carry(g_tm.side, g_tm.sel, kind)) return;
    const base* load = end_base(trip);
    if (!load) return;
    const int stock = load->get_mat(kind);
    // The smallest of hold, stock and the kind's limit: a hold of 400 and a stock of 300 troops
    // give 255. A negative limit is raised to 0 before it reaches the pad.
    const int top = std::min({sh_hold_cap(g_tm.side, g_tm.sel, kind), stock, kind >= 10 ? TROOP_MAX : GOODS_MAX});
    const int v = inpnum(s->priority + 10, 0, std::max(0, top), std::min(order_of(sh, trip, kind), std::max(0, top)));
    // A negative answer leaves the old order in place; 0 is stored as an order of nothing.
    if (v < 0) return;
    // Overwrites the trip's kind as well, so ordering a second kind replaces the first.
    if (trip == 0) sh->cargo2_kind = int16_t(kind), sh->cargo2 = v;
    else sh->cargo1_kind = int16_t(kind), sh->cargo1 = v;
}

int info_cell(spr* s, int event)
{
    const int u = get_ctrl_rec(s)->user;
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        char t[64] = "";
        info_text(u, t, sizeof t);
        s->set_text(t);
    } else if (event == SPR_LUP && s->is_mouse_over() && u >= TM_CARGO && u < TM_CARGO + 40) {
        cargo_click(u, s);
        refresh();
    }
    return 0;
}

void stop_pressed()
{
    sl* r = route_of(g_tm.side, g_tm.tf);
    // Set first, so each way out below reports a stop, even when there is no active route.
    g_tm.result = 4;
    if (!r || !r->active()) return;
    // While the fleet lies at either end it can be dissolved there at once; msg_yesno gives 0 for
    // yes. A no falls through to the ordinary stop.
    if (r->at_unload() && g_tm.dest >= 0) {
        if (msg_yesno(nullptr, "現在復路の物資積み込み待機中です。\nこの根拠地で解散しますか？", "", 0) == 0) {
            tf_trans_dissolve(g_tm.side, g_tm.tf, g_tm.dest);
            return;
        }
    } else if (r->at_load() && g_tm.home >= 0) {
        if (msg_yesno(nullptr, "現在物資積み込み待機中です。解散しますか？", "", 0) == 0) {
            tf_trans_dissolve(g_tm.side, g_tm.tf, g_tm.home);
            return;
        }
    }
    msg_ok("現在の輸送で打ち切ります。");
    // Bit 8 ends the service with the current transport; trans_sea_set_route can clear it again.
    r->bits = uint16_t(r->bits | 8u);
}

int button(spr* s, int event)
{
    const int b = get_ctrl_rec(s)->user - TM_BTN;
    const btn_faces f = btn_face_cells(130, 26, b);
    if (btn_push(s, event, f.cell) != 1) return 0;
    switch (b) {
    case TMB_OK: g_tm.result = 1; break;
    case TMB_ALL: g_tm.sel = -1, refresh(); break;
    case TMB_CLOSE: g_tm.result = 3; break;
    case TMB_STOP: stop_pressed(); break;
    default: g_tm.result = 5; break;
    }
    return 0;
}

}  // namespace

int transm_open(int priority, int side, int tf)
{
    if (side < 0 || side > 1 || tf < TF_TRANS_0 || tf >= TF_N) {
        LogPrintf("!transm_open %d %d %d!\n", priority, side, tf);
        return -1;
    }
    g_tm = transm_state{};
    g_tm.side = side, g_tm.tf = tf;
    if (const sl* r = route_of(side, tf)) {
        g_tm.home = route_base(r->load_bs);
        g_tm.dest = route_base(r->dest_bs());
        // Either end missing counts as no route, so later code can test home alone.
        if (g_tm.home < 0 || g_tm.dest < 0) g_tm.home = g_tm.dest = -1;
    }
    for (int n : fleet_ships(side, tf))
        if (get_ship(side, n)->kind() == SK_MC) g_tm.ships.push_back(n);

    std::vector<ctrl_rec> t;
    static const char* const ship_head[3] = {"タイプ", "艦名", "状態"};
    static const float sx[3] = {16, 104, 240}, sw[3] = {84, 132, 64};
    for (int c = 0; c < 3; ++c) add(t, STR, sx[c], 28, sw[c], 20, ship_head[c], 4, nullptr, -1);
    for (int r = 0; r < TRANSM_ROWS; ++r)
        for (int c = 0; c < 3; ++c) add(t, STR, sx[c], float(52 + 24 * r), sw[c], 22, "", 4, ship_cell, TM_SHIP + 4 * r + c);
    add(t, STR, 340, 16, 90, 20, "輸送艦隊名", 4, nullptr, -1);
    add(t, STR, 432, 16, 220, 20, "", 4, info_cell, TM_NAME);
    static const char* const info_head[4] = {"資源種類", "資源生産", "工場種類", "工場能力"};
    for (int e = 0; e < 2; ++e) {
        const float y = float(44 + 48 * e);
        add(t, STR, 340, y, 60, 20, e == 0 ? "輸送元" : "輸送先", 4, nullptr, -1);
        add(t, STR, 400, y, 200, 20, "", 4, info_cell, TM_HOME + e);
        for (int k = 0; k < 4; ++k) {
            add(t, STR, float(340 + 140 * k), y + 22, 68, 20, info_head[k], 4, nullptr, -1);
            add(t, STR, float(408 + 140 * k), y + 22, 64, 20, "", k % 2 ? 6 : 4, info_cell, TM_INFO + 4 * e + k);
        }
    }
    static const char* const heads[5] = {"品目", "輸送元", "輸送先", "往路", "復路"};
    for (int c = 0; c < 5; ++c) add(t, STR, float(340 + 92 * c), 144, 88, 20, heads[c], 4, nullptr, -1);
    for (int r = 0; r < TRANSM_KINDS; ++r) {
        const float y = float(166 + 24 * r);
        add(t, STR, 340, y, 88, 22, ROW_NAME[r], 4, nullptr, -1);
        add(t, STR, 432, y, 84, 22, "", 6, info_cell, TM_STOCK + r);
        add(t, STR, 524, y, 84, 22, "", 6, info_cell, TM_STOCK + 20 + r);
        add(t, STR, 616, y, 84, 22, "", 6, info_cell, TM_CARGO + r);
        add(t, STR, 708, y, 84, 22, "", 6, info_cell, TM_CARGO + 20 + r);
    }
    add(t, STR, 800, 166, 100, 20, "消費重油", 4, nullptr, -1);
    add(t, STR, 800, 188, 100, 20, "", 6, info_cell, TM_FUEL);
    add(t, STR, 800, 220, 100, 20, "必要ターン数", 4, nullptr, -1);
    add(t, STR, 800, 242, 100, 20, "", 6, info_cell, TM_TURNS);
    for (int b = 0; b < 5; ++b)
        add(t, IMG, float(120 + 140 * b), 520, 130, 26, "gra/main/trans/m_yusou_bot.bmp", 0, button, TM_BTN + b);
    t.push_back(ctrl_rec{});
    const ScreenLayout& l = screen_layout();
    g_tm.pnl = new panel(priority, l.inner_left + (l.inner_width - TRANSM_W) / 2,
                         l.inner_top + (l.inner_height - TRANSM_H) / 2, TRANSM_W, TRANSM_H);
    g_tm.pnl->set_bg("gra/main/trans/m_yusou.bmp", KEY, 255, nullptr, nullptr, nullptr);
    g_tm.pnl->bg->set_rect(g_tm.pnl->x, g_tm.pnl->y, g_tm.pnl->w, g_tm.pnl->h);
    g_tm.pnl->set_border(nullptr, nullptr, nullptr);
    g_tm.pnl->create_ctrls(t.data(), nullptr, nullptr);
    // A panel closed without a button leaves result at 0 and is reported as 3, the same as
    // TMB_CLOSE.
    if (panel_run_modal(&g_tm.pnl, &g_tm.result) && g_tm.result == 0) g_tm.result = 3;
    g_tm.pnl = nullptr;
    return g_tm.result;
}

// ---- the order from a base

int trans_sea_set_route(int side, int tf)
{
    struct tf* t = get_tf(side, tf);
    sl* r = route_of(side, tf);
    if (!t || !r) return 0;
    const int port = t->target_bs;
    const base* p = get_bs(port);
    if (!p) return 0;
    t->port = -1;
    r->set_dest_bs(port);
    // Kept from the port's side back toward home, the port itself left out.
    int n = 0;
    while (n < ROUTE_PT_N && t->route[n].x != -1) ++n;
    if (n > 0 && t->route[n - 1].x == p->x && t->route[n - 1].y == p->y) --n;
    // Reverses the fleet's points: with n = 3, record points 0, 1, 2 take fleet points 2, 1, 0,
    // and the rest are set to -1, which is where sl_route_length stops.
    for (int k = 0; k < ROUTE_PT_N; ++k) r->route[k] = k < n ? t->route[n - 1 - k] : route_pt{-1, -1};
    // An active fleet keeps its other bits, so a change of route doesn't start the service afresh;
    // just the stop bit 8 can be lifted, if the player agrees.
    if (r->active()) {
        LogPrintf("!編成済み輸送艦隊\n");
        if (r->one_way() && msg_yesno(nullptr, "中止命令を解除しますか？", "", 0) == 0) r->bits = uint16_t(r->bits & ~8u);
    } else {
        // A new service starts with bits 2, 4 and 8 cleared and bit 1 set: 0x0C becomes 0x01.
        r->bits = uint16_t((r->bits & ~0xEu) | 1u);
    }
    return 1;
}


int trans_sea_order(int side, int bs, int tf)
{
    base* b = get_bs(bs);
    sl* r = route_of(side, tf);
    if (!b || !r) {
        LogPrintf("!trans_sea_order: %d %d %d!\n", side, bs, tf);
        return -1;
    }
    const int org = florg_open(FO_NEW_TR, tf, side, bs, -1);
    if (org != 1) return org;
    baseinfo_close();
    // A copy of the record from before load_bs is set, for putting back if the route is cancelled.
    sl before{};
    std::memcpy(&before, r, sizeof before);
    rute_set_st rec;
    rec.reset();
    rec.mode = 0;
    rec.src_kind = 1, rec.src_no = tf;
    rec.organize_kind = 0, rec.issuer_no = bs;
    r->load_bs = uint8_t(bs);
    const int res = rute_open_wait(&rec, side);
    struct tf* t = get_tf(side, tf);
    if (res != 1) {
        // Undoes the forming: the fleet is broken up at the base and cleared, the record gets its
        // old contents and the base window comes back.
        tf_breakup_bs(bs, tf, side);
        tf_clear(tf, side);
        std::memcpy(r, &before, sizeof before);
        baseinfo_open(b, MU_BS, 0);
        return res;
    }
    if (!trans_sea_set_route(side, tf)) {
        // Following another fleet: the fleet stays formed without a route.
        baseinfo_open(t, MU_TF, 0);
        return res;
    }
    return transm_open(200, side, tf);
}
