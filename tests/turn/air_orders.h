// Air orders for tests and benchmarks, until the formation window and the computer's air
// planning give them: a small table of strikes, ferry flights, reconnaissance flights and scout
// slots, applied through the formation, settling and launch calls of the game. No test framework
// here (the benchmarks share it).
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/ac_loads.h"
#include "data/accessors.h"
#include "data/air_group.h"
#include "data/d_alloc.h"
#include "data/geom.h"
#include "data/unit_arrays.h"
#include "gmdata.h"

namespace air_orders {

enum order_kind { STRIKE, FERRY, RECON, SCOUT };

struct order {
    order_kind kind;
    int side;          // the side whose base the row names
    const char* from;  // base of that side
    const char* to;    // target base (strike, reconnaissance) or friendly base (ferry); "" for a scout
    int sector;        // scout slot 1-12
    int count;         // aircraft wanted, at most what is parked
};

inline int base_named(const char* name)
{
    for (int b = 0; b < BS_N; ++b)
        if (get_bs(b)->is_valid() && std::strcmp(get_bs(b)->name, name) == 0) return b;
    return -1;
}

// Units of the group cut to count aircraft (later units first).
inline void cut_to(int side, int af_no, int count)
{
    af* a = get_af(side, af_no);
    oad* e = af_oad[side][af_no];
    int total = 0;
    for (int i = 0; e && i < a->oad_num; ++i) {
        oad& u = e[i];
        if (u.type == -1) continue;
        int keep = std::max(0, std::min(u.num, count - total));
        int over = u.num - keep;
        for (int g = 0; g < 4 && over > 0; ++g) {
            const int t = std::min(u.grade[g], over);
            u.grade[g] -= t;
            over -= t;
        }
        u.num = keep;
        total += keep;
    }
}

// Applies one row; "" when done, else why not.
inline std::string apply(const order& o)
{
    const int from = base_named(o.from);
    if (from < 0 || get_bs_side(from) != o.side) return std::string("no base of side ") + std::to_string(o.side) + " named " + o.from;
    base* b = get_bs(from);
    if (o.count <= 0 || o.count > ac_loads_num(b->ac)) return std::string("count not parked at ") + o.from;
    if (o.kind == SCOUT) {
        if (o.sector < 1 || o.sector > SRCH_SLOT_N) return "sector outside 1-12";
        srch_slot& s = b->srch[o.sector - 1];
        if (s.state != -1) return "sector in use";
        ac_loads_pack(b->ac);
        for (const ac_load& e : b->ac) {
            const actype* t = e.type < 0 ? nullptr : get_actype(o.side, e.type);
            if (!t || t->role() == 0 || e.num[0] < o.count) continue;
            oad*& live = bs_srch_oad[from][o.sector - 1];
            oad_free(&live);
            live = static_cast<oad*>(std::calloc(1, sizeof(oad)));
            oad_clear(live);
            live->type = e.type;
            live->equip_val = 4;
            live->grade[3] = o.count;
            live->num = o.count;
            s.state = 0;
            s.radius = 300;
            s.oad_num = 1;
            return "";
        }
        return std::string("no bomber-crewed type ready at ") + o.from;
    }
    const int to = base_named(o.to);
    if (to < 0) return std::string("no base named ") + o.to;
    const bool hostile = get_bs_side(to) != o.side;
    if ((o.kind == FERRY) == hostile) return std::string(o.kind == FERRY ? "ferry to an enemy base " : "target not hostile ") + o.to;
    const base* t = get_bs(to);
    const int dist = calc_dist(b->x, b->y, t->x, t->y);
    const int n = af_new_bs(from, o.side);
    if (n < 0) return "no free formation";
    af* a = get_af(o.side, n);
    a->ldp = AFP_BS;
    a->landing_val = static_cast<uint8_t>(from);
    a->land_caps = 7;
    a->target_bs = -1;
    const int mission = o.kind == STRIKE ? 3 : 0;
    af_fill_auto_bs(o.side, n, from, dist, 0, mission, -1, -1);
    cut_to(o.side, n, o.count);
    af_form_bs(n, from, o.side);
    if (a->oad_num == 0) {
        af_clear(n, o.side);
        return std::string("target out of range ") + o.to;
    }
    for (route_pt& p : a->wp) p = {-1, -1};
    a->wp[0] = {t->x, t->y};
    a->mission = static_cast<int16_t>(o.kind == RECON ? 2 : mission);
    if (o.kind == FERRY) a->landing_val = static_cast<uint8_t>(to);
    else a->wp[1] = {b->x, b->y};
    a->use = 1;
    b->af_flag = 1;
    return "";
}

// Applies every row; the reasons of the rows not applied, one a line.
inline std::string apply_all(const std::vector<order>& rows)
{
    std::string out;
    for (const order& o : rows) {
        const std::string why = apply(o);
        if (!why.empty()) out += why + "\n";
    }
    return out;
}

}  // namespace air_orders
