/*
 * Fills four list windows: fleets, bases, transports and objectives. Opening one closes the old
 * window, sets its item count, lays out the rows, sets the row callback and calls lw_open. The
 * visible cells are fixed; on each refresh lw_item tells a cell which item it stands for, and the
 * cell looks that up in the window's entry list or, for objectives, in gOccupyEvent. Clicking a
 * row selects it and opens the matching info window. Entries hold record numbers or pointers into
 * the game record, so a list must be rebuilt when those records change.
 */
#include "map/infolist.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "command/fleet.h"
#include "command/sh_names.h"
#include "data/accessors.h"
#include "data/dt.h"
#include "data/scn_event.h"
#include "data/unit_arrays.h"
#include "data/unit_tables.h"
#include "engine/dlog.h"
#include "data/run_state.h"
#include "engine/main_wnd.h"
#include "gmdata.h"
#include "map/listwin.h"
#include "map/map_view.h"

// The country whose fleets are listed; -1 lists them all.
int fleetpos_army = -1;
// Nonzero lists the valid bases of every kind.
int bslist_all = 0;

namespace {

constexpr int kLeft = 0x24, kRight = 0x26, kCentre = 5;

int player_side() { return gm ? gm->h.side : 0; }

// Null without a game or for a number outside the array, so callers can pass stored base numbers
// unchecked.
base* base_at(int no) { return gm && no >= 0 && no < BS_N ? &gm->bs[no] : nullptr; }

// Developer-only controls show only in developer mode.
void dev_visible(spr* s) { s->set_alpha(g_developer_mode ? 255 : 0); }

bool clicked(spr* s, int event) { return event == SPR_LUP && s->is_mouse_over(); }

// ================= fleet positions

listwin g_fp;
int g_fp_side = 0;
// Fleet numbers by page: task forces in 0, sf records in 1.
std::vector<int> g_fp_ent[2];

// Never null: a missing ship or name gives an empty string.
const char* flagship_text(int side, int ship, int col)
{
    if (ship < 0) return "";
    const char* t = nullptr;
    if (col == 1) t = sh_type_name(side, ship);
    if (col == 2) t = sh_class_name(side, ship);
    return t ? t : "";
}

int fp_cell(spr* s, int event)
{
    if (event != SPR_CREATE && event != SPR_REFRESH) return 0;
    // The user value holds the row in bits 0-7, the column in 8-15 and the page in 16: 0x10302 is
    // row 2, column 3 of page 1.
    const int u = get_ctrl_rec(s)->user, col = u >> 8 & 0xFF, pg = u >> 16 & 1;
    const int item = lw_item(s, pg);
    // The window has a fixed number of rows, so a short list leaves cells without an item; they
    // are blanked.
    if (item >= int(g_fp_ent[pg].size())) {
        s->set_text("");
        return 0;
    }
    const int no = g_fp_ent[pg][size_t(item)];
    const char* name = pg == 0 ? tf_data[g_fp_side][no].name : sf_data[g_fp_side][no].name;
    // A fleet without a stored flagship shows its strongest ship.
    const int fno = pg == 0 ? get_tf_flagship(g_fp_side, no) : get_sf_flagship(g_fp_side, no);
    const ship* fs = fno >= 0 ? get_ship(g_fp_side, fno) : nullptr;
    switch (col) {
    case 0: lw_set_name(s, name, int(sizeof(tf::name))); break;
    case 1:
    case 2: lw_set_name(s, fs ? flagship_text(g_fp_side, fno, col) : "", 64); break;
    default: lw_set_name(s, fs ? fs->name : "", int(sizeof(ship::name))); break;
    }
    return 0;
}

void fp_row(listwin* w, int pg, int item)
{
    if (item >= int(g_fp_ent[pg].size())) return;
    lw_select(w, pg, item);
    const int no = g_fp_ent[pg][size_t(item)];
    if (pg == 0)
        baseinfo_open(&tf_data[g_fp_side][no], MU_TF, 1);
    else
        baseinfo_open(&sf_data[g_fp_side][no], MU_SF, 1);
}

int fp_army_proc(spr* s, int event)
{
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        const char* a = army_str(fleetpos_army);
        s->set_text(a ? a : "");
        dev_visible(s);
    }
    if (clicked(s, event) && g_developer_mode) {
        // Clicks run from -1 to 0, on to 8 and back to 0, so -1 does not come round again.
        fleetpos_army = (fleetpos_army + 1) % 9;
        // Country 0 belongs to side 0, the others to side 1. The side must be set before the
        // rebuild, which reads it.
        g_fp_side = fleetpos_army == 0 ? 0 : 1;
        fleetpos_build();
        lw_recreate(&g_fp);
    }
    return 0;
}

