/*
 * Runs the 2D layer of the battle screen: the bars, the order window of side 0 and the overview
 * with its markers, planned paths and camera. The parts share one state object, g_h. Control
 * callbacks change it and broadcast SPR_REFRESH, on which the controls read their look back from
 * it. Orders and targets gathered there are previewed through d3side_apply_orders and handed to
 * d3btl_round by d3hud_start_round, which then frees them. d3hud_round_start resets the view,
 * d3hud_order_open builds the window, d3hud_draw picks what to show from btl_w.cam_mode, and
 * d3hud_close releases the sprites, panels and base view.
 */
#include "view3d/d3hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "battle/btl.h"
#include "battle/btl_hit.h"
#include "data/accessors.h"
#include "data/unit_arrays.h"
#include "engine/c3d.h"
#include "engine/cani.h"
#include "engine/ccam.h"
#include "engine/ctex.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "gmdata.h"
#include "turn/game.h"
#include "ui/na_msg.h"
#include "ui/panel.h"
#include "ui/popup.h"
#include "ui/spr.h"
#include "view3d/cmn.h"
#include "view3d/d3btl.h"
#include "view3d/d3cam.h"
#include "view3d/d3grp.h"
#include "view3d/d3obj.h"
#include "view3d/d3rep.h"
#include "view3d/d3side.h"
#include "battle/btl_land.h"
#include "view3d/nation_color.h"

