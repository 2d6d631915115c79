// Battle sides in 3D without a view: slots and places, the battle area, the round's bookkeeping,
// the battle AI's choices, and the unseen battle with its notice.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/btl.h"
#include "battle/btl_hit.h"
#include "tests/battle/battle_world.h"
#include "tests/support/log_capture.h"
#include "view3d/cmn.h"
#include "view3d/d3ai.h"
#include "view3d/d3btl.h"
#include "view3d/d3grp.h"
#include "view3d/d3side.h"

namespace {

// Each list gives one fleet's divisions in slot order, each number the ships of that division. {1,
// 2, 1} therefore fills slots 0 to 2 with one, two and one ship and leaves the other slots of the
// side empty.
void fleets(std::initializer_list<int> d0, std::initializer_list<int> d1)
{
    battle_world::wc(0, 0, 2, 1, 1, 1, 1);
    battle_world::wc(1, 0, 2, 1, 1, 1, 1);
    battle_world::divs(0, 0, d0);
    battle_world::divs(1, 0, d1, 0, 0);
}

// n air entries of type t per side (kind k).
void formations(int n0, int n1, int k0 = 0, int k1 = 0)
{
    // Aircraft type 1 gets its kind per side, k0 or k1, and the entries below all use type 1. The
    // kind arguments alone thus decide what a side flies.
    battle_world::ac(0, 1, k0, 0, 0, 1, 1);
    battle_world::ac(1, 1, k1, 0, 0, 1, 1);
    std::vector<battle_world::ent> e0(n0, {1, 0, 5, 0, 0, 0}), e1(n1, {1, 0, 5, 0, 0, 0});
    // Both air forces are made with empty lists first. The fill step then puts in one entry per
    // formation, so the number of formations can be chosen at run time.
    af& a0 = battle_world::air(0, 0, {});
    af& a1 = battle_world::air(1, 0, {});
    auto fill = [](int side, af& a, const std::vector<battle_world::ent>& v) {
        a.oad_num = static_cast<uint16_t>(v.size());
        // The old entry array is released before its pointer is overwritten, otherwise it would
        // leak.
        oad_free(&af_oad[side][0]);
        // At least one element is requested, so that a side with no formations does not depend on
        // what calloc returns for zero. oad_num stays 0 and is what says the list is empty. The
        // zeroed memory also leaves the other grades at 0, so num equals the sum of the grades.
        af_oad[side][0] = static_cast<oad*>(std::calloc(v.size() ? v.size() : 1, sizeof(oad)));
        for (size_t i = 0; i < v.size(); ++i) {
            oad& o = af_oad[side][0][i];
            o.type = static_cast<int16_t>(v[i].type);
            o.grade[0] = v[i].g0;
            o.num = v[i].g0;
            o.ship = -1;
        }
    };
    fill(0, a0, e0);
    fill(1, a1, e1);
}

// A pointer into the live 16-float placement matrix, not a copy, so it shows later changes.
// Elements 12 and 14 are the x and z of the place, 0 and 10 the diagonal that changes sign when a
// group is turned about.
const float* now(int side, int slot) { return btl_w.view[side].now[slot]; }

}  // namespace

