// New-turn processing: its steps in order, the weather change, crews of computer bases, U-boat
// deliveries and officer growth.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/rnd.h"
#include "data/unit_arrays.h"
#include "gmdata.h"
#include "tests/support/call_record.h"
#include "tests/support/event_files.h"
#include "tests/support/log_capture.h"
#include "tests/support/popup_answer.h"
#include "tests/support/ship_world.h"
#include "turn/scout.h"
#include "turn/new_turn.h"

namespace {

// Tests with a table of cases call SetUp() and TearDown() themselves around each case, and
// GoogleTest calls them once more around the whole test. Both must therefore bear being run
// repeatedly, also when the world is already gone.
class NewTurn : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old world is destroyed before the new one is built. Assigning alone would build
        // first and then run the old destructor over state the new world had just set up.
        world.reset();
        world = std::make_unique<ship_world>(0);
        std::memcpy(gm->h.option, gm_option_default, sizeof gm->h.option);
        gm->h.scn_no = 1;
        gm->h.turn = 1;
        event_files::use_scratch();
        least_popups().clear();
        turn_calls().clear();
        rnd_script_clear();
        officer = officer_blk{};
    }
    void TearDown() override
    {
        rnd_script_clear();
        event_set_dir(nullptr);
        world.reset();
    }
    // The weather code sits above three climate bits: 5 | (9 << 3) is 77, and 77 >> 3 gives 9
    // again.
    static int weather(int cell) { return (gm->weat_map[cell] >> 3) & 0xFF; }
    std::unique_ptr<ship_world> world;
};

}  // namespace

// Turn 7 gives resources alone, 60 and 120 add training, and 121 shows that training does not
// linger. Variant 2 trains without producing, and with the crew rule off no screen opens. A fresh
// world per case keeps stocks and recorded calls from adding up.
TEST_F(NewTurn, StepsRunWithTheirPeriods)
{
    // Resources (not in variant 2) and pilot training (every 60 turns) show in the stocks; the
    // crew screen opens under the crew rule after the training.
    struct Case {
        int turn, variant, crew_rule;
        bool resources, training;
        std::vector<std::string> calls;
    } cases[] = {
        {7, 0, 0, true, false, {}},
        {60, 0, 1, true, true, {"pilot_open 100 1"}},
        {120, 0, 1, true, true, {"pilot_open 100 1"}},
        {121, 0, 1, true, false, {}},
        {120, 2, 0, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        SetUp();
        gm->h.turn = int16_t(c.turn);
        gm->h.scn_mode = uint8_t(c.variant);
        gm->h.option[7] = c.crew_rule;
        gm->h.option[5] = 1;
        base& b = gm->bs[0];
        b.scn_mask = 7;
        b.resource = 1;
        b.res_prod = 30;
        b.goods[1] = 0;
        // f_edu starts at zero; the 11 in the first field reaches it only on a training turn.
        gm->pilot[0] = pilot_edu{11, 12, 0, 0, 0, 0};
        new_turn_proc();
        EXPECT_EQ(turn_calls(), c.calls);
        EXPECT_EQ(b.goods[1], c.resources ? 30 : 0);
        EXPECT_EQ(gm->pilot[0].f_edu, c.training ? 11 : 0);
        TearDown();
    }
}

TEST_F(NewTurn, VisibilityMasksFollowTheOption)
{
    for (int opt : {1, 0}) {
        gm->h.option[10] = opt;
        // The filler matches neither expected value, so a word that new_turn_proc() skips is
        // caught under both settings.
        for (uint16_t& w : bs_sight_w) w = 0x1234;
        new_turn_proc();
        for (uint16_t w : bs_sight_w) EXPECT_EQ(w, opt ? 0 : 0xFFFF);
    }
}

TEST_F(NewTurn, WeatherOfASummerCellOfClimateFive)
{
    struct Case {
        int draw, weather;
    } cases[] = {{0, 0}, {50, 0}, {51, 2}, {60, 2}, {61, 3}, {99, 3}};
    gm->h.season = 0;
    gm->h.option[9] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        // Code 9 is not among the expected results, so a cell left unchanged cannot pass for a new
        // draw.
        for (size_t ix = 0; ix < sizeof gm->weat_map / sizeof gm->weat_map[0]; ++ix) gm->weat_map[ix] = int16_t(5 | (9 << 3));
        // The scripted draw has to reach cell 0 first, the only cell checked.
        rnd_script({c.draw});
        weather_change();
        EXPECT_EQ(weather(0), c.weather);
        EXPECT_EQ(gm->weat_map[0] & 7, 5);
        rnd_script_clear();
    }
    // Off: nothing changes and nothing is drawn.
    gm->h.option[9] = 0;
    for (size_t ix = 0; ix < sizeof gm->weat_map / sizeof gm->weat_map[0]; ++ix) gm->weat_map[ix] = int16_t(5 | (9 << 3));
    rnd_script({0});
    weather_change();
    EXPECT_EQ(weather(0), 9);
    EXPECT_EQ(rnd_script_left(), 1);
}

