/*
 * Shows the save slots in a modal panel and returns the one the player picks. select_save_slot
 * resets the shared state, builds the control records, creates the panel and runs it until a
 * callback sets g_done; the choice comes back through g_result. show_page fills both the row texts
 * and g_state from slot_line, and choose judges a click by g_state, so a page has to be shown
 * before its rows are picked.
 */
#include "data/slot_dlg.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include <sys/stat.h>

#include "data/gmsave.h"
#include "engine/main_wnd.h"
#include "gmdata.h"
#include "ui/msgbox.h"
#include "ui/panel.h"

namespace {

constexpr uint32_t SLOT_KEY = 0xFFFF00FFu;
constexpr const char* SLOT_BG = "gra/start/slot_bg.bmp";
constexpr const char* SLOT_BOT = "gra/start/slot_bot.bmp";

// Indexes into g_rows: with ten slots a page the buttons are 11 to 13 and the closing record is
// 14.
enum { ROW_TITLE = 0, ROW_SLOT0 = 1, ROW_PREV = ROW_SLOT0 + SLOT_PAGE_N, ROW_NEXT, ROW_CANCEL, ROW_END };

panel* g_dlg = nullptr;
slot_dlg_hook g_hook = nullptr;
int g_done = 0;
int g_result = -1;
int g_mode = 0;
int g_first = 0;
// Not cleared between openings; show_page reads the ten states of a page again each time it is
// shown.
slot_state g_state[SAVE_SLOT_N];
ctrl_rec g_rows[ROW_END + 1];

// Button faces: hidden at rest (the background draws it), hover and pressed from the sheet.
btn_faces faces_of(int row)
{
    // Each button has its own line in the sheet: button 2 takes its faces at y 64, hover at x 0
    // and pressed at x 104.
    const int16_t y = static_cast<int16_t>(row * SLOT_BTN_H);
    return btn_faces{{{-1, -1}, {0, y}, {static_cast<int16_t>(SLOT_BTN_W), y}}};
}

void show_page()
{
    if (!g_dlg) return;
    for (int i = 0; i < SLOT_PAGE_N; ++i) {
        spr* s = g_rows[ROW_SLOT0 + i].sprite;
        if (!s) continue;
        char line[160];
        g_state[g_first + i] = slot_line(g_first + i, line, sizeof line);
        s->set_text(line);
    }
}

void choose(int slot)
{
    if (slot < 0 || slot >= SAVE_SLOT_N) return;
    const slot_state st = g_state[slot];
    if (g_mode == 0) {
        if (st != SLOT_USED) return;
    } else if (st != SLOT_EMPTY) {
        // A damaged slot asks as well, since anything but an empty one comes here. An answer other
        // than 0 leaves the dialog open with nothing chosen.
        char q[96];
        std::snprintf(q, sizeof q, "スロット%02dに上書きします\nよろしいですか？", slot);
        if (msg_yesno(nullptr, q, nullptr, 0) != 0) return;
    }
    g_result = slot;
    g_done = 1;
}

int row_cb(spr* s, int event)
{
    if (btn_push(s, event, nullptr) != 1) return 0;
    // user is the row within the page: row 3 with g_first 20 is slot 23.
    choose(g_first + get_ctrl_rec(s)->user);
    return 0;
}

int btn_cb(spr* s, int event)
{
    const ctrl_rec* r = get_ctrl_rec(s);
    const btn_faces f = faces_of(r->user);
    if (btn_push(s, event, f.cell) != 1) return 0;
    switch (r->user) {
    case 0:
        // Adding SAVE_SLOT_N first keeps the remainder from going negative: with 100 slots, going
        // back from 0 gives 90, the last page.
        g_first = (g_first + SAVE_SLOT_N - SLOT_PAGE_N) % SAVE_SLOT_N;
        show_page();
        break;
    case 1:
        g_first = (g_first + SLOT_PAGE_N) % SAVE_SLOT_N;
        show_page();
        break;
    default:
        g_result = -1;
        g_done = 1;
        break;
    }
    return 0;
}

void build_rows(int mode)
{
    const char* title = mode == 1 ? "セーブするスロットを選んでください" : "ロードするスロットを選んでください";
    g_rows[ROW_TITLE] = ctrl_rec{1, STR, 0, 16, 10, SLOT_ROW_W, 24, 255, 255, 255, 255, 0, title, 2, 0, nullptr, nullptr, 0};
    for (int i = 0; i < SLOT_PAGE_N; ++i)
        g_rows[ROW_SLOT0 + i] = ctrl_rec{1, STR, 0, float(SLOT_ROW_X), float(SLOT_ROW_Y + SLOT_ROW_H * i),
                                         float(SLOT_ROW_W), float(SLOT_ROW_H - 2), 16, 16, 32, 255, 0, "", 2, 0,
                                         nullptr, row_cb, i};
    const float xs[3] = {float(SLOT_PREV_X), float(SLOT_NEXT_X), float(SLOT_CANCEL_X)};
    for (int b = 0; b < 3; ++b)
        g_rows[ROW_PREV + b] = ctrl_rec{2, IMG, 0, xs[b], float(SLOT_BTN_Y), float(SLOT_BTN_W), float(SLOT_BTN_H), 255,
                                        255, 255, 0, SLOT_KEY, SLOT_BOT, 0, 0, nullptr, btn_cb, b};
    // The table is handed to create_ctrls without a count; this empty record closes it.
    g_rows[ROW_END] = ctrl_rec{};
}

}  // namespace