// Both pages share one window. Each row gets a bar and four cells, and the slider's height uses
// the same 21-pixel pitch as fleetpos_row.
void fp_layout()
{
    listwin* w = &g_fp;
    lw_clear(w);
    w->page[0].rows = w->page[1].rows = FLEETPOS_ROWS;
    for (int pg = 0; pg < 2; ++pg) {
        for (int r = 0; r < FLEETPOS_ROWS; ++r) {
            const lw_place p = fleetpos_row(pg, r);
            lw_bar(w, pg, r, float(p.x), float(p.y), float(p.w), float(p.h));
            const float xs[4] = {16, 220, 344, 498}, ws[4] = {200, 120, 150, 150};
            for (int c = 0; c < 4; ++c)
                lw_cell(w, xs[c], float(p.y), ws[c], float(p.h), fp_cell, r | c << 8 | pg << 16);
        }
        lw_slider(w, pg, 656, float(fleetpos_row(pg, 0).y), float(21 * FLEETPOS_ROWS));
    }
    lw_label(w, 20, 382, 120, 20, "", fp_army_proc, 0);
    lw_close_button(w, 292, 380);
}

// ================= bases

listwin g_bl;
// In display order; an entry's rank equals its index.
std::vector<bs_entry> g_bl_ent;

// Unsigned byte order of two names of at most 21 bytes.
int name_cmp(const char* a, const char* b)
{
    // The loop ends at the field's size, because a name that fills it has no NUL.
    for (size_t i = 0; i < sizeof(base::name2); ++i) {
        // Taken as unsigned so that Shift-JIS lead bytes, 0x81 and up, sort after ASCII; as signed
        // chars they would be negative and come first.
        const unsigned x = uint8_t(a[i]), y = uint8_t(b[i]);
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
    }
    return 0;
}

// Unlike name_cmp this has no length limit, so both texts must end in a NUL.
int text_cmp(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const unsigned x = uint8_t(*a), y = uint8_t(*b);
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
    }
}

// Returns negative, zero or positive. Columns 0 to 2 compare texts; any other compares the base
// numbers.
int key_cmp(int column, const base& a, const base& b)
{
    switch (column) {
    case 0: return name_cmp(a.name2, b.name2);
    case 1: return text_cmp(a.get_pt_name(), b.get_pt_name());
    case 2: return text_cmp(a.get_mt_name(), b.get_mt_name());
    default: return a.no < b.no ? -1 : a.no > b.no ? 1 : 0;
    }
}

void name_colour(spr* s, const base& b)
{
    const int k = b.kind == BK_KEY ? 1 : b.kind == BK_APPEAR ? 2 : 0;
    const bool enemy = b.isenemy();
    // The colour follows the side, not friend or foe: side 0's bases are red whether the player
    // leads side 0 or faces it. Key and appearing bases get a brighter variant of the same colour.
    const bool red = (player_side() == 0) != enemy;
    if (red)
        s->set_colorf(1, 0, k ? 1.0f : 0.0f, 1);
    else
        s->set_colorf(0, k ? 1.0f : 0.5f, 1, 1);
}

int bl_cell(spr* s, int event)
{
    if (event != SPR_CREATE && event != SPR_REFRESH) return 0;
    const int col = get_ctrl_rec(s)->user >> 8 & 0xFF;
    const int item = lw_item(s, 0);
    const base* b = item < int(g_bl_ent.size()) ? base_at(g_bl_ent[size_t(item)].bs) : nullptr;
    if (!b) {
        // A cell is reused as the list scrolls, so a side colour left from its last base has to be
        // cleared.
        s->set_colorf(1, 1, 1, 1);
        s->set_text("---");
        return 0;
    }
    if (col == 0) {
        name_colour(s, *b);
        if (g_developer_mode) {
            char buf[48];
            // One byte more than the copy and zeroed, so the name ends in a NUL even when all 21
            // bytes are used.
            char name[22] = {};
            std::memcpy(name, b->get_name(), 21);
            std::snprintf(buf, sizeof buf, "%s(%d)", name, g_bl_ent[size_t(item)].bs);
            lw_set_name(s, buf, int(sizeof buf));
        } else {
            lw_set_name(s, b->get_name(), 21);
        }
    } else {
        s->set_colorf(1, 1, 1, 1);
        s->set_text(col == 1 ? b->get_pt_name() : b->get_mt_name());
    }
    return 0;
}

