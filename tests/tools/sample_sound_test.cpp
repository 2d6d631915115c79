// The battle's sound effects in the built dat/: a file for exactly the effects the pool lets sound,
// each one the game's header check takes, played through the effect pool and the real mixer into
// SDL's disk audio driver; the synthesiser's bytes are the same on every run and its bad rows
// stop it with their line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/dlog.h"
#include "engine/sound.h"
#include "data/sound_pool.h"
#include "se_synth.h"
#include "src.h"

namespace fs = std::filesystem;

namespace {

const fs::path kDat = fs::path(KV_RUNTIME_DIR) / "dat";

std::string read_text(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

std::vector<uint8_t> read_all(const fs::path& p)
{
    const std::string t = read_text(p);
    return std::vector<uint8_t>(t.begin(), t.end());
}

// A fresh folder to run in, its dat/ the built one (only read), the log written there.
struct scratch {
    fs::path old, dir;
    scratch()
    {
        old = fs::current_path();
        char name[] = "/tmp/kv_se_XXXXXX";
        dir = mkdtemp(name);
        fs::create_directory_symlink(kDat, dir / "dat");
        fs::current_path(dir);
        log_close();
        log_open((dir / "test.log").c_str());
    }
    ~scratch()
    {
        log_close();
        fs::current_path(old);
        fs::remove_all(dir);  // removes the link, not the data behind it
    }
    std::string log() const { return read_text(dir / "test.log"); }
};

// The samples of a built effect, as the header check finds them.
struct effect_file {
    wave_info info;
    std::vector<int16_t> s;
    explicit effect_file(int n)
    {
        const std::string rel = sesynth::se_file(n);
        uint8_t* head = wavload(rel.c_str(), WAV_HEADER_BYTES, &info);
        if (!head) return;
        std::free(head);
        const std::vector<uint8_t> all = read_all(kDat / rel);
        s.resize(size_t(info.data_size) / 2);
        std::memcpy(s.data(), all.data() + info.data_ofs, s.size() * 2);
    }
    int peak(size_t from, size_t to) const
    {
        int p = 0;
        for (size_t i = from; i < to && i < s.size(); ++i) p = std::max(p, std::abs(int(s[i])));
        return p;
    }
};

constexpr size_t kEdge = 220;  // 5 ms at 44.1 kHz

}  // namespace

TEST(SampleSound, FilesForExactlyTheSoundingEffectsInTheGamesFormat)
{
    scratch sc;
    uintmax_t total = 0;
    for (int n = 0; n < SE_N; ++n) {
        SCOPED_TRACE(n);
        const bool sounds = se_table_entry(n).limit > 0;
        EXPECT_EQ(sesynth::se_sounds(n), sounds);
        ASSERT_EQ(fs::is_regular_file(kDat / sesynth::se_file(n)), sounds);
        if (!sounds) continue;
        total += fs::file_size(kDat / sesynth::se_file(n));
        const effect_file f(n);
        ASSERT_FALSE(f.s.empty());
        EXPECT_EQ(f.info.format_tag, 1);
        EXPECT_EQ(f.info.bits, 16);
        EXPECT_EQ(f.info.channels, 1);
        EXPECT_EQ(f.info.rate, 44100);  // the mixer's rate: no resampling
        EXPECT_EQ(size_t(f.info.data_ofs) + size_t(f.info.data_size), fs::file_size(kDat / sesynth::se_file(n)));
        EXPECT_LE(f.s.size(), 44100u * 5 / 2);
        // Every effect begins and ends at silence; one that is replayed when its channel falls
        // silent stays quiet for its first and last 5 ms, so its plays join without a click.
        EXPECT_EQ(f.s.front(), 0);
        EXPECT_EQ(f.s.back(), 0);
        const int peak = f.peak(0, f.s.size());
        EXPECT_GE(peak, 32767 * 2 / 5);
        EXPECT_LT(peak, 32767);
        if (se_table_entry(n).repeats > 0) {
            EXPECT_LT(f.peak(0, kEdge), peak / 20);
            EXPECT_LT(f.peak(f.s.size() - kEdge, f.s.size()), peak / 20);
        }
    }
    EXPECT_LT(total, 5u * 1024 * 1024);
    EXPECT_EQ(sc.log(), "");
}

// The build's files are what the recipes give on any later run, byte for byte.
TEST(SampleSound, SynthesisIsDeterministic)
{
    const std::vector<sesynth::effect> fx = sesynth::read_recipes(std::string(KV_SOURCE_DIR) + "/tools/data");
    ASSERT_EQ(fx.size(), 21u);
    for (const sesynth::effect& e : fx) {
        SCOPED_TRACE(e.n);
        EXPECT_TRUE(sesynth::wav_bytes(sesynth::synth(e), e.rate) == read_all(kDat / sesynth::se_file(e.n)));
    }
}

// Each sounding effect started through the pool plays whole and unchanged on the disk driver
// (replays included): not silent, not clipped, and no "not loaded" line.
TEST(SampleSound, EveryEffectPlaysThroughThePoolIntoTheDiskDriver)
{
    scratch sc;
    const std::string raw = (sc.dir / "out.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);  // a mixing pass a millisecond: faster than real time
    for (int n = 0; n < SE_N; ++n) {
        const se_entry& e = se_table_entry(n);
        if (e.limit == 0) continue;
        SCOPED_TRACE(n);
        const effect_file f(n);
        ASSERT_FALSE(f.s.empty());
        ASSERT_EQ(sound_init(nullptr), 0);
        se_reset();
        ASSERT_EQ(se_play(n), 1);
        for (int i = 0; i < 20000 && (sound_is_playing(e.ch) || e.repeat_count < e.repeats); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            se_update();
        }
        EXPECT_EQ(sound_is_playing(e.ch), 0);
        EXPECT_EQ(e.repeat_count, e.repeats);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        se_reset();
        sound_uninit();

        const std::string t = read_text(raw);
        std::vector<int16_t> out(t.size() / 2);
        std::memcpy(out.data(), t.data(), out.size() * 2);
        // Same rate and full volume: every play puts the file's samples out as they stand.
        long long file_energy = 0, out_energy = 0;
        size_t file_sounding = 0, out_sounding = 0;
        for (int16_t v : f.s) {
            file_energy += int64_t(v) * v;
            file_sounding += v != 0;
        }
        int out_peak = 0;
        for (size_t i = 0; i + 1 < out.size(); i += 2) {
            ASSERT_EQ(out[i], out[i + 1]) << i / 2;
            out_energy += int64_t(out[i]) * out[i];
            out_sounding += out[i] != 0;
            out_peak = std::max(out_peak, std::abs(int(out[i])));
        }
        const int plays = 1 + e.repeats;
        EXPECT_EQ(out_sounding, file_sounding * plays);
        EXPECT_EQ(out_energy, file_energy * plays);
        EXPECT_EQ(out_peak, f.peak(0, f.s.size()));
        EXPECT_LT(out_peak, 32767);
        EXPECT_GT(std::sqrt(double(file_energy) / double(f.s.size())), 1500.0);  // not silence
    }
    unsetenv("SDL_DISKAUDIODELAY");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(sc.log(), "");
}

namespace {

const std::vector<int> kSoundingList = {0, 1, 2, 3, 4, 5, 9, 10, 11, 14, 15, 19, 20, 22, 29, 30, 40, 41, 42, 43, 44};

// Valid recipes: a row and one noise layer for each sounding effect, effect k's rows on line k + 2.
struct recipes {
    std::vector<std::string> effects = {"effect rate peak what"};
    std::vector<std::string> layers = {"effect shape start length level f0 f1 attack release decay"};
    recipes()
    {
        for (int n : kSoundingList) {
            effects.push_back(std::to_string(n) + " - 0.5 \"x\"");
            layers.push_back(std::to_string(n) + " noise 0 0.1 1 100 1000 0.01 0.01 -");
        }
    }
    static int line_of(int n) { return int(std::find(kSoundingList.begin(), kSoundingList.end(), n) - kSoundingList.begin()) + 2; }
    static std::string join(const std::vector<std::string>& v)
    {
        std::string s;
        for (const std::string& l : v) s += l + "\n";
        return s;
    }
    std::vector<sesynth::effect> parse() const { return sesynth::parse_recipes(join(effects), join(layers)); }
};

}  // namespace

TEST(SampleSound, BadRecipeRowsStopWithTheirLine)
{
    struct bad {
        const char* what;
        std::function<void(recipes&)> edit;
        const char* file;
        int line;
        const char* reason;
    };
    const int l10 = recipes::line_of(10), l19 = recipes::line_of(19);
    const std::vector<bad> cases = {
        {"unknown shape", [&](recipes& r) { r.layers[l10 - 1] = "10 whistle 0 0.1 1 100 1000 0 0 -"; }, "se_layers.txt",
         l10, "shape: 'whistle' is not noise, rumble, sweep, buzz or pulses"},
        {"negative length", [&](recipes& r) { r.layers[l10 - 1] = "10 noise 0 -0.1 1 100 1000 0 0 -"; }, "se_layers.txt",
         l10, "length: -0.1 is not above 0"},
        {"zero length", [&](recipes& r) { r.layers[l10 - 1] = "10 noise 0 0 1 100 1000 0 0 -"; }, "se_layers.txt", l10,
         "length: 0 is not above 0"},
        {"rate too low", [&](recipes& r) { r.effects[l10 - 1] = "10 99 0.5 x"; }, "se_effects.txt", l10,
         "rate: 99 is outside 100 to 200000"},
        {"rate too high", [&](recipes& r) { r.effects[l10 - 1] = "10 200001 0.5 x"; }, "se_effects.txt", l10,
         "rate: 200001 is outside 100 to 200000"},
        {"pitch above half the rate", [&](recipes& r) { r.effects[l10 - 1] = "10 8000 0.5 x"; r.layers[l10 - 1] = "10 sweep 0 0.1 1 100 5000 0 0 -"; },
         "se_layers.txt", l10, "f1: 5000 is out of range"},
        {"an effect that never sounds", [](recipes& r) { r.effects.push_back("6 - 0.5 x"); }, "se_effects.txt", 23,
         "effect 6 never sounds (its start limit is 0)"},
        {"a layer without its effect", [&](recipes& r) { r.layers[l10 - 1] = "7 noise 0 0.1 1 100 1000 0 0 -"; },
         "se_layers.txt", l10, "effect 7 has no row in se_effects.txt"},
        {"an effect without layers", [&](recipes& r) { r.layers[l19 - 1] = "# none"; }, "se_effects.txt", l19,
         "effect 19 has no layers in se_layers.txt"},
        {"a sounding effect without a recipe", [&](recipes& r) { r.effects[l19 - 1] = r.layers[l19 - 1] = "# none"; },
         "se_effects.txt", 0, "se/qm5_19.wav: no recipe for sounding effect 19"},
    };
    ASSERT_EQ(recipes().parse().size(), 21u);
    for (const bad& c : cases) {
        SCOPED_TRACE(c.what);
        recipes r;
        c.edit(r);
        try {
            r.parse();
            ADD_FAILURE() << "accepted";
        } catch (const databuild::build_error& e) {
            EXPECT_EQ(e.file, c.file);
            EXPECT_EQ(e.line, c.line);
            EXPECT_EQ(e.reason, c.reason);
        }
    }
}

// The recipes take exactly the rates the game's header check takes.
TEST(SampleSound, RatesAgreeWithTheHeaderCheck)
{
    scratch sc;
    for (int rate : {99, 100, 200000, 200001}) {
        SCOPED_TRACE(rate);
        recipes r;
        r.effects[recipes::line_of(10) - 1] = "10 " + std::to_string(rate) + " 0.5 x";
        r.layers[recipes::line_of(10) - 1] = "10 noise 0 0.1 1 10 40 0.01 0.01 -";  // below half of 100
        bool taken = true;
        try {
            r.parse();
        } catch (const databuild::build_error&) {
            taken = false;
        }
        const std::vector<uint8_t> b = sesynth::wav_bytes(std::vector<int16_t>(64, 0), rate);
        wave_info info;
        const int ofs = check_wav_header(int(b.size()), b.data(), &info, nullptr);
        EXPECT_EQ(ofs > 0, taken);
        if (taken) {
            EXPECT_EQ(info.rate, rate);
        }
    }
    EXPECT_EQ(sc.log(), "!check_wav_header RIFF-WAVE 1 channels 99 Hz not supported!\n"
                        "!check_wav_header RIFF-WAVE 1 channels 200001 Hz not supported!\n");
}

// The tool itself: a bad row names the file and line on stderr, fails, and writes nothing.
TEST(SampleSound, ToolStopsOnABadRowWithItsLine)
{
    scratch sc;
    recipes r;
    r.layers[recipes::line_of(10) - 1] = "10 whistle 0 0.1 1 100 1000 0 0 -";
    fs::create_directory(sc.dir / "src");
    std::ofstream(sc.dir / "src/se_effects.txt") << recipes::join(r.effects);
    std::ofstream(sc.dir / "src/se_layers.txt") << recipes::join(r.layers);
    const std::string cmd = std::string(KV_MAKE_SOUND) + " " + (sc.dir / "src").string() + " " +
                            (sc.dir / "out").string() + " 2> " + (sc.dir / "err.txt").string();
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(read_text(sc.dir / "err.txt"), (sc.dir / "src").string() + "/se_layers.txt:" +
                                                 std::to_string(recipes::line_of(10)) +
                                                 ": error: shape: 'whistle' is not noise, rumble, sweep, buzz or pulses\n");
    EXPECT_FALSE(fs::exists(sc.dir / "out"));
}
