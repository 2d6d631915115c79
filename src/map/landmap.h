// The land/sea mask of the world: one bit a cell, made from "map/landmap.bmp".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class landmap {
public:
    // Fills the mask from a whole bitmap file image; a refused file leaves it empty (0 x 0), an
    // accepted one that is not 8-bit leaves it all sea.
    void conv(const void* image, long size);

    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return stride_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // World point to cell, clamped to 0..width and 0..height (upper ends included): 0, or -1 when
    // a clamp was needed.
    int conv_pos(int* x, int* y) const;
    // The same on floats (world values truncated first); the outside report is dropped.
    void conv_posf(float* x, float* y) const;
    // Bresenham walk over the cells between two cells, both ends included: bit 1 any land, bit 2
    // any sea. A cell beyond the mask counts as both.
    int scs(int x0, int y0, int x1, int y1) const;
    // 1 land, 0 sea; the cell must lie inside.
    int cell(int x, int y) const { return bits_[size_t(y) * stride_ + x / 8] & (0x80 >> (x % 8)) ? 1 : 0; }

    // mode 0: 1 when the straight path touches only sea; mode 1: only land; else -1.
    int line_ok(float x0, float y0, float x1, float y1, int mode) const;
    // 1 land, 0 sea, -1 outside (a point on the eastern or southern edge included).
    int is_land(short x, short y) const;

private:
    void clear();
    int width_ = 0, height_ = 0, stride_ = 0;
    std::vector<uint8_t> bits_;   // row 0 the northern edge; cell x is bit 0x80 >> x % 8 of byte x / 8
};

// The one mask of the map view, made by map_init and deleted by map_uninit.
landmap* landmap_create();                               // from "map/landmap.bmp"
landmap* landmap_create(const void* image, long size);   // from a file image in memory
void landmap_delete();
landmap* landmap_obj();   // null when none

int landmap_conv_pos(int* x, int* y);
int landmap_line_ok(float x0, float y0, float x1, float y1, int mode);   // -1 with no mask
int landmap_is_land(short x, short y);                                    // -1 with no mask
std::string landmap_path();   // the bitmap's path when the file exists, else empty

// Where the developer overlay shows the mask bitmap over a 2D view: the source rectangle of the
// bitmap, drawn enlarged `scale` times with its top-left corner at (dst_x, dst_y).
struct landmap_overlay_place {
    int src_x, src_y, src_w, src_h;
    int dst_x, dst_y;
    int scale;
};
// View: left, top, width, height in pixels, scroll centre, scales and half-height above in world
// units. False outside display modes 0, 1 and 4.
bool landmap_overlay_rect(int mode, int left, int top, int w, int h, float cx, float cy, float sx,
                          float sy, float above, landmap_overlay_place* out);
