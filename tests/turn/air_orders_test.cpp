// The sample scenario through the order table: a strike from 高雄 on マニラ, an Allied raid on
// 高雄 met by its fighters, formations lost in a storm; the search option; convoys from 馬公 and
// トラック.
#include <gtest/gtest.h>

#include "data/rnd.h"
#include "tests/support/log_capture.h"
#include "tests/turn/air_orders.h"
#include "tests/turn/sample_sea.h"
#include "turn/ac_move.h"
#include "turn/fleet.h"
#include "turn/op_query.h"
#include "turn/phase_base.h"

namespace {

using air_orders::order;

// Each test plays on its own new sample game: SetUp builds it, a test applies rows of the order
// table, runs the air, base or fleet phase, and reads the outcome from the global game arrays. A
// row that is carried out leaves no text and a refused one leaves its reason, so the expected
// string shows at once which rows went through. Launched formations are found afterwards through
// first_active, reports through the popups, and fights through battles_fought. Arrays and base
// numbers hold only while the game lives, until TearDown ends it.
struct SampleAir : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(sample_sea::new_game(1, 0));
        ac_move_redraw_wait = 0;
        takao = air_orders::base_named("高雄");
        manila = air_orders::base_named("マニラ");
        ASSERT_GE(takao, 0);
        ASSERT_GE(manila, 0);
    }
    void TearDown() override
    {
        // The wait is a global that outlives the game, so it goes back to 1 for whatever test runs
        // next.
        ac_move_redraw_wait = 1;
        sample_sea::end_game();
    }
    static int narrations(int no)
    {
        int n = 0;
        for (const popup_request& p : least_popups()) n += p.no == no;
        return n;
    }
    // Lowest formation number in use, -1 when none is. It serves two ends: finding the formation a
    // row has just launched, and showing after a phase that nothing is left in the air.
    static int first_active(int side)
    {
        for (int n = 0; n < AF_N; ++n)
            if (af_data[side][n].use) return n;
        return -1;
    }
    int takao = -1, manila = -1;
};

TEST_F(SampleAir, AStrikeFromTakaoFliesStepByStepToManilaAndBack)
{
    LogCapture log;
    // No fighters at マニラ: the computer has nothing to intercept with.
    for (ac_load& e : gm->bs[manila].ac) e = ac_load{-1, {}};
    // Taken before the row is applied, since the launch takes its 20 aircraft out of the parked
    // list at once.
    const int parked = ac_loads_num(gm->bs[takao].ac);
    ASSERT_EQ(air_orders::apply_all({{air_orders::STRIKE, 0, "高雄", "マニラ", 0, 20}}), "");
    const int n = first_active(0);
    ASSERT_GE(n, 0);
    EXPECT_EQ(ac_loads_num(gm->bs[takao].ac), parked - 20);
    // References into the game's arrays, not copies: the loop below sees the position change as
    // af_step moves the formation.
    const af& a = af_data[0][n];
    const base& m = gm->bs[manila];
    af_engage e;
    for (auto& s : e)
        for (int& v : s) v = -1;
    int last = calc_dist(a.x, a.y, m.x, m.y);
    for (int step = 0; step < 10; ++step) {
        af_step(e);
        const int d = calc_dist(a.x, a.y, m.x, m.y);
        // Each of the ten steps must bring the formation strictly nearer, yet not onto the base,
        // so the attack is still to come when ac_move takes over.
        ASSERT_LT(d, last);
        ASSERT_GT(d, 0);
        last = d;
    }
    EXPECT_EQ(a.wp[0].x, m.x);
    // The rest of the phase: the attack on マニラ and the way home.
    ac_move();
    // Asserted, not just expected, because the next lines index the first battle.
    ASSERT_GE(battles_fought().size(), 1u);
    EXPECT_EQ(battles_fought()[0].kind, BTL_AB);
    EXPECT_EQ(battles_fought()[0].side1.no, manila);
    EXPECT_TRUE(log.has("ac_move: af[0][" + std::to_string(n) + "] attacks マニラ\n"));
    EXPECT_EQ(af_data[0][n].use, 0);
    // At most the number before the launch: aircraft lost on the way are missing, and a higher
    // number would mean some came home twice.
    EXPECT_LE(ac_loads_num(gm->bs[takao].ac), parked);
}