namespace {

constexpr uint32_t KEY = 0xFFFF00FFu;
// Length of the orders and targets arrays. exists() checks a slot against it, so a slot that
// passes can index either array.
constexpr int SLOTS = BTL_LINE_MAX;
// Markers per side; slots from here on get none. Keep it at 100 or less, because marker_cb unpacks
// side * 100 + slot.
constexpr int MARKERS = 20;
constexpr const char* BTN_BMP = "gra/btl/battle_bot.bmp";
constexpr const char* MARKER_BMP = "gra/btl/marker.bmp";

// Narrations of the base targets -1..3 and of the bombardment.
constexpr int NA_BOMB[5] = {56, 59, 60, 57, 58};
constexpr int NA_SHELL = 24;

// State of the whole layer, held once in g_h. Panels and sprites are made on first use, so a null
// pointer means "not built yet" and is tested before use.
struct Hud {
    // Counts while cam_mode is 1; in the orders phase, cam_mode 0, the overview is drawn whatever
    // this says.
    bool overview = true;
    // Slot of the side 0 group being commanded. It indexes orders and targets without a range
    // check, so change it just to slots that pass exists(), or to 0.
    int cur = 0;
    // One command index per slot, pointing into the group's cmn_rec. Owned here; a new array is
    // zeroed, so each group starts on its command 0.
    int* orders = nullptr;
    // One target per slot of side 0: a slot of side 1 with -1 for its lead group, or a base target
    // from -1 to 3 where the target mode is 3.
    int* targets = nullptr;
    bool targets_unset = true;
    panel* top = nullptr;
    panel* bottom = nullptr;
    panel* order = nullptr;
    // The panels are built from these records and the accessors at the end read the sprites back
    // from them, so they are cleared after their panel is deleted, not before.
    std::vector<ctrl_rec> top_rows, order_rows;
    CAni* blink = nullptr;
    popup* list = nullptr;
    std::vector<ctrl_rec> list_rows;
    // Maps a row of the list to a group slot, as empty slots get no row: groups in slots 0, 2 and
    // 3 make rows 0, 1 and 2.
    std::vector<int> list_slots;
    // The overview: backgrounds, markers with their names, path and fire markers, the camera.
    spr* bg[2] = {};
    spr* marker[2][MARKERS] = {};
    spr* label[2][MARKERS] = {};
    spr* fire[MARKERS] = {};
    // Pool of path dots. It grows to the largest number needed so far, and the dots left over in a
    // draw are hidden rather than deleted.
    std::vector<spr*> path;
    spr* cam = nullptr;
    spr* arc = nullptr;
    // Base battles: the base seen from above, drawn into a target of its own.
    CTex* target = nullptr;
    CCam* top_cam = nullptr;
    d3obj* water = nullptr;
    int target_draws = 0;
} g_h;

int kind() { return d3btl_kind(nullptr); }
// Asks the 3D side first and falls back on the battle's own pair of unit kinds when there is no
// side object or its number differs from the one asked for.
int unit_of(int side)
{
    const d3side* s = d3side_get(side);
    if (s && s->side() == side) return s->own_kind();
    int units[2] = {0, 0};
    d3btl_kind(units);
    return units[side & 1];
}
// Kinds whose whole side takes one order: no group choice.
bool one_order(int k) { return k == BTL_MM || k == BTL_BA || k == BTL_AB || k == BTL_BS || k == BTL_SB; }

bool exists(int side, int slot) { return slot >= 0 && slot < SLOTS && d3side_group(side, slot) != nullptr; }
int group_count(int side)
{
    int n = 0;
    for (int i = 0; i < d3side_slots(side); ++i) n += exists(side, i);
    return n;
}

// Hides by alpha 0 and SPR_F_NOHIT together, so the sprite survives for reuse. Showing clears
// SPR_F_NOHIT, which is why sprites that must let the mouse through get the flag set again after
// each call.
void show(spr* s, bool on)
{
    if (!s) return;
    s->set_alpha(on ? 255 : 0);
    s->set_flags(on ? s->flags & ~SPR_F_NOHIT : s->flags | SPR_F_NOHIT);
}
// Reads the hit flag, not the alpha. It therefore suits buttons and markers; a background that is
// visible but flagged SPR_F_NOHIT counts as not shown here.
bool shown(const spr* s) { return s && !(s->flags & SPR_F_NOHIT); }

// Keeps an existing array, so choices survive a window that was closed with keep set and opened
// again.
void ensure_arrays()
{
    if (!g_h.orders) g_h.orders = new int[SLOTS]();
}
void ensure_targets()
{
    if (!g_h.targets) {
        g_h.targets = new int[SLOTS]();
        // The zeros of a new array are themselves a valid target, so the flag tells
        // default_targets to replace them.
        g_h.targets_unset = true;
    }
}
// Nulls the pointers as well, so a second call does nothing; d3hud_start_round relies on that when
// it calls this and then d3hud_order_close(0).
void free_arrays()
{
    delete[] g_h.orders;
    delete[] g_h.targets;
    g_h.orders = g_h.targets = nullptr;
}

// Shows the pending orders in the 3D scene before the round is run. Targets may still be null
// here.
void preview()
{
    if (g_h.orders) d3side_apply_orders(0, g_h.orders, g_h.targets, 0);
    d3btl_redraw();
}

// Makes order_cb run its "look" branch for the controls. With the window closed it does nothing,
// so the setters can be called at any time.
void refresh_order()
{
    if (g_h.order) g_h.order->broadcast(SPR_REFRESH);
}

// Targets shown the first time: the airfield, or the opposing lead group, or its first group.
void default_targets(int mode)
{
    ensure_targets();
    // Called on each refresh of a target button, so it acts once and then waits until the flag is
    // raised again by a new array or d3hud_mark_targets_unset.
    if (!g_h.targets_unset || mode == 0) return;
    g_h.targets_unset = false;
    // -1 stays in mode 3, and in the other modes when side 1 has a lead group. Without one the
    // first filled slot is taken: slots 0 and 1 empty and 2 filled give v = 2.
    int v = -1;
    if (mode != 3 && d3side_lead_group(1) < 0) {
        v = 0;
        for (int i = 0; i < d3side_slots(1); ++i)
            if (exists(1, i)) {
                v = i;
                break;
            }
    }
    for (int i = 0; i < SLOTS; ++i) g_h.targets[i] = v;
    d3btl_set_base_target(mode == 3 ? v : 0);
}

// ---- the bars

int bar_key(spr*, int event)
{
    if (event != SPR_KEYDOWN) return 0;
    // Virtual-key codes: 8 is Backspace and 27 Escape, both skipping; 9 is Tab, which switches the
    // view. The order window's callbacks pass their key presses on to this function too.
    const WPARAM k = g_spr_input.key;
    if (k == 8 || k == 27) d3hud_skip();
    else if (k == 9) d3hud_toggle_view();
    return 0;
}

// One callback for the four controls of the top bar, told apart by the record's user number: 1
// switches the view, 2 skips, 3 is the click area behind them, 4 the caption.
int top_cb(spr* s, int event)
{
    const ctrl_rec* r = get_ctrl_rec(s);
    if (!r) return 0;
    if (event == SPR_KEYDOWN) return bar_key(s, event);
    static constexpr btn_faces view_faces = btn_face_cells(112, 32, 0), skip_faces = btn_face_cells(112, 32, 1);
    switch (r->user) {
    case 1: {
        spr_pos16 c[3];
        // While the overview is on, all three states use cell 2, so the button keeps one look to
        // mark the setting; otherwise the cells follow the mouse state as usual.
        for (int i = 0; i < 3; ++i) c[i] = view_faces.cell[g_h.overview ? 2 : i];
        if (btn_push(s, event, c)) d3hud_toggle_view();
        break;
    }
    case 2:
        if (btn_push(s, event, skip_faces.cell)) d3hud_skip();
        break;
    case 3:
        // Alpha 0 makes the area invisible but leaves it open to hits, so a click beside the
        // buttons skips as well. Its order of 3 puts it behind the buttons at 5.
        if (event == SPR_CREATE) s->set_alpha(0);
        if (event == SPR_LUP) d3hud_skip();
        break;
    case 4:
        // The caption covers the skip button exactly, one layer above it, so it has to let the
        // mouse through or the button could not be pressed.
        if (event == SPR_CREATE) s->set_flags(s->flags | SPR_F_NOHIT);
        break;
    default: break;
    }
    return 0;
}

void open_bars()
{
    // d3hud_draw calls this on each draw, so bars that already exist end it here.
    if (g_h.top) return;
    // c is the height of each bar: what remains above and below a picture half as high as the
    // screen is wide. For 1024 x 768 that is (768 - 512) / 2 = 128.
    const int w = GetScreenWidth(), h = GetScreenHeight(), c = (h - w / 2) / 2;
    g_h.top = new panel(90, 0, 0, w, c);
    g_h.top->set_bg("gra/btl/batt_obi01.bmp", 0, 255, bar_key, nullptr, nullptr);
    g_h.top->set_border(bar_key, nullptr, nullptr);
    // Keep the order of these rows: d3hud_view_button and d3hud_skip_button fetch rows 1 and 2 by
    // index. No count is passed on, so the empty record marks the end.
    g_h.top_rows = {
        {3, IMG, 0, 0, 0, 1024, 768, 255, 255, 255, 0, 0, nullptr, 0, -1, nullptr, top_cb, 3},
        {5, IMG, 0, 16, 16, 112, 32, 255, 255, 255, 255, KEY, "gra/btl/battlebg_btn.bmp", 0, -1, nullptr, top_cb, 1},
        {5, IMG, 0, 16, 56, 112, 32, 255, 255, 255, 255, KEY, "gra/btl/battlebg_btn.bmp", 0, -1, nullptr, top_cb, 2},
        {6, STR, 0, 16, 56, 112, 32, 255, 255, 255, 255, 0, "OMIT", 4, -1, nullptr, top_cb, 4},
        {},
    };
    g_h.top->create_ctrls(g_h.top_rows.data(), nullptr, nullptr);
    g_h.bottom = new panel(90, 0, h - c, w, c);
    g_h.bottom->set_bg("gra/btl/batt_obi02.bmp", 0, 255, nullptr, nullptr, nullptr);
}

// ---- the order window

const char* status_text()
{
    // The returned text lives in this one buffer and is overwritten by the next call.
    static char buf[256];
    buf[0] = 0;
    btl& b = btl_get_side(0);
    const int unit = unit_of(0);
    if (unit == BU_FLEET || unit == BU_SUB) {
        const int vt = gm ? gm->tec.level[0][1] : 0;
        // BU_SUB reports the whole side through BTL_ALL and prints 0 for the first attack value;
        // BU_FLEET reports the line of the current group.
        const int line = unit == BU_SUB ? BTL_ALL : g_h.cur;
        const int gun = unit == BU_SUB ? 0 : int(b.div_attack(line, 1));
        std::snprintf(buf, sizeof buf, " VTﾋｭｰｽﾞ\n %10d\n 砲撃力\n %10d\n 雷撃力\n %10d\n 対空火力\n %10d\n 速力\n %10d", vt, gun,
                      int(b.div_attack(line, 2)), int(b.div_attack(line, 4)), b.get_speed(line));
    } else if (unit == BU_FORM) {
        const int e = g_h.cur;
        const actype* t = b.entry_type(e);
        const oad* o = b.entry(e);
        // Without an entry the text stays empty.
        if (!t || !o) return buf;
        const int si = 0;
        // crew0 is flat with four values per entry. Entry 2 sums elements 8 to 11 and needs at
        // least 12 of them; with fewer, start stays 0.
        int start = 0;
        for (int l = 0; l < 4; ++l)
            if (btl_w.crew0[si].size() >= size_t(4 * (e + 1))) start += btl_w.crew0[si][size_t(4 * e + l)];
        const int left = o->grade[0] + o->grade[1] + o->grade[2] + o->grade[3];
        const bool air = unit_of(1) == BU_FORM;
        // The last figure is the loss in whole percent, rounded down: 40 at the start and 33 left
        // make 7 lost, 700 / 40 = 17. A start of 0 prints 0 instead of dividing.
        std::snprintf(buf, sizeof buf, " %s\n\n 出撃数\n %10d\n 墜落数\n %10d\n 残機数\n %10d\n %s\n %10d\n 被弾率\n %9d%%\n",
                      b.get_type_name(e), start, start - left, left, air ? "攻撃力" : "爆撃力",
                      int(b.af_attack(e, unit_of(1), 1.0f)), start ? (start - left) * 100 / start : 0);
    }
    return buf;
}

// True implies that the current group has a record containing command k, so callers may then use
// the record without a null test. With base target 3 chosen, btl_bs_check must also accept the
// command; its 4 is the target plus one, as in target_shown.
bool command_shown(int k)
{
    const cmn_rec* r = d3side_group_cmd(0, g_h.cur);
    if (!r || k >= r->count) return false;
    const int kd = kind();
    if ((kd == BTL_AB || kd == BTL_SB) && d3btl_base_target() == 3 && !btl_bs_check(btl_get_side(1), 4, k, 0))
        return false;
    return true;
}

// In mode 3 the targets -1 to 3 become 0 to 4 for btl_bs_check, and the sixth button, value 4,
// stays hidden. In modes 1 and 2, -1 needs a lead group on side 1 and other values need a group in
// that slot.
bool target_shown(int value)
{
    const int mode = d3hud_target_mode(kind());
    if (mode == 0) return false;
    if (mode == 3) return value < 4 && btl_bs_check(btl_get_side(1), value + 1, -1, 0);
    if (value < 0) return d3side_lead_group(1) >= 0;
    return exists(1, value);
}

// BTL_MM writes the command to the first 8 slots and BTL_AB to the full array, since there the
// side acts as one. Other kinds change just the current group.
void set_order_all(int k)
{
    ensure_arrays();
    const int kd = kind();
    const int n = kd == BTL_MM ? 8 : kd == BTL_AB ? SLOTS : 0;
    if (n)
        for (int i = 0; i < n; ++i) g_h.orders[i] = k;
    else
        g_h.orders[g_h.cur] = k;
    refresh_order();
    preview();
}

void choose_target(int value)
{
    ensure_targets();
    const int kd = kind(), mode = d3hud_target_mode(kd);
    // BTL_AB aims every slot at the same target. BTL_SB fills the slots up to and including the
    // current one, so cur = 2 sets slots 0, 1 and 2. Other kinds set one slot.
    if (kd == BTL_AB)
        for (int i = 0; i < SLOTS; ++i) g_h.targets[i] = value;
    else if (kd == BTL_SB)
        for (int i = 0; i <= g_h.cur && i < SLOTS; ++i) g_h.targets[i] = value;
    else
        g_h.targets[g_h.cur] = value;
    if (mode == 3) {
        d3btl_set_base_target(value);
    } else {
        // Outside mode 3 the base target is a slot of side 1, so -1 is resolved to the lead
        // group's slot first, or to 0 if there is no lead group.
        const int lead = d3side_lead_group(1);
        d3btl_set_base_target(value < 0 ? std::max(lead, 0) : value);
    }
    if (kd == BTL_AB || kd == BTL_SB) {
        // The target is passed on because it affects which commands are on offer. Orders are mere
        // indexes into that offer, so the old ones could name something else and go back to 0.
        d3side_refresh_cmds(0, value == 3 ? 3 : -1);
        ensure_arrays();
        std::fill(g_h.orders, g_h.orders + SLOTS, 0);
    }
    refresh_order();
    preview();
}

// The pointer must become null at once: list_row_cb and the selector frame test it to know whether
// a list is open.
void close_list() { delete g_h.list, g_h.list = nullptr; }

int list_row_cb(spr* s, int event)
{
    const ctrl_rec* r = get_ctrl_rec(s);
    if (!r || !g_h.list) return 0;
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        // The record's user number is the row, not the slot, so it goes through list_slots.
        const int slot = g_h.list_slots[size_t(r->user)];
        const char* n = d3btl_group_name(0, slot, "", "");
        s->set_text(n ? n : "");
    }
    return g_h.list->row_proc(s, event, nullptr);
}

