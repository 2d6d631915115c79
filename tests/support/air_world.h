// A small world for tests of aircraft and air groups: the ship world with made-up aircraft
// types, every air group and its units reset, every base's parked aircraft and search slots
// empty.
#pragma once

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "data/ac_loads.h"
#include "data/d_alloc.h"
#include "data/unit_arrays.h"
#include "tests/support/ship_world.h"

struct air_world : ship_world {
    explicit air_world(int player_side = 0) : ship_world(player_side) { reset_air(); }
    ~air_world() { free_air(); }
    // Resets the aircraft tables, the air groups and the search slots of an existing world.
    static void reset_air()
    {
        std::memset(actype_data, 0, sizeof actype_data);
        std::memset(acdd_data, 0, sizeof acdd_data);
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < AF_N; ++i) af_reset_startup(&af_data[s][i], &af_oad[s][i]);
        for (int b = 0; b < BS_N; ++b) {
            for (ac_load& e : gm->bs[b].ac) ac_load_clear(&e);
            for (int k = 0; k < SRCH_SLOT_N; ++k) srch_slot_clear(&gm->bs[b].srch[k], &bs_srch_oad[b][k]);
        }
        for (int s = 0; s < 2; ++s)
            for (int t = 0; t < TF_N; ++t)
                for (int k = 0; k < SRCH_SLOT_N; ++k) srch_slot_clear(&tf_data[s][t].srch[k], &tf_srch_oad[s][t][k]);
    }
    static void free_air()
    {
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < AF_N; ++i) oad_free(&af_oad[s][i]);
        for (int b = 0; b < BS_N; ++b)
            for (int k = 0; k < SRCH_SLOT_N; ++k) oad_free(&bs_srch_oad[b][k]);
        for (int s = 0; s < 2; ++s)
            for (int t = 0; t < TF_N; ++t)
                for (int k = 0; k < SRCH_SLOT_N; ++k) oad_free(&tf_srch_oad[s][t][k]);
    }

    // An aircraft type: kind 0-12, role (0 fighter crews), maintenance class; its ferry load 0
    // reaches `range` on `fuel` gasoline an aircraft; loads 2 and 3 power x rounds; speed the
    // display record's top speed.
    static actype& actp(int side, int type, int kind, int role, int mclass = 0, int range = 1000, int fuel = 1,
                        int speed = 500)
    {
        actype& t = actype_data[side][type];
        t.flags = static_cast<uint16_t>(1 | (role << 1) | (kind << 4));
        t.b3 = static_cast<uint8_t>(mclass);
        std::snprintf(t.name, sizeof t.name, "AC%d", type);
        t.w23 = 100;
        for (int q = 0; q < AC_LOADOUT_N; ++q) {
            t.load[q] = {};
            t.load[q].range = static_cast<int16_t>(range);
            t.load[q].fuel = static_cast<int8_t>(fuel);
        }
        t.load[2].power = 2;
        t.load[2].rounds = 4;
        t.load[2].accuracy = 60;
        t.load[3].power = 4;
        t.load[3].rounds = 2;
        t.load[3].accuracy = 60;
        acdd_data[side][type].w55 = static_cast<int16_t>(speed);
        return t;
    }
    static void set(ac_load& e, int type, std::initializer_list<int> counts)
    {
        ac_load_clear(&e);
        e.type = static_cast<int8_t>(type);
        int c = 0;
        for (int v : counts) e.num[c++] = static_cast<int16_t>(v);
    }
    // A unit of the group: type, equipment, crews by grade 0-3, source ship.
    static oad& unit(int side, int af_no, int type, int equip, std::initializer_list<int> grades, int ship = -1)
    {
        oad* u = af_oad_append(side, af_no);
        u->type = static_cast<int16_t>(type);
        u->equip_val = static_cast<int16_t>(equip);
        int g = 0, sum = 0;
        for (int v : grades) {
            u->grade[g++] = v;
            sum += v;
        }
        u->num = sum;
        u->ship = static_cast<int16_t>(ship);
        return *u;
    }
    static af& group(int side, int af_no)
    {
        af& a = af_data[side][af_no];
        return a;
    }
    static int parked(int bs, int type, int count)
    {
        const int at = ac_loads_find(type, gm->bs[bs].ac);
        return at < 0 ? 0 : gm->bs[bs].ac[at].num[count];
    }
    static int aboard(int side, int ship, int type, int count)
    {
        const int at = ac_loads_find(type, ship_data[side][ship].ac);
        return at < 0 ? 0 : ship_data[side][ship].ac[at].num[count];
    }
    static void crew_rule(bool on) { gm->h.option[7] = on ? 1 : 0; }
    // A search slot of a base or task force holding the given units (type, grades 0-3, ship).
    struct scout_unit {
        int type;
        std::vector<int> grades;
        int ship = -1;
        int equip = 4;
    };
    static srch_slot& scout(srch_slot& slot, oad*& live, int state, std::initializer_list<scout_unit> units)
    {
        oad_free(&live);
        slot.state = static_cast<int16_t>(state);
        slot.radius = 300;
        slot.oad_num = static_cast<int16_t>(units.size());
        live = static_cast<oad*>(std::calloc(units.size() ? units.size() : 1, sizeof(oad)));
        int i = 0;
        for (const scout_unit& u : units) {
            oad& e = live[i++];
            oad_clear(&e);
            e.type = static_cast<int16_t>(u.type);
            e.equip_val = static_cast<int16_t>(u.equip);
            e.ship = static_cast<int16_t>(u.ship);
            for (size_t g = 0; g < u.grades.size(); ++g) {
                e.grade[g] = u.grades[g];
                e.num += u.grades[g];
            }
        }
        return slot;
    }
};
