/*
 * Shows a sortable, filterable list of aircraft and ship classes and, for a chosen entry, a detail
 * window with its stored values. weapon_list_build gathers matching table records into g_ent,
 * whose positions are the item numbers the list cells look up. Clicking a row runs wl_row, which
 * opens the detail window modally and steps to a neighbour entry on its result. The detail window
 * keeps its target in g_d: weapon_detail_create sets it, detail_layout then makes one control per
 * value, and detail_cell chooses what to show from the control's user value.
 */
#include "map/weapon.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "command/sh_names.h"
#include "data/accessors.h"
#include "data/run_state.h"
#include "data/unit_arrays.h"
#include "data/unit_tables.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "map/listwin.h"
#include "platform/le.h"
#include "platform/sjis.h"
#include "ui/numpad.h"
#include "ui/panel.h"
#include "ui/popup.h"
#include "ui/slider.h"
#include "ui/strlist.h"

int weapon_list_category = 0, weapon_list_filter = 0;

namespace {

constexpr uint32_t kKey = 0xFFFF00FFu;
constexpr int kLeft = 0x24, kRight = 0x26;

// ---- raw fields of the table records

const uint8_t* bytes_of(const void* r) { return static_cast<const uint8_t*>(r); }
// The _at helpers take byte offsets into a record. Some offsets are odd (47, 225), so wider values
// go through le16 and le32 instead of being read through a cast pointer, which could be
// misaligned.
int u8_at(const void* r, int off) { return bytes_of(r)[off]; }
int i8_at(const void* r, int off) { return int8_t(bytes_of(r)[off]); }
int u16_at(const void* r, int off) { return le16(bytes_of(r) + off); }
int i16_at(const void* r, int off) { return int16_t(le16(bytes_of(r) + off)); }
int32_t i32_at(const void* r, int off) { return int32_t(le32(bytes_of(r) + off)); }
uint32_t u32_at(const void* r, int off) { return le32(bytes_of(r) + off); }

// A name field of n bytes that may lack its terminator, cut before a lead byte whose trail
// byte lies outside the field.
std::string field_text(const char* p, int n)
{
    // k is the length up to a terminator or n; ok then advances by whole characters only. With n =
    // 4 and the bytes A, lead, trail, lead it goes 1, 3 and stops there, since a step of 2 would
    // pass 4.
    int k = 0;
    while (k < n && p[k]) ++k;
    int ok = 0;
    while (ok < k) {
        const int step = sjis_is_lead(uint8_t(p[ok])) ? 2 : 1;
        if (ok + step > k) break;
        ok += step;
    }
    return std::string(p, size_t(ok));
}

// weapon_detail_create asks this before it stores a target. The d_ helpers then index the tables
// with that target and do no checks of their own, so a number must pass here first. An unknown
// kind is refused.
bool in_range(int kind, int side, int number)
{
    if (side < 0 || side > 1 || number < 0) return false;
    switch (kind) {
    case 0: return number < ACTYPE_N;
    case 1: return number < SHIPCLAS_N;
    case 2: return number < SUBMCLAS_N;
    default: return false;
    }
}

// Bit 0 of the flags marks a defined record; slots without it are left out of the list.
bool valid_rec(int cat, int side, int no)
{
    switch (cat) {
    case 0: return actype_data[side][no].flags & 1;
    case 1: return shipclas_data[side][no].flags & 1;
    default: return submclas_data[side][no].flags & 1;
    }
}

int nation_of(int cat, int side, int no)
{
    switch (cat) {
    case 0: return acdd_data[side][no].nation;
    case 1: return scdd_data[side][no].nation;
    default: return sbcdd_data[side][no].nation;
    }
}

std::string kind_name(const weapon_entry& e)
{
    const char* t = nullptr;
    if (e.category == 0) t = ackind_str(actype_data[e.side][e.number].kind());
    else if (e.category == 1) t = shtype_str(shipclas_data[e.side][e.number].type());
    else t = submtype_str(submclas_data[e.side][e.number].type());
    return t ? t : "";
}

std::string rec_name(const weapon_entry& e)
{
    if (e.category == 0) return field_text(acdd_data[e.side][e.number].name, int(sizeof(acdd::name)));
    if (e.category == 1) return field_text(scdd_data[e.side][e.number].name, int(sizeof(scdd::name)));
    return field_text(sbcdd_data[e.side][e.number].name, int(sizeof(scdd::name)));
}

// Compares as unsigned bytes, so double-byte text sorts after ASCII even where char is signed; on
// an equal start the shorter string comes first.
int byte_cmp(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return uint8_t(a[i]) < uint8_t(b[i]) ? -1 : 1;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// ================= the list

listwin g_wl;
std::vector<weapon_entry> g_ent;
popup* g_filter_pop = nullptr;
spr* g_filter_owner = nullptr;
// Direction of the next click on each header: 0 ascending, 1 descending.
int g_dir[2] = {0, 0};

const char* const kFilterName[6] = {"全兵器", "日本軍", "米国軍", "英国軍", "ソビエト軍", "その他"};

int entry_at(spr* s) { return lw_item(s, 0); }

int wl_cell(spr* s, int event)
{
    if (event != SPR_CREATE && event != SPR_REFRESH) return 0;
    const int col = get_ctrl_rec(s)->user >> 8 & 0xFF;
    const int item = entry_at(s);
    if (item < 0 || item >= int(g_ent.size())) {
        s->set_text("");
        return 0;
    }
    const weapon_entry& e = g_ent[size_t(item)];
    const std::string t = col == 0 ? kind_name(e) : rec_name(e);
    lw_set_name(s, t.c_str(), int(t.size()));
    return 0;
}

void wl_rebuild_controls();

int filter_row_proc(spr* s, int event)
{
    auto* p = static_cast<popup*>(s->get_user2());
    if (event == SPR_CREATE || event == SPR_REFRESH) s->set_text(kFilterName[get_ctrl_rec(s)->user % 6]);
    return p ? p->row_proc(s, event, nullptr) : 0;
}

ctrl_rec g_filter_rows[7];

void filter_pop_delete()
{
    // The globals are cleared before the delete, so a callback that runs while the popup is torn
    // down finds no popup and cannot delete it twice.
    popup* p = g_filter_pop;
    g_filter_pop = nullptr;
    g_filter_owner = nullptr;
    delete p;
}

int filter_proc(spr* s, int event)
{
    if (event == SPR_CREATE || event == SPR_REFRESH) s->set_text(weapon_filter_name(weapon_list_filter));
    if (event == SPR_LDOWN && s->is_mouse_over() && !g_filter_pop) {
        s->release_capture();
        for (int k = 0; k < 6; ++k)
            g_filter_rows[k] = ctrl_rec{1, STR, 0, 4, float(4 + 22 * k), s->w - 8, 22, 255, 255, 255, 255, 0, "", 3, kLeft,
                                        nullptr, filter_row_proc, k};
        g_filter_rows[6] = ctrl_rec{};
        // Opens right below the box. The six rows of 22 plus the 4-pixel top offset end at 136,
        // inside the height of 144.
        g_filter_pop = new popup(s->priority + 10, int(s->x), int(s->y + s->h), int(s->w), 144, g_filter_rows, s, -1,
                                 nullptr);
        g_filter_pop->set_frame(20, 30, 60, 230);
        g_filter_owner = s;
        return 0;
    }
    // The choice is collected here on a later refresh of the box, not inside the row callback, so
    // the popup is not deleted while one of its rows is still running. cursor is read before the
    // delete; a result other than 1 leaves the filter as it was.
    if (event == SPR_REFRESH && g_filter_pop && g_filter_owner == s && g_filter_pop->result != 0) {
        const int chosen = g_filter_pop->result == 1 ? g_filter_pop->cursor : -1;
        filter_pop_delete();
        if (chosen >= 0 && chosen < 6) {
            weapon_list_filter = chosen;
            // This can replace the list's controls, the filter box among them, so s must not be
            // used afterwards.
            wl_rebuild_controls();
        }
        return 0;
    }
    if (event == SPR_DESTROY && g_filter_owner == s) filter_pop_delete();
    return 0;
}

int category_proc(spr* s, int event)
{
    const int v = get_ctrl_rec(s)->user;
    const int16_t y = int16_t(24 * v);
    // States: hover 1, pressed 2, checked 4.
    const spr_pos16 cells[8] = {{192, y}, {0, y}, {96, y}, {96, y}, {96, y}, {96, y}, {96, y}, {96, y}};
    // Keeps the hover and pressed bits and works out the checked bit again from the shared
    // category, so the button that was checked before loses its 4 at its next create or refresh.
    if (event == SPR_CREATE || event == SPR_REFRESH) s->state = (s->state & 3) | (weapon_list_category == v ? 4 : 0);
    if (btn_toggle(s, event, cells) == 1) {
        weapon_list_category = v;
        // Aircraft have one background, the ship categories the other. The rebuild comes last
        // because it recreates the controls, these buttons included.
        if (g_wl.pnl && g_wl.pnl->bg)
            g_wl.pnl->bg->set_image(v == 0 ? "gra/main/jyo/Jyo_kouseino.bmp" : "gra/main/jyo/Jyo_kanseino.bmp", kKey);
        wl_rebuild_controls();
    }
    return 0;
}

int header_proc(spr* s, int event)
{
    const int col = get_ctrl_rec(s)->user;
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        static const char* const caps[2][2] = {{"種別", "機名"}, {"タイプ", "クラス"}};
        s->set_text(caps[weapon_list_category == 0 ? 0 : 1][col]);
    }
    if (event == SPR_LUP && s->is_mouse_over()) {
        // Sorts in the stored direction, then flips it for the next click: the first click on a
        // header goes ascending, the second descending. The other column's direction is untouched.
        weapon_list_sort(col, g_dir[col]);
        lw_refresh(&g_wl);
        g_dir[col] ^= 1;
    }
    return 0;
}

// A row answers only a release that follows a press on it: the release of the click that
// opened the window under the pointer opens nothing.
int wl_bar_proc(spr* s, int event)
{
    if (event == SPR_CREATE) s->state = 0;
    if (event == SPR_LDOWN) s->state = s->is_mouse_over() ? 1 : 0;
    // Returns before lw_bar_proc sees the release, so the shared row handling does not run for it;
    // alpha 0 hides the bar.
    if (event == SPR_LUP && s->state != 1) {
        s->set_alpha(0);
        return 0;
    }
    if (event == SPR_LUP) s->state = 0;
    return lw_bar_proc(s, event);
}

// The list's slider: bound to the first visible row, page 19, its wheel area reaching 296 pixels
// to the left over the rows.
int wl_slider_proc(spr* s, int event)
{
    list_page& p = g_wl.page[0];
    if (event == SPR_CREATE) {
        slider_delete(&p.slider);
        // Clamped before the slider binds to p.first: 50 entries with 19 rows allow a first row of
        // at most 31, and 10 entries only 0.
        if (p.first > p.count - p.rows) p.first = p.count > p.rows ? p.count - p.rows : 0;
        p.slider = SLIDER::SLIDER_int(g_wl.pnl, &p.first, p.rows, p.count, int(s->h), s, -296, 0, 0);
    }
    if (p.slider) p.slider->ctrl_proc(s, event);
    if (event == SPR_DESTROY) slider_delete(&p.slider);
    return 0;
}

void wl_row(listwin* w, int, int item)
{
    if (item < 0 || item >= int(g_ent.size())) return;
    const int pr = w->pnl->priority + 10;
    // Browses without going back to the list: result 2 of the detail window moves to the entry
    // before, 3 to the one after, and anything else ends the loop. flags tells the window which
    // steps exist, 1 for back and 2 for forward, so the first of several entries gets 2 and a
    // middle one 3.
    int e = item;
    for (;;) {
        lw_select(w, 0, e);
        const weapon_entry& x = g_ent[size_t(e)];
        const int flags = (e > 0 ? 1 : 0) | (e < int(g_ent.size()) - 1 ? 2 : 0);
        const int r = weapon_detail_open(pr, x.category == 0 ? 0 : x.category == 1 ? 1 : 2, x.side, x.number, flags, -1);
        // The list may have been closed while the modal window ran; its controls must not be
        // touched then.
        if (!w->pnl) return;
        if (r == 2 && e > 0) --e;
        else if (r == 3 && e < int(g_ent.size()) - 1) ++e;
        else break;
        // Keep the selected row in sight.
        list_page& p = w->page[0];
        if (e < p.first) p.first = e;
        // Scrolls just far enough: with 19 rows and first 0, entry 25 sets first to 7 and becomes
        // the bottom row.
        if (e >= p.first + p.rows) p.first = e - p.rows + 1;
        lw_recreate(w);
    }
}

void wl_layout()
{
    listwin* w = &g_wl;
    lw_clear(w);
    w->page[0].rows = WEAPON_LIST_ROWS;
    w->page[1].rows = 0;
    w->rows.push_back(ctrl_rec{4, STR, 0, 8, 12, 112, 20, 255, 255, 255, 255, 0, "", 3, kLeft, nullptr, filter_proc, 0});
    for (int c = 0; c < 2; ++c) {
        const wp_place p = weapon_list_category_btn(c);
        lw_button(w, float(p.x), float(p.y), float(p.w), float(p.h), "gra/main/jyo/jyo_ino_bot.bmp", category_proc, c);
    }
    for (int c = 0; c < 2; ++c) {
        const wp_place p = weapon_list_header(c);
        w->rows.push_back(ctrl_rec{4, STR, 0, float(p.x), float(p.y), float(p.w), float(p.h), 255, 255, 255, 255, 0, "", 3,
                                   5, nullptr, header_proc, c});
    }
    for (int r = 0; r < WEAPON_LIST_ROWS; ++r) {
        const wp_place p = weapon_list_row(r);
        lw_bar(w, 0, r, float(p.x), float(p.y), float(p.w), float(p.h), wl_bar_proc);
        lw_cell(w, 8, float(p.y), 104, float(p.h), wl_cell, lw_user(r, 0));
        lw_cell(w, 112, float(p.y), 191, float(p.h), wl_cell, lw_user(r, 1));
    }
    w->rows.push_back(ctrl_rec{5, STR, 0, 304, 56, 16, 418, 0, 0, 0, 0, 0, "", 3, 0, nullptr, wl_slider_proc, 0});
    const wp_place c = weapon_list_close_place();
    lw_close_button(w, float(c.x), float(c.y));
}

void wl_rebuild_controls()
{
    // Order matters: the entries are rebuilt and the count, first row and selection reset before
    // lw_recreate, because the cells and the slider read them in their create events. The control
    // records do not depend on category or filter, so wl_layout is not run again.
    weapon_list_build();
    g_wl.page[0].count = int(g_ent.size());
    g_wl.page[0].first = 0;
    g_wl.sel = -1;
    spr_delete(&g_wl.hl);
    lw_recreate(&g_wl);
}

// ================= the detail window

struct detail_st {
    // kind is 0 for aircraft, 1 for a ship class, 2 for a submarine class. flags has bit 0 for the
    // back button and bit 1 for the forward one. ship is -1 when the window shows a class and not
    // a single ship.
    int kind = 0, side = 0, number = 0, flags = 0, ship = -1;
    // 0 while open, 1 closed, 2 step back, 3 step forward.
    int result = 0;
    panel* pnl = nullptr;
    // rows and places grow in step, one place per control; only the closing record of rows has no
    // place.
    std::vector<ctrl_rec> rows;
    std::vector<wp_place> places;  // where each row's cell is named
    spr* preview = nullptr;
};
detail_st g_d;

enum cell_fn : int {
    F_PIC = 1, F_MAKER, F_ROLE, F_KIND, F_TEXT, F_FIXED, F_PERF, F_BYTE, F_NUM, F_B4, F_LEVEL, F_DESC, F_DEVDATE,
    F_SHKIND, F_SHTYPE, F_SHNAME, F_ARMY, F_DISP31, F_DISP27, F_REFIT, F_FIELD, F_CLS16, F_DOCVAL, F_DOCBYTE, F_MASS,
    F_PLAN, F_SHIPDEV,
};
// The function goes in the upper 16 bits and its argument in the lower 16: F_LEVEL (11) with
// argument 515 gives 721411. The acd_ callbacks read the lower half themselves through user_field,
// so both sides must agree on the split.
constexpr int fn_user(int fn, int arg) { return fn << 16 | (arg & 0xFFFF); }

const actype* d_ac() { return &actype_data[g_d.side][g_d.number]; }
const acdd* d_acd() { return &acdd_data[g_d.side][g_d.number]; }
const shipclas* d_sc() { return &shipclas_data[g_d.side][g_d.number]; }
const submclas* d_sb() { return &submclas_data[g_d.side][g_d.number]; }
const scdd* d_doc() { return g_d.kind == 1 ? &scdd_data[g_d.side][g_d.number] : &sbcdd_data[g_d.side][g_d.number]; }
bool d_sub() { return g_d.kind == 2; }

void show_int(spr* s, int v) { s->set_text_d(v); }

void ship_dev_cell(spr* s, int event, int col)
{
    ship* sh = g_d.ship >= 0 ? get_ship(g_d.side, g_d.ship) : nullptr;
    if (!g_developer_mode || !sh) {
        s->set_alpha(0);
        s->set_text("");
        return;
    }
    s->set_alpha(255);
    // A click edits columns 1, 3, 4 and 5; 2 and 6 are shown only. A negative answer from the
    // number pad leaves the value alone. The upper limits come from the class record, except for
    // the state, which takes 0 to 7.
    if (event == SPR_LUP && s->is_mouse_over() && col >= 1 && col <= 5 && col != 2) {
        const int pr = s->priority + 10;
        if (col == 1) {
            const int v = inpnum(pr, 0, 7, sh->state());
            if (v >= 0) sh->set_state(v);
        } else if (col == 3) {
            const int v = inpnum(pr, 0, d_sub() ? i16_at(d_sb(), 4) : i16_at(d_sc(), 14), sh->gas);
            if (v >= 0) sh->gas = int16_t(v);
        } else if (col == 4) {
            const int v = inpnum(pr, 0, d_sub() ? subclass_field(d_sb(), 2) : shclass_field(d_sc(), 2), sh->range);
            if (v >= 0) sh->range = int16_t(v);
        } else if (col == 5) {
            // The raw field is the limit here; the class page shows the same one divided by 1000,
            // as field 0 of shclass_field or subclass_field.
            const int max = d_sub() ? i32_at(d_sb(), 6) : i32_at(d_sc(), 16);
            const int v = inpnum(pr, 0, max, int(sh->hoil));
            if (v >= 0) sh->hoil = v;
        }
        if (g_d.pnl) g_d.pnl->broadcast(SPR_REFRESH);
        return;
    }
    char t[64];
    switch (col) {
    case 0: s->set_text(field_text(sh->name, int(sizeof sh->name)).c_str()); return;
    case 1: s->set_text(sh_state_name(sh->state())); return;
    case 2: std::snprintf(t, sizeof t, "step%d", int(sh->step)); break;
    case 3: std::snprintf(t, sizeof t, "gas%d", int(sh->gas)); break;
    case 4: std::snprintf(t, sizeof t, "range%d", int(sh->range)); break;
    case 5: std::snprintf(t, sizeof t, "hoil%ld", long(sh->hoil)); break;
    default: std::snprintf(t, sizeof t, "fldv%d", int(sh->fldv)); break;
    }
    s->set_text(t);
}

int detail_cell(spr* s, int event)
{
    const int u = get_ctrl_rec(s)->user, fn = u >> 16, arg = u & 0xFFFF;
    // The picture must see the destroy event as well, since it frees the preview then; that is why
    // it is dispatched ahead of the create and refresh filter.
    if (fn == F_PIC) return weapon_pic_disp(s, event, g_d.side, g_d.kind, g_d.number);
    if (fn == F_SHIPDEV) {
        if (event == SPR_CREATE || event == SPR_REFRESH || event == SPR_LUP) ship_dev_cell(s, event, arg);
        return 0;
    }
    if (event != SPR_CREATE && event != SPR_REFRESH) return 0;
    const int side = g_d.side, no = g_d.number;
    char t[96];
    switch (fn) {
    case F_MAKER: return acd_maker_text(s, event, side, no);
    case F_ROLE: return acd_role_text(s, event, side, no);
    case F_KIND: return acd_kind_text(s, event, side, no);
    case F_TEXT: return acd_disp_text(s, event, side, no);
    case F_FIXED: return acd_disp_fixed(s, event, side, no);
    case F_PERF: return acd_disp_perf(s, event, side, no);
    case F_BYTE: return acd_disp_byte(s, event, side, no);
    case F_NUM: return acd_disp_num(s, event, side, no);
    case F_LEVEL: return acd_disp_level(s, event, side, no);
    case F_B4: {
        const int v = d_ac()->b4;
        if (v == 0) s->set_text("なし");
        else if (v == 1) s->set_text("あり");
        else show_int(s, v);
        return 0;
    }
    case F_DESC: {
        // The text is made of lines of 52 bytes, so argument 2 starts at byte 104. In a ship
        // document the first line lies 50 bytes into the record.
        const char* base = g_d.kind == 0 ? d_acd()->text[0] : reinterpret_cast<const char*>(d_doc()) + 50;
        s->set_text(desc_line(base + 52 * arg, 52).c_str());
        return 0;
    }
    case F_DEVDATE:
        if (!g_developer_mode) {
            s->set_text("");
            return 0;
        }
        std::snprintf(t, sizeof t, "%d年%d月%d日", i16_at(d_acd(), 225), u8_at(d_acd(), 227), u8_at(d_acd(), 228));
        s->set_text(t);
        return 0;
    case F_SHKIND: {
        const char* k = d_sub() ? "潜水艦" : shkind_str(d_sc()->kind());
        s->set_text(k ? k : "");
        return 0;
    }
    case F_SHTYPE: {
        const char* k = d_sub() ? submtype_str(d_sb()->type()) : shtype_str(d_sc()->type());
        s->set_text(k ? k : "");
        return 0;
    }
    case F_SHNAME: s->set_text(field_text(d_doc()->name, int(sizeof(scdd::name))).c_str()); return 0;
    case F_ARMY: {
        const char* a = army_abbr_str(u8_at(d_doc(), 49));
        s->set_text(a ? a : "");
        return 0;
    }
    case F_DISP31:
        if (!d_sub() && d_sc()->kind() == 2) s->set_text("---");
        else show_int(s, i16_at(d_doc(), 31));
        return 0;
    case F_DISP27: s->set_text_ld(long(i32_at(d_doc(), 27))); return 0;
    // The refit is bits 8-11 of the first word; submarines have no such field and show the same
    // word as refit 0.
    case F_REFIT: s->set_text(d_sub() ? "なし" : refit_name(int(u16_at(d_sc(), 0) >> 8 & 0xF))); return 0;
    case F_FIELD:
        if (d_sub()) return subclass_disp_num(s, event, d_sb(), arg);
        return shclass_disp_num(s, event, d_sc(), arg);
    case F_CLS16: show_int(s, d_sub() ? i16_at(d_sb(), arg == 0 ? 18 : 4) : i16_at(d_sc(), arg == 0 ? 28 : 14)); return 0;
    case F_DOCVAL: return shdoc_disp_val(s, event, d_doc(), arg);
    case F_DOCBYTE: return shdoc_disp_byte(s, event, d_doc(), arg);
    case F_MASS:
    case F_PLAN:
        if (!g_developer_mode) {
            s->set_text("");
            return 0;
        }
        if (fn == F_MASS) std::snprintf(t, sizeof t, "mass %d", d_sub() ? i16_at(d_sb(), 20) : i16_at(d_sc(), 30));
        else std::snprintf(t, sizeof t, "plan %d", d_sub() ? i16_at(d_sb(), 2) : i16_at(d_sc(), 10));
        s->set_text(t);
        return 0;
    default: return 0;
    }
}

int step_proc(spr* s, int event)
{
    const int v = get_ctrl_rec(s)->user;
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        // A step with nowhere to go is hidden and taken out of hit testing; the same bit is tested
        // again below before a result is set.
        if (!(g_d.flags & (v == 0 ? 1 : 2))) {
            s->set_alpha(0);
            s->set_flags(s->flags | SPR_F_NOHIT);
            return 0;
        }
    }
    const btn_faces f = btn_face_cells(24, 24, v);
    if (btn_push(s, event, f.cell) != 1 || !(g_d.flags & (v == 0 ? 1 : 2))) return 0;
    g_d.result = v == 0 ? 2 : 3;
    return 0;
}

