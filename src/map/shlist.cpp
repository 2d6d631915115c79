/*
 * Lists the ships of one side in a window and, in developer mode, moves a ship to the base chosen
 * in the base detail. shlist_build filters ship_data into g_ent, a table from list item to ship
 * number that the cells, row clicks and deployment all go through. A change of filter or a
 * deployment therefore runs shlist_build and then lw_recreate, so that the controls match the new
 * table. A ship's place is its loc_code together with bel_val, whose meaning depends on that code.
 */
#include "map/shlist.h"

#include <cstdio>

#include "command/sh_names.h"
#include "data/accessors.h"
#include "data/shiplist.h"
#include "data/unit_arrays.h"
#include "data/unit_tables.h"
#include "engine/dlog.h"
#include "data/run_state.h"
#include "engine/main_wnd.h"
#include "gmdata.h"
#include "command/baseinfo.h"
#include "map/weapon.h"
#include "map/listwin.h"
#include "map/map_view.h"

int shlist_side = 0, shlist_army = 0, shlist_all = 0;

namespace {

listwin g_sl;
std::vector<int> g_ent;

constexpr int kDocN[2] = {DOC_JAP_N, DOC_AF_N};

// Null without a game record or when the side has no such category; the two sides have different
// limits, so callers must test the result.
ship_doc* dock(int side, int cat)
{
    if (!gm || side < 0 || side > 1 || cat < 0 || cat >= kDocN[side]) return nullptr;
    return side == 0 ? &gm->doc_jap[cat] : &gm->doc_af[cat];
}

const char* tf_or_sf_name(int side, const ship& sh)
{
    if (sh.loc_code() == 2) {
        const sf* f = get_sf(side, sh.bel_val);
        return f ? f->name : "";
    }
    const tf* f = get_tf(side, sh.bel_val);
    return f ? f->name : "";
}

// Submarines have their class records in a table of their own, so the kind picks the lookup before
// clas_no is used. An unknown class gives -1.
int class_nation(int side, const ship& sh)
{
    const scdd* d = sh.kind() == SK_SUB ? get_sbcdd(side, sh.clas_no()) : get_scdd(side, sh.clas_no());
    return d ? d->nation : -1;
}

int sl_cell(spr* s, int event)
{
    if (event != SPR_CREATE && event != SPR_REFRESH) return 0;
    // shlist_open packs the cell as row | column << 8: row 3 of column 2 is 0x203, and the shift
    // gives back 2. lw_item supplies the list item for the row.
    const int col = get_ctrl_rec(s)->user >> 8 & 0xFF;
    const int item = lw_item(s, 0);
    if (item >= int(g_ent.size())) {
        s->set_text("");
        return 0;
    }
    const int no = g_ent[size_t(item)];
    const ship& sh = ship_data[shlist_side][no];
    // Free slots take entry 8 whatever their stored state. They reach the list only while
    // shlist_all is set.
    const sl_rgba c = shlist_state_colour(sh.is_free() ? 8 : sh.state());
    s->set_color(c.r, c.g, c.b, c.a);
    const char* t = nullptr;
    char buf[16];
    switch (col) {
    case 0:
        if (sh.is_free()) {
            std::snprintf(buf, sizeof buf, "[%d]", no);
            t = buf;
        } else {
            t = sh_kind_name(shlist_side, no);
        }
        break;
    case 1: t = sh.is_free() ? "" : sh_type_name(shlist_side, no); break;
    case 2: t = sh.is_free() ? "" : sh_class_name(shlist_side, no); break;
    // The ship's name is passed with the size of its own field as the limit, so this case returns
    // before the general call with 64.
    default: lw_set_name(s, sh.name, int(sizeof sh.name)); return 0;
    }
    lw_set_name(s, t ? t : "", 64);
    return 0;
}

// Opens the window of whatever holds the ship: a fleet for codes 0 to 2, a base for 3, and for 5
// the base that owns the dock. Codes without a holder to show open nothing.
void show_location(int side, int no)
{
    const ship& sh = ship_data[side][no];
    if (sh.is_free()) return;
    switch (sh.loc_code()) {
    case 0:
    case 1:
        if (tf* f = get_tf(side, sh.bel_val)) baseinfo_open(f, MU_TF, 1);
        break;
    case 2:
        if (sf* f = get_sf(side, sh.bel_val)) baseinfo_open(f, MU_SF, 1);
        break;
    case 3:
        if (base* b = get_bs(sh.bel_val)) baseinfo_open(b, MU_BS, 1);
        break;
    case 5: {
        const ship_doc* d = dock(side, sh.bel_val / 8);
        if (!d) {
            LogPrintf("!shlist_input: dock %d of side %d!\n", sh.bel_val / 8, side);
            break;
        }
        if (base* b = get_bs(d->bs)) baseinfo_open(b, MU_BS, 1);
        break;
    }
    case 7: LogPrintf("!shlist_input: [%s] %d %d\n", sh.name, sh.loc_code(), sh.bel_val); break;
    default: break;
    }
}

void sl_row(listwin* w, int, int item)
{
    if (item >= int(g_ent.size())) return;
    const int no = g_ent[size_t(item)];
    // The first click on a row selects it and shows where the ship is; a second click on the same
    // row opens the ship's detail instead.
    if (w->sel == item) {
        sh_detail_open(w->pnl->priority + 10, shlist_side, no, 0);
        return;
    }
    lw_select(w, 0, item);
    show_location(shlist_side, no);
}

bool clicked(spr* s, int event) { return event == SPR_LUP && s->is_mouse_over(); }

int sl_army_proc(spr* s, int event)
{
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        const char* a = army_str(shlist_army);
        s->set_text(a ? a : "");
        s->set_alpha(g_developer_mode ? 255 : 0);
    }
    // Alpha 0 only makes the label invisible, so the click has to test developer mode as well.
    if (clicked(s, event) && g_developer_mode) {
        // Steps through 0 to 8 and wraps, 8 going to 0. The side has to follow, since 0 belongs to
        // side 0 and 1 to 8 to side 1, and shlist_build reads both.
        shlist_army = (shlist_army + 1) % 9;
        shlist_side = shlist_army == 0 ? 0 : 1;
        shlist_build();
        lw_recreate(&g_sl);
    }
    return 0;
}

