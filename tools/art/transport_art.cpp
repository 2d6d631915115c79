// Builds the pictures of the land-combat windows and the land and sea transport screens:
// make_transport_art <dat folder>.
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

const uint32_t PANEL = rgb(58, 66, 52), FACE = rgb(104, 118, 90), LIT = rgb(140, 160, 118), DOWN = rgb(50, 60, 44);
const uint32_t INK = rgb(240, 240, 228), DIM = rgb(200, 208, 182), WELL = rgb(34, 40, 30);

const art::Palette kPal{PANEL, FACE, LIT, DOWN, rgb(20, 24, 16), rgb(130, 146, 110), INK};

Image panel_bg(int w, int h) { return art::panel_bg(kPal, w, h); }


// Buttons one per row: normal, hover and pressed faces of w × h side by side.
Image button_rows(int w, int h, const std::vector<const char*>& labels, int px = 14)
{
    return art::button_rows(kPal, w, h, std::vector<std::string>(labels.begin(), labels.end()), px);
}

// The attack force and unit windows: three rows of two number wells.
// Attack force: weather and target wells on top; unit window: the base name's well.
Image com_window(bool attack)
{
    Image img = panel_bg(256, 176);
    if (attack) {
        img.fill(54, 16, 68, 22, WELL);
        img.fill(166, 16, 84, 22, WELL);
    } else {
        img.fill(14, 16, 228, 22, WELL);
    }
    for (int r = 0; r < 3; ++r) {
        img.fill(106, 56 + 28 * r, 68, 22, WELL);
        img.fill(178, 56 + 28 * r, 64, 22, WELL);
    }
    return img;
}

Image keiro()
{
    Image img = panel_bg(392, 248);
    img.fill(14, 38, 344, 22 * 8 + 2, WELL);
    return img;
}

Image l_yusou()
{
    Image img = panel_bg(527, 540);
    img.fill(70, 12, 124, 24, WELL);
    img.fill(314, 12, 124, 24, WELL);
    for (int c = 0; c < 3; ++c) img.fill(106 + 80 * c, 78, 76, 18 * 13 + 4, WELL), img.fill(106 + 80 * c, 318, 76, 18 * 8 + 4, WELL);
    img.fill(374, 78, 140, 18 * 5 + 4, WELL);
    img.fill(470, 198, 44, 22, WELL);
    return img;
}

Image m_yusou()
{
    Image img = panel_bg(920, 560);
    img.fill(14, 50, 308, 24 * 18 + 4, WELL);
    img.fill(430, 14, 224, 24, WELL);
    for (int c = 0; c < 4; ++c) img.fill(430 + 92 * c, 164, 88, 24 * 13 + 4, WELL);
    img.fill(798, 186, 104, 24, WELL);
    img.fill(798, 240, 104, 24, WELL);
    return img;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_transport_art <dat folder>\n");
        return 2;
    }
    art::PictureWriter out{argv[1], "make_transport_art"};
    out("gra/main/base/Com10.bmp", com_window(true));
    out("gra/main/base/Com10_bot.bmp", button_rows(80, 24, {"決定", "取消"}));
    out("gra/main/base/Com22.bmp", com_window(false));
    out("gra/main/base/Com22_bot.bmp", button_rows(80, 24, {"決定", "取消"}));
    out("gra/main/trans/bg_keiro.bmp", keiro());
    out("gra/main/trans/bg_keiro_bot.bmp", button_rows(100, 24, {"閉じる"}));
    out("gra/main/trans/l_yusou.bmp", l_yusou());
    out("gra/main/trans/l_yusou_bot.bmp", button_rows(130, 26, {"通常", "定期", "削除", "取消"}));
    out("gra/main/trans/m_yusou.bmp", m_yusou());
    out("gra/main/trans/m_yusou_bot.bmp", button_rows(130, 26, {"決定", "全艦", "閉じる", "中止", "閉じる"}));
    return out.failed ? 1 : 0;
}
