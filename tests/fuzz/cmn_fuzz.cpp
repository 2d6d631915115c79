// Fuzz target: the scene command parser; the first bytes choose the unit kinds, slot, side, unit
// count, line type and formation, the rest is the command file's text.
#include <string>

#include "view3d/cmn.h"

extern "C" const char* const kv_fuzz_seeds[] = {"1:dat/scene/sea.cmn", "2:dat/scene/air.cmn", "3:dat/scene/geo.cmn",
                                                "4:dat/scene/sub.cmn", nullptr};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1 << 20) return 0;
    const int k = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    int8_t lane = static_cast<int8_t>(k % 3 - 1), alt = static_cast<int8_t>(k % 5 - 2);
    const int kind = 1 + k % 4;
    delete cmn_parse_text(text.c_str(), kind, 1 + (k >> 2) % 4, k % 5, (k >> 4) & 1, 1 + k % 4, k % 3, &lane, &alt,
                          (k >> 5) % 5);
    return 0;
}