void open_list(spr* owner)
{
    // The old list still uses list_rows, which are rebuilt below, so it has to go first.
    close_list();
    g_h.list_slots.clear();
    for (int i = 0; i < d3side_slots(0); ++i)
        if (exists(0, i)) g_h.list_slots.push_back(i);
    if (g_h.list_slots.empty() || !g_h.order) return;
    g_h.list_rows.clear();
    for (size_t i = 0; i < g_h.list_slots.size(); ++i)
        g_h.list_rows.push_back(ctrl_rec{2, STR, 0, 0, float(24 * i), 190, 24, 255, 255, 255, 255, 0, "", 4, 0x25,
                                         nullptr, list_row_cb, int(i)});
    g_h.list_rows.push_back(ctrl_rec{});
    // The list opens on the current group: with slots 0, 2 and 3 listed and cur = 3, the cursor
    // starts on row 2.
    int cursor = 0;
    for (size_t i = 0; i < g_h.list_slots.size(); ++i)
        if (g_h.list_slots[i] == g_h.cur) cursor = int(i);
    // Placed right under the selector frame, which starts at 55, 48 in the window and is 32 high:
    // 48 + 32 = 80. Each row is 24 high.
    g_h.list = new popup(130, int(g_h.order->x) + 55, int(g_h.order->y) + 80, 190, 24 * int(g_h.list_slots.size()),
                         g_h.list_rows.data(), owner, cursor, nullptr);
    g_h.list->set_frame(0, 0, 0, 200);
}

// The nation's cell of "gra/main/Flag.bmp".
spr_pos16 flag_of(int army)
{
    // Column in the flag picture, 16 pixels per flag: country 5 gives k = 3 and x = 48. Countries
    // without a case of their own share column 1.
    int k;
    switch (army2country(army)) {
    case 0: k = 0; break;
    case 4: k = 2; break;
    case 5: k = 3; break;
    case 6: k = 4; break;
    case 7: k = 5; break;
    default: k = 1; break;
    }
    return spr_pos16{int16_t(16 * k), 0};
}

