// Least forms of services that other parts of the game own; a merge with the real ones drops this file.
#include "turn/least_stubs_ops.h"

#include <algorithm>
#include <climits>
#include <vector>
#include <cstring>
#include <deque>

#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/shiplist.h"
#include "engine/dlog.h"
#include "turn/af_land.h"
#include "turn/op_query.h"




void least_ops_reset() {}


int acform_open_auto(int, rute_set_st* rec, int side, int, int sortie)
{
    af* a = rec ? get_af(side, rec->src_no) : nullptr;
    if (!a) return 0;
    if (rec->organize_kind == RI_BS) {
        a->ldp = AFP_BS;
        a->landing_val = static_cast<uint8_t>(rec->issuer_no);
        a->land_caps = 7;
        af_fill_auto_bs(side, rec->src_no, rec->issuer_no, 0, std::max(rec->weather, 0), 5, sortie, -1);
        af_form_bs(rec->src_no, rec->issuer_no, side);
    } else {
        const tf* t = get_tf(side, rec->issuer_no);
        if (!t) return 0;
        a->ldp = AFP_TF;
        a->landing_val = static_cast<uint8_t>(rec->issuer_no);
        a->land_caps = static_cast<uint8_t>(get_tf_land_flag(side, rec->issuer_no));
        const std::vector<int> ships = chain_ships(side, t->div, TF_DIV_N);
        for (size_t i = 0; i < ships.size(); ++i) {
            const int16_t one[] = {static_cast<int16_t>(ships[i])};
            af_fill_auto_tf(side, rec->src_no, 0, one, 0, 5, sortie, -1);
        }
        af_set_ship(side, rec->src_no);
        af_form_tf(rec->src_no, rec->issuer_no, side);
    }
    return oad_ac_num(a->oad_num, af_oad[side][rec->src_no]) > 0 ? 1 : 0;
}

void af_shland_auto(int side, int af_no, int kind, int no)
{
    if (kind == AFP_SF) af_land_sf(side, af_no, no);
    else af_land_tf(side, af_no);
    af_book_loss(side, af_no);
}
