// The information screens over scenario 1: each opened and drawn once on the OpenGL device at
// 800 x 600 and closed again; the modal story pages are timed to their first frame. Run it in the
// runtime folder (build/run), where dat/ lies; the weapon list and detail, the technology dialog,
// the options and the developer panel among them; a frame is due every 33 ms and a screen should be
// up within 16.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "bench_sprites.h"
#include "data/scn_load.h"
#include "engine/main_wnd.h"
#include "engine/c3d.h"
#include "engine/config.h"
#include "engine/d3d_init.h"
#include "data/run_state.h"
#include "engine/main_wnd.h"
#include "frame_floor.h"
#include "gmdata.h"
#include "data/scn_event.h"
#include "data/unit_arrays.h"
#include "map/debug_panel.h"
#include "map/env.h"
#include "map/gaijyou.h"
#include "map/infolist.h"
#include "map/listwin.h"
#include "map/scnop.h"
#include "map/shlist.h"
#include "map/tech_select.h"
#include "map/weapon.h"
#include "platform/gl_test_window.h"
#include "ui/msgbox.h"
#include "ui/spr.h"

namespace {

C3D* g_dev = nullptr;
double g_first_frame = 0;

void draw()
{
    IDirect3DDevice8* d = g_dev->GetDevice();
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    d->BeginScene();
    change_rs();
    d->EndScene();
    frame_floor::end_frame(g_dev);
}

// The page screen's first frame is drawn, then the pages are turned to the end.
void page_hook()
{
    if (g_first_frame == 0) {
        draw();
        g_first_frame = frame_floor::now();
    }
    scnpage_next();
}

enum { FLEETS, BASES, TRANSPORTS, OBJECTIVES, SHIPS, REPORT, WAR_END, OPENING, WEAPONS, WEAPON_DETAIL, TECH, OPTIONS,
       DEV_PANEL };

// The first valid warship class of side 0.
int first_class()
{
    for (int c = 0; c < SHIPCLAS_N; ++c)
        if (shipclas_data[0][c].flags & 1) return c;
    return 0;
}

void open_close(int screen)
{
    switch (screen) {
    case FLEETS: fleetpos_open(100, 0); draw(); lw_close(fleetpos_win()); break;
    case BASES: bslist_open(100); draw(); lw_close(bslist_win()); break;
    case TRANSPORTS: translist_open(100); draw(); lw_close(translist_win()); break;
    case OBJECTIVES: objlist_open(100); draw(); lw_close(objlist_win()); break;
    case SHIPS: shlist_open(100, 0); draw(); lw_close(shlist_win()); break;
    case REPORT: gaijyou_open(200); draw(); gaijyou_close(); break;
    case WAR_END: {
        spr* owner = spr::spr_text(100, "", 3, 0, 0, 1, 1, 0);
        warend_entry(owner, SPR_CREATE);
        draw();
        warend_entry(owner, SPR_DESTROY);
        delete owner;
        break;
    }
    case WEAPONS: weapon_list_open(100); draw(); weapon_list_close(); break;
    case WEAPON_DETAIL: weapon_detail_create(200, 1, 0, first_class(), 3, -1); draw(); weapon_detail_destroy(); break;
    case TECH: {
        event_rec ev{};
        ev.val = 2;
        ev.tec[2] = 1;
        tech_select_create(200, &ev);
        draw();
        tech_select_destroy();
        break;
    }
    case OPTIONS: options_open(200, 125, -32); draw(); options_close(); break;
    case DEV_PANEL: debug_panel_open(); draw(); debug_panel_close(); break;
    default: break;
    }
}

}  // namespace

static void BM_InfoScreen(benchmark::State& state)
{
    const int screen = int(state.range(0));
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    g_config[CFG_SCREEN] = 0;
    set_screen_margin(0);
    HWND wnd = gl_test_window_create(800, 600);
    if (!wnd || InitDirectGraphics() != 0) {
        state.SkipWithError("no GL window");
        return;
    }
    g_dev = CreateDevice3D(wnd, 800, 600, make_device_flags(true, false, true), 0, 0);
    if (!g_dev) {
        state.SkipWithError("no device");
        return;
    }
    IDirect3DDevice8* d = g_dev->GetDevice();
    d->SetRenderState(D3DRS_LIGHTING, 0);
    d->SetRenderState(D3DRS_ZENABLE, 0);
    set_main_device(g_dev);
    SetMainWindow(wnd);
    calc_screen_layout();
    spr::init();
    gm = new gmdata;
    std::memcpy(gm->h.option, gm_option_default, sizeof gm->h.option);
    gm->h.scn_no = 1;
    gm->bd_n = base::load(gm->bs, 1);
    if (gm->bd_n <= 0 || scn_load(gm, 1) != 1) {
        state.SkipWithError("no sample data: run in build/run");
    } else {
        open_close(screen);  // textures into the cache, as a second opening in the game finds them
        for (auto _ : state) {
            const double start = frame_floor::now();
            if (screen == OPENING) {
                g_first_frame = 0;
                set_scnpage_hook(page_hook);
                scnop::open();
                set_scnpage_hook(nullptr);
                state.SetIterationTime(g_first_frame - start);
            } else {
                open_close(screen);
                state.SetIterationTime(frame_floor::now() - start);
            }
        }
    }
    delete_all_sprites();
    spr::uninit();
    delete gm;
    gm = nullptr;
    SetMainWindow(nullptr);
    set_main_device(nullptr);
    g_dev->Release();
    g_dev = nullptr;
    UninitDirectGraphics();
    gl_test_window_destroy(wnd);
}
BENCHMARK(BM_InfoScreen)
    ->ArgName("screen")
    ->DenseRange(FLEETS, DEV_PANEL)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
