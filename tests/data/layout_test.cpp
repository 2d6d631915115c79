/*
 * Pins the starting values and byte layout of the game record, along with the reset state of the
 * air group arrays. The tests that build a record do so on the heap and look at its raw bytes or
 * field offsets, so a changed default, field size or field order shows up as a wrong number. None
 * of them needs a running game in gm.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "data/accessors.h"
#include "gmdata.h"

TEST(GameRecord, FreshRecordHasHeaderDefaultsAndNothingElse)
{
    auto g = std::make_unique<gmdata>();
    const auto* p = reinterpret_cast<const unsigned char*>(g.get());
    // Three little-endian 32-bit words: 0xE5AC7F00 (-441680128 when signed), 0x000397D0 = 235472,
    // the record's size, and version 11.
    const unsigned char first[12] = {0x00, 0x7F, 0xAC, 0xE5, 0xD0, 0x97, 0x03, 0x00, 11, 0, 0, 0};
    EXPECT_EQ(std::memcmp(p, first, sizeof first), 0);
    for (int off : {16, 20, 24, 36, 120}) {
        int32_t v;
        std::memcpy(&v, p + off, 4);
        EXPECT_EQ(v, 1) << "word " << off;
    }
    int32_t w28;
    std::memcpy(&w28, p + 28, 4);
    EXPECT_EQ(w28, 2);

    // Every other byte is zero.
    size_t nonzero = 0;
    // Bytes 12 to 15 are not skipped, so the stored file size must be 0 as well; the skipped words
    // are the ones checked above.
    for (size_t i = 12; i < sizeof(gmdata); ++i) {
        const bool word = (i >= 16 && i < 32) || (i >= 36 && i < 40) || (i >= 120 && i < 124);
        if (!word && p[i] != 0) ++nonzero;
    }
    EXPECT_EQ(nonzero, 0u);

    // 0x00+0x7F+0xAC+0xE5 + 0xD0+0x97+0x03 + 11 + 1 * 5 + 2; the stored sum stays 0 until a save.
    EXPECT_EQ(g->head_sum(), 908u);
    EXPECT_EQ(g->h.sum, 0u);
    EXPECT_TRUE(g->is_jap());
}

TEST(GameRecord, HeadSumCoversBytesBeforeTheSumOnly)
{
    auto g = std::make_unique<gmdata>();
    const uint32_t base_sum = g->head_sum();
    auto* p = reinterpret_cast<unsigned char*>(g.get());
    p[523] = 200;             // last summed byte
    p[524] = 0xFF;            // the sum field itself
    p[600] = 0xFF;            // body
    // Bytes add as unsigned, so 200 counts as 200 and not -56; either 0xFF, if covered, would add
    // another 255.
    EXPECT_EQ(g->head_sum(), base_sum + 200);
}

TEST(GameRecord, OptionDefaults)
{
    const int32_t want[GM_OPTION_N] = {1, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(gm_option_default, want, sizeof want), 0);
}

TEST(GameRecord, BaseRecordsSitInsideTheGameRecord)
{
    auto g = std::make_unique<gmdata>();
    const auto* p = reinterpret_cast<const unsigned char*>(g.get());
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(&g->bs[203].name2[20]) - p, 235355);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(&g->tec.level[1][6]) - p, 113660);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(&g->diplo.news_date) - p, 2259);
}

TEST(UnitArrays, AirGroupsStartReset)
{
    for (int s = 0; s < 2; ++s) {
        // The last group of each side is read, as a reset that stopped short would show there.
        const af& a = af_data[s][AF_N - 1];
        EXPECT_EQ(a.use, 0);
        EXPECT_EQ(a.x, -1);
        EXPECT_EQ(a.y, -1);
        EXPECT_EQ(a.wp[9].x, -1);
        EXPECT_EQ(a.landing_val, 255);
        EXPECT_EQ(a.oad_num, 0);
        EXPECT_EQ(af_oad[s][AF_N - 1], nullptr);
    }
}
