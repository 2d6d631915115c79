// Line lists and the Shift-JIS word wrap against a fixed metric: 8 pixels a single-byte
// character, 16 a double-byte one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ui/strlist.h"

namespace {

bool lead(uint8_t b) { return (b >= 0x80 && b <= 0xA0) || b >= 0xE0; }

int g_measures = 0;

// Fails the test when asked to measure a prefix that ends inside a character.
int fixed_width(int, const char* s, int len)
{
    ++g_measures;
    int w = 0;
    for (int i = 0; i < len;) {
        if (lead(uint8_t(s[i])) && s[i + 1]) {
            if (i + 1 >= len) {
                ADD_FAILURE() << "measured half a character at byte " << i << " of " << len;
                return 1 << 20;
            }
            w += 16;
            i += 2;
        } else {
            w += 8;
            i += 1;
        }
    }
    return w;
}

std::vector<std::string> lines_of(const strlist& l)
{
    std::vector<std::string> out;
    for (int i = 0; i < l.count; ++i) out.emplace_back(l.lines[i]);
    return out;
}

class StrlistTest : public ::testing::Test {
protected:
    void SetUp() override { old_ = set_text_width_fn(fixed_width); }
    void TearDown() override { set_text_width_fn(old_); }
    text_width_fn old_ = nullptr;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(StrlistTest, SplitKeepsTheEmptyPieceAfterTheLastLineFeed)
{
    strlist l;
    EXPECT_EQ(l.split(nullptr), 0);
    EXPECT_EQ(l.split("abc\n"), 2);
    EXPECT_EQ(lines_of(l), (Lines{"abc", ""}));
    l.clear();
    EXPECT_EQ(l.split("a\r\n\nb"), 3);
    EXPECT_EQ(lines_of(l), (Lines{"a\r", "", "b"}));
    l.clear();
    EXPECT_EQ(l.split(""), 1);
    EXPECT_EQ(lines_of(l), (Lines{""}));
}

TEST_F(StrlistTest, InsertRemoveAndJoin)
{
    strlist l;
    l.append("b", 1);
    l.insert(0, "a??", 1);
    l.append("cde", 2);
    EXPECT_EQ(lines_of(l), (Lines{"a", "b", "cd"}));

    auto joined = [&](int i, int n) {
        char* s = l.join(i, n);
        std::string out = s ? s : "(null)";
        delete[] s;
        return out;
    };
    EXPECT_EQ(joined(0, 3), "a\nb\ncd");
    EXPECT_EQ(joined(1, 5), "b\ncd");
    EXPECT_EQ(joined(-1, 2), "a");
    EXPECT_EQ(joined(3, 1), "(null)");
    EXPECT_EQ(joined(0, 0), "(null)");

    l.remove(1);
    EXPECT_EQ(lines_of(l), (Lines{"a", "cd"}));
    auto* held = new strlist;
    held->append("x", 1);
    strlist_delete(&held);
    EXPECT_EQ(held, nullptr);
    strlist_delete(&held);
}

TEST_F(StrlistTest, PositionKindWalksFromTheStart)
{
    // 表 and ソ end in 0x5C, ＝ is 0x81 0x81: trail bytes that look like other characters.
    const char* s = "a表ソ＝b";
    ASSERT_EQ(std::strlen(s), 8u);
    const int kinds[] = {0, 1, 2, 1, 2, 1, 2, 0, 0, 0};
    for (int pos = 0; pos < 10; ++pos) EXPECT_EQ(sjis_pos_kind(pos, s), kinds[pos]) << pos;
    EXPECT_EQ(sjis_pos_kind(2, "ab\x82"), 0);  // lead byte before the NUL
    EXPECT_EQ(sjis_pos_kind(0, "\xA0" "a"), 1);
    EXPECT_EQ(sjis_pos_kind(0, "\xA1" "a"), 0);  // half-width katakana
}

TEST_F(StrlistTest, TextFitStepsBackWholeCharacters)
{
    const char* s = "a表ソ＝b";  // widths 8 16 16 16 8
    struct Case {
        int width, fit;
    } cases[] = {{64, 8}, {63, 7}, {56, 7}, {55, 5}, {40, 5}, {39, 3}, {24, 3}, {23, 1}, {8, 1}, {7, 0}, {-5, 0}};
    for (const Case& c : cases) EXPECT_EQ(text_fit(0, c.width, s, 8), c.fit) << c.width;
    EXPECT_EQ(text_fit(0, 100, s, 0), 0);
}

TEST_F(StrlistTest, NoStartMarks)
{
    EXPECT_EQ(nostart_len("。あ"), 2);
    EXPECT_EQ(nostart_len("？"), 2);
    EXPECT_EQ(nostart_len("!x"), 1);
    EXPECT_EQ(nostart_len(",,"), 1);
    EXPECT_EQ(nostart_len("あ。"), 0);
    EXPECT_EQ(nostart_len("」"), 0);
    EXPECT_EQ(nostart_len(""), 0);
}

TEST_F(StrlistTest, WrapTable)
{
    struct Case {
        const char* text;
        int width;
        bool nostart;
        Lines lines;
        int wraps;
    } cases[] = {
        // Without the marks a line may be 7 pixels wider than asked.
        {"あいう", 41, false, {"あいう"}, 0},
        {"あいう", 40, false, {"あい", "う"}, 1},
        {"あいうえお", 41, false, {"あいう", "えお"}, 1},
        {"あいうえお", 40, false, {"あい", "うえ", "お"}, 2},
        {"あいうえお", 24, false, {"あ", "い", "う", "え", "お"}, 4},
        // Cuts next to trail bytes of 0x5C and 0x81.
        {"a表ソb", 17, false, {"a表", "ソb"}, 1},
        {"表表表表", 25, false, {"表表", "表表"}, 1},
        {"ソ＝ソ＝ソ", 9, false, {"ソ", "＝", "ソ", "＝", "ソ"}, 4},
        {"ab＝c", 17, false, {"ab", "＝c"}, 1},
        // With the marks one 。 is kept back: 41 - 16 + 7 = 32 pixels a line.
        {"あいう", 41, true, {"あい", "う"}, 1},
        {"あい。う", 41, true, {"あい。", "う"}, 1},
        {"あい.う", 41, true, {"あい.", "う"}, 1},
        {"あい、。う", 41, true, {"あい、", "。う"}, 1},
        {"あい。", 41, true, {"あい。"}, 0},
        {"あ。い。", 41, true, {"あ。", "い。"}, 1},
        // Line feeds and empty lines.
        {"abc\n", 100, true, {"abc", ""}, 0},
        {"", 100, true, {""}, 0},
        {"あいうえ\n\nかき", 41, false, {"あいう", "え", "", "かき"}, 1},
        // Not one character fits: one a line, and the marks still follow theirs.
        {"あいう", 0, false, {"あ", "い", "う"}, 2},
        {"ab", -100, false, {"a", "b"}, 1},
        {"あ。い", 0, true, {"あ。", "い"}, 1},
        {"。。", 0, true, {"。。"}, 0},
    };
    for (const Case& c : cases) {
        strlist l;
        int wraps = -1;
        int n = l.wrap(0, c.width, c.text, c.nostart, &wraps);
        EXPECT_EQ(lines_of(l), c.lines) << c.text << " at " << c.width;
        EXPECT_EQ(n, int(c.lines.size()));
        EXPECT_EQ(wraps, c.wraps) << c.text << " at " << c.width;
    }
}

TEST_F(StrlistTest, WrapRefillsTheListAndNullTextGivesNoLines)
{
    strlist l;
    l.wrap(0, 100, "a\nb\nc", false, nullptr);
    EXPECT_EQ(l.count, 3);
    int wraps = 7;
    EXPECT_EQ(l.wrap(0, 100, nullptr, false, &wraps), 0);
    EXPECT_EQ(wraps, 0);
    EXPECT_EQ(l.lines, nullptr);
}

TEST_F(StrlistTest, LongTextWrapsAtEveryWidthWithoutSplittingACharacter)
{
    std::string text;
    for (int i = 0; i < 40; ++i) text += i % 7 == 3 ? "。" : i % 5 == 1 ? "ソa" : "表";
    for (int width = -20; width < 200; width += 3) {
        for (bool nostart : {false, true}) {
            strlist l;
            l.wrap(0, width, text.c_str(), nostart, nullptr);
            std::string back;
            for (int i = 0; i < l.count; ++i) back += l.lines[i];
            EXPECT_EQ(back, text) << width;
        }
    }
}

namespace {
// The longest fitting prefix found by stepping back one character from the whole length.
int fit_by_steps(int width, const char* s, int len)
{
    int n = len;
    while (n > 0 && fixed_width(0, s, n) > width) n -= sjis_pos_kind(n - 1, s) == 2 ? 2 : 1;
    return n;
}
}  // namespace

TEST_F(StrlistTest, TextFitAgreesWithSteppingBackAndMeasuresLittle)
{
    const char* pieces[] = {"a", "表", "ソ", "＝", "。", "!", "ｱ"};
    std::string s;
    unsigned seed = 7;
    for (int i = 0; i < 300; ++i) {
        seed = seed * 1103515245u + 12345u;
        s += pieces[(seed >> 16) % 7];
    }
    for (int width = -3; width < 700; width += 7) {
        for (int len : {1, 2, 5, 40, 301, int(s.size())}) {
            if (sjis_pos_kind(len, s.c_str()) == 2) continue;  // callers never cut a character
            ASSERT_EQ(text_fit(0, width, s.c_str(), len), fit_by_steps(width, s.c_str(), len)) << width << " " << len;
        }
    }
    // A long paragraph costs a few measurements a line, not one a character.
    g_measures = 0;
    strlist l;
    l.wrap(0, 376, s.c_str(), true, nullptr);
    EXPECT_GT(l.count, 5);
    EXPECT_LT(g_measures, 20 * l.count);
}
