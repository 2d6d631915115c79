/*
 * Plays out the hours at sea. In one hour submarine fleets attack first, then task forces,
 * transport fleets and submarine fleets move, then sightings are refreshed, and last the surface
 * forces that have met fight. A fleet takes part while its use flag is set and its port is -1;
 * docking writes a base number there and takes it out of the loops. A route goes before a target:
 * pursuit runs when the route is empty. Movement asks a step function for a proposed point, then
 * accepts it, snaps to the goal or refuses it, and charges fuel after the move. Contact marks in
 * the fleet records and the typhoon flags carry state from hour to hour.
 */
#include "turn/fleet.h"

#include <cstdio>
#include <cstring>

#include "cu.h"
#include "data/accessors.h"
#include "data/d_move.h"
#include "data/geom.h"
#include "ui/msgbox.h"
#include "ui/na_msg.h"
#include "data/shiplist.h"
#include "data/trtf.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "data/run_state.h"
#include "turn/turn.h"
#include "turn/move_cal.h"
#include "turn/op_query.h"
#include "turn/scout.h"
#include "battle/battle_exec.h"
#include "data/map_line_check.h"
#include "data/sighting.h"

namespace {

constexpr int k_weather_option = 9;
constexpr int k_last_hour = FLEET_HOURS - 1;
constexpr int k_sf_home = 198;
constexpr int k_land = 1;   // line-test bit: the line crosses land

// Set when a task force first meets a typhoon in this phase.
uint8_t g_typhoon[2][TF_N];

// With no game record typhoons do not count, so the weather is not looked up either.
bool typhoons_count() { return gm && gm->h.option[k_weather_option] == 1; }
bool reports_on() { return g_developer_mode == 0; }
bool in_typhoon(route_pt p) { return typhoons_count() && weather_at(p.x, p.y) == WEATHER_TYPHOON; }
bool crosses_land(int x1, int y1, int x2, int y2) { return (map_line_check(x1, y1, x2, y2) & k_land) != 0; }

// An x of -1 in the first point marks an empty route, which is why route_shift fills the freed end
// with -1.
bool has_route(const route_pt* r) { return r[0].x != -1; }
// The first route point is reached: the others move up.
void route_shift(route_pt* r)
{
    // Copying upwards from the front reads a point before it is overwritten. A route A, B, -1
    // becomes B, -1, -1, and a full route gains an end mark in its last place.
    for (int i = 0; i + 1 < ROUTE_PT_N; ++i) r[i] = r[i + 1];
    r[ROUTE_PT_N - 1] = {-1, -1};
}

template <class F>
bool has_target(const F* f) { return f->tgt_side >= 0 && f->tgt_no >= 0; }
template <class F>
void clear_target(F* f)
{
    f->tgt_side = -1;
    f->tgt_no = -1;
}

void say(const char* fmt, const char* a, const char* b = nullptr)
{
    // Longer texts are cut to fit. Calls with one name use a format with a single %s, so the null
    // second argument is not read.
    char text[192];
    std::snprintf(text, sizeof text, fmt, a, b);
    msg_ok(text);
}

void narrate(int no, const char* fmt, const char* name)
{
    char text[128];
    std::snprintf(text, sizeof text, fmt, name);
    na_msg(no, text);
}

// The force is the source of an attack order of its side in use.
bool tf_holds_order(int side, int tf_no)
{
    // A routed task force that is the source of such an order does not move, see task_forces. The
    // order counts only while it is in use and has its ovf or cbf flag set.
    for (int c = 0; c < CU_N; ++c) {
        const cu* o = get_cu(side, c);
        if (o && o->use() && (o->ovf() || o->cbf()) && o->atk_bs() == tf_no) return true;
    }
    return false;
}

// The pursued task force is gone or may no longer be followed.
bool target_lost(const tf* tgt, int tside, int tno, bool com, int army)
{
    if (!tgt || !tgt->use || tgt->port != -1) return true;
    // A computer force follows its target without needing a sighting.
    if (com) return false;
    // For the others a friendly target can be followed freely, while an enemy one must be sighted
    // at this moment; losing the sighting ends the pursuit.
    return !aytf_isfriend(tside, tno, army) && (!aytf_isenemy(tside, tno, -1) || !is_tf_sighted(tside, tno));
}

enum class typhoon { go, stop };

// The typhoon question at the point the force would reach.
typhoon typhoon_test(int side, int i, route_pt at, bool pursuing)
{
    // Callers must test use again after a go, because the damage step may have run. They also call
    // this before changing the position, so a stop leaves the force where it was.
    tf* t = get_tf(side, i);
    if (g_typhoon[side][i] || !in_typhoon(at)) return typhoon::go;
    // The flag is set before the question, so a force is asked and damaged here at most once a
    // phase; in later hours it passes straight through.
    g_typhoon[side][i] = 1;
    if (aytf_is_com(side, i)) {
        tf_damage_step(i, side);
        return typhoon::go;
    }
    map_center_wait(at.x, at.y);
    if (msg_yesno(nullptr, "台風に突入しますか", nullptr, 0) == 0) {
        tf_damage_step(i, side);
        return typhoon::go;
    }
    // Refusing drops whatever drove the move, the target or the whole route, so the force lies
    // idle in the following hours until it gets new orders.
    if (pursuing) {
        clear_target(t);
        msg_ok("目標艦隊の追尾を中止します。");
    } else {
        clear_route(t->route);
    }
    return typhoon::stop;
}

void sub_attacks()
{
    for (int s = 0; s < 2; ++s) {
        for (int i = 0; i < SF_N; ++i) {
            sf* f = get_sf(s, i);
            if (!f->use || f->port != -1) continue;
            // One near task force of the other side is taken for a submarine fleet in an hour; a
            // negative number means none is near.
            const int t_no = sf_near_tf(i, s);
            if (t_no < 0) continue;
            const int ts = 1 - s;
            tf* t = get_tf(ts, t_no);
            t->sf_contact[i] = 1;
            // The report comes from whoever the player commands: the attacked force when the boats
            // are hostile, otherwise the submarine fleet itself. The battle below takes place with
            // or without a report.
            if (!aysf_isfriend(s, i, -1)) {
                sf_sighted_set(s, i);
                if (aytf_is_player(ts, t_no) && reports_on()) {
                    map_center_wait(t->x, t->y);
                    narrate(7, "%sより入電！敵潜水艦を発見！", t->name);
                }
            } else if (aysf_is_player(s, i) && reports_on()) {
                map_center_wait(f->x, f->y);
                narrate(14, "%sより入電！敵艦隊接近中！", f->name);
            }
            btl_sf_vs_tf(ts, t_no, s, i);
            // The battle may have sunk every boat.
            if (!f->use || !aysf_is_com(s, i)) continue;
            // From here on only computer fleets are handled. Their think flag is looked up by
            // fleet number alone, without a side.
            clear_target(f);
            const unsigned act = GetSfThinkFlagAction(i);
            const int v2 = static_cast<int>(GetSfThinkFlagVal2(i));
            // After its attack a fleet on TA_FLYNG_2 returns to TA_WPACK and keeps its second
            // value, while the other two actions send it home at once.
            if (act == TA_FLYNG_2) {
                SetSfThinkFlag(i, TA_WPACK, v2, v2);
            } else if (act == TA_FLYNG_3 || act == TA_WARP_ATK) {
                if (f->use) {
                    // sf_arrive_bs reads the base from target_bs, so it has to be set before the
                    // call. It can still refuse, in which case the fleet stays at sea without a
                    // route.
                    f->target_bs = static_cast<uint8_t>(k_sf_home);
                    sf_arrive_bs(i, s);
                }
            }
            sf_sighted_clear(s, i);
            redraw_wait(0);
        }
    }
}

// A task force without a route following its target fleet.
void tf_pursue(int s, int i)
{
    tf* t = get_tf(s, i);
    // The numbers are copied first, since clear_target overwrites them in the record.
    const int tside = t->tgt_side, tno = t->tgt_no;
    tf* tgt = get_tf(tside, tno);
    const bool player = aytf_is_player(s, i);
    if (target_lost(tgt, tside, tno, aytf_is_com(s, i), aytf(s, i))) {
        if (player) say("目標艦隊　%s　が消失%s　停止します。", tgt ? tgt->name : "", t->name);
        clear_target(t);
        return;
    }
    const route_pt goal = {tgt->x, tgt->y};
    route_pt to;
    tf_step_toward(i, goal, &to, s);
    // A step that does not bring the force nearer has overshot, so the goal itself is taken. With
    // the target 2 away and a proposed point 3 beyond it, 3 >= 2 puts the force on the target.
    if (calc_dist(to.x, to.y, goal.x, goal.y) >= calc_dist(t->x, t->y, goal.x, goal.y)) to = goal;
    const bool reached = to.x == goal.x && to.y == goal.y;
    // The test covers this hour's leg, not the whole line to the target. Computer forces stop here
    // too, but without a message.
    if (crosses_land(t->x, t->y, to.x, to.y)) {
        if (player) {
            map_center_wait(t->x, t->y);
            say("目標艦隊　%s　との間に陸地が有ります%s　停止します。", tgt->name, t->name);
        }
        clear_target(t);
        return;
    }
    if (typhoon_test(s, i, to, true) == typhoon::stop || !t->use) return;
    t->x = to.x;
    t->y = to.y;
    tf_fuel_hour(i, s);
    // Two forces that were heading for each other have met, so both are released. In a one-sided
    // pursuit the target stays set and the force keeps following in later hours.
    if (reached && tgt->tgt_side == s && tgt->tgt_no == i) {
        clear_target(t);
        clear_target(tgt);
    }
}

// A task force on its route.
void tf_follow_route(int s, int i)
{
    tf* t = get_tf(s, i);
    route_pt to;
    tf_move_step(i, &to, s);
    if (typhoon_test(s, i, to, false) == typhoon::stop || !t->use) return;
    const route_pt goal = t->route[0];
    // A proposed point strictly nearer than the present position means the force is still under
    // way. With 5 left, a point that leaves 2 is taken as it is; one that leaves 5 or more counts
    // as reaching the route point.
    if (calc_dist(to.x, to.y, goal.x, goal.y) < calc_dist(t->x, t->y, goal.x, goal.y)) {
        // Grounding is asked of the player's forces only, and before the move, so the force stops
        // at its old position with no fuel charged for the hour.
        if (aytf_is_player(s, i) && crosses_land(t->x, t->y, to.x, to.y)) {
            say("%sは座礁の危険性が有るので停止します。", t->name);
            LogPrintf("艦隊座礁 %s %d,%d %d,%d\n", t->name, t->x, t->y, to.x, to.y);
            clear_route(t->route);
            return;
        }
        t->x = to.x;
        t->y = to.y;
        tf_fuel_hour(i, s);
        return;
    }
    t->x = goal.x;
    t->y = goal.y;
    route_shift(t->route);
    tf_fuel_hour(i, s);
    // Arrival is tested at route points only, so passing the target base in the middle of a leg
    // does not dock the force. Fuel is charged first, hence the second look at use.
    if (t->use && tf_at_bs(i, s) == t->target_bs) tf_arrive_bs(i, s);
}

void task_forces(int hour)
{
    // The number runs outside and the side inside, so the two sides take turns: force 0 of side 0,
    // force 0 of side 1, then force 1 of side 0. Numbers from TF_TRANS_0 up belong to the
    // transport fleets.
    for (int i = 0; i < TF_TRANS_0; ++i) {
        for (int s = 0; s < 2; ++s) {
            tf* t = get_tf(s, i);
            if (!t->use || t->port != -1) continue;
            if (!has_route(t->route) && !has_target(t)) {
                // A force with neither route nor target pays fuel for one hour of the phase
                // instead of twelve; a moving one pays for the hours it moves.
                if (hour == 0) tf_fuel_hour(i, s);
            } else if (!has_route(t->route)) {
                tf_pursue(s, i);
            } else {
                // Skipping here also skips the supply step below, so a routed force held back by
                // its order gets no supply at sea in the last hour.
                if (tf_holds_order(s, i)) continue;
                tf_follow_route(s, i);
            }
            // The move may have docked or removed the force, so both conditions are tested again.
            if (hour == k_last_hour && t->use && t->port == -1) {
                const int w = get_tf_weather(s, i);
                // While typhoons count, weather values other than 0 and 3 prevent supply at sea.
                // Supply comes first and the figures are recalculated after it.
                if (!typhoons_count() || w == 0 || w == 3) {
                    tf_supply_at_sea(i, s);
                    tf_calc_range(i, s);
                    tf_calc_speed(i, s);
                    tf_set_ac_num(s, i);
                }
            }
        }
    }
}

void transport_fleets(int hour)
{
    for (int i = TF_TRANS_0; i < TF_N; ++i) {
        for (int s = 0; s < 2; ++s) {
            tf* t = get_tf(s, i);
            if (!t->use || t->port != -1) continue;
            if (!has_route(t->route)) {
                // A transport without a route loads or unloads in hour 0 alone, so once a phase.
                if (hour != 0) continue;
                // Transport numbers start at TF_TRANS_0 and the ship list at 0, so fleet
                // TF_TRANS_0 + 3 belongs to entry 3.
                const sl* r = get_sl(s, i - TF_TRANS_0);
                if (r->at_load()) trtf_load(i, r->load_bs, s);
                if (r->at_unload()) trtf_unload(i, r->dest_bs(), s);
                continue;
            }
            route_pt to;
            tf_move_step(i, &to, s);
            // Transports do not enter a typhoon and nobody is asked. Position, route and fuel stay
            // as they are, and the same step is tried again next hour.
            if (in_typhoon(to)) continue;
            const route_pt goal = t->route[0];
            if (calc_dist(to.x, to.y, goal.x, goal.y) < calc_dist(t->x, t->y, goal.x, goal.y)) {
                t->x = to.x;
                t->y = to.y;
                tf_fuel_hour(i, s);
                continue;
            }
            t->x = goal.x;
            t->y = goal.y;
            route_shift(t->route);
            tf_fuel_hour(i, s);
            // For these numbers tf_arrive_bs hands over to trtf_arrive.
            if (t->use && tf_at_bs(i, s) == t->target_bs) tf_arrive_bs(i, s);
        }
    }
}

// A computer submarine fleet that loses its quarry goes back to its own order.
void sf_pursuit_over(int s, int i)
{
    if (!aysf_is_com(s, i)) return;
    const unsigned act = GetSfThinkFlagAction(i);
    // The second value is kept through the change of action, and it fills both value arguments.
    // Actions other than these two are left alone.
    const int v2 = static_cast<int>(GetSfThinkFlagVal2(i));
    if (act == TA_FLYNG_2) SetSfThinkFlag(i, TA_WPACK, v2, v2);
    else if (act == TA_FLYNG_3) SetSfThinkFlag(i, TA_WARP_ATK, v2, v2);
}

void sf_pursue(int s, int i)
{
    sf* f = get_sf(s, i);
    const int tside = f->tgt_side, tno = f->tgt_no;
    tf* tgt = get_tf(tside, tno);
    const bool player = aysf_is_player(s, i);
    const bool com = aysf_is_com(s, i);
    bool lost = !tgt || !tgt->use || tgt->port != -1;
    // As in target_lost, a computer fleet keeps its target without a sighting.
    if (!lost && !com)
        lost = !aytf_isfriend(tside, tno, aysf(s, i)) && (!aytf_isenemy(tside, tno, -1) || !is_tf_sighted(tside, tno));
    if (lost) {
        if (player) say("目標艦隊　%s　が消失%s　停止します。", tgt ? tgt->name : "", f->name);
        clear_target(f);
        sf_pursuit_over(s, i);
        return;
    }
    const route_pt goal = {tgt->x, tgt->y};
    route_pt to;
    sf_step_toward(i, goal, &to, s);
    if (calc_dist(to.x, to.y, goal.x, goal.y) >= calc_dist(f->x, f->y, goal.x, goal.y)) to = goal;
    const bool reached = to.x == goal.x && to.y == goal.y;
    // Computer submarine fleets skip the land test, unlike the task forces in tf_pursue. Submarine
    // moves have no typhoon test either.
    if (!com && crosses_land(f->x, f->y, to.x, to.y)) {
        if (player) {
            map_center_wait(f->x, f->y);
            say("目標艦隊　%s　との間に陸地が有ります%s　停止します。", tgt->name, f->name);
        }
        clear_target(f);
        sf_pursuit_over(s, i);
        return;
    }
    f->x = to.x;
    f->y = to.y;
    sf_fuel_hour(i, s);
    if (reached && tgt->tgt_side == s && tgt->tgt_no == i) {
        clear_target(f);
        clear_target(tgt);
    }
}

void sf_follow_route(int s, int i)
{
    sf* f = get_sf(s, i);
    route_pt to;
    sf_move_step(i, &to, s);
    const route_pt goal = f->route[0];
    // The same rule as for task forces: strictly nearer is under way, anything else snaps to the
    // route point.
    if (calc_dist(to.x, to.y, goal.x, goal.y) < calc_dist(f->x, f->y, goal.x, goal.y)) {
        if (aysf_is_player(s, i) && crosses_land(f->x, f->y, to.x, to.y)) {
            say("%sは座礁の危険性が有るので停止します。", f->name);
            LogPrintf("潜水艦隊座礁 %s %d,%d %d,%d\n", f->name, f->x, f->y, to.x, to.y);
            clear_route(f->route);
            return;
        }
        f->x = to.x;
        f->y = to.y;
        sf_fuel_hour(i, s);
        return;
    }
    f->x = goal.x;
    f->y = goal.y;
    route_shift(f->route);
    sf_fuel_hour(i, s);
    if (f->use && sf_at_bs(i, s) == f->target_bs) sf_arrive_bs(i, s);
}

void sub_fleets(int hour)
{
    for (int i = 0; i < SF_N; ++i) {
        for (int s = 0; s < 2; ++s) {
            sf* f = get_sf(s, i);
            if (!f->use || f->port != -1) continue;
            // Unlike in task_forces, an attack order does not hold a fleet back, and no supply
            // step follows in the last hour.
            if (!has_route(f->route) && !has_target(f)) {
                if (hour == 0) sf_fuel_hour(i, s);
            } else if (!has_route(f->route)) {
                sf_pursue(s, i);
            } else {
                sf_follow_route(s, i);
            }
        }
    }
}

void contacts()
{
    for (int s = 0; s < 2; ++s) {
        for (int i = 0; i < TF_TRANS_0; ++i) {
            tf* t = get_tf(s, i);
            if (!t->use || t->port != -1) continue;
            const int e_no = tf_near_tf(i, s);
            // A pair already marked does not fight again while the mark stands; the marks are set
            // here but not cleared.
            if (e_no < 0 || t->tf_contact[e_no] != 0) continue;
            tf* e = get_tf(1 - s, e_no);
            // Both records are marked before the battle, because the loop comes to the other side
            // later. If force 2 of side 0 meets force 5 of side 1, force 5 then finds its mark for
            // 2 set and is skipped.
            t->tf_contact[e_no] = 1;
            e->tf_contact[i] = 1;
            // The player gets at most one report for a pair: from his own force when it is the one
            // being looped over, otherwise from the force it met.
            const bool mine = aytf_is_player(s, i);
            if (!mine && aytf_is_player(1 - s, e_no) && reports_on()) {
                map_center_wait(e->x, e->y);
                narrate(14, "%sより入電！敵艦隊接近中！", e->name);
            }
            if (mine && reports_on()) {
                map_center_wait(t->x, t->y);
                narrate(14, "%sより入電！敵艦隊接近中！", t->name);
            }
            btl_tf_vs_tf(s, i, 1 - s, e_no);
        }
    }
}

}  // namespace