TEST(BattleSide, SlotsPlacesAndMirroring)
{
    battle_world w;
    fleets({1, 2, 1}, {1});
    battle_world::setup(BTL_SS, {0, 0, nullptr, BSRC_TF}, {2, 0, nullptr, BSRC_TF});
    ASSERT_TRUE(d3side_ready());
    // A fleet side has five slots however many divisions it brings. Slots 3 and 4 exist here but
    // hold no group, and a slot or side out of range answers null as well.
    EXPECT_EQ(d3side_slots(0), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(d3side_group(0, i) != nullptr, i < 3) << i;
    EXPECT_EQ(d3side_group(0, -1), nullptr);
    EXPECT_EQ(d3side_group(0, 5), nullptr);
    EXPECT_EQ(d3side_group(2, 0), nullptr);
    EXPECT_EQ(d3side_group(0, 1)->unit_count(), 2);
    EXPECT_STREQ(d3side_group_cmd(0, 0)->scene, "sea");
    // Slot 0 stands at its "pos" point; side 1 is turned about through the centre.
    EXPECT_EQ(now(0, 0)[12], 0.0f);
    EXPECT_EQ(now(0, 0)[14], -2500.0f);
    EXPECT_EQ(now(0, 0)[0], 1.0f);
    EXPECT_EQ(now(1, 0)[14], 2500.0f);
    EXPECT_EQ(now(1, 0)[0], -1.0f);
    EXPECT_EQ(now(1, 0)[10], -1.0f);
    EXPECT_EQ(now(0, 1)[12], -600.0f);
    // Unseen groups answer identities; a missing group a zero matrix.
    float m[16];
    // Slot 1 stands at x -600 in the view table, yet the group's own matrix is the identity. The
    // index test i % 5 == 0 picks the diagonal elements 0, 5, 10 and 15.
    d3side_group_matrix_now(m, 0, 1, 0);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], i % 5 == 0 ? 1.0f : 0.0f);
    d3side_group_matrix_now(m, 0, 4, 0);
    for (float v : m) EXPECT_EQ(v, 0.0f);
    d3side_first_matrix(m, 1);
    EXPECT_EQ(m[14], 2500.0f);
    float c[3];
    // The mean is taken over all five slots and not over the three groups: (-2500 - 2800 - 2800 +
    // 0 + 0) / 5 = -1620.
    d3side_centre(c, 0);
    // Empty slots are placed at the origin.
    EXPECT_NEAR(c[2], (-2500.0f - 2800 - 2800) / 5, 0.01f);
    EXPECT_EQ(d3btl_kind(nullptr), BTL_SS);
    int units[2];
    EXPECT_EQ(d3btl_kind_info(BTL_MM, units, nullptr), -1);
    EXPECT_EQ(units[0], BU_LAND);
    EXPECT_EQ(d3btl_ground(), nullptr);
}

TEST(BattleSide, AirBattleAreaAndLeavingReports)
{
    battle_world w;
    formations(1, 1);
    battle_world::setup(BTL_AA, {0, 0, nullptr, BSRC_AF}, {2, 0, nullptr, BSRC_AF});
    ASSERT_NE(d3side_group(0, 0), nullptr);
    btl_view_work& v = btl_w.view[0];
    // The border itself counts as outside: x 599 is in while 600 and -600 are out, and z 7499 is
    // in while -7500 is out.
    const struct {
        float x, z;
        int in;
    } rows[] = {{599, 0, 1}, {600, 0, 0}, {-600, 0, 0}, {0, 7499, 1}, {0, -7500, 0}};
    // Mode 0 is asked before the place is copied to start. In the second row start still holds x
    // 599, which is inside, so the answer 0 shows that mode 0 reads now. Mode 1 is asked after the
    // copy.
    for (const auto& r : rows) {
        v.now[0][12] = r.x;
        v.now[0][14] = r.z;
        EXPECT_EQ(d3side_in_area(0, 0, 0), r.in) << r.x << " " << r.z;
        std::memcpy(v.start[0], v.now[0], sizeof v.start[0]);
        EXPECT_EQ(d3side_in_area(0, 0, 1), r.in) << r.x << " " << r.z;
    }
    // Mode 2 reports the leaving once.
    v.flags[0][0] = 0;
    EXPECT_EQ(d3side_in_area(0, 0, 2), 0);
    EXPECT_EQ(d3side_in_area(0, 0, 2), -1);
    // An empty slot: placed or not, reported or not.
    EXPECT_EQ(d3side_in_area(0, 5, 0), 1);
    // For an empty slot mode 0 follows the flag: 1 while it is clear, 0 once it is set. Mode 1
    // answers -1.
    EXPECT_EQ(d3side_in_area(0, 5, 1), -1);
    v.flags[5][0] = 1;
    EXPECT_EQ(d3side_in_area(0, 5, 0), 0);
    // Once the sides are freed even slot 0, which had a group, answers -1.
    d3side_free_all();
    EXPECT_EQ(d3side_in_area(0, 0, 0), -1);
}

