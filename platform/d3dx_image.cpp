/*
 * Turns the bytes of a BMP, DDS, PNG, JPEG or TGA file into 32-bit ARGB pixels, top row first, and
 * converts such pixels to and from other pixel formats, other sizes and smaller mip levels.
 * DecodeImage hands the bytes to one decoder after another until one accepts them; each fills the
 * caller's Image with pixels and a description of the source format. Compressed DDS files also
 * keep their raw blocks, one buffer per mip level. The conversion half works on plain ARGB arrays
 * without row padding and shares the bit expansion and block colour helpers with the decoders.
 * Nothing is kept between calls.
 */
#include "platform/d3dx_image.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <stb/stb_image.h>

#include "platform/le.h"

#define STB_DXT_IMPLEMENTATION
#include <stb/stb_dxt.h>

namespace dximg {

namespace {


// Values are not masked, so each must be at most 255 or it spills into the channel above.
uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// Repeating the top bits in the low ones makes the range reach both ends: 0 stays 0, 31 gives 248
// | 7 = 255, and 16 gives 128 | 4 = 132.
uint32_t expand5(uint32_t v) { return (v << 3) | (v >> 2); }
uint32_t expand6(uint32_t v) { return (v << 2) | (v >> 4); }
uint32_t expand4(uint32_t v) { return (v << 4) | v; }

// Scales a masked channel to 8 bits; a zero mask gives `none`.
struct Mask {
    // The channel's bits are one run: shift is the position of the lowest, bits the length. 0x7E0
    // gives shift 5 and bits 6.
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    explicit Mask(uint32_t m) : mask(m)
    {
        // A zero mask has no set bit at which the shift loop could stop.
        if (!m) return;
        while (!((m >> shift) & 1)) ++shift;
        while (bits < 32 && ((m >> (shift + bits)) & 1)) ++bits;
    }
    uint32_t get(uint32_t px, uint32_t none) const
    {
        if (!mask) return none;
        uint32_t v = (px & mask) >> shift;
        // Wider channels keep their top 8 bits.
        if (bits >= 8) return v >> (bits - 8);
        uint32_t maxv = (1u << bits) - 1;
        // Adding half the maximum rounds to nearest. For 5 bits, 16 gives (4080 + 15) / 31 = 132
        // and 31 gives 255.
        return (v * 255 + maxv / 2) / maxv;
    }
};

// ---- BMP ----

bool decode_bmp(const uint8_t* d, size_t n, Image* out)
{
    // 26 bytes are the 14-byte file header plus the smallest info header, 12 bytes, so the reads
    // up to the bit depth of that form are in range.
    if (n < 26 || d[0] != 'B' || d[1] != 'M') return false;
    uint32_t off = le32(d + 10);
    uint32_t hsize = le32(d + 14);
    if (hsize + 14 > n) return false;
    int32_t w, h;
    uint32_t bpp, comp = 0, used = 0;
    uint32_t rm = 0, gm = 0, bm = 0, am = 0;
    size_t pal_entry = 4;
    // The 12-byte header has 16-bit sizes and palette entries of 3 bytes instead of 4.
    if (hsize == 12) {
        w = le16(d + 18);
        h = int16_t(le16(d + 20));
        bpp = le16(d + 24);
        pal_entry = 3;
    } else if (hsize >= 40) {
        w = int32_t(le32(d + 18));
        h = int32_t(le32(d + 22));
        bpp = le16(d + 28);
        comp = le32(d + 30);
        used = le32(d + 46);
        if (comp == 3 || comp == 6) {
            // masks follow a 40-byte header, or sit inside a longer one
            size_t mo = 54;
            if (mo + 12 > n) return false;
            rm = le32(d + mo);
            gm = le32(d + mo + 4);
            bm = le32(d + mo + 8);
            // The alpha mask is the fourth one. It is read when the header is long enough to hold
            // it or the compression kind includes it, and stays 0, meaning opaque, when the file
            // ends first.
            if (hsize >= 56 || comp == 6) am = mo + 16 <= n ? le32(d + mo + 12) : 0;
        }
    } else {
        return false;
    }
    // A negative height marks rows stored top first. The sign has to be noted before it is
    // dropped, since put() needs it to place rows.
    bool top_down = h < 0;
    if (h < 0) h = -h;
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    if (!(bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32)) return false;
    if (!(comp == 0 || comp == 1 || comp == 2 || comp == 3 || comp == 6)) return false;

    std::vector<uint32_t> pal;
    if (bpp <= 8) {
        // A count of 0 stands for the full palette of the bit depth, such as 16 entries for 4
        // bits.
        uint32_t count = used ? used : (1u << bpp);
        if (count > 256) count = 256;
        size_t po = 14 + hsize;
        if (comp == 3) po += 12;
        for (uint32_t i = 0; i < count; ++i) {
            size_t p = po + i * pal_entry;
            // A palette cut short by the end of the file is accepted with the entries it has.
            if (p + 3 > n) break;
            pal.push_back(argb(255, d[p + 2], d[p + 1], d[p]));
        }
        // With 256 entries present, any index byte can be looked up without a check; the ones the
        // file did not give are opaque black.
        pal.resize(256, argb(255, 0, 0, 0));
    }
    if (off >= n) return false;

    out->info = ImageInfo{};
    out->info.width = uint32_t(w);
    out->info.height = uint32_t(h);
    out->info.file_format = kFileBmp;
    // The opaque black fill shows through wherever run-length data skips pixels or ends early.
    out->argb.assign(size_t(w) * h, 0xFF000000u);
    out->blocks.clear();
    // Takes y in file order and stores rows top first. For a bottom-up image 4 rows high, file row
    // 0 lands in row 3.
    auto put = [&](int x, int y, uint32_t c) {
        int row = top_down ? y : (h - 1 - y);
        out->argb[size_t(row) * w + x] = c;
    };

    if (comp == 1 || comp == 2) {
        // Run-length encoded palette rows, bottom row first.
        if (bpp != (comp == 1 ? 8u : 4u)) return false;
        out->info.format = kFmtP8;
        size_t p = off;
        int x = 0, y = 0;
        while (p + 1 < n && y < h) {
            uint8_t c0 = d[p], c1 = d[p + 1];
            p += 2;
            // A nonzero first byte is a run length. With 4-bit pixels the second byte holds two
            // indices used in turn: 05 12 draws 1, 2, 1, 2, 1. Pixels past the right edge are
            // dropped.
            if (c0) {
                for (int i = 0; i < c0 && x < w; ++i, ++x) {
                    uint8_t idx = comp == 1 ? c1 : ((i & 1) ? (c1 & 15) : (c1 >> 4));
                    put(x, y, pal[idx]);
                }
            } else if (c1 == 0) {
                x = 0;
                ++y;
            } else if (c1 == 1) {
                // Zero followed by 1 ends the picture; zero followed by 0 above ends the row.
                break;
            } else if (c1 == 2) {
                if (p + 1 >= n) break;
                // Zero followed by 2 moves the pen by the next two bytes. It may land outside the
                // picture: the x tests and the loop's y test then keep put() from being reached.
                x += d[p];
                y += d[p + 1];
                p += 2;
            } else {
                // Any other second byte, 3 or more, is a count of literal pixels that follow.
                size_t bytes = comp == 1 ? c1 : (c1 + 1u) / 2;
                for (int i = 0; i < c1; ++i) {
                    size_t q = p + (comp == 1 ? i : i / 2);
                    if (q >= n) break;
                    uint8_t idx = comp == 1 ? d[q] : ((i & 1) ? (d[q] & 15) : (d[q] >> 4));
                    if (x < w) put(x, y, pal[idx]);
                    ++x;
                }
                // Literal data is padded to an even number of bytes. Five 4-bit pixels take 3
                // bytes, so p moves by 4; without this the next pair would be read out of step.
                p += (bytes + 1) & ~size_t(1);
            }
        }
        return true;
    }

    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, which gives 16 bytes.
    size_t pitch = ((size_t(w) * bpp + 31) / 32) * 4;
    // The last row needs only its pixel bytes, so a file that lacks the final padding still loads.
    if (off + pitch * (h - 1) + (size_t(w) * bpp + 7) / 8 > n) return false;
    if (bpp <= 8)
        out->info.format = kFmtP8;
    else if (bpp == 16)
        out->info.format = (comp == 3 && gm == 0x7E0) ? kFmtR5G6B5 : (am ? kFmtA1R5G5B5 : kFmtX1R5G5B5);
    else if (bpp == 24)
        out->info.format = kFmtR8G8B8;
    else
        out->info.format = am ? kFmtA8R8G8B8 : kFmtX8R8G8B8;
    // Uncompressed files carry no masks, so the usual 5-5-5 and 8-8-8 layouts are filled in. The
    // alpha mask stays 0, which makes ma.get() return 255 for each pixel.
    if (comp == 0 && bpp == 16) {
        rm = 0x7C00;
        gm = 0x3E0;
        bm = 0x1F;
    }
    if (comp == 0 && bpp == 32) {
        rm = 0xFF0000;
        gm = 0xFF00;
        bm = 0xFF;
    }
    Mask mr(rm), mg(gm), mb(bm), ma(am);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = d + off + pitch * y;
        for (int x = 0; x < w; ++x) {
            uint32_t c;
            switch (bpp) {
            // The leftmost pixel sits in the highest bit of the byte, and for 4-bit rows in the
            // high half.
            case 1: c = pal[(row[x >> 3] >> (7 - (x & 7))) & 1]; break;
            case 4: c = pal[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15]; break;
            case 8: c = pal[row[x]]; break;
            case 16: {
                uint32_t v = le16(row + x * 2);
                c = argb(ma.get(v, 255), mr.get(v, 0), mg.get(v, 0), mb.get(v, 0));
                break;
            }
            case 24: c = argb(255, row[x * 3 + 2], row[x * 3 + 1], row[x * 3]); break;
            default: {
                uint32_t v = le32(row + x * 4);
                c = argb(ma.get(v, 255), mr.get(v, 0), mg.get(v, 0), mb.get(v, 0));
                break;
            }
            }
            put(x, y, c);
        }
    }
    return true;
}

// ---- TGA ----

bool decode_tga(const uint8_t* d, size_t n, Image* out)
{
    if (n < 18) return false;
    uint8_t idlen = d[0], cmtype = d[1], type = d[2];
    uint16_t cmfirst = le16(d + 3), cmlen = le16(d + 5);
    uint8_t cmbits = d[7];
    uint32_t w = le16(d + 12), h = le16(d + 14);
    uint8_t bpp = d[16], desc = d[17];
    // Bit 3 of the type marks run-length packets. What remains is 1 for palette, 2 for colour and
    // 3 for grey.
    uint8_t base = type & ~8;
    if (!(base == 1 || base == 2 || base == 3) || cmtype > 1) return false;
    if (w == 0 || h == 0) return false;
    if (base == 1 && (cmtype != 1 || bpp != 8)) return false;
    if (base == 2 && !(bpp == 15 || bpp == 16 || bpp == 24 || bpp == 32)) return false;
    if (base == 3 && bpp != 8) return false;
    if (cmtype == 1 && !(cmbits == 15 || cmbits == 16 || cmbits == 24 || cmbits == 32)) return false;
    // The low four bits of the descriptor give the alpha depth. At 0 the spare bits of a 16- or
    // 32-bit pixel are ignored and the pixel is opaque.
    uint32_t alpha_bits = desc & 15;

    size_t p = 18 + idlen;
    // The top bit counts as alpha only if the header declares alpha: 0x8000 is then opaque black
    // and 0x0000 transparent, otherwise both are opaque.
    auto px16 = [&](uint32_t v) {
        uint32_t a = (alpha_bits && (v & 0x8000)) || !alpha_bits ? 255 : 0;
        return argb(a, expand5((v >> 10) & 31), expand5((v >> 5) & 31), expand5(v & 31));
    };
    auto px_at = [&](const uint8_t* q, int bits) -> uint32_t {
        switch (bits) {
        case 15:
        case 16: return px16(le16(q));
        case 24: return argb(255, q[2], q[1], q[0]);
        default: return argb(alpha_bits ? q[3] : 255, q[2], q[1], q[0]);
        }
    };
    std::vector<uint32_t> pal;
    if (cmtype == 1) {
        size_t eb = (cmbits + 7) / 8;
        if (p + eb * cmlen > n) return false;
        // The table covers each possible index byte. File entries start at cmfirst, and those that
        // would fall past 255 are skipped.
        pal.assign(256, argb(255, 0, 0, 0));
        for (uint32_t i = 0; i < cmlen; ++i)
            if (cmfirst + i < 256) pal[cmfirst + i] = px_at(d + p + i * eb, cmbits);
        // The palette is stepped over even for colour or grey images, which may carry one without
        // using it; the pixels begin after it.
        p += eb * cmlen;
    }
    size_t pb = (bpp + 7) / 8;
    auto pixel = [&](const uint8_t* q) -> uint32_t {
        if (base == 1) return pal[q[0]];
        if (base == 3) return argb(255, q[0], q[0], q[0]);
        return px_at(q, bpp);
    };

    // No more pixels than the bytes left can give (a run packet: 128 from pb + 1 bytes), so a
    // header larger than its data is refused before anything is allocated.
    const size_t room = n > p ? n - p : 0;
    // With 24-bit pixels and 400 bytes left, plain data allows 133 pixels and packets allow (400 /
    // 4 + 1) * 128 = 12928.
    if (size_t(w) * h > ((type & 8) ? (room / (pb + 1) + 1) * 128 : room / pb)) return false;
    std::vector<uint32_t> px(size_t(w) * h);
    size_t total = px.size(), i = 0;
    if (type & 8) {
        while (i < total) {
            if (p >= n) return false;
            uint8_t hd = d[p++];
            // The low 7 bits hold the count minus one: 0x83 repeats the next pixel 4 times, 0x03
            // is followed by 4 separate pixels.
            size_t cnt = (hd & 127) + 1u;
            if (hd & 128) {
                if (p + pb > n) return false;
                uint32_t c = pixel(d + p);
                p += pb;
                // The test on i cuts off a last packet that runs past the image. Packets may cross
                // row ends, as i counts over the whole picture.
                for (size_t k = 0; k < cnt && i < total; ++k) px[i++] = c;
            } else {
                if (p + pb * cnt > n) return false;
                for (size_t k = 0; k < cnt && i < total; ++k, p += pb) px[i++] = pixel(d + p);
            }
        }
    } else {
        if (p + pb * total > n) return false;
        for (; i < total; ++i, p += pb) px[i] = pixel(d + p);
    }

    out->info = ImageInfo{};
    out->info.width = w;
    out->info.height = h;
    out->info.file_format = kFileTga;
    if (base == 1)
        out->info.format = kFmtP8;
    else if (base == 3)
        out->info.format = kFmtL8;
    else if (bpp == 24)
        out->info.format = kFmtR8G8B8;
    else if (bpp == 32)
        out->info.format = alpha_bits ? kFmtA8R8G8B8 : kFmtX8R8G8B8;
    else
        out->info.format = alpha_bits ? kFmtA1R5G5B5 : kFmtX1R5G5B5;
    out->argb.resize(total);
    out->blocks.clear();
    // Packets follow file order, so rows and columns are put in place only after everything is
    // unpacked. In a bottom-up image 4 rows high, output row 0 comes from file row 3.
    bool top = desc & 0x20, right = desc & 0x10;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint32_t sy = top ? y : h - 1 - y, sx = right ? w - 1 - x : x;
            out->argb[size_t(y) * w + x] = px[size_t(sy) * w + sx];
        }
    return true;
}

