// The popup list of bases, task forces and submarine fleets: one row of 24 pixels per unit, run
// modally by the caller or as the one modeless list that the map polls.
#pragma once

#include <vector>

#include "map/map_view.h"
#include "ui/panel.h"

struct popup;

// kind 1 base, 2 task force, 3 submarine fleet; the unit's record.
using bfsel_item = map_hit;

constexpr int BFSEL_ROW_H = 24;
constexpr int BFSEL_W = 256;

struct bfsel {
    std::vector<bfsel_item> items;
    int count = 0;
    std::vector<ctrl_rec> rows;
    popup* pop = nullptr;

    // priority 0: the parent's + 100, or 200 without one; width <= 0: 256; x < 0 centres the list
    // across the screen, y < 0 its height. An empty list logs and builds nothing.
    bfsel(spr* parent, int priority, const bfsel_item* items, int count, int format = 5, int x = -1, int y = -1,
          int width = 0);
    ~bfsel();
    bfsel(const bfsel&) = delete;
    bfsel& operator=(const bfsel&) = delete;

    static bfsel* init(spr* parent, const bfsel_item* items, int count, int format = 5, int x = -1, int y = -1,
                       int width = 0);
    // 0 open, 1 chosen, 2 cancelled; -1 without a window.
    int get_result() const;
    int get_sel() const;
    const bfsel_item* get_item(int row) const;
};

int bfsel_row_cb(spr* s, int event);

// The chosen row, or -1 when cancelled or when the application quits.
int bfsel_modal(int priority, const bfsel_item* items, int count, int format = 5, int x = -1, int y = -1,
                int width = 0);

// The one modeless list.
void bfsel_open(spr* parent, const bfsel_item* items, int count);
int bfsel_get_result();
int bfsel_get_sel();
const bfsel_item* bfsel_get_item(int row);
void bfsel_close();
void bfsel_delete(bfsel** holder);
