// Fuzz target: the save-file reader. The first byte picks the image as it stands (0) or with its
// head's size and sum stamped afresh (1), so that the sections behind the head check are reached.
#include <cstring>
#include <memory>
#include <vector>

#include "data/gmsave.h"

// The seed: the image of a new, empty game as the writer makes it.
extern "C" const char* const kv_fuzz_seeds[] = {"0*", "1*", nullptr};

bool kv_fuzz_own_seed(std::vector<uint8_t>* out)
{
    std::unique_ptr<gmdata> g(new gmdata());
    std::memset(static_cast<void*>(g.get()), 0, sizeof(gmdata));
    return afsave(g.get(), *out);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    std::vector<uint8_t> image(data + 1, data + size);
    if (data[0] % 2 == 1 && !setsum(image)) return 0;
    delete data_load(image.data(), image.size(), 1, image.size());
    return 0;
}
