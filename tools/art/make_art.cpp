// Builds the interface pictures and the music of the sample data set: make_art <dat folder>.
// Labels are drawn with the game's own glyph rasteriser, so they look as the screens' texts do.
#include <sys/stat.h>

#include <algorithm>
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

// Paints title, menu, dialog, keypad and configuration pictures, synthesises the tunes and stores
// them as BMP, TGA and WAV files. Shapes build on each other: button_face calls plate and text_in,
// and all text goes through one shared font cache. Most dialogs come as a pair, a background with
// the buttons at rest and a sheet with their hover and pressed faces, so sizes and colours in both
// must agree. main first makes sure a font can be created, then passes each result to a Writer,
// which makes the folders and counts failures for the exit code.
constexpr uint32_t kKey = 0xffff00ffu;  // magenta: the colour key of the button sheets
constexpr uint32_t kBlack = 0xff000000u;
constexpr uint32_t kWhite = 0xffffffffu;

using art::blue;
using art::green;
using art::put16;
using art::put32;
using art::red;
using art::rgb;
using art::shade;
using art::text_width;
using art::write_all;
using art::write_bmp;

// Linear blend of two colours channel by channel: t = 0 gives a, t = 1 gives b, and 100 to 200 at
// 0.25 gives 125. t is not clamped, so callers keep it between 0 and 1. The alpha of the inputs is
// not used.
uint32_t mix(uint32_t a, uint32_t b, double t)
{
    return rgb(int(red(a) + (red(b) - red(a)) * t), int(green(a) + (green(b) - green(a)) * t),
               int(blue(a) + (blue(b) - blue(a)) * t));
}

// A canvas that can also mix a colour into what is already there. The default fill of 0 has alpha
// 0, which cursor relies on for its transparent surroundings.
struct Image : art::Canvas {
    Image(int w_, int h_, uint32_t fill_colour = 0) : Canvas(w_, h_, fill_colour) {}
    void blend(int x, int y, uint32_t c, int alpha)
    {
        // Points outside the picture are dropped here, before the index is formed, so callers may
        // blend across the edges.
        if (x < 0 || y < 0 || x >= w || y >= h || alpha <= 0) return;
        uint32_t& p = px[static_cast<size_t>(y) * w + x];
        p = alpha >= 255 ? c : mix(p, c, alpha / 255.0);
    }
};

// ---- writers

// Uncompressed 32-bit TGA, top-left origin, 8 alpha bits.
bool write_tga(const std::string& path, const Image& img)
{
    // These 12 bytes start the 18-byte header: image type 2 is uncompressed true colour, with no
    // colour map and no offset. Width, height, depth and the descriptor follow.
    std::vector<uint8_t> b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    put16(b, uint32_t(img.w));
    put16(b, uint32_t(img.h));
    b.push_back(32);
    // The top-left bit lets the rows go out in the order px holds them; without it the picture
    // would appear upside down.
    b.push_back(0x28);
    for (uint32_t p : img.px) {
        // Lowest byte first turns a 0xAARRGGBB pixel into the blue, green, red, alpha order that
        // TGA stores.
        b.push_back(uint8_t(p));
        b.push_back(uint8_t(p >> 8));
        b.push_back(uint8_t(p >> 16));
        b.push_back(uint8_t(p >> 24));
    }
    return write_all(path, b);
}

// 16-bit mono PCM RIFF WAVE.
bool write_wav(const std::string& path, const std::vector<int16_t>& samples, int rate)
{
    // Size of the sample data in bytes, two per sample. The RIFF size below adds 36 because it
    // counts the 44-byte header without its first 8 bytes: 22050 samples give 44100 and 44136.
    const uint32_t data = uint32_t(samples.size() * 2);
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
    put32(b, 36 + data);
    for (char c : std::string("WAVEfmt ")) b.push_back(uint8_t(c));
    put32(b, 16);
    put16(b, 1);
    put16(b, 1);
    put32(b, uint32_t(rate));
    // Bytes per second, then bytes per sample frame. Both hold for one 16-bit channel and would
    // have to grow with more channels.
    put32(b, uint32_t(rate * 2));
    put16(b, 2);
    put16(b, 16);
    for (char c : std::string("data")) b.push_back(uint8_t(c));
    put32(b, data);
    for (int16_t s : samples) put16(b, uint16_t(s));
    return write_all(path, b);
}

// ---- text

