// Builds the pictures of the air formation window, its count window and the carrier landing
// window: make_acform_art <dat folder>.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/d3dx_glyphs.h"
#include "tools/art/art_draw.h"

namespace {

using art::rgb;
using art::draw_text;
using art::text_in;
using art::plate;
using Image = art::BlendCanvas;

// Draws the window backgrounds and button strips of the air formation screens and writes them as
// bitmaps under the folder given on the command line. Each window function starts from a bordered
// panel, then adds small dim captions and dark wells at fixed pixel positions. Button strips come
// from the shared art helpers, with one palette giving all of these pictures the same look. main()
// hands each finished picture to a PictureWriter, which makes the folders and counts failures for
// the exit code.
const uint32_t PANEL = rgb(40, 58, 70), FACE = rgb(78, 110, 120), LIT = rgb(116, 156, 168), DOWN = rgb(36, 50, 60);
const uint32_t INK = rgb(240, 240, 232), DIM = rgb(176, 200, 206), WELL = rgb(26, 38, 46);

// Initialised by position in the order panel, face, lit, down, edge, rim, ink; reordering the
// fields of art::Palette would silently swap colours here.
const art::Palette kPal{PANEL, FACE, LIT, DOWN, rgb(14, 20, 26), rgb(96, 130, 140), INK};

Image panel_bg(int w, int h) { return art::panel_bg(kPal, w, h); }


// The result is three faces wide and one row per label: seven labels at 112 x 28 give a 336 x 196
// picture.
Image button_rows(int w, int h, const std::vector<const char*>& labels, int px = 12)
{
    return art::button_rows(kPal, w, h, std::vector<std::string>(labels.begin(), labels.end()), px);
}

// The formation window: header wells, the lists (each with a 16-pixel strip to its right for
// its bar), crews, summary and formation.
Image kanhakan(int w, int h, bool fleet, bool search)
{
    Image img = panel_bg(w, h);
    // The fleet variant moves everything right by 176 to make room for a ship list at x 16-175.
    // The aircraft list then starts at 192, which leaves the 16-pixel strip between them.
    const int ox = fleet ? 176 : 0;
    const char* head[8] = {"任務", "天候", "搭乗レベル", "作戦距離", "機数", "戦闘機", "爆撃機", "ガソリン"};
    const int hx[8] = {16, 96, 176, 256, 352, 432, 512, 592};
    for (int c = 0; c < 8; ++c) {
        draw_text(img, hx[c] + ox, 1, head[c], 10, DIM);
        img.fill(hx[c] + ox, 12, 76, 20, WELL);
    }
    // Thirteen rows of 20 end at y 308, below the top of the first crew well at 296.
    if (fleet) img.fill(16, 48, 160, 20 * 13, WELL);
    draw_text(img, ox + 16, 36, search ? "索敵機" : "航空機", 10, DIM);
    img.fill(ox + 16, 48, 200, 20 * 12, WELL);
    const char* crew[2] = {"戦", "爆"};
    for (int r = 0; r < 2; ++r) {
        // Right of the wells: left of them the ship list's bar reaches down beside the first.
        draw_text(img, ox + 220, 296 + 20 * r + 4, crew[r], 10, DIM);
        img.fill(ox + 16, 296 + 20 * r, 200, 20, WELL);
    }
    const char* sum[11] = {"飛行場能力", "出撃機数", "残り能力", "ガソリン", "使用", "残ガソリン",
                           "全航空機", "出撃率", "出撃可能数", "出撃", "残り出撃"};
    for (int k = 0; k < 11; ++k) {
        draw_text(img, ox + 234, 48 + 20 * k + 4, sum[k], 10, DIM);
        img.fill(ox + 300, 48 + 20 * k, 80, 20, WELL);
    }
    draw_text(img, ox + 400, 36, "編成", 10, DIM);
    img.fill(ox + 400, 48, 300, 20 * 12, WELL);
    return img;
}

Image com03e1()
{
    Image img = panel_bg(432, 360);
    const char* info[7] = {"編成", "天候", "搭乗員レベル", "所属", "機名", "作戦距離", "出撃率"};
    const int ix[7] = {96, 96, 96, 300, 300, 300, 96}, iy[7] = {12, 32, 52, 12, 32, 52, 72};
    for (int k = 0; k < 7; ++k) {
        // Captions start 84 pixels left of their well. Left wells end at 208 and the right
        // captions begin at 216, so the two columns stay clear of each other.
        draw_text(img, ix[k] - 84, iy[k] + 3, info[k], 10, DIM);
        img.fill(ix[k], iy[k], 112, 18, WELL);
    }
    const char* eq[6] = {"爆撃", "回数", "命中", "航続", "ガソリン", "高度"};
    // Six captions 54 apart span 324 pixels, exactly the width of the well below; the seven
    // columns further down use 46 for a width of 322. Change a step and its well together.
    for (int k = 0; k < 6; ++k) draw_text(img, 96 + 54 * k, 96, eq[k], 10, DIM);
    img.fill(96, 108, 324, 40, WELL);
    const char* cols[7] = {"Lv1", "Lv2", "Lv3", "Lv4", "飛行機", "ガソリン", "稼動機"};
    for (int k = 0; k < 7; ++k) draw_text(img, 96 + 46 * k, 158, cols[k], 10, DIM);
    img.fill(96, 170, 322, 40, WELL);
    const char* ucols[7] = {"Lv1", "Lv2", "Lv3", "Lv4", "機数", "ガソリン", "合計"};
    for (int k = 0; k < 7; ++k) draw_text(img, 96 + 46 * k, 220, ucols[k], 10, DIM);
    for (int r = 0; r < 2; ++r) {
        draw_text(img, 12, 232 + 22 * r + 4, r ? "装備２" : "装備１", 10, DIM);
        img.fill(96, 232 + 22 * r, 322, 20, WELL);
    }
    return img;
}

// Three lists across 1024 pixels, at x 16-335, 352-691 and 708-1007, so margins and gaps are all
// 16 wide.
Image kantyakkan()
{
    Image img = panel_bg(1024, 448);
    draw_text(img, 16, 20, "帰還部隊", 12, DIM);
    img.fill(16, 40, 320, 20 * 12, WELL);
    draw_text(img, 352, 20, "艦船", 12, DIM);
    img.fill(352, 40, 340, 20 * 13, WELL);
    draw_text(img, 708, 20, "搭載機", 12, DIM);
    img.fill(708, 40, 300, 20 * 12, WELL);
    return img;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_acform_art <dat folder>\n");
        return 2;
    }
    art::PictureWriter out{argv[1], "make_acform_art"};
    // The fleet flag changes the layout and needs the larger picture; the search flag only changes
    // the caption over the aircraft list.
    out("gra/main/base/kon_hasin.bmp", kanhakan(896, 376, false, false));
    out("gra/main/base/kon_sakuteki.bmp", kanhakan(896, 376, false, true));
    out("gra/main/flt/kanhakan.bmp", kanhakan(1024, 448, true, false));
    out("gra/main/flt/kansakuteki.bmp", kanhakan(1024, 448, true, true));
    out("gra/main/flt/kanhakan_bot.bmp",
        button_rows(112, 28, {"全て解除", "選択解除", "自動編成", "自動戦闘機", "自動爆撃機", "実行", "取消"}));
    out("gra/main/flt/kantyakkan.bmp", kantyakkan());
    out("gra/main/flt/kantyakkan_bot.bmp", button_rows(112, 28, {"全機着艦", "元に戻す", "元に戻す", "閉じる"}));
    out("gra/main/air/Com03e1.bmp", com03e1());
    out("gra/main/air/Com03e1_bot.bmp", button_rows(96, 24, {"詳細", "クリア", "閉じる"}));
    // A failed picture does not stop the ones after it; any failure makes the exit code 1, while
    // wrong usage gives 2.
    return out.failed ? 1 : 0;
}
