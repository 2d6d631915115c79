// One whole turn (six fleet phases) of fleets of both sides at sea on the tests' small ship world.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>

#include <unistd.h>

#include "data/rnd.h"
#include "tests/turn/ops_world.h"
#include "tests/turn/sample_sea.h"
#include "turn/fleet.h"

namespace {

// Byte copies of the global tables that a turn changes, so that each iteration can start from the
// same world. take() has to run once before restore(), which overwrites the live tables with
// whatever the members hold.
struct snapshot {
    ship ships[2][SHIP_N];
    j_list links[2][SHIP_N];
    tf tfs[2][TF_N];
    sf sfs[2][SF_N];
    gmdata game;

    void take()
    {
        std::memcpy(ships, ship_data, sizeof ships);
        std::memcpy(links, j_list_data, sizeof links);
        std::memcpy(tfs, tf_data, sizeof tfs);
        std::memcpy(sfs, sf_data, sizeof sfs);
        std::memcpy(static_cast<void*>(&game), gm, sizeof game);
    }
    void restore() const
    {
        std::memcpy(ship_data, ships, sizeof ships);
        std::memcpy(j_list_data, links, sizeof links);
        std::memcpy(tf_data, tfs, sizeof tfs);
        std::memcpy(sf_data, sfs, sizeof sfs);
        std::memcpy(static_cast<void*>(gm), &game, sizeof game);
        // These two are kept outside the copied tables, so they are reset here; otherwise what one
        // turn left in them would be carried into the next iteration.
        least_popups().clear();
        least_yesno_script({});
    }
};

// 20 task forces, 4 transport fleets and 12 submarine fleets in one sea area, under the supply
// rule and the weather.
void build(std::mt19937& rng)
{
    // Both ends are included: pick(0, 3) takes the remainder by 4 and gives 0 to 3. hi must not be
    // below lo.
    auto pick = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
    ops_world::supply(true);
    ops_world::weather_on(true);
    // Shifted left by three, the values are multiples of 8 from 0 to 72, with the low three bits
    // clear.
    for (int c = 0; c < WEAT_MAP_N; ++c) gm->weat_map[c] = static_cast<int16_t>(pick(0, 9) << 3);
    // Running ship numbers, so that no ship is placed in two fleets of a side. Each side uses 12 *
    // 6 + 6 * 3 = 90 ordinary numbers, 0 to 89, and 12 from SHIP_MERCHANT_0 up.
    int next = 0, merchant = SHIP_MERCHANT_0;
    for (int s = 0; s < 2; ++s) {
        for (int c = 0; c < 4; ++c) ops_world::wclas(s, c, pick(14, 32), pick(50, 300), 400000, 9000, SK_WS, 9, 10);
        ops_world::wclas(s, 6, 14, 80, 400000, 9000, SK_AUX, 12, 8);
        ops_world::wclas(s, 7, 11, 60, 400000, 9000, SK_MC, 11, 6);
        ops_world::sclas(s, 0, 15, 30, 50000, 9000);
        for (int i = 0; i < 12; ++i) {
            // The first ten fleets take numbers 0 to 9; the last two are counted from TF_TRANS_0,
            // so i = 10 gives TF_TRANS_0 + 10.
            const int no = i < 10 ? i : TF_TRANS_0 + i;
            const int x = pick(9000, 13000), y = pick(4000, 8000);
            // Every call adds one ship to the same fleet at the same point. The last argument is
            // kept to the class numbers set up above: 0 to 3 here, then 6 and 7.
            for (int k = 0; k < 5; ++k) ops_world::fleet(s, no, x, y, {next++}, pick(0, 3));
            ops_world::fleet(s, no, x, y, {next++}, 6);
            const int m = merchant++;
            ops_world::fleet(s, no, x, y, {m}, 7);
            ship_data[s][m].set_cargo0_kind(8);
            ship_data[s][m].cargo0 = 100;
            ops_world::route(tf_data[s][no].route, {{static_cast<int16_t>(pick(8000, 14000)), static_cast<int16_t>(pick(3000, 9000))},
                                                     {static_cast<int16_t>(pick(8000, 14000)), static_cast<int16_t>(pick(3000, 9000))}});
        }
        for (int i = 0; i < 6; ++i) {
            const int x = pick(9000, 13000), y = pick(4000, 8000);
            for (int k = 0; k < 3; ++k) ops_world::subs(s, i, x, y, {next++});
            ops_world::route(sf_data[s][i].route, {{static_cast<int16_t>(pick(8000, 14000)), static_cast<int16_t>(pick(3000, 9000))}});
        }
        // Ship numbers are per side, so the second side counts from the start again.
        next = 0;
        merchant = SHIP_MERCHANT_0;
    }
}

// The world is built once from a fixed seed and put back before each turn. Without that, later
// iterations would time fleets already moved or damaged by earlier ones.
void BM_FleetTurn(benchmark::State& state)
{
    ops_world w(0);
    std::mt19937 rng(7);
    build(rng);
    // Holds whole tables for both sides, so it goes on the heap instead of weighing on the stack.
    auto snap = std::make_unique<snapshot>();
    snap->take();
    for (auto _ : state) {
        state.PauseTiming();
        snap->restore();
        state.ResumeTiming();
        for (int p = 0; p < 6; ++p) fleet_phase();
        benchmark::ClobberMemory();
    }
    state.SetLabel("one turn: six fleet phases");
}
BENCHMARK(BM_FleetTurn)->Unit(benchmark::kMicrosecond);

// One fleet phase of the sample scenario with forces of both sides brought together, every
// contact fought (the computer's side unseen).
void BM_SampleFleetPhaseFought(benchmark::State& state)
{
#ifdef KV_RUNTIME_DIR
    if (chdir(KV_RUNTIME_DIR) != 0) state.SkipWithError("no runtime folder");
#endif
    int battles = 0;
    int seed = 1;
    // Setting up the game is left out of the timing; only fleet_phase() and the count after it are
    // measured.
    for (auto _ : state) {
        state.PauseTiming();
        if (!sample_sea::new_game(1)) {
            state.SkipWithError("the sample data set is missing (build kv_sample_data)");
            break;
        }
        // Seeds run 1, 2, 3 and so on from the start of each call, so the average covers different
        // battles while iteration n keeps its seed from run to run.
        seed_random(seed++);
        sample_sea::bring_together(0);
        // Empties the record, so the size added below counts this iteration's battles and not
        // those of earlier ones too.
        battle_record_reset();
        state.ResumeTiming();
        fleet_phase();
        benchmark::ClobberMemory();
        battles += static_cast<int>(battles_fought().size());
    }
    battle_exec_done = nullptr;
    sample_sea::end_game();
    // The total is divided by the iterations: 30 battles in 10 iterations show as 3.
    state.counters["battles"] = benchmark::Counter(battles, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SampleFleetPhaseFought)->Unit(benchmark::kMillisecond);

}  // namespace