struct Fonts {
    // Keeps one face per size and typeface, so repeated labels don't create it again. The map owns
    // the faces; get hands out a plain pointer that must not be deleted.
    std::map<std::pair<int, bool>, std::unique_ptr<dxfont::Face>> faces;
    dxfont::Face* get(int px, bool mincho)
    {
        // operator[] inserts an empty pointer for a new key. If creation fails the entry stays
        // empty, so get returns null and the next call tries again.
        auto& f = faces[{px, mincho}];
        if (!f) f = dxfont::Face::Create(px, 0, 700, mincho ? "ＭＳ 明朝" : "ＭＳ ゴシック");
        return f.get();
    }
};
Fonts g_fonts;

// Draws a Shift-JIS text with its top-left at x, y.
void draw_text(Image& img, int x, int y, const char* text, int px, uint32_t c, bool mincho = false)
{
    // Without a face the text is left out silently, so a missing font would show up only in the
    // finished picture.
    dxfont::Face* f = g_fonts.get(px, mincho);
    if (f) art::draw_glyphs(img, f, x, y, text, c);
}

// Centres a text in a box, with a one-pixel shadow.
void text_in(Image& img, int x, int y, int w, int h, const char* text, int px, uint32_t c, uint32_t shadow,
             bool mincho = false)
{
    dxfont::Face* f = g_fonts.get(px, mincho);
    if (!f) return;
    // A text wider than the box gives a negative difference and starts left of it; nothing is cut
    // off here.
    const int tx = x + (w - text_width(f, text)) / 2;
    const int ty = y + (h - f->LineHeight()) / 2;
    // Drawn first, so that the text itself covers it. A shadow colour of 0 means none.
    if (shadow) draw_text(img, tx + 1, ty + 1, text, px, shadow, mincho);
    draw_text(img, tx, ty, text, px, c, mincho);
}

// ---- shapes

// A raised plate with a bevel; pressed sinks it.
void plate(Image& img, int x, int y, int w, int h, uint32_t face, bool pressed, int round = 0)
{
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Rounded corners stay as they are (the sheet's key colour shows through).
            const int cx = i < round ? round - i : (i >= w - round ? i - (w - 1 - round) : 0);
            // cx and cy count how far a pixel lies into a corner zone and are 0 elsewhere. With
            // round 10 the outermost pixel has 10 and 10, and 200 > 100 skips it; halfway along an
            // edge 10 and 0 gives 100, which is painted. With round 0 nothing is skipped.
            const int cy = j < round ? round - j : (j >= h - round ? j - (h - 1 - round) : 0);
            if (cx * cx + cy * cy > round * round) continue;
            // The max keeps a plate one pixel high from dividing by zero.
            const double t = double(j) / std::max(1, h - 1);
            uint32_t c = pressed ? mix(shade(face, -30), face, t) : mix(shade(face, 40), shade(face, -35), t);
            // The bevel is two pixels wide. Light on the top and left and dark on the bottom and
            // right looks raised; pressed swaps them. Where both edges meet, at the top right and
            // bottom left, both shades are applied in turn.
            const bool top = j < 2 || i < 2, bottom = j >= h - 2 || i >= w - 2;
            if (top) c = shade(c, pressed ? -45 : 55);
            if (bottom) c = shade(c, pressed ? 35 : -60);
            img.set(x + i, y + j, c);
        }
}

// One button face: 0 normal, 1 hover, 2 pressed.
void button_face(Image& img, int x, int y, int w, int h, const char* label, int state, uint32_t face, int px,
                 int round = 0)
{
    const uint32_t f = state == 1 ? shade(face, 35) : face;
    plate(img, x, y, w, h, f, state == 2, round);
    // A pressed label moves one pixel right and down along with the sunken plate.
    const int d = state == 2 ? 1 : 0;
    const uint32_t ink = state == 1 ? rgb(255, 240, 170) : kWhite;
    text_in(img, x + d, y + d, w, h, label, px, ink, rgb(20, 20, 30));
}

// A window background: a dark steel plate with a gold rim.
Image window_bg(int w, int h)
{
    Image img(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const double t = double(j) / std::max(1, h - 1);
            // Lightens one pixel in eleven along each row, shifted from row to row. The pattern
            // depends on the position alone, so each run gives the same picture.
            const int grain = ((i * 7 + j * 13) % 11 == 0) ? 6 : 0;
            img.set(i, j, shade(mix(rgb(64, 74, 92), rgb(34, 40, 56), t), grain));
        }
    img.frame(0, 0, w, h, rgb(200, 170, 90));
    img.frame(1, 1, w - 2, h - 2, rgb(110, 90, 40));
    img.frame(3, 3, w - 6, h - 6, rgb(20, 24, 34));
    return img;
}

// A sunken light panel where text stands.
void text_well(Image& img, int x, int y, int w, int h)
{
    img.fill(x, y, w, h, rgb(232, 228, 214));
    img.fill(x, y, w, 1, rgb(120, 116, 100));
    img.fill(x, y, 1, h, rgb(120, 116, 100));
}

