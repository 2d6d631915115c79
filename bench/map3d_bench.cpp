// The 3D strategic map of scenario 1 in the near view with every base flag, unit marker, the
// weather and the search sectors on, at 1024 x 768: one drawn and presented frame, and one update
// tick of the scene. Run it in the runtime folder (build/run), where dat/ lies.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "bench_sprites.h"
#include "data/run_state.h"
#include "data/scn_load.h"
#include "engine/c3d.h"
#include "engine/config.h"
#include "engine/d3d_init.h"
#include "engine/main_wnd.h"
#include "frame_floor.h"
#include "gmdata.h"
#include "map/map_view.h"
#include "platform/gl_test_window.h"
#include "ui/spr.h"
#include "view3d/d3obj.h"
#include "view3d/map3d.h"

namespace {
// Arg 0: a drawn frame; 1: an update tick alone.
void BM_Map3dFrame(benchmark::State& state)
{
    const bool draw = state.range(0) == 0;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    g_config[CFG_SCREEN] = 1;
    g_config[CFG_3DWEAT] = 1;
    g_config[CFG_SHADOW] = 1;
    set_screen_margin(0);
    HWND wnd = nullptr;
    C3D* dev = frame_floor::open(state, &wnd);
    if (!dev) return;
    IDirect3DDevice8* d = dev->GetDevice();
    set_main_device(dev);
    SetMainWindow(wnd);
    spr::init();
    d3obj::init();
    gm = new gmdata;
    std::memcpy(gm->h.option, gm_option_default, sizeof gm->h.option);
    gm->h.scn_no = 1;
    gm->bd_n = base::load(gm->bs, 1);
    if (gm->bd_n <= 0 || scn_load(gm, 1) != 1) {
        state.SkipWithError("no sample data: run in build/run");
    } else {
        gm->h.map_disp_mode = 2;
        gm->h.weat_disp = 1;
        gm->h.srch_disp = 1;
        gm->h.name_mode = 1;
        gm->h.option[10] = 0;  // every unit shown
        map_init();
        map_scroll(13000, 5000, 0, 0);
        map3d_event(12, 0, 0);
        int step = 1;
        const double start = frame_floor::now();
        for (auto _ : state) {
            map_scroll(g_map.cx, g_map.cy, step, 0);
            if (g_map.cx > 14000 || g_map.cx < 12000) step = -step;
            map3d_event(12, 0, 0);
            if (!draw) continue;
            d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
            d->BeginScene();
            map3d_draw();
            change_rs();
            d->EndScene();
            frame_floor::end_frame(dev);
        }
        if (draw) frame_floor::report(state, dev, start);
        int objects = 0;
        for (int l = 1; l < D3OBJ_LAYERS; ++l) objects += d3obj::layer_count(l);
        state.counters["objects"] = objects;
        map_uninit();
    }
    delete_all_sprites();
    d3obj::uninit();
    spr::uninit();
    delete gm;
    gm = nullptr;
    SetMainWindow(nullptr);
    set_main_device(nullptr);
    dev->Release();
    UninitDirectGraphics();
    gl_test_window_destroy(wnd);
}
}  // namespace
BENCHMARK(BM_Map3dFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
