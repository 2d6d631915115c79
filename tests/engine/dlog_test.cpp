/*
 * Checks the log writer by printing lines with LogPrintf and comparing the file's bytes with the
 * expected text. The open log, the indent level, the verbose switch and the fatal latch are
 * process-wide, so the fixture resets them before and after each of its tests. A line passes the
 * indent and verbose rules first; what gets through is cut to the buffer and written, and an
 * unindented "!!" line also sets the latch.
 */
#include "engine/dlog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/main_wnd.h"
#include "data/run_state.h"

namespace {
// A log holder writing into its own file, emptied for each test.
class DlogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = std::string("dlog_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log";
        std::remove(path.c_str());
        // A log left open by earlier code is closed first, so that log_open starts on this test's
        // own path.
        log_close();
        log_open(path.c_str());
        log_set_verbose(1);
        while (log_get_level() > 0) log_unindent();
        app_reset_fatal();
    }
    void TearDown() override
    {
        // Closing comes before the removal: it writes an end marker, and Windows refuses to delete
        // a file that is still open.
        log_close();
        std::remove(path.c_str());
        log_set_verbose(0);
        while (log_get_level() > 0) log_unindent();
        app_reset_fatal();
    }
    // Reads the file while the log is still open, so a line must have reached it by the time
    // LogPrintf returns.
    std::string text()
    {
        std::ifstream f(path, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    std::string path;
};
}  // namespace

TEST_F(DlogTest, NestedLinesAreIndentedTwoSpacesPerLevel)
{
    LogPrintf("a\n");
    log_indent();
    LogPrintf("b\n");
    log_indent();
    EXPECT_EQ(LogPrintf("c %d\n", 3), 4);  // the indent is not counted
    log_unindent();
    log_unindent();
    log_unindent();  // never below 0
    LogPrintf("d\n");
    EXPECT_EQ(text(), "a\n  b\n    c 3\nd\n");
}

// With verbose off, indented lines are dropped, and so are unindented ones whose format starts
// with "---- " and create or release in either case. "Referred" and the missing space show that
// the whole prefix must match.
TEST_F(DlogTest, VerboseOffDropsNestedAndLifeLines)
{
    log_set_verbose(0);
    struct Case {
        unsigned level;
        const char* format;
        bool kept;
    } cases[] = {
        {0, "---- Create Thing\n", false},  {0, "---- create thing\n", false}, {0, "---- RELEASE x\n", false},
        {0, "---- Referred x\n", true},     {0, "----Create x\n", true},       {1, "nested\n", false},
        {2, "!!nested fatal\n", false},     {0, "plain\n", true},
    };
    std::string expect;
    for (const Case& c : cases) {
        for (unsigned i = 0; i < c.level; ++i) log_indent();
        int n = LogPrintf(c.format, 0);
        for (unsigned i = 0; i < c.level; ++i) log_unindent();
        // A dropped line returns 0, which is how a caller can tell it from a written one.
        EXPECT_EQ(n != 0, c.kept) << c.format;
        if (c.kept) expect += c.format;
    }
    // The format is compared, not the formatted text.
    EXPECT_EQ(LogPrintf("%s", "---- Create x\n"), 14);
    EXPECT_EQ(LogPrintf("plain %d\n", 7), 8);
    EXPECT_EQ(text(), expect + "---- Create x\nplain 7\n");
    EXPECT_EQ(GetFatalLatch(), 0);  // the dropped "!!" line did not latch
}

TEST_F(DlogTest, FirstFatalLineIsKeptAndLatched)
{
    LogPrintf("!warning only\n");
    EXPECT_EQ(GetFatalLatch(), 0);
    log_indent();
    LogPrintf("!!indented, so not fatal\n");
    log_unindent();
    EXPECT_EQ(GetFatalLatch(), 0);
    LogPrintf("!!最初の%s\n", "エラー");
    EXPECT_EQ(GetFatalLatch(), 1);
    LogPrintf("!!second\n");
    // The stored text is the formatted line without its "!!", and the second fatal line does not
    // replace it.
    EXPECT_STREQ(GetFatalText(), "最初のエラー\n");
    EXPECT_EQ(SetFatalLatch(), 1);
}

TEST_F(DlogTest, LongLineIsCutToTheBuffer)
{
    std::string big(2000, 'x');
    EXPECT_EQ(LogPrintf("%s", big.c_str()), 1023);
    log_indent();
    // Indent and text share one 1024-byte buffer with the terminator: two spaces leave 1021
    // characters. A newline at the end of an overlong line would be cut off too.
    EXPECT_EQ(LogPrintf("%s", big.c_str()), 1021);
    log_unindent();
    EXPECT_EQ(text(), std::string(1023, 'x') + "  " + std::string(1021, 'x'));
}

TEST_F(DlogTest, LinesFromManyThreadsStayWhole)
{
    std::vector<std::thread> ts;
    for (int t = 0; t < 4; ++t)
        ts.emplace_back([t] {
            for (int i = 0; i < 200; ++i) LogPrintf("thread %d line %03d ..........\n", t, i);
        });
    for (auto& t : ts) t.join();
    std::istringstream in(text());
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        int t = -1, i = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d ..........", &t, &i), 2) << line;
        ASSERT_EQ(line.size(), 28u) << line;
        ++n;
    }
    EXPECT_EQ(n, 800);
}

TEST(DlogHolder, ClosingWritesTheEndMarker)
{
    const char* path = "dlog_holder.log";
    std::remove(path);
    log_close();
    log_open(path);
    log_set_verbose(0);
    LogPrintf("x\n");
    // Closing appends the marker with the file's name, even with verbose off.
    log_close();
    LogPrintf("after close\n");  // no holder: nothing written
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    EXPECT_EQ(s.str(), "x\n>-------- end:dlog_holder.log --------<\n");
    std::remove(path);
}
