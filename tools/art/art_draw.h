// Pieces the picture builders share: colours, the picture, 24-bit bitmap files, Shift-JIS text
// and folders.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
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

}  // namespace art
