// The war-situation report (three report texts, the turns, the bases each side holds) and the
// end-of-war dialog (bases held and the victory ratio; agreeing ends the scenario).
#pragma once

struct panel;
struct spr;
struct dlg_frame;

// The five 60-byte lines of a report text, each cut at 60 bytes (or at a NUL) without its
// trailing spaces, empty lines dropped, joined with line feeds; a heap string (delete[]).
char* report_text_join(const char* text);
// Report text 1-3 of the game record (five lines of 60 bytes), null without a game.
const char* report_text(int n);
constexpr int REPORT_LINE = 60, REPORT_LINES = 5;

// The player's bases of kind 2 over the scenario's divisor.
double victory_ratio();
// truncate(ratio × 100).
int victory_percent();

void gaijyou_open(int priority);
void gaijyou_close();
// Opens the report at priority 200 and returns when it is closed or the application quits.
void gaijyou_modal();
panel* gaijyou_panel();
// Test seam: while set, gaijyou_modal calls the hook instead of opening the report.
using gaijyou_modal_fn = void (*)();
gaijyou_modal_fn set_gaijyou_modal_hook(gaijyou_modal_fn fn);

// Command-menu row entries: the report as a sub-window, the end-of-war dialog.
int situation_entry(spr* s, int event);
int warend_entry(spr* s, int event);
// The end-of-war dialog's value cells.
int endwar_parm(spr* s, int event);
dlg_frame* warend_dialog();

constexpr int GAIJYOU_W = 560, GAIJYOU_H = 419;
constexpr int WAREND_W = 360, WAREND_H = 190;
// Places within the report: the first line of text n (0-2), the turn cells (0 current, 1 last),
// the close button.
struct gj_place {
    int x, y, w, h;
};
gj_place gaijyou_line(int text, int row);
gj_place gaijyou_close_place();
gj_place warend_button(int n);  // 1 yes, 2 no
