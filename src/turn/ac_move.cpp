/*
 * Flies the air formations of both sides through one phase. ac_move checks the records, lists the
 * valid bases and loops while a formation is in use: af_step moves the free ones, then a pass over
 * numbers and sides handles weather, interception, reconnaissance and attack, and releases
 * interceptors that have no more to do. The shared engage table ties an interceptor to its target:
 * engage[side][n] is the number of the enemy formation, or -1. Landings and battles can end a
 * formation, so its slot is looked up again with active() after them.
 */
#include "turn/ac_move.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <vector>

#include "command/bfsel.h"
#include "data/ac_loads.h"
#include "data/accessors.h"
#include "data/air_group.h"
#include "data/d_alloc.h"
#include "data/geom.h"
#include "engine/dlog.h"
#include "turn/af_land.h"
#include "turn/diplo.h"
#include "turn/move_cal.h"
#include "turn/op_query.h"
#include "turn/raid.h"
#include "turn/turn.h"
#include "ui/msgbox.h"
#include "ui/na_msg.h"
#include "turn/scout.h"
#include "ai/think_air_plan.h"
#include "battle/btl_base_atk.h"
#include "battle/battle_exec.h"

// Zero skips the map centring and the redraw wait of each step; the course of the phase does not
// depend on it.
int ac_move_redraw_wait = 1;

namespace {

// The valid bases of the running phase, by number and by x. ac_move fills both at its start and
// empties them at its end, so outside a phase they are empty.
std::vector<air_base_spot> g_spots, g_spots_x;

// Every valid base, in number order.
template <typename Visit>
void each_base(Visit visit)
{
    // The visitor returns true to stop. During a phase it gets the positions listed at the start;
    // outside one the records are read directly, so callers work in both cases.
    if (!g_spots.empty()) {
        for (const air_base_spot& s : g_spots)
            if (visit(s.no, s.x, s.y)) return;
        return;
    }
    for (int b = 0; b < BS_N; ++b) {
        const base* r = get_bs(b);
        if (r->is_valid() && visit(b, r->x, r->y)) return;
    }
}

constexpr int k_narr_crash = 18;
constexpr int k_narr_lost = 13;
constexpr int k_tec_nuclear = 6;
constexpr int k_map_w = 32000;
constexpr int k_map_h = 12000;

// Null for a missing formation as well as for one not in use. A pointer kept across a battle or
// landing may refer to a slot that has been given up, so ask again.
af* active(int side, int n)
{
    af* a = get_af(side, n);
    return a && a->use ? a : nullptr;
}

bool any_active()
{
    for (int s = 0; s < 2; ++s)
        for (int n = 0; n < AF_N; ++n)
            if (af_data[s][n].use) return true;
    return false;
}

// The map centred on a formation, unless the redraw waits are off.
void center(int x, int y)
{
    if (ac_move_redraw_wait) map_center_wait(x, y);
}

// The far edges still belong to the map: x = 32000 is on it, 32001 is not.
bool off_map(route_pt p) { return p.x < 0 || p.y < 0 || p.x > k_map_w || p.y > k_map_h; }

// An x of -1 in wp[0] means the route is finished. Filling the last place with it makes every
// route run out after at most ROUTE_PT_N shifts.
void shift_route(af* a)
{
    for (int i = 0; i + 1 < ROUTE_PT_N; ++i) a->wp[i] = a->wp[i + 1];
    a->wp[ROUTE_PT_N - 1] = {-1, -1};
}

// Every formation of side o engaged with formation n of the other side lands.
void release_engaged(af_engage& engage, int o, int n)
{
    for (int k = 0; k < AF_N; ++k) {
        if (engage[o][k] != n) continue;
        // Cleared even when the interceptor is already gone, so that a later formation in the same
        // slot does not start out tied.
        engage[o][k] = -1;
        if (active(o, k)) af_land(o, k);
    }
}

const char* unit_name(int kind, int side, int no)
{
    if (kind == 0) {
        const base* b = get_bs(no);
        return b ? b->name : "";
    }
    const tf* t = get_tf(side, no);
    return t ? t->name : "";
}

// A formation read from outside: units of an unknown type, equipment or count are emptied, a count
// without its array set to 0, each with a "!" line.
void af_sanitize(int side, int n)
{
    af* a = active(side, n);
    if (!a) return;
    oad* e = af_oad[side][n];
    if (a->oad_num > 0 && !e) {
        LogPrintf("!ac_move: af[%d][%d] %d units without their array\n", side, n, a->oad_num);
        a->oad_num = 0;
        return;
    }
    for (int i = 0; i < a->oad_num; ++i) {
        oad& u = e[i];
        if (u.type == -1) continue;
        if (u.type < 0 || u.type >= ACTYPE_N) {
            LogPrintf("!ac_move: af[%d][%d].oad[%d] type %d\n", side, n, i, u.type);
            oad_clear(&u);
            continue;
        }
        if (u.equip_val < -1 || u.equip_val >= AC_LOADOUT_N) {
            LogPrintf("!ac_move: af[%d][%d].oad[%d] equipment %d\n", side, n, i, u.equip_val);
            oad_clear(&u);
            continue;
        }
        // Keeps the last negative value found, for the log line: num -2 with grade[1] -5 reports
        // -5.
        int bad = u.num < 0 ? u.num : 0;
        for (int g = 0; g < 4; ++g)
            if (u.grade[g] < 0) bad = u.grade[g];
        if (bad < 0) {
            LogPrintf("!ac_move: af[%d][%d].oad[%d] count %d\n", side, n, i, bad);
            oad_clear(&u);
            continue;
        }
    }
}

}  // namespace