TEST_F(SampleAir, AnAlliedRaidOnTakaoIsReportedAndIntercepted)
{
    ASSERT_EQ(air_orders::apply_all({{air_orders::STRIKE, 1, "マニラ", "高雄", 0, 12}}), "");
    rnd_script({5});
    ac_move();
    int news = 0;
    // Both the popup's number and its exact text must match, so other reports of the phase are not
    // counted.
    for (const popup_request& p : least_popups()) news += p.no == 28 && p.text == "高雄より入電！敵機来襲！";
    EXPECT_EQ(news, 1);
    bool intercepted = false;
    for (const fought& f : battles_fought()) intercepted = intercepted || f.kind == BTL_AA;
    EXPECT_TRUE(intercepted);
    EXPECT_EQ(first_active(0), -1);
    EXPECT_EQ(first_active(1), -1);
}

TEST_F(SampleAir, FormationsInAStormCrashWithTheWeatherOptionOn)
{
    gm->h.option[9] = 1;
    const base& t = gm->bs[takao];
    // The weather map has 16 cells to a row, each 2000 map units wide and high; this is the cell
    // over 高雄, where the strike starts.
    auto w = static_cast<uint16_t>(gm->weat_map[(t.y / 2000) * 16 + t.x / 2000]);
    // Only the eight bits from bit 3 up are replaced, by the value 2; the rest of the cell stays.
    // A cell of 0xFFFF would become 0xF817.
    gm->weat_map[(t.y / 2000) * 16 + t.x / 2000] = static_cast<int16_t>((w & ~(0xFFu << 3)) | (2u << 3));
    ASSERT_EQ(air_orders::apply_all({{air_orders::STRIKE, 0, "高雄", "マニラ", 0, 10}}), "");
    ac_move();
    EXPECT_EQ(narrations(18), 1);
    EXPECT_EQ(narrations(13), 1);
    EXPECT_EQ(first_active(0), -1);
}

TEST_F(SampleAir, TheOrderTableRefusesRowsItCannotFly)
{
    // Each row passes the checks ahead of the one meant to stop it: the scout row, for instance,
    // asks for a single aircraft so that the count is accepted and sector 13 is what fails. A
    // refusal does not stop the table, so the five reasons come out in row order.
    const std::string why = air_orders::apply_all({
        {air_orders::STRIKE, 1, "高雄", "マニラ", 0, 5},
        {air_orders::STRIKE, 0, "高雄", "台北", 0, 5},
        {air_orders::FERRY, 0, "高雄", "マニラ", 0, 5},
        {air_orders::SCOUT, 0, "高雄", "", 13, 1},
        {air_orders::STRIKE, 0, "高雄", "マニラ", 0, 100000},
    });
    EXPECT_EQ(why,
              "no base of side 1 named 高雄\n"
              "target not hostile 台北\n"
              "ferry to an enemy base マニラ\n"
              "sector outside 1-12\n"
              "count not parked at 高雄\n");
    EXPECT_EQ(first_active(0), -1);
}

TEST_F(SampleAir, AScoutSlotTakesOffAtTheEndOfThePhase)
{
    ASSERT_EQ(air_orders::apply_all({{air_orders::SCOUT, 0, "高雄", "", 4, 3}}), "");
    base& t = gm->bs[takao];
    // Read after the row on purpose: planning a scout slot leaves its aircraft in the parked list,
    // and they go only when the step sends them off. Sector 4 of the row is slot index 3.
    const int ready = ac_loads_num(t.ac);
    phase_base_step();
    EXPECT_EQ(t.srch[3].state, 1);
    EXPECT_EQ(ac_loads_num(t.ac), ready - 3);
    // The next step lands them, waiting for repair.
    phase_base_step();
    EXPECT_EQ(t.srch[3].state, 1);
    EXPECT_EQ(ac_loads_num(t.ac), ready - 3);
}

