/*
 * Follows an air group through its life: formed from aircraft parked at a base or aboard ships,
 * settled on a base or fleet, and dissolved by giving its aircraft back. The tests share group 0
 * of side 0, base 1 and five aircraft types with known range and maintenance class. A test parks
 * aircraft, adds units, calls one step and then checks both sides of the transfer, so nothing may
 * be lost or doubled unless the case says so.
 */
#include <gtest/gtest.h>

#include "data/air_group.h"
#include "data/d_move.h"
#include "tests/support/air_world.h"
#include "tests/support/log_capture.h"

namespace {

struct Group : ::testing::Test {
    // Members are initialised in the order declared, so the world has to stand before b binds to a
    // base through gm.
    air_world w;
    base& b = gm->bs[1];
    af& a = af_data[0][0];
    void SetUp() override
    {
        a.use = 1;
        b.airfield = 100;
        air_world::actp(0, 1, 2, 0, 0, 900, 2);   // carrier fighter
        air_world::actp(0, 2, 5, 1, 1, 700, 3);   // carrier bomber, maintenance class 1
        air_world::actp(0, 3, 8, 1, 3, 800, 1);   // floatplane, maintenance class 3
        air_world::actp(0, 4, 10, 1);             // flying boat
        air_world::actp(0, 5, 11, 1);             // transport
    }
    // The pointer is read anew on each call because the unit list belongs to the group and becomes
    // null when the group is dissolved.
    oad* units() const { return af_oad[0][0]; }
};

TEST_F(Group, FormingAtABaseChargesItAndSetsTheLandingFlags)
{
    air_world::crew_rule(true);
    air_world::supply(true);
    b.goods[9] = 100;
    b.bcrew[3] = 10;
    b.bcrew[2] = 10;
    // Of 8 ready bombers the unit takes 6, leaving 2; the 1 in the next count is not touched. The
    // 6 crews come from grade 3, 10 to 4, and the supply charge is 6 x 3 = 18.
    air_world::set(b.ac[0], 2, {8, 1});
    // The unit carries equipment 2, so this value turns up as the group's sortie.
    actype_data[0][2].load[2].high_alt = 3;
    air_world::unit(0, 0, 2, 2, {0, 0, 0, 6});
    af_form_bs(0, 1, 0);
    EXPECT_EQ(air_world::parked(1, 2, 0), 2);
    EXPECT_EQ(air_world::parked(1, 2, 1), 1);
    EXPECT_EQ(b.bcrew[3], 4);
    EXPECT_EQ(b.goods[9], 100 - 6 * 3);
    EXPECT_EQ(a.range, 700);
    EXPECT_EQ(a.rest, 700);
    EXPECT_EQ(a.sortie, 3);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.landing_val, 1);
    EXPECT_EQ(a.wp[0].x, -1);
    EXPECT_EQ(a.land_caps, 1);
    // A second unit flown by grade-2 crews loses the carrier bit too.
    af_clear(0, 0);
    a.use = 1;
    air_world::set(b.ac[0], 2, {8});
    air_world::unit(0, 0, 2, 2, {0, 0, 0, 2});
    // The carrier bit holds for the whole group: one unit with grade 2 crews clears it although
    // the other unit is all grade 3.
    air_world::unit(0, 0, 2, 2, {0, 0, 2, 0});
    af_form_bs(0, 1, 0);
    EXPECT_EQ(a.land_caps, 0);
    EXPECT_EQ(a.oad_num, 2);
}

TEST_F(Group, AUnitLargerThanTheReadyAircraftTakesOnlyThose)
{
    air_world::set(b.ac[0], 1, {3, 9});
    // The unit asks for 2 + 4 = 6 aircraft but only 3 are ready; the 9 in the second count cannot
    // fill in. All 3 end up with grade 3 crews here, where the crew rule was not switched on.
    air_world::unit(0, 0, 1, 0, {2, 0, 0, 4});
    air_world::unit(0, 0, 4, 0, {0, 0, 0, 5});   // not parked: emptied
    af_form_bs(0, 1, 0);
    ASSERT_EQ(a.oad_num, 1);
    EXPECT_EQ(units()[0].num, 3);
    EXPECT_EQ(units()[0].grade[0], 0);
    EXPECT_EQ(units()[0].grade[3], 3);
    EXPECT_EQ(air_world::parked(1, 1, 0), 0);
    EXPECT_EQ(air_world::parked(1, 1, 1), 9);
}

