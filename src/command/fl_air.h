// A fleet's air operations: launching aircraft from its ships on a move, bombing or
// reconnaissance mission, and giving search formations to the twelve search sectors of a base or
// task force.
#pragma once

struct actype;

// kind 1 task force, 2 submarine fleet.
void fl_launch(int kind, int side, int no);
// kind 0 base, 1 task force; modal until the window is cancelled or a click falls outside it.
void scout_sector_open(int kind, int side, int no);
// The formation window for a search formation of the sector of the open search-sector panel.
int scout_form_open(int priority, int sector);

// Whether aircraft of the type count for a mission (af_mission).
bool ac_counts_for(const actype* t, int mission);
// Aircraft of the fleet that count for the mission.
int fl_ac_for(int kind, int side, int no, int mission);

// The open search-sector panel, for its cell and for tests.
struct scout_sel;
struct panel;
struct scout_panel_state {
    int kind = -1, side = 0, no = -1;
    int sector = -1;
    scout_sel* win = nullptr;
    panel* pnl = nullptr;
    int done = 0;
};
const scout_panel_state& scout_panel();
