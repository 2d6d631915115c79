// Turn renewal: its endings, plant growth and repair, airfields, deliveries, flags and new ships.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/unit_arrays.h"
#include "gmdata.h"
#include "tests/support/call_record.h"
#include "tests/support/log_capture.h"
#include "tests/support/popup_answer.h"
#include "tests/support/ship_world.h"
#include "turn/turn.h"
#include "turn/turn_renewal.h"

namespace {

// Every test starts at turn 10 as side 0 in a fresh world. The tables that need a clean world per
// row call SetUp and TearDown inside their loop as well, so both must tolerate being run again
// around the framework's own calls.
class Renewal : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old world goes before the next is made. Assigning make_unique alone would run the
        // new constructor first and the old destructor after it, on the same global game state.
        world.reset();
        world = std::make_unique<ship_world>(0);
        std::memcpy(gm->h.option, gm_option_default, sizeof gm->h.option);
        gm->h.scn_no = 1;
        gm->h.turn = 10;
        // These limits and the key base of -1 keep the endings out of reach, so a test meets one
        // only by setting it up.
        gm->h.turn_limit = 999;
        gm->h.enemy_k1_lim = 100;
        gm->h.key_bs = -1;
        turn_stop_req = 0;
        // The popup and call records are globals that outlive the world, so without clearing them
        // a row would also see the messages of the row before.
        least_popups().clear();
        turn_calls().clear();
    }
    void TearDown() override { world.reset(); }
    static std::vector<std::string> texts()
    {
        std::vector<std::string> v;
        for (const auto& p : least_popups()) v.push_back(p.text);
        return v;
    }
    std::unique_ptr<ship_world> world;
};

}  // namespace

