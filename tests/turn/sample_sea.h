// The sample scenario at sea, without a window: a new game of the sample data set, the turn
// machine stepped as the window procedure steps it, and a player who sails every fleet between
// the sample's ports and refuels it there, as the command screens would. Shared by the soak test
// and the benchmark (no test framework here).
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "data/accessors.h"
#include "platform/le.h"
#include "data/d_alloc.h"
#include "data/map_line_check.h"
#include "map/landmap.h"
#include "tests/support/call_record.h"
#include "tests/support/battle_record.h"
#include "tests/support/popup_answer.h"
#include "data/scn_load.h"
#include "data/shiplist.h"
#include "data/unit_arrays.h"
#include "gmdata.h"
#include "map/debug_panel.h"
#include "map/gaijyou.h"
#include "map/scnop.h"
#include "turn/fl_supply.h"
#include "turn/turn.h"

namespace sample_sea {

constexpr int k_supply_option = 5;
constexpr int k_weather_option = 9;

// A new game of the sample data set (bases of file 1, then the scenario), the machine at rest,
// the least forms' records cleared and every message box answering at once.
inline bool new_game(int scn, int side = 0)
{
    delete gm;
    gm = new gmdata;
    gm->h.side = side;
    gm->h.scn_no = scn;
    std::memcpy(gm->h.option, gm_option_default, sizeof gm->h.option);
    gm->bd_n = base::load(gm->bs, 1);
    if (gm->bd_n <= 0 || scn_load(gm, scn) != 1) return false;
    turn_reset();
    think_skip = 0;
    turn_calls().clear();
    set_scenario_ending_hook([] { turn_calls().push_back("scenario_ending"); });
    set_gaijyou_modal_hook([] { turn_calls().push_back("gaijyou_modal"); });
    battle_record_reset();
    landmap_create();  // the real coastlines
    least_popups().clear();
    turn_call_hook = nullptr;
    return true;
}

// Brings a few forces of the player next to the other side's, each pair once a phase.
inline void bring_together(int phase)
{
    const int me = gm->h.side;
    int n = 0;
    for (int i = 0; i < TF_TRANS_0 && n < 4; ++i) {
        tf& a = tf_data[me][i];
        if (!a.use) continue;
        for (int k = 0; k < TF_TRANS_0; ++k) {
            const int j = (k + phase + i) % TF_TRANS_0;
            tf& b = tf_data[1 - me][j];
            if (!b.use) continue;
            a.port = -1;
            b.port = -1;
            a.x = static_cast<int16_t>(b.x + 5);
            a.y = b.y;
            a.tf_contact[j] = 0;
            b.tf_contact[i] = 0;
            ++n;
            break;
        }
    }
    // A submarine fleet of each side beside a force of the other.
    for (int s = 0; s < 2; ++s) {
        for (int i = 0; i < SF_N; ++i) {
            sf& f = sf_data[s][(i + phase) % SF_N];
            if (!f.use) continue;
            for (int j = 0; j < TF_TRANS_0; ++j) {
                tf& t = tf_data[1 - s][(j + phase) % TF_TRANS_0];
                if (!t.use) continue;
                f.port = -1;
                t.port = -1;
                f.x = static_cast<int16_t>(t.x + 3);
                f.y = t.y;
                std::memset(t.sf_contact, 0, sizeof t.sf_contact);
                break;
            }
            break;
        }
    }
}

inline void end_game()
{
    turn_call_hook = nullptr;
    landmap_delete();
    delete gm;
    gm = nullptr;
}

// Weather on, with typhoons over the seas of the Marianas, the Carolines and Palau (cells of
// 2000 units, 16 to a row).
inline void typhoons()
{
    gm->h.option[k_weather_option] = 1;
    for (int cell : {3 * 16 + 6, 3 * 16 + 7, 4 * 16 + 5, 4 * 16 + 6}) {
        auto w = static_cast<uint16_t>(gm->weat_map[cell]);
        w = static_cast<uint16_t>((w & ~(0xFFu << 3)) | (7u << 3));
        gm->weat_map[cell] = static_cast<int16_t>(w);
    }
}

// One WM_TIMER 777 as the window procedure handles it.
inline void tick()
{
    turn_clear_timer_step();
    turn_tick();
    prog_run_start();
}

// The player asks for one turn; 777s follow until the machine is back with the player. after_phase
// is called after every end of phase. Returns the 777s taken, or -1 when the machine did not
// come back within max_ticks.
template <class F>
int run_turn(F after_phase, int max_ticks = 1000)
{
    turn_clear_timer_step();
    prog_inc(1, 0);
    prog_run_start();
    int n = 0;
    do {
        const int before = turn_state;
        tick();
        if (++n > max_ticks) return -1;
        if (before == TS_END && !after_phase()) return n;
    } while (turn_state != TS_IDLE);
    return n;
}

inline std::vector<int> chain_ships(int side, const packed_i16* heads, int n)
{
    std::vector<int> v;
    for (int d = 0; d < n; ++d)
        for (int s = heads[d]; s != -1 && v.size() < SHIP_N; s = j_list_data[side][s].next) v.push_back(s);
    return v;
}

struct player {
    static constexpr int k_via_dist = 4000;

