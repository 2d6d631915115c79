// Every reader of outside files against the same hostile forms of its own sample file: cut short,
// emptied, the magic broken, and counts or indexes in the header made huge or negative. Each form
// is refused or read within bounds and never crashes (the sanitizer run also stops any read out of
// bounds and any allocation sized by an unchecked count); an empty or seven-byte file is refused
// or reported, and a refusal leaves a line in the debug log.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base.h"
#include "data/gmsave.h"
#include "data/scn_event.h"
#include "data/scn_load.h"
#include "data/unit_tables.h"
#include "engine/ctex.h"
#include "engine/sound.h"
#include "gmdata.h"
#include "lwobject/clwo.h"
#include "lwobject/lwo.h"
#include "lwobject/lwo_model.h"
#include "lwobject/lws_scene.h"
#include "map/landmap.h"
#include "platform/d3dx_image.h"
#include "tests/engine/res_fixture.h"
#include "tests/lwobject/lwo_fixtures.h"
#include "tools/omo/omo_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Reads one byte at a time up to end of file. A file that cannot be opened gives the same empty
// vector as an empty file; for samples, the size check in the test tells the two apart.
Bytes read_all(const std::string& path)
{
    Bytes b;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        // fgetc's result must stay an int: narrowed to a byte first, a 0xFF in the data could not
        // be told from EOF.
        for (int c; (c = std::fgetc(f)) != EOF;) b.push_back(uint8_t(c));
        std::fclose(f);
    }
    return b;
}

// True only when every byte was written and the close succeeded. An empty vector is valid input
// and leaves a file of length zero, which the "empty" form needs.
bool write_all(const std::string& path, const Bytes& b)
{
    std::remove(path.c_str());  // a link into the runtime folder is replaced, not written through
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = b.empty() || std::fwrite(b.data(), 1, b.size(), f) == b.size();
    // fclose stands first in the condition so that the file is closed even after a short write; a
    // failure to flush counts as a failed write too.
    return std::fclose(f) == 0 && ok;
}

// One reader: where its file lives, how to read it (true: accepted) and its sample.
struct Reader {
    const char* name;
    // Some readers are asked for a shorter name than this: the wave is written to dat/hostile.wav
    // but requested as hostile.wav. Both must lead to the same file, or the reader never sees the
    // damaged bytes.
    std::string path;                       // the file the reader opens (in the test's folder)
    // Called once, before the first write to `path`. For the tables and scenario files the two are
    // the same file, so reading later would return a damaged form.
    std::function<Bytes()> sample;          // a good file
    std::function<bool()> read;             // reads `path`
    bool short_refused;                     // an empty or seven-byte file is refused
    // Independent of short_refused: the land mask and turn event readers may accept a short file,
    // but must still write a line about it.
    bool logs;                              // a refusal writes a line (the model reader's is silent)
};

// One way to damage a sample. make returns a new vector and leaves its argument alone, so each
// form starts from the good bytes and damage does not add up.
struct Form {
    const char* name;
    std::function<Bytes(const Bytes&)> make;
    bool short_form;
};

// An n beyond the end gives the whole vector. The "one byte short" form passes size() - 1, which
// would wrap round on an empty sample; the test's minimum size rules that out.
Bytes cut(const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + long(std::min(n, b.size()))); }
// Overwrites four bytes in little-endian order on its own copy: v = 0x7FFFFFFF at 4 gives FF FF FF
// 7F in bytes 4 to 7. Bytes that would fall past the end are dropped, so the length never changes.
Bytes put32(Bytes b, size_t at, uint32_t v)
{
    for (int k = 0; k < 4 && at + k < b.size(); ++k) b[at + k] = uint8_t(v >> (8 * k));
    return b;
}

class HostileFiles : public RecEngine {};

}  // namespace