TEST(BattleSide, EngagementsSortedOnceEachAndAtMostSixteen)
{
    // Expected slots run by rising start time. In the first row slot 2 starts at 1 and slot 0 at
    // 3, while slot 1 shares the 3 and is dropped. In the second, start 1 belongs to slot 19 and
    // start 16 to slot 4. That makes sixteen, so slots 3 to 0 with starts 17 to 20 fall away.
    const struct {
        std::vector<float> starts;
        std::vector<int> slots;
    } rows[] = {{{3, 3, 1}, {2, 0}},
                {{20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
                 {19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4}}};
    for (const auto& r : rows) {
        battle_world w;
        formations(static_cast<int>(r.starts.size()), 1);
        battle_world::setup(BTL_AA, {0, 0, nullptr, BSRC_AF}, {2, 0, nullptr, BSRC_AF});
        for (size_t i = 0; i < r.starts.size(); ++i) {
            cmn_rec* c = d3side_group_cmd(0, static_cast<int>(i));
            ASSERT_NE(c, nullptr) << i;
            c->cmd[0].cam_start = r.starts[i];
        }
        // All zero, so each formation is ordered to follow its command 0, the one whose start time
        // was just set.
        int cmds[20] = {};
        d3side_apply_orders(0, cmds, nullptr, 1);
        const d3side* s = d3side_get(0);
        ASSERT_EQ(s->engagements(), static_cast<int>(r.slots.size()));
        for (size_t i = 0; i < r.slots.size(); ++i) EXPECT_EQ(s->engage_slot(static_cast<int>(i)), r.slots[i]) << i;
    }
}

TEST(BattleSide, LaneFlipAndAltitudeMoves)
{
    // A move shifts the lane by one step against its sign, whatever its size, and stays within -1
    // to 1: lane 0 with move -2 gives 1, lane 1 with move -1 stays 1. Code 10 toggles the flip.
    // Lane 1 reads as -1 once the flip is set, while lane -1 whose flip is cleared still reads as
    // -1.
    const struct {
        int lane, move, code, flip, lane_after, flip_after;
    } lanes[] = {{0, 1, 0, 0, -1, 0}, {0, -2, 0, 0, 1, 0},  {-1, -1, 0, 0, 0, 0}, {1, 2, 0, 0, 0, 0},
                 {1, -1, 0, 0, 1, 0}, {0, 0, 10, 0, 0, 1},  {1, 0, 10, 0, -1, 1}, {-1, 0, 10, 1, -1, 0}};
    for (const auto& r : lanes) {
        battle_world w;
        fleets({1}, {1});
        battle_world::setup(BTL_SS, {0, 0, nullptr, BSRC_TF}, {2, 0, nullptr, BSRC_TF});
        cmn_rec* c = d3side_group_cmd(0, 0);
        ASSERT_NE(c, nullptr);
        c->cmd[0].lane = r.move;
        c->cmd[0].code = r.code;
        // Lane and flip are written straight into the battle's work area, so that each row starts
        // from a chosen state without playing earlier rounds.
        btl_w.range_band[0][0] = static_cast<int8_t>(r.lane);
        btl_w.third[0][0] = static_cast<uint8_t>(r.flip);
        int cmds[5] = {};
        d3side_apply_orders(0, cmds, nullptr, 1);
        EXPECT_EQ(d3side_line_class(0, 0), r.lane_after) << r.lane << " " << r.move << " " << r.code;
        EXPECT_EQ(btl_w.third[0][0], r.flip_after) << r.lane << " " << r.code;
        // The next round starts where this one ended (unseen: where it stood).
        EXPECT_EQ(btl_w.view[0].start[0][14], now(0, 0)[14]);
    }
    // Moves of 1 and -1 climb or descend one step, and 1 plus 1 stays at 1. Moves of 3 and -3 lead
    // back to level: 3 takes altitude 1 to 0, and at 0 it changes nothing.
    const struct {
        int alt, move, after;
    } alts[] = {{0, 1, 1}, {0, -1, -1}, {1, 3, 0}, {-1, -3, 0}, {1, 1, 1}, {0, 3, 0}};
    for (const auto& r : alts) {
        battle_world w;
        formations(1, 1);
        battle_world::setup(BTL_AA, {0, 0, nullptr, BSRC_AF}, {2, 0, nullptr, BSRC_AF});
        cmn_rec* c = d3side_group_cmd(0, 0);
        ASSERT_NE(c, nullptr);
        c->cmd[0].alt = r.move;
        btl_w.form_band[0][0] = static_cast<int8_t>(r.alt);
        int cmds[20] = {};
        d3side_apply_orders(0, cmds, nullptr, 1);
        EXPECT_EQ(d3side_line_state(0, 0), r.after) << r.alt << " " << r.move;
    }
}

TEST(BattleAi, CoincidentGroupsAimStraightAtTheTarget)
{
    battle_world w;
    fleets({1}, {1});
    battle_world::setup(BTL_SS, {0, 0, nullptr, BSRC_TF}, {2, 0, nullptr, BSRC_TF});
    const float zero[3] = {0, 0, 0}, ahead[3] = {0, 0, 1};
    // A zero direction has no bearing of its own. The answer must be a plain 0 and not a NaN.
    EXPECT_EQ(btl_bearing_angle(ahead, zero), 0.0f);
    cmn_rec* c = d3side_group_cmd(0, 0);
    ASSERT_NE(c, nullptr);
    // Command 1 is made the straight one so that the expected answer differs from 0, which is also
    // what a call without a target group gives.
    c->cmd[0].fire = 0;   // the first firing command is the straight one
    c->cmd[1].fire = 1;
    c->cmd[1].lane = 0;
    EXPECT_EQ(cmnd_dir(0, 0, 0, 30, 90), 1);
    EXPECT_EQ(cmnd_dir(0, 0, 3, 30, 90), 0);   // no target group
}

TEST(BattleAi, RecordChoicesAndTheirErrors)
{
    battle_world w;
    cmn_rec r{};
    LogCapture log;
    // The record is still empty here (count 0): the centre choice logs an error and answers -1,
    // the random choice answers -1 too.
    EXPECT_EQ(cmnd_center(&r), -1);
    EXPECT_TRUE(log.has("!d3ai:cmnd_center() error!\n"));
    EXPECT_EQ(d3ai_random_cmd(&r), -1);   // nothing to choose: the group sits out
    r.count = 4;
    const int lanes[4] = {0, 1, -1, -1}, codes[4] = {10, 0, 10, 0}, fires[4] = {0, 0, 0, 1};
    for (int i = 0; i < 4; ++i) r.cmd[i].lane = lanes[i], r.cmd[i].code = codes[i], r.cmd[i].fire = fires[i];
    // Command 0 has lane 0 but carries code 10 and does not fire, so the centre choice falls on 3,
    // the only one that fires. To the right only command 1 has lane 1. To the left 2 comes first
    // but has code 10, which leaves 3.
    EXPECT_EQ(cmnd_center(&r), 3);
    EXPECT_EQ(cmnd_right(&r), 1);
    EXPECT_EQ(cmnd_left(&r), 3);   // the one with code 10 is passed over
    rnd_script({0, 1, 1});
    EXPECT_EQ(d3ai_random_cmd(&r), 1);   // draws 0 (code 10), then 1
    rnd_script_clear();
    // The returned array belongs to the caller and is released with delete[]. Land orders need no
    // set-up battle here: side 0 gets command 3 in all eight entries, side 1 command 0.
    int* land0 = d3ai_commands(BTL_MM, nullptr, 0);
    int* land1 = d3ai_commands(BTL_MM, nullptr, 1);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(land0[i], 3);
        EXPECT_EQ(land1[i], 0);
    }
    delete[] land0;
    delete[] land1;
}

