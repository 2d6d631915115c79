// The date and phase indicator: three small panels at the bottom right of the main screen with
// the game date, the phase as text and the phase as a pie picture.
#pragma once

struct panel;

// 1 opens the three panels (each only if absent), 0 closes them, negative re-applies the stored
// state; returns the previous state (0 without a game record).
int tmpie_disp(int state);
// Sends the refresh event to the three panels.
void tmpie_refresh();

// Date style 0-2 passed to the date class (starts at 1; not saved).
extern int tmpie_style;
// The font of a date style.
int tmpie_style_font(int style);
// The pie picture's cell x for a phase.
int tmpie_cell_x(int phase);

// The panels while open (null otherwise): 0 date, 1 phase text, 2 phase picture.
panel* tmpie_panel(int which);

constexpr int TMPIE_PRIORITY = 100;
constexpr unsigned TMPIE_KEY = 0xFFFF00FFu;