// A draw is compared with the running sum of the chances and may equal it. In winter, climate 0,
// draw 30 still gives weather 0; 31 passes the three zero chances, where the sum stays 30, and
// lands on weather 4 at 40.
TEST_F(NewTurn, WeatherBeyondAColumnsSumKeepsTheOldWeather)
{
    // Winter, climate 0: 30 + 0 + 0 + 0 + 10 + 30 + 30 = 100, so no draw is left over; summer
    // climate 2 sums to 80: draws 81-99 keep the weather.
    gm->h.option[9] = 1;
    struct Case {
        int season, climate, draw, weather;
    } cases[] = {{1, 0, 99, 6}, {1, 0, 30, 0}, {1, 0, 31, 4}, {0, 2, 80, 4}, {0, 2, 81, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.season) + "/" + std::to_string(c.climate) + "/" + std::to_string(c.draw));
        gm->h.season = uint8_t(c.season);
        gm->weat_map[0] = int16_t(c.climate | (9 << 3));
        rnd_script({c.draw});
        weather_change();
        EXPECT_EQ(weather(0), c.weather);
        rnd_script_clear();
    }
    EXPECT_EQ(weather_chance(1, 8, 2), 30);
    EXPECT_EQ(weather_chance(0, 7, 4), 20);
}

