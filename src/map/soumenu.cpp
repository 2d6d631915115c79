/*
 * Drives the on-map menus through row callbacks: a panel is built from a ctrl_rec table, and its
 * callback tells the rows apart by the record's user value. Menu visibility and the advance-time
 * values live in the header of the game record, so the callbacks read and write gm instead of
 * keeping copies. A press on a choice row opens a popup, later refreshes of that row collect the
 * result in pop_take, and the chosen entry is run or stays bound to the row. Phases are bracketed
 * by soumenu_suspend and soumenu_restore, which share soumenu_lock with the toolbar.
 */
#include "map/soumenu.h"

#include <cstdio>

#include "command/acdv.h"
#include "command/acplant.h"
#include "command/dock.h"
#include "data/change_hash.h"
#include "data/slot_dlg.h"
#include "platform/le.h"
#include "engine/main_wnd.h"
#include "data/run_state.h"
#include "engine/dlog.h"
#include "gmdata.h"
#include "map/gaijyou.h"
#include "map/infolist.h"
#include "map/hqmap.h"
#include "map/debug_panel.h"
#include "map/env.h"
#include "map/weapon.h"
#include "map/map_view.h"
#include "turn/game.h"
#include "map/shlist.h"
#include "map/tmpie.h"
#include "map/warstat.h"
#include "map/scnop.h"
#include "turn/turn.h"
#include "ui/msgbox.h"
#include "ui/numpad.h"
#include "ui/popup.h"

int soumenu_lock = 0;
// The case number for ending_class. env_abort puts it back to -1 for each new question, so a
// developer's pick does not carry over to the next one.
int env_abort_choice = -1;

