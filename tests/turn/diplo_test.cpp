// Diplomacy renewal: scripted news, the Soviet war chance with its border news, and war entry
// on attack.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/d_alloc.h"
#include "data/rnd.h"
#include "gmdata.h"
#include "tests/support/call_record.h"
#include "tests/support/log_capture.h"
#include "tests/support/ship_world.h"
#include "turn/diplo.h"
#include "map/gaijyou.h"

namespace {

// Some tests call SetUp and TearDown themselves to start afresh between cases, so both must work
// when run more than once in a test.
class Diplo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old world has to go before the new one is built. Assignment alone would construct
        // the new one first, and the destructor of the old one would then run over the shared game
        // data.
        world.reset();
        world = std::make_unique<ship_world>(0);
        gm->h.scn_no = 1;
        gm->h.turn = 1;
        // An entry of -1 means no scripted news on that turn, so a test without a news file never
        // looks for one.
        for (size_t ix = 0; ix < sizeof gm->diplo.news_idx / sizeof gm->diplo.news_idx[0]; ++ix) gm->diplo.news_idx[ix] = -1;
        // The border bases hold their troops.
        for (int b : {123, 77, 60, 89}) gm->bs[b].combat = 30;
        diplo_renewal_reset(0);
        turn_calls().clear();
        rnd_script_clear();
        // The screen is replaced by an entry in the call list, which lets the tests run without a
        // display and count openings.
        set_gaijyou_modal_hook([] { turn_calls().push_back("gaijyou_modal"); });
    }
    void TearDown() override
    {
        set_gaijyou_modal_hook(nullptr);
        rnd_script_clear();
        std::error_code ec;
        // Only tests that called news_file have a path here. The error code keeps a failed removal
        // from throwing during teardown.
        if (!news.empty()) std::filesystem::remove(news, ec);
        world.reset();
    }
    // Counts openings since the call list was last cleared, so a test that wants the count for one
    // renewal clears the list first.
    int shown() const
    {
        int n = 0;
        for (const auto& c : turn_calls()) n += c == "gaijyou_modal";
        return n;
    }
    // A news file of n records under the data root's event folder, named for this process.
    void news_file(int n)
    {
        const std::string name = "_news_" + std::to_string(::getpid()) + ".dat";
        // The path with its folder is kept for the removal; the game data gets the bare name,
        // because the renewal looks in the event folder itself.
        news = "dat/event/" + name;
        std::vector<char> b(size_t(n) * DIPLO_NEWS_SIZE, 0);
        for (int i = 0; i < n; ++i) std::snprintf(&b[size_t(i) * DIPLO_NEWS_SIZE], 32, "news%d", i);
        std::ofstream(news, std::ios::binary).write(b.data(), std::streamsize(b.size()));
        std::snprintf(gm->diplo.news_file, sizeof gm->diplo.news_file, "%s", name.c_str());
    }
    std::unique_ptr<ship_world> world;
    std::string news;
};

std::string zen(int c)
{
    char d[8], z[20];
    std::snprintf(d, sizeof d, "%d", c);
    to_zenkaku_num(z, d);
    return z;
}

}  // namespace

