// The drop-down list of the settings screens: a popup of names opened just below a choice
// control, whose result the control takes on its own refresh.
#pragma once

#include <vector>

#include "ui/popup.h"

struct config_choice {
    popup* pop = nullptr;
    std::vector<ctrl_rec> rows;  // the popup's table, ended by a zero row

    config_choice() = default;
    ~config_choice() { close(); }
    config_choice(const config_choice&) = delete;
    config_choice& operator=(const config_choice&) = delete;

    // Opens under the owner, its width wide, at its priority + 10: one row of row_h pixels per
    // name, in black on white.
    void open(spr* owner, const char* const* names, int count, int row_h, int font);
    // For the owner's refresh: the row chosen, or −1; a finished popup is closed.
    int take();
    void close();
    bool is_open() const { return pop != nullptr; }
    bool finished() const { return pop && pop->result != 0; }
    // A key for the open popup (Escape closes it).
    void key(int vk);
};
