// Officer block: an officer pool and one entry per base, kept in the save file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base.h"

constexpr int OFFICER_POOL_MAX = 99999;

#pragma pack(push, 1)
struct __attribute__((packed)) officer_ent {
    int32_t w0;     // not used by the turn processing
    int32_t num;    // officers at the base
    int32_t max;    // most officers the base takes
};

struct __attribute__((packed)) officer_blk {
    int32_t pool;   // 0-99999
    officer_ent bs[BS_N];
};
#pragma pack(pop)

static_assert(sizeof(officer_ent) == 12);
static_assert(sizeof(officer_blk) == 2452);
static_assert(offsetof(officer_blk, bs) == 4);

extern officer_blk officer;
