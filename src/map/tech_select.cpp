/*
 * Runs a modal window in which the player gives up levels of one offered technology, working
 * directly on the levels in the game record. tech_select_create copies the mission and the whole
 * technology record, choose_points deducts the points at once so that the rows show the new level,
 * and Cancel puts the copy back. OK calls tech_apply, which rolls the gains but does not deduct
 * the given levels again. The dialog's state is in the single g_t, so only one exchange can run at
 * a time.
 */
#include "map/tech_select.h"

#include <cstdio>
#include <cstring>

#include "data/rnd.h"
#include "data/run_state.h"
#include "data/scn_event.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "gmdata.h"
#include "ui/numpad.h"
#include "ui/panel.h"
#include "ui/popup.h"

namespace {

constexpr uint32_t kKey = 0xFFFF00FFu;
constexpr int kRight = 0x26, kCentre = 5;

// offered is -1 without a mission. result is 0 while the window waits, 1 after OK and 2 after
// Cancel.
struct tech_st {
    event_rec ev{};
    int offered = -1;
    int points = 0;
    tec_data saved{};
    int result = 0;
    int priority = 0;
    panel* pnl = nullptr;
};
tech_st g_t;
tech_select_fn g_hook = nullptr;

int side() { return gm ? gm->h.side : 0; }
int other() { return side() == 0 ? 1 : 0; }

int clamp999(int v) { return v < 0 ? 0 : v > 999 ? 999 : v; }

// The row of the offered technology, unless the player's side may not give it.
bool choosable(int t)
{
    if (t != g_t.offered || t < 0 || t >= TEC_N) return false;
    if (side() == 0 && t == 6) return false;
    if (side() == 1 && t == 3) return false;
    return true;
}

void refresh()
{
    if (g_t.pnl) g_t.pnl->broadcast(SPR_REFRESH);
}

void choose_points(spr* s, int t)
{
    // Points given before are added back first, so the limit counts from the full level. With
    // level 6 and 4 points given, lv is 10 and up to 10 may be chosen; choosing 7 leaves 3. A full
    // level of 4 limits the choice to 4, so the level cannot fall below 0 here.
    const int lv = gm->tec.level[side()][t] + g_t.points;
    gm->tec.level[side()][t] = int16_t(lv);
    const int max = lv < 10 ? lv : 10;
    const int v = inpnum(s->priority + 10, 0, max, g_t.points);
    if (!gm) return;
    // A negative answer from the pad counts as 0 points, which leaves the full level restored
    // above.
    g_t.points = v < 0 ? 0 : v;
    gm->tec.level[side()][t] = int16_t(gm->tec.level[side()][t] - g_t.points);
    refresh();
}

// User values: t | column << 8 (0 box, 1 flag, 2 player's level, 3 other's level, 4 difference, 5 bar).
int row_proc(spr* s, int event)
{
    // For example 0x203 is technology 3 in column 2, the player's level.
    const int u = get_ctrl_rec(s)->user, t = u & 0xFF, col = u >> 8;
    if (!gm) return 0;
    if (col == 5) {
        const int chosen = list_row_proc(s, event, nullptr, 0, TEC_N, TEC_N, -1, 0, nullptr);
        if (chosen >= 0 && choosable(chosen)) choose_points(s, chosen);
        return 0;
    }
    if (event == SPR_LUP && s->is_mouse_over() && g_developer_mode && (col == 2 || col == 3)) {
        const int sd = col == 2 ? side() : other();
        const int v = inpnum(s->priority + 10, 0, 999, gm->tec.level[sd][t]);
        // Written straight to the record. Cancel undoes this too, since it restores the whole
        // saved copy.
        if (v >= 0 && gm) gm->tec.level[sd][t] = int16_t(v);
        refresh();
        return 0;
    }
    if (event != SPR_CREATE && event != SPR_REFRESH) return 0;
    switch (col) {
    case 0: s->set_color(255, 0, 0, t == g_t.offered ? 127 : 0); break;
    case 1: s->set_text_d(int(gm->tec.flag[side()][t])); break;
    case 2: s->set_text_d(gm->tec.level[side()][t]); break;
    case 3: s->set_text_d(gm->tec.level[other()][t]); break;
    default: s->set_text_d(gm->tec.level[side()][t] - gm->tec.level[other()][t]); break;
    }
    return 0;
}

int head_proc(spr* s, int event)
{
    if (event != SPR_CREATE && event != SPR_REFRESH) return 0;
    const int u = get_ctrl_rec(s)->user;
    if (u == 0) s->set_text_d(g_t.points);
    else s->set_text((u == 1 ? side() : other()) == 0 ? "日本" : "アメリカ");
    return 0;
}

int button_proc(spr* s, int event)
{
    const int v = get_ctrl_rec(s)->user;
    const btn_faces f = btn_face_cells(96, 24, v);
    if (btn_push(s, event, f.cell) != 1 || !gm) return 0;
    if (v == 0) {
        // OK without points is ignored and the window stays open, so a return value of 0 from
        // tech_select_run cannot mean an accepted exchange.
        if (g_t.points == 0) return 0;
        tech_apply();
        g_t.result = 1;
    } else {
        // Returns the deducted points and developer edits in one step.
        gm->tec = g_t.saved;
        g_t.result = 2;
    }
    return 0;
}

std::vector<ctrl_rec> g_rows;

void build_rows()
{
    g_rows.clear();
    auto str = [](float x, float y, float w, float h, int format, spr_cb cb, int user, const char* text = "") {
        g_rows.push_back(ctrl_rec{2, STR, 0, x, y, w, h, 255, 255, 255, 255, 0, text, 3, format, nullptr, cb, user});
    };
    str(0, 7, 64, 20, kRight, nullptr, 0, "交換:");
    str(64, 7, 37, 20, kRight, head_proc, 0);
    str(136, 7, 64, 20, kCentre, head_proc, 1);
    str(200, 7, 64, 20, kCentre, head_proc, 2);
    for (int t = 0; t < TEC_N; ++t) {
        const float y = float(28 + 24 * t);
        g_rows.push_back(ctrl_rec{1, BOX, 1, 8, y, 96, 24, 255, 0, 0, 0, 0, nullptr, 0, 0, nullptr, row_proc, t});
        str(104, y, 32, 24, kRight, row_proc, t | 1 << 8);
        str(136, y, 64, 24, kRight, row_proc, t | 2 << 8);
        str(200, y, 64, 24, kRight, row_proc, t | 3 << 8);
        str(264, y, 48, 24, kRight, row_proc, t | 4 << 8);
        g_rows.push_back(ctrl_rec{3, BOX, 1, 8, y, 96, 24, 64, 96, 200, 0, 0, nullptr, 0, 0, nullptr, row_proc, t | 5 << 8});
    }
    for (int b = 0; b < 2; ++b) {
        const tech_place p = tech_button_place(b);
        g_rows.push_back(ctrl_rec{4, IMG, 0, float(p.x), float(p.y), 96, 24, 255, 255, 255, 255, kKey,
                                  "gra/main/tech/Kai02_bot.bmp", 0, 0, nullptr, button_proc, b});
    }
    g_rows.push_back(ctrl_rec{});
}

}  // namespace

