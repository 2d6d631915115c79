#include "turn/scout.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "battle/battle_exec.h"
#include "battle/btl.h"
#include "data/accessors.h"
#include "data/geom.h"
#include "data/rnd.h"
#include "data/run_state.h"
#include "data/shiplist.h"
#include "engine/dlog.h"
#include "gmdata.h"
#include "map/landmap.h"
#include "turn/ac_move.h"
#include "turn/op_query.h"
#include "turn/phase_base.h"
#include "turn/turn.h"
#include "ui/msgbox.h"
#include "ui/na_msg.h"

namespace {

constexpr int k_weather_option = 9;
constexpr int k_search_max = 1500;    // searchers farther than this never find a fleet
constexpr int k_bs_at = 5;            // a fleet this near a base stands at it
constexpr int k_tf_searched = 15;     // task forces 0-14 have computed bits
constexpr int k_narr_sub_found = 7;
constexpr int k_narr_raid = 28;
constexpr int k_radar_type = 40;      // side 0's searchers are weak without this type

// Aircraft types side 1's computer searchers may send, in order of preference.
constexpr int k_com_bs_types[] = {21, 20, 19, 18, 17, 25, 24, 45, 44, 43, 42, 41, 40, 70, 69, 68, 67};
constexpr int k_com_tf_types[] = {14, 12, 15, 16, 10, 22, 23, 11, 13, 66, 65, 64, 71, 63};

bool weather_rule() { return gm && gm->h.option[k_weather_option] == 1; }

// Technology k of a side within 0 and cap (negative values count as 0).
int tech(int side, int k, int cap)
{
    if (!gm || side < 0 || side > 1) return 0;
    return std::clamp<int>(gm->tec.level[side][k], 0, cap);
}

// A slot searches only with a formation assigned, a radius and its entries.
bool slot_live(const srch_slot& s, const oad* e)
{
    return s.state == 1 && s.radius >= 0 && s.oad_num >= 0 && !(s.oad_num > 0 && !e);
}

int first_live(const srch_slot* slots, oad* const* live)
{
    for (int k = 0; k < SRCH_SLOT_N; ++k)
        if (slot_live(slots[k], live[k])) return k;
    return -1;
}

int reach_of(const srch_slot* slots, oad* const* live)
{
    int r = -1;
    for (int k = 0; k < SRCH_SLOT_N; ++k)
        if (slot_live(slots[k], live[k])) r = std::max<int>(r, slots[k].radius);
    return r;
}

// The slot of the bearing's sector when it reaches d and its crews can fly in the weather at the
// searcher and at the target (skills ws and wt); -1 none. Strict: a weather that forbids flying
// (-1) stops the search; otherwise only the crew level is compared.
int sector_slot(const srch_slot* slots, oad* const* live, int d, int dir, int ws, int wt, bool strict)
{
    if (dir < 0 || dir >= 360) return -1;
    const int k = dir / 30;
    const srch_slot& s = slots[k];
    if (!slot_live(s, live[k]) || s.radius < d) return -1;
    if (strict && (ws == -1 || wt == -1)) return -1;
    const int crew = oad_list_crew_level(&s, live[k]);
    return crew >= ws && crew >= wt ? k : -1;
}

// One searcher of a pass: a base (kind 0), task force (1) or submarine fleet (2).
struct searcher {
    int kind, side, no, x, y;
    int reach;      // largest radius among its searching slots, -1 none
    int weather;    // weather code at the searcher
    int skill;      // flying skill that weather needs, -1 no flying
    const srch_slot* slots;
    oad* const* live;
};
// The searchers of one pass: per side its bases in base order, then its task forces, then its
// submarine fleets; and every base of both sides in base order.
std::vector<searcher> g_by_side[2];
std::vector<searcher> g_bases;

void gather()
{
    for (auto& v : g_by_side) v.clear();
    g_bases.clear();
    for (int b = 0; b < BS_N; ++b) {
        base* r = get_bs(b);
        if (!r->is_valid()) continue;
        const int w = get_bs_weather(b);
        const searcher q{0, get_bs_side(b), b, r->x, r->y, reach_of(r->srch, bs_srch_oad[b]), w, get_weather_skill(w),
                         r->srch, bs_srch_oad[b]};
        g_by_side[q.side].push_back(q);
        g_bases.push_back(q);
    }
    for (int s = 0; s < 2; ++s) {
        for (int j = 0; j < TF_N; ++j) {
            tf* t = &tf_data[s][j];
            if (!t->use) continue;
            const int w = get_tf_weather(s, j);
            g_by_side[s].push_back(
                {1, s, j, t->x, t->y, reach_of(t->srch, tf_srch_oad[s][j]), w, get_weather_skill(w), t->srch, tf_srch_oad[s][j]});
        }
        for (int k = 0; k < SF_N; ++k) {
            const sf* f = &sf_data[s][k];
            if (f->use) g_by_side[s].push_back({2, s, k, f->x, f->y, -1, 0, 0, nullptr, nullptr});
        }
    }
}

bool friend_of(const searcher& q, int army)
{
    switch (q.kind) {
    case 0: return aybs_isfriend(q.no, army);
    case 1: return aytf_isfriend(q.side, q.no, army);
    default: return aysf_isfriend(q.side, q.no, army);
    }
}

const char* name_of(int kind, int side, int no)
{
    switch (kind) {
    case 0: return get_bs(no) ? get_bs(no)->name : "";
    case 1: return get_tf(side, no) ? get_tf(side, no)->name : "";
    default: return get_sf(side, no) ? get_sf(side, no)->name : "";
    }
}

// A searcher more than lim away along either axis cannot find the target.
bool beyond(const searcher& q, int x, int y, int lim) { return std::abs(q.x - x) > lim || std::abs(q.y - y) > lim; }

struct find {
    const searcher* by = nullptr;
    int slot = -1;   // -1 by distance or bearing
};

// The first searcher of either side that finds a task force of `army` at (x, y).
find search_fleet(int x, int y, int army, int wt)
{
    for (int s = 0; s < 2; ++s) {
        const int vis = scout_visual_radius(s), subr = scout_sub_radius(s);
        for (const searcher& q : g_by_side[s]) {
                if (q.kind == 2) {
                    if (beyond(q, x, y, subr) || friend_of(q, army)) continue;
                    if (calc_dist(q.x, q.y, x, y) < subr) return {&q, -1};
                    continue;
                }
                if (beyond(q, x, y, std::min(k_search_max, std::max(vis, q.reach)))) continue;
                if (friend_of(q, army)) continue;
                const int d = calc_dist(q.x, q.y, x, y);
                if (d > k_search_max) continue;
                const int dir = calc_dir(q.x, q.y, x, y);
                if (d <= vis || dir == -1) return {&q, -1};
                if (q.kind == 1 && q.weather != 0 && q.weather != 3) continue;
                const int k = sector_slot(q.slots, q.live, d, dir, q.skill, wt, true);
                if (k >= 0) return {&q, k};
        }
    }
    return {};
}

// The searchers of each side ordered by x, and the farthest any of them reaches, for the air
// formation pass (any find counts there, so the order does not matter).
std::vector<searcher> g_by_x[2];
int g_reach_max[2];

void sort_by_x()
{
    for (int s = 0; s < 2; ++s) {
        g_by_x[s] = g_by_side[s];
        std::sort(g_by_x[s].begin(), g_by_x[s].end(), [](const searcher& a, const searcher& b) { return a.x < b.x; });
        g_reach_max[s] = -1;
        for (const searcher& q : g_by_x[s]) g_reach_max[s] = std::max(g_reach_max[s], q.reach);
    }
}

// Whether a searcher of either side finds an air formation of `army` at (x, y).
bool search_air(int x, int y, int army, int wt)
{
    for (int s = 0; s < 2; ++s) {
        const int r = scout_air_radius(s);
        const int lim = std::max(r, g_reach_max[s]);
        const std::vector<searcher>& list = g_by_x[s];
        auto it = std::lower_bound(list.begin(), list.end(), x - lim, [](const searcher& q, int v) { return q.x < v; });
        for (; it != list.end() && it->x <= x + lim; ++it) {
            const searcher& q = *it;
            if (beyond(q, x, y, q.kind == 2 ? r : std::max(r, q.reach))) continue;
            if (friend_of(q, army)) continue;
            const int d = calc_dist(q.x, q.y, x, y);
            if (d < r) return true;
            if (q.kind == 2) continue;
            const int dir = calc_dir(q.x, q.y, x, y);
            if (dir == -1 ? first_live(q.slots, q.live) >= 0 : sector_slot(q.slots, q.live, d, dir, q.skill, wt, true) >= 0)
                return true;
        }
    }
    return false;
}

// A slot made from a computer searcher's aircraft: one unit of the first qualifying type.
struct temp_slot {
    srch_slot slot{};
    oad unit{};
};

bool type_allowed(int side, int type, bool base)
{
    if (side != 1) return true;
    if (base) return std::find(std::begin(k_com_bs_types), std::end(k_com_bs_types), type) != std::end(k_com_bs_types);
    return std::find(std::begin(k_com_tf_types), std::end(k_com_tf_types), type) != std::end(k_com_tf_types);
}

bool temp_from(int side, const ac_load& e, int d, bool base, temp_slot* out)
{
    if (e.type < 0 || e.num[0] <= 2) return false;
    const actype* t = get_actype(side, e.type);
    if (!t) return false;
    const ac_loadout l = t->load[4];
    const int reach = l.range / 3;
    if (reach <= d || l.power == 0 || l.rounds == 0 || l.accuracy == 0) return false;
    if (!type_allowed(side, e.type, base)) return false;
    out->slot = srch_slot{1, static_cast<int16_t>(reach), 1, 0};
    out->unit = oad{e.type, 4, {0, 0, 0, 4}, 4, -1};
    return true;
}

bool temp_of_base(int bs, int d, temp_slot* out)
{
    const base* b = get_bs(bs);
    for (int i = 0; b && i < AC_LOAD_N; ++i)
        if (temp_from(get_bs_side(bs), b->ac[i], d, true, out)) return true;
    return false;
}

bool temp_of_tf(int side, int tf_no, int d, temp_slot* out)
{
    const tf* t = get_tf(side, tf_no);
    if (!t) return false;
    for (int n : chain_ships(side, t->div, TF_DIV_N)) {
        const ship* sh = get_ship(side, n);
        for (int i = 0; sh && i < AC_LOAD_N; ++i)
            if (temp_from(side, sh->ac[i], d, false, out)) return true;
    }
    return false;
}

struct sub_find {
    int kind = -1;    // 0 base, 1 task force
    int side = 0, no = -1;
    int slot = -1;    // the player's slot, -1 a temporary one
    bool by_sector = false;
    temp_slot temp{};
};

// The player's slots roll against the fleet: every searching slot when both stand at one point,
// else the slot of the bearing's sector.
int player_slots_roll(int side, int sf_no, const searcher& q, int d, int dir, int wt, bool* sector)
{
    *sector = false;
    if (dir == -1) {
        for (int k = 0; k < SRCH_SLOT_N; ++k)
            if (slot_live(q.slots[k], q.live[k]) && sf_detect_roll(side, sf_no, 0, q.side, &q.slots[k], q.live[k])) return k;
        return -1;
    }
    const int k = sector_slot(q.slots, q.live, d, dir, q.skill, wt, false);
    if (k < 0 || !sf_detect_roll(side, sf_no, d, q.side, &q.slots[k], q.live[k])) return -1;
    *sector = true;
    return k;
}

}  // namespace