int detail_close_proc(spr* s, int event)
{
    const btn_faces f = btn_face_cells(96, 24, 0);
    if (btn_push(s, event, f.cell) == 1) g_d.result = 1;
    return 0;
}

// A cell: left-aligned at (x, y), or right-aligned with its right edge at x.
void add_cell(int x, int y, int fn, int arg, bool right, int font = 3, int w = 96)
{
    // A right-aligned cell is drawn from x - w, yet places keeps the x of the layout: x 705 with
    // width 96 starts at 609 but is found by weapon_detail_text under 705.
    const float cx = right ? float(x - w) : float(x);
    g_d.rows.push_back(ctrl_rec{3, STR, 0, cx, float(y), float(w), 20, 255, 255, 255, 255, 0, "", font,
                                right ? kRight : kLeft, nullptr, detail_cell, fn_user(fn, arg)});
    g_d.places.push_back({x, y, w, 20});
}

void detail_layout()
{
    g_d.rows.clear();
    g_d.places.clear();
    // Alpha 0: this control only marks the area in which weapon_pic_disp places the preview.
    g_d.rows.push_back(ctrl_rec{2, IMG, 0, 8, 8, 615, 199, 255, 255, 255, 0, 0, nullptr, 0, 0, nullptr, detail_cell,
                                fn_user(F_PIC, 0)});
    g_d.places.push_back({8, 8, 615, 199});
    if (g_d.kind == 0) {
        add_cell(13, 184, F_MAKER, 0, false);
        add_cell(51, 212, F_ROLE, 0, false);
        add_cell(164, 212, F_KIND, 0, false);
        const int tx[4] = {340, 340, 614, 614}, ty[4] = {212, 236, 212, 236};
        for (int k = 0; k < 4; ++k) add_cell(tx[k], ty[k], F_TEXT, k, false, 3, k < 2 ? 260 : 150);
        for (int k = 0; k < 7; ++k) add_cell(705, 20 + 24 * k, F_FIXED, k, true);
        for (int k = 0; k < 3; ++k) {
            add_cell(62, 335 + 24 * k, F_PERF, k, true, 3, 60);
            add_cell(152, 335 + 24 * k, F_BYTE, k, true, 3, 60);
        }
        const int n1[4] = {0, 2, 1, 3}, n3[4] = {9, 8, 6, 7};
        for (int k = 0; k < 4; ++k) {
            add_cell(325, 311 + 24 * k, F_NUM, n1[k], true, 3, 60);
            add_cell(705, 311 + 24 * k, F_NUM, n3[k], true, 3, 60);
        }
        add_cell(495, 311, F_NUM, 4, true, 3, 60);
        add_cell(495, 335, F_NUM, 5, true, 3, 60);
        add_cell(512, 385, F_B4, 0, true, 3, 60);
        // Screen row to load-out number, so the top row shows load-out 2. The column goes in the
        // high byte: column 2 of the second row is 2 * 256 + 3 = 515.
        const int order[5] = {2, 3, 0, 1, 4};
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 6; ++c) add_cell(79 + 40 * c + 40, 460 + 20 * r, F_LEVEL, c * 256 + order[r], true, 3, 40);
        for (int k = 0; k < 3; ++k) add_cell(395, 455 + 24 * k, F_DESC, k, false, 3, 400);
        add_cell(600, 260, F_DEVDATE, 0, false, 3, 180);
    } else {
        add_cell(52, 211, F_SHKIND, 0, false, 3, 110);
        add_cell(165, 211, F_SHTYPE, 0, false, 3, 140);
        add_cell(310, 211, F_SHNAME, 0, false, 3, 260);
        add_cell(580, 211, F_ARMY, 0, false, 3, 100);
        add_cell(708, 20, F_DISP31, 0, true);
        add_cell(708, 44, F_DISP27, 0, true);
        add_cell(648, 92, F_REFIT, 0, false, 3, 144);
        add_cell(310, 236, F_FIELD, 3, true, 3, 60);
        // One set of field numbers serves ships and submarines, since detail_cell passes them to
        // shclass_disp_num or subclass_disp_num according to the kind.
        const int left[5] = {8, 9, 6, 7, 11}, mid[5] = {0, 1, 2, 5, 4};
        for (int k = 0; k < 5; ++k) {
            add_cell(297, 312 + 24 * k, F_FIELD, left[k], true, 3, 60);
            add_cell(530, 312 + 24 * k, F_FIELD, mid[k], true, 3, 60);
            add_cell(104, 336 + 24 * k, F_DOCVAL, k, true, 3, 60);
            add_cell(164, 336 + 24 * k, F_DOCBYTE, k, true, 3, 40);
        }
        add_cell(711, 312, F_FIELD, 12, true, 3, 60);
        add_cell(711, 336, F_CLS16, 0, true, 3, 60);
        add_cell(711, 360, F_CLS16, 1, true, 3, 60);
        for (int k = 0; k < 3; ++k) add_cell(40, 490 + 24 * k, F_DESC, k, false, 3, 600);
        add_cell(648, 116, F_MASS, 0, false, 3, 144);
        add_cell(648, 140, F_PLAN, 0, false, 3, 144);
        for (int c = 0; c < 7; ++c) add_cell(8 + 100 * c, 260, F_SHIPDEV, c, false, 2, 98);
    }
    for (int v = 0; v < 2; ++v) {
        const wp_place p = weapon_detail_btn(v);
        g_d.rows.push_back(ctrl_rec{4, IMG, 0, float(p.x), float(p.y), 24, 24, 255, 255, 255, 255, kKey,
                                    "gra/main/jyo/syoujyo_bot.bmp", 0, 0, nullptr, step_proc, v});
        g_d.places.push_back(p);
    }
    const wp_place c = weapon_detail_btn(2);
    g_d.rows.push_back(ctrl_rec{4, IMG, 0, float(c.x), float(c.y), 96, 24, 255, 255, 255, 255, kKey,
                                "gra/btn/close_bot02.bmp", 0, 0, nullptr, detail_close_proc, 0});
    g_d.places.push_back(c);
    g_d.rows.push_back(ctrl_rec{});
}

