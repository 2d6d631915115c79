// The dock screen, the job panel and the mass-production chooser.
#include "command/dock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "command/bfsel.h"
#include "command/sh_names.h"
#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/run_state.h"
#include "data/shiplist.h"
#include "data/unit_tables.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "gmdata.h"
#include "map/weapon.h"
#include "ui/inpstr.h"
#include "ui/msgbox.h"
#include "ui/msgpump.h"
#include "ui/na_msg.h"
#include "ui/panel.h"
#include "ui/slider.h"

namespace {

constexpr uint32_t KEY = 0xFFFF00FFu;
constexpr int G_STEEL = 5;
constexpr int BTN_W = 104, BTN_H = 28;
constexpr int LOC_DOCK = 5;  // location code of a ship in a dock (bits 13-15)

// State of the dock screen, shared by its callbacks and commands. sel is an index into docks, not
// a dock number: with docks = {2, 5} and sel = 1 the selected dock is number 5. berth counts
// within that dock, and -1 means none.
dock_view g_d;
panel* g_pnl = nullptr;
std::vector<ctrl_rec> g_rows;

// Turns the selected index into the dock record. Null means that nothing valid is selected, and
// callers must check for it.
ship_doc* sel_dock()
{
    return g_d.sel >= 0 && g_d.sel < g_d.dock_n ? dock_rec(g_d.side, g_d.docks[g_d.sel]) : nullptr;
}
base* sel_base()
{
    const ship_doc* d = sel_dock();
    return d ? get_bs(d->bs) : nullptr;
}

// The class's full size (submarine class for a submarine), -1 when the class is unknown.
int full_size(int side, const ship* sh)
{
    // The size is in the same steps as ship::step, so the difference between the two is the work
    // still to do. Submarines have a class table of their own, hence the test of the kind before
    // the lookup.
    if (!sh || sh->is_free()) return -1;
    if (sh->kind() == SK_SUB) {
        const submclas* c = get_submclas(side, sh->clas_no());
        return c ? c->size : -1;
    }
    const shipclas* c = get_shipclas(side, sh->clas_no());
    return c ? c->size : -1;
}

// Keeps the low 13 bits and replaces only the location code: 0x2003 becomes 0xA003.
void to_dock_loc(ship& sh) { sh.bits = uint16_t((sh.bits & 0x1FFFu) | (LOC_DOCK << 13)); }

// Takes the ship out of whichever list of the base holds it.
void leave_base(int side, int bs, int n)
{
    base* b = get_bs(bs);
    if (!b) return;
    // Every list is tried, since the caller doesn't know which one holds the ship. A ship on none
    // of them, such as a newly made hull, passes through unchanged. The list entry's address is
    // handed over as the head, so the deletion can change the entry itself.
    for (int k = 0; k < BS_SHLIST_N; ++k)
        if (ship_in_list(b->shlist[k], n, side)) {
            packed_i16* head = reinterpret_cast<packed_i16*>(&b->shlist[k]);
            ship_list_del(head, n, side);
        }
    b->set_ship_num();
}

void refresh()
{
    if (g_pnl) g_pnl->broadcast(SPR_REFRESH);
}

// Collects the docks of the army's side whose base belongs to the army's country. A dock record
// with base 255 has no base and is skipped silently; any other base number that can't be found is
// logged and skipped. dock_n stays 0 when nothing fits, which dock_open reports as a failure.
void choose_docks(int army)
{
    g_d.army = army;
    g_d.side = army2side(army);
    g_d.dock_n = 0;
    const int n = g_d.side == 0 ? DOC_JAP_N : DOC_AF_N;
    for (int d = 0; d < n; ++d) {
        const ship_doc* r = dock_rec(g_d.side, d);
        if (r->bs == 255) continue;
        if (!get_bs(r->bs)) {
            LogPrintf("!dock_open: dock %d base %d!\n", d, r->bs);
            continue;
        }
        if (aybs_is_same_country(r->bs, army)) g_d.docks[g_d.dock_n++] = d;
    }
}

}  // namespace

ship_doc* dock_rec(int side, int dock)
{
    if (!gm) return nullptr;
    if (side == 0) return dock >= 0 && dock < DOC_JAP_N ? &gm->doc_jap[dock] : nullptr;
    if (side == 1) return dock >= 0 && dock < DOC_AF_N ? &gm->doc_af[dock] : nullptr;
    return nullptr;
}

const dock_view& dock_state() { return g_d; }
panel* dock_panel() { return g_pnl; }

// Puts a ship into a berth for a new build, refit or repair. The berth must be empty: whatever it
// held is overwritten without a check, so the commands call free_berth first. Bad arguments are
// logged and change nothing.
void dock_start_job(int side, int dock, int berth, int n, int job)
{
    ship_doc* d = dock_rec(side, dock);
    ship* sh = get_ship(side, n);
    if (!d || !sh || berth < 0 || berth >= DOCK_BERTH_N) {
        LogPrintf("!dock_start_job: %d,%d,%d,%d!\n", side, dock, berth, n);
        return;
    }
    // The ship has to leave the base's lists, or it would be both in the dock and among the ships
    // of the base.
    leave_base(side, d->bs, n);
    d->ship[berth] = int16_t(n);
    d->state[berth] = uint8_t(job);
    // val is the progress of the job in steps. A new build begins at 0, while other jobs begin at
    // the ship's present step; cmd_refit lowers it afterwards.
    d->val[berth] = int16_t(job == DJ_NEW ? 0 : sh->step);
    sh->set_state(SS_DOCK);
    to_dock_loc(*sh);
    // Dock and berth share one byte: dock 3, berth 2 gives 26. With berths below 8 this holds
    // docks up to number 31.
    sh->bel_val = uint8_t(dock * 8 + berth);
}

