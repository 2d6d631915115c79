// The projection and the land/sea master image.
#include <algorithm>
#include <cmath>
#include <fstream>

#include <zlib.h>

#include "mapgeo.h"
#include "stb_impl.h"

namespace mapbuild {

// Longitudes below 30 get one full turn, so that west longitudes land east of the date line: -170
// becomes 190, and (190 - 30) * 120 gives x = 19200. Both -170 and 190 therefore give the same x.
double world_x(double lon_e) {
    if (lon_e < LON0) lon_e += 360.0;
    return (lon_e - LON0) * UNITS_LON;
}
double world_y(double lat_n) { return (LAT0 - lat_n) * UNITS_LAT; }
double lon_of(double x) { return LON0 + x / UNITS_LON; }
double lat_of(double y) { return LAT0 - y / UNITS_LAT; }

std::string load_master(const std::string& path, master& m) {
    int w = 0, h = 0;
    uint8_t* p = image_load_grey(path.c_str(), &w, &h);
    if (!p) return path + ": not a readable image";
    m.w = w;
    m.h = h;
    // The pixels are copied before the image buffer is freed. The master is filled before its size
    // is checked, so after an error message it may hold an unusable picture.
    m.cov.assign(p, p + size_t(w) * h);
    image_free(p);
    // The world must divide into whole master pixels of equal size both ways.
    if (w <= 0 || h <= 0 || WORLD_W % w || WORLD_H % h || WORLD_W / w != WORLD_H / h)
        return path + ": " + std::to_string(w) + " x " + std::to_string(h) +
               " does not divide the 32000 x 12000 world into square pixels";
    return {};
}

namespace {

// PNG stores its integers with the high byte first, so the shift runs from 24 down to 0.
void put_be32(std::string& s, uint32_t v) {
    for (int k = 24; k >= 0; k -= 8) s.push_back(char(v >> k));
}

void chunk(std::string& png, const char* type, const std::string& data) {
    put_be32(png, uint32_t(data.size()));
    // The checksum covers the type and the data but not the length, so these two are joined first
    // and the length is written apart.
    std::string body = type + data;
    png += body;
    put_be32(png, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

}  // namespace

// One bit a pixel, grey, white land: the master is only land or sea.
bool save_master(const std::string& path, const master& m) {
    // Whole bytes a row, rounded up: 9 pixels take 2 bytes. Each row has one more byte in front
    // for its filter type.
    const size_t stride = (size_t(m.w) + 7) / 8;
    std::vector<uint8_t> raw((stride + 1) * m.h, 0);
    for (int y = 0; y < m.h; ++y) {
        uint8_t* row = &raw[(stride + 1) * y + 1];   // filter byte 0: none
        // The leftmost pixel is the highest bit of its byte: x = 10 sets 0x20 in byte 1. Sea and
        // the padding bits stay 0 from the initial fill.
        for (int x = 0; x < m.w; ++x)
            if (m.at(x, y) >= 128) row[x >> 3] |= uint8_t(0x80 >> (x & 7));
    }
    // The bound is the worst case. compress2 replaces zn with the real length, and the string must
    // be cut to it before it becomes a chunk.
    uLongf zn = compressBound(uLong(raw.size()));
    std::string z(zn, '\0');
    if (compress2(reinterpret_cast<Bytef*>(z.data()), &zn, raw.data(), uLong(raw.size()), 9) != Z_OK)
        return false;
    z.resize(zn);
    std::string png = "\x89PNG\r\n\x1a\n", hdr;
    put_be32(hdr, uint32_t(m.w));
    put_be32(hdr, uint32_t(m.h));
    // The explicit length is needed because the literal holds zero bytes, which would otherwise
    // end the string early.
    hdr += std::string("\x01\x00\x00\x00\x00", 5);   // depth 1, grey, deflate, no filter, no interlace
    chunk(png, "IHDR", hdr);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});
    std::ofstream f(path, std::ios::binary);
    f.write(png.data(), std::streamsize(png.size()));
    // Flushing here brings out a late write error; a file that did not open also gives false.
    return bool(f.flush());
}

// Changes the caller's fine grid in place while marking the shore nodes.
master pack_master(std::vector<uint8_t>& fine, int fw, int fh, int factor,
                   const std::vector<std::pair<double, double>>& shore) {
    for (auto [lon, lat] : shore) {
        // floor and not a plain cast: a cast would turn -0.5 into 0 and let a vertex just outside
        // the grid mark an edge node.
        long x = long(std::floor(world_x(lon) * fw / WORLD_W));
        long y = long(std::floor(world_y(lat) * fh / WORLD_H));
        if (x >= 0 && x < fw && y >= 0 && y < fh) fine[size_t(y) * fw + x] = 1;
    }
    const int w = fw / factor, h = fh / factor, n = factor * factor;
    std::vector<uint8_t> count(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int land = 0;
            for (int j = 0; j < factor; ++j) {
                const uint8_t* row = &fine[size_t(y * factor + j) * fw + size_t(x) * factor];
                for (int i = 0; i < factor; ++i) land += row[i] != 0;
            }
            count[size_t(y) * w + x] = uint8_t(std::min(land, 255));
        }
    master m;
    m.w = w;
    m.h = h;
    // Doubling avoids a fraction when n is odd: with factor 3, n is 9, so 5 land nodes make land
    // and 4 do not.
    m.cov = keep_islands(count, w, h, [n](int c) { return c * 2 >= n; });
    // The flags come back as 0 or 1, but save_master takes land from 128, so they are spread to 0
    // and 255.
    for (uint8_t& v : m.cov) v = v ? 255 : 0;
    return m;
}

std::vector<uint8_t> keep_islands(const std::vector<uint8_t>& amount, int w, int h,
                                  const std::function<bool(int)>& half) {
    std::vector<uint8_t> out(amount.size());
    // The first pass settles the cells that are land by amount alone; the second only adds to
    // them.
    for (size_t i = 0; i < amount.size(); ++i) out[i] = half(amount[i]);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t at = size_t(y) * w + x;
            if (out[at] || !amount[at]) continue;
            // Alone among sea, and the most land of its neighbourhood (the first of equals).
            bool keep = true;
            for (int dy = -1; dy <= 1 && keep; ++dy)
                for (int dx = -1; dx <= 1 && keep; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // Neighbours beyond the border are skipped, so an edge cell is judged by fewer
                    // of them.
                    if ((dx || dy) && nx >= 0 && ny >= 0 && nx < w && ny < h) {
                        const int a = amount[size_t(ny) * w + nx];
                        const bool earlier = dy < 0 || (dy == 0 && dx < 0);
                        // The test reads the amounts and not the flags in out, so cells kept
                        // earlier in the scan do not affect later ones. Of two adjacent cells with
                        // amount 3, the second sees an earlier equal and is dropped, while the
                        // first stays.
                        if (half(a) || a > amount[at] || (earlier && a == amount[at])) keep = false;
                    }
                }
            if (keep) out[at] = 1;
        }
    return out;
}

}  // namespace mapbuild
