// The line editor: cursor moves over double-byte characters, control codes and the capacity
// limit, fed as the character and key-down messages of a name field.
#include "ui/linebuf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win.h"

namespace {

// Types every byte of s as its own character message (double-byte characters arrive as two).
void type(linebuf& b, const std::string& s)
{
    for (unsigned char c : s) b.on_char(c);
}

std::string text(const linebuf& b) { return std::string(b.text); }

}  // namespace

TEST(Linebuf, KeySequences)
{
    // Input: start text, then a mix of typed text (T), character codes (C) and keys (K).
    struct Step {
        char what;
        std::string s;
        int code;
    };
    struct Case {
        const char* name;
        std::string start;
        std::vector<Step> steps;
        std::string text;
        int cursor;
    } cases[] = {
        {"typing appends", "", {{'T', "ab", 0}, {'T', "日本", 0}}, "ab日本", 6},
        {"left over a double-byte character", "a日b", {{'K', "", VK_LEFT}, {'K', "", VK_LEFT}, {'T', "x", 0}},
         "ax日b", 2},
        {"right over it", "日本", {{'K', "", VK_HOME}, {'K', "", VK_RIGHT}, {'T', "x", 0}}, "日x本", 3},
        {"delete on a lead byte removes both", "a日b", {{'C', "", 1}, {'C', "", 6}, {'K', "", VK_DELETE}}, "ab", 1},
        {"backspace after a double-byte character", "a日", {{'C', "", 8}}, "a", 1},
        {"Ctrl+A, Ctrl+E, Ctrl+B, Ctrl+F", "abc",
         {{'C', "", 1}, {'T', "<", 0}, {'C', "", 5}, {'T', ">", 0}, {'C', "", 2}, {'C', "", 2}, {'C', "", 6},
          {'T', "|", 0}},
         "<abc|>", 5},
        {"Ctrl+D deletes at the cursor", "abc", {{'C', "", 1}, {'C', "", 4}}, "bc", 0},
        {"Ctrl+K kills to the end", "日本海軍", {{'C', "", 1}, {'C', "", 6}, {'C', "", 11}}, "日", 2},
        {"Enter goes to the end", "abc", {{'K', "", VK_HOME}, {'C', "", 13}, {'T', "d", 0}}, "abcd", 4},
        {"End and Home keys", "ab", {{'K', "", VK_HOME}, {'T', "1", 0}, {'K', "", VK_END}, {'T', "2", 0}}, "1ab2",
         4},
        {"moves at the ends do nothing", "ab",
         {{'K', "", VK_RIGHT}, {'C', "", 6}, {'K', "", VK_HOME}, {'K', "", VK_LEFT}, {'C', "", 8}, {'C', "", 2}},
         "ab", 0},
        {"other control codes and keys are ignored", "ab",
         {{'C', "", 3}, {'C', "", 9}, {'C', "", 27}, {'K', "", VK_UP}, {'K', "", VK_INSERT}}, "ab", 2},
        {"half-width katakana is one byte", "", {{'T', "ｱｲ", 0}, {'K', "", VK_LEFT}, {'C', "", 8}}, "ｲ", 0},
    };
    for (const Case& c : cases) {
        linebuf b(c.start.c_str(), 17);
        for (const Step& s : c.steps) {
            if (s.what == 'T') type(b, s.s);
            else if (s.what == 'C') b.on_char(s.code);
            else b.on_key(s.code);
        }
        EXPECT_EQ(text(b), c.text) << c.name;
        EXPECT_EQ(b.cursor, c.cursor) << c.name;
        EXPECT_EQ(b.length, int(std::strlen(b.text))) << c.name;
    }
}

TEST(Linebuf, LeadAndTrailAsTwoMessagesMakeOneCharacter)
{
    linebuf b("", 17);
    b.on_char(0x93);
    EXPECT_EQ(b.length, 0);
    EXPECT_EQ(b.pending_lead, 0x93);
    b.on_char(0xFA);
    EXPECT_EQ(b.pending_lead, 0);
    EXPECT_EQ(text(b), "日");
    // Lead bytes 0x80-0xA0 and 0xE0-0xFF; the trail may be any byte, even one below 0x40.
    b.on_char(0xE0);
    b.on_char(0x40);
    b.on_char(0x80);
    b.on_char(0x01);
    EXPECT_EQ(b.length, 6);
    EXPECT_EQ(b.kind_at(2), 1);
    EXPECT_EQ(b.kind_at(5), 2);
    b.on_key(VK_LEFT);
    EXPECT_EQ(b.cursor, 4);
}

TEST(Linebuf, SeventeenByteBufferHoldsSixteenBytes)
{
    // 16 single-byte characters.
    linebuf a("", 17);
    type(a, "0123456789ABCDEFG");
    EXPECT_EQ(text(a), "0123456789ABCDEF");
    // 8 double-byte characters.
    linebuf d("", 17);
    type(d, "一二三四五六七八九");
    EXPECT_EQ(text(d), "一二三四五六七八");
    // 15 single-byte characters: no double-byte one after them, a single-byte one still fits.
    linebuf m("", 17);
    type(m, "0123456789ABCDE");
    type(m, "日");
    EXPECT_EQ(text(m), "0123456789ABCDE");
    EXPECT_EQ(m.pending_lead, 0);
    type(m, "F");
    EXPECT_EQ(text(m), "0123456789ABCDEF");
    // Refused in the middle too, and the text after the cursor is kept.
    m.on_key(VK_HOME);
    EXPECT_FALSE(m.insert('x'));
    EXPECT_EQ(text(m), "0123456789ABCDEF");
    EXPECT_EQ(m.text[16], 0);
}

TEST(Linebuf, StartTextLongerThanTheBufferIsCutBetweenCharacters)
{
    // 15 bytes fit a 16-byte buffer: the eighth character would be split, so it goes.
    linebuf b("一二三四五六七八", 16);
    EXPECT_EQ(text(b), "一二三四五六七");
    EXPECT_EQ(b.length, 14);
    EXPECT_EQ(b.cursor, 14);
    linebuf c("abcdef", 4);
    EXPECT_EQ(text(c), "abc");
    linebuf n(nullptr, 17);
    EXPECT_EQ(text(n), "");
}