std::function<void(const std::string&)> scout_trace;

int scout_visual_radius(int side) { return 20 + tech(side, 0, 500) / 20; }
int scout_sub_radius(int side) { return 10 + tech(side, 0, 500) / 20; }
int scout_air_radius(int side) { return 25 + tech(side, 0, 500) / 4; }

void tf_sighting_pass()
{
    if (!gm) return;
    if (sighting_all_visible()) {
        tf_sight_w[0] = tf_sight_w[1] = 0xFFFF;
        return;
    }
    gather();
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < k_tf_searched; ++i) {
            const uint16_t bit = static_cast<uint16_t>(1u << i);
            const bool was = (tf_sight_w[side] & bit) != 0;
            tf_sight_w[side] = static_cast<uint16_t>(tf_sight_w[side] & ~bit);
            const tf* t = &tf_data[side][i];
            if (!t->use) continue;
            const find f = search_fleet(t->x, t->y, aytf(side, i), get_weather_skill(get_tf_weather(side, i)));
            if (!f.by) continue;
            tf_sight_w[side] = static_cast<uint16_t>(tf_sight_w[side] | bit);
            if (was || !friend_of(*f.by, -1)) continue;
            map_center_wait(t->x, t->y);
            char text[256];
            const char* who = name_of(f.by->kind, f.by->side, f.by->no);
            if (f.slot < 0) std::snprintf(text, sizeof text, "%s より入電、\n敵艦隊発見！", who);
            else std::snprintf(text, sizeof text, "%s：第%d索敵編隊より入電、\n敵艦隊発見！", who, f.slot + 1);
            msg_ok(text);
            // The message pumps: the game may have ended meanwhile.
            if (!gm) return;
        }
    }
}

