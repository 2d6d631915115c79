#include "engine/dlog.h"

#include <gtest/gtest.h>

#include <string>

TEST(Dlog, VerboseOffDropsNestedAndLifeLines)
{
    log_set_verbose(0);
    EXPECT_EQ(LogPrintf("---- Create Thing\n"), 0);
    EXPECT_EQ(LogPrintf("---- release thing\n"), 0);
    log_indent();
    EXPECT_EQ(LogPrintf("nested\n"), 0);
    log_unindent();
    EXPECT_EQ(LogPrintf("plain %d\n", 7), 8);
}