namespace {

panel* g_toolbar = nullptr;
panel* g_menu = nullptr;
panel* g_sousin = nullptr;

// The popup open from a menu row, the row and the popup's kind.
popup* g_pop = nullptr;
// Row and kind are set with g_pop in pop_open and cleared with it in pop_close. The row pointer
// keeps another choice row from taking this popup's result.
spr* g_pop_row = nullptr;
int g_pop_kind = -1;

dlg_frame* g_quit = nullptr;

// Closes each control table; create_ctrls is handed a table without a length, so a new table needs
// this record last.
constexpr ctrl_rec kEnd{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, nullptr, nullptr, 0};

// ---- toolbar

int toolbar_btn_proc(spr* s, int event);

ctrl_rec g_toolbar_rows[] = {
    {1, IMG, 0, 7, 7, 156, 25, 255, 255, 255, 255, 0, "gra/main/hyo_bot.bmp", 0, 0, nullptr, toolbar_btn_proc, 0},
    {1, IMG, 0, 170, 7, 156, 25, 255, 255, 255, 255, 0, "gra/main/hyo_bot.bmp", 0, 0, nullptr, toolbar_btn_proc, 1},
    {1, IMG, 0, 333, 7, 156, 25, 255, 255, 255, 255, 0, "gra/main/hyo_bot.bmp", 0, 0, nullptr, toolbar_btn_proc, 2},
    kEnd,
};

// Makes the buttons read the stored flags again, so a flag must be written before this is called.
// Does nothing while the toolbar is absent.
void toolbar_refresh()
{
    if (g_toolbar) g_toolbar->broadcast(SPR_REFRESH);
}

// Button n shows cell (156, 25n) while its screen is shown (or while it is held, for the
// headquarters panel), else (0, 25n).
int toolbar_btn_proc(spr* s, int event)
{
    const int n = get_ctrl_rec(s)->user;
    if (n == 1 && soumenu_lock) {
        // Locked: the fixed face, no clicks.
        if (event == SPR_CREATE || event == SPR_REFRESH || (event >= SPR_LDOWN && event <= SPR_LEAVE)) {
            s->state = 0;
            const spr_pos16 c{0, int16_t(25 * n)};
            s->set_srcpos(&c);
        }
        return 0;
    }
    const int click = btn_push(s, event, nullptr);
    if (click) {
        if (n == 0) hqmap_disp(gm && gm->h.hq_mode ? 0 : 1);
        if (n == 1) soumenu_disp(gm && gm->h.cmd_menu ? 0 : 1);
        if (n == 2) tmpie_disp(gm && gm->h.date_ind ? 0 : 1);
    }
    // Worked out after the click was handled, so the face follows the flag just changed: when
    // button 1 has shown the menu, cmd_menu is 1 and the cell is (156, 25).
    bool on = s->state == 2;
    if (n == 1) on = gm && gm->h.cmd_menu;
    if (n == 2) on = gm && gm->h.date_ind;
    const spr_pos16 c{int16_t(on ? 156 : 0), int16_t(25 * n)};
    s->set_srcpos(&c);
    return 0;
}

// ---- popups of the menu rows

// Popup kinds: overview, information, map, command.
enum { POP_OVERVIEW, POP_INFO, POP_MAP, POP_COMMAND, POP_KINDS };

int config_entry(spr*, int event)
{
    // Posted, not sent, so the command is handled by the message loop after this callback and
    // pop_take have returned.
    if (event == SPR_CREATE)
        if (HWND w = GetMainWindow()) PostMessageA(w, WM_COMMAND, CMD_CONFIG, 0);
    return 0;
}

// The player's aircraft plants, aircraft development and docks.
int plant_entry(spr*, int event)
{
    // Acts on SPR_CREATE alone, which pop_take sends once per choice. The entry stays bound and
    // goes on receiving the row's refreshes, and these must not open another window.
    if (event == SPR_CREATE && gm) acplant_open(200, gm->h.side == 1 ? 1 : 0);
    return 0;
}

int development_entry(spr*, int event)
{
    if (event == SPR_CREATE && gm) acdv_open(200, gm->h.side == 1 ? 1 : 0, AT_NAVY);
    return 0;
}

int dock_entry(spr*, int event)
{
    // The side-dependent number comes first here and the 200 second, the reverse of the two calls
    // above.
    if (event == SPR_CREATE && gm) dock_open(gm->h.side == 1 ? 8 : 0, 200);
    return 0;
}

int options_entry(spr* s, int event)
{
    if (event == SPR_CREATE) {
        const map_rect v = map_view_rect();
        options_open(s->priority + 10, int(v.l + (v.w - OPTIONS_W) / 2), int(v.t + (v.h - OPTIONS_H) / 2));
    }
    return 0;
}

// rows may be at most 7: entry has seven places, and a table in g_pop_rows has eight including the
// end record. A popup with remember set also needs its menu row in bound_of, because pop_take
// writes through that pointer untested.
struct pop_def {
    const char* bg;
    const char* faces;
    int h;
    int rows;
    bool right;     // right-aligned to the row
    bool remember;  // the chosen entry stays bound to the row
    spr_cb entry[7];
};

// Indexed by the POP_ values, so the order must match the enum. A height is 17 + 30 × rows: 2 rows
// give 77, 7 rows give 227. The popups with no entries pass the chosen row number to info_choice
// or map_choice.
const pop_def kPops[POP_KINDS] = {
    {"gra/main/sou_gai.bmp", "gra/main/sou_gai_bot.bmp", 77, 2, false, true, {situation_entry, warend_entry}},
    {"gra/main/sou_jyo.bmp", "gra/main/sou_jyo_bot.bmp", 227, 7, true, false, {}},
    {"gra/main/sou_map.bmp", "gra/main/sou_map_bot.bmp", 107, 3, false, false, {}},
    {"gra/main/sou_kan.bmp", "gra/main/sou_kan_bot.bmp", 197, 6, true, true,
     {env_abort, plant_entry, development_entry, dock_entry, config_entry, options_entry}},
};

int pop_row_proc(spr* s, int event)
{
    // The popup comes from the row itself, since g_pop is not yet assigned while the popup's
    // constructor runs.
    auto* p = static_cast<popup*>(s->get_user2());
    const int k = get_ctrl_rec(s)->user;
    const spr_pos16 cells[3] = {{0, int16_t(24 * k)}, {136, int16_t(24 * k)}, {272, int16_t(24 * k)}};
    return p->row_proc(s, event, cells);
}

// Rows 136 x 24 at (11, 11 + 30k); one table per popup kind, as only one popup is open at once.
ctrl_rec g_pop_rows[POP_KINDS][8];

ctrl_rec* pop_table(int kind)
{
    // The table has static storage and is refilled at each opening, so it stays in place after
    // this function returns.
    ctrl_rec* t = g_pop_rows[kind];
    for (int k = 0; k < kPops[kind].rows; ++k)
        t[k] = ctrl_rec{1, IMG, 0, 11, float(11 + 30 * k), 136, 24, 255, 255, 255, 255, 0, kPops[kind].faces, 0, 0,
                        nullptr, pop_row_proc, k};
    t[kPops[kind].rows] = kEnd;
    return t;
}

void pop_close()
{
    // The globals are cleared before the delete, so a callback that runs during destruction finds
    // no open popup and cannot delete it twice.
    popup* p = g_pop;
    g_pop = nullptr;
    g_pop_row = nullptr;
    g_pop_kind = -1;
    delete p;
}

// ---- command menu

int menu_row_proc(spr* s, int event);

ctrl_rec g_menu_rows[] = {
    {1, IMG, 0, 7, 7, 155, 26, 255, 255, 255, 255, 0, "gra/main/sou_bot.bmp", 0, 0, nullptr, menu_row_proc, SM_CLOSE},
    {1, IMG, 0, 7, 37, 75, 26, 255, 255, 255, 255, 0, "gra/main/sou_bot.bmp", 0, 0, nullptr, menu_row_proc, SM_OVERVIEW},
    {1, IMG, 0, 87, 37, 75, 26, 255, 255, 255, 255, 0, "gra/main/sou_bot.bmp", 0, 0, nullptr, menu_row_proc, SM_INFO},
    {1, IMG, 0, 7, 67, 75, 26, 255, 255, 255, 255, 0, "gra/main/sou_bot.bmp", 0, 0, nullptr, menu_row_proc, SM_MAP},
    {1, IMG, 0, 87, 67, 75, 26, 255, 255, 255, 255, 0, "gra/main/sou_bot.bmp", 0, 0, nullptr, menu_row_proc, SM_COMMAND},
    {1, IMG, 0, 7, 97, 155, 26, 255, 255, 255, 255, 0, "gra/main/sou_bot.bmp", 0, 0, nullptr, menu_row_proc, SM_NONE},
    {1, IMG, 0, 7, 127, 155, 26, 255, 255, 255, 255, 0, "gra/main/sou_bot.bmp", 0, 0, nullptr, menu_row_proc, SM_ADVANCE},
    kEnd,
};

// The entries bound to the overview and command rows (the overview row starts with entry 0).
spr_cb g_bound[2] = {situation_entry, nullptr};

// Returns the address of the binding so that callers can replace or clear it; null for a row that
// remembers nothing. The bindings outlive the menu panel: a row of a reopened menu passes its
// refreshes to the entry bound earlier.
spr_cb* bound_of(int row)
{
    if (row == SM_OVERVIEW) return &g_bound[0];
    if (row == SM_COMMAND) return &g_bound[1];
    return nullptr;
}

// -1 sends the row to the plain button handling in menu_row_proc.
int pop_kind_of(int row)
{
    switch (row) {
    case SM_OVERVIEW: return POP_OVERVIEW;
    case SM_INFO: return POP_INFO;
    case SM_MAP: return POP_MAP;
    case SM_COMMAND: return POP_COMMAND;
    default: return -1;
    }
}

// The row's face: state 0 normal, 1 hover, 2 pressed, at (169 × state + x, y) of the bitmap.
void menu_face(spr* s, int state)
{
    // The cell is derived from the row's own place in the panel, so moving a row in g_menu_rows
    // also moves where its face is read. The information row at (87, 37) under the mouse reads
    // (169 + 87, 37) = (256, 37).
    const ctrl_rec* r = get_ctrl_rec(s);
    const spr_pos16 c{int16_t(169 * state + int(r->x)), int16_t(r->y)};
    s->set_srcpos(&c);
}

// k is the popup row, which also selects the face at 24k in the bitmap, so the cases must keep the
// order of the pictures.
void info_choice(spr* s, int k)
{
    const int pr = s->priority + 10;
    switch (k) {
    case 0: warstat_open(pr); break;
    case 1: objlist_open(pr); break;
    case 2: bslist_open(pr); break;
    case 3: fleetpos_open(pr, gm ? gm->h.side : 0); break;
    case 4: shlist_open(pr, gm ? gm->h.side : 0); break;
    case 5: translist_open(pr); break;
    case 6: weapon_list_open(pr); break;
    default: break;
    }
}

void map_choice(int k)
{
    if (k == 0 && gm) map_set_disp_mode(next_disp_mode(gm->h.map_disp_mode, g_developer_mode));
    if (k == 1) hqmap_toggle_layers();
    if (k == 2) hqmap_cycle_labels();
    map_redraw();
}

// Takes the open popup's result for row s; true when the popup was this row's and has ended.
bool pop_take(spr* s)
{
    // Result 0 means that the popup is still waiting. 1 is a choice, and another value ends it
    // without one.
    if (!g_pop || g_pop_row != s || g_pop->result == 0) return false;
    // Kind and cursor are copied first because pop_close resets the one and deletes the owner of
    // the other.
    const int kind = g_pop_kind;
    const int chosen = g_pop->result == 1 ? g_pop->cursor : -1;
    pop_close();
    // Undoes the pressed state set when the popup opened, also after a cancel; while it is 2 the
    // row ignores the mouse entering and leaving.
    s->state = 0;
    menu_face(s, 0);
    if (chosen < 0 || chosen >= kPops[kind].rows) return true;
    const int row = get_ctrl_rec(s)->user;
    if (kPops[kind].remember) {
        // Bound before it is called, so SPR_CREATE is the entry's first event and the row's next
        // refresh reaches the same entry.
        spr_cb* b = bound_of(row);
        *b = kPops[kind].entry[chosen];
        if (*b) (*b)(s, SPR_CREATE);
    } else if (kind == POP_INFO) {
        info_choice(s, chosen);
    } else if (kind == POP_MAP) {
        map_choice(chosen);
    }
    // True makes menu_row_proc stop here, so the entry just created does not also get the refresh
    // that delivered the choice.
    return true;
}

void pop_open(spr* s, int kind)
{
    const pop_def& d = kPops[kind];
    // Right alignment puts both right edges on one line: a row at x 87 with width 75 gives 87 + 75
    // - 159 = 3.
    const int x = int(d.right ? s->x + s->w - SOUMENU_POP_W : s->x);
    const int y = int(s->y + s->h);
    g_pop_row = s;
    g_pop_kind = kind;
    g_pop = new popup(s->priority + 10, x, y, SOUMENU_POP_W, d.h, pop_table(kind), s, -1, nullptr);
    g_pop->set_bg(d.bg, 0, 255);
}

int menu_row_proc(spr* s, int event)
{
    const int row = get_ctrl_rec(s)->user;
    const int kind = pop_kind_of(row);
    spr_cb* bound = bound_of(row);

    if (kind >= 0) {
        switch (event) {
        case SPR_CREATE: menu_face(s, 0); return 0;
        case SPR_LDOWN:
            // One popup at a time: a press on a choice row is ignored until the open popup has
            // been taken or closed.
            if (g_pop) return 0;
            // A press forgets the remembered entry.
            if (bound && *bound) {
                // The binding is emptied before SPR_DESTROY goes out, so the entry can close its
                // window (env_abort its question) and gets no further events from this row.
                spr_cb b = *bound;
                *bound = nullptr;
                b(s, SPR_DESTROY);
            }
            s->state = 2;
            menu_face(s, 2);
            pop_open(s, kind);
            return 0;
        case SPR_ENTER:
        case SPR_LEAVE:
            if (s->state != 2) menu_face(s, event == SPR_ENTER ? 1 : 0);
            return 0;
        case SPR_REFRESH:
            // A finished popup is dealt with first; otherwise the refresh goes on to the bound
            // entry, which is how env_abort notices the answer to its question.
            if (pop_take(s)) return 0;
            if (bound && *bound) (*bound)(s, SPR_REFRESH);
            return 0;
        case SPR_DESTROY:
            // The popup holds this row, so it must not outlive it. The binding is told to close
            // its window but is kept for the next menu.
            if (g_pop_row == s) pop_close();
            if (bound && *bound) (*bound)(s, SPR_DESTROY);
            return 0;
        default: return 0;
        }
    }

    if (row == SM_NONE) {
        // A toggle face only.
        if (event == SPR_CREATE) s->state = 0;
        // Bit 4 holds the toggle: a release over the row switches state between 0 and 4, and 4
        // shows the pressed face.
        if (event == SPR_LUP && s->is_mouse_over()) s->state ^= 4;
        if (event == SPR_CREATE || event == SPR_LUP || event == SPR_REFRESH) menu_face(s, s->state & 4 ? 2 : 0);
        return 0;
    }

    const int click = btn_push(s, event, nullptr);
    if (event == SPR_CREATE || (event >= SPR_LDOWN && event <= SPR_LEAVE) || event == SPR_REFRESH)
        menu_face(s, s->state);
    if (!click) return 0;
    if (row == SM_CLOSE) {
        soumenu_disp(0);  // deletes this row
        return 0;
    }
    // The same row opens and closes the panel, whose top-right corner is put at the row's
    // bottom-right corner.
    if (row == SM_ADVANCE) {
        if (g_sousin)
            sousin_close();
        else
            sousin_open(s->x + s->w, s->y + s->h);
    }
    return 0;
}

void menu_create()
{
    if (g_menu) return;
    const map_rect v = map_view_rect();
    // 173 is the width 169 plus a margin of 4 to the view's right edge.
    g_menu = new panel(SOUMENU_PRIORITY, int(v.r - 173), int(v.t + 64), SOUMENU_W, SOUMENU_H);
    g_menu->set_bg("gra/main/sou.bmp", 0, 255, cb_panel_drag, g_menu, nullptr);
    g_menu->create_ctrls(g_menu_rows, nullptr, g_menu);
}

void menu_delete()
{
    // Closed before the panel because the popup refers to one of the panel's rows.
    if (g_pop) pop_close();
    panel_delete(&g_menu);
}

// ---- advance-time panel

int sousin_proc(spr* s, int event);

ctrl_rec g_sousin_rows[] = {
    {1, IMG, 0, 11, 11, 24, 30, 255, 255, 255, 255, 0, "gra/main/sou_sin_bot.bmp", 0, 0, nullptr, sousin_proc, SS_T_DEC},
    {1, STR, 0, 42, 11, 34, 30, 0, 0, 0, 255, 0, "0", 4, -1, nullptr, sousin_proc, SS_T},
    {1, IMG, 0, 79, 11, 24, 30, 255, 255, 255, 255, 0, "gra/main/sou_sin_bot.bmp", 0, 0, nullptr, sousin_proc, SS_T_INC},
    {1, IMG, 0, 127, 11, 24, 30, 255, 255, 255, 255, 0, "gra/main/sou_sin_bot.bmp", 0, 0, nullptr, sousin_proc, SS_P_DEC},
    {1, STR, 0, 159, 11, 18, 30, 0, 0, 0, 255, 0, "0", 4, -1, nullptr, sousin_proc, SS_P},
    {1, IMG, 0, 181, 11, 24, 30, 255, 255, 255, 255, 0, "gra/main/sou_sin_bot.bmp", 0, 0, nullptr, sousin_proc, SS_P_INC},
    {1, IMG, 0, 11, 49, 110, 30, 255, 255, 255, 255, 0, "gra/main/sou_sin_bot.bmp", 0, 0, nullptr, sousin_proc, SS_T_10},
    {1, IMG, 0, 133, 49, 110, 30, 255, 255, 255, 255, 0, "gra/main/sou_sin_bot.bmp", 0, 0, nullptr, sousin_proc, SS_T_5},
    {1, IMG, 0, 11, 87, 232, 42, 255, 255, 255, 255, 0, "gra/main/sou_sin_bot.bmp", 0, 0, nullptr, sousin_proc, SS_EXEC},
    {1, IMG, 0, 11, 137, 232, 26, 255, 255, 255, 255, 0, "gra/main/sou_sin_bot.bmp", 0, 0, nullptr, sousin_proc, SS_CANCEL},
    kEnd,
};

// Faces at (255 × state + x, y) of the bitmap.
void sousin_face(spr* s, int state)
{
    // As in menu_face, the cell follows the row's place, here in steps of the panel width 255: the
    // pressed execute button reads (510 + 11, 87) = (521, 87).
    const ctrl_rec* r = get_ctrl_rec(s);
    const spr_pos16 c{int16_t(255 * state + int(r->x)), int16_t(r->y)};
    s->set_srcpos(&c);
}

int sousin_proc(spr* s, int event)
{
    const int row = get_ctrl_rec(s)->user;
    if (row == SS_T || row == SS_P) {
        if ((event == SPR_CREATE || event == SPR_REFRESH) && gm) s->set_text_d(row == SS_T ? gm->h.adv_turn : gm->h.adv_phase);
        if (event == SPR_LUP && s->is_mouse_over() && gm) {
            const int max = row == SS_T ? 999 : 5;
            packed_i32* v = row == SS_T ? &gm->h.adv_turn : &gm->h.adv_phase;
            // Step 0 only brings the stored value into range before it is offered. A negative
            // answer, or a panel gone by the time the pad returns, leaves the value unchanged.
            const int r = inpnum(s->priority + 10, 0, max, adv_step(*v, 0, max));
            if (r >= 0 && g_sousin) {
                *v = r;
                g_sousin->broadcast(SPR_REFRESH);
            }
        }
        return 0;
    }
    const int click = btn_push(s, event, nullptr);
    if (event == SPR_CREATE || (event >= SPR_LDOWN && event <= SPR_LEAVE) || event == SPR_REFRESH)
        sousin_face(s, s->state);
    if (!click || !gm) return 0;
    int32_t t = gm->h.adv_turn;  // copies: the header is packed
    int32_t p = gm->h.adv_phase;
    switch (row) {
    case SS_T_DEC: t = adv_step(t, -1, 999); break;
    case SS_T_INC: t = adv_step(t, 1, 999); break;
    case SS_P_DEC: p = adv_step(p, -1, 5); break;
    case SS_P_INC: p = adv_step(p, 1, 5); break;
    case SS_T_10: t = adv_step(t, 10, 999); break;
    case SS_T_5: t = adv_step(t, 5, 999); break;
    case SS_EXEC:
        // t and p were copied above, so closing the panel does not affect them. The return
        // matters: g_sousin is null now and the broadcast below would go through it.
        sousin_close();
        prog_inc(t, p);
        return 0;
    case SS_CANCEL: sousin_close(); return 0;
    default: return 0;
    }
    // Both values are written back although a button changes one, then the number fields are
    // refreshed to show them.
    gm->h.adv_turn = t;
    gm->h.adv_phase = p;
    g_sousin->broadcast(SPR_REFRESH);
    return 0;
}

// ---- quit question

int quit_text_proc(spr* s, int event)
{
    const int r = msg_content_default(s, event);
    if (event == SPR_LUP && g_developer_mode && s->is_mouse_over()) {
        // A choice not yet made (-1) is offered as 0; a negative answer from the pad keeps the
        // former choice.
        const int n = inpnum(s->priority + 10, 0, 2, env_abort_choice < 0 ? 0 : env_abort_choice);
        if (n >= 0) env_abort_choice = n;
    }
    return r;
}

void quit_close()
{
    dlg_frame* d = g_quit;
    g_quit = nullptr;
    delete d;
}

}  // namespace

