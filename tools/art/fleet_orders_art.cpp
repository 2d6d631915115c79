// Builds the pictures of the route and target dialogs, ship management, the loading panels and
// the search-sector window: make_fleet_orders_art <dat folder>.
#include <cmath>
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

// Paints each dialog picture from fixed pixel coordinates and writes it as a bitmap under the
// folder named on the command line. Every picture function takes a panel in the shared palette,
// adds dark wells and captions, and returns the finished image, keeping nothing between calls.
// Flags such as air, page or base choose between variants of one layout. main pairs each image
// with its file name and hands both to a single PictureWriter, whose failed member decides the
// exit code.
const uint32_t PANEL = rgb(44, 62, 92), FACE = rgb(82, 108, 146), LIT = rgb(120, 150, 196), DOWN = rgb(40, 54, 80);
const uint32_t INK = rgb(240, 240, 232), DIM = rgb(176, 190, 214), WELL = rgb(30, 42, 64);

// Filled by position, so the order has to follow the members of art::Palette. The colours it uses
// must stay defined above it, since constants of one source file are initialised from top to
// bottom.
const art::Palette kPal{PANEL, FACE, LIT, DOWN, rgb(16, 22, 34), rgb(96, 120, 160), INK};

Image panel_bg(int w, int h) { return art::panel_bg(kPal, w, h); }


// Buttons one per row: normal, hover and pressed faces of w × h side by side; an empty label
// leaves its row blank.
Image button_rows(int w, int h, const std::vector<const char*>& labels, int px = 14)
{
    // Each label becomes a std::string here, so a null pointer is not allowed; a blank row is
    // asked for with "".
    return art::button_rows(kPal, w, h, std::vector<std::string>(labels.begin(), labels.end()), px, true);
}

// Draws a caption and the well for its value. lw runs from the caption's left edge to the well, so
// a caption wider than lw is painted over by the fill that follows. With y 38, h 18 and px 12 the
// text starts at 41, centred in the row.
void field(Image& img, int x, int y, int lw, int vw, int h, const char* label, int px = 12)
{
    draw_text(img, x, y + (h - px) / 2, label, px, DIM);
    img.fill(x + lw, y, vw, h, WELL);
}

Image route_bg(bool air)
{
    Image img = panel_bg(419, 184);
    img.fill(12, 8, 395, 24, WELL);
    // With air set this row loses its caption but keeps its well, so the rows below stay where
    // they are.
    field(img, 24, 38, 176, 80, 18, air ? "" : "航続距離");
    field(img, 24, 58, 176, 80, 18, air ? "作戦距離" : "残航続距離");
    field(img, 24, 78, 176, 80, 18, "経由点");
    img.fill(12, 102, 395, 24, WELL);
    return img;
}

Image target_bg()
{
    Image img = panel_bg(419, 144);
    img.fill(12, 12, 395, 28, WELL);
    img.fill(12, 48, 395, 28, WELL);
    return img;
}

// Runs parallel to kColX: caption c is drawn at kColX[c], so both arrays must change together.
const char* const kCols[15] = {"ランク", "タイプ", "クラス", "艦名", "状態", "積荷", "積載量", "規模",
                               "重油", "残航続", "現機数", "最大数", "対空", "対潜", "対艦"};
constexpr int kColX[15] = {24, 84, 164, 284, 404, 454, 514, 584, 634, 694, 754, 804, 854, 904, 954};

// Ship management: the list, then the aircraft or loading area (page 1, 2) or nothing (view).
Image ships_bg(int page, bool base, bool enemy)
{
    Image img = panel_bg(1024, 768);
    if (enemy) img.frame(4, 4, 1016, 760, rgb(170, 60, 50));
    img.fill(20, 10, 620, 28, WELL);
    field(img, 660, 12, 40, 100, 24, "総数");
    field(img, 760, 12, 60, 120, 24, "総規模");
    for (int c = 0; c < 15; ++c) draw_text(img, kColX[c], 58, kCols[c], 11, DIM);
    // Fifteen rows of 20 pixels cover y 72 to 371, which leaves the space from 386 down for the
    // page's own area.
    img.fill(20, 72, 984, 20 * 15, WELL);
    // Page 3 matches neither branch, which gives the plain list of the view. base changes one
    // caption on page 1 and nothing elsewhere.
    if (page == 1) {
        const char* cols[10] = {"機種", "整備単機", "稼動全機", "1", "2", "3", "4", "5", "6", "全機"};
        // The wide name column stands at 24; the others follow every 60 pixels from 160, so c = 9
        // lands at 640.
        for (int c = 0; c < 10; ++c) draw_text(img, c == 0 ? 24 : 160 + 60 * (c - 1), 402, cols[c], 11, DIM);
        draw_text(img, 24, 386, "搭載機", 14, INK);
        img.fill(20, 420, 760, 20 * 6, WELL);
        draw_text(img, 24, 560, base ? "駐留機" : "根拠地の駐留機", 14, INK);
        img.fill(20, 580, 760, 20 * 6, WELL);
        const char* sums[3] = {"航空機", "搭載機", "ガソリン"};
        for (int k = 0; k < 3; ++k) field(img, 800, 420 + 24 * k, 80, 100, 20, sums[k]);
    } else if (page == 2) {
        draw_text(img, 24, 396, "品目", 11, DIM);
        draw_text(img, 174, 396, "根拠地", 11, DIM);
        draw_text(img, 324, 396, "積載", 11, DIM);
        img.fill(20, 420, 460, 20 * 13, WELL);
    }
    return img;
}

