/*
 * Runs a scenario's story pages as a loop of its own over a panel. run_pages resets the shared
 * g_pg, builds the controls and pumps messages until done is set. Clicks change g_pg.page and
 * broadcast SPR_REFRESH; page_proc then loads that page into g_pg.lines, and line_proc copies one
 * entry of the list into its text control. A page without text sets done, so the loop ends and the
 * panel and lines are freed. The opening runs with the game record in place, whereas the ending
 * calls game::end first and game::start before the title.
 */
#include "map/scnop.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/datapath.h"
#include "turn/game.h"
#include "engine/main_wnd.h"
#include "engine/dlog.h"
#include "engine/sound.h"
#include "data/sound_pool.h"
#include "data/run_state.h"
#include "engine/main_wnd.h"
#include "gmdata.h"
#include "map/map_view.h"
#include "turn/turn.h"
#include "ui/msgpump.h"
#include "ui/panel.h"
#include "ui/spr.h"
#include "ui/strlist.h"

namespace {

struct page_state {
    panel* pnl = nullptr;
    int page = 0;
    strlist* lines = nullptr;
    int done = 0;
    int ending = 0;  // 1 for the ending pages (no voices, a single page)
    int scn = 0;
};
page_state g_pg;
scenario_ending_fn g_end_hook = nullptr;
scnpage_fn g_page_hook = nullptr;
constexpr long kPageBytesMax = long(SCNPAGE_LINES) * 1441;

int read_page(const char* tag, const char* dir, int scn, int page, strlist** out, int font, int width)
{
    // The old list goes before the file is looked up, so a missing page leaves no stale text
    // behind. Scenario 3, dir "o", page 0 looks for scenario/sc_03_o_t/000.dat, then for 000.txt
    // in the same folder.
    strlist_delete(out);
    char name[64];
    std::snprintf(name, sizeof name, "scenario/sc_%02d_%s_t/%03d.dat", scn, dir, page);
    if (DataPath("%s", name).stat_mode() == 0) {
        std::snprintf(name, sizeof name, "scenario/sc_%02d_%s_t/%03d.txt", scn, dir, page);
        DataPath alt("%s", name);
        if (alt.stat_mode() == 0) return 0;
        LogPrintf("!%s::read_text alternate file [%s]\n", tag, alt.get());
    }
    long size = 0;
    char* raw = static_cast<char*>(loaddatafile(name, &size, 0, 1));
    if (!raw) {
        LogPrintf("!%s::read_text: [%s] NULL!\n", tag, name);
        return 0;
    }
    // The screen shows 18 lines; a line holds at most 1,440 bytes (720 pixels of characters at
    // least one pixel wide) and its line feed, so bytes beyond those 18 lines are never shown and
    // are not wrapped: a huge or binary file would hold the screen for a long time.
    const long keep = size < kPageBytesMax ? size : kPageBytesMax;
    char* text = static_cast<char*>(std::malloc(size_t(keep) + 1));
    std::memcpy(text, raw, size_t(keep));
    text[keep] = 0;
    std::free(raw);
    *out = new strlist;
    (*out)->wrap(font, width, text, true, nullptr);
    std::free(text);
    return (*out)->count;
}

// The number stored by run_pages stands in when there is no game record, because the ending reads
// its text after game::end.
int current_scn() { return gm ? gm->h.scn_no : g_pg.scn; }

void show_page()
{
    sound_stop(1);
    const int n = g_pg.ending ? scned::read_text(g_pg.page, &g_pg.lines, 6, 720)
                              : scnop::read_text(g_pg.page, &g_pg.lines, 6, 720);
    if (n <= 0) {
        // The panel goes once the pump has returned.
        g_pg.done = 1;
        return;
    }
    if (!g_pg.ending) {
        // Scenario 3, page 2 asks for voice/Sc032.wav: only the scenario number is padded. A page
        // without a voice file is still shown.
        char voice[48];
        std::snprintf(voice, sizeof voice, "voice/Sc%02d%d.wav", current_scn(), g_pg.page);
        if (DataPath("%s", voice).stat_mode() != 0) sound_play(1, voice, 0);
    }
}

int page_proc(spr* s, int event)
{
    switch (event) {
    case SPR_CREATE:
    case SPR_REFRESH: show_page(); break;
    case SPR_LUP:
        if (s->is_mouse_over()) scnpage_next();
        break;
    case SPR_RUP:
        if (s->is_mouse_over() && !g_pg.done) {
            // On page 0 the number stays, but the refresh is still sent, so a right click there
            // starts the page and its voice again.
            if (g_pg.page > 0) --g_pg.page;
            if (g_pg.pnl) g_pg.pnl->broadcast(SPR_REFRESH);
        }
        break;
    case SPR_DESTROY: strlist_delete(&g_pg.lines); break;
    default: break;
    }
    return 0;
}

int line_proc(spr* s, int event)
{
    if (event != SPR_CREATE && event != SPR_REFRESH) return 0;
    const int k = get_ctrl_rec(s)->user;
    // Controls past the end of the list get an empty string, which clears what a longer page left
    // there.
    s->set_text(g_pg.lines && k < g_pg.lines->count && !g_pg.done ? g_pg.lines->lines[k] : "");
    return 0;
}

ctrl_rec g_rows[2 + SCNPAGE_LINES];

ctrl_rec* page_rows()
{
    // The clear box lies above the lines, so that every click reaches it.
    g_rows[0] = ctrl_rec{3, BOX, 1, 0, 0, SCNPAGE_W, SCNPAGE_H, 0, 0, 0, 0, 0, nullptr, 0, 0, nullptr, page_proc, 0};
    // Line tops run from 114 to 114 + 30 * 17 = 624, and x 152 leaves equal margins beside the
    // text: 152 + 720 + 152 = 1024. The last field, k, tells line_proc which entry to show.
    for (int k = 0; k < SCNPAGE_LINES; ++k)
        g_rows[1 + k] = ctrl_rec{2, STR, 0, 152, float(114 + 30 * k), 720, 30, 255, 255, 255, 255, 0, "", 6, 0x24,
                                 nullptr, line_proc, k};
    g_rows[1 + SCNPAGE_LINES] = ctrl_rec{};
    return g_rows;
}

// Shows the pages from page 0 until one has no text; the picture is the caller's.
void run_pages(int ending, int scn)
{
    // The reset must come before the controls exist, since their callbacks read page, ending and
    // scn from here.
    g_pg = page_state{};
    g_pg.ending = ending;
    g_pg.scn = scn;
    const ScreenLayout& l = screen_layout();
    g_pg.pnl = new panel(SCNPAGE_PRIORITY, (l.width - SCNPAGE_W) / 2, (l.height - SCNPAGE_H) / 2, SCNPAGE_W, SCNPAGE_H);
    if (ending) g_pg.pnl->set_frame(0, 0, 0, 0, cb_panel_drag, g_pg.pnl, nullptr);
    g_pg.pnl->create_ctrls(page_rows(), nullptr, nullptr);
    while (!g_pg.done) {
        if (g_page_hook) g_page_hook();
        // done is tested again because the hook may page past the end; the pump is then skipped. A
        // non-zero pump result also leaves the loop.
        if (g_pg.done || pump_msg_once()) break;
    }
    sound_stop(1);
    panel_delete(&g_pg.pnl);
    strlist_delete(&g_pg.lines);
}

}  // namespace