void bl_row(listwin* w, int, int item)
{
    if (item >= int(g_bl_ent.size())) return;
    base* b = base_at(g_bl_ent[size_t(item)].bs);
    if (!b) return;
    lw_select(w, 0, item);
    baseinfo_open(b, MU_BS, 1);
}

// Headers: invisible hit areas over the bitmap's captions (shown in developer mode); the ID
// header works only in developer mode.
int bl_header(spr* s, int event)
{
    const int col = get_ctrl_rec(s)->user;
    if (event == SPR_CREATE) s->state = 0;
    if (event == SPR_CREATE || event == SPR_REFRESH) dev_visible(s);
    if (clicked(s, event) && (col != 3 || g_developer_mode)) {
        // Bit 0 of the state is the direction for the next click: the first click sorts upwards,
        // the second downwards. Each header keeps its own.
        const int dir = s->state & 1;
        s->state = dir ^ 1;
        bslist_sort(col, dir);
    }
    return 0;
}

int bl_all_proc(spr* s, int event)
{
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        s->set_text(bslist_all ? "ALL" : "---");
        dev_visible(s);
    }
    if (clicked(s, event) && g_developer_mode) {
        bslist_all ^= 1;
        // The rebuilt list comes in base-number order, so it is sorted by name again before the
        // window is recreated.
        make_bslist();
        bslist_sort(0, 0);
        lw_recreate(&g_bl);
    }
    return 0;
}

void bl_layout()
{
    listwin* w = &g_bl;
    lw_clear(w);
    w->page[0].rows = BSLIST_ROWS;
    static const char* const kHeads[4] = {"根拠地名", "工場", "資源", "ID"};
    // The column number becomes the header's user value and so the sort column; the captions and
    // bslist_header must keep the order that key_cmp uses.
    for (int c = 0; c < 4; ++c) {
        const lw_place p = bslist_header(c);
        w->rows.push_back(ctrl_rec{6, STR, 0, float(p.x), float(p.y), float(p.w), float(p.h), 255, 255, 0, 0, 0,
                                   kHeads[c], 3, kCentre, nullptr, bl_header, c});
    }
    for (int r = 0; r < BSLIST_ROWS; ++r) {
        const lw_place p = bslist_row(r);
        lw_bar(w, 0, r, float(p.x), float(p.y), float(p.w), float(p.h));
        lw_cell(w, 14, float(p.y), 130, float(p.h), bl_cell, r);
        lw_cell(w, 148, float(p.y), 60, float(p.h), bl_cell, r | 1 << 8);
        lw_cell(w, 212, float(p.y), 60, float(p.h), bl_cell, r | 2 << 8);
    }
    lw_slider(w, 0, 278, float(bslist_row(0).y), float(20 * BSLIST_ROWS));
    lw_label(w, 12, 370, 60, 20, "", bl_all_proc, 0);
    lw_close_button(w, 102, 368);
}

// ================= transports

listwin g_tl;
std::vector<tr_entry> g_tl_ent;

const char* tr_kind_name(int kind)
{
    switch (kind) {
    case 2: return "陸上定期";
    case 3: return "陸上輸送";
    case 4: return "海上定期";
    default: return "";
    }
}

int tr_cell_base(const tr_entry& e, int col)
{
    // Kind 4 has to be handled first, as its entry has no trans record and e.tr is null.
    if (e.kind == 4) {
        const sl& r = sl_data[player_side()][e.sl_no];
        return col == 2 ? r.dest_bs() : r.load_bs;
    }
    return col == 2 ? e.tr->src_bs : e.tr->dst_bs;
}

