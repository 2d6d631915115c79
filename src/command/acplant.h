// The aircraft plant window: the production lines of one plant, their capacity, orders and the
// type each builds, and the production-type selection window.
#pragma once

struct acplant;

constexpr int ACPLANT_ROWS = 16;      // lines the window shows and a plant may run
constexpr int ACPLANT_ORDER_MAX = 4000;
constexpr int MAKER_N = 31;

// The window: 1 when closed, -1 when the side has no plant at a friendly base.
int acplant_open(int priority, int side);
// The production-type selection of a line of the plant shown: 2 after a choice, 1 after stopping,
// 0 closed, -1 when nothing can be chosen.
int proacsel_open(int priority, int line);

// Plants of a side (2 for side 0, 4 for side 1) and their records (side 1's plants 0-3 are 2-5).
int acplant_count(int side);
acplant* acplant_rec(int side, int plant);
// Maker name 0-30 of a side, null outside.
const char* acplant_maker_name(int side, int maker);
// Turns a line needs to take up a type: 5 within the current type's group, 10 for a type of the
// line's own maker, else 15.
int acplant_change_turns(int side, int line_maker, int cur_type, int new_type);

// The plant shown and its side while the window is open (-1 when closed).
struct acplant_view {
    int side = -1;
    int plant = -1;
    int result = 0;
    int priority = 0;
};
acplant_view& acplant_state();
// The open windows (null when closed).
struct panel;
panel* acplant_panel();
panel* proacsel_panel();