const std::vector<air_base_spot>& air_phase_bases() { return g_spots; }
const std::vector<air_base_spot>& air_phase_bases_by_x() { return g_spots_x; }

int get_af_weather(int side, int af_no)
{
    const af* a = get_af(side, af_no);
    return a ? weather_at(a->x, a->y) : 0;
}

// The lowest grade index with a positive count in any unit, so one low group decides for the whole
// formation: grades {0, 4, 0, 2} give 1. Without any such count the result is 3; a formation not
// in use gives -1.
int af_crew_level(int side, int af_no)
{
    const af* a = get_af(side, af_no);
    if (!a || !a->use) return -1;
    int level = 3;
    const oad* e = af_oad[side][af_no];
    for (int i = 0; e && i < a->oad_num; ++i) {
        if (e[i].type == -1) continue;
        for (int g = 0; g < 4; ++g)
            if (e[i].grade[g] > 0) level = std::min(level, g);
    }
    return level;
}

// The slowest unit sets the speed. Above 200 a type loses 100, and all others count as 100: 350
// gives 250, 201 gives 101, 150 gives 100. A type without data also counts as 100. With no units
// the result is INT_MAX, which callers must expect.
int af_speed(int side, int af_no)
{
    const af* a = get_af(side, af_no);
    if (!a) return INT_MAX;
    int v = INT_MAX;
    const oad* e = af_oad[side][af_no];
    for (int i = 0; e && i < a->oad_num; ++i) {
        if (e[i].type == -1) continue;
        const acdd* d = e[i].type >= 0 ? get_acdd(side, e[i].type) : nullptr;
        const int speed = d ? d->w55 : 0;
        v = std::min(v, speed > 200 ? speed - 100 : 100);
    }
    return v;
}

// Classes 0 and 1 count aircraft whose role is that number; class 2 counts those whose chosen
// loadout has power, whatever their role. Any other class gives 0.
int get_oad_ac_num(int side, int count, const oad* e, int cls)
{
    int sum = 0;
    for (int i = 0; e && i < count; ++i) {
        if (e[i].type == -1) continue;
        const actype* t = e[i].type >= 0 ? get_actype(side, e[i].type) : nullptr;
        if (!t) continue;
        bool in = false;
        if (cls == 0) in = t->role() == 0;
        else if (cls == 1) in = t->role() == 1;
        else if (cls == 2) in = e[i].equip_val >= 0 && e[i].equip_val < AC_LOADOUT_N && t->load[e[i].equip_val].power != 0;
        if (in) sum += e[i].num;
    }
    return sum;
}

int get_af_ac_num(int af_no, int cls, int side)
{
    const af* a = get_af(side, af_no);
    return a ? get_oad_ac_num(side, a->oad_num, af_oad[side][af_no], cls) : 0;
}

