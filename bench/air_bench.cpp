// The air phase of the sample scenario with 64 formations of each side in flight and scout slots
// at 20 bases, the redraw wait and the battles off; and the per-phase step of bases and fleets that lands, repairs
// and launches the scouts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <unistd.h>

#include "data/rnd.h"
#include "tests/turn/air_orders.h"
#include "tests/turn/sample_sea.h"
#include "turn/ac_move.h"
#include "turn/phase_base.h"

namespace {

// Holds a copy of the world state that the timed steps change, so each benchmark iteration can
// start from the same position. Both benchmarks call take() once, after the launches and one
// phase_base_step, and put() with the clock paused before every timed call. Aircraft units need
// deep copies, since the af_oad and bs_srch_oad arrays sit behind pointers that a plain memcpy of
// the tables would not follow.
struct snapshot {
    ship ships[2][SHIP_N];
    tf tfs[2][TF_N];
    af afs[2][AF_N];
    std::vector<oad> units[2][AF_N];
    std::vector<oad> slots[BS_N][SRCH_SLOT_N];
    loss losses;
    gmdata game;

    void take()
    {
        std::memcpy(ships, ship_data, sizeof ships);
        std::memcpy(tfs, tf_data, sizeof tfs);
        std::memcpy(afs, af_data, sizeof afs);
        std::memcpy(&losses, &loss_data, sizeof losses);
        std::memcpy(static_cast<void*>(&game), gm, sizeof game);
        // A formation with no unit array gives an empty range, so its vector stays empty and put()
        // turns it back into a null pointer.
        for (int s = 0; s < 2; ++s)
            for (int n = 0; n < AF_N; ++n)
                units[s][n].assign(af_oad[s][n], af_oad[s][n] ? af_oad[s][n] + af_data[s][n].oad_num : nullptr);
        for (int b = 0; b < BS_N; ++b)
            for (int k = 0; k < SRCH_SLOT_N; ++k) {
                const oad* e = bs_srch_oad[b][k];
                // The count is clamped at zero: with oad_num at -1 the end would otherwise lie
                // before the start, and assign needs a forward range.
                slots[b][k].assign(e, e ? e + std::max<int>(gm->bs[b].srch[k].oad_num, 0) : nullptr);
            }
    }
    // Returns a malloc'd array that passes to the global tables, where the next put() releases it
    // through oad_free. An empty vector gives null.
    static oad* copy_of(const std::vector<oad>& v)
    {
        if (v.empty()) return nullptr;
        oad* p = static_cast<oad*>(std::malloc(v.size() * sizeof(oad)));
        std::memcpy(p, v.data(), v.size() * sizeof(oad));
        return p;
    }
    void put() const
    {
        std::memcpy(ship_data, ships, sizeof ships);
        std::memcpy(tf_data, tfs, sizeof tfs);
        std::memcpy(af_data, afs, sizeof afs);
        std::memcpy(&loss_data, &losses, sizeof losses);
        std::memcpy(static_cast<void*>(gm), &game, sizeof game);
        for (int s = 0; s < 2; ++s)
            for (int n = 0; n < AF_N; ++n) {
                // The array left by the previous iteration is freed before its pointer is
                // replaced, otherwise each round would leak one.
                oad_free(&af_oad[s][n]);
                af_oad[s][n] = copy_of(units[s][n]);
            }
        for (int b = 0; b < BS_N; ++b)
            for (int k = 0; k < SRCH_SLOT_N; ++k) {
                oad_free(&bs_srch_oad[b][k]);
                bs_srch_oad[b][k] = copy_of(slots[b][k]);
            }
        // This list has no copy in the snapshot, so it is emptied instead of restored.
        least_popups().clear();
    }
};

// 64 formations of each side toward the nearest enemy bases (or, out of range, a ferry to a
// neighbour), and scout slots at 20 bases.
bool launch_all()
{
    for (int side = 0; side < 2; ++side) {
        std::vector<int> own, enemy;
        for (int b = 0; b < BS_N; ++b)
            if (get_bs(b)->is_valid()) (get_bs_side(b) == side ? own : enemy).push_back(b);
        int flying = 0;
        // Each round gives a base at most one formation, which spreads the launches over the
        // side's bases. After 20 rounds the side counts as failed if it is still short of AF_N.
        for (int round = 0; round < 20 && flying < AF_N; ++round)
            for (int from : own) {
                if (flying >= AF_N) break;
                if (ac_loads_num(gm->bs[from].ac) < 4) continue;
                const base& f = gm->bs[from];
                // The list is taken by value, so sorting by distance from this base leaves own and
                // enemy in their order.
                auto near = [&](std::vector<int> list) {
                    std::sort(list.begin(), list.end(), [&](int a, int b) {
                        return calc_dist(f.x, f.y, gm->bs[a].x, gm->bs[a].y) < calc_dist(f.x, f.y, gm->bs[b].x, gm->bs[b].y);
                    });
                    return list;
                };
                const std::vector<int> e = near(enemy), o = near(own);
                air_orders::order strike{air_orders::STRIKE, side, f.name, gm->bs[e[round % 3]].name, 0, 2};
                // Index 0 of the sorted own list is normally the base itself at distance zero,
                // hence the 1 +. In round 4 the strike goes to e[1] and the ferry to o[2].
                air_orders::order ferry{air_orders::FERRY, side, f.name, gm->bs[o[1 + round % 3]].name, 0, 2};
                // An empty result means the order was accepted. The ferry is tried only if the
                // strike is refused, so one pass adds at most one formation.
                if (air_orders::apply(strike).empty() || air_orders::apply(ferry).empty()) ++flying;
            }
        if (flying < AF_N) return false;
    }
    int scouts = 0;
    for (int b = 0; b < BS_N && scouts < 20; ++b) {
        if (!get_bs(b)->is_valid()) continue;
        // The number runs from 1 to 12 and starts over: the 13th scout, with scouts at 12, gets 1
        // again. A refused order leaves it unchanged for the next base.
        const air_orders::order o{air_orders::SCOUT, get_bs_side(b), gm->bs[b].name, "", 1 + scouts % 12, 1};
        if (air_orders::apply(o).empty()) ++scouts;
    }
    return scouts == 20;
}

bool sample_game()
{
#ifdef KV_RUNTIME_DIR
    if (chdir(KV_RUNTIME_DIR) != 0) return false;
#endif
    if (!sample_sea::new_game(1, 0)) return false;
    // Seeded after the game is set up, so the launches and the first base step draw the same
    // numbers on each run.
    seed_random(7);
    return true;
}

void BM_AirPhase(benchmark::State& state)
{
    if (!sample_game()) {
        state.SkipWithError("the sample data set is missing (build kv_sample_data)");
        return;
    }
    // The scouts take off in a per-phase step first.
    if (!launch_all()) {
        state.SkipWithError("could not launch 64 formations of each side");
        sample_sea::end_game();
        return;
    }
    phase_base_step();
    // Both switches are global and change only after the last early return, so no error path
    // leaves them altered.
    ac_move_redraw_wait = 0;
    // The battles it starts are timed by the battle benchmarks.
    btl_skip = 1;
    auto snap = std::make_unique<snapshot>();
    snap->take();
    for (auto _ : state) {
        state.PauseTiming();
        snap->put();
        // The same seed before each round gives every iteration the same draws.
        seed_random(7);
        state.ResumeTiming();
        ac_move();
        benchmark::ClobberMemory();
    }
    ac_move_redraw_wait = 1;
    btl_skip = 0;
    sample_sea::end_game();
    state.SetLabel("64 formations a side, 20 scout slots, battles skipped (target: 2 ms)");
}
BENCHMARK(BM_AirPhase)->Unit(benchmark::kMicrosecond);

void BM_PhaseBaseStep(benchmark::State& state)
{
    if (!sample_game()) {
        state.SkipWithError("the sample data set is missing (build kv_sample_data)");
        return;
    }
    if (!launch_all()) {
        state.SkipWithError("could not set the scout slots");
        sample_sea::end_game();
        return;
    }
    // launch_all also fills the air with formations; they are cleared so that the step is timed on
    // the scout slots without them.
    for (int s = 0; s < 2; ++s)
        for (int n = 0; n < AF_N; ++n) af_clear(n, s);
    phase_base_step();
    auto snap = std::make_unique<snapshot>();
    snap->take();
    for (auto _ : state) {
        state.PauseTiming();
        snap->put();
        state.ResumeTiming();
        phase_base_step();
        benchmark::ClobberMemory();
    }
    sample_sea::end_game();
    state.SetLabel("landing, repair and take-off of 20 scout slots (target: 0.5 ms)");
}
BENCHMARK(BM_PhaseBaseStep)->Unit(benchmark::kMicrosecond);

}  // namespace
