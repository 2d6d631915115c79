// Consistency check of every ship list of a side, for tests and debug runs.
#pragma once

#include <string>

// Checks: links agree both ways and chains end; every ship stands in one chain at most and a
// ship in no chain has no links; no free slot is listed; the holder fields of each listed ship
// name its chain (belong, bel_val, list kind; a base list matches the ship's kind); fleets not
// in use hold no ship. With counts: each fleet's ship count equals its chain lengths. With order:
// every chain keeps the insertion order (larger class durability first, then ship number).
// Returns "" when sound, else one line per fault.
struct shiplist_check_opt {
    bool counts = true;
    bool order = true;
};
std::string ship_lists_check(int side, shiplist_check_opt opt = {});
