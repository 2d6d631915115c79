// Builds the pictures of the weapon data screens, the technology dialog and the game options
// screen: make_info2_art <dat folder>.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/d3dx_glyphs.h"
#include "tools/art/art_draw.h"

namespace {

// Paints the backgrounds and button sheets of several information and option screens, each in a
// function that returns a complete image. Most backgrounds start from window, while sheets are
// grids of cells with one row per button and one column per state. Where a screen has two
// variants, a bool picks the captions, and main calls the function once for each. The backgrounds
// hold just the fixed captions and boxes, at positions written out in pixels. A single
// PictureWriter stores the results, and its failed member sets the exit code.
constexpr uint32_t KEY = 0xFFFF00FFu;  // magenta, the colour key

using art::draw_text;
using art::plate;
using art::rgb;
using art::shade;
using art::text_in;

using Image = art::BlendCanvas;

const uint32_t PANEL = rgb(30, 44, 70), RIM = rgb(110, 140, 190), HEAD = rgb(52, 72, 110), INK = rgb(236, 236, 226);
const uint32_t FACE = rgb(82, 108, 146), LIT = rgb(120, 150, 196), DOWN = rgb(40, 54, 80), DIM = rgb(160, 170, 190);

// Common base of the backgrounds: panel colour, a dark frame on the edge and a lighter rim two
// pixels further in. A null title draws no text and leaves the top strip free.
Image window(int w, int h, const char* title)
{
    Image img(w, h, PANEL);
    img.frame(0, 0, w, h, rgb(10, 14, 24));
    img.frame(2, 2, w - 4, h - 4, RIM);
    if (title) draw_text(img, 12, 9, title, 16, INK);
    return img;
}

// Buttons of one row each: normal, hover, pressed side by side.
Image buttons(int w, int h, const std::vector<const char*>& labels)
{
    // The sheet grows with the list: two labels at 96 × 24 give 288 × 48. The row of a button is
    // its index in labels, so reordering the list moves the faces.
    Image img(3 * w, h * int(labels.size()), PANEL);
    for (size_t r = 0; r < labels.size(); ++r)
        for (int s = 0; s < 3; ++s) {
            plate(img, w * s, h * int(r), w, h, s == 0 ? FACE : s == 1 ? LIT : DOWN, s == 2);
            text_in(img, w * s, h * int(r), w, h, labels[r], 14, INK);
        }
    return img;
}

// ---- weapon data

Image weapon_list_bg(bool aircraft)
{
    Image img = window(328, 504, nullptr);
    img.fill(8, 40, 296, 16, HEAD);
    text_in(img, 8, 40, 104, 16, aircraft ? "種別" : "タイプ", 12, INK);
    text_in(img, 112, 40, 191, 16, aircraft ? "機名" : "クラス", 12, INK);
    // Twenty lines enclose 19 rows of 22 pixels. Each lies one pixel above its row, from y 55 to
    // 473; the first one overwrites the bottom pixel row of the header strip, so the strip has to
    // be filled before.
    for (int r = 0; r <= 19; ++r)
        for (int x = 8; x < 304; ++x) img.set(x, 56 + 22 * r - 1, shade(PANEL, 18));
    return img;
}

// Category buttons: cells normal at x 192, hover at 0, pressed and checked at 96.
Image category_buttons()
{
    Image img(288, 48, PANEL);
    const char* labels[2] = {"航空機", "艦船"};
    // s counts the states in the order normal, hover, pressed, and xs tells where each lies on the
    // sheet, which is not from left to right.
    const int xs[3] = {192, 0, 96};
    const uint32_t faces[3] = {FACE, LIT, rgb(170, 120, 40)};
    for (int r = 0; r < 2; ++r)
        for (int s = 0; s < 3; ++s) {
            plate(img, xs[s], 24 * r, 96, 24, faces[s], s == 2);
            text_in(img, xs[s], 24 * r, 96, 24, labels[r], 14, INK);
        }
    return img;
}

void caption(Image& img, int x, int y, const char* text) { draw_text(img, x, y, text, 12, DIM); }

Image detail_bg(bool aircraft)
{
    Image img = window(800, 600, nullptr);
    // This box covers x 8 to 622 and y 8 to 206. One aircraft caption, at (13, 170), stands inside
    // it, so the box must be painted before the captions.
    img.fill(8, 8, 615, 199, rgb(12, 18, 30));
    img.frame(8, 8, 615, 199, RIM);
    img.fill(8, 440, 784, 110, shade(PANEL, -10));
    // The two variants share the frame above but no caption positions, so moving a caption in one
    // branch leaves the other as it was.
    if (aircraft) {
        const char* right[7] = {"全幅", "全長", "重量", "馬力", "最高速", "航続", "乗員"};
        for (int i = 0; i < 7; ++i) caption(img, 632, 20 + 24 * i, right[i]);
        caption(img, 13, 170, "製造");
        caption(img, 13, 212, "任務");
        caption(img, 250, 212, "名称");
        caption(img, 520, 212, "所属");
        const char* perf[3] = {"速度", "上昇", "旋回"};
        for (int i = 0; i < 3; ++i) caption(img, 13, 335 + 24 * i, perf[i]);
        caption(img, 420, 385, "防弾");
        const char* cols[6] = {"爆撃力", "弾数", "命中力", "航続距離", "必要燃料", "高々度"};
        for (int c = 0; c < 6; ++c) caption(img, 79 + 40 * c, 444, cols[c]);
        caption(img, 395, 440, "解説");
    } else {
        caption(img, 632, 20, "排水量");
        caption(img, 632, 44, "乗員");
        caption(img, 580, 92, "改装");
        caption(img, 12, 211, "艦種");
        caption(img, 250, 236, "耐久");
        const char* left[5] = {"対空", "装甲", "砲撃", "雷撃", "搭載"};
        for (int i = 0; i < 5; ++i) caption(img, 230, 312 + 24 * i, left[i]);
        const char* mid[5] = {"重油", "燃費", "航続", "防御", "速力"};
        for (int i = 0; i < 5; ++i) caption(img, 460, 312 + 24 * i, mid[i]);
        caption(img, 40, 470, "解説");
    }
    return img;
}

// Previous and next: one row each, three faces.
Image step_buttons()
{
    Image img(72, 48, PANEL);
    const char* labels[2] = {"←", "→"};
    for (int r = 0; r < 2; ++r)
        for (int s = 0; s < 3; ++s) {
            plate(img, 24 * s, 24 * r, 24, 24, s == 0 ? FACE : s == 1 ? LIT : DOWN, s == 2);
            text_in(img, 24 * s, 24 * r, 24, 24, labels[r], 12, INK);
        }
    return img;
}

// ---- technology dialog

Image tech_bg()
{
    Image img = window(320, 240, nullptr);
    const char* names[7] = {"磁気魚雷", "VTヒューズ", "レーダー", "人造石油", "シュノーケル", "ソナー", "核"};
    for (int t = 0; t < 7; ++t) {
        // Rows are 24 pixels apart and 24 high, so their frames touch. The seventh starts at 172
        // and ends at 195, which leaves the bottom 44 pixels of the window free.
        const int y = 28 + 24 * t;
        img.frame(8, y, 304, 24, shade(PANEL, 20));
        draw_text(img, 12, y + 5, names[t], 12, INK);
    }
    return img;
}

// ---- options

struct opt_line {
    // Counted from the top of the visible part; options_bg adds 86 to get the row in the picture,
    // so 42 becomes 128.
    int y;
    const char* caption;
    // An entry with two labels leaves the third pointer null by aggregate initialisation, and the
    // drawing loop takes null as "no button here".
    const char* labels[3];
};

Image options_bg(bool side1)
{
    // The screen shows the picture from row 86 down.
    Image img(550, 750, PANEL);
    // 664 is 750 − 86: the frame encloses just the part that is shown, and the rows above it stay
    // plain.
    img.frame(0, 86, 550, 664, rgb(10, 14, 24));
    img.frame(2, 88, 546, 660, RIM);
    draw_text(img, 16, 90, "ゲームオプション", 16, INK);
    const opt_line lines[13] = {
        {42, "増援", {"あり", "なし"}},       {74, "設定１", {"なし", "あり"}},
        {106, "造船", {"3", "2", "1"}},      {138, "工場成長", {"3", "2", "1"}},
        {170, "初期技術", {"3", "2", "1"}},  {202, "補給", {"あり", "なし"}},
        {234, "搭乗員", {"あり", "なし"}},   {266, "資源", {"6", "5", "4"}},
        {298, "天候", {"あり", "なし"}},     {330, "索敵", {"あり", "なし"}},
        {362, "設定１１", {"2", "1", "0"}},  {394, "艦級変換", {"なし", "あり"}},
        {490, "開発", {"9", "6", "3"}},
    };
    const char* side1_tech[3] = {"5", "4", "3"};
    for (int i = 0; i < 13; ++i) {
        const int y = 86 + lines[i].y;
        draw_text(img, 24, y + 8, lines[i].caption, 14, INK);
        for (int k = 0; k < 3; ++k) {
            // Index 4 is the fifth entry of lines, the one side 1 labels differently. Adding or
            // moving an entry before it means changing this number too.
            const char* l = i == 4 && side1 ? side1_tech[k] : lines[i].labels[k];
            if (!l) continue;
            // The cells touch, at x 224, 328 and 432, and measure 104 × 32 like the faces in
            // option_frames, which are meant to lie exactly over them.
            img.fill(224 + 104 * k, y, 104, 32, FACE);
            text_in(img, 224 + 104 * k, y, 104, 32, l, 14, INK);
        }
    }
    draw_text(img, 24, 86 + 540, "補正", 14, INK);
    draw_text(img, 24, 86 + 600, side1 ? "連合軍" : "日本軍", 14, INK);
    return img;
}

// The option buttons' faces: a frame over the picture's label (the middle is the colour key).
Image option_frames()
{
    // Filled with the key colour first, so that everything the rims don't cover lets the label
    // underneath show through.
    Image img(312, 32, KEY);
    const uint32_t rims[3] = {rgb(70, 80, 100), rgb(230, 230, 230), rgb(255, 220, 0)};
    for (int s = 0; s < 3; ++s) {
        const int th = s == 2 ? 3 : 1;
        // Nested frames make a thick rim: each t moves in one pixel and shrinks the size by two.
        // The third face uses t 0 to 2, so its second frame is 102 × 30 at (209, 1).
        for (int t = 0; t < th; ++t) img.frame(104 * s + t, t, 104 - 2 * t, 32 - 2 * t, rims[s]);
    }
    return img;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_info2_art <dat folder>\n");
        return 2;
    }
    // One writer serves all pictures, so the exit code at the end covers every one of them.
    art::PictureWriter out{argv[1], "make_info2_art"};
    out("gra/main/jyo/Jyo_kouseino.bmp", weapon_list_bg(true));
    out("gra/main/jyo/Jyo_kanseino.bmp", weapon_list_bg(false));
    out("gra/main/jyo/jyo_ino_bot.bmp", category_buttons());
    out("gra/main/jyo/jyo_koukusyou.bmp", detail_bg(true));
    out("gra/main/jyo/jyo_kansensyou.bmp", detail_bg(false));
    out("gra/main/jyo/syoujyo_bot.bmp", step_buttons());
    out("gra/btn/close_bot02.bmp", buttons(96, 24, {"閉じる"}));
    out("gra/main/tech/Kai02.bmp", tech_bg());
    out("gra/main/tech/Kai02_bot.bmp", buttons(96, 24, {"決定", "取消"}));
    out("gra/start/kankyo01.bmp", options_bg(false));
    out("gra/start/kankyo01us.bmp", options_bg(true));
    out("gra/start/kan_bot02.bmp", option_frames());
    out("gra/start/kan_bot03.bmp", buttons(104, 32, {"決定", "取消"}));
    return out.failed ? 1 : 0;
}