void fleet_typhoon_clear() { std::memset(g_typhoon, 0, sizeof g_typhoon); }

void fleet_hour(int hour)
{
    if (!gm) return;
    sub_attacks();
    task_forces(hour);
    transport_fleets(hour);
    sub_fleets(hour);
    // Sightings come after the moves, so they work on the positions at the end of the hour.
    bs_sighting_pass();
    tf_sighting_pass();
    redraw_wait(0);
    contacts();
}

void fleet_phase()
{
    fleet_typhoon_clear();
    for (int h = 0; h < FLEET_HOURS; ++h) fleet_hour(h);
}

// ---- arrival in port

void tf_arrive_bs(int tf_no, int side)
{
    tf* t = get_tf(side, tf_no);
    if (!t) return;
    // Transport fleets leave here, before the ownership and room tests below.
    if (tf_no >= TF_TRANS_0) {
        trtf_arrive(tf_no, side);
        return;
    }
    const int bs_no = t->target_bs;
    base* b = get_bs(bs_no);
    if (!b) return;
    const bool player = aytf_is_player(side, tf_no);
    char text[128];
    if (!aybs_is_same_country(bs_no, aytf(side, tf_no))) {
        if (player) {
            map_center_wait(t->x, t->y);
            std::snprintf(text, sizeof text, "%sは現在、%s占領中！", b->get_name(), "敵軍");
            na_msg(15, text);
        }
        // A refused fleet keeps port -1 and loses the rest of its route, so it waits at sea off
        // the base.
        clear_route(t->route);
        return;
    }
    // A fleet that fits exactly is let in: size 4 with room 4 passes, with room 3 it is refused.
    // Bases marked PORT_UNLIMITED skip the test.
    if (b->anchorage != PORT_UNLIMITED && port_room(b, bs_no, side) < get_tf_anchor_size(tf_no, side)) {
        if (player) {
            map_center_wait(t->x, t->y);
            std::snprintf(text, sizeof text, "%sは港に入りきりません！", t->name);
            na_msg(23, text);
        }
        clear_route(t->route);
        return;
    }
    tf_scout_reset(side, tf_no);
    // Fleets pursuing this one lose their target.
    for (int s = 0; s < 2; ++s) {
        for (int i = 0; i < TF_TRANS_0; ++i) {
            tf* p = get_tf(s, i);
            if (!p->use || p->tgt_side != side || p->tgt_no != tf_no) continue;
            p->tgt_side = -1;
            p->tgt_no = -1;
            clear_route(p->route);
            if (player) LogPrintf("!目標艦隊　%s　が消失\n%s　停止します\n", t->name, p->name);
        }
        for (int i = 0; i < SF_N; ++i) {
            sf* p = get_sf(s, i);
            if (!p->use || p->tgt_side != side || p->tgt_no != tf_no) continue;
            p->tgt_side = -1;
            p->tgt_no = -1;
            clear_route(p->route);
            if (player) LogPrintf("!目標艦隊　%s　が消失\n%s　停止します\n", t->name, p->name);
        }
    }
    // A computer fleet is dissolved on arrival. For the others the base number in port ends their
    // part in the hourly loops.
    if (aytf_is_com(side, tf_no)) tf_breakup(tf_no, side);
    else t->port = static_cast<int16_t>(bs_no);
}