// Selects a dock, a berth or both; an index or berth out of range, such as -1, leaves that choice
// alone. Moving to another dock clears the berth first, because the old number may not exist
// there.
void dock_select(int index, int berth)
{
    if (index >= 0 && index < g_d.dock_n && index != g_d.sel) {
        g_d.sel = index;
        g_d.berth = -1;
    }
    const ship_doc* d = sel_dock();
    // A dock whose last field is 0 has the full number of berths, any other the small number. The
    // rest of the screen reads berth_n for row limits, and cmd_repair uses it to recognise a small
    // dock.
    g_d.berth_n = d && d->last == 0 ? DOCK_BERTH_N : DOCK_SMALL_BERTH_N;
    if (d && index >= 0)
        for (int b = 0; b < g_d.berth_n; ++b)
            if (d->ship[b] != -1 && !get_ship(g_d.side, d->ship[b]))
                LogPrintf("!dock_open: dock %d berth %d ship %d!\n", g_d.docks[g_d.sel], b, int(d->ship[b]));
    if (berth >= 0 && berth < g_d.berth_n) g_d.berth = berth;
    // The background is drawn for a certain number of berths, so it has to change along with
    // berth_n.
    if (g_pnl && g_pnl->bg)
        g_pnl->bg->set_image(g_d.berth_n == DOCK_BERTH_N ? "gra/main/dock/mai_zousen1.bmp" : "gra/main/dock/mai_zousen2.bmp",
                           KEY);
    refresh();
}

// ---- the job panel

