// Submarine fleet.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tf.h"

constexpr int SF_N = 15;   // per side

#pragma pack(push, 1)
struct __attribute__((packed)) sf {
    uint8_t use;            // in use (1)
    uint8_t af_flag;        // air-group flag as in tf; cleared each turn
    uint8_t rst2;           // 255 when reset
    int16_t x;              // position, -1 none
    int16_t y;
    int16_t port;           // base where the fleet lies in port, -1 at sea
    char name[21];
    uint8_t speed;          // knots
    int16_t range;
    int16_t ac_num;         // aircraft aboard
    int16_t sh_num;         // number of boats
    route_pt route[ROUTE_PT_N];  // -1 unused
    uint8_t target_bs;      // 255 none
    int16_t head;           // head of the boat list, -1 empty
    int16_t tgt_side;       // side of a target fleet, -1 none
    int16_t tgt_no;         // number of the target fleet
    int16_t flagship;       // ship number, -1 none
};
#pragma pack(pop)

static_assert(sizeof(sf) == 86);
static_assert(offsetof(sf, x) == 3);
static_assert(offsetof(sf, port) == 7);
static_assert(offsetof(sf, name) == 9);
static_assert(offsetof(sf, speed) == 30);
static_assert(offsetof(sf, range) == 31);
static_assert(offsetof(sf, sh_num) == 35);
static_assert(offsetof(sf, route) == 37);
static_assert(offsetof(sf, target_bs) == 77);
static_assert(offsetof(sf, head) == 78);
static_assert(offsetof(sf, tgt_side) == 80);
static_assert(offsetof(sf, flagship) == 84);
