// Builds the pictures of the toolbar, the command menus, the advance-time panel, the date and
// phase indicator and the war statistics screen: make_turn_art <dat folder>.
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3dx_glyphs.h"
#include "tools/art/art_draw.h"

namespace {

// Paints each picture on a canvas and writes it through one PictureWriter, whose failed flag
// becomes the exit code. Buttons are kept apart from their backgrounds: a face picture holds the
// states side by side, normal, hover and pressed, or off and on for the toolbar. A popup's
// background and faces come from the same label list, so their entries keep the same order. Sizes
// and places are plain numbers repeated between builders, so a change to one has to be carried to
// its partner.
constexpr uint32_t KEY = 0xFFFF00FFu;  // magenta, the colour key

using art::rgb;
using art::shade;
using art::write_bmp;
using art::draw_text;
using art::text_in;
using art::plate;

using Image = art::BlendCanvas;

// ---- shapes

const uint32_t PANEL = rgb(44, 62, 92), FACE = rgb(82, 108, 146), LIT = rgb(120, 150, 196), DOWN = rgb(40, 54, 80);
const uint32_t INK = rgb(240, 240, 232);

// A raised (or sunk) plate with a bevel.

// A window background with a dark rim.
const art::Palette kPal{PANEL, FACE, LIT, DOWN, rgb(16, 22, 34), rgb(96, 120, 160), INK};

Image panel_bg(int w, int h) { return art::panel_bg(kPal, w, h); }

// Three faces of a button: normal, hover, pressed.
uint32_t face_colour(int state) { return kPal.face_of(state); }

// The place is relative to the panel's top left corner; sheet adds the offset of the state. The
// label is only pointed to, so its text must outlive the drawing, as string literals do.
struct Button {
    int x, y, w, h;
    const char* label;
};

// A sheet of the whole panel three times side by side (x offset = panel width × state), each
// button drawn at its own place in the face of that state.
Image sheet(int pw, int ph, const std::vector<Button>& buttons, int px)
{
    Image img(pw * 3, ph, PANEL);
    for (int s = 0; s < 3; ++s)
        for (const Button& b : buttons) {
            // In a panel 169 wide, a button at x 7 is drawn at 7, 176 and 345. The pressed face is
            // sunk, and its label moves one pixel right and down with it.
            plate(img, pw * s + b.x, b.y, b.w, b.h, face_colour(s), s == 2);
            text_in(img, pw * s + b.x + (s == 2), b.y + (s == 2), b.w, b.h, b.label, px, INK);
        }
    return img;
}

// Popup entries: rows of 136 × 24 with the three faces side by side.
Image popup_faces(const std::vector<const char*>& labels)
{
    // The height follows the list: seven labels give a picture of 408 × 168.
    Image img(136 * 3, 24 * int(labels.size()), PANEL);
    for (size_t k = 0; k < labels.size(); ++k)
        for (int s = 0; s < 3; ++s) {
            plate(img, 136 * s, 24 * int(k), 136, 24, face_colour(s), s == 2);
            text_in(img, 136 * s, 24 * int(k), 136, 24, labels[k], 14, INK);
        }
    return img;
}

// The height must suit the list: the callers pass 30 * n + 17, so two entries need 77 and seven
// need 227, which leaves 12 pixels under the last plate. The plates have the size of a cell in
// popup_faces, so a face covers its plate exactly.
Image popup_bg(int h, const std::vector<const char*>& labels)
{
    Image img = panel_bg(159, h);
    for (size_t k = 0; k < labels.size(); ++k) {
        plate(img, 11, 11 + 30 * int(k), 136, 24, FACE, false);
        text_in(img, 11, 11 + 30 * int(k), 136, 24, labels[k], 14, INK);
    }
    return img;
}

// Toolbar buttons: row n for button n, off at x 0 and on at x 156.
Image toolbar_faces(const std::vector<const char*>& labels)
{
    Image img(312, 25 * int(labels.size()), PANEL);
    for (size_t n = 0; n < labels.size(); ++n)
        for (int on = 0; on < 2; ++on) {
            // The on face differs in both colour and bevel: amber and sunk against the plain
            // raised plate.
            plate(img, 156 * on, 25 * int(n), 156, 25, on ? rgb(170, 120, 40) : FACE, on != 0);
            text_in(img, 156 * on, 25 * int(n), 156, 25, labels[n], 14, INK);
        }
    return img;
}

// The pie of the day: six 64 × 64 cells, cell p with p + 1 sixths filled.
Image pie()
{
    // Pixels outside the disc are not drawn later, so they keep the colour key.
    Image img(384, 64, KEY);
    for (int p = 0; p < 6; ++p)
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // The centre at 31.5 lies between two pixels, which keeps the disc symmetric in a
                // cell of even size. Beyond radius 30 nothing is drawn, and from 28 to 30 runs the
                // dark rim.
                const double dx = x - 31.5, dy = y - 31.5, r = std::sqrt(dx * dx + dy * dy);
                if (r > 30) continue;
                if (r > 28) {
                    img.set(64 * p + x, y, rgb(20, 20, 20));
                    continue;
                }
                // Clockwise from the top.
                double a = std::atan2(dx, -dy);
                // atan2 gives negative angles for the left half; a full turn is added so that the
                // angle grows from 0 to 2π without a jump at the bottom.
                if (a < 0) a += 2 * M_PI;
                // A point right of the centre is at about 90 degrees: past the 60 of cell 0 but
                // under the 120 of cell 1, so it is filled from cell 1 on.
                const bool done = a < (p + 1) * M_PI / 3;
                img.set(64 * p + x, y, done ? rgb(230, 180, 60) : rgb(40, 60, 110));
            }
    return img;
}

