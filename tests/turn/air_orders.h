// Orders for tests and benchmarks, until the formation and transport windows and the computer's
// planning give them: a small table of strikes, ferry flights, reconnaissance flights and scout
// slots, applied through the formation, settling and launch calls of the game; the search option;
// convoys, whose route record and planned cargo are written as the transport screen leaves them,
// the fleet waiting to load at its loading base. No test framework here (the benchmarks share it).
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/ac_loads.h"
#include "command/fl_load.h"
#include "data/accessors.h"
#include "data/air_group.h"
#include "data/d_alloc.h"
#include "data/d_move.h"
#include "data/geom.h"
#include "data/map_line_check.h"
#include "data/shiplist.h"
#include "data/sighting.h"
#include "data/unit_arrays.h"
#include "gmdata.h"

namespace air_orders {

enum order_kind { STRIKE, FERRY, RECON, SCOUT, SEARCH, CONVOY };

constexpr int k_search_option = 10;

// Cargo planned for every merchant of a convoy on one leg: a goods kind 0-12 (-1 none).
struct cargo {
    int kind = -1;
    int amount = 0;
};

struct convoy {
    int fleet = -1;               // transport fleet 15-29 of the row's side, lying at the loading base
    bool one_way = false;         // the ships join the destination; else the fleet shuttles
    std::vector<route_pt> sea;    // points between, from the loading base toward the destination
    cargo out;                    // loaded at the loading base
    cargo back;                   // loaded at the destination (shuttle only)
};

struct order {
    order_kind kind;
    int side;          // the side whose base the row names
    const char* from;  // base of that side (a convoy's loading base)
    const char* to;    // target base (strike, reconnaissance), friendly base (ferry, a convoy's
                       // destination); "" for a scout
    int sector;        // scout slot 1-12
    int count;         // aircraft wanted, at most what is parked; the search option's value 0/1
    convoy tr = {};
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

inline std::string num(long long v) { return std::to_string(v); }

// The search option as a game started with it sets it: on, nothing is found yet; off, all is.
inline std::string apply_search(const order& o)
{
    if (o.count != 0 && o.count != 1) return "search option not 0 or 1";
    gm->h.option[k_search_option] = o.count;
    const uint16_t all = o.count ? 0 : 0xFFFF;
    for (uint16_t& w : bs_sight_w) w = all;
    for (uint16_t& w : tf_sight_w) w = all;
    for (uint16_t& w : sf_sight_w) w = 0;
    std::memset(af_sight_w, 0, sizeof af_sight_w);
    gm->h.srch_disp = o.count;
    return "";
}

// Why a planned cargo cannot go aboard the merchant; "" when it can.
inline std::string cargo_fault(int side, int n, const cargo& c, const char* leg)
{
    if (c.kind == -1 || c.kind == CARGO_EMPTY) return "";
    if (c.kind < 0 || c.kind > 12) return std::string("cargo ") + leg + " kind outside -1..12";
    if (c.amount <= 0) return std::string("cargo ") + leg + " amount not above 0";
    if (!sh_can_carry(side, n, c.kind) || c.amount > sh_hold_cap(side, n, c.kind))
        return std::string("cargo ") + leg + " over the hold of ship " + num(n);
    return "";
}

inline std::string apply_convoy(const order& o)
{
    const convoy& c = o.tr;
    if (o.side < 0 || o.side > 1) return "side not 0 or 1";
    if (c.fleet < TF_TRANS_0 || c.fleet >= TF_N) return "fleet outside 15-29";
    const int from = base_named(o.from), to = base_named(o.to);
    if (from < 0 || get_bs_side(from) != o.side) return std::string("no base of side ") + num(o.side) + " named " + o.from;
    if (to < 0 || get_bs_side(to) != o.side) return std::string("no base of side ") + num(o.side) + " named " + o.to;
    if (from == to) return "loading base and destination the same";
    tf* t = get_tf(o.side, c.fleet);
    if (!t->use || (t->port != from && t->target_bs != from))
        return "fleet " + num(c.fleet) + " not at " + o.from;
    const std::vector<int> ships = chain_ships(o.side, t->div, TF_DIV_N);
    std::vector<int> merchants;
    for (int n : ships)
        if (get_ship(o.side, n)->kind() == SK_MC) merchants.push_back(n);
    if (merchants.empty()) return "no merchants in fleet " + num(c.fleet);
    if (c.sea.size() > ROUTE_PT_N - 1) return "more than 9 sea points";
    std::vector<route_pt> legs{{get_bs(from)->x, get_bs(from)->y}};
    legs.insert(legs.end(), c.sea.begin(), c.sea.end());
    legs.push_back({get_bs(to)->x, get_bs(to)->y});
    for (size_t i = 0; i + 1 < legs.size(); ++i) {
        const int scan = map_line_check(legs[i].x, legs[i].y, legs[i + 1].x, legs[i + 1].y);
        if (scan < 0 || (scan & 1)) return "leg " + num(static_cast<long long>(i)) + " crosses land";
    }
    if (c.one_way && c.back.kind != -1 && c.back.kind != CARGO_EMPTY) return "cargo back on a one-way route";
    for (int n : merchants) {
        std::string why = cargo_fault(o.side, n, c.out, "out");
        if (why.empty()) why = cargo_fault(o.side, n, c.back, "back");
        if (!why.empty()) return why;
        const ship* sh = get_ship(o.side, n);
        if (sh->cargo0_kind() != CARGO_EMPTY && sh->cargo0 != 0) return "cargo aboard ship " + num(n);
    }
    auto planned = [](const cargo& k, int16_t* kind, int32_t* amount) {
        const bool none = k.kind == -1 || k.kind == CARGO_EMPTY;
        *kind = static_cast<int16_t>(none ? CARGO_EMPTY : k.kind);
        *amount = none ? 0 : k.amount;
    };
    for (int n : ships) {
        ship* sh = get_ship(o.side, n);
        int16_t kind;
        int32_t amount;
        const bool mc = sh->kind() == SK_MC;
        planned(mc ? c.out : cargo{}, &kind, &amount);
        sh->cargo2_kind = kind, sh->cargo2 = amount;
        planned(mc ? c.back : cargo{}, &kind, &amount);
        sh->cargo1_kind = kind, sh->cargo1 = amount;
    }
    // Recorded from the destination side back toward the loading base.
    sl* r = get_sl(o.side, c.fleet - TF_TRANS_0);
    r->load_bs = static_cast<uint8_t>(from);
    for (int k = 0; k < ROUTE_PT_N; ++k)
        r->route[k] = k < static_cast<int>(c.sea.size()) ? c.sea[c.sea.size() - 1 - k] : route_pt{-1, -1};
    r->bits = static_cast<uint16_t>(1u | 2u | (c.one_way ? 8u : 0u));
    r->set_dest_bs(to);
    // Waiting at sea off the loading base: the fleet phase loads it and sends it out.
    t->port = -1;
    t->x = get_bs(from)->x;
    t->y = get_bs(from)->y;
    clear_route(t->route);
    t->target_bs = static_cast<uint8_t>(from);
    t->tgt_side = t->tgt_no = -1;
    return "";
}

// Applies one row; "" when done, else why not.
inline std::string apply(const order& o)
{
    if (o.kind == SEARCH) return apply_search(o);
    if (o.kind == CONVOY) return apply_convoy(o);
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
