// The ship list: every ship of a side with its rank, type, class and name coloured by its state;
// a click shows where the ship is, a second click opens its class data. Developer controls:
// an army filter, an "ALL" switch, and "強制配備" into the base last shown in detail.
#pragma once

#include <vector>

struct listwin;

int shlist_open(int priority, int side);
void shlist_build();
// Which army holds a ship, from where it is; -1 none.
int ship_army(int ship, int side);
// The row callback and the forced-deployment control.
int shlist_input(struct spr* s, int event);
int shlist_bsins(struct spr* s, int event);

listwin* shlist_win();
const std::vector<int>& shlist_entries();
extern int shlist_side, shlist_army, shlist_all;

constexpr int SHLIST_W = 600, SHLIST_H = 312, SHLIST_ROWS = 11;
struct sl_place {
    int x, y, w, h;
};
sl_place shlist_row(int row);
sl_place shlist_bsins_place();
// The cell colour of a ship's state (8 a free slot).
struct sl_rgba {
    int r, g, b, a;
};
sl_rgba shlist_state_colour(int state);
