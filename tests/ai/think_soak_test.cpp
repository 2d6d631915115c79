// The computer plays the sample scenario through the turn machine with an idle player: the
// planning replays byte for byte from a seed, and hundreds of turns keep every record sound.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "ai/think_land.h"
#include "ai/think_turn.h"
#include "data/unit_tables.h"
#include "battle/battle_exec.h"
#include "data/rnd.h"
#include "data/scn_event.h"
#include "data/shiplist_check.h"
#include "tests/support/log_capture.h"
#include "tests/turn/sample_sea.h"

namespace {

// Everything the planning may change: the game record and the unit arrays.
std::string world_bytes()
{
    std::string s(reinterpret_cast<const char*>(gm), sizeof(gmdata));
    s.append(reinterpret_cast<const char*>(ship_data), sizeof ship_data);
    s.append(reinterpret_cast<const char*>(j_list_data), sizeof j_list_data);
    s.append(reinterpret_cast<const char*>(tf_data), sizeof tf_data);
    s.append(reinterpret_cast<const char*>(sf_data), sizeof sf_data);
    return s;
}

// The state after every turn of a seeded run from turn 18, with the log of its orders.
std::vector<std::string> seeded_run(int seed, int turns)
{
    std::vector<std::string> states;
    // EXPECT and not ASSERT: the ASSERT macros return without a value, which does not compile in a
    // function that returns a vector.
    EXPECT_TRUE(sample_sea::new_game(1, 0));
    // A new game starts the scenario's event counters afresh.
    scn_events_clear();
    gm->h.turn = 18;
    // The seed goes in last, just before the first turn, so draws made while the game is set up
    // cannot shift the sequence the turns see.
    seed_random(seed);
    LogCapture log;
    for (int t = 0; t < turns; ++t) {
        EXPECT_GT(sample_sea::run_turn([] { return true; }), 0);
        std::string s = world_bytes();
        // Only the planning's lines: the rest of the log carries addresses.
        const std::string text = log.text();
        // Each match is copied from the tag to the end of its line. If the last line has no
        // newline, find gives npos and substr clips the oversized length to the rest of the text.
        for (size_t at = text.find("ThinkFlag"); at != std::string::npos; at = text.find("ThinkFlag", at + 1))
            s += text.substr(at, text.find('\n', at) - at);
        log.clear();
        states.push_back(std::move(s));
    }
    sample_sea::end_game();
    return states;
}

// Orders, fleets and routes of one side: "" when sound.
std::string order_faults(int side)
{
    std::string out;
    // A waypoint with x = -1 is unused and its y is not looked at; the scan goes on past it, so a
    // bad point behind a gap is still reported. Both map limits are inclusive.
    auto on_map = [](const route_pt* r) {
        for (int i = 0; i < ROUTE_PT_N; ++i)
            if (r[i].x != -1 && (r[i].x < 0 || r[i].x > 32000 || r[i].y < 0 || r[i].y > 12000)) return false;
        return true;
    };
    for (int i = 0; i < THINK_FLG_N; ++i) {
        for (const think_flg* f : {&gm->tf_think_flg[i], &gm->sf_think_flg[i]}) {
            const bool is_tf = f == &gm->tf_think_flg[i];
            const std::string who = std::string(is_tf ? "task force " : "submarine fleet ") + std::to_string(i);
            if (f->action >= TA_N) out += who + " action " + std::to_string(f->action) + "\n";
            // The action decides what val1 means: a base number for this group, a task force slot
            // for the follow group below. For the other actions val1 goes unchecked.
            const bool on_base = f->action == TA_AIRATK || f->action == TA_OVLOAD || f->action == TA_RETBS ||
                                 f->action == TA_OVLOAD_2 || f->action == TA_AIRATK_2 || f->action == TA_OVLOAD_3 ||
                                 f->action == TA_WPACK;
            const bool follow = f->action == TA_FLYNG || f->action == TA_FLYNG_2 || f->action == TA_FLYNG_3;
            if (on_base && f->val1 >= BS_N) out += who + " base " + std::to_string(f->val1) + "\n";
            if (follow && f->val1 >= TF_N) out += who + " slot " + std::to_string(f->val1) + "\n";
        }
    }
    for (int i = 0; i < TF_N; ++i)
        if (!on_map(tf_data[side][i].route)) out += "task force route " + std::to_string(i) + "\n";
    for (int i = 0; i < SF_N; ++i)
        if (!on_map(sf_data[side][i].route)) out += "submarine fleet route " + std::to_string(i) + "\n";
    return out;
}

// Goods 0 to 9 may hold up to 999999, goods 10 to 12 up to 255. So 256 passes for goods 9 and is
// reported for goods 10; a negative amount is reported for either.
std::string stock_faults()
{
    std::string out;
    for (int b = 0; b < BS_N; ++b)
        for (int k = 0; k <= 12; ++k) {
            const int v = gm->bs[b].get_mat(k);
            if (v < 0 || v > (k < 10 ? 999999 : 255))
                out += "base " + std::to_string(b) + " goods " + std::to_string(k) + " = " + std::to_string(v) + "\n";
        }
    return out;
}

// A slot in use must have at least one ship and a place inside the map, limits included. Free
// slots are skipped.
std::string fleet_faults(int side)
{
    std::string out;
    for (int i = 0; i < TF_N; ++i) {
        const tf& t = tf_data[side][i];
        if (t.use && (t.sh_num <= 0 || t.x < 0 || t.x > 32000 || t.y < 0 || t.y > 12000))
            out += "task force " + std::to_string(side) + ":" + std::to_string(i) + "\n";
    }
    for (int i = 0; i < SF_N; ++i) {
        const sf& f = sf_data[side][i];
        if (f.use && (f.sh_num <= 0 || f.x < 0 || f.x > 32000 || f.y < 0 || f.y > 12000))
            out += "submarine fleet " + std::to_string(side) + ":" + std::to_string(i) + "\n";
    }
    return out;
}

// The computer's own records after a phase: parked aircraft within 4000 a type, dock berths
// empty or holding a ship in dock that names its berth, transport orders between real bases, and
// no army's attack orders of the phase (its log lines) above its budget.
std::string computer_faults(const std::string& phase_log)
{
    std::string out;
    for (int b = 0; b < BS_N; ++b)
        for (const ac_load& e : gm->bs[b].ac) {
            // Type -1 marks an empty entry. For the others the seven counts are added up first, so
            // the limit holds for the type as a whole and not for each count.
            if (e.type == -1) continue;
            int n = 0;
            for (int c = 0; c < 7; ++c) n += e.num[c];
            if (e.type < 0 || e.type >= ACTYPE_N || n > AC_LOAD_MAX || n < 0)
                out += "base " + std::to_string(b) + " aircraft " + std::to_string(e.type) + " x " + std::to_string(n) + "\n";
        }
    for (int side = 0; side < 2; ++side) {
        const int cats = side == 0 ? DOC_JAP_N : DOC_AF_N;
        for (int c = 0; c < cats; ++c) {
            const ship_doc& d = side == 0 ? gm->doc_jap[c] : gm->doc_af[c];
            for (int k = 0; k < 8; ++k) {
                const int n = d.ship[k];
                if (n == -1) continue;
                const ship* sh = get_ship(side, n);
                // The berth number is category times 8 plus position, so position 3 of category 2
                // expects bel_val 19. The null test comes first, because the later ones read the
                // ship.
                if (!sh || sh->state() != SS_DOCK || sh->bel_val != c * 8 + k)
                    out += "dock " + std::to_string(side) + ":" + std::to_string(c) + "/" + std::to_string(k) + " ship " +
                           std::to_string(n) + "\n";
            }
        }
    }
    for (const trans& t : gm->trans_af)
        if (t.state == 1 && (t.src_bs >= BS_N || t.dst_bs >= BS_N)) out += "transport order off the bases\n";
    for (int army = 0; army < 7; ++army) {
        int n = 0;
        for (const char* tag : {"think_land_attack: ", "think_landing: "}) {
            // Attack and landing orders share one budget, so both tags add to the same n. The
            // space after the abbreviation ends the match, so an abbreviation that begins a longer
            // one does not pick up its lines.
            const std::string key = std::string(tag) + army_abbr_str(army) + " ";
            for (size_t at = phase_log.find(key); at != std::string::npos; at = phase_log.find(key, at + 1)) ++n;
        }
        if (n > think_land_budget(army)) out += "army " + std::to_string(army) + " orders " + std::to_string(n) + "\n";
    }
    return out;
}

}  // namespace