// Serves every control of the order window, picked by the record's user number. Creation and
// refresh make a control read its look from g_h; for other events a hidden button returns early,
// so it cannot be pressed.
int order_cb(spr* s, int event)
{
    const ctrl_rec* r = get_ctrl_rec(s);
    if (!r) return 0;
    const int u = r->user, kd = kind();
    const bool look = event == SPR_CREATE || event == SPR_REFRESH;
    // Handled before the switch, so the wheel changes the group whichever control lies under the
    // mouse.
    if (event == SPR_WHEEL && g_spr_input.wheel) {
        d3hud_next_group(g_spr_input.wheel > 0 ? 1 : -1);
        return 0;
    }
    if (event == SPR_KEYDOWN) return bar_key(s, event);
    switch (u) {
    case HUD_FLAG0:
    case HUD_FLAG1:
        if (look) {
            const spr_pos16 c = flag_of(btl_get_side(u - HUD_FLAG0).nation);
            s->set_srcpos(&c);
        }
        break;
    case HUD_NAME0:
    case HUD_NAME1:
        if (look) {
            btl& b = btl_get_side(u - HUD_NAME0);
            s->set_text(b.get_name());
            s->set_flags(s->flags | SPR_F_NOHIT);
            ColorF c;
            nation_color(&c, b.nation, 0);
            s->set_colorf(c.r, c.g, c.b, 1.0f);
        }
        break;
    case HUD_REPORT: {
        static constexpr btn_faces f = btn_face_cells(32, 32, 2);
        if (look) show(s, d3btl_result() != nullptr);
        if (!shown(s)) return 0;
        if (btn_push(s, event, f.cell)) {
            btl_cam_set_flag(1);
            // keep = 1 leaves the orders and targets in place, so the window can come back with
            // the same choices. The control belonged to the closed window, hence the return
            // without using s again.
            d3hud_order_close(1);
            d3rep_open();
            return 0;
        }
        break;
    }
    case HUD_SELECTOR:
    case HUD_SEL_SHADOW:
        if (look) {
            const char* n = d3btl_group_name(0, g_h.cur, "", "");
            s->set_text(n ? n : "");
            // The shadow is the same name in black, one pixel lower and one layer below. Both are
            // made transparent in kinds where there is no group to choose.
            if (u == HUD_SEL_SHADOW) s->set_color(0, 0, 0, one_order(kd) ? 0 : 255);
            else s->set_color(255, 255, 255, one_order(kd) ? 0 : 255);
            s->set_flags(s->flags | SPR_F_NOHIT);
        }
        break;
    case HUD_SEL_FRAME: {
        static constexpr btn_faces f = btn_face_cells(190, 32, 1);
        if (look) show(s, !one_order(kd));
        if (!shown(s)) return 0;
        if (event == SPR_LDOWN) open_list(s);
        // The list was given this sprite as its owner, and a nonzero state on refresh means that
        // it is done. State 1 with a valid row picks that group; other states just close it.
        if (event == SPR_REFRESH && g_h.list && g_h.list->get_sel_state() != 0) {
            const int st = g_h.list->get_sel_state(), row = g_h.list->cursor;
            const int slot = st == 1 && row >= 0 && size_t(row) < g_h.list_slots.size() ? g_h.list_slots[size_t(row)] : -1;
            // Close before changing the group: d3hud_set_group broadcasts another refresh into
            // this very case, which would find the finished list again.
            close_list();
            if (slot >= 0) d3hud_set_group(slot);
            return 0;
        }
        btn_push(s, event, f.cell);
        break;
    }
    case HUD_PREV:
    case HUD_NEXT: {
        static constexpr btn_faces fp = btn_face_cells(32, 32, 0), fn = btn_face_cells(32, 32, 1);
        // Stepping makes sense from two groups up, so the arrows vanish for a single one.
        if (look) show(s, !one_order(kd) && group_count(0) > 1);
        if (!shown(s)) return 0;
        if (btn_push(s, event, u == HUD_PREV ? fp.cell : fn.cell)) d3hud_next_group(u == HUD_PREV ? -1 : 1);
        break;
    }
    case HUD_STATUS:
        if (look) {
            s->set_flags(s->flags | SPR_F_NOHIT);
            // The status text shares its place with the target buttons. It is filled in target
            // mode 0, where target_shown hides those buttons, and is blank otherwise.
            s->set_text(d3hud_target_mode(kd) == 0 ? status_text() : "");
        }
        break;
    case HUD_START: {
        static constexpr btn_faces f = btn_face_cells(290, 32, 0);
        if (btn_push(s, event, f.cell)) d3hud_start_round();
        break;
    }
    default:
        if (u >= HUD_CMD0 && u < HUD_CMD0 + CMN_CMD_MAX) {
            const int k = u - HUD_CMD0;
            if (look) {
                show(s, command_shown(k));
                if (shown(s)) {
                    const cmn_rec* rec = d3side_group_cmd(0, g_h.cur);
                    char path[40];
                    // The picture number is padded to two digits: bmp 7 loads order_bot07.bmp.
                    std::snprintf(path, sizeof path, "gra/btl/order_bot%02d.bmp", rec->cmd[k].bmp);
                    s->set_image(path, KEY);
                    // Keeps the position and takes the size from the record, so the new picture
                    // does not decide how large the button is.
                    s->set_rect(s->x, s->y, r->w, r->h);
                }
            }
            if (!shown(s)) return 0;
            const cmn_rec* rec = d3side_group_cmd(0, g_h.cur);
            const btn_faces f = btn_face_cells(190, 32, rec ? rec->cmd[k].row : 0);
            spr_pos16 c[3];
            // The button of the order in force uses cell 2 for all its states, as the view button
            // does when on.
            const bool on = g_h.orders && g_h.orders[g_h.cur] == k;
            for (int i = 0; i < 3; ++i) c[i] = f.cell[on ? 2 : i];
            if (btn_push(s, event, c)) set_order_all(k);
        } else if (u >= HUD_CMD_TEXT0 && u < HUD_CMD_TEXT0 + CMN_CMD_MAX) {
            if (look) {
                const int k = u - HUD_CMD_TEXT0;
                s->set_flags(s->flags | SPR_F_NOHIT);
                const cmn_rec* rec = d3side_group_cmd(0, g_h.cur);
                const bool on = command_shown(k);
                // rec needs no null test here, because command_shown returns false when there is
                // no record.
                s->set_text(on ? rec->cmd[k].label : "");
                s->set_color(255, 255, 255, on ? 255 : 0);
            }
        } else if (u >= HUD_TARGET0 && u < HUD_TARGET0 + 6) {
            // The six buttons stand for the values -1 to 4, so HUD_TARGET0 itself is -1.
            const int v = u - HUD_TARGET0 - 1;
            const int mode = d3hud_target_mode(kd);
            if (look) {
                // The defaults have to be in place before the targets are read below to mark the
                // chosen button.
                if (mode) default_targets(mode);
                show(s, target_shown(v));
            }
            if (!shown(s)) return 0;
            // Picture rows 0 to 5 belong to modes 1 and 2, and mode 3 starts at row 6: v = -1 uses
            // row 6 there, v = 3 row 10.
            const btn_faces f = btn_face_cells(90, 32, (mode == 3 ? 6 : 0) + v + 1);
            spr_pos16 c[3];
            const bool on = g_h.targets && g_h.targets[g_h.cur] == v;
            for (int i = 0; i < 3; ++i) c[i] = f.cell[on ? 2 : i];
            if (btn_push(s, event, c)) choose_target(v);
        }
        break;
    }
    return 0;
}

// Covers the window's empty areas, so the wheel and the shortcut keys also work where no control
// lies.
int order_bg_cb(spr* s, int event)
{
    if (event == SPR_WHEEL && g_spr_input.wheel) d3hud_next_group(g_spr_input.wheel > 0 ? 1 : -1);
    if (event == SPR_KEYDOWN) bar_key(s, event);
    return 0;
}

// Builds an opaque white record bound to order_cb. The defaults suit pictures; text rows pass key
// 0 and, where needed, a format.
ctrl_rec row(int order, int kind, float x, float y, float w, float h, const char* text, int font, int user,
             uint32_t key = KEY, int format = -1)
{
    return ctrl_rec{order, kind, 0, x, y, w, h, 255, 255, 255, 255, key, text, font, format, nullptr, order_cb, user};
}

// ---- the overview

void free_overview()
{
    // Deletes the sprites for good, unlike hide_overview. draw_overview builds them again when it
    // next needs them.
    for (spr*& s : g_h.bg) spr_delete(&s);
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < MARKERS; ++i) {
            spr_delete(&g_h.marker[side][i]);
            spr_delete(&g_h.label[side][i]);
        }
    for (spr*& s : g_h.fire) spr_delete(&s);
    for (spr*& s : g_h.path) spr_delete(&s);
    g_h.path.clear();
    spr_delete(&g_h.cam);
    spr_delete(&g_h.arc);
}