// ---- public

int next_disp_mode(int mode, int developer)
{
    // The cycle is 0, 1, 2, 3 and back to 0, with 4 after 3 for developers. An unknown mode also
    // goes back to 0.
    switch (mode) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case 3: return developer ? 4 : 0;
    default: return 0;
    }
}

int adv_step(int value, int step, int max)
{
    // 995 with step 10 gives 1005 and is cut to 999; 0 with step -1 stays 0.
    const int v = value + step;
    return v < 0 ? 0 : v > max ? max : v;
}

int ending_class(int choice)
{
    switch (choice) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 5;
    default: return -1;
    }
}

int env_abort(spr* s, int event)
{
    switch (event) {
    case SPR_CREATE:
        // A question still open from an earlier call is replaced, and its developer choice is
        // dropped with it.
        quit_close();
        env_abort_choice = -1;
        g_quit = dlg_frame::dlg_style(s->priority + 20, s, 2, quit_text_proc, 0, 0, "中断しますか？");
        break;
    case SPR_REFRESH: {
        if (!g_quit || g_quit->result == 0) break;
        // Read before quit_close deletes the dialog. A result other than 1 ends the question and
        // the game goes on.
        const int result = g_quit->result;
        quit_close();
        if (result != 1) break;
        ending_no = ending_class(env_abort_choice);
        // A save is offered only for a plain quit of a game whose hash differs from gm_start_hash.
        // Declining the slot does not stop the quit.
        if (env_abort_choice < 0 && gm && gm_change_hash(gm) != gm_start_hash) {
            const int slot = select_save_slot(200, 1);
            if (slot >= 0) {
                if (gm->save(slot) != 0) {
                    LogPrintf("!env_abort: slot %d data save error!\n", slot);
                    msg_ok("セーブに失敗しました。");
                } else {
                    // The saved state becomes the new reference, so the same game no longer counts
                    // as changed.
                    gm_start_hash = gm_change_hash(gm);
                }
            }
        }
        // Returns to the title, which closes the menu and this row: touch nothing after it.
        scenario_ending();
        return 0;
    }
    case SPR_DESTROY: quit_close(); break;
    default: break;
    }
    return 0;
}

