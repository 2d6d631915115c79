// Land-combat orders and the base's unit window.
#include "command/cuwin.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "command/fleet.h"
#include "data/accessors.h"
#include "data/d_alloc.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "gmdata.h"
#include "map/map_tiles.h"
#include "map/map_view.h"
#include "command/rute.h"
#include "turn/op_query.h"
#include "ui/msgbox.h"
#include "ui/numpad.h"
#include "ui/panel.h"

namespace {

// KEY goes into each control record built here and into both panel backgrounds.
constexpr uint32_t KEY = 0xFFFF00FFu;
constexpr int GOODS_OF_ROW[3] = {10, 7, 4};  // combat units, ammunition, food
const char* const CU_ROW_NAME[3] = {"戦闘部隊", "弾薬", "食料"};
const char* const UNIT_ROW_NAME[3] = {"戦闘部隊", "設営部隊", "整備部隊"};

// State of the one open attack force window. The control callbacks take no context argument, so
// they find side, slot and stock here; cufm_open resets it before it builds the panel.
cufm_state g_cf;
cu_unit_state g_cun;

// Images get 3 in the record's first field and other kinds get 2; kind == IMG adds the 1. A user
// value of -1 marks a plain label without a callback.
void add(std::vector<ctrl_rec>& t, int kind, float x, float y, float w, float h, const char* text, int format,
         spr_cb cb, int user)
{
    t.push_back(ctrl_rec{2 + (kind == IMG), kind, 0, x, y, w, h, 255, 255, 255, 255, KEY, text, 3, format, nullptr,
                         cb, user});
}

panel* centred(int priority, int w, int h, const char* bg) { return panel_centred(priority, w, h, bg, KEY); }

// The common rows: labels, two number columns, OK and Cancel.
void build_rows(std::vector<ctrl_rec>& t, const char* const* names, const char* buttons, spr_cb cell, spr_cb btn)
{
    // Rows are 28 pixels apart, so row 2 sits at y 112. The cell callback tells the columns apart
    // by user value alone: row 2 is 2 in the first column and 12 in the second.
    for (int r = 0; r < 3; ++r) {
        add(t, STR, 16, float(56 + 28 * r), 88, 22, names[r], 4, nullptr, -1);
        add(t, STR, 108, float(56 + 28 * r), 64, 22, "", 6, cell, CUC_ROW + r);
        add(t, STR, 180, float(56 + 28 * r), 60, 22, "", 6, cell, CUC_LEFT + r);
    }
    add(t, IMG, 40, 140, 80, 24, buttons, 0, btn, CUC_OK);
    add(t, IMG, 136, 140, 80, 24, buttons, 0, btn, CUC_CANCEL);
}

cu* slot_of() { return get_cu(g_cf.side, g_cf.slot); }

int amount_of(int row)
{
    const cu* c = slot_of();
    if (!c) return 0;
    return row == 0 ? c->troops : row == 1 ? int(c->ammo) : int(c->food);
}

// Ammunition and food count only under the supply rule. Without it their cells stay blank and
// ignore clicks, while the combat unit row works either way.
bool row_active(int row) { return row == 0 || gm_supply_rule(); }

int cufm_cell(spr* s, int event)
{
    const int u = get_ctrl_rec(s)->user;
    char t[48] = "";
    switch (event) {
    case SPR_CREATE:
    case SPR_REFRESH:
        // Weather (20) and target (21) must be tested before the u >= CUC_LEFT branch, which would
        // otherwise take them for rows 10 and 11 of the three-entry stock array.
        if (u == CUC_WEATHER) {
            const int w = get_bs_weather(g_cf.tgt);
            std::snprintf(t, sizeof t, "%s", weather_name[w >= 0 && w <= 9 ? w : 9]);
        } else if (u == CUC_TARGET) {
            const base* b = get_bs(g_cf.tgt);
            std::snprintf(t, sizeof t, "%s", b ? b->name : "");
        } else if (u >= CUC_LEFT) {
            // What is left is the stock less the amount in the order: with 40 in stock and 15
            // ordered the cell shows 25. The stock itself isn't reduced here.
            if (row_active(u - CUC_LEFT)) std::snprintf(t, sizeof t, "%d", g_cf.avail[u - CUC_LEFT] - amount_of(u - CUC_LEFT));
        } else if (row_active(u)) {
            std::snprintf(t, sizeof t, "%d", amount_of(u));
        }
        s->set_text(t);
        break;
    case SPR_LUP:
        if (u < CUC_LEFT && s->is_mouse_over() && row_active(u)) {
            // The entry runs from 0 to the source's stock and writes straight into the order slot,
            // which is why a cancelled window has to undo it. A negative result changes nothing.
            // Troops are held in a byte, so 300 would be stored as 255.
            const int v = inpnum(s->priority + 10, 0, g_cf.avail[u], amount_of(u));
            cu* c = slot_of();
            if (v >= 0 && c) {
                if (u == 0) c->troops = uint8_t(v > 255 ? 255 : v);
                else if (u == 1) c->ammo = v;
                else c->food = v;
            }
            if (g_cf.pnl) g_cf.pnl->broadcast(SPR_REFRESH);
        }
        break;
    default: break;
    }
    return 0;
}

// An order needs troops, and ammunition too under the supply rule; food may be 0. A refusal leaves
// result at 0, so the window stays open for another try.
void cufm_ok()
{
    cu* c = slot_of();
    if (!c) return;
    if (c->troops == 0 || (gm_supply_rule() && c->ammo == 0)) {
        msg_ok("攻撃部隊は不完全です。");
        return;
    }
    c->set_ovf(g_cf.from_tf != 0);
    cu_close(g_cf.slot, g_cf.side);
    g_cf.result = 1;
}

int cufm_btn(spr* s, int event)
{
    const int u = get_ctrl_rec(s)->user;
    // Subtracting CUC_OK turns the user values 30 and 31 into button indices 0 and 1 of the
    // bitmap.
    const btn_faces f = btn_face_cells(80, 24, u - CUC_OK);
    if (btn_push(s, event, f.cell) != 1) return 0;
    if (u == CUC_OK) cufm_ok();
    else g_cf.result = 2;
    return 0;
}

int row_keep(int v, int limit) { return v < 0 ? 0 : v > limit ? limit : v; }

}  // namespace

