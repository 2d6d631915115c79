// The crew assignment screen and the crew transport window.
#include "command/pilot.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "command/turn_screens.h"
#include "data/accessors.h"
#include "data/air_group.h"
#include "platform/le.h"
#include "data/unit_arrays.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "gmdata.h"
#include "ui/msgbox.h"
#include "ui/msgpump.h"
#include "ui/numpad.h"
#include "ui/panel.h"
#include "ui/slider.h"

namespace {

// Runs two modal windows: one moves crews between a side's shared pool and its bases, the other
// picks which crews an air formation carries. Each opening function fills a file-level state
// struct, builds a table of controls and pumps messages until a callback sets result or the
// application quits, then deletes the panel and clears the state. The callbacks learn which cell
// or button they serve from the user code in their control record. Entries in the first window
// change the game records at once, while the second keeps its amounts in g_t and writes them to
// the formation only on a go-ahead.
constexpr uint32_t KEY = 0xFFFF00FFu;
constexpr int BTN_W = 104, BTN_H = 28;
// List terminator, so 255 itself can't be used as a base number in these tables.
constexpr int END = 255;

// Crew bases by player side and scenario mode, each list ended by 255.
const uint8_t kJpBases[] = {16, 28, 38, 57, 78, 81, 82, 85, 128, 129, 135, 140, 141, END};
const uint8_t kJpBases2[] = {27, END};
const uint8_t kAfBases[] = {134, 67, 100, END};
const uint8_t kAfBases2[] = {151, 152, 150, 155, 156, 157, 149, 44, 31, 15, 67, 100, END};
const uint8_t kAfBases3[] = {151, 152, 150, 155, 156, 157, 149, 44, 31, 15, 67, 100, 64, END};
// Indexed by side, then by scn_mode & 3, so each side needs four entries even where a list
// repeats.
const uint8_t* const kCrewBases[2][4] = {{kJpBases, kJpBases, kJpBases2, kJpBases},
                                         {kAfBases, kAfBases, kAfBases2, kAfBases3}};

// result 0 keeps the window's loop running. bases has room for the longest list above, 13 bases,
// and base_n tells how many entries are valid.
struct pilot_state {
    int mode = 0, priority = 0, result = 0;
    int bases[16]{};
    int base_n = 0;
    int first = 0;
    int side = 0;
};
pilot_state g_p;
panel* g_pnl = nullptr;
SLIDER* g_slider = nullptr;
std::vector<ctrl_rec> g_rows;

// The row count, top and height change together by mode: 8 rows of 23 from y 64 end at 248, 9 rows
// of 20 from y 60 end at 240, both clear of the buttons at 280.
int rows_of(int mode) { return mode == PM_PLACE ? 8 : 9; }
float row_y(int mode) { return mode == PM_PLACE ? 64 : 60; }
float row_h(int mode) { return mode == PM_PLACE ? 23 : 20; }

// The education record's words: 0 fighter intake (the limit), 1 bomber, 2-3 education crews,
// 4-5 new crews awaiting assignment.
packed_i32* word(pilot_edu& e, int k) { return reinterpret_cast<packed_i32*>(&e) + k; }
// Role is 0 for fighters and 1 for bombers in these three helpers. They rely on the record being
// consecutive 32-bit words in the order given above.
packed_i32* waiting(pilot_edu& e, int role) { return word(e, 4 + role); }
packed_i32* educating(pilot_edu& e, int role) { return word(e, 2 + role); }
packed_i32* limit(pilot_edu& e, int role) { return word(e, role); }
// Scales the education figures for display only; educate() and the record work in unscaled crews.
// With a factor of 3, 400 crews in education show as 1200.
int factor() { return gm->h.option[OPT_EDU_FACTOR]; }
int cap9999(long v) { return int(std::clamp<long>(v, 0, CREW_MAX)); }

void refresh()
{
    if (g_pnl) g_pnl->broadcast(SPR_REFRESH);
}

// Mode 0: new crews from the waiting pool to the base's level-1 crews.
void place(int bs, int role)
{
    base* b = get_bs(bs);
    pilot_edu& e = gm->pilot[g_p.side];
    packed_i32* pool = waiting(e, role);
    const int have = role == 0 ? b->fcrew[0] : b->bcrew[0];
    const int waiting_n = *pool;  // by value: the field is not aligned
    // Limited by both the pool and the room left at the base: with 30 waiting and room for 12, at
    // most 12 can be entered. A negative pool counts as empty.
    const int max = std::max(0, std::min<int>(std::max(waiting_n, 0), CREW_MAX - have));
    const int v = inpnum(g_p.priority + 100, 0, max, 0);
    // The pool and the base change by the same v, so no crew is gained or lost. gm is tested again
    // after the entry because e refers into it.
    if (v <= 0 || !gm) return;
    *pool -= v;
    b->add_crew(role, 0, v);
    refresh();
}

// Mode 1: the base's level-4 crews set anew; the difference to or from education.
void educate(int bs, int role)
{
    base* b = get_bs(bs);
    pilot_edu& e = gm->pilot[g_p.side];
    packed_i32* edu = educating(e, role);
    const int have = role == 0 ? b->fcrew[3] : b->bcrew[3];
    const int educating_n = *edu;  // by value: the field is not aligned
    // Crews only move between base and education, so this sum stays fixed. With 30 at the base and
    // 50 in education it is 80; entering 20 passes -10 to add_crew and leaves 60 in education.
    const long sum = long(std::max(educating_n, 0)) + have;
    const int hi = int(std::min<long>(CREW_MAX, sum));
    // Keeps the education side within CREW_MAX as well: if the sum is 40 over it, at least 40 must
    // stay at the base.
    const int lo = int(std::max<long>(0, sum - CREW_MAX));
    const int v = inpnum(g_p.priority + 100, lo, hi, std::clamp(have, lo, hi));
    // Unlike in place(), 0 is a real entry here: it sends all the base's level-4 crews to
    // education. Only a negative answer or an unchanged count leaves the records alone.
    if (v < 0 || !gm || v == have) return;
    b->add_crew(role, 3, v - have);
    *edu = int32_t(sum - v);
    packed_i32* lim = limit(e, role);
    // The limit may not exceed the crews left in education: a limit of 50 drops to 40 when only 40
    // remain.
    if (*lim > *edu) *lim = *edu;
    refresh();
}

// Header cells start at 0x1000, above any row and column code. Each fighter code is directly
// followed by its bomber code, because cell_proc subtracts the fighter code to get the role.
enum pcell : int { PC_WAIT_F = 0x1000, PC_WAIT_B, PC_EDU_F, PC_EDU_B, PC_LIM_F, PC_LIM_B, PC_TIME };

// Serves every text cell. The low byte of the code is the visible row and the next four bits the
// column: 0 name, 1 fighters, 2 bombers. Code 0, the first name cell, also hosts the slider.
int cell_proc(spr* s, int event)
{
    const int code = get_ctrl_rec(s)->user;
    const int row = code & 0xFF, col = (code >> 8) & 0xF;
    const int item = g_p.first + row;
    pilot_edu& e = gm->pilot[g_p.side];
    // The slider lives and dies with cell 0, so each build() gives it the row count and height of
    // the current mode. It works directly on g_p.first, from which every row takes its base.
    if (event == SPR_CREATE && code == 0) {
        g_slider = SLIDER::SLIDER_int(g_pnl, &g_p.first, rows_of(g_p.mode), g_p.base_n,
                                      int(rows_of(g_p.mode) * row_h(g_p.mode)), s, -480, 480, 0);
    }
    if (event == SPR_DESTROY && code == 0) slider_delete(&g_slider);
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        char text[48] = "";
        int red = 0;
        if (code < 0x1000) {
            // Rows beyond the last base stay blank, since text starts empty.
            if (const base* b = item < g_p.base_n ? get_bs(g_p.bases[item]) : nullptr) {
                // Index into the crew levels: level 1 when placing, level 4 when educating,
                // matching what place() and educate() change.
                const int lvl = g_p.mode == PM_PLACE ? 0 : 3;
                if (col == 0) std::snprintf(text, sizeof text, "%s", b->name);
                if (col == 1) std::snprintf(text, sizeof text, "%d", int(b->fcrew[lvl]));
                if (col == 2) std::snprintf(text, sizeof text, "%d", int(b->bcrew[lvl]));
            }
        } else {
            const int f = factor();
            switch (code) {
            case PC_WAIT_F: std::snprintf(text, sizeof text, "%d", std::max<int>(0, e.f_done)); break;
            case PC_WAIT_B: std::snprintf(text, sizeof text, "%d", std::max<int>(0, e.b_done)); break;
            case PC_EDU_F:
            case PC_EDU_B: {
                const long v = long(*educating(e, code - PC_EDU_F)) * f;
                // The text is capped at CREW_MAX, so the red colour is what shows that the real
                // figure is higher.
                red = v > CREW_MAX;
                std::snprintf(text, sizeof text, "%d", cap9999(v));
                break;
            }
            case PC_LIM_F:
            case PC_LIM_B: std::snprintf(text, sizeof text, "%d", cap9999(long(*limit(e, code - PC_LIM_F)) * f)); break;
            // Turns left until the next multiple of 60: turn 130 shows 50, and turn 120 shows 60
            // rather than 0.
            case PC_TIME: std::snprintf(text, sizeof text, "%d", 60 - gm->h.turn % 60); break;
            default: break;
            }
        }
        s->set_text(text);
        s->set_color(255, red ? 64 : 255, red ? 64 : 255, 255);
        if (code == 0 && g_slider) g_slider->ctrl_proc(s, event);
        return 0;
    }
    if (event == SPR_WHEEL) {
        if (g_slider) g_slider->move_by(g_slider->wheel_px(g_spr_input.wheel));
        return 0;
    }
    if (event == SPR_LDOWN) {
        s->release_capture();
        return 0;
    }
    // Entry starts on release over a count column of a filled row; col - 1 turns columns 1 and 2
    // into roles 0 and 1.
    if (event == SPR_LUP && s->is_mouse_over() && code < 0x1000 && (col == 1 || col == 2) && item < g_p.base_n) {
        if (g_p.mode == PM_PLACE)
            place(g_p.bases[item], col - 1);
        else
            educate(g_p.bases[item], col - 1);
        return 0;
    }
    if (code == 0 && g_slider) g_slider->ctrl_proc(s, event);
    return 0;
}