void tech_set(const event_rec* ev, int points)
{
    if (ev) g_t.ev = *ev;
    else g_t.ev = event_rec{};
    // The low byte of val is the offered technology: 0x0103 offers 3. Without a mission, -1 makes
    // choosable refuse every row.
    g_t.offered = ev ? int(ev->val & 0xFF) : -1;
    g_t.points = points;
}

int tech_roll(int t)
{
    // 7 points give 3 for certain and 4 draws, so 3 to 7 levels before the mission's own gain.
    // Each call takes new draws, so calling it twice for one technology gives different results.
    const int p = g_t.points;
    int even = 0;
    for (int k = 0; k < (p + 1) / 2; ++k) even += rnd_raw() % 2 == 0;
    const int gain = t >= 0 && t < TEC_N ? g_t.ev.tec[t] : 0;
    return p / 2 + even + gain;
}

void tech_apply()
{
    if (!gm) return;
    const int sd = side();
    const bool oil = gm->h.scn_mode != 2;
    base& b38 = gm->bs[38];
    for (int t = 0; t < TEC_N; ++t) {
        // Technologies the mission does not favour are skipped before the roll and use up no
        // random draws.
        if (g_t.ev.tec[t] <= 0) continue;
        const int gain = tech_roll(t);
        const int before = gm->tec.level[sd][t];
        gm->tec.level[sd][t] = int16_t(clamp999(before + gain));
        if (t == 3 && oil) {
            // The plant grows by the rolled gain, even where the level was cut at 999, and its
            // maximum is raised only when the capacity passes it.
            const int cap = b38.plant_cap + gain;
            b38.plant_cap = int16_t(cap > 999 ? 999 : cap);
            if (b38.plant_max < b38.plant_cap) b38.plant_max = b38.plant_cap;
        }
        gDiploEvent.set_tech(t);
        // Stores the change that took effect, not the roll: from 995 a gain of 8 ends at 999 and
        // stores 4.
        gDiploEvent.store_int_member(gm->tec.level[sd][t] - before);
    }
    // The level itself was reduced in choose_points; here the plant follows. This comes after the
    // loop, so if 3 is also favoured, its gain is added before the points are taken off.
    if (g_t.offered == 3 && oil) {
        const int cap = b38.plant_cap - g_t.points, max = b38.plant_max - g_t.points;
        b38.plant_cap = int16_t(cap < 0 ? 0 : cap);
        b38.plant_max = int16_t(max < 0 ? 0 : max);
    }
}

