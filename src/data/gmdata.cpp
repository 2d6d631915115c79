/*
 * Fills a new game record with zeros and header defaults, checksums the header, and counts bases
 * by their relation to an army.
 */
#include "gmdata.h"

#include <cstring>

#include "data/accessors.h"

gmdata* gm = nullptr;

gmdata::gmdata()
{
    // Wipes the header too, so the defaults have to come after it.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    h.magic = GM_MAGIC;
    h.size = GM_SIZE;
    h.version = GM_VERSION;
    h.file_size = 0;
    h.hq_mode = 1;
    h.cmd_menu = 1;
    h.date_ind = 1;
    h.name_mode = 1;
    h.w120 = 1;
    h.map_disp_mode = 2;
}

uint32_t gmdata::head_sum() const
{
    const auto* p = reinterpret_cast<const uint8_t*>(&h);
    uint32_t sum = 0;
    // Stops before the sum field, so storing the sum does not change the result.
    for (size_t i = 0; i < offsetof(gmdata_head, sum); ++i) sum += p[i];
    return sum;
}

int gmdata::count_bs(int rel, int kind, int army) const
{
    int n = 0;
    // A count outside the array is clamped, which keeps the loop within bs.
    const int count = bd_n < 0 ? 0 : (bd_n > BS_N ? BS_N : bd_n);
    for (int i = 0; i < count; ++i) {
        const base& b = bs[i];
        if (!b.in_scn(h.scn_mode)) continue;
        if (b.kind == BK_AF_HOME || b.kind == BK_JP_HOME) continue;
        if (kind != -1 && b.kind != kind) continue;
        bool hit = false;
        switch (rel) {
        case 0: hit = b.is_same_country(army); break;
        case 1: hit = isfriend(b.army, army); break;
        case 2: hit = isenemy(b.army, army); break;
        default: break;
        }
        if (hit) ++n;
    }
    return n;
}

bool is_player_side(int side) { return gm && side == gm->h.side; }