void bs_sighting_pass()
{
    if (scout_trace) scout_trace("bs_sighting_pass");
    if (!gm) return;
    if (sighting_all_visible()) {
        for (uint16_t& w : bs_sight_w) w = 0xFFFF;
        return;
    }
    for (int b = 0; b < BS_N; ++b) {
        const base* r = get_bs(b);
        if (!r->is_valid()) continue;
        const uint16_t bit = static_cast<uint16_t>(1u << (b % 16));
        if (aybs_isfriend(b)) {
            bs_sight_w[b / 16] = static_cast<uint16_t>(bs_sight_w[b / 16] & ~bit);
            continue;
        }
        if (!aybs_isenemy(b) || (bs_sight_w[b / 16] & bit)) continue;
        bool at = false;
        for (int s = 0; s < 2 && !at; ++s)
            for (int i = 0; i < k_tf_searched && !at; ++i) {
                const tf* t = &tf_data[s][i];
                at = t->use && aytf_isfriend(s, i) && calc_dist(t->x, t->y, r->x, r->y) <= k_bs_at;
            }
        for (int s = 0; s < 2 && !at; ++s)
            for (int i = 0; i < SF_N && !at; ++i) {
                const sf* f = &sf_data[s][i];
                at = f->use && aysf_isfriend(s, i) && calc_dist(f->x, f->y, r->x, r->y) <= k_bs_at;
            }
        if (at) bs_sighted_set(b);
    }
}

