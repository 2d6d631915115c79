// Fuzz target: the land/sea mask bitmap, then a sweep of look-ups over it.
#include "map/landmap.h"

extern "C" const char* const kv_fuzz_seeds[] = {"-:dat/map/landmap.bmp", nullptr};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    landmap_create(data, static_cast<long>(size));
    for (int y = -100; y < 40000; y += 997)
        for (int x = -100; x < 40000; x += 991) landmap_is_land(static_cast<short>(x), static_cast<short>(y));
    landmap_line_ok(0, 0, 32000, 32000, 0);
    landmap_delete();
    return 0;
}
