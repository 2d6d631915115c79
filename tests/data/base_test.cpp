/*
 * Covers loading base files and the queries a base answers about its scenario, owner, stores,
 * roads and ships. The load tests write small files under dat/scenario, load them into gm->bs,
 * compare the log and remove the files again. The method tests fill base 0 or 7 by hand and, for
 * ship counts, link ships through the global chain table that the counting functions walk. Damaged
 * input appears throughout, in files as in memory, and must end in a bounded result.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base.h"
#include "data/accessors.h"
#include "game_fixture.h"
#include "test_support.h"

namespace {
// Writes a base file of n records (plus extra bytes); record i gets name "B<i>" and base number -1
// when neg is set, else 1000 + i.
void write_base_file(int file_no, int n, size_t extra = 0, bool neg = false)
{
    std::vector<unsigned char> bytes(size_t(n) * BS_SIZE + extra, 0);
    for (int i = 0; i < n; ++i) {
        base b{};
        std::snprintf(b.name, sizeof b.name, "B%d", i);
        b.no = neg ? -1 : 1000 + i;
        // Empty ship lists and roads need their own end marks, -1 and 255. Left at zero they would
        // point at ship 0 and base 0.
        for (size_t ix = 0; ix < sizeof b.shlist / sizeof b.shlist[0]; ++ix) b.shlist[ix] = -1;
        std::memset(b.neigh, 255, sizeof b.neigh);
        for (srch_slot& s : b.srch) s = {-1, -1, 0, 0};
        b.scn_mask = 1;
        // A record is the raw bytes of the struct, so the layout of base is also the layout of the
        // file.
        std::memcpy(&bytes[size_t(i) * BS_SIZE], &b, sizeof b);
    }
    char path[64];
    std::snprintf(path, sizeof path, "dat/scenario/base%02d_t.bin", file_no);
    write_file(path, bytes);
}

void remove_base_file(int file_no)
{
    char path[64];
    std::snprintf(path, sizeof path, "dat/scenario/base%02d_t.bin", file_no);
    std::filesystem::remove(path);
}

// Links ships into a chain on a side.
void chain(int side, std::vector<int> ships)
{
    // Both ends of the chain get -1. For {1, 2, 3}, ship 1 has no prev and next 2, and ship 3 has
    // prev 2 and no next.
    for (size_t i = 0; i < ships.size(); ++i) {
        j_list_data[side][ships[i]].prev = int16_t(i ? ships[i - 1] : -1);
        j_list_data[side][ships[i]].next = int16_t(i + 1 < ships.size() ? ships[i + 1] : -1);
    }
}
}  // namespace

using BaseFile = GameTest;

TEST_F(BaseFile, CountIsSizeOverRecordAndCappedAt204)
{
    // The 100 extra bytes do not make a whole record, so the count stays 3.
    write_base_file(90, 3, 100, true);
    gm->bs[150].kind = 9;   // cleared by the load
    EXPECT_EQ(base::load(gm->bs, 90), 3);
    EXPECT_STREQ(gm->bs[2].name, "B2");
    EXPECT_EQ(gm->bs[2].no, 2);      // negative number replaced by the index
    EXPECT_EQ(gm->bs[3].name[0], 0);
    EXPECT_EQ(gm->bs[150].kind, 0);

    write_base_file(91, 205);
    LogTap tap;
    EXPECT_EQ(base::load(gm->bs, 91), 204);
    EXPECT_EQ(tap.text(), "base::load ./dat/scenario/base91_t.bin base_data_n 205 over 204!\n");
    // Record 203 is the last one taken; the 205th is left out rather than written past the array.
    EXPECT_EQ(gm->bs[203].no, 1203);

    write_base_file(92, 0, 529);
    // With less than one record's worth of bytes the file holds 0 bases. The negative file number
    // and the missing file give 0 as well, the latter with a log line.
    EXPECT_EQ(base::load(gm->bs, 92), 0);
    EXPECT_EQ(base::load(gm->bs, -1), 0);
    LogTap missing;
    EXPECT_EQ(base::load(gm->bs, 93), 0);
    EXPECT_EQ(missing.text(), "!loaddatafile: [./dat/scenario/base93_t.bin] not exist!\n");
    for (int f : {90, 91, 92}) remove_base_file(f);
}

TEST_F(BaseFile, HostileRecordIsMendedOnLoad)
{
    base b{};
    std::memset(b.name, 'N', sizeof b.name);     // no end inside the field
    std::memset(b.name2, 'R', sizeof b.name2);
    b.army = 200;
    b.shlist[0] = 5000;
    b.shlist[1] = -7;
    b.shlist[2] = 1199;
    b.shlist[3] = -1;
    // Base 230 is past the last one, 203, so its entry becomes an end mark. That also cuts off
    // base 9 behind it, which is why get_road(9) finds nothing. Road value 9 is lowered to 3.
    const uint8_t neigh[5] = {4, 230, 9, 255, 17};
    const uint8_t road[5] = {9, 1, 2, 0, 0};
    std::memcpy(b.neigh, neigh, 5);
    std::memcpy(b.road, road, 5);
    // A pointer value read from a file means nothing in this process, so oad_p must come out as 0.
    // An impossible entry count also resets the slot's state to -1.
    b.srch[0] = {1, 100, 30000, 0xDEADBEEF};
    b.srch[1] = {77, 5, 0, 0};
    b.srch[2] = {-1, -1, 0, 0x1234};
    b.no = 55;
    std::vector<unsigned char> bytes(BS_SIZE);
    std::memcpy(bytes.data(), &b, sizeof b);
    write_file("dat/scenario/base94_t.bin", bytes);

    LogTap tap;
    ASSERT_EQ(base::load(gm->bs, 94), 1);
    const base& r = gm->bs[0];
    EXPECT_EQ(std::strlen(r.name), 20u);
    EXPECT_EQ(std::strlen(r.name2), 20u);
    EXPECT_EQ(r.army, 0);
    EXPECT_EQ(r.shlist[0], -1);
    EXPECT_EQ(r.shlist[1], -1);
    EXPECT_EQ(r.shlist[2], 1199);
    EXPECT_EQ(r.neigh[0], 4);
    EXPECT_EQ(r.road[0], 3);
    EXPECT_EQ(r.neigh[1], 255);   // the list now ends here
    EXPECT_EQ(r.get_road(9), -1);
    EXPECT_EQ(r.srch[0].oad_num, 0);
    EXPECT_EQ(r.srch[0].state, -1);
    EXPECT_EQ(r.srch[0].oad_p, 0u);
    EXPECT_EQ(r.srch[1].state, 77);   // no entries to read, so the state is left alone
    EXPECT_EQ(r.srch[2].oad_p, 0u);
    EXPECT_EQ(r.no, 55);
    // One line is logged for each value found out of range. The plain -1 in shlist[3] and the
    // pointer cleared in srch[2] go without one.
    EXPECT_EQ(tap.text(),
              "!base::load: base 0 name without end!\n"
              "!base::load: base 0 name2 without end!\n"
              "!base::load: base 0 army 200!\n"
              "!base::load: base 0 shlist[0] 5000!\n"
              "!base::load: base 0 shlist[1] -7!\n"
              "!base::load: base 0 road[0] 9!\n"
              "!base::load: base 0 neigh[1] 230!\n"
              "!base::load: base 0 scout[0] state 1 n 30000!\n");
    remove_base_file(94);
}

using BaseMethods = GameTest;

TEST_F(BaseMethods, ScenarioModesAndValidity)
{
    base& b = gm->bs[0];
    // Each mask bit covers certain modes: 1 goes with modes 0 and 1, 2 with mode 2, 4 with modes 3
    // and 5, and 8 with mode 8.
    struct Case {
        int mask, mode;
        bool in;
    } cases[] = {{1, 0, true}, {1, 1, true}, {2, 1, false}, {2, 2, true}, {1, 2, false},
                 {4, 3, true}, {8, 3, false}, {8, 8, true}, {4, 5, true}, {2, 5, false}};
    for (const Case& c : cases) {
        b.scn_mask = uint8_t(c.mask);
        EXPECT_EQ(b.in_scn(c.mode), c.in) << c.mask << " " << c.mode;
    }
    b.scn_mask = 2;
    // A base needs a name as well as a fitting mask. Mask 2 passes in modes 2 and 3 but not in
    // mode 0.
    gm->h.scn_mode = 2;
    EXPECT_FALSE(b.is_valid());   // no name
    std::strcpy(b.name, "X");
    EXPECT_TRUE(b.is_valid());
    gm->h.scn_mode = 3;
    EXPECT_TRUE(b.is_valid());
    gm->h.scn_mode = 0;
    EXPECT_FALSE(b.is_valid());
}

TEST_F(BaseMethods, SidesArmiesAndNames)
{
    base& b = gm->bs[0];
    std::strcpy(b.name, "Tokyo");
    std::strcpy(b.name2, "toukyou");
    b.scn_mask = 1;
    b.kind = 2;
    b.army = 6;
    EXPECT_EQ(b.get_side(), 1);
    EXPECT_TRUE(b.is_side(1));
    // The second argument asks for a kind, here 2. Leaving it out, or passing -1 as below, accepts
    // the base whatever its kind.
    EXPECT_TRUE(b.is_side(1, 2));
    EXPECT_FALSE(b.is_side(1, 1));
    EXPECT_FALSE(b.is_side(0));
    EXPECT_EQ(b.get_country(), 6);

    // is_side denies both sides for army 7 and logs each time, although army2side puts that army
    // on side 1. A false answer for one side therefore does not prove the other.
    b.army = 7;
    LogTap tap;
    EXPECT_FALSE(b.is_side(0));
    EXPECT_FALSE(b.is_side(1));
    EXPECT_EQ(tap.text(), "is_side: 0 [Tokyo] 07!\nis_side: 1 [Tokyo] 07!\n");

    b.army = 0;
    EXPECT_TRUE(b.is_side(0, -1));
    EXPECT_TRUE(b.is_player());
    // Switching the player to side 1 turns the same army 0 base into a computer base and an enemy,
    // with no change to the base.
    gm->h.side = 1;
    EXPECT_TRUE(b.is_com());
    EXPECT_TRUE(b.isenemy());
    EXPECT_FALSE(b.is_same_country());

    EXPECT_STREQ(b.get_name(), "Tokyo");
    gm->h.name_mode = 2;
    EXPECT_STREQ(b.get_name(), "toukyou");

    b.plant = 0;
    b.resource = 13;
    EXPECT_EQ(sj(b.get_pt_name()), "なし");
    EXPECT_EQ(sj(b.get_mt_name()), "なし");
    b.plant = 5;
    b.resource = 4;
    EXPECT_EQ(sj(b.get_pt_name()), "航空");
    EXPECT_EQ(sj(b.get_mt_name()), "食料");
}

TEST_F(BaseMethods, GoodsAndCrewsClamp)
{
    base& b = gm->bs[0];
    b.combat = 200;
    // Goods 10 and 12 are small fields capped at 255: 200 + 300 stops there. Goods 0 and 9 go up
    // to 999999, and no store drops below 0.
    EXPECT_EQ(b.add_mat(10, 300), 255);
    EXPECT_EQ(b.get_mat(10), 255);
    b.goods[9] = 3;
    EXPECT_EQ(b.add_mat(9, -5), 0);
    EXPECT_EQ(b.add_mat(0, 2000000), 999999);
    EXPECT_EQ(b.add_mat(11, -1), 0);
    // Goods 13 does not exist: nothing is stored and the answer is 0, where trans_add_goods
    // returns 1 for the same index.
    EXPECT_EQ(b.add_mat(13, 5), 0);
    EXPECT_EQ(b.get_mat(13), 0);
    b.maint = 9;
    EXPECT_EQ(b.get_mat(12), 9);

    EXPECT_EQ(b.add_crew(0, 3, 12000), 9999);
    EXPECT_EQ(b.add_crew(1, 0, 5), 5);
    EXPECT_EQ(b.add_crew(1, 0, -9), 0);
    // An unknown crew kind gives -1, which cannot be mistaken for a clamped count.
    EXPECT_EQ(b.add_crew(2, 0, 5), -1);
    b.fcrew[0] = 1;
    b.fcrew[1] = 2;
    // Grade 4 means all grades together. The sum is not clamped, so 1 + 2 + 9999 gives 10002; a
    // grade past 4 gives 0.
    EXPECT_EQ(b.get_crew(0, 4), 1 + 2 + 9999);
    EXPECT_EQ(b.get_crew(0, 1), 2);
    EXPECT_EQ(b.get_crew(1, 5), 0);
}

TEST_F(BaseMethods, RoadsStopAtTheFirstEnd)
{
    base& b = gm->bs[0];
    // 204 is no base number and ends the search just as 255 does, so base 30 behind it is never
    // reached.
    const uint8_t neigh[5] = {10, 20, 204, 30, 255};
    const uint8_t road[5] = {1, 2, 3, 0, 0};
    std::memcpy(b.neigh, neigh, 5);
    std::memcpy(b.road, road, 5);
    EXPECT_EQ(b.get_road(20), 2);
    EXPECT_EQ(b.get_road(30), -1);
    EXPECT_EQ(b.get_road(11), -1);
}

TEST_F(BaseMethods, ShipListsByClassType)
{
    const int kinds[15] = {0, 0, 0, 0, 1, 1, 1, 4, 4, 4, 4, 2, 2, 3, -1};
    for (int t = 0; t < 15; ++t) EXPECT_EQ(bs_shlist_kind(t), kinds[t]) << t;
    EXPECT_EQ(bs_shlist_kind(-1), -1);
    base& b = gm->bs[0];
    b.shlist[0] = 10;
    b.shlist[1] = 11;
    b.shlist[2] = 12;
    b.shlist[3] = 13;
    EXPECT_EQ(b.get_shlist(2), 10);
    // Class type 8 is kind 4, but there is no fifth list to go with it: it shares list 1 with kind
    // 1, so types 5 and 8 both give ship 11.
    EXPECT_EQ(b.get_shlist(8), 11);
    EXPECT_EQ(b.get_shlist(5), 11);
    EXPECT_EQ(b.get_shlist(12), 12);
    EXPECT_EQ(b.get_shlist(13), 13);
    EXPECT_EQ(b.get_shlist(14), -1);
}

TEST_F(BaseMethods, ShipCountsWalkListsAndFleetsInPort)
{
    base& b = gm->bs[7];
    b.no = 7;
    b.army = 2;
    for (size_t ix = 0; ix < sizeof b.shlist / sizeof b.shlist[0]; ++ix) b.shlist[ix] = -1;
    // The class type sits in the upper four bits of flags, so these are types 9 and 1.
    shipclas_data[1][3].flags = uint8_t(9 << 4);   // 駆逐艦
    shipclas_data[1][4].flags = uint8_t(1 << 4);   // 空母
    auto mk = [](int n, int kind, int clas) {
        ship_data[1][n].set_kind(kind);
        ship_data[1][n].set_clas_no(clas);
    };
    // Ship 3 is a submarine placed in a surface list, which lets the counts show whether they go
    // by the list or by the ship's own kind.
    mk(1, SK_WS, 3);
    mk(2, SK_CV, 4);
    mk(3, SK_SUB, 0);
    mk(4, SK_WS, 100);   // class out of range
    chain(1, {1, 2, 3, 4});
    b.shlist[1] = 1;
    mk(20, SK_SUB, 0);
    mk(21, SK_SUB, 0);
    chain(1, {20, 21});
    b.shlist[3] = 20;

    tf_data[1][2].use = 1;
    tf_data[1][2].port = 7;
    for (size_t ix = 0; ix < sizeof tf_data[1][2].div / sizeof tf_data[1][2].div[0]; ++ix) tf_data[1][2].div[ix] = -1;
    mk(30, SK_WS, 3);
    chain(1, {30});
    // The only filled division is the fifth, so the walk over div has to go past the empty ones
    // before it.
    tf_data[1][2].div[4] = 30;
    // This fleet has the right port but is not in use, and so neither its number nor its ships may
    // be counted.
    tf_data[1][5].use = 0;
    tf_data[1][5].port = 7;
    sf_data[1][1].use = 1;
    sf_data[1][1].port = 7;
    mk(40, SK_SUB, 0);
    chain(1, {40});
    sf_data[1][1].head = 40;

    LogTap tap;
    EXPECT_EQ(b.cnt_surface_ship(1, -1), 4);   // 1, 2, 4 and the fleet's 30
    EXPECT_EQ(b.cnt_surface_ship(1, 9), 2);    // 1 and 30; ship 4 has no class
    EXPECT_EQ(cnt_sub(1, 1), 1);
    // These are 20 and 21 from the submarine list and 40 from the submarine fleet. Ship 3 in the
    // surface list is not among them, though cnt_sub finds it when given that chain.
    EXPECT_EQ(b.cnt_submarine(1), 3);
    // 4 surface ships and 3 submarines make 7, which is stored in sh_num as well as returned.
    EXPECT_EQ(b.set_ship_num(), 7);
    EXPECT_EQ(b.sh_num, 7);
    EXPECT_TRUE(tap.has("!cnt_ship scd 1 4 [] NULL!\n"));

    // The list is allocated by belong_tf and belongs to the caller, who releases it with free.
    // Callers that want only the number leave the argument out.
    int* list = nullptr;
    EXPECT_EQ(b.belong_tf(1, &list), 1);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list[0], 2);
    std::free(list);
    EXPECT_EQ(b.belong_sf(1), 1);
    EXPECT_EQ(b.belong_tf(0), 0);
}

TEST_F(BaseMethods, ChainWalksAreBounded)
{
    ship_data[0][5].set_kind(SK_WS);
    ship_data[0][6].set_kind(SK_WS);
    j_list_data[0][5].next = 6;
    j_list_data[0][6].next = 5;   // a loop
    LogTap tap;
    // The walk gives up after SHIP_N steps, the most a sound chain could have, so a loop returns
    // SHIP_N rather than hanging. cnt_sub meets the same loop and returns 0, as neither ship is a
    // submarine.
    EXPECT_EQ(cnt_ship(5, 0, -1), SHIP_N);
    EXPECT_TRUE(tap.has("!cnt_ship: side 0 chain from 5 loops!\n"));
    EXPECT_EQ(cnt_sub(5, 0), 0);
    EXPECT_TRUE(tap.has("!cnt_sub: side 0 chain from 5 loops!\n"));

    j_list_data[0][6].next = 1300;   // leaves the array
    LogTap tap2;
    // Ships 5 and 6 are counted before the link to 1300 is followed. The bad link ends the walk
    // with a log line and the count so far is kept.
    EXPECT_EQ(cnt_ship(5, 0, -1), 2);
    EXPECT_EQ(tap2.text(), "!cnt_ship osd 0 1300 NULL!\n");
}
