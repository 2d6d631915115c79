// Twenty turns of air operations over the sample scenario for three seeds: both sides launch
// strikes, ferry and reconnaissance flights and scout slots at random, each phase runs the air
// phase and the per-phase step, and the aircraft are accounted for after every phase.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/change_hash.h"
#include "data/rnd.h"
#include "data/shiplist_check.h"
#include "map/warstat.h"
#include "tests/turn/air_orders.h"
#include "tests/turn/sample_sea.h"
#include "turn/ac_move.h"
#include "turn/phase_base.h"

namespace {

// Plays 6 phases a turn, 120 in all, on a new sample game for each seed. In every phase
// random_orders launches for both sides, ac_move flies the formations, phase_base_step handles the
// bases, and faults compares a fresh count_all with the tally taken at the start. The soak stops
// at the first fault and otherwise returns a hash of the final game, which a second run with the
// same seed must match.
constexpr int k_turns = 20;

// Aircraft by side and kind: parked, aboard, in scout slots and lost.
using tally = std::map<std::pair<int, int>, long long>;

int kind_of(int side, int type)
{
    // Empty entries and types without a record share kind -1, so callers can pass any entry's
    // type.
    const actype* t = type < 0 ? nullptr : get_actype(side, type);
    return t ? t->kind() : -1;
}

// Losses are added to what still exists, so an aircraft shot down keeps its place in the sum.
// Formations in flight are not counted, so this has to run when none is active.
tally count_all()
{
    tally t;
    for (int b = 0; b < BS_N; ++b) {
        const base& r = gm->bs[b];
        const int side = get_bs_side(b);
        for (const ac_load& e : r.ac) t[{side, kind_of(side, e.type)}] += ac_load_num(&e);
        for (int k = 0; k < SRCH_SLOT_N; ++k) {
            const oad* e = bs_srch_oad[b][k];
            // A slot in state 0 is only planned and its aircraft are still in the parked list;
            // counting them here too would turn 20 parked with 3 planned into 23.
            for (int i = 0; e && r.srch[k].state != -1 && i < r.srch[k].oad_num; ++i)
                if (e[i].type != -1 && r.srch[k].state == 1) t[{side, kind_of(side, e[i].type)}] += e[i].num;
        }
    }
    for (int s = 0; s < 2; ++s) {
        for (int n = 0; n < SHIP_N; ++n) {
            const ship& sh = ship_data[s][n];
            if (sh.is_free() || sh.state() == SS_SUNK) continue;
            for (const ac_load& e : sh.ac) t[{s, kind_of(s, e.type)}] += ac_load_num(&e);
        }
        for (int n = 0; n < TF_N; ++n)
            for (int k = 0; k < SRCH_SLOT_N; ++k) {
                const srch_slot& sl = tf_data[s][n].srch[k];
                const oad* e = tf_srch_oad[s][n][k];
                for (int i = 0; e && sl.state == 1 && i < sl.oad_num; ++i)
                    if (e[i].type != -1) t[{s, kind_of(s, e[i].type)}] += e[i].num;
            }
        // The loss table is not indexed by side number: 0 is the side in gm->h.side, 1 the other.
        const int who = s == gm->h.side ? 0 : 1;
        for (int k = 0; k <= 12; ++k) t[{s, k}] += loss_get_ac(who, 1, k);
    }
    return t;
}

// "" when sound, else one line per fault.
std::string faults(const tally& start)
{
    std::string out;
    // Checked first, because aircraft in a formation still flying would be missing from the count
    // below.
    for (int s = 0; s < 2; ++s)
        for (int n = 0; n < AF_N; ++n)
            if (af_data[s][n].use) out += "formation " + std::to_string(s) + ":" + std::to_string(n) + " still active\n";
    const tally now = count_all();
    for (const auto& [key, v] : now) {
        const auto it = start.find(key);
        // A kind absent at the start counts as 0, so one that turns up later is reported. Only a
        // rise is a fault: from 40, a count of 41 is reported and 39 is not.
        const long long was = it == start.end() ? 0 : it->second;
        if (v > was)
            out += "side " + std::to_string(key.first) + " kind " + std::to_string(key.second) + ": " +
                   std::to_string(v) + " > " + std::to_string(was) + "\n";
    }
    auto check_list = [&](const ac_load* a, const std::string& who) {
        for (int i = 0; i < AC_LOAD_N; ++i) {
            if (a[i].type == -1) continue;
            for (int c = 0; c < 7; ++c)
                if (a[i].num[c] < 0) out += who + " count negative\n";
            if (ac_load_num(&a[i]) > AC_LOAD_MAX) out += who + " type over 4000\n";
        }
    };
    for (int b = 0; b < BS_N; ++b) {
        const base& r = gm->bs[b];
        check_list(r.ac, "base " + std::to_string(b));
        if (r.goods[9] < 0) out += "base " + std::to_string(b) + " gasoline below 0\n";
        for (int g = 0; g < 4; ++g)
            if (r.fcrew[g] < 0 || r.bcrew[g] < 0) out += "base " + std::to_string(b) + " crews below 0\n";
    }
    for (int s = 0; s < 2; ++s) {
        for (int n = 0; n < SHIP_N; ++n) {
            const ship& sh = ship_data[s][n];
            // Sunken ships are checked here as well, though count_all leaves them out.
            if (sh.is_free()) continue;
            check_list(sh.ac, "ship " + std::to_string(s) + ":" + std::to_string(n));
            if (sh.gas < 0) out += "ship gasoline below 0\n";
        }
        // Whatever text this returns joins the result, so it ends the soak like any other fault.
        out += ship_lists_check(s);
    }
    return out;
}

// A small generator of the test's own choices, apart from the game's random source.
struct pick {
    uint32_t v;
    int operator()(int n)
    {
        // Unsigned arithmetic wraps by definition, so the sequence is the same on every platform.
        v = v * 1103515245u + 12345u;
        // Gives 0 to n - 1, taken from the upper half because the low bits of such a generator
        // repeat after short cycles. For n of 0 the answer is 0, but the state has still moved on.
        return n > 0 ? static_cast<int>((v >> 16) % static_cast<uint32_t>(n)) : 0;
    }
};

int g_launched = 0;
int g_battles = 0;
// Keyed by the first 12 characters, so that a reason counts once whatever base it names: "count
// not parked at 高雄" goes under "count not pa".
std::map<std::string, int> g_refused;

void random_orders(pick& p, int side)
{
    std::vector<int> own, enemy;
    for (int b = 0; b < BS_N; ++b) {
        if (!get_bs(b)->is_valid()) continue;
        (get_bs_side(b) == side ? own : enemy).push_back(b);
    }
    // With an empty list the index drawn below would point at nothing.
    if (own.empty() || enemy.empty()) return;
    for (int k = 0; k < 3; ++k) {
        const int from = own[p(static_cast<int>(own.size()))];
        const int parked = ac_loads_num(gm->bs[from].ac);
        if (parked < 2) continue;
        // 0 to 3 are the first four values of order_kind, strike to scout; this relies on their
        // order in the enum.
        const int kind = p(4);
        // From 1 to the smaller of parked and 30, so never more than the base has.
        const int count = 1 + p(std::min(parked, 30));
        // Among the three nearest bases of the target's side.
        std::vector<int> near = kind == air_orders::FERRY ? own : enemy;
        const base& f = gm->bs[from];
        std::sort(near.begin(), near.end(), [&](int a, int b) {
            return calc_dist(f.x, f.y, gm->bs[a].x, gm->bs[a].y) < calc_dist(f.x, f.y, gm->bs[b].x, gm->bs[b].y);
        });
        // A ferry's own base is in the list at distance 0 and sorts to the front, so it is passed
        // over. A ferry draws places 1 to 3, the others 0 to 2, cut to the last base when the list
        // is shorter.
        const int skip = kind == air_orders::FERRY ? 1 : 0;
        const int to = near[std::min<int>(skip + p(3), static_cast<int>(near.size()) - 1)];
        const air_orders::order o{static_cast<air_orders::order_kind>(kind), side, gm->bs[from].name, gm->bs[to].name,
                                  1 + p(12), count};
        const std::string why = air_orders::apply(o);
        if (why.empty()) ++g_launched;
        else ++g_refused[why.substr(0, 12)];
    }
}

// Runs the soak; the change hash at the end.
uint32_t soak(int seed, std::string* fault)
{
    if (!sample_sea::new_game(1, 0)) {
        *fault = "no sample game";
        return 0;
    }
    // Seeded after the game is set up, so both runs of a seed enter the first phase with the same
    // random state.
    seed_random(seed);
    ac_move_redraw_wait = 0;
    gm->h.option[9] = 1;   // weather on
    sample_sea::typhoons();
    const tally start = count_all();
    pick p{static_cast<uint32_t>(seed) * 7919u + 1};
    // Stopping at the first fault keeps its phase number in the message. The caller's string must
    // be empty on entry, or no phase runs.
    for (int phase = 0; phase < 6 * k_turns && fault->empty(); ++phase) {
        random_orders(p, 0);
        random_orders(p, 1);
        ac_move();
        phase_base_step();
        const std::string f = faults(start);
        if (!f.empty()) *fault = "phase " + std::to_string(phase) + ":\n" + f;
    }
    ac_move_redraw_wait = 1;
    // Battles and hash are read while the game still exists; end_game comes after both.
    g_battles = static_cast<int>(battles_fought().size());
    const uint32_t h = gm_change_hash(gm);
    sample_sea::end_game();
    return h;
}

TEST(AirSoak, ThreeSeedsKeepEveryAircraftAccountedForAndReplay)
{
    for (int seed : {3, 17, 41}) {
        SCOPED_TRACE(seed);
        std::string fault;
        g_launched = 0;
        const uint32_t first = soak(seed, &fault);
        // Ends the test at the first unsound seed, before the replay.
        ASSERT_EQ(fault, "");
        // The runs did fly and fight.
        EXPECT_GT(g_launched, 100);
        EXPECT_GT(g_battles, 10);
        std::string again;
        // The same seed must end in the same state, so nothing left over from the first run may
        // influence the second.
        EXPECT_EQ(soak(seed, &again), first);
        EXPECT_EQ(again, "");
    }
}

}  // namespace
