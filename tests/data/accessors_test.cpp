/*
 * Pins down the lookup layer over the global game tables: index bounds, which army, side and
 * country a unit or base belongs to, the computer's think flags, and the clamps on stores. The
 * tests write straight into gm and the data arrays and then call the accessors, so values set
 * earlier in a test still hold further down. Failed lookups return a fallback and many also log,
 * which is why a LogTap is opened just before the calls whose messages are compared.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "data/accessors.h"
#include "game_fixture.h"
#include "test_support.h"

using Accessors = GameTest;

// Each table is probed at its last valid index, one past it, or both. The _or_first forms turn
// exactly -1 into entry 0; -2 still gives null.
TEST_F(Accessors, RecordBounds)
{
    EXPECT_EQ(get_ship(1, 1199), &ship_data[1][1199]);
    EXPECT_EQ(get_ship(1, 1200), nullptr);
    EXPECT_EQ(get_ship(2, 0), nullptr);
    EXPECT_EQ(get_ship(-1, 0), nullptr);
    EXPECT_EQ(get_ship(0, -1), nullptr);
    EXPECT_EQ(get_ship_or_first(0, -1), &ship_data[0][0]);
    EXPECT_EQ(get_ship_or_first(0, -2), nullptr);
    EXPECT_EQ(get_j_list(0, 1200), nullptr);
    EXPECT_EQ(get_shipclas(1, 89), &shipclas_data[1][89]);
    EXPECT_EQ(get_shipclas(1, 90), nullptr);
    EXPECT_EQ(get_submclas(0, 30), nullptr);
    EXPECT_EQ(get_submclas_or_first(1, -1), &submclas_data[1][0]);
    EXPECT_EQ(get_actype(0, 100), nullptr);
    EXPECT_EQ(get_actype_or_first(0, -1), &actype_data[0][0]);
    EXPECT_EQ(get_acdd(1, 99), &acdd_data[1][99]);
    EXPECT_EQ(get_scdd(0, 90), nullptr);
    EXPECT_EQ(get_sbcdd(1, 29), &sbcdd_data[1][29]);
    EXPECT_EQ(get_bs(203), &gm->bs[203]);
    EXPECT_EQ(get_bs(204), nullptr);
    EXPECT_EQ(get_bs(-1), nullptr);

    // get_bs reaches its table through gm and must give null while there is no game. The pointer
    // is put back at once because other code depends on it.
    gmdata* g = gm;
    gm = nullptr;
    EXPECT_EQ(get_bs(0), nullptr);
    gm = g;
}

TEST_F(Accessors, ArmySideAndCountry)
{
    // Armies 1, 2 and 3 share country 8 with army 8, while 4 to 7 are countries of their own. Only
    // army 0 is on side 0.
    const int country[9] = {0, 8, 8, 8, 4, 5, 6, 7, 8};
    for (int a = 0; a < 9; ++a) {
        EXPECT_EQ(army2country(a), country[a]);
        EXPECT_EQ(army2side(a), a == 0 ? 0 : 1);
    }
    EXPECT_EQ(army2country(9), -1);
    LogTap tap;
    EXPECT_EQ(army2side(9), -1);
    EXPECT_EQ(tap.text(), "!army2side: army 9 unknown nation!\n");
}

TEST_F(Accessors, AllianceRowsByScenario)
{
    // Alliances depend on the scenario number. Armies 5 and 2 are friends in scenario 0 but not in
    // 18, where 4 and 2 still are; in 21 army 5 is no friend of 8 but remains one of itself.
    struct Case {
        int scn, a1, a2;
        bool friends;
    } cases[] = {
        {0, 5, 2, true},   {0, 0, 5, false}, {0, 4, 7, true},  {17, 5, 8, true}, {19, 5, 1, true},
        {20, 6, 5, true},  {18, 5, 2, false}, {18, 5, 0, false}, {18, 4, 2, true}, {21, 5, 8, false},
        {21, 5, 5, true},
    };
    for (const Case& c : cases) {
        gm->h.scn_no = c.scn;
        EXPECT_EQ(isfriend(c.a1, c.a2), c.friends) << c.scn << " " << c.a1 << " " << c.a2;
        EXPECT_EQ(isenemy(c.a1, c.a2), !c.friends) << c.scn << " " << c.a1 << " " << c.a2;
    }

    // A negative second army is the player side taken as an army.
    gm->h.scn_no = 0;
    // Side 1 is read as army 1 here, which is a friend of army 4 and an enemy of army 0 in
    // scenario 0.
    gm->h.side = 1;
    EXPECT_TRUE(isfriend(4));
    EXPECT_TRUE(isenemy(0));

    LogTap tap;
    // An army out of range is neither friend nor enemy, so a false isfriend does not by itself
    // mean an enemy.
    EXPECT_FALSE(isfriend(9, 0));
    EXPECT_FALSE(isenemy(0, 9));
    EXPECT_EQ(tap.text(), "!isfriend: n1 9 n2 0!\n!isenemy: n1 0 n2 9!\n");
}

TEST_F(Accessors, PlayerArmies)
{
    gm->h.side = 0;
    EXPECT_TRUE(is_player_army(0));
    EXPECT_FALSE(is_player_army(2));
    EXPECT_TRUE(is_player_side(0));
    EXPECT_FALSE(is_player_side(1));
    gm->h.side = 1;
    for (int a = 0; a < 9; ++a) {
        // A side 1 player commands just the armies of country 8. The allied armies 4 to 7 are run
        // by the computer although they are on the same side.
        const bool mine = a == 1 || a == 2 || a == 3 || a == 8;
        EXPECT_EQ(is_player_army(a), mine) << a;
        EXPECT_EQ(is_com_army(a), !mine) << a;
    }
    EXPECT_FALSE(gm->is_jap());
}

TEST_F(Accessors, FleetArmiesByNumber)
{
    // On side 1 fleets 8 and 9 belong to army 3, 10 to 13 to army 4 and 14 to army 5; the rest are
    // army 2. Side 0 has army 0 throughout.
    const int tf_army[30] = {2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 4, 4, 4, 4, 5, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(aytf(1, i), tf_army[i]) << i;
        EXPECT_EQ(aytf(0, i), 0);
    }
    // Submarine fleets also depend on scn_mode: 10 to 14 are army 4 in mode 0 but army 2 in mode
    // 2, where 8 becomes army 3.
    const int sf_army[2][15] = {{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4, 4, 4, 4, 4},
                                {2, 2, 2, 2, 2, 2, 2, 2, 3, 2, 2, 2, 2, 2, 2}};
    for (int v : {0, 2}) {
        gm->h.scn_mode = uint8_t(v);
        for (int i = 0; i < 15; ++i) EXPECT_EQ(aysf(1, i), sf_army[v == 2][i]) << v << " " << i;
    }
    LogTap tap;
    // The fallback 0 is also the valid army of side 0, so only the log tells a bad number from a
    // real answer.
    EXPECT_EQ(aytf(1, 30), 0);
    EXPECT_EQ(aysf(1, -1), 0);
    EXPECT_EQ(aysf(2, 0), 0);
    EXPECT_EQ(tap.text(),
              "!aytf: side 1 tfno 30 unknown nation!\n!aysf: side 1 sfno -1 unknown nation!\n"
              "!aysf: side 2 sfno 0 unknown nation!\n");

    // The loop above ended in mode 2, so the mode is set back before the remaining checks.
    gm->h.scn_mode = 0;
    EXPECT_EQ(aytf_country(1, 10), 4);
    EXPECT_TRUE(aytf_is_same_country(1, 8, 2));   // US army and US navy: one country
    EXPECT_FALSE(aytf_is_same_country(1, 10, 2));
    EXPECT_TRUE(aysf_is_com(1, 0));
}

TEST_F(Accessors, BaseArmyAndCounting)
{
    gm->bs[7].army = 4;
    EXPECT_EQ(aybs(7), 4);
    EXPECT_EQ(get_bs_side(7), 1);
    EXPECT_EQ(get_bs_side(8), 0);
    EXPECT_TRUE(aybs_isenemy(7, 0));
    EXPECT_TRUE(aybs_is_same_country(7, 4));
    LogTap tap;
    EXPECT_EQ(aybs(204), 0);
    EXPECT_EQ(tap.text(), "!aybs: bid 204!\n");

    // count_bs: only bases below bd_n, in the variant, of kinds other than 3 and 4.
    gm->bd_n = 5;
    // Base 3 drops out by its kind, base 4 by its variant mask, and base 5 because bd_n is 5. That
    // leaves bases 0, 1 and 2 to be counted.
    const struct { int kind, army, mask; } bs[6] = {{0, 0, 1}, {1, 2, 1}, {1, 4, 1}, {3, 2, 1}, {1, 2, 2}, {1, 2, 1}};
    for (int i = 0; i < 6; ++i) {
        gm->bs[i].kind = uint8_t(bs[i].kind);
        gm->bs[i].army = uint8_t(bs[i].army);
        gm->bs[i].scn_mask = uint8_t(bs[i].mask);
    }
    EXPECT_EQ(gm->count_bs(2, -1, 0), 2);   // bases 1 and 2
    // With 1 as the first argument the second picks the side: side 1 holds bases 1 and 2, and side
    // 0 holds base 0 in the last check.
    EXPECT_EQ(gm->count_bs(1, 1, 2), 2);
    EXPECT_EQ(gm->count_bs(0, -1, 8), 1);   // base 1 (US navy, country 8)
    EXPECT_EQ(gm->count_bs(1, 0, 0), 1);
}

TEST_F(Accessors, AirGroupArmyFromLandingOrOrigin)
{
    gm->bs[3].army = 7;
    af& a = af_data[1][5];
    af_reset_startup(&a, &af_oad[1][5]);
    a.use = 1;
    a.ldp = AFP_TF;
    a.landing_val = 10;
    // The landing place decides first. Fleet 10 of side 1 belongs to army 4, whatever the origin
    // says.
    EXPECT_EQ(ayaf(1, 5), 4);
    a.landing_val = 255;   // unset: the place it flew from
    a.fdp = AFP_BS;
    a.flyng_val = 3;
    EXPECT_EQ(ayaf(1, 5), 7);
    // An unset ldp sends the lookup to the origin just as an unset landing_val does, even though
    // landing_val is now filled. Submarine fleet 10 gives army 4.
    a.ldp = 255;
    a.landing_val = 1;
    a.fdp = AFP_SF;
    a.flyng_val = 10;
    EXPECT_EQ(ayaf(1, 5), 4);

    // 7 is no known kind of origin, so the answer is 0, and the caller's tag goes into the log
    // with the fields that failed.
    a.fdp = 7;
    LogTap tap;
    EXPECT_EQ(ayaf(1, 5, "tag"), 0);
    EXPECT_EQ(tap.text(),
              "!ayaf: tag: side 1 afno 5 use 1 fdp 7 flyng_val 10 ldp 255 landing_val 1 unknown army!\n");
    af_reset_startup(&a, &af_oad[1][5]);
}

TEST_F(Accessors, AttackOrderArmy)
{
    cu& c = cu_data[1][2];
    LogTap tap;
    // An order not in use has no army: the call logs its fields and returns 0.
    EXPECT_EQ(aycu(1, 2), 0);
    EXPECT_EQ(tap.text(), "!aycu: side 1 cuno 2 use 0 ovf 0 cbf 0 atk_bs 0 unknown nation!\n");

    gm->bs[40].army = 5;
    c.set_use(true);
    c.set_atk_bs(40);
    EXPECT_EQ(aycu(1, 2), 5);
    // With ovf set, atk_bs is no longer looked up as a base. The same field holding 12 now gives
    // army 4 by fleet number.
    c.set_ovf(true);
    c.set_atk_bs(12);
    EXPECT_EQ(aycu(1, 2), 4);
    EXPECT_EQ(aycu(0, 2), 0);
    gm->h.side = 1;
    EXPECT_FALSE(aycu_is_player(1, 2));
}

TEST_F(Accessors, ThinkFlagsStoreAndLogForTheComputersUnits)
{
    // The think flag calls take no side; they work on the side the player does not have. That is
    // why the fleets are set up on side 1.
    gm->h.side = 0;   // the computer has side 1
    tf_data[1][3].use = 1;
    std::strcpy(tf_data[1][3].name, "TF3");
    LogTap tap;
    SetTfThinkFlag(3, TA_WPACK, 200, 7);
    EXPECT_EQ(GetTfThinkFlagAction(3), unsigned(TA_WPACK));
    EXPECT_EQ(GetTfThinkFlagVal1(3), 200u);
    EXPECT_EQ(GetTfThinkFlagVal2(3), 7u);
    EXPECT_EQ(tap.text(), "SetTfThinkFlagAction:[WPACK]/[3:TF3]\n");

    LogTap quiet;
    SetTfThinkFlagAction(4, TA_ESCAPE);   // not in use: stored, not logged
    EXPECT_EQ(GetTfThinkFlagAction(4), unsigned(TA_ESCAPE));
    EXPECT_EQ(quiet.text(), "");

    sf_data[1][14].use = 1;
    std::memcpy(sf_data[1][14].name, "SSSSSSSSSSSSSSSSSSSSS", 21);   // no end inside the field
    LogTap sub;
    SetSfThinkFlag(14, TA_OVLOAD_3, 1, 2);
    EXPECT_EQ(GetSfThinkFlagAction(14), unsigned(TA_OVLOAD_3));
    EXPECT_EQ(GetSfThinkFlagVal2(14), 2u);
    // The log cuts the name at 20 letters, since the field itself has no end. Here the getter logs
    // as well as the setter; for surface fleets above only the setter did.
    EXPECT_EQ(sub.text(), "SetSfThinkFlagAction:[OVLOAD_3]/[14:SSSSSSSSSSSSSSSSSSSS]\n"
                          "GetSfThinkFlagAction:[OVLOAD_3]/[14:SSSSSSSSSSSSSSSSSSSS]\n");

    // Out of range: nothing stored anywhere.
    SetTfThinkFlag(15, TA_AIRATK, 1, 1);
    EXPECT_EQ(GetTfThinkFlagAction(15), 0u);
    // The first submarine flag must stay 0 too, showing that index 15 did not spill into the other
    // flag table.
    EXPECT_EQ(gm->sf_think_flg[0].action, 0);
}

TEST(Clamps, TransportGoodsAndCrews)
{
    EXPECT_EQ(lim9999(-1), 0);
    EXPECT_EQ(lim9999(10000), 9999);
    EXPECT_EQ(lim255(256), 255);
    EXPECT_EQ(lim999999(1000000), 999999);

    trans t{};
    // The sum is clamped, not the amount added: 0 + 1500000 stops at 999999, and taking 2000000
    // from that stops at 0. Goods 10 and 12 are capped at 255 instead.
    EXPECT_EQ(trans_add_goods(&t, 9, 1500000), 999999);
    EXPECT_EQ(trans_add_goods(&t, 9, -2000000), 0);
    EXPECT_EQ(trans_add_goods(&t, 10, 300), 255);
    EXPECT_EQ(t.combat, 255);
    EXPECT_EQ(trans_add_goods(&t, 12, 5), 5);
    EXPECT_EQ(t.maint, 5);
    // The results for goods 13 and -1 are not amounts in store. The 1 could pass for one, so a
    // caller should know its index is in range.
    EXPECT_EQ(trans_add_goods(&t, 13, 5), 1);
    EXPECT_EQ(trans_add_goods(&t, -1, 5), -13);
    // The first number picks the crew array and the second the grade, so this fills crew1[3] up to
    // the cap of 9999.
    EXPECT_EQ(trans_add_crew(&t, 1, 3, 12000), 9999);
    EXPECT_EQ(t.crew1[3], 9999);
    EXPECT_EQ(trans_add_crew(&t, 0, 0, -4), 0);
    EXPECT_EQ(trans_add_crew(&t, 2, 0, 4), 1);
}
