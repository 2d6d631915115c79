// Fuzz target: the scene file reader (".scn") on arbitrary bytes.
#include "tests/fuzz/fuzz_device.h"

#include "lwobject/lws_scene.h"

// Seeds of the mutation driver: a file the data tools wrote.
extern "C" const char* const kv_fuzz_seeds[] = {"-:dat/scene/sea14.scn", nullptr};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    C3D* dev = fuzzdev::device();
    if (!dev) return 0;
    const std::string path = fuzzdev::as_file(data, size, ".scn");
    if (path.empty()) return 0;
    if (CLws* s = LoadScnModel(dev, path.c_str(), 0)) s->Release();
    return 0;
}