int sl_all_proc(spr* s, int event)
{
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        s->set_text(shlist_all ? "ALL" : "Exist");
        s->set_alpha(g_developer_mode ? 255 : 0);
    }
    if (clicked(s, event) && g_developer_mode) {
        shlist_all ^= 1;
        shlist_build();
        lw_recreate(&g_sl);
    }
    return 0;
}

// Takes the ship out of where it is; false when the deployment stops.
bool undo_holder(int side, int no)
{
    // False means that nothing was changed: ships in fleets (0 to 2) and code 7 are refused. True
    // lets the deployment go on, also when the old base or dock could not be found.
    ship& sh = ship_data[side][no];
    switch (sh.loc_code()) {
    case 0:
    case 1:
    case 2: LogPrintf("!shlist_bsins: %sに配属済み\n", tf_or_sf_name(side, sh)); return false;
    case 7: LogPrintf("!shlist_bsins: [%s] %d %d\n", sh.name, sh.loc_code(), sh.bel_val); return false;
    case 3: {
        const int kind = sh.kind();
        if (kind > 4) {
            LogPrintf("!shlist_bsins: %s type %d!\n", sh.name, kind);
            return false;
        }
        // Maps the ship's kind to one of the base's four lists; kinds 1 and 4 share list 1. The
        // check above keeps the index within the table.
        static const int kList[5] = {0, 1, 2, 3, 1};
        base* b = get_bs(sh.bel_val);
        if (!b) {
            LogPrintf("!shlist_bsins: bid %d NULL!\n", sh.bel_val);
            return true;
        }
        // Taking out the first ship changes the head of the list, so the head is written back
        // after the call.
        int16_t head = b->shlist[kList[kind]];
        ship_list_del(&head, no, side);
        b->shlist[kList[kind]] = head;
        --b->sh_num;
        return true;
    }
    case 5: {
        if (sh.bel_val > 103) {
            LogPrintf("!shlist_bsins: DK bel_val %d!\n", sh.bel_val);
            return true;
        }
        // bel_val holds category * 8 + berth: 67 is category 8, berth 3. The limit of 103 is
        // category 12, berth 7.
        const int cat = sh.bel_val / 8, berth = sh.bel_val % 8;
        ship_doc* d = dock(side, cat);
        if (!d) {
            // A category the side does not have: no berth is touched.
            LogPrintf("!shlist_bsins: dock %d of side %d!\n", cat, side);
            return true;
        }
        // The berth is cleared only if it really holds this ship; otherwise the mismatch is logged
        // and the other occupant stays.
        if (d->ship[berth] == no) {
            d->ship[berth] = -1;
            d->val[berth] = 0;
        } else {
            const base* db = get_bs(d->bs);
            const ship* other = get_ship(side, d->ship[berth]);
            LogPrintf("!shlist_bsins: DK sy[%d] %s dock[%d] %s != %s!\n", cat, db ? db->name : "", berth,
                      other ? other->name : "", sh.name);
        }
        return true;
    }
    default: return true;
    }
}