// Keeps the sprites, so the overview can return without loading its pictures again.
void hide_overview()
{
    for (spr* s : g_h.bg) show(s, false);
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < MARKERS; ++i) {
            show(g_h.marker[side][i], false);
            show(g_h.label[side][i], false);
        }
    for (spr* s : g_h.fire) show(s, false);
    for (spr* s : g_h.path) show(s, false);
    show(g_h.cam, false);
    show(g_h.arc, false);
}

int marker_cb(spr* s, int event)
{
    // Markers react to a button release in the orders phase alone; in later phases the overview is
    // just a display.
    if (event != SPR_LUP || btl_w.cam_mode != 0 || !shown(s)) return 0;
    // Undoes the packing from draw_overview: 103 is side 1, slot 3.
    const intptr_t v = reinterpret_cast<intptr_t>(s->get_user1());
    const int side = int(v / 100), slot = int(v % 100);
    // An own marker selects that group for orders, an enemy one becomes the current group's target
    // if this kind of battle has a choice of targets.
    if (side == 0) d3hud_set_group(slot);
    else if (d3hud_target_mode(kind()) != 0) choose_target(slot);
    return 0;
}

float blink_value()
{
    // Without the animation the factor is 1, so what should blink is simply shown steadily.
    if (!g_h.blink) return 1.0f;
    int32_t side = 0, seg = 0;
    return g_h.blink->Evaluate(d3obj::time_sec(1), &side, &seg);
}

// The group's place on the overview (x and z of its average matrix).
bool place(int side, int slot, float* x, float* z, float* heading)
{
    float m[16];
    d3side_group_matrix_now(m, side, slot, -1);
    const btl_view_work& w = btl_w.view[side & 1];
    // A stored matrix from the view replaces the computed one, unless all 16 values are zero,
    // which counts as "nothing stored".
    bool zero = true;
    for (float f : w.now[slot]) zero = zero && f == 0.0f;
    if (!zero) std::memcpy(m, w.now[slot], sizeof m);
    *x = m[12], *z = m[14];
    *heading = std::atan2(m[8], m[10]);
    return true;
}

// Creates the sprite in the caller's holder once and returns the same one afterwards. Size and
// priority count at creation only; callers set cell and place on each draw.
spr* cell_sprite(spr** holder, int priority, float w, float h)
{
    if (!*holder) {
        *holder = spr::spr_img(priority, MARKER_BMP, KEY, 0, 0, w, h);
        (*holder)->set_flags((*holder)->flags | SPR_F_NOHIT);
    }
    return *holder;
}

bool fires(int slot, int command)
{
    const cmn_rec* r = d3side_group_cmd(0, slot);
    // An index outside the record, or a command whose fire is 0, gives no fire marker.
    if (!r || command < 0 || command >= r->count || r->cmd[command].fire == 0) return false;
    // Other kinds need no enemy in range; in BTL_AA at least one enemy group must pass the angle
    // and distance check below.
    if (kind() != BTL_AA) return true;
    float x0, z0, h0;
    place(0, slot, &x0, &z0, &h0);
    const float heading[3] = {std::sin(h0), 0, std::cos(h0)};
    const d3grp* g = d3side_group(0, slot);
    for (int i = 0; i < d3side_slots(1); ++i) {
        if (!exists(1, i)) continue;
        float x1, z1, h1;
        place(1, i, &x1, &z1, &h1);
        const float dir[3] = {x1 - x0, 0, z1 - z0};
        float a = btl_bearing_angle(heading, dir);
        // Command code 10 measures from the opposite direction: an enemy straight behind, at an
        // angle of pi, becomes 0 and is treated as straight ahead.
        if (r->cmd[command].code == 10) a -= 3.14159265f;
        if (btl_angle_check(a, std::sqrt(dir[0] * dir[0] + dir[2] * dir[2]), g ? g->line_type() : 0)) return true;
    }
    return false;
}

