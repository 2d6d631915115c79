// The parked-aircraft list.
#include "command/tyuki.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "command/turn_screens.h"
#include "data/ac_loads.h"
#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/d_loss.h"
#include "ai/ai_acsupply.h"
#include "data/run_state.h"
#include "data/unit_tables.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "gmdata.h"
#include "map/weapon.h"
#include "ui/msgpump.h"
#include "ui/numpad.h"
#include "ui/panel.h"
#include "ui/slider.h"

namespace {

constexpr uint32_t KEY = 0xFFFF00FFu;
constexpr int BTN_W = 104, BTN_H = 28;
// Buttons of "gra/main/base/tyuki16_bot.bmp", one per row.
enum tbtn : int { TB_PICK0 = 0, TB_PICK1, TB_REMOVE, TB_RESTORE, TB_OK, TB_CLOSE };

// An empty function means no substitute is set; tyuki_del_open tests this one before the
// turn-screen hook.
tyuki_answer g_answer;

// State of the one open window. The procs edit work alone; in is a borrowed pointer that must stay
// valid until tyuki_open returns. result stays 0 while the window runs, then becomes 1 for OK or 2
// for close; sel is a slot index, -1 for none.
struct tyuki_state {
    int mode = 0, bs = 0, side = 0, limit = AC_LOAD_N, result = 0;
    const ac_load* in = nullptr;
    ac_load work[TYUKI_WORK_N]{};
    int first = 0, sel = -1;
};
tyuki_state g_t;
panel* g_pnl = nullptr;
SLIDER* g_slider = nullptr;
std::vector<ctrl_rec> g_rows;

// Type -1 is what marks a slot empty. Zeroing alone would leave type 0, which used_slots counts as
// an aircraft type.
void clear_slot(ac_load& a)
{
    std::memset(&a, 0, sizeof a);
    a.type = -1;
}

// Stops at the first empty slot, so the list must have no gaps: a slot behind a hole would be
// neither counted, shown nor clickable.
int used_slots(const ac_load* l)
{
    int n = 0;
    while (n < TYUKI_WORK_N && l[n].type != -1) ++n;
    return n;
}

int slot_total(const ac_load& a)
{
    int s = 0;
    for (int c = 0; c < 7; ++c) s += a.num[c];
    return s;
}

// Closes the gap by moving later slots up one, which keeps the order and the gapless form
// used_slots depends on.
void remove_slot(ac_load* l, int pos)
{
    for (int i = pos; i + 1 < TYUKI_WORK_N; ++i) l[i] = l[i + 1];
    clear_slot(l[TYUKI_WORK_N - 1]);
}

// 0 hidden, 1 shown, 2 dimmed (developer mode).
int visibility()
{
    if (aybs_isfriend(g_t.bs) || is_bs_sighted(g_t.bs)) return 1;
    return g_developer_mode ? 2 : 0;
}

// Each cell and text re-reads g_t on this event, so call it after any change to the work list or
// the selection.
void refresh()
{
    if (g_pnl) g_pnl->broadcast(SPR_REFRESH);
}

// Reads all 32 slots of the input, so a caller with a shorter list must pad it. The selection is
// dropped because its index may now name another type.
void restore()
{
    for (int i = 0; i < TYUKI_WORK_N; ++i) g_t.work[i] = g_t.in[i];
    g_t.sel = -1;
}

// Delete mode drops the whole type at once. The other modes ask for a number from 0 to the slot's
// total and remove the slot only when nothing is left in it.
void take_from_selected()
{
    if (g_t.sel < 0 || g_t.sel >= used_slots(g_t.work)) return;
    ac_load& a = g_t.work[g_t.sel];
    if (g_t.mode == TY_DELETE) {
        remove_slot(g_t.work, g_t.sel);
        g_t.sel = -1;
        return;
    }
    const int v = inpnum(300, 0, std::max(0, slot_total(a)), 0);
    if (v <= 0 || !gm) return;
    tyuki_take(a, v);
    if (slot_total(a) == 0) {
        remove_slot(g_t.work, g_t.sel);
        g_t.sel = -1;
    }
}

// Chooses from the untouched input, not from the work list, so earlier removals are forgotten.
// Slots 16 to 31 end up empty.
void pick(int variant)
{
    ac_load kept[AC_LOAD_N];
    for (ac_load& a : kept) clear_slot(a);
    ac_slots_pick(g_t.side, variant, g_t.in, kept);
    for (ac_load& a : g_t.work) clear_slot(a);
    for (int i = 0; i < AC_LOAD_N; ++i) g_t.work[i] = kept[i];
    g_t.sel = -1;
}

// Columns: kind, name, maintenance per aircraft, the seven counts, the total.
constexpr int COLS = 11;
constexpr float kColX[COLS] = {16, 106, 216, 266, 312, 358, 404, 450, 496, 542, 588};
constexpr float kColW[COLS] = {90, 110, 50, 46, 46, 46, 46, 46, 46, 46, 60};
// The reconnaissance list: kind, name, operational, total.
constexpr float kReconX[4] = {16, 106, 236, 326}, kReconW[4] = {90, 130, 90, 100};
constexpr float ROW_Y = 96, ROW_H = 24;

// Maps the four reconnaissance columns onto the full numbering: column 2 becomes 3 (the first
// count) and column 3 becomes 10 (the total).
int col_of(int c) { return g_t.mode == TY_RECON ? (c == 2 ? 3 : c == 3 ? 10 : c) : c; }

// Kind, name and maintenance appear whatever the visibility; counts stay blank when it is 0.
// Columns 3 to 9 show num[0] to num[6], so column 5 shows num[2].
void cell_text(int item, int c, char* out, int size)
{
    out[0] = 0;
    if (item >= used_slots(g_t.work)) return;
    const ac_load& a = g_t.work[item];
    const actype* t = get_actype(g_t.side, a.type);
    const int vis = visibility();
    switch (col_of(c)) {
    case 0: std::snprintf(out, size_t(size), "%s", t && ackind_str(t->kind()) ? ackind_str(t->kind()) : ""); break;
    case 1: std::snprintf(out, size_t(size), "%s", t ? t->name : ""); break;
    case 2: if (t) std::snprintf(out, size_t(size), "%d", t->crew_class()); break;
    case 10: if (vis) std::snprintf(out, size_t(size), "%d", slot_total(a)); break;
    default:
        if (vis) std::snprintf(out, size_t(size), "%d", int(a.num[col_of(c) - 3]));
        break;
    }
}

enum tcell : int { TC_BASE = 0x1000, TC_NOTE, TC_TYPES, TC_TOP };

// The user code holds the row in its low byte and the column above it: 0x203 is row 3, column 2.
// The cell with code 0 also owns the slider, creating it, passing events to it and deleting it.
int row_proc(spr* s, int event)
{
    const int code = get_ctrl_rec(s)->user;
    const int row = code & 0xFF, c = code >> 8;
    // The scroll offset makes this a slot index, which may lie past the used slots; cell_text then
    // gives an empty text.
    const int item = g_t.first + row;
    switch (event) {
    case SPR_CREATE:
        if (code == 0)
            g_slider = SLIDER::SLIDER_int(g_pnl, &g_t.first, TYUKI_ROWS, TYUKI_WORK_N, int(TYUKI_ROWS * ROW_H), s, -600,
                                          600, 0);
        [[fallthrough]];
    case SPR_REFRESH: {
        char text[48];
        cell_text(item, c, text, sizeof text);
        s->set_text(text);
        const bool sel = item == g_t.sel;
        // The selected row turns red by losing green and blue. In the dimmed state just the
        // columns from 2 on fade, to 85.
        s->set_color(255, sel ? 0 : 255, sel ? 0 : 255, visibility() == 2 && c >= 2 ? 85 : 255);
        break;
    }
    case SPR_DESTROY:
        if (code == 0) slider_delete(&g_slider);
        return 0;
    case SPR_LDOWN: s->release_capture(); break;
    case SPR_WHEEL:
        if (g_slider) g_slider->move_by(g_slider->wheel_px(g_spr_input.wheel));
        return 0;
    case SPR_LUP:
        // A release counts only over the cell it belongs to, on a filled slot, and when the counts
        // may be seen.
        if (!s->is_mouse_over() || item >= used_slots(g_t.work) || visibility() == 0) return 0;
        // With the order option on, a click moves the type to the top, and the selection is
        // cleared because the indices shift. Otherwise the first click selects and a second click
        // on the same row opens the details.
        if (gm->h.aclist_order && g_t.mode != TY_RECON) {
            move_bad_top(g_t.work, item);
            g_t.sel = -1;
        } else if (item == g_t.sel) {
            weapon_detail_open(300, 0, g_t.side, g_t.work[item].type, 0, -1);
        } else {
            g_t.sel = item;
        }
        refresh();
        return 0;
    default: break;
    }
    if (code == 0 && g_slider) g_slider->ctrl_proc(s, event);
    return 0;
}

int text_proc(spr* s, int event)
{
    const int code = get_ctrl_rec(s)->user;
    if (code == TC_TOP) {
        // The option lives in gm->h rather than in g_t, so it outlasts the window.
        if (btn_checkbox(s, event, gm->h.aclist_order != 0) == 1) {
            gm->h.aclist_order = gm->h.aclist_order ? 0 : 1;
            refresh();
        }
        return 0;
    }
    if (event != SPR_CREATE && event != SPR_REFRESH) return 0;
    char text[96] = "";
    const base* b = get_bs(g_t.bs);
    if (code == TC_BASE) std::snprintf(text, sizeof text, "%s", b ? b->name : "");
    if (code == TC_NOTE) std::snprintf(text, sizeof text, "%d機種以下になるように\n削除してください", g_t.limit);
    if (code == TC_TYPES) std::snprintf(text, sizeof text, "%d", used_slots(g_t.work));
    s->set_text(text);
    return 0;
}

// OK and close only set the result, which ends the loop in tyuki_open. The other buttons change
// the work list and then redraw it.
int btn_proc(spr* s, int event)
{
    const int code = get_ctrl_rec(s)->user;
    const btn_faces f = btn_face_cells(BTN_W, BTN_H, code);
    if (btn_push(s, event, f.cell) != 1) return 0;
    switch (code) {
    case TB_PICK0:
    case TB_PICK1: pick(code - TB_PICK0); break;
    case TB_REMOVE: take_from_selected(); break;
    case TB_RESTORE: restore(); break;
    case TB_OK: g_t.result = 1; return 0;
    default: g_t.result = 2; return 0;
    }
    refresh();
    return 0;
}

// Needs g_t.mode to be set already, since the mode decides the columns, texts and buttons.
void build_rows()
{
    g_rows.clear();
    auto add = [](float x, float y, float w, float h, int fmt, spr_cb cb, int user) {
        g_rows.push_back(ctrl_rec{2, STR, 0, x, y, w, h, 255, 255, 255, 255, KEY, "", 3, fmt, nullptr, cb, user});
    };
    add(16, 12, 240, 24, 4, text_proc, TC_BASE);
    if (g_t.mode == TY_DELETE) {
        add(300, 8, 360, 40, 4, text_proc, TC_NOTE);
        add(580, 50, 60, 20, 6, text_proc, TC_TYPES);
    }
    const int cols = g_t.mode == TY_RECON ? 4 : COLS;
    for (int r = 0; r < TYUKI_ROWS; ++r)
        for (int c = 0; c < cols; ++c) {
            const float x = g_t.mode == TY_RECON ? kReconX[c] : kColX[c];
            const float w = g_t.mode == TY_RECON ? kReconW[c] : kColW[c];
            add(x, ROW_Y + ROW_H * float(r), w, ROW_H, c < 2 ? 4 : 6, row_proc, r | c << 8);
        }
    const char* bot = "gra/main/base/tyuki16_bot.bmp";
    auto btn = [&](float x, int k) {
        g_rows.push_back(
            ctrl_rec{3, IMG, 0, x, 580, BTN_W, BTN_H, 255, 255, 255, 255, KEY, bot, 0, 0, nullptr, btn_proc, k});
    };
    if (g_t.mode == TY_DELETE) {
        btn(16, TB_PICK0);
        btn(132, TB_PICK1);
    }
    if (g_t.mode == TY_LIST)
        g_rows.push_back(ctrl_rec{3, IMG, 0, 16, 586, 16, 16, 255, 255, 255, 255, KEY, "gra/btn/checkbox.bmp", 0, 0,
                                  nullptr, text_proc, TC_TOP});
    // The reconnaissance list gets a close button but no OK, so it cannot end with result 1.
    if (g_t.mode != TY_RECON) {
        btn(248, TB_REMOVE);
        btn(364, TB_RESTORE);
        btn(480, TB_OK);
    } else {
        btn(335, TB_CLOSE);
    }
    // create_ctrls receives no count, so this default record marks the end of the list.
    g_rows.push_back(ctrl_rec{});
}

}  // namespace