void deploy()
{
    base* b = get_bs(bsdetail_base);
    if (bsdetail_base < 0 || bsdetail_base >= BS_N || !b) {
        LogPrintf("!shlist_bsins: 事前に根拠地詳細を選択しておく\n");
        return;
    }
    if (b->get_side() != shlist_side) {
        LogPrintf("!shlist_bsins: 違う陣営の根拠地には配備不可能\n");
        return;
    }
    if (g_sl.sel < 0 || g_sl.sel >= int(g_ent.size())) {
        LogPrintf("!shlist_bsins: no ship selected!\n");
        return;
    }
    const int no = g_ent[size_t(g_sl.sel)];
    ship& sh = ship_data[shlist_side][no];
    // The last check is also the first change: undo_holder detaches the ship, so the refusals that
    // concern the base and the selection have to come before it.
    if (sh.is_free() || !undo_holder(shlist_side, no)) return;
    // States from SS_SUNK upwards are set back to normal, so a sunk ship returns to service at the
    // base.
    if (sh.state() >= SS_SUNK) sh.set_state(SS_NORMAL);
    bs_ins(bsdetail_base, no, shlist_side);
    // Balances the decrement in undo_holder: a ship deployed to the base it is already in leaves
    // sh_num unchanged.
    ++b->sh_num;
    // The rebuild also drops the selection, so another deployment needs a new click on a row.
    shlist_build();
    lw_recreate(&g_sl);
}

}  // namespace

int shlist_bsins(spr* s, int event)
{
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        char buf[64];
        const base* b = bsdetail_base >= 0 && bsdetail_base < BS_N ? get_bs(bsdetail_base) : nullptr;
        char name[22] = {};
        // Takes at most 21 bytes of the base's name, which leaves room for the terminator in name.
        // Without a chosen base the label ends after the prefix.
        if (b) std::snprintf(name, sizeof name, "%.21s", b->name);
        std::snprintf(buf, sizeof buf, "強制配備 %s", name);
        s->set_text(buf);
        s->set_alpha(g_developer_mode ? 255 : 0);
    }
    if (clicked(s, event) && g_developer_mode) deploy();
    return 0;
}

int shlist_input(spr* s, int event) { return lw_bar_proc(s, event); }

sl_rgba shlist_state_colour(int state)
{
    static const sl_rgba kColours[9] = {{255, 255, 255, 255}, {255, 255, 0, 255}, {255, 127, 0, 255},
                                        {255, 0, 0, 255},     {255, 0, 0, 127},   {0, 255, 255, 255},
                                        {0, 255, 0, 127},     {0, 0, 255, 127},   {0, 0, 0, 127}};
    // A state outside 0 to 8 falls back to entry 8, the one used for free slots.
    return kColours[state >= 0 && state < 9 ? state : 8];
}