// The rows fix the precedence as well as the results. Turn 62 renewed to 63 passes the limit of 62
// in four rows, yet the key base count gives 4 and the lost base gives 5, so both are tested
// before the turn limit. Turn 61 renewed to 62 only reaches the limit and the game goes on. With
// the limit passed, 100 held of 100 gives 1 and 99 gives 2.
TEST_F(Renewal, EndingsInTheirOrder)
{
    struct Case {
        const char* what;
        int turn, limit, held, threshold, k1, k1_lim, key_bs, result;
        const char* line;
    } cases[] = {
        {"the game goes on", 61, 62, 0, 100, 0, 24, -1, 0, nullptr},
        {"limit passed, enough bases", 62, 62, 100, 100, 0, 24, -1, 1, "!turn_renewal: ターン消化 62 63 100 100\n"},
        {"limit passed, too few bases", 62, 62, 99, 100, 0, 24, -1, 2, "!turn_renewal: ターン消化 62 63 99 100\n"},
        {"key bases at the threshold first", 62, 62, 0, 100, 24, 24, -1, 4, "!turn_renewal: 重要根拠地占領 24 >= 24\n"},
        {"most important base lost", 62, 62, 0, 100, 0, 24, 3, 5, "!turn_renewal: 最重要根拠地占領 base3\n"},
        {"most important base held", 10, 62, 0, 100, 0, 24, 1, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        gm->h.turn = int16_t(c.turn);
        gm->h.turn_limit = int16_t(c.limit);
        gm->h.friend_bs = int16_t(c.held);
        gm->h.limit_bs = int16_t(c.threshold);
        gm->h.enemy_k1_bs = int16_t(c.k1);
        gm->h.enemy_k1_lim = int16_t(c.k1_lim);
        gm->h.key_bs = int16_t(c.key_bs);
        // Five units on base 0 make the turn's work visible: its fort rises from 0 to 5 when the
        // work is done and stays 0 when an ending cuts it off.
        gm->bs[0].constr = 5;
        LogCapture log;
        EXPECT_EQ(turn_renewal(), c.result);
        // The turn is counted up even when the game ends, which is why the expected log lines show
        // 63 for a game set to 62.
        EXPECT_EQ(gm->h.turn, c.turn + 1);
        EXPECT_EQ(turn_stop_req, c.result ? 1 : 0);
        if (c.line) {
            EXPECT_TRUE(log.has(c.line)) << log.text();
        }
        // An ending does none of the turn's work.
        EXPECT_EQ(gm->bs[0].fort, c.result ? 0 : 5);
        TearDown();
    }
}

// Option 3 is the growth per step. On even turns side 0 grows base 129, on odd turns base 82. The
// maximum moves only when the capacity outgrows it: 100 + 7 = 107 lifts 103 to 107, while 50 + 7 =
// 57 stays under 80.
TEST_F(Renewal, HomelandPlantsGrowAndAreSetAtTurns180And360)
{
    gm->h.option[3] = 7;
    gm->bs[129].plant_cap = 100;
    gm->bs[129].plant_max = 103;
    gm->bs[82].plant_cap = 50;
    gm->bs[82].plant_max = 80;
    gm->h.turn = 9;  // renewed to 10: even
    turn_renewal();
    EXPECT_EQ(gm->bs[129].plant_cap, 107);
    EXPECT_EQ(gm->bs[129].plant_max, 107);
    EXPECT_EQ(gm->bs[82].plant_cap, 50);
    turn_renewal();  // 11: odd
    EXPECT_EQ(gm->bs[82].plant_cap, 57);
    EXPECT_EQ(gm->bs[82].plant_max, 80);

    // Side 1 grows two bases a turn.
    gm->h.side = 1;
    // Equal starting values show which pair has its turn: on turn 12 bases 162 and 32 go to 17
    // while 151 keeps its 10.
    for (int b : {162, 32, 151, 134}) gm->bs[b].plant_cap = 10;
    turn_renewal();  // 12
    EXPECT_EQ(gm->bs[162].plant_cap, 17);
    EXPECT_EQ(gm->bs[32].plant_cap, 17);
    EXPECT_EQ(gm->bs[151].plant_cap, 10);

    struct Case {
        int turn, variant;
        std::vector<int> caps;
    } cases[] = {
        {179, 0, {300, 100, 10, 20, 200}},
        {359, 1, {430, 200, 40, 40, 200}},
        {179, 2, {5, 5, 5, 5, 5}},
        {180, 0, {5, 5, 5, 5, 5}},
    };
    // The capacities are set outright on the exact turn. 179 is renewed to 180 and takes the
    // listed values, 180 is renewed to 181 and changes nothing, and variant 2 is left alone even
    // at 180.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.turn) + " variant " + std::to_string(c.variant));
        gm->h.turn = int16_t(c.turn);
        gm->h.scn_mode = uint8_t(c.variant);
        for (int i = 0; i < 5; ++i) gm->bs[198 + i].plant_cap = 5;
        turn_renewal();
        for (int i = 0; i < 5; ++i) EXPECT_EQ(gm->bs[198 + i].plant_cap, c.caps[size_t(i)]) << 198 + i;
    }
}

// The fort gains one point per unit, 250 + 3 = 253, and the next turn stops at 255 instead of
// reaching 256. The airfield goes from 95 to 100, the value of flat, so it gains more than one
// point per unit.
TEST_F(Renewal, AirfieldsAndFortificationsGrowByTheConstructionUnits)
{
    base& b = gm->bs[1];
    b.constr = 3;
    b.airfield = 95;
    b.flat = 100;
    b.fort = 250;
    b.af_flag = b.raid_flag = b.cu_flag = 1;
    turn_renewal();
    EXPECT_EQ(b.airfield, 100);
    EXPECT_EQ(b.fort, 253);
    EXPECT_EQ(b.af_flag + b.raid_flag + b.cu_flag, 0);
    turn_renewal();
    EXPECT_EQ(b.fort, 255);
}

