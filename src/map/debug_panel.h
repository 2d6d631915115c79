// The developer panel: switches of developer mode, the battle and planning skips, the weather
// editor, the land overlay and the centre cross; echoes of keys, mouse and coordinates; dumps of
// the computer's fleet orders and of problem points of its offshore table. Opened and closed
// with the key M when the developer switch allows it.
#pragma once

#include <string>

struct panel;

// Closes the panel when open, else opens it; the game record keeps the state. Always 0.
int debug_panel_toggle();
void debug_panel_open();
void debug_panel_close();
panel* debug_panel();

// Saved offset of the panel from the view's right and bottom edges.
extern int debug_panel_x, debug_panel_y;
// Skip mode 0-3: bit 0 skips battles, bit 1 the computer's planning (think_skip).
extern int debug_skip_mode;
extern int think_skip;
void debug_set_skip_mode(int mode);
// The construction step of new-turn processing runs this many times.
extern int debug_ship_factor;
extern float debug_scale_x, debug_scale_y;
// Set by the program: resets the 3D device after the view margin changes (null: nothing).
extern void (*debug_device_reset)(int force);

// The fleet order dump and the offshore route check: the text, also logged as one "!" line.
std::string think_flag_dump();
std::string offshore_check();

// Controls by name, for the places of their rows.
enum debug_ctrl : int {
    DP_RECT, DP_GUIDE, DP_CHECK, DP_MODE, DP_SKIP, DP_WEATHER, DP_PULL, DP_LAND, DP_LIST0, DP_LIST1, DP_LIST2,
    DP_LIST3, DP_SLIDER, DP_SOUND, DP_SCALE_X, DP_SCALE_Y, DP_SCALE, DP_KEY, DP_TEXT, DP_SEED, DP_MOUSE, DP_COORD,
    DP_DIALOG, DP_CLOSE, DP_N
};
struct dp_place {
    int x, y, w, h;
};
dp_place debug_ctrl_place(int ctrl);
// The text of a control while the panel is open ("" otherwise).
std::string debug_ctrl_text(int ctrl);
constexpr int DEBUG_PANEL_W = 256, DEBUG_PANEL_H = 256, DEBUG_PANEL_PRIORITY = 300;