panel* tyuki_panel() { return g_pnl; }

tyuki_answer set_tyuki_del_answer(tyuki_answer answer)
{
    tyuki_answer old = std::move(g_answer);
    g_answer = std::move(answer);
    return old;
}

// Rotates the slots from 0 to pos: with pos 2, A B C D becomes C A B D. The order of the others is
// kept.
bool move_bad_top(ac_load* slots, int pos)
{
    if (!slots) {
        LogPrintf("!move_bad_top: bad NULL!\n");
        return false;
    }
    if (pos < 0 || pos >= TYUKI_WORK_N) {
        LogPrintf("!move_bad_top: pos %d!\n", pos);
        return false;
    }
    if (slots[pos].type == -1) {
        LogPrintf("!move_bad_top: pos %d val NULL!\n", pos);
        return false;
    }
    // Copied out first because the loop's first step overwrites slots[pos].
    const ac_load top = slots[pos];
    for (int i = pos; i > 0; --i) slots[i] = slots[i - 1];
    slots[0] = top;
    return true;
}

// With counts 5,0,0,2,0,0,1 and n 4, it takes 1 from the last, 2 from num[3] and 1 from num[0],
// leaving 4 in num[0]. An n above the total just empties the slot, whose type stays set.
void tyuki_take(ac_load& a, int n)
{
    for (int c = 6; c >= 0 && n > 0; --c) {
        const int cut = std::min<int>(a.num[c], n);
        a.num[c] = int16_t(a.num[c] - cut);
        n -= cut;
    }
}