namespace {

// One row of the job panel. iron is the steel still needed, at 100 for each missing step.
struct cand {
    int no;        // ship, or 1200 + n for a merchant hull
    long iron;
};

// Everything the open job panel needs, kept in the single global g_j because the control callbacks
// take no context. Only one job panel can therefore be open at a time. answer uses the numbering
// of cand::no, with -1 for no choice.
struct job_state {
    int mode = 0, side = 0, dock = 0, berth = 0, priority = 0;
    std::vector<cand> list;
    int first = 0;
    int sel = -1;
    int result = 0;  // 0 open; 1 decided
    int answer = -1;
    panel* pnl = nullptr;
    SLIDER* slider = nullptr;
    std::vector<ctrl_rec> rows;
};
job_state g_j;
constexpr int JOB_ROWS = 11;
constexpr float JOB_Y = 48, JOB_H = 20;
constexpr float kJobX[5] = {16, 100, 240, 400, 480}, kJobW[5] = {84, 140, 160, 80, 80};

bool mass_on() { return gm->h.option[OPT_MASS_PROD] != 0; }

// Appends the ships on the given lists of the base that suit the job. For a repair that means step
// below the full size. For a refit the class must name a successor in b28[0], where 0xFF stands
// for none; damage doesn't matter, and submarines never qualify.
void add_list(std::vector<cand>& out, int side, const base* b, const int* lists, int n_lists, bool refit)
{
    for (int k = 0; k < n_lists; ++k) {
        const packed_i16* head = reinterpret_cast<const packed_i16*>(&b->shlist[lists[k]]);
        each_chained_ship(side, head, 1, [&](int n, const ship* sh) {
            const int full = full_size(side, sh);
            if (full < 0) return;
            if (refit) {
                const shipclas* c = sh->kind() == SK_SUB ? nullptr : get_shipclas(side, sh->clas_no());
                if (!c || c->b28[0] == 0xFF) return;
            } else if (sh->step >= full) {
                return;
            }
            // A ship of size 20 at step 17 is listed with 300. An undamaged ship offered for refit
            // shows 0.
            out.push_back({n, long(full - sh->step) * 100});
        });
    }
}

// Repair and refit look at the ships in the dock's base. A new build looks at the planned ships of
// the whole side and adds four merchant classes, which have no ship record yet and are numbered
// from DOCK_MERCHANT_HULL instead.
std::vector<cand> candidates(int mode, int side, int dock)
{
    std::vector<cand> out;
    const ship_doc* d = dock_rec(side, dock);
    const base* b = d ? get_bs(d->bs) : nullptr;
    if (mode == DM_REPAIR && b) {
        const int lists[4] = {BL_CV, BL_WS, BL_SUB, BL_MC};
        add_list(out, side, b, lists, 4, false);
    } else if (mode == DM_REFIT && b) {
        const int lists[3] = {BL_CV, BL_WS, BL_MC};
        add_list(out, side, b, lists, 3, true);
    } else if (mode == DM_NEW) {
        for (int n = 0; n < SHIP_N; ++n) {
            const ship* sh = get_ship(side, n);
            if (sh->is_free() || sh->state() != SS_PLAN) continue;
            const int full = full_size(side, sh);
            if (full >= 0) out.push_back({n, long(full) * 100});
        }
        for (int k = 0; k < 4; ++k) {
            const shipclas* c = get_shipclas(side, gm->mc_off[side] + k);
            if (c) out.push_back({DOCK_MERCHANT_HULL + k, long(c->size) * 100});
        }
    }
    return out;
}

void cand_cell(const cand& c, int col, char* out, int size)
{
    out[0] = 0;
    const int side = g_j.side;
    // A merchant entry has no ship to read, so its texts come from the class: entry
    // DOCK_MERCHANT_HULL + 2 is class mc_off + 2. The name column previews the next hull number,
    // where a counter of 41 gives 42 and 999 wraps to 0. The counter itself isn't advanced here.
    if (c.no >= DOCK_MERCHANT_HULL) {
        const int cls = gm->mc_off[side] + c.no - DOCK_MERCHANT_HULL;
        const shipclas* k = get_shipclas(side, cls);
        const scdd* dd = get_scdd(side, cls);
        const int16_t counter = gm->mc_no[side][0];
        const int next = counter >= 999 ? 0 : counter + 1;
        switch (col) {
        case 0: std::snprintf(out, size_t(size), "%s", k && shtype_str(k->type()) ? shtype_str(k->type()) : ""); break;
        case 1: std::snprintf(out, size_t(size), "%s", dd ? dd->name : ""); break;
        case 2: std::snprintf(out, size_t(size), "%d", next); break;
        case 3: std::snprintf(out, size_t(size), "%s", sh_state_name(SS_PLAN)); break;
        default: std::snprintf(out, size_t(size), "%ld", c.iron); break;
        }
        return;
    }
    const ship* sh = get_ship(side, c.no);
    if (!sh) return;
    const char* t = nullptr;
    switch (col) {
    case 0: t = sh_type_name(side, c.no); break;
    case 1: t = sh_class_name(side, c.no); break;
    case 2: t = sh->name; break;
    case 3: t = sh_state_name(sh->state()); break;
    default: std::snprintf(out, size_t(size), "%ld", c.iron); return;
    }
    std::snprintf(out, size_t(size), "%s", t ? t : "");
}

int job_row_proc(spr* s, int event)
{
    // The user value packs the row into the low byte and the column above it, so row 2, column 3
    // is 0x302. Adding the scroll position gives the list entry, which may lie past the end; such
    // rows are blank and ignore clicks.
    const int code = get_ctrl_rec(s)->user;
    const int row = code & 0xFF, col = code >> 8;
    const int item = g_j.first + row;
    switch (event) {
    case SPR_CREATE:
        // All 55 cells share this callback, but one slider serves the panel. The top left cell
        // creates it, deletes it and passes events on to it. The slider gets the address of
        // g_j.first, so g_j must already be filled when the controls are created.
        if (row == 0 && col == 0)
            g_j.slider = SLIDER::SLIDER_int(g_j.pnl, &g_j.first, JOB_ROWS, int(g_j.list.size()), int(JOB_ROWS * JOB_H), s,
                                            -560, 560, 0);
        [[fallthrough]];
    case SPR_REFRESH: {
        char text[64] = "";
        if (item < int(g_j.list.size())) cand_cell(g_j.list[size_t(item)], col, text, sizeof text);
        s->set_text(text);
        const bool sel = item == g_j.sel;
        s->set_color(255, sel ? 0 : 255, sel ? 0 : 255, 255);
        break;
    }
    case SPR_DESTROY:
        if (row == 0 && col == 0) slider_delete(&g_j.slider);
        return 0;
    case SPR_LDOWN: s->release_capture(); break;
    case SPR_WHEEL:
        if (g_j.slider) g_j.slider->move_by(g_j.slider->wheel_px(g_spr_input.wheel));
        return 0;
    case SPR_LUP:
        if (!s->is_mouse_over() || item >= int(g_j.list.size())) return 0;
        // The first click on a row selects it, and a click on the selected row opens its details:
        // the ship window for a real ship, the class window for a merchant entry.
        if (item == g_j.sel) {
            const int n = g_j.list[size_t(item)].no;
            if (n < DOCK_MERCHANT_HULL)
                sh_detail_open(g_j.priority + 100, g_j.side, n, 0);
            else
                weapon_detail_open(g_j.priority + 100, 1, g_j.side, gm->mc_off[g_j.side] + n - DOCK_MERCHANT_HULL, 0, -1);
        } else {
            g_j.sel = item;
        }
        if (g_j.pnl) g_j.pnl->broadcast(SPR_REFRESH);
        return 0;
    default: break;
    }
    if (row == 0 && col == 0 && g_j.slider) g_j.slider->ctrl_proc(s, event);
    return 0;
}

// Buttons of "gra/main/dock/mai_zousen_sin_bot.bmp": mass production, OK, cancel.
enum jbtn : int { JB_MASS = 0, JB_OK = 1, JB_CANCEL = 2 };

int job_btn_proc(spr* s, int event)
{
    const int code = get_ctrl_rec(s)->user;
    const btn_faces f = btn_face_cells(BTN_W, BTN_H, code);
    if (btn_push(s, event, f.cell) != 1) return 0;
    if (code == JB_MASS) {
        // The class chooser runs on top of this panel. A new hull becomes the answer and closes
        // both; a negative number leaves the job panel open.
        const int hull = dock_class_open(g_j.priority + 100, g_j.side);
        if (hull >= 0) {
            g_j.answer = hull;
            g_j.result = 1;
        }
    } else if (code == JB_OK) {
        // OK with no row selected answers -1, the same as Cancel.
        g_j.answer = g_j.sel >= 0 && g_j.sel < int(g_j.list.size()) ? g_j.list[size_t(g_j.sel)].no : -1;
        g_j.result = 1;
    } else {
        g_j.answer = -1;
        g_j.result = 1;
    }
    return 0;
}

}  // namespace