TEST(BattleAi, AnEmptyRecordSitsOut)
{
    battle_world w;
    battle_world::wc(0, 0, 2, 1, 1, 1, 1);
    battle_world::divs(0, 0, {1});
    formations(0, 1);
    battle_world::setup(BTL_SA, {0, 0, nullptr, BSRC_TF}, {2, 0, nullptr, BSRC_AF});
    cmn_rec* c = d3side_group_cmd(0, 0);
    ASSERT_NE(c, nullptr);
    // The group exists but has no commands to pick from. That gives -1, whereas an empty slot such
    // as 1 keeps 0, so 0 alone does not prove that a group is there.
    c->count = 0;
    int* cmds = d3ai_commands(BTL_SA, nullptr, 0);
    EXPECT_EQ(cmds[0], -1);
    EXPECT_EQ(cmds[1], 0);   // no group, no choice
    delete[] cmds;
}

TEST(BattleAi, FleetTargetsFlagshipLeadOrRandom)
{
    // In the last row the first draw selects the rule, 4 and 2 then hit empty slots, and 0 finds
    // the only group.
    const struct {
        std::initializer_list<int> divs;
        bool flagship_alone;
        std::initializer_list<int> script;
        int want;
    } rows[] = {
        {{1, 1}, false, {0}, 1},          // the division beside the flagship's
        {{1, 1}, false, {2}, 1},          // no lead group: the same
        {{1}, true, {0, 4, 2, 0}, 0},     // none: random draws until a group
    };
    for (const auto& r : rows) {
        battle_world w;
        battle_world::wc(0, 0, 2, 1, 1, 1, 1);
        battle_world::wc(1, 0, 2, 1, 1, 1, 1);
        battle_world::divs(0, 0, {1});
        tf& t = battle_world::divs(1, 0, r.divs, 0, 0);
        t.flagship = 0;
        battle_world::setup(BTL_SS, {0, 0, nullptr, BSRC_TF}, {2, 0, nullptr, BSRC_TF});
        rnd_script(r.script);
        int* tg = d3ai_targets(BTL_SS, 0);
        // Nothing may be left of the script: the number of draws is part of what is checked, not
        // just the target.
        EXPECT_EQ(rnd_script_left(), 0);
        rnd_script_clear();
        ASSERT_NE(tg, nullptr);
        EXPECT_EQ(tg[0], r.want);
        delete[] tg;
    }
}

