/*
 * Turns a formatted name into a heap-held path and loads a data file through it. loaddatafile
 * builds a DataPath, looks the path up with stat, measures the file by seeking to its end, then
 * reads and closes it. A DataPath left null stands for refused input and stops the load before a
 * file is opened.
 */
#include "engine/datapath.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "engine/dlog.h"

DataPath::DataPath(const char* format, ...)
{
    if (!format) return;
    char buf[DATA_PATH_MAX];
    va_list ap;
    va_start(ap, format);
    int n = std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    if (n < 0) return;
    if (n >= DATA_PATH_MAX) {
        // A cut path could name another file; refuse it.
        LogPrintf("! DataPath: [%.99s] buffer overrun!", buf);
        return;
    }
    const bool as_is = buf[0] == '.' || buf[0] == '/';
    // For "a.bin" the prefix takes 6 bytes and the name 5, so 12 are allocated with the
    // terminator; "./a.bin" gets no prefix.
    const size_t root = as_is ? 0 : std::strlen(DATA_ROOT);
    path_ = static_cast<char*>(std::malloc(root + size_t(n) + 1));
    if (!path_) return;
    if (root) std::memcpy(path_, DATA_ROOT, root);
    std::memcpy(path_ + root, buf, size_t(n) + 1);
}

DataPath::~DataPath() { std::free(path_); }

uint16_t DataPath::stat_mode() const
{
    struct stat st;
    if (!path_ || ::stat(path_, &st) != 0) return 0;
    return uint16_t(st.st_mode);
}

void* loaddatafile(const char* name, long* size_out, long wanted, int quiet)
{
    // The name is data, never a format.
    DataPath path(name ? "%s" : nullptr, name);
    if (!path.get()) {
        if (!quiet) LogPrintf("!loaddatafile: [%.99s] NULL!\n", name ? name : "(null)");
        return nullptr;
    }
    if (path.stat_mode() == 0) {
        if (!quiet) LogPrintf("!loaddatafile: [%.99s] not exist!\n", path.get());
        return nullptr;
    }
    FILE* f = std::fopen(path.get(), "rb");
    if (!f) {
        if (!quiet) LogPrintf("!loaddatafile [%.99s] open error!\n", path.get());
        return nullptr;
    }
    if (std::fseek(f, 0, SEEK_END) != 0) {
        LogPrintf("!loaddatafile [%.99s] fseek error!\n", name);
        std::fclose(f);
        return nullptr;
    }
    const long size = std::ftell(f);
    if (size < 0) {
        LogPrintf("!loaddatafile [%.99s] ftell error!\n", name);
        std::fclose(f);
        return nullptr;
    }
    // The limit applies to the file's full size, even when wanted asks for fewer bytes.
    if (size > LOADDATA_MAX) {
        LogPrintf("!loaddatafile [%.99s] size %ld!\n", name, size);
        std::fclose(f);
        return nullptr;
    }
    std::rewind(f);
    // An empty file with wanted 0 gives amount 0; one byte is still allocated, so the caller gets
    // a block, not null.
    const long amount = wanted > 0 ? wanted : size;
    // Zero-filled, so a quiet short read hands back no stale bytes.
    void* block = std::calloc(size_t(amount > 0 ? amount : 1), 1);
    if (!block) {
        LogPrintf("!loaddatafile [%.99s] alloc %ld error!\n", name, amount);
        std::fclose(f);
        return nullptr;
    }
    const size_t got = amount > 0 ? std::fread(block, 1, size_t(amount), f) : 0;
    std::fclose(f);
    if (size_out) *size_out = size;
    // With wanted 100 on a 60-byte file, a quiet call returns 60 bytes followed by 40 zeros, while
    // a loud one logs, frees the block and returns null; size_out holds 60 either way.
    if (long(got) == amount || quiet) return block;
    LogPrintf("!loaddatafile read [%.99s] %d != %d!\n", name, int(got), int(amount));
    std::free(block);
    return nullptr;
}
