/*
 * Checks which fleet slots and home base belong to each army, and which planning steps run for it
 * in a computer turn. The range functions are called directly and compared with tables, while the
 * last two tests run think_turn and think_fleets in an ai_world and look at the recorded planner
 * calls or the changed orders. Scenario, variant, turn and war flags are read from the shared game
 * record, so they must be set before the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/think_turn.h"
#include "tests/ai/ai_world.h"
#include "tests/support/log_capture.h"

namespace {

// Both ends are inclusive, so first 0 with last -1 is an empty range.
struct Range {
    int side, first, last;
};

Range tf_range(int army, int group)
{
    // No expected row holds -9, so an output the call leaves unwritten shows up as a mismatch.
    Range r{-9, -9, -9};
    EXPECT_EQ(presen_tf_think_change(army, &r.side, &r.first, &r.last, group), 0) << army;
    return r;
}

}  // namespace

TEST(ThinkRanges, TaskForceSlotsByArmyGroupAndScenario)
{
    ai_world w;
    // The group splits army 0 in scenario 1: group 0 has slots 0-5 and group 1 has 8-9, while army
    // 3 has 8-9 for both. Scenario 18 empties both ranges of army 0.
    struct Case {
        int scn, army, group;
        Range want;
    } cases[] = {
        {1, 0, 0, {0, 0, 5}},    {1, 0, 1, {0, 8, 9}},    {1, 2, 0, {1, 0, 5}},  {1, 3, 0, {1, 8, 9}},
        {1, 3, 1, {1, 8, 9}},    {1, 4, 0, {1, 10, 13}},  {1, 5, 0, {1, 14, 14}}, {1, 6, 0, {1, 0, -1}},
        {18, 0, 0, {0, 0, -1}},  {18, 0, 1, {0, 0, -1}},  {18, 2, 0, {1, 0, 5}},  {18, 4, 0, {1, 10, 13}},
        {18, 5, 1, {1, 14, 14}},
    };
    for (const Case& c : cases) {
        gm->h.scn_no = c.scn;
        const Range r = tf_range(c.army, c.group);
        EXPECT_EQ(r.side, c.want.side) << c.scn << " " << c.army << " " << c.group;
        EXPECT_EQ(r.first, c.want.first) << c.scn << " " << c.army << " " << c.group;
        EXPECT_EQ(r.last, c.want.last) << c.scn << " " << c.army << " " << c.group;
    }
}

TEST(ThinkRanges, SubmarineSlotsByVariant)
{
    ai_world w;
    // A review reaches past the slots used for forming to take in the patrols: army 0 forms in 0-3
    // and reviews 0-9 in variant 0, and forms in 0-8 and reviews 0-14 in variant 2. Army 4 has
    // slots from 10 in variant 1 and none in variant 2.
    struct Case {
        int variant, army;
        Range form, review;
    } cases[] = {
        {2, 0, {0, 0, 8}, {0, 0, 14}}, {0, 0, {0, 0, 3}, {0, 0, 9}},  {2, 2, {1, 0, 8}, {1, 0, 14}},
        {3, 3, {1, 0, 3}, {1, 0, 9}},  {2, 4, {1, 0, -1}, {1, 0, -1}}, {1, 4, {1, 10, 14}, {1, 10, 13}},
        {0, 5, {1, 0, -1}, {1, 0, -1}}, {0, 6, {1, 0, -1}, {1, 0, -1}},
    };
    for (const Case& c : cases) {
        gm->h.scn_mode = static_cast<uint8_t>(c.variant);
        Range f{}, r{};
        ASSERT_EQ(sf_form_pos(c.army, &f.side, &f.first, &f.last), 0);
        ASSERT_EQ(presen_sf_think_change(c.army, &r.side, &r.first, &r.last), 0);
        const std::string at = "variant " + std::to_string(c.variant) + " army " + std::to_string(c.army);
        EXPECT_EQ(f.side, c.form.side) << at;
        EXPECT_EQ(f.first, c.form.first) << at;
        EXPECT_EQ(f.last, c.form.last) << at;
        EXPECT_EQ(r.side, c.review.side) << at;
        EXPECT_EQ(r.first, c.review.first) << at;
        EXPECT_EQ(r.last, c.review.last) << at;
    }
}

TEST(ThinkRanges, UnknownArmiesAreLoggedAndRefused)
{
    ai_world w;
    LogCapture log;
    // A refused call must leave side alone, so it still holds 7 after the loop. Army 8 is refused
    // here, although think_home_base accepts it.
    int side = 7, first = 7, last = 7;
    for (int army : {1, 7, 8, -1}) {
        log.clear();
        EXPECT_EQ(presen_tf_think_change(army, &side, &first, &last, 0), -1);
        EXPECT_TRUE(log.has("!think_ship(")) << army;
        EXPECT_TRUE(log.has("):指定国ERROR presen_tf_think_change(" + std::to_string(army) + ")\n")) << army;
    }
    EXPECT_EQ(side, 7);
    log.clear();
    EXPECT_EQ(presen_sf_think_change(1, &side, &first, &last), -1);
    EXPECT_TRUE(log.has("!think_submarine("));
    EXPECT_TRUE(log.has("):指定国ERROR presen_sf_think_change(1) SF\n"));
    gm->h.scn_mode = 2;
    log.clear();
    EXPECT_EQ(sf_form_pos(9, &side, &first, &last), -1);
    EXPECT_TRUE(log.has("!指定国ERROR sf_form_pos([9])\n"));
    log.clear();
    EXPECT_EQ(think_home_base(1), -1);
    EXPECT_TRUE(log.has("):指定国ERROR presen_tf_think_change(1)\n"));
}

TEST(ThinkRanges, HomeBasesAndTheSideOfAnotherArmysSlot)
{
    ai_world w;
    const int home[][2] = {{0, 203}, {2, 198}, {3, 198}, {8, 198}, {4, 199}, {5, 12}, {6, 201}};
    for (const auto& h : home) EXPECT_EQ(think_home_base(h[0]), h[1]) << h[0];
    // A slot number used by both sides gives the enemy's side: army 3 gets 0 for slot 8, though 8
    // is in its own range too. Slot 10 is used by army 4 alone and gives army 2 its own side, 1. A
    // slot that is no other army's gives -1, as 12 does for army 4.
    struct Case {
        int army, slot, side;
    } cases[] = {
        {0, 0, 1},  {0, 8, 1},  {0, 12, 1}, {0, 14, 1}, {0, 6, -1}, {0, 15, -1}, {1, 9, 1},
        {2, 0, 0},  {2, 9, 0},  {2, 10, 1}, {3, 8, 0},  {3, 0, 0},  {4, 12, -1}, {4, 3, 0},
        {5, 14, -1}, {5, 13, 1}, {2, 29, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(tf_think_side(c.army, c.slot), c.side) << c.army << " " << c.slot;
    tf_data[0][8].use = 1;
    // Slot 7 lies in the gap between the ranges 0-5 and 8-9, so there is no task force to return
    // for it.
    EXPECT_EQ(tf_think_target(2, 8), &tf_data[0][8]);
    EXPECT_EQ(tf_think_target(2, 7), nullptr);
    EXPECT_EQ(tf_think_target(2, 30), nullptr);
}

// The three steps in their order, army by army, as the driver calls the air and land planners
// (the fleet step plans nothing in a world without ships).
TEST(ThinkTurn, StepsRunArmyByArmyWithTheirGating)
{
    // The rows show what the flag bits open: 4 the armies 2 and 3, 2 the armies 4 and 6, 1 army 5.
    // So 6 gives 2, 3, 4 and 6, and 5 gives 2, 3 and 5. Scenario 18 lets army 5 act without its
    // bit, and with no bit set not even army 0 plans.
    struct Case {
        const char* name;
        int side, scn, turn, flags;
        std::vector<std::string> want;
    } cases[] = {
        {"side 0, first turn: no air step", 0, 1, 1, 6,
         {"think_land_attack 2 0", "think_landing 2 0 0", "think_land_attack 3 0", "think_landing 3 0 0",
          "think_land_attack 4 0", "think_landing 4 0 0", "think_land_attack 6 0", "think_landing 6 0 0"}},
        {"side 0, US not at war", 0, 1, 5, 2,
         {"think_air_strike 4 0", "think_air_ferry 4 0 0", "think_air_strike 6 0", "think_air_ferry 6 0 0",
          "think_land_attack 4 0", "think_landing 4 0 0", "think_land_attack 6 0", "think_landing 6 0 0"}},
        {"side 0, Allies not at war", 0, 1, 5, 5,
         {"think_air_strike 2 0", "think_air_ferry 2 0 0", "think_air_strike 3 0", "think_air_ferry 3 0 0",
          "think_air_strike 5 0", "think_air_ferry 5 0 0", "think_land_attack 2 0", "think_landing 2 0 0",
          "think_land_attack 3 0", "think_landing 3 0 0", "think_land_attack 5 0", "think_landing 5 0 0"}},
        {"side 1: Japan's two groups", 1, 1, 1, 2,
         {"think_air_strike 0 0", "think_air_ferry 0 0 0", "think_air_strike 0 1", "think_air_ferry 0 1 0",
          "think_air_strike 4 0", "think_air_ferry 4 0 0", "think_air_strike 6 0", "think_air_ferry 6 0 0",
          "think_land_attack 0 0", "think_landing 0 0 0", "think_landing 0 1 0", "think_land_attack 4 0",
          "think_landing 4 0 0", "think_land_attack 6 0", "think_landing 6 0 0"}},
        {"side 1, scenario 18: Japan lands only, the Soviets without their flag", 1, 18, 5, 2,
         {"think_air_strike 4 0", "think_air_ferry 4 0 0", "think_air_strike 5 0", "think_air_ferry 5 0 0",
          "think_air_strike 6 0", "think_air_ferry 6 0 0", "think_land_attack 0 0", "think_land_attack 4 0",
          "think_landing 4 0 0", "think_land_attack 5 0", "think_landing 5 0 0", "think_land_attack 6 0",
          "think_landing 6 0 0"}},
        {"no flags", 1, 1, 5, 0, {}},
    };
    for (const Case& c : cases) {
        ai_world w(c.side);
        gm->h.scn_no = c.scn;
        gm->h.turn = static_cast<int16_t>(c.turn);
        gm->diplo.flag = static_cast<uint8_t>(c.flags);
        think_turn();
        // Comparing the whole list also catches a call too many or out of order: the air steps of
        // all armies come before the first land step.
        EXPECT_EQ(w.planner_calls, c.want) << c.name;
    }
}

// The review pass ignores the war-entry flags: a fleet of a computer army is reviewed (a free
// slot gets DISPOSE) even before its army is at war, while the formation pass waits.
TEST(ThinkTurn, ReviewRunsWithoutTheWarFlags)
{
    ai_world w(0);
    gm->diplo.flag = 0;
    // No fleet is in use, so a slot the review visits ends as TA_DISPOSE and one it passes over
    // keeps TA_RETBS; the checks tell them apart by that.
    for (think_flg& f : gm->tf_think_flg) f = {TA_RETBS, 1, 0};
    for (think_flg& f : gm->sf_think_flg) f = {TA_RETBS, 1, 0};
    think_fleets();
    for (int i = 0; i < THINK_FLG_N; ++i) {
        // Slots 6 and 7 fall outside the task force ranges and keep their order.
        const bool reviewed = i <= 5 || i >= 8;   // US navy 0-5, US army 8-9, Britain 10-13, Soviets 14
        EXPECT_EQ(GetTfThinkFlagAction(i), reviewed ? TA_DISPOSE : TA_RETBS) << i;
        EXPECT_EQ(GetSfThinkFlagAction(i), i <= 13 ? TA_DISPOSE : TA_RETBS) << i;
    }
    // Britain is left out in variant 2.
    for (think_flg& f : gm->tf_think_flg) f = {TA_RETBS, 1, 0};
    // The orders were filled in again because the first pass had changed them. Slot 11 is in
    // Britain's range 10-13 and now keeps its order, while 14 is still visited.
    gm->h.scn_mode = 2;
    think_fleets();
    EXPECT_EQ(GetTfThinkFlagAction(11), TA_RETBS);
    EXPECT_EQ(GetTfThinkFlagAction(14), TA_DISPOSE);
}
