// Synthesising every battle sound effect from the recipes, as the build does (it should add well
// under ten seconds to a build).
#include <benchmark/benchmark.h>

#include <string>

#include "se_synth.h"

static void BM_SynthAllEffects(benchmark::State& state)
{
    const auto fx = sesynth::read_recipes(std::string(KV_SOURCE_DIR) + "/tools/data");
    size_t bytes = 0;
    for (auto _ : state) {
        for (const sesynth::effect& e : fx) {
            const auto b = sesynth::wav_bytes(sesynth::synth(e), e.rate);
            bytes += b.size();
            benchmark::DoNotOptimize(b.data());
        }
    }
    state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK(BM_SynthAllEffects)->Unit(benchmark::kMillisecond);