dlg_frame* env_abort_dialog() { return g_quit; }

void sousin_open(float right, float top)
{
    if (g_sousin) return;
    g_sousin = new panel(SOUSIN_PRIORITY, int(right) - SOUSIN_W, int(top), SOUSIN_W, SOUSIN_H);
    g_sousin->set_bg("gra/main/sou_sin.bmp", 0, 255, nullptr, nullptr, nullptr);
    g_sousin->create_ctrls(g_sousin_rows, nullptr, g_sousin);
}

void sousin_close() { panel_delete(&g_sousin); }

void toolbar_create()
{
    if (g_toolbar) return;
    const map_rect v = map_view_rect();
    g_toolbar = new panel(TOOLBAR_PRIORITY, int(v.r - 499), int(v.t + 4), TOOLBAR_W, TOOLBAR_H);
    g_toolbar->set_bg("gra/main/hyou.bmp", 0, 255, nullptr, nullptr, nullptr);
    g_toolbar->create_ctrls(g_toolbar_rows, nullptr, g_toolbar);
}

void toolbar_close() { panel_delete(&g_toolbar); }

int soumenu_disp(int state)
{
    const int prev = gm ? gm->h.cmd_menu : 0;
    // A negative state takes the stored flag; without a game record that is 0, so the menu is
    // hidden.
    if (state < 0) state = prev;
    if (state) {
        menu_create();
    } else {
        sousin_close();
        menu_delete();
    }
    // The flag is written before the toolbar refresh, because button 1 draws its face from it.
    if (gm) gm->h.cmd_menu = state ? 1 : 0;
    toolbar_refresh();
    return prev;
}

