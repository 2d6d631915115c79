// Ship lists: every group of ships is a chain through the side's link nodes, headed by one
// ship number in the owning record (-1 = empty).
#pragma once

#include <cstdint>
#include <vector>

#include "data/accessors.h"
#include "platform/le.h"
#include "ship.h"

// Base ship lists by ship kind.
enum bs_list : int { BL_CV = 0, BL_WS = 1, BL_MC = 2, BL_SUB = 3 };

// Order value of a ship in its lists: the full durability of its class (submarine class for a
// submarine, warship class otherwise); 0 for an unknown ship or class.
int ship_order_val(int side, int ship);

// Unlinks every sunk ship of the list.
void list_renum(int side, packed_i16* head);
void ship_list_del(packed_i16* head, int ship, int side);
// Inserts an unlinked ship: larger order values first, equal values by ship number.
void ship_list_add(packed_i16* head, int ship, int side);
// Puts a ship (already unlinked from its former list) into the base list of its kind.
void bs_ins(int bs, int ship, int side);
// Base list of a ship kind, -1 for a kind no base list holds.
int bs_list_of_kind(int kind);

// True when the ship is in the chain.
bool ship_in_list(int16_t head, int ship, int side);
int ship_list_num(int16_t head, int side);
// Ships of one kind (-1: all kinds) in the five divisions.
int tf_ship_num(int side, int tf, int kind);
int tf_find_div(int side, int tf, int ship);

void tf_calc_range(int tf, int side);
void sf_calc_range(int sf, int side);
void tf_calc_speed(int tf, int side);
void sf_calc_speed(int sf, int side);
// Aircraft aboard the aircraft-carrying ships (sum) and the number of such ships (count);
// either pointer may be null. Returns 1.
int tf_get_ac_num(int side, int tf, int* sum, int* count);
int sf_get_ac_num(int side, int sf, int* sum, int* count);
// Store the aircraft total; return the number of aircraft-carrying ships.
int tf_set_ac_num(int side, int tf);
int sf_set_ac_num(int side, int sf);

// Lists of ship numbers kept by the battle rules: a common one and one per side (-1 = empty slot).
extern int16_t ship_idlist[SHIP_N];
extern int16_t ship_idlist_sd[2][SHIP_N];
void ship_idlist_clear();
// Writes the ship into the first empty slot (per_side 0: the common list); a full list is kept.
void ship_idlist_add(int ship, int per_side, int side);

// Calls visit(number, ship) for each ship along the chains that start at the heads; a chain ends
// at -1, at a number with no ship, or after as many steps as there are ship slots.
template <typename Visit>
void each_chained_ship(int side, const packed_i16* heads, int n_heads, Visit visit)
{
    for (int d = 0; d < n_heads; ++d) {
        int s = heads[d];
        for (int k = 0; s != -1 && k < SHIP_N; ++k) {
            const ship* sh = get_ship(side, s);
            const j_list* j = get_j_list(side, s);
            if (!sh || !j) break;
            visit(s, sh);
            s = j->next;
        }
    }
}

// Ship numbers along the given chains, in order, read before any of them can be moved.
std::vector<int> chain_ships(int side, const packed_i16* heads, int n);

// Anchorage: a ship's class size (0 for a free slot), the sizes along one chain, the sizes of a
// task force's or submarine fleet's ships, and the sizes a base's lists and the fleets anchored
// there take up.
int class_size(int side, const ship* sh);
int chain_size(int side, int head);
int get_tf_anchor_size(int tf, int side);
int get_sf_anchor_size(int sf, int side);
int get_bs_anchor_use(int bs, int side);

struct bs_ship_ent {
    int16_t no;      // ship number
    int16_t state;   // ship state
};
// Ships of a base list 0-3 (for side 0 also those of fleets anchored there) into a new array that
// the caller frees with std::free; returns its length.
int bs_ship_list(int side, int bs, int list, bs_ship_ent** out);