int ship_army(int no, int side)
{
    const ship* sh = get_ship(side, no);
    if (!sh) return -1;
    switch (sh->loc_code()) {
    case 0:
    case 1: return aytf(side, sh->bel_val);
    case 2: return aysf(side, sh->bel_val);
    case 3: return aybs(sh->bel_val);
    case 4:
    case 6: return class_nation(side, *sh);
    case 5: {
        if (side == 0) return 0;
        if (sh->bel_val >= 104) return -1;
        // On side 1 the dock category decides: bel_val 67 / 8 = 8 gives 4, 99 / 8 = 12 gives 5, 50
        // / 8 = 6 gives -1, and 20 / 8 = 2 falls to the default 2.
        switch (sh->bel_val / 8) {
        case 8:
        case 9:
        case 10: return 4;
        case 12: return 5;
        case 6:
        case 7:
        case 11: return -1;
        default: return 2;
        }
    }
    default: LogPrintf("!ship_army: [%s] %d %d\n", sh->name, sh->loc_code(), sh->bel_val); return -1;
    }
}

void shlist_build()
{
    g_ent.clear();
    for (int n = 0; n < SHIP_N; ++n) {
        const ship& sh = ship_data[shlist_side][n];
        // ship_army's result goes through army2country before the comparison, so shlist_army holds
        // a value of that kind. A negative filter would let all armies through.
        if (shlist_army >= 0 && army2country(ship_army(n, shlist_side)) != shlist_army) continue;
        if (!shlist_all && (sh.is_free() || sh.state() == SS_SUNK || sh.state() == SS_PLAN || sh.state() == SS_UNSET))
            continue;
        g_ent.push_back(n);
    }
    g_sl.page[0].count = int(g_ent.size());
    // Item numbers mean other ships after a rebuild, so the scroll position and selection are not
    // kept.
    g_sl.page[0].first = 0;
    g_sl.sel_page = g_sl.sel = -1;
}

// Rows are 21 apart and 20 high, which leaves one pixel between them: row 2 starts at 40 + 42 =
// 82.
sl_place shlist_row(int row) { return {10, 40 + 21 * row, 562, 20}; }
sl_place shlist_bsins_place() { return {380, 282, 210, 20}; }

int shlist_open(int priority, int side)
{
    lw_close(&g_sl);  // a second opening rebuilds the window
    shlist_side = side == 1 ? 1 : 0;
    shlist_army = shlist_side == 1 ? 8 : 0;
    shlist_all = 0;
    shlist_build();
    listwin* w = &g_sl;
    lw_clear(w);
    w->page[0].rows = SHLIST_ROWS;
    const float xs[4] = {14, 110, 230, 390}, ws[4] = {92, 116, 156, 176};
    for (int r = 0; r < SHLIST_ROWS; ++r) {
        const sl_place p = shlist_row(r);
        lw_bar(w, 0, r, float(p.x), float(p.y), float(p.w), float(p.h), shlist_input);
        // The row takes the low byte and the column the next one, as sl_cell expects, so
        // SHLIST_ROWS must not exceed 256.
        for (int c = 0; c < 4; ++c) lw_cell(w, xs[c], float(p.y), ws[c], float(p.h), sl_cell, r | c << 8);
    }
    lw_slider(w, 0, 576, float(shlist_row(0).y), float(21 * SHLIST_ROWS));
    lw_label(w, 12, 284, 80, 20, "", sl_army_proc, 0);
    lw_label(w, 96, 284, 56, 20, "", sl_all_proc, 0);
    const sl_place b = shlist_bsins_place();
    lw_label(w, float(b.x), float(b.y), float(b.w), float(b.h), "", shlist_bsins, 0);
    lw_close_button(w, 252, 282);
    w->on_row = sl_row;
    w->hl_colour[0] = 255;
    lw_open(w, priority, SHLIST_W, SHLIST_H, "gra/main/jyo/Jyo_kanseniti.bmp");
    return 0;
}

// g_sl itself outlives the window, so its panel pointer tells whether the window is open.
listwin* shlist_win() { return g_sl.pnl ? &g_sl : nullptr; }
const std::vector<int>& shlist_entries() { return g_ent; }
