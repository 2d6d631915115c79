/*
 * Checks how DT turns day numbers, calendar fields and game turns into dates, and dates into text.
 * Day 0 is 1 January 1900, and set_days and get_days have to undo each other. Text lengths are in
 * bytes with two bytes to a kanji, so the buffer tests depend on the literals having such an
 * encoding.
 */
#include "data/dt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/log_capture.h"

namespace {

// days counts from 0 but era_year from 1. Day 58 is 31 + 27 days after the start, so 28 February;
// an era's first year is 1 however late it begins.
struct DayCase {
    int days, year, month, day;
    const char* era;
    int era_year;
};

// Era boundaries, leap rules and the day before each era begins.
const DayCase k_days[] = {
    {0, 1900, 1, 1, "明治", 33},
    {58, 1900, 2, 28, "明治", 33},
    {59, 1900, 3, 1, "明治", 33},  // 1900 has no 29 February
    {1519, 1904, 2, 29, "明治", 37},
    {4592, 1912, 7, 29, "明治", 45},
    {4593, 1912, 7, 30, "大正", 1},
    {9853, 1926, 12, 24, "大正", 15},
    {9854, 1926, 12, 25, "昭和", 1},
    {15316, 1941, 12, 8, "昭和", 16},
    {16662, 1945, 8, 15, "昭和", 20},
    {32513, 1989, 1, 7, "昭和", 64},
    {32514, 1989, 1, 8, "平成", 1},
    {36584, 2000, 3, 1, "平成", 12},  // 2000 is a leap year
};

TEST(DtDays, DayNumbersErasAndBackAgain)
{
    for (const auto& c : k_days) {
        SCOPED_TRACE(c.days);
        DT d;
        d.set_days(c.days);
        EXPECT_EQ(d.year, c.year);
        EXPECT_EQ(d.month, c.month);
        EXPECT_EQ(d.day, c.day);
        EXPECT_STREQ(d.era, c.era);
        EXPECT_EQ(d.era_year, c.era_year);
        EXPECT_EQ(d.get_days(), c.days);
        EXPECT_EQ(DT(c.year, c.month, c.day).get_days(), c.days);
    }
}

TEST(DtDays, EveryDayRoundTrips)
{
    // A day 0 before 1 January lets n = 0 pass the next_day test.
    int prev_year = 1900, prev_month = 1, prev_day = 0;
    // 40000 days reach into 2009, past 1900 without a leap day and 2000 with one.
    for (int n = 0; n < 40000; ++n) {
        DT d;
        d.set_days(n);
        ASSERT_EQ(d.get_days(), n);
        // Consecutive days step by exactly one calendar day.
        const bool next_day = d.year == prev_year && d.month == prev_month && d.day == prev_day + 1;
        const bool next_month = d.year == prev_year && d.month == prev_month + 1 && d.day == 1;
        const bool next_year = d.year == prev_year + 1 && d.month == 1 && d.day == 1 && prev_month == 12;
        ASSERT_TRUE(next_day || next_month || next_year) << n;
        prev_year = d.year, prev_month = d.month, prev_day = d.day;
    }
}

TEST(DtCtor, ShortYearIsCorrectedWithALogLine)
{
    LogCapture log;
    DT d(41, 12, 8);
    EXPECT_EQ(d.year, 1941);
    EXPECT_EQ(d.month, 12);
    EXPECT_EQ(d.day, 8);
    EXPECT_EQ(log.text(), "!DT::DT(41,12,8) year 41 -> 1941\n");
}

TEST(DtCtor, OutOfRangeFieldsNormalise)
{
    EXPECT_EQ(DT(1941, 12, 32).get_days(), DT(1942, 1, 1).get_days());
    EXPECT_EQ(DT(1941, 13, 1).get_days(), DT(1942, 1, 1).get_days());
    EXPECT_EQ(DT(1942, 1, 0).get_days(), DT(1941, 12, 31).get_days());
    // 1943 is no leap year, so the date rolls over. The fields themselves are already corrected
    // after construction, not just the day number.
    DT feb(1943, 2, 29);
    EXPECT_EQ(feb.month, 3);
    EXPECT_EQ(feb.day, 1);
}

struct StrCase {
    int year, month, day, style;
    const char* text;
};

const StrCase k_strs[] = {
    {1941, 12, 8, 0, "1941年12月 8日"},
    {1945, 8, 15, 1, "昭和20年 8月15日"},
    {1926, 12, 24, 1, "大正15年12月24日"},
    {1945, 8, 15, 2, "昭和二〇年八月一五日"},
    // Up to 1945-08-14 the kanji style reads right to left.
    {1941, 12, 8, 2, "日八月二一年六一和昭"},
    {1945, 8, 14, 2, "日四一月八年〇二和昭"},
    {1941, 12, 8, 3, ""},
    {1941, 12, 8, -1, ""},
};

TEST(DtStr, Styles)
{
    for (const auto& c : k_strs) {
        SCOPED_TRACE(std::string(c.text) + " style " + std::to_string(c.style));
        char buf[64];
        // The fill proves that a terminator is written, even for an unknown style, which must give
        // an empty string and length 0.
        std::memset(buf, 'x', sizeof buf);
        const int n = DT(c.year, c.month, c.day).get_str(buf, c.style);
        EXPECT_STREQ(buf, c.text);
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.text)));
    }
}