TEST_F(Group, SettlingOnABaseNeedsEquipment)
{
    LogCapture log;
    air_world::set(b.ac[0], 1, {5});
    air_world::unit(0, 0, 1, -1, {0, 0, 0, 2});
    af_set_base(0, 1, 0);
    EXPECT_TRUE(log.has("!af_set_base()\n afp->oad[0].equip_val == NG\n"));
    EXPECT_EQ(b.af_flag, 0);
    // The refused call took no aircraft: 5 - 2 leaves 3 after this second, valid one. Grade 3 pays
    // for the 2 in the unit and the 4 spare crews the group carries.
    units()[0].equip_val = 0;
    air_world::crew_rule(true);
    b.fcrew[3] = 10;
    a.crew[3] = 4;
    a.arrived = 1;
    af_set_base(0, 1, 0);
    EXPECT_EQ(b.af_flag, 1);
    EXPECT_EQ(a.arrived, 0);
    EXPECT_EQ(b.fcrew[3], 10 - 2 - 4);
    EXPECT_EQ(air_world::parked(1, 1, 0), 3);
}

TEST_F(Group, LaunchFromACarrierKeepsTheCarrierBitUntilAFloatplaneJoins)
{
    tf& t = tf_data[0][2];
    t.use = 1;
    t.x = 5000, t.y = 3000;
    air_world::unit(0, 0, 1, 0, {3, 0, 0, 1}, 7);
    air_world::unit(0, 0, 2, 2, {0, 0, 0, 4}, 7);
    // A unit without aircraft is dropped, which leaves two. The group's range is that of its
    // shortest-ranged type, 700 rather than 900.
    air_world::unit(0, 0, 2, 2, {0, 0, 0, 0}, 7);
    af_form_tf(0, 2, 0);
    EXPECT_EQ(a.oad_num, 2);
    EXPECT_EQ(a.land_caps, 1);
    EXPECT_EQ(units()[0].grade[0], 0);
    EXPECT_EQ(units()[0].grade[3], 4);
    EXPECT_EQ(a.range, 700);
    EXPECT_EQ(a.x, 5000);
    EXPECT_EQ(a.landing_val, 2);
    air_world::unit(0, 0, 3, 0, {0, 0, 0, 1}, 8);
    af_form_tf(0, 2, 0);
    EXPECT_EQ(a.land_caps, 0);
}

TEST_F(Group, TakingAircraftFromShipsAndGivingThemBack)
{
    air_world::supply(true);
    air_world::clas(0, 0, SK_CV, 1, 100).ac_cap = 40;
    ship& cv = air_world::make(0, 7, SK_CV, 0);
    cv.gas = 50;
    air_world::set(cv.ac[0], 1, {6, 2});
    air_world::unit(0, 0, 1, 0, {0, 0, 0, 4}, 7);
    af_set_ship(0, 0);
    EXPECT_EQ(air_world::aboard(0, 7, 1, 0), 2);
    // The ship pays for fuel at launch: 4 fighters at 2 each take 50 down to 42.
    EXPECT_EQ(cv.gas, 50 - 4 * 2);
    af_land_sh(0, 0);
    EXPECT_EQ(air_world::aboard(0, 7, 1, 0), 6);
    // A ship that already holds 16 other types loses what comes back.
    for (int i = 0; i < AC_LOAD_N; ++i) air_world::set(cv.ac[i], 20 + i, {1});
    for (int i = 0; i < AC_LOAD_N; ++i) air_world::actp(0, 20 + i, 2, 0);
    af_land_sh(0, 0);
    // Types 20 to 35 fill all 16 entries, so type 1 finds no place, and none of the types already
    // aboard is pushed out for it.
    EXPECT_EQ(ac_loads_find(1, cv.ac), -1);
    EXPECT_EQ(ac_loads_num(cv.ac), 16);
}

TEST_F(Group, UnitsGivenBackWaitForRepairByMaintenanceClass)
{
    ac_load arr[AC_LOAD_N];
    for (ac_load& e : arr) ac_load_clear(&e);
    air_world::unit(0, 0, 1, 0, {0, 0, 0, 5});
    air_world::unit(0, 0, 2, 0, {0, 0, 0, 6});
    air_world::unit(0, 0, 3, 0, {0, 0, 0, 7}, 9);
    // Nothing comes back ready. The waiting count is 3 plus the maintenance class: class 0 goes to
    // count 3, class 1 to 4 and class 3 to 6.
    EXPECT_EQ(ac_loads_from_af(arr, 0, 0), 18);
    EXPECT_EQ(arr[0].num[3], 5);
    EXPECT_EQ(arr[0].num[0], 0);
    EXPECT_EQ(arr[1].num[4], 6);
    EXPECT_EQ(arr[2].num[6], 7);
    // Only the unit from ship 9 is taken, and the list is rebuilt from its start, so the earlier
    // entries are gone.
    EXPECT_EQ(ac_loads_from_af_sh(arr, 0, 9, 0), 7);
    EXPECT_EQ(arr[0].type, 3);
    EXPECT_EQ(arr[1].type, -1);
    EXPECT_EQ(ac_loads_from_af(arr, 64, 0), 0);
    // No entry free: the unit is emptied and its aircraft lost.
    for (int i = 0; i < AC_LOAD_N; ++i) air_world::set(arr[i], 40 + i, {1});
    EXPECT_EQ(ac_loads_add_oad(0, arr, a.oad_num, units()), 0);
    EXPECT_EQ(units()[0].type, -1);
}

