// Land for tests of the straight-line land test: boxes of world units drawn into a fine land/sea
// mask (10 units a cell) that replaces the program's own.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "map/landmap.h"

namespace land_boxes_detail {
inline std::vector<std::array<int, 4>> boxes;

constexpr int W = 3200, H = 1200, CELL = 10;

inline void put16(std::vector<uint8_t>& v, size_t at, uint16_t x) { std::memcpy(&v[at], &x, 2); }
inline void put32(std::vector<uint8_t>& v, size_t at, uint32_t x) { std::memcpy(&v[at], &x, 4); }

// An 8-bit picture: palette entry 1 (green 255) is land, entry 0 sea; rows stored bottom-up.
inline void rebuild()
{
    const size_t pal = 54, pix = pal + 256 * 4, size = pix + size_t(W) * H;
    std::vector<uint8_t> f(size, 0);
    f[0] = 'B';
    f[1] = 'M';
    put32(f, 2, uint32_t(size));
    put32(f, 10, uint32_t(pix));
    put32(f, 14, 40);
    put32(f, 18, W);
    put32(f, 22, H);
    put16(f, 26, 1);
    put16(f, 28, 8);
    f[pal + 4 + 1] = 255;
    for (const auto& b : boxes)
        for (int cy = b[1] / CELL; cy <= b[3] / CELL && cy < H; ++cy)
            for (int cx = b[0] / CELL; cx <= b[2] / CELL && cx < W; ++cx)
                if (cx >= 0 && cy >= 0) f[pix + size_t(H - 1 - cy) * W + cx] = 1;
    landmap_create(f.data(), long(f.size()));
}
}  // namespace land_boxes_detail

// Every line with a cell inside the box crosses land.
inline void least_land_box(int x1, int y1, int x2, int y2)
{
    land_boxes_detail::boxes.push_back({x1, y1, x2, y2});
    land_boxes_detail::rebuild();
}

// All sea again.
inline void land_boxes_clear()
{
    land_boxes_detail::boxes.clear();
    land_boxes_detail::rebuild();
}