// Side 0 fills 10 of its 31 places; the others are null and acd_maker_name turns them into an
// empty string.
const char* const kMakers[2][31] = {
    {"三菱", "中島", "愛知", "川西", "九州", "川崎", "立川", "昭和", "空廠", "航廠"},
    {"ブリュスター", "グラマン", "カーチス", "ヴォート", "ダグラス", "ロッキード", "ノースアメリカン", "ボーイング",
     "コンソリデーテッド", "マーチン", "ベル", "リパブリック", "ノースロップ", "スーパーマリン", "ホーカー", "ブリストル",
     "デハビランド", "フェアリー", "アブロ", "ショート", "ヴィッカース", "ハンドレページ", "ウエストランド",
     "ブラックバーン", "ヤコブレフ", "ミコヤン", "ラボーチキン", "イリューシン", "ツポレフ", "スホーイ", "ペトリャコフ"},
};

}  // namespace

// ================= list interface

const char* weapon_filter_name(int filter) { return filter >= 0 && filter < 6 ? kFilterName[filter] : ""; }

// Army 1 passes filter 0 only; the other armies from 0 to 8 also pass exactly one of the filters 1
// to 5.
bool weapon_filter_has(int filter, int army)
{
    switch (filter) {
    case 0: return army >= 0 && army <= 8;
    case 1: return army == 0;
    case 2: return army == 2 || army == 3 || army == 8;
    case 3: return army == 4;
    case 4: return army == 5;
    case 5: return army == 6 || army == 7;
    default: return false;
    }
}

