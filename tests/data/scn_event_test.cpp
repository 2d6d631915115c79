// Scenario events over small event files: loading, turn events, requests, dated news and
// diplomatic missions.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/rnd.h"
#include "data/scn_event.h"
#include "map/tech_select.h"
#include "gmdata.h"
#include "tests/support/event_files.h"
#include "tests/support/log_capture.h"
#include "tests/support/popup_answer.h"
#include "tests/support/ship_world.h"

namespace {

using event_files::rec;

// The technology dialog's answer, the change it records as its OK does, and how often it opened.
int g_dialog_result = 0, g_dialog_change = 0, g_dialog_calls = 0;
// Plays the dialog's part through the hook set in SetUp. A result of 0 or more stores the change
// in gDiploEvent before returning, so that the report can quote it; a negative result leaves the
// member alone.
int answer_dialog(int, const event_rec*)
{
    ++g_dialog_calls;
    if (g_dialog_result >= 0) gDiploEvent.store_int_member(g_dialog_change);
    return g_dialog_result;
}

// Gives each test a fresh world and empty scripts. The event tables, the random script and the
// popup lists are globals, so leftovers of one test would reach the next. SetUp and TearDown must
// both bear repeated calls, since the candidates test runs them by hand inside the framework's own
// pair.
class ScnEvent : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Destroys the old world first. The assignment alone would construct the new one while the
        // old one still lived, and the old destructor would run last; this matters when SetUp is
        // called again.
        world.reset();
        world = std::make_unique<ship_world>(0);
        gm->h.scn_no = 1;
        gm->h.turn = 4;
        event_files::use_scratch();
        least_popups().clear();
        least_questions().clear();
        least_yesno_script({});
        rnd_script_clear();
        g_dialog_result = 0;
        g_dialog_change = 0;
        g_dialog_calls = 0;
        set_tech_select_hook(answer_dialog);
    }
    void TearDown() override
    {
        set_tech_select_hook(nullptr);
        rnd_script_clear();
        scn_events_clear();
        event_set_dir(nullptr);
        world.reset();
    }
    static std::vector<std::string> texts()
    {
        std::vector<std::string> v;
        for (const auto& p : least_popups()) v.push_back(p.text);
        return v;
    }
    std::unique_ptr<ship_world> world;
};

std::string path_of(const char* name) { return "./dat/" + event_files::dir_name() + "/" + name; }

}  // namespace

TEST_F(ScnEvent, MissingFileLogsEachTryAndDoesNothing)
{
    LogCapture log;
    turn_event_check();
    gOccupyEvent.occupy_turn_check();
    gDateEvent.check();
    // One line for each file.
    std::string want;
    for (const char* f : {"turnEvent00_t.dat", "occupyEvent00_t.dat", "dateEvent00.dat"})
        want += "!eventfile load error:" + path_of(f) + "\n";
    EXPECT_EQ(log.text(), want);
    EXPECT_FALSE(gTurnEvent.loaded);
    EXPECT_TRUE(least_popups().empty());
    // The next step tries again.
    log.clear();
    turn_event_check();
    EXPECT_TRUE(log.has("!eventfile load error:" + path_of("turnEvent00_t.dat")));
}

TEST_F(ScnEvent, ShortFileIsReadAsFarAsItGoesAndTheWalkStopsAtItsLastWholeRecord)
{
    // Today is the date of the second record, so only the cut record could produce a popup here.
    gm->h.year = 16, gm->h.month = 12, gm->h.day = 10;
    std::vector<date_event_rec> r = {event_files::date(255, 16, 12, 9, "前日"),
                                     event_files::date(255, 16, 12, 10, "当日")};
    // One whole record, then the start of one for today: no marker, cut short.
    event_files::write("dateEvent00.dat", r, false, DATE_EVENT_REC_SIZE + 100);
    LogCapture log;
    gDateEvent.check();
    EXPECT_TRUE(gDateEvent.loaded);
    EXPECT_TRUE(log.has("!eventfile load error:" + path_of("dateEvent00.dat") + "\n"));
    EXPECT_TRUE(least_popups().empty());
    EXPECT_EQ(gm->diplo.news_date[0], 0);
}