int tl_cell(spr* s, int event)
{
    if (event != SPR_CREATE && event != SPR_REFRESH) return 0;
    const int col = get_ctrl_rec(s)->user >> 8 & 0xFF;
    const int item = lw_item(s, 0);
    if (item >= int(g_tl_ent.size())) {
        s->set_text("");
        return 0;
    }
    const tr_entry& e = g_tl_ent[size_t(item)];
    char buf[32];
    switch (col) {
    case 0:
        // Developer mode shows the record's own numbers, such as 12-3 for route 3 of base 12;
        // otherwise the position in the list is shown, from 0.
        if (g_developer_mode)
            std::snprintf(buf, sizeof buf, "%d-%d", e.no, e.sub);
        else
            std::snprintf(buf, sizeof buf, "%d", item);
        s->set_text(buf);
        break;
    case 1: s->set_text(tr_kind_name(e.kind)); break;
    case 2:
    case 3: {
        // A number outside the base array (255 none) shows nothing.
        const base* b = base_at(tr_cell_base(e, col));
        lw_set_name(s, b ? b->get_name() : "", 21);
        break;
    }
    case 4:
        s->set_text(cargo_kind_name(e.kind == 4 ? sl_main_cargo(player_side(), e.sl_no) : trans_main_cargo(e.tr)));
        break;
    default: s->set_text(""); break;
    }
    return 0;
}

void tl_row(listwin* w, int, int item)
{
    // A second click on the selected row does nothing.
    if (item >= int(g_tl_ent.size()) || (w->sel_page == 0 && w->sel == item)) return;
    lw_select(w, 0, item);
    const tr_entry& e = g_tl_ent[size_t(item)];
    if (e.kind == 4) {
        // Sea route k is carried by task force 15 + k, the same rule as in sl_main_cargo. A land
        // transport opens its source base instead.
        baseinfo_open(&tf_data[player_side()][15 + e.sl_no], MU_TF, 1);
    } else if (base* b = base_at(e.tr->src_bs)) {
        baseinfo_open(b, MU_BS, 1);
    }
}

// Five cells per row; the column number in bits 8-15 tells tl_cell what to show.
void tl_layout()
{
    listwin* w = &g_tl;
    lw_clear(w);
    w->page[0].rows = TRANSLIST_ROWS;
    const float xs[5] = {12, 76, 170, 324, 478}, ws[5] = {60, 90, 150, 150, 130};
    for (int r = 0; r < TRANSLIST_ROWS; ++r) {
        const lw_place p = translist_row(r);
        lw_bar(w, 0, r, float(p.x), float(p.y), float(p.w), float(p.h));
        for (int c = 0; c < 5; ++c) lw_cell(w, xs[c], float(p.y), ws[c], float(p.h), tl_cell, r | c << 8);
    }
    lw_slider(w, 0, 616, float(translist_row(0).y), float(18 * TRANSLIST_ROWS));
    lw_close_button(w, 272, 248);
}

// ================= objectives

listwin g_ol;

// Turns a turn and phase into a date text. The objectives pass phase 0 for a start and 5 for a
// limit.
void date_text(int turn, int phase, char* out, size_t size)
{
    DT d;
    d.set_turn(gm, turn, phase);
    d.get_str(out, size, 1);
}

int ol_cell(spr* s, int event)
{
    if (event != SPR_CREATE && event != SPR_REFRESH) return 0;
    const int col = get_ctrl_rec(s)->user >> 8 & 0xFF;
    const int n = lw_item(s, 0);
    // Starts empty, so a row past the last objective, or a value left out below, shows a blank
    // cell.
    char buf[64] = "";
    if (n < g_ol.page[0].count && gm) {
        const int state = gOccupyEvent.occupy_state(n);
        switch (col) {
        case 0: std::snprintf(buf, sizeof buf, "%s", state == 2 ? "成功" : state == 3 ? "失敗" : ""); break;
        case 1: date_text(gOccupyEvent.occupy_start_turn(n), 0, buf, sizeof buf); break;
        case 2: date_text(gOccupyEvent.occupy_limit_turn(n), 5, buf, sizeof buf); break;
        case 3: {
            const int left = gOccupyEvent.occupy_turn_left(n);
            // Nothing is shown once the objective has succeeded (state 2) or when the turns left
            // are negative.
            if (left >= 0 && state != 2) std::snprintf(buf, sizeof buf, "%d", left);
            break;
        }
        // Returns at once, since the common set_text below would overwrite the name with the empty
        // buffer.
        case 4: lw_set_name(s, gOccupyEvent.occupy_base_name(n), 21); return 0;
        case 5: std::snprintf(buf, sizeof buf, "%s", gOccupyEvent.occupy_tech_name(n) ? gOccupyEvent.occupy_tech_name(n) : ""); break;
        default: {
            const int v = gOccupyEvent.occupy_tech_val(n);
            if (v >= 0) std::snprintf(buf, sizeof buf, "%d", v);
            break;
        }
        }
    }
    s->set_text(buf);
    return 0;
}