void weapon_list_build()
{
    g_ent.clear();
    const int cat = weapon_list_category, n = cat == 0 ? ACTYPE_N : cat == 1 ? SHIPCLAS_N : SUBMCLAS_N;
    // Side 0 comes before side 1, and rank starts as the position in that order.
    for (int side = 0; side < 2; ++side)
        for (int no = 0; no < n; ++no)
            if (valid_rec(cat, side, no) && weapon_filter_has(weapon_list_filter, nation_of(cat, side, no)))
                g_ent.push_back(weapon_entry{int32_t(g_ent.size()), cat, side, no});
}

void weapon_list_sort(int column, int direction)
{
    // Goes back to the order of the last sort, then sorts stably on the new key: entries with
    // equal keys keep that order, so sorting by name and then by kind leaves the names sorted
    // within each kind. Descending compares with > instead of reversing the list, which keeps ties
    // in order too.
    std::sort(g_ent.begin(), g_ent.end(), [](const weapon_entry& a, const weapon_entry& b) { return a.rank < b.rank; });
    std::stable_sort(g_ent.begin(), g_ent.end(), [&](const weapon_entry& a, const weapon_entry& b) {
        const std::string ka = column == 0 ? kind_name(a) : rec_name(a), kb = column == 0 ? kind_name(b) : rec_name(b);
        const int c = byte_cmp(ka, kb);
        return direction == 0 ? c < 0 : c > 0;
    });
    // New ranks make this order the starting point of the next sort.
    for (size_t i = 0; i < g_ent.size(); ++i) g_ent[i].rank = int32_t(i);
}

