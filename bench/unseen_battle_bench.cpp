// Unseen battles of each of the fourteen kinds with full sides: five fleet divisions, twenty
// formation entries, five submarine groups, eight land shares, a base. Target: 200 battles a
// second of every kind.
#include <benchmark/benchmark.h>

#include <vector>

#include "battle/btl.h"
#include "battle/btl_start.h"
#include "data/rnd.h"
#include "tests/battle/battle_world.h"
#include "tests/view3d/battle_forces.h"

namespace {

// Builds a complete two-sided battle world and times one battle of the chosen kind in it. Each
// round makes a new world, fills it, seeds the random numbers, runs the battle and deletes the
// world, with the clock running only for the battle. The forces are written into the game's global
// tables, so a battle_world has to exist before they are filled.
void full_forces()
{
    for (int s = 0; s < 2; ++s) {
        battle_world::wc(s, 0, 6, 3, 4, 2, 3, 100);
        battle_world::divs(s, 0, {4, 4, 4, 4, 4}, 0, 0);
        ops_world::sclas(s, 0, 18, 1, 1000, 5000, 30).flags |= 40 << 2;   // torpedo 40
        ops_world::subs(s, 0, 1000, 1000, {40, 41, 42, 43, 44, 45, 46, 47, 48, 49}, 0);
        battle_world::ac(s, 1, 0, 0, 0, 3, 2, 60).flags |= 3 << 8;   // air-to-air rating 3
        battle_world::ac(s, 2, 5, 1, 2, 5, 2, 60);
        std::vector<battle_world::ent> e;
        af& a = battle_world::air(s, 0, {});
        a.oad_num = 20;
        oad_free(&af_oad[s][0]);
        // The old entries are freed first, then replaced by zeroed ones, so fields not set below
        // are 0. Even entries get type 1 and odd ones type 2, ten of each, with num 12 apiece.
        af_oad[s][0] = static_cast<oad*>(std::calloc(20, sizeof(oad)));
        for (int i = 0; i < 20; ++i) {
            oad& o = af_oad[s][0][i];
            o.type = static_cast<int16_t>(i % 2 ? 2 : 1);
            o.equip_val = static_cast<int16_t>(i % 2 ? 2 : 0);
            o.grade[0] = o.grade[1] = o.grade[2] = o.grade[3] = 3;
            o.num = 12;
            o.ship = -1;
        }
    }
    base& b = gm->bs[3];
    b.army = 2;
    b.airfield = 40;
    b.flat = 40;
    b.combat = 250;
    // Base 1 is linked to base 3 because the land unit below, of side 0, attacks from 1 towards 3.
    gm->bs[1].neigh[0] = 3;
    gm->bs[1].neigh[1] = 255;
    gm->bs[1].road[0] = 1;
    cu& c = cu_data[0][4];
    c.set_use(true);
    c.set_atk_bs(1);
    c.set_tgt_bs(3);
    c.troops = 250;
}

void BM_UnseenBattle(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    const btl_kind_rec& k = btl_kind_tab[kind];
    int seed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* w = new battle_world;
        full_forces();
        // Seeds run 0, 1, 2 up to 32767 and then start over, so the battles differ from round to
        // round but repeat from run to run.
        seed_random(seed++ & 0x7FFF);
        state.ResumeTiming();
        btl_start(kind, desc(k.unit[0], 0), desc(k.unit[1], 1));
        state.PauseTiming();
        delete w;
        state.ResumeTiming();
    }
    // One item is one battle, so the reported items per second can be held against the target.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UnseenBattle)->DenseRange(0, BTL_KIND_N - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
