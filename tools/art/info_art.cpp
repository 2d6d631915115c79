// Builds the pictures of the information lists, the war-situation report, the end-of-war dialog
// and the sample scenario's story pages: make_info_art <dat folder>.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3dx_glyphs.h"
#include "tools/art/art_draw.h"

namespace {

// Paints the empty tables, report panels and story pages over which the changing values can be
// shown, and stores them as bitmaps. List screens are built in two steps: window gives the framed
// panel, then columns adds a caption strip and row lines from a table of column positions. The row
// count and height passed to columns fix the grid, so they belong together with the picture's
// height. Button sheets have one row per label and three faces across. main writes everything
// through one PictureWriter and turns its failed member into the exit code.
constexpr uint32_t KEY = 0xFFFF00FFu;  // magenta, the colour key

using art::rgb;
using art::shade;
using art::write_bmp;
using art::draw_text;
using art::text_in;
using art::plate;

using Image = art::BlendCanvas;

const uint32_t PANEL = rgb(30, 44, 70), RIM = rgb(110, 140, 190), HEAD = rgb(52, 72, 110), INK = rgb(236, 236, 226);
const uint32_t FACE = rgb(82, 108, 146), LIT = rgb(120, 150, 196), DOWN = rgb(40, 54, 80);


// A window with its title at the top left and the colour key in its corners.
Image window(int w, int h, const char* title)
{
    Image img(w, h, PANEL);
    img.frame(0, 0, w, h, rgb(10, 14, 24));
    img.frame(2, 2, w - 4, h - 4, RIM);
    if (title) draw_text(img, 12, 9, title, 16, INK);
    // Keys out two pixels at each end of the top row, which rounds the upper corners slightly. It
    // must come after the frames, which would paint over them.
    for (int i = 0; i < 2; ++i) img.set(i, 0, KEY), img.set(w - 1 - i, 0, KEY);
    return img;
}

// One table column. x is measured from the picture's left edge, not from the strip's, and the
// caption is centred within w.
struct Col {
    int x, w;
    const char* caption;
};

// Column captions on a header strip, and faint lines under the rows.
void columns(Image& img, int y, int x0, int x1, const std::vector<Col>& cols, int rows, int row_y, int row_h)
{
    img.fill(x0, y, x1 - x0, 20, HEAD);
    for (const Col& c : cols) text_in(img, c.x, y, c.w, 20, c.caption, 12, INK);
    // Draws rows + 1 lines, each one pixel above a row, so the last one closes the table. With
    // row_y 58, row_h 21 and 7 rows they run from y 57 to 204. x1 itself is not painted.
    for (int r = 0; r <= rows; ++r)
        for (int x = x0; x < x1; ++x) img.set(x, row_y + row_h * r - 1, shade(PANEL, 18));
}

// Buttons of one row each: normal, hover, pressed side by side.
Image buttons(int w, int h, const std::vector<const char*>& labels)
{
    Image img(3 * w, h * int(labels.size()), PANEL);
    for (size_t r = 0; r < labels.size(); ++r)
        for (int s = 0; s < 3; ++s) {
            plate(img, w * s, h * int(r), w, h, s == 0 ? FACE : s == 1 ? LIT : DOWN, s == 2);
            text_in(img, w * s, h * int(r), w, h, labels[r], 14, INK);
        }
    return img;
}

// Two tables of the same columns on one window. The upper one ends at y 204 and the second caption
// strip starts at 210, so an eighth upper row of 21 pixels would run into it.
Image fleetpos_bg()
{
    Image img = window(680, 408, "艦隊位置");
    const std::vector<Col> cols = {{16, 200, "艦隊名"}, {220, 120, "旗艦 種別"}, {344, 150, "旗艦 クラス"}, {498, 150, "旗艦 艦名"}};
    columns(img, 36, 12, 648, cols, 7, 58, 21);
    draw_text(img, 560, 9, "潜水艦隊は下段", 12, INK);
    columns(img, 210, 12, 648, cols, 7, 232, 21);
    return img;
}

Image bslist_bg()
{
    Image img = window(300, 400, "根拠地一覧");
    columns(img, 36, 10, 274, {{14, 130, "根拠地名"}, {148, 60, "工場"}, {212, 60, "資源"}}, 15, 58, 20);
    return img;
}

Image translist_bg()
{
    Image img = window(640, 280, "輸送一覧");
    columns(img, 36, 10, 612,
            {{12, 60, "番号"}, {76, 90, "輸送種別"}, {170, 150, "出発根拠地"}, {324, 150, "到着根拠地"}, {478, 130, "主要運搬物"}},
            10, 58, 18);
    return img;
}

Image shlist_bg()
{
    // Without a title the caption strip can start at 16 instead of 36; eleven rows of 21 pixels
    // then end at y 270.
    Image img = window(600, 312, nullptr);
    columns(img, 16, 10, 572, {{14, 92, "ランク"}, {110, 116, "タイプ"}, {230, 156, "クラス"}, {390, 176, "艦名"}}, 11, 40, 21);
    return img;
}

Image objlist_bg()
{
    Image img = window(720, 400, "作戦目標");
    // The three date captions stand on the title's line, with gaps between them for the numbers.
    draw_text(img, 622, 13, "年", 12, INK);
    draw_text(img, 656, 13, "月", 12, INK);
    draw_text(img, 696, 13, "日", 12, INK);
    columns(img, 36, 10, 696,
            {{12, 50, "状態"}, {66, 130, "作戦発令日"}, {200, 130, "指定完了日"}, {334, 60, "残ターン数"},
             {398, 150, "占領目的根拠地"}, {552, 100, "報奨"}, {656, 40, "報奨P"}},
            13, 58, 22);
    return img;
}

Image gaijyou_bg()
{
    Image img = window(560, 419, "戦況報告");
    // Three report boxes 80 pixels apart and 67 high, at y 31, 111 and 191, which leaves 13 pixels
    // between them.
    for (int n = 0; n < 3; ++n) {
        img.fill(14, 31 + 80 * n, 530, 67, shade(PANEL, -12));
        img.frame(14, 31 + 80 * n, 530, 67, RIM);
    }
    draw_text(img, 246, 279, "現在ターン", 12, INK);
    draw_text(img, 246, 329, "最終ターン", 12, INK);
    // The two captions head touching columns of 56 pixels, beside the row names drawn below at y
    // 314, 330 and 346.
    text_in(img, 112, 294, 56, 16, "自軍", 12, INK);
    text_in(img, 168, 294, 56, 16, "敵軍", 12, INK);
    const char* rows[3] = {"根拠地", "重要根拠地", "出現根拠地"};
    for (int r = 0; r < 3; ++r) draw_text(img, 20, 314 + 16 * r, rows[r], 12, INK);
    return img;
}

Image syusen_bg()
{
    Image img = window(360, 190, "戦争終結");
    draw_text(img, 80, 54, "自軍根拠地", 14, INK);
    draw_text(img, 80, 78, "敵軍根拠地", 14, INK);
    draw_text(img, 80, 102, "達成率", 14, INK);
    // Passing the full window width as the box centres the question in the window.
    text_in(img, 0, 122, 360, 20, "戦争を終結しますか？", 14, INK);
    return img;
}

// A story page: sea and sky with a line of ships; the text panel left dark for the white lines.
Image page_picture(bool ending)
{
    Image img(1024, 768, 0);
    for (int y = 0; y < 768; ++y) {
        // Dividing by 767, the last row, makes t reach exactly 1 there. The ending page then runs
        // from (60, 40, 50) to (150, 70, 70).
        const double t = y / 767.0;
        const uint32_t c = ending ? rgb(int(60 + 90 * t), int(40 + 30 * t), int(50 + 20 * t))
                                  : rgb(int(20 + 30 * t), int(40 + 60 * t), int(80 + 70 * t));
        img.fill(0, y, 1024, 1, c);
    }
    for (int i = 0; i < 6; ++i) {
        // Every second ship lies 14 pixels lower. They are painted before the text panel, which
        // hides what rises above row 664 between x 140 and 883.
        const int x = 120 + 150 * i, y = 660 + (i % 2) * 14;
        img.fill(x, y, 110, 10, rgb(30, 30, 36));
        img.fill(x + 40, y - 16, 26, 16, rgb(30, 30, 36));
    }
    img.fill(140, 104, 744, 560, rgb(8, 12, 24));
    img.frame(140, 104, 744, 560, rgb(120, 110, 80));
    return img;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_info_art <dat folder>\n");
        return 2;
    }
    const std::string dat = argv[1];
    // Takes the bitmaps of the lists and of both story pages alike; the relative name passed with
    // each picture gives its subfolder.
    art::PictureWriter out{dat, "make_info_art"};
    out("gra/main/jyo/Jyo_kantaiiti.bmp", fleetpos_bg());
    out("gra/main/jyo/Jyo_konkyo.bmp", bslist_bg());
    out("gra/main/jyo/Jyo_yusouiti.bmp", translist_bg());
    out("gra/main/jyo/Jyo_kanseniti.bmp", shlist_bg());
    out("gra/main/jyo/Jyo_mokuhyou.bmp", objlist_bg());
    out("gra/main/gai/gai_jyou.bmp", gaijyou_bg());
    out("gra/main/gai/gai_jyou_bot.bmp", buttons(168, 32, {"閉じる"}));
    out("gra/main/gai/gai_syusen.bmp", syusen_bg());
    out("gra/main/gai/gai_syusen_bot.bmp", buttons(96, 40, {"はい", "いいえ"}));
    out("scenario/sc_01_o_t/000.bmp", page_picture(false));
    out("scenario/sc_01_e_t/000.bmp", page_picture(true));
    return out.failed ? 1 : 0;
}
