/*
 * Draws the war-situation report and the end-of-war dialog from the game record, each as a table
 * of control rows whose callbacks fill the cells. A callback learns its cell from the row's user
 * value and renews the text on SPR_CREATE and SPR_REFRESH, so one broadcast updates the report's
 * numbers. The slider rows wrap the report texts into shared line lists, which the line cells read
 * at the slider's position. Menu rows open the windows when created and close them when destroyed;
 * gaijyou_modal instead loops until the close flag is set. Agreeing to peace picks an ending from
 * the victory percentage.
 */
#include "map/gaijyou.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/accessors.h"
#include "engine/dlog.h"
#include "data/run_state.h"
#include "engine/main_wnd.h"
#include "gmdata.h"
#include "platform/le.h"
#include "map/scnop.h"
#include "turn/turn.h"
#include "ui/msgbox.h"
#include "ui/numpad.h"
#include "ui/panel.h"
#include "ui/slider.h"
#include "ui/strlist.h"

namespace {

panel* g_gj = nullptr;
// Set by the close button and watched by gaijyou_modal. The button sets it for a report opened
// from the menu too, so it can be left at 1.
int g_gj_done = 0;
// One list per report text, made and freed by that text's slider row; the line cells only read
// them.
strlist* g_lines[3] = {};
SLIDER* g_sliders[3] = {};
dlg_frame* g_we = nullptr;
gaijyou_modal_fn g_modal_hook = nullptr;

// Top of each text block. Three lines of 21 pixels make the 63 pixels that the slider beside them
// is high.
constexpr int kTextY[3] = {33, 113, 193};
constexpr int kRight = 0x26, kCentre = 5;

// A release counts as a click only while the pointer is still over the control, so dragging off it
// cancels.
bool clicked(spr* s, int event) { return event == SPR_LUP && s->is_mouse_over(); }

// Text 1 gives way to the Soviet Union's end when no base of its country is left.
char* joined_text(int n)
{
    if (n == 0 && gm && gm->count_bs(0, -1, 5) == 0) {
        const char* t = "ソ連軍は全滅しました。";
        // A heap copy, so that the caller can free either result with delete[].
        char* r = new char[std::strlen(t) + 1];
        std::strcpy(r, t);
        return r;
    }
    // Texts count from 0 here but from 1 in report_text.
    return report_text_join(report_text(n + 1));
}

// The slider row of text n: makes the wrapped lines and the slider, passes it every event.
int text_slider_proc(spr* s, int event)
{
    const int n = get_ctrl_rec(s)->user;
    if (event == SPR_CREATE && !g_sliders[n]) {
        char* t = joined_text(n);
        strlist_delete(&g_lines[n]);
        g_lines[n] = new strlist;
        // An empty text has no line at all.
        if (t[0]) g_lines[n]->wrap(4, 510, t, false, nullptr);
        delete[] t;
        g_sliders[n] = new SLIDER(g_gj, nullptr, 0, 3, g_lines[n]->count, int(s->h), nullptr, -510, 0, 0);
    }
    // The slider gets SPR_CREATE just after it is made and SPR_DESTROY before it is deleted below,
    // so this call has to stay between the two blocks.
    if (g_sliders[n]) g_sliders[n]->ctrl_proc(s, event);
    if (event == SPR_DESTROY) {
        slider_delete(&g_sliders[n]);
        strlist_delete(&g_lines[n]);
    }
    return 0;
}

int text_line_proc(spr* s, int event)
{
    if (event != SPR_CREATE && event != SPR_REFRESH) return 0;
    const int u = get_ctrl_rec(s)->user, n = u >> 8, row = u & 0xFF;
    const strlist* l = g_lines[n];
    const int first = g_sliders[n] ? g_sliders[n]->value : 0;
    const int k = first + row;
    if (n == 2 && (!l || l->count == 0))
        s->set_text(row == 0 ? "敵陣営に動きはありません。" : "");
    else
        s->set_text(l && k >= 0 && k < l->count ? l->lines[k] : "");
    return 0;
}

// The number pad opens 10 above the cell's priority. Callers take a negative result as no entry
// and leave the value alone.
int edit_value(spr* s, int min, int max, int current)
{
    return inpnum(s->priority + 10, min, max, current);
}

// User 0 is the current turn, 1 the stored limit and 2 the computed limit from get_turn_limit,
// which is visible only in developer mode and cannot be edited.
int turn_proc(spr* s, int event)
{
    const int which = get_ctrl_rec(s)->user;
    if (!gm) return 0;
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        if (which == 2) {
            s->set_text_d(get_turn_limit());
            s->set_alpha(g_developer_mode ? 255 : 0);
        } else {
            s->set_text_d(which == 0 ? gm->h.turn : gm->h.turn_limit);
        }
    }
    if (clicked(s, event) && g_developer_mode && which < 2) {
        const int v = edit_value(s, 0, 999, which == 0 ? gm->h.turn : gm->h.turn_limit);
        // The panel is tested again after the pad returns, because the broadcast goes through it.
        if (v >= 0 && g_gj) {
            (which == 0 ? gm->h.turn : gm->h.turn_limit) = int16_t(v);
            g_gj->broadcast(SPR_REFRESH);
        }
    }
    return 0;
}

