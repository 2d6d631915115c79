// Fuzz target: the weapon mount-point file and the structure placement files; the first byte
// picks the reader.
#include <vector>

#include "tests/fuzz/fuzz_file.h"
#include "view3d/arms_dat.h"

// The input after its first byte is written to one of three fixed paths, and the matching look-up
// then opens that file. Results are discarded, as only the reading is under test.
extern "C" const char* const kv_fuzz_seeds[] = {"0:dat/arms/arms.dat", "1:dat/structures/str00.dat",
                                                "2:dat/structures/str01.dat", nullptr};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    static const char* const kName[3] = {"dat/arms/arms.dat", "dat/structures/str00.dat", "dat/structures/str01.dat"};
    const int file = data[0] % 3;
    if (!fuzzfile::put(kName[file], data + 1, size - 1)) return 0;
    if (file == 0) {
        arms_rec r;
        // Bit 2 of the selector is the second argument: both 0 and 6 pick this file, but 0 passes
        // 0 and 6 passes 1.
        for (const char* name : {"s001", "a001", "BASE"}) arms_find(name, data[0] >> 2 & 1, &r);
    } else if (file == 1) {
        placement_group g;
        for (int id = 0; id < 4; ++id) placement_berths(id, &g);
    } else {
        std::vector<placement_group> trees;
        placement_trees(1, &trees);
    }
    return 0;
}