const std::vector<weapon_entry>& weapon_list_entries() { return g_ent; }
listwin* weapon_list_win() { return g_wl.pnl ? &g_wl : nullptr; }

int weapon_list_open(int priority)
{
    // A list left open is closed first; then filter, category, sort directions and selection start
    // afresh. The entries, the count and the layout have to be ready before lw_open, which creates
    // the controls from them.
    weapon_list_close();
    weapon_list_filter = 0;
    weapon_list_category = 0;
    g_dir[0] = g_dir[1] = 0;
    g_wl.sel = -1;
    g_wl.sel_page = 0;
    g_wl.page[0].first = 0;
    g_wl.on_row = wl_row;
    g_wl.on_close = [](listwin*) { weapon_list_close(); };
    weapon_list_build();
    g_wl.page[0].count = int(g_ent.size());
    wl_layout();
    lw_open(&g_wl, priority, WEAPON_LIST_W, WEAPON_LIST_H, "gra/main/jyo/Jyo_kouseino.bmp");
    g_wl.pnl->bg->set_color(255, 255, 255, 255);
    return 0;
}

void weapon_list_close()
{
    filter_pop_delete();
    lw_close(&g_wl);
}

wp_place weapon_list_row(int row) { return {8, 56 + 22 * row, 296, 22}; }
wp_place weapon_list_header(int column) { return column == 0 ? wp_place{8, 40, 104, 16} : wp_place{112, 40, 191, 16}; }
wp_place weapon_list_category_btn(int category) { return {category == 0 ? 128 : 224, 8, 96, 24}; }
wp_place weapon_list_filter_place() { return {8, 12, 112, 20}; }
wp_place weapon_list_close_place() { return {116, 476, 96, 24}; }
wp_place weapon_detail_btn(int which)
{
    if (which == 0) return {632, 560, 24, 24};
    if (which == 1) return {658, 560, 24, 24};
    return {688, 560, 96, 24};
}

