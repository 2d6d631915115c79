// The game options screen and the officer block of the save file. During a game the screen only
// shows the options (a click anywhere closes it); before a new game's first turn the same screen
// is editable and OK stores its choices into the game record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "officer.h"

struct panel;
struct gmdata;

// Read-only, over the map: created if absent, with the click catcher.
int options_open(int priority, int x, int y);
void options_close();
// Editable and modal, centred on the screen: 1 after OK (the choices stored into gm), 2 after
// Cancel (the game keeps its options), 0 without a game or a window, or when the application quit.
int options_edit(int priority);

panel* options_panel();
int options_is_open();
// The working copy the screen shows.
const int32_t* options_work();

// The rows of buttons: option and y; the values offered for a player side (count returned).
constexpr int OPT_ROWS = 13;
int options_row_option(int row);
int options_row_y(int row);
int options_row_values(int row, int side, int* values);
// The four number fields (options 14-17): place of field k.
struct opt_place {
    int x, y, w, h;
};
opt_place options_field_place(int k);
opt_place options_button_place(int row, int k);
// The editable form's OK (0) and Cancel (1) buttons.
opt_place options_exit_place(int k);
constexpr int OPTIONS_W = 550, OPTIONS_H = 664;

// The officer block on disk: the pool, then 204 entries of 12 bytes. ReadOfficer reads from p
// (n bytes available) into *out: 1, or 0 for a short block (logged, *out unchanged). WriteOfficer
// appends the block.
int ReadOfficer(const uint8_t* p, size_t n, officer_blk* out);
void WriteOfficer(std::vector<uint8_t>& out, const officer_blk& blk);
// A new game starts without officers.
void officer_clear();
