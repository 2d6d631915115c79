// Fleet functions shared by the fleet screens and the turn engine: ship-name formatters, the
// flagship, record-pointer conversions, division counts, the join list and the merge of two task
// forces; and the fleet command menu.
#pragma once

#include "map/map_view.h"

struct panel;

#include "command/sh_names.h"
// Null when the ship number is out of range.
const char* sh_state_name_of(int side, int ship);
// Null when the cargo kind is negative or 13 and above.
const char* sh_cargo_name(int side, int ship);
int sh_ac_count(int side, int ship);

// The stored flagship, else the strongest ship (merchants count 1/256); -1 none.
int get_tf_flagship(int side, int tf);
int get_sf_flagship(int side, int sf);

// Side 0/1 or index of a task-force or submarine-fleet record; -1 when the pointer is none.
int tf_ptr_side(const void* p);
int tf_ptr_index(const void* p);
int sf_ptr_side(const void* p);
int sf_ptr_index(const void* p);

int get_tfdv_num(int side, int tf, int div);
int get_sfdv_num(int side, int sf, int div);
int get_tf_warship_num(int side, int tf);

// Other combat task forces of the side at sea on exactly the fleet's point (new[]), null when none.
map_hit* tf_join_list(int side, int tf, int* count);
// Merges task force src into dst.
void Confluence(int side, int src, int dst);
// The base standing exactly on the fleet's point (the last valid one), -1 none.
int get_tf_port_base(int side, int tf);

// The fleet command menu of a task force (mode 2) or submarine fleet (3).
panel* fl_open(int priority, void* record, int mode);
void flcmd_join();

// Where the next menu opens: left from the layout's left edge, bottom from its top edge.
struct fl_menu_pos {
    int x, y;
};
extern fl_menu_pos fl_menu_saved;

// The open menu's commands, in table order; the transport menu has its own four.
enum fl_cmd : int {
    FLC_MOVE, FLC_SHIPS, FLC_LANDING, FLC_BOMBARD, FLC_LAUNCH, FLC_SCOUT, FLC_ORG, FLC_JOIN, FLC_SPLIT, FLC_CLOSE,
    FLC_N
};
enum fl_tcmd : int { FLT_SHIPS, FLT_SCOUT, FLT_TRANSPORT, FLT_CLOSE, FLT_N };
// The open menu's state, for the map and for tests.
struct fl_menu_state {
    int kind = -1;  // 1 task force, 2 submarine fleet
    int side = -1, index = -1;
    int transport = 0;
    int enable[FLC_N]{};
    int tenable[FLT_N]{};
    int shown = 0;
    panel* pnl = nullptr;
};
const fl_menu_state& fl_menu();
// Runs one command of the open menu as its button would.
void fl_menu_command(int cmd);