// ---- the pictures

// A white arrow with a black rim, hot spot at the top-left pixel.
Image cursor()
{
    Image img(32, 32);
    const int len = 20;
    for (int y = 0; y < len; ++y) {
        // Right edge of the row: 0 at y 0, a single pixel at the hot spot, and 13 at y 19.
        const int right = y * 11 / 16;
        for (int x = 0; x <= right; ++x) {
            const bool rim = x == 0 || x == right || y == len - 1;
            img.set(x, y, rim ? kBlack : kWhite);
        }
    }
    // Starts at row 14, inside the arrow's body, and replaces part of its lower rim, so it has to
    // be drawn after the body. It moves right one pixel every two rows and ends at row 23.
    for (int t = 0; t < 10; ++t)  // the tail
        for (int d = 0; d < 3; ++d) img.set(6 + t / 2 + d, 14 + t, d == 1 ? kWhite : kBlack);
    return img;
}

// Dusk over the Pacific: sky, sun, sea, islands and a carrier's silhouette; the title above the
// menu's place in the middle.
Image title_picture()
{
    const int w = 1024, h = 768, horizon = 520;
    Image img(w, h);
    for (int y = 0; y < horizon; ++y) {
        const double t = double(y) / horizon;
        // Two gradients joined at t = 0.6, row 312. Dividing by 0.6 and by 0.4 stretches each part
        // to the full 0 to 1 range, and both have the same colour at the joint.
        const uint32_t c = t < 0.6 ? mix(rgb(12, 18, 52), rgb(120, 60, 90), t / 0.6)
                                   : mix(rgb(120, 60, 90), rgb(250, 150, 70), (t - 0.6) / 0.4);
        img.fill(0, y, w, 1, c);
    }
    // A fixed seed: the stars fall in the same places in each run.
    uint32_t star = 12345;
    for (int i = 0; i < 220; ++i) {  // stars in the upper sky
        star = star * 1103515245u + 12345u;
        // The shift drops the weak low bits of the generator and leaves 24 bits, which fit a
        // positive int, so the remainder can't be negative.
        const int x = int(star >> 8) % w;
        star = star * 1103515245u + 12345u;
        const int y = int(star >> 8) % 240;
        // The top byte gives each star an alpha from 120 to 239, so some look fainter than others.
        img.blend(x, y, kWhite, 120 + int(star >> 24) % 120);
    }
    const int sx = 700, sy = horizon - 10, sr = 70;  // the setting sun
    // Covers the disc and its glow out to twice the radius but stops at the horizon. The centre
    // lies 10 pixels above it, so the sun looks partly set.
    for (int y = sy - sr * 2; y < horizon; ++y)
        for (int x = sx - sr * 2; x < sx + sr * 2; ++x) {
            // Inside sr the disc is painted solid; from there to 2 × sr the glow's alpha falls
            // from 110 to 0, for example 55 at d = 105.
            const double d = std::hypot(x - sx, y - sy);
            if (d < sr) img.set(x, y, mix(rgb(255, 236, 170), rgb(255, 170, 80), d / sr));
            else if (d < sr * 2) img.blend(x, y, rgb(255, 190, 110), int(110 * (1 - (d - sr) / sr)));
        }
    for (int y = horizon; y < h; ++y) {  // the sea with the sun's path
        const double t = double(y - horizon) / (h - horizon);
        for (int x = 0; x < w; ++x) {
            // The square root makes the water darken quickly just below the horizon: a quarter of
            // the way down the mix is already at one half.
            uint32_t c = mix(rgb(60, 40, 70), rgb(6, 14, 34), std::sqrt(t));
            const double wave = std::sin(x * 0.045 + y * 0.9) * std::sin(y * 0.31);
            if (wave > 0.55) c = shade(c, 18);
            // Strength of the sun's reflection: 1 straight below the sun, 0 at the path's edge,
            // negative beyond. The half width grows from 60 at the horizon to about 320 at the
            // bottom.
            const double glint = 1.0 - std::abs(x - sx) / (60.0 + 260.0 * t);
            // Needing a wave above 0.2 breaks the path into ripples, and (1 − t) fades it towards
            // the viewer. Thirty pixels from the middle at the horizon, glint is 0.5 and the
            // weight 0.4.
            if (glint > 0 && wave > 0.2) c = mix(c, rgb(255, 190, 110), glint * (1 - t) * 0.8);
            img.set(x, y, c);
        }
    }
    auto island = [&](int cx, int width, int height) {  // dark hills on the horizon
        // Two of the calls below reach past the picture, from x −30 and up to x 1050, so this loop
        // counts on set to ignore points outside.
        for (int x = cx - width; x <= cx + width; ++x) {
            const double u = double(x - cx) / width;
            // 1 − u² is a parabola, full height in the middle and 0 at both ends; the sine
            // roughens it to between 0.6 and 1 times that height.
            const int top = horizon - int(height * (1 - u * u) * (0.8 + 0.2 * std::sin(x * 0.2)));
            for (int y = top; y < horizon; ++y) img.set(x, y, rgb(26, 18, 34));
        }
    };
    island(120, 150, 40);
    island(330, 70, 22);
    island(930, 120, 30);
    // A carrier against the sun: hull, flight deck, island.
    const int cx = 560, deck = horizon - 14;
    for (int x = cx - 150; x <= cx + 150; ++x) {
        // The hull is 14 pixels deep in the middle, exactly down to the horizon, and 9 at both
        // ends, where 150 / 30 takes off 5.
        const int depth = 14 - std::abs(x - cx) / 30;
        for (int y = deck; y < deck + std::max(4, depth); ++y) img.set(x, y, rgb(16, 12, 22));
    }
    img.fill(cx - 170, deck - 4, 340, 4, rgb(16, 12, 22));
    img.fill(cx + 40, deck - 30, 26, 26, rgb(16, 12, 22));
    img.fill(cx + 50, deck - 44, 6, 14, rgb(16, 12, 22));
    for (int k = 0; k < 3; ++k) {  // aircraft overhead
        // Each aircraft stands 46 pixels right of the one before and 18 higher: (260, 300), (306,
        // 282), (352, 264).
        const int ax = 260 + k * 46, ay = 300 - k * 18;
        img.fill(ax - 12, ay, 25, 2, rgb(20, 16, 30));
        img.fill(ax - 1, ay - 5, 3, 12, rgb(20, 16, 30));
        img.fill(ax - 5, ay + 6, 11, 2, rgb(20, 16, 30));
    }
    // Title above the menu's place (the menu is centred: x 384-640, y 224-544).
    text_in(img, 0, 60, w, 110, "コルベル５", 96, rgb(250, 226, 150), rgb(40, 20, 10), true);
    text_in(img, 0, 168, w, 36, "太平洋 海空戦 １９４１－１９４５", 26, rgb(230, 220, 200), rgb(30, 20, 30), true);
    text_in(img, 0, 720, w, 30, "オリジナル サンプルデータ", 16, rgb(200, 200, 210), 0);
    return img;
}