// Declared early because btn_proc calls build(), which in turn puts btn_proc into the control
// table.
void build();

int btn_proc(spr* s, int event)
{
    // Codes 0 and 1 are also the mode numbers, and 2 closes the window. Pressing the button of the
    // current mode does nothing.
    const int code = get_ctrl_rec(s)->user;
    const btn_faces f = btn_face_cells(BTN_W, BTN_H, code);
    if (btn_push(s, event, f.cell) != 1) return 0;
    if (code == 2) {
        g_p.result = 3;
    } else if (code != g_p.mode) {
        g_p.mode = code;
        // Back to the top of the list, as the two modes show different numbers of rows. This must
        // precede build(), which creates the new slider on this value.
        g_p.first = 0;
        build();
    }
    return 0;
}

// Replaces all controls for the current mode; used on opening and on every mode switch.
void build()
{
    // Must come before g_rows is cleared: cell_proc still reads its control record on SPR_DESTROY,
    // to decide whether to delete the slider.
    g_pnl->destroy_ctrls();
    g_pnl->bg->set_image(g_p.mode == PM_PLACE ? "gra/main/pilot/Pilot1.bmp" : "gra/main/pilot/Pilot2.bmp", KEY);
    g_rows.clear();
    auto add = [](float x, float y, float w, float h, int fmt, int user) {
        g_rows.push_back(ctrl_rec{2, STR, 0, x, y, w, h, 255, 255, 255, 255, KEY, "", 3, fmt, nullptr, cell_proc, user});
    };
    const int m = g_p.mode;
    for (int r = 0; r < rows_of(m); ++r) {
        const float y = row_y(m) + row_h(m) * float(r);
        add(16, y, 200, row_h(m), 4, r);
        // The shift binds tighter than the or, so row 3 gives 0x103 here and 0x203 in the next
        // column.
        add(230, y, 100, row_h(m), 6, r | 1 << 8);
        add(340, y, 100, row_h(m), 6, r | 2 << 8);
    }
    if (m == PM_PLACE) {
        add(230, 12, 100, 22, 6, PC_WAIT_F);
        add(340, 12, 100, 22, 6, PC_WAIT_B);
    } else {
        add(130, 8, 70, 20, 6, PC_EDU_F);
        add(230, 8, 70, 20, 6, PC_LIM_F);
        add(130, 32, 70, 20, 6, PC_EDU_B);
        add(230, 32, 70, 20, 6, PC_LIM_B);
        add(400, 8, 80, 20, 6, PC_TIME);
    }
    const float bx[3] = {16, 136, 384};
    for (int k = 0; k < 3; ++k)
        g_rows.push_back(ctrl_rec{3, IMG, 0, bx[k], 280, BTN_W, BTN_H, 255, 255, 255, 255, KEY,
                                  "gra/main/pilot/mai_Pilot_bot.bmp", 0, 0, nullptr, btn_proc, k});
    // An empty record ends the table; create_ctrls gets only a pointer, no count.
    g_rows.push_back(ctrl_rec{});
    g_pnl->create_ctrls(g_rows.data(), nullptr, nullptr);
}

}  // namespace

