// The computer's planning of one sample turn: think_turn for each of the six phases of turn 25
// of a seeded run of the sample scenario, the world restored before every round; the transport
// planning, the computer's new-turn steps (maker lines, aircraft delivery, docks, carrier
// upkeep) and the whole turn of them.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "ai/ai_acsupply.h"
#include "ai/ai_dock.h"
#include "ai/think_turn.h"
#include "ai/trans_think.h"
#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/rnd.h"
#include "data/unit_arrays.h"
#include "tests/turn/sample_sea.h"

namespace {

struct snapshot {
    gmdata g;
    ship ships[2][SHIP_N];
    j_list links[2][SHIP_N];
    tf tfs[2][TF_N];
    sf sfs[2][SF_N];
    af afs[2][AF_N];
    std::vector<oad> units[2][AF_N];
    scdd classes[2][SHIPCLAS_N];

    void take()
    {
        std::memcpy(afs, af_data, sizeof afs);
        std::memcpy(classes, scdd_data, sizeof classes);
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < AF_N; ++i)
                units[s][i].assign(af_oad[s][i], af_oad[s][i] ? af_oad[s][i] + af_data[s][i].oad_num : af_oad[s][i]);
        std::memcpy(static_cast<void*>(&g), gm, sizeof g);
        std::memcpy(ships, ship_data, sizeof ships);
        std::memcpy(links, j_list_data, sizeof links);
        std::memcpy(tfs, tf_data, sizeof tfs);
        std::memcpy(sfs, sf_data, sizeof sfs);
    }
    void put() const
    {
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < AF_N; ++i) {
                af_clear(i, s);
                af_data[s][i] = afs[s][i];
                af_oad[s][i] = nullptr;
                if (units[s][i].empty()) continue;
                af_oad[s][i] = static_cast<oad*>(std::malloc(sizeof(oad) * units[s][i].size()));
                std::memcpy(af_oad[s][i], units[s][i].data(), sizeof(oad) * units[s][i].size());
            }
        std::memcpy(scdd_data, classes, sizeof classes);
        std::memcpy(static_cast<void*>(gm), &g, sizeof g);
        std::memcpy(ship_data, ships, sizeof ships);
        std::memcpy(j_list_data, links, sizeof links);
        std::memcpy(tf_data, tfs, sizeof tfs);
        std::memcpy(sf_data, sfs, sizeof sfs);
    }
};

// Turn 25 of the seeded sample run; false (and the state skipped) when it cannot be reached.
bool sample_turn_25(benchmark::State& state)
{
#ifdef KV_RUNTIME_DIR
    if (chdir(KV_RUNTIME_DIR) != 0) state.SkipWithError("no runtime folder");
#endif
    if (!sample_sea::new_game(1, 0)) {
        state.SkipWithError("the sample data set is missing (build kv_sample_data)");
        return false;
    }
    seed_random(25);
    while (gm->h.turn < 25)
        if (sample_sea::run_turn([] { return true; }) < 0) {
            state.SkipWithError("the turn machine did not come back");
            return false;
        }
    return true;
}

void plan_phases()
{
    for (int phase = 0; phase < 6; ++phase) {
        gm->h.phase = static_cast<int8_t>(phase);
        think_turn();
    }
}

// The computer's steps of new-turn processing, in the order the plant and dock steps call them.
void new_turn_steps()
{
    ai_acplant_update();
    ai_ac_deliver();
    if (is_com_army(8)) ai_dock_af();
    if (is_com_army(4)) ai_dock_af2();
    if (is_com_army(5)) ai_dock_ussr();
    if (is_com_army(0)) ai_dock_jap();
    ai_carrier_reload();
    if (is_com_army(0)) ai_carrier_reload_jap();
}

template <typename Step>
void run_bench(benchmark::State& state, const char* label, Step step)
{
    if (!sample_turn_25(state)) return;
    auto snap = std::make_unique<snapshot>();
    snap->take();
    for (auto _ : state) {
        state.PauseTiming();
        snap->put();
        seed_random(25);
        state.ResumeTiming();
        step();
        benchmark::ClobberMemory();
    }
    snap->put();
    sample_sea::end_game();
    state.SetLabel(label);
}

void BM_ThinkTurn(benchmark::State& state) { run_bench(state, "six phases of planning, turn 25", plan_phases); }
BENCHMARK(BM_ThinkTurn)->Unit(benchmark::kMicrosecond);

// Target: the turn's transport planning and new-turn steps together stay within 10 ms.
void BM_TransThink(benchmark::State& state) { run_bench(state, "transport planning, turn 25", trans_think); }
BENCHMARK(BM_TransThink)->Unit(benchmark::kMicrosecond);

void BM_NewTurnComputerSteps(benchmark::State& state)
{
    run_bench(state, "maker lines, delivery, docks and carrier upkeep, turn 25", new_turn_steps);
}
BENCHMARK(BM_NewTurnComputerSteps)->Unit(benchmark::kMicrosecond);

// Target: the whole turn of the computer's planning within 20 ms.
void BM_WholeComputerTurn(benchmark::State& state)
{
    run_bench(state, "six phases, transports and new-turn steps, turn 25", [] {
        plan_phases();
        trans_think();
        new_turn_steps();
    });
}
BENCHMARK(BM_WholeComputerTurn)->Unit(benchmark::kMicrosecond);

}  // namespace