void draw_overview()
{
    const int ph = btl_w.cam_mode, kd = kind();
    // The orders phase uses a square of 400 pixels to the right of the order window; other phases
    // use a small one of 250 at the left edge.
    const float left = ph == 0 ? 500.0f : 20.0f, top = ph == 0 ? 184.0f : 148.0f, side_px = ph == 0 ? 400.0f : 250.0f;
    const float area = d3btl_area() > 0 ? d3btl_area() : 1.0f;
    // Pixels per world unit, with BTL_AA magnified 12.5 times. An area of 1000 in the orders phase
    // gives 0.4, or 5 for BTL_AA. The fallback area of 1 keeps the division valid.
    const float scale = side_px / area * (kd == BTL_AA ? 12.5f : 1.0f);
    const float cx = left + side_px / 2, cy = top + side_px / 2;
    const char* bgs[2] = {ph == 0 ? "gra/btl/battlebg02.bmp" : "gra/btl/battlebg03.bmp",
                          ph == 0 ? "gra/btl/battlebg02b.bmp" : "gra/btl/battlebg03b.bmp"};
    for (int i = 0; i < 2; ++i) {
        if (!g_h.bg[i]) g_h.bg[i] = spr::spr_img(94 + i, bgs[i], KEY, left, top, side_px, side_px);
        // Set on each draw, not just at creation, because the sprite is kept while the phase, and
        // with it the picture and size, changes.
        g_h.bg[i]->set_image(bgs[i], KEY);
        g_h.bg[i]->set_rect(left, top, side_px, side_px);
        g_h.bg[i]->set_srcrect(0, 0, side_px, side_px);
        show(g_h.bg[i], true);
        // show() has just cleared this flag; without it the background would take hits instead of
        // letting them pass.
        g_h.bg[i]->set_flags(g_h.bg[i]->flags | SPR_F_NOHIT);
    }
    const float blink = blink_value();
    const float t = btl_w.cam_time;
    for (int side = 0; side < 2; ++side) {
        const btl& b = btl_get_side(side);
        ColorF c1, c2;
        nation_color(&c1, b.nation, 1);
        nation_color(&c2, b.nation, 2);
        for (int i = 0; i < MARKERS; ++i) {
            spr*& m = g_h.marker[side][i];
            spr*& l = g_h.label[side][i];
            if (!exists(side, i) || i >= d3side_slots(side)) {
                show(m, false);
                show(l, false);
                continue;
            }
            float x, z, hd;
            place(side, i, &x, &z, &hd);
            const bool current = side == 0 && i == g_h.cur;
            // The current group's marker lies above the others.
            const int pri = ph == 0 ? (current ? 101 : 100) : 97;
            if (!m) {
                m = spr::spr_img(pri, MARKER_BMP, KEY, 0, 0, 16, 16);
                // Side and slot travel in one number for marker_cb: side 1, slot 4 is 104.
                m->set_callback(marker_cb, reinterpret_cast<void*>(intptr_t(side * 100 + i)), nullptr);
            }
            if (m->priority != pri) m->set_priority(pri);
            const spr_pos16 cell{int16_t(16 * side), int16_t(ph == 0 ? 0 : 16)};
            m->set_srcpos(&cell);
            // World z grows upwards on the map but screen y downwards, so z is subtracted. With cx
            // = 700, cy = 384 and scale 0.4, a group at x = 100, z = 50 is centred on 740, 364;
            // the 8 is half the marker.
            m->set_rect(cx + x * scale - 8, cy - z * scale - 8, 16, 16);
            m->set_center(8, 8);
            m->set_angle(hd);
            // While orders are given, the groups other than the current one are half transparent.
            float a = ph == 0 && !current ? 0.5f : 1.0f;
            if (ph == 1) {
                const d3grp* g = d3side_group(side, i);
                const cmn_rec* r = g ? g->record() : nullptr;
                const int cmd = g ? g->command() : -1;
                // Markers of firing groups blink from time 30 up to 40, and those of groups with
                // losses from 40 up to 50.
                const bool firing = r && cmd >= 0 && cmd < r->count && r->cmd[cmd].fire != 0 && t >= 30 && t < 40;
                const bool lost = g && g->has_destroyed() && t >= 40 && t < 50;
                if (firing || lost) a *= blink;
            }
            show(m, true);
            m->set_colorf(c1.r, c1.g, c1.b, a);
            // Must follow show(), which makes the marker clickable; outside the orders phase it
            // should not be.
            if (ph != 0) m->set_flags(m->flags | SPR_F_NOHIT);
            if (!l) {
                l = spr::spr_text(pri, "", 4, 0, 0, 120, 16, 0x20);
                l->set_flags(l->flags | SPR_F_NOHIT);
            }
            const char* n = d3btl_group_name(side, i, "", "");
            l->set_text(n ? n : "");
            l->set_rect(cx + x * scale + 10, cy - z * scale - 8, 120, 16);
            show(l, true);
            l->set_colorf(c2.r > 0.1f || c2.g > 0.1f || c2.b > 0.1f ? c2.r : 1.0f, c2.g, c2.b, a);
        }
    }
    // Path preview and fire markers of the orders phase.
    size_t used = 0;
    for (spr* f : g_h.fire) show(f, false);
    if (ph == 0 && g_h.orders) {
        for (int i = 0; i < MARKERS && i < d3side_slots(0); ++i) {
            if (!exists(0, i)) continue;
            d3grp* g = d3side_group(0, i);
            const int cmd = g_h.orders[i];
            // BTL_MM previews the paths of all groups, as they share one order; other kinds just
            // that of the current group.
            if (kd == BTL_MM || i == g_h.cur) {
                const int unit = unit_of(0);
                // Number of steps into which the time span of 50 is cut. With 10 steps a dot is
                // set every 5 time units, with 30 about every 1.7.
                const int n = unit == BU_FORM ? 30 : unit == BU_SUB ? 5 : 10;
                const cmn_rec* r = g->record();
                const int scene = r && cmd >= 0 && cmd < r->count ? r->cmd[cmd].scene : 0;
                float x0, z0, h0;
                place(0, i, &x0, &z0, &h0);
                // The dot for k = 0 marks the start and has a cell of its own. BU_LAND leaves it
                // out in scene 2 and mirrors the offsets in scene 1.
                for (int k = unit == BU_LAND && scene == 2 ? 1 : 0; k <= n; ++k) {
                    float m[16];
                    g->scene_matrix(m, -1, float(k) * 50.0f / float(n));
                    float dx = m[12], dz = m[14];
                    if (unit == BU_LAND && scene == 1) dx = -dx, dz = -dz;
                    if (used == g_h.path.size()) g_h.path.push_back(nullptr);
                    // The address into the vector is used at once, after any growth above. Holding
                    // it across a later push_back would leave it dangling.
                    spr* p = cell_sprite(&g_h.path[used++], 99, 8, 8);
                    const spr_pos16 cell{int16_t(k == 0 ? 0 : 8), 32};
                    p->set_srcpos(&cell);
                    p->set_rect(cx + (x0 + dx) * scale - 4, cy - (z0 + dz) * scale - 4, 8, 8);
                    show(p, true);
                    p->set_flags(p->flags | SPR_F_NOHIT);
                    p->set_color(255, 255, 255, 100);
                }
            }
            if (fires(i, cmd)) {
                float m[16];
                // The marker stands where the group will be at time 30, when the firing blink
                // begins.
                d3side_group_matrix(m, 0, i, -1, 30.0f);
                spr* f = cell_sprite(&g_h.fire[i], 99, 16, 16);
                const spr_pos16 cell{32, 0};
                f->set_srcpos(&cell);
                f->set_rect(cx + m[12] * scale - 8, cy - m[14] * scale - 8, 16, 16);
                show(f, true);
                f->set_flags(f->flags | SPR_F_NOHIT);
                f->set_colorf(1, 1, 1, blink);
            }
        }
    }
    // An earlier draw may have needed more dots; hide them or they would linger at their old
    // places.
    for (size_t i = used; i < g_h.path.size(); ++i) show(g_h.path[i], false);
    // The camera and its view arc.
    if (CCam* cam = d3btl_camera()) {
        Vector3 eye{0, 0, 0}, at{0, 0, 1};
        cam->GetEye(&eye);
        cam->GetTarget(&at);
        // Same convention as in place(): 0 looks along +z, which is up on the map.
        const float hd = std::atan2(at.x - eye.x, at.z - eye.z);
        const float ex = cx + eye.x * scale, ey = cy - eye.z * scale;
        if (!g_h.cam) {
            g_h.cam = spr::spr_img(98, "gra/btl/cam.bmp", KEY, 0, 0, 16, 16);
            g_h.cam->set_flags(g_h.cam->flags | SPR_F_NOHIT);
        }
        g_h.cam->set_rect(ex - 8, ey - 8, 16, 16);
        g_h.cam->set_center(8, 8);
        g_h.cam->set_angle(hd);
        show(g_h.cam, true);
        g_h.cam->set_flags(g_h.cam->flags | SPR_F_NOHIT);
        if (!g_h.arc) g_h.arc = spr::spr_shape(98, ARC, 0, 0, 0, 0, 0, 0, 0);
        g_h.arc->set_rect(ex, ey, 0, 0);
        // Screen angles turn the other way from world headings: y points down.
        g_h.arc->set_arc(100, hd - 1.5707963f - 0.5235988f, 1.0471976f);
        show(g_h.arc, true);
        g_h.arc->set_flags(g_h.arc->flags | SPR_F_NOHIT);
        g_h.arc->set_color(255, 255, 255, 160);
    }
}

// The pointers end up null or released, so draw_base_overview creates what it needs again on its
// next call.
void free_base_view()
{
    SafeRelease(g_h.target);
    SafeRelease(g_h.top_cam);
    delete g_h.water;
    g_h.water = nullptr;
}