TEST(BattleAi, BaseTargetsByTurn)
{
    // The same draw means different things as the war goes on: 1 gives no target (-1) on turn 1
    // but target 1 on turn 3.
    const struct {
        int turn, draw, want;
    } rows[] = {{1, 1, -1}, {1, 2, 3}, {3, 1, 1}, {5, 4, 2}};
    for (const auto& r : rows) {
        battle_world w;
        gm->h.turn = static_cast<int16_t>(r.turn);
        // a base with something in every category
        base& b = gm->bs[3];
        b.airfield = 10;
        b.plant = 1;
        b.plant_cap = 10;
        b.fort = 10;
        b.combat = 10;
        btl_get_side(1).constructer(BU_BASE, 2, 3, nullptr, BSRC_BS);
        b.sh_num = 1;
        b.shlist[1] = 0;
        rnd_script({r.draw});
        int* t = d3ai_targets(BTL_AB, 0);
        // Cleared before the assertion, since a failing ASSERT leaves the test at once and the
        // scripted draws would reach the tests after it.
        rnd_script_clear();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t[0], r.want) << r.turn << " " << r.draw;
        delete[] t;
        // Null rather than an array of -1, so there is nothing to release here.
        EXPECT_EQ(d3ai_targets(BTL_BA, 0), nullptr);   // a base chooses no target
    }
}

TEST(BattleAi, FightersClimbAgainstBombers)
{
    battle_world w;
    formations(1, 1, 0, 3);   // fighters against bombers
    battle_world::setup(BTL_AA, {0, 0, nullptr, BSRC_AF}, {2, 0, nullptr, BSRC_AF});
    ASSERT_NE(d3side_group(1, 0), nullptr);
    ASSERT_EQ(d3side_group(1, 0)->line_type(), 3);
    int* c = d3ai_commands(BTL_AA, nullptr, 0);
    const cmn_rec* r = d3side_group_cmd(0, 0);
    // Must hold before the next line: a group that sits out has -1, which would index in front of
    // the command array.
    ASSERT_GE(c[0], 0);
    EXPECT_EQ(r->cmd[c[0]].alt, 1);
    delete[] c;
    // A bomber keeps command 0.
    c = d3ai_commands(BTL_AA, nullptr, 1);
    EXPECT_EQ(c[0], 0);
    delete[] c;
}

TEST(UnseenBattle, RoundsNoticeAndAFreshLineTable)
{
    const struct {
        int kind;
        int rounds;
        const char* notice;
    } rows[] = {{BTL_AA, 3, nullptr}, {BTL_SS, 5, "日本、米国両国間において戦闘が発生した模様"},
                {BTL_AS, 1, "日本、米国両国間において戦闘が発生した模様"}};
    for (const auto& r : rows) {
        battle_world w;
        // Fleets and air forces are both set up in every row, so each kind of battle finds its
        // units. The kind table then tells which source a side is built from.
        fleets({2, 2}, {2, 2});
        formations(2, 2);
        d3btl_set_line_state(0, 3, 1, 7);
        const bool air0 = btl_kind_tab[r.kind].unit[0] == BU_FORM, air1 = btl_kind_tab[r.kind].unit[1] == BU_FORM;
        battle_world::setup(r.kind, {0, 0, nullptr, air0 ? BSRC_AF : BSRC_TF}, {2, 0, nullptr, air1 ? BSRC_AF : BSRC_TF});
        // Target 7 is planted after the setup so that the battle itself has to replace it. The -1
        // expected below shows the table was made anew; the planted state 1 would pass the range
        // check anyway.
        d3btl_set_line_state(0, 3, 1, 7);
        d3btl_auto(r.kind);
        EXPECT_EQ(btl_w.round, r.rounds) << r.kind;
        if (r.notice) {
            ASSERT_EQ(battle_msgs().empty(), false) << r.kind;
            EXPECT_EQ(battle_msgs().back(), r.notice);
        } else {
            for (const std::string& m : battle_msgs()) EXPECT_EQ(m.find("両国間"), std::string::npos);
        }
        if (r.kind != BTL_AA) {
            int target = 0;
            const int state = d3btl_line_state(0, 3, &target);
            EXPECT_EQ(target, -1) << r.kind;
            EXPECT_GE(state, 0);
            EXPECT_LE(state, 2);
        }
    }
}

