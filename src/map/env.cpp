/*
 * Shows and edits the game options, and moves the officer record between memory and bytes. The
 * options panel works on a copy of the record's options: buttons and number fields change the
 * copy, and only OK writes it back. The same panel serves as a read-only screen that a click
 * closes, and as a modal editor that waits until a button sets its done flag. Its control table is
 * built anew for each opening, because the layout depends on the mode and the button values on the
 * side.
 */
#include "map/env.h"

#include <cstdio>
#include <cstring>

#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "gmdata.h"
#include "ui/numpad.h"
#include "ui/panel.h"

// Option defaults of a new game, option n at byte 284 + 4n.
const int32_t gm_option_default[GM_OPTION_N] = {1, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0, 2,
                                                0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Copies as many bytes as the record's option array holds, so that array and the default table
// must keep the same length. A null record is ignored.
void env_default(gmdata* g)
{
    if (g) std::memcpy(g->h.option, gm_option_default, sizeof g->h.option);
}

namespace {

constexpr uint32_t kKey = 0xFFFF00FFu;
constexpr int kBtnW = 104, kBtnH = 32;
constexpr int kFieldW = 96, kFieldH = 24;

struct opt_row {
    int option;
    int y;
    int n;
    int values[3];
};

// Values are listed in button order from left to right, not by size, and n tells how many are
// real. Option 6 has no row, and options 14 to 17 are the number fields.
const opt_row kRows[OPT_ROWS] = {
    {0, 42, 2, {1, 0}},      {1, 74, 2, {0, 1}},      {2, 106, 3, {3, 2, 1}}, {3, 138, 3, {3, 2, 1}},
    {4, 170, 3, {3, 2, 1}},  {5, 202, 2, {1, 0}},     {7, 234, 2, {1, 0}},    {8, 266, 3, {6, 5, 4}},
    {9, 298, 2, {1, 0}},     {10, 330, 2, {1, 0}},    {11, 362, 3, {2, 1, 0}}, {12, 394, 2, {0, 1}},
    {13, 490, 3, {9, 6, 3}},
};
const int kBtnX[3] = {224, 328, 432};
const opt_place kFields[4] = {{224, 554, kFieldW, kFieldH}, {328, 554, kFieldW, kFieldH},
                              {224, 618, kFieldW, kFieldH}, {328, 618, kFieldW, kFieldH}};
const char* const kFieldCaption[4] = {"陸軍", "海軍", "戦闘機", "爆撃機"};
const opt_place kExit[2] = {{432, 554, kBtnW, kBtnH}, {432, 618, kBtnW, kBtnH}};

// The control table lives here because the panel's callbacks read their records from it; it must
// not change while a panel is up.
struct env_screen {
    int32_t work[GM_OPTION_N]{};
    int open = 0;
    int side = 0;
    int editable = 0;
    int done = 0;
    int result = 0;
    panel* pnl = nullptr;
    std::vector<ctrl_rec> rows;
};
env_screen g_env;

// User values: row | k << 8 for buttons, 0x10000 | k for fields, 0x20000 | k for OK/Cancel.
constexpr int kField = 0x10000, kExitBtn = 0x20000;

int btn_value(int row, int k)
{
    // A button past the row's count gives -1 in place of an unset array element.
    int v[3];
    const int n = options_row_values(row, g_env.side, v);
    return k < n ? v[k] : -1;
}

void set_face(spr* s, int state)
{
    // The faces lie side by side in the picture, so state 2 starts at x 208. button_proc uses 0
    // for normal, 1 for hover and 2 for chosen.
    const spr_pos16 c{int16_t(kBtnW * state), 0};
    s->set_srcpos(&c);
}

int button_proc(spr* s, int event)
{
    // Unpacks the row and the button: 0x203 is row 3, button 2, which stands for option 3 with
    // value 1.
    const int u = get_ctrl_rec(s)->user, row = u & 0xFF, k = u >> 8 & 0xFF;
    const int opt = kRows[row].option, value = btn_value(row, k);
    const bool on = g_env.work[opt] == value;
    switch (event) {
    case SPR_CREATE:
    case SPR_REFRESH:
    case SPR_LEAVE: set_face(s, on ? 2 : 0); break;
    case SPR_ENTER:
        if (g_env.editable && !on) set_face(s, 1);
        break;
    case SPR_LUP:
        if (g_env.editable && s->is_mouse_over()) {
            g_env.work[opt] = value;
            // Every button redraws, so the one chosen before loses its mark. The choice is held
            // only as the option's value in the copy.
            if (g_env.pnl) g_env.pnl->broadcast(SPR_REFRESH);
        }
        break;
    default: break;
    }
    return 0;
}

int field_proc(spr* s, int event)
{
    // Fields 0 to 3 stand for options 14 to 17.
    const int k = get_ctrl_rec(s)->user & 0xFF, opt = 14 + k;
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        char t[16];
        std::snprintf(t, sizeof t, "+%d", int(g_env.work[opt]));
        s->set_text(t);
    }
    if (event == SPR_LUP && g_env.editable && s->is_mouse_over()) {
        const int v = inpnum(s->priority + 10, 0, 99, int(g_env.work[opt]));
        // A negative answer from the number pad keeps the old value; 0 is a valid entry.
        if (v >= 0) g_env.work[opt] = v;
        if (g_env.pnl) g_env.pnl->broadcast(SPR_REFRESH);
    }
    return 0;
}

int exit_proc(spr* s, int event)
{
    const int k = get_ctrl_rec(s)->user & 0xFF;
    const btn_faces f = btn_face_cells(kBtnW, kBtnH, k);
    if (btn_push(s, event, f.cell) != 1) return 0;
    // Button 0 is OK and copies the whole edited set into the game; button 1 drops the copy. The
    // result is set before the done flag that ends the modal run.
    if (k == 0 && gm) std::memcpy(gm->h.option, g_env.work, sizeof gm->h.option);
    g_env.result = k == 0 ? 1 : 2;
    g_env.done = 1;
    return 0;
}

// The read-only screen's catcher: a release anywhere on the panel closes it.
int catcher_proc(spr* s, int event)
{
    if (event == SPR_LUP && s->is_mouse_over()) options_close();
    return 0;
}

void build_rows()
{
    std::vector<ctrl_rec>& t = g_env.rows;
    t.clear();
    for (int r = 0; r < OPT_ROWS; ++r)
        for (int k = 0; k < kRows[r].n; ++k)
            t.push_back(ctrl_rec{2, IMG, 0, float(kBtnX[k]), float(kRows[r].y), kBtnW, kBtnH, 255, 255, 255, 255, kKey,
                                 "gra/start/kan_bot02.bmp", 0, 0, nullptr, button_proc, r | k << 8});
    for (int k = 0; k < 4; ++k) {
        const opt_place& f = kFields[k];
        t.push_back(ctrl_rec{1, STR, 0, float(f.x), float(f.y), float(f.w), float(f.h), 255, 255, 255, 255, 0, "", 4, 0x24,
                             nullptr, field_proc, kField | k});
        t.push_back(ctrl_rec{1, STR, 0, float(f.x), float(f.y - 32), float(f.w), float(f.h), 255, 255, 255, 255, 0,
                             kFieldCaption[k], 4, 0x24, nullptr, nullptr, 0});
    }
    if (g_env.editable) {
        for (int k = 0; k < 2; ++k)
            t.push_back(ctrl_rec{2, IMG, 0, float(kExit[k].x), float(kExit[k].y), kBtnW, kBtnH, 255, 255, 255, 255, kKey,
                                 "gra/start/kan_bot03.bmp", 0, 0, nullptr, exit_proc, kExitBtn | k});
    } else {
        t.push_back(ctrl_rec{20, IMG, 0, 0, 0, OPTIONS_W, OPTIONS_H, 255, 255, 255, 0, 0, nullptr, 0, 0, nullptr,
                             catcher_proc, 0});
    }
    t.push_back(ctrl_rec{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, nullptr, nullptr, 0});
}

void make_panel(int priority, int x, int y)
{
    // The side has to be known before the controls are created, since their first drawing asks for
    // values that depend on it.
    g_env.side = gm ? gm->h.side : 0;
    build_rows();
    g_env.pnl = new panel(priority, x, y, OPTIONS_W, OPTIONS_H);
    g_env.pnl->set_bg(g_env.side == 1 ? "gra/start/kankyo01us.bmp" : "gra/start/kankyo01.bmp", kKey, 255, nullptr,
                      nullptr, nullptr);
    g_env.pnl->bg->set_rect(float(x), float(y), OPTIONS_W, OPTIONS_H);
    // The picture is taken from 86 rows down its source, at the panel's own size.
    g_env.pnl->bg->set_srcrect(0, 86, OPTIONS_W, OPTIONS_H);
    g_env.pnl->set_border(nullptr, nullptr, nullptr);
    g_env.pnl->create_ctrls(g_env.rows.data(), nullptr, nullptr);
}

}  // namespace

