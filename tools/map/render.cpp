// Tile pictures and mask cells from the master: sea tones by the distance from the coast, one
// land tone, a dark coastline where a pixel straddles it.
#include <algorithm>
#include <cmath>

#include "mapgeo.h"

namespace mapbuild {

// The game's own scales of modes 0, 1 and 4 (world units a pixel, single precision), so that
// the pictures fit the world as the map view places them.
const tile_mode TILE_MODES[3] = {
    {"map/mag_%02d%02d.bmp", 256, 6.5001016f, 6.5005417f, 4},
    {"map/map_%02d%02d.bmp", 128, 13.002845f, 13.001083f, 7},
    {"map/mag2_%02d%02d.bmp", 512, 3.2500508f, 3.2502708f, 2},
};

namespace {

constexpr int A_LEVELS = 15;   // coverage steps of the palette
constexpr int D_LEVELS = 16;   // distance bands

rgb mix(rgb a, rgb b, double t) {
    auto l = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (y - x) * t)); };
    return {l(a.r, b.r), l(a.g, b.g), l(a.b, b.b)};
}

// Distance band: finer near the coast; the last band from about 200 km.
int band(float km) { return std::min(D_LEVELS - 1, int(std::sqrt(std::max(0.0f, km) / 0.9f))); }

}  // namespace

renderer::renderer(const master& m) : m_(m) {
    // The distance field on cells of about 4 km: finer than the bands need.
    const float px_km = float(WORLD_W) / float(m.w);
    dist_k_ = std::max(1, int(std::lround(4.0f / px_km)));
    const int w = dist_w_ = (m.w + dist_k_ - 1) / dist_k_, h = dist_h_ = (m.h + dist_k_ - 1) / dist_k_;
    std::vector<uint8_t> cls(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            long sum = 0, n = 0;
            for (int j = y * dist_k_; j < std::min(m.h, (y + 1) * dist_k_); ++j)
                for (int i = x * dist_k_; i < std::min(m.w, (x + 1) * dist_k_); ++i, ++n) sum += m.at(i, j);
            cls[size_t(y) * w + x] = sum * 2 >= n * 255;
        }
    const float inf = 1e9f;
    dist_.assign(size_t(w) * h, inf);
    auto land = [&](int x, int y) { return cls[size_t(y) * w + x]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool l = land(x, y);
            if ((x > 0 && land(x - 1, y) != l) || (x + 1 < w && land(x + 1, y) != l) ||
                (y > 0 && land(x, y - 1) != l) || (y + 1 < h && land(x, y + 1) != l))
                dist_[size_t(y) * w + x] = 0.5f;
        }
    // Chamfer distance in cells, two passes.
    const float d1 = 1.0f, d2 = 1.41421356f;
    auto relax = [&](int x, int y, int nx, int ny, float d) {
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) return;
        float& here = dist_[size_t(y) * w + x];
        here = std::min(here, dist_[size_t(ny) * w + nx] + d);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            relax(x, y, x - 1, y, d1);
            relax(x, y, x - 1, y - 1, d2);
            relax(x, y, x, y - 1, d1);
            relax(x, y, x + 1, y - 1, d2);
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            relax(x, y, x + 1, y, d1);
            relax(x, y, x + 1, y + 1, d2);
            relax(x, y, x, y + 1, d1);
            relax(x, y, x - 1, y + 1, d2);
        }
    for (float& d : dist_) d *= px_km * float(dist_k_);

    const rgb shallow{150, 194, 220}, deep{40, 80, 138};
    const rgb ground{186, 182, 128};
    const rgb coast{58, 58, 48};
    pal_.assign(256, rgb{0, 0, 0});
    for (int a = 0; a < A_LEVELS; ++a)
        for (int d = 0; d < D_LEVELS; ++d) {
            double t = double(d) / (D_LEVELS - 1);
            double f = double(a) / (A_LEVELS - 1);
            rgb base = mix(mix(shallow, deep, std::pow(t, 0.6)), ground, f);
            double line = std::clamp(1.0 - std::fabs(f - 0.5) * 2.4, 0.0, 1.0);
            pal_[a * D_LEVELS + d] = mix(base, coast, 0.85 * line);
        }
    pal_[PAL_OUTSIDE] = {24, 24, 28};
}