void af_sighting_pass()
{
    if (!gm) return;
    if (sighting_all_visible()) {
        for (auto& side : af_sight_w)
            for (uint32_t& w : side) w = 0xFFFFFFFFu;
        return;
    }
    gather();
    sort_by_x();
    for (int side = 0; side < 2; ++side)
        for (int n = 0; n < AF_N; ++n) {
            uint32_t& w = af_sight_w[side][n / 32];
            const uint32_t bit = 1u << (n % 32);
            w &= ~bit;
            const af* a = &af_data[side][n];
            if (!a->use) continue;
            if (search_air(a->x, a->y, ayaf(side, n, "af_sighting_pass"), get_weather_skill(get_af_weather(side, n))))
                w |= bit;
        }
}

int sf_detect_roll(int t_side, int sf_no, int d, int s_side, const srch_slot* slot, const oad* entries)
{
    // Drawn before anything is decided, so that every search takes one number.
    const int draw = rnd_raw() % 10000;
    const int w = get_sf_weather(t_side, sf_no);
    if (weather_rule() && get_weather_skill(w) == -1) return 0;
    int e = tech(s_side, 0, 500);
    bool radar = false;
    for (int i = 0; slot && entries && i < slot->oad_num; ++i) radar = radar || entries[i].type == k_radar_type;
    if ((s_side == 0 && !radar) || e < 25) e = 25;
    const int m = std::max((e - tech(t_side, 0, 500) / 2 - tech(t_side, 2, 300)) / 10 + 100, 1);
    const int h = std::max(5000 / std::max(d, 40), 1);
    int g = 0;
    switch (w) {
    case 0: g = 2000; break;
    case 1: g = 500; break;
    case 3:
    case 8: g = 1000; break;
    case 5: g = 250; break;
    default: g = 0; break;
    }
    if (draw >= h * m * g / 10000) return 0;
    sf_sighted_set(t_side, sf_no);
    return 1;
}

