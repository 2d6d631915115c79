// The operations world of the scouting tests: the search option on, every sighting word clear,
// search slots made to order and the units of a case cleared again.
#pragma once

#include <cstring>
#include <initializer_list>

#include "tests/turn/air_world_ops.h"
#include "turn/scout.h"

struct scout_world : air_ops {
    explicit scout_world(int player_side = 0) : air_ops(player_side)
    {
        search(true);
        clear_words();
    }
    static void search(bool on) { gm->h.option[10] = on ? 1 : 0; }
    static void tech(int side, int k, int level) { gm->tec.level[side][k] = static_cast<int16_t>(level); }
    static void clear_words()
    {
        for (uint16_t& x : bs_sight_w) x = 0;
        tf_sight_w[0] = tf_sight_w[1] = 0;
        sf_sight_w[0] = sf_sight_w[1] = 0;
        std::memset(af_sight_w, 0, sizeof af_sight_w);
    }
    // Every ship, fleet, formation, parked aircraft and slot of the last case goes (the aircraft
    // types stay); the words are cleared.
    static void clear_units()
    {
        air_world::free_air();
        std::memset(ship_data, 0, sizeof ship_data);
        for (int s = 0; s < 2; ++s) {
            for (int n = 0; n < SHIP_N; ++n) {
                ship_data[s][n].set_kind(SK_FREE);
                j_list_data[s][n] = {255, -1, -1};
            }
            for (int i = 0; i < TF_N; ++i) {
                tf_clear(i, s);
                tf_data[s][i].use = 0;
            }
            for (int i = 0; i < SF_N; ++i) {
                sf_clear(i, s);
                sf_data[s][i].use = 0;
                sf_data[s][i].port = -1;
            }
        }
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < AF_N; ++i) af_reset_startup(&af_data[s][i], &af_oad[s][i]);
        for (int b = 0; b < BS_N; ++b) {
            for (ac_load& e : gm->bs[b].ac) ac_load_clear(&e);
            for (int k = 0; k < SRCH_SLOT_N; ++k) srch_slot_clear(&gm->bs[b].srch[k], &bs_srch_oad[b][k]);
        }
        for (int s = 0; s < 2; ++s)
            for (int t = 0; t < TF_N; ++t)
                for (int k = 0; k < SRCH_SLOT_N; ++k) srch_slot_clear(&tf_data[s][t].srch[k], &tf_srch_oad[s][t][k]);
        clear_words();
    }
    // A searching slot of base b or task force (side, t): radius and units (type, grades 0-3).
    static srch_slot& bs_slot(int b, int k, int radius, std::initializer_list<air_world::scout_unit> units)
    {
        srch_slot& s = air_world::scout(gm->bs[b].srch[k], bs_srch_oad[b][k], 1, units);
        s.radius = static_cast<int16_t>(radius);
        return s;
    }
    static srch_slot& tf_slot(int side, int t, int k, int radius, std::initializer_list<air_world::scout_unit> units)
    {
        srch_slot& s = air_world::scout(tf_data[side][t].srch[k], tf_srch_oad[side][t][k], 1, units);
        s.radius = static_cast<int16_t>(radius);
        return s;
    }
};
