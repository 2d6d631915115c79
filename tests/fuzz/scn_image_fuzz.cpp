// Fuzz target: the scenario image reader, over a fresh game record each time.
#include <cstring>
#include <memory>

#include "data/scn_load.h"
#include "tests/fuzz/fuzz_file.h"

extern "C" const char* const kv_fuzz_seeds[] = {"-:dat/scenario/sc01_t.bin", nullptr};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::unique_ptr<gmdata> g(new gmdata());
    if (!fuzzfile::put("dat/scenario/sc01_t.bin", data, size)) return 0;
    std::memset(static_cast<void*>(g.get()), 0, sizeof(gmdata));
    scn_load(g.get(), 1);
    return 0;
}