void af_step(af_engage& engage)
{
    // Both sides move under each number in turn, so neither side moves as a whole before the
    // other. An engaged interceptor stays where it is until ac_move releases it.
    for (int n = 0; n < AF_N; ++n)
        for (int side = 0; side < 2; ++side) {
            af* a = active(side, n);
            if (!a || engage[side][n] != -1) continue;
            // -1 is tested apart from off_map, which it would also fail, because a finished route
            // is normal and gets no log line.
            if (a->wp[0].x == -1 || off_map(a->wp[0])) {
                if (a->wp[0].x != -1) LogPrintf("!af_step: af[%d][%d] route point (%d, %d) off the map\n", side, n, a->wp[0].x, a->wp[0].y);
                af_land(side, n);
                continue;
            }
            route_pt next{};
            af_move_step(n, &next, side);
            const route_pt goal = a->wp[0];
            const int da = calc_dist(a->x, a->y, goal.x, goal.y);
            const int db = calc_dist(next.x, next.y, goal.x, goal.y);
            // Follows the change in distance to the goal: going from 100 away to 60 away takes 40
            // off. The clamp keeps the sum within 16 bits.
            a->rest = static_cast<int16_t>(std::clamp(a->rest + db - da, -32768, 32767));
            // Only a step that ends nearer, but not on the goal, is taken as it is. With 30 to go,
            // ending 12 away moves on; ending 0, or 30 and more, away counts as arrival. The
            // formation is then set exactly on the point, which the position comparisons for
            // targets rely on, and it lands if no further point follows.
            if (db < da && db != 0) {
                a->x = next.x;
                a->y = next.y;
                continue;
            }
            a->x = goal.x;
            a->y = goal.y;
            shift_route(a);
            if (a->wp[0].x == -1) af_land(side, n);
        }
}

int WindowCOM47_2(const af_target* list, int count)
{
    if (!list || count <= 0) {
        LogPrintf("!WindowCOM47_2: bfl NULL!\n");
        return -1;
    }
    std::vector<bfsel_item> items;
    for (int i = 0; i < count; ++i) {
        void* rec = nullptr;
        if (list[i].kind == 0) rec = get_bs(list[i].no);
        else if (list[i].kind == 1) rec = get_tf(list[i].side, list[i].no);
        else rec = get_sf(list[i].side, list[i].no);
        // The selection window numbers its kinds one higher than af_target does: a base goes from
        // 0 to 1, a fleet from 1 to 2.
        items.push_back({list[i].kind + 1, rec});
    }
    return bfsel_modal(200, items.data(), static_cast<int>(items.size()));
}

int ac_bomb_target(int af_no, int side, int* kind, int* target, int* target_side)
{
    af* a = active(side, af_no);
    // A formation that has already attacked or scouted, or has no armed aircraft left, finds no
    // target.
    if (!a || a->arrived || get_af_ac_num(af_no, 2, side) == 0) return 0;
    const int army = ayaf(side, af_no, "ac_bomb_target");
    std::vector<af_target> list;
    for (int s = 0; s < 2; ++s)
        for (int t = 0; t < TF_N; ++t) {
            const tf* x = &tf_data[s][t];
            // Only fleets at exactly the formation's coordinates and not in a port qualify.
            if (x->x == a->x && x->y == a->y && x->use && x->port == -1 && aytf_isenemy(s, t, army))
                list.push_back({s, 1, t});
        }
    each_base([&](int b, int x, int y) {
        if (x != a->x || y != a->y || !aybs_isenemy(b, army)) return false;
        list.push_back({get_bs_side(b), 0, b});
        // Stops at the first match, so at most one base joins the list, after the fleets.
        return true;
    });
    if (list.empty()) return 0;
    // The first entry stands unless a player has several to choose from. The computer therefore
    // gets a fleet before a base, and a player with a single target is not asked.
    int pick = 0;
    if (list.size() > 1 && ayaf_is_player(side, af_no, "ac_bomb_target")) {
        for (;;) {
            pick = WindowCOM47_2(list.data(), static_cast<int>(list.size()));
            if (pick >= 0) break;
            // Only the second button shows the list again (a quit gives up too).
            if (msg_yesno(nullptr, "現在の座標での爆撃を中止しますか？", "", 0) != 6) return 0;
        }
    }
    const af_target& t = list[pick];
    if (kind) *kind = t.kind;
    if (target) *target = t.no;
    if (target_side) *target_side = t.side;
    // Also written into the formation, but only for a base; for a fleet target_bs keeps its old
    // value.
    if (t.kind == 0) a->target_bs = static_cast<int16_t>(t.no);
    return 1;
}

