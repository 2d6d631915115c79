// What the information list windows share: a modeless panel on a bitmap that drags it, pages of
// row bars bound to sliders, a selected row with its highlight box, text cells and a close button.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/panel.h"

struct SLIDER;

struct list_page {
    int32_t first = 0;  // first visible row, bound to the slider
    int count = 0;      // entries
    int rows = 0;       // visible rows
    SLIDER* slider = nullptr;
};

struct listwin {
    panel* pnl = nullptr;
    std::vector<ctrl_rec> rows;
    std::vector<size_t> cells;  // rows that only show text: clicks go through to the bar below
    list_page page[2];
    int sel_page = -1, sel = -1;  // selected entry, -1 none
    spr* hl = nullptr;            // the selection box
    uint8_t hl_colour[4] = {200, 0, 255, 127};
    // A click on a row with an entry.
    void (*on_row)(listwin* w, int page, int item) = nullptr;
    // The close button (the window is deleted after it returns).
    void (*on_close)(listwin* w) = nullptr;
};

// Row user values: low byte the row, next byte the page (bars) or the column (cells); the
// third byte is free for the caller.
constexpr int lw_user(int row, int col) { return row | col << 8; }

// Rows added in order; the table ends when the window is made.
void lw_clear(listwin* w);
void lw_cell(listwin* w, float x, float y, float cw, float ch, spr_cb cb, int user, int format = 0x24, int font = 3);
void lw_bar(listwin* w, int page, int row, float x, float y, float bw, float bh, spr_cb cb = nullptr);
// The row bars' callback: hover bar, selection box, on_row on a click on an entry.
int lw_bar_proc(spr* s, int event);
void lw_slider(listwin* w, int page, float x, float y, float h);
void lw_button(listwin* w, float x, float y, float bw, float bh, const char* bitmap, spr_cb cb, int user);
void lw_close_button(listwin* w, float x, float y);
// A label sprite of the table: a fixed text, or one the callback sets.
void lw_label(listwin* w, float x, float y, float lw, float lh, const char* text, spr_cb cb, int user);

// Makes the window centred in the screen area (alpha 211 background, border without callback).
void lw_open(listwin* w, int priority, int width, int height, const char* bitmap);
// Deletes the window; the entries stay with the caller.
void lw_close(listwin* w);
// The row's entry (first + row) and the page of a bar or cell.
int lw_item(spr* s, int page);
listwin* lw_of(spr* s);
void lw_refresh(listwin* w);
// Destroys and creates the controls again (the sliders take the new counts).
void lw_recreate(listwin* w);
// Selects an entry of a page and refreshes.
void lw_select(listwin* w, int page, int item);

// Shows at most max bytes of src (a field that may lack its terminator) on a text cell, cut
// between characters to the cell's width.
void lw_set_name(spr* s, const char* src, int max);
