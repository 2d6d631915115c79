// Thirty turns of the sample scenario through the turn machine, headless: the player sails every
// fleet between the sample's ports and refuels it there, the computer's side stays idle, and the
// ship lists, stocks, fuel figures and fleet records are checked after every phase.
#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/least_stubs_shiplist.h"
#include "data/shiplist.h"
#include "data/shiplist_check.h"
#include "data/unit_arrays.h"
#include "tests/turn/turn_driver.h"
#include "turn/fl_supply.h"
#include "turn/least_stubs_ops.h"
#include "turn/least_stubs_turn.h"
#include "turn/turn.h"

namespace {

constexpr int k_turns = 30;
constexpr int k_supply_option = 5;
constexpr int k_weather_option = 9;
constexpr int k_map_w = 32000;
constexpr int k_map_h = 12000;
constexpr int k_via_dist = 4000;

double now_ms()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

std::string num(int v) { return std::to_string(v); }

// Ship numbers along the chains, in order.
std::vector<int> chain_ships(int side, const int16_t* heads, int n)
{
    std::vector<int> v;
    for (int d = 0; d < n; ++d)
        for (int s = heads[d]; s != -1 && v.size() < SHIP_N; s = j_list_data[side][s].next) v.push_back(s);
    return v;
}

// Smallest ship range (unsigned 16-bit) along the chains, 0 without ships.
unsigned smallest_range(int side, const int16_t* heads, int n)
{
    unsigned best = 0;
    bool any = false;
    for (int s : chain_ships(side, heads, n)) {
        const unsigned r = sh_range(&ship_data[side][s]);
        if (!any || r < best) best = r;
        any = true;
    }
    return best;
}

// Stocks, fuel and fleet records of one side: "" when sound, else one line per fault.
std::string record_faults(int side)
{
    std::string out;
    if (side == 0) {
        for (int b = 0; b < BS_N; ++b) {
            for (int k = 0; k <= 12; ++k) {
                const int v = gm->bs[b].get_mat(k);
                if (v < 0 || v > (k < 10 ? 999999 : 255))
                    out += "base " + num(b) + " goods " + num(k) + " = " + num(v) + "\n";
            }
        }
    }
    for (int n = 0; n < SHIP_N; ++n) {
        const ship& sh = ship_data[side][n];
        if (sh.is_free()) continue;
        const std::string who = "ship " + num(side) + ":" + num(n) + " ";
        if (sh.hoil < 0) out += who + "heavy oil " + num(sh.hoil) + "\n";
        if (sh.gas < 0) out += who + "gasoline " + num(sh.gas) + "\n";
        if (sh_range(&sh) > RANGE_MAX) out += who + "range " + num(static_cast<int>(sh_range(&sh))) + "\n";
        if (sh.cargo0 < 0) out += who + "cargo " + num(sh.cargo0) + "\n";
    }
    auto place = [&](const std::string& who, int x, int y, int port) {
        if (x < 0 || x > k_map_w || y < 0 || y > k_map_h) out += who + "off the map " + num(x) + "," + num(y) + "\n";
        if (port != -1 && (port < 0 || port >= gm->bd_n)) out += who + "in port " + num(port) + "\n";
    };
    for (int i = 0; i < TF_N; ++i) {
        const tf& t = tf_data[side][i];
        if (!t.use) continue;
        const std::string who = "task force " + num(side) + ":" + num(i) + " ";
        if (t.sh_num <= 0) out += who + "in use with " + num(t.sh_num) + " ships\n";
        place(who, t.x, t.y, t.port);
        const unsigned r = static_cast<uint16_t>(t.range);
        if (r != smallest_range(side, t.div, TF_DIV_N)) out += who + "range " + num(static_cast<int>(r)) + " not its ships'\n";
    }
    for (int i = 0; i < SF_N; ++i) {
        const sf& f = sf_data[side][i];
        if (!f.use) continue;
        const std::string who = "submarine fleet " + num(side) + ":" + num(i) + " ";
        if (f.sh_num <= 0) out += who + "in use with " + num(f.sh_num) + " ships\n";
        place(who, f.x, f.y, f.port);
        const unsigned r = static_cast<uint16_t>(f.range);
        if (r != smallest_range(side, &f.head, 1)) out += who + "range " + num(static_cast<int>(r)) + " not its ships'\n";
    }
    return out;
}

struct soak_stats {
    int phases = 0;
    int sailings = 0;
    int arrivals = 0;
    int sunk[2] = {};
    long long hoil_spent = 0;   // heavy oil the ports gave, in thousands
    double ms = 0;
};

class SampleSoak : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(turntest::sample_game(1));
        ASSERT_LT(gm->h.friend_k2_bs, gm->h.ceasefire);
        gm->h.option[k_supply_option] = GetParam() ? 1 : 0;
        turn_reset();
        think_skip = 0;
        least_turn_renewal_result = 0;
        least_turn_calls().clear();
        least_ops_reset();
        least_popups().clear();
        // Turn renewal clears the contact flags, so fleets that stay together meet again.
        least_turn_hook = [](const std::string& name) {
            if (name != "turn_renewal") return;
            for (auto& side : tf_data)
                for (tf& t : side) {
                    std::memset(t.tf_contact, 0, sizeof t.tf_contact);
                    std::memset(t.sf_contact, 0, sizeof t.sf_contact);
                }
        };
        // Ports the player's side may enter: its country's bases with an anchorage.
        const int army = gm->h.side;
        for (int b = 0; b < gm->bd_n; ++b) {
            const base& r = gm->bs[b];
            if (r.in_scn(-1) && r.anchorage >= 3000 && aybs_is_same_country(b, army)) ports_.push_back(b);
        }
        ASSERT_GE(ports_.size(), 4u);
        ASSERT_EQ(ship_lists_check(0), "");
        ASSERT_EQ(ship_lists_check(1), "");
    }
    void TearDown() override
    {
        least_turn_hook = nullptr;
        least_ops_reset();
        delete gm;
        gm = nullptr;
    }

    // Weather on, with typhoons over the seas of the Marianas, the Carolines and Palau (cells of
    // 2000 units, 16 to a row).
    static void typhoons()
    {
        gm->h.option[k_weather_option] = 1;
        for (int cell : {3 * 16 + 6, 3 * 16 + 7, 4 * 16 + 5, 4 * 16 + 6}) {
            ASSERT_LT(cell, WEAT_MAP_N);
            auto w = static_cast<uint16_t>(gm->weat_map[cell]);
            w = static_cast<uint16_t>((w & ~(0xFFu << 3)) | (7u << 3));
            gm->weat_map[cell] = static_cast<int16_t>(w);
        }
    }

    // A route to a port: by an enemy task force's position when one is given, else by an offset
    // midpoint, then the port itself.
    template <class F>
    void sail(F& f, int from_x, int from_y, int port, const tf* via = nullptr)
    {
        const base& b = gm->bs[port];
        route_pt mid = {static_cast<int16_t>((from_x + b.x) / 2 + (port % 2 ? 300 : -300)),
                        static_cast<int16_t>((from_y + b.y) / 2 + (port % 3 ? -200 : 200))};
        if (via) mid = {via->x, via->y};
        for (route_pt& p : f.route) p = {-1, -1};
        f.route[0] = mid;
        f.route[1] = {b.x, b.y};
        f.target_bs = static_cast<uint8_t>(port);
        f.port = -1;
        ++stats_.sailings;
    }

    // Every third voyage goes by the nearest enemy task force at sea, when one is within reach.
    static const tf* enemy_near(int x, int y, int visit)
    {
        if (visit % 3 != 0) return nullptr;
        const tf* best = nullptr;
        int best_d = 0;
        for (const tf& e : tf_data[1 - gm->h.side]) {
            if (!e.use || e.port != -1) continue;
            const int d = (e.x - x) * (e.x - x) / 1000 + (e.y - y) * (e.y - y) / 1000;
            if (!best || d < best_d) best = &e, best_d = d;
        }
        return best && best_d < k_via_dist * k_via_dist / 1000 ? best : nullptr;
    }

    // One of the four ports nearest to (x, y), other than the one the fleet lies in.
    int next_port(int x, int y, int fleet_no, int visit, int here) const
    {
        std::vector<std::pair<long long, int>> by_dist;
        for (int p : ports_) {
            if (p == here) continue;
            const long long dx = gm->bs[p].x - x, dy = gm->bs[p].y - y;
            by_dist.push_back({dx * dx + dy * dy, p});
        }
        std::sort(by_dist.begin(), by_dist.end());
        const size_t n = std::min<size_t>(4, by_dist.size());
        return by_dist[static_cast<size_t>(fleet_no + visit) % n].second;
    }

    // The player between runs, as the command screens would act: fleets in port refuel from
    // the base and sail for the next port; fleets that stopped at sea are sent to a port.
    void player_orders()
    {
        const int s = gm->h.side;
        for (int i = 0; i < TF_N; ++i) {
            tf& t = tf_data[s][i];
            if (!t.use || !aytf_is_player(s, i)) continue;
            const bool transport = i >= TF_TRANS_0;
            if (t.port != -1) {
                ++stats_.arrivals;
                refuel(chain_ships(s, t.div, TF_DIV_N), t.port, [&] {
                    tf_supply_hoil(i, s, t.port);
                    tf_supply_gas(i, s, t.port);
                });
                tf_calc_range(i, s);
                sail(t, t.x, t.y, next_port(t.x, t.y, i, visits_[i], t.port), enemy_near(t.x, t.y, visits_[i]));
                ++visits_[i];
            } else if (t.route[0].x == -1 && t.tgt_side < 0) {
                // A transport fleet stops at the end of its route: it sails on from there.
                sail(t, t.x, t.y, next_port(t.x, t.y, i, visits_[i], transport ? t.target_bs : -1), enemy_near(t.x, t.y, visits_[i]));
                ++visits_[i];
            }
        }
        for (int i = 0; i < SF_N; ++i) {
            sf& f = sf_data[s][i];
            if (!f.use || !aysf_is_player(s, i)) continue;
            if (f.port != -1) {
                ++stats_.arrivals;
                refuel(chain_ships(s, &f.head, 1), f.port, [&] {
                    sf_supply_hoil(i, s, f.port);
                    sf_supply_gas(i, s, f.port);
                });
                sf_calc_range(i, s);
                sail(f, f.x, f.y, next_port(f.x, f.y, TF_N + i, visits_[TF_N + i], f.port), enemy_near(f.x, f.y, visits_[TF_N + i]));
                ++visits_[TF_N + i];
            } else if (f.route[0].x == -1 && f.tgt_side < 0) {
                sail(f, f.x, f.y, next_port(f.x, f.y, TF_N + i, visits_[TF_N + i], -1), enemy_near(f.x, f.y, visits_[TF_N + i]));
                ++visits_[TF_N + i];
            }
        }
    }

    // Under the supply rule the base's stocks fill the ships; without it a port gives full tanks.
    template <class Supply>
    void refuel(const std::vector<int>& ships, int port, Supply supply)
    {
        if (gm_supply_rule()) {
            const int before = gm->bs[port].goods[8];
            supply();
            stats_.hoil_spent += before - gm->bs[port].goods[8];
            return;
        }
        for (int n : ships) sh_calc_range(gm->h.side, n);
    }

    static void check_phase(int phase)
    {
        for (int s = 0; s < 2; ++s) {
            ASSERT_EQ(ship_lists_check(s), "") << "side " << s << " after phase " << phase;
            ASSERT_EQ(record_faults(s), "") << "side " << s << " after phase " << phase;
        }
    }

    // One WM_TIMER 777 as the window procedure handles it.
    static void tick()
    {
        turn_clear_timer_step();
        turn_tick();
        prog_run_start();
    }

    // Thirty runs of one turn each, the player's orders before every run.
    void soak()
    {
        const double start = now_ms();
        int ticks = 0;
        for (int turn = 0; turn < k_turns; ++turn) {
            player_orders();
            turn_clear_timer_step();
            prog_inc(1, 0);
            prog_run_start();
            ASSERT_EQ(turn_state, TS_REQUEST);
            do {
                const int before = turn_state;
                tick();
                ASSERT_LT(++ticks, 20 * 6 * k_turns) << "the machine does not come back";
                if (before == TS_END) {
                    ++stats_.phases;
                    check_phase(stats_.phases);
                    if (HasFatalFailure()) return;
                }
            } while (turn_state != TS_IDLE);
            ASSERT_FALSE(turn_game_end);
            ASSERT_EQ(ending_no, -1);
        }
        for (int s = 0; s < 2; ++s)
            for (const ship& sh : ship_data[s]) stats_.sunk[s] += !sh.is_free() && sh.state() == SS_SUNK;
        stats_.ms = now_ms() - start;
    }

    std::vector<int> ports_;
    int visits_[TF_N + SF_N] = {};
    soak_stats stats_;
};

