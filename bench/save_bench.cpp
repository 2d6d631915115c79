// Save slots over the sample scenario: one save, one whole load, and the listing of the 100 slot
// heads the slot dialog shows (each should stay within 20 ms).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "data/gmsave.h"
#include "data/scn_load.h"
#include "data/slot_dlg.h"
#include "gmdata.h"

namespace {

namespace fs = std::filesystem;

// The sample game in a folder of its own beside the runtime folder's data set.
struct sample_game {
    fs::path home, dir;
    bool ok = false;
    sample_game()
    {
#ifdef KV_RUNTIME_DIR
        home = KV_RUNTIME_DIR;
#else
        home = fs::current_path();
#endif
        // The process id keeps two runs at the same time out of each other's folder.
        dir = home / ("save_bench_" + std::to_string(::getpid()));
        std::error_code ec;
        // Clears what an earlier process with the same id may have left; the error code keeps a
        // failure here from throwing.
        fs::remove_all(dir, ec);
        fs::create_directories(dir);
        fs::create_directory_symlink(home / "dat", dir / "dat", ec);
        // Relative paths resolve inside the new folder from here on, and dat is reached through
        // the link.
        fs::current_path(dir);
        delete gm;
        gm = new gmdata;
        gm->h.scn_no = 1;
        env_default(gm);
        gm->bd_n = base::load(gm->bs, 1);
        gm->bd_n = 198;
        ok = scn_load(gm, 1) == 1;
    }
    ~sample_game()
    {
        delete gm;
        gm = nullptr;
        // Steps out of the folder before deleting it. remove_all deletes the dat link itself and
        // does not follow it, so the data set stays.
        fs::current_path(home);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

void BM_SaveSample(benchmark::State& state)
{
    sample_game g;
    if (!g.ok) {
        state.SkipWithError("no sample scenario");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(gm->save(0));
}
BENCHMARK(BM_SaveSample)->Unit(benchmark::kMillisecond);

void BM_LoadSample(benchmark::State& state)
{
    sample_game g;
    // The save in this test also writes slot 0, which the timed loop then reads; 0 means it
    // succeeded.
    if (!g.ok || gm->save(0) != 0) {
        state.SkipWithError("no sample scenario");
        return;
    }
    for (auto _ : state) {
        // The pointer frees each loaded game at the end of its round, so the timing includes the
        // freeing as well as the load.
        std::unique_ptr<gmdata> loaded(gmdata::load(0, 1));
        if (!loaded) {
            state.SkipWithError("the slot did not load");
            return;
        }
        benchmark::DoNotOptimize(loaded.get());
    }
}
BENCHMARK(BM_LoadSample)->Unit(benchmark::kMillisecond);

void BM_ListSlotHeads(benchmark::State& state)
{
    sample_game g;
    if (!g.ok) {
        state.SkipWithError("no sample scenario");
        return;
    }
    // Only even slots are filled, and the folder started empty, so the listing meets saved and
    // unsaved slots in turn.
    for (int s = 0; s < SAVE_SLOT_N; s += 2) gm->save(s);
    char line[160];
    for (auto _ : state)
        for (int s = 0; s < SAVE_SLOT_N; ++s) benchmark::DoNotOptimize(slot_line(s, line, sizeof line));
}
BENCHMARK(BM_ListSlotHeads)->Unit(benchmark::kMillisecond);

}  // namespace