const cufm_state& cufm() { return g_cf; }
const cu_unit_state& cu_unit() { return g_cun; }

int cufm_open(int priority, rute_set_st* rec, int side)
{
    if (!rec || side < 0 || side > 1) return 0;
    const int from_tf = rec->organize_kind == 1;
    // The record's src_no is the target of the attack here, while the source is issuer_no.
    const int src = rec->issuer_no, tgt = rec->src_no;
    const int slot = cu_alloc(src, tgt, side, from_tf);
    if (slot < 0) {
        LogPrintf("!cufm_open: cupos %d!\n", slot);
        return 0;
    }
    cu* c = get_cu(side, slot);
    // The copy has to be taken before the window runs, because the cells edit the slot in place.
    // Its use() tells an order that already existed from a slot just allocated.
    cu before{};
    std::memcpy(&before, c, sizeof before);
    const bool issued = before.use();
    g_cf = cufm_state{};
    g_cf.side = side, g_cf.slot = slot, g_cf.from_tf = from_tf, g_cf.src = src, g_cf.tgt = tgt;
    if (from_tf) {
        // A task force draws on its cargo by goods code; a base keeps combat units in a field of
        // their own and the other two among its goods, under the same codes 7 and 4.
        for (int r = 0; r < 3; ++r) g_cf.avail[r] = get_tf_cargo(src, GOODS_OF_ROW[r], side);
    } else if (const base* b = get_bs(src)) {
        g_cf.avail[0] = b->combat;
        g_cf.avail[1] = b->goods[7];
        g_cf.avail[2] = b->goods[4];
    }
    std::vector<ctrl_rec> t;
    add(t, STR, 16, 16, 40, 22, "天候", 4, nullptr, -1);
    add(t, STR, 56, 16, 64, 22, "", 4, cufm_cell, CUC_WEATHER);
    add(t, STR, 128, 16, 40, 22, "目標", 4, nullptr, -1);
    add(t, STR, 168, 16, 80, 22, "", 4, cufm_cell, CUC_TARGET);
    build_rows(t, CU_ROW_NAME, "gra/main/base/Com10_bot.bmp", cufm_cell, cufm_btn);
    // create_ctrls receives no count, so an empty record closes the table.
    t.push_back(ctrl_rec{});
    g_cf.pnl = centred(priority, CUFM_W, CUFM_H, "gra/main/base/Com10.bmp");
    g_cf.pnl->create_ctrls(t.data(), nullptr, nullptr);
    // A modal run that ends without a button press counts as a cancel, so the slot is still rolled
    // back below.
    if (panel_run_modal(&g_cf.pnl, &g_cf.result) && g_cf.result == 0) g_cf.result = 2;
    const int result = g_cf.result;
    if (result != 1) {
        // An order issued before this window opened stays as it was.
        if (issued) std::memcpy(get_cu(side, slot), &before, sizeof before);
        else cu_clear(slot, side);
    }
    g_cf.pnl = nullptr;
    return result;
}