panel* pilot_panel() { return g_pnl; }

// Walks the side's list for the scenario mode and keeps, in list order, the bases that exist and
// still belong to the side's country. Writes at most max numbers to out and returns how many, 0
// without a game.
int pilot_bases(int* out, int max)
{
    if (!gm) return 0;
    const int side = gm->h.side == 1 ? 1 : 0;
    const int army = side == 0 ? 0 : 8;
    // The mask keeps the index within the four columns; a mode of 5 would read column 1.
    const uint8_t* list = kCrewBases[side][gm->h.scn_mode & 3];
    int n = 0;
    for (int k = 0; k < 15 && list[k] != END && n < max; ++k)
        if (get_bs(list[k]) && aybs_is_same_country(list[k], army)) out[n++] = list[k];
    return n;
}

// Returns 3 when closed by its button, 0 when the application quits and -1 without a game or a
// usable base. An installed hook answers in its place, even before the game check.
int pilot_open(int priority, int mode)
{
    if (const turn_screen_hook h = turn_screen_hook_now()) return h("pilot_open", priority, mode);
    if (!gm) return -1;
    pilot_state p;
    p.mode = mode == PM_EDUCATE ? PM_EDUCATE : PM_PLACE;
    p.priority = priority;
    p.side = gm->h.side == 1 ? 1 : 0;
    p.base_n = pilot_bases(p.bases, 16);
    if (p.base_n == 0) {
        msg_ok(p.side == 0 ? "搭乗員配置可能な日本軍根拠地がありません。" : "搭乗員配置可能な連合軍根拠地がありません。");
        return -1;
    }
    // The state is built locally and copied only now, so the early returns above leave g_p
    // untouched.
    g_p = p;
    const ScreenLayout& l = screen_layout();
    g_pnl = new panel(priority, l.inner_left + (l.inner_width - 504) / 2, l.inner_top + (l.inner_height - 320) / 2, 504, 320);
    g_pnl->set_bg("gra/main/pilot/Pilot1.bmp", KEY, 255, nullptr, nullptr, nullptr);
    g_pnl->bg->set_rect(g_pnl->x, g_pnl->y, g_pnl->w, g_pnl->h);
    g_pnl->set_border(nullptr, nullptr, nullptr);
    build();
    int quit = 0;
    while (g_p.result == 0)
        if (pump_msg_once()) {
            quit = 1;
            break;
        }
    panel_delete(&g_pnl);
    g_p = pilot_state{};
    return quit ? 0 : 3;
}