int scnop::read_text(int page, strlist** out, int font, int width)
{
    return read_page("scnop", "o", current_scn(), page, out, font, width);
}

int scned::read_text(int page, strlist** out, int font, int width)
{
    // Returning 0 for page 1 is what makes the first left click close the ending.
    if (page > 0) {
        strlist_delete(out);
        return 0;
    }
    return read_page("scned", "e", current_scn(), page, out, font, width);
}

void scnop::open()
{
    char pic[48];
    std::snprintf(pic, sizeof pic, "scenario/sc_%02d_o_t/000.bmp", current_scn());
    set_fullscreen_pic(pic);
    bgm_play("bgm/qmtai.wav");
    run_pages(0, current_scn());
    set_fullscreen_pic(nullptr);
}

int scn_ending_class(int no)
{
    switch (no) {
    case -1: return -1;
    case 0: return 0;
    case 1:
    case 2: return 1;
    case 3:
    case 4:
    case 5:
    case 6: return 2;
    default: LogPrintf("!scenario_ending: gEndingNo %d!\n", no); return -1;
    }
}

void scenario_ending()
{
    if (g_end_hook) {
        g_end_hook();
        return;
    }
    const int cls = scn_ending_class(ending_no);
    const int scn = gm ? gm->h.scn_no : 0;
    game::end();
    sound_init(GetMainWindow());
    spr::debug_overlay();
    // The class only decides whether pages are shown: 0, 1 and 2 lead to the same picture and
    // text, while -1 goes straight on to the title.
    if (cls >= 0) {
        // Every ending shows number 000 of the scenario's ending folder.
        char pic[48];
        std::snprintf(pic, sizeof pic, "scenario/sc_%02d_e_t/%03d.bmp", scn, 0);
        set_fullscreen_pic(pic);
        bgm_play("bgm/qmtai.wav");
        run_pages(1, scn);
        set_fullscreen_pic(nullptr);
    }
    game::end();
    game::start();
    title_return();
}

void scnpage_next()
{
    if (g_pg.done || !g_pg.pnl) return;
    ++g_pg.page;
    g_pg.pnl->broadcast(SPR_REFRESH);
}

scnpage_fn set_scnpage_hook(scnpage_fn fn)
{
    scnpage_fn old = g_page_hook;
    g_page_hook = fn;
    return old;
}

panel* scnpage_panel() { return g_pg.pnl; }
int scnpage_page() { return g_pg.page; }
const strlist* scnpage_lines() { return g_pg.lines; }

scenario_ending_fn set_scenario_ending_hook(scenario_ending_fn fn)
{
    scenario_ending_fn old = g_end_hook;
    g_end_hook = fn;
    return old;
}
