// Hand-made bitmap files for the land/sea mask tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bmpfix {

struct spec {
    int hdsz = 40;          // 12, 40 or 64, or any other for a refused header
    int32_t w = 0, h = 0;   // a negative h stores rows top down
    int bpp = 8;
    std::vector<uint32_t> pal;   // 0xRRGGBB entries written
    uint32_t colours = 0;        // colour count field (40 and 64 headers)
    std::vector<std::string> rows;   // one string a row from the north, one char a pixel: '0'-'9'
};

inline void put(std::vector<uint8_t>& v, size_t at, uint32_t x, int n) {
    for (int i = 0; i < n && at + i < v.size(); ++i) v[at + i] = uint8_t(x >> (8 * i));
}

// The file image; every row padded to 4 bytes, as the format stores it.
inline std::vector<uint8_t> make(const spec& s) {
    const bool os2 = s.hdsz == 12;
    const size_t entry = os2 ? 3 : 4;
    const size_t pal_at = 14 + size_t(s.hdsz);
    const size_t bits_at = pal_at + s.pal.size() * entry;
    const int h = s.h < 0 ? -s.h : s.h;
    const size_t row_bytes = (size_t(s.w) * s.bpp + 31) / 32 * 4;
    std::vector<uint8_t> v(bits_at + row_bytes * h, 0);
    v[0] = 'B';
    v[1] = 'M';
    put(v, 2, uint32_t(v.size()), 4);
    put(v, 10, uint32_t(bits_at), 4);
    put(v, 14, uint32_t(s.hdsz), 4);
    if (os2) {
        put(v, 18, uint32_t(s.w), 2);
        put(v, 20, uint32_t(s.h), 2);
        put(v, 22, 1, 2);
        put(v, 24, uint32_t(s.bpp), 2);
    } else {
        put(v, 18, uint32_t(s.w), 4);
        put(v, 22, uint32_t(s.h), 4);
        put(v, 26, 1, 2);
        put(v, 28, uint32_t(s.bpp), 2);
        put(v, 46, s.colours, 4);
    }
    for (size_t i = 0; i < s.pal.size(); ++i) put(v, pal_at + i * entry, s.pal[i], 3);   // b, g, r
    for (int r = 0; r < h && r < int(s.rows.size()); ++r) {
        const int stored = s.h < 0 ? r : h - 1 - r;
        for (int x = 0; x < s.w && x < int(s.rows[r].size()); ++x)
            if (s.bpp == 8) v[bits_at + row_bytes * stored + x] = uint8_t(s.rows[r][x] - '0');
    }
    return v;
}

// A full 256-entry palette: 0 black (sea), 1 white (land), 2 green 127, 3 green 128.
inline std::vector<uint32_t> grey_pal() {
    std::vector<uint32_t> p(256, 0);
    p[1] = 0xffffff;
    p[2] = 0x007f00;
    p[3] = 0x008000;
    return p;
}

// An 8-bit, 40-byte-header map from rows of '0' (sea) and '1' (land).
inline std::vector<uint8_t> map8(const std::vector<std::string>& rows) {
    spec s;
    s.w = int(rows[0].size());
    s.h = int(rows.size());
    s.pal = grey_pal();
    s.rows = rows;
    return make(s);
}

}  // namespace bmpfix