// ---- crew transport

namespace {

// Both arrays use slots 0-3 for fighter levels 1-4 and 4-7 for bomber levels 1-4, the same order
// as the formation's crew array.
struct trans_state {
    int side = 0, af = 0, bs = 0, priority = 0, result = 0;
    int flying[8]{};  // crews in the formation's units, fighter levels 1-4 then bomber
    int amount[8]{};
};
trans_state g_t;
panel* g_tp = nullptr;
std::vector<ctrl_rec> g_trows;

// Crews of slot k at the base that are free to travel. Those flying the formation itself are taken
// off: 20 at the base with 15 flying leaves 5.
int avail(int k)
{
    const base* b = get_bs(g_t.bs);
    const int have = k < 4 ? b->fcrew[k] : b->bcrew[k - 4];
    return std::max(0, have - g_t.flying[k]);
}

// Below these codes, the low three bits are the crew slot and bit 8 picks the column: clear for
// available, set for chosen.
enum tcell : int { TC_FROM = 0x1000, TC_TO, TC_CAP };

int trans_proc(spr* s, int event)
{
    const int code = get_ctrl_rec(s)->user;
    const af* a = get_af(g_t.side, g_t.af);
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        char text[64] = "";
        if (code == TC_FROM) {
            std::snprintf(text, sizeof text, "%s", get_bs(g_t.bs)->name);
        } else if (code == TC_TO) {
            // landing_val is a base number only when ldp is AFP_BS; for other destinations the raw
            // pair is printed.
            const base* to = a->ldp == AFP_BS ? get_bs(a->landing_val) : nullptr;
            if (to)
                std::snprintf(text, sizeof text, "%s", to->name);
            else
                std::snprintf(text, sizeof text, "ldp %d landing_val %d", a->ldp, a->landing_val);
        } else if (code == TC_CAP) {
            std::snprintf(text, sizeof text, "%d", int(a->pilot_cap));
        } else {
            const int k = code & 7;
            std::snprintf(text, sizeof text, "%d", (code >> 8) == 0 ? avail(k) : g_t.amount[k]);
        }
        s->set_text(text);
        return 0;
    }
    if (event == SPR_LDOWN) {
        s->release_capture();
        return 0;
    }
    if (event != SPR_LUP || !s->is_mouse_over() || code >= 0x1000) return 0;
    // Drops the column bit, so a click on either number of a row edits the same slot.
    const int k = code & 7;
    int used = 0;
    // Sums the other slots only, since the new entry replaces this slot's amount instead of adding
    // to it.
    for (int i = 0; i < 8; ++i) used += i == k ? 0 : g_t.amount[i];
    // With a capacity of 50, 30 taken by other slots and 25 available, the entry stops at 20.
    const int max = std::max(0, std::min(int(a->pilot_cap) - used, avail(k)));
    const int v = inpnum(g_t.priority + 100, 0, max, std::min(g_t.amount[k], max));
    // A negative answer keeps the old amount; 0 empties the slot.
    if (v >= 0 && gm) g_t.amount[k] = v;
    if (g_tp) g_tp->broadcast(SPR_REFRESH);
    return 0;
}