// The stored count behind a row of the base table. The pointer leads into gm, so writing through
// it changes the game record.
packed_i16* counted(int row)
{
    return row == 0 ? &gm->h.friend_bs : row == 1 ? &gm->h.enemy_k1_bs : &gm->h.friend_k2_bs;
}

// Columns 0 and 1 count the bases afresh, while column 2 shows the stored number that developer
// mode may edit. User 0x101 is row 1, column 1, and calls count_bs(2, 1, -1); row 0 passes kind -1
// instead of its own number.
int count_proc(spr* s, int event)
{
    if (!gm) return 0;
    const int u = get_ctrl_rec(s)->user, row = u & 0xFF, col = u >> 8;
    const int kind = row == 0 ? -1 : row;
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        if (col == 2) {
            s->set_text_d(*counted(row));
            s->set_alpha(g_developer_mode ? 255 : 0);
        } else {
            s->set_text_d(gm->count_bs(col == 0 ? 1 : 2, kind, -1));
        }
    }
    if (clicked(s, event) && g_developer_mode && col == 2) {
        const int v = edit_value(s, 0, gm->bd_n, *counted(row));
        if (v >= 0 && g_gj) {
            *counted(row) = int16_t(v);
            g_gj->broadcast(SPR_REFRESH);
        }
    }
    return 0;
}

// The text is set in either mode; outside developer mode alpha 0 hides it.
int dev_label_proc(spr* s, int event)
{
    if ((event != SPR_CREATE && event != SPR_REFRESH) || !gm) return 0;
    char buf[64];
    switch (get_ctrl_rec(s)->user) {
    case 0: {
        const base* b = get_bs(gm->h.key_bs);
        if (b)
            std::snprintf(buf, sizeof buf, "%.21s\n", b->get_name());
        else
            std::snprintf(buf, sizeof buf, "NULL %d\n", gm->h.key_bs);
        break;
    }
    case 1: std::snprintf(buf, sizeof buf, "vict_num %d\n", gm->h.limit_bs); break;
    case 2: std::snprintf(buf, sizeof buf, "lose_imp %d\n", gm->h.enemy_k1_lim); break;
    default: std::snprintf(buf, sizeof buf, "win_app %d\n", gm->h.ceasefire); break;
    }
    s->set_text(buf);
    s->set_alpha(g_developer_mode ? 255 : 0);
    return 0;
}

int gj_close_proc(spr* s, int event)
{
    static const btn_faces faces = btn_face_cells(168, 32, 0);
    if (btn_push(s, event, faces.cell) != 1) return 0;
    // This deletes the panel that s belongs to, so only the global flag is touched afterwards.
    gaijyou_close();
    g_gj_done = 1;
    return 0;
}

ctrl_rec row(int order, int kind, float x, float y, float w, float h, const char* text, int font, int format,
             spr_cb cb, int user)
{
    return ctrl_rec{order, kind, 0, x, y, w, h, 255, 255, 255, 255, 0, text, font, format, nullptr, cb, user};
}

std::vector<ctrl_rec> g_rows;

