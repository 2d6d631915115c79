// The keypad window every quantity is typed on: a value display, digits, steps of ±1 to
// ±100000, Min and Max, a drag gauge, OK and Cancel, and keyboard input. `inpnum` runs it
// modally; a control may run it modelessly as its owner.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/panel.h"

struct numpad {
    int32_t min = 0;
    int32_t max = 0;
    int32_t initial = 0;
    panel* pnl = nullptr;  // owned
    int32_t priority = 0;
    float x = 0, y = 0;    // top-left corner
    spr* owner = nullptr;  // refreshed when the result is set
    int32_t result = 0;    // 0 open, 1 OK, 2 Cancel
    int32_t current = 0;   // within min..max once changed by the keypad
    std::vector<ctrl_rec> rows;

    // x < 0 centres horizontally, y < 0 vertically; otherwise the bottom edge lies at y.
    numpad(int priority, float x, float y, spr* owner, int min, int max, int value);
    ~numpad();
    numpad(const numpad&) = delete;
    numpad& operator=(const numpad&) = delete;

    void close();
    // Character codes: digits, Backspace, Enter, Escape, '~' (max) and 127 (min).
    void key(int code);

    // Sets current when v lies within min..max; refreshes the keypad either way.
    void try_set(int64_t v);
    void set_result(int r);
    void refresh();
};

// Runs a centred keypad: current when OK is chosen, else −1. Arguments out of order are
// corrected with a log line each.
int inpnum(int priority, int min, int max, int current);

constexpr int NUMPAD_W = 204, NUMPAD_H = 194;
