// Helpers of the game-data fuzz targets: each input becomes the data file its reader opens, under
// ./dat/ of the run's own working folder. kv_fuzz_seeds lists where the data tools' files give the
// seeds: "<selector>:<path under the runtime folder>" (selector '-' for none, else a digit that
// becomes the input's first byte), "=<text>" for a seed given inline, or "*" for one the target
// makes itself (kv_fuzz_own_seed).
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace fuzzfile {

// Writes the bytes to the path (relative to the working folder), making its folders.
inline bool put(const std::string& path, const uint8_t* data, size_t size)
{
    for (size_t i = path.find('/'); i != std::string::npos; i = path.find('/', i + 1))
        mkdir(path.substr(0, i).c_str(), 0755);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

}  // namespace fuzzfile