// ---- DDS ----

bool decode_dds(const uint8_t* d, size_t n, Image* out)
{
    // The 128 bytes are the 4-byte signature and a 124-byte header, whose size field is checked
    // too. Fixed offsets below 128 can then be read freely.
    if (n < 128 || memcmp(d, "DDS ", 4) != 0 || le32(d + 4) != 124) return false;
    uint32_t h = le32(d + 12), w = le32(d + 16);
    uint32_t mips = le32(d + 28);
    uint32_t pf_flags = le32(d + 80), fourcc = le32(d + 84), bits = le32(d + 88);
    uint32_t rm = le32(d + 92), gm = le32(d + 96), bm = le32(d + 100), am = le32(d + 104);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
    if (mips == 0) mips = 1;
    // The header's count is limited to the levels the size can have, which also bounds the loop
    // below.
    mips = std::min(mips, FullMipCount(w, h));
    out->info = ImageInfo{};
    out->info.width = w;
    out->info.height = h;
    out->info.mip_levels = mips;
    out->info.file_format = kFileDds;
    out->blocks.clear();
    size_t p = 128;
    // Flag 4 means the format is given by a four-character code, here one of three block formats.
    if (pf_flags & 4) {
        if (fourcc != kFmtDXT1 && fourcc != kFmtDXT3 && fourcc != kFmtDXT5) return false;
        out->info.format = fourcc;
        uint32_t lw = w, lh = h;
        for (uint32_t l = 0; l < mips; ++l) {
            size_t sz = LevelSize(fourcc, lw, lh);
            if (p + sz > n) {
                // A file that ends early keeps the levels it holds in full, and mip_levels is
                // lowered to match. Without a complete first level there is no image.
                if (l == 0) return false;
                out->info.mip_levels = l;
                break;
            }
            out->blocks.emplace_back(d + p, d + p + sz);
            p += sz;
            // Each level halves both sides, but never below 1: 8x2 is followed by 4x1, 2x1 and
            // 1x1.
            lw = std::max(1u, lw / 2);
            lh = std::max(1u, lh / 2);
        }
        out->argb.resize(size_t(w) * h);
        // Only the largest level is decoded to pixels; the smaller ones stay as blocks.
        DecodeDxt(fourcc, out->blocks[0].data(), w, h, out->argb.data());
        return true;
    }
    if (!(pf_flags & 0x40) || !(bits == 16 || bits == 24 || bits == 32)) return false;
    bool has_alpha = (pf_flags & 1) && am;
    // Clearing the mask makes ma.get() return 255, so pixels without declared alpha come out
    // opaque.
    if (!has_alpha) am = 0;
    size_t pb = bits / 8;
    if (p + pb * w * h > n) return false;
    Mask mr(rm), mg(gm), mb(bm), ma(am);
    out->argb.resize(size_t(w) * h);
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        const uint8_t* q = d + p + i * pb;
        uint32_t v = bits == 16 ? le16(q) : bits == 24 ? (q[0] | (q[1] << 8) | (q[2] << 16)) : le32(q);
        out->argb[i] = argb(ma.get(v, 255), mr.get(v, 0), mg.get(v, 0), mb.get(v, 0));
    }
    // The format is chosen from the bit count, and for 16 bits from the green mask: 0x7E0 is six
    // bits wide, 0xF0 four, and anything else is taken as 5-5-5.
    if (bits == 32)
        out->info.format = has_alpha ? kFmtA8R8G8B8 : kFmtX8R8G8B8;
    else if (bits == 24)
        out->info.format = kFmtR8G8B8;
    else if (gm == 0x7E0)
        out->info.format = kFmtR5G6B5;
    else if (gm == 0xF0)
        out->info.format = kFmtA4R4G4B4;
    else
        out->info.format = has_alpha ? kFmtA1R5G5B5 : kFmtX1R5G5B5;
    return true;
}

