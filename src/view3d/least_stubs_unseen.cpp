// Least forms of the land-combat and base queries; their own modules replace them.
#include "view3d/least_stubs_unseen.h"

#include "battle/btl.h"
#include "data/accessors.h"

bool btl_bs_check(btl&, int, int, int) { return true; }

int btl_cu_strength(int side)
{
    btl& b = btl_get_side(side);
    if (b.unit_kind != BU_LAND) return -1;
    if (const cu* c = b.get_cu()) return c->troops;
    const cu* c = b.enemy().get_cu();
    const base* bs = c ? ::get_bs(c->tgt_bs()) : nullptr;
    return bs ? bs->combat : 0;
}

spr* btl_cu_retreat(int, spr*, int) { return nullptr; }