// Runs the panel until a button decides and returns a ship number, DOCK_MERCHANT_HULL + n for a
// merchant class, or -1. Bad arguments, an empty list, a cancel and the end of the message loop
// all give -1, so callers can't tell them apart.
int dock_job_open(int priority, int mode, int side, int dock, int berth)
{
    if (!gm || side < 0 || side > 1 || !dock_rec(side, dock) || mode < 0 || mode > 2) {
        LogPrintf("!dock_job_open: %d,%d,%d,%d!\n", mode, side, dock, berth);
        return -1;
    }
    job_state j;
    j.mode = mode, j.side = side, j.dock = dock, j.berth = berth, j.priority = priority;
    j.list = candidates(mode, side, dock);
    // With mass production on, the panel for new builds opens even when its list is empty, since
    // its extra button can still lead to a hull.
    const bool mass = mode == DM_NEW && mass_on();
    if (j.list.empty() && !mass) {
        if (mode == DM_REPAIR) msg_ok("修理の必要な艦はありません。");
        if (mode == DM_REFIT) msg_ok("改装可能な艦船はありません。");
        return -1;
    }
    // The state moves into the global before any control exists, because the callbacks and the
    // slider work on g_j and not on the local.
    g_j = std::move(j);
    const ScreenLayout& l = screen_layout();
    g_j.pnl = new panel(priority, l.inner_left + (l.inner_width - 600) / 2, l.inner_top + (l.inner_height - 312) / 2, 600,
                        312);
    g_j.pnl->set_bg("gra/main/dock/mai_zousen_sin01.bmp", KEY, 255, nullptr, nullptr, nullptr);
    g_j.pnl->bg->set_rect(g_j.pnl->x, g_j.pnl->y, g_j.pnl->w, g_j.pnl->h);
    g_j.pnl->set_border(nullptr, nullptr, nullptr);
    for (int r = 0; r < JOB_ROWS; ++r)
        for (int c = 0; c < 5; ++c)
            g_j.rows.push_back(ctrl_rec{2, STR, 0, kJobX[c], JOB_Y + JOB_H * float(r), kJobW[c], JOB_H, 255, 255, 255, 255,
                                        KEY, "", 3, c == 4 ? 6 : 4, nullptr, job_row_proc, r | (c << 8)});
    const char* bot = "gra/main/dock/mai_zousen_sin_bot.bmp";
    if (mass)
        g_j.rows.push_back(
            ctrl_rec{3, IMG, 0, 16, 272, BTN_W, BTN_H, 255, 255, 255, 255, KEY, bot, 0, 0, nullptr, job_btn_proc, JB_MASS});
    g_j.rows.push_back(
        ctrl_rec{3, IMG, 0, 360, 272, BTN_W, BTN_H, 255, 255, 255, 255, KEY, bot, 0, 0, nullptr, job_btn_proc, JB_OK});
    g_j.rows.push_back(
        ctrl_rec{3, IMG, 0, 476, 272, BTN_W, BTN_H, 255, 255, 255, 255, KEY, bot, 0, 0, nullptr, job_btn_proc, JB_CANCEL});
    g_j.rows.push_back(ctrl_rec{});
    g_j.pnl->create_ctrls(g_j.rows.data(), nullptr, nullptr);
    int quit = 0;
    while (g_j.result == 0)
        if (pump_msg_once()) {
            quit = 1;
            break;
        }
    // The panel goes before g_j is reset: the destroy event of the top left cell still needs
    // g_j.slider. The answer is read in between, before the reset wipes it.
    panel_delete(&g_j.pnl);
    const int r = quit ? -1 : g_j.answer;
    g_j = job_state{};
    return r;
}

// ---- mass production

