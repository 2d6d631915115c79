// Fuzz target: the engine's model file reader (".omo") on arbitrary bytes.
#include "tests/fuzz/fuzz_device.h"

#include "lwobject/clwo.h"
#include "lwobject/lwo_model.h"
#include "tools/omo/omo_writer.h"

#include <vector>

// Seeds of the mutation driver: a small model of the model writer (libFuzzer reads its own corpus).
extern "C" const char* const kv_fuzz_seeds[] = {"-*", nullptr};
bool kv_fuzz_own_seed(std::vector<uint8_t>* out)
{
    const std::string path = "seed_" + std::to_string(getpid()) + ".omo";
    const bool ok = OmoWriteFile(path.c_str(), OmoMakeBox(1.0f, ColorF{1, 0, 0, 1}));
    FILE* f = ok ? std::fopen(path.c_str(), "rb") : nullptr;
    if (!f) return false;
    out->clear();
    for (int c; (c = std::fgetc(f)) != EOF;) out->push_back(uint8_t(c));
    std::fclose(f);
    std::remove(path.c_str());
    return !out->empty();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    C3D* dev = fuzzdev::device();
    if (!dev) return 0;
    const std::string path = fuzzdev::as_file(data, size, ".omo");
    if (path.empty()) return 0;
    if (CLwo* m = CreateOmoModel(dev, path.c_str(), 0)) m->Release();
    return 0;
}
