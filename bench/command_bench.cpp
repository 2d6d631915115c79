// The fleet and base windows on scenario 1: opening the fleet menu, the organisation screen of the
// largest fleet, the base detail window of 横須賀, the route dialog, ship management and the
// loading panels, the air formation window of 高雄 and the carrier landing window, each with one
// frame drawn on the OpenGL
// device at 1024 x 768. Run it in the runtime folder (build/run), where dat/ lies; a frame is
// due every 16 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>

#include "bench_sprites.h"
#include "command/acdv.h"
#include "command/acplant.h"
#include "command/acform.h"
#include "command/af_shland.h"
#include "command/baseinfo.h"
#include "command/dock.h"
#include "command/fleet.h"
#include "command/fl_load.h"
#include "command/florg.h"
#include "command/cuwin.h"
#include "command/transm.h"
#include "command/trrsel.h"
#include "command/pilot.h"
#include "command/tyuki.h"
#include "command/flmn.h"
#include "command/rute.h"
#include "data/shiplist.h"
#include "data/d_alloc.h"
#include "data/ac_loads.h"
#include "data/scn_load.h"
#include "data/unit_arrays.h"
#include "data/run_state.h"
#include "engine/c3d.h"
#include "engine/config.h"
#include "engine/d3d_init.h"
#include "engine/main_wnd.h"
#include "frame_floor.h"
#include "gmdata.h"
#include "map/map_view.h"
#include "platform/gl_test_window.h"
#include "ui/panel.h"
#include "ui/spr.h"

namespace {

struct sample_game {
    HWND wnd = nullptr;
    C3D* dev = nullptr;
    bool ok = false;

    explicit sample_game(benchmark::State& state)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        g_config[CFG_SCREEN] = 1;
        set_screen_margin(0);
        calc_screen_layout();
        wnd = gl_test_window_create(1024, 768);
        if (!wnd || InitDirectGraphics() != 0) {
            state.SkipWithError("no GL window");
            return;
        }
        dev = CreateDevice3D(wnd, 1024, 768, make_device_flags(true, false, true), 0, 0);
        if (!dev) {
            state.SkipWithError("no device");
            return;
        }
        dev->GetDevice()->SetRenderState(D3DRS_LIGHTING, 0);
        dev->GetDevice()->SetRenderState(D3DRS_ZENABLE, 0);
        set_main_device(dev);
        SetMainWindow(wnd);
        spr::init();
        gm = new gmdata;
        std::memcpy(gm->h.option, gm_option_default, sizeof gm->h.option);
        gm->h.scn_no = 1;
        gm->bd_n = base::load(gm->bs, 1);
        if (gm->bd_n <= 0 || scn_load(gm, 1) != 1) {
            state.SkipWithError("no sample data: run in build/run");
            return;
        }
        ok = true;
    }
    ~sample_game()
    {
        if (ok) map_uninit();
        delete_all_sprites();
        spr::uninit();
        delete gm;
        gm = nullptr;
        SetMainWindow(nullptr);
        set_main_device(nullptr);
        if (dev) dev->Release();
        UninitDirectGraphics();
        if (wnd) gl_test_window_destroy(wnd);
        g_config[CFG_SCREEN] = 0;
        calc_screen_layout();
    }
    void frame()
    {
        IDirect3DDevice8* d = dev->GetDevice();
        d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        d->BeginScene();
        change_rs();
        d->EndScene();
        frame_floor::end_frame(dev);
    }
};

// The player's task force with the most ships.
int largest_tf()
{
    int best = -1;
    for (int i = 0; i < TF_N; ++i)
        if (tf_data[0][i].use && (best < 0 || tf_data[0][i].sh_num > tf_data[0][best].sh_num)) best = i;
    return best;
}

}  // namespace

