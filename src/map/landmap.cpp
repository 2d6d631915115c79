// The land/sea mask: the bitmap parser, cell conversion, the straight-line scan and the queries.
#include "map/landmap.h"

#include <cstdlib>
#include <utility>
#include <cstring>
#include <memory>

#include "engine/datapath.h"
#include "engine/dlog.h"
#include "platform/le.h"

namespace {

// World extents that conv_pos divides by: with a mask 1000 cells wide, x 16000 gives 16000 * 1000
// / 32000 = column 500.
constexpr int WORLD_W = 32000;
constexpr int WORLD_H = 12000;
constexpr const char* LANDMAP_FILE = "map/landmap.bmp";


std::unique_ptr<landmap> g_landmap;

}  // namespace

// The 0 x 0 size is what empty() tests. conv calls this before any check, so a refused reload does
// not keep the earlier mask.
void landmap::clear() {
    width_ = height_ = stride_ = 0;
    bits_.clear();
}

// Header fields go into locals and the members are set only after the size and extent checks, so
// each return before that point leaves the mask empty.
void landmap::conv(const void* image, long size) {
    clear();
    const uint8_t* f = static_cast<const uint8_t*>(image);
    // 18 bytes cover the 14-byte file header and the four-byte header size read at offset 14.
    if (!f || size < 18 || f[0] != 'B' || f[1] != 'M') {
        LogPrintf("!landmap::conv not BM!\n");
        return;
    }
    const uint32_t hdsz = le32(f + 14);
    long w, h;
    int bpp;
    long pal_at, entry, colours = 0;   // colours: entries the header declares, 0 = all
    if (hdsz == 40 || hdsz == 64) {
        // Windows and OS/2 2.x headers share the fields up to the colour count.
        if (size < 14 + long(hdsz)) {
            LogPrintf("!landmap::conv size %ld!\n", size);
            return;
        }
        if (hdsz == 64) LogPrintf("!landmap::conv OS/2 DIB %d!\n", int(hdsz));
        // The signed cast matters for the height below, whose sign carries the row order.
        w = int32_t(le32(f + 18));
        h = int32_t(le32(f + 22));
        bpp = int(le16(f + 28));
        colours = long(le32(f + 46));
        pal_at = 14 + hdsz;
        entry = 4;
    } else if (hdsz == 12) {
        if (size < 26) {
            LogPrintf("!landmap::conv size %ld!\n", size);
            return;
        }
        LogPrintf("!landmap::conv OS/2 DIB %d!\n", int(hdsz));
        w = long(le16(f + 18));
        h = long(le16(f + 20));
        bpp = int(le16(f + 24));
        pal_at = 26;
        entry = 3;   // blue, green, red
    } else {
        LogPrintf("!landmap::conv hdsz %d!\n", int(hdsz));
        return;
    }
    // A negative height stores the rows from the top down.
    const bool top_down = h < 0;
    if (top_down) h = -h;
    if (w <= 0 || h <= 0 || w > 0xffff || h > 0xffff) {
        LogPrintf("!landmap::conv size %ld x %ld!\n", w, h);
        return;
    }
    // Every stored row must lie inside the file, whatever the depth.
    const long row_bytes = (w * (bpp > 0 ? bpp : 1) + 31) / 32 * 4;
    const long bits_at = long(le32(f + 10));
    if (bits_at > size || row_bytes * h > size - bits_at) {
        LogPrintf("!landmap::conv data %ld + %ld x %ld > %ld!\n", bits_at, row_bytes, h, size);
        return;
    }

    width_ = int(w);
    height_ = int(h);
    stride_ = (width_ + 7) / 8;
    // Zero bits mean sea and the code below only sets bits, so the depths that return early keep
    // their size and read as sea.
    bits_.assign(size_t(stride_) * height_, 0);

    long entries;
    switch (bpp) {
    case 1: entries = 2; break;
    case 4: entries = 16; break;
    case 8: entries = 256; break;
    case 24: entries = 0; break;
    default:
        LogPrintf("!landmap::conv depth %d!\n", bpp);
        return;
    }
    if (bpp != 8) return;

    // Only the entries the header declares and the file holds before the pixels; a pixel beyond
    // them is sea.
    if (colours > 0 && colours < entries) entries = colours;
    // Bytes available to the palette: up to the pixels, or up to the file's end when the pixels
    // start before it. With the palette at 54 and pixels at 454, 400 bytes hold 100 four-byte
    // entries.
    const long room = (bits_at >= pal_at ? bits_at : size) - pal_at;
    if (room < entries * entry) entries = room > 0 ? room / entry : 0;
    bool land[256] = {};
    // Offset 1 is green in both entry layouts, so green alone decides: 128 and above is land.
    for (long i = 0; i < entries; ++i) land[i] = f[pal_at + i * entry + 1] >= 128;

    for (int r = 0; r < height_; ++r) {
        const uint8_t* row = f + bits_at + row_bytes * r;
        // Output row 0 must be the northern edge, so a bottom-up file's first stored row goes to
        // height_ - 1.
        uint8_t* out = &bits_[size_t(top_down ? r : height_ - 1 - r) * stride_];
        for (int x = 0; x < width_; ++x)
            if (land[row[x]]) out[x / 8] |= uint8_t(0x80 >> (x % 8));
    }
}

