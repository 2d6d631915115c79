// The end judgement: losses written back, loss ratios, whether the battle goes on, and the
// announcement of the result.
#include <gtest/gtest.h>

#include "battle/btl.h"
#include "battle/btl_judge.h"
#include "tests/battle/battle_world.h"
#include "tests/support/log_capture.h"

namespace {

// Steps of a class of 100 that give damage levels 0-4.
const int kStep[5] = {100, 80, 70, 60, 0};

// Sets the steps of ships 0, 1, ... of a side, one for each entry of lv, so that with a class of
// 100 each ship shows that damage level. Ships beyond the list keep their steps, and an entry must
// lie in 0-4 because it indexes kStep.
void levels(int side, const std::vector<int>& lv)
{
    int n = 0;
    for (int l : lv) ship_data[side][n++].step = static_cast<int16_t>(kStep[l]);
}

TEST(BattleJudge, OneRoundKindsNarrateByLossBands)
{
    // The ratio is the sum of the levels over 5 x 4 = 20: {3, 1} gives 4 / 20 = 20 %, {3, 3, 1, 0}
    // 35 % and {3, 3, 1, 1} 40 %. The rows at exactly 20 % and 40 % already take the narration of
    // the heavier band.
    const struct {
        int kind;
        std::vector<int> lv;   // damage levels of the five ships of the fleet
        int narration;
    } rows[] = {
        {BTL_AS, {3, 0, 0, 0, 0}, 65}, {BTL_AS, {3, 1, 0, 0, 0}, 64},  // exactly 20 %
        {BTL_AS, {3, 3, 1, 1, 0}, 63}, {BTL_AS, {3, 3, 1, 0, 0}, 64},
        {BTL_SA, {3, 0, 0, 0, 0}, 66}, {BTL_SA, {3, 1, 0, 0, 0}, 67}, {BTL_SA, {4, 4, 0, 0, 0}, 68},
    };
    for (const auto& r : rows) {
        battle_world w;
        // The fleet is the side under attack from the air: side 1 in BTL_AS, side 0 in BTL_SA. The
        // aircraft take the other side, fs ^ 1.
        const int fs = r.kind == BTL_AS ? 1 : 0;
        battle_world::wc(fs, 0, 1, 1, 1, 1, 1);
        battle_world::divs(fs, 0, {5});
        levels(fs, r.lv);
        battle_world::ac(fs ^ 1, 1, 5, 1, 2, 1, 1);
        battle_world::air(fs ^ 1, 0, {{1, 2, 5, 0, 0, 0}});
        const btl_desc fleet{fs == 0 ? 0 : 2, 0, nullptr, BSRC_TF};
        const btl_desc form{fs == 0 ? 2 : 0, 0, nullptr, BSRC_AF};
        battle_world::setup(r.kind, fs == 0 ? fleet : form, fs == 0 ? form : fleet);
        EXPECT_EQ(btl_judge(r.kind, 0, 1, 1), 1);
        ASSERT_EQ(battle_narrations().size(), 1u);
        EXPECT_EQ(battle_narrations()[0], r.narration) << r.kind;
        // and without show: over, silently
        EXPECT_EQ(btl_judge(r.kind, -1, -1, 0), 1);
        // Still the one message of the first call; the silent call must add none.
        EXPECT_EQ(battle_msgs().size(), 1u);
    }
}

TEST(BattleJudge, FleetBattleRunsItsRoundsAndAnnounces)
{
    battle_world w;
    battle_world::wc(0, 0, 1, 1, 1, 1, 1);
    battle_world::wc(1, 0, 1, 1, 1, 1, 1);
    battle_world::divs(0, 0, {2});
    battle_world::divs(1, 0, {2});
    battle_world::setup(BTL_SS, {0, 0, nullptr, BSRC_TF}, {2, 0, nullptr, BSRC_TF});
    btl_w.round = 4;
    EXPECT_EQ(btl_judge(BTL_SS, 0, 0, 1), 0);
    EXPECT_TRUE(battle_msgs().empty());
    // With show set, round 4 goes on and round 5 is the end, even though neither fleet has lost
    // anything.
    btl_w.round = 5;
    EXPECT_EQ(btl_judge(BTL_SS, -1, -1, 0), 0);   // the unseen caller counts its own rounds
    EXPECT_EQ(btl_judge(BTL_SS, 0, 0, 1), 1);
    ASSERT_EQ(battle_msgs().size(), 1u);
    EXPECT_EQ(battle_msgs()[0], "戦闘が終了しました");
    EXPECT_FLOAT_EQ(btl_get_side(0).loss_ratio, 0.0f);

    // the enemy fleet sinks: wiped out, whatever the round
    btl_w.round = 1;
    // Both ships at level 4 make 8 of 8, a ratio of 1. The list of narrations then holds 55 alone,
    // so the earlier end by rounds left none.
    levels(1, {4, 4});
    EXPECT_EQ(btl_judge(BTL_SS, 0, 0, 1), 1);
    EXPECT_EQ(battle_narrations(), (std::vector<int>{55}));
    EXPECT_EQ(tf_data[1][0].use, 0);
    EXPECT_FLOAT_EQ(btl_get_side(1).loss_ratio, 1.0f);
    EXPECT_EQ(btl_get_side(1).survive, 0);
}

TEST(BattleJudge, SinkingMidWalkCountsEachShipOnce)
{
    battle_world w;
    battle_world::wc(0, 0, 1, 1, 1, 1, 1);
    battle_world::wc(1, 0, 1, 1, 1, 1, 1);
    tf& t = battle_world::divs(0, 0, {2});
    battle_world::divs(1, 0, {1});
    // The flagship is the ship about to sink, so the index must be cleared to -1 and not left on a
    // lost ship.
    t.flagship = 1;
    levels(0, {3, 4});   // the walk meets ship 0 (大破), sinks ship 1 and starts again at ship 0
    battle_world::setup(BTL_SS, {0, 0, nullptr, BSRC_TF}, {2, 0, nullptr, BSRC_TF});
    LogCapture log;
    btl_get_side(0).tf_round_end();
    // 3 + 4 = 7 levels over 2 ships x 4. Counting ship 0 again after the restart would give 10 /
    // 8, a ratio above 1.
    EXPECT_FLOAT_EQ(btl_get_side(0).loss_ratio, 7.0f / 8.0f);
    EXPECT_TRUE(log.has("btl:沈没処理[艦隊:0:0:ship1:沈没]\n"));
    EXPECT_TRUE(log.has("btl:沈没処理[艦隊:0:0:ship0:大破]\n"));
    EXPECT_EQ(t.flagship, -1);
    EXPECT_EQ(t.div[0], 0);
    // Ship 0 is now both head and tail of the division's list: div[0] points at it and nothing
    // follows.
    EXPECT_EQ(j_list_data[0][0].next, -1);
    EXPECT_EQ(ship_data[0][0].state(), SS_HEAVY);
    EXPECT_EQ(t.use, 1);
}

TEST(BattleJudge, SubmarineRoundEndLeavesTheGroups)
{
    battle_world w;
    battle_world::subclas(0, 0, 100);
    battle_world::subs(0, 1, 0, 0, {0, 1, 2});
    battle_world::wc(1, 0, 1, 1, 1, 1, 1);
    battle_world::divs(1, 0, {1});
    battle_world::setup(BTL_DS, {0, 1, nullptr, BSRC_SF}, {2, 0, nullptr, BSRC_TF});
    // 10 steps of 100 are left, yet this submarine counts as sunk: the limit for sinking lies
    // above zero.
    ship_data[0][1].step = 10;
    LogCapture log;
    btl& b = btl_get_side(0);
    b.sf_round_end();
    EXPECT_EQ(b.cnt_ship(0), 2);
    EXPECT_EQ(sf_data[0][1].sh_num, 2);
    // One ship at level 4 over 3 ships x 4. The divisor still includes the sunk submarine,
    // although the group is down to two.
    EXPECT_FLOAT_EQ(b.loss_ratio, 4.0f / 12.0f);
    EXPECT_TRUE(log.has("btl:沈没処理[潜水艦隊:0:ship1:沈没]\n"));
    EXPECT_TRUE(log.has("btl:沈没処理[潜水艦隊:0:ship0:通常]\n"));
}

TEST(BattleJudge, AirBattleWipedOutWhileIntercepting)
{
    // Mode 4 changes only the wording of the message; narration, flags and ratio are the same for
    // both modes.
    for (int mode : {4, 0}) {
        battle_world w;
        battle_world::ac(0, 1, 0, 0, 0, 1, 1);
        battle_world::ac(1, 1, 0, 0, 0, 1, 1);
        battle_world::air(0, 0, {{1, 0, 5, 0, 0, 0}}, mode);
        battle_world::air(1, 0, {{1, 0, 5, 0, 0, 0}});
        battle_world::setup(BTL_AA, {0, 0, nullptr, BSRC_AF}, {2, 0, nullptr, BSRC_AF});
        oad& e = btl_get_side(0).get_af(nullptr)[0];
        // The grades and num are cleared together, since num is the sum of the grades.
        e.grade[0] = 0;
        e.num = 0;
        EXPECT_EQ(btl_judge(BTL_AA, 0, 0, 1), 1);
        EXPECT_EQ(battle_narrations(), (std::vector<int>{25}));
        ASSERT_EQ(battle_msgs().size(), 1u);
        EXPECT_EQ(battle_msgs()[0], mode == 4 ? "迎撃部隊は全滅しました" : "編隊は全滅しました");
        EXPECT_EQ(af_data[0][0].use, 0);
        EXPECT_EQ(af_oad[0][0][0].num, 0);
        EXPECT_EQ(btl_get_side(0).af_flag(), 1);
        EXPECT_FLOAT_EQ(btl_get_side(0).loss_ratio, 1.0f);
    }
}

TEST(BattleJudge, BaseLossRatios)
{
    battle_world w;
    base& b = gm->bs[3];
    b.airfield = 10;
    b.plant_cap = 40;
    btl& s = btl_get_side(1);
    // The airfield and plant capacity must be set before this call, which takes them into both
    // slots: slot 0 holds the state before the battle, slot 1 the state after it.
    s.constructer(BU_BASE, 2, 3, nullptr, BSRC_BS);
    btl_stat& st = btl_get_stat();
    ASSERT_EQ(st.bs, &b);
    EXPECT_EQ(st.slot[0].val[0], 10);
    EXPECT_EQ(st.slot[1].val[2], 40);
    // Only the later slot is lowered: the airfield from 10 to 5 is a loss of 0.5, the plant from
    // 40 to 30 a loss of 0.25.
    st.slot[1].val[0] = 5;
    st.slot[1].val[2] = 30;
    const struct {
        int cat, ac_before, ac_after;
        float ratio;
    } rows[] = {
        {0, 0, 0, 0.5f},        // no aircraft before: the capacity alone
        {0, 20, 5, 0.625f},     // (2 - (0.5 + 0.25)) / 2
        {1, 0, 0, 0.25f},
        {2, 0, 0, 0.0f},        // nothing before
        {3, 0, 0, 0.0f},
    };
    // The capacities stay as set above; each row changes only the aircraft totals and the category
    // that selects what is compared. A category with nothing before must give 0, not a division by
    // zero.
    for (const auto& r : rows) {
        st.slot[0].ac_total = r.ac_before;
        st.slot[1].ac_total = r.ac_after;
        s.target_cat = static_cast<int16_t>(r.cat);
        EXPECT_FLOAT_EQ(s.bs_loss_rate(), r.ratio) << r.cat;
    }
    // ships in port: W = s1 + 2 s2 + 3 s3 + 4 s4 + 5 T
    int32_t* before = st.slot[0].ships[14];
    int32_t* after = st.slot[1].ships[14];
    // Before: 1 x 1 + 5 x 3 = 16. After: 4 x 1 + 5 x 2 = 14. The loss is 2 / 16 = 0.125.
    before[1] = 1, before[5] = 3;   // 16
    after[4] = 1, after[5] = 2;     // 14
    s.target_cat = 4;
    EXPECT_FLOAT_EQ(s.bs_loss_rate(), 1.0f - 14.0f / 16.0f);
    // The test built the statistics itself through constructer, without running a battle, so it
    // also releases them.
    btl_stat_free();
}

}  // namespace
