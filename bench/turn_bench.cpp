// One whole turn (six phases) of the sample scenario through the turn machine, headless: the
// player's fleets at sea on routes between the sample's ports, the computer planning its own.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include "tests/turn/sample_sea.h"

namespace {

// The sample data set lies in the runtime folder.
bool to_runtime_dir()
{
#ifdef KV_RUNTIME_DIR
    return chdir(KV_RUNTIME_DIR) == 0;
#else
    return true;
#endif
}

// A new game with every fleet of the player given a route, the weather and its typhoons on.
bool setup(bool supply)
{
    if (!sample_sea::new_game(1)) return false;
    gm->h.option[sample_sea::k_supply_option] = supply ? 1 : 0;
    sample_sea::typhoons();
    sample_sea::player p;
    p.orders();
    return true;
}

void BM_SampleTurn(benchmark::State& state)
{
    const bool supply = state.range(0) != 0;
    if (!to_runtime_dir() || !setup(supply)) {
        state.SkipWithError("the sample data set is missing (build kv_sample_data)");
        return;
    }
    int phases = 0;
    for (auto _ : state) {
        state.PauseTiming();
        setup(supply);
        state.ResumeTiming();
        const int ticks = sample_sea::run_turn([&] {
            ++phases;
            return true;
        });
        if (ticks < 0) {
            state.SkipWithError("the turn machine did not come back");
            break;
        }
        benchmark::ClobberMemory();
    }
    sample_sea::end_game();
    state.counters["phases"] = benchmark::Counter(phases, benchmark::Counter::kAvgIterations);
    state.SetLabel(supply ? "one turn, supply rule on" : "one turn, supply rule off");
}
BENCHMARK(BM_SampleTurn)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
