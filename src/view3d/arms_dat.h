// The weapon mount-point file and the structure placement files, read without a device.
#pragma once

#include <vector>

#include "arms_rec.h"
#include "placement.h"

// The first record of arms/arms.dat named name (any case) with the variant; 1 found, 0 none,
// -1 when the file cannot be read (logged). A trailing part shorter than a record is ignored.
int arms_find(const char* name, int variant, arms_rec* out, const char* file = "arms/arms.dat");

struct placement_group {
    placement_group_header head;
    std::vector<placement_rec> recs;
};

// The placements of berth layout `id` in structures/str00.dat; false when the file or the layout
// is missing, or a count overruns the file (logged).
bool placement_berths(int id, placement_group* out, const char* file = "structures/str00.dat");
// The tree groups 0-2 of structures/str01.dat to str03.dat (file 1-3, or the path given), as many
// as the file holds.
bool placement_trees(int file, std::vector<placement_group>* out, const char* path = nullptr);
// Model number of each berth, from up to 6 model numbers per class type (models[k], counts[k]):
// each berth takes the next unused one of its kind; 0 leaves it empty (no ship, or a kind
// outside 0-13).
std::vector<int> berth_models(const std::vector<placement_rec>& berths, const int models[BERTH_KINDS][6],
                              const int counts[BERTH_KINDS]);