// ---- PNG, JPEG ----

bool decode_stb(const uint8_t* d, size_t n, Image* out)
{
    bool png = n >= 8 && memcmp(d, "\x89PNG", 4) == 0;
    bool jpg = n >= 3 && d[0] == 0xFF && d[1] == 0xD8;
    if (!png && !jpg) return false;
    int w, h, comp;
    // The last argument asks for four bytes per pixel whatever the file holds, while comp reports
    // the file's own channel count. That count is used only to choose the format.
    stbi_uc* px = stbi_load_from_memory(d, int(n), &w, &h, &comp, 4);
    if (!px) return false;
    out->info = ImageInfo{};
    out->info.width = uint32_t(w);
    out->info.height = uint32_t(h);
    out->info.file_format = png ? kFilePng : kFileJpg;
    out->info.format = comp == 4 || comp == 2 ? kFmtA8R8G8B8 : comp == 1 ? kFmtL8 : kFmtX8R8G8B8;
    // JPEG has no alpha channel, and grey ones are reported as colour too, unlike grey PNGs.
    if (jpg) out->info.format = kFmtX8R8G8B8;
    out->argb.resize(size_t(w) * h);
    out->blocks.clear();
    for (size_t i = 0; i < out->argb.size(); ++i) {
        const stbi_uc* q = px + i * 4;
        // stb_image returns bytes in R, G, B, A order, so they are repacked one by one.
        out->argb[i] = argb(q[3], q[0], q[1], q[2]);
    }
    stbi_image_free(px);
    return true;
}