// The title menu's entries by user value, one row each: normal, hover and pressed side by side.
Image title_menu_sheet()
{
    const char* const labels[5] = {"新しく始める", "続きから", "兵器データ", "設定", "終了"};
    const int bw = 256, bh = 64;
    // Cells are 256 × 64, but the faces are inset by 8 and 6 to 240 × 52. The key colour stays in
    // the margins and behind the rounded corners.
    Image img(bw * 3, bh * 5, kKey);
    for (int r = 0; r < 5; ++r)
        for (int s = 0; s < 3; ++s)
            button_face(img, s * bw + 8, r * bh + 6, bw - 16, bh - 12, labels[r], s, rgb(70, 86, 120), 26, 10);
    return img;
}

// Dialog button sheets: per image row the hover face, then the pressed one (104 × 32 each).
Image dialog_buttons(const std::vector<const char*>& labels)
{
    // There is no normal face because the background already shows the button at rest. Size, face
    // colour and text size therefore have to match dialog_bg and slot_dialog_bg, or a button would
    // change its look under the mouse.
    Image img(208, 32 * int(labels.size()), kKey);
    for (size_t r = 0; r < labels.size(); ++r) {
        button_face(img, 0, int(r) * 32, 104, 32, labels[r], 1, rgb(86, 96, 120), 16);
        button_face(img, 104, int(r) * 32, 104, 32, labels[r], 2, rgb(86, 96, 120), 16);
    }
    return img;
}

// Top-left corner and label of a button in a dialog background; its size is fixed at 104 × 32.
struct btn_at {
    int x, y;
    const char* label;
};

// A dialog background: the text well and the buttons at rest.
Image dialog_bg(int w, int h, int text_w, const std::vector<btn_at>& buttons)
{
    Image img = window_bg(w, h);
    // The well ends at y 59, clear of the first button row, which the callers place at 64.
    text_well(img, 8, 8, text_w, 56 - 4);
    for (const btn_at& b : buttons) button_face(img, b.x, b.y, 104, 32, b.label, 0, rgb(86, 96, 120), 16);
    return img;
}