TEST_F(ScnEvent, TurnEventCandidates)
{
    // Fires at turn 4 with a draw of 499 (49.9 of 50 per cent) unless the row changes it.
    struct Case {
        const char* what;
        int scn, first, last, prob, max, every, turn, draw, count;
        bool fires;
    } cases[] = {
        {"every scenario", 255, 1, 10, 50, 0, 2, 4, 499, 0, true},
        {"the current scenario", 1, 1, 10, 50, 0, 2, 4, 499, 0, true},
        {"another scenario", 2, 1, 10, 50, 0, 2, 4, 499, 0, false},
        {"first turn of the window", 255, 4, 10, 50, 0, 2, 4, 499, 0, true},
        {"last turn of the window", 255, 1, 4, 50, 0, 2, 4, 499, 0, true},
        {"before the window", 255, 5, 10, 50, 0, 1, 4, 499, 0, false},
        {"after the window", 255, 1, 3, 50, 0, 1, 4, 499, 0, false},
        {"draw on the chance", 255, 1, 10, 50, 0, 2, 4, 500, 0, true},
        {"draw above the chance", 255, 1, 10, 50, 0, 2, 4, 501, 0, false},
        {"not a multiple of the interval", 255, 1, 10, 100, 0, 3, 4, 0, 0, false},
        {"interval 0", 255, 0, 10, 100, 0, 0, 0, 0, 0, false},
        {"below its maximum", 255, 1, 10, 100, 2, 1, 4, 0, 1, true},
        {"at its maximum", 255, 1, 10, 100, 2, 1, 4, 0, 2, false},
    };
    // prob is in per cent and the draw in tenths of a per cent, so a chance of 50 allows draws up
    // to 500: 500 still fires and 501 does not. Turn 4 is a multiple of 2 but not of 3. A max of 0
    // sets no limit, while a max of 2 lets the event fire at count 1 and stops it at count 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        gm->h.turn = int16_t(c.turn);
        event_files::turn_events({rec(c.scn, c.first, c.last, c.prob, c.max, c.every, "技術向上", {0, 0, 30})});
        gTurnEvent.cnt[0] = uint16_t(c.count);
        rnd_script({c.draw});
        // The row with interval 0 passes its other conditions, with turn 0 in a window from 0 and
        // a chance of 100, so only the interval stops it; a plain remainder by that interval would
        // divide by zero.
        turn_event_check();
        EXPECT_EQ(gTurnEvent.cnt[0], c.count + (c.fires ? 1 : 0));
        EXPECT_EQ(gm->tec.level[0][2], c.fires ? 30 : 0);
        EXPECT_EQ(texts(), c.fires ? std::vector<std::string>{"技術向上"} : std::vector<std::string>{});
        TearDown();
    }
}

TEST_F(ScnEvent, EveryCandidateCanFireAndEventEightWaitsForSixAndSeven)
{
    std::vector<event_rec> r;
    // Events 0 to 5 belong to scenario 2 and drop out before drawing, so the script below holds no
    // draws for them.
    for (int i = 0; i < 9; ++i)
        r.push_back(rec(i < 6 ? 2 : 255, 1, 100, 100, 0, 1, ("event" + std::to_string(i)).c_str()));
    event_files::turn_events(r);
    struct Case {
        int c6, c7, choice;
        const char* fired;
    } cases[] = {
        {1, 1, 2, "event8"},  // three candidates: the last one is reachable
        {1, 1, 0, "event6"},
        {1, 0, 1, "event7"},  // event 8 is no candidate: the choice wraps over two
        {0, 1, 3, "event7"},
    };
    // The last scripted draw is taken modulo the number of candidates. With counts 1 and 1 there
    // are three, and 2 picks event 8. With only 6 and 7 left, 1 picks event 7, and so does 3, as 3
    // % 2 = 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fired);
        least_popups().clear();
        // Set again for each case, because the event fired by the case before has raised its own
        // count.
        gTurnEvent.cnt[6] = uint16_t(c.c6);
        gTurnEvent.cnt[7] = uint16_t(c.c7);
        gTurnEvent.cnt[8] = 0;
        // Events 6 to 8 each draw their chance (event 8 before its condition), then one draw
        // picks among the candidates.
        rnd_script({0, 0, 0, c.choice});
        turn_event_check();
        EXPECT_EQ(texts(), std::vector<std::string>{c.fired});
        EXPECT_EQ(rnd_script_left(), 0);
    }
}

