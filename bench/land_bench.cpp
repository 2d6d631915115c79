// A land phase of twelve landing orders per side, every battle fought unseen (computer armies on
// both sides) and the raid line skipped without a window. Target: 5 ms a phase.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "data/rnd.h"
#include "tests/battle/battle_world.h"
#include "turn/attack_orders.h"

namespace {

// The player commands the Americans. Bases 0-47: even ones Japanese, odd ones British (both
// computer armies); order i of side 0 leaves base 4i for base 4i + 1, of side 1 base 4i + 3 for 4i + 2.
void land_world()
{
    gm->bd_n = 48;
    for (int b = 0; b < 48; ++b) {
        base& r = gm->bs[b];
        std::memset(static_cast<void*>(&r), 0, sizeof r);
        for (int l = 0; l < BS_SHLIST_N; ++l) r.shlist[l] = -1;
        std::snprintf(r.name, sizeof r.name, "base%d", b);
        r.scn_mask = 7;
        r.no = b;
        r.army = b % 2 ? 4 : 0;
        r.x = static_cast<int16_t>(1000 + 300 * b);
        r.y = static_cast<int16_t>(3000 + 100 * (b % 7));
        r.combat = 90;
        r.fort = 30;
        r.goods[7] = 5000;
        r.neigh[0] = static_cast<uint8_t>(b ^ 1);
        r.neigh[1] = 255;
        for (ac_load& a : r.ac) a.type = -1;
    }
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < CU_N; ++i) {
            cu& c = cu_data[s][i];
            c = cu{};
            c.set_use(true);
            c.set_atk_bs(s == 0 ? 4 * i : 4 * i + 3);
            c.set_tgt_bs(s == 0 ? 4 * i + 1 : 4 * i + 2);
            c.troops = 80;
            c.ammo = 2000;
        }
}

void BM_LandPhase(benchmark::State& state)
{
    int seed = 0;
    battle_world w(1);
    for (auto _ : state) {
        state.PauseTiming();
        w.supply(seed % 2 == 1);
        land_world();
        seed_random(seed++ & 0x7FFF);
        state.ResumeTiming();
        cu_exec_all(0, 0);
        state.PauseTiming();
        if (battles_fought().size() != 2u * CU_N || btl_w.unwatched != 1) state.SkipWithError("not every order was fought unseen");
        battle_record_reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 2 * CU_N);
}
BENCHMARK(BM_LandPhase)->Unit(benchmark::kMillisecond);

}  // namespace
