/*
 * Compares the generator's draws with the C library's rand, with a second run of the same seed,
 * and with values queued through rnd_script. Queued values are handed out before generated ones,
 * so cases that need plain draws clear the script first.
 */
#include "data/rnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

std::vector<int> draws(int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(rnd_raw());
    return v;
}

TEST(Rnd, SeedingRepeatsTheSequenceOfTheCLibrary)
{
    rnd_script_clear();
    EXPECT_EQ(seed_random(1234), 1234);
    const auto a = draws(8);
    std::srand(1234);
    // The eight draws were collected before srand, so the two sequences are compared without being
    // interleaved.
    for (int v : a) EXPECT_EQ(v, std::rand());
    seed_random(1234);
    EXPECT_EQ(draws(8), a);
}

TEST(Rnd, OnlyTheLowSixteenBitsSeed)
{
    rnd_script_clear();
    EXPECT_EQ(seed_random(0x10000 + 77), 77);
    const auto a = draws(4);
    seed_random(77);
    EXPECT_EQ(draws(4), a);
}

TEST(Rnd, NegativeSeedTakesTheClockSeconds)
{
    for (int i = 0; i < 3; ++i) {
        const int s = seed_random(-1);
        EXPECT_GE(s, 0);
        EXPECT_LE(s, 59);
    }
}

TEST(Rnd, ScriptedDrawsComeFirstThenTheGenerator)
{
    seed_random(5);
    const auto plain = draws(2);
    seed_random(5);
    rnd_script({7, 120, 3});
    EXPECT_EQ(rnd_script_left(), 3);
    EXPECT_EQ(rnd_raw(), 7);
    // A scripted value is still reduced to the range: 120 % 100 = 20 here, and 3 % 2 = 1 below.
    EXPECT_EQ(rnd(100), 20);
    EXPECT_EQ(rnd(2), 1);
    EXPECT_EQ(rnd_script_left(), 0);
    // The generator was not touched while the script ran.
    EXPECT_EQ(draws(2), plain);
}

TEST(Rnd, RangeAndEmptyRange)
{
    rnd_script_clear();
    seed_random(9);
    for (int i = 0; i < 1000; ++i) {
        const int v = rnd(6);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 6);
    }
    rnd_script({5});
    EXPECT_EQ(rnd(0), 0);
    EXPECT_EQ(rnd_script_left(), 1);  // an empty range draws nothing
    rnd_script_clear();
}

}  // namespace
