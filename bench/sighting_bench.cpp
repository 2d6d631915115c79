// Sighting on the sample scenario with the search option on: the base and task-force passes of
// one fleet hour with search slots flown from 40 bases, the submarine phase, and the air
// formation pass with 64 formations of each side in the air.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include "data/rnd.h"
#include "tests/turn/air_orders.h"
#include "tests/turn/sample_sea.h"
#include "turn/phase_base.h"
#include "turn/scout.h"

namespace {

constexpr int k_search_option = 10;

// A new sample game with the search on and slots at up to 40 bases, airborne after one step.
bool sample_game()
{
#ifdef KV_RUNTIME_DIR
    if (chdir(KV_RUNTIME_DIR) != 0) return false;
#endif
    if (!sample_sea::new_game(1, 0)) return false;
    gm->h.option[k_search_option] = 1;
    seed_random(7);
    int scouts = 0;
    for (int b = 0; b < BS_N && scouts < 40; ++b) {
        if (!get_bs(b)->is_valid()) continue;
        for (int k = 1; k <= SRCH_SLOT_N && scouts < 40; k += 4) {
            const air_orders::order o{air_orders::SCOUT, get_bs_side(b), gm->bs[b].name, "", k, 1};
            if (air_orders::apply(o).empty()) ++scouts;
        }
    }
    phase_base_step();
    return true;
}

void BM_FleetHourSighting(benchmark::State& state)
{
    if (!sample_game()) {
        state.SkipWithError("the sample data set is missing (build kv_sample_data)");
        return;
    }
    for (auto _ : state) {
        bs_sighting_pass();
        tf_sighting_pass();
        benchmark::ClobberMemory();
    }
    sample_sea::end_game();
    state.SetLabel("base and task-force passes, slots at 40 bases (target: 50 us)");
}
BENCHMARK(BM_FleetHourSighting)->Unit(benchmark::kMicrosecond);

void BM_SubmarinePhase(benchmark::State& state)
{
    if (!sample_game()) {
        state.SkipWithError("the sample data set is missing (build kv_sample_data)");
        return;
    }
    // The attacks it starts are timed by the battle benchmarks.
    btl_skip = 1;
    for (auto _ : state) {
        sf_phase();
        benchmark::ClobberMemory();
        state.PauseTiming();
        least_popups().clear();
        state.ResumeTiming();
    }
    btl_skip = 0;
    sample_sea::end_game();
    state.SetLabel("every submarine fleet searched, attacks skipped (target: 0.5 ms)");
}
BENCHMARK(BM_SubmarinePhase)->Unit(benchmark::kMicrosecond);

void BM_AirFormationSighting(benchmark::State& state)
{
    if (!sample_game()) {
        state.SkipWithError("the sample data set is missing (build kv_sample_data)");
        return;
    }
    // 64 formations of each side spread over the map, each homed on a base of its side.
    for (int side = 0; side < 2; ++side) {
        int home = -1;
        for (int b = 0; b < BS_N && home < 0; ++b)
            if (get_bs(b)->is_valid() && get_bs_side(b) == side) home = b;
        for (int n = 0; n < AF_N; ++n) {
            af& a = af_data[side][n];
            a.use = 1;
            a.ldp = AFP_BS;
            a.landing_val = static_cast<uint8_t>(home < 0 ? 0 : home);
            a.x = static_cast<int16_t>(1000 + (n * 487 + side * 211) % 30000);
            a.y = static_cast<int16_t>(1000 + (n * 173 + side * 97) % 10000);
        }
    }
    for (auto _ : state) {
        af_sighting_pass();
        benchmark::ClobberMemory();
    }
    sample_sea::end_game();
    state.SetLabel("64 formations a side (target: 50 us)");
}
BENCHMARK(BM_AirFormationSighting)->Unit(benchmark::kMicrosecond);

}  // namespace