TEST(BattleRound, QuietRoundsByKindAndFire)
{
    battle_world w;
    fleets({1, 1}, {1});
    battle_world::setup(BTL_SS, {0, 0, nullptr, BSRC_TF}, {2, 0, nullptr, BSRC_TF});
    ASSERT_NE(d3side_group_cmd(0, 1), nullptr);
    // Command 3 of the sample sea file is the turn-about, which does not fire; command 0 fires.
    ASSERT_EQ(d3side_group_cmd(0, 0)->cmd[3].fire, 0);
    ASSERT_NE(d3side_group_cmd(0, 0)->cmd[0].fire, 0);
    // The unnamed entries are 0, the firing command, but slots 2 to 4 have no group and do not
    // count. In none, -1 sits out and 9 does not fire either. In the last case side 1's command 0
    // breaks the quiet.
    int hold[5] = {3, 3}, fire[5] = {3, 0}, none[5] = {-1, 9}, zero[5] = {};
    const int* cases[][2] = {{hold, nullptr}, {fire, nullptr}, {none, nullptr}, {hold, zero}};
    const bool want[] = {true, false, true, false};
    for (size_t i = 0; i < 4; ++i) {
        d3btl_check_idle(cases[i][0], cases[i][1]);
        EXPECT_EQ(d3btl_quiet(), want[i]) << i;
    }
    // The same orders were quiet in a sea battle; for this kind the round is not quiet even when
    // nobody fires.
    btl_w.kind = BTL_AB;
    d3btl_check_idle(none, nullptr);
    EXPECT_FALSE(d3btl_quiet());
}

TEST(BattleRound, RoundAndJudgementKeepTheGroups)
{
    battle_world w;
    fleets({2, 2}, {2, 2});
    battle_world::setup(BTL_SS, {0, 0, nullptr, BSRC_TF}, {2, 0, nullptr, BSRC_TF});
    // Targets are slots of the other side: both divisions aim at slot 1, which the round turns
    // into a pointer to that group.
    int orders[5] = {}, targets[5] = {1, 1};
    const int answer = d3btl_round(orders, targets);
    EXPECT_GE(answer, 0);
    EXPECT_LT(answer, 2);
    EXPECT_EQ(btl_w.round, 1);
    ASSERT_NE(d3btl_result(), nullptr);
    EXPECT_EQ(d3side_group(0, 0)->command(), 0);
    EXPECT_EQ(d3side_group(0, 0)->target(), d3side_group(1, 1));
    EXPECT_FALSE(d3btl_judge(-1, -1));
    // The judgement gives every group command 0 again and keeps the places.
    EXPECT_EQ(d3side_group(0, 0)->command(), 0);
    EXPECT_EQ(now(0, 0)[14], -2500.0f);
}

TEST(UnitGroup, MarksUnitsById)
{
    battle_world w;
    fleets({3}, {1});
    battle_world::setup(BTL_SS, {0, 0, nullptr, BSRC_TF}, {2, 0, nullptr, BSRC_TF});
    d3grp* g = d3side_group(0, 0);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->unit_count(), 3);
    EXPECT_EQ(g->ids(), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(g->has_destroyed());
    // The answer is the index of the marked unit. An unknown id gives 3, the unit count and so one
    // past the last index, and the lists below show that it changed nothing. Units not marked keep
    // -1 in both lists.
    EXPECT_EQ(g->mark_unit(2, 7, 4), 2);
    EXPECT_EQ(g->mark_unit(9, 1, 1), 3);   // no such unit
    EXPECT_EQ(g->hits(), (std::vector<int>{-1, -1, 7}));
    EXPECT_EQ(g->states(), (std::vector<int>{-1, -1, 4}));
    EXPECT_TRUE(g->has_destroyed());
    float m[16];
    g->world_matrix(m, -1);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], i % 5 == 0 ? 1.0f : 0.0f);
}
