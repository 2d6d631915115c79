#include "platform/d3dx_glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace dxfont;

TEST(DxGlyphs, Cp932Decoding)
{
    const char* s = "日本ｱA";  // Shift-JIS bytes at run time
    ASSERT_EQ(strlen(s), 6u);
    EXPECT_EQ(Cp932ToUtf32(s), (std::u32string{U'日', U'本', U'ｱ', U'A'}));
    // CP932 extensions: the circled one and the wave dash form of the tilde row
    EXPECT_EQ(Cp932ToUtf32("\x87\x40"), std::u32string(1, U'①'));
    EXPECT_EQ(Cp932ToUtf32("\x81\x60"), std::u32string(1, U'～'));
    // a lead byte at the end and an invalid trail both give the replacement character
    EXPECT_EQ(Cp932ToUtf32("A\x88"), (std::u32string{U'A', 0xFFFD}));
}

TEST(DxGlyphs, FaceNamesMapToIpaFamilies)
{
    EXPECT_EQ(FamilyForFace("ＭＳ 明朝"), "IPAMincho");
    EXPECT_EQ(FamilyForFace("ＭＳ ゴシック"), "IPAGothic");
    EXPECT_EQ(FamilyForFace("ＭＳ Ｐゴシック"), "IPAPGothic");
    EXPECT_EQ(FamilyForFace("ＭＳ Ｐ明朝"), "IPAPMincho");
    EXPECT_EQ(FamilyForFace(nullptr), "IPAGothic");
}

class DxFace : public ::testing::Test {
protected:
    void SetUp() override
    {
        face = Face::Create(16, 0, 400, "ＭＳ ゴシック");
        ASSERT_TRUE(face);
    }
    std::unique_ptr<Face> face;
};

TEST_F(DxFace, MetricsFollowCellHeightAndFixedPitch)
{
    EXPECT_EQ(face->LineHeight(), 16);
    EXPECT_GT(face->Ascent(), 10);
    // fixed pitch: half-width characters are half a full-width one
    int full = face->GetGlyph(U'日').advance, half = face->GetGlyph(U'A').advance;
    EXPECT_EQ(full, 2 * half);
    EXPECT_GE(full, 14);
    const Glyph& g = face->GetGlyph(U'日');
    ASSERT_GE(g.page, 0);
    EXPECT_GT(g.width, 8);
    // ink in the atlas where the glyph was placed
    auto& page = face->Pages()[g.page];
    int ink = 0;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) ink += page.alpha[(g.y + y) * Face::kPageSize + g.x + x] > 128;
    EXPECT_GT(ink, 20);
    EXPECT_EQ(face->GetGlyph(U' ').page, -1);
}

TEST_F(DxFace, BoldIsWider)
{
    auto bold = Face::Create(16, 0, 800, "ＭＳ ゴシック");
    ASSERT_TRUE(bold);
    EXPECT_TRUE(bold->Bold());
    EXPECT_FALSE(face->Bold());
    auto ink = [](Face& f) {
        const Glyph& g = f.GetGlyph(U'本');
        int n = 0;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) n += f.Pages()[g.page].alpha[(g.y + y) * Face::kPageSize + g.x + x] > 128;
        return n;
    };
    EXPECT_GT(ink(*bold), ink(*face) * 5 / 4);
}

TEST_F(DxFace, LayoutAlignmentAndCalcRect)
{
    const int full = face->GetGlyph(U'日').advance;
    struct Case {
        uint32_t fmt;
        int expect_x, expect_line_top;
    };
    // a 100 x 40 box at (10, 20); text two full-width characters wide
    const int w = 2 * full;
    const Case cases[] = {
        {kDtLeft, 10, 20},
        {kDtCenter, 10 + (100 - w) / 2, 20},
        {kDtRight, 110 - w, 20},
        {kDtSingleLine | kDtVCenter, 10, 20 + (40 - 16) / 2},
        {kDtSingleLine | kDtBottom, 10, 60 - 16},
    };
    for (const Case& c : cases) {
        Rect rc{10, 20, 110, 60};
        std::vector<Quad> q;
        face->Layout("日本", -1, &rc, c.fmt, &q);
        // Two glyph quads, or from the third layout on one picture of the line: the same box.
        ASSERT_FALSE(q.empty()) << c.fmt;
        float x0 = q[0].x0, y0 = q[0].y0;
        for (const Quad& k : q) x0 = std::min(x0, k.x0), y0 = std::min(y0, k.y0);
        const Glyph& g = face->GetGlyph(U'日');
        const int top = std::max<int>(g.top, face->GetGlyph(U'本').top);
        EXPECT_EQ(x0, float(c.expect_x + g.left)) << c.fmt;
        EXPECT_EQ(y0, float(c.expect_line_top + face->Ascent() - top)) << c.fmt;
    }
    Rect rc{10, 20, 300, 20};
    EXPECT_EQ(face->Layout("日本\nABC", -1, &rc, kDtCalcRect, nullptr), 32);
    EXPECT_EQ(rc.bottom, 52);
    EXPECT_EQ(rc.right, 10 + 2 * full);
}