// Either pointer may be null and is then skipped. World x 32000 gives width_ with result 0, so a
// caller that indexes cells must still reject the upper end. On an empty mask the coordinates
// become 0 and the result is 0.
int landmap::conv_pos(int* x, int* y) const {
    int res = 0;
    if (x) {
        long c = long(*x) * width_ / WORLD_W;
        if (c < 0) c = 0, res = -1;
        if (c > width_) c = width_, res = -1;
        *x = int(c);
    }
    if (y) {
        long c = long(*y) * height_ / WORLD_H;
        if (c < 0) c = 0, res = -1;
        if (c > height_) c = height_, res = -1;
        *y = int(c);
    }
    return res;
}

// The limits keep the float-to-int cast defined, and a NaN becomes 0.
void landmap::conv_posf(float* x, float* y) const {
    // Truncated toward zero; values no world holds are held at a billion.
    auto whole = [](float v) { return v != v ? 0 : v < -1e9f ? -1000000000 : v > 1e9f ? 1000000000 : int(v); };
    int ix = x ? whole(*x) : 0, iy = y ? whole(*y) : 0;
    conv_pos(x ? &ix : nullptr, y ? &iy : nullptr);
    if (x) *x = float(ix);
    if (y) *y = float(iy);
}

// Steps one cell at a time along the longer axis and moves the other when err drops below zero.
// From (0,0) to (4,2), err starts at 2 and the cells are (0,0), (1,0), (2,1), (3,1), (4,2). Equal
// ends take the second branch and test one cell.
int landmap::scs(int x0, int y0, int x1, int y1) const {
    int bits = 0;
    auto test = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            bits |= 3;
        else
            bits |= cell(x, y) ? 1 : 2;
    };
    const int dy = std::abs(y1 - y0), dx = std::abs(x1 - x0);
    if (dy < dx) {
        // Both pairs swap together so the loop can count upward; a path and its reverse therefore
        // test the same cells.
        if (x0 > x1) std::swap(x0, x1), std::swap(y0, y1);
        const int step = y0 < y1 ? 1 : -1;
        int err = dx / 2;
        for (int x = x0, y = y0; x <= x1; ++x) {
            test(x, y);
            err -= dy;
            if (err < 0) y += step, err += dx;
        }
    } else {
        if (y0 > y1) std::swap(x0, x1), std::swap(y0, y1);
        const int step = x0 < x1 ? 1 : -1;
        int err = dy / 2;
        for (int y = y0, x = x0; y <= y1; ++y) {
            test(x, y);
            err -= dx;
            if (err < 0) x += step, err += dy;
        }
    }
    return bits;
}