TEST_F(Group, LandingAtABaseDissolvesTheGroup)
{
    air_world::crew_rule(true);
    b.af_flag = 1;
    air_world::set(b.ac[0], 1, {1});
    air_world::unit(0, 0, 1, 0, {0, 1, 0, 3});
    air_world::unit(0, 0, 2, 0, {0, 0, 0, 2});
    a.crew[0] = 5;
    af_land_bs(0, 1, 0);
    // Landing puts aircraft straight into the ready count: 1 parked plus 1 + 3 landed is 5.
    // Fighter crews return to fcrew and bomber crews to bcrew, each to its own grade.
    EXPECT_EQ(air_world::parked(1, 1, 0), 5);
    EXPECT_EQ(air_world::parked(1, 2, 0), 2);
    EXPECT_EQ(b.fcrew[1], 1);
    EXPECT_EQ(b.fcrew[3], 3);
    EXPECT_EQ(b.bcrew[3], 2);
    EXPECT_EQ(a.use, 0);
    EXPECT_EQ(a.oad_num, 0);
    EXPECT_EQ(af_oad[0][0], nullptr);
    EXPECT_EQ(a.crew[0], 0);
    EXPECT_EQ(b.af_flag, 0);
}

TEST_F(Group, NewGroupForABaseStaysInactive)
{
    b.af_flag = 1;
    for (int i = 0; i < 3; ++i) af_data[0][i].use = 1;
    // The first free group is handed out with use still 0, so the caller has to activate it. No
    // free group, or a base number out of range, gives -1.
    EXPECT_EQ(af_new_bs(1, 0), 3);
    EXPECT_EQ(af_data[0][3].use, 0);
    EXPECT_EQ(b.af_flag, 0);
    for (int i = 0; i < AF_N; ++i) af_data[0][i].use = 1;
    EXPECT_EQ(af_new_bs(1, 0), -1);
    EXPECT_EQ(af_new_bs(BS_N, 0), -1);
}

TEST_F(Group, SettlingOnAFleet)
{
    sf& f = sf_data[0][3];
    f.use = 1;
    f.x = 700, f.y = 800;
    actype_data[0][3].load[0].high_alt = 4;
    air_world::unit(0, 0, 3, 0, {1, 1, 0, 1});
    // This empty unit is dropped and does not affect the range. Unlike forming at a base, settling
    // on a fleet leaves sortie at 0 despite the equipment's value.
    air_world::unit(0, 0, 1, 0, {0, 0, 0, 0});
    af_set_fleet(0, 3, 0, AFP_SF);
    EXPECT_EQ(a.oad_num, 1);
    EXPECT_EQ(units()[0].grade[3], 3);
    EXPECT_EQ(a.sortie, 0);
    EXPECT_EQ(a.x, 700);
    EXPECT_EQ(a.range, 800);
    EXPECT_EQ(f.af_flag, 1);
}

TEST_F(Group, PilotCarryingCapacity)
{
    air_world::unit(0, 0, 4, 0, {0, 0, 0, 3});
    air_world::unit(0, 0, 5, 0, {0, 0, 0, 2});
    air_world::unit(0, 0, 1, 0, {0, 0, 0, 9});
    af_calc_trans_cap(0, 0);
    // Each flying boat carries 10 pilots and each transport 5; the fighters add nothing, which
    // makes 40.
    EXPECT_EQ(a.pilot_cap, 3 * 10 + 2 * 5);
}

TEST_F(Group, EmptyGroupsAreCleared)
{
    air_world::unit(0, 0, 1, 0, {0, 0, 0, 2});
    EXPECT_EQ(af_del_empty(0, 0), 0);
    units()[0].type = -1;
    EXPECT_EQ(af_del_empty(0, 0), 1);
    EXPECT_EQ(a.use, 0);
}

}  // namespace
