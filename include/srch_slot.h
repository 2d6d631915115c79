// One search slot of a task force or a base: slot k covers bearings 30k to 30(k + 1) degrees.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct __attribute__((packed)) srch_slot {
    int16_t state;     // -1 unused, 1 searching (a formation is assigned)
    int16_t radius;    // search radius in map units, -1 none
    int16_t oad_num;   // number of 26-byte aircraft-unit entries (oad layout)
    uint32_t oad_p;    // pointer to the entries: 0 on disk, never read; the live array lies beside the record
};
#pragma pack(pop)

static_assert(sizeof(srch_slot) == 10);
static_assert(offsetof(srch_slot, oad_num) == 4);
static_assert(offsetof(srch_slot, oad_p) == 6);

constexpr int SRCH_SLOT_N = 12;