int options_row_option(int row) { return row >= 0 && row < OPT_ROWS ? kRows[row].option : -1; }
int options_row_y(int row) { return row >= 0 && row < OPT_ROWS ? kRows[row].y : -1; }

int options_row_values(int row, int side, int* values)
{
    if (row < 0 || row >= OPT_ROWS) return 0;
    const opt_row& r = kRows[row];
    // For side 1, option 4 is shifted by 2, so its buttons stand for 5, 4 and 3 where the other
    // side has 3, 2 and 1. The caller's array needs room for three values.
    for (int k = 0; k < r.n; ++k) values[k] = r.option == 4 && side == 1 ? r.values[k] + 2 : r.values[k];
    return r.n;
}

opt_place options_field_place(int k) { return kFields[k & 3]; }
opt_place options_button_place(int row, int k) { return {kBtnX[k % 3], options_row_y(row), kBtnW, kBtnH}; }
opt_place options_exit_place(int k) { return kExit[k & 1]; }

int options_open(int priority, int x, int y)
{
    // Does nothing while a panel exists, so an edit in progress keeps its copy.
    if (g_env.pnl) return 0;
    if (gm) std::memcpy(g_env.work, gm->h.option, sizeof g_env.work);
    g_env.open = 1;
    g_env.editable = 0;
    make_panel(priority, x, y);
    return 0;
}

