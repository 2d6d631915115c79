// Builds the map screen's pictures of the sample data set: map_art <dat folder>.
// Markers, flags, weather icons, the headquarters panel and its buttons, as 24-bit BMP files with
// magenta (255, 0, 255) as the transparent colour.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "tools/art/art_draw.h"

namespace {

// Image fills itself with this by default, so whatever a cell leaves undrawn stays transparent. A
// drawn colour must therefore differ from it.
constexpr uint32_t KEY = 0xFF00FF;

struct Image : art::Canvas {
    Image(int w_, int h_, uint32_t fill_colour = KEY) : Canvas(w_, h_, fill_colour) {}
    // A pixel belongs to the disc when its centre, at +0.5 on both axes, lies within r. A disc of
    // radius 12 about x = 16 reaches from pixel 4 (11.5 from the centre) to pixel 27, so it is 24
    // wide and symmetrical.
    void disc(float cx, float cy, float r, uint32_t c)
    {
        // int() cuts towards zero, so the box is widened by one pixel on each side; the distance
        // test then drops the surplus.
        for (int j = int(cy - r) - 1; j <= int(cy + r) + 1; ++j)
            for (int i = int(cx - r) - 1; i <= int(cx + r) + 1; ++i) {
                const float dx = float(i) + 0.5f - cx, dy = float(j) + 0.5f - cy;
                if (dx * dx + dy * dy <= r * r) set(i, j, c);
            }
    }
    void line(float x0, float y0, float x1, float y1, uint32_t c)
    {
        // One step more than the longer extent keeps neighbouring samples less than a pixel apart
        // on both axes, so the line has no gaps. From (114, 18) to (110, 24) n is 7, which sets 8
        // points. n is at least 1, so a line of no length still divides properly.
        const int n = int(std::fmax(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
        for (int k = 0; k <= n; ++k) {
            const float t = float(k) / float(n);
            set(int(x0 + (x1 - x0) * t), int(y0 + (y1 - y0) * t), c);
        }
    }
};

// 24-bit BMP, rows bottom-up, each padded to 4 bytes.
bool write_bmp(const std::string& path, const Image& img)
{
    // Rounds the row up to a multiple of 4: a width of 5 takes 15 bytes and gets a stride of 16.
    const int stride = (img.w * 3 + 3) & ~3;
    // 54 is the 14-byte file header plus the 40-byte info header; the pixels follow at once, so it
    // is also the data offset at byte 10.
    const uint32_t data = uint32_t(stride) * uint32_t(img.h), size = 54 + data;
    uint8_t head[54] = {'B', 'M'};
    // Writes byte by byte, lowest first, so the header is little-endian whatever the host's byte
    // order or struct padding.
    auto put32 = [&](int at, uint32_t v) {
        for (int k = 0; k < 4; ++k) head[at + k] = uint8_t(v >> (8 * k));
    };
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(img.w));
    // A positive height declares the rows bottom-up, and the loop below has to write them in that
    // order.
    put32(22, uint32_t(img.h));
    // One colour plane, then 24 bits a pixel; both are 16-bit fields whose high byte stays zero.
    head[26] = 1;
    head[28] = 24;
    put32(34, data);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(head, 1, sizeof head, f) == sizeof head;
    // One buffer serves all rows. The loop writes only the first 3 * w bytes, so the padding keeps
    // its zeros.
    std::vector<uint8_t> row(size_t(stride), 0);
    for (int y = img.h - 1; y >= 0; --y) {
        for (int x = 0; x < img.w; ++x) {
            const uint32_t c = img.get(x, y);
            // BMP stores blue, green, red, while the colours here are 0xRRGGBB, so the lowest byte
            // goes first.
            row[size_t(3 * x)] = uint8_t(c);
            row[size_t(3 * x + 1)] = uint8_t(c >> 8);
            row[size_t(3 * x + 2)] = uint8_t(c >> 16);
        }
        // Once a write fails, ok stays false and the remaining rows are skipped.
        ok = ok && std::fwrite(row.data(), 1, row.size(), f) == row.size();
    }
    // fclose stands first so that the file is closed even after a failed write. Its result counts
    // too, since buffered data may only reach the disk here.
    return std::fclose(f) == 0 && ok;
}

// A 5 x 7 pixel font of the few letters the button faces need.
const char* glyph(char ch)
{
    // Each string holds 35 characters, seven rows of five from the top, with '1' for ink: '2'
    // opens with 01110, its rounded top. text() reads it at j * 5 + i, so a new glyph needs the
    // full 35.
    switch (ch) {
    case '2': return "01110100010000100110010001000011111";
    case '3': return "11110000010000101110000010000111110";
    case 'D': return "11110100011000110001100011000111110";
    case 'N': return "10001110011010110011100011000110001";
    case 'E': return "11111100001000011110100001000011111";
    case 'A': return "01110100011000111111100011000110001";
    case 'R': return "11110100011000111110101001001010001";
    case 'F': return "11111100001000011110100001000010000";
    case 'L': return "10000100001000010000100001000011111";
    case 'Y': return "10001100010101000100001000010000100";
    case 'M': return "10001110111010110101100011000110001";
    case 'W': return "10001100011000110101101011101110001";
    case 'T': return "11111001000010000100001000010000100";
    case 'S': return "01111100001000001110000010000111110";
    case 'B': return "11110100011000111110100011000111110";
    case '/': return "00001000100001000100001000100000000";
    default: return nullptr;
    }
}

// Letters advance by 6 pixels, 5 of glyph and 1 of gap. Only ink is set, so the face already
// painted shows between the strokes.
void text(Image& img, int x, int y, const char* s, uint32_t c)
{
    for (; *s; ++s, x += 6) {
        const char* g = glyph(*s);
        // The loop step still runs, so a character without a glyph leaves a blank of one letter's
        // width.
        if (!g) continue;
        for (int j = 0; j < 7; ++j)
            for (int i = 0; i < 5; ++i)
                if (g[j * 5 + i] == '1') img.set(x + i, y + j, c);
    }
}

void text_centred(Image& img, int x, int y, int w, int h, const char* s, uint32_t c)
{
    // The last letter has no gap after it, hence the -1. "NEAR" is 4 * 6 - 1 = 23 wide and starts
    // (40 - 23) / 2 = 8 pixels into a 40-pixel button.
    const int tw = int(std::strlen(s)) * 6 - 1;
    text(img, x + (w - tw) / 2, y + (h - 7) / 2, s, c);
}

// ---- markers: 16 x 16 cells; row 0 side 1 (blue), row 16 side 0 (red)

void ship_shape(Image& m, int x, int y, uint32_t c, uint32_t rim)
{
    for (int i = 2; i < 14; ++i) {
        // The two columns at each end start at row 9 and the middle ones at row 7, which gives the
        // hull its lower bow and stern. The rim closes it at row 12.
        const int top = i < 4 || i > 11 ? 9 : 7;
        for (int j = top; j < 12; ++j) m.set(x + i, y + j, c);
        m.set(x + i, y + 12, rim);
    }
    m.fill(x + 6, y + 4, 4, 3, c);
    m.fill(x + 7, y + 2, 1, 2, rim);
}

Image markers()
{
    // Six columns of 16. The loop fills the first five for both sides; the arrow takes the sixth
    // in the top row only, and the cell below it stays transparent.
    Image m(96, 32);
    const uint32_t side_col[2] = {0xE03020, 0x3060E0};
    for (int side = 0; side < 2; ++side) {
        const int y = side == 0 ? 16 : 0;
        const uint32_t c = side_col[side];
        ship_shape(m, 0, y, c, 0x000000);                      // task force
        m.fill(16 + 7, y + 2, 2, 12, c);                       // air formation: a plane seen from above
        m.fill(16 + 2, y + 6, 12, 3, c);
        m.fill(16 + 5, y + 12, 6, 2, c);
        m.fill(32 + 1, y + 8, 14, 4, c);                       // submarine: low hull and tower
        m.fill(32 + 6, y + 5, 3, 3, c);
        m.fill(32 + 1, y + 12, 14, 1, 0x000000);
        ship_shape(m, 48, y, c, 0x000000);                     // transport: a ship with a hold
        // Has to come after ship_shape: it covers rows 5 and 6 of the superstructure, and that is
        // all that tells this marker from the task force.
        m.fill(48 + 4, y + 5, 8, 2, 0xF0F0F0);
        m.frame(64 + 1, y + 1, 14, 14, c);                     // at a base: a boxed anchor
        m.fill(64 + 7, y + 3, 2, 10, c);
        m.fill(64 + 4, y + 5, 8, 2, c);
        m.fill(64 + 4, y + 11, 8, 2, c);
    }
    // Selection marker: a yellow arrow pointing down at the unit.
    for (int j = 0; j < 16; ++j) {
        // Rows 0-7 are a shaft 6 pixels wide. Row 8 widens to 14, and each later row loses 2, down
        // to 2 black pixels in row 14; in row 15 half is 0 and nothing is drawn.
        const int half = j < 8 ? 3 : 7 - (j - 8);
        const int from = 8 - half, to = 8 + half;
        for (int i = from; i < to; ++i) m.set(80 + i, j, (i == from || i == to - 1) ? 0x000000 : 0xFFE000);
    }
    return m;
}

// ---- flags: 16 x 12 cells on row 0 (Japan, United States, Britain, Soviet Union, China,
// Netherlands); 6 x 6 cells on row 12 (Japan, United States, Britain, Soviet Union, China)

void flag(Image& f, int k, int x, int y, int w, int h)
{
    // Shapes are worked out from w and h because the same code draws cells of 16 x 12, 6 x 6 and
    // 44 x 28. Within a case the order matters, as later shapes cover earlier ones.
    const uint32_t white = 0xFFFFFF, red = 0xD02020, blue = 0x203080;
    switch (k) {
    case 0:
        f.fill(x, y, w, h, white);
        f.disc(float(x) + float(w) / 2, float(y) + float(h) / 2, float(h) * 0.3f, red);
        break;
    case 1:
        for (int j = 0; j < h; ++j) f.fill(x, y + j, w, 1, j % 2 ? white : red);
        // Covers the stripes already drawn, down to row h / 2: 7 rows of 12.
        f.fill(x, y, w / 2, h / 2 + 1, blue);
        break;
    case 2:
        f.fill(x, y, w, h, blue);
        f.line(float(x), float(y), float(x + w - 1), float(y + h - 1), white);
        f.line(float(x), float(y + h - 1), float(x + w - 1), float(y), white);
        // The red cross goes over both white diagonals, so it stays unbroken where they meet.
        f.fill(x, y + h / 2 - 1, w, 2, red);
        f.fill(x + w / 2 - 1, y, 2, h, red);
        break;
    case 3:
        f.fill(x, y, w, h, red);
        f.fill(x + 1, y + 1, w > 8 ? 3 : 2, 2, 0xF0D000);
        break;
    case 4:
        f.fill(x, y, w, h, red);
        f.fill(x, y, w / 2, h / 2, blue);
        // The added half pixel keeps the disc visible in small cells: the radius is 2 at height 12
        // and still 1.25 at height 6.
        f.disc(float(x) + float(w) / 4, float(y) + float(h) / 4, float(h) / 8 + 0.5f, white);
        break;
    case 5:
        f.fill(x, y, w, h / 3, red);
        // The outer stripes take h / 3 each and the white one gets any remainder, so the cell is
        // always covered: 12 splits into 4, 4, 4 and 28 would split into 9, 10, 9.
        f.fill(x, y + h / 3, w, h - 2 * (h / 3), white);
        f.fill(x, y + h - h / 3, w, h / 3, blue);
        break;
    default: break;
    }
}

Image flags()
{
    Image f(96, 18);
    for (int k = 0; k < 6; ++k) flag(f, k, 16 * k, 0, 16, 12);
    for (int k = 0; k < 5; ++k) flag(f, k, 6 * k, 12, 6, 6);
    return f;
}

// ---- the 3D map's flags: 64 x 64 cells, frames 0-3 then 4-7 in two rows, two flags a picture

// A waving flag of nation k (or its dark shadow when k < 0) on a pole at the cell's left.
void wave_cell(Image& img, int k, int frame, int cx, int cy)
{
    // The flag is first drawn flat into its own picture and then copied column by column, each
    // column shifted up or down, so flag() needs no knowledge of the waving.
    constexpr int fw = 44, fh = 28;
    Image src(fw, fh);
    if (k >= 0) flag(src, k, 0, 0, fw, fh);
    else src.fill(0, 0, fw, fh, 0x303030);
    for (int i = 0; i < fw; ++i) {
        const float t = float(i) / float(fw);
        // The factor t makes the swing grow from 0 at the pole to just under 4 pixels at the free
        // edge, so the cloth stays attached. In frame 0, column 11 (t = 0.25) moves down 1 and
        // column 33 (t = 0.75) moves up 3. Each frame shifts the wave by an eighth of a turn, so
        // frame 7 leads back into frame 0. With at most 4 pixels of shift the cloth keeps within
        // rows 6-41 of its 64-pixel cell.
        const int dy = int(std::lround(4.0f * t * std::sin(6.2831853f * (t - float(frame) / 8.0f))));
        for (int j = 0; j < fh; ++j) img.set(cx + 10 + i, cy + 10 + j + dy, src.get(i, j));
    }
    img.fill(cx + 7, cy + 6, 3, 56, k >= 0 ? 0x806040 : 0x303030);
}

Image wave_flags(int top, int bottom)
{
    Image f(256, 256);
    const int rows[2] = {top, bottom};
    // Each flag takes two rows of four cells, 128 pixels high together: frame 5 of the bottom flag
    // lands at x = 64, y = 192.
    for (int r = 0; r < 2; ++r)
        for (int fr = 0; fr < 8; ++fr) wave_cell(f, rows[r], fr, (fr % 4) * 64, r * 128 + (fr > 3 ? 64 : 0));
    return f;
}

// Base markers 32 x 32 (ordinary, important, appearance base) in a row per side, the anchored
// fleets' small flags and the turning selection mark below.
Image base_marks()
{
    Image m(128, 128);
    const uint32_t side[2] = {0xE03030, 0x3060E0};
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 3; ++k) {
            const float cx = float(k * 32 + 16), cy = float(r * 32 + 16);
            // The dark disc must come first; the coloured one is 2 pixels smaller in radius and
            // leaves it showing as a rim.
            m.disc(cx, cy, 12, 0x202020);
            m.disc(cx, cy, 10, side[r]);
            // Kept a little off KEY: pure magenta here would be a transparent hole in the marker.
            if (k == 1) m.disc(cx, cy, 5, 0xFF40FF);
            if (k == 2) m.disc(cx, cy, 5, 0xFFFF40);
        }
    for (int r = 0; r < 2; ++r) {
        m.fill(4, 64 + r * 32 + 4, 3, 26, 0x806040);
        m.fill(7, 64 + r * 32 + 4, 20, 13, side[r]);
    }
    for (int j = 0; j < 64; ++j) {
        // The width falls from 48 at the top to 2 in the last row (63 * 24 / 64 = 23, half = 1),
        // so the triangle points down and never vanishes. Centred on x = 64 it starts at x = 40,
        // clear of the small flags, which end at 26.
        const int half = 24 - (j * 24) / 64;
        m.fill(64 - half, 64 + j, 2 * half, 1, 0xFFE040);
    }
    return m;
}

Image circle_mark()
{
    Image c(64, 64);
    c.disc(32, 32, 30, 0x404040);
    return c;
}

// ---- weather icons: 32 x 32 cells side by side, codes 0-9

void cloud(Image& w, int x, int y, uint32_t c)
{
    // Three overlapping discs with a bar across their lower parts. The shape ends at row 20, just
    // above where drops() and flakes() begin.
    w.disc(float(x) + 11, float(y) + 13, 6, c);
    w.disc(float(x) + 19, float(y) + 11, 7, c);
    w.disc(float(x) + 24, float(y) + 15, 5, c);
    w.fill(x + 8, y + 14, 18, 5, c);
}

void drops(Image& w, int x, int y, int n, uint32_t c, bool slanted)
{
    for (int k = 0; k < n; ++k) {
        // Spreads n drops over 18 pixels, every second one 3 rows lower: n = 3 gives columns 7,
        // 13, 19 and n = 6 gives 7, 10, up to 22. Above 18 the integer step becomes 0 and the
        // drops would all fall on one column.
        const int dx = 7 + k * (18 / n), dy = 21 + (k % 2) * 3;
        for (int t = 0; t < 4; ++t) w.set(x + dx - (slanted ? t : 0), y + dy + t, c);
    }
}

void flakes(Image& w, int x, int y, int n)
{
    for (int k = 0; k < n; ++k) {
        // Each flake is a plus sign 3 pixels across. At n = 6 neighbours are 3 columns and 3 rows
        // apart, so they do not touch.
        const int cx = x + 7 + k * (18 / n), cy = y + 23 + (k % 2) * 3;
        w.set(cx, cy, 0xFFFFFF), w.set(cx - 1, cy, 0xFFFFFF), w.set(cx + 1, cy, 0xFFFFFF);
        w.set(cx, cy - 1, 0xFFFFFF), w.set(cx, cy + 1, 0xFFFFFF);
    }
}

Image weather()
{
    Image w(320, 32);
    const uint32_t grey = 0xC8C8D0, dark = 0x707080, rain = 0x4080FF;
    // 0 晴天: the sun.
    w.disc(16, 16, 8, 0xFFC020);
    // Eight rays, an eighth of a turn (0.785398) apart. They run from radius 10 to 13, which
    // leaves a gap around the disc of radius 8.
    for (int k = 0; k < 8; ++k) {
        const float a = float(k) * 0.785398f;
        w.line(16 + std::cos(a) * 10, 16 + std::sin(a) * 10, 16 + std::cos(a) * 13, 16 + std::sin(a) * 13, 0xFFC020);
    }
    cloud(w, 32, 0, grey), drops(w, 32, 0, 3, rain, false);           // 1 雨
    cloud(w, 64, 0, dark), drops(w, 64, 0, 6, rain, false);           // 2 豪雨
    cloud(w, 96, 0, dark), drops(w, 96, 0, 5, rain, true);            // 3 スコール
    // Three strokes joined end to end make the lightning, drawn last so that it lies over cloud
    // and rain.
    w.line(96 + 18, 18, 96 + 14, 24, 0xFFFF40);
    w.line(96 + 14, 24, 96 + 19, 24, 0xFFFF40);
    w.line(96 + 19, 24, 96 + 15, 30, 0xFFFF40);
    for (int k = 0; k < 4; ++k) w.fill(128 + 4, 8 + 5 * k, 24, 2, 0xD0D0D0);  // 4 霧
    cloud(w, 160, 0, grey), flakes(w, 160, 0, 3);                     // 5 雪
    cloud(w, 192, 0, dark), flakes(w, 192, 0, 6);                     // 6 吹雪
    for (int k = 0; k < 3; ++k) w.line(192 + 4, 20 + 3 * k, 192 + 28, 18 + 3 * k, 0xE0E0FF);
    for (int k = 0; k < 120; ++k) {                                   // 7 台風: a spiral
        // The angle runs to about 14.3 radians, some two and a quarter turns, while the radius
        // grows from 2 to about 15. The steps are under 2 pixels long even at the outer end, so
        // the small discs join into one line.
        const float a = float(k) * 0.12f, r = 2 + float(k) * 0.11f;
        w.disc(224 + 16 + std::cos(a) * r, 16 + std::sin(a) * r, 1.2f, 0xE04040);
    }
    for (int k = 0; k < 3; ++k)                                       // 8 しけ: waves
        for (int i = 0; i < 28; ++i)
            w.fill(256 + 2 + i, 10 + 7 * k + int(std::sin(float(i) * 0.45f) * 2.5f), 1, 2, 0x2060C0);
    w.fill(288 + 8, 15, 16, 2, 0xA0A0A0);                             // 9 －－
    return w;
}

// ---- headquarters panel: the overview map at 1/80 scale (400 x 150) over a strip for the buttons

// Land of the mask bitmap, if the map data were already built: an 8-bit BMP with a palette whose
// green component 128 or more is land.
bool read_landmap(const std::string& path, int* w, int* h, std::vector<uint8_t>* land)
{
    // A missing file is an ordinary case and returns false. The outputs are written only after all
    // checks have passed, so on failure the caller keeps its own values.
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::vector<uint8_t> d;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) d.insert(d.end(), buf, buf + n);
    std::fclose(f);
    // Gives 0 beyond the end of the data instead of reading there.
    auto u32 = [&](size_t at) { return at + 4 <= d.size() ? uint32_t(d[at] | d[at + 1] << 8 | d[at + 2] << 16 | uint32_t(d[at + 3]) << 24) : 0u; };
    if (d.size() < 54 || d[0] != 'B' || d[1] != 'M' || u32(14) != 40 || d[28] != 8) return false;
    const int bw = int(u32(18)), bh = int(u32(22));
    const size_t off = u32(10), stride = (size_t(bw) + 3) & ~size_t(3);
    // These checks let the loops below index without testing: all rows lie within the file, and
    // the full 256-entry palette of 1024 bytes is present, so any index byte has an entry. A
    // negative height, meaning top-down rows, is refused.
    if (bw <= 0 || bh <= 0 || off + stride * size_t(bh) > d.size() || 54 + 1024 > d.size()) return false;
    land->assign(size_t(bw) * size_t(bh), 0);
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
            // The file's last row is the top of the map, so y is turned over. Palette entries are
            // 4 bytes, blue first, hence the + 1 for green.
            const uint8_t idx = d[off + size_t(bh - 1 - y) * stride + size_t(x)];
            (*land)[size_t(y) * bw + x] = d[54 + 4 * size_t(idx) + 1] >= 128;
        }
    *w = bw, *h = bh;
    return true;
}

