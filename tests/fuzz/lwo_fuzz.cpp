// Fuzz target: the object reader, the writer and the sub-chunk codecs on arbitrary bytes.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "lwobject/lwo.h"
#include "lwobject/lwo_clip.h"
#include "lwobject/lwo_surf1.h"
#include "lwobject/lwo_surf2.h"
#include "tests/lwobject/lwo_fixtures.h"

// Seeds of the mutation driver: an object of each form (libFuzzer reads its own corpus).
extern "C" const char* const kv_fuzz_seeds[] = {"-*", nullptr};
// The mutation driver declares this function weak and calls it for the "-*" seed.
bool kv_fuzz_own_seed(std::vector<uint8_t>* out)
{
    *out = lwofix::lwo2_cube().b;
    return true;
}

namespace {

// The process number keeps the files of parallel runs apart.
std::string temp(const char* what)
{
    return "lwo_fuzz_" + std::to_string(getpid()) + what;  // in the run's own folder
}

// Gives the same raw bytes to each sub-chunk parser in turn. A parsed surface or clip is then
// measured, packed into a buffer of that size and freed, in that order, as the size comes from the
// parsed structure.
void codecs(LwoObject* obj, const uint8_t* data, int size)
{
    LwoSurf2 s2;
    LwoSurf2Parse(obj, size, data, &s2);
    // The extra byte keeps the buffer from being empty, so data() is a real address even when the
    // size is 0.
    std::vector<uint8_t> out(size_t(LwoSurf2Size(obj, &s2)) + 1);
    LwoSurf2Pack(obj, out.data(), &s2);
    LwoSurf2Free(obj, &s2);
    LwoSurf1 s1;
    LwoSurf1Parse(obj, size, data, &s1);
    out.resize(size_t(LwoSurf1Size(obj, &s1)) + 1);
    LwoSurf1Pack(obj, out.data(), &s1);
    LwoSurf1Free(obj, &s1);
    LwoClip c;
    LwoClipParse(obj, size, data, &c);
    out.resize(size_t(LwoClipSize(obj, &c)) + 1);
    LwoClipPack(obj, out.data(), &c);
    LwoClipFree(obj, &c);
    // Envelopes are only parsed and freed here, with no packing step.
    LwoEnvl e;
    LwoEnvlParse(obj, size, data, &e);
    LwoEnvlFree(obj, &e);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Made once per process, so every input overwrites the same two files.
    static const std::string in = temp(".in"), out = temp(".out");
    static FILE* null_out = std::fopen("/dev/null", "w");
    // An empty object lets the parsers see the bytes directly, even when they would not load as a
    // whole object file.
    LwoObject* scratch = LwoNewObject(0);
    codecs(scratch, data, int(size));
    LwoFreeObject(&scratch);

    FILE* f = std::fopen(in.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    LwoObject* obj = LwoLoadObject(in.c_str(), nullptr);
    if (!obj) return 0;
    // The dump runs in full but its text goes to /dev/null.
    LwoDumpObject(obj, null_out);
    LwoSave(obj, out.c_str(), 2, 0);
    LwoSave(obj, out.c_str(), 1, 0);
    // Sorting comes after both saves, so they write the polygons in the order they were loaded.
    LwoSortPolygons(obj);
    LwoFreeObject(&obj);
    return 0;
}
