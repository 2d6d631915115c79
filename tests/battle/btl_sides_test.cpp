// Battle sides: kinds and names, damage levels, submarine groups, bad units, the start of a
// battle, the working state and its teardown, land shares and power rates.
#include <gtest/gtest.h>

#include "battle/btl.h"
#include "battle/btl_judge.h"
#include "battle/btl_start.h"
#include "tests/battle/battle_world.h"
#include "tests/support/log_capture.h"

namespace {

// A row gives the unit kind of each side and the round count, so BTL_SD pairs kind 1 with kind 4
// for 5 rounds. BTL_MM is the one row whose count is -1 instead of a positive number.
TEST(BattleKinds, TableAndNations)
{
    const struct {
        int kind, u0, u1, rounds;
    } rows[] = {{BTL_AA, 2, 2, 3}, {BTL_AS, 2, 1, 1}, {BTL_AD, 2, 4, 1}, {BTL_AB, 2, 5, 1}, {BTL_SA, 1, 2, 1},
                {BTL_SS, 1, 1, 5}, {BTL_SD, 1, 4, 5}, {BTL_SB, 1, 5, 1}, {BTL_DA, 4, 2, 1}, {BTL_DS, 4, 1, 5},
                {BTL_DD, 4, 4, 5}, {BTL_MM, 3, 3, -1}, {BTL_BA, 5, 2, 1}, {BTL_BS, 5, 1, 1}};
    for (const auto& r : rows) {
        EXPECT_EQ(btl_kind_tab[r.kind].unit[0], r.u0) << r.kind;
        EXPECT_EQ(btl_kind_tab[r.kind].unit[1], r.u1) << r.kind;
        EXPECT_EQ(btl_kind_tab[r.kind].rounds, r.rounds) << r.kind;
        // The area does not depend on the row: the land kind has 10000 and the other thirteen
        // share 15000.
        EXPECT_EQ(btl_kind_tab[r.kind].area, r.kind == BTL_MM ? 10000.0f : 15000.0f) << r.kind;
    }
    const char* names[] = {"日本", "連合国", "米国", "米国", "英国", "ソ連", "中国", "オランダ", "米国"};
    for (int a = 0; a < 9; ++a) EXPECT_STREQ(btl_nation_name(a), names[a]) << a;
    // 9 and -1 lie one step outside the table at either end, so both bounds have to be checked
    // before the name is read.
    EXPECT_STREQ(btl_nation_name(9), "国籍不明");
    EXPECT_STREQ(btl_nation_name(-1), "国籍不明");
}

// With a maximum of 1000 the warship limits fall at eighths: 875, 750, 625 and 500. A step equal
// to a limit still belongs to the better level, so 875 is level 0 and 874 is level 1; below one
// half the ship is at level 4.
TEST(BattleSides, DamageLevels)
{
    battle_world w;
    battle_world::wc(0, 0, 1, 1, 1, 1, 1, 1000);
    battle_world::clas(0, 1, SK_MC, 11, 1000);
    battle_world::subclas(0, 0, 1000);
    // The last row uses this class: step 10 would look like durability left, but against a maximum
    // of 0 the ship counts as level 4.
    battle_world::wc(0, 2, 1, 1, 1, 1, 1, 0);   // zero maximum durability
    const struct {
        int kind, clas, step, level;
    } rows[] = {
        {SK_WS, 0, 1000, 0}, {SK_WS, 0, 875, 0}, {SK_WS, 0, 874, 1}, {SK_WS, 0, 750, 1}, {SK_WS, 0, 749, 2},
        {SK_WS, 0, 625, 2}, {SK_WS, 0, 624, 3}, {SK_WS, 0, 500, 3}, {SK_WS, 0, 499, 4}, {SK_WS, 0, 0, 4},
        {SK_MC, 1, 1000, 0}, {SK_MC, 1, 900, 4},                      // any damage sinks a merchant
        {SK_SUB, 0, 600, 0}, {SK_SUB, 0, 499, 4}, {SK_SUB, 0, 700, 0},  // a boat is whole or sunk
        {SK_WS, 2, 10, 4},
    };
    for (const auto& r : rows) {
        ship& sh = battle_world::make(0, 5, r.kind, r.clas);
        sh.step = static_cast<int16_t>(r.step);
        EXPECT_EQ(ship_damage_level(0, 5), r.level) << r.kind << " " << r.step;
    }
}

// Up to 25 boats fill the five groups in order, five to a group, and the later groups may stay
// empty. Boats beyond 25 go one each to the groups from the front: 27 is 5 x 5 + 2, which gives 6,
// 6, 5, 5, 5.
TEST(BattleSides, SubmarineGroups)
{
    const struct {
        int boats;
        std::vector<int> groups;
    } rows[] = {{27, {6, 6, 5, 5, 5}}, {12, {5, 5, 2, 0, 0}}, {25, {5, 5, 5, 5, 5}}, {26, {6, 5, 5, 5, 5}},
                {3, {3, 0, 0, 0, 0}}};
    for (const auto& r : rows) {
        battle_world w;
        battle_world::subclas(1, 0, 100);
        std::vector<int> boats;
        for (int i = 0; i < r.boats; ++i) boats.push_back(i);
        sf& f = sf_data[1][2];
        f.use = 1;
        for (int n : boats) {
            ship& sh = battle_world::make(1, n, SK_SUB, 0);
            sh.step = 100;
            // The boat is tied to fleet 2 from both ends: its own belong fields name the fleet,
            // and sf_ins enters it in the fleet's chain.
            sh.set_belong(SB_SF);
            sh.bel_val = 2;
            sf_ins(2, n, 1);
        }
        // The copy has to be taken after the boats are chained and before the side is built, since
        // it is the reference for the comparison below. Splitting the fleet into battle groups
        // must not relink the shared list.
        std::vector<j_list> shared(j_list_data[1], j_list_data[1] + SHIP_N);
        btl& b = btl_get_side(1);
        b.constructer(BU_SUB, 2, 2, nullptr, BSRC_SF);
        // A boat adds 4 to the start value, so 27 boats give 108.
        EXPECT_EQ(b.start_value, 4 * r.boats);
        std::vector<int> got;
        int total = 0;
        for (int g = 0; g < 5; ++g) {
            got.push_back(b.cnt_ship(g));
            total += got.back();
        }
        EXPECT_EQ(got, r.groups) << r.boats;
        EXPECT_EQ(total, r.boats);
        // the fleet's own chain is left as it was
        EXPECT_EQ(0, std::memcmp(shared.data(), j_list_data[1], sizeof(j_list) * SHIP_N));
        // The constructer is given a nation, not a side: nation 2 is kept as it is and side 1 is
        // derived from it.
        EXPECT_EQ(b.nation, 2);
        EXPECT_EQ(b.side, 1);
    }
}

// An empty side is marked by unit kind 0 and a null unit. Refused units end in that state with a
// log line at most, so later calls have to cope with a side that has no unit.
TEST(BattleSides, BadUnitsLeaveTheSideEmpty)
{
    battle_world w;
    LogCapture log;
    oad e{};
    // An aircraft list goes only with a formation. Here it is handed over with BU_FLEET, and the
    // kind is refused.
    btl_af_list list{0, 1, &e};
    btl& b = btl_get_side(0);
    b.constructer(BU_FLEET, 0, 1, &list, BSRC_TF);
    EXPECT_EQ(b.unit_kind, 0);
    EXPECT_TRUE(log.has("!btl::constructer : btl("));
    EXPECT_TRUE(log.has(") Not Formation! \n"));
    const struct {
        int kind, no, src;
    } bad[] = {{BU_FLEET, 30, BSRC_TF}, {BU_FLEET, 3, BSRC_SF}, {BU_SUB, -1, BSRC_SF}, {BU_FORM, 64, BSRC_AF},
               {BU_BASE, 204, BSRC_BS}, {BU_LAND, 12, BSRC_CU}};
    for (const auto& r : bad) {
        b.constructer(r.kind, 0, r.no, nullptr, r.src);
        EXPECT_EQ(b.unit_kind, 0) << r.kind << " " << r.no;
        EXPECT_EQ(b.unit, nullptr);
    }
    // A wrong-kind accessor logs and answers nothing.
    log.clear();
    // The answer for a wrong kind is -1, which a caller can tell from the 0 of an empty group.
    EXPECT_EQ(b.cnt_ship(0), -1);
    EXPECT_TRUE(log.has(") Not Fleet or Submarine! \n"));
    EXPECT_EQ(b.get_af(nullptr), nullptr);
    EXPECT_TRUE(log.has(") Not Formation! \n"));
    // A battle against the missing fleet ends at its first judgement.
    battle_world::wc(1, 0, 5, 1, 1, 1, 1);
    battle_world::divs(1, 0, {2});
    battle_world::setup(BTL_SS, {0, 30, nullptr, BSRC_TF}, {2, 0, nullptr, BSRC_TF});
    // Side 0 is empty before any round is fought, so the first judgement already returns a result,
    // and it posts exactly one message.
    EXPECT_EQ(btl_judge(BTL_SS, 0, 0, 1), 1);
    EXPECT_EQ(battle_msgs().size(), 1u);
}

// With a list there is no stored formation behind the side: unit_no is -1, and the number and
// source of the unit reference, 7 and 1, become the home number and home kind.
TEST(BattleSides, FormationFromABareList)
{
    battle_world w;
    battle_world::ac(0, 1, 0, 0, 0, 0, 0);
    battle_world::ac(0, 2, 5, 1, 2, 10, 2);
    oad e[3] = {};
    e[0] = {2, 2, {10, 0, 0, 0}, 10, -1};
    e[1] = {1, 0, {0, 60, 0, 0}, 60, -1};
    // An entry without a type adds nothing to the start value, 10 + 60 + 0 = 70, but it still
    // counts as one of the three entries.
    e[2] = {-1, -1, {0, 0, 0, 0}, 0, -1};
    btl_af_list list{0, 3, e};
    battle_world::divs(1, 0, {1});
    battle_world::setup(BTL_AS, {0, 7, &list, 1}, {2, 0, nullptr, BSRC_TF});
    btl& b = btl_get_side(0);
    EXPECT_EQ(b.unit_kind, BU_FORM);
    EXPECT_EQ(b.mode, 3);
    EXPECT_EQ(b.home_kind, 1);
    EXPECT_EQ(b.home_no, 7);
    EXPECT_EQ(b.unit_no, -1);
    EXPECT_EQ(b.start_value, 70);
    // fighters first
    int n = 0;
    const oad* c = b.get_af(&n);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(c[0].type, 1);
    EXPECT_EQ(c[1].type, 2);
    // The sort has swapped the first two entries, and pos keeps track of the move. Code that holds
    // an index into the caller's list needs it to find the battle entry.
    EXPECT_EQ(btl_w.pos[0][0], 1);
    EXPECT_EQ(b.small[0], 0);   // 60 aircraft
    EXPECT_EQ(b.small[1], 1);
    EXPECT_STREQ(b.get_name(), "TF0-7飛行隊");
    // a second initialisation changes nothing
    b.get_af(nullptr)[0].num = 33;
    btl_init(BTL_AS, 1, 1);
    // Entry 0 began with 60 aircraft. Had the second call rebuilt the side from the list, the 33
    // would be overwritten.
    EXPECT_EQ(b.get_af(nullptr)[0].num, 33);
    EXPECT_EQ(btl_w.count[0], 3);
}

// Being watched depends on the player as well as the nation: nation 2 is watched by player 1 and
// not by player 0, while nation 4 is watched by neither.
TEST(BattleStart, WhoWatches)
{
    const struct {
        int player, nation;
        bool watched;
    } rows[] = {{1, 4, false}, {0, 0, true}, {1, 2, true}, {1, 3, true}, {0, 2, false}, {1, 0, false}, {0, 4, false}};
    for (const auto& r : rows) {
        battle_world w(r.player);
        EXPECT_EQ(btl_is_watched(r.nation), r.watched) << r.player << " " << r.nation;
    }
}

TEST(BattleStart, LandSharesAndPowerRates)
{
    battle_world w;
    gm->bs[3].combat = 130;
    gm->bs[1].neigh[0] = 2;
    gm->bs[1].neigh[1] = 3;
    gm->bs[1].neigh[2] = 255;
    // Roads run parallel to the neighbours: index 1 is base 3, the target, so its road value 1 is
    // the one that enters the garrison's rate.
    gm->bs[1].road[1] = 1;
    cu& c = cu_data[0][4];
    c.set_use(true);
    c.set_atk_bs(1);
    c.set_tgt_bs(3);
    c.troops = 70;
    battle_world::setup(BTL_MM, {0, 4, nullptr, BSRC_CU}, {2, 3, nullptr, BSRC_BS});
    btl& att = btl_get_side(0);
    btl& gar = btl_get_side(1);
    EXPECT_EQ(gar.unit_no, -1);
    // Strength is dealt out in shares of at most 62 until it runs out: 130 gives 62, 62, 6 and the
    // attacker's 70 gives 62, 8. The share after the last is 0.
    EXPECT_EQ(std::vector<int>(gar.share, gar.share + 4), (std::vector<int>{62, 62, 6, 0}));
    EXPECT_EQ(std::vector<int>(att.share, att.share + 3), (std::vector<int>{62, 8, 0}));
    EXPECT_EQ(gar.power_rate, 1 + 2);   // road value of the neighbour
    EXPECT_EQ(att.power_rate, 2);
    EXPECT_EQ(btl_w.g_troops, 130);
    // Both names come from the target base, although the attack sets out from base 1.
    EXPECT_STREQ(gar.get_name(), "base3守備隊");
    EXPECT_STREQ(att.get_name(), "base3攻略部隊");

    // weather factors; codes past the table give 1
    const int fa[10] = {1, 1, -1, 1, 2, 1, -1, -1, 1, 1};
    const int fg[10] = {1, 2, -1, 1, 1, 2, -1, -1, 1, 0};
    for (int code = 0; code < 10; ++code) {
        EXPECT_EQ(btl_land_factor(1, code), fa[code]);
        EXPECT_EQ(btl_land_factor(0, code), fg[code]);
    }
    EXPECT_EQ(btl_land_factor(0, 12), 1);
    EXPECT_EQ(btl_land_factor(1, 255), 1);

    // a sea landing keeps the approach value 3; weather on at a snowy target
    btl_view_free();
    c.set_ovf(true);
    ops_world::weather_on(true);
    ops_world::weather(gm->bs[3].x, gm->bs[3].y, 5);
    // The previous battle had to be freed first, because initialising while one is running changes
    // nothing.
    battle_world::setup(BTL_MM, {0, 4, nullptr, BSRC_CU}, {2, 3, nullptr, BSRC_BS});
    // Code 5 gives the garrison factor 2 and the attacker factor 1. The approach value 3 replaces
    // the road value 1, so the garrison has 2 x (3 + 2) = 10 and the attacker 1 x 2 = 2.
    EXPECT_EQ(btl_get_side(1).power_rate, 2 * (3 + 2));
    EXPECT_EQ(btl_get_side(0).power_rate, 1 * 2);
}

TEST(BattleStart, TeardownAndDeviceLoss)
{
    battle_world w;
    battle_world::wc(0, 0, 5, 1, 1, 1, 1);
    battle_world::divs(0, 0, {1});
    battle_world::divs(1, 0, {1});
    battle_world::setup(BTL_SS, {0, 0, nullptr, BSRC_TF}, {2, 0, nullptr, BSRC_TF});
    EXPECT_EQ(btl_w.running, 1);
    btl_w.cam_mode = 1;
    btl_view_reset(1);
    EXPECT_EQ(btl_w.suspended, 1);
    EXPECT_EQ(btl_w.cam_time, 50.0f);
    btl_view_free();   // suspended: nothing happens
    EXPECT_EQ(btl_w.running, 1);
    // Teardown works again only once the suspension is lifted. After that a repeated free is
    // harmless, as the second call finds nothing running.
    btl_view_reset(0);
    EXPECT_EQ(btl_w.suspended, 0);
    EXPECT_EQ(btl_w.cam_lock, 0);
    btl_view_free();
    btl_view_free();
    EXPECT_EQ(btl_w.running, 0);
    EXPECT_TRUE(btl_w.range_band[0].empty());
    // locked camera bytes keep their values
    btl_w.cam_lock = 1;
    btl_cam_set_mode(3);
    btl_cam_time_add(7.0f);
    // The mode is still the 1 set before the suspension and the time still 50, so the teardown did
    // not clear them either.
    EXPECT_EQ(btl_w.cam_mode, 1);
    EXPECT_EQ(btl_w.cam_time, 50.0f);
    btl_w.cam_lock = 0;
    btl_cam_time_add(7.0f);
    // Once unlocked, the call leaves 7 and not 57: the 50 from the suspension is not carried into
    // the sum.
    EXPECT_EQ(btl_w.cam_time, 7.0f);
}

// The formations differ in type and size so that a leftover copy would show: the first has 20
// aircraft of type 1, the second 4 + 8 = 12 of type 2.
TEST(BattleStart, TwoBattlesInARowEachGetTheirOwnCopies)
{
    battle_world w;
    battle_world::ac(0, 1, 5, 1, 2, 10, 2);
    battle_world::ac(0, 2, 6, 1, 3, 10, 2);
    battle_world::wc(1, 0, 1, 1, 3, 1, 1);
    battle_world::divs(1, 0, {2});
    battle_world::air(0, 1, {{1, 2, 5, 5, 5, 5}});
    battle_world::air(0, 2, {{2, 3, 1, 1, 1, 1}, {2, 3, 2, 2, 2, 2}});
    btl_start(BTL_AS, {0, 1, nullptr, BSRC_AF}, {2, 0, nullptr, BSRC_TF});
    EXPECT_EQ(btl_w.running, 0);
    btl_start(BTL_AS, {0, 2, nullptr, BSRC_AF}, {2, 0, nullptr, BSRC_TF});
    EXPECT_EQ(btl_w.running, 0);
    // the second formation got its own entries back, not the first one's
    EXPECT_EQ(af_oad[0][2][0].type, 2);
    EXPECT_EQ(af_oad[0][2][1].type, 2);
    // The battle may cost aircraft, so only the upper limit of 8 is certain.
    EXPECT_LE(af_oad[0][2][1].num, 8);
    EXPECT_EQ(af_oad[0][1][0].type, 1);
    EXPECT_EQ(btl_get_side(0).start_value, 12);
}

TEST(BattleSides, FleetAccessors)
{
    battle_world w;
    battle_world::wc(0, 0, 5, 1, 1, 1, 1, 100, 4);
    battle_world::wc(0, 1, 5, 1, 1, 1, 1, 50, 9);
    tf& t = battle_world::divs(0, 3, {1, 0, 2}, 0);
    battle_world::divs(0, 3, {0, 0, 0, 1}, 1, 10);
    t.flagship = 0;
    ship_data[0][2].step = 70;   // level 2
    btl& b = btl_get_side(0);
    b.constructer(BU_FLEET, 0, 3, nullptr, BSRC_TF);
    EXPECT_EQ(b.start_value, 16);
    EXPECT_EQ(b.cnt_ship(BTL_ALL), 4);
    EXPECT_EQ(b.cnt_ship(2), 2);
    EXPECT_EQ(b.flagship_div(), 3);
    // Line -1 numbers the ships through the whole fleet and passes over empty lines, in the order
    // 0, 1, 2, 10. Index 3 is therefore ship 10, and its line comes back through the pointer.
    EXPECT_EQ(b.get_ship(-1, 2, nullptr), 2);
    int line = -1;
    EXPECT_EQ(b.get_ship(-1, 3, &line), 10);
    EXPECT_EQ(line, 3);
    EXPECT_EQ(b.cnt_ship_state(BTL_ALL, 4, 2), 1);
    // A type of -1 and a state of BTL_ALL each switch off their own filter.
    EXPECT_EQ(b.cnt_ship_state(BTL_ALL, -1, 0), 3);
    EXPECT_EQ(b.cnt_ship_state(BTL_ALL, 9, BTL_ALL), 1);
    EXPECT_STREQ(b.get_type_name(10), "駆逐艦");
    EXPECT_EQ(b.div_count(3, 0), 1);
    EXPECT_EQ(b.div_count(5, 10), 50);
    // speed: 20 knots in state 0 and 0.5 x 20 in state 2, per division
    ship_data[0][2].set_state(2);
    EXPECT_EQ(b.get_speed(2), 15);
    EXPECT_EQ(b.get_speed(BTL_ALL), 18);   // (20 + 15 + 20) / 3 rounded

    // flagship division only: no other division with durability left
    battle_world w2;
    battle_world::wc(0, 0, 5, 1, 1, 1, 1);
    tf& t2 = battle_world::divs(0, 1, {2});
    t2.flagship = 0;
    btl& b2 = btl_get_side(0);
    b2.constructer(BU_FLEET, 0, 1, nullptr, BSRC_TF);
    EXPECT_EQ(b2.flagship_div(), -1);
}

// The weather is looked up at the position of a side's unit, here the fleet on side 0, as side 1
// is empty. With the option off the result is 0 whatever the map holds.
TEST(BattleSides, WeatherAtTheBattle)
{
    battle_world w;
    battle_world::wc(0, 0, 5, 1, 1, 1, 1);
    tf& t = battle_world::divs(0, 0, {1});
    t.x = 4100;
    t.y = 2100;
    ops_world::weather(4100, 2100, 3);
    btl_get_side(0).constructer(BU_FLEET, 0, 0, nullptr, BSRC_TF);
    btl_get_side(1).clear();
    EXPECT_EQ(btl_weather(), 0);   // option off
    ops_world::weather_on(true);
    EXPECT_EQ(btl_weather(), 3);
    // two bare lists: no position, taken as 0
    oad e{};
    btl_af_list l{0, 1, &e};
    btl_get_side(0).constructer(BU_FORM, 0, 0, &l, 0);
    btl_get_side(1).constructer(BU_FORM, 2, 0, &l, 0);
    // The option is still on and the map still holds 3 at the fleet's old position, so a 0 also
    // shows that this position was not kept.
    EXPECT_EQ(btl_weather(), 0);
}

}  // namespace