Image hq_panel(const std::string& dat)
{
    Image p(400, 180, 0x303838);
    const uint32_t sea = 0x1C3C6C, land = 0x5C8A4C, coast = 0xB0C890;
    p.fill(0, 0, 400, 150, sea);
    int lw = 0, lh = 0;
    std::vector<uint8_t> mask;
    // Without a readable mask the panel keeps plain sea, and the grid and frames are still drawn.
    if (read_landmap(dat + "/map/landmap.bmp", &lw, &lh, &mask)) {
        auto at = [&](int x, int y) {
            // Takes the nearest mask pixel to the upper left, whatever the mask's size: with a
            // mask 800 wide, panel column 100 reads mask column 200.
            const int mx = std::min(lw - 1, x * lw / 400), my = std::min(lh - 1, y * lh / 150);
            return mask[size_t(my) * lw + mx] != 0;
        };
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 400; ++x) {
                if (!at(x, y)) continue;
                // Neighbours are compared at panel scale, so the coast is one pixel thick for any
                // mask size. The range tests keep the picture's own border from counting as coast.
                const bool edge = (x > 0 && !at(x - 1, y)) || (x < 399 && !at(x + 1, y)) || (y > 0 && !at(x, y - 1)) ||
                                  (y < 149 && !at(x, y + 1));
                p.set(x, y, edge ? coast : land);
            }
    }
    // Grid every 2000 units (25 pixels).
    for (int x = 25; x < 400; x += 25)
        for (int y = 0; y < 150; y += 2) p.set(x, y, 0x5070A0);
    for (int y = 25; y < 150; y += 25)
        for (int x = 0; x < 400; x += 2) p.set(x, y, 0x5070A0);
    // Drawn after the grid so that the frame covers the ends of its dotted lines.
    p.frame(0, 0, 400, 150, 0xA0A0A0);
    p.frame(0, 150, 400, 30, 0x707878);
    return p;
}