// The save-slot dialog: the list's well of ten rows and the three buttons at rest.
Image slot_dialog_bg()
{
    Image img = window_bg(560, 440);
    text_well(img, 8, 40, 544, 348);
    // Nine lines separate ten rows of 34 pixels. Row r starts at 44 + 34 × r and its line lies two
    // pixels above, from y 76 to 348.
    for (int r = 1; r < 10; ++r) img.fill(16, 40 + 4 + 34 * r - 2, 528, 1, rgb(196, 190, 170));
    const int xs[3] = {16, 128, 440};
    const char* const labels[3] = {"前へ", "次へ", "取消"};
    for (int b = 0; b < 3; ++b) button_face(img, xs[b], 396, 104, 32, labels[b], 0, rgb(86, 96, 120), 16);
    return img;
}

// Check box cells of 16 × 16: unchecked normal, hover, pressed; the same checked below.
Image checkbox()
{
    Image img(48, 32, kKey);
    for (int row = 0; row < 2; ++row)
        for (int s = 0; s < 3; ++s) {
            const int x = s * 16, y = row * 16;
            img.fill(x, y, 16, 16, s == 1 ? rgb(200, 210, 240) : rgb(40, 44, 56));
            img.fill(x + 2, y + 2, 12, 12, s == 2 ? rgb(190, 190, 190) : kWhite);
            img.frame(x + 1, y + 1, 14, 14, rgb(90, 90, 110));
            if (row == 1)  // the tick
                for (int t = 0; t < 9; ++t) {
                    // The short stroke goes down from y + 7 to y + 9 for t 0 to 2, then the long
                    // one rises from y + 11 at t = 3 to y + 6 at t = 8. Each step is three pixels
                    // high, which joins the two.
                    const int px = x + 3 + t, py = t < 3 ? y + 7 + t : y + 12 - (t - 2);
                    img.fill(px, py - 1, 1, 3, rgb(20, 60, 160));
                }
        }
    return img;
}

// Scroll bar thumb: top cap 0-3, body 4-11, bottom cap 12-15.
Image scroll_thumb()
{
    Image img(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint32_t c = mix(rgb(150, 160, 190), rgb(90, 100, 130), x / 15.0);
            if (x == 0 || (y == 0)) c = rgb(210, 215, 235);
            // Tested after the light edge, so the dark one wins in the two corners they share.
            // Rows 4 to 11 depend on x alone and are all alike.
            if (x == 15 || y == 15) c = rgb(50, 56, 74);
            if (y >= 4 && y < 12 && (x == 0 || x == 15)) c = x == 0 ? rgb(210, 215, 235) : rgb(50, 56, 74);
            img.set(x, y, c);
        }
    return img;
}

// Scroll arrows: normal at 0, hover at 16, pressed at 32.
Image scroll_arrow(bool up)
{
    Image img(48, 16);
    for (int s = 0; s < 3; ++s) {
        plate(img, s * 16, 0, 16, 16, s == 1 ? rgb(130, 140, 175) : rgb(100, 110, 140), s == 2);
        for (int r = 0; r < 5; ++r) {
            // Both arrows widen from 1 to 9 pixels; up runs from y 5 to 9, down from y 10 back to
            // 6. The comparison adds 1 when pressed, moving the arrow with its plate.
            const int y = up ? 5 + r : 10 - r;
            img.fill(s * 16 + 8 - r, y + (s == 2), 2 * r + 1, 1, kWhite);
        }
    }
    return img;
}

// Name entry: mode indicator, edit field, the buttons at rest.
Image name_entry_bg()
{
    Image img = window_bg(240, 72);
    img.fill(22, 8, 24, 23, rgb(220, 226, 240));
    img.frame(22, 8, 24, 23, rgb(80, 90, 120));
    text_well(img, 52, 8, 162, 24);
    // Two pixels lower than the usual 32, so the button ends at y 69 within the window of 72.
    button_face(img, 8, 40, 104, 32 - 2, "はい", 0, rgb(86, 96, 120), 16);
    button_face(img, 128, 40, 104, 32 - 2, "いいえ", 0, rgb(86, 96, 120), 16);
    return img;
}

// Full-width digits, indexed by their value; keypad_sheet and keypad_bg both look them up here.
const char* const kDigits[10] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};