int trans_btn(spr* s, int event)
{
    const int code = get_ctrl_rec(s)->user;
    const btn_faces f = btn_face_cells(BTN_W, BTN_H, code);
    if (btn_push(s, event, f.cell) == 1) g_t.result = code == 0 ? 1 : 2;
    return 0;
}

}  // namespace

panel* trans_pilot_panel() { return g_tp; }

// Returns 1 on go-ahead, 2 on cancel or when the application quits, and -1 for a missing base,
// formation or game.
int afld_trans_pilot(int priority, int side, int n, int bs)
{
    // The cells and avail() use this base without testing it, so it has to exist before the window
    // opens.
    if (!get_bs(bs)) {
        LogPrintf("!afld_trans_pilot: base %d NULL!\n", bs);
        return -1;
    }
    af* a = get_af(side, n);
    if (!gm || !a) return -1;
    trans_state t;
    t.side = side, t.af = n, t.bs = bs, t.priority = priority;
    const oad* u = af_oad[side][n];
    for (int k = 0; u && k < a->oad_num; ++k) {
        const actype* ty = get_actype(side, u[k].type);
        if (!ty || u[k].type < 0) continue;
        // Role 0 counts as fighter; every other role goes into the bomber slots.
        const int role = ty->role() == 0 ? 0 : 4;
        for (int g = 0; g < 4; ++g) t.flying[role + g] += u[k].grade[g];
    }
    // Starts from what the formation already carries, so reopening the window shows the earlier
    // choice.
    for (int k = 0; k < 8; ++k) t.amount[k] = std::clamp<int>(a->crew[k], 0, CREW_MAX);
    g_t = t;
    const ScreenLayout& l = screen_layout();
    g_tp = new panel(priority, l.inner_left + (l.inner_width - 254) / 2, l.inner_top + (l.inner_height - 320) / 2, 254, 320);
    g_tp->set_bg("gra/main/trans/s_yusou.bmp", KEY, 255, nullptr, nullptr, nullptr);
    g_tp->bg->set_rect(g_tp->x, g_tp->y, g_tp->w, g_tp->h);
    g_tp->set_border(nullptr, nullptr, nullptr);
    g_trows.clear();
    auto add = [](float x, float y, float w, int user) {
        g_trows.push_back(ctrl_rec{2, STR, 0, x, y, w, 20, 255, 255, 255, 255, KEY, "", 3, 6, nullptr, trans_proc, user});
    };
    add(100, 10, 140, TC_FROM);
    add(100, 34, 140, TC_TO);
    add(160, 58, 80, TC_CAP);
    for (int k = 0; k < 8; ++k) {
        add(100, 104 + 22 * float(k), 64, k);
        add(176, 104 + 22 * float(k), 64, k | 1 << 8);
    }
    for (int k = 0; k < 2; ++k)
        g_trows.push_back(ctrl_rec{3, IMG, 0, 16 + 122 * float(k), 282, BTN_W, BTN_H, 255, 255, 255, 255, KEY,
                                   "gra/main/trans/s_yusou_bot.bmp", 0, 0, nullptr, trans_btn, k});
    g_trows.push_back(ctrl_rec{});
    g_tp->create_ctrls(g_trows.data(), nullptr, nullptr);
    int quit = 0;
    while (g_t.result == 0)
        if (pump_msg_once()) {
            quit = 1;
            break;
        }
    panel_delete(&g_tp);
    const int r = quit ? 2 : g_t.result;
    // Only a go-ahead writes to the formation. The base's own crew counts are not changed here.
    if (r == 1)
        for (int k = 0; k < 8; ++k) a->crew[k] = g_t.amount[k];
    g_t = trans_state{};
    return r;
}
