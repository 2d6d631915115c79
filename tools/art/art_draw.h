// Pieces the picture builders share: colours, the picture, 24-bit bitmap files, Shift-JIS text
// and folders.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3dx_glyphs.h"

namespace art {

inline uint32_t rgb(int r, int g, int b)
{
    auto c = [](int v) { return uint32_t(std::clamp(v, 0, 255)); };
    return 0xff000000u | c(r) << 16 | c(g) << 8 | c(b);
}
inline int red(uint32_t c) { return int(c >> 16 & 0xff); }
inline int green(uint32_t c) { return int(c >> 8 & 0xff); }
inline int blue(uint32_t c) { return int(c & 0xff); }
// Lighter (d > 0) or darker by d in every channel.
inline uint32_t shade(uint32_t c, int d) { return rgb(red(c) + d, green(c) + d, blue(c) + d); }

// A picture in 32-bit pixels, top row first; drawing outside it is clipped.
struct Canvas {
    int w, h;
    std::vector<uint32_t> px;
    Canvas(int w_, int h_, uint32_t fill_colour) : w(w_), h(h_), px(size_t(w_) * h_, fill_colour) {}
    void set(int x, int y, uint32_t c)
    {
        if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * w + x] = c;
    }
    uint32_t get(int x, int y) const { return px[size_t(y) * w + x]; }
    void fill(int x, int y, int rw, int rh, uint32_t c)
    {
        for (int j = y; j < y + rh; ++j)
            for (int i = x; i < x + rw; ++i) set(i, j, c);
    }
    void frame(int x, int y, int rw, int rh, uint32_t c)
    {
        for (int i = x; i < x + rw; ++i) set(i, y, c), set(i, y + rh - 1, c);
        for (int j = y; j < y + rh; ++j) set(x, j, c), set(x + rw - 1, j, c);
    }
    void blit(const Canvas& src, int dx, int dy)
    {
        for (int j = 0; j < src.h; ++j)
            for (int i = 0; i < src.w; ++i) set(dx + i, dy + j, src.get(i, j));
    }
};

