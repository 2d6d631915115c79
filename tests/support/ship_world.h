// A small game world for tests of ships, fleets and bases: a fresh game record, every ship slot
// free, every fleet cleared, a few bases of each side and made-up ship classes.
#pragma once

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/unit_arrays.h"
#include "gmdata.h"

// Replaces the global game record and resets the global ship, class and fleet tables, then offers
// helpers that fill single entries. A test constructs the object first, describes classes with
// clas() and subclas(), and places ships with make(), which refers to a class by its number. The
// helpers are static and write straight into the globals, so one object at a time may be alive.
// The destructor frees the record only; ship and fleet entries stay until the next construction
// resets them.
struct ship_world {
    // Bases 0-2 are Japanese, 3-5 American navy; 6 has no name (not a valid base).
    static constexpr int k_bases = 6;

    explicit ship_world(int player_side = 0)
    {
        delete gm;
        gm = new gmdata();
        gm->h.side = player_side;
        gm->bd_n = k_bases;
        std::memset(ship_data, 0, sizeof ship_data);
        std::memset(shipclas_data, 0, sizeof shipclas_data);
        std::memset(submclas_data, 0, sizeof submclas_data);
        for (int s = 0; s < 2; ++s) {
            for (int n = 0; n < SHIP_N; ++n) {
                ship_data[s][n].set_kind(SK_FREE);
                // 255 fills the field where make() puts the ship kind; -1 in the other two matches
                // a ship outside any list.
                j_list_data[s][n] = {255, -1, -1};
            }
            for (int i = 0; i < TF_N; ++i) {
                std::memset(&tf_data[s][i], 0, sizeof(tf));
                tf_clear(i, s);
                // Named after the wipe and tf_clear(), so neither can erase it: side 1, slot 3
                // becomes TF1-3.
                std::snprintf(tf_data[s][i].name, sizeof(tf::name), "TF%d-%d", s, i);
            }
            for (int i = 0; i < SF_N; ++i) {
                std::memset(&sf_data[s][i], 0, sizeof(sf));
                sf_clear(i, s);
                sf_data[s][i].port = -1;
                std::snprintf(sf_data[s][i].name, sizeof(sf::name), "SF%d-%d", s, i);
            }
            for (int i = 0; i < CU_N; ++i) std::memset(&cu_data[s][i], 0, sizeof(cu));
        }
        // Covers every base up to BS_N, not just the named ones. Ship number 0 is a valid slot, so
        // an empty entry must be -1.
        for (int b = 0; b < BS_N; ++b)
            for (size_t ix = 0; ix < sizeof gm->bs[b].shlist / sizeof gm->bs[b].shlist[0]; ++ix) gm->bs[b].shlist[ix] = -1;
        for (int b = 0; b < k_bases; ++b) {
            base& r = gm->bs[b];
            std::snprintf(r.name, sizeof r.name, "base%d", b);
            r.scn_mask = 7;
            r.army = b < 3 ? 0 : 2;
            r.anchorage = 65535;
            // No two bases share a place: base 0 lies at 1000,2000 and base 5 at 1500,2500.
            r.x = static_cast<int16_t>(1000 + 100 * b);
            r.y = static_cast<int16_t>(2000 + 100 * b);
            r.no = b;
        }
    }
    ~ship_world()
    {
        delete gm;
        gm = nullptr;
    }
    ship_world(const ship_world&) = delete;
    ship_world& operator=(const ship_world&) = delete;

    static void supply(bool on) { gm->h.option[5] = on ? 1 : 0; }

    // A warship class: ship kind, class type, full durability (the list order value), speed.
    static shipclas& clas(int side, int c, int kind, int type, int size, int speed = 20)
    {
        shipclas& k = shipclas_data[side][c];
        // Bit 0 is set, the kind starts at bit 1 and the type at bit 4: kind 3 with type 2 gives 1
        // + 6 + 32 = 39. A kind above 7 would spill into the type.
        k.flags = static_cast<uint8_t>(1 | (kind << 1) | (type << 4));
        k.size = static_cast<int16_t>(size);
        k.speed = static_cast<int8_t>(speed);
        return k;
    }
    static submclas& subclas(int side, int c, int size, int speed = 15)
    {
        submclas& k = submclas_data[side][c];
        k.flags = 1;
        k.size = static_cast<int16_t>(size);
        k.speed = static_cast<int8_t>(speed);
        return k;
    }
    // A ship in no list.
    static ship& make(int side, int n, int kind, int c, const char* name = nullptr)
    {
        if (side < 0 || side > 1 || n < 0 || n >= SHIP_N) throw std::out_of_range("ship_world::make: no such slot");
        ship& sh = ship_data[side][n];
        // Wiped first, so a slot made twice keeps nothing of its earlier ship.
        std::memset(&sh, 0, sizeof sh);
        sh.set_kind(kind);
        sh.set_clas_no(c);
        sh.set_cargo0_kind(CARGO_EMPTY);
        sh.cargo1_kind = CARGO_EMPTY;
        sh.cargo2_kind = CARGO_EMPTY;
        for (ac_load& a : sh.ac) a.type = -1;
        if (name) std::snprintf(sh.name, sizeof sh.name, "%s", name);
        else std::snprintf(sh.name, sizeof sh.name, "ship%d", n);
        // The kind is held in the ship and in its list entry; both must agree.
        j_list_data[side][n] = {static_cast<uint8_t>(kind), -1, -1};
        return sh;
    }
};