TEST_F(SampleAir, TheSearchRowHidesTheEnemyUntilFoundAndOffShowsAll)
{
    ASSERT_EQ(air_orders::apply_all({{air_orders::SEARCH, 0, "", "", 0, 1}}), "");
    EXPECT_EQ(gm->h.option[air_orders::k_search_option], 1);
    EXPECT_EQ(gm->h.srch_disp, 1);
    // Switching the option on clears the sight words of bases and fleets, so nothing of the enemy
    // is known yet.
    EXPECT_FALSE(is_tf_sighted(1, 2));
    EXPECT_FALSE(is_bs_sighted(manila));
    ASSERT_EQ(air_orders::apply_all({{air_orders::SEARCH, 0, "", "", 0, 0}}), "");
    EXPECT_EQ(gm->h.srch_disp, 0);
    // Switching it off sets all 16 bits of those words, so fleets from both ends of the table show
    // without any search.
    EXPECT_TRUE(is_tf_sighted(1, 2));
    EXPECT_TRUE(is_tf_sighted(1, 20));
    EXPECT_EQ(air_orders::apply_all({{air_orders::SEARCH, 0, "", "", 0, 2}}), "search option not 0 or 1\n");
}

// 馬公's convoy (transport fleet 16, ten merchants of 45,000 and 3 troop units) and トラック's
// (fleet 17, six of 36,000 and 2).
constexpr route_pt k_mako_takao{10148, 6758};
constexpr route_pt k_truk_saipan{13294, 7507};

TEST_F(SampleAir, TheOrderTableRefusesConvoysItCannotRun)
{
    using air_orders::CONVOY;
    // Fleet 16 keeps its route in record 1, as records count from fleet 15. The copy is compared
    // byte by byte below.
    const sl before = sl_data[0][1];
    // The checks run in a fixed order (fleet, bases, position, land, one-way cargo, holds), so a
    // row must be right up to the one it tests. The fifth asks for 45001 against a hold of 45000,
    // the sixth for 4 of kind 10 against 3.
    const std::string why = air_orders::apply_all({
        {CONVOY, 0, "馬公", "高雄", 0, 0, {14, false, {k_mako_takao}, {4, 100}, {}}},
        {CONVOY, 0, "馬公", "マニラ", 0, 0, {16, false, {k_mako_takao}, {4, 100}, {}}},
        {CONVOY, 0, "高雄", "馬公", 0, 0, {16, false, {k_mako_takao}, {4, 100}, {}}},
        {CONVOY, 0, "馬公", "高雄", 0, 0, {16, false, {}, {4, 100}, {}}},
        {CONVOY, 0, "馬公", "高雄", 0, 0, {16, false, {k_mako_takao}, {4, 45001}, {}}},
        {CONVOY, 0, "馬公", "高雄", 0, 0, {16, false, {k_mako_takao}, {10, 4}, {}}},
        {CONVOY, 0, "馬公", "高雄", 0, 0, {16, false, {k_mako_takao}, {8, 100}, {}}},
        {CONVOY, 0, "馬公", "高雄", 0, 0, {16, false, {k_mako_takao}, {14, 100}, {}}},
        {CONVOY, 0, "トラック", "サイパン", 0, 0, {17, true, {k_truk_saipan}, {10, 2}, {4, 100}}},
        {CONVOY, 0, "トラック", "サイパン", 0, 0, {17, true, {k_truk_saipan}, {4, 36001}, {}}},
        {CONVOY, 0, "トラック", "サイパン", 0, 0, {15, true, {k_truk_saipan}, {4, 100}, {}}},
    });
    EXPECT_EQ(why,
              "fleet outside 15-29\n"
              "no base of side 0 named マニラ\n"
              "fleet 16 not at 高雄\n"
              "leg 0 crosses land\n"
              "cargo out over the hold of ship 962\n"
              "cargo out over the hold of ship 962\n"
              "cargo out over the hold of ship 962\n"
              "cargo out kind outside -1..12\n"
              "cargo back on a one-way route\n"
              "cargo out over the hold of ship 972\n"
              "fleet 15 not at トラック\n");
    // All checks come before the first write, so refused rows leave both the route record and the
    // ships' planned cargo as they were.
    EXPECT_EQ(std::memcmp(&sl_data[0][1], &before, sizeof before), 0);
    EXPECT_EQ(ship_data[0][962].cargo2_kind, CARGO_EMPTY);
    // At the limits of the holds.
    EXPECT_EQ(air_orders::apply_all({
                  {CONVOY, 0, "馬公", "高雄", 0, 0, {16, false, {k_mako_takao}, {4, 45000}, {10, 3}}},
                  {CONVOY, 0, "トラック", "サイパン", 0, 0, {17, true, {k_truk_saipan}, {10, 2}, {}}},
              }),
              "");
}