TEST_F(Diplo, ChanceAndBorderSentenceByTurn)
{
    // The chances fit (turn - 420) / 3 rounded down and held at 100: 435 gives 5, 510 gives 30,
    // and 800 would give 126. The entry picks the border sentence and rises at 5, 10 and 15 per
    // cent, with 4 used at 30.
    struct Case {
        int turn, chance, entry;
    } cases[] = {{420, 0, 0}, {435, 5, 1}, {450, 10, 2}, {465, 15, 3}, {510, 30, 4}, {800, 100, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        // The war flag and the chance last shown carry over from one renewal to the next, so each
        // row needs a fresh start.
        SetUp();
        gm->h.turn = int16_t(c.turn);
        // A draw of 99 fails against any chance below 100, so only the row for turn 800 brings
        // war.
        rnd_script({99});
        diplo_renewal();
        EXPECT_EQ(gm->diplo.flag & 1, c.chance == 100 ? 1 : 0);
        const std::string want = c.chance == 100 ? diplo_border_text(0, 5)
                                                 : "参戦確率：" + zen(c.chance) + "％・・・" + diplo_border_text(0, c.entry);
        EXPECT_EQ(std::string(gm->diplo.news), want);
        EXPECT_EQ(diplo_prev_chance, c.chance);
        TearDown();
    }
}

TEST_F(Diplo, ScreenOpensWhenTheChanceEntersAHigherBand)
{
    // The chance is 8 at turn 446 (shown: the first renewal since the start), 9 from 447, 10
    // from 450: the screen opens again once, at 450.
    gm->h.turn = 446;
    rnd_script({99});
    diplo_renewal();
    EXPECT_EQ(shown(), 1);
    std::vector<int> opened;
    for (int t = 447; t <= 452; ++t) {
        gm->h.turn = int16_t(t);
        turn_calls().clear();
        // The draw is queued again for every turn, since a renewal at these chances uses it up.
        rnd_script({99});
        diplo_renewal();
        if (shown()) opened.push_back(t);
    }
    EXPECT_EQ(opened, std::vector<int>{450});
    EXPECT_STREQ(gm->diplo.news, ("参戦確率：１０％・・・" + std::string(diplo_border_text(0, 2))).c_str());
}

TEST_F(Diplo, LoadedGameShowsItsChanceOnceAndAWarAlreadyDeclaredStaysQuiet)
{
    gm->h.turn = 451;
    diplo_renewal_reset(gm->diplo.flag);  // as after loading
    rnd_script({99});
    diplo_renewal();
    EXPECT_EQ(shown(), 1);
    turn_calls().clear();
    // Turns 451 and 452 both give a chance of 10, so the second renewal enters no higher band and
    // stays quiet.
    gm->h.turn = 452;
    rnd_script({99});
    diplo_renewal();
    EXPECT_EQ(shown(), 0);

    gm->diplo.flag = 1;
    // Passing the flag with its war bit set tells the renewal that this war is old news; it then
    // writes the border sentence without opening the screen.
    diplo_renewal_reset(1);
    diplo_renewal();
    EXPECT_EQ(shown(), 0);
    EXPECT_STREQ(gm->diplo.news, diplo_border_text(0, 5));
}

TEST_F(Diplo, SovietEntryByChanceOrByWeakBorderBasesShowsTheDeclaration)
{
    gm->h.side = 1;
    gm->h.turn = 450;
    rnd_script({9});  // 10 > 9
    diplo_renewal();
    EXPECT_EQ(gm->diplo.flag & 1, 1);
    EXPECT_EQ(shown(), 1);
    EXPECT_STREQ(gm->diplo.news, diplo_border_text(1, 5));

    SetUp();
    // SetUp put the turn back to 1, where the chance is 0, so the war can only come from base 60
    // being one short of its 30 troops.
    gm->bs[60].combat = 29;
    diplo_renewal();
    EXPECT_EQ(gm->diplo.flag & 1, 1);
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(rnd_script_left(), 0);

    // Not on the west-coast map.
    SetUp();
    gm->h.scn_mode = 2;
    gm->bs[60].combat = 0;
    diplo_renewal();
    EXPECT_EQ(gm->diplo.flag & 1, 0);
    EXPECT_EQ(shown(), 0);
}

TEST_F(Diplo, ScriptedNewsOfTheTurn)
{
    news_file(3);
    gm->h.turn = 5;
    // The index is looked up by turn number: turn 5 takes record 2, the last of the three.
    gm->diplo.news_idx[5] = 2;
    diplo_renewal();
    EXPECT_STREQ(gm->diplo.news_date, "news2");
    EXPECT_EQ(shown(), 1);

    // A record past the file, or before it, shows nothing and leaves both texts.
    for (int idx : {3, -2}) {
        SCOPED_TRACE(idx);
        turn_calls().clear();
        // A known text is put in first, so that its survival shows the renewal stopped before
        // writing the border sentence.
        std::snprintf(gm->diplo.news, sizeof gm->diplo.news, "border");
        gm->diplo.news_idx[5] = int16_t(idx);
        LogCapture log;
        diplo_renewal();
        // Three records of 301 bytes make 903. Index 3 starts at 903, right at the end of the
        // file, and index -2 at -602, before its beginning.
        const std::string line = "!diplo_renewal: fsize 903 < off " + std::to_string(301 * idx) + " + BUFSZ 301!\n";
        EXPECT_TRUE(log.has(line)) << log.text();
        EXPECT_STREQ(gm->diplo.news_date, "news2");
        EXPECT_STREQ(gm->diplo.news, "border");
        EXPECT_EQ(shown(), 0);
    }
    // A name that leaves the event folder is refused with a line.
    for (const char* bad : {"../scenario/sc01_t.bin", "sub/x.dat", ""}) {
        SCOPED_TRACE(bad);
        std::snprintf(gm->diplo.news_file, sizeof gm->diplo.news_file, "%s", bad);
        LogCapture log;
        diplo_renewal();
        EXPECT_TRUE(log.has("!diplo_renewal: news file [" + std::string(bad) + "]!\n")) << log.text();
        EXPECT_STREQ(gm->diplo.news_date, "news2");
    }
    // A missing file ends the renewal silently.
    std::snprintf(gm->diplo.news_file, sizeof gm->diplo.news_file, "none_%d.dat", int(::getpid()));
    // Index 0 would be valid in any file with a record, so the missing file alone ends the
    // renewal.
    gm->diplo.news_idx[5] = 0;
    diplo_renewal();
    EXPECT_STREQ(gm->diplo.news, "border");
}

TEST_F(Diplo, WarEntryOnAttack)
{
    // Army 5 brings in the Soviet Union with flag 1, and army 8 the Allies with flag 2. In
    // scenario 15, with flag 2 already set, attacking army 8 adds 4, which makes 6.
    gm->bs[3].army = 5;
    gm->bs[4].army = 8;
    struct Case {
        int scn, bs, flags_before, flags_after;
        const char* line;
    } cases[] = {
        {1, 3, 0, 1, "!ussr_dec_chk: ソ連参戦\n"},
        {1, 4, 0, 2, "!ussr_dec_chk: 連合軍参戦\n"},
        {15, 4, 2, 6, "!ussr_dec_chk: 米国参戦\n"},
        {1, 4, 2, 2, nullptr},
        {1, 204, 0, 0, "!ussr_dec_chk() 根拠地番号204!"},
        {1, -1, 0, 0, "!ussr_dec_chk() 根拠地番号-1!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bs);
        gm->h.scn_no = c.scn;
        gm->diplo.flag = uint8_t(c.flags_before);
        LogCapture log;
        ussr_dec_chk(c.bs);
        EXPECT_EQ(gm->diplo.flag, c.flags_after);
        // The row without a line checks the flag alone: the Allies are already at war, so it stays
        // at 2.
        if (c.line) {
            EXPECT_TRUE(log.has(c.line)) << log.text();
        }
    }
}
