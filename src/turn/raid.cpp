/*
 * Reports enemy formations that come within radar range and raises interceptors against them.
 * ac_raid_detect picks the nearest base and the nearest task force in range and sets their
 * raid_flag, which keeps them from being reported again until phase_base_step clears it.
 * af_intercept_player checks whether the chosen unit can launch at all, then af_intercept_form
 * reserves a formation slot and has it filled through the formation window or an installed answer
 * function. Both return the slot number, or -1 when nothing is launched.
 */
#include "turn/raid.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdio>

#include "data/ac_loads.h"
#include "data/accessors.h"
#include "data/air_group.h"
#include "data/d_alloc.h"
#include "data/geom.h"
#include "data/rnd.h"
#include "data/shiplist.h"
#include "engine/dlog.h"
#include "command/acform.h"
#include "turn/ac_move.h"
#include "turn/op_query.h"
#include "turn/turn.h"
#include "ui/msgbox.h"
#include "ui/na_msg.h"
#include "data/sighting.h"

namespace {

constexpr int k_radar = 2;
constexpr int k_narr_raid = 28;

bool weather_rule() { return gm && gm->h.option[9] == 1; }

// While set, this function answers in place of the formation window.
acform_answer_fn g_acform_answer = nullptr;

void raid_news(const char* name, int x, int y)
{
    if (log_get_verbose()) return;
    if (ac_move_redraw_wait) map_center_wait(x, y);
    char text[128];
    std::snprintf(text, sizeof text, "%sより入電！敵機来襲！", name);
    na_msg(k_narr_raid, text);
}

// Whether a unit at (x, y) lies within range r of the formation (calc_dist below r), without the
// square root.
bool within(int x, int y, const af* f, int r)
{
    // Differences are cut to 16 bits, and the squares are taken in 64 bits so they cannot
    // overflow. The edge is outside: with r 25, offsets of 15 and 20 give 625, which is not below
    // 625.
    const long long dx = std::abs(static_cast<int>(static_cast<int16_t>(x - f->x)));
    const long long dy = std::abs(static_cast<int>(static_cast<int16_t>(y - f->y)));
    return dx * dx + dy * dy < static_cast<long long>(r) * r;
}

// fmt must hold exactly one %s. The -1 lets callers refuse and return in one statement.
int refuse(const char* fmt, const char* name)
{
    char text[256];
    std::snprintf(text, sizeof text, fmt, name);
    msg_ok(text);
    return -1;
}

}  // namespace

int radar_range(int side)
{
    const int l = gm && (side == 0 || side == 1) ? gm->tec.level[side][k_radar] : 0;
    // Level 0 gives 25, level 200 gives 75, and from level 500 on it stays at 150.
    return std::min(l, 500) / 4 + 25;
}

int af_sortie_rate(int side)
{
    const int l = gm && (side == 0 || side == 1) ? gm->tec.level[side][k_radar] : 0;
    // A draw of 1 at level 200 gives (1 + 2) * 10 = 30 per cent; results of 60 or more become 50.
    // Each call draws anew, so a caller must take the rate once and pass it on.
    const int s = (rnd(6) + l / 100) * 10;
    return s >= 60 ? 50 : s;
}

// Returns 1 with kind 0 for a base or 1 for a task force. When both are found both are flagged,
// but a task force with aircraft replaces the base in the answer.
int ac_raid_detect(int af_no, int side, int* kind, int* no)
{
    const af* f = get_af(side, af_no);
    if (!f || !f->use || !gm) return 0;
    const int d = 1 - side;
    const int army = ayaf(side, af_no, "ac_raid_detect");
    const int r = radar_range(d);
    int result = 0;
    // Only a unit within range can report, so the nearest is looked for among those.
    int best = -1, best_dist = INT_MAX;
    auto consider = [&](int b, int x, int y) {
        if (!within(x, y, f, r)) return;
        const base* bs = get_bs(b);
        if (bs->raid_flag || !aybs_isenemy(b, army)) return;
        const int dist = calc_dist(x, y, f->x, f->y);
        // Of equals the lower number wins, as a scan in number order finds it first.
        if (dist < best_dist || (dist == best_dist && b < best)) best = b, best_dist = dist;
    };
    const std::vector<air_base_spot>& spots = air_phase_bases_by_x();
    if (!spots.empty()) {
        // The list is sorted by x, so the search starts at the left edge of the range and stops
        // past the right edge; within() then checks the true distance.
        auto it = std::lower_bound(spots.begin(), spots.end(), f->x - r,
                                   [](const air_base_spot& s, int x) { return s.x < x; });
        for (; it != spots.end() && it->x <= f->x + r; ++it) consider(it->no, it->x, it->y);
    } else {
        for (int b = 0; b < BS_N; ++b)
            if (get_bs(b)->is_valid()) consider(b, get_bs(b)->x, get_bs(b)->y);
    }
    if (best >= 0 && best_dist < r) {
        base* bs = get_bs(best);
        if (aybs_isfriend(best)) af_sighted_set(side, af_no);
        if (aybs_is_player(best)) raid_news(bs->name, bs->x, bs->y);
        bs->raid_flag = 1;
        if (kind) *kind = 0;
        if (no) *no = best;
        result = 1;
    }
    best = -1, best_dist = INT_MAX;
    for (int t = 0; t < TF_N; ++t) {
        const tf* x = &tf_data[d][t];
        if (!x->use || !within(x->x, x->y, f, r) || x->port != -1 || x->raid_flag || !aytf_isenemy(d, t, army)) continue;
        const int dist = calc_dist(x->x, x->y, f->x, f->y);
        // The scan runs in number order, so the strict comparison keeps the lower number among
        // equals.
        if (dist < best_dist) best = t, best_dist = dist;
    }
    if (best >= 0 && best_dist < r) {
        tf* x = get_tf(d, best);
        x->raid_flag = 1;
        if (aytf_isfriend(d, best)) af_sighted_set(side, af_no);
        if (aytf_is_player(d, best)) raid_news(x->name, x->x, x->y);
        int sum = 0;
        tf_get_ac_num(d, best, &sum, nullptr);
        // A task force without aircraft is still flagged and announced, but cannot intercept, so
        // the base result stands.
        if (sum > 0) {
            if (kind) *kind = 1;
            if (no) *no = best;
            return 1;
        }
    }
    return result;
}