TEST(DtStr, ShortBufferIsCutAtAWholeCharacter)
{
    char buf[8];
    // Four digits, two bytes for the year sign and one more digit make 7; the eighth byte holds
    // the terminator.
    EXPECT_EQ(DT(1941, 12, 8).get_str(buf, sizeof buf, 0), 7);
    EXPECT_STREQ(buf, "1941年1");
    // A kanji text that does not fit is cut, not reversed half-way.
    char small[10];
    // Four kanji take 8 of the 10 bytes. A fifth would leave no room for the terminator, so one
    // byte stays unused.
    EXPECT_EQ(DT(1941, 12, 8).get_str(small, sizeof small, 2), 8);
    EXPECT_STREQ(small, "昭和一六");
}

TEST(DtText, KanjiDigitsAndReverse)
{
    EXPECT_EQ(kanji_num_str(0), "〇");
    // Digits are written one by one, with no signs for tens or hundreds.
    EXPECT_EQ(kanji_num_str(1945), "一九四五");
    EXPECT_EQ(kanji_num_str(20), "二〇");
    char t[] = "一二三";
    sjis_reverse(t);
    EXPECT_STREQ(t, "三二一");
    char e[] = "";
    sjis_reverse(e);
    EXPECT_STREQ(e, "");
    char one[] = "昭";
    sjis_reverse(one);
    EXPECT_STREQ(one, "昭");
}

}  // namespace

#include "gmdata.h"

namespace {

TEST(DtTurn, HalfADayPerPhaseFromTheScenarioStart)
{
    gmdata g;
    g.h.st_year = 16;  // 1941
    g.h.st_month = 12;
    g.h.st_day = 8;
    g.h.st_turn = 1;
    g.h.st_phase = 2;
    // Days after the start are (phase + 6 * (turn - st_turn) - st_phase) / 2 in integer division.
    // Phases 1, 2 and 3 of turn 1 all fall on the start day, as -1 / 2, 0 / 2 and 1 / 2 are all 0.
    struct {
        int turn, phase, year, month, day;
    } const cases[] = {
        {1, 2, 1941, 12, 8},   // the start itself
        {1, 3, 1941, 12, 8},   // half a day later
        {1, 4, 1941, 12, 9},
        {2, 0, 1941, 12, 10},  // (0 + 6 - 2) / 2 = 2 days
        {9, 5, 1942, 1, 2},    // (5 + 48 - 2) / 2 = 25 days
        {1, 1, 1941, 12, 8},   // (1 - 2) / 2 rounds toward zero
        {1, 0, 1941, 12, 7},
    };
    for (const auto& c : cases) {
        DT d;
        d.set_turn(&g, c.turn, c.phase);
        EXPECT_EQ(d.year, c.year) << c.turn << "/" << c.phase;
        EXPECT_EQ(d.month, c.month) << c.turn << "/" << c.phase;
        EXPECT_EQ(d.day, c.day) << c.turn << "/" << c.phase;
    }
}

}  // namespace
