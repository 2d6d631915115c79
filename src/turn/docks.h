// Docks: the work of construction, repair and refit advanced once a turn, its steel, the
// completion messages, and the finished ship leaving for the port when there is room.
#pragma once

struct ship_doc;

// The army a dock category works for.
int doc_army(int side, int cat);
// Passes a turn for an army: the player's option, else 5 for Japan and 2 for the others.
int doc_passes(int army);
// One pass over the 8 berths of category cat of a side.
void doc_berth_pass(int side, int cat);
// The categories of a side whose base belongs to their army's country.
void doc_work(int side);
// The dock step of a new turn.
void dock_proc();
