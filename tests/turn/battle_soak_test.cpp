// Fleet phases of the sample scenario in which forces of both sides are brought together every
// phase, so that they meet and fight: after every battle the ship lists, the fleets and the war
// losses must agree.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/rnd.h"
#include "data/shiplist_check.h"
#include "map/warstat.h"
#include "tests/turn/sample_sea.h"
#include "turn/fleet.h"

namespace {

constexpr int k_phases = 30;

// Counts on a sunk ship keeping its slot with state SS_SUNK; a slot that has been freed is left
// out.
int sunk_ships()
{
    int n = 0;
    for (auto& side : ship_data)
        for (const ship& sh : side) n += !sh.is_free() && sh.state() == SS_SUNK;
    return n;
}

// Adds up the booked losses of both sides over types 0 to 13, giving one total to set against
// sunk_ships.
int ships_lost()
{
    int n = 0;
    for (int who = 0; who < 2; ++who)
        for (int t = 0; t <= 13; ++t) n += loss_get_ship(who, 1, t);
    return n;
}

// The two starting counts are taken after the new game is set up, so ships already sunk or booked
// by the scenario do not count as losses of the run.
struct soak_state {
    int sunk0 = 0, lost0 = 0;
    int checks = 0;
    std::string fault;
};
soak_state g;

// "" when the chain holds no sunk ship and the flagship (if any) is in it, else the fault.
template <class F>
std::string fleet_faults(const char* what, int side, int no, const F& f, const packed_i16* heads, int n)
{
    std::string out;
    const std::string tag = std::string(what) + " " + std::to_string(side) + ":" + std::to_string(no);
    bool flag_in = f.flagship < 0;
    int ships = 0;
    each_chained_ship(side, heads, n, [&](int s, const ship* sh) {
        ++ships;
        if (sh->state() == SS_SUNK) out += tag + " holds sunk ship " + std::to_string(s) + "\n";
        flag_in = flag_in || s == f.flagship;
    });
    // The chain and the stored ship count are tested separately: a fleet in use fails if either
    // one is empty.
    if (ships == 0 || f.sh_num <= 0) out += tag + " in use without ships\n";
    if (!flag_in) out += tag + " flagship " + std::to_string(f.flagship) + " outside\n";
    return out;
}

// Called back after each battle, it looks at the tables while they are fresh from that battle.
// Only the first non-empty fault text is kept, as later ones may merely follow from it, and the
// phase loop then stops.
void after_battle()
{
    ++g.checks;
    std::string out = ship_lists_check(0) + ship_lists_check(1);
    for (int s = 0; s < 2; ++s) {
        for (int i = 0; i < TF_N; ++i) {
            const tf& t = tf_data[s][i];
            if (t.use) out += fleet_faults("task force", s, i, t, t.div, TF_DIV_N);
        }
        for (int i = 0; i < SF_N; ++i) {
            const sf& f = sf_data[s][i];
            if (f.use) out += fleet_faults("submarine fleet", s, i, f, &f.head, 1);
        }
    }
    for (int b = 0; b < BS_N; ++b) {
        // The side now holding the base decides which side's ships the list numbers refer to.
        const int side = gm->bs[b].get_side();
        each_chained_ship(side, gm->bs[b].shlist, BS_SHLIST_N, [&](int s, const ship* sh) {
            if (sh->state() == SS_SUNK) out += "base " + std::to_string(b) + " holds sunk ship " + std::to_string(s) + "\n";
        });
    }
    // Both figures are growth since the start: 4 more ships sunk with 3 more booked gives "sunk 4
    // but booked 3".
    const int sunk = sunk_ships() - g.sunk0, lost = ships_lost() - g.lost0;
    if (sunk != lost) out += "sunk " + std::to_string(sunk) + " but booked " + std::to_string(lost) + "\n";
    if (btl_w.running) out += "battle still running\n";
    if (g.fault.empty()) g.fault = out;
}

TEST(BattleSoak, EveryContactFoughtKeepsListsFleetsAndLossesInStep)
{
    int battles = 0, sunk = 0;
    for (int seed : {3, 8, 21}) {
        SCOPED_TRACE(seed);
        ASSERT_TRUE(sample_sea::new_game(1, seed % 2));
        seed_random(seed);
        g = soak_state{};
        g.sunk0 = sunk_ships();
        g.lost0 = ships_lost();
        battle_record_reset(after_battle);
        for (int p = 0; p < k_phases && g.fault.empty(); ++p) {
            sample_sea::bring_together(p);
            fleet_phase();
        }
        EXPECT_EQ(g.fault, "");
        // One check for each recorded battle shows that the callback missed none.
        EXPECT_EQ(g.checks, static_cast<int>(battles_fought().size()));
        EXPECT_GT(g.checks, 10);
        battles += g.checks;
        sunk += sunk_ships() - g.sunk0;
        // The callback is dropped before the game ends, so nothing can reach after_battle once its
        // tables are gone.
        battle_exec_done = nullptr;
        sample_sea::end_game();
    }
    // Summed over the three seeds, since a single seed may sink none.
    EXPECT_GT(sunk, 0);
    std::printf("battle soak: %d battles, %d ships sunk\n", battles, sunk);
}

}  // namespace
