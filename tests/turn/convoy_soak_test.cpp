// The sample scenario with convoys running, headless through the turn machine for three seeds:
// 馬公's fleet shuttles food to 高雄 and ammunition back, トラック's carries troops one way to
// サイパン, the supply rule off. Across every fleet phase each goods kind, in base stocks and in
// holds together, is kept while no ship sinks and no stock reaches its cap; after every step no
// stock or load is below 0, no route waits at both ends and the ship lists hold. A seeded run
// replays exactly. (The sighting soak keeps the enemy bases found while their owners hold.)
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "data/change_hash.h"
#include "data/rnd.h"
#include "data/scn_event.h"
#include "data/shiplist_check.h"
#include "tests/turn/air_orders.h"
#include "tests/turn/sample_sea.h"

namespace {

constexpr int k_turns = 30;
constexpr int k_kinds = 13;
constexpr route_pt k_mako_takao{10148, 6758};
constexpr route_pt k_truk_saipan{13294, 7507};

using air_orders::num;
using goods = std::array<long long, k_kinds>;

bool alive(const ship& sh) { return !sh.is_free() && sh.state() != SS_SUNK; }

// Every goods kind in the base stocks and aboard.
goods count_goods()
{
    goods g{};
    for (int b = 0; b < BS_N; ++b)
        if (get_bs(b)->is_valid())
            for (int k = 0; k < k_kinds; ++k) g[k] += gm->bs[b].get_mat(k);
    for (int s = 0; s < 2; ++s)
        for (const ship& sh : ship_data[s])
            if (alive(sh) && sh.cargo0_kind() >= 0 && sh.cargo0_kind() < k_kinds) g[sh.cargo0_kind()] += sh.cargo0;
    return g;
}

int ships_afloat()
{
    int n = 0;
    for (int s = 0; s < 2; ++s)
        for (const ship& sh : ship_data[s]) n += alive(sh);
    return n;
}

bool at_cap(int k)
{
    for (int b = 0; b < BS_N; ++b)
        if (get_bs(b)->is_valid() && gm->bs[b].get_mat(k) >= (k < 10 ? 999999 : 255)) return true;
    return false;
}

// "" when sound, else one line per fault.
std::string step_faults()
{
    std::string out;
    for (int b = 0; b < BS_N; ++b)
        for (int k = 0; k < 10; ++k)
            if (gm->bs[b].goods[k] < 0) out += "base " + num(b) + " kind " + num(k) + " below 0\n";
    for (int s = 0; s < 2; ++s) {
        for (int n = 0; n < SHIP_N; ++n) {
            const ship& sh = ship_data[s][n];
            if (!sh.is_free() && (sh.cargo0 < 0 || sh.cargo1 < 0 || sh.cargo2 < 0))
                out += "ship " + num(s) + ":" + num(n) + " cargo below 0\n";
        }
        for (int i = 0; i < SL_N; ++i)
            if (sl_data[s][i].at_load() && sl_data[s][i].at_unload())
                out += "route " + num(s) + ":" + num(i) + " waits at both ends\n";
        out += ship_lists_check(s);
    }
    return out;
}

struct soak_result {
    std::string fault;
    uint32_t hash = 0;
    int kept = 0;          // fleet phases whose goods were compared
    int shuttle_legs = 0;  // changes of the shuttle's target base
    int waits[2] = {};     // fleet phases the shuttle began and ended waiting for its cargo, by end
    bool joined = false;   // the one-way convoy's ships lie in サイパン's lists
    int joined_turn = -1;
};

soak_result run(int seed)
{
    soak_result r;
    scn_events_clear();  // as a new game does: the events fire afresh
    if (!sample_sea::new_game(1, 0)) {
        r.fault = "no sample game";
        return r;
    }
    gm->h.option[sample_sea::k_supply_option] = 0;
    seed_random(seed);
    const int saipan = air_orders::base_named("サイパン");
    r.fault = air_orders::apply_all({
        {air_orders::CONVOY, 0, "馬公", "高雄", 0, 0, {16, false, {k_mako_takao}, {4, 1500}, {7, 300}}},
        {air_orders::CONVOY, 0, "トラック", "サイパン", 0, 0, {17, true, {k_truk_saipan}, {10, 2}, {}}},
    });
    std::vector<int> answers(400, 0);
    least_yesno_script(answers);
    const std::vector<int> truk_ships = chain_ships(0, tf_data[0][17].div, TF_DIV_N);
    int target = tf_data[0][16].target_bs;
    const int mako = air_orders::base_named("馬公"), takao = air_orders::base_named("高雄");
    for (int t = 0; t < k_turns && r.fault.empty(); ++t) {
        // Between turns, as production would: the shuttle's cargo comes in more slowly than it goes.
        if (t % 5 == 4) {
            gm->bs[mako].add_mat(4, 10000);
            gm->bs[takao].add_mat(7, 1000);
        }
        turn_clear_timer_step();
        prog_inc(1, 0);
        prog_run_start();
        int ticks = 0;
        do {
            const int state = turn_state;
            const goods before = count_goods();
            const int afloat = ships_afloat();
            const int waiting = sl_data[0][1].bits & 6;
            sample_sea::tick();
            if (state == TS_FLEET && waiting && (sl_data[0][1].bits & 6) == waiting) ++r.waits[waiting >> 2];
            if (state == TS_FLEET && ships_afloat() == afloat) {
                const goods after = count_goods();
                for (int k = 0; k < k_kinds; ++k)
                    if (after[k] != before[k] && !at_cap(k))
                        r.fault += "turn " + num(t) + " kind " + num(k) + ": " + num(before[k]) + " -> " + num(after[k]) + "\n";
                ++r.kept;
            }
            r.fault += step_faults();
            if (tf_data[0][16].use && tf_data[0][16].target_bs != target) {
                target = tf_data[0][16].target_bs;
                ++r.shuttle_legs;
            }
            if (r.joined_turn < 0 && !tf_data[0][17].use) r.joined_turn = t;
            if (++ticks > 1000) r.fault += "the machine did not come back in turn " + num(t) + "\n";
        } while (turn_state != TS_IDLE && r.fault.empty());
    }
    r.joined = !tf_data[0][17].use && !sl_data[0][2].active();
    for (int n : truk_ships)
        r.joined = r.joined && ship_data[0][n].belong() == SB_BS && ship_data[0][n].bel_val == saipan;
    r.hash = gm_change_hash(gm);
    sample_sea::end_game();
    return r;
}

TEST(ConvoySoak, ThreeSeedsKeepTheGoodsAndTheRoutesSoundAndReplay)
{
    for (int seed : {5, 23, 47}) {
        SCOPED_TRACE(seed);
        const soak_result a = run(seed);
        ASSERT_EQ(a.fault, "");
        std::printf("seed %d: %d fleet phases compared, %d shuttle legs, phases waiting %d at 馬公, %d at 高雄; "
                    "the one-way convoy in at turn %d\n",
                    seed, a.kept, a.shuttle_legs, a.waits[0], a.waits[1], a.joined_turn);
        EXPECT_GT(a.kept, 3 * k_turns);
        // Both ends waited for cargo and the shuttle sailed again each time.
        EXPECT_GE(a.shuttle_legs, 8);
        EXPECT_GT(a.waits[0], 0);
        EXPECT_GT(a.waits[1], 0);
        EXPECT_TRUE(a.joined);
        if (seed != 5) continue;
        EXPECT_EQ(run(seed).hash, a.hash);
    }
}

}  // namespace
