#include "engine/cfont.h"

#include <string>

#include "res_fixture.h"

using FontGl = GlEngine;

namespace {
struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
Box ink_box(const std::vector<uint32_t>& px, int w, int h)
{
    Box b;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (((px[size_t(y) * w + x] >> 8) & 255) > 128) {
                b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
            }
    return b;
}
}  // namespace

TEST_F(FontGl, ShiftJisTextHasInkOnlyWhereDrawn)
{
    CFont* f = CreateDxFont(dev_, 0, 16, 400, "ＭＳ ゴシック");
    ASSERT_NE(f, nullptr);
    f->SetColor(ColorF{1, 1, 1, 1});
    Begin();
    EXPECT_EQ(CFont::Printf(f, RECT{20, 30, 200, 60}, "%s", "日本"), 4);
    EXPECT_EQ(f->GetFont()->LastDrawCalls(), 1);
    auto px = End();
    EXPECT_GT(Ink(px, 20, 30, 36, 46), 20);  // 日
    EXPECT_GT(Ink(px, 36, 30, 52, 46), 20);  // 本
    EXPECT_EQ(Ink(px, 0, 0, kW, 29), 0);
    EXPECT_EQ(Ink(px, 54, 0, kW, kH), 0);
    EXPECT_EQ(Ink(px, 0, 47, kW, kH), 0);
    EXPECT_EQ(f->Release(), 0);
}

TEST_F(FontGl, AlignmentAndCalcRect)
{
    CFont* f = CreateDxFont(dev_, 0, 16, 400, "ＭＳ ゴシック");
    f->SetColor(ColorF{0, 1, 0, 1});
    struct Case {
        uint32_t fmt;
        int cx, cy;  // expected centre of the ink in the box (40, 20)-(200, 100)
    };
    const Case cases[] = {
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE, 120, 60},
        {DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, 200 - 16, 100 - 8},
        {DT_LEFT, 40 + 16, 20 + 8},
    };
    for (const Case& c : cases) {
        f->SetFormat(c.fmt);
        Begin();
        CFont::Printf(f, RECT{40, 20, 200, 100}, "日本");
        auto px = End();
        Box b = ink_box(px, kW, kH);
        EXPECT_NEAR((b.x0 + b.x1) / 2.0, c.cx, 3.0) << c.fmt;
        EXPECT_NEAR((b.y0 + b.y1) / 2.0, c.cy, 3.0) << c.fmt;
    }
    f->SetFormat(DT_WORDBREAK);
    RECT one{0, 0, 100, 0};
    CFont::MeasurePrintf(f, &one, "日");
    const int full = one.right;
    EXPECT_GE(full, 13);
    RECT r{0, 0, 2 * full + 4, 0};
    EXPECT_EQ(CFont::MeasurePrintf(f, &r, "%s", "日本語の文章"), 12);
    EXPECT_EQ(r.bottom, 48);  // three lines of two characters
    EXPECT_EQ(r.right, 2 * full);
    EXPECT_EQ(CFont::MeasurePrintf(f, nullptr, "%d", 12345), 5);
    // the calculate flag set in the font's own format measures in Printf too
    f->SetFormat(DT_CALCRECT);
    Begin();
    CFont::Printf(f, RECT{0, 0, 100, 100}, "日本");
    auto px = End();
    EXPECT_EQ(Ink(px, 0, 0, kW, kH), 0);
    f->Release();
}

