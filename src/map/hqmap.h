// The headquarters map panel: the overview map at 1/80 scale with the view's outline, the
// coordinate line, the display-mode buttons and the layer and label buttons.
#pragma once

struct panel;

extern panel* hqmap_panel;

// 1 shows, 0 hides, negative re-applies the stored mode; returns the previous mode.
int hqmap_disp(int mode);
void hqmap_create();
void hqmap_delete();
// Renews the coordinate line (the mouse entered or left the map).
void hqmap_coord_refresh();
// The layers button and the map menu's layers entry: weather shown when the weather option is on,
// search sectors when the search option is on, each flipped; off when its option is off.
void hqmap_toggle_layers();
// The labels button and the map menu's labels entry: the next base-label mode (0 none, 1, 2).
void hqmap_cycle_labels();
// The mode a view button gives from the current mode (button 0 2D, 1 3D, 2 near, 3 far); -1 none.
int hqmap_next_mode(int mode, int button);
// Whether a view button is lit in a mode.
bool hqmap_button_lit(int mode, int button);