// Builds the four colours that the 2-bit indices of a block choose from. The order of the two
// stored colours selects the mode: if the first is greater, two blends at thirds are added, so
// reds 255 and 0 give 170 and 85. Otherwise there is one half-way blend and a transparent black.
// The formats with separate alpha pass four_always, since the order means nothing there.
void decode_color_block(const uint8_t* b, uint32_t colors[4], bool four_always)
{
    uint32_t c0 = le16(b), c1 = le16(b + 2);
    uint32_t r0 = expand5(c0 >> 11), g0 = expand6((c0 >> 5) & 63), b0 = expand5(c0 & 31);
    uint32_t r1 = expand5(c1 >> 11), g1 = expand6((c1 >> 5) & 63), b1 = expand5(c1 & 31);
    colors[0] = argb(255, r0, g0, b0);
    colors[1] = argb(255, r1, g1, b1);
    if (c0 > c1 || four_always) {
        colors[2] = argb(255, (2 * r0 + r1) / 3, (2 * g0 + g1) / 3, (2 * b0 + b1) / 3);
        colors[3] = argb(255, (r0 + 2 * r1) / 3, (g0 + 2 * g1) / 3, (b0 + 2 * b1) / 3);
    } else {
        colors[2] = argb(255, (r0 + r1) / 2, (g0 + g1) / 2, (b0 + b1) / 2);
        colors[3] = 0;
    }
}

}  // namespace

