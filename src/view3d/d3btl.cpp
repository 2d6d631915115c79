/*
 * Steps a watched battle through orders (phase 0), fight (1), report (2) and end (3), and draws
 * it. Timer messages advance the phase held in btl_w.cam_mode and, during the fight, tick the
 * sides and the camera; drawing runs separately and tears the view down once g_v.finished is set.
 * A round is resolved in full before its fight is shown, so the ticks play out a result already
 * known. The functions share their state through g_v and btl_w.
 */
#include "view3d/d3btl.h"

#include <cstring>

#include "battle/btl.h"
#include "battle/btl_judge.h"
#include "battle/btl_round.h"
#include "battle/btl_start.h"
#include "data/sound_pool.h"
#include "engine/c3d.h"
#include "engine/ccam.h"
#include "engine/main_wnd.h"
#include "view3d/btl_weat.h"
#include "view3d/cmn.h"
#include "view3d/d3ai.h"
#include "view3d/d3cam.h"
#include "view3d/d3grp.h"
#include "view3d/d3hud.h"
#include "view3d/d3obj.h"
#include "view3d/d3rep.h"
#include "view3d/d3side.h"
#include "view3d/effect.h"
#include "battle/btl_land.h"
#include "view3d/weatherfx.h"

namespace {

// State of the one battle view. ticks counts towards the next depth sort, redraw is 0 to ask for
// the 3D scene and 1 once it has been drawn, and result is a borrowed pointer that is not freed
// here.
struct View {
    bool finished = false;
    CCam* cam = nullptr;
    int ticks = 0;
    int redraw = 0;
    const int32_t* result = nullptr;
    bool quiet = false;
    int base_target = 0;
    bool started = false;
} g_v;

// Far planes by battle kind: the open-sea and base battles see further.
const float kFar[BTL_KIND_N] = {10000, 5000, 5000, 10000, 5000, 5000,  5000,
                                10000, 5000, 5000, 5000,  5000, 10000, 10000};
constexpr float kNear = 7.5f;
const int kSortLayers[3] = {7, 8, 12};
const int kEffects[11] = {5, 13, 14, 2, 3, 4, 6, 10, 11, 12, 31};

// An out-of-range kind falls back to 0, which keeps the kFar lookup inside its table.
int kind_now() { return btl_w.kind < BTL_KIND_N ? btl_w.kind : 0; }
float far_plane() { return kFar[kind_now()]; }

// Groups of the side whose chosen command fires.
int firing(int side, const int* orders)
{
    int n = 0;
    for (int i = 0; orders && i < d3side_slots(side); ++i) {
        const cmn_rec* r = d3side_group_cmd(side, i);
        const int k = orders[i];
        // A group without a record, or with an index outside 0 to count - 1, counts as not firing:
        // with 3 commands, -1 and 3 are both passed over.
        if (r && k >= 0 && k < r->count && r->cmd[k].fire != 0) ++n;
    }
    return n;
}

// An automatic round: the same command for every group, straight into the battle phase.
void auto_round(int command, int count)
{
    // A rebuild keeps the round in play: resolving another would fight it twice.
    if (btl_w.cam_lock) return;
    int orders[BTL_LINE_MAX];
    // Slots past count get command 0: (1, 5) gives 1 to slots 0 to 4 and 0 to the rest, while (0,
    // 11) gives 0 to every slot.
    for (int i = 0; i < BTL_LINE_MAX; ++i) orders[i] = i < count ? command : 0;
    btl_cam_set_mode(1);
    d3obj::pause(1);
    g_v.base_target = d3btl_round(orders, nullptr);
}

}  // namespace

void d3btl_start(int kind)
{
    if (kind < 0 || kind >= BTL_KIND_N) return;
    g_v.started = true;
    // A rebuild keeps the round in play; a new battle has no last round to report.
    if (!btl_w.cam_lock) g_v.result = nullptr;
    if (!g_v.cam && get_main_device()) g_v.cam = CreateCamera(get_main_device());
    d3btl_setup(kind);
    d3btl_round_start();
    btl_w.kind = static_cast<uint8_t>(kind);
    // Cleared before the forced tick, since d3btl_tick returns at once while finished is set. The
    // tick has to be forced because the battle mode is set only after it.
    g_v.finished = false;
    d3btl_tick(1);
    d3obj::set_mode(D3OBJ_MODE_BATTLE, btl_weat_passes());
    effect_preload(kEffects);
    // Back to 0 so that the first timed tick sorts the layers again.
    g_v.ticks = 0;
    g_v.redraw = 0;
}

