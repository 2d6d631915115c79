/*
 * Reduces the game state to one number by hashing blocks of raw bytes and adding up the results.
 * Fleets, sightings and most tables are hashed whole, while ships and bases go through helpers
 * that pick byte ranges and skip free entries. Those ranges are fixed offsets into the records, so
 * a change of record layout has to be carried over here.
 */
#include "data/change_hash.h"

#include <cstring>

#include "data/sighting.h"
#include "data/unit_arrays.h"
#include "gmdata.h"

namespace {

const uint8_t* bytes_of(const void* p) { return static_cast<const uint8_t*>(p); }

uint32_t ship_hash(const ship& s)
{
    const uint8_t* b = bytes_of(&s);
    uint32_t load = 0;
    for (int i = 0; i < AC_LOAD_N; ++i) {
        const uint8_t* e = b + 36 + i * sizeof(ac_load);
        const int8_t type = static_cast<int8_t>(e[0]);
        // A free entry is skipped before the multiplication, so neither its leftover bytes nor its
        // place count: closing a gap between entries keeps the hash the same.
        if (type == -1) continue;
        load = load * 13 + static_cast<uint32_t>(static_cast<int32_t>(type)) + hash13(e + 1, sizeof(ac_load) - 1);
    }
    return hash13(b, 36) + load + hash13(b + 276, 4) + hash13(b + 280, 4) + hash13(b + 284, 8) +
           hash13(b + 292, 16) + hash13(b + 308, 16);
}

uint32_t base_hash(const base& bs, int no)
{
    const uint8_t* b = bytes_of(&bs);
    uint32_t scout = 0;
    for (int i = 0; i < SRCH_SLOT_N; ++i) {
        // Multiplied even for an unused slot, so here, unlike in ship_hash, moving a scout to
        // another slot changes the result.
        scout *= 13;
        const srch_slot& s = bs.srch[i];
        if (s.state == -1) continue;
        // Only the slot's first 6 bytes are hashed; its aircraft are read from bs_srch_oad
        // instead.
        scout += hash13(&s, 6);
        const oad* units = bs_srch_oad[no][i];
        for (int k = 0; units && k < s.oad_num; ++k)
            if (bytes_of(&units[k])[0] != 0xFF) scout += hash13(&units[k], sizeof(oad));
    }
    return hash13(b, 15) + hash13(b + 36, 14) + hash13(b + 290, 90) + scout;
}

}  // namespace

uint32_t hash13(const void* bytes, size_t n)
{
    const uint8_t* b = bytes_of(bytes);
    uint32_t h = 0;
    // Bytes 2,3 give 2 × 13 + 3 = 29, so order matters. Unsigned arithmetic makes the wrap-around
    // well defined.
    for (size_t i = 0; i < n; ++i) h = h * 13 + b[i];
    return h;
}

uint32_t gm_change_hash(const gmdata* g)
{
    uint32_t h = 0;
    for (int side = 0; side < 2; ++side)
        for (int n = 0; n < SHIP_N; ++n)
            if (!ship_data[side][n].is_free()) h += ship_hash(ship_data[side][n]);

    h += hash13(j_list_data, sizeof j_list_data);
    h += hash13(tf_data, sizeof tf_data);
    h += hash13(sl_data, sizeof sl_data);
    h += hash13(sf_data, sizeof sf_data);
    h += hash13(af_data, sizeof af_data);
    h += hash13(cu_data, sizeof cu_data);
    h += hash13(&loss_data, sizeof loss_data);

    h += hash13(tf_sight_w, sizeof tf_sight_w);
    h += hash13(sight_spare, sizeof sight_spare);
    h += hash13(sf_sight_w, sizeof sf_sight_w);
    h += hash13(af_sight_w, sizeof af_sight_w);
    h += hash13(bs_sight_w, sizeof bs_sight_w);

    const uint8_t* gb = bytes_of(g);
    h += hash13(gb + 486, 36);
    h += hash13(&g->diplo, sizeof g->diplo);
    h += hash13(g->trans_ord, sizeof g->trans_ord);
    h += hash13(g->route_data, sizeof g->route_data);
    h += hash13(g->trans_af, sizeof g->trans_af);
    h += hash13(&g->tec, sizeof g->tec);
    // One run from acdev_jnavy up to ac_pnt, taking in whatever is declared between them; this
    // depends on the order of the members in gmdata.
    h += hash13(g->acdev_jnavy, size_t(bytes_of(g->ac_pnt) - bytes_of(g->acdev_jnavy)));
    h += hash13(g->ac_pnt, sizeof g->ac_pnt);
    h += hash13(g->pilot, sizeof g->pilot);
    h += hash13(g->weat_map, sizeof g->weat_map);

    for (int b = 0; b < BS_N; ++b)
        if (g->bs[b].is_valid()) h += base_hash(g->bs[b], b);
    return h;
}