TEST_F(ScnEvent, EffectsStayWithinTheLevelsAndReportALevelThatCannotMove)
{
    gm->tec.level[0][0] = 990;
    gm->tec.level[0][1] = 999;
    gm->tec.level[0][5] = 3;
    gm->bs[38].plant_cap = 990;
    gm->bs[38].plant_max = 992;
    // Applied directly, so the window of turn 1 and the chance of 1 per cent play no part although
    // the turn is 4. Each effect is added to the level of the same index: 990 + 20 is held at 999,
    // 3 - 10 is held at 0, and 999 + 5 moves nothing and earns the second popup.
    const event_rec r = rec(1, 1, 1, 1, 0, 1, "報告", {20, 5, 0, 15, 0, -10, 0});
    event_apply(&r);
    EXPECT_EQ(gm->tec.level[0][0], 999);
    EXPECT_EQ(gm->tec.level[0][1], 999);
    EXPECT_EQ(gm->tec.level[0][3], 15);
    EXPECT_EQ(gm->tec.level[0][5], 0);
    // Synthetic oil also raises base 38's plant, within 999, and its maximum with it.
    EXPECT_EQ(gm->bs[38].plant_cap, 999);
    EXPECT_EQ(gm->bs[38].plant_max, 999);
    EXPECT_EQ(texts(), (std::vector<std::string>{"報告", "我が国のVTヒューズ技術は上昇しませんでした。"}));

    // Not on the west-coast map, nor for the other side's levels.
    least_popups().clear();
    gm->h.scn_mode = 2;
    gm->h.side = 1;
    gm->bs[38].plant_cap = 100;
    const event_rec oil = rec(1, 1, 1, 1, 0, 1, "報告", {0, 0, 0, 15});
    event_apply(&oil);
    EXPECT_EQ(gm->bs[38].plant_cap, 100);
    EXPECT_EQ(gm->tec.level[1][3], 15);
    // Still 15 from the first half; adding the effect to the wrong side would make it 30.
    EXPECT_EQ(gm->tec.level[0][3], 15);
}

// Follows one file of requests over turns 2 to 9. In these rows the second and third numbers are
// the issue turn and the deadline, and the sixth is the base. The count serves as the request's
// state: 0 not issued, 1 open, 2 achieved, 3 failed, or OCCUPY_CANCELLED. Slot 0 is therefore the
// row for base 3.
TEST_F(ScnEvent, RequestsAreIssuedCancelledAchievedAndFailed)
{
    // Base 3 is the enemy's, base 1 already ours; the other scenario's request takes no slot.
    event_files::occupy_events({
        rec(2, 2, 5, 100, 1, 4, "他シナリオ", {0, 0, 10}),
        rec(1, 2, 5, 100, 1, 3, "攻略成功", {0, 0, 10}),
        rec(1, 2, 6, 100, 1, 1, "既に確保", {0, 5}),
        rec(1, 3, 8, 100, 1, 4, "後の要請", {0, 0, 0, 0, 7}),
    });
    gm->h.turn = 2;
    gOccupyEvent.occupy_turn_check();
    EXPECT_EQ(texts(), std::vector<std::string>{"大本営からの作戦要請です。\n5ターンまでにbase3を占領してください。"});
    EXPECT_EQ(gOccupyEvent.cnt[0], 1);
    EXPECT_EQ(gOccupyEvent.cnt[1], OCCUPY_CANCELLED);
    EXPECT_EQ(gOccupyEvent.cnt[2], 0);
    // Listed: the open request only (the later one is not issued yet, the cancelled one never).
    EXPECT_EQ(gOccupyEvent.occupy_num(), 1);
    EXPECT_EQ(gOccupyEvent.occupy_start_turn(0), 2);
    EXPECT_EQ(gOccupyEvent.occupy_limit_turn(0), 5);
    EXPECT_EQ(gOccupyEvent.occupy_turn_left(0), 3);
    EXPECT_STREQ(gOccupyEvent.occupy_base_name(0), "base3");
    EXPECT_STREQ(gOccupyEvent.occupy_tech_name(0), "レーダー");
    EXPECT_EQ(gOccupyEvent.occupy_tech_val(0), 10);
    EXPECT_EQ(gOccupyEvent.occupy_state(0), 1);
    EXPECT_EQ(gOccupyEvent.occupy_get(1), nullptr);
    EXPECT_EQ(gOccupyEvent.occupy_limit_turn(1), -1);
    EXPECT_EQ(gOccupyEvent.occupy_state(1), 0);
    // A negative index gives the first record of the file here, although it belongs to another
    // scenario and holds no slot.
    EXPECT_STREQ(gOccupyEvent.occupy_get(-1)->text, "他シナリオ");

    gm->h.turn = 3;
    gOccupyEvent.occupy_turn_check();
    EXPECT_EQ(gOccupyEvent.occupy_num(), 2);
    EXPECT_STREQ(gOccupyEvent.occupy_base_name(1), "base4");

    // Base 3 taken before its deadline: the reward; an enemy owner changes nothing.
    least_popups().clear();
    gm->h.turn = 4;
    gm->bs[4].army = 2;
    gOccupyEvent.occupy_capture_check(4);
    EXPECT_EQ(gOccupyEvent.cnt[2], 1);
    gm->bs[3].army = 0;
    gOccupyEvent.occupy_capture_check(3);
    EXPECT_EQ(gOccupyEvent.cnt[0], 2);
    EXPECT_EQ(gm->tec.level[0][2], 10);
    EXPECT_EQ(texts(), std::vector<std::string>{"攻略成功"});
    EXPECT_EQ(gOccupyEvent.occupy_state(0), 2);

    // Base 4 taken on its deadline turn is no achievement; the turn after, it has failed.
    least_popups().clear();
    gm->h.turn = 8;
    gm->bs[4].army = 0;
    gOccupyEvent.occupy_capture_check(4);
    EXPECT_EQ(gOccupyEvent.cnt[2], 1);
    // Handed back to the enemy so that the check on turn 9, past the deadline of 8, finds the base
    // not held.
    gm->bs[4].army = 2;
    gm->h.turn = 9;
    gOccupyEvent.occupy_turn_check();
    EXPECT_EQ(gOccupyEvent.cnt[2], 3);
    EXPECT_EQ(texts(), std::vector<std::string>{"作戦失敗！base4を占領できませんでした。"});
    EXPECT_EQ(gOccupyEvent.occupy_turn_left(1), 0);
}

