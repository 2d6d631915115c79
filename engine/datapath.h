// Data-file paths under the data root and whole-file loading.
#pragma once

#include <cstdint>

constexpr const char* DATA_ROOT = "./dat/";
constexpr int DATA_PATH_MAX = 260;
constexpr long LOADDATA_MAX = 0x6400000;   // 104,857,600 bytes

class DataPath {
public:
    // printf-style; a text beginning "." or "/" is used as it stands, any other goes under DATA_ROOT.
    // A text that does not fit the 260-byte buffer gives no path (logged), never a cut one.
    explicit DataPath(const char* format, ...) __attribute__((format(printf, 2, 3)));
    ~DataPath();
    DataPath(const DataPath&) = delete;
    DataPath& operator=(const DataPath&) = delete;

    const char* get() const { return path_; }
    operator const char*() const { return path_; }
    // File-mode bits (16 bits) of the path, 0 when it does not exist.
    uint16_t stat_mode() const;

private:
    char* path_ = nullptr;
};

// Reads a data file whole into a new block the caller frees with std::free. wanted > 0 reads that
// many bytes; quiet drops the not-found and open-error lines. size_out gets the file size whenever
// the read took place. Returns null on failure.
void* loaddatafile(const char* name, long* size_out, long wanted, int quiet);