namespace {

// A class in the chooser. sub decides which class table the number refers to, as surface ships and
// submarines are numbered separately and both can have a class 5.
struct cls_ent {
    int sub;  // 1 submarine class
    int no;
};
// The chooser's counterpart of job_state, kept apart because the job panel stays open beneath it.
// hull is the ship record found for the new ship, and answer stays -1 until that record has been
// filled.
struct cls_state {
    int side = 0, priority = 0, hull = -1;
    std::vector<cls_ent> list;
    int first = 0, sel = -1, result = 0, answer = -1;
    panel* pnl = nullptr;
    SLIDER* slider = nullptr;
    std::vector<ctrl_rec> rows;
};
cls_state g_c;
constexpr int CLS_ROWS = 17;
constexpr float CLS_Y = 48, CLS_H = 20;
constexpr float kClsX[3] = {16, 120, 280}, kClsW[3] = {104, 160, 64};

// Option value 0 allows every class, and 1 allows those whose first turn has been reached: a first
// turn of 50 passes from turn 50 on. Any other value allows none, which leaves the chooser without
// a list.
bool year_ok(int first_turn)
{
    const int y = gm->h.option[OPT_CLASS_YEAR];
    if (y == 0) return true;
    if (y == 1) return first_turn <= gm->h.turn;
    return false;
}

std::vector<cls_ent> mass_classes(int side)
{
    std::vector<cls_ent> out;
    const int nation = side == 0 ? 0 : 8;
    for (int c = 0; c < SHIPCLAS_N; ++c) {
        const shipclas* k = get_shipclas(side, c);
        // The first record without flag bit 0 ends the table, so classes must be stored without
        // gaps; one behind a gap would not be found.
        if (!(k->flags & 1)) break;
        const scdd* d = get_scdd(side, c);
        // Merchant classes are left out here, since the job panel offers them itself. Only one
        // nation is accepted per side: 0 for side 0 and 8 for side 1.
        if (k->build == 1 && k->kind() != SK_MC && d->nation == nation && year_ok(k->first_turn)) out.push_back({0, c});
    }
    for (int c = 0; c < SUBMCLAS_N; ++c) {
        const submclas* k = get_submclas(side, c);
        if (!(k->flags & 1)) break;
        const sbcdd* d = get_sbcdd(side, c);
        if (k->build == 1 && d->nation == nation && year_ok(k->first_turn)) out.push_back({1, c});
    }
    return out;
}

void cls_cell(const cls_ent& e, int col, char* out, int size)
{
    const int side = g_c.side;
    // Descriptions of both class kinds come back as scdd, so the name needs no distinction. Type
    // and size do, because they sit in different class records.
    const scdd* d = e.sub ? get_sbcdd(side, e.no) : get_scdd(side, e.no);
    if (col == 0) {
        const char* t = e.sub ? submtype_str(get_submclas(side, e.no)->type()) : shtype_str(get_shipclas(side, e.no)->type());
        std::snprintf(out, size_t(size), "%s", t ? t : "");
    } else if (col == 1) {
        std::snprintf(out, size_t(size), "%s", d->name);
    } else {
        const int sz = e.sub ? get_submclas(side, e.no)->size : get_shipclas(side, e.no)->size;
        std::snprintf(out, size_t(size), "%ld", long(sz) * 100);
    }
}

// Makes the new hull of the chosen class in the free slot: true when the name was entered.
bool make_hull(const cls_ent& e)
{
    const int side = g_c.side;
    scdd* d = e.sub ? get_sbcdd(side, e.no) : get_scdd(side, e.no);
    // The suggested name is the first four bytes of the class name and a two-digit counter:
    // \"ABCD\" with a count of 6 gives ABCD07, and after 99 the count goes back to 00.
    const int counter = d->hull_cnt >= 99 ? 0 : d->hull_cnt + 1;
    char name[17];
    std::snprintf(name, sizeof name, "%.4s%.2d", d->name, counter);
    if (inpstr_dlg(g_c.priority + 100, name, 17) != 1 || !gm) return false;
    // The counter is stored only after the name has been accepted, so a cancelled entry doesn't
    // use up a number.
    d->hull_cnt = uint8_t(counter);
    ship& sh = *get_ship(side, g_c.hull);
    // The record may have belonged to a sunk ship, so all of it is wiped. That also puts step at
    // 0, where a new build begins. Fields whose empty value isn't 0 must be set afterwards: the
    // cargo kinds, and the aircraft types with -1.
    std::memset(&sh, 0, sizeof sh);
    sh.set_kind(e.sub ? SK_SUB : get_shipclas(side, e.no)->kind());
    sh.set_clas_no(e.no);
    sh.set_cargo0_kind(CARGO_EMPTY);
    sh.cargo1_kind = CARGO_EMPTY;
    sh.cargo2_kind = CARGO_EMPTY;
    sh.set_state(SS_DOCK);
    to_dock_loc(sh);
    std::snprintf(sh.name, sizeof sh.name, "%s", name);
    for (ac_load& a : sh.ac) a.type = -1;
    j_list* j = get_j_list(side, g_c.hull);
    j->kind = uint8_t(sh.kind());
    // With both links at -1 the ship is on no list, as it isn't at a base yet. The berth is
    // assigned later by dock_start_job, once cmd_new has the hull number.
    j->prev = j->next = -1;
    return true;
}

int cls_row_proc(spr* s, int event)
{
    const int code = get_ctrl_rec(s)->user;
    const int row = code & 0xFF, col = code >> 8;
    const int item = g_c.first + row;
    switch (event) {
    case SPR_CREATE:
        // One slider for the whole list, tied to the top left cell as in job_row_proc. Here a
        // second click on a row only selects it again and opens no details.
        if (row == 0 && col == 0)
            g_c.slider = SLIDER::SLIDER_int(g_c.pnl, &g_c.first, CLS_ROWS, int(g_c.list.size()), int(CLS_ROWS * CLS_H), s,
                                            -340, 340, 0);
        [[fallthrough]];
    case SPR_REFRESH: {
        char text[64] = "";
        if (item < int(g_c.list.size())) cls_cell(g_c.list[size_t(item)], col, text, sizeof text);
        s->set_text(text);
        const bool sel = item == g_c.sel;
        s->set_color(255, sel ? 0 : 255, sel ? 0 : 255, 255);
        break;
    }
    case SPR_DESTROY:
        if (row == 0 && col == 0) slider_delete(&g_c.slider);
        return 0;
    case SPR_LDOWN: s->release_capture(); break;
    case SPR_WHEEL:
        if (g_c.slider) g_c.slider->move_by(g_c.slider->wheel_px(g_spr_input.wheel));
        return 0;
    case SPR_LUP:
        if (s->is_mouse_over() && item < int(g_c.list.size())) {
            g_c.sel = item;
            if (g_c.pnl) g_c.pnl->broadcast(SPR_REFRESH);
        }
        return 0;
    default: break;
    }
    if (row == 0 && col == 0 && g_c.slider) g_c.slider->ctrl_proc(s, event);
    return 0;
}

int cls_btn_proc(spr* s, int event)
{
    const int code = get_ctrl_rec(s)->user;
    const btn_faces f = btn_face_cells(BTN_W, BTN_H, code);
    if (btn_push(s, event, f.cell) != 1) return 0;
    // Cancel leaves answer at -1. OK without a selection does nothing, and a name entry that was
    // cancelled keeps the chooser open, so another class can be tried.
    if (code == JB_CANCEL) {
        g_c.result = 1;
        return 0;
    }
    if (g_c.sel < 0 || g_c.sel >= int(g_c.list.size())) return 0;
    if (make_hull(g_c.list[size_t(g_c.sel)])) {
        g_c.answer = g_c.hull;
        g_c.result = 1;
    }
    return 0;
}

}  // namespace

