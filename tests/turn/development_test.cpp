/*
 * Runs aircraft development, plant points, the news log, intelligence reports and technology
 * directly on a small game world and reads the results back from the game data. The fixture builds
 * that world anew for each test, with aircraft types whose names and needs follow from their
 * numbers. Tests fill in the few fields that matter, queue the random numbers to be drawn, and
 * then step the turn functions. Popups and the random script are held outside the world, so the
 * fixture has to empty them itself.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "data/rnd.h"
#include "data/unit_arrays.h"
#include "gmdata.h"
#include "tests/support/log_capture.h"
#include "tests/support/popup_answer.h"
#include "tests/support/ship_world.h"
#include "turn/development.h"

namespace {

class Development : public ::testing::Test {
protected:
    void SetUp() override
    {
        world = std::make_unique<ship_world>(0);
        gm->bd_n = BS_N;
        std::memset(actype_data, 0, sizeof actype_data);
        for (int s = 0; s < 2; ++s)
            for (int t = 0; t < 20; ++t) {
                actype& a = actype_data[s][t];
                // The value is 33: bit 0 set and kind 2 in the bits from 4 up. The first test
                // gives plant group 4 the same kind, so the types belong there.
                a.flags = uint16_t(1 | (2 << 4));   // 艦上戦闘機
                std::snprintf(a.name, sizeof a.name, "T%d", t);
                // This becomes the need of a record when its chain moves on to the type: type 6
                // gives 106.
                a.w30 = int16_t(100 + t);
            }
        std::memset(gm->ac_pnt, 0, sizeof gm->ac_pnt);
        least_popups().clear();
        rnd_script_clear();
    }
    void TearDown() override
    {
        rnd_script_clear();
        world.reset();
    }
    // Fills a record as if development of the first type in the chain had just begun. The unused
    // chain entries are 0xFF, which reads as -1 and ends the chain, so {5, 6} becomes 5, 6, -1 and
    // so on. It returns the record so that a test can set further fields such as req.
    static ac_dev& record(ac_dev& d, std::initializer_list<int> chain, int need, int level, int grant)
    {
        std::memset(&d, 0, sizeof d);
        std::memset(d.chain, 0xFF, sizeof d.chain);
        int i = 0;
        for (int t : chain) d.chain[i++] = int8_t(t);
        d.type = d.chain[0];
        std::snprintf(d.name, sizeof d.name, "T%d", d.type);
        d.need = int16_t(need);
        d.level = uint8_t(level);
        d.grant = uint8_t(grant);
        d.dev_idx = -1;
        return d;
    }
    // A log line is a fixed field of NEWS_LOG_LEN bytes padded with blanks, so the length is given
    // instead of looking for a terminator.
    static std::string line(int i) { return std::string(news_log_line(i), NEWS_LOG_LEN); }
    std::unique_ptr<ship_world> world;
};

TEST_F(Development, ATypeCompletesOnTheTenthTurnAndTheChainEnds)
{
    ac_dev d[1];
    // Level 4 and grant 6 add 10 a turn, so the need of 100 is at 90 after nine turns and met on
    // the tenth.
    record(d[0], {5, 6}, 100, 4, 6);
    acplant& m = gm->ac_pnt[0];
    m.grp[4].kind = 2;
    // Each pair holds a type number and a flag that turns 1 when the type may be built. Finishing
    // type 5 must set its own flag and leave that of type 6 alone.
    m.grp[4].pair[3][0] = 5;
    m.grp[4].pair[4][0] = 6;
    for (int turn = 1; turn <= 9; ++turn) acdev_progress(d, 1, &m, 0, 0);
    EXPECT_EQ(d[0].prog, 90);
    EXPECT_TRUE(least_popups().empty());
    acdev_progress(d, 1, &m, 0, 0);
    EXPECT_EQ(d[0].type, 6);
    EXPECT_STREQ(d[0].name, "T6");
    EXPECT_EQ(d[0].need, 106);
    EXPECT_EQ(d[0].prog, 0);
    EXPECT_EQ(m.grp[4].pair[3][1], 1);
    EXPECT_EQ(m.grp[4].pair[4][1], 0);
    EXPECT_TRUE(actype_data[0][5].b3 & ACTYPE_DEVELOPED);
    ASSERT_EQ(least_popups().size(), 1u);
    EXPECT_EQ(least_popups()[0].no, 9);
    EXPECT_EQ(least_popups()[0].text, "T5の開発終了！");
    // The last type ends the chain; later turns do nothing.
    d[0].prog = 105;
    acdev_progress(d, 1, &m, 0, 0);
    EXPECT_EQ(d[0].type, -1);
    EXPECT_STREQ(d[0].name, "開発終了");
    EXPECT_EQ(d[0].level, 0);
    EXPECT_EQ(m.grp[4].pair[4][1], 1);
    // The whole record is compared, so a change to any field after the chain has ended would show.
    const ac_dev before = d[0];
    acdev_progress(d, 1, &m, 0, 0);
    EXPECT_EQ(std::memcmp(&before, &d[0], sizeof before), 0);
}

TEST_F(Development, AKindWithoutAGroupEnablesInTheLastOne)
{
    ac_dev d[1];
    // Level 10 meets the need of 10 in a single turn without a grant.
    record(d[0], {5}, 10, 10, 0);
    acplant& m = gm->ac_pnt[2];
    // All the groups have kind 0 here, so none matches kind 2 and the type is looked up in group
    // 12.
    m.grp[12].pair[0][0] = 5;
    // A computer nation of the player's enemy: no narration, no report at a chance of 10.
    for (int b : {2, 50, 126, 132, 32, 67, 100, 39, 87}) gm->bs[b].army = 2;
    rnd_script({10});
    acdev_progress(d, 1, &m, 1, 2);
    EXPECT_EQ(m.grp[12].pair[0][1], 1);
    EXPECT_TRUE(least_popups().empty());
}

TEST_F(Development, PlantPointsAreGrantedInRecordOrder)
{
    acplant m[2] = {};
    m[0].line_n = 3;
    m[0].line[0] = acplant_line{100, 0, {}, -1, 0, 0, -1, 0, 4};   // 5 points to pool 4
    m[0].line[1] = acplant_line{39, 0, {}, -1, 0, 0, -1, 0, 4};    // 1 point
    m[0].line[2] = acplant_line{100, 0, {}, 3, 0, 0, -1, 0, 4};    // builds aircraft: none
    m[1].line_n = 1;
    // Pool 31 lies beyond the pools array, so this line has to be skipped and not written past the
    // end.
    m[1].line[0] = acplant_line{60, 0, {}, -1, 0, 0, -1, 0, 31};   // no such pool
    int pools[ACDEV_POOL_N];
    acdev_calc_pt(pools, m, 2);
    // The first two lines give 5 + 1 = 6. The fraction left over from 39 is dropped.
    EXPECT_EQ(pools[4], 6);
    ac_dev d[3];
    record(d[0], {1}, 50, 0, 0).req = 4;
    record(d[1], {2}, 50, 0, 0).req = 4;
    record(d[2], {3}, 50, 0, 0).req = 4;
    d[2].type = -1;
    for (ac_dev& r : d) r.dev_idx = 4;
    // The 6 points go out in order: the first record gets its full 4, the second the 2 that remain
    // of its 4. The third has ended, so it gets nothing and its request is wiped.
    acdev_set_pt(d, 3, m, 2);
    EXPECT_EQ(d[0].grant, 4);
    EXPECT_EQ(d[1].grant, 2);
    EXPECT_EQ(d[2].grant, 0);
    EXPECT_EQ(d[2].req, 0);
}

TEST_F(Development, TheNewsLogKeepsTheFiveLatestWholeCharacters)
{
    for (int i = 0; i < NEWS_LOG_N; ++i) std::memset(news_log_line(i), ' ', NEWS_LOG_LEN);
    for (int i = 1; i <= 7; ++i) news_log_add(("report " + std::to_string(i)).c_str());
    for (int i = 0; i < NEWS_LOG_N; ++i) {
        std::string want = "report " + std::to_string(i + 3);
        want.resize(NEWS_LOG_LEN, ' ');
        EXPECT_EQ(line(i), want);
    }
    // 59 single bytes and a double-byte character: the character does not fit.
    std::string text(59, 'a');
    text += "艦";
    news_log_add(text.c_str());
    // The last byte stays blank rather than holding the first half of a character.
    EXPECT_EQ(line(4), std::string(59, 'a') + " ");
}

TEST_F(Development, IntelligenceReports)
{
    LogCapture log;
    af_diplo(0, 5, 9);
    EXPECT_TRUE(log.has("!af_diplo(0,5,9)\n"));
    EXPECT_TRUE(least_popups().empty());
    // Variant 2 with the four bases held by friends: 100 per cent.
    gm->h.scn_mode = 2;
    for (int b : {67, 100, 39, 87}) {
        std::snprintf(gm->bs[b].name, sizeof gm->bs[b].name, "b%d", b);
        gm->bs[b].army = 0;
        gm->bs[b].scn_mask = 7;
    }
    gm->h.year = 17;
    gm->h.month = 3;
    gm->h.day = 5;
    for (int i = 0; i < NEWS_LOG_N; ++i) std::memset(news_log_line(i), ' ', NEWS_LOG_LEN);
    struct Case {
        int named;
        const char* text;
    } cases[] = {{0, "17. 3. 5: 連合軍ﾊ艦上戦闘機T5ｦ戦力化ｾﾘ"}, {1, "17. 3. 5: 連合軍ﾊ艦上戦闘機ｦ戦力化ｾﾘ"}};
    for (const Case& c : cases) {
        least_popups().clear();
        // The first draw, 99, is just under the chance of 100, so the report comes out. The second
        // chooses the wording: 0 names type T5, 1 gives its kind alone.
        rnd_script({99, c.named});
        af_diplo(0, 5, 2);
        ASSERT_EQ(least_popups().size(), 1u);
        EXPECT_EQ(least_popups()[0].text, c.text);
    }
    EXPECT_EQ(line(0).substr(0, std::strlen(cases[0].text)), cases[0].text);
    // The player's own nation is never reported.
    least_popups().clear();
    // Draws of 0 would pass any chance above 0, so the silence is due to the nation.
    rnd_script({0, 0});
    af_diplo(0, 5, 0);
    EXPECT_TRUE(least_popups().empty());
}

TEST_F(Development, TechnologyRisesOnBothSides)
{
    tec_data& t = gm->tec;
    std::memset(&t, 0, sizeof t);
    t.level[0][0] = 998;
    t.flag[0][0] = 5;
    t.flag[0][3] = 2;
    for (int k = 0; k < TEC_N; ++k) t.flag[1][k] = 1;
    t.level[1][3] = 7;
    gm->bs[38].plant_cap = 998;
    gm->bs[38].plant_max = 10;
    rnd_script({3});   // the computer's resting technology: 3 counts as 4
    tec_proc();
    // 998 plus 5 would be 1003; the level is held at 999.
    EXPECT_EQ(t.level[0][0], 999);
    EXPECT_EQ(t.level[0][3], 2);
    EXPECT_EQ(gm->bs[38].plant_cap, 999);
    EXPECT_EQ(gm->bs[38].plant_max, 12);
    // Technology 3 of the computer stays at 7 although its flag is 1, and it is never the one to
    // rest, which is why a draw of 3 moves on to 4.
    EXPECT_EQ(t.level[1][3], 7);
    EXPECT_EQ(t.level[1][6], 1);
    const int8_t want[TEC_N] = {1, 1, 1, 1, 0, 1, 1};
    for (int k = 0; k < TEC_N; ++k) EXPECT_EQ(t.flag[1][k], want[k]) << k;
    tec_proc();
    EXPECT_EQ(t.level[1][6], 2);
    // Technology 4 rested for one of the two calls, so it has gained 1 where technology 6 has
    // gained 2.
    EXPECT_EQ(t.level[1][4], 1);
    // The player on side 1: three different technologies of side 0 get 1.
    gm->h.side = 1;
    for (int k = 0; k < TEC_N; ++k) t.flag[0][k] = 0;
    // The second 2 repeats a technology already chosen and is passed over, which leaves 2, 5 and
    // 0.
    rnd_script({2, 2, 5, 0});
    tec_proc();
    const int8_t want0[6] = {1, 0, 1, 0, 0, 1};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(t.flag[0][k], want0[k]) << k;
}

}  // namespace
