// Aircraft-load arrays: the 16 entries of aircraft aboard a ship or parked at a base, the units of
// aircraft in flight, the landing rules of ships and the automatic formation of an air group.
#pragma once

#include "ac_load.h"
#include "af.h"

constexpr int AC_WORK_N = 32;   // entries of a working or deletion list

// A 16-bit count plus an addition, held within 0 and 32767 (never wrapping negative).
int16_t ac_count_add(int16_t count, int add);

// The aircraft of one entry (0 for an empty one), of an array of 16, of a unit array.
int ac_load_num(const ac_load* e);
int ac_loads_num(const ac_load* loads);
int oad_ac_num(int count, const oad* e);
void ac_load_clear(ac_load* e);
// Cuts the entry to limit aircraft from count 6 downward (count 0 last); the number removed.
int ac_load_cut(ac_load* e, int limit);
// Index 0-15 of the type, or -1.
int ac_loads_find(int type, const ac_load* a);
// Entries whose counts sum to 0 emptied, used entries moved to the front in their order, later
// entries of a type merged into its first (left empty in place).
void ac_loads_pack(ac_load* a);
// ac_loads_pack, then the first empty index or -1.
int ac_loads_free(ac_load* a);
// The entry of the type, else a free one made the type's (packing the list); null when all 16
// are other types.
ac_load* ac_loads_take(int type, ac_load* a);
void bs_ac_loads_pack(int bs);
// Units with total 0 emptied, used units moved to the front; the number of used units.
int oad_pack(int count, oad* e);
int oad_find(int type, int count, const oad* e, int equip, int ship);
// Types 49 and 50 carry the new-type bomb.
bool is_atomic_ac(int type);

// Landing on ships: 1 allowed, 0 refused (show: the refusal in a message box).
int land_rule_sh(int ship, int side, int type, int show);
// 0 when the type may land (an entry of it aboard or a free one), -1 otherwise.
int can_land_sh(int ship, int type, int side, int show);
// Lands number aircraft of unit `unit` of the array aboard, into count 3 + maintenance class.
int oad_land_sh(int ship, int unit, int count, oad* e, int number, int side, int show);
// 1 when the ship can take no more aircraft, else 0.
int carry_check(int side, int ship);
// Landing-capability flags of a fleet: bit 0 a carrier, bit 1 a warship or auxiliary, bit 2 a
// submarine that carries aircraft (ships in state 中破 or worse left out).
int get_tf_land_flag(int side, int tf);
int get_sf_land_flag(int side, int sf);

// Adds an entry's aircraft to the list's entry of its type (a free entry cleared and typed
// first): into count 0, or with _oad into count 3 + maintenance class; 0 when none is free (an
// empty unit gives 1 to _oad).
int ac_slot_add(int side, ac_load* list, const oad* e);
int ac_slot_add_oad(int side, ac_load* list, const oad* e);
// Free aircraft room of a ship: capacity less the aircraft aboard (after tidying).
int sh_ac_free(int side, int ship);
// Adds a unit's crews by grade to the base's pool of the type's crews (crew rule only).
void bs_crew_add(int side, const oad* e, int bs);
// Capacity of a ship: the warship class's, or for a submarine the two-bit one of its class.
int sh_ac_cap(int side, int ship);

// Merges arriving aircraft into a base's parked aircraft, at most 16 types and 4000 aircraft of a
// type: the arrivals are added type by type to a 32-entry working list of the parked entries,
// then mode 0 or 1 lets the computer pick (and mode 2 the player, in the deletion dialog) at most
// 16 entries into kept (any other mode keeps nothing); what is not kept is booked as lost and its
// materials go back to the base. parked and kept may be the same array. Returns the number of
// aircraft given up.
int ac_merge_bs(const ac_load* arriving, ac_load* parked, ac_load* kept, int side, int bs, int mode);
// The deletion list: the working list less each kept entry's counts, type by type.
void acdel_delbad(const ac_load* work, const ac_load* kept, ac_load* dellist);

// 1 when the type is among the units' types or they hold fewer than 16 distinct types, else 0.
int can_add_ac_type(int type, const oad* units, int count);
// Equipment chosen for a mission over a distance, -1 none.
int sel_equip_val(int side, int type, int mission, int distance);
// Whether an aircraft kind may join a formation: fleet is the landing place's kind not 0, flags
// the landing-capability flags, port the port capacity of the base it lands at.
bool ac_kind_usable(int kind, bool fleet, int flags, int port);
// Automatic formation of air group af from a base's parked aircraft, or from one ship (the ship
// at index entry of the list). Appends units; the stocks are charged when the group is settled.
// filter: 0 every type, 1 bombers only, 2 fighters only.
void af_fill_auto_bs(int side, int af, int bs, int distance, int min_grade, int mission, int percent, int direction,
                     int filter = 0);
void af_fill_auto_tf(int side, int af, int entry, const int16_t* ships, int distance, int mission, int percent,
                     int direction, int filter = 0);
// Appends an empty unit to the group's array; null when it cannot grow.
oad* af_oad_append(int side, int af);
// The crew rule (game option 7): crews are pooled at bases only while it is on.
bool gm_crew_rule();