int dock_class_open(int priority, int side)
{
    if (!gm || side < 0 || side > 1) return -1;
    int hull = -1;
    // Searches downwards from the last record below the merchant range and takes the first that is
    // free or holds a sunk ship. Nothing is reserved at this point: the record changes only in
    // make_hull, so leaving the chooser costs no slot.
    for (int n = SHIP_MERCHANT_0 - 1; n >= 0 && hull < 0; --n) {
        const ship* sh = get_ship(side, n);
        if (sh->is_free() || sh->state() == SS_SUNK) hull = n;
    }
    if (hull < 0) {
        msg_ok("戦闘艦は950隻以上建造する事はできません。");
        return -1;
    }
    cls_state c;
    c.side = side, c.priority = priority, c.hull = hull;
    c.list = mass_classes(side);
    if (c.list.empty()) {
        msg_ok("量産可能なクラスはありません。");
        return -1;
    }
    // As in dock_job_open, the state must be in the global before the controls are created, and
    // stay there until the panel is deleted.
    g_c = std::move(c);
    const ScreenLayout& l = screen_layout();
    g_c.pnl = new panel(priority, l.inner_left + (l.inner_width - 376) / 2, l.inner_top + (l.inner_height - 474) / 2, 376,
                        474);
    g_c.pnl->set_bg("gra/main/dock/mai_zousen_sin_ryo.bmp", KEY, 255, nullptr, nullptr, nullptr);
    g_c.pnl->bg->set_rect(g_c.pnl->x, g_c.pnl->y, g_c.pnl->w, g_c.pnl->h);
    g_c.pnl->set_border(nullptr, nullptr, nullptr);
    for (int r = 0; r < CLS_ROWS; ++r)
        for (int k = 0; k < 3; ++k)
            g_c.rows.push_back(ctrl_rec{2, STR, 0, kClsX[k], CLS_Y + CLS_H * float(r), kClsW[k], CLS_H, 255, 255, 255, 255,
                                        KEY, "", 3, k == 2 ? 6 : 4, nullptr, cls_row_proc, r | (k << 8)});
    const char* bot = "gra/main/dock/mai_zousen_sin_bot.bmp";
    g_c.rows.push_back(
        ctrl_rec{3, IMG, 0, 140, 434, BTN_W, BTN_H, 255, 255, 255, 255, KEY, bot, 0, 0, nullptr, cls_btn_proc, JB_OK});
    g_c.rows.push_back(
        ctrl_rec{3, IMG, 0, 256, 434, BTN_W, BTN_H, 255, 255, 255, 255, KEY, bot, 0, 0, nullptr, cls_btn_proc, JB_CANCEL});
    g_c.rows.push_back(ctrl_rec{});
    g_c.pnl->create_ctrls(g_c.rows.data(), nullptr, nullptr);
    int quit = 0;
    while (g_c.result == 0)
        if (pump_msg_once()) {
            quit = 1;
            break;
        }
    panel_delete(&g_c.pnl);
    const int r = quit ? -1 : g_c.answer;
    g_c = cls_state{};
    return r;
}

// ---- the dock screen

namespace {

// A selected free berth, or -1 with the refusal shown.
int free_berth()
{
    // The berth is checked against berth_n of the present dock, and -1 in the dock's ship array
    // means that it is empty. New build, refit and repair all start here, which keeps
    // dock_start_job from overwriting a ship.
    const ship_doc* d = sel_dock();
    if (!d || g_d.berth < 0 || g_d.berth >= g_d.berth_n) {
        msg_ok("ドックを選択してください");
        return -1;
    }
    if (d->ship[g_d.berth] != -1) {
        msg_ok("ドックは使用中です");
        return -1;
    }
    return g_d.berth;
}

void cmd_new()
{
    const int b = free_berth();
    if (b < 0) return;
    // Dock and berth are noted before the panel runs, so the job goes to the place selected when
    // the command was given.
    const int dock = g_d.docks[g_d.sel];
    int n = dock_job_open(g_d.priority + 100, DM_NEW, g_d.side, dock, b);
    if (n < 0 || !gm) return;
    if (n >= DOCK_MERCHANT_HULL) {
        // Only now does a merchant entry become a real ship: the offset from DOCK_MERCHANT_HULL
        // picks the class, and the call returns the ship number. Doing it after the panel means
        // that a cancel allocates nothing.
        n = alloc_merchant(n - DOCK_MERCHANT_HULL, g_d.side);
        if (n < 0 || n >= SHIP_N) {
            msg_ok("商船は２５０隻以上建造できません。");
            return;
        }
    }
    dock_start_job(g_d.side, dock, b, n, DJ_NEW);
}

void cmd_refit()
{
    const int b = free_berth();
    if (b < 0) return;
    const int dock = g_d.docks[g_d.sel];
    const int n = dock_job_open(g_d.priority + 100, DM_REFIT, g_d.side, dock, b);
    ship* sh = get_ship(g_d.side, n);
    // A cancelled panel gives -1, for which get_ship has to return null. gm is tested again
    // because the panel ran the message loop.
    if (!sh || !gm) return;
    const shipclas* c = get_shipclas(g_d.side, sh->clas_no());
    if (!c || c->b28[0] == 0xFF) return;
    dock_start_job(g_d.side, dock, b, n, DJ_REFIT);
    ship_doc* d = dock_rec(g_d.side, dock);
    // A refit sets the ship back by b28[1] steps: from step 30 with 12 to lose, the job begins at
    // 18; from step 8 it begins at 0. This must follow dock_start_job, which sets val to the full
    // step. The old class record c is still used on the next line to find the successor class.
    d->val[b] = int16_t(std::max(0, sh->step - int(c->b28[1])));
    sh->set_clas_no(c->b28[0]);
}

void cmd_repair()
{
    const int b = free_berth();
    if (b < 0) return;
    const int dock = g_d.docks[g_d.sel];
    const int n = dock_job_open(g_d.priority + 100, DM_REPAIR, g_d.side, dock, b);
    ship* sh = get_ship(g_d.side, n);
    if (!sh || !gm) return;
    if (sh->step >= full_size(g_d.side, sh)) {
        msg_ok("修理は不要です。");
        return;
    }
    // A dock with the small number of berths takes no heavily damaged ship. The state has to be
    // read here, before dock_start_job replaces it with SS_DOCK.
    if (g_d.berth_n == DOCK_SMALL_BERTH_N && (sh->state() == SS_HEAVY || sh->state() == SS_SUNK)) {
        char text[96];
        const base* bs = sel_base();
        std::snprintf(text, sizeof text, "%sでは大破した艦船は修理できません。", bs ? bs->name : "");
        msg_ok(text);
        return;
    }
    dock_start_job(g_d.side, dock, b, n, DJ_REPAIR);
}

void cmd_scrap()
{
    // Scrapping needs an occupied berth, so it makes its own check in place of free_berth. On an
    // empty berth there is no ship to find and the command ends without a message.
    ship_doc* d = sel_dock();
    if (!d || g_d.berth < 0 || g_d.berth >= g_d.berth_n) {
        msg_ok("ドックを選択してください");
        return;
    }
    const int b = g_d.berth;
    ship* sh = get_ship(g_d.side, d->ship[b]);
    if (!sh) return;
    char text[96];
    std::snprintf(text, sizeof text, "「%s」を廃棄しますか？", sh->name);
    // The question returns 0 for yes; any other answer leaves the ship in its berth.
    if (msg_yesno(nullptr, text, nullptr, 0) != 0 || !gm) return;
    if (gm_supply_rule())
        if (base* bs = get_bs(d->bs)) bs->add_mat(G_STEEL, d->val[b] * 100);
    // A sunk state frees the record for later use, since dock_class_open accepts sunk ships as
    // slots for new hulls.
    sh->set_state(SS_SUNK);
    d->ship[b] = -1;
    d->val[b] = 0;
    d->state[b] = 0;
    g_d.berth = -1;
}

}  // namespace