int ac_recon_ask(int side, int af_no, int* bs)
{
    const af* a = active(side, af_no);
    if (!a || a->arrived) return 0;
    const int army = ayaf(side, af_no, "ac_recon_ask");
    for (int b = 0; b < BS_N; ++b) {
        const base* r = get_bs(b);
        if (!r->is_valid() || r->x != a->x || r->y != a->y || !aybs_isenemy(b, army)) continue;
        char text[128];
        std::snprintf(text, sizeof text, "%s を偵察しますか？", r->name);
        // A refusal ends the search, and *bs is written only when the answer is yes.
        if (msg_dlg_sel(500, text, 2, 0) != 1) return 0;
        if (bs) *bs = b;
        return 1;
    }
    return 0;
}

void ac_atomic_check(int af_no, int bs_no)
{
    static const int k_targets[] = {16, 28, 38, 57, 78, 81, 82, 85, 128, 129, 135, 140, 141};
    const af* a = get_af(1, af_no);
    const base* b = get_bs(bs_no);
    if (!a || !b || !gm) return;
    if (std::find(std::begin(k_targets), std::end(k_targets), bs_no) == std::end(k_targets)) return;
    bool bomb = false;
    const oad* e = af_oad[1][af_no];
    // ac_move calls this after the battle over the base, so what counts is the units still in the
    // array then. One matching unit with aircraft is enough.
    for (int i = 0; e && i < a->oad_num; ++i) bomb = bomb || (e[i].num > 0 && is_atomic_ac(e[i].type));
    // The level must be at least 360, and the base must belong to country 0 at this moment.
    if (!bomb || gm->tec.level[1][k_tec_nuclear] <= 359 || aybs_country(bs_no) != 0) return;
    atomic_bom_explosion(bs_no);
}

