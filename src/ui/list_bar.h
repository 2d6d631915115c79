// A list of fixed visible rows with its scroll bar standing just right of its cells. The list's
// first cell carries the bar; the wheel over any cell of the list scrolls it.
#pragma once

#include <cstdint>

struct SLIDER;
struct panel;
struct spr;

struct list_bar {
    int rows = 0;             // visible rows
    int row_h = 20;
    int width = 0;            // from the carrying cell's left to the bar
    int32_t* first = nullptr; // first visible row
    SLIDER* bar = nullptr;

    // The list's part of a cell's event (carrier: the first row's first cell): makes, places and
    // deletes the bar, and scrolls on the wheel. True when the event is used up.
    bool cell_event(panel* pnl, spr* cell, int event, bool carrier, int total);
    // Keeps the first row in range; a list that grew or shrank, or whose first row was set
    // elsewhere, gets a new bar.
    void sync(panel* pnl, int total);

private:
    SLIDER* make(panel* pnl, spr* owner, int total);
};
