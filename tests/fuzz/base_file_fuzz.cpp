// Fuzz target: the base file reader, into a fresh array of bases each time.
#include <memory>

#include "base.h"
#include "tests/fuzz/fuzz_file.h"

extern "C" const char* const kv_fuzz_seeds[] = {"-:dat/scenario/base01_t.bin", nullptr};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::unique_ptr<base[]> bases(new base[BS_N]);
    if (!fuzzfile::put("dat/scenario/base01_t.bin", data, size)) return 0;
    base::load(bases.get(), 1);
    return 0;
}
