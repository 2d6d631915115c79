/*
 * Damages a small sound world in one way at a time and checks that ship_lists_check describes the
 * fault. A sound world gives an empty string. The links in j_list_data, the heads and counts in
 * the fleet records and the holder fields in the ships have to agree, so altering one of these
 * globals is enough to cause a report.
 */
#include "data/shiplist_check.h"

#include <gtest/gtest.h>

#include <functional>

#include "data/d_move.h"
#include "data/shiplist.h"
#include "tests/support/ship_world.h"

namespace {

// A sound world: task force 1 with two warships, submarine fleet 0 with one boat, base 0 with a
// merchant; each case below damages it in one way.
class ShipListCheck : public ::testing::Test {
protected:
    ship_world w;
    void SetUp() override
    {
        ship_world::clas(0, 1, SK_WS, 4, 9);
        // Values 9 for class 1 and 5 for class 2 put ship 10 ahead of ship 11, since values may
        // not rise along a chain.
        ship_world::clas(0, 2, SK_WS, 6, 5);
        ship_world::clas(0, 3, SK_MC, 11, 3);
        ship_world::subclas(0, 1, 7);
        tf_data[0][1].use = 1;
        sf_data[0][0].use = 1;
        ship_world::make(0, 10, SK_WS, 1);
        ship_world::make(0, 11, SK_WS, 2);
        ship_world::make(0, 12, SK_SUB, 1);
        ship_world::make(0, 960, SK_MC, 3);
        for (int n : {10, 11}) {
            ship_data[0][n].set_belong(SB_TF);
            ship_data[0][n].bel_val = 1;
            // Also raises the fleet's sh_num, which is why no count is set by hand here.
            tf_ins(1, 0, n, 0);
        }
        ship_data[0][12].set_belong(SB_SF);
        sf_ins(0, 12, 0);
        bs_ins(0, 960, 0);
    }
};

TEST_F(ShipListCheck, SoundWorldPasses) { EXPECT_EQ(ship_lists_check(0), ""); }

TEST_F(ShipListCheck, EachFaultIsFound)
{
    struct {
        const char* what;
        std::function<void()> damage;
        const char* expect;
    } const cases[] = {
        {"back link", [] { j_list_data[0][11].prev = 12; }, "ship 11 links back to 12, not 10"},
        {"two chains", [] { sf_data[0][0].head = 11; }, "ship 11 is in two chains"},
        {"count", [] { tf_data[0][1].sh_num = 3; }, "task force 1 counts 3 ships, its lists hold 2"},
        {"sub count", [] { sf_data[0][0].sh_num = 0; }, "submarine fleet 0 counts 0 ships, its list holds 1"},
        {"holder", [] { ship_data[0][10].bel_val = 2; }, "ship 10 says belong 0 bel_val 2 fldv 0"},
        {"division", [] { ship_data[0][11].fldv = 3; }, "ship 11 says belong 0 bel_val 1 fldv 3"},
        {"base holder", [] { ship_data[0][960].set_belong(SB_TR); }, "ship 960 says belong 1 bel_val 0 fldv 2"},
        {"base list kind", [] { ship_data[0][960].set_kind(SK_WS); }, "ship 960 of kind 1 in the wrong list"},
        {"orphan", [] { j_list_data[0][500].next = 3; }, "ship 500 is in no chain but links -1 and 3"},
        {"unused fleet", [] { tf_data[0][1].use = 0; }, "task force 1 not in use holds list 0"},
        {"free slot", [] { ship_data[0][12].set_kind(SK_FREE); }, "free slot 12 listed"},
        {"order", [] { shipclas_data[0][2].size = 20; }, "ship 11 (value 20) after ship 10 (value 9)"},
        {"loop", [] { j_list_data[0][11].next = 10; }, "ship 10 is in two chains"},
        {"range", [] { j_list_data[0][11].next = 1500; }, "ship number 1500 out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The damage goes into global tables, so each case starts from a new world and repeats
        // SetUp; otherwise faults would pile up from case to case.
        ship_world fresh;
        SetUp();
        ASSERT_EQ(ship_lists_check(0), "");
        c.damage();
        // Looks for the message within the text, as one damaged link can break several rules at
        // once.
        EXPECT_NE(ship_lists_check(0).find(c.expect), std::string::npos) << ship_lists_check(0);
    }
}

TEST_F(ShipListCheck, CountsAndOrderCanBeLeftOut)
{
    // Both changes are reported as faults in the table above and pass here only because their
    // checks are switched off.
    tf_data[0][1].sh_num = 7;
    shipclas_data[0][2].size = 20;
    EXPECT_EQ(ship_lists_check(0, {.counts = false, .order = false}), "");
}

}  // namespace