// The keypad's button sheet: digits (hover, pressed), Min, Max, OK, Cancel, steps, the knob.
Image keypad_sheet()
{
    Image img(240, 160, kKey);
    const uint32_t face = rgb(86, 96, 120);
    for (int d = 0; d < 10; ++d) {
        // A digit takes 48 pixels, hover then pressed, with 0 to 4 on the first row and 5 to 9 on
        // the second. Digit 7 is at x 96 and 120, y 24.
        const int x = d < 5 ? 48 * d : 48 * (d - 5), y = d < 5 ? 0 : 24;
        button_face(img, x, y, 24, 24, kDigits[d], 1, face, 14);
        button_face(img, x + 24, y, 24, 24, kDigits[d], 2, face, 14);
    }
    button_face(img, 0, 48, 48, 24, "Min", 1, face, 14);
    button_face(img, 48, 48, 48, 24, "Min", 2, face, 14);
    button_face(img, 0, 72, 96, 24, "", 1, face, 14);  // its label is drawn over it
    button_face(img, 96, 72, 96, 24, "", 2, face, 14);
    button_face(img, 0, 96, 80, 24, "ＯＫ", 1, face, 14);
    button_face(img, 80, 96, 80, 24, "ＯＫ", 2, face, 14);
    button_face(img, 0, 120, 80, 24, "取消", 1, face, 14);
    button_face(img, 80, 120, 80, 24, "取消", 2, face, 14);
    button_face(img, 0, 144, 16, 16, "+", 1, face, 12);
    button_face(img, 16, 144, 16, 16, "+", 2, face, 12);
    button_face(img, 32, 144, 16, 16, "-", 1, face, 12);
    button_face(img, 48, 144, 16, 16, "-", 2, face, 12);
    plate(img, 160, 96, 13, 26, rgb(200, 170, 90), false);  // the gauge knob
    return img;
}

// The keypad window at rest: gauge groove, value display, every button.
Image keypad_bg()
{
    Image img = window_bg(204, 194);
    const uint32_t face = rgb(86, 96, 120);
    img.fill(27, 17 + 9, 150, 6, rgb(20, 24, 34));
    img.frame(27, 17 + 8, 150, 8, rgb(120, 110, 80));
    text_well(img, 19, 83, 96, 22);
    for (int i = 0; i < 6; ++i) {
        // One column per decimal place, with a plus above the value well and a minus below it, 16
        // pixels apart.
        const int x = 18 + 16 * i;
        button_face(img, x, 66, 16, 16, "+", 0, face, 12);
        button_face(img, x, 106, 16, 16, "-", 0, face, 12);
    }
    draw_text(img, 18, 50, "100000 ～ 1", 10, rgb(230, 220, 180));
    const int dx[3] = {114, 138, 162}, dy[4] = {58, 82, 106, 130};
    // Digits as they lie on the window, 7 to 9 on top; each cell is also the index into kDigits.
    // Zero and Min go on a fourth row, drawn separately below because Min is two cells wide.
    const int grid[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) button_face(img, dx[c], dy[r], 24, 24, kDigits[grid[r][c]], 0, face, 14);
    button_face(img, 114, 130, 24, 24, kDigits[0], 0, face, 14);
    button_face(img, 138, 130, 48, 24, "Min", 0, face, 14);
    button_face(img, 18, 122 + 2, 96, 24 - 2, "", 0, face, 14);
    button_face(img, 18, 154, 80, 24, "ＯＫ", 0, face, 14);
    button_face(img, 106, 154, 80, 24, "取消", 0, face, 14);
    return img;
}

const char* const kPresets[4] = {"最軽量", "軽量", "標準", "高品質"};

// The configuration screen's buttons, one per row: the four presets, OK and cancel.
Image config_buttons()
{
    const char* const labels[6] = {kPresets[0], kPresets[1], kPresets[2], kPresets[3], "ＯＫ", "キャンセル"};
    // Unlike the dialog sheets this one holds the normal face too, since config_bg paints no
    // buttons.
    Image img(312, 32 * 6, kKey);
    for (int r = 0; r < 6; ++r)
        for (int s = 0; s < 3; ++s) button_face(img, s * 104, r * 32, 104, 32, labels[r], s, rgb(86, 96, 120), 16);
    return img;
}

Image config_bg()
{
    Image img = window_bg(600, 540);
    text_in(img, 0, 12, 600, 28, "コンフィグ", 22, rgb(250, 226, 150), rgb(20, 20, 30));
    // The check boxes, choice lines and their labels are the screen's own sprites.
    img.frame(40, 64, 144, 180, rgb(120, 110, 80));
    text_in(img, 40, 44, 144, 18, "プリセット", 14, rgb(235, 235, 240), 0);
    img.frame(220, 40, 340, 206, rgb(120, 110, 80));
    img.frame(220, 252, 340, 180, rgb(120, 110, 80));
    return img;
}

// ---- the music

