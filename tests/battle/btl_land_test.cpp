// Land combat: the exchange of fire to a decision, the losses of both sides, the outcome the view
// reads, and the settling of the losing side (retreat, surrender, withdrawal).
#include <gtest/gtest.h>

#include "battle/battle_exec.h"
#include "battle/btl.h"
#include "battle/btl_land.h"
#include "map/warstat.h"
#include "view3d/d3btl.h"
#include "tests/battle/battle_world.h"
#include "tests/support/log_capture.h"

namespace {

// Order 0 of side 0 from base 1 (Japanese) against base 3 (American); the garrison on side 1.
struct land_world : battle_world {
    explicit land_world(int troops = 40, int garrison = 30) : battle_world(0)
    {
        supply(false);
        cu& c = order();
        c.set_use(true);
        c.set_atk_bs(1);
        c.set_tgt_bs(3);
        c.troops = c.troops0 = static_cast<uint8_t>(troops);
        gm->bs[3].combat = static_cast<uint8_t>(garrison);
        gm->bs[1].combat = 100;
    }
    static cu& order() { return cu_data[0][0]; }
    static base& src() { return gm->bs[1]; }
    static base& tgt() { return gm->bs[3]; }
    static void start() { setup(BTL_MM, {0, 0, nullptr, BSRC_CU}, {2, 3, nullptr, BSRC_BS}); }
    static int lost(int who) { return loss_get_combat_unit(who, 1); }
};

TEST(LandRound, FightsToADecisionWithinOneRound)
{
    land_world w(40, 30);
    w.start();
    btl_get_side(0).power_rate = 5;
    btl_get_side(1).power_rate = 5;
    // digits: only the fourth garrison volley (25) rounds up
    rnd_script({9, 9, 9, 9, 9, 9, 0, 9, 9, 9});
    btl_cu_round(-1);
    // 150 -> 15, 125 -> 12, 90 -> 9, 80 -> 8, 50 -> 5, 55 -> 5, 25 -> 3, 40 -> 4, 5 -> 0, 40 -> the last 1
    EXPECT_EQ(w.order().troops, 8);
    EXPECT_EQ(w.tgt().combat, 0);
    EXPECT_EQ(w.lost(0), 32);
    EXPECT_EQ(w.lost(1), 30);
    EXPECT_EQ(rnd_script_left(), 0);
    EXPECT_EQ(btl_get_side(0).cu_strength(), 8);
    EXPECT_EQ(btl_cu_strength(1), 0);
}

TEST(LandRound, SupplyRuleFiresFromAmmunition)
{
    land_world w(10, 10);
    w.supply(true);
    w.order().ammo = w.order().ammo0 = 5;
    w.tgt().goods[7] = 100;
    w.start();
    btl_get_side(0).power_rate = 2;
    btl_get_side(1).power_rate = 2;
    rnd_script({9, 9, 9});
    btl_cu_round(-1);
    // garrison: 2 x 20 troops' worth / 2 = 20 -> 2 lost, 20 ammunition spent; the attacker's 5
    // shots make 4 damage (no loss), then it has nothing left to fire
    EXPECT_EQ(w.order().troops, 6);
    EXPECT_EQ(w.order().ammo, 0);
    EXPECT_EQ(w.tgt().combat, 10);
    EXPECT_EQ(w.tgt().goods[7], 60);
    // the attacker (side 0) has run dry against a supplied base: side 0 is losing
    EXPECT_EQ(btl_get_side(0).cu_judge(), 0);
    EXPECT_EQ(btl_get_side(1).cu_supply(), 60);
    EXPECT_EQ(btl_get_side(1).cu_supply0(), 100);
    EXPECT_EQ(btl_get_side(0).cu_supply0(), 5);
}

TEST(LandRound, CommandModes)
{
    land_world w(40, 30);
    w.start();
    cmn_rec* l = d3side_group_cmd(0, 0);
    ASSERT_NE(l, nullptr);
    l->count = 2;
    l->cmd[0].fire = 0;
    l->cmd[1].fire = 1;
    btl_get_side(0).power_rate = 5;
    btl_get_side(1).power_rate = 5;
    // a command that does not attack breaks off at once
    btl_cu_round(0);
    EXPECT_EQ(btl_get_side(0).cu_flag(), 1);
    EXPECT_EQ(w.order().troops, 40);
    // mode 1: one exchange only
    rnd_script({9, 9});
    btl_cu_round(1);
    EXPECT_EQ(w.order().troops, 25);
    EXPECT_EQ(w.tgt().combat, 18);
}

TEST(LandRound, DefenceWorksAbsorbLosses)
{
    const struct {
        int combat, works, damage, combat_after, works_after;
    } rows[] = {
        {20, 50, 100, 20, 49},   // 10 losses, 10 absorbed, works -1
        {20, 50, 300, 0, 47},    // 30 losses, 10 absorbed, the other 20 taken
        {20, 0, 300, 0, 0},      // no more than the garrison holds
        {3, 100, 60, 0, 100},    // 6 losses, no more absorbed than the garrison's 3
        {5, 0, 9, 5, 0},         // 9 does not beat the digit 9
    };
    for (const auto& r : rows) {
        land_world w(40, r.combat);
        w.tgt().fort = static_cast<uint8_t>(r.works);
        rnd_script({9});
        bs_land_damage(0, r.damage, 0);
        EXPECT_EQ(w.tgt().combat, r.combat_after) << r.damage;
        EXPECT_EQ(w.tgt().fort, r.works_after) << r.damage;
        EXPECT_EQ(w.lost(1), r.combat - r.combat_after);
    }
    // the attacker's losses stop at its strength
    land_world w(4, 10);
    rnd_script({0});
    cu_damage(0, 95, 0);
    EXPECT_EQ(w.order().troops, 0);
    EXPECT_EQ(w.lost(0), 4);
}

TEST(LandRound, JudgementOverAmmunitionAndTroops)
{
    const struct {
        bool rule;
        int troops, ammo, garrison, base_ammo;
        int attacker_on_0, attacker_on_1;   // result with the attacker on side 0 / side 1
    } rows[] = {
        {false, 10, 5, 10, 0, -1, -1},   // supply rule off
        {true, 0, 5, 10, 0, -1, -1},     // no attacking strength
        {true, 10, 5, 0, 0, -1, -1},     // no garrison
        {true, 10, 5, 10, 5, -1, -1},    // both supplied
        {true, 10, 5, 10, 0, 1, 0},      // the garrison ran dry: it loses
        {true, 10, 0, 3, 5, 0, 1},       // the attacker ran dry against a supplied base
        {true, 10, 0, 10, 0, 0, 1},      // both dry, the garrison as strong
        {true, 10, 0, 9, 0, 1, 0},       // both dry, the attacker stronger
    };
    for (const auto& r : rows) {
        for (int at = 0; at < 2; ++at) {
            SCOPED_TRACE(at);
            land_world w(r.troops, r.garrison);
            w.supply(r.rule);
            cu& c = cu_data[at][0];
            c = w.order();
            if (at == 1) {
                std::memset(&w.order(), 0, sizeof(cu));
                c.set_atk_bs(4);
                c.set_tgt_bs(1);
            }
            c.ammo = r.ammo;
            base& t = gm->bs[c.tgt_bs()];
            t.combat = static_cast<uint8_t>(r.garrison);
            t.goods[7] = r.base_ammo;
            if (at == 0) battle_world::setup(BTL_MM, {0, 0, nullptr, BSRC_CU}, {2, 3, nullptr, BSRC_BS});
            else battle_world::setup(BTL_MM, {0, 1, nullptr, BSRC_BS}, {2, 0, nullptr, BSRC_CU});
            const int want = at == 0 ? r.attacker_on_0 : r.attacker_on_1;
            EXPECT_EQ(btl_get_side(0).cu_judge(), want) << r.troops << " " << r.ammo << " " << r.garrison;
            EXPECT_EQ(btl_get_side(1).cu_judge(), want);
            EXPECT_EQ(btl_get_side(at).cu_role(), 1);
            EXPECT_EQ(btl_get_side(at ^ 1).cu_role(), 2);
        }
    }
}

TEST(LandRound, AccessorsOnOtherSidesAndWrongEvacuation)
{
    battle_world w;
    battle_world::wc(0, 0, 5, 1, 1, 1, 1);
    battle_world::divs(0, 0, {1});
    battle_world::divs(1, 0, {1});
    battle_world::setup(BTL_SS, {0, 0, nullptr, BSRC_TF}, {2, 0, nullptr, BSRC_TF});
    btl& b = btl_get_side(0);
    for (int v : {b.cu_strength(), b.cu_strength0(), b.cu_limit(), b.cu_supply(), b.cu_supply0(),
                  b.cu_power_rate(), b.cu_role(), b.cu_judge(), btl_cu_strength(1)})
        EXPECT_EQ(v, -1);
    EXPECT_EQ(b.cu_flag(), 0);
    LogCapture log;
    const int troops = gm->bs[0].combat;
    b.cu_evac(0, 0);
    EXPECT_NE(log.text().find("!btl::cu_evac : btl("), std::string::npos);
    EXPECT_NE(log.text().find(") Not Combat! \n"), std::string::npos);
    EXPECT_EQ(gm->bs[0].combat, troops);
    EXPECT_EQ(btl_cu_retreat(0, nullptr, 1), nullptr);
}

TEST(LandRound, StartingValuesOfTheGarrison)
{
    land_world w(40, 30);
    w.tgt().fort = 12;
    w.tgt().goods[7] = 40000;
    w.start();
    w.tgt().combat = 7;
    const btl& g = btl_get_side(1);
    EXPECT_EQ(g.cu_strength(), 7);
    EXPECT_EQ(g.cu_strength0(), 30);
    EXPECT_EQ(g.cu_limit(), 12);
    EXPECT_EQ(g.cu_supply0(), 32767);
    EXPECT_EQ(btl_get_side(0).cu_strength0(), 40);
}

// ---- settling the loser

TEST(LandSettle, AWinningGarrisonKeepsItsBaseAndTroops)
{
    land_world w(40, 30);
    w.tgt().neigh[0] = 4;
    w.tgt().neigh[1] = 255;
    w.src().goods[7] = 500;
    w.order().ammo0 = 0;
    w.start();
    btl_get_side(0).power_rate = 1;
    btl_get_side(1).power_rate = 5;
    cmn_rec* l = d3side_group_cmd(0, 0);
    ASSERT_NE(l, nullptr);
    l->count = 1;
    l->cmd[0].fire = 1;   // one exchange: both stand
    rnd_script({9, 9});
    btl_cu_round(0);
    ASSERT_EQ(w.order().troops, 25);
    ASSERT_EQ(w.tgt().combat, 28);
    btl_cu_retreat(0, nullptr, 1);
    btl_cu_retreat(1, nullptr, 1);
    EXPECT_EQ(w.tgt().army, 2);
    EXPECT_EQ(w.tgt().combat, 28);
    EXPECT_EQ(gm->bs[4].combat, 0);
    EXPECT_EQ(btl_get_side(1).occupied, 0);
    // the attacker withdrew: only its losses are charged to its base
    EXPECT_EQ(w.src().combat, 100 - 15);
}

TEST(LandSettle, AGarrisonAtZeroRetreatsOrSurrenders)
{
    for (bool neighbour : {true, false}) {
        SCOPED_TRACE(neighbour);
        land_world w(40, 0);
        w.tgt().goods[7] = 700;
        w.tgt().neigh[0] = neighbour ? 4 : 0;   // base 0 is Japanese: no refuge
        w.tgt().neigh[1] = 255;
        gm->bs[4].combat = 250;
        gm->bs[4].goods[7] = 999800;
        const int friends = gm->h.friend_bs;
        w.start();
        btl_cu_round(-1);
        btl_cu_retreat(0, nullptr, 1);
        btl_cu_retreat(1, nullptr, 1);
        EXPECT_EQ(w.tgt().army, 0);
        EXPECT_EQ(btl_get_side(1).occupied, 1);
        EXPECT_EQ(w.tgt().combat, 40);
        EXPECT_EQ(gm->h.friend_bs, friends + 1);
        // the captor is charged once, by the capture
        EXPECT_EQ(w.src().combat, 60);
        EXPECT_EQ(gm->bs[4].goods[7], neighbour ? 999999 : 999800);
    }
}

TEST(LandSettle, ARetreatAddsTroopsCappedAtTheReceivingBase)
{
    land_world w(40, 30);
    w.tgt().neigh[0] = 4;
    w.tgt().neigh[1] = 255;
    gm->bs[4].combat = 250;
    w.start();
    // no receiving base: nothing happens
    btl_get_side(1).cu_evac(0, -1);
    EXPECT_EQ(w.tgt().army, 2);
    EXPECT_EQ(w.tgt().combat, 30);
    EXPECT_EQ(btl_get_side(1).occupied, 0);
    // the garrison gives way with troops left (the player's choice in a watched battle)
    btl_get_side(1).cu_evac(0, 4);
    EXPECT_EQ(gm->bs[4].combat, 255);
    EXPECT_EQ(w.tgt().army, 0);
    EXPECT_EQ(btl_get_side(1).occupied, 1);
}

TEST(LandSettle, ALostAttackerIsChargedOnce)
{
    land_world w(10, 200);
    w.supply(true);
    w.order().ammo = w.order().ammo0 = 300;
    w.order().food = 50;
    w.src().goods[7] = 1000;
    w.src().goods[4] = 1000;
    w.tgt().goods[7] = 5000;
    w.start();
    btl_get_side(0).power_rate = 1;
    btl_get_side(1).power_rate = 5;
    btl_cu_round(-1);
    ASSERT_EQ(w.order().troops, 0);
    d3btl_judge(-1, -1);
    btl_cu_retreat(0, nullptr, 1);
    btl_cu_retreat(1, nullptr, 1);
    EXPECT_EQ(w.src().goods[7], 700);
    EXPECT_EQ(w.src().goods[4], 950);
    EXPECT_EQ(w.src().combat, 90);
    EXPECT_EQ(w.tgt().army, 2);
}

TEST(LandSettle, LandingsTakeABaseWatchedOrUnseen)
{
    {
        // the player's landing: the watched battle settles it the same way
        land_world w(40, 0);
        w.tgt().neigh[0] = 255;
        btl_cu_vs_bs(0, 0);
        EXPECT_EQ(btl_w.unwatched, 0);
        EXPECT_EQ(w.tgt().army, 0);
        EXPECT_EQ(w.tgt().combat, 40);
        EXPECT_EQ(w.src().combat, 60);
        EXPECT_EQ(btl_w.running, 0);
    }
    {
        // a British landing on a Japanese base, the player commanding the Americans
        battle_world w(1);
        w.supply(false);
        gm->bs[4].army = 4;
        gm->bs[4].combat = 50;
        gm->bs[1].combat = 0;
        gm->bs[1].goods[7] = 300;
        gm->bs[1].neigh[0] = 2;
        gm->bs[1].neigh[1] = 255;
        gm->bs[2].combat = 5;
        cu& c = cu_data[1][0];
        c.set_use(true);
        c.set_atk_bs(4);
        c.set_tgt_bs(1);
        c.troops = c.troops0 = 50;
        btl_cu_vs_bs(1, 0);
        EXPECT_EQ(btl_w.unwatched, 1);
        // the empty garrison leaves its ammunition to the neighbour and the base is taken
        EXPECT_EQ(gm->bs[1].army, 4);
        EXPECT_EQ(gm->bs[1].combat, 50);
        EXPECT_EQ(gm->bs[4].combat, 0);
        EXPECT_EQ(gm->bs[2].combat, 5);
        EXPECT_EQ(gm->bs[2].goods[7], 300);
    }
}

}  // namespace