int af_intercept_player(int d, int k, int n)
{
    const char* name = "";
    if (k == 1) {
        const tf* t = get_tf(d, n);
        if (!t) return -1;
        name = t->name;
    } else {
        const base* b = get_bs(n);
        if (!b) return -1;
        name = b->name;
    }
    // Tested first, because without a free formation record nothing could be formed.
    bool free_slot = false;
    for (int i = 0; i < AF_N; ++i) free_slot = free_slot || !af_data[d & 1][i].use;
    if (!free_slot) return refuse("指揮能力超過により%sでの迎撃部隊編成不可能！", name);
    if (k == 1) {
        const int w = get_tf_weather(d, n);
        // A task force may launch only in weather codes 0 and 3, while a base is refused only when
        // no crew level suffices.
        if (weather_rule() && w != 0 && w != 3) return refuse("悪天候のため%sでの迎撃はできません。", name);
        const int s = af_sortie_rate(d);
        if (s == 0) return refuse("出撃率が０％なので%sでの迎撃は不可能です。", name);
        return af_intercept_form(d, n, 1, s);
    }
    base* b = get_bs(n);
    if (weather_rule() && get_weather_skill(get_bs_weather(n)) == -1)
        return refuse("悪天候のため%sでの迎撃はできません。", name);
    ac_loads_pack(b->ac);
    const int parked = ac_loads_num(b->ac);
    if (parked == 0) return refuse("%sには航空機が配備されていないので迎撃できません。", name);
    if (gm_crew_rule() && b->get_crew(0, 4) + b->get_crew(1, 4) == 0)
        return refuse("%sには搭乗員が配備されていないので迎撃できません。", name);
    const int s = af_sortie_rate(d);
    if (s == 0) return refuse("出撃率が０％なので%sでの迎撃は不可能です。", name);
    const int field = b->airfield;
    // Both shares round up: 30 parked at 30 per cent give 9, an airfield of 10 gives 3, so t is 3.
    // As parked and s are above 0 here, only the airfield can bring the result to 0.
    const int t = std::min((parked * s + 99) / 100, (s * field + 99) / 100);
    if (std::min(field, t) <= 0) return refuse("出撃可能機数が０機なので%sでの迎撃は不可能です。", name);
    return af_intercept_form(d, n, 0, s);
}

int af_intercept_form(int side, int no, int kind, int sortie)
{
    const int slot = kind == 0 ? af_new_bs(no, side) : af_new(side);
    if (slot < 0) return -1;
    rute_set_st rec;
    rec.reset();
    rec.tag = AM_INTERCEPT;
    rec.src_kind = RU_AF;
    rec.src_no = slot;
    rec.organize_kind = kind == 0 ? RI_BS : RI_TF;
    rec.issuer_no = no;
    rec.weather = kind == 0 ? get_weather_skill(get_bs_weather(no)) : 3;
    const int r = g_acform_answer ? g_acform_answer(200, &rec, side, -1, sortie) : acform_open(200, &rec, side, -1, sortie);
    // Any answer but 1 cancels, and the reserved slot must be cleared again.
    if (r != 1) {
        af_clear(slot, side);
        return -1;
    }
    af* a = get_af(side, slot);
    a->use = 1;
    a->ldp = static_cast<uint8_t>(kind == 0 ? AFP_BS : AFP_TF);
    // Holds a base or task force number, told apart by ldp, and must fit in 8 bits.
    a->landing_val = static_cast<uint8_t>(no);
    return slot;
}

// Returns the previous function so the caller can restore it; null brings back the window.
acform_answer_fn set_acform_answer(acform_answer_fn fn)
{
    const acform_answer_fn old = g_acform_answer;
    g_acform_answer = fn;
    return old;
}