Image label_plate(int w, int h)
{
    Image img(w, h, rgb(214, 206, 180));
    img.frame(0, 0, w, h, rgb(60, 50, 30));
    return img;
}

// The statistics window: headings and row names around the cells the screen fills in.
Image warstat_bg()
{
    Image img(1024, 768, rgb(206, 198, 172));
    img.frame(0, 0, 1024, 768, rgb(40, 30, 20));
    img.frame(3, 3, 1018, 762, rgb(120, 100, 70));
    const uint32_t ink = rgb(30, 24, 16);
    text_in(img, 0, 16, 1024, 32, "戦　況　統　計", 24, ink);
    const char* cols[3] = {"戦力", "現有", "損失"};
    const char* ship_names[14] = {"戦艦", "巡洋戦艦", "正規空母", "軽空母", "重巡洋艦", "軽巡洋艦", "駆逐艦",
                                  "海防艦", "水上機母艦", "輸送艦", "油槽船", "貨物船", "特務艦", "潜水艦"};
    const char* ac_names[13] = {"戦闘機", "艦上戦闘機", "艦上爆撃機", "艦上攻撃機", "陸上攻撃機", "爆撃機",
                                "偵察機", "水上機", "飛行艇", "輸送機", "重爆撃機", "局地戦闘機", "その他"};
    for (int side = 0; side < 2; ++side) {
        // x0 is the left edge of the first number column. The row names start 104 pixels before
        // it, at 16 for ships and 520 for aircraft.
        const int x0 = side ? 624 : 120;
        text_in(img, x0, 48, 384, 20, side ? "航空機" : "艦艇", 16, ink);
        for (int w = 0; w < 2; ++w) {
            text_in(img, x0 + 192 * w, 64, 192, 14, w ? "敵軍" : "自軍", 12, ink);
            for (int c = 0; c < 3; ++c) text_in(img, x0 + 192 * w + 64 * c, 78, 60, 14, cols[c], 12, ink);
        }
        // The count must match the name array picked below. Fourteen is also the limit of the
        // space: the last ship row ends at 96 + 26 * 13 + 20 = 454, just above the headings at
        // 456.
        const int rows = side ? 13 : 14;
        for (int r = 0; r < rows; ++r) {
            const char* name = side ? ac_names[r] : ship_names[r];
            draw_text(img, x0 - 104, 96 + 26 * r + 3, name, 13, ink);
            // Cell n stands under heading c of side w where n = 3 * w + c, because 192 is three
            // steps of 64.
            for (int n = 0; n < 6; ++n) img.frame(x0 + 64 * n, 96 + 26 * r, 60, 20, rgb(150, 136, 104));
        }
    }
    const char* cols4[4] = {"自軍現有", "自軍損失", "敵軍現有", "敵軍損失"};
    const char* crew[8] = {"戦闘 新人", "戦闘 並", "戦闘 熟練", "戦闘 エース",
                           "爆撃 新人", "爆撃 並", "爆撃 熟練", "爆撃 エース"};
    const char* units[3] = {"戦闘隊", "設営隊", "整備隊"};
    text_in(img, 120, 456, 320, 20, "搭乗員", 16, ink);
    text_in(img, 624, 456, 320, 20, "地上部隊", 16, ink);
    // Both lower tables share the four headings and the step of 80, so one loop serves them; only
    // the left edge differs.
    for (int c = 0; c < 4; ++c) {
        text_in(img, 120 + 80 * c, 478, 76, 14, cols4[c], 12, ink);
        text_in(img, 624 + 80 * c, 478, 76, 14, cols4[c], 12, ink);
    }
    for (int r = 0; r < 8; ++r) {
        draw_text(img, 16, 496 + 22 * r + 3, crew[r], 13, ink);
        for (int c = 0; c < 4; ++c) img.frame(120 + 80 * c, 496 + 22 * r, 76, 20, rgb(150, 136, 104));
    }
    for (int r = 0; r < 3; ++r) {
        draw_text(img, 540, 496 + 22 * r + 3, units[r], 13, ink);
        for (int c = 0; c < 4; ++c) img.frame(624 + 80 * c, 496 + 22 * r, 76, 20, rgb(150, 136, 104));
    }
    // Corners in the colour key show the key at work.
    for (int i = 0; i < 3; ++i) img.set(i, 0, KEY), img.set(1023 - i, 0, KEY);
    return img;
}

