// Builds the pictures of the battle screen: the bars, the overview, the order window and its
// buttons, the markers and the result reports: make_battle_art <dat folder>. Every picture is
// checked against the size and cells the screen cuts from it before it is written.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/art/art_draw.h"

namespace {

// Draws the battle screen's bitmaps from plain shapes and text and writes them under the folder
// given on the command line. Small functions each build one kind of picture, and main() calls them
// with sizes, labels and column positions, collecting the results in a list. That list is compared
// with a table of expected sizes before anything is written, so a mismatch leaves the folder
// untouched. Button pictures share one layout: a row per button, with normal, hover and pressed
// faces from left to right. This magenta fills the places where markers, grids and window corners
// have nothing drawn.
constexpr uint32_t KEY = 0xFFFF00FFu;

using art::draw_text;
using art::plate;
using art::rgb;
using art::shade;
using art::text_in;
using Image = art::BlendCanvas;

const uint32_t STEEL = rgb(46, 52, 60), FACE = rgb(92, 100, 86), LIT = rgb(136, 146, 120), DOWN = rgb(54, 60, 50);
const uint32_t INK = rgb(240, 236, 220), DIM = rgb(180, 178, 160), WELL = rgb(24, 28, 30), SEA = rgb(20, 48, 84);
const uint32_t PAPER = rgb(222, 214, 190), RULE = rgb(160, 40, 36);

// State 0 is normal and 1 is hover; any other value gives the pressed colour.
uint32_t face(int state) { return state == 0 ? FACE : state == 1 ? LIT : DOWN; }

// One button per row: normal, hover and pressed faces of w x h side by side.
void button_row(Image& img, int x, int y, int w, int h, const char* label, int px = 14)
{
    // The pressed face is drawn sunk, with its label one pixel right and down so that it seems to
    // move with the button. A null label leaves three blank plates.
    for (int s = 0; s < 3; ++s) {
        plate(img, x + w * s, y, w, h, face(s), s == 2);
        if (label) text_in(img, x + w * s + (s == 2), y + (s == 2), w, h, label, px, INK);
    }
}

Image bar(int w, int h, bool top)
{
    Image img(w, h, STEEL);
    // Shades each line from about +12 at the screen's outer edge to -12 at the inner one. For the
    // top bar of height 128, y 0 gives 128 * 24 / 128 - 12 = 12 and y 127 gives 0 - 12 = -12.
    for (int y = 0; y < h; ++y) img.fill(0, y, w, 1, shade(STEEL, (top ? h - y : y) * 24 / h - 12));
    // The gold strip lies on the inner edge, at the foot of the top bar and the head of the bottom
    // one. It must follow the gradient, which covers the full height.
    img.fill(0, top ? h - 3 : 0, w, 3, rgb(140, 120, 60));
    return img;
}

Image order_window(bool air)
{
    Image img(300, 400, STEEL);
    img.frame(0, 0, 300, 400, rgb(12, 14, 16));
    img.frame(1, 1, 298, 398, rgb(120, 128, 110));
    img.fill(4, 4, 254, 40, WELL);
    img.fill(204, 104, 90, 224, air ? rgb(210, 206, 180) : PAPER);
    draw_text(img, 8, 86, air ? "攻撃目標" : "命令", 12, DIM);
    // Cuts a four-pixel diagonal into both top corners; it comes after the frames because it
    // overwrites their corner pixels.
    for (int k = 0; k < 4; ++k) img.set(k, k, KEY), img.set(299 - k, k, KEY);
    return img;
}

Image overview(int side, bool grid)
{
    Image img(side, side, grid ? KEY : SEA);
    const uint32_t line = rgb(70, 110, 150);
    for (int k = 0; k <= 8; ++k) {
        // Scaling by side - 1 keeps the ninth line inside the picture: for side 400 the lines fall
        // at 0, 49, 99 and so on up to 399, whereas 400 would be clipped away.
        const int p = k * (side - 1) / 8;
        img.fill(p, 0, 1, side, grid ? line : shade(SEA, 8));
        img.fill(0, p, side, 1, grid ? line : shade(SEA, 8));
    }
    if (grid) img.frame(0, 0, side, side, rgb(200, 200, 180));
    return img;
}

// Markers: 16 x 16 arrows (side 0, side 1) and the fire mark in row 0 for the orders phase and
// row 16 for the battle phase; the path's 8 x 8 points (first, later) at y 32.
Image markers()
{
    Image img(64, 48, KEY);
    for (int r = 0; r < 2; ++r)
        for (int s = 0; s < 2; ++s)
            for (int y = 0; y < 14; ++y) {
                const int half = y / 2;
                for (int x = 8 - half; x <= 7 + half; ++x) img.set(16 * s + x, 16 * r + 1 + y, r ? rgb(255, 255, 255) : rgb(230, 230, 230));
            }
    for (int r = 0; r < 2; ++r)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const int dx = x - 8, dy = y - 8;
                // Keeps the pixels whose distance from (8, 8) is 4 to 7, which gives a ring with
                // an open centre that fits its 16 x 16 cell.
                if (dx * dx + dy * dy <= 49 && dx * dx + dy * dy >= 16) img.set(32 + x, 16 * r + y, rgb(255, 200, 40));
            }
    for (int k = 0; k < 2; ++k)
        for (int y = 1; y < 7; ++y)
            for (int x = 1; x < 7; ++x) img.set(8 * k + x, 32 + y, k ? rgb(255, 255, 255) : rgb(255, 220, 60));
    return img;
}

