/*
 * Checks the books of losses and the tallies of what is left, the first by adding known amounts
 * and reading them back, the second by planting known ships, aircraft, crews and units. Losses go
 * into the global loss_data, where the army decides between the player's and the enemy's column
 * and an add raises the month and the total together. The tallies keep no counter: they are worked
 * out from the ship, base and formation records at the call. Both take 0 for the player and 1 for
 * the enemy, so the meaning of a column turns with gm->h.side. The tables are global, so the
 * fixtures clear them before a test plants its own values.
 */
#include "map/warstat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "data/unit_arrays.h"
#include "tests/support/ship_world.h"

namespace {

// The member w is built before SetUp runs, so the game record exists by the time a test reads or
// sets gm.
class LossTest : public ::testing::Test {
protected:
    void SetUp() override { std::memset(&loss_data, 0, sizeof loss_data); }
    ship_world w{0};
};

// Gives all loss counters one call shape, so that a single loop can test them; counters without an
// index ignore that argument.
struct Adder {
    const char* name;
    std::function<void(int army, int index, int amount)> add;
    std::function<int(int who, int period, int index)> get;
    int first, count;  // counter index of entry 0, entries
};

// The ranges follow one another without a gap: ships 0-13, aircraft 14-26, fighter crews 27-30,
// bomber crews 31-34, then three single counters at 35, 36 and 37.
const Adder kAdders[] = {
    {"ship", loss_add_ship, loss_get_ship, 0, 14},
    {"ac", loss_add_ac, loss_get_ac, 14, 13},
    {"crew_ftr", loss_add_crew_ftr, loss_get_crew_ftr, 27, 4},
    {"crew_bmr", loss_add_crew_bmr, loss_get_crew_bmr, 31, 4},
    {"combat", [](int a, int, int n) { loss_add_combat_unit(a, n); },
     [](int w, int p, int) { return loss_get_combat_unit(w, p); }, 35, 1},
    {"maint", [](int a, int, int n) { loss_add_maint_unit(a, n); },
     [](int w, int p, int) { return loss_get_maint_unit(w, p); }, 36, 1},
    {"works", [](int a, int, int n) { loss_add_works_unit(a, n); },
     [](int w, int p, int) { return loss_get_works_unit(w, p); }, 37, 1},
};

// Reads a block as a flat row of 32-bit counters, which holds as long as its fields keep the order
// of kAdders. The index is not checked.
int32_t raw(const loss_blk& b, int index) { return reinterpret_cast<const int32_t*>(&b)[index]; }

}  // namespace

TEST_F(LossTest, AddersCountByAllianceIntoMonthAndTotal)
{
    for (const Adder& a : kAdders) {
        SCOPED_TRACE(a.name);
        // Cleared for every adder, because the sum at the end of the loop runs over all counters
        // and would include the adder before.
        std::memset(&loss_data, 0, sizeof loss_data);
        // The last entry sits at the edge of its range: for aircraft it is 12, flat index 14 + 12
        // = 26.
        const int last = a.count - 1;
        a.add(0, last, 3);  // Japan: the player's own side
        a.add(2, last, 5);  // the US navy: the enemy
        a.add(2, last, 1);
        EXPECT_EQ(raw(loss_data.player_month, a.first + last), 3);
        EXPECT_EQ(raw(loss_data.player_total, a.first + last), 3);
        EXPECT_EQ(raw(loss_data.enemy_month, a.first + last), 6);
        EXPECT_EQ(raw(loss_data.enemy_total, a.first + last), 6);
        EXPECT_EQ(a.get(0, 0, last), 3);
        EXPECT_EQ(a.get(1, 1, last), 6);
        // Periods are 0 for the month and 1 for the total; one step beyond either end reads -1.
        EXPECT_EQ(a.get(0, 2, last), -1);
        EXPECT_EQ(a.get(1, -1, last), -1);
        // Nothing else moved.
        int sum = 0;
        for (int i = 0; i < LOSS_N; ++i) sum += raw(loss_data.player_total, i) + raw(loss_data.enemy_total, i);
        // 3 for the player and 5 + 1 for the enemy: an amount that also reached a neighbouring
        // counter of the totals would raise the sum.
        EXPECT_EQ(sum, 9);
    }
}

