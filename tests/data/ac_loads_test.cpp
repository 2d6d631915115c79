/*
 * Checks the rules for aircraft held at bases and on ships: how load entries are tidied, summed
 * and cut, what may land where, which equipment a mission gets, and how a formation fills itself.
 * The tests write straight into the global game tables through air_world's helpers, call one rule
 * and read back the entries, the popup or the log. Loads supplies that world and an empty popup
 * list, and AutoForm adds a formation at base 1 on top of it. Several tests go on from the state
 * an earlier call left, so the order of the steps matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/ac_loads.h"
#include "data/d_move.h"
#include "platform/le.h"
#include "tests/support/air_world.h"
#include "tests/support/log_capture.h"
#include "tests/support/popup_answer.h"

namespace {

// The world is a member, so GoogleTest builds a new one with each test object. The popup list is
// global and has to be cleared separately.
struct Loads : ::testing::Test {
    air_world w;
    void SetUp() override { least_popups().clear(); }
    static std::string last_popup() { return least_popups().empty() ? "" : least_popups().back().text; }
};

TEST_F(Loads, PackEmptiesZeroEntriesAndMergesLaterEntriesOfAType)
{
    ac_load a[AC_LOAD_N];
    for (ac_load& e : a) ac_load_clear(&e);
    air_world::set(a[0], 5, {0});
    air_world::set(a[1], 7, {3});
    air_world::set(a[2], 7, {2});
    air_world::set(a[4], 9, {0, 1});
    air_world::set(a[5], 7, {0, 0, 4});
    // Emptying type 5 and closing the gaps gives 7, 7, 9, 7. The later sevens are then added to
    // the first, count by count: 3 + 2 = 5 in num[0] and 4 in num[2]. Their places are left empty,
    // which gives 7, -1, 9, -1.
    ac_loads_pack(a);
    EXPECT_EQ(a[0].type, 7);
    EXPECT_EQ(a[0].num[0], 5);
    EXPECT_EQ(a[0].num[2], 4);
    // The merged entries stay empty where they stood.
    EXPECT_EQ(a[1].type, -1);
    EXPECT_EQ(a[2].type, 9);
    EXPECT_EQ(a[3].type, -1);
    // 5 + 4 of type 7 and 1 of type 9; merging loses no aircraft.
    EXPECT_EQ(ac_loads_num(a), 10);
    // Tidying again closes the gap: the first free entry follows type 9.
    EXPECT_EQ(ac_loads_free(a), 2);
    EXPECT_EQ(a[1].type, 9);
}

TEST_F(Loads, CountsAddedTogetherSaturateInsteadOfWrapping)
{
    ac_load a[AC_LOAD_N];
    for (ac_load& e : a) ac_load_clear(&e);
    air_world::set(a[0], 3, {30000});
    air_world::set(a[1], 3, {30000});
    ac_loads_pack(a);
    // 60000 does not fit a 16-bit count and would turn negative if it wrapped, so the sum stops at
    // 32767. ac_count_add also stops at zero: -5 + 2 gives 0.
    EXPECT_EQ(a[0].num[0], 32767);
    EXPECT_EQ(ac_count_add(-5, 2), 0);
    EXPECT_EQ(ac_count_add(100, -30), 70);
}

TEST_F(Loads, CutRemovesFromTheLongestWaitFirst)
{
    ac_load e;
    air_world::set(e, 1, {10, 0, 0, 0, 0, 3, 4});
    // The second argument is the number to keep, not the number to remove. The entry holds 17, so
    // keeping 20 removes nothing.
    EXPECT_EQ(ac_load_cut(&e, 20), 0);
    // 17 - 8 = 9 go: 4 from num[6], 3 from num[5] and the last 2 from num[0], which leaves 8.
    EXPECT_EQ(ac_load_cut(&e, 8), 9);
    EXPECT_EQ(e.num[6], 0);
    EXPECT_EQ(e.num[5], 0);
    EXPECT_EQ(e.num[0], 8);
}

TEST_F(Loads, UnitPackAndSums)
{
    oad u[4];
    for (oad& e : u) oad_clear(&e);
    u[1].type = 4, u[1].num = 3, u[1].equip_val = 2;
    u[2].type = 5, u[2].num = 0;
    u[3].type = 6, u[3].num = 7, u[3].ship = 12;
    // The empty unit adds nothing, so 3 + 0 + 7 = 10. A length of zero and a null array both give
    // 0.
    EXPECT_EQ(oad_ac_num(4, u), 10);
    EXPECT_EQ(oad_ac_num(0, u), 0);
    EXPECT_EQ(oad_ac_num(4, nullptr), 0);
    // Returns the number of units left. Type 5 goes because its count is 0, and type 6 moves up to
    // index 1.
    EXPECT_EQ(oad_pack(4, u), 2);
    EXPECT_EQ(u[0].type, 4);
    EXPECT_EQ(u[1].type, 6);
    EXPECT_EQ(u[2].type, -1);
    // The ship must match as well: the unit belongs to ship 12, and -1 does not stand for any
    // ship.
    EXPECT_EQ(oad_find(6, 2, u, -1, 12), 1);
    EXPECT_EQ(oad_find(6, 2, u, -1, -1), -1);
    EXPECT_TRUE(is_atomic_ac(49));
    EXPECT_TRUE(is_atomic_ac(50));
    EXPECT_FALSE(is_atomic_ac(48));
}

TEST_F(Loads, LandingRulesByShipKindAircraftKindAndState)
{
    // Two separate conditions: the aircraft kind must suit the ship kind, and the damage must be
    // below medium. The damage rows use kinds that would otherwise be accepted, so their refusal
    // can only come from the state.
    struct Case {
        int ship_kind, ac_kind, state, allowed;
        const char* refusal;
    } cases[] = {
        {SK_SUB, 9, SS_NORMAL, 1, ""},
        {SK_SUB, 8, SS_NORMAL, 0, "この機種は潜水艦に着艦できません。"},
        {SK_WS, 8, SS_NORMAL, 1, ""},
        {SK_WS, 2, SS_NORMAL, 0, "この機種は戦闘艦に着艦できません。"},
        {SK_WS, 8, SS_MEDIUM, 0, "中破以上の損害の艦船には着艦できません。"},
        {SK_AUX, 8, SS_LIGHT, 1, ""},
        {SK_AUX, 9, SS_NORMAL, 0, "この機種は準戦闘艦に着艦できません。"},
        {SK_CV, 2, SS_NORMAL, 1, ""},
        {SK_CV, 5, SS_LIGHT, 1, ""},
        {SK_CV, 7, SS_NORMAL, 1, ""},
        {SK_CV, 12, SS_NORMAL, 1, ""},
        {SK_CV, 8, SS_NORMAL, 0, "この機種は空母に着艦できません。"},
        {SK_CV, 0, SS_NORMAL, 0, "この機種は空母に着艦できません。"},
        {SK_CV, 2, SS_HEAVY, 0, "中破以上の損害の艦船には着艦できません。"},
        {SK_MC, 4, SS_NORMAL, 1, ""},
        {SK_MC, 4, SS_MEDIUM, 0, "中破以上の損害の艦船には着艦できません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ship_kind) + "/" + std::to_string(c.ac_kind) + "/" + std::to_string(c.state));
        least_popups().clear();
        air_world::clas(0, 0, c.ship_kind, 0, 100);
        air_world::make(0, 10, c.ship_kind, 0).set_state(c.state);
        air_world::actp(0, 3, c.ac_kind, c.ac_kind <= 2 ? 0 : 1);
        EXPECT_EQ(land_rule_sh(10, 0, 3, 1), c.allowed);
        EXPECT_EQ(last_popup(), c.refusal);
        // The same question with the last argument 0 must give the same answer without a popup.
        // The list is cleared first so that the message of the first call is not counted.
        least_popups().clear();
        EXPECT_EQ(land_rule_sh(10, 0, 3, 0), c.allowed);
        EXPECT_TRUE(least_popups().empty());
    }
}

TEST_F(Loads, SixteenTypesAboardRefuseANewType)
{
    air_world::clas(0, 0, SK_CV, 1, 100).ac_cap = 80;
    ship& sh = air_world::make(0, 4, SK_CV, 0);
    for (int i = 0; i < AC_LOAD_N; ++i) {
        air_world::actp(0, i, 2, 0);
        air_world::set(sh.ac[i], i, {1});
    }
    air_world::actp(0, 30, 5, 1, 2);
    // Only 16 of the 80 places are taken, so room is not the limit. A type already aboard joins
    // its entry, while a new type would need a seventeenth.
    EXPECT_EQ(can_land_sh(4, 3, 0, 1), 0);
    EXPECT_EQ(can_land_sh(4, 30, 0, 1), -1);
    EXPECT_EQ(last_popup(), "１６機種以上着艦できません。");
    oad u[1];
    oad_clear(&u[0]);
    u[0].type = 30, u[0].num = 4, u[0].grade[3] = 4;
    // A refused landing must leave the unit whole, or the four aircraft would be lost.
    EXPECT_EQ(oad_land_sh(4, 0, 1, u, 4, 0, 0), -1);
    EXPECT_EQ(u[0].num, 4);
    // With one entry free the unit lands into count 3 + maintenance class 2, and is emptied.
    ac_load_clear(&sh.ac[7]);
    // Three of the four land and the unit keeps one. Landing that one adds it to the same count,
    // making 4, and clears the unit's type.
    EXPECT_EQ(oad_land_sh(4, 0, 1, u, 3, 0, 0), 0);
    EXPECT_EQ(air_world::aboard(0, 4, 30, 5), 3);
    EXPECT_EQ(u[0].num, 1);
    EXPECT_EQ(oad_land_sh(4, 0, 1, u, 1, 0, 0), 0);
    EXPECT_EQ(u[0].type, -1);
    EXPECT_EQ(air_world::aboard(0, 4, 30, 5), 4);
}

TEST_F(Loads, CarryCheckAndFreeRoom)
{
    LogCapture log;
    air_world::clas(0, 0, SK_CV, 1, 100).ac_cap = 10;
    air_world::subclas(0, 0, 30).flags = 1 | (1 << 13);
    ship& cv = air_world::make(0, 1, SK_CV, 0);
    air_world::make(0, 2, SK_SUB, 0);
    air_world::actp(0, 3, 2, 0);
    air_world::set(cv.ac[2], 3, {6, 0, 0, 3});
    // 6 + 3 = 9 aircraft against a capacity of 10: 0 means there is still room, here for one.
    EXPECT_EQ(carry_check(0, 1), 0);
    EXPECT_EQ(sh_ac_free(0, 1), 1);
    EXPECT_EQ(cv.ac[0].type, 3);   // tidied
    // Writes to entry 0 because the calls above moved type 3 there from entry 2. With 7 + 3 = 10
    // the ship is full and the check turns to 1.
    cv.ac[0].num[0] = 7;
    EXPECT_EQ(carry_check(0, 1), 1);
    cv.ac[0].num[0] = 1;
    // Only 4 aircraft are aboard now, so the 1 that follows comes from the damage and not from the
    // load.
    cv.set_state(SS_MEDIUM);
    EXPECT_EQ(carry_check(0, 1), 1);
    EXPECT_EQ(sh_ac_free(0, 2), 1);
    EXPECT_EQ(carry_check(0, 2), 0);
    // Ship 3 was not created. The check answers as if it were full and logs the ship's number.
    EXPECT_EQ(carry_check(0, 3), 1);
    EXPECT_TRUE(log.has("!carry_check: ship[0][3].type == NG\n"));
}

TEST_F(Loads, FleetLandingFlags)
{
    air_world::clas(0, 0, SK_CV, 1, 100).ac_cap = 40;
    air_world::clas(0, 1, SK_WS, 6, 100).ac_cap = 2;
    air_world::clas(0, 2, SK_WS, 9, 100);   // a destroyer carries nothing
    ship& cv = air_world::make(0, 1, SK_CV, 0);
    air_world::make(0, 2, SK_WS, 1);
    air_world::make(0, 3, SK_WS, 2);
    tf_data[0][0].use = 1;
    for (int n : {1, 2, 3}) tf_ins(0, -1, n, 0);
    // The flags add up over the fleet: 1 from the carrier and 2 from the warship with room for two
    // aircraft. Medium damage takes away the carrier's 1 and leaves the 2.
    EXPECT_EQ(get_tf_land_flag(0, 0), 3);
    cv.set_state(SS_MEDIUM);
    EXPECT_EQ(get_tf_land_flag(0, 0), 2);
    // Bit 13 is what separates the two submarine classes. Ship 20 of class 1 lacks it and gives 0;
    // ship 21 of class 0 has it and brings in flag 4.
    air_world::subclas(0, 0, 30).flags = 1 | (1 << 13);
    air_world::subclas(0, 1, 30);
    air_world::make(0, 20, SK_SUB, 1);
    sf_data[0][0].use = 1;
    sf_ins(0, 20, 0);
    EXPECT_EQ(get_sf_land_flag(0, 0), 0);
    air_world::make(0, 21, SK_SUB, 0);
    sf_ins(0, 21, 0);
    EXPECT_EQ(get_sf_land_flag(0, 0), 4);
}

TEST_F(Loads, EquipmentChoice)
{
    // The type itself reaches 1000, equipment 2 reaches 600 and equipment 3 reaches 500. A limit
    // is inclusive: 1000 is accepted in mission 0 and 1001 is not.
    actype& t = air_world::actp(0, 3, 5, 1, 0, 1000);
    t.load[2].range = 600;
    t.load[3].range = 500;
    struct Case {
        int mission, distance, p2, r2, p3, r3, a2, a3, expect;
    } cases[] = {
        {0, 1000, 2, 4, 4, 2, 60, 60, 0},
        {0, 1001, 2, 4, 4, 2, 60, 60, -1},
        {2, 700, 2, 4, 4, 2, 60, 60, -1},
        {2, 550, 1, 1, 9, 9, 60, 60, 2},    // only equipment 2 reaches
        {2, 500, 2, 4, 4, 2, 60, 60, 2},    // equal loads: 2
        {2, 500, 2, 4, 5, 2, 60, 60, 3},
        {3, 500, 2, 4, 4, 2, 50, 60, 3},    // accuracy counts in mission 3
        {3, 500, 2, 4, 4, 2, 60, 50, 2},
        {2, 500, 2, 4, 4, 2, 50, 60, 2},    // but not in mission 2
        {5, 9999, 0, 0, 0, 0, 0, 0, 2},
        {1, 10, 2, 4, 4, 2, 60, 60, -1},
        {4, 10, 2, 4, 4, 2, 60, 60, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mission) + "/" + std::to_string(c.distance));
        // The load compared is power times rounds: 2 x 4 and 4 x 2 tie at 8 and go to equipment 2,
        // while 5 x 2 = 10 wins for 3. Mission 3 multiplies by accuracy as well, so 8 x 50 = 400
        // loses to 8 x 60 = 480.
        t.load[2].power = uint16_t(c.p2), t.load[2].rounds = uint16_t(c.r2), t.load[2].accuracy = uint16_t(c.a2);
        t.load[3].power = uint16_t(c.p3), t.load[3].rounds = uint16_t(c.r3), t.load[3].accuracy = uint16_t(c.a3);
        EXPECT_EQ(sel_equip_val(0, 3, c.mission, c.distance), c.expect);
    }
    // Type numbers 120 and -1 are refused even at distance 0, where range cannot be the reason.
    EXPECT_EQ(sel_equip_val(0, 120, 0, 0), -1);
    EXPECT_EQ(sel_equip_val(0, -1, 0, 0), -1);
}

TEST_F(Loads, UsableKindsForAFormation)
{
    // The flags are the ones the fleet test builds: in a fleet, kind 2 needs 1, kind 8 needs 2 and
    // kind 9 needs 4. At a base the floatplane kinds 8 and 10 need a port instead, and kind 9
    // needs both the port and flag 4. The port does not help in a fleet: kind 10 is refused there
    // with 7 and 5.
    struct Case {
        int kind;
        bool fleet;
        int flags, port;
        bool usable;
    } cases[] = {
        {0, false, 0, 0, true},   {0, true, 7, 0, false},  {4, false, 0, 0, true},  {11, true, 7, 9, false},
        {2, true, 1, 0, true},    {2, true, 6, 0, false},  {12, false, 0, 0, true}, {8, false, 0, 0, false},
        {8, false, 0, 5, true},   {8, true, 2, 0, true},   {8, true, 5, 0, false},  {9, false, 4, 0, false},
        {9, false, 4, 5, true},   {9, false, 3, 5, false}, {9, true, 4, 0, true},   {10, false, 0, 5, true},
        {10, false, 0, 0, false}, {10, true, 7, 5, false}, {13, true, 0, 0, true},  {15, false, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.fleet ? " fleet " : " base ") + std::to_string(c.flags) + " " +
                     std::to_string(c.port));
        EXPECT_EQ(ac_kind_usable(c.kind, c.fleet, c.flags, c.port), c.usable);
    }
}

// Formation 0 of side 0, to be filled from base 1. The reference is bound after the base class and
// its world have been built.
struct AutoForm : Loads {
    base& b = gm->bs[1];
    void SetUp() override
    {
        // GoogleTest calls only the overriding SetUp, so the one of Loads has to be called from
        // here to clear the popups.
        Loads::SetUp();
        af_data[0][0].use = 1;
        af_data[0][0].ldp = AFP_BS;
        af_data[0][0].landing_val = 1;
        b.airfield = 100;
    }
    const oad* units() const { return af_oad[0][0]; }
    int count() const { return af_data[0][0].oad_num; }
};

TEST_F(AutoForm, TheAirfieldCapacityAndThePercentLimitTheFormation)
{
    air_world::actp(0, 3, 0, 0);
    air_world::set(b.ac[0], 3, {50});
    b.airfield = 10;
    // The last two arguments are the percentage and the sector, and -1 switches off that limit.
    // The airfield of 10 is then what cuts the 50 parked aircraft down.
    af_fill_auto_bs(0, 0, 1, 100, 0, 0, -1, -1);
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(units()[0].num, 10);
    EXPECT_EQ(units()[0].grade[3], 10);
    EXPECT_EQ(units()[0].equip_val, 0);
    EXPECT_EQ(units()[0].ship, -1);
    EXPECT_EQ(air_world::parked(1, 3, 0), 50);   // charged only when settled

    // A second world replaces the state of the first, so the base is fetched again through gm and
    // the formation is prepared anew.
    air_world w2;
    base& b2 = gm->bs[1];
    b2.airfield = 100;
    af_data[0][0].use = 1;
    af_data[0][0].landing_val = 1;
    air_world::actp(0, 3, 0, 0);
    air_world::set(b2.ac[0], 3, {9});
    // Half of 9 is 4.5, and the share is rounded up to 5. With a sector given, the same share is
    // cut to 3.
    af_fill_auto_bs(0, 0, 1, 100, 0, 0, 50, -1);
    EXPECT_EQ(af_oad[0][0][0].num, 5);
    af_clear(0, 0);
    af_data[0][0].landing_val = 1;
    af_fill_auto_bs(0, 0, 1, 100, 0, 0, 50, 2);
    EXPECT_EQ(af_oad[0][0][0].num, 3);
}

TEST_F(AutoForm, CrewPoolsByGradeGasolineAndWeatherSkill)
{
    // Without the crew rule the whole formation went to grade 3, as in the test above; with it the
    // grades come from the base's pools.
    air_world::crew_rule(true);
    air_world::supply(true);
    air_world::actp(0, 3, 3, 1, 0, 1000, 10);   // a light bomber burning 10 a sortie
    air_world::set(b.ac[0], 3, {20});
    b.bcrew[3] = 4;
    b.bcrew[2] = 3;
    b.bcrew[1] = 50;
    b.bcrew[0] = 50;
    b.goods[9] = 100;
    // Rain at the base needs grade 2: the lower grades stay home.
    gm->h.option[9] = 1;
    // The weather map has 16 cells to a row, each 2000 units wide and high, so the row comes from
    // y and the column from x.
    packed_i16* cell = &gm->weat_map[(b.y / 2000) * 16 + b.x / 2000];
    *cell = static_cast<int16_t>(1 << 3);
    // Only the pools of grades 3 and 2 count in the rain: 4 + 3 = 7. The seven need 70 of the 100
    // gasoline, so fuel is not the limit here.
    af_fill_auto_bs(0, 0, 1, 100, 0, 2, -1, -1);
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(units()[0].grade[3], 4);
    EXPECT_EQ(units()[0].grade[2], 3);
    EXPECT_EQ(units()[0].grade[1], 0);
    EXPECT_EQ(units()[0].num, 7);
    // Gasoline 100 at 10 an aircraft caps it at 10 with the pools full.
    af_clear(0, 0);
    af_data[0][0].landing_val = 1;
    *cell = 0;
    af_fill_auto_bs(0, 0, 1, 100, 0, 2, -1, -1);
    EXPECT_EQ(af_oad[0][0][0].num, 10);
}

TEST_F(AutoForm, SkipsWhatTheMissionOrTheLandingPlaceCannotTake)
{
    LogCapture log;
    air_world::actp(0, 1, 0, 0);           // fighter
    air_world::actp(0, 2, 3, 1);           // bomber: not in mission 5
    air_world::actp(0, 4, 8, 1);           // floatplane: no port here
    air_world::set(b.ac[0], 1, {5});
    air_world::set(b.ac[1], 2, {5});
    air_world::set(b.ac[2], 4, {5});
    // Mission 5 drops the bomber and the missing port drops the floatplane. The fighter is left
    // and gets equipment 2, the fixed choice for that mission.
    af_fill_auto_bs(0, 0, 1, 100, 0, 5, 100, -1);
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(units()[0].type, 1);
    EXPECT_EQ(units()[0].equip_val, 2);
    // Supply rule with a type that needs no gasoline: the formation ends with its line.
    af_clear(0, 0);
    af_data[0][0].landing_val = 1;
    air_world::supply(true);
    // Plenty in stock, so the entry in the log comes from the type's consumption of 0 and not from
    // a shortage.
    b.goods[9] = 1000;
    air_world::actp(0, 1, 0, 0, 0, 1000, 0);
    af_fill_auto_bs(0, 0, 1, 100, 0, 0, -1, -1);
    EXPECT_TRUE(log.has("![AC1].gas = 0\n"));
}

TEST_F(AutoForm, FromOneShipOnlyWhatTheShipKindOffers)
{
    air_world::clas(0, 0, SK_CV, 1, 100).ac_cap = 30;
    ship& cv = air_world::make(0, 5, SK_CV, 0);
    air_world::actp(0, 1, 2, 0);    // carrier fighter
    air_world::actp(0, 2, 5, 1);    // carrier bomber
    air_world::actp(0, 3, 7, 2);    // carrier scout: a carrier does not offer it
    air_world::set(cv.ac[0], 1, {12});
    // Only the 20 in the first count are ready. The 5 in a later count are aboard but may not be
    // taken.
    air_world::set(cv.ac[1], 2, {20, 0, 0, 5});
    air_world::set(cv.ac[2], 3, {4});
    af_data[0][0].ldp = AFP_TF;
    // Flag 1 alone, the one a carrier contributes, decides which kinds are considered.
    af_data[0][0].land_caps = 1;
    const int16_t ships[] = {5};
    af_fill_auto_tf(0, 0, 0, ships, 100, 2, -1, -1);
    ASSERT_EQ(count(), 2);
    EXPECT_EQ(units()[0].type, 1);
    EXPECT_EQ(units()[0].num, 12);
    EXPECT_EQ(units()[0].grade[3], 12);
    // A unit taken from a ship remembers that ship, while units from a base carry -1.
    EXPECT_EQ(units()[0].ship, 5);
    // Capacity 30 less the 12 fighters leaves 18 of the 20 ready bombers.
    EXPECT_EQ(units()[1].type, 2);
    EXPECT_EQ(units()[1].num, 18);
    // Mission 5 with 50 percent of 41 aboard and a sector: at most 3, and no bombers.
    af_clear(0, 0);
    af_data[0][0].ldp = AFP_TF;
    af_data[0][0].land_caps = 1;
    // The 41 are 12 + 25 + 4, the aircraft not ready included. Half of that would allow more than
    // the 12 fighters, so the 3 comes from the sector limit.
    af_fill_auto_tf(0, 0, 0, ships, 100, 5, 50, 1);
    ASSERT_EQ(af_data[0][0].oad_num, 1);
    EXPECT_EQ(af_oad[0][0][0].num, 3);
}

}  // namespace