// User values pack two numbers, the low byte for the row and the next for the text or column; the
// callbacks unpack them the same way.
void build_rows()
{
    g_rows.clear();
    for (int n = 0; n < 3; ++n) {
        // The slider row comes first: the lines read its value.
        g_rows.push_back(row(3, STR, 527, float(kTextY[n]), 16, 63, "", 4, 0, text_slider_proc, n));
        for (int r = 0; r < 3; ++r)
            g_rows.push_back(row(2, STR, 17, float(kTextY[n] + 21 * r), 510, 21, "", 4, 0x24, text_line_proc, r | n << 8));
    }
    g_rows.push_back(row(2, STR, 320, 270, 80, 32, "", 4, kCentre, turn_proc, 0));
    g_rows.push_back(row(2, STR, 320, 320, 80, 32, "", 4, kCentre, turn_proc, 1));
    g_rows.push_back(row(2, STR, 320, 302, 80, 16, "", 3, kCentre, turn_proc, 2));
    // A grid of 56 by 16 pixels: row 2, column 1 lies at x 168, y 344.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            g_rows.push_back(row(2, STR, float(112 + 56 * c), float(312 + 16 * r), 56, 17, "", 3, kRight, count_proc,
                                 r | c << 8));
    for (int k = 0; k < 4; ++k)
        g_rows.push_back(row(2, STR, 400, float(256 + 24 * k), 150, 20, "", 3, 0x24, dev_label_proc, k));
    g_rows.push_back(row(2, IMG, 200, 376, 168, 32, "gra/main/gai/gai_jyou_bot.bmp", 0, 0, gj_close_proc, 0));
    // The zeroed record ends the table, since create_ctrls gets no count.
    g_rows.push_back(ctrl_rec{});
}

// ---- end of war

int warend_btn_proc(spr* s, int event)
{
    // The button's user value is also the dialog's result: 1 agrees, 2 declines. The refresh that
    // follows lets warend_entry act on it.
    const int user = get_ctrl_rec(s)->user;
    const btn_faces f = btn_face_cells(96, 40, user - 1);
    if (btn_push(s, event, f.cell) != 1) return 0;
    auto* d = static_cast<dlg_frame*>(s->get_user2());
    d->set_result(user);
    d->notify(SPR_REFRESH);
    return 0;
}

ctrl_rec g_we_rows[] = {
    {2, STR, 0, 224, 52, 48, 20, 255, 255, 255, 255, 0, "", 4, kRight, nullptr, endwar_parm, 0},
    {2, STR, 0, 224, 76, 48, 20, 255, 255, 255, 255, 0, "", 4, kRight, nullptr, endwar_parm, 1},
    {2, STR, 0, 224, 100, 57, 20, 255, 255, 255, 255, 0, "", 4, kRight, nullptr, endwar_parm, 2},
    {2, IMG, 0, 80, 144, 96, 40, 255, 255, 255, 255, 0, "gra/main/gai/gai_syusen_bot.bmp", 0, 0, nullptr,
     warend_btn_proc, 1},
    {2, IMG, 0, 184, 144, 96, 40, 255, 255, 255, 255, 0, "gra/main/gai/gai_syusen_bot.bmp", 0, 0, nullptr,
     warend_btn_proc, 2},
    {},
};

void warend_close()
{
    dlg_frame* d = g_we;
    // Cleared before the delete, so that a callback running during it finds no dialog.
    g_we = nullptr;
    delete d;
}

}  // namespace

// The result points into the game record: it must not be freed and lasts only as long as gm. Text
// 3 is the block of bytes starting at v2560.
const char* report_text(int n)
{
    if (!gm) return nullptr;
    switch (n) {
    case 1: return gm->diplo.news;
    case 2: return gm->diplo.news_date;
    case 3: return reinterpret_cast<const char*>(&gm->diplo.v2560);
    default: return nullptr;
    }
}

