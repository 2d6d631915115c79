// Computer order entry of one task force or submarine fleet.
#pragma once

#include <cstdint>

enum think_action : int {
    TA_NONE = 0,
    TA_AIRATK,
    TA_OVLOAD,
    TA_FLYNG,
    TA_WPACK,
    TA_RETBS,
    TA_ESCAPE,
    TA_DISPOSE,
    TA_WARP_ATK,
    TA_FLYNG_2,
    TA_FLYNG_3,
    TA_OVLOAD_2,
    TA_REDUCE,
    TA_AIRATK_2,
    TA_OVLOAD_3,
    TA_N,
};

#pragma pack(push, 1)
struct __attribute__((packed)) think_flg {
    uint8_t action;   // a think_action, 0-14
    uint8_t val1;
    uint8_t val2;
};
#pragma pack(pop)

static_assert(sizeof(think_flg) == 3);

constexpr int THINK_FLG_N = 15;
