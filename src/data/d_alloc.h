// Allocation and reset of unit records: merchant hulls, fleets, air groups and their units,
// attack orders, transport orders; goods added to a base; two text helpers.
#pragma once

#include <cstddef>

#include "af.h"
#include "srch_slot.h"

constexpr int NO_SLOT16 = 0xFFFF;   // no free merchant slot

// A free merchant slot (950-1199) made a new hull of the side's merchant class + rel_class.
int alloc_merchant(int rel_class, int side);

void tf_clear(int tf, int side);
void sf_clear(int sf, int side);
void af_clear(int af, int side);
void oad_clear(oad* e);
void cu_clear(int slot, int side);
void trans_clear(int slot);
// Empties a search slot and frees its aircraft-unit array.
void srch_slot_clear(srch_slot* e, oad** live);

// Open a fleet whose ships are already in it; source is a fleet (from_fleet != 0) or a base.
void tf_new(int source, int tf, int side, int from_fleet);
void sf_new(int source, int sf, int side, int from_fleet);
// Default name of a computer nation's fleet.
const char* tf_default_name(int side, int tf);
const char* sf_default_name(int sf);

int af_new(int side);
int trans_new(int src_bs);
// force != 0 skips the source base's busy check. The in-use flag is left to the caller.
int cu_alloc(int src_bs, int tgt_bs, int side, int force);
void cu_close(int slot, int side);

// Adds goods (kinds 0-9) or troop units (10-12) to a base; 1 when the stock was capped.
int bs_add_goods(int bs, int kind, int amount);
// 1 when any of the 12 search slots is in use.
int scout_is_set(const srch_slot* entries);

// Each ASCII digit becomes a full-width digit; other characters leave their two bytes unwritten.
void to_zenkaku_num(char* out, const char* digits);
// Copies first then second into out, cut to size (always terminated).
void strcpycat(char* out, std::size_t size, const char* first, const char* second);
template <std::size_t N>
void strcpycat(char (&out)[N], const char* first, const char* second) { strcpycat(out, N, first, second); }

// The supply rule (game option 5): fuel and cargo are accounted only while it is on.
bool gm_supply_rule();
