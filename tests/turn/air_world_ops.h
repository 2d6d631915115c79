// The operations world of the tests with aircraft: fleets at sea, bases, aircraft types, air
// groups and search slots reset.
#pragma once

#include "tests/support/air_world.h"
#include "tests/turn/ops_world.h"

struct air_ops : ops_world {
    explicit air_ops(int player_side = 0) : ops_world(player_side) { air_world::reset_air(); }
    ~air_ops() { air_world::free_air(); }
    // A formation of side `side` in flight at (x, y), homed on a place (kind AFP_*, number).
    static af& flying(int side, int n, int x, int y, int home_kind, int home_no, std::initializer_list<route_pt> route)
    {
        af& a = af_data[side][n];
        a.use = 1;
        a.x = static_cast<int16_t>(x);
        a.y = static_cast<int16_t>(y);
        a.ldp = static_cast<uint8_t>(home_kind);
        a.landing_val = static_cast<uint8_t>(home_no);
        a.rest = 5000;
        a.range = 5000;
        a.target_bs = -1;
        a.mission = 0;
        ops_world::route(a.wp, route);
        return a;
    }
};