bool IsDxt(uint32_t f) { return f == kFmtDXT1 || f == kFmtDXT2 || f == kFmtDXT3 || f == kFmtDXT4 || f == kFmtDXT5; }

// Block formats and unknown ones give 0, which the converters use as their test for an unsupported
// format.
uint32_t BytesPerPixel(uint32_t f)
{
    switch (f) {
    case kFmtA8R8G8B8:
    case kFmtX8R8G8B8: return 4;
    case kFmtR8G8B8: return 3;
    case kFmtR5G6B5:
    case kFmtX1R5G5B5:
    case kFmtA1R5G5B5:
    case kFmtA4R4G4B4: return 2;
    case kFmtA8:
    case kFmtL8:
    case kFmtP8: return 1;
    default: return 0;
    }
}

// For block formats this is the size of one row of 4x4 blocks, not of pixels. A width of 5 needs 2
// blocks: 16 bytes in DXT1, 32 in the others.
size_t LevelPitch(uint32_t f, uint32_t w)
{
    if (IsDxt(f)) return size_t((w + 3) / 4) * (f == kFmtDXT1 ? 8 : 16);
    return size_t(w) * BytesPerPixel(f);
}

// Partial blocks count in full, so a 5x5 DXT5 level takes 2 rows of 32 bytes.
size_t LevelSize(uint32_t f, uint32_t w, uint32_t h)
{
    if (IsDxt(f)) return LevelPitch(f, w) * ((h + 3) / 4);
    return LevelPitch(f, w) * h;
}

// Powers of two come back unchanged, 5 gives 8 and 0 gives 1. The argument must not exceed
// 0x80000000, the largest power that fits.
uint32_t NextPow2(uint32_t v)
{
    uint32_t p = 1;
    while (p < v) p <<= 1;
    return p;
}

// Counts the full-size level too: 8x2 gives 8x2, 4x1, 2x1 and 1x1, so 4.
uint32_t FullMipCount(uint32_t w, uint32_t h)
{
    uint32_t n = 1;
    while (w > 1 || h > 1) {
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
        ++n;
    }
    return n;
}

bool DecodeImage(const uint8_t* data, size_t size, Image* out)
{
    if (!data || !out) return false;
    // TGA has no signature at its start, so it is tried last, after the formats that can be told
    // by their first bytes. A decoder may have written to *out before it refuses, so the contents
    // mean nothing when the result is false.
    return decode_bmp(data, size, out) || decode_dds(data, size, out) || decode_stb(data, size, out) ||
           decode_tga(data, size, out);
}