float renderer::cov(float mx, float my) const {
    mx = std::clamp(mx, 0.0f, float(m_.w - 1));
    my = std::clamp(my, 0.0f, float(m_.h - 1));
    int x0 = std::min(int(mx), std::max(0, m_.w - 2)), y0 = std::min(int(my), std::max(0, m_.h - 2));
    int x1 = std::min(x0 + 1, m_.w - 1), y1 = std::min(y0 + 1, m_.h - 1);
    float fx = mx - float(x0), fy = my - float(y0);
    float top = m_.at(x0, y0) + (m_.at(x1, y0) - m_.at(x0, y0)) * fx;
    float bot = m_.at(x0, y1) + (m_.at(x1, y1) - m_.at(x0, y1)) * fx;
    return (top + (bot - top) * fy) / 255.0f;
}

float renderer::dist(float mx, float my) const {
    int x = std::clamp(int((mx + 0.5f) / float(dist_k_)), 0, dist_w_ - 1);
    int y = std::clamp(int((my + 0.5f) / float(dist_k_)), 0, dist_h_ - 1);
    return dist_[size_t(y) * dist_w_ + x];
}

uint8_t renderer::pixel(const tile_mode& mode, int px, int py) const {
    const float cx = (float(px) + 0.5f) * mode.sx, cy = (float(py) + 0.5f) * mode.sy;
    if (cx >= WORLD_W || cy >= WORLD_H) return PAL_OUTSIDE;
    const float k = float(m_.w) / float(WORLD_W);   // master pixels a world unit
    const int s = mode.samples;
    float a = 0;
    for (int j = 0; j < s; ++j)
        for (int i = 0; i < s; ++i) {
            float wx = (float(px) + (float(i) + 0.5f) / float(s)) * mode.sx;
            float wy = (float(py) + (float(j) + 0.5f) / float(s)) * mode.sy;
            a += cov(wx * k - 0.5f, wy * k - 0.5f);
        }
    a /= float(s * s);
    int aq = std::clamp(int(std::lround(a * (A_LEVELS - 1))), 0, A_LEVELS - 1);
    int dq = band(dist(cx * k - 0.5f, cy * k - 0.5f));
    return uint8_t(aq * D_LEVELS + dq);
}

void renderer::tile(const tile_mode& mode, int row, int col, std::vector<uint8_t>& out) const {
    const int n = mode.size;
    out.resize(size_t(n) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) out[size_t(y) * n + x] = pixel(mode, col * n + x, row * n + y);
}

std::vector<uint8_t> renderer::mask_cells(int cw, int ch) const {
    const double px_km = double(WORLD_W) / m_.w;
    // The master pixels whose centres fall into each cell column and row.
    auto span = [px_km](int i, int cells, int world, int limit, int& lo, int& hi) {
        double a = double(i) * world / cells, b = double(i + 1) * world / cells;
        lo = std::max(0, int(std::ceil(a / px_km - 0.5)));
        hi = std::min(limit, int(std::ceil(b / px_km - 0.5)));
        if (hi <= lo) {   // a master coarser than the cells: the pixel under the cell's centre
            lo = std::clamp(int((a + b) / 2 / px_km), 0, limit - 1);
            hi = lo + 1;
        }
    };
    std::vector<uint8_t> amount(size_t(cw) * ch, 0);
    for (int cy = 0; cy < ch; ++cy) {
        int y0, y1;
        span(cy, ch, WORLD_H, m_.h, y0, y1);
        for (int cx = 0; cx < cw; ++cx) {
            int x0, x1;
            span(cx, cw, WORLD_W, m_.w, x0, x1);
            long sum = 0, n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x, ++n) sum += m_.at(x, y);
            // Any land at all counts as at least 1.
            long a = n ? (sum + n / 2) / n : 0;
            amount[size_t(cy) * cw + cx] = uint8_t(sum ? std::max(1L, a) : 0);
        }
    }
    std::vector<uint8_t> cells = keep_islands(amount, cw, ch, [](int a) { return a >= 128; });
    // Water that no path of water cells (diagonal steps too) joins to the world's edge is a lake:
    // land for the mask, though the pictures show it.
    std::vector<uint8_t> sea(cells.size(), 0);
    std::vector<int> todo;
    auto reach = [&](int x, int y) {
        const size_t at = size_t(y) * cw + x;
        if (!cells[at] && !sea[at]) sea[at] = 1, todo.push_back(int(at));
    };
    for (int x = 0; x < cw; ++x) reach(x, 0), reach(x, ch - 1);
    for (int y = 0; y < ch; ++y) reach(0, y), reach(cw - 1, y);
    while (!todo.empty()) {
        const int at = todo.back(), x = at % cw, y = at / cw;
        todo.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (x + dx >= 0 && y + dy >= 0 && x + dx < cw && y + dy < ch) reach(x + dx, y + dy);
    }
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = !sea[i];
    return cells;
}

}  // namespace mapbuild