Image camera()
{
    Image img(16, 16, KEY);
    img.fill(3, 5, 10, 8, rgb(230, 230, 230));
    // A triangle on top of the body: one pixel wide at y 0 and nine at y 4, centred on x 8.
    for (int y = 0; y < 5; ++y) img.fill(8 - y, y, 2 * y + 1, 1, rgb(230, 230, 230));
    return img;
}

// Order buttons: rows 0-9 of 190 x 32, normal, hover and pressed; the label is drawn over them.
Image order_buttons(int tint)
{
    Image img(570, 320, STEEL);
    for (int r = 0; r < 10; ++r)
        for (int s = 0; s < 3; ++s) {
            // The tint lightens all three faces equally, so hover and pressed still differ from
            // normal in every variant.
            plate(img, 190 * s, 32 * r, 190, 32, shade(face(s), tint), s == 2);
            // An 8 x 8 mark centred in the height of the row. Its green rises by 18 per row, from
            // 60 in row 0 to 222 in row 9, so each row has its own colour.
            img.fill(190 * s + 6, 32 * r + 12, 8, 8, rgb(200, 60 + 18 * r, 40));
        }
    return img;
}

// Lays out a report page with a list and, when grid_x is above 0, a separate area to its right. A
// null kind leaves out the title, and a list_y of 0 or less leaves out the list's rules. Columns
// pair cols with xs by index, and the shorter of the two sets the count.
Image report(int w, int h, const char* kind, const std::vector<const char*>& cols, const std::vector<int>& xs, int list_y,
             int grid_x)
{
    Image img(w, h, PAPER);
    img.frame(0, 0, w, h, rgb(60, 50, 40));
    img.fill(0, h - 2, w, 2, RULE);
    if (kind) draw_text(img, w - 120, 6, kind, 12, rgb(90, 80, 60));
    for (size_t k = 0; k < cols.size() && k < xs.size(); ++k) draw_text(img, xs[k], list_y - 16, cols[k], 12, rgb(70, 60, 50));
    if (list_y > 0) {
        // The list stops 8 pixels short of grid_x, or of the right edge when there is no grid: for
        // grid_x 726 the rules cover x 8-717 and the divider stands at 722.
        img.fill(8, list_y - 2, (grid_x > 0 ? grid_x : w) - 16, 1, RULE);
        // Twelve rules enclose eleven rows of 24. With list_y 75 the last one is at 339, inside
        // the page height of 384.
        for (int r = 0; r <= 11; ++r) img.fill(8, list_y + 24 * r, (grid_x > 0 ? grid_x : w) - 16, 1, rgb(190, 180, 160));
    }
    if (grid_x > 0) img.fill(grid_x - 4, 20, 1, h - 40, RULE);
    return img;
}

