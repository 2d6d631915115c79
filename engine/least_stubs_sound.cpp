#include "engine/least_stubs_sound.h"

#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/dlog.h"

DataPath::DataPath(const char* format, ...)
{
    if (!format) return;
    char buf[260];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    const bool as_is = buf[0] == '.' || buf[0] == '/';
    const size_t n = std::strlen(buf) + 8;
    path = static_cast<char*>(std::malloc(n));
    std::snprintf(path, n, "%s%s", as_is ? "" : "./dat/", buf);
}

DataPath::~DataPath() { std::free(path); }

uint16_t DataPath::stat_mode() const
{
    struct stat st;
    if (!path || stat(path, &st) != 0) return 0;
    return static_cast<uint16_t>(st.st_mode);
}

void* loaddatafile(const char* name, long* size_out, long wanted, int quiet)
{
    DataPath p("%s", name ? name : "");
    if (!name || !p.stat_mode()) {
        if (!quiet) LogPrintf("!loaddatafile: [%.99s] not exist!\n", p.path ? p.path : "");
        return nullptr;
    }
    FILE* f = std::fopen(p.path, "rb");
    if (!f) {
        if (!quiet) LogPrintf("!loaddatafile [%.99s] open error!\n", p.path);
        return nullptr;
    }
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::rewind(f);
    const long amount = wanted > 0 ? wanted : size;
    void* block = std::malloc(amount > 0 ? amount : 1);
    const long got = static_cast<long>(std::fread(block, 1, amount, f));
    std::fclose(f);
    if (size_out) *size_out = size;
    if (got == amount || quiet) return block;
    LogPrintf("!loaddatafile read [%.99s] %d != %d!\n", name, static_cast<int>(got), static_cast<int>(amount));
    std::free(block);
    return nullptr;
}

gmdata* gm = nullptr;

short GetAsyncKeyState(int) { return 0; }

int GetAdapterCaps(D3DCAPS8* out, int)
{
    if (!out) return -1;
    out->VertexShaderVersion = 0;
    out->PixelShaderVersion = 0;
    return -1;
}