TEST_P(SampleSoak, ThirtyTurnsKeepListsStocksAndFuelSound)
{
    typhoons();
    std::vector<int> answers;
    for (int k = 0; k < 200; ++k) answers.push_back(k % 2);   // enter, then turn back
    least_yesno_script(answers);
    const int turn0 = gm->h.turn;

    soak();
    if (HasFatalFailure()) return;

    EXPECT_EQ(stats_.phases, 6 * k_turns);
    EXPECT_EQ(gm->h.turn, turn0 + k_turns);
    EXPECT_EQ(gm->h.phase, 0);
    // The run did sail, arrive, meet and ask.
    EXPECT_GT(stats_.arrivals, 10);
    EXPECT_GT(least_battles().size(), 0u);
    EXPECT_GT(least_questions().size(), 0u);
    // Ships ran dry (the computer's idle fleets at sea spend an hour of fuel every phase).
    EXPECT_GT(stats_.sunk[1 - gm->h.side], 0);
    if (GetParam()) {
        EXPECT_GT(stats_.hoil_spent, 0);
    }
    std::printf("supply rule %s: %d phases in %.0f ms, %d sailings, %d arrivals, %zu contacts, %zu typhoon questions, "
                "%d + %d ships sunk, %lld thousand heavy oil from the ports, %zu messages\n",
                GetParam() ? "on" : "off", stats_.phases, stats_.ms, stats_.sailings, stats_.arrivals,
                least_battles().size(), least_questions().size(), stats_.sunk[0], stats_.sunk[1], stats_.hoil_spent,
                least_popups().size());
    EXPECT_LT(stats_.ms, 20000.0);
}

INSTANTIATE_TEST_SUITE_P(SupplyRule, SampleSoak, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "On" : "Off"; });

}  // namespace