bool DecodeImageFile(const char* path, Image* out)
{
    FILE* f = path ? fopen(path, "rb") : nullptr;
    if (!f) return false;
    std::vector<uint8_t> buf;
    uint8_t chunk[65536];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, f)) > 0) buf.insert(buf.end(), chunk, chunk + got);
    fclose(f);
    return DecodeImage(buf.data(), buf.size(), out);
}

// The comparison covers all 32 bits, alpha included: the key 0xFF000000 clears opaque black but
// leaves a half-transparent black alone. A key of 0 turns the step off.
void ApplyColorKey(std::vector<uint32_t>& px, uint32_t key)
{
    if (!key) return;
    for (auto& c : px)
        if (c == key) c = 0;
}

// Blocks are read row by row without gaps, and out must hold w * h pixels. DXT2 and DXT4 are
// unpacked just like DXT3 and DXT5; colours multiplied by alpha stay that way.
void DecodeDxt(uint32_t f, const uint8_t* blocks, uint32_t w, uint32_t h, uint32_t* out)
{
    size_t bsize = f == kFmtDXT1 ? 8 : 16;
    uint32_t bw = (w + 3) / 4, bh = (h + 3) / 4;
    for (uint32_t by = 0; by < bh; ++by)
        for (uint32_t bx = 0; bx < bw; ++bx) {
            const uint8_t* b = blocks + (size_t(by) * bw + bx) * bsize;
            uint32_t alpha[16];
            for (auto& a : alpha) a = 255;
            const uint8_t* cb = b;
            if (f == kFmtDXT2 || f == kFmtDXT3) {
                // Each alpha has 4 bits, low half of the byte first: pixel 0 uses the low half of
                // byte 0 and pixel 1 the high half.
                for (int i = 0; i < 16; ++i) alpha[i] = expand4((b[i / 2] >> ((i & 1) * 4)) & 15);
                cb = b + 8;
            } else if (f == kFmtDXT4 || f == kFmtDXT5) {
                uint32_t a0 = b[0], a1 = b[1], tab[8] = {a0, a1};
                // The order of the two end values selects the table. 70 and 0 give six steps
                // between them, 60 down to 10; 0 and 50 give four steps, 10 to 40, plus fixed
                // entries for 0 and 255.
                if (a0 > a1) {
                    for (int i = 1; i < 7; ++i) tab[i + 1] = ((7 - i) * a0 + i * a1) / 7;
                } else {
                    for (int i = 1; i < 5; ++i) tab[i + 1] = ((5 - i) * a0 + i * a1) / 5;
                    tab[6] = 0;
                    tab[7] = 255;
                }
                uint64_t bits = 0;
                // Sixteen 3-bit indices fill 48 bits and cross byte borders, so the six bytes are
                // joined first, with pixel 0 in the lowest bits.
                for (int i = 0; i < 6; ++i) bits |= uint64_t(b[2 + i]) << (8 * i);
                for (int i = 0; i < 16; ++i) alpha[i] = tab[(bits >> (3 * i)) & 7];
                cb = b + 8;
            }
            uint32_t colors[4];
            decode_color_block(cb, colors, f != kFmtDXT1);
            uint32_t idx = le32(cb + 4);
            for (int i = 0; i < 16; ++i) {
                uint32_t x = bx * 4 + (i & 3), y = by * 4 + i / 4;
                // Blocks at the right and bottom edges can reach past the image, and those pixels
                // must not be written.
                if (x >= w || y >= h) continue;
                uint32_t c = colors[(idx >> (2 * i)) & 3];
                // DXT1 keeps the alpha from the colour table, where the fourth entry can be
                // transparent; the other formats take theirs from the alpha half.
                if (f != kFmtDXT1) c = (c & 0xFFFFFF) | (alpha[i] << 24);
                out[size_t(y) * w + x] = c;
            }
        }
}

void EncodeDxt(uint32_t f, const uint32_t* px, uint32_t w, uint32_t h, uint8_t* out)
{
    uint32_t bw = (w + 3) / 4, bh = (h + 3) / 4;
    size_t bsize = f == kFmtDXT1 ? 8 : 16;
    for (uint32_t by = 0; by < bh; ++by)
        for (uint32_t bx = 0; bx < bw; ++bx) {
            unsigned char rgba[64];
            for (int i = 0; i < 16; ++i) {
                // Edge blocks repeat the last column and row. With a width of 5, the second block
                // reads column 4 four times.
                uint32_t x = std::min(w - 1, bx * 4 + (i & 3)), y = std::min(h - 1, by * 4 + i / 4);
                uint32_t c = px[size_t(y) * w + x];
                rgba[i * 4] = (c >> 16) & 255;
                rgba[i * 4 + 1] = (c >> 8) & 255;
                rgba[i * 4 + 2] = c & 255;
                rgba[i * 4 + 3] = c >> 24;
            }
            uint8_t* b = out + (size_t(by) * bw + bx) * bsize;
            if (f == kFmtDXT5 || f == kFmtDXT4) {
                stb_compress_dxt_block(b, rgba, 1, STB_DXT_HIGHQUAL);
            } else if (f == kFmtDXT3 || f == kFmtDXT2) {
                // Adding 8 before dividing by 17 rounds to the nearest 4-bit level, matching
                // expand4(), which multiplies by 17: 128 becomes 8 and reads back as 136.
                for (int i = 0; i < 8; ++i)
                    b[i] = uint8_t(((rgba[(2 * i) * 4 + 3] + 8) / 17) | (((rgba[(2 * i + 1) * 4 + 3] + 8) / 17) << 4));
                // With the alpha argument 0, stb_dxt writes just the 8 colour bytes, which go
                // after the 8 alpha bytes.
                stb_compress_dxt_block(b + 8, rgba, 0, STB_DXT_HIGHQUAL);
            } else {
                stb_compress_dxt_block(b, rgba, 0, STB_DXT_HIGHQUAL);
            }
        }
}

