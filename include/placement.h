// The structure placement files: a sequence of groups, each a header and its placements.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int BERTH_KINDS = 14;   // warship class types 0-13 (13 submarine)

#pragma pack(push, 1)
struct placement_group_header {
    int32_t spare;
    int32_t id;      // berth layout, or the tree model number of a tree file
    int32_t count;   // placements that follow
};

struct placement_rec {
    float pos[3];     // scene units, times the caller's scale
    float heading;    // degrees; the object turns about Y by minus this
    int32_t kind;     // berths: class type of the ship that takes it; trees: not read
};
#pragma pack(pop)

static_assert(sizeof(placement_group_header) == 12);
static_assert(offsetof(placement_group_header, count) == 8);
static_assert(sizeof(placement_rec) == 20);
static_assert(offsetof(placement_rec, heading) == 12);
static_assert(offsetof(placement_rec, kind) == 16);