// The base's scene from above over a water plane, rendered into the 512 x 512 target and drawn
// into the overview's rectangle.
void draw_base_overview(float left, float top, float side_px)
{
    C3D* dev = get_main_device();
    if (!dev) return;
    // The target, camera and water are made on first use and kept. If the target or camera cannot
    // be made, nothing is drawn and the next call tries again.
    if (!g_h.target) g_h.target = d3obj::create_rt(512, 512, 1);
    if (!g_h.target) return;
    if (!g_h.top_cam) g_h.top_cam = CreateCamera(dev);
    if (!g_h.water) {
        g_h.water = new d3obj(0, D3OBJ_PLANE, nullptr, 5000, 1, "effects/water00.bmp", nullptr, nullptr, 0, 1, 0, 0, 0, 0,
                              0, 1, 1, 1, 1, 0, 0);
        Matrix m;
        m.SetIdentity();
        g_h.water->set_matrix(m);
    }
    if (!g_h.top_cam) return;
    const float area = d3btl_area() > 0 ? d3btl_area() : 5000.0f;
    // Height from which a view of 60 degrees just spans the area: half the area over tan 30. An
    // area of 5000 gives 2500 / 0.57735, about 4330.
    const float h = area * 0.5f / 0.57735027f;
    g_h.top_cam->SetPerspective(1.0471976f, 1.0f, 7.5f, h + 1000.0f, 0);
    // Looking straight down, the usual up vector +y would be parallel to the view, so +z is used;
    // it also puts +z at the top, as on the marker overview.
    g_h.top_cam->SetLookAt(Vector3{0, h, 0}, Vector3{0, 0, 0}, Vector3{0, 0, 1}, 0);
    // The camera is shared by the d3obj drawing, so the previous one is put back after the render;
    // otherwise the main scene would go on with the view from above.
    CCam* was = d3obj::get_camera();
    d3obj::set_camera(g_h.top_cam);
    g_h.target->BeginRender(ColorF{0, 0, 0, 1}, 1.0f, 0);
    d3obj::draw(g_h.water, 0);
    g_h.target->EndRender();
    d3obj::set_camera(was);
    ++g_h.target_draws;
    const Vector2 c[4] = {{left, top}, {left + side_px, top}, {left + side_px, top + side_px}, {left, top + side_px}};
    d3obj::draw_screen_quad(g_h.target, 1, c, nullptr, 0, nullptr);
}

}  // namespace

// ---- interfaces

int d3hud_target_mode(int k)
{
    // 0 means no choice, 1 and 2 a group of side 1, 3 a part of a base. The code here treats 1 and
    // 2 alike.
    switch (k) {
    case BTL_AS:
    case BTL_SS:
    case BTL_DS: return 1;
    case BTL_AD:
    case BTL_SD:
    case BTL_DD: return 2;
    case BTL_AB:
    case BTL_SB: return 3;
    default: return 0;
    }
}

// Returns null when the slot has no name. The text sits in one static buffer that the next call
// overwrites, so copy it to hold two names at once. BU_FLEET names slots 0 to 4, BU_FORM prefers
// the group's first listed name over its type, and BU_LAND and BU_SUB count from 1.
const char* d3btl_group_name(int side, int slot, const char* prefix, const char* suffix)
{
    static char buf[160];
    static const char* const kSea[5] = {"戦隊", "支援隊", "航空戦隊", "輸送隊", "補給隊"};
    const char* name = nullptr;
    char num[16];
    switch (unit_of(side)) {
    case BU_FLEET:
        if (slot >= 0 && slot < 5) name = kSea[slot];
        break;
    case BU_FORM: {
        const d3grp* g = d3side_group(side, slot);
        if (g && !g->names().empty()) name = g->names()[0].c_str();
        else if (g) name = btl_get_side(side).get_type_name(slot);
        break;
    }
    case BU_LAND:
    case BU_SUB:
        std::snprintf(num, sizeof num, "集団%d", slot + 1);
        name = num;
        break;
    default: break;
    }
    if (!name) return nullptr;
    std::snprintf(buf, sizeof buf, "%s%s%s", prefix ? prefix : "", name, suffix ? suffix : "");
    return buf;
}

void d3hud_round_start()
{
    g_h.overview = true;
    g_h.cur = 0;
    // keep = 1, so orders and targets that were already set are carried into the new round.
    d3hud_order_close(1);
    free_overview();
    if (!g_h.blink) {
        // Steps between 0 and 1 without blending, each value lasting half of the repeated cycle.
        const AniKey keys[3] = {{0, 0, ANI_STEP, {}}, {1.0f, 0.5f, ANI_STEP, {}}, {0, 1.0f, ANI_STEP, {}}};
        g_h.blink = CreateAnimation(get_main_device(), keys, 3, ANI_REPEAT, ANI_REPEAT);
        if (g_h.blink) {
            g_h.blink->SetStartTime(0);
            g_h.blink->SetTimeScale(0.5f);
        }
    }
    d3rep_forget();
}

void d3hud_order_open()
{
    // Does nothing if the window is open or the 3D sides are not ready, since the rows depend on
    // their groups.
    if (g_h.order || !d3side_ready()) return;
    const int kd = kind();
    const bool air = unit_of(1) == BU_FORM;
    g_h.order = new panel(100, 150, 184, 300, 400);
    g_h.order->set_bg(kd == BTL_MM || air ? "gra/btl/battlebg012.bmp" : "gra/btl/battlebg01.bmp", KEY, 255, order_bg_cb,
                      nullptr, nullptr);
    // The window is hit at its full size before its picture is first drawn.
    if (g_h.order->bg) g_h.order->bg->set_rect(150, 184, 300, 400);
    ensure_arrays();
    // The group commanded last may be gone by now, so fall back on the first filled slot, or on 0
    // if there is none.
    if (g_h.cur < 0 || !exists(0, g_h.cur)) {
        g_h.cur = 0;
        for (int i = 0; i < d3side_slots(0); ++i)
            if (exists(0, i)) {
                g_h.cur = i;
                break;
            }
    }
    auto& t = g_h.order_rows;
    t.clear();
    t.push_back(row(2, IMG, 6, 9, 16, 12, "gra/main/Flag.bmp", 0, HUD_FLAG0, 0));
    t.push_back(row(2, STR, 22, 6, 230, 18, "", 3, HUD_NAME0, 0, 0x24));
    t.push_back(row(2, IMG, 6, 27, 16, 12, "gra/main/Flag.bmp", 0, HUD_FLAG1, 0));
    t.push_back(row(2, STR, 22, 24, 230, 18, "", 3, HUD_NAME1, 0, 0x24));
    t.push_back(row(2, IMG, 262, 6, 32, 32, BTN_BMP, 0, HUD_REPORT));
    t.push_back(row(2, IMG, 55, 48, 190, 32, BTN_BMP, 0, HUD_SEL_FRAME));
    t.push_back(row(3, STR, 55, 49, 190, 32, "", 5, HUD_SEL_SHADOW, 0));
    t.push_back(row(4, STR, 55, 48, 190, 32, "", 5, HUD_SELECTOR, 0));
    t.push_back(row(2, IMG, 10, 47, 32, 32, "gra/btl/order_sel.bmp", 0, HUD_PREV));
    t.push_back(row(2, IMG, 258, 47, 32, 32, "gra/btl/order_sel.bmp", 0, HUD_NEXT));
    // Commands are 32 pixels apart, so command 2 sits at y = 168. The label lies one layer above
    // its button.
    for (int k = 0; k < CMN_CMD_MAX; ++k) {
        t.push_back(row(2, IMG, 7, float(104 + 32 * k), 190, 32, "gra/btl/order_bot00.bmp", 0, HUD_CMD0 + k));
        t.push_back(row(3, STR, 7, float(104 + 32 * k), 190, 32, "", 4, HUD_CMD_TEXT0 + k, 0));
    }
    t.push_back(row(2, STR, 204, 104, 90, 224, "", 3, HUD_STATUS, 0, 0));
    t.back().r = t.back().g = t.back().b = 0;
    for (int v = -1; v <= 4; ++v)
        t.push_back(row(2, IMG, 204, float(104 + 32 * (v + 1)), 90, 32, "gra/btl/target_bot.bmp", 0, HUD_TARGET0 + v + 1));
    t.push_back(row(2, IMG, 5, 336, 290, 32, BTN_BMP, 0, HUD_START));
    t.push_back(ctrl_rec{});
    // Called once all rows are in: a later push_back could move the records away from the pointer
    // given here.
    g_h.order->create_ctrls(t.data(), nullptr, nullptr);
    preview();
}