namespace {

// The search of one fleet over the searchers gathered last.
int search_sub(int side, int sf_no)
{
    sf* f = get_sf(side, sf_no);
    if (!f) return 0;
    if (!f->use || f->port != -1) {
        sf_sighted_clear(side, sf_no);
        return 0;
    }
    const bool was = (sf_sight_w[side] >> sf_no & 1) != 0;
    sf_sighted_clear(side, sf_no);
    const int army = aysf(side, sf_no);
    if (is_com_army(army) && landmap_is_land(f->x, f->y) == 1) return 0;
    const int wt = get_weather_skill(get_sf_weather(side, sf_no));
    sub_find hit;
    // Bases in base order, then the task forces of side 0 and side 1.
    std::vector<const searcher*> order;
    for (const searcher& q : g_bases) order.push_back(&q);
    for (int s = 0; s < 2; ++s)
        for (const searcher& q : g_by_side[s])
            if (q.kind == 1) order.push_back(&q);
    for (const searcher* p : order) {
        const searcher& q = *p;
        if (beyond(q, f->x, f->y, k_search_max) || friend_of(q, army)) continue;
        const int d = calc_dist(q.x, q.y, f->x, f->y);
        if (d > k_search_max) continue;
        const int dir = calc_dir(q.x, q.y, f->x, f->y);
        const bool player = q.kind == 0 ? aybs_is_player(q.no) : aytf_is_player(q.side, q.no);
        if (player) {
            if (q.kind == 1 && q.weather != 0 && q.weather != 3) continue;
            bool sector = false;
            const int k = player_slots_roll(side, sf_no, q, d, dir, wt, &sector);
            if (k < 0) continue;
            // A fleet this task force's sector already knew is not attacked again.
            if (q.kind == 1 && sector && was) return 0;
            hit = {q.kind, q.side, q.no, k, sector, {}};
            break;
        }
        temp_slot t;
        if (q.kind == 0) {
            if (!temp_of_base(q.no, d, &t)) continue;
        } else {
            if (weather_rule() && q.weather != 0 && q.weather != 3) continue;
            if (wt == -1 || !temp_of_tf(q.side, q.no, d, &t)) continue;
        }
        if (!sf_detect_roll(side, sf_no, d, q.side, &t.slot, &t.unit)) continue;
        hit = {q.kind, q.side, q.no, -1, false, t};
        break;
    }
    if (hit.kind < 0) return 0;
    btl_af_list list{};
    if (hit.slot >= 0) {
        const char* who = name_of(hit.kind, hit.side, hit.no);
        srch_slot* slots = hit.kind == 0 ? get_bs(hit.no)->srch : get_tf(hit.side, hit.no)->srch;
        oad* entries = hit.kind == 0 ? bs_srch_oad[hit.no][hit.slot] : tf_srch_oad[hit.side][hit.no][hit.slot];
        list = {0, slots[hit.slot].oad_num, entries};
        if (!was) {
            map_center_wait(f->x, f->y);
            char text[256];
            std::snprintf(text, sizeof text, "%s：第%d索敵編隊より入電、\n敵潜水艦発見！", who, hit.slot + 1);
            na_msg(k_narr_sub_found, text);
        }
    } else {
        list = {0, 1, &hit.temp.unit};
        map_center_wait(f->x, f->y);
        if (aysf_is_player(side, sf_no) && g_developer_mode == 0) {
            char text[256];
            std::snprintf(text, sizeof text, "%sより入電！敵機来襲！", f->name);
            na_msg(k_narr_raid, text);
        }
    }
    LogPrintf("sf_search: sf[%d][%d] found by %s (%d:%d:%d) slot %d\n", side, sf_no, name_of(hit.kind, hit.side, hit.no),
              hit.kind, hit.side, hit.no, hit.slot);
    btl_scout_vs_sf(hit.side, &list, side, sf_no, hit.kind, hit.no, hit.slot);
    return 1;
}

}  // namespace

int sf_search(int side, int sf_no)
{
    if (!gm) return 0;
    gather();
    return search_sub(side, sf_no);
}

void sf_phase()
{
    if (scout_trace) scout_trace("sf_phase");
    if (!gm) return;
    gather();
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < SF_N; ++i) {
            if (!gm) return;
            // A battle may have sunk searchers or lost aircraft: the next search sees them anew.
            if (search_sub(s, i)) gather();
        }
    sf_sight_w[0] = sf_sight_w[1] = 0;
    redraw_wait(0);
}

void tf_scout_reset(int side, int tf_no)
{
    if (!get_tf(side, tf_no)) {
        LogPrintf("!tf_scout_reset: task force %d:%d\n", side, tf_no);
        return;
    }
    tf_scout_return(side, tf_no);
    scout_clear(side, 1, tf_no);
}

void scout_re_set() { LogPrintf("!%s(%d):scout_re_set()は未完成 \n", __FILE_NAME__, __LINE__); }
