// One record of the weapon-model mount-point file: a model's bomb and torpedo points (variant 0)
// or gun points (variant 1).
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int ARMS_POINTS = 40;   // ten groups of four; a zero point is empty

#pragma pack(push, 1)
struct arms_rec {
    char name[5];      // letter and three digits ("s012"), NUL-terminated
    uint8_t variant;   // 0 bomb and torpedo points, 1 gun points
    uint8_t pad[2];
    float pos[ARMS_POINTS][3];
};
#pragma pack(pop)

static_assert(sizeof(arms_rec) == 488);
static_assert(offsetof(arms_rec, variant) == 5);
static_assert(offsetof(arms_rec, pos) == 8);
