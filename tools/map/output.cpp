// Writing the bitmaps: every tile of the three modes and the mask, spread over threads.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "mapgeo.h"

namespace mapbuild {

namespace {
// Low byte first, as bitmaps need, whatever the byte order of the machine. The vector must already
// reach past the written bytes.
void put16(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    v[at] = uint8_t(x);
    v[at + 1] = uint8_t(x >> 8);
}
void put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    put16(v, at, x & 0xffff);
    put16(v, at + 2, x >> 16);
}
}  // namespace

std::vector<uint8_t> bmp8(int w, int h, const std::vector<rgb>& pal, const std::vector<uint8_t>& pix) {
    // Rounds up to a multiple of 4: the mask's 1231 pixels take 1232 bytes a row, the last one
    // left 0.
    const size_t stride = (size_t(w) + 3) & ~size_t(3);
    const size_t off = 14 + 40 + 256 * 4;
    std::vector<uint8_t> v(off + stride * h, 0);
    v[0] = 'B';
    v[1] = 'M';
    put32(v, 2, uint32_t(v.size()));
    put32(v, 10, uint32_t(off));
    put32(v, 14, 40);
    put32(v, 18, uint32_t(w));
    // A positive height tells readers that the rows run bottom-up, which the copy loop below must
    // match.
    put32(v, 22, uint32_t(h));
    put16(v, 26, 1);
    put16(v, 28, 8);
    put32(v, 34, uint32_t(stride * h));
    put32(v, 38, 2835);   // 72 dpi
    put32(v, 42, 2835);
    put32(v, 46, 256);
    // Entries are stored blue, green, red and a zero byte. A palette shorter than 256 leaves the
    // rest black.
    for (size_t i = 0; i < 256 && i < pal.size(); ++i) {
        v[54 + i * 4] = pal[i].b;
        v[54 + i * 4 + 1] = pal[i].g;
        v[54 + i * 4 + 2] = pal[i].r;
    }
    for (int y = 0; y < h; ++y)   // bottom-up
        std::copy_n(&pix[size_t(y) * w], w, &v[off + stride * size_t(h - 1 - y)]);
    return v;
}

bool write_file(const std::string& path, const std::vector<uint8_t>& data) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose comes first in the test so that the file is closed even after a short write; it can
    // also report an error in data still buffered.
    return std::fclose(f) == 0 && ok;
}

std::string build_all(const master& m, const std::string& dat_dir, int threads) {
    std::error_code ec;
    std::filesystem::create_directories(dat_dir + "/map", ec);
    if (ec) return dat_dir + "/map: " + ec.message();
    // The renderer keeps a reference to the master, so m must outlive it. The threads share this
    // one object through const methods that only read it.
    const renderer r(m);

    // Mask cells are only 0 or 1, so two entries matter: black sea and white land.
    std::vector<rgb> mask_pal(256, rgb{0, 0, 0});
    mask_pal[1] = {255, 255, 255};
    if (!write_file(dat_dir + "/map/landmap.bmp", bmp8(MASK_W, MASK_H, mask_pal, r.mask_cells(MASK_W, MASK_H))))
        return dat_dir + "/map/landmap.bmp: cannot write";

    // Largest tiles first, so that the threads finish together.
    std::vector<std::pair<const tile_mode*, int>> jobs;
    for (int k : {2, 0, 1})
        for (int i = 0; i < TILE_ROWS * TILE_COLS; ++i) jobs.push_back({&TILE_MODES[k], i});
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::string bad;
    auto work = [&] {
        std::vector<uint8_t> pix;
        char name[64];
        // The atomic counter hands each job to one thread. After a failure the other threads
        // finish the tile in hand and then stop.
        for (size_t j; (j = next++) < jobs.size() && !failed;) {
            const tile_mode& mode = *jobs[j].first;
            // The job number counts along the rows: 47 is row 2, column 7.
            int row = jobs[j].second / TILE_COLS, col = jobs[j].second % TILE_COLS;
            r.tile(mode, row, col, pix);
            std::snprintf(name, sizeof name, mode.name, row, col);
            // exchange returns the old value, so only the first thread to fail writes bad, and no
            // lock is needed.
            if (!write_file(dat_dir + "/" + name, bmp8(mode.size, mode.size, r.palette(), pix)) &&
                !failed.exchange(true))
                bad = dat_dir + "/" + name + ": cannot write";
        }
    };
    std::vector<std::thread> pool;
    // hardware_concurrency may return 0 when the count is unknown; at least one thread must run or
    // no tile would be written.
    for (int i = 0; i < std::max(1, threads); ++i) pool.emplace_back(work);
    // The threads use this function's locals by reference, so all must end before bad is read and
    // returned.
    for (auto& t : pool) t.join();
    return bad;
}

}  // namespace mapbuild