// ================= detail interface

int weapon_detail_open(int priority, int kind, int side, int number, int flags, int ship)
{
    if (!weapon_detail_create(priority, kind, side, number, flags, ship)) {
        // A refused record gives 1, the same as the close button, so wl_row simply ends its loop.
        LogPrintf("!weapon_detail_open: kind %d side %d number %d\n", kind, side, number);
        return 1;
    }
    const int quit = panel_run_modal(&g_d.pnl, &g_d.result);
    return quit && g_d.result == 0 ? 0 : g_d.result;
}

void weapon_detail_destroy() { panel_delete(&g_d.pnl); }

bool weapon_detail_create(int priority, int kind, int side, int number, int flags, int ship)
{
    if (!in_range(kind, side, number)) return false;
    // The old window goes before g_d changes, because its controls read g_d and were made from
    // g_d.rows, which detail_layout clears.
    panel_delete(&g_d.pnl);
    g_d.kind = kind, g_d.side = side, g_d.number = number, g_d.flags = flags, g_d.ship = ship;
    detail_layout();
    const ScreenLayout& l = screen_layout();
    g_d.pnl = new panel(priority, (l.width - WEAPON_DETAIL_W) / 2, (l.height - WEAPON_DETAIL_H) / 2, WEAPON_DETAIL_W,
                        WEAPON_DETAIL_H);
    g_d.pnl->set_bg(kind == 0 ? "gra/main/jyo/jyo_koukusyou.bmp" : "gra/main/jyo/jyo_kansensyou.bmp", kKey, 255,
                    cb_panel_drag, g_d.pnl, nullptr);
    g_d.pnl->set_border(nullptr, nullptr, nullptr);
    g_d.pnl->create_ctrls(g_d.rows.data(), nullptr, nullptr);
    // Cleared for the modal run that follows: a result left from the last window would count as an
    // answer already given.
    g_d.result = 0;
    return true;
}