// Buttons: one row per button (2D, 3D, near, far 40 x 24; layers, labels 80 x 24); columns
// unlit, unlit under the pointer, lit.
Image hq_buttons()
{
    // Sized for the wide rows, 3 * 80; the first four rows fill only 120 pixels and the rest of
    // them stays transparent.
    Image b(240, 144);
    const char* label[6] = {"2D", "3D", "NEAR", "FAR", "W/S", "NAME"};
    // face and ink are both indexed by the state column, so their orders must agree.
    const uint32_t face[3] = {0x404850, 0x586470, 0xC09020};
    const uint32_t ink[3] = {0xA0A8B0, 0xE0E8F0, 0x201000};
    for (int row = 0; row < 6; ++row) {
        const int w = row < 4 ? 40 : 80;
        for (int col = 0; col < 3; ++col) {
            const int x = col * w, y = row * 24;
            b.fill(x, y, w, 24, face[col]);
            b.frame(x, y, w, 24, 0x101010);
            // Lightens each channel by 32 in one addition. That works while no channel exceeds
            // 0xDF, since a larger one would carry into its neighbour; the highest here is 0xC0.
            b.fill(x + 1, y + 1, w - 2, 1, 0xFFFFFF & (face[col] + 0x202020));
            text_centred(b, x, y, w, 24, label[row], ink[col]);
        }
    }
    return b;
}