int soumenu_suspend()
{
    // Locked first, so the refresh inside soumenu_disp already draws the fixed face. The caller
    // must keep the returned state: hiding the menu sets the stored flag to 0.
    soumenu_lock = 1;
    return soumenu_disp(0);
}

void soumenu_restore(int state)
{
    soumenu_lock = 0;
    // Unlike in soumenu_disp, a negative state does not apply the stored flag; it only gives the
    // toolbar button its normal face back.
    if (state >= 0)
        soumenu_disp(state);
    else
        toolbar_refresh();
}

void mainscr_open()
{
    toolbar_create();
    if (gm && gm->h.dev_panel) {
        // A stored place is used only with x in -1024..-1 and y in -768..-1; otherwise, as with 0,
        // the panel keeps its present coordinates.
        if (gm->h.dev_x >= -1024 && gm->h.dev_x < 0 && gm->h.dev_y >= -768 && gm->h.dev_y < 0) {
            debug_panel_x = gm->h.dev_x;
            debug_panel_y = gm->h.dev_y;
        }
        debug_panel_open();
    }
    soumenu_disp(-1);
    tmpie_disp(-1);
}

void mainscr_close()
{
    tmpie_disp(0);
    // This also writes 0 to the stored menu flag while a game record exists, so a state still
    // needed must be read or saved before.
    soumenu_disp(0);
    toolbar_close();
    debug_panel_close();
}

panel* toolbar_panel() { return g_toolbar; }
panel* soumenu_panel() { return g_menu; }
panel* sousin_panel() { return g_sousin; }
popup* soumenu_popup() { return g_pop; }

soumenu_place soumenu_row_place(int row)
{
    // The row number is used as the table index, so the enum and the order of g_menu_rows must
    // agree. The same holds for the two functions below.
    const ctrl_rec& r = g_menu_rows[row];
    return {int(r.x), int(r.y), int(r.w), int(r.h)};
}

soumenu_place sousin_row_place(int row)
{
    const ctrl_rec& r = g_sousin_rows[row];
    return {int(r.x), int(r.y), int(r.w), int(r.h)};
}

soumenu_place toolbar_btn_place(int n)
{
    const ctrl_rec& r = g_toolbar_rows[n];
    return {int(r.x), int(r.y), int(r.w), int(r.h)};
}
