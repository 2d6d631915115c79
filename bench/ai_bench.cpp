// The computer's planning of one sample turn: think_turn for each of the six phases of turn 25
// of a seeded run of the sample scenario, the world restored before every round.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstring>
#include <memory>

#include "ai/think_turn.h"
#include "data/rnd.h"
#include "tests/turn/sample_sea.h"

namespace {

struct snapshot {
    gmdata g;
    ship ships[2][SHIP_N];
    j_list links[2][SHIP_N];
    tf tfs[2][TF_N];
    sf sfs[2][SF_N];

    void take()
    {
        std::memcpy(static_cast<void*>(&g), gm, sizeof g);
        std::memcpy(ships, ship_data, sizeof ships);
        std::memcpy(links, j_list_data, sizeof links);
        std::memcpy(tfs, tf_data, sizeof tfs);
        std::memcpy(sfs, sf_data, sizeof sfs);
    }
    void put() const
    {
        std::memcpy(static_cast<void*>(gm), &g, sizeof g);
        std::memcpy(ship_data, ships, sizeof ships);
        std::memcpy(j_list_data, links, sizeof links);
        std::memcpy(tf_data, tfs, sizeof tfs);
        std::memcpy(sf_data, sfs, sizeof sfs);
    }
};

void BM_ThinkTurn(benchmark::State& state)
{
#ifdef KV_RUNTIME_DIR
    if (chdir(KV_RUNTIME_DIR) != 0) state.SkipWithError("no runtime folder");
#endif
    if (!sample_sea::new_game(1, 0)) {
        state.SkipWithError("the sample data set is missing (build kv_sample_data)");
        return;
    }
    seed_random(25);
    while (gm->h.turn < 25)
        if (sample_sea::run_turn([] { return true; }) < 0) {
            state.SkipWithError("the turn machine did not come back");
            return;
        }
    auto snap = std::make_unique<snapshot>();
    snap->take();
    for (auto _ : state) {
        state.PauseTiming();
        snap->put();
        seed_random(25);
        state.ResumeTiming();
        for (int phase = 0; phase < 6; ++phase) {
            gm->h.phase = static_cast<int8_t>(phase);
            think_turn();
        }
        benchmark::ClobberMemory();
    }
    sample_sea::end_game();
    state.SetLabel("six phases of planning, turn 25");
}
BENCHMARK(BM_ThinkTurn)->Unit(benchmark::kMicrosecond);

}  // namespace
