// A battle-phase frame of the watched battle: two task forces of five divisions, the band and
// the HUD drawn at 1024 x 768, the phase machine and the director stepped each frame; argument 1
// turns every pass on (ANTI, REFLECT 2, SHADOW). Target: 33 ms a frame under the software
// rasteriser.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "battle/btl.h"
#include "battle/btl_start.h"
#include "view3d/d3hud.h"
#include "data/rnd.h"
#include "engine/c3d.h"
#include "engine/config.h"
#include "engine/d3d_init.h"
#include "engine/main_wnd.h"
#include "frame_floor.h"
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

void BM_BattlePhaseFrame(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SetGuiApp(1);
    HWND wnd = nullptr;
    C3D* dev = frame_floor::open(state, &wnd);
    if (!dev) return;
    set_main_device(dev);
    SetMainWindow(wnd);
    SetScreenWidth(frame_floor::kWidth);
    SetScreenHeight(frame_floor::kHeight);
    const int saved[3] = {g_config[CFG_ANTI], g_config[CFG_REFLECT], g_config[CFG_SHADOW]};
    if (state.range(0)) g_config[CFG_ANTI] = 1, g_config[CFG_REFLECT] = 2, g_config[CFG_SHADOW] = 1;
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
    g_config[CFG_ANTI] = saved[0], g_config[CFG_REFLECT] = saved[1], g_config[CFG_SHADOW] = saved[2];
    set_main_device(nullptr);
    SetMainWindow(nullptr);
    dev->Release();
    UninitDirectGraphics();
    gl_test_window_destroy(wnd);
}
BENCHMARK(BM_BattlePhaseFrame)->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
