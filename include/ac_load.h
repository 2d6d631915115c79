// Aircraft parked at a base or carried by a ship.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct __attribute__((packed)) ac_load {
    int8_t type;      // aircraft type 0-99, -1 (255 on disk) = empty entry
    int16_t num[7];   // aircraft counts: [0] ready to fly, [1]-[6] waiting for repair
};
#pragma pack(pop)

static_assert(sizeof(ac_load) == 15);
static_assert(offsetof(ac_load, num) == 1);

constexpr int AC_LOAD_N = 16;       // entries per ship or base: at most 16 aircraft types
constexpr int AC_LOAD_MAX = 4000;   // aircraft of one type at one base