int ol_date(spr* s, int event)
{
    if ((event != SPR_CREATE && event != SPR_REFRESH) || !gm) return 0;
    // The record counts years from 1925: year 16 is 1941. DT supplies the era name and the year
    // within the era.
    DT d(1925 + gm->h.year, gm->h.month, gm->h.day);
    char buf[32];
    switch (get_ctrl_rec(s)->user) {
    case 0: std::snprintf(buf, sizeof buf, "%s%d", d.era ? d.era : "", d.era_year); break;
    case 1: std::snprintf(buf, sizeof buf, "%d", d.month); break;
    default: std::snprintf(buf, sizeof buf, "%d", d.day); break;
    }
    s->set_text(buf);
    return 0;
}

// The three date cells in the window's top right corner come from ol_date; the rest is the usual
// grid, seven cells to a row.
void ol_layout()
{
    listwin* w = &g_ol;
    lw_clear(w);
    w->page[0].rows = OBJLIST_ROWS;
    w->rows.push_back(ctrl_rec{4, STR, 0, 540, 10, 80, 20, 255, 255, 255, 255, 0, "", 3, kRight, nullptr, ol_date, 0});
    w->rows.push_back(ctrl_rec{4, STR, 0, 628, 10, 26, 20, 255, 255, 255, 255, 0, "", 3, kRight, nullptr, ol_date, 1});
    w->rows.push_back(ctrl_rec{4, STR, 0, 668, 10, 26, 20, 255, 255, 255, 255, 0, "", 3, kRight, nullptr, ol_date, 2});
    const float xs[7] = {12, 66, 200, 334, 398, 552, 656}, ws[7] = {50, 130, 130, 60, 150, 100, 40};
    for (int r = 0; r < OBJLIST_ROWS; ++r) {
        const lw_place p = objlist_row(r);
        lw_bar(w, 0, r, float(p.x), float(p.y), float(p.w), float(p.h));
        for (int c = 0; c < 7; ++c) lw_cell(w, xs[c], float(p.y), ws[c], float(p.h), ol_cell, r | c << 8);
    }
    lw_slider(w, 0, 700, float(objlist_row(0).y), float(22 * OBJLIST_ROWS));
    lw_close_button(w, 312, 368);
}

}  // namespace

// ---- geometry

lw_place fleetpos_row(int page, int row) { return {12, (page ? 232 : 58) + 21 * row, 636, 20}; }
lw_place bslist_row(int row) { return {10, 58 + 20 * row, 264, 19}; }
lw_place bslist_header(int column)
{
    static const lw_place kHeads[4] = {{14, 36, 130, 20}, {148, 36, 60, 20}, {212, 36, 60, 20}, {240, 8, 48, 20}};
    // The mask keeps an index beyond the four headers inside the array.
    return kHeads[column & 3];
}
lw_place translist_row(int row) { return {10, 58 + 18 * row, 602, 17}; }
lw_place objlist_row(int row) { return {10, 58 + 22 * row, 686, 21}; }

// ---- fleet positions

void fleetpos_build()
{
    for (auto& e : g_fp_ent) e.clear();
    // A fleet is listed when it is in use and, unless the filter is negative, belongs to the
    // chosen country.
    for (int i = 0; i < TF_N; ++i)
        if (tf_data[g_fp_side][i].use && (fleetpos_army < 0 || aytf_is_same_country(g_fp_side, i, fleetpos_army)))
            g_fp_ent[0].push_back(i);
    for (int i = 0; i < SF_N; ++i)
        if (sf_data[g_fp_side][i].use && (fleetpos_army < 0 || aysf_is_same_country(g_fp_side, i, fleetpos_army)))
            g_fp_ent[1].push_back(i);
    for (int pg = 0; pg < 2; ++pg) {
        g_fp.page[pg].count = int(g_fp_ent[pg].size());
        // The scroll position and the selection are indexes into the old list, so both start over.
        g_fp.page[pg].first = 0;
    }
    g_fp.sel_page = g_fp.sel = -1;
}

