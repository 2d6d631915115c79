// Round rules: attack, hit rates, shots, damage to ships and aircraft, geometry factors, and the
// round dispatcher with its command and target rules.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/btl.h"
#include "battle/btl_hit.h"
#include "battle/btl_round.h"
#include "map/warstat.h"
#include "tests/battle/battle_world.h"
#include "tests/support/log_capture.h"

namespace {

int count_of(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(BattleRules, TechnologyFactors)
{
    battle_world w;
    const struct {
        int kind, level, rate;
    } rows[] = {{0, 0, 10},    {0, 199, 10},  {0, 200, 15}, {0, 300, 20}, {1, 99, 10},  {1, 100, 15},
                {1, 200, 20},  {1, 300, 30},  {5, 300, 30}, {2, 99, 0},   {2, 100, 10}, {2, 200, 20},
                {2, 300, 30},  {2, 400, 40},  {2, 500, 50}, {4, 49, 10},  {4, 50, 15},  {4, 100, 20},
                {4, 150, 30},  {4, 200, 40},  {4, 250, 50}, {4, 300, 60}, {3, 999, 10}, {6, 999, 10}};
    for (const auto& r : rows) {
        gm->tec.level[1][r.kind] = static_cast<int16_t>(r.level);
        EXPECT_EQ(get_tec_rate(r.kind, 1), r.rate) << r.kind << " " << r.level;
    }
    EXPECT_EQ(get_tec_rate(0, 2), 10);
}

TEST(BattleRules, DivisionAttack)
{
    battle_world w;
    battle_world::wc(0, 0, 40, 1, 8, 1, 6);
    tf& t = battle_world::divs(0, 0, {1, 2});
    t.flagship = 0;
    ship_data[0][0].step = 80;   // 小破
    ship_data[0][0].set_state(1);
    btl& b = btl_get_side(0);
    b.constructer(BU_FLEET, 0, 0, nullptr, BSRC_TF);
    btl_get_side(1).constructer(BU_FLEET, 2, 0, nullptr, BSRC_TF);
    // the flagship's division, line 0, gun 40, 小破
    EXPECT_FLOAT_EQ(b.div_attack(0, BU_FLEET), 40 * 0.75f * 2.0f * 2);
    EXPECT_FLOAT_EQ(b.div_attack(0, BU_BASE), 120.0f);
    // line 1 of two ships: anti-aircraft with the VT factor, torpedoes with the torpedo factor
    gm->tec.level[0][1] = 300;
    gm->tec.level[0][0] = 200;
    EXPECT_FLOAT_EQ(b.div_attack(1, BU_FORM), 2 * 8 * 1.0f * 1.3f);
    EXPECT_FLOAT_EQ(b.div_attack(1, BU_SUB), 2 * 6 * 1.0f * 1.15f);
    EXPECT_FLOAT_EQ(b.div_attack(1, BU_LAND), 0.0f);
    int n = 0;
    EXPECT_FLOAT_EQ(b.div_attack(BTL_ALL, BU_FLEET, &n), 120.0f + 80.0f);
    EXPECT_EQ(n, 3);
    // per ship, rounded, times the command factor
    EXPECT_FLOAT_EQ(b.line_attack(1, &n, 1.5f), 40.0f * 1.5f);
    EXPECT_EQ(n, 2);
    EXPECT_FLOAT_EQ(b.line_attack(4, &n, 1.5f), 0.0f);
    // submarines: torpedo bits of the class word against fleets and submarines only
    battle_world::subclas(1, 0, 10).flags = static_cast<uint16_t>(1 | (9 << 2));
    battle_world::ops_world::subs(1, 0, 0, 0, {5});
    btl& s = btl_get_side(1);
    s.constructer(BU_SUB, 2, 0, nullptr, BSRC_SF);
    EXPECT_FLOAT_EQ(s.div_attack(0, BU_FLEET), 9 * 2.0f * 1.1f);
    EXPECT_FLOAT_EQ(s.div_attack(0, BU_FORM), 0.0f);
}

TEST(BattleRules, RangeAndAngle)
{
    const struct {
        float d;
        int kind, x;
        float f;
    } rows[] = {{0, 0, 0, 1.0f},      {1500, 1, 0, 1.0f},  {1501, 2, 0, 0.8f},  {4500, 0, 0, 0.6f},
                {6000, 0, 0, 0.4f},   {7500, 0, 0, 0.2f},  {8250, 0, 0, 0.0f},  {500, 5, 0, 1.0f},
                {2750, 5, 0, 0.0f},   {2500, 5, 0, 0.2f},  {1000, 0, 2000, 1.0f}, {1001, 0, 2000, 0.8f},
                {1000, 7, 2000, 0.8f}, {1250, 7, 2000, 0.6f}, {-1, 0, 0, 0.0f},   {-0.5f, 5, 0, 0.0f}};
    for (const auto& r : rows) EXPECT_FLOAT_EQ(btl_range_factor(r.d, r.kind, r.x), r.f) << r.d << " " << r.kind;
    const float deg = 3.14159265358979f / 180.0f;
    const struct {
        float angle, d;
        int kind;
        bool fires;
    } cones[] = {{89 * deg, 100, 0, true},  {91 * deg, 100, 0, false}, {59 * deg, 250, 1, true},
                 {61 * deg, 250, 1, false}, {70 * deg, 500, 2, true},  {73 * deg, 500, 2, false},
                 {179 * deg, 2000, 3, true}, {120 * deg, 2000, 10, true}, {100 * deg, 2000, 5, false},
                 {125 * deg, 2000, 5, true}, {30 * deg, 2000, 12, true}, {90 * deg, 100, 13, true}};
    for (const auto& c : cones) EXPECT_EQ(btl_angle_check(c.angle, c.d, c.kind), c.fires) << c.kind << " " << c.d;
    const float h[3] = {0, 0, 1};
    const float same[3] = {0, 0, 0};
    const float back[3] = {0, 0, -3};
    EXPECT_FLOAT_EQ(btl_bearing_angle(h, same), 0.0f);
    EXPECT_FLOAT_EQ(btl_bearing_angle(h, back), 3.14159265358979f);
    for (int s : {1, 0, -1}) EXPECT_FLOAT_EQ(btl_cmd_factor(s, 0.5f), s > 0 ? 1.5f : s == 0 ? 1.0f : 0.5f);
}

TEST(BattleRules, ShotsOnADivision)
{
    battle_world w;
    battle_world::wc(1, 0, 1, 1, 1, 1, 1);
    battle_world::divs(1, 0, {0, 3});
    btl& e = btl_get_side(1);
    e.constructer(BU_FLEET, 2, 0, nullptr, BSRC_TF);
    btl_get_side(0).constructer(BU_FLEET, 0, 0, nullptr, BSRC_TF);
    // rate 0: a shot is spent per pass without a hit, four passes of three draws
    rnd_script({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 77});
    e.line_hit(1, 5.0f, 0.0f, 4);
    EXPECT_EQ(rnd_script_left(), 1);
    EXPECT_EQ(e.dmg[0] + e.dmg[1] + e.dmg[2], 0.0f);
    rnd_script_clear();
    // every draw hits: the shots wrap round the division
    e.line_hit(1, 2.5f, 1.0f, 4);
    EXPECT_EQ(std::vector<float>(e.dmg, e.dmg + 3), (std::vector<float>{5.0f, 2.5f, 2.5f}));
    // no ships, or another line: nothing drawn
    rnd_script({5});
    e.line_hit(0, 2.5f, 1.0f, 4);
    e.line_hit(7, 2.5f, 1.0f, 4);
    EXPECT_EQ(rnd_script_left(), 1);
}

TEST(BattleRules, DamageToADivision)
{
    // Strength m = (100 / 50) x 0.5 + 5 = 6 with empty display values; o = m x 2 x (step / 100 - 0.5).
    const struct {
        float set;
        bool flagship_here, is_flagship;
        int enemy, step_after;
        float taken;
    } rows[] = {
        {4.5f, false, false, BU_FLEET, 92, 0.9f},   // armour 3 x 1.2 (line 1) = 3.6
        {4.5f, true, true, BU_FLEET, 100, 0.0f},    // flagship x 1.5
        {6.0f, true, false, BU_FLEET, 87, 1.5f},    // same division x 1.25: 4.5
        {3.0f, false, false, BU_FORM, 75, 3.0f},    // armour against aircraft 0
        {12.0f, false, false, BU_FLEET, 0, 8.4f},   // strength below zero: durability 0, level 4
    };
    for (const auto& r : rows) {
        battle_world w;
        battle_world::wc(0, 0, 1, 3, 1, 0, 1);
        tf& t = battle_world::divs(0, 0, {1, 2});
        t.flagship = r.flagship_here ? (r.is_flagship ? 1 : 2) : -1;
        btl& b = btl_get_side(0);
        b.constructer(BU_FLEET, 0, 0, nullptr, BSRC_TF);
        btl_get_side(1).clear();
        btl_get_side(1).unit_kind = r.enemy;
        b.dmg[1] = r.set;
        const float got = b.div_damage(1, nullptr, 1.0f);
        EXPECT_NEAR(got, r.taken, 1e-5) << r.set;
        EXPECT_EQ(ship_data[0][1].step, r.step_after) << r.set;
        EXPECT_EQ(ship_data[0][2].step, 100);
    }
}

TEST(BattleRules, AircraftLossesAndCrewsBooked)
{
    battle_world w;
    actype& t = battle_world::ac(0, 3, 1, 0, 0, 0, 0);
    t.rating2 = 0x35;   // q = 5
    acdd& d = acdd_data[0][3];
    d.l51 = 40000;
    d.w47 = 10;   // u = 4000 x 0.005 = 20 against a fleet
    battle_world::air(0, 0, {{3, 0, 10, 10, 10, 1}});
    battle_world::wc(1, 0, 1, 1, 1, 1, 1);
    battle_world::divs(1, 0, {1});
    btl& a = btl_get_side(0);
    a.constructer(BU_FORM, 0, 0, nullptr, BSRC_AF);
    btl_get_side(1).constructer(BU_FLEET, 2, 0, nullptr, BSRC_TF);
    btl_init(BTL_SA, 1, 1);
    a.get_af(nullptr)[0].equip_val = 2;   // a bomb load: it takes part against a fleet
    const float hits = 60;
    // v = floor((60 - (o + 5)) / 20 + 0.5) for o = -5, 0, 5, 10: 3, 3, 3, 2, the last capped at 1
    const float lost = a.af_damage(0, &hits);
    EXPECT_FLOAT_EQ(lost, 10.0f);
    const oad& o = a.get_af(nullptr)[0];
    EXPECT_EQ((std::vector<int>{o.grade[0], o.grade[1], o.grade[2], o.grade[3]}), (std::vector<int>{7, 7, 7, 0}));
    EXPECT_EQ(o.num, 21);
    EXPECT_EQ(a.dmg[0], 60.0f);
    const int booked[4] = {3, 3, 3, 1};
    for (int g = 0; g < 4; ++g) EXPECT_EQ(loss_get_crew_ftr(0, 1, g), booked[g]) << g;
    EXPECT_EQ(loss_get_ac(0, 1, 1), 10);
    EXPECT_EQ(a.af_count(1, -1, BTL_ALL), 10);   // crews lost by the counts
    EXPECT_EQ(a.af_count(3, -1, BTL_ALL), 10 * 100 / 31);
    // no hits, no losses
    const float none = 0;
    EXPECT_FLOAT_EQ(a.af_damage(0, &none), 0.0f);
    EXPECT_EQ(a.get_af(nullptr)[0].num, 21);
}

TEST(BattleRules, FormationHitRateAndLoads)
{
    battle_world w;
    actype& t = battle_world::ac(0, 4, 5, 1, 2, 10, 3, 60);
    t.maker = 0x7777;   // bytes past the load table
    battle_world::air(0, 0, {{4, 2, 10, 0, 0, 10}, {4, -1, 1, 1, 1, 1}, {4, 7, 1, 1, 1, 1}});
    battle_world::wc(1, 0, 1, 1, 1, 1, 1);
    battle_world::divs(1, 0, {2});
    battle_world::setup(BTL_AS, {0, 0, nullptr, BSRC_AF}, {2, 0, nullptr, BSRC_TF});
    btl& a = btl_get_side(0);
    // (60 x 0.005 + 0.5) x (10 x 0.3 + 10 x 0.75) / 20
    EXPECT_FLOAT_EQ(a.hit_rate(0, 0), 0.8f * 10.5f / 20.0f);
    EXPECT_FLOAT_EQ(a.af_attack(0, BU_FLEET, 1.5f), 10 * 3 * 1.5f * 20);
    EXPECT_EQ(a.attack_count(0, 0), 2);
    // no equipment, or one past the table: an all-zero load that sits out against a fleet
    for (int e : {1, 2}) {
        const ac_loadout& l = a.entry_load(e);
        EXPECT_EQ(l.power + l.rounds + l.accuracy + l.range + l.fuel + l.high_alt, 0) << e;
        EXPECT_EQ(a.oad_check_order(e), 1);
        EXPECT_FLOAT_EQ(a.hit_rate(e, 0), 0.0f);
    }
    EXPECT_EQ(a.oad_check_order(0), 0);
    EXPECT_EQ(a.oad_check_order(3), 1);   // beyond the count
    EXPECT_STREQ(a.get_type_data(0), "爆撃機");
}

TEST(BattleRounds, PortionsOfFifty)
{
    const struct {
        int aircraft, calls;
    } rows[] = {{120, 3}, {100, 3}, {49, 1}, {50, 2}};
    for (const auto& r : rows) {
        battle_world w;
        battle_world::ac(0, 1, 5, 1, 2, 1, 1, 100);
        battle_world::air(0, 0, {{1, 2, 0, 0, 0, r.aircraft}});
        battle_world::wc(1, 0, 1, 1, 0, 1, 0);
        battle_world::divs(1, 0, {1});
        battle_world::setup(BTL_AS, {0, 0, nullptr, BSRC_AF}, {2, 0, nullptr, BSRC_TF});
        LogCapture log;
        int cmd[20] = {}, tgt[20] = {};
        // every draw is a hit: one per portion call (a single shot at the one ship)
        rnd_script({0, 0, 0, 0, 0, 0, 0, 0});
        btl_rules::cal(cmd, tgt, cmd, tgt);
        rnd_script_clear();
        EXPECT_EQ(count_of(log.text(), "攻撃命中"), r.calls) << r.aircraft;
        // the attack is spread by portion size: all of it lands on the ship
        EXPECT_FLOAT_EQ(btl_get_side(1).dmg[0], btl_get_side(0).af_attack(0, BU_FLEET, 1.0f)) << r.aircraft;
    }
}

TEST(BattleRounds, CommandsTargetsAndTheStrongestAttack)
{
    battle_world w;
    battle_world::wc(0, 0, 4, 0, 1, 1, 1);
    battle_world::wc(1, 0, 4, 0, 1, 1, 1);
    battle_world::divs(0, 0, {1, 1});
    battle_world::divs(1, 0, {1, 1});
    battle_world::setup(BTL_SS, {0, 0, nullptr, BSRC_TF}, {2, 0, nullptr, BSRC_TF});
    // side 0 line 0 sits out with command -1, line 1 with a command past the list; side 1 aims
    // line 0 at side 0's line 0 and line 1 at its line 1
    int c0[20] = {-1, 99}, t0[20] = {0, 0}, c1[20] = {}, t1[20] = {0, 1};
    rnd_script({0, 0, 0, 0, 0, 0, 0, 0});
    int32_t* r = btl_round(BTL_SS, c0, t0, c1, t1);
    rnd_script_clear();
    EXPECT_EQ(btl_get_side(1).dmg[0] + btl_get_side(1).dmg[1], 0.0f);
    EXPECT_FLOAT_EQ(btl_get_side(0).dmg[0], 4 * 2.0f);
    EXPECT_FLOAT_EQ(btl_get_side(0).dmg[1], 4 * 1.0f);
    EXPECT_EQ(r[0], 1);   // side 1's line 0 with 8 beats line 1 with 4
    EXPECT_EQ(r[2], 0);
    EXPECT_EQ(btl_w.round, 1);
    // with every attack 0 the last line counts
    int none[20] = {-1, -1};
    r = btl_round(BTL_SS, none, t0, none, t1);
    EXPECT_EQ(r[0], 1);
    EXPECT_EQ(r[2], 1);
    // no target array: the line is skipped with the bug line
    LogCapture log;
    r = btl_round(BTL_SS, c1, nullptr, none, t1);
    EXPECT_TRUE(log.has("![bug]:btl::cal ... target not found\n"));
    // one-sided kinds without target arrays give the zero result and still count
    const int before = btl_w.round;
    r = btl_round(BTL_SB, c0, nullptr, c1, nullptr);
    EXPECT_EQ(btl_w.round, before + 1);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(r[i], 0);
}

TEST(BattleRounds, RandomTargetsAmongExistingGroups)
{
    battle_world w;
    battle_world::ac(1, 1, 0, 0, 0, 1, 1);
    battle_world::air(1, 0, {{-1, 0, 0, 0, 0, 0}, {-1, 0, 0, 0, 0, 0}, {1, 0, 5, 0, 0, 0}, {-1, 0, 0, 0, 0, 0},
                             {-1, 0, 0, 0, 0, 0}, {1, 0, 5, 0, 0, 0}, {1, 0, 5, 0, 0, 0}});
    battle_world::wc(0, 0, 1, 1, 50, 1, 1);
    battle_world::divs(0, 0, {1});
    battle_world::setup(BTL_SA, {0, 0, nullptr, BSRC_TF}, {2, 0, nullptr, BSRC_AF});
    // the groups sit at the sorted entries 0, 1, 2 (missing types sort last)
    rnd_script({1});
    EXPECT_EQ(btl_rules::random_group(1), 1);
    rnd_script({2});
    EXPECT_EQ(btl_rules::random_group(1), 2);
    rnd_script_clear();
    // a side without groups ends the draw and its line does nothing
    btl_view_free();
    battle_world::air(1, 1, {{-1, 0, 0, 0, 0, 0}});
    battle_world::setup(BTL_SA, {0, 0, nullptr, BSRC_TF}, {2, 1, nullptr, BSRC_AF});
    EXPECT_EQ(btl_rules::random_group(1), -1);
    int c[20] = {}, t[20] = {-1};
    btl_round(BTL_SA, c, t, c, t);
    EXPECT_EQ(btl_get_side(1).dmg[0], 0.0f);
}

TEST(BattleRounds, InterceptorFiresFirst)
{
    for (int mode : {4, 0}) {
        battle_world w;
        battle_world::ac(0, 1, 0, 0, 0, 1, 1).flags |= 3 << 8;   // air-to-air rating 3
        battle_world::ac(1, 1, 0, 0, 0, 1, 1).flags |= 3 << 8;
        battle_world::air(0, 0, {{1, 0, 5, 5, 5, 5}}, mode);
        battle_world::air(1, 3, {{1, 0, 5, 5, 5, 5}});
        battle_world::setup(BTL_AA, {0, 0, nullptr, BSRC_AF}, {2, 3, nullptr, BSRC_AF});
        LogCapture log;
        int c[20] = {}, t[20] = {};
        btl_round(BTL_AA, c, t, c, t);
        const std::string s = log.text();
        // The first to fire wipes the other entry out before it can answer: the one damage line
        // names the side that was fired at.
        EXPECT_EQ(count_of(s, "btl:[ダメージ:航空編隊:"), 1);
        const size_t hit0 = s.find("btl:[ダメージ:航空編隊:");
        ASSERT_NE(hit0, std::string::npos);
        EXPECT_EQ(s.substr(hit0 + std::string("btl:[ダメージ:航空編隊:").size(), 1), mode == 4 ? "1" : "0")
            << mode;
    }
}

}  // namespace

namespace {

TEST(BattleRounds, TheChosenCommandsOwnModifiers)
{
    // Command 0 of a two-command list: its own modifier A scales the attack (gun 3 x 2.0 a hit)
    // and B the armour (8 x 0.5); the entry after it carries other signs that must not count.
    // Strength 6: o = 6 - (hit - armour), durability (o / 6 + 1) x 0.5 x 100.
    const struct {
        int mod_a, mod_b;
        float hit;
        int step;
    } rows[] = {{1, 0, 9.0f, 58}, {-1, 0, 4.5f, 95}, {0, 1, 6.0f, 100}, {0, -1, 6.0f, 75}, {0, 0, 6.0f, 83}};
    for (const auto& r : rows) {
        battle_world w;
        for (int s = 0; s < 2; ++s) {
            battle_world::wc(s, 0, 3, 8, 1, 1, 1, 100);
            battle_world::divs(s, 0, {1});
        }
        battle_world::setup(BTL_SS, {0, 0, nullptr, BSRC_TF}, {2, 0, nullptr, BSRC_TF});
        for (int s = 0; s < 2; ++s) {
            cmn_rec* l = d3side_group_cmd(s, 0);
            ASSERT_NE(l, nullptr);
            l->count = 2;
            l->cmd[0] = cmn_cmd{};
            l->cmd[0].fire = 1, l->cmd[0].mod_a = r.mod_a, l->cmd[0].mod_b = r.mod_b;
            l->cmd[1] = cmn_cmd{};
            l->cmd[1].fire = 1, l->cmd[1].mod_a = 5, l->cmd[1].mod_b = 5;
        }
        int c[20] = {}, t[20] = {};
        rnd_script({0, 0, 0, 0});
        btl_round(BTL_SS, c, t, c, t);
        rnd_script_clear();
        EXPECT_FLOAT_EQ(btl_get_side(1).dmg[0], r.hit) << r.mod_a << " " << r.mod_b;
        EXPECT_EQ(ship_data[1][0].step, r.step) << r.mod_a << " " << r.mod_b;
    }
}

TEST(BattleSides, LineRecordsTellChanges)
{
    battle_world w;
    battle_world::wc(0, 0, 1, 1, 1, 1, 1);
    scdd_data[0][0].model = 12;
    battle_world::divs(0, 0, {0, 3});
    btl_get_side(0).constructer(BU_FLEET, 0, 0, nullptr, BSRC_TF);
    int changed = -1;
    const btl_line* l = btl_get_line(0, 1, &changed);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(l->count, 3);
    EXPECT_EQ(l->shown, 3);
    EXPECT_EQ(l->model[2], 12);
    EXPECT_EQ(l->id[1], 1);
    EXPECT_STREQ(l->name[0], "ship0");
    btl_get_line(0, 1, &changed);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(btl_get_line(0, 5, &changed), nullptr);
}

}  // namespace
