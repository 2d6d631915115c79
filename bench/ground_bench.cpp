// The weapon models and ground scenes of the sample data: loading what a battle at a base
// shows (targets: 300 ms for a battle's models and its ground scene), and a battle-phase frame
// of a fleet raiding a base with its harbour, airfield and trees (target: 33 ms a frame under the
// software rasteriser).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "battle/btl.h"
#include "battle/btl_start.h"
#include "data/rnd.h"
#include "engine/c3d.h"
#include "engine/d3d_init.h"
#include "engine/main_wnd.h"
#include "frame_floor.h"
#include "main_device.h"
#include "platform/gl_test_window.h"
#include "tests/battle/battle_world.h"
#include "view3d/arms_view.h"
#include "view3d/d3btl.h"
#include "view3d/d3ground.h"
#include "view3d/d3obj.h"
#include "view3d/d3hud.h"

namespace {

struct Device : MainDevice {
    explicit Device(benchmark::State& state) : MainDevice(state)
    {
        if (dev) d3obj::init();
    }
    ~Device()
    {
        if (dev) d3obj::uninit();
    }
};

// Two task forces of twenty ships, two formations of twenty aircraft and the base's harbour and
// airfield scenes, all loaded and then released (the model files are shared while loaded).
void BM_LoadBattleModelsAndGround(benchmark::State& state)
{
    Device d(state);
    if (!d.dev) return;
    battle_world w;
    btl& b = btl_get_side(1);
    b.side = 1;
    b.unit_kind = BU_BASE;
    b.unit = &gm->bs[3];
    b.unit_no = 3;
    btl_get_side(0).unit_kind = BU_FORM;
    for (auto _ : state) {
        std::vector<d3obj*> objs;
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < 20; ++i) {
                objs.push_back(arms_load(WEAPON_SHIP, s * 100 + i, 1.0f, 0x40010u));
                objs.push_back(arms_load(WEAPON_AIRCRAFT, s * 100 + i, 1.0f, 0x10u));
            }
        d3ground g(GROUND_AIR_RAID, 1);
        g.set_view(0);
        g.set_view(4);
        benchmark::DoNotOptimize(g.main);
        for (d3obj* o : objs) delete o;
    }
    btl_get_side(0).clear();
    btl_get_side(1).clear();
}
BENCHMARK(BM_LoadBattleModelsAndGround)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_BaseRaidFrame(benchmark::State& state)
{
    Device d(state);
    if (!d.dev) return;
    {
        battle_world w;
        battle_world::wc(0, 0, 6, 3, 4, 2, 3, 100);
        battle_world::divs(0, 0, {4, 4, 4, 4, 4}, 0, 0);
        seed_random(1);
        btl_start(BTL_SB, btl_desc{0, 0, nullptr, BSRC_TF}, btl_desc{2, 3, nullptr, BSRC_BS});
        d3hud_start_round();   // the orders as they stand: the battle phase
        const double start = frame_floor::now();
        float t = 0;
        for (auto _ : state) {
            t = t >= 45.0f ? 0.0f : t + 0.05f;
            btl_cam_time_add(t);
            d3obj::wnd_hook(nullptr, WM_TIMER, 666, 0);
            d.dev->BeginScene(3, ColorF(0, 0, 0, 1), 1.0f, 0);
            d3btl_render();
            d.dev->EndScene();
            frame_floor::end_frame(d.dev);
        }
        frame_floor::report(state, d.dev, start);
        state.counters["ground"] = d3btl_ground() ? 1 : 0;
        d3btl_end();
    }
}
BENCHMARK(BM_BaseRaidFrame)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
