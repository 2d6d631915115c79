/*
 * Checks how DataPath turns a format and its arguments into a file name, and how loaddatafile
 * reads such a file into memory. Test files are written under the abs() name and then asked for by
 * the rel() name, so a load succeeds only if the data root was put in front. The buffer returned
 * belongs to the caller, who releases it with free, and failure gives a null pointer.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/datapath.h"
#include "test_support.h"

namespace {
// Scratch names: rel() under the data root, abs() from the working folder.
std::string rel(const std::string& f) { return scratch() + "/" + f; }
std::string abs(const std::string& f) { return "dat/" + rel(f); }
}

TEST(DataPath, RootPrefixUnlessDotOrSlash)
{
    EXPECT_STREQ(DataPath("gra/t_title.bmp").get(), "./dat/gra/t_title.bmp");
    EXPECT_STREQ(DataPath("scenario/base%02d_t.bin", 1).get(), "./dat/scenario/base01_t.bin");
    // The leading dot comes from an argument and not from the format, so the prefix is decided on
    // the finished text.
    EXPECT_STREQ(DataPath("%s/save%02d.bin", "./save", 3).get(), "./save/save03.bin");
    EXPECT_STREQ(DataPath("/tmp/x").get(), "/tmp/x");
    EXPECT_EQ(DataPath(nullptr).get(), nullptr);
}

TEST(DataPath, OverlongTextGivesNoPathAndTheLogLine)
{
    LogTap tap;
    const std::string longname(300, 'a');
    DataPath p("%s", longname.c_str());
    EXPECT_EQ(p.get(), nullptr);
    // The log line quotes the first 99 of the 300 characters.
    EXPECT_TRUE(tap.has("! DataPath: [" + std::string(99, 'a') + "] buffer overrun!"));

    // 259 characters still fit; 260 do not.
    EXPECT_NE(DataPath("/%s", std::string(258, 'b').c_str()).get(), nullptr);
    EXPECT_EQ(DataPath("/%s", std::string(259, 'b').c_str()).get(), nullptr);
}

TEST(DataPath, StatModeTellsFilesFromFolders)
{
    write_file(abs("f.bin"), 4);
    EXPECT_TRUE(S_ISREG(DataPath("%s", rel("f.bin").c_str()).stat_mode()));
    EXPECT_TRUE(S_ISDIR(DataPath("%s", scratch().c_str()).stat_mode()));
    EXPECT_EQ(DataPath("%s", rel("none.bin").c_str()).stat_mode(), 0);
}

class LoadDataFile : public ::testing::Test {
protected:
    // Starts at -1 so that a test can see whether loaddatafile wrote it; a missing file leaves it
    // alone.
    long size = -1;
};

TEST_F(LoadDataFile, ReadsWholeFileAndReportsSize)
{
    write_file(abs("ten.bin"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    auto* p = static_cast<unsigned char*>(loaddatafile(rel("ten.bin").c_str(), &size, 0, 0));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(size, 10);
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[9], 10);
    std::free(p);
}

TEST_F(LoadDataFile, WantedSizeShorterReadsTheStartLongerFails)
{
    write_file(abs("ten.bin"), 10, 0x33);
    // The third argument is the number of bytes wanted, 0 meaning the whole file. The size
    // reported is still that of the file, 10, when only 4 are asked for.
    void* p = loaddatafile(rel("ten.bin").c_str(), &size, 4, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(size, 10);
    std::free(p);

    LogTap tap;
    size = -1;
    EXPECT_EQ(loaddatafile(rel("ten.bin").c_str(), &size, 20, 0), nullptr);
    EXPECT_EQ(size, 10);  // the read took place
    EXPECT_TRUE(tap.has("!loaddatafile read [" + rel("ten.bin") + "] 10 != 20!\n"));
}

TEST_F(LoadDataFile, QuietShortReadZeroFillsTheTail)
{
    write_file(abs("ten.bin"), 10, 0x33);
    LogTap tap;
    // A last argument of 1 accepts a short file without a log line: 10 bytes are read and the
    // other 54 of the 64 are zero.
    auto* p = static_cast<unsigned char*>(loaddatafile(rel("ten.bin").c_str(), &size, 64, 1));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[9], 0x33);
    for (int i = 10; i < 64; ++i) EXPECT_EQ(p[i], 0) << i;
    std::free(p);
    EXPECT_EQ(tap.text(), "");
}

TEST_F(LoadDataFile, MissingFile)
{
    LogTap tap;
    EXPECT_EQ(loaddatafile(rel("missing.bin").c_str(), &size, 0, 1), nullptr);
    EXPECT_EQ(tap.text(), "");
    EXPECT_EQ(loaddatafile(rel("missing.bin").c_str(), &size, 0, 0), nullptr);
    EXPECT_EQ(tap.text(), "!loaddatafile: [./dat/" + rel("missing.bin") + "] not exist!\n");
    EXPECT_EQ(size, -1);
}

TEST_F(LoadDataFile, NameIsNeverAFormat)
{
    // Taken as a format, the %s in this name would call for an argument that is not there, and the
    // file would not be found.
    write_file(abs("p%sx.bin"), 3, 7);
    void* p = loaddatafile(rel("p%sx.bin").c_str(), &size, 0, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(size, 3);
    std::free(p);
}

TEST_F(LoadDataFile, SizeLimitHoldsEvenWhenQuiet)
{
    const std::string big = abs("big.bin");
    write_file(big, 0);
    // truncate sets the length without writing the data out. One byte over the limit must fail,
    // and exactly LOADDATA_MAX must still load.
    ASSERT_EQ(truncate(big.c_str(), LOADDATA_MAX + 1), 0);
    LogTap tap;
    EXPECT_EQ(loaddatafile(rel("big.bin").c_str(), &size, 0, 1), nullptr);
    EXPECT_EQ(tap.text(), "!loaddatafile [" + rel("big.bin") + "] size 104857601!\n");

    ASSERT_EQ(truncate(big.c_str(), LOADDATA_MAX), 0);
    void* p = loaddatafile(rel("big.bin").c_str(), &size, 0, 0);
    EXPECT_NE(p, nullptr);
    EXPECT_EQ(size, LOADDATA_MAX);
    std::free(p);
    std::filesystem::remove(big);
}
