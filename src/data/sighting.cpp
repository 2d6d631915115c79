/*
 * Keeps the found bits of bases, task forces, submarine fleets and air formations, and answers
 * whether a unit counts as found. Each query tests the range first, then lets sighting_all_visible
 * answer for every valid unit, and reads the bit last. The setters write bits whatever the search
 * option says and ignore numbers out of range.
 */
#include "data/sighting.h"

#include "data/accessors.h"
#include "gmdata.h"

uint16_t bs_sight_w[BS_SIGHT_W_N];
uint16_t tf_sight_w[2];
uint16_t sf_sight_w[2];
uint32_t af_sight_w[2][2];
uint16_t sight_spare[2];

namespace {
constexpr int k_search_option = 10;

bool side_ok(int side) { return side == 0 || side == 1; }
}  // namespace

// No game counts as the option being off, which also keeps gm from being read while null.
int sighting_all_visible() { return !gm || gm->h.option[k_search_option] == 0; }

// A unit out of range is never found; with the search option off every other one is.
int is_bs_sighted(int bs_no)
{
    if (bs_no < 0 || bs_no >= BS_N) return 0;
    if (sighting_all_visible()) return 1;
    // Base 37 is bit 5 of word 2.
    return (bs_sight_w[bs_no / 16] >> (bs_no % 16)) & 1;
}

int is_tf_sighted(int side, int tf_no)
{
    if (!side_ok(side) || tf_no < 0 || tf_no >= TF_N) return 0;
    if (sighting_all_visible()) return 1;
    // Task forces from 16 up stay unfound while the search option is on.
    return tf_no < 16 ? (tf_sight_w[side] >> tf_no) & 1 : 0;
}

int is_sf_sighted(int side, int sf_no)
{
    if (!side_ok(side) || sf_no < 0 || sf_no >= SF_N) return 0;
    if (sighting_all_visible()) return 1;
    return (sf_sight_w[side] >> sf_no) & 1;
}

int is_af_sighted(int side, int af_no)
{
    if (!side_ok(side) || af_no < 0 || af_no >= AF_N) return 0;
    if (sighting_all_visible()) return 1;
    // Formation 40 is bit 8 of word 1.
    return static_cast<int>((af_sight_w[side][af_no / 32] >> (af_no % 32)) & 1u);
}

void sf_sighted_set(int side, int sf_no)
{
    // The shift and the or work on wider integers, so the result is narrowed back to the 16-bit
    // word.
    if (side_ok(side) && sf_no >= 0 && sf_no < SF_N) sf_sight_w[side] = static_cast<uint16_t>(sf_sight_w[side] | (1u << sf_no));
}

void sf_sighted_clear(int side, int sf_no)
{
    if (side_ok(side) && sf_no >= 0 && sf_no < SF_N) sf_sight_w[side] = static_cast<uint16_t>(sf_sight_w[side] & ~(1u << sf_no));
}

void bs_sighted_set(int bs)
{
    if (bs >= 0 && bs < BS_N) bs_sight_w[bs / 16] = static_cast<uint16_t>(bs_sight_w[bs / 16] | (1u << (bs % 16)));
}

void af_sighted_set(int side, int af_no)
{
    if (side_ok(side) && af_no >= 0 && af_no < AF_N) af_sight_w[side][af_no / 32] |= 1u << (af_no % 32);
}
