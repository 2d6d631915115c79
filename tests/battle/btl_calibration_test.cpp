// Whole battles over many seeds: the rules favour neither side, weight tells, and anti-aircraft
// fire costs aircraft. Every seed keeps ratios within 0-1 and no count below 0.
#include <gtest/gtest.h>

#include "battle/btl.h"
#include "battle/btl_start.h"
#include "tests/battle/battle_world.h"

namespace {

constexpr int kSeeds = 200;

void expect_sane(int seed)
{
    for (int i = 0; i < 2; ++i) {
        const btl& b = btl_get_side(i);
        EXPECT_GE(b.loss_ratio, 0.0f) << seed;
        EXPECT_LE(b.loss_ratio, 1.0f) << seed;
    }
    for (int s = 0; s < 2; ++s)
        for (int n = 0; n < 40; ++n) EXPECT_GE(ship_data[s][n].step, 0) << seed;
}

// Share of a fleet's damage capacity lost over the whole battle: the states its ships 0 to n - 1
// were left in (4 for sunk) over 4 a ship. (The sides' own loss ratios are those of the last round.)
double loss_share(int side, int n)
{
    int sum = 0;
    for (int i = 0; i < n; ++i) sum += ship_data[side][i].state();
    return sum / (4.0 * n);
}

// Both sides: five divisions of two ships of one class.
void mirror_world(battle_world&)
{
    for (int s = 0; s < 2; ++s) {
        battle_world::wc(s, 0, 2, 3, 1, 1, 1);
        battle_world::divs(s, 0, {2, 2, 2, 2, 2});
    }
}

TEST(BattleCalibration, MirrorFleetsFavourNeitherSide)
{
    int side0_worse = 0, side1_worse = 0, ties = 0;
    for (int seed = 0; seed < kSeeds; ++seed) {
        battle_world w;
        mirror_world(w);
        seed_random(seed);
        btl_start(BTL_SS, {0, 0, nullptr, BSRC_TF}, {2, 0, nullptr, BSRC_TF});
        expect_sane(seed);
        const double r0 = loss_share(0, 10), r1 = loss_share(1, 10);
        if (r0 > r1) ++side0_worse;
        else if (r1 > r0) ++side1_worse;
        else ++ties;
    }
    const int decided = side0_worse + side1_worse;
    ASSERT_GT(decided, kSeeds / 2) << ties;
    // 50 % within three standard deviations of a fair coin over the decided seeds
    const double share = static_cast<double>(side0_worse) / decided;
    EXPECT_NEAR(share, 0.5, 0.11) << side0_worse << " of " << decided << ", ties " << ties;
}

TEST(BattleCalibration, BattleshipsBeatADestroyerDivision)
{
    // Destroyers hit the lead battleships for 3 x 2.0 = 6 a shot against armour 10 x 0.5 = 5, so a
    // battleship sinks only with two hits in one round (strength 6), three shots a round at
    // rate 0.5. The battleships fire nine shots a round at 40 or 20 a hit against armour 0.5:
    // any hit sinks a destroyer, and all three are gone after a round or two. The destroyers'
    // loss share is then 1 against a few levels of 36 at most.
    int bb_smaller = 0;
    for (int seed = 0; seed < kSeeds; ++seed) {
        battle_world w;
        battle_world::wc(0, 0, 20, 10, 1, 1, 1, 200);
        battle_world::divs(0, 0, {3, 3, 3});
        battle_world::wc(1, 0, 3, 1, 1, 1, 1, 50, 9);
        battle_world::divs(1, 0, {3});
        seed_random(seed);
        btl_start(BTL_SS, {0, 0, nullptr, BSRC_TF}, {2, 0, nullptr, BSRC_TF});
        expect_sane(seed);
        bb_smaller += loss_share(0, 9) < loss_share(1, 3);
    }
    EXPECT_GE(bb_smaller, kSeeds - 4);
}

double mean_aircraft_lost(int aa)
{
    long lost = 0;
    for (int seed = 0; seed < kSeeds; ++seed) {
        battle_world w;
        battle_world::ac(0, 1, 5, 1, 2, 5, 2, 60);
        battle_world::air(0, 0, {{1, 2, 10, 10, 10, 10}, {1, 2, 10, 10, 10, 10}, {1, 2, 10, 10, 10, 10}});
        battle_world::wc(1, 0, 1, 2, aa, 2, 1);
        battle_world::divs(1, 0, {4});
        seed_random(seed);
        btl_start(BTL_AS, {0, 0, nullptr, BSRC_AF}, {2, 0, nullptr, BSRC_TF});
        expect_sane(seed);
        int left = 0;
        for (int e = 0; e < 3; ++e) {
            const oad& o = af_oad[0][0][e];
            for (int g = 0; g < 4; ++g) EXPECT_GE(o.grade[g], 0) << seed;
            EXPECT_EQ(o.num, o.grade[0] + o.grade[1] + o.grade[2] + o.grade[3]);
            left += o.num;
        }
        lost += 120 - left;
    }
    return static_cast<double>(lost) / kSeeds;
}

TEST(BattleCalibration, MoreAntiAircraftCostsMoreAircraft)
{
    const double single = mean_aircraft_lost(10);
    const double twice = mean_aircraft_lost(20);
    EXPECT_GT(single, 0.0);
    EXPECT_GT(twice, single) << single << " " << twice;
}

}  // namespace
