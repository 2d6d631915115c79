/*
 * Checks how the computer's land orders come about: the budget and attacker tables, overland
 * attacks between neighbouring bases, and landings by task forces. Worlds are set up in the global
 * arrays, one planning function is called, and the orders are read from cu_data, indexed by side,
 * along with the task force's stored order. Landings go step by step: a call may issue a
 * bombardment and move the stored order on, and the next call then issues the landing. Tests that
 * call twice therefore clear cu_data in between, so that the new order is again found in slot 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "ai/think_land.h"
#include "tests/ai/ai_world.h"
#include "tests/support/land_boxes.h"
#include "tests/support/log_capture.h"

namespace {

// Britain (army 4) holds base 2; base 0 (attacker table: Britain) is Japanese.
struct LandWorld : ai_world {
    LandWorld() : ai_world(0)
    {
        ai_world::place(2, 4, 1000, 1000);
        ai_world::place(0, 0, 1100, 1000);
        // Only base 2 gets a neighbour list, so attacks can start there and nowhere else.
        link(2, {0});
    }
    static void link(int bs, std::initializer_list<int> nbs)
    {
        base& b = gm->bs[bs];
        // 255 marks an unused neighbour slot. The list is written from the front, so it must not
        // be longer than the array.
        std::memset(b.neigh, 255, sizeof b.neigh);
        int i = 0;
        for (int n : nbs) b.neigh[i++] = static_cast<uint8_t>(n);
    }
    static int orders(int side)
    {
        int n = 0;
        for (const cu& c : cu_data[side]) n += c.use();
        return n;
    }
};

}  // namespace

TEST(ThinkLand, BudgetAndAttackerTables)
{
    ai_world w;
    // Indexed by army, 0 to 6. Scenario 10 changes three of them: army 3 from 3 to 2, army 4 from
    // 2 to 1, army 5 from 3 to 5.
    const int def[] = {1, 3, 1, 3, 2, 3, 3}, s10[] = {1, 3, 1, 2, 1, 5, 3};
    for (int a = 0; a < 7; ++a) EXPECT_EQ(think_land_budget(a), def[a]) << a;
    gm->h.scn_no = 10;
    for (int a = 0; a < 7; ++a) EXPECT_EQ(think_land_budget(a), s10[a]) << a;
    // Army 7 lies past the table and gets a budget of 0, so it can issue nothing.
    EXPECT_EQ(think_land_budget(7), 0);
    // Pairs of base and attacker, several on both sides of a change, such as 16 and 17 or 194 to
    // 197. 255 means that no country attacks the base; 204, one past the last base, must give that
    // too.
    const int probe[][2] = {{0, 4}, {16, 2}, {17, 3}, {21, 4}, {22, 6}, {67, 2}, {101, 6},
                            {152, 2}, {169, 5}, {194, 5}, {195, 2}, {196, 3}, {197, 4}, {198, 255}, {203, 255}, {204, 255}};
    for (const auto& p : probe) EXPECT_EQ(think_land_attacker(p[0]), p[1]) << p[0];
}

// Attack when Defence < Attack / 3; the order carries the strength above the reserve (at least 5).
TEST(ThinkLand, OverlandAttackStrengthAndThreshold)
{
    struct Case {
        const char* name;
        // With the reserve of 5, 11 troops send 6. Ten would send 5, which is too few even though
        // the empty base's defence of 0 lies below 5 / 3 = 1.
        int own, target, fort, supply, own_ammo, t_ammo;
        int want_orders, want_troops, want_ammo;
    } cases[] = {
        {"10 troops never attack", 10, 0, 0, 0, 0, 0, 0, 0, 0},
        {"11 troops attack an empty base", 11, 0, 0, 0, 0, 0, 1, 6, 0},
        // s = 26 - 5 = 21; attack / 3 = 7; defence 6 + min(5/5, 6) = 7: not below
        {"defence equal to a third holds", 26, 6, 5, 0, 0, 0, 0, 0, 0},
        {"defence below a third falls", 29, 6, 5, 0, 0, 0, 1, 24, 0},
        {"240 ammunition for 20 troops is too little", 20, 0, 0, 1, 240, 0, 0, 0, 0},
        // s = 15, attack 15 + min(120, 15) = 30: defence 0 + min(0, 0) < 10
        {"241 ammunition for 20 troops is enough", 20, 0, 0, 1, 241, 0, 1, 15, 120},
        // defence 3 + min(100/2, 3) = 6 ≥ 30/3? no: 6 < 10
        {"supply counts the target's ammunition", 20, 3, 0, 1, 400, 100, 1, 15, 200},
        {"supply rule of another value: none", 50, 0, 0, 2, 9999, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        LandWorld w;
        base& s = gm->bs[2];
        base& t = gm->bs[0];
        s.combat = static_cast<uint8_t>(c.own);
        t.combat = static_cast<uint8_t>(c.target);
        t.fort = static_cast<uint8_t>(c.fort);
        // Rule 0 ignores ammunition. Rule 1 asks for more than 12 rounds per soldier, so 20 troops
        // need over 240, and half the stock goes along: 241 gives 120, 400 gives 200. Rule 2 stops
        // even 50 troops with 9999 rounds.
        gm->h.option[5] = c.supply;
        s.goods[7] = c.own_ammo;
        t.goods[7] = c.t_ammo;
        EXPECT_EQ(think_land_attack(4), c.want_orders) << c.name;
        ASSERT_EQ(LandWorld::orders(1), c.want_orders) << c.name;
        if (!c.want_orders) continue;
        const cu& o = cu_data[1][0];
        EXPECT_EQ(o.atk_bs(), 2) << c.name;
        EXPECT_EQ(o.tgt_bs(), 0) << c.name;
        // Both flags clear mean an attack by land; a landing sets ovf, and a bombardment sets ovf
        // and cbf.
        EXPECT_FALSE(o.ovf() || o.cbf()) << c.name;
        EXPECT_EQ(int(o.troops), c.want_troops) << c.name;
        // troops0 and ammo0 start out equal to the current values.
        EXPECT_EQ(int(o.troops0), c.want_troops) << c.name;
        EXPECT_EQ(int32_t(o.ammo), c.want_ammo) << c.name;
        EXPECT_EQ(int32_t(o.ammo0), c.want_ammo) << c.name;
    }
}

TEST(ThinkLand, ReserveTargetChoiceAndWeather)
{
    {
        // Another enemy neighbour with 30 troops holds 30 back: 40 - 30 = 10 march.
        LandWorld w;
        ai_world::place(11, 0, 1000, 1200);   // attacker US army: not Britain's target, but an enemy
        // Base 11 stands first in the list, so the choice of base 0 shows that the attacker table
        // decides and not the order of neighbours.
        LandWorld::link(2, {11, 0});
        gm->bs[2].combat = 40;
        gm->bs[11].combat = 30;
        EXPECT_EQ(think_land_attack(4), 1);
        EXPECT_EQ(cu_data[1][0].tgt_bs(), 0);
        EXPECT_EQ(int(cu_data[1][0].troops), 10);
    }
    {
        // A neighbour of the source's own country is no target; the weather stops the attack.
        LandWorld w;
        ai_world::place(9, 4, 1200, 1000);
        // The own base 9 comes first here as well and must be passed over, or the second call
        // below would not find its target.
        LandWorld::link(2, {9, 0});
        gm->bs[2].combat = 50;
        ai_world::weather_on(true);
        // Set at the position of target base 0. Kind 2 stops the attack and kind 5 lets it
        // through; nothing else changes between the two calls.
        ai_world::weather(1100, 1000, 2);
        EXPECT_EQ(think_land_attack(4), 0);
        ai_world::weather(1100, 1000, 5);
        EXPECT_EQ(think_land_attack(4), 1);
    }
    {
        // Variant 2 ignores the attacker table: China may attack base 0 (Britain's in the table).
        LandWorld w;
        gm->h.scn_mode = 2;
        gm->bs[2].army = 6;
        gm->bs[2].combat = 50;
        EXPECT_EQ(think_land_attack(6), 1);
        gm->h.scn_mode = 0;
        // The order from the first call is wiped, so the 0 that follows comes from the attacker
        // table, which gives base 0 to army 4, and not from an order already standing.
        for (cu& c : cu_data[1]) c = {};
        EXPECT_EQ(think_land_attack(6), 0);
    }
}

TEST(ThinkLand, BudgetStopsTheBases)
{
    LandWorld w;
    // Britain's budget is 2: three strong bases, three weak targets.
    const int src[] = {2, 9, 35}, tgt[] = {0, 21, 73};
    for (int i = 0; i < 3; ++i) {
        ai_world::place(src[i], 4, 1000 + 300 * i, 1000);
        ai_world::place(tgt[i], 0, 1000 + 300 * i, 1100);
        // Each source sees only its own target, so three attacks would be possible if the budget
        // allowed them.
        LandWorld::link(src[i], {tgt[i]});
        gm->bs[src[i]].combat = 60;
    }
    EXPECT_EQ(think_land_attack(4), 2);
    EXPECT_EQ(LandWorld::orders(1), 2);
    // The second order comes from base 9, so base 35 is the one left without.
    EXPECT_EQ(cu_data[1][1].atk_bs(), 9);
}

namespace {

// A Japanese landing force (player on side 1) standing on the American base 3.
struct LandingWorld : ai_world {
    explicit LandingWorld(int action) : ai_world(1)
    {
        // Land boxes are global and would block routes in later tests, so they are cleared here
        // and again in the destructor.
        land_boxes_clear();
        ai_world::place(3, 2, 5000, 5000);
        tf& t = fleet(0, 0, 5000, 5000, {0, 1}, C_DD);
        route(t.route, {});
        // A second call for slot 0 adds the transport to the same task force, which then has
        // warships to bombard with and troops to land.
        fleet(0, 0, 5000, 5000, {2}, C_AP);
        ship& sh = ship_data[0][2];
        sh.set_cargo0_kind(10);
        // More than one byte can hold, so the cap at 255 shows in the order. Cargo of kind 10 is
        // troops, kind 7 ammunition.
        sh.cargo0 = 300;
        sh.cargo1_kind = 7;
        sh.cargo1 = 0;
        SetTfThinkFlag(0, action, 3, 0);
    }
    ~LandingWorld() { land_boxes_clear(); }
};

}  // namespace

TEST(ThinkLanding, BombardmentThenLandingPhaseAfterPhase)
{
    LandingWorld w(TA_OVLOAD);
    gm->h.option[5] = 1;
    ship_data[0][2].set_cargo0_kind(10);
    // Phase 1: bombardment.
    EXPECT_EQ(think_landing(0, 0, 0), 1);
    const cu& b = cu_data[0][0];
    EXPECT_TRUE(b.use() && b.ovf() && b.cbf());
    EXPECT_EQ(b.atk_bs(), 0);
    EXPECT_EQ(b.tgt_bs(), 3);
    EXPECT_EQ(tf_data[0][0].rst5, 1);
    // The stored order moves on to the landing step while the target base stays in its first
    // value.
    EXPECT_EQ(GetTfThinkFlagAction(0), unsigned(TA_OVLOAD_2));
    EXPECT_EQ(GetTfThinkFlagVal1(0), 3u);
    // Phase 2: the landing, troops capped at one byte.
    for (cu& c : cu_data[0]) c = {};
    EXPECT_EQ(think_landing(0, 0, 0), 1);
    const cu& l = cu_data[0][0];
    EXPECT_TRUE(l.use() && l.ovf());
    EXPECT_FALSE(l.cbf());
    EXPECT_EQ(int(l.troops), 255);
    EXPECT_EQ(int(l.troops0), 255);
    EXPECT_EQ(int32_t(l.food), 0);
    // After the landing the order returns to its first step, so the next round begins with a
    // bombardment again.
    EXPECT_EQ(GetTfThinkFlagAction(0), unsigned(TA_OVLOAD));
    // The count already at the budget: nothing.
    for (cu& c : cu_data[0]) c = {};
    // Japan's budget is 1 and already used, so the count comes back unchanged and no order is
    // written.
    EXPECT_EQ(think_landing(0, 0, 1), 1);
    EXPECT_EQ(cu_data[0][0].use(), false);
}

TEST(ThinkLanding, CargoTroopsAndAmmunition)
{
    struct Case {
        int combat;
        // 256 must become 255; cut to one byte it would turn into 0 and the landing would have no
        // troops.
        int want;
    } cases[] = {{255, 255}, {256, 255}, {254, 254}, {10, 10}};
    for (const Case& c : cases) {
        LandingWorld w(TA_OVLOAD_2);
        gm->h.option[5] = 1;
        ship_data[0][2].cargo0 = c.combat;
        ship& ammo = ai_world::make(0, 3, SK_MC, ai_world::C_AP);
        ammo.set_cargo0_kind(7);
        ammo.cargo0 = 777;
        ammo.set_belong(SB_TF);
        ammo.bel_val = 0;
        // Besides being listed in the task force, the ship has to name it in its own belong and
        // bel_val. Division -1 leaves the choice of division to tf_ins.
        tf_ins(0, -1, 3, 0);
        EXPECT_EQ(think_landing(0, 0, 0), 1);
        EXPECT_EQ(int(cu_data[0][0].troops), c.want) << c.combat;
        EXPECT_EQ(int32_t(cu_data[0][0].ammo), 777) << c.combat;
    }
}

TEST(ThinkLanding, NoWarshipsWeatherAndTheWayToTheTarget)
{
    {
        // Without warships the force goes straight to the landing step.
        LandingWorld w(TA_OVLOAD_3);
        tf_data[0][0].div[0] = -1;
        tf_data[0][0].div[1] = -1;
        // -1 is an empty division.
        for (int d = 0; d < TF_DIV_N; ++d) tf_data[0][0].div[d] = -1;
        // This call only changes the stored order; no order is issued yet, hence 0.
        EXPECT_EQ(think_landing(0, 0, 0), 0);
        EXPECT_EQ(GetTfThinkFlagAction(0), unsigned(TA_OVLOAD_2));
    }
    {
        // Rain allows no bombardment from the sea.
        LandingWorld w(TA_OVLOAD);
        ai_world::weather_on(true);
        ai_world::weather(5000, 5000, 1);
        EXPECT_EQ(think_landing(0, 0, 0), 0);
        // The stored order does not move on in the rain, so the same bombardment can go ahead once
        // the weather allows it.
        EXPECT_EQ(GetTfThinkFlagAction(0), unsigned(TA_OVLOAD));
        ai_world::weather(5000, 5000, 3);
        EXPECT_EQ(think_landing(0, 0, 0), 1);
    }
    {
        // Away from the target: a route when the sea is open, ESCAPE when land blocks.
        LandingWorld w(TA_OVLOAD_2);
        tf& t = tf_data[0][0];
        // 2000 west of the base, so the force must first sail there. The target fields are filled
        // only to show that giving up clears them.
        t.x = 3000;
        t.target_bs = 3;
        t.tgt_side = 1;
        t.tgt_no = 4;
        EXPECT_EQ(think_landing(0, 0, 0), 0);
        EXPECT_EQ(t.route[0].x, 5000);
        EXPECT_EQ(t.route[0].y, 5000);
        ai_world::route(t.route, {});
        // The box spans x 3900 to 4100 and y 4900 to 5100, right across the straight course along
        // y 5000. The route was emptied first, so land is the only difference from the call
        // before.
        least_land_box(3900, 4900, 4100, 5100);
        EXPECT_EQ(think_landing(0, 0, 0), 0);
        EXPECT_EQ(GetTfThinkFlagAction(0), unsigned(TA_ESCAPE));
        EXPECT_EQ(GetTfThinkFlagVal1(0), 0u);
        // Giving up resets route, target base and target fleet to their empty values, so nothing
        // of the old plan stays behind.
        EXPECT_EQ(t.route[0].x, -1);
        EXPECT_EQ(t.target_bs, 255);
        EXPECT_EQ(t.tgt_side, -1);
        EXPECT_EQ(t.tgt_no, -1);
    }
}

// Japan's one order a phase, overland and landing together, across both groups.
TEST(ThinkLanding, JapanIssuesOneOrderInTotal)
{
    LandingWorld w(TA_OVLOAD);
    ai_world::fleet(0, 8, 5000, 5000, {10}, ai_world::C_DD);
    SetTfThinkFlag(8, TA_OVLOAD, 3, 0);
    think_land();
    int n = 0;
    for (const cu& c : cu_data[0]) n += c.use();
    EXPECT_EQ(n, 1);
    // The force in slot 0 used up the one order, so slot 8 has not moved on from its first step.
    EXPECT_EQ(GetTfThinkFlagAction(8), unsigned(TA_OVLOAD));
}

TEST(ThinkLanding, TargetOutsideTheBasesIsSkippedWithALine)
{
    LandingWorld w(TA_OVLOAD);
    LogCapture log;
    SetTfThinkFlag(0, TA_OVLOAD, 230, 0);
    EXPECT_EQ(think_landing(0, 0, 0), 0);
    // The force gets no course either: the route keeps the empty mark of the fixture.
    EXPECT_EQ(tf_data[0][0].route[0].x, -1);
    EXPECT_TRUE(log.has("!think_landing: tf 0 target 230 is no base\n"));
}