int tyuki_open(int mode, int bs, int side, const ac_load* in, ac_load* out, int limit)
{
    // A refused call returns 2, the same as closing, so callers need no separate error path.
    if (!gm || !in || !out || mode < 0 || mode > 2 || !get_bs(bs)) {
        LogPrintf("!tyuki_open: %d,%d,%d!\n", mode, bs, side);
        return 2;
    }
    tyuki_state t;
    t.mode = mode, t.bs = bs, t.side = side & 1, t.limit = limit, t.in = in;
    // The state must be in place before restore and build_rows, which read g_t.in and g_t.mode.
    g_t = t;
    restore();
    const int w = mode == TY_RECON ? 455 : 680;
    const ScreenLayout& l = screen_layout();
    g_pnl = new panel(200, l.inner_left + (l.inner_width - w) / 2, l.inner_top + (l.inner_height - 624) / 2, w, 624);
    const char* bg = mode == TY_DELETE ? "gra/main/base/tyuki16.bmp"
                     : mode == TY_LIST ? "gra/main/base/kon_tyuki.bmp"
                                       : "gra/main/base/kon_tyuki_e.bmp";
    g_pnl->set_bg(bg, KEY, 255, nullptr, nullptr, nullptr);
    g_pnl->bg->set_rect(g_pnl->x, g_pnl->y, g_pnl->w, g_pnl->h);
    g_pnl->set_border(nullptr, nullptr, nullptr);
    build_rows();
    g_pnl->create_ctrls(g_rows.data(), nullptr, nullptr);
    int quit = 0;
    // The pumped messages reach the control procs, and these set the result. A nonzero return from
    // the pump ends the loop too and counts as closing.
    while (g_t.result == 0)
        if (pump_msg_once()) {
            quit = 1;
            break;
        }
    // Deleted while g_t is still filled, because the slider works on g_t.first.
    panel_delete(&g_pnl);
    const int r = quit ? 2 : g_t.result;
    if (r == 1)
        for (int i = 0; i < AC_LOAD_N; ++i) out[i] = g_t.work[i];
    g_t = tyuki_state{};
    return r;
}