LRESULT d3btl_wndproc(HWND, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_TIMER && wp == 666) {
        // The phase steps first, so the scene ticks only if the fight is still on afterwards.
        g_v.finished = d3btl_phase_update();
        if (btl_w.cam_mode == 1) d3btl_tick(0);
    }
    return 0;
}

bool d3btl_phase_update()
{
    // The fight keeps its phase until the clock reaches 50; the camera director pushes it there
    // when it has no shots left. Past this branch the 3D clock is stopped and the phase clock
    // starts over.
    if (btl_w.cam_mode == 1 && btl_w.cam_time < 50.0f) {
        d3obj::pause(0);
        btl_cam_time_add(-1.0f);
        return false;
    }
    d3obj::pause(1);
    btl_cam_time_reset();
    switch (btl_w.cam_mode) {
    case 0:
        if (btl_w.cam_flag == 0) {
            d3rep_close();
            d3hud_order_open();
        } else {
            d3rep_open();
        }
        break;
    case 1:
        d3hud_order_close(1);
        btl_cam_set_mode(2);
        d3rep_open();
        break;
    case 2: d3rep_open(); break;
    case 3: return true;
    default: break;
    }
    return false;
}

void d3btl_round_start()
{
    d3hud_round_start();
    btl_cam_time_reset();
    d3rep_forget();
    const int kind = btl_w.kind;
    if (kind == BTL_BA || kind == BTL_BS) {
        auto_round(1, 5);
    } else if (kind == BTL_MM && (btl_cu_strength(0) == 0 || btl_cu_strength(1) == 0)) {
        auto_round(0, 11);
    } else {
        btl_cam_set_mode(0);
        // Stepping at once opens the window of phase 0 now, without waiting for a timer message.
        d3btl_phase_update();
    }
}

void d3btl_tick(int first)
{
    if (!first && d3obj::get_mode() != D3OBJ_MODE_BATTLE) return;
    if (g_v.finished) return;
    for (int s = 0; s < 2; ++s) d3side_update(s, btl_w.cam_time);
    // These defaults stay in force when the director lacks one of the two sides and leaves both
    // vectors alone.
    Vector3 eye{0, 100, -500}, target{0, 0, 0};
    g_v.finished = d3cam_update(&eye, &target);
    if (g_v.finished) return;
    if (g_v.cam) {
        // A field of view of 60 degrees (1.0471976 rad) with aspect 2, matching the 2:1 battle
        // band.
        g_v.cam->SetPerspective(1.0471976f, 2.0f, kNear, far_plane(), 0);
        g_v.cam->SetLookAt(eye, target, Vector3{0, 1, 0}, 0);
        d3obj::set_camera(g_v.cam);
        g_v.cam->GetEye(&eye);
    }
    btl_weat_set(kNear, far_plane(), eye, 50.0f);
    btl_weat_update();
    // Sorting is done only when the counter is 0: once in 100 ticks, or once in 1000 for BTL_MM.
    if (g_v.ticks == 0)
        for (int l : kSortLayers) {
            d3obj::set_zsort_cmp(l, d3btl_zcmp);
            d3obj::zsort(l, 0);
        }
    if (++g_v.ticks >= (btl_w.kind == BTL_MM ? 1000 : 100)) g_v.ticks = 0;
}

RECT d3btl_band()
{
    if (GetScreenWidth() == 800) return RECT{0, 100, 800, 500};
    return RECT{0, 128, 1024, 640};
}

int d3btl_render()
{
    // The ticks only flag the end; the objects are released here, before this frame touches any of
    // them.
    if (g_v.finished) {
        d3btl_end();
        return 1;
    }
    if (d3obj::get_mode() != D3OBJ_MODE_BATTLE) return 0;
    ColorF fog;
    d3obj::get_fog_color(&fog);
    ColorF clear = fog;
    if (btl_w.cam_mode == 2) clear.SetGrey(0.0f, 1.0f);
    d3obj::begin_frame(clear.r, clear.g, clear.b, clear.a);
    C3D* dev = get_main_device();
    // In the report phase the scene is drawn on one frame and then skipped until d3btl_redraw
    // clears the flag, while the HUD is drawn on every frame.
    if (dev && !(btl_w.cam_mode == 2 && g_v.redraw)) {
        dev->ClearViewport(d3btl_band(), 3, fog, 1.0f, 0);
        d3obj::draw_all(btl_weat_passes(), btl_w.cam_mode == 0 && g_v.redraw);
        g_v.redraw = 1;
        dev->EnableFog(0);
        btl_weat_overlay();
        dev->RestoreViewport();
    }
    d3hud_draw();
    d3obj::end_frame();
    return 0;
}

