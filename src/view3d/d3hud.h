// The battle screen over the 3D band: the bars with the view toggle and "OMIT", the overview of
// both sides' groups, and the order window where the player gives each group its command and
// target for the round.
#pragma once

struct spr;

// Per-frame drawing after the 3D layers.
void d3hud_draw();
// Closes the bars, the order window and its arrays, the reports and the overview sprites.
void d3hud_close();
// A new round: overview on, first group, the order-phase windows forgotten.
void d3hud_round_start();
// Opens the order window once.
void d3hud_order_open();
// Closes the order window; with keep 0 the orders and targets are freed too.
void d3hud_order_close(int keep);
bool d3hud_order_shown();
// The next existing group of side 0 (step +1 or -1), wrapping; the current group.
int d3hud_next_group(int step);
void d3hud_set_group(int slot);
int d3hud_group();
// The order of a slot (-1 none yet), its target (-2 none yet).
int d3hud_order(int slot);
void d3hud_set_order(int slot, int command);
int d3hud_target(int slot);
void d3hud_set_target(int slot, int value);
void d3hud_fill_targets(int value);
// 1 fleet or submarine targets, 2 formation targets, 3 base categories, 0 no target buttons.
int d3hud_target_mode(int kind);
// Clicks the start button's action: narration, the round, the battle phase.
void d3hud_start_round();
// The overview toggle of the top bar.
bool d3hud_overview();
void d3hud_toggle_view();
// The skip button's action ("OMIT").
void d3hud_skip();
// "%s%s%s" of prefix, the group's name and suffix in a shared buffer; null when the group has no
// name (a base, a missing formation entry).
const char* d3btl_group_name(int side, int slot, const char* prefix, const char* suffix);
// The sprite of an order-window control by its user value (tests and the keys), null when absent.
spr* d3hud_control(int user);
// The next shown target buttons set the default targets again.
void d3hud_mark_targets_unset();

// Order-window control user values.
enum d3hud_ctrl {
    HUD_REPORT = 1, HUD_SELECTOR = 2, HUD_SEL_FRAME = 3, HUD_PREV = 4, HUD_NEXT = 5, HUD_STATUS = 6, HUD_START = 7,
    HUD_CMD0 = 10,      // + k, 0..6
    HUD_CMD_TEXT0 = 20,  // + k
    HUD_TARGET0 = 30,    // + value + 1, value -1..4
    HUD_NAME0 = 40, HUD_NAME1 = 41, HUD_FLAG0 = 42, HUD_FLAG1 = 43, HUD_SEL_SHADOW = 44,
};
// Whether the overview shows (its backgrounds), and a group's marker (null when absent).
bool d3hud_overview_shown();
// How many frames drew a base battle's view from above.
int d3hud_base_view_draws();
spr* d3hud_marker(int side, int slot);
// Top-bar controls.
spr* d3hud_view_button();
spr* d3hud_skip_button();