// For side 1 the request names the other government and the reward goes to that side's levels.
// Base 1, whose request was cancelled for side 0, is a real goal here.
TEST_F(ScnEvent, AlliedRequestsComeFromTheirGovernmentAndAreMetByTheArmy)
{
    gm->h.side = 1;
    event_files::occupy_events({rec(255, 2, 5, 100, 1, 1, "奪還", {0, 0, 10})});
    gm->h.turn = 2;
    gOccupyEvent.occupy_turn_check();
    EXPECT_EQ(texts(), std::vector<std::string>{"合衆国政府からの作戦要請です。\n5ターンまでにbase1を占領してください。"});
    gm->bs[1].army = 3;
    gOccupyEvent.occupy_capture_check(1);
    EXPECT_EQ(gOccupyEvent.cnt[0], 2);
    EXPECT_EQ(gm->tec.level[1][2], 10);
}

TEST_F(ScnEvent, RequestForABaseOutOfRangeIsSkippedWithTheAccessorsLine)
{
    event_files::occupy_events({rec(1, 2, 5, 100, 1, 250, "範囲外"), rec(1, 2, 5, 100, 1, 3, "正常")});
    gm->h.turn = 2;
    LogCapture log;
    gOccupyEvent.occupy_turn_check();
    EXPECT_TRUE(log.has("!aybs: bid 250!"));
    EXPECT_EQ(gOccupyEvent.cnt[0], 0);
    // Unlike a record of another scenario, the skipped one keeps its slot, so the valid request
    // lands in slot 1.
    EXPECT_EQ(gOccupyEvent.cnt[1], 1);
}

TEST_F(ScnEvent, DatedNewsShowsOnItsDayAndIsKept)
{
    std::string long_text(400, 'a');
    event_files::date_events({event_files::date(1, 16, 12, 10, "当日の報道"), event_files::date(2, 16, 12, 10, "他"),
                              event_files::date(255, 16, 12, 11, long_text.c_str())});
    gm->h.year = 16, gm->h.month = 12, gm->h.day = 9;
    gDateEvent.check();
    EXPECT_TRUE(least_popups().empty());
    gm->h.day = 10;
    gDateEvent.check();
    EXPECT_EQ(texts(), std::vector<std::string>{"当日の報道"});
    EXPECT_STREQ(gm->diplo.news_date, "当日の報道");
    gm->h.day = 11;
    gDateEvent.check();
    EXPECT_EQ(std::string(gm->diplo.news_date), long_text.substr(0, 300));
}