TEST_F(FontGl, FontsAreNeverSharedAndTextIsBounded)
{
    CFont* a = CreateDxFont(dev_, 0, 16, 800, "ＭＳ 明朝");
    CFont* b = CreateDxFont(dev_, 0, 16, 800, "ＭＳ 明朝");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->RefCount(), 1);
    EXPECT_EQ(g_font_registry.head, a);
    EXPECT_EQ(g_font_registry.tail, b);
    EXPECT_EQ(CreateDxFont(nullptr, 0, 16, 400, "ＭＳ 明朝"), nullptr);
    // far longer than the buffer: cut to it, and a double-byte character is not split
    std::string lng;
    for (int i = 0; i < 1500; ++i) lng += "あ";
    Begin();
    int n = CFont::Printf(a, RECT{0, 0, kW, kH}, "xy%s", lng.c_str());
    End();
    EXPECT_EQ(n, 1022);  // "xy" and 510 characters of two bytes; the 511th would be cut
    FontsOnLostDevice();
    FontsOnResetDevice();
    Begin();
    EXPECT_EQ(CFont::Printf(b, RECT{0, 0, kW, kH}, "日本"), 4);
    End();
    a->Release();
    b->Release();
    EXPECT_EQ(g_font_registry.head, nullptr);
}

// Glyphs met later are sent to the picture on their own: the text then draws exactly as it does
// from a font that met them all at once.
TEST_F(FontGl, GlyphsAddedLaterDrawAsIfPlacedTogether)
{
    CFont* late = CreateDxFont(dev_, 0, 16, 400, "ＭＳ ゴシック");
    CFont* once = CreateDxFont(dev_, 0, 16, 400, "ＭＳ ゴシック");
    ASSERT_NE(late, nullptr);
    ASSERT_NE(once, nullptr);
    late->SetColor(ColorF{1, 1, 1, 1});
    once->SetColor(ColorF{1, 1, 1, 1});
    Begin();
    CFont::Printf(late, RECT{20, 30, 300, 60}, "%s", "日");
    End();
    Begin();
    CFont::Printf(late, RECT{20, 30, 300, 60}, "%s", "日本語の地図");
    const auto grown = End();
    Begin();
    CFont::Printf(once, RECT{20, 30, 300, 60}, "%s", "日本語の地図");
    const auto whole = End();
    EXPECT_GT(Ink(grown, 36, 30, 116, 46), 50);
    EXPECT_TRUE(grown == whole);
    EXPECT_EQ(late->Release(), 0);
    EXPECT_EQ(once->Release(), 0);
}

// A line drawn again and again is drawn from pictures of its glyphs: the pixels stay those of
// its first frame, with glyphs whose edges share pixels, cut edges, alignments, a see-through
// colour and several lines.
TEST_F(FontGl, RepeatedLinesDrawExactlyAsTheirFirstFrame)
{
    struct Case {
        const char* text;
        RECT rect;
        uint32_t format;
        ColorF colour;
    };
    const Case cases[] = {
        {"日本語の地図", {10, 20, 250, 50}, DT_LEFT, {1, 1, 1, 1}},
        {"ハバロフスク", {4, 40, 60, 60}, DT_RIGHT, {1, 0.5f, 0.25f, 1}},  // cut at the left
        {"奄美大島", {30, 10, 70, 30}, DT_LEFT, {0.5f, 1, 1, 1}},          // cut at the right
        {"サイパン", {0, 0, 256, 128}, DT_CENTER | DT_VCENTER | DT_SINGLELINE, {1, 1, 1, 0.5f}},
        {"父島\n硫黄島\nトラック", {100, 8, 250, 120}, DT_LEFT, {1, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        // Bold glyphs reach into their neighbours' pixels.
        CFont* font = CreateDxFont(dev_, 0, 16, 800, "ＭＳ ゴシック");
        ASSERT_NE(font, nullptr);
        font->SetColor(c.colour);
        font->SetFormat(c.format);
        std::vector<uint32_t> first;
        for (int frame = 0; frame < 5; ++frame) {
            Begin(0xFF204060u);
            CFont::Printf(font, c.rect, "%s", c.text);
            const auto px = End();
            if (frame == 0) {
                first = px;
                EXPECT_GT(Ink(px, 0, 0, kW, kH), 20) << c.text;
            } else {
                EXPECT_TRUE(px == first) << c.text << " frame " << frame;
            }
        }
        EXPECT_EQ(font->Release(), 0);
    }
}
