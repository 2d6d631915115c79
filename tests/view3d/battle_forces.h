// Small forces of every unit kind on both sides for battle tests, and the battle description of
// a unit kind and side.
#pragma once

#include "battle/btl.h"
#include "battle/btl_start.h"
#include "tests/battle/battle_world.h"

// Needs a battle world set up first, since it writes straight into gm and cu_data. The slots
// filled here are the ones desc() names.
inline void forces()
{
    for (int s = 0; s < 2; ++s) {
        battle_world::wc(s, 0, 6, 3, 4, 2, 3, 100);
        battle_world::divs(s, 0, {2, 2, 1, 1, 1}, 0, 0);
        // The torpedo value is kept from bit 2 of flags upwards, so 40 is stored as 160.
        ops_world::sclas(s, 0, 18, 1, 1000, 5000, 30).flags |= 40 << 2;   // torpedo 40
        ops_world::subs(s, 0, 1000, 1000, {20, 21, 22, 23}, 0);
        battle_world::ac(s, 1, 0, 0, 0, 3, 2, 60).flags |= 3 << 8;   // air-to-air rating 3
        battle_world::ac(s, 2, 5, 1, 2, 5, 2, 60);
        battle_world::air(s, 0, {{1, 0, 4, 4, 4, 4}, {2, 2, 3, 3, 3, 3}, {2, 2, 5, 0, 0, 0}});
    }
    base& b = gm->bs[3];
    b.army = 2;
    b.airfield = 20;
    b.flat = 20;
    b.combat = 130;
    gm->bs[1].neigh[0] = 3;
    gm->bs[1].neigh[1] = 255;
    gm->bs[1].road[0] = 1;
    // Side 0's ground unit in slot 4 attacks from base 1 against base 3, which belongs to army 2.
    cu& c = cu_data[0][4];
    c.set_use(true);
    c.set_atk_bs(1);
    c.set_tgt_bs(3);
    c.troops = 90;
}

inline btl_desc desc(int unit, int side)
{
    const int nation = side == 0 ? 0 : 2;
    switch (unit) {
    case BU_FLEET: return {nation, 0, nullptr, BSRC_TF};
    case BU_SUB: return {nation, 0, nullptr, BSRC_SF};
    case BU_FORM: return {nation, 0, nullptr, BSRC_AF};
    // On land the sides differ: side 0 attacks with unit 4, side 1 defends base 3.
    case BU_LAND: return side == 0 ? btl_desc{nation, 4, nullptr, BSRC_CU} : btl_desc{nation, 3, nullptr, BSRC_BS};
    default: return {nation, 3, nullptr, BSRC_BS};
    }
}

