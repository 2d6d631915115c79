/*
 * Pins how ini_read_int and ini_write_string treat sections, keys and line ends. The fixture gives
 * each case one path in a scratch folder: the reading case fills it through put(), while the
 * writing case first lets ini_write_string create the file. Reads are compared as integers against
 * a default of 42, writes against the whole text of the file.
 */
#include "engine/ini.h"

#include <gtest/gtest.h>

#include "sound_test_util.h"

using namespace wavt;

namespace {

struct Ini : testing::Test {
    scratch_dir dir;
    std::string file = dir.path("t.ini");
    void put(const std::string& text) { write_file(file, bytes(text.begin(), text.end())); }
};

}  // namespace

TEST_F(Ini, ReadsAsWindowsDoes)
{
    put("; settings\r\n"
        "[other]\r\n"
        "ANTI=7\r\n"
        "[Config]\r\n"
        "  anti = 1 \r\n"
        "NEG=-3\r\n"
        "EMPTY=\r\n"
        "WORD=abc\r\n"
        "LEAD=12px\r\n"
        "QUOTED=\"4\"\r\n"
        ";FILTER=3\r\n"
        "ANTI=9\r\n"
        "[CONFIG]\r\n"
        "LATER=5\n");
    // The first [Config] section and its first anti line win, so ANTI is 1 and not 9, and LATER in
    // the second [CONFIG] stays at 42. EMPTY also falls back to the default, while WORD has text
    // but no digits and gives 0.
    const struct {
        const char* key;
        int want;
    } cases[] = {{"ANTI", 1}, {"NEG", -3},     {"EMPTY", 42}, {"WORD", 0},   {"LEAD", 12},
                 {"QUOTED", 4}, {"FILTER", 42}, {"LATER", 42}, {"MISSING", 42}};
    for (const auto& c : cases) EXPECT_EQ(ini_read_int("CONFIG", c.key, 42, file.c_str()), c.want) << c.key;
    EXPECT_EQ(ini_read_int("other", "anti", 42, file.c_str()), 7);
    EXPECT_EQ(ini_read_int("none", "ANTI", 42, file.c_str()), 42);
    EXPECT_EQ(ini_read_int("CONFIG", "ANTI", 42, dir.path("missing.ini").c_str()), 42);
}

TEST_F(Ini, WritesKeepingEveryOtherLine)
{
    ASSERT_TRUE(ini_write_string("CONFIG", "ANTI", "1", file.c_str()));
    ASSERT_TRUE(ini_write_string("CONFIG", "WAVE", "2", file.c_str()));
    EXPECT_EQ(read_text(file), "[CONFIG]\r\nANTI=1\r\nWAVE=2\r\n");

    // LF input comes back with CRLF, and CURSOR goes in before the blank line that closes its
    // section.
    put("; mine\n[CONFIG]\nanti = 0\n\n[other]\nX=1\n");
    ASSERT_TRUE(ini_write_string("CONFIG", "ANTI", "1", file.c_str()));
    ASSERT_TRUE(ini_write_string("CONFIG", "CURSOR", "2", file.c_str()));
    ASSERT_TRUE(ini_write_string("new", "K", "v", file.c_str()));
    EXPECT_EQ(read_text(file), "; mine\r\n[CONFIG]\r\nANTI=1\r\nCURSOR=2\r\n\r\n[other]\r\nX=1\r\n[new]\r\nK=v\r\n");
    EXPECT_EQ(ini_read_int("config", "cursor", 0, file.c_str()), 2);

    EXPECT_FALSE(ini_write_string("CONFIG", "ANTI", "1", dir.path("no/such/dir/t.ini").c_str()));
}
