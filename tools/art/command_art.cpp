// Builds the pictures of the fleet command menu, the fleet organisation screen, the anchored
// fleets list and the base windows: make_command_art <dat folder>.
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3dx_glyphs.h"
#include "tools/art/art_draw.h"

namespace {

constexpr uint32_t KEY = 0xFFFF00FFu;

using art::rgb;
using art::shade;
using art::write_bmp;
using art::draw_text;
using art::text_in;
using art::plate;

using Image = art::BlendCanvas;

// One set of colours serves both kPal and the direct fill and draw_text calls below, so changing
// WELL or DIM recolours every picture that uses them and keeps panels, wells and labels in step.
const uint32_t PANEL = rgb(44, 62, 92), FACE = rgb(82, 108, 146), LIT = rgb(120, 150, 196), DOWN = rgb(40, 54, 80);
const uint32_t INK = rgb(240, 240, 232), DIM = rgb(176, 190, 214), WELL = rgb(30, 42, 64);


// Filled by position, so the order of these values must match the field order of art::Palette.
// Objects at this level are initialised from top to bottom, so keep this below the colours it
// uses.
const art::Palette kPal{PANEL, FACE, LIT, DOWN, rgb(16, 22, 34), rgb(96, 120, 160), INK};

Image panel_bg(int w, int h) { return art::panel_bg(kPal, w, h); }


Image button_rows(int w, int h, const std::vector<const char*>& labels, int px = 14)
{
    // The iterator range turns each char pointer into a std::string, so callers can pass plain
    // literal lists.
    return art::button_rows(kPal, w, h, std::vector<std::string>(labels.begin(), labels.end()), px);
}

// A label with a sunk well for its value to its right.
void field(Image& img, int x, int y, int lw, int vw, int h, const char* label, int px = 12)
{
    // Centres the text height in the row: h 16 and px 12 start it 2 pixels down, while h 15 gives
    // 3 / 2 = 1. The width lw only places the well and is not passed to draw_text, so it must be
    // chosen wide enough for the label.
    draw_text(img, x, y + (h - px) / 2, label, px, DIM);
    img.fill(x + lw, y, vw, h, WELL);
}

// Five kinds and six totals make the eleven rows of flcmd, which switches lists at row 5. Adding
// an entry means changing that 5 and the row count there.
const char* const kKinds[] = {"空母", "戦闘艦", "準戦闘艦", "商船", "潜水艦"};
const char* const kTotals[] = {"総規模", "総対艦", "総対空", "総雷撃", "搭載機", "残航続"};

Image flcmd()
{
    Image img = panel_bg(287, 247);
    img.fill(6, 4, 204, 20, WELL);
    img.fill(6, 24, 140, 20, WELL);
    // Row 5 is the first total, kTotals[0], at y 26 + 85 = 111. The last row starts at 196 and
    // ends at 212, inside the 247 pixel panel.
    for (int k = 0; k < 11; ++k) field(img, 150, 26 + 17 * k, 76, 54, 16, k < 5 ? kKinds[k] : kTotals[k - 5]);
    // The X well runs from 8 + 22 = 30 to 74, exactly where the Y label begins.
    field(img, 8, 166, 22, 44, 16, "X");
    field(img, 74, 166, 22, 44, 16, "Y");
    return img;
}

Image flcmd_y()
{
    Image img = panel_bg(287, 247);
    field(img, 8, 6, 64, 200, 16, "艦隊名");
    field(img, 8, 26, 64, 110, 16, "旗艦");
    // A list of its own, because this screen leaves out the submarine row that kKinds contains.
    const char* rows[10] = {"空母", "戦闘艦", "準戦闘艦", "商船", "総規模", "総対艦", "総対空", "総雷撃", "搭載機", "残航続"};
    for (int k = 0; k < 10; ++k) field(img, 8, 46 + 17 * k, 92, 60, 16, rows[k]);
    return img;
}

Image kanhen(bool sub)
{
    Image img = panel_bg(1024, 768);
    field(img, 760, 14, 40, 96, 20, "重油");
    field(img, 864, 14, 40, 96, 20, "ｶﾞｿﾘﾝ");
    const char* pool_cols[5] = {"ランク", "タイプ", "クラス", "艦名", "状態"};
    // Offsets from the list's left edge at x 24, unlike the absolute columns in kantaiiti: the
    // third heading is drawn at 24 + 180 = 204.
    const int pcx[5] = {0, 80, 180, 340, 530};
    for (int c = 0; c < 5; ++c) draw_text(img, 24 + pcx[c], 48, pool_cols[c], 12, DIM);
    img.fill(24, 64, 600, 24 * 9, WELL);
    const char* vals[12] = {"重油", "燃費", "航続距離", "巡航速力", "最大速力", "規模",
                            "対空攻撃", "対空防御", "対艦攻撃", "対艦防御", "雷撃力", "艦載機"};
    img.fill(660, 64, 340, 80, WELL);
    for (int k = 0; k < 12; ++k) field(img, 660, 168 + 18 * k, 240, 100, 18, vals[k]);
    // One division stands at the left under the pool list, then two pairs side by side. The right
    // column starts only at y 444 because the twelve value rows above it end at 168 + 18 * 12 =
    // 384.
    const int dx[5] = {24, 24, 24, 460, 460}, dy[5] = {300, 444, 588, 444, 588};
    const char* names[5] = {"第一部隊", "第二部隊", "第三部隊", "第四部隊", "第五部隊"};
    const int ndiv = sub ? 1 : 5;
    for (int d = 0; d < ndiv; ++d) {
        draw_text(img, dx[d], dy[d] + 3, sub ? "潜水艦" : names[d], 14, INK);
        field(img, dx[d] + 150, dy[d], 50, 60, 20, "隻数");
        // The single submarine list gets 19 rows of 20 pixels, from y 324 to 704, using the height
        // that three stacked divisions take otherwise. A normal division gets 5 rows, so the one
        // at y 300 ends at 424, before the next title at 444.
        img.fill(dx[d], dy[d] + 24, 400, 20 * (sub ? 19 : 5), WELL);
    }
    return img;
}

Image kantaiiti()
{
    Image img = panel_bg(680, 232);
    const char* cols[4] = {"艦隊名", "旗艦タイプ", "旗艦クラス", "旗艦名"};
    const int cx[4] = {16, 224, 352, 480};
    for (int c = 0; c < 4; ++c) draw_text(img, cx[c], 20, cols[c], 12, DIM);
    img.fill(16, 40, 616, 24 * 7, WELL);
    return img;
}

const char* const kInfoLabels[20] = {"種別", "国籍", "位置", "資源", "資源生産", "工場", "工場能力",
                                     "生産能力", "停泊地", "使用泊地", "停泊艦隊", "停泊艦船", "防御施設", "対空火力",
                                     "平地", "飛行場", "航空機", "戦闘部隊", "設営部隊", "整備部隊"};

Image baseinf()
{
    Image img = panel_bg(264, 420);
    img.fill(6, 18, 252, 22, WELL);
    // Wells are 15 high at a pitch of 16, which leaves one pixel of panel between rows. The
    // twentieth starts at 44 + 16 * 19 = 348.
    for (int k = 0; k < 20; ++k) field(img, 8, 44 + 16 * k, 96, 152, 15, kInfoLabels[k]);
    return img;
}

Image konsyou(bool enemy)
{
    Image img = panel_bg(1024, 768);
    // The red frame is the only difference between the two variants; the layout below is shared,
    // so a moved field moves in both pictures.
    if (enemy) img.frame(4, 4, 1016, 760, rgb(170, 60, 50));
    img.fill(20, 14, 984, 32, WELL);
    const char* nine[9] = {"平地", "飛行場", "停泊地", "使用泊地", "防御施設", "対空火力", "工場能力", "生産能力", "資源生産"};
    for (int k = 0; k < 9; ++k) field(img, 24, 72 + 24 * k, 120, 96, 20, nine[k]);
    const char* goods[11] = {"原油", "鉄鉱", "石炭", "鉄礬", "食料", "鉄", "軽銀", "弾薬", "重油", "ｶﾞｿﾘﾝ", "食糧"};
    for (int k = 0; k < 11; ++k) field(img, 264, 72 + 24 * k, 120, 96, 20, goods[k]);
    const char* ships[10] = {"空母", "戦艦", "巡洋艦", "軽巡洋艦", "駆逐艦", "海防艦", "輸送艦", "油槽艦", "潜水艦", "停泊艦隊"};
    for (int k = 0; k < 10; ++k) field(img, 504, 72 + 24 * k, 120, 64, 20, ships[k]);
    draw_text(img, 24, 352, "航空機", 14, INK);
    // Columns 0 to 6 and a total. The temporary string from to_string lives until the whole call
    // ends, so its c_str pointer stays valid inside text_in.
    for (int k = 0; k < 8; ++k) text_in(img, 144 + 64 * k, 352, 60, 20, k < 7 ? std::to_string(k).c_str() : "計", 12, DIM);
    // A value width of 0 is passed because one long well per row is filled below, spanning all the
    // columns.
    field(img, 24, 376, 120, 0, 20, "戦闘機");
    field(img, 24, 400, 120, 0, 20, "爆撃機");
    // Eight columns at a pitch of 64 and a width of 60 span 7 * 64 + 60 = 508. The four columns of
    // the next table give 3 * 64 + 60 = 252 in the same way.
    for (int r = 0; r < 2; ++r) img.fill(144, 376 + 24 * r, 508, 20, WELL);
    draw_text(img, 24, 432, "搭乗員", 14, INK);
    for (int k = 0; k < 4; ++k) text_in(img, 144 + 64 * k, 432, 60, 20, std::to_string(k + 1).c_str(), 12, DIM);
    field(img, 24, 456, 120, 0, 20, "戦闘機");
    field(img, 24, 480, 120, 0, 20, "爆撃機");
    for (int r = 0; r < 2; ++r) img.fill(144, 456 + 24 * r, 252, 20, WELL);
    const char* units[3] = {"戦闘部隊", "設営部隊", "整備部隊"};
    for (int k = 0; k < 3; ++k) field(img, 424, 456 + 24 * k, 120, 60, 20, units[k]);
    draw_text(img, 24, 532, "隣接根拠地", 14, INK);
    img.fill(144, 552, 472, 24 * 5, WELL);
    return img;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_command_art <dat folder>\n");
        return 2;
    }
    const std::string dat = argv[1];
    art::PictureWriter out{dat, "make_command_art"};
    out("gra/main/flt/flcmd.bmp", flcmd());
    // Nine labels of 24 pixels take 216, which is where the closing button is placed, and 216 + 24
    // gives the height of 240. Adding a label means changing both numbers.
    Image bot(288, 240, PANEL);
    bot.blit(button_rows(40, 24, {"移動", "艦船", "上陸", "砲撃", "発艦", "索敵", "編成", "合流", "分割"}, 12), 0, 0);
    bot.blit(button_rows(96, 24, {"閉じる"}), 0, 216);
    out("gra/main/flt/flcmd_bot.bmp", bot);
    out("gra/main/flt/flcmd_y.bmp", flcmd_y());
    out("gra/main/flt/flcmd_y_bot.bmp", button_rows(96, 24, {"艦船管理", "索敵", "海上輸送", "閉じる"}));
    out("gra/main/flt/kanhen.bmp", kanhen(false));
    out("gra/main/flt/kanhen2.bmp", kanhen(true));
    // The same stacking: 2 * 23 = 46 is the y of the second group, and 46 + 4 * 40 = 206 is the
    // height.
    Image kb(336, 206, PANEL);
    kb.blit(button_rows(48, 23, {"編入", "解除"}, 12), 0, 0);
    kb.blit(button_rows(112, 40, {"旗艦", "決定", "元に戻す", "取消"}, 16), 0, 46);
    out("gra/main/flt/kanhen_botan.bmp", kb);
    out("gra/main/flt/kantaiiti.bmp", kantaiiti());
    out("gra/main/flt/kantaiiti_bot.bmp", button_rows(96, 24, {"決定", "取消"}));
    out("gra/main/base/baseinf.bmp", baseinf());
    out("gra/main/base/baseinf_bot.bmp", button_rows(120, 24, {"詳細", "閉じる"}));
    out("gra/main/base/konsyou.bmp", konsyou(false));
    out("gra/main/base/konsyou_e.bmp", konsyou(true));
    out("gra/main/base/konsyou_bot.bmp",
        button_rows(112, 32, {"基地一覧", "航空", "機種テスト", "艦隊", "陸戦", "輸送", "部隊", "閉じる"}));
    // The failure flag is read once at the end, so main goes on to the remaining pictures after a
    // failed one. Status 2 is kept for wrong arguments.
    return out.failed ? 1 : 0;
}