void tyuki_del_open(int side, int bs, const ac_load* list, ac_load* out)
{
    if (g_answer) {
        g_answer(side, bs, list, out);
        return;
    }
    if (const turn_screen_hook h = turn_screen_hook_now()) {
        h("tyuki_del_open", side, bs);
        // The hook path copies the first sixteen used slots without gaps and leaves the rest of
        // out untouched, so the caller should clear out beforehand.
        int n = 0;
        for (int i = 0; i < TYUKI_WORK_N && n < AC_LOAD_N; ++i)
            if (list[i].type != -1) out[n++] = list[i];
        return;
    }
    // Closing without OK keeps the first sixteen as they stand.
    ac_load kept[AC_LOAD_N];
    if (tyuki_open(TY_DELETE, bs, side, list, kept, AC_LOAD_N) == 1)
        for (int i = 0; i < AC_LOAD_N; ++i) out[i] = kept[i];
    else
        for (int i = 0; i < AC_LOAD_N; ++i) out[i] = list[i];
}

int tyuki_bs_open(int bs, int mode)
{
    base* b = get_bs(bs);
    if (!b || (mode != TY_LIST && mode != TY_RECON)) {
        LogPrintf("!tyuki_bs_open: %d,%d!\n", bs, mode);
        return 2;
    }
    const int side = get_bs_side(bs);
    // tyuki_open copies 32 slots while a base holds sixteen, so the upper half is filled with
    // empty ones.
    ac_load in[TYUKI_WORK_N], kept[AC_LOAD_N];
    for (ac_load& a : in) clear_slot(a);
    for (int i = 0; i < AC_LOAD_N; ++i) in[i] = b->ac[i];
    const int r = tyuki_open(mode, bs, side, in, kept, AC_LOAD_N);
    // Only an OK on the player's own list goes on to change the base.
    if (r != 1 || mode != TY_LIST || !gm) return r;
    ac_load del[ACDEL_N];
    // The difference is taken by type, so reordering books no loss. It uses the copy in, and the
    // base is overwritten only after the booking.
    acdel_delbad(in, kept, del);
    acdel_addloss(side, bs, del);
    if (gm_supply_rule()) acdel_bsgoods(side, bs, del);
    for (int i = 0; i < AC_LOAD_N; ++i) b->ac[i] = kept[i];
    return r;
}