TEST_F(SampleAir, AShuttleFromMakoCarriesFoodOutAndAmmunitionBack)
{
    const int mako = air_orders::base_named("馬公");
    ASSERT_EQ(air_orders::apply_all({{air_orders::CONVOY, 0, "馬公", "高雄", 0, 0,
                                      {16, false, {k_mako_takao}, {4, 1000}, {7, 200}}}}),
              "");
    const sl& r = sl_data[0][1];
    // The destination's number sits from bit 4 up, above the flags: base 5 would give 3 + 80 = 83.
    // Flag 8 is absent because the route is not one-way.
    EXPECT_EQ(r.bits, 1 | 2 | (takao << 4));
    EXPECT_EQ(r.load_bs, mako);
    EXPECT_EQ(r.route[0].x, k_mako_takao.x);
    // One sea point fills the first place; the unused ones hold -1.
    EXPECT_EQ(r.route[1].x, -1);
    const tf& t = tf_data[0][16];
    // Stocks before the fleet moves; applying the row only plans cargo and takes no goods from the
    // base.
    const int food = gm->bs[mako].goods[4], ammo = gm->bs[takao].goods[7], food_at = gm->bs[takao].goods[4];
    const int ammo_home = gm->bs[mako].goods[7];
    fleet_phase();
    // Loaded at the first hour and under way by the sea point.
    EXPECT_EQ(gm->bs[mako].goods[4], food - 10000);
    EXPECT_EQ(t.target_bs, takao);
    EXPECT_EQ(ship_data[0][962].cargo0_kind(), 4);
    // A target is noted only when it changes, so the list holds the turnarounds, not the phases.
    // The limit of 24 phases ends the loop if the fleet never turns, and the comparison below then
    // fails.
    std::vector<int> targets{t.target_bs};
    for (int phase = 0; phase < 24 && targets.size() < 3; ++phase) {
        fleet_phase();
        if (t.target_bs != targets.back()) targets.push_back(t.target_bs);
    }
    // Out to 高雄 with the food, back to 馬公 with the ammunition.
    ASSERT_EQ(targets, (std::vector<int>{takao, mako, takao}));
    // Ten merchants with 1000 each deliver 10000, and bring back 10 x 200 = 2000 of the other
    // goods.
    EXPECT_EQ(gm->bs[takao].goods[4], food_at + 10000);
    EXPECT_EQ(gm->bs[takao].goods[7], ammo - 2000);
    EXPECT_EQ(gm->bs[mako].goods[7], ammo_home + 2000);
    // By the third target the fleet has loaded at 馬公 twice, so 20000 are gone there while only the
    // first 10000 have reached 高雄.
    EXPECT_EQ(gm->bs[mako].goods[4], food - 20000);
    EXPECT_EQ(r.bits & 6, 0);
}

}  // namespace