// For each reader, first proves that the untouched sample is accepted, then writes every form over
// the same path and reads it again. Without that first step a refusal could come from a bad path
// or setup instead of the damage.
TEST_F(HostileFiles, EveryReaderRefusesOrBoundsEveryForm)
{
    // Static storage lets the lambdas below use gm and bases without capturing them.
    static gmdata* gm = new gmdata();
    static base* bases = new base[BS_N];
    std::memset(static_cast<void*>(gm), 0, sizeof(gmdata));
    C3D* dev = dev_;
    const std::vector<Reader> readers = {
        {"scenario image", "dat/scenario/sc01_t.bin", [] { return read_all("dat/scenario/sc01_t.bin"); },
         [] { return scn_load(gm, 1) == 1; }, true, true},
        {"base file", "dat/scenario/base01_t.bin", [] { return read_all("dat/scenario/base01_t.bin"); },
         [] { return base::load(bases, 1) > 0; }, true, true},
        {"aircraft table", "dat/ac_00.dat", [] { return read_all("dat/ac_00.dat"); },
         [] { return loaddata_ac("ac_00.dat") == 1; }, true, true},
        {"warship table", "dat/ship00.dat", [] { return read_all("dat/ship00.dat"); },
         [] { return loaddata_clas("ship00.dat") == 1; }, true, true},
        {"turn events", "dat/event/turnEvent00_t.dat", [] { return read_all("dat/event/turnEvent00_t.dat"); },
         [] { gTurnEvent.clear(); return gTurnEvent.load_file(); }, false, true},
        {"image", "hostile.bmp", [] { return read_all("dat/gra/t_title.bmp"); },
         [dev] {
             CTex* t = CreateTextureFromFile(dev, "./hostile.bmp", 1, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, 1,
                                             ColorF{0, 0, 0, 0}, 0);
             if (t) t->Release();
             return t != nullptr;
         }, true, true},
        {"wave", "dat/hostile.wav", [] { return read_all("dat/se/qm5_00.wav"); },
         [] {
             wave_info info;
             uint8_t* b = wavload("hostile.wav", 1 << 20, &info);
             std::free(b);
             return b != nullptr;
         }, true, true},
        {"land mask", "hostile_land.bmp", [] { return read_all("dat/map/landmap.bmp"); },
         [] {
             Bytes b = read_all("hostile_land.bmp");
             landmap* m = landmap_create(b.data(), long(b.size()));
             landmap_delete();
             return m != nullptr;
         }, false, true},
        {"save", "hostile.sav", [] {
             // No save file is taken from disk: a zeroed record with only its magic, size and
             // version set goes through the game's own writer, and those bytes are the sample.
             std::unique_ptr<gmdata> g(new gmdata());
             std::memset(static_cast<void*>(g.get()), 0, sizeof(gmdata));
             g->h.magic = GM_MAGIC;
             g->h.size = GM_SIZE;
             g->h.version = GM_VERSION;
             Bytes out;
             afsave(g.get(), out);
             return out;
         },
         [] {
             Bytes b = read_all("hostile.sav");
             gmdata* g = data_load(b.data(), b.size(), 1, b.size());
             delete g;
             return g != nullptr;
         }, true, true},
        {"model", "hostile.omo", [] {
             OmoWriteFile("sample.omo", OmoMakeBox(1.0f, ColorF{1, 0, 0, 1}));
             return read_all("sample.omo");
         },
         [dev] {
             CLwo* m = CreateOmoModel(dev, "./hostile.omo", 0);
             if (m) m->Release();
             return m != nullptr;
         }, true, false},
        {"scene", "hostile.scn", [] { return read_all("dat/scene/sea14.scn"); },
         [dev] {
             CLws* s = LoadScnModel(dev, "./hostile.scn", 0);
             if (s) s->Release();
             return s != nullptr;
         }, true, true},
        {"LightWave object", "hostile.lwo", [] { return lwofix::lwo2_cube().b; },
         [dev] {
             CLwo* m = CreateLwoModel(dev, "./hostile.lwo");
             if (m) m->Release();
             return m != nullptr;
         }, true, true},
    };
    // The offsets are the same for every format, whatever field lies there. So the forms after the
    // first two may be accepted or refused; a refusal only has to be logged. XOR with 0x5A changes
    // each of the first four bytes whatever they hold.
    const std::vector<Form> forms = {
        {"empty", [](const Bytes&) { return Bytes{}; }, true},
        {"seven bytes", [](const Bytes& b) { return cut(b, 7); }, true},
        {"half", [](const Bytes& b) { return cut(b, b.size() / 2); }, false},
        {"one byte short", [](const Bytes& b) { return cut(b, b.size() - 1); }, false},
        {"magic broken", [](const Bytes& b) { Bytes c = b; for (size_t i = 0; i < 4 && i < c.size(); ++i) c[i] ^= 0x5A; return c; }, false},
        {"huge count at 4", [](const Bytes& b) { return put32(b, 4, 0x7FFFFFFFu); }, false},
        {"huge count at 8", [](const Bytes& b) { return put32(b, 8, 0x7FFFFFFFu); }, false},
        {"negative at 12", [](const Bytes& b) { return put32(b, 12, 0xFFFFFFFFu); }, false},
        {"negative at 16", [](const Bytes& b) { return put32(b, 16, 0xFFFFFFFFu); }, false},
    };
    for (const Reader& r : readers) {
        const Bytes good = r.sample();
        // More than 16 bytes means that even the form writing at offset 16 changes at least one
        // byte.
        ASSERT_GT(good.size(), 16u) << r.name;
        ASSERT_TRUE(write_all(r.path, good)) << r.name;
        {
            // The inner block ends this capture before the loop below opens its own on the same
            // file name.
            LogCapture log("hostile_log.txt");
            const bool ok = r.read();
            EXPECT_TRUE(ok) << r.name << ": the sample itself\n" << log.Text();
            if (!ok) continue;
        }
        for (const Form& f : forms) {
            ASSERT_TRUE(write_all(r.path, f.make(good))) << r.name;
            LogCapture log("hostile_log.txt");
            const bool accepted = r.read();
            const bool logged = !log.Text().empty();
            if (f.short_form && r.short_refused) EXPECT_FALSE(accepted) << r.name << ": " << f.name;
            // Checked whether or not the file was accepted, unlike the next line, which covers
            // refusals of any form.
            if (f.short_form && r.logs) EXPECT_TRUE(logged) << r.name << ": " << f.name;
            if (!accepted && r.logs) EXPECT_TRUE(logged) << r.name << ": " << f.name << " refused without a line";
        }
        std::remove(r.path.c_str());
    }
}