int cuwin_open(int side, int, int issuer_kind, int issuer_no)
{
    // A base issuer first picks its target on the map; a task force takes the base of the port it
    // is in. Both then fill the same record for cufm_open, whose result is dropped, so the return
    // value is 0 in every case.
    rute_set_st rec;
    rec.reset();
    if (issuer_kind == 0) {
        base* b = get_bs(issuer_no);
        baseinfo_close();
        rec.mode = 2;
        rec.organize_kind = 0;
        rec.issuer_no = issuer_no;
        rec.tag = 1;
        const int r = rute_open_wait(&rec, side);
        // The base window was closed for the map selection and is reopened whether or not a target
        // was chosen.
        if (b) baseinfo_open(b, MU_BS, 0);
        if (r != 1) return 0;
        if (rec.src_kind != 1) {
            LogPrintf("!cuwin_open: target kind %d!\n", rec.src_kind);
            return 0;
        }
        // The issuer fields are set again because the record was handed to the route selection by
        // pointer.
        rec.organize_kind = 0;
        rec.issuer_no = issuer_no;
        cufm_open(200, &rec, side);
        return 0;
    }
    const int tgt = get_tf_port_base(side, issuer_no);
    if (tgt < 0) {
        LogPrintf("!cuwin_open: target_base %d!\n", -1);
        return 0;
    }
    rec.organize_kind = 1;
    rec.issuer_no = issuer_no;
    rec.src_kind = 1;
    rec.src_no = tgt;
    cufm_open(200, &rec, side);
    return 0;
}

// ---- the unit window

namespace {

int unit_cell(spr* s, int event)
{
    const int u = get_ctrl_rec(s)->user;
    char t[24] = "";
    switch (event) {
    case SPR_CREATE:
    case SPR_REFRESH:
        std::snprintf(t, sizeof t, "%d", u >= CUC_LEFT ? g_cun.now[u - CUC_LEFT] : g_cun.count[u]);
        s->set_text(t);
        break;
    case SPR_LUP:
        if (s->is_mouse_over()) {
            // Both columns lead to the same row: 2 and 12 give r = 2. The number entered is how
            // many units to take away, not how many stay: with a count of 10, entering 3 makes the
            // new count 7.
            const int r = u % 10;
            const int v = inpnum(s->priority + 10, 0, g_cun.count[r], g_cun.count[r] - g_cun.now[r]);
            if (v >= 0) g_cun.now[r] = row_keep(g_cun.count[r] - v, g_cun.count[r]);
            if (g_cun.pnl) g_cun.pnl->broadcast(SPR_REFRESH);
        }
        break;
    default: break;
    }
    return 0;
}

int unit_btn(spr* s, int event)
{
    const int u = get_ctrl_rec(s)->user;
    const btn_faces f = btn_face_cells(80, 24, u - CUC_OK);
    if (btn_push(s, event, f.cell) == 1) g_cun.result = u == CUC_OK ? 1 : 2;
    return 0;
}

}  // namespace

int cu_unit_open(int priority, int bs)
{
    base* b = get_bs(bs);
    if (!b) return 2;
    // The window works on copies of the three counts. The base is written only after OK, so a
    // cancel needs no rollback, unlike in cufm_open.
    g_cun = cu_unit_state{};
    g_cun.bs = bs;
    g_cun.count[0] = g_cun.now[0] = b->combat;
    g_cun.count[1] = g_cun.now[1] = b->constr;
    g_cun.count[2] = g_cun.now[2] = b->maint;
    std::vector<ctrl_rec> t;
    add(t, STR, 16, 16, 224, 22, b->name, 4, nullptr, -1);
    build_rows(t, UNIT_ROW_NAME, "gra/main/base/Com22_bot.bmp", unit_cell, unit_btn);
    t.push_back(ctrl_rec{});
    g_cun.pnl = centred(priority, CUFM_W, CUFM_H, "gra/main/base/Com22.bmp");
    g_cun.pnl->create_ctrls(t.data(), nullptr, nullptr);
    if (panel_run_modal(&g_cun.pnl, &g_cun.result) && g_cun.result == 0) g_cun.result = 2;
    if (g_cun.result == 1) {
        // The casts to a byte lose nothing, as row_keep holds each new count between 0 and the
        // byte it was read from.
        b->combat = uint8_t(g_cun.now[0]);
        b->constr = uint8_t(g_cun.now[1]);
        b->maint = uint8_t(g_cun.now[2]);
    }
    g_cun.pnl = nullptr;
    return g_cun.result;
}