int d3btl_round(const int* orders, const int* targets)
{
    const int kind = d3btl_kind(nullptr);
    se_reset();
    if (orders) d3side_apply_orders(0, orders, targets, 1);
    // Side 0's orders are applied before the AI chooses, and its targets are an input to its
    // commands. Both arrays belong to this function and must live until d3btl_check_idle has read
    // c1.
    int* t1 = d3ai_targets(kind, 1);
    int* c1 = d3ai_commands(kind, t1, 1);
    if (c1) d3side_apply_orders(1, c1, t1, 1);
    const int answer = t1 ? t1[0] : 0;
    g_v.result = btl_round(kind, orders, targets, c1, t1);
    d3btl_check_idle(orders, c1);
    delete[] t1;
    delete[] c1;
    // The clock goes back before d3cam_reset, which starts both camera ramps at the current clock.
    btl_cam_time_reset();
    d3cam_set_end_time(50.0f);
    d3obj::reset_all_motions();
    d3cam_reset();
    return answer;
}

void d3btl_check_idle(const int* orders0, const int* orders1)
{
    g_v.quiet = false;
    // The kinds that return at once are never quiet. BTL_MM goes by strength, with the same test
    // that makes its round automatic; the rest are quiet when neither side fires.
    switch (d3btl_kind(nullptr)) {
    case BTL_AD:
    case BTL_AB:
    case BTL_SB:
    case BTL_DA:
    case BTL_BA:
    case BTL_BS: return;
    case BTL_MM: g_v.quiet = btl_cu_strength(0) == 0 || btl_cu_strength(1) == 0; return;
    default: break;
    }
    int n = firing(0, orders0);
    if (orders1) n += firing(1, orders1);
    g_v.quiet = n == 0;
}

bool d3btl_quiet() { return g_v.quiet; }

bool d3btl_judge(int a, int b)
{
    se_reset();
    btl_cam_time_reset();
    for (int s = 0; s < 2; ++s) {
        d3side* me = d3side_get(s);
        d3side* other = d3side_get(s ^ 1);
        // Both indexes may give the same object, which must end its round only once.
        if (!me || (s == 1 && me == d3side_get(0))) continue;
        me->end_round(nullptr, nullptr, other && other != me ? other->ground() : nullptr, 0);
        me->rebuild(-1);
    }
    const bool over = btl_judge(d3btl_kind(nullptr), a, b, a >= 0 && b >= 0) != 0;
    // This second rebuild waits for the judgement and is done only when the battle goes on.
    if (!over)
        for (int s = 0; s < 2; ++s) {
            d3side* me = d3side_get(s);
            if (me && !(s == 1 && me == d3side_get(0))) me->rebuild(0);
        }
    return over;
}

void d3btl_redraw() { g_v.redraw = 0; }

void d3btl_end()
{
    // A repeated call stops here, so nothing is torn down twice.
    if (!g_v.started) return;
    g_v.started = false;
    effect_free_all();
    // Detached before the release, or d3obj would be left holding a released camera.
    if (d3obj::get_camera() == g_v.cam) d3obj::set_camera(nullptr);
    SafeRelease(g_v.cam);
    d3hud_close();
    d3side_free_all();
    btl_view_free();
    weatherfx_uninit();
    btl_weat_free();
    d3obj::set_camera(nullptr);
    if (d3obj::get_mode() == D3OBJ_MODE_BATTLE) d3obj::end_mode();
    // The orders and reports froze the 3D clock; the views after the battle run on it again.
    d3obj::pause(0);
    g_v.finished = false;
}

bool d3btl_zcmp(CCam* cam, d3obj* a, d3obj* b)
{
    Vector3 eye{0, 0, 0};
    if (cam) cam->GetEye(&eye);
    Matrix ma, mb;
    a->get_matrix(&ma);
    b->get_matrix(&mb);
    auto dist = [&](const Matrix& m) {
        const float dx = m._41 - eye.x, dy = m._42 - eye.y, dz = m._43 - eye.z;
        return dx * dx + dy * dy + dz * dz;
    };
    // Squared distances sort like real ones, so no root is needed: with a at 30 and b at 40 from
    // the eye, 1600 <= 900 is false.
    return dist(mb) <= dist(ma);
}

const int32_t* d3btl_result() { return g_v.result; }
bool d3btl_finished() { return g_v.finished; }
CCam* d3btl_camera() { return g_v.cam; }
int d3btl_base_target() { return g_v.base_target; }
void d3btl_set_base_target(int category) { g_v.base_target = category; }