TEST_F(DxFace, WordBreakAndClip)
{
    const int full = face->GetGlyph(U'日').advance;
    // Japanese breaks between characters: five characters in a three-character box
    Rect rc{0, 0, 3 * full, 0};
    EXPECT_EQ(face->Layout("日本日本日", -1, &rc, kDtWordBreak | kDtCalcRect, nullptr), 32);
    // Latin text breaks at spaces; a word longer than the box stays whole
    const int half = face->GetGlyph(U'A').advance;
    Rect r2{0, 0, 4 * half, 0};
    EXPECT_EQ(face->Layout("AB CD EFGHIJ", -1, &r2, kDtWordBreak | kDtCalcRect, nullptr), 32 + 16);
    EXPECT_EQ(r2.right, 6 * half);
    // single line ignores the newline
    Rect r3{0, 0, 500, 0};
    EXPECT_EQ(face->Layout("AB\nCD", -1, &r3, kDtSingleLine | kDtCalcRect, nullptr), 16);
    EXPECT_EQ(r3.right, 4 * half);
    // clipping trims quads to the box; no-clip keeps them whole
    Rect box{0, 0, full + full / 2, 16};
    std::vector<Quad> q;
    face->Layout("日本日", -1, &box, kDtLeft, &q);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_LE(q[1].x1, float(box.right));
    q.clear();
    face->Layout("日本日", -1, &box, kDtNoClip, &q);
    EXPECT_EQ(q.size(), 3u);
}

// From its third layout a line comes as fewer quads, pictures of glyphs whose coverage does not
// meet, over the same box; once the pictures fill their pages everything starts over and lines
// still come out whole.
TEST_F(DxFace, RepeatedLinesBecomePicturesThatStartOverWhenFull)
{
    auto box_of = [](const std::vector<Quad>& q) {
        Rect b{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
        for (const Quad& k : q)
            b = Rect{std::min(b.left, int(k.x0)), std::min(b.top, int(k.y0)), std::max(b.right, int(k.x1)),
                     std::max(b.bottom, int(k.y1))};
        return b;
    };
    auto layout = [&](const char* text) {
        Rect rc{0, 0, 500, 16};
        std::vector<Quad> q;
        face->Layout(text, -1, &rc, kDtLeft, &q);
        return q;
    };
    const auto glyphs = layout("サイパン島");
    ASSERT_EQ(glyphs.size(), 5u);
    EXPECT_EQ(layout("サイパン島").size(), 5u);
    const auto pictures = layout("サイパン島");
    EXPECT_LT(pictures.size(), glyphs.size());
    const Rect a = box_of(glyphs), b = box_of(pictures);
    EXPECT_EQ(std::vector<int>({a.left, a.top, a.right, a.bottom}), std::vector<int>({b.left, b.top, b.right, b.bottom}));
    // Lines of one glyph, or only spaces, keep their glyphs.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(layout("島").size(), 1u);

    // Many different lines, each drawn three times, fill the picture pages.
    const size_t pages_before = face->Pages().size();
    size_t most_pages = 0;
    char text[32];
    for (int n = 0; n < 3000; ++n) {
        std::snprintf(text, sizeof text, "第%d艦隊", n);
        for (int k = 0; k < 3; ++k) layout(text);
        most_pages = std::max(most_pages, face->Pages().size());
    }
    EXPECT_GT(most_pages, pages_before + Face::kLinePages - 1);
    EXPECT_LE(most_pages, pages_before + Face::kLinePages + 2);
    const auto again = layout("サイパン島");
    const Rect c = box_of(again);
    EXPECT_EQ(std::vector<int>({a.left, a.top, a.right, a.bottom}), std::vector<int>({c.left, c.top, c.right, c.bottom}));
    for (const Quad& k : again) {
        ASSERT_GE(k.page, 0);
        ASSERT_LT(size_t(k.page), face->Pages().size());
    }
}