int landmap::line_ok(float x0, float y0, float x1, float y1, int mode) const {
    conv_posf(&x0, &y0);
    conv_posf(&x1, &y1);
    const int cx0 = int(x0), cy0 = int(y0), cx1 = int(x1), cy1 = int(y1);
    auto inside = [this](int x, int y) { return x >= 0 && x < width_ && y >= 0 && y < height_; };
    // An end outside the mask yields 3, which matches neither mode, so the answer is -1 without a
    // walk. This includes ends on the eastern or southern edge.
    const int bits = inside(cx0, cy0) && inside(cx1, cy1) ? scs(cx0, cy0, cx1, cy1) : 3;
    return (mode == 0 && bits == 2) || (mode == 1 && bits == 1) ? 1 : -1;
}

int landmap::is_land(short x, short y) const {
    int cx = x, cy = y;
    // conv_pos accepts the upper ends, so they are refused here before cell() indexes the bits.
    if (empty() || conv_pos(&cx, &cy) < 0 || cx >= width_ || cy >= height_) return -1;
    return cell(cx, cy);
}

// Replaces any earlier mask, which invalidates pointers from landmap_obj. If the bitmap does not
// load, the result is an empty mask, not null.
landmap* landmap_create() {
    long size = 0;
    void* image = loaddatafile(LANDMAP_FILE, &size, 0, 0);
    g_landmap = std::make_unique<landmap>();
    if (image) g_landmap->conv(image, size);
    // conv keeps no pointer into the image, so it can be freed here.
    std::free(image);
    return g_landmap.get();
}

landmap* landmap_create(const void* image, long size) {
    g_landmap = std::make_unique<landmap>();
    g_landmap->conv(image, size);
    return g_landmap.get();
}

void landmap_delete() { g_landmap.reset(); }

landmap* landmap_obj() { return g_landmap.get(); }

int landmap_conv_pos(int* x, int* y) {
    // With no mask, an empty one does the conversion: the coordinates become 0 and the result is
    // 0.
    static const landmap none;
    return (g_landmap ? *g_landmap : none).conv_pos(x, y);
}

int landmap_line_ok(float x0, float y0, float x1, float y1, int mode) {
    return g_landmap ? g_landmap->line_ok(x0, y0, x1, y1, mode) : -1;
}

int landmap_is_land(short x, short y) { return g_landmap ? g_landmap->is_land(x, y) : -1; }

std::string landmap_path() {
    DataPath p("%s", LANDMAP_FILE);
    return p.get() && p.stat_mode() ? std::string(p.get()) : std::string();
}

// An unsupported mode returns before anything is written to out.
bool landmap_overlay_rect(int mode, int left, int top, int w, int h, float cx, float cy, float sx,
                          float sy, float above, landmap_overlay_place* out) {
    int a;
    switch (mode) {
    case 0: a = 4; break;
    case 1: a = 2; break;
    case 4: a = 8; break;
    default: return false;
    }
    // The view's offset in picture pixels; the bitmap is the mode-0 picture reduced four times.
    const int px = int((cx - float(w) * sx / 2) / sx), py = int((cy - above) / sy);
    // Splits a picture offset into a whole bitmap cell and a shift. With a = 4 and p = 1203, the
    // source starts at cell 300 and is drawn 3 pixels before the edge, keeping cells aligned while
    // scrolling. A negative p means the view begins before the picture, so cell 0 is drawn -p
    // pixels inside the edge.
    auto place = [a](int p, int edge, int& src, int& dst) {
        if (p >= 0)
            src = p / a, dst = edge - p % a;
        else
            src = 0, dst = edge - p;
    };
    place(px, left, out->src_x, out->dst_x);
    place(py, top, out->src_y, out->dst_y);
    out->src_w = w / a;
    out->src_h = h / a;
    out->scale = a;
    return true;
}