// An original tune: a pentatonic melody over a slow bass, with soft attacks and decays.
std::vector<int16_t> tune(int rate, uint32_t seed, double tempo, int bars)
{
    const double scale[10] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};  // semitones above the root
    // The seed moves the key up by 0 to 4 semitones from 220 Hz: seed 2 gives about 246.9 Hz.
    const double root = 220.0 * std::pow(2.0, double(seed % 5) / 12.0);
    const double beat = 60.0 / tempo;
    const int beats = bars * 4;
    std::vector<int16_t> out(size_t(beats * beat * rate), 0);
    // Notes are added up in doubles, so voices that sound together are not rounded or cut before
    // the last step.
    std::vector<double> mixbuf(out.size(), 0.0);
    auto note = [&](double start, double len, double freq, double amp, bool soft) {
        const size_t s0 = size_t(start * rate), n = size_t(len * rate);
        // The second condition cuts a note that would run past the end of the buffer.
        for (size_t i = 0; i < n && s0 + i < mixbuf.size(); ++i) {
            const double t = double(i) / rate;
            // Rises over 20 ms to avoid a click at the start, then decays; the soft bass fades at
            // half the rate of the melody.
            const double env = std::min(1.0, t / 0.02) * std::exp(-t * (soft ? 1.5 : 3.0));
            const double v = std::sin(2 * M_PI * freq * t) + 0.3 * std::sin(4 * M_PI * freq * t) +
                             (soft ? 0.0 : 0.15 * std::sin(6 * M_PI * freq * t));
            mixbuf[s0 + i] += amp * env * v;
        }
    };
    // The random sequence comes from the seed alone, so a given seed, tempo and length yield the
    // same tune again.
    uint32_t r = seed * 2654435761u + 1;
    int deg = 4;
    for (int b = 0; b < beats; ++b) {
        if (b % 4 == 0) {  // bass: root, fourth, fifth, root by bar
            const int chord[4] = {0, 5, 7, 0};
            // An octave below the root, shifted by the bar's chord and held for four beats. In the
            // second bar, b = 4, the shift is 5 semitones.
            note(b * beat, beat * 4, root / 2 * std::pow(2.0, chord[(b / 4) % 4] / 12.0), 0.25, true);
        }
        r = r * 1103515245u + 12345u;
        const int step = int(r >> 16) % 5 - 2;
        // The melody moves by at most two scale steps per note. The clamp keeps deg a valid index
        // into scale, whose last entry is 9.
        deg = std::clamp(deg + step, 0, 9);
        if (b == beats - 1) deg = 5;
        // About one draw in three doubles the note, and only on an even beat. The beat skipped
        // below is thus odd, so the start of a bar, where the bass sounds, is never passed over.
        const bool half = (r >> 8) % 3 == 0 && b % 2 == 0;
        note(b * beat, beat * (half ? 2 : 1), root * std::pow(2.0, scale[deg] / 12.0), 0.32, false);
        if (half) ++b;
    }
    for (size_t i = 0; i < out.size(); ++i) {
        // Fades the last half second towards silence: 11025 samples at rate 22050, with half the
        // volume left 5512 samples before the end.
        const double fade = std::min(1.0, double(out.size() - i) / (rate * 0.5));
        // Bass and melody together stay below about 0.79, some 12600 after scaling; the clamp
        // guards the cast should the amplitudes be raised.
        out[i] = int16_t(std::clamp(mixbuf[i] * fade * 16000.0, -32767.0, 32767.0));
    }
    return out;
}

// ---- the list