void dock_command(int cmd)
{
    switch (cmd) {
    case DC_NEW: cmd_new(); break;
    case DC_REFIT: cmd_refit(); break;
    case DC_REPAIR: cmd_repair(); break;
    case DC_SCRAP: cmd_scrap(); break;
    // Closing returns at once because there is no panel left to refresh. The other commands
    // refresh even when they were refused or cancelled.
    case DC_CLOSE: dock_close(); return;
    default: return;
    }
    refresh();
}

namespace {

// Codes of the header cells start at 0x1000 to stay clear of the berth cells, whose row and column
// codes remain below 0x500.
enum dcell : int { DK_BASE = 0x1000, DK_IRON, DK_ANCHOR, DK_FREE };
constexpr float BERTH_Y = 60, BERTH_H = 22;
constexpr float kBerthX[5] = {12, 96, 236, 396, 468}, kBerthW[5] = {84, 140, 160, 72, 72};

void cell_text(int code, char* out, int size)
{
    out[0] = 0;
    const ship_doc* d = sel_dock();
    const base* b = sel_base();
    if (code == DK_BASE) {
        std::snprintf(out, size_t(size), "%s", b ? b->name : "未選択");
        return;
    }
    if (code == DK_IRON) {
        if (b) std::snprintf(out, size_t(size), "%d", int(b->goods[G_STEEL]));
        return;
    }
    if (code == DK_ANCHOR || code == DK_FREE) {
        if (!b) return;
        // An anchorage of 65535 means no limit, so both cells show that text and nothing is
        // subtracted. Otherwise the second cell shows the space left: 20 with 14 in use gives 6.
        if (b->anchorage == 65535)
            std::snprintf(out, size_t(size), "無制限");
        else
            std::snprintf(out, size_t(size), "%d",
                          code == DK_ANCHOR ? int(b->anchorage) : int(b->anchorage) - get_bs_anchor_use(int(d->bs), g_d.side));
        return;
    }
    const int row = code & 0xFF, col = code >> 8;
    // Controls exist for the full number of berths in every dock, so in a small dock the surplus
    // rows show a dash. An empty berth within the limit stays blank.
    if (row >= g_d.berth_n) {
        std::snprintf(out, size_t(size), "－");
        return;
    }
    if (!d) return;
    const int n = d->ship[row];
    const ship* sh = get_ship(g_d.side, n);
    if (n == -1 || !sh) return;
    const char* t = nullptr;
    switch (col) {
    case 0: t = sh_type_name(g_d.side, n); break;
    case 1: t = sh_class_name(g_d.side, n); break;
    case 2: t = sh->name; break;
    // Columns 3 and 4 are progress and full size, both in steps. The progress comes from the dock,
    // not from the ship's own step, which can differ during a job.
    case 3: std::snprintf(out, size_t(size), "%d", int(d->val[row])); return;
    default: std::snprintf(out, size_t(size), "%d", full_size(g_d.side, sh)); return;
    }
    std::snprintf(out, size_t(size), "%s", t ? t : "");
}

void pick_dock(spr* cell)
{
    std::vector<bfsel_item> items;
    // The items are in the order of g_d.docks, so the index that comes back can go to dock_select
    // as it is.
    for (int k = 0; k < g_d.dock_n; ++k) items.push_back(bfsel_item{1, get_bs(dock_rec(g_d.side, g_d.docks[k])->bs)});
    if (items.empty()) return;
    const int r = bfsel_modal(g_d.priority + 100, items.data(), int(items.size()), 5, int(cell->x), int(cell->y + cell->h),
                              int(cell->w));
    if (r >= 0 && gm && g_pnl) dock_select(r, -1);
}

int text_proc(spr* s, int event)
{
    const int code = get_ctrl_rec(s)->user;
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        char text[64];
        cell_text(code, text, sizeof text);
        s->set_text(text);
        const int row = code & 0xFF;
        // The test against 0x1000 is needed because DK_BASE has a low byte of 0 and would light up
        // along with berth 0. The steel figure is hidden, with 0 as the last colour value, when
        // the supply rule is off.
        const bool sel = code < 0x1000 && row == g_d.berth;
        s->set_color(255, sel ? 0 : 255, sel ? 0 : 255, code == DK_IRON && !gm_supply_rule() ? 0 : 255);
        return 0;
    }
    if (event == SPR_LDOWN) {
        s->release_capture();
        return 0;
    }
    if (event != SPR_LUP || !s->is_mouse_over()) return 0;
    if (code == DK_BASE) {
        pick_dock(s);
        return 0;
    }
    if (code >= 0x1000) return 0;
    const int row = code & 0xFF;
    if (row >= g_d.berth_n) return 0;
    // A click on the berth already selected opens the details of its ship, if it has one; a click
    // on another berth only moves the selection.
    if (row == g_d.berth) {
        const ship_doc* d = sel_dock();
        if (d && d->ship[row] != -1) sh_detail_open(g_d.priority + 100, g_d.side, d->ship[row], 0);
        return 0;
    }
    g_d.berth = row;
    refresh();
    return 0;
}

