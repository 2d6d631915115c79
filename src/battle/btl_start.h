// Starting a battle, the battle-wide working state and its teardown.
#pragma once

#include <cstdint>

struct btl_af_list;

// One side of a battle to start.
struct btl_desc {
    int32_t nation;
    int32_t unit_no;
    btl_af_list* list;    // a formation given as a bare entry list, else null
    int32_t source_kind;  // btl_source; for a bare list the home kind
};

// Fills both sides, initialises the working state and resolves the battle; the working state is
// torn down again when it returns.
void btl_start(int kind, const btl_desc& side0, const btl_desc& side1);
// 1 when the battle would be shown to the player.
bool btl_is_watched(int nation0);
void btl_init(int kind, int rounds, int unwatched);
void btl_view_free();
// The display device was lost (1) or has been reset (0).
void btl_view_reset(int lost);

// Weather factors of land combat by weather code (1 above 9).
int btl_land_factor(int attacker, int weather);