TEST_F(LossTest, IndexOutOfRangeIsIgnoredAndReadsMinusOne)
{
    // In the flat block ship entry 14 would be aircraft entry 0, and aircraft entry 13 would be
    // fighter crew grade 0, so an unchecked index would corrupt a neighbour.
    loss_add_ship(0, 14, 1);
    loss_add_ship(0, -1, 1);
    loss_add_ac(0, 13, 1);
    loss_add_crew_ftr(0, 4, 1);
    loss_add_crew_bmr(2, 4, 1);
    const loss zero{};
    EXPECT_EQ(std::memcmp(&loss_data, &zero, sizeof zero), 0);
    EXPECT_EQ(loss_get_ship(0, 0, 14), -1);
    EXPECT_EQ(loss_get_ac(0, 1, 13), -1);
    EXPECT_EQ(loss_get_crew_ftr(1, 0, 4), -1);
    EXPECT_EQ(loss_get_crew_bmr(1, 0, -1), -1);
    // The submarine entry and the last aircraft kind are in range.
    loss_add_ship(0, 13, 2);
    loss_add_ac(2, 12, 4);
    EXPECT_EQ(loss_data.player_total.ship[13], 2);
    EXPECT_EQ(loss_data.enemy_total.ac[12], 4);
}

TEST_F(LossTest, ArmyNeitherFriendNorEnemyIsNotCounted)
{
    loss_add_ship(9, 1, 1);
    loss_add_combat_unit(-1, 1);
    const loss zero{};
    EXPECT_EQ(std::memcmp(&loss_data, &zero, sizeof zero), 0);
}

TEST_F(LossTest, PlayerOnTheAlliedSideCountsAlliedLossesAsItsOwn)
{
    // The side is changed before the adds, since the column is chosen when a loss is added. The
    // player gets 1 + 1 from the US navy and Britain, the enemy 1 + 1 from Japan and the Soviet
    // Union.
    gm->h.side = 1;
    gm->h.scn_no = 18;  // the Soviet Union stands apart
    loss_add_ship(2, 4, 1);  // US navy
    loss_add_ship(4, 4, 1);  // Britain
    loss_add_ship(0, 4, 1);  // Japan
    loss_add_ship(5, 4, 1);  // the Soviet Union
    EXPECT_EQ(loss_get_ship(0, 1, 4), 2);
    EXPECT_EQ(loss_get_ship(1, 1, 4), 2);
}

namespace {

// Both sides with one aircraft type of kind 2 (type 3, a fighter) and one of kind 5 (type 4,
// a bomber); warship class 1 of type 2 and submarine class 0, of the side's main nation.
class TallyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Zeroed entries have bit 0 of their flags clear and so are not valid types; what the loop
        // below fills in is all there is to count.
        std::memset(actype_data, 0, sizeof actype_data);
        std::memset(scdd_data, 0, sizeof scdd_data);
        std::memset(sbcdd_data, 0, sizeof sbcdd_data);
        std::memset(af_data, 0, sizeof af_data);
        for (int s = 0; s < 2; ++s) {
            // Bit 0 marks a valid type, bits 1-3 hold the role and the bits from 4 up the kind: 1
            // + 0 + 32 = 33 here, 1 + 2 + 80 = 83 for the bomber.
            actype_data[s][3].flags = 1 | (0 << 1) | (2 << 4);
            actype_data[s][4].flags = 1 | (1 << 1) | (5 << 4);
            actype_data[s][5].flags = 1 | (7 << 1) | (2 << 4);  // every role bit set: not counted
            ship_world::clas(s, 1, SK_WS, 2, 100);
            ship_world::subclas(s, 0, 50);
            scdd_data[s][1].nation = s == 0 ? 0 : 8;
            sbcdd_data[s][0].nation = s == 0 ? 0 : 8;
        }
        // Type 0 is an index into the table, so an empty slot has to be marked with -1.
        for (int b = 0; b < BS_N; ++b)
            for (ac_load& l : gm->bs[b].ac) l.type = -1;
    }
    // Fills two of the slot's numbers, which the tally adds up, and leaves the others as they are.
    // The values must fit the narrow fields they are cast to.
    static void park(int bs, int slot, int type, int ready, int waiting)
    {
        ac_load& l = gm->bs[bs].ac[slot];
        l.type = static_cast<int8_t>(type);
        l.num[0] = static_cast<int16_t>(ready);
        l.num[4] = static_cast<int16_t>(waiting);
    }
    ship_world w{0};
};

}  // namespace

