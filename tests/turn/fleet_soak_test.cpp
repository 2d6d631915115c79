// Many phases of fleets of both sides on routes, with typhoons, land, supply and contacts: the ship
// lists, the stocks and the fuel figures are checked after every phase.
#include <gtest/gtest.h>


#include <cstdio>
#include <random>
#include <string>

#include "data/shiplist_check.h"
#include "tests/support/land_boxes.h"
#include "tests/support/popup_answer.h"
#include "tests/turn/ops_world.h"
#include "turn/fl_supply.h"
#include "turn/fleet.h"

namespace {

// Returns one line per broken limit, or an empty string. Stocks are checked for all bases
// whichever side is asked for; ships and task forces are those of the given side.
std::string bounds_faults(int side)
{
    std::string out;
    for (int b = 0; b < BS_N; ++b) {
        for (int k = 0; k < 10; ++k) {
            const int v = gm->bs[b].goods[k];
            if (v < 0 || v > 999999) out += "base " + std::to_string(b) + " goods " + std::to_string(k) + "\n";
        }
    }
    for (int n = 0; n < SHIP_N; ++n) {
        const ship& sh = ship_data[side][n];
        if (sh.is_free()) continue;
        if (sh.hoil < 0) out += "ship " + std::to_string(n) + " oil below 0\n";
        if (sh.gas < 0) out += "ship " + std::to_string(n) + " gasoline below 0\n";
        if (sh_range(&sh) > RANGE_MAX) out += "ship " + std::to_string(n) + " range above the limit\n";
        // A hold marked empty must also have a zero amount, so kind and quantity cannot drift
        // apart.
        if (sh.cargo0_kind() == CARGO_EMPTY && sh.cargo0 != 0) out += "ship " + std::to_string(n) + " empty cargo\n";
    }
    for (int i = 0; i < TF_N; ++i) {
        const tf& t = tf_data[side][i];
        if (!t.use) continue;
        // A task force that loses its last ship must give up its slot.
        if (t.sh_num <= 0) out += "task force " + std::to_string(i) + " in use without ships\n";
        if (t.x < 0 || t.y < 0) out += "task force " + std::to_string(i) + " off the map\n";
    }
    return out;
}

// Each of four seeds builds its own world, fills both sides with random fleets and runs 60 phases,
// checking both sides after each one. The counters run across all seeds, to show at the end that
// the fleets really did something.
TEST(FleetSoak, PhasesKeepListsStocksAndFuelSound)
{
    int phases = 0, battles = 0, sunk = 0, arrivals = 0, questions = 0;
    for (unsigned seed : {11u, 12u, 13u, 14u}) {
        SCOPED_TRACE(seed);
        // Odd seeds give the player side 1 and even seeds side 0.
        ops_world w(seed % 2);
        std::mt19937 rng(seed);
        // Both ends are included, so pick(0, 9) can give ten different values.
        auto pick = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
        // Of these seeds only 12 divides by 3, so it alone runs without the supply rule.
        ops_world::supply(seed % 3 != 0);
        ops_world::weather_on(true);
        // The random value starts at bit 3 and the three low bits stay clear; 9 is stored as 72.
        for (int c = 0; c < WEAT_MAP_N; ++c) gm->weat_map[c] = static_cast<int16_t>(pick(0, 9) << 3);
        least_land_box(14000, 3000, 16000, 9000);
        std::vector<int> answers;
        // Answers are prepared in advance, every third one different from the rest, so that both
        // kinds of reply are met without a person at the keyboard.
        for (int k = 0; k < 400; ++k) answers.push_back(k % 3 == 0 ? 6 : 0);
        least_yesno_script(answers);
        for (int s = 0; s < 2; ++s) {
            // About one warship class in four gets zero consumption, which brings the
            // division-by-zero case of the range calculation into the run.
            for (int c = 0; c < 6; ++c)
                ops_world::wclas(s, c, pick(12, 34), pick(0, 3) == 0 ? 0 : pick(20, 400), pick(2000, 400000),
                                 pick(500, 9000), SK_WS, 9, pick(3, 12));
            ops_world::wclas(s, 6, 14, 80, 200000, 6000, SK_AUX, 12, 8);   // tanker
            ops_world::wclas(s, 7, 11, 60, 90000, 7000, SK_MC, 11, 6);     // transport
            ops_world::sclas(s, 0, pick(10, 20), pick(0, 60), pick(2000, 50000), pick(3000, 9000));
            // Set 999 below the 999999 ceiling that bounds_faults enforces.
            for (int b = 0; b < ship_world::k_bases; ++b) gm->bs[b].goods[8] = gm->bs[b].goods[9] = 999000;
        }
        // The first counter numbers warships and tankers from slot 0, the second transports from
        // the start of the merchant slots, so the two groups do not share a slot.
        int next_ship[2] = {0, SHIP_MERCHANT_0};
        auto route_for = [&](route_pt* r) {
            const int n = pick(1, 4);
            std::vector<route_pt> pts;
            const bool near = pick(0, 1) == 0;   // half the legs stay in one sea area, so fleets meet
            for (int k = 0; k < n; ++k)
                pts.push_back(near ? route_pt{static_cast<int16_t>(pick(9000, 13000)), static_cast<int16_t>(pick(4000, 8000))}
                                   : route_pt{static_cast<int16_t>(pick(200, 31800)), static_cast<int16_t>(pick(200, 11800))});
            // The whole array is rewritten: with two points drawn, the slots from index 2 on
            // become -1, which ends the route and leaves nothing of an older one behind.
            for (int i = 0; i < ROUTE_PT_N; ++i) r[i] = i < n ? pts[static_cast<size_t>(i)] : route_pt{-1, -1};
        };
        for (int s = 0; s < 2; ++s) {
            for (int i = 0; i < 12; ++i) {
                // The first nine use slots 0 to 8; the last three go to TF_TRANS_0 + 9 to + 11.
                const int no = i < 9 ? i : TF_TRANS_0 + i;
                // The first six start within 2000 units of each other on both axes, on both sides,
                // so that enemies are close from the first phase.
                const int x = i < 6 ? pick(10000, 12000) : pick(1000, 31000);
                const int y = i < 6 ? pick(5000, 7000) : pick(1000, 11000);
                // Ships are added one call at a time under the same fleet number. The count is
                // drawn once, when the loop starts.
                for (int k = pick(2, 6); k > 0; --k) ops_world::fleet(s, no, x, y, {next_ship[0]++}, pick(0, 5));
                if (i % 3 == 0) ops_world::fleet(s, no, x, y, {next_ship[0]++}, 6);
                // Transports join fleets 1, 5, 9, 10 and 11 of the loop, with at least 1 unit of
                // cargo each.
                if (no >= TF_TRANS_0 || i % 4 == 1) {
                    const int m = next_ship[1]++;
                    ops_world::fleet(s, no, x, y, {m}, 7);
                    ship_data[s][m].set_cargo0_kind(pick(8, 9));
                    ship_data[s][m].cargo0 = pick(1, 200);
                }
                route_for(tf_data[s][no].route);
                tf_data[s][no].target_bs = static_cast<uint8_t>(s == 0 ? pick(0, 2) : pick(3, 5));
            }
            for (int i = 0; i < 6; ++i) {
                const int x = pick(9000, 13000), y = pick(4000, 8000);
                for (int k = pick(1, 4); k > 0; --k) ops_world::subs(s, i, x, y, {next_ship[0]++});
                route_for(sf_data[s][i].route);
            }
            // Each side has its own ship table, so the numbering starts again for side 1.
            next_ship[0] = 0;
            next_ship[1] = SHIP_MERCHANT_0;
        }
        // Side 1 ships were numbered over the same slots as side 0's.
        ASSERT_EQ(ship_lists_check(0), "");
        // The lists are proved sound before the first phase, so a later failure must come from the
        // phases and not from this setup.
        ASSERT_EQ(ship_lists_check(1), "");
        // Pursuits between the sides.
        tf_data[0][2].tgt_side = 1;
        tf_data[0][2].tgt_no = 3;
        // The pursuer's route is emptied, leaving the target as its only goal.
        ops_world::route(tf_data[0][2].route, {});
        sf_data[1][1].tgt_side = 0;
        sf_data[1][1].tgt_no = 4;
        ops_world::route(sf_data[1][1].route, {});
        // Fleet 0 of side 0 has this base as its target, so moving the base onto the fleet's first
        // route point gives it a port it can reach.
        gm->bs[0].x = tf_data[0][0].route[0].x;   // one base on a route point
        gm->bs[0].y = tf_data[0][0].route[0].y;
        tf_data[0][0].target_bs = 0;

        for (int p = 0; p < 60; ++p) {
            SCOPED_TRACE(p);
            // Six phases are treated as one turn. The loop calls fleet_phase alone, so it has to
            // clear these flags itself.
            if (p % 6 == 0) {   // turn renewal clears the contact flags
                for (auto& side : tf_data)
                    for (tf& t : side) {
                        std::memset(t.tf_contact, 0, sizeof t.tf_contact);
                        std::memset(t.sf_contact, 0, sizeof t.sf_contact);
                    }
            }
            fleet_phase();
            ++phases;
            for (int s = 0; s < 2; ++s) {
                // The assertions end the whole test at the first bad phase, and the two traces
                // name its seed and phase.
                ASSERT_EQ(ship_lists_check(s), "");
                ASSERT_EQ(bounds_faults(s), "");
            }
            // The player's fleets that stopped get new routes; those in port sail again.
            const int ps = gm->h.side;
            for (int i = 0; i < TF_N; ++i) {
                tf& t = tf_data[ps][i];
                if (!t.use) continue;
                if (t.port != -1) {
                    ++arrivals;
                    // Clearing the port sends the fleet back to sea and keeps the same arrival
                    // from being counted again next phase.
                    t.port = -1;
                }
                // An x of -1 in the first point means the route is used up. Fleets with a target
                // are passed over so that a new route does not replace their pursuit.
                if (t.route[0].x == -1 && t.tgt_side < 0) route_for(t.route);
            }
            for (int i = 0; i < SF_N; ++i) {
                sf& f = sf_data[ps][i];
                if (!f.use) continue;
                if (f.port != -1) {
                    ++arrivals;
                    f.port = -1;
                }
                if (f.route[0].x == -1 && f.tgt_side < 0) route_for(f.route);
            }
        }
        battles += static_cast<int>(battles_fought().size());
        questions += static_cast<int>(least_questions().size());
        // Counts the ships still marked sunk in the tables when the seed's last phase is over;
        // slots already freed are left out.
        for (int s = 0; s < 2; ++s)
            for (const ship& sh : ship_data[s]) sunk += !sh.is_free() && sh.state() == SS_SUNK;
    }
    // The runs did meet, sink and arrive.
    EXPECT_EQ(phases, 240);
    // Without these four checks the soak could pass with fleets that never met, sank, reached port
    // or ran into a typhoon.
    EXPECT_GT(battles, 0);
    EXPECT_GT(sunk, 0);
    EXPECT_GT(arrivals, 0);
    EXPECT_GT(questions, 0);
    std::printf("soak: %d phases, %d battles, %d sunk, %d arrivals, %d typhoon questions\n", phases, battles, sunk,
                arrivals, questions);
}

}  // namespace