slot_state slot_line(int slot, char* out, size_t size)
{
    char path[64];
    struct stat st{};
    // A slot without a path and one without a file both count as empty.
    if (!save_slot_path(slot, path, sizeof path) || ::stat(path, &st) != 0) {
        std::snprintf(out, size, "%02d  －－－－ 空き －－－－", slot);
        return SLOT_EMPTY;
    }
    // The loaded game is owned here and freed on return. A null result although the file exists is
    // what marks the slot as damaged.
    std::unique_ptr<gmdata> g(gmdata::load(slot, 0));
    if (!g) {
        std::snprintf(out, size, "%02d  ×× 読み込めないデータ ××", slot);
        return SLOT_DAMAGED;
    }
    char name[sizeof g->h.scn_name + 1];
    // The precision keeps the read inside the field even when scn_name fills it without a closing
    // zero.
    std::snprintf(name, sizeof name, "%.*s", int(sizeof g->h.scn_name), g->h.scn_name);
    // Going through uint32_t reads the stored time as unsigned, so a value with its top bit set
    // does not become a date before 1970.
    const std::time_t t = static_cast<std::time_t>(static_cast<uint32_t>(g->h.save_time));
    std::tm tm{};
    localtime_r(&t, &tm);
    // The game year counts from 1925, so 16 prints as 1941; struct tm counts years from 1900 and
    // months from 0.
    std::snprintf(out, size, "%02d  %s  %d年%d月%d日 ターン%d  %04d/%02d/%02d %02d:%02d", slot, name,
                  1925 + g->h.year, g->h.month, g->h.day, g->h.turn, tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min);
    return SLOT_USED;
}

panel* slot_dlg_panel() { return g_dlg; }
int slot_dlg_page_first() { return g_first; }

slot_dlg_hook set_slot_dlg_hook(slot_dlg_hook hook)
{
    const slot_dlg_hook old = g_hook;
    g_hook = hook;
    return old;
}

int select_save_slot(int priority, int mode)
{
    if (g_hook) return g_hook(priority, mode);
    // A second call while the dialog is open must not touch the state the open one is using.
    if (g_dlg) return -1;
    // Any mode other than 1 is treated as loading.
    g_mode = mode == 1 ? 1 : 0;
    g_first = 0;
    g_result = -1;
    g_done = 0;
    const ScreenLayout& l = screen_layout();
    g_dlg = new panel(priority, (l.width - SLOT_DLG_W) / 2, (l.height - SLOT_DLG_H) / 2, SLOT_DLG_W, SLOT_DLG_H);
    g_dlg->set_bg(SLOT_BG, SLOT_KEY, 255, cb_panel_drag, g_dlg, nullptr);
    g_dlg->set_border(nullptr, nullptr, nullptr);
    build_rows(g_mode);
    g_dlg->create_ctrls(g_rows, nullptr, g_dlg);
    // Comes after create_ctrls because it writes into the sprites of the records and passes over a
    // record that has none.
    show_page();
    // A nonzero return from the modal loop gives -1, whatever g_result holds.
    if (panel_run_modal(&g_dlg, &g_done)) return -1;
    return g_result;
}
