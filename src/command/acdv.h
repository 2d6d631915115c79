// The aircraft development window: the projects of one army (a navy and an army tab per side),
// the makers' development pools, and the extra points the player requests from them.
#pragma once

struct ac_dev;
struct panel;

enum acdv_tab : int { AT_NAVY = 0, AT_ARMY = 1 };
constexpr int ACDV_REQ_MAX = 3;

// Opens the window modeless; a second call replaces it. Requests above a pool are lowered first.
void acdv_open(int priority, int side, int tab);
void acdv_close();
panel* acdv_panel();

// The tab's projects (18, 11, 15, 12 of side 0 navy, army, side 1 navy, army), its plants and
// the makers whose pools it shows.
struct acdv_tab_def {
    ac_dev* recs;
    int count;
    int plant0, plant_n;  // records of gm->ac_pnt
    const int* makers;
    int maker_n;
    const char* bmp;
    int w, h;
};
acdv_tab_def acdv_tab_of(int side, int tab);
// Pools (31) of the tab and the requests per maker.
void acdv_sums(int side, int tab, int* pools, int* requests);