int sh_detail_open(int priority, int side, int ship_no, int flags)
{
    const ship* s = get_ship(side, ship_no);
    if (!s) {
        LogPrintf("!sh_detail_open: side %d ship %d\n", side, ship_no);
        return 1;
    }
    // Kind 3 picks the submarine table. Passing the ship number is what lets the F_SHIPDEV cells
    // show values in developer mode; they stay blank for a class opened from the list.
    return weapon_detail_open(priority, s->kind() == 3 ? 2 : 1, side, s->clas_no(), flags, ship_no);
}

panel* weapon_detail_panel() { return g_d.pnl; }

std::string weapon_detail_text(int x, int y)
{
    if (!g_d.pnl) return "";
    // Looks for an exact match with the layout coordinates; a control without a sprite is passed
    // over.
    for (size_t i = 0; i < g_d.places.size() && i < g_d.rows.size(); ++i)
        if (g_d.places[i].x == x && g_d.places[i].y == y && g_d.rows[i].sprite) {
            const char* t = g_d.rows[i].sprite->get_text();
            return t ? t : "";
        }
    return "";
}

// ================= cells

int weapon_pic_disp(spr* s, int event, int side, int kind, int number)
{
    if (event == SPR_DESTROY) {
        spr_delete(&g_d.preview);
        return 0;
    }
    if (event != SPR_CREATE && event != SPR_REFRESH) return 0;
    s->set_alpha(0);
    if (kind < 0 || number < 0 || !in_range(kind, side, number)) return 0;
    // One number for side, kind and number, kept in the preview's state: side 1, kind 2, number 5
    // gives 16908293. A refresh with the same key keeps the sprite instead of building it again.
    // Numbers must stay below 65536 for keys to be distinct.
    const int key = side * (1 << 24) + kind * (1 << 16) + number;
    if (g_d.preview && g_d.preview->state == key) return 0;
    spr_delete(&g_d.preview);
    int type = 2, model = 0;
    if (kind == 0) model = acdd_data[side][number].model;
    else if (kind == 1) type = 1, model = scdd_data[side][number].model;
    else type = 4, model = sbcdd_data[side][number].model;
    g_d.preview = new spr(s->priority, MODEL, 0, s->x, s->y, s->w, s->h, nullptr, 0, 0, 0, -1, -1);
    g_d.preview->set_model(type, model);
    g_d.preview->state = key;
    return 0;
}

int acd_pic_disp(spr* s, int event, int side, int type) { return weapon_pic_disp(s, event, side, 0, type); }

namespace {
// Unlike the d_ helpers these go through the accessors and do not depend on g_d, so the callbacks
// take any side and type; each caller tests the pointer for null.
const actype* ac_of(int side, int type) { return get_actype(side, type); }
const acdd* acd_of(int side, int type) { return get_acdd(side, type); }
bool shown_event(int event) { return event == SPR_CREATE || event == SPR_REFRESH; }
int user_field(spr* s) { return get_ctrl_rec(s)->user & 0xFFFF; }
}  // namespace

const char* acd_maker_name(int side, int maker)
{
    if (side < 0 || side > 1 || maker < 0 || maker > 30) return "";
    return kMakers[side][maker] ? kMakers[side][maker] : "";
}

int acd_maker_text(spr* s, int event, int side, int type)
{
    const actype* a = ac_of(side, type);
    if (shown_event(event)) s->set_text(a ? acd_maker_name(side, i16_at(a, 88)) : "");
    return 0;
}

int acd_kind_text(spr* s, int event, int side, int type)
{
    const actype* a = ac_of(side, type);
    if (!shown_event(event)) return 0;
    const char* k = a ? ackind_str(u8_at(a, 0) / 16) : nullptr;
    s->set_text(k ? k : "");
    return 0;
}

int acd_role_text(spr* s, int event, int side, int type)
{
    const actype* a = ac_of(side, type);
    if (!shown_event(event)) return 0;
    // Bits 1-3 of the first word: the word 3 gives role 1, a bomber. Roles other than 0 and 1 show
    // nothing.
    const int role = a ? (u16_at(a, 0) >> 1 & 7) : -1;
    s->set_text(role == 0 ? "戦闘機" : role == 1 ? "爆撃機" : "");
    return 0;
}

int acd_disp_num(spr* s, int event, int side, int type)
{
    const actype* a = ac_of(side, type);
    if (!shown_event(event) || !a) return 0;
    int v = -1;
    switch (user_field(s)) {
    // Two fields share a byte: the low half of byte 1 is field 0 and its high half, bits 12-15 of
    // the first word, field 1. Byte 2 holds fields 2 and 3 in the same way.
    case 0: v = u8_at(a, 1) & 0xF; break;
    case 1: v = u16_at(a, 0) >> 12; break;
    case 2: v = u8_at(a, 2) & 0xF; break;
    case 3: v = u8_at(a, 2) >> 4; break;
    // Stored as 0-3, shown as 1-4.
    case 4: v = (u8_at(a, 3) & 3) + 1; break;
    case 5: v = i16_at(a, 30); break;
    case 6: v = i8_at(a, 25); break;
    case 7: v = i8_at(a, 26); break;
    case 8: v = i8_at(a, 27); break;
    case 9: v = i16_at(a, 28); break;
    default: break;
    }
    s->set_text_d(v);
    return 0;
}

int acd_disp_text(spr* s, int event, int side, int type)
{
    const actype* a = ac_of(side, type);
    const acdd* d = acd_of(side, type);
    if (!shown_event(event) || !a || !d) return 0;
    switch (user_field(s)) {
    case 0: s->set_text(field_text(d->name, int(sizeof d->name)).c_str()); break;
    case 1: s->set_text(field_text(a->name, int(sizeof a->name)).c_str()); break;
    case 2: {
        const char* t = army_abbr_str(u8_at(d, 223));
        s->set_text(t ? t : "");
        break;
    }
    default: {
        const int v = u8_at(d, 224);
        s->set_text(v == 0 ? "海軍" : v == 1 ? "陸軍" : "");
        break;
    }
    }
    return 0;
}

