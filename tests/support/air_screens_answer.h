// The player's interception window and carrier landing window answered at once, for tests that
// run the air phase unattended: the interception formed as the window's automatic filling and
// execute would (cancelled when nothing could fly), the landing as "land all" and then close, what
// found no room booked as lost.
#pragma once

#include <algorithm>
#include <vector>

#include "command/rute_set.h"
#include "data/ac_loads.h"
#include "data/accessors.h"
#include "data/air_group.h"
#include "data/d_alloc.h"
#include "data/shiplist.h"
#include "turn/af_land.h"
#include "turn/op_query.h"
#include "turn/raid.h"

namespace air_screens_answer {

inline int intercept(int, rute_set_st* rec, int side, int, int sortie)
{
    af* a = rec ? get_af(side, rec->src_no) : nullptr;
    if (!a) return -1;
    const int no = rec->issuer_no;
    const int slot = rec->src_no;
    a->mission = AM_INTERCEPT;
    a->landing_val = static_cast<uint8_t>(no);
    if (rec->organize_kind == RI_BS) {
        if (!get_bs(no)) return -1;
        a->ldp = AFP_BS;
        a->land_caps = 255;
        const int level = get_weather_skill(get_bs_weather(no));
        af_fill_auto_bs(side, slot, no, rec->length, std::max(level, 0), 5, sortie, -1);
    } else {
        const tf* t = get_tf(side, no);
        if (!t) return -1;
        a->ldp = AFP_TF;
        a->land_caps = static_cast<uint8_t>(get_tf_land_flag(side, no));
        for (int n : chain_ships(side, t->div, TF_DIV_N)) {
            if (a->oad_num >= 20) break;
            const int16_t one[] = {static_cast<int16_t>(n)};
            af_fill_auto_tf(side, slot, 0, one, rec->length, 5, sortie, -1);
            a->oad_num = static_cast<uint16_t>(oad_pack(a->oad_num, af_oad[side][slot]));
        }
    }
    a->oad_num = static_cast<uint16_t>(oad_pack(a->oad_num, af_oad[side][slot]));
    if (oad_ac_num(a->oad_num, af_oad[side][slot]) == 0) {
        af_clear(slot, side);
        return 2;
    }
    a->use = 1;
    if (rec->organize_kind == RI_BS) {
        af_form_bs(slot, no, side);
    } else {
        af_form_tf(slot, no, side);
        af_set_ship(side, slot);
    }
    return 1;
}

inline int land(int side, int af_no, int kind, int fleet)
{
    if (kind == 1) af_land_tf(side, af_no);
    else af_land_sf(side, af_no, fleet);
    af_book_loss(side, af_no);
    return 1;
}

inline void install()
{
    set_acform_answer(intercept);
    set_shland_answer(land);
}

}  // namespace air_screens_answer