void options_close()
{
    panel_delete(&g_env.pnl);
    g_env.open = 0;
    g_env.editable = 0;
}

int options_edit(int priority)
{
    // Nothing can be chosen without a window: the game keeps its options.
    if (!gm || !GetMainWindow()) return 0;
    // An open read-only panel is removed first, because make_panel overwrites the panel pointer.
    options_close();
    std::memcpy(g_env.work, gm->h.option, sizeof g_env.work);
    g_env.open = 1;
    g_env.editable = 1;
    // Both are cleared before the modal run; a done flag left from the last edit would end it at
    // once.
    g_env.done = 0;
    g_env.result = 0;
    const ScreenLayout& l = screen_layout();
    make_panel(priority, (l.width - OPTIONS_W) / 2, (l.height - OPTIONS_H) / 2);
    const int quit = panel_run_modal(&g_env.pnl, &g_env.done);
    g_env.open = 0;
    g_env.editable = 0;
    // Gives 1 for OK and 2 for cancel. A run that ends by quitting gives 0, whatever was pressed.
    return quit ? 0 : g_env.result;
}

panel* options_panel() { return g_env.pnl; }
int options_is_open() { return g_env.open; }
const int32_t* options_work() { return g_env.work; }

int ReadOfficer(const uint8_t* p, size_t n, officer_blk* out)
{
    // Longer input is accepted and the rest ignored. On failure the caller's record is left as it
    // was.
    if (!p || n < sizeof(officer_blk)) {
        LogPrintf("!ReadOfficer: %u of %u bytes\n", unsigned(p ? n : 0), unsigned(sizeof(officer_blk)));
        return 0;
    }
    officer_blk b;
    std::memcpy(&b.pool, p, sizeof b.pool);
    std::memcpy(static_cast<void*>(b.bs), p + sizeof b.pool, sizeof b.bs);
    std::memcpy(static_cast<void*>(out), &b, sizeof b);
    return 1;
}

void WriteOfficer(std::vector<uint8_t>& out, const officer_blk& blk)
{
    // The two inserts together append the record's bytes in memory order, after whatever the
    // vector already holds. ReadOfficer expects the same layout, the pool first and the bases
    // after it.
    const auto* b = reinterpret_cast<const uint8_t*>(&blk);
    out.insert(out.end(), b, b + sizeof(int32_t));
    out.insert(out.end(), b + sizeof(int32_t), b + sizeof blk);
}

void officer_clear() { std::memset(static_cast<void*>(&officer), 0, sizeof officer); }