int btn_proc(spr* s, int event)
{
    const int code = get_ctrl_rec(s)->user;
    const btn_faces f = btn_face_cells(BTN_W, BTN_H, code);
    // The user values 0 to 4 serve both as the button's place in the bitmap and as the command, so
    // the DC_ values must keep the order of the bitmap.
    if (btn_push(s, event, f.cell) == 1) dock_command(code);
    return 0;
}

// Developer mode: the screen reopened for another army (the previous one when that has no dock).
int army_proc(spr* s, int event)
{
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        s->set_color(255, 255, 255, g_developer_mode ? 255 : 0);
        return 0;
    }
    if (event != SPR_LUP || !s->is_mouse_over() || !g_developer_mode) return 0;
    // All three values are read first: dock_close deletes the panel this control belongs to, and
    // dock_open resets g_d. For the same reason the control must not be used after the close.
    const int army = get_ctrl_rec(s)->user, prev = g_d.army, pri = g_d.priority;
    dock_close();
    if (dock_open(army, pri) < 0) dock_open(prev, pri);
    return 0;
}

void build_rows()
{
    // The table is rebuilt at each opening. Cells for all berths are created at once, so switching
    // docks needs a refresh and no new controls.
    g_rows.clear();
    auto add = [](float x, float y, float w, float h, int fmt, int user) {
        g_rows.push_back(ctrl_rec{2, STR, 0, x, y, w, h, 255, 255, 255, 255, KEY, "", 3, fmt, nullptr, text_proc, user});
    };
    add(84, 12, 160, 24, 4, DK_BASE);
    add(336, 12, 80, 24, 6, DK_IRON);
    add(488, 12, 80, 24, 6, DK_ANCHOR);
    add(620, 12, 80, 24, 6, DK_FREE);
    for (int r = 0; r < DOCK_BERTH_N; ++r)
        for (int c = 0; c < 5; ++c) add(kBerthX[c], BERTH_Y + BERTH_H * float(r), kBerthW[c], BERTH_H, c >= 3 ? 6 : 4, r | (c << 8));
    static const char* const names[4] = {"JAP", "USA", "UK", "USSR"};
    static const int armies[4] = {0, 8, 4, 5};
    for (int k = 0; k < 4; ++k)
        g_rows.push_back(ctrl_rec{2, STR, 0, 12 + 60 * float(k), 240, 56, 22, 255, 255, 255, 255, KEY, names[k], 3, 5,
                                  nullptr, army_proc, armies[k]});
    for (int k = 0; k < 5; ++k)
        g_rows.push_back(ctrl_rec{3, IMG, 0, 596, 56 + 40 * float(k), BTN_W, BTN_H, 255, 255, 255, 255, KEY,
                                  "gra/main/dock/mai_zousen_bot.bmp", 0, 0, nullptr, btn_proc, k});
    g_rows.push_back(ctrl_rec{});
}

}  // namespace

// Opens the screen for an army and returns 0, or -1 when no game is loaded or the army has no
// usable dock. An open dock screen is closed first, even if the new one then fails.
int dock_open(int army, int priority)
{
    if (!gm) return -1;
    dock_close();
    g_d = dock_view{};
    choose_docks(army);
    if (g_d.dock_n == 0) {
        na_msg(41, "敵軍占領中！");
        g_d = dock_view{};
        return -1;
    }
    g_d.priority = priority;
    const ScreenLayout& l = screen_layout();
    g_pnl = new panel(priority, l.inner_left + (l.inner_width - 712) / 2, l.inner_top + (l.inner_height - 272) / 2, 712, 272);
    g_pnl->set_bg("gra/main/dock/mai_zousen1.bmp", KEY, 255, nullptr, nullptr, nullptr);
    g_pnl->bg->set_rect(g_pnl->x, g_pnl->y, g_pnl->w, g_pnl->h);
    build_rows();
    g_pnl->create_ctrls(g_rows.data(), nullptr, nullptr);
    // The selection comes last because it sets the background and refreshes the cells, and both
    // are skipped while there is no panel.
    dock_select(0, -1);
    return 0;
}

void dock_close()
{
    // g_d keeps its values after a close; the next dock_open resets them.
    if (g_pnl) panel_delete(&g_pnl);
}