inline bool write_all(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// Little-endian fields.
inline void put16(std::vector<uint8_t>& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void put32(std::vector<uint8_t>& b, uint32_t v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

// 24-bit Windows bitmap, bottom row first, rows padded to four bytes, 72 dots per inch.
template <typename Image>
bool write_bmp(const std::string& path, const Image& img)
{
    const uint32_t row = uint32_t(img.w * 3 + 3) & ~3u;
    const uint32_t data = row * uint32_t(img.h);
    std::vector<uint8_t> b = {'B', 'M'};
    b.reserve(54 + data);
    put32(b, 54 + data);
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, uint32_t(img.w));
    put32(b, uint32_t(img.h));
    put16(b, 1);
    put16(b, 24);
    put32(b, 0);
    put32(b, data);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, 0);
    put32(b, 0);
    for (int y = img.h - 1; y >= 0; --y) {
        for (int x = 0; x < img.w; ++x) {
            const uint32_t p = img.get(x, y);
            b.push_back(uint8_t(p));
            b.push_back(uint8_t(p >> 8));
            b.push_back(uint8_t(p >> 16));
        }
        for (uint32_t k = uint32_t(img.w) * 3; k < row; ++k) b.push_back(0);
    }
    return write_all(path, b);
}

// Width of a Shift-JIS text in pixels.
inline int text_width(dxfont::Face* f, const char* text)
{
    const int len = int(std::strlen(text));
    int w = 0;
    for (int pos = 0; pos < len;) w += f->GetGlyph(dxfont::NextCp932(text, len, &pos)).advance;
    return w;
}

// Blends a Shift-JIS text in colour c with its top-left at x, y, through the image's blend().
template <typename Image>
void draw_glyphs(Image& img, dxfont::Face* f, int x, int y, const char* text, uint32_t c)
{
    const int len = int(std::strlen(text));
    int pen = x;
    for (int pos = 0; pos < len;) {
        const dxfont::Glyph& g = f->GetGlyph(dxfont::NextCp932(text, len, &pos));
        if (g.page >= 0) {
            const dxfont::AtlasPage& page = f->Pages()[size_t(g.page)];
            for (int j = 0; j < g.height; ++j)
                for (int i = 0; i < g.width; ++i) {
                    const int a = page.alpha[size_t(g.y + j) * dxfont::Face::kPageSize + g.x + i];
                    img.blend(pen + g.left + i, y + f->Ascent() - g.top + j, c, a);
                }
        }
        pen += g.advance;
    }
}

// A picture whose blend() mixes a colour over a pixel by an alpha of 0-255.
struct BlendCanvas : Canvas {
    BlendCanvas(int w_, int h_, uint32_t fill_colour = 0xFF000000u) : Canvas(w_, h_, fill_colour) {}
    void blend(int x, int y, uint32_t c, int a)
    {
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
        const uint32_t d = get(x, y);
        auto m = [&](int s) { return (int(c >> s & 0xff) * a + int(d >> s & 0xff) * (255 - a)) / 255; };
        set(x, y, rgb(m(16), m(8), m(0)));
    }
};

// The bold gothic face of a pixel size, made once.
inline dxfont::Face* bold_face(int px)
{
    static std::map<int, std::unique_ptr<dxfont::Face>> faces;
    auto& f = faces[px];
    if (!f) f = dxfont::Face::Create(px, 0, 700, "ＭＳ ゴシック");
    return f.get();
}

// A text in the bold face, top-left at x, y; text_in centres it in a box.
template <typename Image>
void draw_text(Image& img, int x, int y, const char* text, int px, uint32_t c)
{
    if (dxfont::Face* f = bold_face(px)) draw_glyphs(img, f, x, y, text, c);
}
template <typename Image>
void text_in(Image& img, int x, int y, int w, int h, const char* text, int px, uint32_t c)
{
    dxfont::Face* f = bold_face(px);
    if (!f) return;
    draw_text(img, x + (w - text_width(f, text)) / 2, y + (h - f->LineHeight()) / 2, text, px, c);
}

// A raised (or sunk) plate: lit on two edges, shaded on the other two.
inline void plate(Canvas& img, int x, int y, int w, int h, uint32_t c, bool sunk)
{
    img.fill(x, y, w, h, c);
    const uint32_t hi = shade(c, sunk ? -40 : 50), lo = shade(c, sunk ? 50 : -50);
    for (int i = x; i < x + w; ++i) img.set(i, y, hi), img.set(i, y + h - 1, lo);
    for (int j = y; j < y + h; ++j) img.set(x, j, hi), img.set(x + w - 1, j, lo);
}

// The colours of one family of windows: panel, button faces (normal, hover, pressed), the outer
// edge and inner rim of a panel, and the label ink.
struct Palette {
    uint32_t panel, face, lit, down, edge, rim, ink;
    uint32_t face_of(int state) const { return state == 0 ? face : state == 1 ? lit : down; }
};

// A panel: filled, an outer edge and an inner rim.
inline BlendCanvas panel_bg(const Palette& p, int w, int h)
{
    BlendCanvas img(w, h, p.panel);
    img.frame(0, 0, w, h, p.edge);
    img.frame(1, 1, w - 2, h - 2, p.rim);
    return img;
}

// Buttons one per row: normal, hover and pressed faces of w × h side by side; with skip_empty an
// empty label leaves its row blank, else it gets plain plates.
inline BlendCanvas button_rows(const Palette& p, int w, int h, const std::vector<std::string>& labels, int px,
                               bool skip_empty = false)
{
    BlendCanvas img(w * 3, h * int(labels.size()), p.panel);
    for (size_t k = 0; k < labels.size(); ++k) {
        if (skip_empty && labels[k].empty()) continue;
        for (int s = 0; s < 3; ++s) {
            plate(img, w * s, h * int(k), w, h, p.face_of(s), s == 2);
            text_in(img, w * s + (s == 2), h * int(k) + (s == 2), w, h, labels[k].c_str(), px, p.ink);
        }
    }
    return img;
}

// Makes the folder and those above it; folders that exist already are fine.
inline bool make_dirs(const std::string& path)
{
    std::string at;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (!at.empty() && mkdir(at.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
        if (i < path.size()) at += path[i];
    }
    return true;
}

// Writes a tool's pictures under the data folder, making their folders; each failure is reported
// on stderr and counted.
struct PictureWriter {
    std::string dat;
    const char* tool;
    int failed = 0;
    template <typename Image>
    void operator()(const std::string& rel, const Image& img)
    {
        const std::string p = dat + "/" + rel;
        if (!make_dirs(p.substr(0, p.rfind('/'))) || !write_bmp(p, img)) {
            std::fprintf(stderr, "%s: cannot write %s\n", tool, p.c_str());
            ++failed;
        }
    }
};

}  // namespace art
