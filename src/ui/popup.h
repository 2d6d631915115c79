// List rows (hover bar, selected-row highlight, click to choose) and popup menus that open below
// a control and close on a choice, Enter, or a click outside.
#pragma once

#include <cstdint>

#include "ui/panel.h"

// Whether an item may be chosen: a low byte of 0 means no.
using list_filter = int (*)(int item);

// The shared part of a list row's callback; the row's item is first + the low byte of its user
// value. Returns the item clicked, or −1. The selected-row highlight lives in *highlight.
int list_row_proc(spr* s, int event, spr** highlight, int first, int count, int visible, int selected,
                  int show_selection, list_filter filter);

struct popup {
    panel* pnl = nullptr;  // owned
    spr* owner = nullptr;  // refreshed when the result changes
    int32_t cursor = -1;   // highlighted row (its user value), −1 none
    int32_t rows = 0;      // 1 + the largest user value of the table
    int32_t result = 0;    // 0 open, 1 the cursor row was chosen, 2 closed by a click outside
    int32_t armed = 0;     // set once the pointer entered a row or a button was pressed outside
    spr* highlight = nullptr;

    // The rows' user pointer 2 is user2 when given, else the popup.
    popup(int priority, int x, int y, int w, int h, ctrl_rec* table, spr* owner, int cursor, void* user2);
    ~popup();
    popup(const popup&) = delete;
    popup& operator=(const popup&) = delete;

    void set_frame(int r, int g, int b, int a);
    void set_bg(const char* path, uint32_t colour_key, int alpha);
    // Stores the result and refreshes the owner, which may delete the popup at once.
    void finish(int result);
    // The row callback of popup tables; cells (normal, hover, pressed) may be null, and then a
    // red box marks the cursor row.
    int row_proc(spr* s, int event, const spr_pos16* cells);
    // Enter, Up and Down.
    void key(int vk);
    void refresh();
    // 0 open, 1 chosen, 2 cancelled.
    int get_sel_state() const { return result; }
};