void sf_arrive_bs(int sf_no, int side)
{
    sf* f = get_sf(side, sf_no);
    if (!f) return;
    // The caller sets target_bs beforehand. Pursuit targets are looked up as task forces, so no
    // fleet can be following this one and no pursuers need releasing.
    const int bs_no = f->target_bs;
    base* b = get_bs(bs_no);
    if (!b) return;
    const bool player = aysf_is_player(side, sf_no);
    char text[128];
    if (!aybs_is_same_country(bs_no, aysf(side, sf_no))) {
        if (player) {
            map_center_wait(f->x, f->y);
            std::snprintf(text, sizeof text, "%sは現在、%s占領中！", b->get_name(), "敵軍");
            na_msg(15, text);
        }
        clear_route(f->route);
        return;
    }
    if (b->anchorage != PORT_UNLIMITED && port_room(b, bs_no, side) < get_sf_anchor_size(sf_no, side)) {
        if (player) {
            map_center_wait(f->x, f->y);
            std::snprintf(text, sizeof text, "%sは港に入りきりません！", f->name);
            na_msg(23, text);
        }
        clear_route(f->route);
        return;
    }
    if (aysf_is_com(side, sf_no)) sf_breakup(sf_no, side);
    else f->port = static_cast<int16_t>(bs_no);
}
