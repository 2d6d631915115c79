#include "view3d/d3btl.h"

#include "battle/btl.h"
#include "battle/btl_judge.h"
#include "battle/btl_round.h"
#include "data/sound_pool.h"
#include "view3d/cmn.h"
#include "view3d/d3ai.h"
#include "view3d/d3grp.h"
#include "view3d/d3side.h"
#include "view3d/least_stubs_unseen.h"

namespace {
bool g_finished = false;
bool g_quiet = false;
const int32_t* g_result = nullptr;

// Groups of the side whose chosen command fires.
int firing(int side, const int* orders)
{
    int n = 0;
    for (int i = 0; orders && i < d3side_slots(side); ++i) {
        const cmn_rec* r = d3side_group_cmd(side, i);
        const int k = orders[i];
        if (r && k >= 0 && k < r->count && r->cmd[k].fire != 0) ++n;
    }
    return n;
}
}  // namespace

void d3btl_set_finished() { g_finished = true; }

int d3btl_render()
{
    if (g_finished) {
        // The view is torn down; the frame clears the battle flag.
        g_finished = false;
        return 1;
    }
    return 0;
}

int d3btl_round(const int* orders, const int* targets)
{
    const int kind = d3btl_kind(nullptr);
    se_reset();
    if (orders) d3side_apply_orders(0, orders, targets, 1);
    int* t1 = d3ai_targets(kind, 1);
    int* c1 = d3ai_commands(kind, t1, 1);
    if (c1) d3side_apply_orders(1, c1, t1, 1);
    const int answer = t1 ? t1[0] : 0;
    g_result = btl_round(kind, orders, targets, c1, t1);
    d3btl_check_idle(orders, c1);
    delete[] t1;
    delete[] c1;
    btl_cam_time_reset();
    return answer;
}

void d3btl_check_idle(const int* orders0, const int* orders1)
{
    g_quiet = false;
    switch (d3btl_kind(nullptr)) {
    case BTL_AD:
    case BTL_AB:
    case BTL_SB:
    case BTL_DA:
    case BTL_BA:
    case BTL_BS: return;
    case BTL_MM: g_quiet = btl_cu_strength(0) == 0 || btl_cu_strength(1) == 0; return;
    default: break;
    }
    int n = firing(0, orders0);
    if (orders1) n += firing(1, orders1);
    g_quiet = n == 0;
}

bool d3btl_quiet() { return g_quiet; }

bool d3btl_judge(int a, int b)
{
    se_reset();
    btl_cam_time_reset();
    for (int s = 0; s < 2; ++s) {
        d3side* me = d3side_get(s);
        d3side* other = d3side_get(s ^ 1);
        if (!me || (s == 1 && me == d3side_get(0))) continue;
        me->end_round(nullptr, nullptr, other && other != me ? other->ground() : nullptr, 0);
        me->rebuild(-1);
    }
    const bool over = btl_judge(d3btl_kind(nullptr), a, b, a >= 0 && b >= 0) != 0;
    if (!over)
        for (int s = 0; s < 2; ++s) {
            d3side* me = d3side_get(s);
            if (me && !(s == 1 && me == d3side_get(0))) me->rebuild(0);
        }
    return over;
}

const int32_t* d3btl_result() { return g_result; }