// Source rows are packed tightly, and destination rows start pitch bytes apart. For block formats
// pitch is not used and the blocks are written without gaps.
bool ConvertFromArgb(const uint32_t* px, uint32_t w, uint32_t h, uint32_t f, uint8_t* dst, size_t pitch)
{
    if (IsDxt(f)) {
        EncodeDxt(f, px, w, h, dst);
        return true;
    }
    uint32_t bpp = BytesPerPixel(f);
    // Palette output has no palette to pick from, and 24-bit output is refused as well, though
    // ConvertToArgb() reads that format.
    if (!bpp || f == kFmtP8 || f == kFmtR8G8B8) return false;
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* row = dst + pitch * y;
        for (uint32_t x = 0; x < w; ++x) {
            uint32_t c = px[size_t(y) * w + x];
            uint32_t a = c >> 24, r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
            uint32_t v;
            switch (f) {
            case kFmtA8R8G8B8: v = c; break;
            case kFmtX8R8G8B8: v = c | 0xFF000000u; break;
            case kFmtR5G6B5: v = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3); break;
            case kFmtX1R5G5B5: v = 0x8000 | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3); break;
            // One bit of alpha remains, set from 128 upwards.
            case kFmtA1R5G5B5: v = ((a >> 7) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3); break;
            case kFmtA4R4G4B4: v = ((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4); break;
            case kFmtA8: v = a; break;
            // The weights add up to 256, so white stays 255 after the shift.
            default: v = (r * 77 + g * 150 + b * 29) >> 8; break;  // L8
            }
            memcpy(row + x * bpp, &v, bpp);  // little-endian low bytes
        }
    }
    return true;
}

bool ConvertToArgb(const uint8_t* src, size_t pitch, uint32_t w, uint32_t h, uint32_t f, uint32_t* px)
{
    if (IsDxt(f)) {
        DecodeDxt(f, src, w, h, px);
        return true;
    }
    uint32_t bpp = BytesPerPixel(f);
    // Palette indices cannot be turned into colours here, since no palette is passed in.
    if (!bpp || f == kFmtP8) return false;
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* row = src + pitch * y;
        for (uint32_t x = 0; x < w; ++x) {
            // Formats of 1 to 3 bytes fill only the low part of v, so the rest has to start at
            // zero.
            uint32_t v = 0;
            memcpy(&v, row + x * bpp, bpp);
            uint32_t c;
            switch (f) {
            case kFmtA8R8G8B8: c = v; break;
            case kFmtX8R8G8B8:
            case kFmtR8G8B8: c = v | 0xFF000000u; break;
            case kFmtR5G6B5: c = argb(255, expand5(v >> 11), expand6((v >> 5) & 63), expand5(v & 31)); break;
            case kFmtX1R5G5B5:
            case kFmtA1R5G5B5:
                c = argb(f == kFmtX1R5G5B5 || (v & 0x8000) ? 255 : 0, expand5((v >> 10) & 31),
                         expand5((v >> 5) & 31), expand5(v & 31));
                break;
            case kFmtA4R4G4B4:
                c = argb(expand4(v >> 12), expand4((v >> 8) & 15), expand4((v >> 4) & 15), expand4(v & 15));
                break;
            // Alpha-only pixels get black as their colour.
            case kFmtA8: c = v << 24; break;
            default: c = argb(255, v, v, v); break;
            }
            px[size_t(y) * w + x] = c;
        }
    }
    return true;
}