int fleetpos_open(int priority, int side)
{
    lw_close(&g_fp);  // a second opening rebuilds the window
    g_fp_side = side == 1 ? 1 : 0;
    // Opening for side 0 or 1 also sets the country filter to that number.
    if (side == 0 || side == 1) fleetpos_army = side;
    fleetpos_build();
    fp_layout();
    g_fp.on_row = fp_row;
    lw_open(&g_fp, priority, FLEETPOS_W, FLEETPOS_H, "gra/main/jyo/Jyo_kantaiiti.bmp");
    return 0;
}

const std::vector<int>& fleetpos_entries(int page) { return g_fp_ent[page & 1]; }

// ---- bases

void make_bslist()
{
    g_bl_ent.clear();
    g_bl_ent.reserve(BS_N);
    // Reset before the test for a game, so that without one the window is properly empty.
    g_bl.page[0].first = 0;
    g_bl.page[0].count = 0;
    g_bl.sel_page = g_bl.sel = -1;
    if (!gm) {
        LogPrintf("make_bslist: gm NULL!\n");
        return;
    }
    for (int i = 0; i < BS_N; ++i) {
        const base& b = gm->bs[i];
        if (!b.is_valid()) continue;
        // The normal list stops at kind BK_APPEAR; bslist_all lets the later kinds in.
        if (!bslist_all && b.kind > BK_APPEAR) continue;
        g_bl_ent.push_back({i, int(g_bl_ent.size())});
    }
    g_bl.page[0].count = int(g_bl_ent.size());
}

void bslist_sort(int column, int direction)
{
    if (!gm) return;
    // Stable on the entries kept in rank order: equal keys keep their previous order.
    std::stable_sort(g_bl_ent.begin(), g_bl_ent.end(), [&](const bs_entry& a, const bs_entry& b) {
        const int c = key_cmp(column, gm->bs[a.bs], gm->bs[b.bs]);
        // Both directions use a strict comparison. Equal keys compare false either way, as
        // stable_sort requires, so sorting by factory and then by resource keeps the factory order
        // within each resource.
        return direction ? c > 0 : c < 0;
    });
    // The ranks must match the new positions again. The number of items is unchanged, so a refresh
    // is enough and the window is not rebuilt.
    for (size_t i = 0; i < g_bl_ent.size(); ++i) g_bl_ent[i].rank = int(i);
    lw_refresh(&g_bl);
}

int bslist_open(int priority)
{
    lw_close(&g_bl);
    make_bslist();
    // The list opens sorted upwards by name.
    bslist_sort(0, 0);
    bl_layout();
    g_bl.on_row = bl_row;
    g_bl.hl_colour[0] = 255;
    lw_open(&g_bl, priority, BSLIST_W, BSLIST_H, "gra/main/jyo/Jyo_konkyo.bmp");
    return 0;
}

const std::vector<bs_entry>& bslist_entries() { return g_bl_ent; }

// ---- transports

int trans_main_cargo(const trans* t)
{
    if (!t) return -1;
    long best = 0;
    int kind = -1;
    for (int k = 0; k < 13; ++k) {
        // Kinds 0-9 are the goods; 10, 11 and 12 stand for the combat, constr and maint fields.
        const long v = k < 10 ? long(t->goods[k]) : k == 10 ? t->combat : k == 11 ? t->constr : t->maint;
        // Only a larger amount replaces the best, so a tie goes to the lower kind and an empty
        // load stays at -1.
        if (v > best) best = v, kind = k;
    }
    long crew = 0;
    for (int g = 0; g < 4; ++g) crew += long(t->crew0[g]) + long(t->crew1[g]);
    // All crew count as one load. With constr at 50 as the largest cargo, 60 crew give 14, while
    // 50 crew leave it at 11.
    if (crew > best) kind = 14;
    return kind;
}

