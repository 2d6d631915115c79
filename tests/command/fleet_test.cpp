// Fleet functions: names, flagship, pointers, division counts, the join list and the merge.
#include "command_fixture.h"

namespace {

using Fleets = CommandWindow;

// Goes through all eight state numbers, then one past the end: 8 and 200 have no name and come
// back as two-digit hex, 0x08 and 0xc8. A ship number of SHIP_N is past the table and gives a null
// pointer instead of text.
TEST_F(Fleets, StateAndCargoNames)
{
    const char* states[8] = {"通常", "小破", "中破", "大破", "沈没", "入渠", "計画", "未定"};
    for (int s = 0; s < 8; ++s) EXPECT_STREQ(sh_state_name(s), states[s]);
    EXPECT_STREQ(sh_state_name(8), "0x08");
    EXPECT_STREQ(sh_state_name(200), "0xc8");
    EXPECT_EQ(sh_state_name_of(0, SHIP_N), nullptr);
    add_ship(0, 5, 11);
    ship& mc = ship_data[0][5];
    struct {
        int kind;
        const char* name;
    } cargo[] = {{0, "原油"}, {12, "整備隊"}, {13, nullptr}, {63, nullptr}};
    // Kinds 0 and 12 have names, while 13 and 63 must give null, so a caller has to test the
    // result before printing it.
    for (auto& c : cargo) {
        mc.set_cargo0_kind(c.kind);
        const char* n = sh_cargo_name(0, 5);
        if (c.name)
            EXPECT_STREQ(n, c.name) << c.kind;
        else
            EXPECT_EQ(n, nullptr) << c.kind;
    }
    EXPECT_STREQ(sh_kind_name(0, 5), "商船");
    EXPECT_STREQ(sh_type_name(0, 5), "輸送艦");
    // Each slot is a type followed by seven numbers, and only the numbers are summed: 2 + 1 + 4
    // from slot 0 and 5 from slot 5 make 12. Counting the types 3 and 7 as well would give 22.
    mc.ac[0] = {3, {2, 1, 0, 0, 0, 0, 4}};
    mc.ac[5] = {7, {5, 0, 0, 0, 0, 0, 0}};
    EXPECT_EQ(sh_ac_count(0, 5), 12);
}

TEST_F(Fleets, FlagshipIsTheStoredOneElseTheStrongestFirstOfEquals)
{
    tf& t = add_tf(0, 2, 500, 500);
    EXPECT_EQ(get_tf_flagship(0, 2), -1);  // no ship
    // The strong merchant joins first and the two equals follow in reverse division order, so
    // neither joining order nor the lower ship number can explain the answer 12.
    to_div(0, 2, 3, add_ship(0, 10, 11, 5000));  // a merchant counts its durability alone
    to_div(0, 2, 1, add_ship(0, 11, 9, 30));
    to_div(0, 2, 0, add_ship(0, 12, 4, 30));
    EXPECT_EQ(get_tf_flagship(0, 2), 12);  // division 0 comes first among equals
    // A stored flagship is returned without comparing strength, even though it is the merchant
    // that just lost. Once the fleet is out of use, the stored number no longer counts and the
    // answer is -1.
    t.flagship = 10;
    EXPECT_EQ(get_tf_flagship(0, 2), 10);
    EXPECT_EQ(get_tf_flagship(0, 30), -1);
    t.use = 0;
    EXPECT_EQ(get_tf_flagship(0, 2), -1);

    sf& f = sf_data[0][4];
    EXPECT_EQ(get_sf_flagship(0, 4), -1);
    f.use = 1;
    f.head = 40;
    // With no flagship stored, a submarine fleet falls back on the head of its chain; strength
    // plays no part here.
    f.flagship = -1;
    EXPECT_EQ(get_sf_flagship(0, 4), 40);
    f.flagship = 41;
    EXPECT_EQ(get_sf_flagship(0, 4), 41);
    EXPECT_EQ(get_sf_flagship(0, 15), -1);
}

TEST_F(Fleets, RecordPointersToSideAndIndex)
{
    // The last record of the second side shows that the index restarts for each side. A pointer
    // into another table, or null, gives -1.
    EXPECT_EQ(tf_ptr_side(&tf_data[1][29]), 1);
    EXPECT_EQ(tf_ptr_index(&tf_data[1][29]), 29);
    EXPECT_EQ(tf_ptr_index(&tf_data[0][0]), 0);
    EXPECT_EQ(tf_ptr_side(&sf_data[0][0]), -1);
    EXPECT_EQ(tf_ptr_index(nullptr), -1);
    EXPECT_EQ(sf_ptr_side(&sf_data[1][14]), 1);
    EXPECT_EQ(sf_ptr_index(&sf_data[1][14]), 14);
    EXPECT_EQ(sf_ptr_index(&gm->bs[0]), -1);
}

TEST_F(Fleets, DivisionCounts)
{
    add_tf(0, 1, 0, 0);
    to_div(0, 1, 2, add_ship(0, 20, 2));
    to_div(0, 1, 2, add_ship(0, 21, 3));
    to_div(0, 1, 0, add_ship(0, 22, 4));
    to_div(0, 1, 4, add_ship(0, 23, 11));
    EXPECT_EQ(get_tfdv_num(0, 1, 2), 2);
    EXPECT_EQ(get_tfdv_num(0, 1, 4), 1);
    EXPECT_EQ(get_tfdv_num(0, 1, 5), 0);
    // Four ships are aboard but one counts, the type 4 ship in division 0; the ships of types 2, 3
    // and 11 are left out.
    EXPECT_EQ(get_tf_warship_num(0, 1), 1);
    sf& f = sf_data[0][0];
    f.use = 1;
    ship_world::subclas(0, 1, 50);
    for (int n : {30, 31}) {
        ship_world::make(0, n, SK_SUB, 1);
        sf_ins(0, n, 0);
    }
    EXPECT_EQ(get_sfdv_num(0, 0, 0), 2);
    EXPECT_EQ(get_sfdv_num(0, 0, 3), 0);
    LogCapture log;
    // Division 3 above is valid but empty and gives a plain 0. Division 5 is out of range: also 0,
    // but with a log line.
    EXPECT_EQ(get_sfdv_num(0, 0, 5), 0);
    EXPECT_TRUE(log.has("get_sfdv_num fldv 5!\n")) << log.text();
}

TEST_F(Fleets, JoinListHoldsOtherCombatForcesAtSeaOnTheSamePoint)
{
    add_tf(0, 0, 700, 800);
    add_tf(0, 1, 700, 800);
    add_tf(0, 2, 700, 800, 1);   // in port
    add_tf(0, 3, 701, 800);      // elsewhere
    add_tf(0, 16, 700, 800);     // a transport fleet
    add_tf(1, 4, 700, 800);      // the other side
    // The count starts at -1 to prove that the call writes it, also when the list is null. A
    // returned array belongs to the caller, who frees it with delete[].
    int n = -1;
    map_hit* l = tf_join_list(0, 0, &n);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(l[0].kind, MU_TF);
    EXPECT_EQ(l[0].rec, &tf_data[0][1]);
    delete[] l;
    l = tf_join_list(0, 1, &n);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(l[0].rec, &tf_data[0][0]);
    delete[] l;
    EXPECT_EQ(tf_join_list(0, 3, &n), nullptr);
    EXPECT_EQ(n, 0);
}

// Two task forces on one point, with fleet 0 to be merged into fleet 1. They use different
// divisions, so each chain checked afterwards shows where its ships came from.
class Merge : public CommandWindow {
protected:
    void SetUp() override
    {
        CommandWindow::SetUp();
        add_tf(0, 0, 700, 800);
        add_tf(0, 1, 700, 800);
        to_div(0, 0, 0, add_ship(0, 10, 4));
        to_div(0, 0, 2, add_ship(0, 11, 2));
        to_div(0, 0, 2, add_ship(0, 12, 2, 90));
        to_div(0, 1, 1, add_ship(0, 13, 9));
    }
};

TEST_F(Merge, ShipsMoveDivisionByDivisionFollowersAndAirGroupsAreRehomed)
{
    // Two followers of side 0's fleet 0, one a task force of the other side and one a submarine
    // fleet. Both must lose their target when that fleet vanishes; they are not redirected to
    // fleet 1.
    tf_data[1][5].use = 1, tf_data[1][5].tgt_side = 0, tf_data[1][5].tgt_no = 0;
    sf_data[0][3].use = 1, sf_data[0][3].tgt_side = 0, sf_data[0][3].tgt_no = 0;
    tf_data[0][4].use = 1, tf_data[0][4].tgt_side = 1, tf_data[0][4].tgt_no = 0;  // follows the other side's 0
    af& a = af_data[0][7];
    a.use = 1, a.ldp = AFP_TF, a.landing_val = 0;
    // Groups b and c hold the same landing_val 0 as a, but b is at a base and c belongs to the
    // other side, so only a may change to 1.
    af& b = af_data[0][8];
    b.use = 1, b.ldp = AFP_BS, b.landing_val = 0;
    af& c = af_data[1][7];
    c.use = 1, c.ldp = AFP_TF, c.landing_val = 0;
    Confluence(0, 0, 1);
    EXPECT_EQ(tf_data[0][0].use, 0);
    EXPECT_EQ(tf_data[0][0].x, -1);
    for (size_t ix = 0; ix < sizeof tf_data[0][0].div / sizeof tf_data[0][0].div[0]; ++ix) EXPECT_EQ(tf_data[0][0].div[ix], -1);
    EXPECT_EQ(chain_ships(0, &tf_data[0][1].div[0], 1), std::vector<int>{10});
    EXPECT_EQ(chain_ships(0, &tf_data[0][1].div[2], 1), (std::vector<int>{11, 12}));
    EXPECT_EQ(chain_ships(0, &tf_data[0][1].div[1], 1), std::vector<int>{13});
    EXPECT_EQ(tf_data[0][1].sh_num, 4);
    EXPECT_EQ(tf_data[1][5].tgt_side, -1);
    EXPECT_EQ(tf_data[1][5].tgt_no, -1);
    EXPECT_EQ(sf_data[0][3].tgt_no, -1);
    EXPECT_EQ(tf_data[0][4].tgt_side, 1);
    EXPECT_EQ(a.landing_val, 1);
    EXPECT_EQ(b.landing_val, 0);
    EXPECT_EQ(c.landing_val, 0);
}

TEST_F(Merge, AFailedMoveStopsTheMergeAndTheSourceKeepsItsShips)
{
    // A ship no division takes cannot move.
    ship_data[0][12].set_kind(SK_SUB);
    // Air groups are rehomed only after the ships have moved, so this one must still point at
    // fleet 0 after the failure.
    af& a = af_data[0][7];
    a.use = 1, a.ldp = AFP_TF, a.landing_val = 0;
    LogCapture log;
    Confluence(0, 0, 1);
    EXPECT_TRUE(log.has("!Confluence: TF0-0 ship12 tf_div_one error!\n")) << log.text();
    EXPECT_EQ(tf_data[0][0].use, 1);
    // There is no rollback: ship 10 has already moved and stays in fleet 1, while ship 12 remains
    // in the source, which therefore stays in use.
    EXPECT_EQ(chain_ships(0, &tf_data[0][0].div[2], 1), std::vector<int>{12});
    EXPECT_EQ(chain_ships(0, &tf_data[0][1].div[0], 1), std::vector<int>{10});
    EXPECT_EQ(a.landing_val, 0);
}

TEST_F(Fleets, PortBaseIsTheLastValidBaseOnThePoint)
{
    add_tf(0, 0, 1100, 2100);
    EXPECT_EQ(get_tf_port_base(0, 0), 1);
    // Base 4 now shares the point with base 1, and the higher index wins until its scn_mask is
    // cleared.
    gm->bs[4].x = 1100, gm->bs[4].y = 2100;
    EXPECT_EQ(get_tf_port_base(0, 0), 4);
    gm->bs[4].scn_mask = 0;  // not in this variant
    EXPECT_EQ(get_tf_port_base(0, 0), 1);
    tf_data[0][0].x = 1;
    EXPECT_EQ(get_tf_port_base(0, 0), -1);
}

}  // namespace
