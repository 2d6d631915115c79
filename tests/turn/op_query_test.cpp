// Weather and flying skill, fleet contacts, base ship lists and anchorage, cargo, aircraft slots,
// one point of damage to a fleet, and the loss of a troop unit.
#include <gtest/gtest.h>

#include <cstdlib>

#include "data/shiplist_check.h"
#include "tests/support/popup_answer.h"
#include "tests/turn/ops_world.h"
#include "turn/op_query.h"

namespace {

// With the option off both queries answer 0, even for code 2, which reads -1 once it is on.
// Weather cells are 2000 units wide, so x 4100 and 5999 share column 2 and 6000 starts the next.
TEST(Weather, CodesSkillsAndTheOptionSwitch)
{
    ops_world w;
    ops_world::weather(4100, 2100, 7);
    gm->bs[0].x = 4100;
    gm->bs[0].y = 2100;
    EXPECT_EQ(weather_at(4100, 2100), 0);          // option off
    EXPECT_EQ(get_weather_skill(7), 0);
    EXPECT_EQ(get_weather_skill(2), 0);
    ops_world::weather_on(true);
    EXPECT_EQ(weather_at(4100, 2100), 7);
    EXPECT_EQ(weather_at(5999, 3999), 7);          // same cell (2, 1)
    EXPECT_EQ(weather_at(6000, 2100), 0);
    EXPECT_EQ(get_bs_weather(0), 7);
    // The value is the lowest crew grade that can fly in that weather, and -1 means that no grade
    // can.
    const int skills[10] = {0, 2, -1, 1, -1, 3, -1, -1, 1, -1};
    for (int c = 0; c < 10; ++c) EXPECT_EQ(get_weather_skill(c), skills[c]) << c;
    // The climate bits below the code do not leak into it.
    gm->weat_map[0] = static_cast<int16_t>((3 << 3) | 5);
    EXPECT_EQ(weather_at(0, 0), 3);
    // Positions off the map read the edge cells instead of memory beyond the map.
    gm->weat_map[95] = static_cast<int16_t>(8 << 3);
    // Dividing by 2000 gives cell (16, 6), past the edge on both axes, which is pulled back to the
    // last cell, 95.
    EXPECT_EQ(weather_at(32000, 12000), 8);
    EXPECT_EQ(weather_at(-1, -1), 3);
}

// This is a list of its own and does not follow get_weather_skill(): code 8 asks only for grade 1
// there, yet fleet air operations are refused in it.
TEST(Weather, FleetAirOperationsOnlyInFairWeather)
{
    ops_world w;
    ops_world::fleet(0, 0, 100, 100, {});
    EXPECT_EQ(tf_air_weather_ok(0, 0), 1);
    ops_world::weather_on(true);
    const int ok[10] = {1, 1, 0, 1, 0, 1, 0, 0, 0, 0};
    for (int c = 0; c < 10; ++c) {
        ops_world::weather(100, 100, c);
        EXPECT_EQ(tf_air_weather_ok(0, 0), ok[c]) << c;
        EXPECT_EQ(get_tf_weather(0, 0), c);
    }
}

// Contact reaches up to 50 units: 51 apart is a miss, 50 a hit, and either side finds the other.
TEST(Contact, TaskForcesBelowFiftyOneUnits)
{
    ops_world w;
    ops_world::fleet(0, 2, 1000, 1000, {});
    tf& e = ops_world::fleet(1, 5, 1051, 1000, {});
    EXPECT_EQ(tf_near_tf(2, 0), -1);
    e.x = 1050;
    EXPECT_EQ(tf_near_tf(2, 0), 5);
    EXPECT_EQ(tf_near_tf(5, 1), 2);
    // Force 20 lies right on force 2 and force 5 is 50 units off, yet 5 is still returned, so the
    // search does not pick the nearest.
    ops_world::fleet(1, 20, 1000, 1000, {});   // a transport fleet comes first
    EXPECT_EQ(tf_near_tf(2, 0), 5);
    tf_data[1][5].port = 3;
    EXPECT_EQ(tf_near_tf(2, 0), 20);
    ops_world::weather_on(true);
    ops_world::weather(1000, 1000, 2);   // 豪雨 over both
    EXPECT_EQ(tf_near_tf(2, 0), -1);
}

// The offsets 30 and 40 make a distance of exactly 50. The contact mark is kept in the surface
// force, one per submarine fleet number, and hides that force from this fleet alone.
TEST(Contact, SubmarineMeetsEachForceOnce)
{
    ops_world w;
    ops_world::subs(0, 4, 2000, 2000, {});
    tf& e = ops_world::fleet(1, 1, 2030, 2040, {});
    EXPECT_EQ(sf_near_tf(4, 0), 1);
    e.sf_contact[4] = 1;
    EXPECT_EQ(sf_near_tf(4, 0), -1);
    e.sf_contact[4] = 0;
    // Base 0 is a real port, so port must not be tested as a plain true or false.
    sf_data[0][4].port = 0;
    EXPECT_EQ(sf_near_tf(4, 0), -1);
}

// Being at a base takes exact coordinates, one unit off is a miss. The ship lists and anchorage
// sums further down go by the port field, so both fleets get port 0 before them.
TEST(BaseQueries, FleetOnABaseAndShipListsWithAnchoredFleets)
{
    ops_world w;
    ops_world::wclas(0, 0, 20, 10, 1000, 5000, SK_WS, 9, 7);
    ops_world::wclas(0, 1, 20, 10, 1000, 5000, SK_CV, 1, 30);
    ops_world::wclas(1, 0, 20, 10, 1000, 5000, SK_WS, 9, 7);
    ops_world::sclas(0, 0, 15, 10, 1000, 5000, 3);
    tf& t = ops_world::fleet(0, 0, 1000, 2000, {1, 2});
    ops_world::fleet(0, 0, 1000, 2000, {3}, 1);
    EXPECT_EQ(tf_at_bs(0, 0), 0);
    t.x = 1001;
    EXPECT_EQ(tf_at_bs(0, 0), -1);
    t.x = 1000;
    t.port = 0;
    sf& f = ops_world::subs(0, 0, 1000, 2000, {4});
    f.port = 0;
    EXPECT_EQ(sf_at_bs(0, 0), 0);
    ops_world::make(0, 5, SK_WS, 0);
    bs_ins(0, 5, 0);
    ship_data[0][5].set_state(SS_LIGHT);

    bs_ship_ent* list = nullptr;
    ASSERT_EQ(bs_ship_list(0, 0, BL_WS, &list), 3);
    // Ships based there come first, those of anchored fleets after them in fleet order.
    EXPECT_EQ(list[0].no, 5);
    EXPECT_EQ(list[0].state, SS_LIGHT);
    EXPECT_EQ(list[1].no, 1);
    EXPECT_EQ(list[2].no, 2);
    // The caller owns the list and frees it before the pointer is reused for the next call.
    std::free(list);
    ASSERT_EQ(bs_ship_list(0, 0, BL_CV, &list), 1);
    EXPECT_EQ(list[0].no, 3);
    std::free(list);
    ASSERT_EQ(bs_ship_list(0, 0, BL_SUB, &list), 1);
    EXPECT_EQ(list[0].no, 4);
    std::free(list);
    EXPECT_EQ(bs_ship_list(0, 0, BL_MC, &list), 0);
    std::free(list);

    // Side 1 never counts anchored fleets.
    ops_world::make(1, 6, SK_WS, 0);
    bs_ins(3, 6, 1);
    tf& a = ops_world::fleet(1, 2, gm->bs[3].x, gm->bs[3].y, {7});
    a.port = 3;
    ASSERT_EQ(bs_ship_list(1, 3, BL_WS, &list), 1);
    EXPECT_EQ(list[0].no, 6);
    std::free(list);

    EXPECT_EQ(get_tf_anchor_size(0, 0), 7 + 7 + 30);
    EXPECT_EQ(get_sf_anchor_size(0, 0), 3);
    EXPECT_EQ(get_bs_anchor_use(0, 0), 7 + 44 + 3);
    // The anchorage does count side 1's anchored fleet, 7 for ship 6 and 7 for ship 7, although
    // the ship list above leaves it out.
    EXPECT_EQ(get_bs_anchor_use(3, 1), 7 + 7);
    EXPECT_EQ(ship_lists_check(0), "");
}

TEST(BaseQueries, CargoAircraftSlotsDocksAndCrewLevel)
{
    ops_world w;
    ops_world::wclas(0, 0, 10, 10, 1000, 5000, SK_MC, 11);
    ops_world::fleet(0, 15, 0, 0, {950, 951, 952});
    ship_data[0][950].set_cargo0_kind(10);
    ship_data[0][950].cargo0 = 3;
    ship_data[0][951].set_cargo0_kind(10);
    ship_data[0][951].cargo0 = 2;
    ship_data[0][952].set_cargo0_kind(7);
    ship_data[0][952].cargo0 = 900;
    EXPECT_EQ(get_tf_cargo(15, 10, 0), 5);
    EXPECT_EQ(get_tf_cargo(15, 7, 0), 900);
    EXPECT_EQ(get_tf_cargo(15, 4, 0), 0);

    ship_data[0][950].ac[2] = {9, {4, 0, 1, 0, 0, 0, 2}};
    EXPECT_EQ(get_sh_ac_num(950, 0), 7);

    actype_data[0][9].flags = static_cast<uint16_t>(1 | (2 << 4));
    actype_data[0][12].flags = static_cast<uint16_t>(1 | (5 << 4));
    base& b = gm->bs[1];
    for (ac_load& a : b.ac) a = {-1, {}};
    b.ac[3] = {9, {1, 1, 0, 0, 0, 0, 0}};
    b.ac[5] = {12, {0, 0, 0, 4, 0, 0, 0}};
    b.ac[7] = {9, {0, 0, 0, 0, 0, 0, 0}};   // used slot without aircraft
    EXPECT_EQ(bs_ac_slot_cnt(1), 3);
    EXPECT_EQ(bs_ac_find(1, 12), 5);
    EXPECT_EQ(bs_ac_find(1, 13), -1);
    EXPECT_EQ(ac_slot_sum(0, 2, b.ac), 2);
    EXPECT_EQ(ac_slot_sum(0, 5, b.ac), 4);
    // This call rearranges the base's slots before it answers: the empty type 9 slot goes and the
    // count falls from 3 to 2. A slot number from bs_ac_find(), such as the 5 above, does not hold
    // after it.
    EXPECT_EQ(bs_ac_free_slot(1), 2);   // tidied: two types at the front
    EXPECT_EQ(bs_ac_slot_cnt(1), 2);

    ship_doc d{};
    for (size_t ix = 0; ix < sizeof d.ship / sizeof d.ship[0]; ++ix) d.ship[ix] = -1;
    d.ship[0] = 3;
    // Ship number 0 is valid and counts; only -1 marks a free dock.
    d.ship[6] = 0;
    EXPECT_EQ(ship_doc_cnt(&d), 2);

    srch_slot slot{-1, -1, 0, 0};
    EXPECT_EQ(oad_list_crew_level(&slot, nullptr), -1);
    slot.state = 1;
    EXPECT_EQ(oad_list_crew_level(&slot, nullptr), 3);
    // The level is the lowest grade that has crews, here 2. The second entry has nine crews of
    // grade 0 but type -1, and would pull the answer to 0 if it were read. A slot in use without
    // entries gives 3.
    oad e[2] = {{9, 0, {0, 0, 2, 5}, 7, -1}, {-1, 0, {9, 0, 0, 0}, 9, -1}};
    slot.oad_num = 2;
    EXPECT_EQ(oad_list_crew_level(&slot, e), 2);   // the empty entry does not count
}

// The factor comes from the row of the side that holds the base: raising level[1][1] to 300 turns
// 10 into 30.
TEST(BaseQueries, CombatPowerFollowsTheTechnologyFactor)
{
    ops_world w;
    gm->bs[4].combat = 12;   // an American base: side 1
    EXPECT_EQ(get_bs_cu_power(4), 12 * 10);
    gm->tec.level[1][1] = 300;
    EXPECT_EQ(get_bs_cu_power(4), 12 * 30);
    EXPECT_EQ(get_bs_cu_power(1), 0);
}

// One point is taken from each ship, then step x 1000 / class size decides its state. Ship 11 at
// 870 is only lightly damaged, while a merchant at that ratio would sink.
TEST(DamageStep, MerchantsSinkSoonerAndStatesFollowTheRatio)
{
    ops_world w(0);
    ops_world::wclas(0, 0, 10, 10, 1000, 5000, SK_MC, 11, 10);
    ops_world::wclas(0, 1, 20, 10, 1000, 5000, SK_WS, 9, 100);
    tf& t = ops_world::fleet(0, 3, 0, 0, {950});
    ops_world::fleet(0, 3, 0, 0, {10, 11, 12, 13, 14}, 1);
    ship_data[0][950].step = 9;    // 900 -> 800: a merchant sinks below 875
    ship_data[0][10].step = 100;   // 990: unchanged
    ship_data[0][11].step = 88;    // 870: 小破
    ship_data[0][12].step = 75;    // 740: 中破
    ship_data[0][13].step = 63;    // 620: 大破
    ship_data[0][14].step = 50;    // 490: sunk
    // Ship 950 is first in the list and sinks during the walk; the ships behind it must still lose
    // their point, as the 99 of ship 10 shows.
    tf_damage_step(3, 0);
    EXPECT_EQ(ship_data[0][950].state(), SS_SUNK);
    EXPECT_EQ(ship_data[0][10].state(), SS_NORMAL);
    EXPECT_EQ(ship_data[0][10].step, 99);
    EXPECT_EQ(ship_data[0][11].state(), SS_LIGHT);
    EXPECT_EQ(ship_data[0][12].state(), SS_MEDIUM);
    EXPECT_EQ(ship_data[0][13].state(), SS_HEAVY);
    EXPECT_EQ(ship_data[0][14].state(), SS_SUNK);
    EXPECT_EQ(t.sh_num, 4);
    EXPECT_EQ(ops_world::popups_with("ship950は沈没しました。"), 1);
    EXPECT_EQ(ops_world::popups_with("ship14は沈没しました。"), 1);
    EXPECT_EQ(ship_lists_check(0), "");
}

// A ratio of exactly 500 keeps a warship afloat. On the second call the force is dissolved while
// its own list is being walked, so the walk has to notice the end.
TEST(DamageStep, TheWalkEndsWithTheFleetAndSideOneIsSilent)
{
    ops_world w(0);
    ops_world::wclas(1, 0, 20, 10, 1000, 5000, SK_WS, 9, 2);
    ops_world::wclas(1, 1, 20, 10, 1000, 5000, SK_WS, 9, 0);   // a class without a size
    // The ratio would divide by this zero, so such a ship has to stay as it is.
    tf& t = ops_world::fleet(1, 4, 0, 0, {20, 21});
    tf_damage_step(4, 1);   // 2 -> 1: 500 each, both stay
    EXPECT_EQ(t.sh_num, 2);
    tf_damage_step(4, 1);   // 0: both sink and the force is gone
    EXPECT_EQ(t.use, 0);
    EXPECT_TRUE(least_popups().empty());
    ops_world::fleet(1, 5, 0, 0, {22}, 1);
    tf_damage_step(5, 1);
    EXPECT_EQ(ship_data[1][22].state(), SS_NORMAL);
    EXPECT_EQ(ship_lists_check(1), "");
}

struct unit_case {
    int u, k, m;
    int draw;
    int want_u, want_k, want_m;
};

// One draw picks the kind lost. With 5, 3, 3 a draw of 79 costs a combat unit, 85 construction and
// 95 maintenance; without combat units the split lies at 50. The last construction and the last
// maintenance unit are never taken, so 0, 1, 1 loses nothing.
TEST(UnitLoss, TroopKindByTheTableOfChances)
{
    const unit_case cases[] = {
        {5, 1, 3, 89, 4, 1, 3},   {5, 1, 3, 90, 5, 1, 2},    // e 90, d 0
        {5, 1, 1, 99, 4, 1, 1},                               // e 100
        {5, 3, 3, 79, 4, 3, 3},   {5, 3, 3, 85, 5, 2, 3},   {5, 3, 3, 95, 5, 3, 2},
        {5, 3, 1, 95, 5, 2, 1},                               // e 90, d 100
        {0, 3, 3, 49, 0, 2, 3},   {0, 3, 3, 50, 0, 3, 2},    // d 50
        {0, 3, 1, 0, 0, 2, 1},    {0, 3, 1, 99, 0, 2, 1},    // always construction
        {0, 1, 1, 0, 0, 1, 1},    {0, 1, 5, 0, 0, 1, 4},
    };
    ops_world w(0);
    for (const unit_case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.u << "," << c.k << "," << c.m << " draw " << c.draw);
        base& b = gm->bs[2];
        b.combat = static_cast<uint8_t>(c.u);
        b.constr = static_cast<uint8_t>(c.k);
        b.maint = static_cast<uint8_t>(c.m);
        rnd_script({c.draw});
        bs_unit_loss(2);
        EXPECT_EQ(b.combat, c.want_u);
        EXPECT_EQ(b.constr, c.want_k);
        EXPECT_EQ(b.maint, c.want_m);
        // The draw is used up even where no unit can be lost, which keeps the random sequence in
        // step.
        EXPECT_EQ(rnd_script_left(), 0);
    }
    // One world serves all 13 cases, so the totals add up: 3 + 5 + 4 = 12, one less than the cases
    // because 0, 1, 1 books no loss.
    EXPECT_EQ(loss_data.player_total.combat, 3);
    EXPECT_EQ(loss_data.player_total.constr, 5);
    EXPECT_EQ(loss_data.player_total.maint, 4);
}

}  // namespace