int tech_select_open(int priority, int event_no)
{
    const event_rec* ev = event_rec_at(2, event_no);
    if (!ev) {
        LogPrintf("!tech_select_open: event %d\n", event_no);
        return -1;
    }
    return tech_select_run(priority, ev);
}

int tech_select_run(int priority, const event_rec* ev)
{
    if (!gm || !ev) return -1;
    // Asked before the window test, so a hook also answers when there is no main window.
    if (g_hook) return g_hook(priority, ev);
    // Without the game's window nothing can be chosen: as if the application quit.
    if (!GetMainWindow()) return 0;
    tech_select_create(priority, ev);
    const int quit = panel_run_modal(&g_t.pnl, &g_t.result);
    // The answer is tested before quit, so an exchange already applied is reported even if the
    // application is closing.
    if (g_t.result == 1) return g_t.points;
    if (g_t.result == 2) return -1;
    return quit ? 0 : -1;
}

void tech_select_destroy() { panel_delete(&g_t.pnl); }

void tech_select_create(int priority, const event_rec* ev)
{
    if (!gm || !ev) return;
    tech_set(ev, 0);
    // Copied before the window exists, while no points have been deducted, so Cancel returns to
    // the levels at opening.
    g_t.saved = gm->tec;
    g_t.priority = priority;
    build_rows();
    const ScreenLayout& l = screen_layout();
    panel_delete(&g_t.pnl);
    g_t.pnl = new panel(priority, (l.width - TECH_W) / 2, (l.height - TECH_H) / 2, TECH_W, TECH_H);
    g_t.pnl->set_bg("gra/main/tech/Kai02.bmp", kKey, 255, cb_panel_drag, g_t.pnl, nullptr);
    g_t.pnl->set_border(nullptr, nullptr, nullptr);
    g_t.pnl->create_ctrls(g_rows.data(), nullptr, g_t.pnl);
    g_t.result = 0;
}

tech_select_fn set_tech_select_hook(tech_select_fn fn)
{
    const tech_select_fn old = g_hook;
    g_hook = fn;
    return old;
}

panel* tech_panel() { return g_t.pnl; }
int tech_points() { return g_t.points; }
int tech_offered() { return g_t.offered; }

// Repeats the numbers used for the bars in build_rows; change both together. The button places
// below are read by build_rows itself.
tech_place tech_row_place(int t) { return {8, 28 + 24 * t, 96, 24}; }
tech_place tech_button_place(int which) { return which == 0 ? tech_place{56, 208, 96, 24} : tech_place{168, 208, 96, 24}; }
