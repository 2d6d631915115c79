// Air group in flight and its aircraft-unit entries.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tf.h"

constexpr int AF_N = 64;   // per side

// Kinds of the place an air group flies from or lands at (`ldp`, `fdp`).
enum af_place : int { AFP_BS = 0, AFP_TF = 1, AFP_SF = 2, AFP_NONE = 255 };

#pragma pack(push, 1)
// One unit of aircraft of an air group or of a search slot.
struct __attribute__((packed)) oad {
    int16_t type;        // aircraft type, -1 empty
    int16_t equip_val;   // load-out index, -1 when cleared
    int32_t grade[4];    // aircraft by crew grade 0-3
    int32_t num;         // aircraft of the unit
    int16_t ship;        // source ship, -1 none (a base)
};

struct __attribute__((packed)) af {
    uint8_t use;          // in use (1)
    uint8_t arrived;      // 1 once it attacked or reconnoitred and only flies home
    uint8_t ldp;          // kind of the landing place (af_place)
    uint8_t flag3;
    uint8_t flag4;
    int16_t x;            // position, -1 none
    int16_t y;
    uint16_t oad_num;     // number of aircraft-unit entries
    uint32_t oad_p;       // pointer to the entries: 0 on disk, never read; the live array lies beside the record
    int16_t range;        // map units: smallest range of its units' load-outs, set at launch
    int16_t rest;         // remaining range in map units
    route_pt wp[ROUTE_PT_N];  // waypoints, -1 unused
    uint8_t land_caps;    // landing capability: bit 0 carrier kinds, bit 1 floatplanes, bit 2 small floatplanes
    uint8_t landing_val;  // number of the landing place (255 after the start-up reset)
    int16_t pilot_cap;    // crew-carrying capacity
    int32_t crew[8];      // carried aircrews: fighter grades 0-3 at 63, bomber grades 0-3 at 79
    int16_t fdp;          // kind of the place flown from (af_place)
    int16_t flyng_val;    // number of the place flown from
    int16_t sortie;       // smallest sortie value of its units' load-outs
    int16_t mission;      // 2 reconnaissance, 4 interception, others by the formation screens; -1 none
    int16_t target_bs;    // -1 none
};
#pragma pack(pop)

static_assert(sizeof(oad) == 26);
static_assert(offsetof(oad, grade) == 4);
static_assert(offsetof(oad, num) == 20);
static_assert(offsetof(oad, ship) == 24);
static_assert(sizeof(af) == 105);
static_assert(offsetof(af, x) == 5);
static_assert(offsetof(af, oad_num) == 9);
static_assert(offsetof(af, oad_p) == 11);
static_assert(offsetof(af, range) == 15);
static_assert(offsetof(af, rest) == 17);
static_assert(offsetof(af, wp) == 19);
static_assert(offsetof(af, land_caps) == 59);
static_assert(offsetof(af, landing_val) == 60);
static_assert(offsetof(af, pilot_cap) == 61);
static_assert(offsetof(af, crew) == 63);
static_assert(offsetof(af, fdp) == 95);
static_assert(offsetof(af, flyng_val) == 97);
static_assert(offsetof(af, sortie) == 99);
static_assert(offsetof(af, mission) == 101);
static_assert(offsetof(af, target_bs) == 103);
