// Two hundred seeded unseen battles of every kind between small forces of all unit kinds: counts
// stay at 0 or more, loss ratios within 0-1 and the ship lists sound.
#include <gtest/gtest.h>

#include <cstdio>

#include "battle/btl.h"
#include "battle/btl_start.h"
#include "data/rnd.h"
#include "data/shiplist_check.h"
#include "tests/battle/battle_world.h"
#include "tests/view3d/battle_forces.h"
#include "view3d/d3grp.h"
#include "view3d/d3side.h"


TEST(UnseenSoak, TwoHundredBattlesOfEveryKind)
{
    int notices = 0, fought = 0;
    for (int n = 0; n < 200; ++n) {
        const int kind = n % BTL_KIND_N;
        battle_world w;
        forces();
        seed_random(n);
        const btl_kind_rec& k = btl_kind_tab[kind];
        btl_start(kind, desc(k.unit[0], 0), desc(k.unit[1], 1));
        EXPECT_TRUE(d3side_ready()) << n;   // the sides stay until the next battle
        if (kind != BTL_AA) {
            ASSERT_FALSE(battle_msgs().empty()) << n;
            notices += battle_msgs().back() == "日本、米国両国間において戦闘が発生した模様";
        }
        for (int s = 0; s < 2; ++s) {
            const btl& b = btl_get_side(s);
            EXPECT_GE(b.loss_ratio, 0.0f) << n;
            EXPECT_LE(b.loss_ratio, 1.0f) << n;
            for (int i = 0; i < 30; ++i) EXPECT_GE(ship_data[s][i].step, 0) << n;
            for (int e = 0; e < 3; ++e) {
                const oad& o = af_oad[s][0][e];
                for (int g = 0; g < 4; ++g) EXPECT_GE(o.grade[g], 0) << n;
                EXPECT_GE(o.num, 0) << n;
            }
            EXPECT_EQ(ship_lists_check(s), "") << n << " kind " << kind;
        }
        bool hurt = false;
        for (int s = 0; s < 2; ++s) {
            for (int i = 0; i < 7; ++i) hurt |= ship_data[s][i].step < 100;
            for (int i = 20; i < 24; ++i) hurt |= ship_data[s][i].step < 30;
            for (int e = 0; e < 3; ++e) hurt |= af_oad[s][0][e].num < (e == 2 ? 5 : 16 - 4 * (e == 1));
        }
        fought += hurt;
        EXPECT_GE(gm->bs[3].combat, 0);
        EXPECT_GE(cu_data[0][4].troops, 0);
    }
    EXPECT_EQ(notices, 200 - 15);   // kind 0 comes 15 times in 200
    std::printf("battles with losses: %d of 200\n", fought);
    EXPECT_GT(fought, 80);          // the groups do fight (the base and land rounds are not there yet)
}

TEST(UnseenBattle, LandCombatRunsOneRound)
{
    battle_world w;
    forces();
    battle_world::setup(BTL_MM, desc(BU_LAND, 0), desc(BU_LAND, 1));
    ASSERT_NE(d3side_group(0, 0), nullptr);
    EXPECT_EQ(d3side_group(0, 0)->scale(), 10.0f);
    d3btl_auto(BTL_MM);
    EXPECT_EQ(btl_w.round, 1);
    ASSERT_FALSE(battle_msgs().empty());
    EXPECT_EQ(battle_msgs().back(), "日本、米国両国間において戦闘が発生した模様");
}