int acd_disp_fixed(spr* s, int event, int side, int type)
{
    const actype* a = ac_of(side, type);
    const acdd* d = acd_of(side, type);
    if (!shown_event(event) || !a || !d) return 0;
    const int f = user_field(s);
    if (f == 0 || f == 1) {
        // Hundredths shown with two decimals: 1205 gives 12.05, and 905 gives 9.05 after a leading
        // space.
        const int v = i16_at(d, f == 0 ? 47 : 49);
        char t[24];
        std::snprintf(t, sizeof t, "%2d.%02d", v / 100, v % 100);
        s->set_text(t);
        return 0;
    }
    switch (f) {
    case 2: s->set_text_ld(long(i32_at(d, 51))); break;
    case 3: s->set_text_d(i16_at(d, 55)); break;
    case 4: s->set_text_d(i16_at(d, 43)); break;
    case 5: s->set_text_d(i16_at(a, 23)); break;
    default: s->set_text_d(i8_at(d, 46)); break;
    }
    return 0;
}

std::string hundredths_text(int v)
{
    char t[32];
    // Three significant digits at width 5: 250 gives 2.5, 1234 gives 12.3. Whole values take the
    // other branch and show no decimals, so 300 is 3.
    if (v % 100 != 0) std::snprintf(t, sizeof t, "%5.3g", double(v) / 100.0);
    else std::snprintf(t, sizeof t, "%5d", v / 100);
    return t;
}

int acd_disp_perf(spr* s, int event, int side, int type)
{
    const acdd* d = acd_of(side, type);
    // Three 16-bit values at 57, 59 and 61; the bytes of acd_disp_byte follow at 63 to 65.
    if (shown_event(event) && d) s->set_text(hundredths_text(i16_at(d, 57 + 2 * (user_field(s) % 3))).c_str());
    return 0;
}

int acd_disp_byte(spr* s, int event, int side, int type)
{
    const acdd* d = acd_of(side, type);
    if (shown_event(event) && d) s->set_text_d(u8_at(d, 63 + user_field(s) % 3));
    return 0;
}

int acd_disp_level(spr* s, int event, int side, int type)
{
    const actype* a = ac_of(side, type);
    if (!shown_event(event) || !a) return 0;
    const int u = user_field(s), col = u >> 8, lo = u & 0xFF;
    if (lo > 4 || col > 5) {
        s->set_text("");
        return 0;
    }
    // Five load-outs of 10 bytes from offset 38, the last ending at 87, right before the maker at
    // 88.
    const int at = 38 + 10 * lo;
    // Range 0: the load-out does not exist.
    if (i16_at(a, at + 6) == 0) {
        s->set_text("");
        return 0;
    }
    static const int offs[6] = {0, 2, 4, 6, 8, 9};
    // Columns 0-2 are unsigned words, 3 is a signed word, 4 and 5 are signed bytes at +8 and +9:
    // column 2 of load-out 3 reads the word at 38 + 30 + 4 = 72.
    const int v = col < 3 ? u16_at(a, at + offs[col]) : col == 3 ? i16_at(a, at + 6) : i8_at(a, at + offs[col]);
    s->set_text_d(v);
    return 0;
}

// Field numbers run in parallel with subclass_field so that one cell layout serves both. Field 0
// is cut to whole thousands: 12500 gives 12. A null class or unknown field gives -1, which the
// cells show as it is.
int shclass_field(const shipclas* c, int field)
{
    if (!c) return -1;
    switch (field) {
    case 0: return i32_at(c, 16) / 1000;
    case 1: return u16_at(c, 20);
    case 2: return u16_at(c, 22);
    case 3: return i16_at(c, 24);
    case 4: return i8_at(c, 27);
    case 5: return i8_at(c, 26);
    case 6: return u8_at(c, 2);
    case 7: return u8_at(c, 3);
    case 8: return u8_at(c, 4);
    case 9: return u8_at(c, 5);
    case 10: return int(u32_at(c, 0) >> 12 & 0xF);
    case 11: return u8_at(c, 6);
    case 12: return u8_at(c, 7);
    default: return -1;
    }
}

int subclass_field(const submclas* c, int field)
{
    if (!c) return -1;
    switch (field) {
    case 0: return i32_at(c, 6) / 1000;
    case 1: return u16_at(c, 10);
    case 2: return u16_at(c, 12);
    case 3: return i16_at(c, 14);
    case 4: return i8_at(c, 17);
    case 5: return i8_at(c, 16);
    case 6:
    case 7:
    case 8:
    case 9: return u8_at(c, 0);
    // Fields 10, 11 and 12 are packed in the first word: bits 9-12, 2-8 and 13-14. The word 0x2A05
    // gives 5, 1 and 1.
    case 10: return u16_at(c, 0) >> 9 & 0xF;
    case 11: return u16_at(c, 0) >> 2 & 0x7F;
    case 12: return u16_at(c, 0) >> 13 & 3;
    default: return -1;
    }
}

int shclass_disp_num(spr* s, int event, const shipclas* c, int field)
{
    if (shown_event(event)) s->set_text_d(shclass_field(c, field));
    return 0;
}

int subclass_disp_num(spr* s, int event, const submclas* c, int field)
{
    if (shown_event(event)) s->set_text_d(subclass_field(c, field));
    return 0;
}

int shdoc_disp_val(spr* s, int event, const scdd* d, int index)
{
    // Five words from offset 33, then the five bytes of shdoc_disp_byte from 43; an index outside
    // 0-4 leaves the text as it was.
    if (shown_event(event) && d && index >= 0 && index < 5) s->set_text(hundredths_text(i16_at(d, 33 + 2 * index)).c_str());
    return 0;
}

int shdoc_disp_byte(spr* s, int event, const scdd* d, int index)
{
    if (shown_event(event) && d && index >= 0 && index < 5) s->set_text_d(u8_at(d, 43 + index));
    return 0;
}

const char* refit_name(int refit)
{
    static const char* const names[6] = {"なし", "対空火力増強型", "航空戦艦", "航空巡洋艦", "重雷装艦", "高速型"};
    // The stored value has 4 bits, so 6 to 15 are possible and show nothing.
    return refit >= 0 && refit <= 5 ? names[refit] : "";
}

// A line that fills all its bytes has no terminator, which field_text allows for.
std::string desc_line(const char* p, int max) { return p ? field_text(p, max) : ""; }