// The player's repair is the least of three amounts: the units, the gap to the maximum, and the
// steel at 100 per point. With 4 units and a gap of 10, 250 steel pays for 2 points and leaves 50;
// with 5000 the units decide, costing 400; with a gap of 2 it costs 200. The computer pays no
// steel and gets no message.
TEST_F(Renewal, PlantRepair)
{
    // Bases 0-2 are the player's, 3-5 the computer's.
    struct Case {
        const char* what;
        int bs, plant, cap, max, constr, steel, supply;
        int cap_after, steel_after;
        const char* text;
    } cases[] = {
        {"computer: by its units", 3, 1, 10, 20, 4, 0, 1, 14, 0, nullptr},
        {"computer: up to the maximum", 3, 1, 18, 20, 4, 0, 1, 20, 0, nullptr},
        {"aircraft plants are not repaired", 3, 5, 10, 20, 4, 0, 0, 10, 0, nullptr},
        {"shipyards are not repaired", 0, 7, 10, 20, 4, 0, 0, 10, 0, nullptr},
        {"no plant", 0, 0, 10, 20, 4, 0, 0, 10, 0, nullptr},
        {"player without units", 0, 1, 10, 20, 0, 5000, 1, 10, 5000,
         "base0には設営部隊が存在しないので工場の修復ができません。"},
        {"player short of steel", 0, 1, 10, 20, 4, 99, 1, 10, 99,
         "base0には鉄が不足しているため工場の修復ができません。（能力１につき１００ｔの鉄が必要です）"},
        {"player: steel limits the repair", 0, 1, 10, 20, 4, 250, 1, 12, 50, nullptr},
        {"player: units limit the repair", 0, 1, 10, 20, 4, 5000, 1, 14, 4600, nullptr},
        {"player: the maximum limits the repair", 0, 1, 18, 20, 4, 5000, 1, 20, 4800, nullptr},
        {"player without the supply rule", 0, 1, 10, 20, 4, 0, 0, 14, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // With the supply rule off the player repairs without steel, as the last row shows: 4
        // points from a stock of 0.
        gm->h.option[5] = c.supply;
        base& b = gm->bs[c.bs];
        b.plant = uint8_t(c.plant);
        b.plant_cap = int16_t(c.cap);
        b.plant_max = int16_t(c.max);
        b.constr = uint8_t(c.constr);
        b.goods[5] = c.steel;
        plant_repair();
        EXPECT_EQ(b.plant_cap, c.cap_after);
        EXPECT_EQ(b.goods[5], c.steel_after);
        // The whole list is compared, so a popup in a row that expects none fails too.
        EXPECT_EQ(texts(), c.text ? std::vector<std::string>{c.text} : std::vector<std::string>{});
        TearDown();
    }
}

TEST_F(Renewal, PerTurnFlagsOfFleetsAndOrdersAreCleared)
{
    for (int s = 0; s < 2; ++s) {
        tf& t = tf_data[s][4];
        t.use = 1;
        t.af_flag = t.raid_flag = t.flag3 = 1;
        // Entries far from the start of the contact arrays show that the clearing runs through
        // them and does not stop at the first.
        t.tf_contact[29] = t.sf_contact[14] = 1;
        sf_data[s][2].use = 1;
        sf_data[s][2].af_flag = 1;
        cu_data[s][11].set_use(true);
        cu_data[s][11].set_done(true);
    }
    turn_renewal();
    for (int s = 0; s < 2; ++s) {
        const tf& t = tf_data[s][4];
        // Only the per-turn marks may go. The fleet and the order must still be in use, or the
        // renewal would have wiped the units themselves.
        EXPECT_EQ(t.use, 1);
        EXPECT_EQ(t.af_flag + t.raid_flag + t.flag3 + t.tf_contact[29] + t.sf_contact[14], 0);
        EXPECT_EQ(sf_data[s][2].af_flag, 0);
        EXPECT_FALSE(cu_data[s][11].done());
        EXPECT_TRUE(cu_data[s][11].use());
    }
}

// The turn becomes 11, so a first turn of 11 is due and 12 is not. For side 0 an early class is
// not enough: with first turn 5 the ship comes only when option 0 is on. Slot 950 stays unset
// although its class is long due.
TEST_F(Renewal, NewShipsAreReleasedWhenTheirClassIsDue)
{
    struct Case {
        const char* what;
        int side, kind, first, reinforce, slot, state_after;
    } cases[] = {
        {"Allied warship due", 1, SK_WS, 11, 0, 10, SS_PLAN},
        {"Allied warship not yet", 1, SK_WS, 12, 0, 10, SS_UNSET},
        {"Allied submarine by its own class", 1, SK_SUB, 11, 0, 10, SS_PLAN},
        {"Japanese ship with reinforcements", 0, SK_CV, 5, 1, 10, SS_PLAN},
        {"Japanese ship without", 0, SK_CV, 5, 0, 10, SS_UNSET},
        {"merchant slots are left alone", 1, SK_WS, 5, 0, 950, SS_UNSET},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        gm->h.option[0] = c.reinforce;
        ship& sh = ship_data[c.side][c.slot];
        sh.set_kind(c.kind);
        sh.set_clas_no(3);
        sh.set_state(SS_UNSET);
        // Starting out as belonging to a base makes the later change to SB_TF visible.
        sh.set_belong(SB_BS);
        // The other table names a later turn: the ship's own kind picks the table.
        shipclas_data[c.side][3].first_turn = int16_t(c.kind == SK_SUB ? 500 : c.first);
        submclas_data[c.side][3].first_turn = int16_t(c.kind == SK_SUB ? c.first : 500);
        turn_renewal();  // to turn 11
        EXPECT_EQ(sh.state(), c.state_after);
        if (c.state_after == SS_PLAN) {
            EXPECT_EQ(sh.belong(), SB_TF);
            EXPECT_EQ(sh.build_mark(), 1);
        }
        TearDown();
    }
}

// Two conditions must meet: the renewed turn is a multiple of ten, and a maker has room. Each is
// first tried without the other, and only then both together.
TEST_F(Renewal, PlantWindowEveryTenTurnsWhenAMakerHasRoom)
{
    gm->h.turn = 19;
    turn_renewal();
    EXPECT_TRUE(turn_calls().empty());
    // A maker whose base's capacity exceeds its lines' output has room.
    acplant& p = gm->ac_pnt[1];
    p.bs = 1;
    p.line_n = 2;
    p.line[0].out = 10;
    p.line[1].out = 10;
    // Two lines of 10 use up a capacity of 20 exactly, which is no room; 21 below leaves one and
    // opens the window at turn 20.
    gm->bs[1].plant_cap = 20;
    gm->h.turn = 19;
    turn_renewal();
    gm->h.turn = 18;
    turn_renewal();
    EXPECT_TRUE(turn_calls().empty());
    gm->bs[1].plant_cap = 21;
    gm->h.turn = 18;
    turn_renewal();
    EXPECT_TRUE(turn_calls().empty());
    turn_renewal();
    EXPECT_EQ(turn_calls(), std::vector<std::string>{"acplant_open 200 0"});
}

TEST_F(Renewal, WestCoastHomelandDeliveriesReachBase27)
{
    gm->h.scn_mode = 2;
    // The base count is raised so that bases as high as 141 lie within it.
    gm->bd_n = BS_N;
    for (int b : {27, 82, 129, 141}) {
        std::snprintf(gm->bs[b].name, sizeof gm->bs[b].name, "base%d", b);
        gm->bs[b].army = 0;
        gm->bs[b].scn_mask = 7;
        // Every entry is emptied first, so only the two filled below can take part in the
        // delivery.
        for (ac_load& e : gm->bs[b].ac) e.type = -1;
    }
    actype_data[0][4].b3 = 2;  // maintenance class 2: lands in count 5
    std::snprintf(acdd_data[0][4].name, sizeof acdd_data[0][4].name, "零戦");
    gm->bs[82].ac[0] = ac_load{4, {30, 1, 0, 0, 0, 0, 0}};
    // 3970 aircraft leave space for 30 below 4000, exactly the ready ones at base 82. They arrive
    // in count 5, and the one in count 1 stays behind because only ready aircraft travel.
    gm->bs[27].ac[0] = ac_load{4, {3970, 0, 0, 0, 0, 0, 0}};
    gm->h.turn = 9;  // renewed to 10: a fifth turn
    turn_renewal();
    // Base 27 keeps its entry at 4000: 30 of the 30 ready aircraft fit.
    EXPECT_EQ(gm->bs[27].ac[0].num[5], 30);
    EXPECT_EQ(gm->bs[82].ac[0].num[0], 0);
    EXPECT_EQ(gm->bs[82].ac[0].num[1], 1);
    EXPECT_EQ(gm->bs[27].goods[4], 20000);
    EXPECT_EQ(gm->bs[27].goods[8], 50000);
    EXPECT_EQ(texts(), (std::vector<std::string>{"base27に零戦が30機到着しました。", "base27に物資が到着しました。"}));
    // A full entry takes nothing more.
    least_popups().clear();
    gm->bs[82].ac[0].num[0] = 10;
    turn_renewal();
    EXPECT_EQ(gm->bs[82].ac[0].num[0], 10);
    EXPECT_TRUE(texts().empty());
}