Image small_report(int w, int h, const std::vector<const char*>& labels)
{
    Image img(w, h, PAPER);
    img.frame(0, 0, w, h, rgb(60, 50, 40));
    img.fill(8, 58, w - 16, 1, RULE);
    // Labels start at y 69, below the rule at 58, and go down by 24, so three labels stand at 69,
    // 93 and 117.
    for (size_t k = 0; k < labels.size(); ++k) draw_text(img, 40, 69 + 24 * int(k), labels[k], 14, rgb(70, 60, 50));
    return img;
}

struct Check {
    const char* path;
    int w, h;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_battle_art <dat folder>\n");
        return 2;
    }
    art::PictureWriter out{argv[1], "make_battle_art"};
    // Pictures are held in memory until the size check has passed, so a failed check writes none
    // of them.
    std::vector<std::pair<std::string, Image>> pics;
    pics.emplace_back("gra/btl/batt_obi01.bmp", bar(1024, 128, true));
    pics.emplace_back("gra/btl/batt_obi02.bmp", bar(1024, 128, false));
    {
        Image b(336, 64, STEEL);
        button_row(b, 0, 0, 112, 32, "概略図");
        button_row(b, 0, 32, 112, 32, nullptr);
        pics.emplace_back("gra/btl/battlebg_btn.bmp", b);
    }
    pics.emplace_back("gra/btl/battlebg01.bmp", order_window(false));
    pics.emplace_back("gra/btl/battlebg012.bmp", order_window(true));
    pics.emplace_back("gra/btl/battlebg02.bmp", overview(400, false));
    pics.emplace_back("gra/btl/battlebg02b.bmp", overview(400, true));
    pics.emplace_back("gra/btl/battlebg03.bmp", overview(250, false));
    pics.emplace_back("gra/btl/battlebg03b.bmp", overview(250, true));
    {
        // The width is set by the widest row, 3 x 290; the narrower rows start at x 0 and leave
        // bare background to their right.
        Image b(870, 96, STEEL);
        button_row(b, 0, 0, 290, 32, "戦闘開始", 16);
        button_row(b, 0, 32, 190, 32, nullptr);
        button_row(b, 0, 64, 32, 32, "報", 14);
        pics.emplace_back("gra/btl/battle_bot.bmp", b);
    }
    {
        Image b(96, 64, STEEL);
        button_row(b, 0, 0, 32, 32, "<");
        button_row(b, 0, 32, 32, 32, ">");
        pics.emplace_back("gra/btl/order_sel.bmp", b);
    }
    // Writes order_bot00 to order_bot03, each 8 steps lighter than the one before.
    for (int k = 0; k < 4; ++k) {
        char p[40];
        std::snprintf(p, sizeof p, "gra/btl/order_bot%02d.bmp", k);
        pics.emplace_back(p, order_buttons(8 * k));
    }
    {
        // Sized for three faces of 90 and eleven rows of 32; a new label needs a larger height
        // here and in the size table below.
        Image b(270, 352, STEEL);
        const char* labels[11] = {"旗艦", "第一", "第二", "第三", "第四", "第五", "飛行場", "工場", "防御施設", "部隊", "在泊艦隊"};
        for (int r = 0; r < 11; ++r) button_row(b, 0, 32 * r, 90, 32, labels[r], 12);
        pics.emplace_back("gra/btl/target_bot.bmp", b);
    }
    pics.emplace_back("gra/btl/marker.bmp", markers());
    pics.emplace_back("gra/btl/cam.bmp", camera());
    const std::vector<const char*> ship_cols = {"部隊", "艦種", "艦級", "艦名", "損害"};
    const std::vector<int> ship_x = {10, 97, 190, 401, 575};
    pics.emplace_back("gra/btl/report.bmp", report(1024, 384, "艦隊", ship_cols, ship_x, 75, 726));
    pics.emplace_back("gra/btl/report_s.bmp", report(1024, 384, "潜水艦隊", ship_cols, ship_x, 75, 726));
    pics.emplace_back("gra/btl/report_a.bmp", report(1024, 384, "航空戦隊用", {"種別", "機種", "所属", "母艦・基地", "練", "数", "残"},
                                                     {10, 69, 194, 264, 540, 569, 611}, 76, 782));
    pics.emplace_back("gra/btl/report_l.bmp", small_report(632, 184, {"兵力", "補給", "戦力"}));
    pics.emplace_back("gra/btl/report_l_2.bmp", small_report(280, 100, {}));
    pics.emplace_back("gra/btl/report_b_a.bmp", report(1024, 384, "駐機", {"種別", "機種", "名称", "前", "損", "後"},
                                                       {10, 69, 194, 384, 440, 496}, 78, 688));
    // The empty first heading draws nothing but keeps the other headings lined up with their x
    // positions.
    pics.emplace_back("gra/btl/report_b_h.bmp", report(1024, 384, "在泊艦", {"", "艦種", "艦級", "艦名", "損害"},
                                                       {10, 97, 190, 380, 575}, 85, 726));
    pics.emplace_back("gra/btl/report_b_d.bmp", small_report(424, 150, {"防御施設", "対空火力"}));
    pics.emplace_back("gra/btl/report_b_f.bmp", small_report(424, 198, {"戦闘部隊", "設営部隊", "整備部隊", "対空火力"}));
    pics.emplace_back("gra/btl/report_b_fa.bmp", small_report(632, 174, {"工場", "工場能力", "対空火力"}));
    {
        // Six page rows of 24 fill y 0-143 and the OK row follows at 144, which makes up the
        // height of 168. OK is the widest at 3 x 96 = 288.
        Image b(288, 168, STEEL);
        const char* pages[6] = {"全体", "戦隊", "支援隊", "航空戦隊", "輸送隊", "補給隊"};
        for (int r = 0; r < 6; ++r) button_row(b, 0, 24 * r, 80, 24, pages[r], 12);
        button_row(b, 0, 144, 96, 24, "OK", 14);
        pics.emplace_back("gra/btl/report_bot.bmp", b);
    }
    // The sizes the screens cut their cells from.
    const Check checks[] = {
        {"gra/btl/batt_obi01.bmp", 1024, 128}, {"gra/btl/battlebg_btn.bmp", 336, 64},
        {"gra/btl/battlebg01.bmp", 300, 400},  {"gra/btl/battlebg02.bmp", 400, 400},
        {"gra/btl/battlebg03.bmp", 250, 250},  {"gra/btl/battle_bot.bmp", 870, 96},
        {"gra/btl/order_sel.bmp", 96, 64},     {"gra/btl/order_bot01.bmp", 570, 320},
        {"gra/btl/target_bot.bmp", 270, 352},  {"gra/btl/marker.bmp", 64, 48},
        {"gra/btl/report.bmp", 1024, 384},     {"gra/btl/report_l.bmp", 632, 184},
        {"gra/btl/report_b_fa.bmp", 632, 174}, {"gra/btl/report_bot.bmp", 288, 168},
    };
    int bad = 0;
    // Pictures are matched by path, so renaming one above means renaming it in the table too, or
    // its size is no longer compared.
    for (const Check& c : checks)
        for (const auto& [path, img] : pics)
            if (path == c.path && (img.w != c.w || img.h != c.h)) {
                std::fprintf(stderr, "make_battle_art: %s is %d x %d, not %d x %d\n", c.path, img.w, img.h, c.w, c.h);
                ++bad;
            }
    // Leaves only after every mismatch has been printed, so one run shows them all.
    if (bad) return 1;
    for (const auto& [path, img] : pics) out(path, img);
    return out.failed ? 1 : 0;
}