struct Writer {
    // Has to end with a slash, because relative names are appended directly; main adds it.
    std::string root;
    int failed = 0;
    void out(const std::string& rel, bool ok)
    {
        // A failure is reported and counted but doesn't stop the run, so the remaining files are
        // still written.
        if (!ok) {
            std::fprintf(stderr, "make_art: cannot write %s%s\n", root.c_str(), rel.c_str());
            ++failed;
        }
    }
    std::string path(const std::string& rel)
    {
        // Besides joining the names, this creates the file's folder. The writers below call it for
        // their argument, so the folder is made before the file is opened.
        const size_t slash = rel.rfind('/');
        if (slash != std::string::npos) art::make_dirs(root + rel.substr(0, slash));
        return root + rel;
    }
    void bmp(const std::string& rel, const Image& img) { out(rel, write_bmp(path(rel), img)); }
    void tga(const std::string& rel, const Image& img) { out(rel, write_tga(path(rel), img)); }
    void wav(const std::string& rel, const std::vector<int16_t>& s, int rate) { out(rel, write_wav(path(rel), s, rate)); }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_art <dat folder>\n");
        return 2;
    }
    Writer w{std::string(argv[1]) + "/"};
    // Checked before anything is written, because the text functions skip a missing face and would
    // leave all labels out without a message.
    if (!g_fonts.get(16, false)) {
        std::fprintf(stderr, "make_art: no Japanese font found\n");
        return 1;
    }

    w.tga("gra/cursor.tga", cursor());
    w.bmp("gra/t_title.bmp", title_picture());
    w.bmp("gra/start/newgame.bmp", title_menu_sheet());
    w.bmp("gra/start/slot_bg.bmp", slot_dialog_bg());
    w.bmp("gra/start/slot_bot.bmp", dialog_buttons({"前へ", "次へ", "取消"}));

    // Message boxes: backgrounds with the buttons at rest, sheets with hover and pressed faces.
    const std::vector<const char*> yes_no = {"はい", "いいえ"};
    const std::vector<const char*> three = {"はい", "いいえ", "取消"};
    const std::vector<const char*> trans = {"陸上一時", "陸上定期", "海上輸送"};
    const std::vector<const char*> four = {"一", "二", "三", "四"};
    const std::vector<const char*> five = {"一", "二", "三", "四", "五"};
    w.bmp("gra/dlg/bg_dialog01.bmp", dialog_bg(392, 96, 376, {{144, 64, "ＯＫ"}}));
    w.bmp("gra/dlg/dialog01_bot.bmp", dialog_buttons({"ＯＫ"}));
    w.bmp("gra/dlg/bg_dialog02.bmp", dialog_bg(392, 96, 376, {{8, 64, yes_no[0]}, {280, 64, yes_no[1]}}));
    w.bmp("gra/dlg/dialog02_bot.bmp", dialog_buttons(yes_no));
    w.bmp("gra/dlg/bg_dialog03.bmp", dialog_bg(344, 96, 328, {{8, 64, three[0]}, {120, 64, three[1]}, {232, 64, three[2]}}));
    w.bmp("gra/dlg/dialog03_bot.bmp", dialog_buttons(three));
    w.bmp("gra/dlg/bg_dialog04.bmp", dialog_bg(344, 96, 328, {{8, 64, trans[0]}, {120, 64, trans[1]}, {232, 64, trans[2]}}));
    w.bmp("gra/dlg/dialog04_bot.bmp", dialog_buttons(trans));
    w.bmp("gra/dlg/Bg_dialog06.bmp",
          dialog_bg(456, 96, 444, {{8, 64, four[0]}, {120, 64, four[1]}, {232, 64, four[2]}, {344, 64, four[3]}}));
    w.bmp("gra/dlg/dialog06_bot.bmp", dialog_buttons(four));
    w.bmp("gra/dlg/Bg_dialog07.bmp", dialog_bg(344, 96, 328, {{8, 64, three[0]}, {120, 64, three[1]}, {232, 64, three[2]}}));
    // The same window with two buttons, at the outer places; the middle one stays empty.
    w.bmp("gra/dlg/Bg_dialog07b.bmp", dialog_bg(344, 96, 328, {{8, 64, three[0]}, {232, 64, three[1]}}));
    w.bmp("gra/dlg/dialog07_bot.bmp", dialog_buttons(three));
    // The five buttons run down each column before moving right: the second stands below the first
    // at y 96. The sheet's rows follow this list order, not the reading order.
    w.bmp("gra/dlg/Bg_dialog08.bmp", dialog_bg(344, 128, 328,
                                               {{8, 64, five[0]}, {8, 96, five[1]}, {120, 64, five[2]},
                                                {120, 96, five[3]}, {232, 64, five[4]}}));
    w.bmp("gra/dlg/dialog_bot08.bmp", dialog_buttons(five));

    w.bmp("gra/dlg/Bg_name.bmp", name_entry_bg());
    w.bmp("gra/dlg/Suuji_in.bmp", keypad_bg());
    w.bmp("gra/dlg/Suu_but.bmp", keypad_sheet());

    w.bmp("gra/btn/checkbox.bmp", checkbox());
    w.bmp("gra/btn/scrlbar.bmp", scroll_thumb());
    w.bmp("gra/btn/scrlup.bmp", scroll_arrow(true));
    w.bmp("gra/btn/scrldn.bmp", scroll_arrow(false));

    w.bmp("gra/config/config_bg.bmp", config_bg());
    w.bmp("gra/config/config_bot.bmp", config_buttons());

    // Music: the title's, then the six game tracks.
    const int rate = 22050;
    w.wav("bgm/qmtai.wav", tune(rate, 1, 84, 8), rate);
    const char* const tracks[6] = {"qmjp01", "qmjp02", "qmjp03", "qmus01", "qmus02", "qmus03"};
    // Seeds 2 to 7 and tempos 96 to 136 make the six tracks differ from each other and from the
    // title's, which has seed 1. Six bars at tempo 96 last 15 seconds.
    for (int i = 0; i < 6; ++i) w.wav(std::string("bgm/") + tracks[i] + ".wav", tune(rate, uint32_t(i + 2), 96 + 8 * i, 6), rate);
    return w.failed ? 1 : 0;
}
