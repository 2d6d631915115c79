/*
 * Writes table files of chosen sizes into the scratch folder, loads them and checks the tables,
 * return values and log lines, then checks the name lookups and the clearing of loss records. A
 * loader accepts a file only at its exact size. On failure the class table keeps its old content
 * while the ship display table is zeroed, so the order of good and bad loads within a case
 * matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "data/accessors.h"
#include "data/unit_tables.h"
#include "test_support.h"

namespace {
// The loaders take paths relative to the data root, while write_file takes them relative to the
// working folder; rel and abs name the same file for either.
std::string rel(const std::string& f) { return scratch() + "/" + f; }
std::string abs(const std::string& f) { return "dat/" + rel(f); }
}

TEST(UnitTables, WarshipClassesNeedTheExactSize)
{
    write_file(abs("ship00.dat"), SHIP_FILE_SIZE, 0x11);
    ASSERT_EQ(loaddata_clas(rel("ship00.dat").c_str()), 1);
    // The file holds one repeated byte, so finding it in the last class of side 1 shows that the
    // load reached the end of the table.
    EXPECT_EQ(shipclas_data[1][89].b31, 0x11);

    for (long n : {SHIP_FILE_SIZE - 1, SHIP_FILE_SIZE + 1}) {
        write_file(abs("ship_bad.dat"), size_t(n), 0x22);
        // A new tap for each size, so that text() holds only this round's line and can be compared
        // whole.
        LogTap tap;
        EXPECT_EQ(loaddata_clas(rel("ship_bad.dat").c_str()), 0);
        EXPECT_EQ(tap.text(), "!loaddata_clas: " + rel("ship_bad.dat") + " size " + std::to_string(n) + " != 5760!\n");
        EXPECT_EQ(shipclas_data[0][0].flags, 0x11);  // old classes stay
    }

    LogTap tap;
    EXPECT_EQ(loaddata_clas(rel("none.dat").c_str()), 0);
    EXPECT_TRUE(tap.has("!loaddata_clas: " + rel("none.dat") + " load error!\n"));
}

TEST(UnitTables, AircraftAndSubmarineTables)
{
    write_file(abs("ac.dat"), AC_FILE_SIZE, 0x01);
    write_file(abs("subm.dat"), SUBM_FILE_SIZE, 0x02);
    EXPECT_EQ(loaddata_ac(rel("ac.dat").c_str()), 1);
    EXPECT_EQ(loaddata_subm(rel("subm.dat").c_str()), 1);
    EXPECT_EQ(actype_data[1][99].b90, 0x01);
    EXPECT_EQ(submclas_data[1][29].armour, 0x02);

    LogTap tap;
    // The submarine file serves as a wrong-sized aircraft file, 1320 bytes against 18200.
    EXPECT_EQ(loaddata_ac(rel("subm.dat").c_str()), 0);
    EXPECT_EQ(tap.text(), "!loaddata_ac: " + rel("subm.dat") + " size 1320 != 18200!\n");
}

TEST(UnitTables, DisplayTablesCountUsedEntriesAndZeroOnFailure)
{
    auto recs = std::make_unique<scdd[]>(2 * SHIPCLAS_N);
    std::memset(recs.get(), 0, sizeof(scdd) * 2 * SHIPCLAS_N);
    // Side 0: 60 used entries spread over the table; side 1: none used.
    for (int i = 0; i < SHIPCLAS_N; ++i) recs[i].model = (i % 3 == 2) ? -1 : int16_t(i);
    for (int i = SHIPCLAS_N; i < 2 * SHIPCLAS_N; ++i) recs[i].model = -1;
    // Entry 5 is itself unused, as 5 % 3 = 2 gives it model -1. Its name is still found at index
    // 5, so loading counts the used entries without closing the gaps. Of 90 entries 30 are unused,
    // which leaves the 60 expected below.
    std::strcpy(recs[5].name, "test");
    std::vector<unsigned char> bytes(reinterpret_cast<unsigned char*>(recs.get()),
                                     reinterpret_cast<unsigned char*>(recs.get()) + SHIPD_FILE_SIZE);
    write_file(abs("shipd.dat"), bytes);
    ASSERT_EQ(load_ship_disp_data(rel("shipd.dat").c_str()), 1);
    EXPECT_EQ(scdd_num[0], 60);
    EXPECT_EQ(scdd_num[1], 0);
    EXPECT_STREQ(get_scdd(0, 5)->name, "test");

    write_file(abs("ac.dat"), AC_FILE_SIZE);
    LogTap tap;
    EXPECT_EQ(load_ship_disp_data(rel("ac.dat").c_str()), 0);
    EXPECT_EQ(tap.text(), "!load_ship_disp_data: " + rel("ac.dat") + " size 18200 != 37260!\n");
    // Unlike the warship classes, a refused file wipes what was loaded before, both the count and
    // the names.
    EXPECT_EQ(scdd_num[0], 0);
    EXPECT_EQ(scdd_data[0][5].name[0], 0);

    LogTap tap2;
    EXPECT_EQ(load_ac_disp_data(rel("none.dat").c_str()), 0);
    EXPECT_TRUE(tap2.has("!load_ac_disp_data: " + rel("none.dat") + " load error!"));
}

TEST(NameTables, RangesAndOutsideAnswers)
{
    // sj turns a null answer into "(null)", so a missing name fails the comparison instead of
    // building a string from null. Lookups that should answer null are compared directly.
    EXPECT_EQ(sj(shtype_str(0)), "装甲空母");
    EXPECT_EQ(sj(shtype_str(12)), "油槽艦");
    EXPECT_EQ(shtype_str(13), nullptr);
    EXPECT_EQ(sj(submtype_str(1)), "潜水艦");
    EXPECT_EQ(submtype_str(2), nullptr);
    EXPECT_EQ(sj(ackind_str(9)), "小型水上偵察機");
    EXPECT_EQ(ackind_str(-1), nullptr);
    EXPECT_EQ(sj(shkind_str(4)), "準戦闘艦");
    EXPECT_EQ(shkind_str(5), nullptr);
    EXPECT_EQ(sj(army_abbr_str(7)), "オランダ");
    EXPECT_EQ(sj(army_abbr_str(9)), "国籍不明");
    EXPECT_EQ(sj(army_str(8)), "米軍");
    EXPECT_EQ(sj(army_str(-1)), "ゲリラ軍");
    EXPECT_EQ(sj(mt_str(9)), "ｶﾞｿﾘﾝ");
    EXPECT_EQ(sj(mt_str(13)), "");
    // Past the named kinds the answer is built from the number in two hex digits: 14 gives 0e, and
    // 10 gives 0a for pt_str.
    EXPECT_EQ(sj(mt_str(14)), "mt0e");
    EXPECT_EQ(sj(pt_str(0)), "");
    EXPECT_EQ(sj(pt_str(9)), "原爆");
    EXPECT_EQ(sj(pt_str(10)), "pt0a");
}

TEST(NameTables, ArmyAsSeenByAnother)
{
    // The first argument is the army looked at, the second the viewer. Army 4 is the allied force
    // to viewer 0 but goes by its nation's name to viewer 2, while viewer 8 counts army 2 as its
    // own.
    EXPECT_EQ(sj(army_str_seen(4, 0)), "連合軍");
    EXPECT_EQ(sj(army_str_seen(2, 8)), "我が軍");
    EXPECT_EQ(sj(army_str_seen(4, 2)), "英国軍");
    EXPECT_EQ(sj(army_str_seen(1, 4)), "米軍");
    EXPECT_EQ(sj(army_str_seen(12, 4)), "ゲリラ軍");
    EXPECT_EQ(sj(army_str_seen(0, 0)), "我が軍");
}

TEST(LossRecord, ClearZeroesOneBlock)
{
    loss_data.player_month.ship[0] = 5;
    loss_data.player_total.constr = 6;
    // Index 0 clears the month block and leaves the total; index 1 clears the total.
    loss_clear(0);
    EXPECT_EQ(loss_data.player_month.ship[0], 0);
    EXPECT_EQ(loss_data.player_total.constr, 6);
    loss_clear(1);
    EXPECT_EQ(loss_data.player_total.constr, 0);
}
