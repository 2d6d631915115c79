// Map pictures from the land/sea master: the projection of the world, the master image, the tile
// sets of the three 2D display modes and the land/sea mask bitmap.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mapbuild {

// The world: 32000 x 12000 units of one kilometre, x east, y south, by a plate carree of
// 120 units a degree of longitude from 30E and 155 a degree of latitude from 66N.
constexpr int WORLD_W = 32000;
constexpr int WORLD_H = 12000;
constexpr double LON0 = 30.0;
constexpr double LAT0 = 66.0;
constexpr double UNITS_LON = 120.0;
constexpr double UNITS_LAT = 155.0;

double world_x(double lon_e);   // west longitudes as negative or as 360 - W
double world_y(double lat_n);
double lon_of(double x);        // east of Greenwich, 30 to 296.67
double lat_of(double y);

// Land coverage of the world, row 0 the northern edge: 0 all sea to 255 all land.
struct master {
    int w = 0, h = 0;
    std::vector<uint8_t> cov;
    uint8_t at(int x, int y) const { return cov[size_t(y) * w + x]; }
};

// Reads the master PNG (grey; land from 128). Empty message on success, else what is wrong.
std::string load_master(const std::string& path, master& m);
// Writes it as a 1-bit grey PNG, white land.
bool save_master(const std::string& path, const master& m);

// The master from a fine land grid (one byte a node, non-zero land, row 0 north): a block of
// factor x factor nodes is land when at least half of it is (islands kept, below). Shore
// vertices (lon, lat) mark their fine node as land first, so that an island smaller than a node
// still shows.
master pack_master(std::vector<uint8_t>& fine, int fw, int fh, int factor,
                   const std::vector<std::pair<double, double>>& shore);

// Land flags from amounts of land per cell: land when half(amount), or when the cell holds some
// land, none of its eight neighbours is land by half and none holds more (the first of equals):
// so a small island or a cluster of islets stays as one cell.
std::vector<uint8_t> keep_islands(const std::vector<uint8_t>& amount, int w, int h,
                                  const std::function<bool(int)>& half);

// One 2D display mode's tile set: tiles of size x size pixels, 8 rows x 20 columns, one pixel
// standing for sx x sy world units.
struct tile_mode {
    const char* name;   // printf pattern, row then column
    int size;
    float sx, sy;
    int samples;        // per axis, per pixel
};
extern const tile_mode TILE_MODES[3];
constexpr int TILE_ROWS = 8;
constexpr int TILE_COLS = 20;

struct rgb { uint8_t r, g, b; };

// The pictures of the master: palette indexes of the tiles, and the mask's cells.
class renderer {
public:
    explicit renderer(const master& m);
    // 8-bit palette index of the picture pixel (px, py) of a mode.
    uint8_t pixel(const tile_mode& mode, int px, int py) const;
    void tile(const tile_mode& mode, int row, int col, std::vector<uint8_t>& out) const;
    const std::vector<rgb>& palette() const { return pal_; }

    // Land cells of the mask, row 0 north: at least half land, islands kept, lakes land.
    std::vector<uint8_t> mask_cells(int cw, int ch) const;

private:
    float cov(float mx, float my) const;
    float dist(float mx, float my) const;
    const master& m_;
    std::vector<float> dist_;   // km from the coast, a cell of dist_k_ x dist_k_ master pixels
    int dist_w_ = 0, dist_h_ = 0, dist_k_ = 1;
    std::vector<rgb> pal_;
};

constexpr int MASK_W = 1231;   // the mode-0 picture reduced four times
constexpr int MASK_H = 462;
constexpr uint8_t PAL_OUTSIDE = 240;

// An 8-bit bitmap: 40-byte header, 256-entry palette, rows bottom-up, each padded to 4 bytes.
std::vector<uint8_t> bmp8(int w, int h, const std::vector<rgb>& pal, const std::vector<uint8_t>& pix);
bool write_file(const std::string& path, const std::vector<uint8_t>& data);

// Writes the tiles of every mode and the mask into dat_dir/map/; empty message on success.
std::string build_all(const master& m, const std::string& dat_dir, int threads);

}  // namespace mapbuild
