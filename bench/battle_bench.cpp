// One fleet battle of two five-division fleets, resolved unseen through the battle start.
#include <benchmark/benchmark.h>

#include <cstring>

#include "battle/battle_exec.h"
#include "battle/btl.h"
#include "battle/btl_start.h"
#include "tests/battle/battle_world.h"

namespace {

// Times a whole battle by rebuilding its starting position before each round: the two fleets are
// set up once, the ship, link and fleet tables are copied, and each iteration puts them back with
// the clock paused. Only the btl_start call is timed.
void BM_FleetBattle(benchmark::State& state)
{
    battle_world w;
    for (int s = 0; s < 2; ++s) {
        battle_world::wc(s, 0, 2, 3, 1, 1, 1);
        battle_world::divs(s, 0, {4, 4, 4, 4, 4});
    }
    // Static storage keeps these whole-table copies off the stack.
    static ship ships[2][SHIP_N];
    static j_list links[2][SHIP_N];
    static tf fleets[2][TF_N];
    std::memcpy(ships, ship_data, sizeof ships);
    std::memcpy(links, j_list_data, sizeof links);
    std::memcpy(fleets, tf_data, sizeof fleets);
    int seed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(ship_data, ships, sizeof ships);
        std::memcpy(j_list_data, links, sizeof links);
        std::memcpy(tf_data, fleets, sizeof fleets);
        // A new seed per iteration averages the time over many different battles. The mask keeps
        // it within 0 to 32767, so iteration 32768 starts again at 0.
        seed_random(seed++ & 0x7FFF);
        state.ResumeTiming();
        btl_start(BTL_SS, {0, 0, nullptr, BSRC_TF}, {2, 0, nullptr, BSRC_TF});
    }
}
BENCHMARK(BM_FleetBattle)->Unit(benchmark::kMicrosecond);

// The same two fleets of computer nations, through the starter and the dispatch (arg 1) or
// straight into the battle start (arg 0): the difference is what the dispatch adds.
void BM_DispatchedBattle(benchmark::State& state)
{
    battle_world w(1);
    for (int s = 0; s < 2; ++s) {
        battle_world::wc(s, 0, 2, 3, 1, 1, 1);
        // The second side's fleet takes number 10 here, and both calls in the loop must name it.
        battle_world::divs(s, s == 0 ? 0 : 10, {4, 4, 4, 4, 4});
    }
    static ship ships[2][SHIP_N];
    static j_list links[2][SHIP_N];
    static tf fleets[2][TF_N];
    std::memcpy(ships, ship_data, sizeof ships);
    std::memcpy(links, j_list_data, sizeof links);
    std::memcpy(fleets, tf_data, sizeof fleets);
    const bool dispatch = state.range(0) != 0;
    // Both arguments count seeds up from 0, so the same iteration number uses the same seed on
    // either path and the two times can be compared.
    int seed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(ship_data, ships, sizeof ships);
        std::memcpy(j_list_data, links, sizeof links);
        std::memcpy(tf_data, fleets, sizeof fleets);
        seed_random(seed++ & 0x7FFF);
        state.ResumeTiming();
        if (dispatch) btl_tf_vs_tf(0, 0, 1, 10);
        else btl_start(BTL_SS, {0, 0, nullptr, BSRC_TF}, {4, 10, nullptr, BSRC_TF});
    }
    state.SetLabel(dispatch ? "through the dispatch" : "battle start alone");
}
BENCHMARK(BM_DispatchedBattle)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