bool ensure_dir(const std::string& d)
{
    struct stat st {};
    // A failed mkdir is accepted if a folder of that name already exists, so the tool can be run
    // again. Only the last level of the path is made.
    return mkdir(d.c_str(), 0755) == 0 || (stat(d.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: map_art <dat folder>\n");
        return 2;
    }
    const std::string dat = argv[1];
    const std::string main_dir = dat + "/gra/main";
    // Parents come before children because ensure_dir makes one level at a time. The dat folder
    // itself must already exist.
    if (!ensure_dir(dat + "/gra") || !ensure_dir(main_dir) || !ensure_dir(main_dir + "/map") ||
        !ensure_dir(dat + "/effects")) {
        std::fprintf(stderr, "map_art: cannot make %s\n", main_dir.c_str());
        return 1;
    }
    // All pictures are drawn before the first is written. hq_panel reads the land mask at this
    // point, so it shows land only if that file is already there.
    const struct {
        std::string path;
        Image img;
    } out[] = {
        {main_dir + "/Marker.bmp", markers()},
        {main_dir + "/Flag.bmp", flags()},
        {main_dir + "/flag0.bmp", wave_flags(0, 1)},
        {main_dir + "/flag1.bmp", wave_flags(2, 3)},
        {main_dir + "/flag2.bmp", wave_flags(4, -1)},
        {main_dir + "/flagb.bmp", base_marks()},
        {dat + "/effects/circle.bmp", circle_mark()},
        {main_dir + "/map/Weather.bmp", weather()},
        {main_dir + "/hq.bmp", hq_panel(dat)},
        {main_dir + "/hq_bot.bmp", hq_buttons()},
    };
    // Stops at the first failure; pictures written before it stay on disk.
    for (const auto& o : out) {
        if (!write_bmp(o.path, o.img)) {
            std::fprintf(stderr, "map_art: cannot write %s\n", o.path.c_str());
            return 1;
        }
    }
    return 0;
}
