// One frame of the strategic map with every marker of scenario 1: the layers rebuilt for a scroll
// step, drawn on the OpenGL device at 1024 x 768 and presented. Run it in the runtime folder
// (build/run), where dat/ lies; the timer asks for a frame every 33 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "bench_sprites.h"
#include "data/scn_load.h"
#include "engine/main_wnd.h"
#include "data/run_state.h"
#include "engine/c3d.h"
#include "engine/config.h"
#include "engine/d3d_init.h"
#include "engine/cfont.h"
#include "frame_floor.h"
#include "view3d/arms_view.h"
#include "view3d/d3obj.h"
#include "gmdata.h"
#include "map/map_view.h"
#include "platform/gl_test_window.h"
#include "ui/spr.h"

static void BM_MapFrame(benchmark::State& state)
{
    const int mode = int(state.range(0));
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    g_config[CFG_SCREEN] = 1;
    set_screen_margin(0);
    HWND wnd = nullptr;
    C3D* dev = frame_floor::open(state, &wnd);
    if (!dev) return;
    IDirect3DDevice8* d = dev->GetDevice();
    d->SetRenderState(D3DRS_LIGHTING, 0);
    d->SetRenderState(D3DRS_ZENABLE, 0);
    set_main_device(dev);
    SetMainWindow(wnd);
    spr::init();
    gm = new gmdata;
    std::memcpy(gm->h.option, gm_option_default, sizeof gm->h.option);
    gm->h.scn_no = 1;
    gm->bd_n = base::load(gm->bs, 1);
    if (gm->bd_n <= 0 || scn_load(gm, 1) != 1) {
        state.SkipWithError("no sample data: run in build/run");
    } else {
        // Every layer on: weather, grid, search sectors, labels, and units the search hides.
        gm->h.map_disp_mode = mode;
        gm->h.weat_disp = 1;
        gm->h.srch_disp = 1;
        gm->h.name_mode = 1;
        g_developer_mode = 1;
        map_init();
        map_scroll(13000, 5000, 0, 0);
        int step = 1;
        const double start = frame_floor::now();
        for (auto _ : state) {
            map_scroll(g_map.cx, g_map.cy, step, 0);
            if (g_map.cx > 15000 || g_map.cx < 11000) step = -step;
            d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
            d->BeginScene();
            change_rs();
            d->EndScene();
            frame_floor::end_frame(dev);
        }
        frame_floor::report(state, dev, start);
        int sprites = 0;
        for (spr* s = spr::head(); s; s = s->next) ++sprites;
        state.counters["sprites"] = sprites;
        map_uninit();
        g_developer_mode = 0;
    }
    delete_all_sprites();
    spr::uninit();
    delete gm;
    gm = nullptr;
    SetMainWindow(nullptr);
    set_main_device(nullptr);
    dev->Release();
    UninitDirectGraphics();
    gl_test_window_destroy(wnd);
}
// A fixed count: the map scrolls a step a frame, so every run draws the same stretch of it.
BENCHMARK(BM_MapFrame)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1500);