TEST_F(TallyTest, ShipsAfloatOfTheSideAndItsFriends)
{
    ship_world::make(0, 1, SK_WS, 1);
    ship_world::make(0, 2, SK_WS, 1).set_state(SS_HEAVY);
    ship_world::make(0, 3, SK_WS, 1).set_state(SS_SUNK);
    ship_world::make(0, 4, SK_SUB, 0);
    ship_world::make(1, 1, SK_WS, 1);
    // The heavily damaged ship still counts and the sunk one does not, which leaves 2 of the 3
    // warships; the submarine is found under 13 whatever its class.
    EXPECT_EQ(count_ships(0, 2), 2);
    EXPECT_EQ(count_ships(0, 13), 1);
    EXPECT_EQ(count_ships(1, 2), 1);
    EXPECT_EQ(count_ships(1, 13), 0);
    EXPECT_EQ(count_ships(0, 3), 0);
    // For a player on side 1 the player's column holds the Allied ships.
    gm->h.side = 1;
    EXPECT_EQ(count_ships(0, 2), 1);
    EXPECT_EQ(count_ships(1, 2), 2);
}

TEST_F(TallyTest, AircraftOfAFriendlyBaseAreCountedOnce)
{
    park(0, 0, 3, 5, 2);
    park(0, 1, 5, 9, 0);  // its type has every role bit set
    park(3, 0, 3, 11, 0); // American
    // 5 ready and 2 waiting make 7; the 9 of type 5 have the same kind and would give 16 if the
    // role were not looked at.
    EXPECT_EQ(count_ac(0, 2), 7);
    EXPECT_EQ(count_ac(1, 2), 11);
    EXPECT_EQ(count_ac(0, 5), 0);
}

TEST_F(TallyTest, AircraftAboardShipsInFormationsAndInFlight)
{
    ship& cv = ship_world::make(0, 1, SK_WS, 1);
    cv.ac[0] = {3, {2, 1, 0, 0, 0, 0, 0}};
    ship& sunk = ship_world::make(0, 2, SK_WS, 1);
    sunk.ac[0] = {3, {8, 0, 0, 0, 0, 0, 0}};
    sunk.set_state(SS_SUNK);
    af& a = af_data[0][0];
    a.use = 1;
    a.ldp = AFP_BS;
    a.landing_val = 0;
    // The second unit has type -1, so its 9 aircraft must be skipped. The carrier gives 2 + 1, the
    // formation 4, and the 8 aboard the sunk ship are left out.
    oad units[2] = {{3, 0, {0, 0, 0, 4}, 4, -1}, {-1, 0, {}, 9, -1}};
    af_oad[0][0] = units;
    a.oad_num = 2;
    EXPECT_EQ(count_ac(0, 2), 3 + 4);
    // The units live on this test's stack, so the global pointer must be cleared before they go.
    af_oad[0][0] = nullptr;
}

TEST_F(TallyTest, CrewsAndGroundUnitsOfAFriendlyBaseAreCountedOnce)
{
    gm->bs[1].fcrew[1] = 10;
    gm->bs[1].bcrew[3] = 4;
    gm->bs[1].combat = 7;
    gm->bs[1].constr = 2;
    gm->bs[1].maint = 3;
    gm->bs[4].combat = 20;
    // The second argument picks fighter (0) or bomber (1) crews and the third the grade. The
    // planted numbers differ, so a mix-up of fields would show.
    EXPECT_EQ(count_crew(0, 0, 1), 10);
    EXPECT_EQ(count_crew(0, 1, 3), 4);
    EXPECT_EQ(count_crew(1, 0, 1), 0);
    EXPECT_EQ(count_units(0, 10), 7);
    EXPECT_EQ(count_units(0, 11), 2);
    EXPECT_EQ(count_units(0, 12), 3);
    EXPECT_EQ(count_units(1, 10), 20);
    EXPECT_EQ(count_units(0, 9), 0);
}

TEST_F(TallyTest, CrewsOfFormationsInFlight)
{
    af& a = af_data[1][2];
    a.use = 1;
    a.ldp = AFP_BS;
    a.landing_val = 3;
    // The four fighter grades come first in crew, which puts bomber grade 2 at index 6.
    a.crew[4 + 2] = 5;  // bomber grade 2
    oad units[2] = {{4, 0, {0, 0, 6, 0}, 6, -1}, {3, 0, {0, 0, 1, 0}, 1, -1}};
    af_oad[1][2] = units;
    a.oad_num = 2;
    // The formation's own 5 crews join the 6 of grade 2 in the bomber unit; the fighter unit's
    // single crew goes to the fighter count.
    EXPECT_EQ(count_crew(1, 1, 2), 5 + 6);
    EXPECT_EQ(count_crew(1, 0, 2), 1);
    EXPECT_EQ(count_crew(0, 1, 2), 0);
    af_oad[1][2] = nullptr;
}