int sl_main_cargo(int side, int k)
{
    if (side < 0 || side > 1 || k < 0 || k >= SL_N) return -1;
    long sum[13] = {};
    const tf& f = tf_data[side][15 + k];
    for (int d = 0; d < TF_DIV_N; ++d) {
        int n = f.div[d];
        // Follows the ship chain of one division until a number outside the ship array. The guard
        // stops after SHIP_N steps, so a chain that loops cannot hang the game.
        for (int guard = 0; n >= 0 && n < SHIP_N && guard < SHIP_N; ++guard) {
            const ship& sh = ship_data[side][n];
            if (!sh.is_free()) {
                // Both cargo slots are added to the sums by kind; a kind outside 0-12 is skipped,
                // which keeps the index within sum.
                if (sh.cargo1_kind >= 0 && sh.cargo1_kind < 13) sum[sh.cargo1_kind] += sh.cargo1;
                if (sh.cargo2_kind >= 0 && sh.cargo2_kind < 13) sum[sh.cargo2_kind] += sh.cargo2;
            }
            // Read for a free record as well, so one such record does not cut off the rest of the
            // chain.
            n = j_list_data[side][n].next;
        }
    }
    long best = 0;
    int kind = -1;
    for (int i = 0; i < 13; ++i)
        if (sum[i] > best) best = sum[i], kind = i;
    return kind;
}

const char* cargo_kind_name(int kind)
{
    // Kind 14 has no entry among the mt_str names used here, so its text is given directly. Kind
    // 13 and anything out of range are empty.
    if (kind == 14) return "搭乗員";
    if (kind < 0 || kind > 12) return "";
    return mt_str(kind);
}

// Lists single land transports first, then the regular routes by base, then the sea routes. For a
// route, no is the base and sub its slot. Land entries point into gm, and the count is returned.
int translist_build(int side)
{
    g_tl_ent.clear();
    if (gm) {
        for (int i = 0; i < TRANS_N; ++i)
            if (gm->trans_ord[i].state) g_tl_ent.push_back({3, i, 0, &gm->trans_ord[i], -1});
        for (int b = 0; b < BS_N; ++b)
            for (int r = 0; r < ROUTE_DATA_N; ++r)
                if (gm->route_data[b][r].state) g_tl_ent.push_back({2, b, r, &gm->route_data[b][r], -1});
    }
    // The side indexes sl_data, so any other value simply leaves out the sea routes.
    if (side == 0 || side == 1)
        for (int k = 0; k < SL_N; ++k)
            if (sl_data[side][k].bits & 1) g_tl_ent.push_back({4, k, 0, nullptr, k});
    g_tl.page[0].count = int(g_tl_ent.size());
    g_tl.page[0].first = 0;
    g_tl.sel_page = g_tl.sel = -1;
    return g_tl.page[0].count;
}

int translist_open(int priority)
{
    lw_close(&g_tl);
    translist_build(player_side());
    tl_layout();
    g_tl.on_row = tl_row;
    lw_open(&g_tl, priority, TRANSLIST_W, TRANSLIST_H, "gra/main/jyo/Jyo_yusouiti.bmp");
    return 0;
}

const std::vector<tr_entry>& translist_entries() { return g_tl_ent; }

// ---- objectives

int objlist_open(int priority)
{
    lw_close(&g_ol);
    ol_layout();
    // There is no entry list here: the item number is the objective's own number in gOccupyEvent.
    g_ol.page[0].count = gOccupyEvent.occupy_num();
    g_ol.page[0].first = 0;
    g_ol.sel_page = g_ol.sel = -1;
    g_ol.on_row = [](listwin* w, int, int item) {
        lw_select(w, 0, item);
        const event_rec* r = gOccupyEvent.occupy_get(item);
        // The objective's val is a base number; if it names no base, the row is only selected.
        if (base* b = r ? base_at(r->val) : nullptr) baseinfo_open(b, MU_BS, 1);
    };
    lw_open(&g_ol, priority, OBJLIST_W, OBJLIST_H, "gra/main/jyo/Jyo_mokuhyou.bmp");
    return 0;
}

// These four return null while their window is closed, so the result also tells whether it is
// open.
listwin* fleetpos_win() { return g_fp.pnl ? &g_fp : nullptr; }
listwin* bslist_win() { return g_bl.pnl ? &g_bl : nullptr; }
listwin* translist_win() { return g_tl.pnl ? &g_tl : nullptr; }
listwin* objlist_win() { return g_ol.pnl ? &g_ol : nullptr; }

// Closes all four without asking which are open, just as each opening function closes its own
// window first.
void infolist_close_all()
{
    lw_close(&g_fp);
    lw_close(&g_bl);
    lw_close(&g_tl);
    lw_close(&g_ol);
}
