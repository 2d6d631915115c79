// Fuzz target: the WAV header check, over the whole input as the file's first bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sound.h"

extern "C" const char* const kv_fuzz_seeds[] = {"-:dat/se/qm5_00.wav", "-:dat/se/qm5_01.wav", nullptr};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20) return 0;
    // An exact-size copy, so a read past the end is caught.
    std::vector<uint8_t> bytes(data, data + size);
    wave_info info;
    int data_size = 0;
    check_wav_header(static_cast<int>(size), bytes.data(), &info, &data_size);
    return 0;
}
