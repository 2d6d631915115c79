// Random runs of ship moves, sinkings and break-ups, with the ship lists checked after every step.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "data/d_alloc.h"
#include "data/d_move.h"
#include "data/shiplist.h"
#include "data/shiplist_check.h"
#include "tests/support/ship_world.h"

namespace {

// Follows next from head until -1 and returns the ship indices in list order. The size bound ends
// the walk after SHIP_N entries, so a list that loops back on itself cannot hang the test.
std::vector<int> chain(int side, int16_t head)
{
    std::vector<int> v;
    for (int s = head; s != -1 && v.size() < SHIP_N; s = j_list_data[side][s].next) v.push_back(s);
    return v;
}

// Each seed gets its own world with 300 ships spread over three bases, then 1500 random steps. The
// seeds are fixed and mt19937 yields the same numbers everywhere, so a failing seed, step and op
// can be replayed.
TEST(ShipListSoak, RandomMovesKeepEveryListSound)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        ship_world w(1);
        ship_world::supply(seed % 2 == 0);
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        // Classes with few distinct sizes, so that equal order values are common.
        for (int c = 0; c < 8; ++c) ship_world::clas(0, c, c % 3 == 0 ? SK_CV : SK_WS, 4, 3 + c % 4, 20 + c);
        ship_world::clas(0, 60, SK_MC, 11, 4, 10);
        for (int c = 0; c < 4; ++c) ship_world::subclas(0, c, 2 + c % 2);
        gm->mc_off[0] = 60;
        for (int b = 0; b < 3; ++b) gm->bs[b].goods[8] = 999999;
        for (int n = 0; n < 300; ++n) {
            const int kind = n % 5 == 4 ? SK_SUB : n % 7 == 6 ? SK_MC : n % 3 == 0 ? SK_CV : SK_WS;
            // Merchants take consecutive slots: n = 6 gives offset 0 and n = 13 gives 1. At n = 34
            // the submarine test wins, as it comes first, so merchant offset 4 stays unused.
            const int slot = kind == SK_MC ? SHIP_MERCHANT_0 + n / 7 : n;   // merchants: n % 7 == 6
            ship_world::make(0, slot, kind, kind == SK_MC ? 60 : kind == SK_SUB ? n % 4 : n % 8);
            bs_ins(pick(3), slot, 0);
        }
        ASSERT_EQ(ship_lists_check(0), "");

        // Counts completed steps by op. A step that finds nothing to move leaves through continue,
        // so it is neither counted nor checked.
        int done[8] = {};
        for (int step = 0; step < 1500; ++step) {
            const int op = pick(8);
            const int bs = pick(3);
            const int t = pick(6);
            const int f = pick(3);
            // Ops 0 and 1 share this branch, giving it twice the weight of the others; it fills
            // the task forces that ops 2 to 4 draw from.
            if (op <= 1) {  // a base ship into a task force
                const int list = pick(3);
                const auto at = chain(0, gm->bs[bs].shlist[list]);
                if (at.empty()) continue;
                // Marks the task force as used, since ops 2 to 4 pass over one whose use is 0.
                tf_data[0][t].use = 1;
                if (bs_to_tf(bs, t, at[pick(static_cast<int>(at.size()))], 0, -1, -1) == 0)
                    tf_new(bs, t, 0, 0);
            } else if (op == 2) {  // between task forces
                const int u = pick(6);
                if (!tf_data[0][t].use || !tf_data[0][u].use || t == u) continue;
                const int d = pick(TF_DIV_N);
                const auto in = chain(0, tf_data[0][t].div[d]);
                if (in.empty()) continue;
                tf_to_tf(t, u, in[pick(static_cast<int>(in.size()))], 0, -1);
            } else if (op == 3) {  // a sinking in a task force
                if (!tf_data[0][t].use) continue;
                const int d = pick(TF_DIV_N);
                const auto in = chain(0, tf_data[0][t].div[d]);
                if (in.empty()) continue;
                // Marking the ship does not touch the list by itself, so list_renum follows for
                // the division it belongs to, and the check runs only after both.
                ship_data[0][in[pick(static_cast<int>(in.size()))]].set_state(SS_SUNK);
                list_renum(0, &tf_data[0][t].div[d]);
                // sh_num is a stored count, so it is refreshed here after the sinking.
                tf_data[0][t].sh_num = static_cast<int16_t>(tf_ship_num(0, t, -1));
            } else if (op == 4) {  // a task force dissolves
                if (!tf_data[0][t].use) continue;
                // The base travels through target_bs, because tf_breakup is given only the fleet
                // and the side. The submarine fleets below work the same way.
                tf_data[0][t].target_bs = static_cast<uint8_t>(bs);
                tf_breakup(t, 0);
            } else if (op == 5) {  // a submarine out of a base
                const auto at = chain(0, gm->bs[bs].shlist[BL_SUB]);
                if (at.empty()) continue;
                sf_data[0][f].use = 1;
                if (bs_to_sf(bs, f, at[pick(static_cast<int>(at.size()))], 0, -1) == 0) sf_new(bs, f, 0, 0);
            } else if (op == 6) {  // between submarine fleets, or back into a base
                const int g = pick(3);
                const auto in = chain(0, sf_data[0][f].head);
                if (!sf_data[0][f].use || in.empty()) continue;
                // When g is unused or is the fleet itself there is nowhere to transfer to, so the
                // fleet goes back into a base instead.
                if (sf_data[0][g].use && g != f) {
                    sf_to_sf(f, g, in[pick(static_cast<int>(in.size()))], 0);
                } else {
                    sf_data[0][f].target_bs = static_cast<uint8_t>(bs);
                    sf_breakup(f, 0);
                }
            } else {  // a sinking at a base
                const int list = pick(4);
                const auto at = chain(0, gm->bs[bs].shlist[list]);
                if (at.empty()) continue;
                ship_data[0][at[pick(static_cast<int>(at.size()))]].set_state(SS_SUNK);
                list_renum(0, &gm->bs[bs].shlist[list]);
            }
            ++done[op];
            const std::string faults = ship_lists_check(0);
            // Stops at the first fault, since later steps would start from lists that are already
            // broken.
            ASSERT_EQ(faults, "") << "step " << step << " op " << op;
        }
        // Every kind of step took place many times.
        for (int op = 0; op < 8; ++op) EXPECT_GT(done[op], 5) << op;
    }
}

}  // namespace
