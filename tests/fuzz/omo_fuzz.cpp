// libFuzzer target: the engine's model file reader (".omo") on arbitrary bytes.
#include "tests/fuzz/fuzz_device.h"

#include "lwobject/clwo.h"
#include "lwobject/lwo_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    C3D* dev = fuzzdev::device();
    if (!dev) return 0;
    const std::string path = fuzzdev::as_file(data, size, ".omo");
    if (path.empty()) return 0;
    if (CLwo* m = CreateOmoModel(dev, path.c_str(), 0)) m->Release();
    return 0;
}