    std::vector<int> ports;             // bases of the player's country with an anchorage
    int visits[TF_N + SF_N] = {};
    int sailings = 0;
    int pursuits = 0;
    int port_calls = 0;                 // fleets found in port by the orders
    long long hoil_spent = 0;           // heavy oil the ports gave, in thousands

    player()
    {
        const int army = gm->h.side;
        for (int b = 0; b < gm->bd_n; ++b) {
            const base& r = gm->bs[b];
            if (r.in_scn(-1) && r.anchorage >= 3000 && aybs_is_same_country(b, army)) ports.push_back(b);
        }
    }

    // Between runs: a pursuit that has reached its quarry is called off; fleets in port refuel
    // from the base and sail for the next port or after an enemy force; fleets that stopped at
    // sea are sent on.
    void orders()
    {
        const int s = gm->h.side;
        for (int i = 0; i < TF_N; ++i) {
            tf& t = tf_data[s][i];
            if (!t.use || !aytf_is_player(s, i)) continue;
            call_off(t);
            if (t.port != -1) {
                ++port_calls;
                refuel(chain_ships(s, t.div, TF_DIV_N), t.port, [&] {
                    tf_supply_hoil(i, s, t.port);
                    tf_supply_gas(i, s, t.port);
                });
                tf_calc_range(i, s);
                sail(t, i, t.port);
            } else if (t.route[0].x == -1 && t.tgt_side < 0) {
                // A transport fleet stops at the end of its route: it sails on from there.
                sail(t, i, i >= TF_TRANS_0 ? t.target_bs : -1);
            }
        }
        for (int i = 0; i < SF_N; ++i) {
            sf& f = sf_data[s][i];
            if (!f.use || !aysf_is_player(s, i)) continue;
            call_off(f);
            if (f.port != -1) {
                ++port_calls;
                refuel(chain_ships(s, &f.head, 1), f.port, [&] {
                    sf_supply_hoil(i, s, f.port);
                    sf_supply_gas(i, s, f.port);
                });
                sf_calc_range(i, s);
                sail(f, TF_N + i, f.port);
            } else if (f.route[0].x == -1 && f.tgt_side < 0) {
                sail(f, TF_N + i, -1);
            }
        }
    }

private:
    static bool sea_line(int x1, int y1, int x2, int y2) { return (map_line_check(x1, y1, x2, y2) & 1) == 0; }