Image close_button()
{
    Image img(288, 24, PANEL);
    for (int s = 0; s < 3; ++s) {
        plate(img, 96 * s, 0, 96, 24, face_colour(s), s == 2);
        text_in(img, 96 * s, 0, 96, 24, "閉じる", 14, INK);
    }
    return img;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_turn_art <dat folder>\n");
        return 2;
    }
    const std::string dat = argv[1];
    art::PictureWriter out{dat, "make_turn_art"};

    out("gra/main/hyou.bmp", panel_bg(495, 40));
    out("gra/main/hyo_bot.bmp", toolbar_faces({"司令部", "命令", "日付"}));

    const std::vector<Button> menu = {{7, 7, 155, 26, "閉じる"},   {7, 37, 75, 26, "概況"},
                                      {87, 37, 75, 26, "情報"},    {7, 67, 75, 26, "地図"},
                                      {87, 67, 75, 26, "コマンド"}, {7, 97, 155, 26, "－－"},
                                      {7, 127, 155, 26, "時間を進める"}};
    // The background and the sheet must be given the same size, as sheet steps from one state to
    // the next by the panel width.
    out("gra/main/sou.bmp", panel_bg(169, 160));
    out("gra/main/sou_bot.bmp", sheet(169, 160, menu, 14));

    const std::vector<const char*> gai = {"戦況", "戦争終結"};
    const std::vector<const char*> jyo = {"戦争損害", "作戦目標", "基地一覧", "艦隊位置", "艦船一覧", "輸送", "兵器データ"};
    const std::vector<const char*> map = {"表示切替", "天候・索敵", "基地名"};
    const std::vector<const char*> kan = {"中断", "航空機工場", "航空機開発", "ドック", "設定", "ゲームオプション"};
    out("gra/main/sou_gai.bmp", popup_bg(77, gai));
    out("gra/main/sou_jyo.bmp", popup_bg(227, jyo));
    out("gra/main/sou_map.bmp", popup_bg(107, map));
    out("gra/main/sou_kan.bmp", popup_bg(197, kan));
    out("gra/main/sou_gai_bot.bmp", popup_faces(gai));
    out("gra/main/sou_jyo_bot.bmp", popup_faces(jyo));
    out("gra/main/sou_map_bot.bmp", popup_faces(map));
    out("gra/main/sou_kan_bot.bmp", popup_faces(kan));

    const std::vector<Button> sin = {{11, 11, 24, 30, "－"},     {79, 11, 24, 30, "＋"},
                                     {127, 11, 24, 30, "－"},    {181, 11, 24, 30, "＋"},
                                     {11, 49, 110, 30, "＋10ターン"}, {133, 49, 110, 30, "＋5ターン"},
                                     {11, 87, 232, 42, "実行"},   {11, 137, 232, 26, "取消"}};
    Image sin_bg = panel_bg(255, 175);
    // The two pale wells lie between the minus and plus buttons listed in sin: 42 to 75 sits
    // between a button ending at 34 and one starting at 79, and 159 to 176 between 150 and 181.
    sin_bg.fill(42, 11, 34, 30, rgb(230, 226, 210));
    sin_bg.fill(159, 11, 18, 30, rgb(230, 226, 210));
    draw_text(sin_bg, 106, 19, "T", 14, INK);
    draw_text(sin_bg, 208, 19, "P", 14, INK);
    out("gra/main/sou_sin.bmp", sin_bg);
    out("gra/main/sou_sin_bot.bmp", sheet(255, 175, sin, 14));

    out("gra/main/tmpie_base01.bmp", label_plate(71, 22));
    out("gra/main/tmpie_base02.bmp", label_plate(132, 22));
    out("gra/main/tmpie.bmp", pie());

    out("gra/main/jyo/Jyo_senson.bmp", warstat_bg());
    out("gra/btn/close_bot01.bmp", close_button());
    return out.failed ? 1 : 0;
}