char* report_text_join(const char* text)
{
    std::string out;
    // The news texts are also written as one running text: a character that a 60-byte cut
    // would split moves whole to the next line.
    std::string carry;
    // A null text skips the loop and gives an empty heap string, so callers need no test of their
    // own.
    for (int l = 0; text && l < REPORT_LINES; ++l) {
        const char* p = text + REPORT_LINE * l;
        int n = 0;
        while (n < REPORT_LINE && p[n]) ++n;
        std::string line = carry + std::string(p, size_t(n));
        carry.clear();
        // (A byte after it, so that a lead byte at the end reads as one.)
        if (n == REPORT_LINE && !line.empty() && sjis_pos_kind(int(line.size()) - 1, (line + '@').c_str()) == 1) {
            // Only a full line can split a character. If byte 60 is a lead byte, it goes in front
            // of the next line and meets its second byte there; one carried out of the fifth line
            // is dropped.
            carry = line.back();
            line.pop_back();
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (line.empty()) continue;
        if (!out.empty()) out += '\n';
        out += line;
    }
    char* r = new char[out.size() + 1];
    std::memcpy(r, out.c_str(), out.size() + 1);
    return r;
}

// Side 1 divides by the ceasefire number whatever the scenario; the other side by 12 in scenario
// 5, 10 in scenario 4 and 5 elsewhere. Six bases in scenario 4 give 0.6. A zero divisor counts as
// fully won.
double victory_ratio()
{
    if (!gm) return 0;
    int div = 5;
    if (gm->h.side == 1)
        div = gm->h.ceasefire;
    else if (gm->h.scn_no == 5)
        div = 12;
    else if (gm->h.scn_no == 4)
        div = 10;
    return div == 0 ? 1.0 : double(gm->h.friend_k2_bs) / double(div);
}

// In whole numbers: a ratio such as 29 / 100 must not fall to 28 through rounding.
int victory_percent()
{
    if (!gm) return 0;
    // The same divisors as in victory_ratio; change both together. The result is not capped: 6
    // bases over 5 give 120.
    const int div = gm->h.side == 1 ? gm->h.ceasefire : gm->h.scn_no == 5 ? 12 : gm->h.scn_no == 4 ? 10 : 5;
    return div == 0 ? 100 : gm->h.friend_k2_bs * 100 / div;
}

panel* gaijyou_panel() { return g_gj; }

// Does nothing while a report is open, even if the priority differs.
void gaijyou_open(int priority)
{
    if (g_gj) return;
    const ScreenLayout& l = screen_layout();
    g_gj = new panel(priority, (l.width - GAIJYOU_W) / 2, (l.height - GAIJYOU_H) / 2, GAIJYOU_W, GAIJYOU_H);
    g_gj->set_border(nullptr, nullptr, nullptr);
    g_gj->set_bg("gra/main/gai/gai_jyou.bmp", 0, 255, cb_panel_drag, g_gj, nullptr);
    build_rows();
    // g_gj has to be set by now, because the slider rows hand it to their sliders while the
    // controls are being created.
    g_gj->create_ctrls(g_rows.data(), nullptr, g_gj);
}

void gaijyou_close() { panel_delete(&g_gj); }

gaijyou_modal_fn set_gaijyou_modal_hook(gaijyou_modal_fn fn)
{
    gaijyou_modal_fn old = g_modal_hook;
    g_modal_hook = fn;
    return old;
}

void gaijyou_modal()
{
    if (g_modal_hook) {
        g_modal_hook();
        return;
    }
    gaijyou_open(200);
    // Cleared before the loop starts, or a 1 left by an earlier close would end it at once.
    g_gj_done = 0;
    panel_run_modal(&g_gj, &g_gj_done);
}

int situation_entry(spr* s, int event)
{
    if (event == SPR_CREATE) gaijyou_open(s->priority + 10);
    if (event == SPR_DESTROY) gaijyou_close();
    return 0;
}

dlg_frame* warend_dialog() { return g_we; }

int warend_entry(spr* s, int event)
{
    switch (event) {
    case SPR_CREATE:
        // Drops a dialog left from before, so that g_we never loses track of one.
        warend_close();
        g_we = dlg_frame::dlg_custom(s->priority + 1, s, g_we_rows, 0, 0, WAREND_W, WAREND_H,
                                     "gra/main/gai/gai_syusen.bmp", 0, 255);
        break;
    case SPR_REFRESH: {
        if (!g_we || g_we->result == 0) break;
        // Copied out first, because closing deletes the dialog that holds it.
        const int result = g_we->result;
        warend_close();
        if (result != 1) break;
        // Below 100 percent the ending is 5; otherwise is_turn_over supplies the number.
        ending_no = victory_percent() < 100 ? 5 : is_turn_over();
        // Returns to the title, which closes the menu and this row: touch nothing after it.
        scenario_ending();
        return 0;
    }
    case SPR_DESTROY: warend_close(); break;
    default: break;
    }
    return 0;
}

int endwar_parm(spr* s, int event)
{
    if ((event != SPR_CREATE && event != SPR_REFRESH) || !gm) return 0;
    const int parm = get_ctrl_rec(s)->user;
    switch (parm) {
    case 0: s->set_text_d(gm->count_bs(1, -1, -1)); break;
    case 1: s->set_text_d(gm->count_bs(2, -1, -1)); break;
    case 2: {
        char buf[16];
        const int p = victory_percent();
        // The display stops at 100, though victory_percent can go higher: 7 bases over 5 are 140
        // and show as 100%.
        std::snprintf(buf, sizeof buf, "%d%%", p > 100 ? 100 : p);
        s->set_text(buf);
        break;
    }
    default: LogPrintf("endwar_parm: unknown parm %d!\n", parm); break;
    }
    return 0;
}

// These places repeat the numbers in build_rows and g_we_rows; move a control in both.
gj_place gaijyou_line(int text, int r) { return {17, kTextY[text] + 21 * r, 510, 21}; }
gj_place gaijyou_close_place() { return {200, 376, 168, 32}; }
gj_place warend_button(int n) { return {n == 1 ? 80 : 184, 144, 96, 40}; }
