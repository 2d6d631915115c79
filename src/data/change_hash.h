// Change hash: one 32-bit number over most of the game state, taken when a game starts and
// again at exit, so that the exit question offers a save only when something changed.
#pragma once

#include <cstddef>
#include <cstdint>

struct gmdata;

// h × 13 + byte over the run, unsigned bytes, 32-bit wrap-around.
uint32_t hash13(const void* bytes, size_t n);
// Not covered: the head but bytes 486-521, base names and parked aircraft, the search-slot
// arrays of task forces, air groups' aircraft units, the unit and display tables, event counts.
uint32_t gm_change_hash(const gmdata* g);