// Crews are topped up to the number of parked aircraft, not added on top. Ten fighters without
// crews bring ten, spread 3, 3, 3, 1; the bombers already have one crew for two aircraft and get
// one more.
TEST_F(NewTurn, ComputerBasesGetCrewsForTheirParkedAircraft)
{
    actype_data[1][2].flags = 0;        // fighter crews
    actype_data[1][3].flags = 1 << 1;   // bomber crews
    base& b = gm->bs[3];
    for (ac_load& e : b.ac) e.type = -1;
    b.ac[0] = ac_load{2, {6, 4, 0, 0, 0, 0, 0}};
    b.ac[1] = ac_load{3, {2, 0, 0, 0, 0, 0, 0}};
    std::memset(b.fcrew, 0, sizeof b.fcrew);
    b.bcrew[0] = 0, b.bcrew[1] = 0, b.bcrew[2] = 1, b.bcrew[3] = 0;
    gm->bs[0].goods[9] = 5;  // a player's base is left alone
    af_pilot_set();
    EXPECT_EQ((std::vector<int>{b.fcrew[0], b.fcrew[1], b.fcrew[2], b.fcrew[3]}), (std::vector<int>{3, 3, 3, 1}));
    // Two bombers and one crew: the shortfall of one goes to grade 0.
    EXPECT_EQ((std::vector<int>{b.bcrew[0], b.bcrew[1], b.bcrew[2], b.bcrew[3]}), (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(b.goods[9], 999999);
    EXPECT_EQ(gm->bs[0].goods[9], 5);

    // Enough crews already: nothing changes; a pool out of range is logged.
    b.fcrew[3] = 10000;
    LogCapture log;
    // The pool now far exceeds the ten fighters, so this second call adds no crews and only
    // reports the odd count.
    af_pilot_set();
    EXPECT_EQ(b.fcrew[0], 3);
    EXPECT_TRUE(log.has("!af_pilot_set():パイロット数異常！！\n"));
}

// A draw below 25 brings the delivery, and each of bases 2, 33 and 86 with army 0 raises that
// limit by 25, so with all three even 99 succeeds. Turn 414 is no multiple of 30: the period is
// kept by new_turn_proc(), not by uboat_delivery().
TEST_F(NewTurn, UboatDeliveries)
{
    struct Case {
        const char* what;
        int turn, held, chance_draw, tech_draw;
        bool arrives;
    } cases[] = {
        {"quarter chance", 30, 0, 24, 2, true},
        {"missed", 30, 0, 25, 2, false},
        {"each base held adds a quarter", 30, 3, 99, 2, true},
        {"last turn", 414, 0, 0, 2, true},
        {"none from turn 415", 420, 3, 0, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        gm->h.turn = int16_t(c.turn);
        int k = 0;
        for (int b : {2, 33, 86}) gm->bs[b].army = uint8_t(k++ < c.held ? 0 : 2);
        // The order matters: the first draw decides on arrival, the second picks the technology
        // that gains 50 points.
        rnd_script({c.chance_draw, c.tech_draw});
        uboat_delivery();
        EXPECT_EQ(gm->tec.level[0][2], c.arrives ? 50 : 0);
        if (c.arrives) {
            ASSERT_EQ(least_popups().size(), 1u);
            EXPECT_EQ(least_popups()[0].text, "ドイツよりＵボートが到着！レーダーに５０ポイント追加されます。");
        }
        TearDown();
    }
    // Synthetic oil also raises base 38's plant.
    SetUp();
    gm->h.turn = 30;
    // Both values start close enough to 999 to be held there, so the check covers the ceiling and
    // not the size of the raise.
    gm->bs[38].plant_cap = 960;
    gm->bs[38].plant_max = 970;
    rnd_script({0, 3});
    uboat_delivery();
    EXPECT_EQ(gm->tec.level[0][3], 50);
    EXPECT_EQ(gm->bs[38].plant_cap, 999);
    EXPECT_EQ(gm->bs[38].plant_max, 999);
}

// With all three bases held the chance is 100 per cent, so no script is needed. The technology
// stays random, which is why the six levels are summed.
TEST_F(NewTurn, UboatsOnlyEveryThirtyTurnsForJapanOffTheWestCoast)
{
    struct Case {
        int turn, side, variant;
        bool tried;
    } cases[] = {{30, 0, 0, true}, {31, 0, 0, false}, {30, 1, 0, false}, {30, 0, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn * 10 + c.side);
        SetUp();
        gm->h.turn = int16_t(c.turn);
        gm->h.side = c.side;
        gm->h.scn_mode = uint8_t(c.variant);
        for (int b : {2, 33, 86}) gm->bs[b].army = 0;
        new_turn_proc();
        EXPECT_EQ(gm->tec.level[0][0] + gm->tec.level[0][1] + gm->tec.level[0][2] + gm->tec.level[0][3] +
                      gm->tec.level[0][4] + gm->tec.level[0][5],
                  c.tried ? 50 : 0);
        TearDown();
    }
}

// Base 0 has room to grow but is Japan's, base 4 is full, and only base 3 gains an officer. The
// call on turn 24 shows that officer_growth() checks the period itself.
TEST_F(NewTurn, OfficersGrowEveryTwentyFiveTurns)
{
    officer.pool = 99998;
    officer.bs[0] = {0, 1, 5};   // Japan's: no growth
    officer.bs[3] = {0, 4, 5};
    officer.bs[4] = {0, 5, 5};   // at its maximum
    gm->h.turn = 24;
    officer_growth();
    EXPECT_EQ(officer.pool, 99998);
    gm->h.turn = 25;
    officer_growth();
    EXPECT_EQ(officer.pool, 99999);
    EXPECT_EQ(officer.bs[0].num, 1);
    EXPECT_EQ(officer.bs[3].num, 5);
    EXPECT_EQ(officer.bs[4].num, 5);
}