// keep decides whether the orders and targets outlive the window. The list goes first, because its
// owner is a control of this window.
void d3hud_order_close(int keep)
{
    close_list();
    if (g_h.order) panel_delete(&g_h.order);
    g_h.order_rows.clear();
    if (!keep) free_arrays();
}

bool d3hud_order_shown() { return g_h.order != nullptr; }

// Walks in the direction of step, wrapping at both ends and passing over empty slots: from slot 3
// of 4, a step of 1 goes to 0. After n steps it is back at the start, so a lone group stays
// selected.
int d3hud_next_group(int step)
{
    const int kd = kind();
    if (one_order(kd)) return g_h.cur;
    const int n = d3side_slots(0);
    if (n <= 0) return g_h.cur;
    int s = g_h.cur;
    for (int i = 0; i < n; ++i) {
        s += step < 0 ? -1 : 1;
        if (s < 0) s = n - 1;
        if (s >= n) s = 0;
        if (exists(0, s)) break;
    }
    if (exists(0, s)) g_h.cur = s;
    refresh_order();
    preview();
    return g_h.cur;
}

void d3hud_set_group(int slot)
{
    // Empty and out-of-range slots are ignored, which keeps cur on a real group.
    if (!exists(0, slot)) return;
    g_h.cur = slot;
    refresh_order();
    d3btl_redraw();
}
int d3hud_group() { return g_h.cur; }
int d3hud_order(int slot) { return g_h.orders && slot >= 0 && slot < SLOTS ? g_h.orders[slot] : -1; }
void d3hud_set_order(int slot, int command)
{
    ensure_arrays();
    if (slot >= 0 && slot < SLOTS) g_h.orders[slot] = command;
    refresh_order();
}
// -2 means that nothing is stored, as -1 is a real target.
int d3hud_target(int slot) { return g_h.targets && slot >= 0 && slot < SLOTS ? g_h.targets[slot] : -2; }
void d3hud_set_target(int slot, int value)
{
    ensure_targets();
    if (slot >= 0 && slot < SLOTS) g_h.targets[slot] = value;
    refresh_order();
}
void d3hud_fill_targets(int value)
{
    ensure_targets();
    std::fill(g_h.targets, g_h.targets + SLOTS, value);
    refresh_order();
}

void d3hud_start_round()
{
    const int kd = kind();
    if (kd == BTL_AB) {
        const int t = g_h.targets ? g_h.targets[0] : -1;
        // The table starts at target -1, hence the + 1: target -1 plays narration 56 and target 3
        // plays 58.
        if (t >= -1 && t <= 3) na_msg(NA_BOMB[t + 1], nullptr);
    } else if (kd == BTL_SB) {
        na_msg(NA_SHELL, nullptr);
    }
    d3rep_close();
    // The window may not have been opened; the round then runs with command 0 for each slot.
    ensure_arrays();
    // Read before the round runs, so that the player's choice can be set again below. Kinds
    // without a choice take the round's answer instead, and mode 3 leaves the base target alone.
    const int chosen = d3btl_base_target();
    const int answer = d3btl_round(g_h.orders, d3hud_target_mode(kd) ? g_h.targets : nullptr);
    if (d3hud_target_mode(kd) != 3) d3btl_set_base_target(d3hud_target_mode(kd) ? chosen : answer);
    btl_cam_set_mode(1);
    free_arrays();
    d3hud_order_close(0);
    hide_overview();
}

bool d3hud_overview() { return g_h.overview; }
void d3hud_toggle_view()
{
    // The refresh lets the view button pick up its new look.
    g_h.overview = !g_h.overview;
    if (g_h.top) g_h.top->broadcast(SPR_REFRESH);
}

void d3hud_skip()
{
    const int st = d3cam_step();
    // Skipping is limited to camera steps 0 to 2; in other steps the request is dropped.
    if (st >= 0 && st <= 2) d3cam_skip();
}

void d3hud_draw()
{
    if (!d3side_ready()) return;
    open_bars();
    const int ph = btl_w.cam_mode, kd = kind();
    if (ph == 0) d3cam_fade(1);
    if (ph >= 2) {
        d3cam_fade(2);
        hide_overview();
        return;
    }
    // While cam_flag is set, the overview stays out of sight in both remaining phases.
    if (btl_w.cam_flag) {
        hide_overview();
        return;
    }
    const bool base = kd == BTL_BA || kd == BTL_AB || kd == BTL_BS || kd == BTL_SB;
    // Base battles have no group markers; they get the rendered view from above, in the same two
    // rectangles that draw_overview uses.
    if (!base && (ph == 0 || g_h.overview)) {
        draw_overview();
    } else {
        hide_overview();
        if (base && (ph == 0 || g_h.overview))
            ph == 0 ? draw_base_overview(500, 184, 400) : draw_base_overview(20, 148, 250);
    }
    if (ph == 1) d3cam_fade(0);
}

void d3hud_close()
{
    d3rep_close();
    d3hud_order_close(0);
    free_overview();
    panel_delete(&g_h.top);
    panel_delete(&g_h.bottom);
    g_h.top_rows.clear();
    SafeRelease(g_h.blink);
    free_base_view();
}

spr* d3hud_control(int user)
{
    for (const ctrl_rec& r : g_h.order_rows)
        if (r.order && r.user == user) return r.sprite;
    return nullptr;
}
int d3hud_base_view_draws() { return g_h.target_draws; }
// Tests the alpha because the background carries SPR_F_NOHIT even while visible, so shown() would
// report it hidden.
bool d3hud_overview_shown() { return g_h.bg[0] && g_h.bg[0]->colors[0].a > 0; }
spr* d3hud_marker(int side, int slot)
{
    return side >= 0 && side < 2 && slot >= 0 && slot < MARKERS ? g_h.marker[side][slot] : nullptr;
}
// Makes the next refresh of the target buttons choose the default targets afresh.
void d3hud_mark_targets_unset() { g_h.targets_unset = true; }
// The index follows the row order in open_bars; the size test covers the time before the bars
// exist.
spr* d3hud_view_button() { return g_h.top_rows.size() > 1 ? g_h.top_rows[1].sprite : nullptr; }
spr* d3hud_skip_button() { return g_h.top_rows.size() > 2 ? g_h.top_rows[2].sprite : nullptr; }
