// A battle-phase frame of the watched battle: two task forces of five divisions, the band and
// the HUD drawn at 1024 x 768, the phase machine and the director stepped each frame; argument 1
// turns every pass on (ANTI, REFLECT 2, SHADOW). The sample battle's frame at its busiest second
// runs with every pass on. Target: 33 ms a frame under the software rasteriser.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "battle/btl.h"
#include "battle/btl_start.h"
#include "data/accessors.h"
#include "tests/turn/sample_sea.h"
#include "view3d/d3hud.h"
#include "data/rnd.h"
#include "engine/c3d.h"
#include "engine/config.h"
#include "engine/d3d_init.h"
#include "engine/main_wnd.h"
#include "frame_floor.h"
#include "main_device.h"
#include "platform/gl_test_window.h"
#include "tests/battle/battle_world.h"
#include "view3d/d3btl.h"
#include "view3d/d3obj.h"

namespace {

void task_forces()
{
    for (int s = 0; s < 2; ++s) {
        battle_world::wc(s, 0, 6, 3, 4, 2, 3, 100);
        battle_world::divs(s, 0, {4, 4, 4, 4, 4}, 0, 0);
        ops_world::sclas(s, 0, 18, 1, 1000, 5000, 30).flags |= 40 << 2;   // torpedo 40
    }
}

// The main device with the passes ANTI, REFLECT 2 and SHADOW on when asked; the settings go back
// as they were at the end.
struct MainDevicePasses : MainDevice {
    int saved[3] = {g_config[CFG_ANTI], g_config[CFG_REFLECT], g_config[CFG_SHADOW]};
    MainDevicePasses(benchmark::State& state, bool all_passes) : MainDevice(state)
    {
        if (dev && all_passes) g_config[CFG_ANTI] = 1, g_config[CFG_REFLECT] = 2, g_config[CFG_SHADOW] = 1;
    }
    ~MainDevicePasses()
    {
        g_config[CFG_ANTI] = saved[0], g_config[CFG_REFLECT] = saved[1], g_config[CFG_SHADOW] = saved[2];
    }
};

// The sample's watched sea battle: 第一航空艦隊 against 第十二任務部隊, in a new game of the
// sample data set.
int find_tf(int side, const char* name)
{
    for (int i = 0; i < TF_N; ++i)
        if (tf_data[side][i].use && std::strcmp(tf_data[side][i].name, name) == 0) return i;
    return -1;
}
bool sample_battle()
{
    if (!sample_sea::new_game(1)) return false;
    const int a = find_tf(0, "第一航空艦隊"), b = find_tf(1, "第十二任務部隊");
    if (a < 0 || b < 0) return false;
    seed_random(1);
    btl_start(BTL_SS, btl_desc{aytf(0, a), a, nullptr, BSRC_TF}, btl_desc{aytf(1, b), b, nullptr, BSRC_TF});
    return btl_w.running != 0;
}

// Effects alive now: effect objects whose time has come and units in the middle of an action.
int live_effects()
{
    const float now = d3obj::time_sec(0);
    int n = 0;
    for (int l = 1; l < D3OBJ_LAYERS; ++l)
        for (const d3obj* o = d3obj::layer_head(l); o; o = o->next) {
            if (!o->ext) continue;
            if (o->kind == D3OBJ_EFF) n += o->ext->times[0] <= now;
            else n += o->ext->action_code > 0;
        }
    return n;
}

void BM_BattlePhaseFrame(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SetGuiApp(1);
    MainDevicePasses md(state, state.range(0) != 0);
    if (!md.dev) return;
    C3D* dev = md.dev;
    d3obj::init();
    {
        battle_world w;
        task_forces();
        seed_random(1);
        btl_start(BTL_SS, btl_desc{0, 0, nullptr, BSRC_TF}, btl_desc{2, 0, nullptr, BSRC_TF});
        d3hud_start_round();   // the orders as they stand: the battle phase
        const double start = frame_floor::now();
        float t = 0;
        for (auto _ : state) {
            // The clock walks through the round and comes round again, so the phase never ends.
            t = t >= 45.0f ? 0.0f : t + 0.05f;
            btl_cam_time_add(t);
            d3obj::wnd_hook(nullptr, WM_TIMER, 666, 0);
            dev->BeginScene(3, ColorF(0, 0, 0, 1), 1.0f, 0);
            d3btl_render();
            dev->EndScene();
            frame_floor::end_frame(dev);
        }
        frame_floor::report(state, dev, start);
        d3btl_end();
    }
    d3obj::uninit();
}
BENCHMARK(BM_BattlePhaseFrame)->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMillisecond);

// The sample battle's busiest second of the battle phase, counted by running the round with every
// pass on: live effects per frame average 0 before second 34, 17 in second 40, 50 in second 42
// and 74 in second 44 (peak 76), the last second before the round's end.
constexpr float kBusiestSecond = 44.0f;

// A battle-phase frame of the sample battle at that second: the round is stepped there frame by
// frame as above, then held at the second's last step; each measured frame runs the tick and
// draws the band with every effect of that moment (the 3D clock stands still between frames).
void BM_SampleBattleBusiestFrame(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SetGuiApp(1);
#ifdef KV_RUNTIME_DIR
    if (chdir(KV_RUNTIME_DIR) != 0) {
        state.SkipWithError("no runtime folder");
        return;
    }
#endif
    MainDevicePasses md(state, true);
    if (!md.dev) return;
    C3D* dev = md.dev;
    d3obj::init();
    auto frame = [dev] {
        dev->BeginScene(3, ColorF(0, 0, 0, 1), 1.0f, 0);
        d3btl_render();
        dev->EndScene();
        frame_floor::end_frame(dev);
    };
    if (!sample_battle()) {
        state.SkipWithError("the sample data set is missing (build kv_sample_data)");
    } else {
        d3hud_start_round();
        float t = 0;
        while (t + 0.05f < kBusiestSecond + 0.9f && btl_w.cam_mode == 1) {
            t += 0.05f;
            btl_cam_time_add(t);
            d3obj::wnd_hook(nullptr, WM_TIMER, 666, 0);
            frame();
        }
        const float held = btl_w.cam_time;
        if (btl_w.cam_mode != 1 || int(held) != int(kBusiestSecond)) {
            state.SkipWithError("the round did not stay in the battle phase to its busiest second");
        } else {
            const int live = live_effects();
            const double start = frame_floor::now();
            for (auto _ : state) {
                btl_cam_time_add(held);
                d3btl_tick(0);
                frame();
            }
            frame_floor::report(state, dev, start);
            state.counters["live_effects"] = live;
        }
        d3btl_end();
    }
    sample_sea::end_game();
    d3obj::uninit();
}
BENCHMARK(BM_SampleBattleBusiestFrame)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace
