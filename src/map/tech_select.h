// The technology exchange of a diplomatic mission: the seven technologies with both sides'
// levels; the player gives up to ten levels of the offered technology and on OK the points turn
// into random gains of every technology the mission favours.
#pragma once

struct panel;
struct event_rec;

// The mission is record event_no of the diplomatic events. Returns the points given after OK,
// -1 after Cancel, 0 when the application quit.
int tech_select_open(int priority, int event_no);
// The same for a mission record itself.
int tech_select_run(int priority, const event_rec* ev);
// The window alone, without its modal loop, and its removal (the levels stay as they are).
void tech_select_create(int priority, const event_rec* ev);
void tech_select_destroy();
// The gain of technology t for the points given: points / 2, the even values among
// (points + 1) / 2 draws, and the mission's own gain.
int tech_roll(int t);
// Applies the exchange to the player's levels.
void tech_apply();

// While the dialog runs: its window, the points given and the offered technology.
panel* tech_panel();
int tech_points();
int tech_offered();
// Test seam: while a hook is set the mission is handed to it and its answer returned, opening
// nothing. Returns the previous hook.
using tech_select_fn = int (*)(int priority, const event_rec* ev);
tech_select_fn set_tech_select_hook(tech_select_fn fn);
// Test seam: the points and mission used by tech_roll and tech_apply outside the dialog.
void tech_set(const event_rec* ev, int points);

constexpr int TECH_W = 320, TECH_H = 240;
struct tech_place {
    int x, y, w, h;
};
// Row t's bar, and the OK (0) and Cancel (1) buttons.
tech_place tech_row_place(int t);
tech_place tech_button_place(int which);