    // One of the four ports nearest to (x, y) over open sea (any, when none is), other than the
    // one the fleet lies in.
    int next_port(int x, int y, int fleet_key, int here) const
    {
        std::vector<std::pair<long long, int>> by_dist;
        for (bool any : {false, true}) {
            for (int p : ports) {
                if (p == here || (!any && !sea_line(x, y, gm->bs[p].x, gm->bs[p].y))) continue;
                const long long dx = gm->bs[p].x - x, dy = gm->bs[p].y - y;
                by_dist.push_back({dx * dx + dy * dy, p});
            }
            if (!by_dist.empty()) break;
        }
        std::sort(by_dist.begin(), by_dist.end());
        const size_t n = std::min<size_t>(4, by_dist.size());
        return by_dist[static_cast<size_t>(fleet_key + visits[fleet_key]) % n].second;
    }

    // The number of the nearest enemy task force at sea within reach, -1 none.
    static int enemy_near(int x, int y)
    {
        int best = -1;
        long long best_d = 0;
        for (int i = 0; i < TF_N; ++i) {
            const tf& e = tf_data[1 - gm->h.side][i];
            if (!e.use || e.port != -1) continue;
            const long long dx = e.x - x, dy = e.y - y;
            if (best < 0 || dx * dx + dy * dy < best_d) best = i, best_d = dx * dx + dy * dy;
        }
        return best >= 0 && best_d < static_cast<long long>(k_via_dist) * k_via_dist ? best : -1;
    }

    // A fleet that has caught up with its quarry (or lost it) stops following it.
    template <class F>
    static void call_off(F& f)
    {
        if (f.tgt_side < 0) return;
        const tf& e = tf_data[f.tgt_side][f.tgt_no];
        if (!e.use || e.port != -1 || (e.x == f.x && e.y == f.y)) f.tgt_side = f.tgt_no = -1;
    }

    // Every fourth voyage follows an enemy task force that is near; every third one goes by its
    // position to a port; the others go to a port by an offset midpoint.
    template <class F>
    void sail(F& f, int fleet_key, int here)
    {
        for (route_pt& p : f.route) p = {-1, -1};
        const int enemy = enemy_near(f.x, f.y);
        const bool transport = fleet_key >= TF_TRANS_0 && fleet_key < TF_N;   // pursues nothing
        if (enemy >= 0 && !transport && visits[fleet_key] % 4 == 1) {
            f.tgt_side = static_cast<int16_t>(1 - gm->h.side);
            f.tgt_no = static_cast<int16_t>(enemy);
            f.port = -1;
            ++visits[fleet_key];
            ++pursuits;
            return;
        }
        const int port = next_port(f.x, f.y, fleet_key, here);
        const base& b = gm->bs[port];
        route_pt mid = {static_cast<int16_t>((f.x + b.x) / 2 + (port % 2 ? 300 : -300)),
                        static_cast<int16_t>((f.y + b.y) / 2 + (port % 3 ? -200 : 200))};
        if (enemy >= 0 && visits[fleet_key] % 3 == 0) {
            const tf& via = tf_data[1 - gm->h.side][enemy];
            mid = {via.x, via.y};
        }
        if (sea_line(f.x, f.y, mid.x, mid.y) && sea_line(mid.x, mid.y, b.x, b.y)) {
            f.route[0] = mid;
            f.route[1] = {b.x, b.y};
        } else {
            f.route[0] = {b.x, b.y};
        }
        f.target_bs = static_cast<uint8_t>(port);
        f.port = -1;
        ++visits[fleet_key];
        ++sailings;
    }

    // Under the supply rule the base's stocks fill the ships; without it a port gives full tanks.
    template <class Supply>
    void refuel(const std::vector<int>& ships, int port, Supply supply)
    {
        if (gm_supply_rule()) {
            const int before = gm->bs[port].goods[8];
            supply();
            hoil_spent += before - gm->bs[port].goods[8];
            return;
        }
        for (int n : ships) sh_calc_range(gm->h.side, n);
    }
};

}  // namespace sample_sea