void ac_move()
{
    if (!gm) return;
    af_engage engage;
    for (int s = 0; s < 2; ++s)
        for (int n = 0; n < AF_N; ++n) engage[s][n] = -1;
    // Runs before anything reads the units, since later steps use their types and counts.
    for (int s = 0; s < 2; ++s)
        for (int n = 0; n < AF_N; ++n) af_sanitize(s, n);
    g_spots.clear();
    for (int b = 0; b < BS_N; ++b) {
        const base* r = get_bs(b);
        if (r->is_valid()) g_spots.push_back({r->x, r->y, static_cast<int16_t>(b)});
    }
    g_spots_x = g_spots;
    // Stable, so that bases with the same x stay in number order.
    std::stable_sort(g_spots_x.begin(), g_spots_x.end(),
                     [](const air_base_spot& a, const air_base_spot& b) { return a.x < b.x; });
    int steps = 0;
    while (any_active()) {
        // Ends the phase even if some formation would never land; exactly AC_MOVE_STEP_MAX steps
        // are run in full before that.
        if (++steps > AC_MOVE_STEP_MAX) {
            LogPrintf("!ac_move: over %d steps, every formation lands\n", AC_MOVE_STEP_MAX);
            for (int s = 0; s < 2; ++s)
                for (int n = 0; n < AF_N; ++n)
                    if (active(s, n)) af_land(s, n);
            break;
        }
        af_step(engage);
        af_sighting_pass();
        if (ac_move_redraw_wait) map_redraw_wait();
        for (int n = 0; n < AF_N; ++n)
            for (int i = 0; i < 2; ++i) {
                const int o = 1 - i;
                bool finished = false;
                if (af* a = active(i, n)) {
                    const bool player = ayaf_is_player(i, n, "ac_move");
                    // Weather.
                    const int need = get_weather_skill(get_af_weather(i, n));
                    // A negative need hits every crew. Otherwise the crew level must reach it:
                    // with a need of 2, level 1 suffers losses and level 2 gets through.
                    if (need < 0 || af_crew_level(i, n) < need) {
                        if (player) {
                            center(a->x, a->y);
                            na_msg(k_narr_crash, "航空機が悪天候のため墜落しました！");
                        }
                        LogPrintf("ac_move: af[%d][%d] lost aircraft to the weather\n", i, n);
                        af_weather_loss(n, i);
                        if (!active(i, n)) {
                            if (player) na_msg(k_narr_lost, "編隊は全滅しました！");
                            continue;
                        }
                    }
                    // Interception.
                    if (engage[i][n] == -1) {
                        int kind = 0, no = 0;
                        // Goes on until ac_raid_detect finds nothing more, also after a unit has
                        // sent no interceptor. It must therefore stop reporting units it has
                        // already reported, or this loop would not end.
                        while (ac_raid_detect(n, i, &kind, &no) == 1) {
                            int icpt = -1;
                            const bool theirs = kind == 0 ? aybs_is_player(no) : aytf_is_player(o, no);
                            if (theirs) {
                                icpt = af_intercept_player(o, kind, no);
                            } else {
                                // The computer side is told how many aircraft are coming in, and a
                                // negative result means it sends none.
                                icpt = ai_af_create(o, kind, no, oad_ac_num(a->oad_num, af_oad[i][n]));
                                if (icpt >= 0) {
                                    char text[128];
                                    std::snprintf(text, sizeof text, "%sより迎撃！", unit_name(kind, o, no));
                                    msg_ok(text);
                                }
                            }
                            if (icpt < 0 || !active(o, icpt)) continue;
                            af_data[o][icpt].mission = 4;
                            // From here af_step leaves the interceptor in place. The target's own
                            // entry stays -1, so it flies on and further units can intercept it.
                            engage[o][icpt] = n;
                            LogPrintf("ac_move: af[%d][%d] intercepted by af[%d][%d] from %s\n", i, n, o, icpt,
                                      unit_name(kind, o, no));
                            btl_intercept(i, n, o, icpt, kind, no);
                            if (!active(i, n)) {
                                // The target is gone, so this interceptor lands at once; earlier
                                // ones still tied to it are freed by the release step on their
                                // turn.
                                if (active(o, icpt)) af_land(o, icpt);
                                engage[o][icpt] = -1;
                                finished = true;
                                break;
                            }
                        }
                        // The break above leaves only the detection loop; this skips the rest for
                        // the destroyed formation.
                        if (finished) continue;
                    }
                    a = active(i, n);
                    // Reconnaissance.
                    int bs = -1;
                    if (player && !a->arrived && a->mission == 2 && ac_recon_ask(i, n, &bs)) {
                        a->target_bs = static_cast<int16_t>(bs);
                        // Makes ac_bomb_target return 0 below, so a formation that has scouted
                        // does not attack as well.
                        a->arrived = 1;
                    }
                    // Attack.
                    int kind = 0, tgt = 0, tside = 0;
                    if (ac_bomb_target(n, i, &kind, &tgt, &tside)) {
                        bool attack = true;
                        if (player) center(a->x, a->y);
                        else attack = ai_af_mission(i, n, kind, tside, tgt) != 0;
                        if (attack) {
                            a->arrived = 1;
                            LogPrintf("ac_move: af[%d][%d] attacks %s\n", i, n, unit_name(kind, tside, tgt));
                            if (kind == 1) {
                                btl_af_vs_tf(i, n, tside, tgt);
                            } else {
                                btl_af_vs_bs(i, n, tgt);
                                if (i == 0) ussr_dec_chk(tgt);
                                else if (gm->h.scn_mode != 2) ac_atomic_check(n, tgt);
                            }
                            if (!active(i, n)) {
                                // The attacker was lost in its own attack, so the interceptors
                                // tied to it are sent home now.
                                release_engaged(engage, o, n);
                                continue;
                            }
                        }
                        if (af* b = active(i, n); b && get_af_ac_num(n, 2, i) == 0) b->arrived = 1;
                    }
                }
                // Release.
                if (active(o, n) && engage[o][n] >= 0) {
                    // Here n numbers the interceptor of side o and no longer a formation of side
                    // i. With i = 0 and engage[1][3] = 7, formation 3 of side 1 lands once
                    // formation 7 of side 0 is out of use or has arrived.
                    const af* r = get_af(i, engage[o][n]);
                    if (!r || !r->use || r->arrived) {
                        engage[o][n] = -1;
                        af_land(o, n);
                    }
                }
            }
    }
    // Leaving the lists filled would make each_base use old positions after the phase.
    g_spots.clear();
    g_spots_x.clear();
}
