// Builds the pictures of the search-sector window: make_scout_art <dat folder>.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/d3dx_glyphs.h"
#include "tools/art/art_draw.h"

namespace {

using art::plate;
using art::rgb;
using art::text_in;
using Image = art::BlendCanvas;

// Draws two bitmaps on in-memory canvases and hands them to a PictureWriter rooted at the folder
// given on the command line. Later drawing covers earlier drawing, so each picture is built from
// the ground up to the labels. The writer's failed flag becomes the exit code.
const uint32_t PANEL = rgb(30, 46, 70), RIM = rgb(96, 120, 160), SEA = rgb(24, 64, 104), LINE = rgb(120, 170, 210);
const uint32_t INK = rgb(240, 240, 232), FACE = rgb(82, 108, 146);

// The window: a sea disc with the twelve sector lines and a centre mark, and the cancel plate.
Image window_bg()
{
    const int w = 380, h = 240, cx = 190, cy = 96, r = 80;
    Image img(w, h, PANEL);
    img.frame(0, 0, w, h, rgb(12, 18, 28));
    img.frame(1, 1, w - 2, h - 2, RIM);
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) {
            const int dx = x - cx, dy = y - cy, d2 = dx * dx + dy * dy;
            // Squares are compared to save a root: d2 from 79 * 79 = 6241 to 6400 is the thin rim,
            // less is sea, and beyond 6400 the panel colour stays.
            if (d2 <= r * r) img.set(x, y, d2 >= (r - 1) * (r - 1) ? LINE : SEA);
        }
    for (int k = 0; k < 12; ++k) {
        // The angle runs clockwise from the top, as the cosine is subtracted from y: k = 3 gives
        // 90 degrees, a line to the right.
        const double a = k * 30.0 * 3.14159265358979 / 180.0;
        for (int t = 0; t < r; ++t)
            img.set(cx + int(std::lround(std::sin(a) * t)), cy - int(std::lround(std::cos(a) * t)), LINE);
    }
    img.fill(cx - 2, cy - 2, 5, 5, INK);
    text_in(img, 0, 180, w, 18, "索敵方向を選択してください", 12, INK);
    plate(img, 106, 200, 168, 32, FACE, false);
    text_in(img, 106, 200, 168, 32, "取消", 14, INK);
    return img;
}

// A sector button: a round lamp on a dark square.
Image sector_button()
{
    Image img(24, 24, rgb(16, 24, 36));
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            // Doubled coordinates put the centre between pixels 11 and 12 of the even-sized
            // square, so the limits 20 and 12 mean radii of 10 and 6 pixels.
            const int dx = 2 * x - 23, dy = 2 * y - 23, d2 = dx * dx + dy * dy;
            if (d2 <= 20 * 20) img.set(x, y, d2 <= 12 * 12 ? rgb(250, 210, 90) : rgb(200, 140, 40));
        }
    return img;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_scout_art <dat folder>\n");
        return 2;
    }
    art::PictureWriter out{argv[1], "make_scout_art"};
    out("gra/main/scout/Search_enemy.bmp", window_bg());
    out("gra/main/scout/Search_enemy_bot.bmp", sector_button());
    return out.failed ? 1 : 0;
}