std::vector<uint32_t> Resample(const std::vector<uint32_t>& src, uint32_t sw, uint32_t sh, uint32_t dw,
                               uint32_t dh, uint32_t filter)
{
    std::vector<uint32_t> out(size_t(dw) * dh, 0);
    if (sw == dw && sh == dh) return src;
    // The low byte names the filter and higher bits are ignored. Kinds other than none and point
    // share the averaging and blending below.
    uint32_t kind = filter == kFilterDefault ? kFilterTriangle : (filter & 0xFF);
    if (kind == kFilterNone || kind == 0) {
        // Without a filter the pixels are not scaled: the shared top left part is copied, and
        // whatever a larger target adds stays transparent black.
        for (uint32_t y = 0; y < std::min(sh, dh); ++y)
            memcpy(&out[size_t(y) * dw], &src[size_t(y) * sw], std::min(sw, dw) * 4);
        return out;
    }
    if (kind == kFilterPoint) {
        // Takes the source pixel at the scaled position, rounded down: from 2 to 4 columns the
        // picks are 0, 0, 1, 1.
        for (uint32_t y = 0; y < dh; ++y)
            for (uint32_t x = 0; x < dw; ++x)
                out[size_t(y) * dw + x] = src[size_t(y * sh / dh) * sw + x * sw / dw];
        return out;
    }
    for (uint32_t y = 0; y < dh; ++y)
        for (uint32_t x = 0; x < dw; ++x) {
            double acc[4] = {0, 0, 0, 0};
            double wsum = 0;
            // Averaging is used when neither side grows; if either one does, the blend of four
            // neighbours handles both.
            if (dw <= sw && dh <= sh) {
                // area average over the footprint
                uint32_t x0 = x * sw / dw, x1 = std::max(x0 + 1, (x + 1) * sw / dw);
                // Neighbouring ranges meet exactly, so each source row counts once: shrinking 5
                // rows to 2 takes rows 0-1, then rows 2-4.
                uint32_t y0 = y * sh / dh, y1 = std::max(y0 + 1, (y + 1) * sh / dh);
                for (uint32_t sy = y0; sy < y1; ++sy)
                    for (uint32_t sx = x0; sx < x1; ++sx) {
                        uint32_t c = src[size_t(sy) * sw + sx];
                        for (int k = 0; k < 4; ++k) acc[k] += (c >> (8 * k)) & 255;
                        wsum += 1;
                    }
            } else {
                // Positions are measured between pixel centres. From 2 to 4 columns, target column
                // 0 lies at -0.25 and column 1 at 0.25.
                double fx = (x + 0.5) * sw / dw - 0.5, fy = (y + 0.5) * sh / dh - 0.5;
                // A plain cast would round -0.25 to 0 and make the weight negative, so negative
                // positions use -1. The clamp below then reads the edge pixel for both neighbours.
                int ix = int(fx < 0 ? -1 : fx), iy = int(fy < 0 ? -1 : fy);
                double tx = fx - ix, ty = fy - iy;
                for (int j = 0; j < 2; ++j)
                    for (int i = 0; i < 2; ++i) {
                        int sx = std::clamp(ix + i, 0, int(sw) - 1), sy = std::clamp(iy + j, 0, int(sh) - 1);
                        double wgt = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
                        uint32_t c = src[size_t(sy) * sw + sx];
                        for (int k = 0; k < 4; ++k) acc[k] += wgt * ((c >> (8 * k)) & 255);
                        wsum += wgt;
                    }
            }
            uint32_t c = 0;
            // Adding 0.5 rounds to nearest, and the cap keeps a full channel from reaching 256 and
            // spilling into the next.
            for (int k = 0; k < 4; ++k) c |= uint32_t(std::min(255.0, acc[k] / wsum + 0.5)) << (8 * k);
            out[size_t(y) * dw + x] = c;
        }
    return out;
}

// Halves each side, never below 1. Filters other than none and point average a 2x2 square, and an
// odd last column or row is left out: a width of 5 gives 2 pixels, from columns 0-3.
std::vector<uint32_t> NextMipLevel(const std::vector<uint32_t>& src, uint32_t w, uint32_t h, uint32_t filter)
{
    uint32_t nw = std::max(1u, w / 2), nh = std::max(1u, h / 2);
    uint32_t kind = filter == kFilterDefault ? kFilterTriangle : (filter & 0xFF);
    std::vector<uint32_t> out(size_t(nw) * nh);
    for (uint32_t y = 0; y < nh; ++y)
        for (uint32_t x = 0; x < nw; ++x) {
            uint32_t sx = std::min(w - 1, x * 2), sy = std::min(h - 1, y * 2);
            if (kind == kFilterNone || kind == kFilterPoint || kind == 0) {
                out[size_t(y) * nw + x] = src[size_t(sy) * w + sx];
                continue;
            }
            // When a side is just 1 pixel long the neighbour is the pixel itself, so the average
            // still has four terms.
            uint32_t sx1 = std::min(w - 1, sx + 1), sy1 = std::min(h - 1, sy + 1);
            uint32_t c[4] = {src[size_t(sy) * w + sx], src[size_t(sy) * w + sx1], src[size_t(sy1) * w + sx],
                             src[size_t(sy1) * w + sx1]};
            uint32_t r = 0;
            for (int k = 0; k < 4; ++k) {
                uint32_t s = 0;
                for (uint32_t v : c) s += (v >> (8 * k)) & 255;
                // Adding 2 rounds to nearest: values 1, 2, 2, 2 sum to 7 and give 9 / 4 = 2.
                r |= ((s + 2) / 4) << (8 * k);
            }
            out[size_t(y) * nw + x] = r;
        }
    return out;
}

}  // namespace dximg
