// The base information window, the full-screen base detail window with the commands that start
// from a base, the anchored-fleets list and the naming of new fleet slots.
#pragma once

struct base;
struct panel;

panel* baseinfo_create(int priority, base* bs);

// A free fleet slot of the kind (0 task force, 1 submarine fleet, 2 transport fleet), cleared and
// named by the player; -1 when none is free or the name is cancelled.
int fl_new(int priority, int kind, int side);

// Where the information window opens: left from the screen's left edge, bottom from its bottom.
struct bs_win_pos {
    int x, y;
};
extern bs_win_pos baseinfo_saved;

// Figures of the windows: the cell's text into out; false when the cell is hidden from the player.
enum bs_fig : int {
    BF_READING, BF_NAME, BF_KIND, BF_OWNER, BF_POS, BF_RESOURCE, BF_PLANT, BF_FLAT, BF_AIRFIELD, BF_ANCHOR,
    BF_ANCHOR_USE, BF_FORT, BF_AA, BF_PLANT_CAP, BF_PROD_CAP, BF_RES_PROD, BF_FLEETS, BF_SHIPS, BF_AIRCRAFT,
    BF_COMBAT, BF_CONSTR, BF_MAINT, BF_FOOD, BF_N
};
bool bs_fig_text(const base* bs, int fig, char* out, int size);
// Goods 0-9 as a cell shows them.
void disp_bs_mat(const base* bs, int kind, char* out, int size);
// The food line.
void bs_food_text(const base* bs, char* out, int size);

// The detail window of a base (modeless, hides the map); its buttons by number.
enum bs_btn : int { BB_LIST, BB_AIR, BB_TYPE_TEST, BB_FLEETS, BB_LAND, BB_TRANSPORT, BB_UNITS, BB_CLOSE, BB_N };
panel* bsdetail_open(base* bs);
panel* bsdetail_panel();
// Whether a button of the detail window shows, and its click.
bool bsdetail_shows(const base* bs, int btn);
void bsdetail_button(int btn);
// The four fleet commands of the detail window's fleets button (1-4); 0 cancels.
void bs_fleet_cmd(base* bs, int choice);
void bs_sea_transport(base* bs);

// The anchored fleets list: the chosen fleet's record and kind (2 or 3) or -1.
int bs_fleet_list(base* bs, void** record);

// The base whose detail screen was last opened from its base window, -1 none.
extern int bsdetail_base;