TEST_F(ScnEvent, DiplomaticMissionAnswersAndThePauseAfterIt)
{
    gm->tec.level[0][2] = 10;
    event_files::diplo_events({rec(255, 1, 100, 100, 0, 2, "技術使節団"), rec(255, 1, 100, 100, 0, 4, "潜水艦技術")});
    struct Case {
        int answer, dialog, change;
        const char* report;
    } cases[] = {
        {0, 0, 25, "我が国のレーダー技術が25Ｐ上昇しました。"},
        {0, 0, 0, "我が国のレーダー技術は上昇しませんでした。"},
        {0, -1, 0, "技術団は、失望して帰国しました。"},
        {6, 0, 0, "技術団は、失望して帰国しました。"},
    };
    // Answer 0 accepts and opens the dialog; 6 declines, so the dialog's result and change go
    // unused. A dialog result of -1 ends in the same report as a refusal. A change of 25 is quoted
    // in the report, and 0 gives the wording for no rise.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        least_popups().clear();
        least_questions().clear();
        least_yesno_script({c.answer});
        g_dialog_result = c.dialog;
        g_dialog_change = c.change;
        g_dialog_calls = 0;
        // Clears the pause of 3 left by the previous case; otherwise the call would only count
        // down.
        gDiploEvent.countdown = 0;
        gDiploEvent.cnt[0] = 0;
        // Level 0 of the submarine technology: only the first record is a candidate.
        rnd_script({0, 0});
        gDiploEvent.turn_check();
        EXPECT_EQ(least_questions(), std::vector<std::string>{"技術使節団"});
        EXPECT_EQ(g_dialog_calls, c.answer == 0 ? 1 : 0);
        EXPECT_EQ(texts(), std::vector<std::string>{c.report});
        EXPECT_EQ(gDiploEvent.cnt[0], 1);
        EXPECT_EQ(gDiploEvent.countdown, 3);
    }
    // Three quiet turns, then the next mission.
    least_questions().clear();
    // These calls take the countdown from 3 to 0, and the one that reaches 0 still asks nothing;
    // the mission comes with the fourth call.
    for (int t = 0; t < 3; ++t) gDiploEvent.turn_check();
    EXPECT_TRUE(least_questions().empty());
    EXPECT_EQ(gDiploEvent.countdown, 0);
    rnd_script({0, 0});
    gDiploEvent.turn_check();
    EXPECT_EQ(least_questions().size(), 1u);
}

TEST_F(ScnEvent, CountTablesSaveTwoThousandBytesAndReadingMarksTheFileNotLoaded)
{
    event_files::turn_events({rec(255, 1, 1, 0, 0, 1, "x")});
    ASSERT_TRUE(gTurnEvent.load_file());
    gTurnEvent.cnt[0] = 7;
    // The last of 1000 counters, with a value whose top bit is set, so both ends of the table and
    // the full 16 bits go through the file. 1000 counters of 2 bytes make the 2000 bytes.
    gTurnEvent.cnt[999] = 0xBEEF;
    const std::string p = event_files::dir_path() + "/counts.bin";
    FILE* f = std::fopen(p.c_str(), "wb");
    ASSERT_EQ(gTurnEvent.save(f), 1);
    std::fclose(f);
    EXPECT_EQ(std::filesystem::file_size(p), 2000u);
    gTurnEvent.clear();
    f = std::fopen(p.c_str(), "rb");
    ASSERT_EQ(gTurnEvent.load(f), 1);
    std::fclose(f);
    EXPECT_EQ(gTurnEvent.cnt[0], 7);
    EXPECT_EQ(gTurnEvent.cnt[999], 0xBEEF);
    // The file holds the counters and not the event records, so the records must be read again
    // after a load.
    EXPECT_FALSE(gTurnEvent.loaded);
}

TEST_F(ScnEvent, ClearOfANewGameResetsEveryTable)
{
    // Each field checked below first gets a value that differs from its cleared state, so a member
    // the reset passes over shows up.
    gTurnEvent.cnt[3] = gOccupyEvent.cnt[4] = gDiploEvent.cnt[5] = 1;
    gTurnEvent.loaded = gOccupyEvent.loaded = gDiploEvent.loaded = gDateEvent.loaded = true;
    gDiploEvent.countdown = 2, gDiploEvent.last_rec = 3, gDiploEvent.last_change = 4, gDiploEvent.last_tech = 5;
    scn_events_clear();
    EXPECT_EQ(gTurnEvent.cnt[3] + gOccupyEvent.cnt[4] + gDiploEvent.cnt[5], 0);
    EXPECT_FALSE(gTurnEvent.loaded || gOccupyEvent.loaded || gDiploEvent.loaded || gDateEvent.loaded);
    EXPECT_EQ(gDiploEvent.countdown + gDiploEvent.last_rec + gDiploEvent.last_change + gDiploEvent.last_tech, 0);
}