// Two runs from seed 1234 must agree turn by turn, and a run from 4321 must part from them at some
// turn. Without the second half the test would also pass if the seed had no effect.
TEST(PlanningReplay, ASeedReplaysEveryTurnByteForByte)
{
    const std::vector<std::string> a = seeded_run(1234, 40);
    const std::vector<std::string> b = seeded_run(1234, 40);
    ASSERT_EQ(a.size(), b.size());
    // Comparing inside ASSERT_TRUE keeps a failure short, where ASSERT_EQ would print both
    // snapshots. Index 0 is turn 18, so a difference at t = 5 reads turn 23.
    for (size_t t = 0; t < a.size(); ++t) ASSERT_TRUE(a[t] == b[t]) << "turn " << 18 + t;
    const std::vector<std::string> c = seeded_run(4321, 40);
    bool differs = false;
    for (size_t t = 0; t < a.size() && !differs; ++t) differs = a[t] != c[t];
    EXPECT_TRUE(differs);
}

TEST(PlanningSoak, ThreeHundredTurnsOnEitherSide)
{
    std::set<int> formed;   // actions of new task forces and submarine fleets
    int came_home = 0;
    // The planning alone: fleets that meet pass each other (battles have a soak of their own).
    struct skip_battles {
        // The destructor puts the old value back even when an ASSERT leaves the test early, so the
        // setting does not leak into tests that run later.
        int was = btl_skip;
        skip_battles() { btl_skip = 1; }
        ~skip_battles() { btl_skip = was; }
    } skip;
    for (int side = 0; side < 2; ++side) {
        ASSERT_TRUE(sample_sea::new_game(1, side));
        scn_events_clear();
        seed_random(77 + side);
        const int com = 1 - side;
        think_flg tf_prev[THINK_FLG_N], sf_prev[THINK_FLG_N];
        bool tf_was[THINK_FLG_N] = {}, sf_was[THINK_FLG_N] = {};
        std::vector<int> tf_ships[THINK_FLG_N];
        std::memcpy(tf_prev, gm->tf_think_flg, sizeof tf_prev);
        std::memcpy(sf_prev, gm->sf_think_flg, sizeof sf_prev);
        // Fleets the scenario begins with are recorded before the first phase; otherwise each
        // would be counted as newly formed.
        for (int i = 0; i < THINK_FLG_N; ++i) {
            tf_was[i] = tf_data[com][i].use;
            sf_was[i] = sf_data[com][i].use;
            tf_ships[i] = sample_sea::chain_ships(com, tf_data[com][i].div, TF_DIV_N);
        }
        std::string fault;
        int phases = 0;
        LogCapture log;
        for (int turn = 0; turn < 300 && fault.empty(); ++turn) {
            const int ticks = sample_sea::run_turn([&] {
                ++phases;
                // Each check returns text that is empty when sound, so one finding anywhere makes
                // fault non-empty. computer_faults needs the log of this phase, so the clear comes
                // after it and starts the next phase's order count at zero.
                fault = ship_lists_check(0) + ship_lists_check(1) + stock_faults() + fleet_faults(0) +
                        fleet_faults(1) + order_faults(com) + computer_faults(log.text());
                log.clear();
                for (int i = 0; i < THINK_FLG_N; ++i) {
                    const tf& t = tf_data[com][i];
                    const sf& f = sf_data[com][i];
                    // New means in use now and free after the phase before. The action is read in
                    // the phase that opened the fleet, before a later review can change it.
                    if (t.use && !tf_was[i]) formed.insert(gm->tf_think_flg[i].action);
                    if (f.use && !sf_was[i]) formed.insert(100 + gm->sf_think_flg[i].action);
                    // Home: a fleet on its way back is gone and its ships lie at a base.
                    if (tf_was[i] && !t.use && tf_prev[i].action == TA_RETBS)
                        for (int n : tf_ships[i])
                            if (ship_data[com][n].belong() == SB_BS && ship_data[com][n].state() != SS_SUNK) {
                                // One ship found at a base is enough, and the break counts the
                                // fleet once however many ships came back.
                                ++came_home;
                                break;
                            }
                    // These records are renewed after the comparisons above; done earlier, no
                    // fleet would look new or gone.
                    tf_was[i] = t.use;
                    sf_was[i] = f.use;
                    tf_ships[i] = sample_sea::chain_ships(com, t.div, TF_DIV_N);
                }
                std::memcpy(tf_prev, gm->tf_think_flg, sizeof tf_prev);
                std::memcpy(sf_prev, gm->sf_think_flg, sizeof sf_prev);
                return fault.empty();
            });
            ASSERT_GT(ticks, 0) << "side " << side << " turn " << turn;
            if (turn_game_end) break;
        }
        EXPECT_EQ(fault, "") << "side " << side << " after phase " << phases;
        sample_sea::end_game();
    }
    // Submarine actions were stored with 100 added, to keep them apart from task force actions of
    // the same number; the remainder by 100 gives the action back for its name. The set covers
    // both sides together.
    for (int a : {int(TA_AIRATK), int(TA_OVLOAD), int(TA_FLYNG), 100 + TA_WARP_ATK})
        EXPECT_TRUE(formed.count(a)) << "formed " << (a >= 100 ? "submarine " : "") << think_action_name(a % 100);
    EXPECT_GT(came_home, 0);
    std::printf("formed:");
    for (int a : formed) std::printf(" %d", a);
    std::printf("; %d came home\n", came_home);
}
