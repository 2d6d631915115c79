// Builds the pictures of the aircraft plant, development, crew, parked-aircraft and dock screens:
// make_production_art <dat folder>.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/d3dx_glyphs.h"
#include "tools/art/art_draw.h"

namespace {

using art::draw_text;
using art::plate;
using art::rgb;
using art::text_in;

using Image = art::BlendCanvas;

const uint32_t PANEL = rgb(52, 64, 58), FACE = rgb(92, 116, 100), LIT = rgb(132, 164, 140), DOWN = rgb(44, 58, 48);
const uint32_t INK = rgb(240, 240, 228), DIM = rgb(190, 206, 190), WELL = rgb(30, 40, 34);

// Uses the constants above, so it has to stay below them.
const art::Palette kPal{PANEL, FACE, LIT, DOWN, rgb(16, 24, 18), rgb(110, 140, 116), INK};

Image panel_bg(int w, int h) { return art::panel_bg(kPal, w, h); }


// One row per label, h apart. The order of the labels fixes the row numbers, and kokai_bot below
// counts on them when it draws over finished rows.
Image button_rows(int w, int h, const std::vector<std::string>& labels, int px = 14)
{
    return art::button_rows(kPal, w, h, labels, px);
}

// The label is centred on the height of the well: 12-pixel text in a 24-pixel field starts 6 down.
// The well begins lw to the right of x, so lw must leave room for the label; x = 16 with lw = 84
// puts it at 100.
void field(Image& img, int x, int y, int lw, int vw, int h, const char* label, int px = 12)
{
    draw_text(img, x, y + (h - px) / 2, label, px, DIM);
    img.fill(x + lw, y, vw, h, WELL);
}

// Column titles over a well of rows.
void table(Image& img, int x0, int y, const std::vector<int>& xs, const std::vector<int>& ws,
           const std::vector<const char*>& titles, int rows, int row_h, int px = 12)
{
    // xs, ws and titles run in parallel and xs sets the count, so the other two need at least as
    // many entries.
    for (size_t c = 0; c < xs.size(); ++c) {
        // Titles stand in the 20 pixels above y, so callers have to keep that space free.
        text_in(img, x0 + xs[c], y - 20, ws[c], 18, titles[c], px, DIM);
        // The well is 2 pixels narrower than its column, which leaves a line of panel between
        // adjoining columns.
        img.fill(x0 + xs[c], y, ws[c] - 2, rows * row_h, WELL);
        // Every second row, from the second on, is shaded a little differently so that rows can be
        // told apart.
        for (int r = 1; r < rows; r += 2) img.fill(x0 + xs[c], y + r * row_h, ws[c] - 2, row_h, art::shade(WELL, 8));
    }
}

// ---- aircraft plants

Image kousei()
{
    Image img = panel_bg(1024, 520);
    field(img, 16, 12, 84, 180, 24, "根拠地");
    field(img, 296, 12, 84, 150, 24, "生産種別");
    field(img, 540, 12, 80, 70, 24, "総生産力");
    field(img, 704, 12, 76, 70, 24, "残り");
    field(img, 864, 12, 76, 70, 24, "開発Ｐ");
    // Columns adjoin where x plus width gives the next x, as 12 + 104 = 116. The group headings
    // and the totals below repeat some of these numbers, so a moved column means moving them too.
    const std::vector<int> xs = {12, 116, 156, 256, 376, 424, 472, 520, 568, 612, 664, 728, 768, 824, 888, 928};
    const std::vector<int> ws = {104, 40, 100, 120, 48, 48, 48, 48, 44, 52, 64, 40, 56, 64, 40, 56};
    const std::vector<const char*> t = {"メーカー", "状態", "機種", "機名", "基本", "繰越", "発注", "納品",
                                        "1機", "消費", "在庫", "1機", "消費", "在庫", "1機", "消費"};
    table(img, 0, 72, xs, ws, t, 16, 22);
    // Each heading spans the columns of its group: 44 + 52 = 96 for the first, 64 + 40 + 56 = 160
    // for each of the others. They sit above the column titles, which start at row 52.
    text_in(img, 568, 34, 96, 16, "生産", 12, INK);
    text_in(img, 664, 34, 160, 16, "鉄", 12, INK);
    text_in(img, 824, 34, 160, 16, "軽銀", 12, INK);
    draw_text(img, 560, 436, "残り", 12, DIM);
    // The totals stand under the two stock columns, with the same x and the same 64 - 2 width. The
    // table ends at 72 + 16 * 22 = 424, so row 432 is clear of it.
    img.fill(664, 432, 62, 22, WELL);
    img.fill(824, 432, 62, 22, WELL);
    return img;
}

Image kousei2()
{
    Image img = panel_bg(512, 472);
    table(img, 0, 56, {16, 120, 300, 360, 420}, {104, 180, 60, 60, 60}, {"機種", "機名", "鉄", "軽銀", "生産"}, 17, 20);
    // Stands beside the table with the same top and height, 17 * 20 = 340; a change of the row
    // count has to be carried over here.
    img.fill(484, 56, 12, 340, WELL);
    return img;
}

Image kousei3()
{
    Image img = panel_bg(800, 768);
    const char* labels[12] = {"機名", "正式名称", "メーカー", "機種", "搭乗員", "生産",
                              "鉄", "軽銀", "航続距離1", "航続距離2", "航続距離3", "航続距離4"};
    // Fields of 24 pixels at a pitch of 28 leave gaps of 4; the twelfth starts at 80 + 11 * 28 =
    // 388.
    for (int k = 0; k < 12; ++k) field(img, 60, 80 + 28 * k, 140, 400, 24, labels[k]);
    return img;
}

Image maker_win(int n)
{
    // Room for n rows and one more, at the 130 x 26 size that main gives the maker buttons: n = 6
    // makes a window 182 high. It is plain panel colour because Image is built directly, without
    // panel_bg.
    return Image(130, 26 * (n + 1), PANEL);
}

// ---- docks

Image zousen(bool small)
{
    Image img = panel_bg(712, 272);
    field(img, 16, 12, 68, 160, 24, "根拠地");
    field(img, 262, 12, 74, 80, 24, "鉄備蓄");
    field(img, 426, 12, 62, 80, 24, "停泊地");
    field(img, 578, 12, 42, 80, 24, "空き");
    table(img, 0, 60, {12, 96, 236, 396, 468}, {84, 140, 160, 72, 72}, {"タイプ", "クラス", "艦名", "現在", "最大"},
          small ? 4 : 8, 22);
    // Fills the space of the four rows left out. It runs from 148 to 236, where the table of eight
    // rows ends as well, so both pictures keep the same layout.
    if (small) text_in(img, 12, 60 + 4 * 22, 528, 88, "小型ドック", 16, DIM);
    return img;
}

Image zousen_sin()
{
    Image img = panel_bg(600, 312);
    table(img, 0, 48, {16, 100, 240, 400, 480}, {84, 140, 160, 80, 80}, {"タイプ", "クラス", "艦名", "状態", "鉄"}, 11, 20);
    return img;
}

Image zousen_ryo()
{
    Image img = panel_bg(376, 474);
    table(img, 0, 48, {16, 120, 280}, {104, 160, 64}, {"タイプ", "クラス", "鉄"}, 17, 20);
    return img;
}

// ---- crews

Image pilot(bool educate)
{
    Image img = panel_bg(504, 320);
    // The two layouts differ in fields, row count and row height but share the picture size, the
    // column positions and the strip at the right.
    if (!educate) {
        draw_text(img, 16, 16, "配置待ち", 14, INK);
        field(img, 180, 12, 50, 100, 22, "戦闘機");
        field(img, 290, 12, 50, 100, 22, "爆撃機");
        table(img, 0, 64, {16, 230, 340}, {200, 100, 100}, {"根拠地", "戦闘機 1", "爆撃機 1"}, 8, 23);
    } else {
        field(img, 16, 8, 114, 70, 20, "戦闘機 教育");
        field(img, 204, 8, 26, 70, 20, "上限");
        field(img, 16, 32, 114, 70, 20, "爆撃機 教育");
        field(img, 204, 32, 26, 70, 20, "上限");
        field(img, 320, 8, 80, 80, 20, "教育時間");
        table(img, 0, 60, {16, 230, 340}, {200, 100, 100}, {"根拠地", "戦闘機 4", "爆撃機 4"}, 9, 20);
    }
    img.fill(460, 60, 12, 184, WELL);
    return img;
}

Image yusou()
{
    Image img = panel_bg(254, 320);
    field(img, 12, 10, 88, 140, 20, "輸送元");
    field(img, 12, 34, 88, 140, 20, "輸送先");
    field(img, 12, 58, 148, 80, 20, "最大輸送量");
    text_in(img, 100, 84, 64, 18, "残り", 12, DIM);
    text_in(img, 176, 84, 64, 18, "輸送", 12, DIM);
    const char* rows[8] = {"戦闘機 1", "戦闘機 2", "戦闘機 3", "戦闘機 4", "爆撃機 1", "爆撃機 2", "爆撃機 3", "爆撃機 4"};
    // Eight rows at a pitch of 22, with wells of 20. Both wells take their x and width from the
    // headings above, and the last row ends at 278 of 320.
    for (int k = 0; k < 8; ++k) {
        draw_text(img, 12, 106 + 22 * k, rows[k], 12, DIM);
        img.fill(100, 104 + 22 * k, 64, 20, WELL);
        img.fill(176, 104 + 22 * k, 64, 20, WELL);
    }
    return img;
}

// ---- parked aircraft

Image tyuki(int mode)
{
    // Mode 2 has four columns and needs less width than the eleven of modes 0 and 1.
    const int w = mode == 2 ? 455 : 680;
    Image img = panel_bg(w, 624);
    // Inset by 4 on all sides, so 616 is the picture's 624 less 8.
    if (mode == 2) img.frame(4, 4, w - 8, 616, rgb(170, 60, 50));
    img.fill(16, 12, 240, 24, WELL);
    if (mode == 0) {
        img.fill(300, 8, 360, 40, WELL);
        field(img, 500, 50, 80, 60, 20, "機種数");
    }
    if (mode == 2) {
        table(img, 0, 96, {16, 106, 236, 326}, {90, 130, 90, 100}, {"種別", "機名", "稼動", "全機"}, 16, 24);
    } else {
        table(img, 0, 96, {16, 106, 216, 266, 312, 358, 404, 450, 496, 542, 588},
              {90, 110, 50, 46, 46, 46, 46, 46, 46, 46, 60},
              {"種別", "機名", "整備単機", "稼動", "1", "2", "3", "4", "5", "6", "全機"}, 16, 24, 11);
        // As tall as the table beside it, 16 * 24 = 384, and placed after its last column, which
        // ends at 648.
        img.fill(652, 96, 12, 384, WELL);
    }
    if (mode == 1) draw_text(img, 38, 588, "クリックで先頭へ", 12, DIM);
    return img;
}

// ---- development

Image kokai(int w, int h, int makers, int rows)
{
    Image img = panel_bg(w, h);
    // Each maker gets a pair of wells 28 wide, in two shades, at a pitch of 62. Eleven makers
    // reach 46 + 62 * 10 + 28 = 694, which just fits a width of 704, so a higher count needs a
    // wider picture.
    for (int k = 0; k < makers; ++k) {
        img.fill(16 + 62 * k, 26, 28, 18, WELL);
        img.fill(46 + 62 * k, 26, 28, 18, art::shade(WELL, 12));
    }
    draw_text(img, 16, 46, "残り / 開発Ｐ", 10, DIM);
    // The caller must choose h to hold 72 + rows * 24: 18 rows end at 504 in a picture of 580.
    table(img, 0, 72, {16, 66, 116, 166, 326, 382, 444}, {50, 50, 50, 160, 56, 56, 180},
          {"開発Ｐ", "追加Ｐ", "合計Ｐ", "機名", "分子", "分母", "進捗"}, rows, 24, 11);
    return img;
}

// Tab buttons, close, then the tab buttons marked as the current tab.
Image kokai_bot()
{
    Image img = button_rows(104, 28, {"海軍", "陸軍", "閉じる", "海軍", "陸軍"});
    // Rows 3 and 4 repeat the labels of rows 0 and 1; the frame is what sets them apart. It is
    // drawn in all three state columns, 2 pixels inside each button.
    for (int r = 3; r < 5; ++r)
        for (int s = 0; s < 3; ++s) img.frame(104 * s + 2, 28 * r + 2, 100, 24, rgb(240, 200, 80));
    return img;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_production_art <dat folder>\n");
        return 2;
    }
    art::PictureWriter out{argv[1], "make_production_art"};
    out("gra/main/acplant/mai_kousei.bmp", kousei());
    out("gra/main/acplant/mai_kousei2.bmp", kousei2());
    out("gra/main/acplant/mai_kousei3.bmp", kousei3());
    out("gra/main/acplant/kousei_bot.bmp", button_rows(104, 28, {"閉じる", "停止", "決定", "取消"}));
    out("gra/main/acplant/mai_maker_jp_n.bmp", maker_win(6));
    out("gra/main/acplant/mai_maker_jp_a.bmp", maker_win(4));
    out("gra/main/acplant/mai_maker_us_n.bmp", maker_win(11));
    out("gra/main/acplant/mai_maker_us_a.bmp", maker_win(10));
    // Rows 0-30 by maker number (the window writes the side's maker name over them), 31 cancel.
    std::vector<std::string> rows(31, "");
    // Has to follow the 31 entries so that it lands at index 31, the cancel row.
    rows.push_back("取消");
    out("gra/main/acplant/maker_bot.bmp", button_rows(130, 26, rows));
    out("gra/main/dock/mai_zousen1.bmp", zousen(false));
    out("gra/main/dock/mai_zousen2.bmp", zousen(true));
    out("gra/main/dock/mai_zousen_bot.bmp", button_rows(104, 28, {"新造", "改装", "修理", "廃棄", "閉じる"}));
    out("gra/main/dock/mai_zousen_sin01.bmp", zousen_sin());
    out("gra/main/dock/mai_zousen_sin_ryo.bmp", zousen_ryo());
    out("gra/main/dock/mai_zousen_sin_bot.bmp", button_rows(104, 28, {"量産", "決定", "取消"}));
    out("gra/main/pilot/Pilot1.bmp", pilot(false));
    out("gra/main/pilot/Pilot2.bmp", pilot(true));
    out("gra/main/pilot/mai_Pilot_bot.bmp", button_rows(104, 28, {"配置", "教育", "閉じる"}));
    out("gra/main/trans/s_yusou.bmp", yusou());
    out("gra/main/trans/s_yusou_bot.bmp", button_rows(104, 28, {"決定", "取消"}));
    out("gra/main/base/tyuki16.bmp", tyuki(0));
    out("gra/main/base/kon_tyuki.bmp", tyuki(1));
    out("gra/main/base/kon_tyuki_e.bmp", tyuki(2));
    out("gra/main/base/tyuki16_bot.bmp", button_rows(104, 28, {"自動選択1", "自動選択2", "削除", "元に戻す", "決定", "閉じる"}));
    // The third argument repeats the counts passed to maker_win above (6, 4, 11, 10), so the two
    // lists have to change together.
    out("gra/main/acplant/mai_kokai_jp01.bmp", kokai(648, 580, 6, 18));
    out("gra/main/acplant/mai_kokai_jp02.bmp", kokai(648, 412, 4, 11));
    out("gra/main/acplant/mai_kokai_us01.bmp", kokai(704, 547, 11, 15));
    out("gra/main/acplant/mai_kokai_us02.bmp", kokai(704, 459, 10, 12));
    out("gra/main/acplant/mai_bot.bmp", kokai_bot());
    // Failures are looked at only here, after the last picture, and turned into the exit code; 2
    // is kept for wrong usage.
    return out.failed ? 1 : 0;
}