static void BM_FleetMenuOpen(benchmark::State& state)
{
    sample_game g(state);
    const int no = g.ok ? largest_tf() : -1;
    if (g.ok && no < 0) state.SkipWithError("no fleet");
    if (!g.ok || no < 0) return;
    for (auto _ : state) {
        panel* p = fl_open(80, &tf_data[0][no], 2);
        g.frame();
        delete p;
    }
}
BENCHMARK(BM_FleetMenuOpen)->Unit(benchmark::kMillisecond);

static void BM_FleetOrganisationOpen(benchmark::State& state)
{
    sample_game g(state);
    const int no = g.ok ? largest_tf() : -1;
    if (g.ok && no < 0) state.SkipWithError("no fleet");
    if (!g.ok || no < 0) return;
    state.counters["ships"] = tf_data[0][no].sh_num;
    for (auto _ : state) {
        // A quit message ends the screen's pump right after it is built and drawn once.
        PostQuitMessage(0);
        benchmark::DoNotOptimize(florg_open(FO_TF, no, 0, -1, -1));
        g.frame();
        MSG m;
        PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
}
BENCHMARK(BM_FleetOrganisationOpen)->Unit(benchmark::kMillisecond);

static void BM_BaseDetailOpen(benchmark::State& state)
{
    sample_game g(state);
    if (!g.ok) return;
    base* b = nullptr;
    for (int i = 0; i < BS_N; ++i)
        if (std::strcmp(gm->bs[i].name, "横須賀") == 0) b = &gm->bs[i];
    if (!b) {
        state.SkipWithError("no 横須賀");
        return;
    }
    for (auto _ : state) {
        bsdetail_open(b);
        if (state.range(0)) g.frame();
        // Closing rebuilds the map and waits for its frame (a quit message stands for it): not timed.
        state.PauseTiming();
        PostQuitMessage(0);
        bsdetail_button(BB_CLOSE);
        baseinfo_close();
        MSG m;
        PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        map_show(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BaseDetailOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The route dialog of the largest fleet, opened with one frame drawn and closed again.
static void BM_RouteDialogOpen(benchmark::State& state)
{
    sample_game g(state);
    const int no = g.ok ? largest_tf() : -1;
    if (g.ok && no < 0) state.SkipWithError("no fleet");
    if (!g.ok || no < 0) return;
    for (auto _ : state) {
        rute_set_st r;
        r.mode = RM_ROUTE, r.src_kind = RU_TF, r.src_no = no;
        rute_open(0, &r);
        g.frame();
        rute_button(RB_CANCEL);
    }
}
BENCHMARK(BM_RouteDialogOpen)->Unit(benchmark::kMillisecond);

// One recompute of a route of ten waypoints: the last one taken off and put back.
static void BM_RouteRecompute(benchmark::State& state)
{
    sample_game g(state);
    const int no = g.ok ? largest_tf() : -1;
    if (g.ok && no < 0) state.SkipWithError("no fleet");
    if (!g.ok || no < 0) return;
    tf& t = tf_data[0][no];
    const tf keep = t;
    t.range = 30000;
    for (int i = 0; i < ROUTE_PT_N; ++i) t.route[i] = route_pt{int16_t(t.x + 10 * (i + 1)), t.y};
    g_developer_mode = 1;  // legs over land are kept
    rute_set_st r;
    r.mode = RM_ROUTE, r.src_kind = RU_TF, r.src_no = no;
    rute_open(0, &r);
    const route_pt last = r.wp[ROUTE_PT_N - 1];
    for (auto _ : state) {
        rute_del_point();
        rute_add_point(last.x, last.y);
    }
    state.counters["recomputes"] = benchmark::Counter(2.0 * double(state.iterations()), benchmark::Counter::kIsRate);
    rute_button(RB_CANCEL);
    g_developer_mode = 0;
    t = keep;
}
BENCHMARK(BM_RouteRecompute)->Unit(benchmark::kMicrosecond);

// Ship management of the largest fleet, a base's ship list and the loading panels: each built
// and ended at once by a quit message, then one frame.
static void BM_ShipManagementOpen(benchmark::State& state)
{
    sample_game g(state);
    const int no = g.ok ? largest_tf() : -1;
    if (g.ok && no < 0) state.SkipWithError("no fleet");
    if (!g.ok || no < 0) return;
    for (auto _ : state) {
        PostQuitMessage(0);
        benchmark::DoNotOptimize(state.range(0) ? flmn_open(0, 0, tf_data[0][no].port < 0 ? 0 : tf_data[0][no].port, 0)
                                                : flmn_open(0, 1, no, 0));
        g.frame();
        MSG m;
        PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
}
BENCHMARK(BM_ShipManagementOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_LoadingPanelsOpen(benchmark::State& state)
{
    sample_game g(state);
    if (!g.ok) return;
    // A merchant ship lying at a base.
    int bs = -1, n = -1;
    for (int i = 0; i < BS_N && n < 0; ++i)
        if (gm->bs[i].shlist[BL_MC] >= 0) bs = i, n = gm->bs[i].shlist[BL_MC];
    if (n < 0) {
        state.SkipWithError("no merchant at a base");
        return;
    }
    const int side = gm->bs[bs].get_side();
    for (auto _ : state) {
        PostQuitMessage(0);
        switch (state.range(0)) {
        case 0: benchmark::DoNotOptimize(fl_load_supplies(210, side, n, bs)); break;
        case 1: benchmark::DoNotOptimize(fl_load_fuel(210, side, n, bs, 0, 0)); break;
        default: benchmark::DoNotOptimize(fl_load_aircraft(210, side, n, bs)); break;
        }
        g.frame();
        MSG m;
        PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
}
BENCHMARK(BM_LoadingPanelsOpen)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The production screens on the same sample: the modal ones are built and end at the queued quit
// message, the modeless ones are drawn open.
namespace {

int base_named(const char* name)
{
    for (int i = 0; i < BS_N; ++i)
        if (std::strcmp(gm->bs[i].name, name) == 0) return i;
    return -1;
}

// A modal screen built, ended by a quit message at its first pump, and a frame drawn.
template <typename Open>
void modal_screen(benchmark::State& state, sample_game& g, Open open)
{
    for (auto _ : state) {
        PostQuitMessage(0);
        benchmark::DoNotOptimize(open());
        g.frame();
        MSG m;
        PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
}

}  // namespace

static void BM_TransportScreensOpen(benchmark::State& state)
{
    sample_game g(state);
    if (!g.ok) return;
    const int hankou = base_named("漢口"), tokyo = base_named("東京"), yokohama = base_named("横浜");
    if (hankou < 0 || tokyo < 0 || yokohama < 0) {
        state.SkipWithError("no sample bases");
        return;
    }
    switch (state.range(0)) {
    case 0: {
        rute_set_st rec;
        rec.reset();
        rec.organize_kind = 0, rec.issuer_no = hankou, rec.src_kind = 1, rec.src_no = base_named("長沙");
        modal_screen(state, g, [&] { return cufm_open(200, &rec, 0); });
        break;
    }
    case 1: modal_screen(state, g, [&] { return cu_unit_open(200, tokyo); }); break;
    case 2: modal_screen(state, g, [&] { return trrsel_open(200, tokyo, 0); }); break;
    case 3: modal_screen(state, g, [&] { return trans_order_open(200, tokyo, yokohama, -1, 3); }); break;
    default: modal_screen(state, g, [&] { return transm_open(200, 0, TF_TRANS_0); }); break;
    }
}
// 0 attack force, 1 unit window, 2 route list, 3 land transport order, 4 sea transport cargo.
BENCHMARK(BM_TransportScreensOpen)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The route list of a base that reaches 195 others by road.
static void BM_RouteList195(benchmark::State& state)
{
    gm = new gmdata;
    gm->bd_n = BS_N;
    for (int b = 0; b < BS_N; ++b) {
        base& r = gm->bs[b];
        std::snprintf(r.name, sizeof r.name, "b%d", b);
        r.scn_mask = 7, r.army = 0;
        for (int k = 0; k < BS_NEIGH_N; ++k) r.neigh[k] = 255;
        if (b > 0) r.neigh[0] = uint8_t(b - 1);
        if (b + 1 < BS_N) r.neigh[b > 0 ? 1 : 0] = uint8_t(b + 1);
    }
    for (int i = 0; i < TRANS_N; ++i) gm->trans_ord[i].state = 0;
    size_t n = 0;
    for (auto _ : state) {
        const std::vector<trr_entry> rows = trrsel_build(0, 0);
        n = rows.size();
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["rows"] = double(n);
    delete gm;
    gm = nullptr;
}
BENCHMARK(BM_RouteList195)->Unit(benchmark::kMicrosecond);
static void BM_PlantWindowOpen(benchmark::State& state)
{
    sample_game g(state);
    if (g.ok) modal_screen(state, g, [] { return acplant_open(200, 0); });
}
BENCHMARK(BM_PlantWindowOpen)->Unit(benchmark::kMillisecond);

static void BM_CrewScreenOpen(benchmark::State& state)
{
    sample_game g(state);
    if (g.ok) modal_screen(state, g, [] { return pilot_open(100, PM_EDUCATE); });
}
BENCHMARK(BM_CrewScreenOpen)->Unit(benchmark::kMillisecond);

static void BM_ParkedListOpen(benchmark::State& state)
{
    sample_game g(state);
    const int bs = g.ok ? base_named("横須賀") : -1;
    if (g.ok && bs < 0) state.SkipWithError("no 横須賀");
    if (bs >= 0) modal_screen(state, g, [bs] { return tyuki_bs_open(bs, TY_LIST); });
}
BENCHMARK(BM_ParkedListOpen)->Unit(benchmark::kMillisecond);

static void BM_DevelopmentOpen(benchmark::State& state)
{
    sample_game g(state);
    if (!g.ok) return;
    for (auto _ : state) {
        acdv_open(200, 0, AT_NAVY);
        g.frame();
        acdv_close();
    }
}
BENCHMARK(BM_DevelopmentOpen)->Unit(benchmark::kMillisecond);

static void BM_DockOpen(benchmark::State& state)
{
    sample_game g(state);
    if (!g.ok) return;
    for (auto _ : state) {
        if (dock_open(0, 200) != 0) {
            state.SkipWithError("no dock");
            return;
        }
        g.frame();
        dock_close();
    }
}
BENCHMARK(BM_DockOpen)->Unit(benchmark::kMillisecond);
// The air formation window of 高雄 for a move, built and drawn once (a quit message cancels it).
// A modal window drawn while it is open: a message to a helper window draws the frame inside the
// window's own pump, runs the step and then posts the quit that ends the window.
namespace {

std::function<void()> g_in_pump;
LRESULT pump_proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg != WM_USER) return DefWindowProcA(wnd, msg, wp, lp);
    if (g_in_pump) g_in_pump();
    PostQuitMessage(0);
    return 0;
}

struct pump_window {
    HWND wnd = nullptr;
    pump_window()
    {
        static bool registered = false;
        if (!registered) {
            WNDCLASSEXA cls{};
            cls.cbSize = sizeof cls;
            cls.lpfnWndProc = pump_proc;
            cls.lpszClassName = "BENCHPUMP";
            registered = RegisterClassExA(&cls) != 0;
        }
        wnd = CreateWindowExA(0, "BENCHPUMP", "pump", WS_POPUP, 0, 0, 16, 16, nullptr, nullptr, nullptr, nullptr);
    }
    ~pump_window()
    {
        if (wnd) DestroyWindow(wnd);
        g_in_pump = nullptr;
    }
};

// Opens the modal window and draws one frame while it is open.
template <typename Open>
void modal_drawn(benchmark::State& state, sample_game& g, Open open)
{
    pump_window p;
    if (!p.wnd) {
        state.SkipWithError("no helper window");
        return;
    }
    g_in_pump = [&g] { g.frame(); };
    for (auto _ : state) {
        PostMessageA(p.wnd, WM_USER, 0, 0);
        benchmark::DoNotOptimize(open());
        MSG m;
        PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
}

double now_s()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

}  // namespace

// The formation window of 高雄 for a move, opened and drawn once.
static void BM_AirFormationOpen(benchmark::State& state)
{
    sample_game g(state);
    if (!g.ok) return;
    int bs = -1;
    for (int i = 0; i < BS_N; ++i)
        if (std::strcmp(gm->bs[i].name, "高雄") == 0) bs = i;
    if (bs < 0) {
        state.SkipWithError("no 高雄");
        return;
    }
    modal_drawn(state, g, [bs] {
        const int slot = af_new(0);
        rute_set_st rec;
        rec.mode = 0, rec.src_kind = 0, rec.src_no = slot, rec.organize_kind = 0, rec.issuer_no = bs;
        rec.tag = AM_MOVE;
        rec.length = 300;
        af_data[0][slot].ldp = AFP_BS;
        af_data[0][slot].landing_val = uint8_t(bs);
        af_data[0][slot].land_caps = 255;
        return acform_open(200, &rec, 0, -1, 100);
    });
}
BENCHMARK(BM_AirFormationOpen)->Unit(benchmark::kMillisecond);

// One "auto, all ships" press in the formation window of the task force with the most carriers
// (the press alone is timed; the window is cancelled after it).
static void BM_AirFormationAutoAllShips(benchmark::State& state)
{
    sample_game g(state);
    if (!g.ok) return;
    int no = -1, most = 0;
    for (int i = 0; i < TF_N; ++i) {
        if (!tf_data[0][i].use) continue;
        int cv = 0;
        for (int n : chain_ships(0, tf_data[0][i].div, TF_DIV_N)) cv += get_ship(0, n)->kind() == SK_CV;
        if (cv > most) most = cv, no = i;
    }
    if (no < 0) {
        state.SkipWithError("no carrier fleet");
        return;
    }
    pump_window p;
    if (!p.wnd) {
        state.SkipWithError("no helper window");
        return;
    }
    double took = 0;
    int units = 0;
    g_in_pump = [&] {
        const double t0 = now_s();
        acform_button(AFB_AUTO);
        took = now_s() - t0;
        units = acform_unit_num();
    };
    for (auto _ : state) {
        const int slot = af_new(0);
        af& a = af_data[0][slot];
        a.ldp = AFP_TF, a.landing_val = uint8_t(no), a.land_caps = uint8_t(get_tf_land_flag(0, no));
        a.mission = AM_MOVE, a.use = 1;
        rute_set_st rec;
        rec.mode = 0, rec.src_kind = 0, rec.src_no = slot, rec.organize_kind = 1, rec.issuer_no = no;
        rec.tag = AM_MOVE;
        rec.length = 300;
        PostMessageA(p.wnd, WM_USER, 0, 0);
        acform_open(200, &rec, 0, -1, 100);
        MSG m;
        PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        state.SetIterationTime(took);
    }
    state.counters["units"] = units;
}
BENCHMARK(BM_AirFormationAutoAllShips)->UseManualTime()->Unit(benchmark::kMillisecond);

// The carrier landing window over 第一航空艦隊 with an empty group, built and drawn once.
static void BM_ShipLandingOpen(benchmark::State& state)
{
    sample_game g(state);
    if (!g.ok) return;
    int no = -1;
    for (int i = 0; i < TF_N; ++i)
        if (tf_data[0][i].use && std::strcmp(tf_data[0][i].name, "第一航空艦隊") == 0) no = i;
    if (no < 0) no = largest_tf();
    if (no < 0) {
        state.SkipWithError("no fleet");
        return;
    }
    const int slot = af_new(0);
    af_data[0][slot].use = 1;
    modal_drawn(state, g, [slot, no] { return af_shland_open(0, slot, 1, no); });
    af_data[0][slot].use = 0;
}
BENCHMARK(BM_ShipLandingOpen)->Unit(benchmark::kMillisecond);
