// The scenario's story pages: the opening (with voices) when a new game begins, the ending
// after the game is over; full-screen pictures with up to 18 lines of text, the left button
// pages forward and the right button back.
#pragma once

struct strlist;
struct panel;

namespace scnop {
// Shows the opening of the game record's scenario; returns when it is finished.
void open();
// Opening page n wrapped into a new list (*out; null when none); the line count, 0 for no page.
int read_text(int page, strlist** out, int font, int width);
}  // namespace scnop

namespace scned {
// The ending's text: only page 0 exists.
int read_text(int page, strlist** out, int font, int width);
}  // namespace scned

// Ends the running game with its ending pages and returns to the title.
void scenario_ending();
// The ending class of an ending number: 0 -> 0, 1-2 -> 1, 3-6 -> 2, -1 none (also for any other
// value, which is logged).
int scn_ending_class(int ending_no);

// The page panel while it is shown, its page and lines (tests read them).
panel* scnpage_panel();
int scnpage_page();
const strlist* scnpage_lines();

// Test seam: while set, scenario_ending calls the hook instead of ending the game.
using scenario_ending_fn = void (*)();
scenario_ending_fn set_scenario_ending_hook(scenario_ending_fn fn);

// Pages forward as a left click does.
void scnpage_next();
// Test seam for runs without a window: called before every pump of the page screen.
using scnpage_fn = void (*)();
scnpage_fn set_scnpage_hook(scnpage_fn fn);

constexpr int SCNPAGE_W = 1024, SCNPAGE_H = 768, SCNPAGE_LINES = 18;
constexpr int SCNPAGE_PRIORITY = 100;
