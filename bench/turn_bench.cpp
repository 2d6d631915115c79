// One whole turn (six phases) of the sample scenario through the turn machine, headless: the
// player's fleets at sea on routes between the sample's ports, the computer planning its own. The
// fleet slots are few (15 task forces, 15 transport fleets and 15 submarine fleets a side), so
// a larger war is the sample's fleets with each of their ships two or four times over.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <unistd.h>

#include "data/scn_event.h"
#include "tests/turn/sample_sea.h"
#include "turn/development.h"
#include "turn/docks.h"
#include "turn/economy.h"
#include "turn/ground_trans.h"
#include "turn/plants.h"
#include "turn/new_turn.h"
#include "turn/turn_renewal.h"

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

// Gives the ships of one chain copies in free slots of their own range (warships or merchants),
// each linked into the chain beside its original.
void multiply_chain(int side, packed_i16* head, int scale)
{
    for (int n : sample_sea::chain_ships(side, head, 1))
        for (int c = 1; c < scale; ++c) {
            const int lo = n < SHIP_MERCHANT_0 ? 0 : SHIP_MERCHANT_0, hi = n < SHIP_MERCHANT_0 ? SHIP_MERCHANT_0 : SHIP_N;
            int m = lo;
            while (m < hi && !ship_data[side][m].is_free()) ++m;
            if (m == hi) return;
            std::memcpy(&ship_data[side][m], &ship_data[side][n], sizeof(ship));
            j_list_data[side][m] = {j_list_data[side][n].kind, -1, -1};
            ship_list_add(head, m, side);
        }
}

// Every fleet of both sides with each of its ships scale times over.
void multiply_fleets(int scale)
{
    if (scale <= 1) return;
    for (int s = 0; s < 2; ++s) {
        for (int i = 0; i < TF_N; ++i) {
            tf& t = tf_data[s][i];
            if (!t.use) continue;
            for (int d = 0; d < TF_DIV_N; ++d) multiply_chain(s, &t.div[d], scale);
            t.sh_num = int16_t(ship_list_num(t.div[0], s) + ship_list_num(t.div[1], s) + ship_list_num(t.div[2], s) +
                               ship_list_num(t.div[3], s) + ship_list_num(t.div[4], s));
            tf_set_ac_num(s, i);
            tf_calc_range(i, s);
            tf_calc_speed(i, s);
        }
        for (int i = 0; i < SF_N; ++i) {
            sf& f = sf_data[s][i];
            if (!f.use) continue;
            multiply_chain(s, &f.head, scale);
            f.sh_num = int16_t(ship_list_num(f.head, s));
            sf_set_ac_num(s, i);
            sf_calc_range(i, s);
            sf_calc_speed(i, s);
        }
    }
}

// A new game with every fleet of the player given a route, the weather and its typhoons on.
bool setup(bool supply, int scale)
{
    if (!sample_sea::new_game(1)) return false;
    multiply_fleets(scale);
    gm->h.option[sample_sea::k_supply_option] = supply ? 1 : 0;
    sample_sea::typhoons();
    sample_sea::player p;
    p.orders();
    return true;
}

void BM_SampleTurn(benchmark::State& state)
{
    const bool supply = state.range(0) != 0;
    const int scale = int(state.range(1));
    if (!to_runtime_dir() || !setup(supply, scale)) {
        state.SkipWithError("the sample data set is missing (build kv_sample_data)");
        return;
    }
    int ships = 0;
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < SHIP_N; ++i) ships += !ship_data[s][i].is_free();
    int phases = 0;
    for (auto _ : state) {
        state.PauseTiming();
        setup(supply, scale);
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
    state.counters["ships"] = ships;
    state.SetLabel(std::string(supply ? "one turn, supply rule on" : "one turn, supply rule off") +
                   (scale > 1 ? ", ships x" + std::to_string(scale) : ""));
}
BENCHMARK(BM_SampleTurn)
    ->ArgNames({"supply", "scale"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 2})
    ->Args({0, 4})
    ->Args({1, 2})
    ->Args({1, 4})
    ->Unit(benchmark::kMicrosecond);

// The end of one turn of the sample scenario: land transports, renewal and the new-turn steps,
// with the weather on and the notices answered at once (no screens).
void BM_TurnEnd(benchmark::State& state)
{
    if (!to_runtime_dir() || !sample_sea::new_game(1)) {
        state.SkipWithError("the sample data set is missing (build kv_sample_data)");
        return;
    }
    gm->h.option[sample_sea::k_weather_option] = 1;
    scn_events_clear();
    for (auto _ : state) {
        state.PauseTiming();
        if (gm->h.turn > 400) gm->h.turn = 1;
        state.ResumeTiming();
        transe_main();
        if (turn_renewal() == 0) new_turn_proc();
        benchmark::ClobberMemory();
    }
    ground_trans_list_clear();
    sample_sea::end_game();
    state.SetLabel("turn end: transports, renewal, new turn");
}
BENCHMARK(BM_TurnEnd)->Unit(benchmark::kMicrosecond);

// The production steps of one new turn of the sample scenario under the supply and crew rules
// (target: 1 ms): development and technology, resources, factories and plants, crews, food and
// troops, docks.
void BM_Production(benchmark::State& state)
{
    if (!to_runtime_dir() || !sample_sea::new_game(1)) {
        state.SkipWithError("the sample data set is missing (build kv_sample_data)");
        return;
    }
    gm->h.option[sample_sea::k_supply_option] = 1;
    gm->h.option[7] = 1;
    for (auto _ : state) {
        state.PauseTiming();
        gm->h.turn = int16_t(gm->h.turn >= 400 ? 1 : gm->h.turn + 1);
        state.ResumeTiming();
        tec_proc();
        acdev_proc();
        bs_resource_proc();
        factory_proc();
        acplant_proc();
        if (gm->h.turn % 60 == 0) crew_train_proc();
        food_proc();
        troop_proc();
        dock_proc();
        benchmark::ClobberMemory();
    }
    sample_sea::end_game();
    state.SetLabel("production steps of a new turn");
}
BENCHMARK(BM_Production)->Unit(benchmark::kMicrosecond);

}  // namespace