Image supplies_bg()
{
    Image img = panel_bg(400, 216);
    draw_text(img, 24, 18, "物資", 12, DIM);
    draw_text(img, 160, 18, "根拠地", 12, DIM);
    draw_text(img, 300, 18, "積載", 12, DIM);
    img.fill(20, 40, 360, 16 * 10, WELL);
    return img;
}

Image fuel_bg()
{
    Image img = panel_bg(216, 135);
    draw_text(img, 76, 16, "根拠地", 12, DIM);
    draw_text(img, 150, 16, "積載", 12, DIM);
    img.fill(8, 36, 200, 16 * 3, WELL);
    return img;
}

Image aircraft_bg()
{
    Image img = panel_bg(448, 528);
    const char* info[4] = {"根拠地", "タイプ", "艦名", "最大搭載数"};
    for (int k = 0; k < 4; ++k) field(img, 16, 12 + 18 * k, 104, 300, 18, info[k]);
    draw_text(img, 16, 82, "機名", 11, DIM);
    draw_text(img, 150, 82, "稼動機", 11, DIM);
    draw_text(img, 240, 82, "搭載機", 11, DIM);
    // Sixteen rows of 16 pixels end at y 351, just above the total's row at 356.
    img.fill(12, 96, 424, 16 * 16, WELL);
    field(img, 16, 356, 130, 60, 16, "稼動機計");
    draw_text(img, 16, 380, "戦闘", 12, DIM);
    draw_text(img, 16, 398, "爆撃", 12, DIM);
    return img;
}

Image search_bg()
{
    Image img = panel_bg(380, 240);
    for (int r = 40; r <= 80; r += 40)
        for (int a = 0; a < 360; ++a) {
            const double t = a * 3.14159265358979 / 180;
            // Sine for x and minus cosine for y put angle 0 at the top and run clockwise: a = 90
            // on the outer ring gives (270, 96). At radius 80 the 360 points are fewer than the
            // circumference of about 502 pixels, so that ring looks dotted.
            img.set(190 + int(r * std::sin(t)), 96 - int(r * std::cos(t)), DIM);
        }
    plate(img, 106, 200, 168, 32, FACE, false);
    text_in(img, 106, 200, 168, 32, "閉じる", 14, INK);
    return img;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fleet_orders_art <dat folder>\n");
        return 2;
    }
    art::PictureWriter out{argv[1], "make_fleet_orders_art"};
    out("gra/main/flt/Bg_dialog05.bmp", route_bg(false));
    out("gra/main/flt/Bg_dialog10.bmp", route_bg(true));
    out("gra/main/flt/Bg_dialog09b.bmp", target_bg());
    out("gra/main/flt/Bg_dialog05_bot.bmp", button_rows(112, 40, {"決定", "経路消去", "取消"}, 16));
    out("gra/main/flt/kanunei.bmp", ships_bg(1, false, false));
    out("gra/main/flt/kanunei_kon1.bmp", ships_bg(1, false, false));
    out("gra/main/flt/kanunei_kon2.bmp", ships_bg(2, false, false));
    out("gra/main/flt/flstatav.bmp", ships_bg(1, true, false));
    out("gra/main/flt/flstatld.bmp", ships_bg(2, true, false));
    out("gra/main/flt/flstat_e.bmp", ships_bg(3, true, true));
    // The empty labels hold their rows so that later buttons keep their row numbers: the last
    // label is row 15, at y 360 of the sheet.
    out("gra/main/flt/kanunei_bot.bmp",
        button_rows(96, 24, {"詳細", "編成", "自沈", "", "解散", "航空機", "重油補給", "ガソリン補給", "積載", "", "", "",
                             "", "", "", "閉じる"}, 13));
    out("gra/main/flt/kanhen_siny.bmp", supplies_bg());
    out("gra/main/flt/kanhen_sint.bmp", fuel_bg());
    out("gra/main/flt/kanhen_sinc.bmp", aircraft_bg());
    out("gra/main/flt/kanhen_sin_bot.bmp", button_rows(96, 24, {"決定", "取消"}));
    out("gra/main/scout/Search_enemy.bmp", search_bg());
    out("gra/main/scout/Search_enemy_bot.bmp", button_rows(24, 24, {"・"}, 12));
    return out.failed ? 1 : 0;
}
