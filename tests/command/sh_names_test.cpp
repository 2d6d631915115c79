// The ship names the lists show: state names, and null for a ship that does not exist.
#include "command/sh_names.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ship_world.h"

TEST(ShNames, StateNamesAndTheHexFormOfOtherValues)
{
    const char* const want[8] = {"通常", "小破", "中破", "大破", "沈没", "入渠", "計画", "未定"};
    for (int s = 0; s < 8; ++s) EXPECT_STREQ(sh_state_name(s), want[s]);
    EXPECT_STREQ(sh_state_name(8), "0x08");
    EXPECT_STREQ(sh_state_name(255), "0xff");
    EXPECT_STREQ(sh_state_name(-1), "0xff");
}

TEST(ShNames, ShipOutOfRangeGivesNull)
{
    ship_world w(0);
    for (int n : {-1, SHIP_N}) {
        EXPECT_EQ(sh_kind_name(0, n), nullptr);
        EXPECT_EQ(sh_type_name(0, n), nullptr);
        EXPECT_EQ(sh_class_name(0, n), nullptr);
    }
    EXPECT_EQ(sh_kind_name(2, 0), nullptr);
    // A ship whose class is unknown has a kind but empty type and class names.
    ship_data[0][5].set_kind(SK_WS);
    ship_data[0][5].set_clas_no(120);
    EXPECT_STREQ(sh_kind_name(0, 5), "戦闘艦");
    EXPECT_STREQ(sh_type_name(0, 5), "");
    EXPECT_STREQ(sh_class_name(0, 5), "");
}
