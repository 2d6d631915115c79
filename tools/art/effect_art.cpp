// Builds the sample effect frames, sky, sea and cloud textures and the mesh shader files:
// effect_art <dat folder> [shader folder]. Frames are drawn procedurally (glows, rings, puffs, streaks).
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/art/art_draw.h"

namespace {
using art::put16;
using art::rgb;
using art::write_all;

// A canvas with a separate alpha plane, one byte per pixel, stored row by row with the same width
// and height as the colours. Everything starts black and fully transparent. The drawing functions
// fill both planes through put, and write_tga joins them again.
struct Image : art::Canvas {
    std::vector<uint8_t> alpha;
    Image(int w_, int h_) : Canvas(w_, h_, 0), alpha(size_t(w_) * h_, 0) {}
    void put(int x, int y, uint32_t c, double a)
    {
        // This check also guards the alpha index below, where an x beyond the width would
        // otherwise land in the next row.
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        set(x, y, c);
        // Alpha is clamped to 0..1 and then rounded, so 0.5 becomes 127.5 and is stored as 128.
        alpha[size_t(y) * w + x] = uint8_t(std::lround(std::fmin(1.0, std::fmax(0.0, a)) * 255));
    }
};

bool write_tga(const std::string& path, const Image& img)
{
    // These twelve bytes, the two sizes, the depth and the descriptor make up the 18-byte TGA
    // header. The sizes are 16-bit fields, so neither side may exceed 65535.
    std::vector<uint8_t> b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    put16(b, uint32_t(img.w));
    put16(b, uint32_t(img.h));
    b.push_back(32);
    b.push_back(0x28);  // top-left origin, 8 alpha bits
    // Rows are written from y 0 downwards, which must agree with the top-left origin declared in
    // the header.
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            const uint32_t p = img.get(x, y);
            // TGA stores blue, green, red, alpha, so the low byte of the colour goes first:
            // 0xffa040 is written as 40 a0 ff, followed by the alpha byte.
            b.push_back(uint8_t(p));
            b.push_back(uint8_t(p >> 8));
            b.push_back(uint8_t(p >> 16));
            b.push_back(img.alpha[size_t(y) * img.w + x]);
        }
    return write_all(path, b);
}

uint32_t scale(uint32_t c, double f)
{
    // Clamps to 0..255 and cuts off the fraction, so 255 at 0.5 gives 127, while put rounds the
    // same factor to an alpha of 128.
    auto ch = [f](int v) { return int(std::fmin(255.0, std::fmax(0.0, v * f))); };
    return rgb(ch(art::red(c)), ch(art::green(c)), ch(art::blue(c)));
}

// A soft disc whose brightness falls off from the centre; additive frames fade through black.
Image glow(int size, double radius, uint32_t colour, double fade)
{
    Image img(size, size);
    // The centre of an even-sized picture lies between two pixels, 15.5 for size 32, which keeps
    // the disc symmetric.
    const double c = (size - 1) / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The radius is a fraction of the half size: 0.3 in a 32 pixel picture reaches 4.65
            // pixels. The small term prevents a division by zero when the radius is 0 or the
            // picture is one pixel wide.
            const double d = std::hypot(x - c, y - c) / (radius * c + 1e-6);
            // Halfway out the value is 1 - 0.25 = 0.75 of fade. It is used for both colour and
            // alpha, so a reader that ignores alpha still sees the edge darken to black.
            const double v = d >= 1.0 ? 0.0 : (1.0 - d * d) * fade;
            img.put(x, y, scale(colour, v), v);
        }
    return img;
}

// A ring of the given radius and width (splash crowns, flash rims).
Image ring(int size, double radius, double width, uint32_t colour, double fade)
{
    Image img(size, size);
    const double c = (size - 1) / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x - c, y - c) / c;
            // Brightness peaks at the radius and drops in a straight line to zero at one width on
            // either side. With radius 0.7 and width 0.3 it is zero at 0.4 and 1.0, and half at
            // 0.85.
            const double v = std::fmax(0.0, 1.0 - std::fabs(d - radius) / width) * fade;
            img.put(x, y, scale(colour, v), v);
        }
    return img;
}

// A vertical streak (gun flash seen from the side, wake foam).
Image streak(int w, int h, double len, uint32_t colour, double fade)
{
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Runs from near 0 at the middle to 0.9375 at the outer columns of a 16 pixel picture,
            // so the sides keep about 12 percent of the brightness.
            const double u = std::fabs(x - (w - 1) / 2.0) / (w / 2.0);
            // Height measured from the bottom row, where the streak is brightest; it fades towards
            // the top. With h 32 and len 0.3, the lowest ten rows are within reach, as 9/32 is
            // below 0.3 and 10/32 is above. len must be greater than zero because it divides t.
            const double t = double(h - 1 - y) / h;
            const double v = (t > len ? 0.0 : (1.0 - u * u) * (1.0 - t / len)) * fade;
            img.put(x, y, scale(colour, v), v);
        }
    return img;
}

// Foam trail frame k of n: broken bands moving down the picture.
Image foam(int size, int k, int n)
{
    Image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double u = std::fabs(x - (size - 1) / 2.0) / (size / 2.0);
            // Each frame shifts the wave by size / n rows, 5.33 for 32 pixels and 6 frames; the
            // cast keeps that fraction. A band repeats about every 10.5 rows, and the x term
            // slants it by one row for every two columns.
            const double band = 0.5 + 0.5 * std::sin((y + k * size / double(n)) * 0.6 + x * 0.3);
            const double v = std::fmax(0.0, 1.0 - u) * band;
            img.put(x, y, scale(0xffffffu, v), v);
        }
    return img;
}

// A gradient sky from the horizon colour (bottom) to the zenith colour (top).
Image sky(int w, int h, uint32_t zenith, uint32_t horizon)
{
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        // Dividing by h - 1 makes the last row exactly the horizon colour, so h must be at least
        // 2. In sky0 the red channel goes from 48 to 176, and row 21 of 64 has t = 1/3 and red 90.
        const double t = double(y) / (h - 1);
        auto mix = [t](int a, int b) { return int(a + (b - a) * t); };
        const uint32_t c = rgb(mix(art::red(zenith), art::red(horizon)), mix(art::green(zenith), art::green(horizon)),
                               mix(art::blue(zenith), art::blue(horizon)));
        for (int x = 0; x < w; ++x) img.put(x, y, c, 1.0);
    }
    return img;
}

// Sea ripples: two crossed sine patterns in blue-grey.
Image water(int size, double phase)
{
    Image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // One full turn over the picture. The factors 3 and 5 must stay whole numbers so that
            // the ripples meet at opposite edges when the texture is repeated.
            const double a = 2 * M_PI / size;
            // The value stays within 0..1, which gives red 70 to 130, green 90 to 150 and blue 120
            // to 190. A phase of pi flips the sign of both sines, so water01 is bright where
            // water00 is dark.
            const double v = 0.5 + 0.25 * std::sin(x * a * 3 + phase) + 0.25 * std::sin(y * a * 5 - phase);
            img.put(x, y, rgb(int(70 + 60 * v), int(90 + 60 * v), int(120 + 70 * v)), 1.0);
        }
    return img;
}

// A puff of cloud or smoke: overlapping soft discs.
Image puff(int size, uint32_t colour, int seed)
{
    Image img(size, size);
    const double c = (size - 1) / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double v = 0;
            for (int k = 0; k < 5; ++k) {
                // The seed only turns the angles of the five disc centres, so the same seed gives
                // the same puff. A centre lies at most 0.35 c off sideways and a disc reaches 0.6
                // c, so the shape ends at 0.95 c, inside the picture.
                const double ox = c + std::cos(k * 1.3 + seed) * c * 0.35, oy = c + std::sin(k * 1.7 + seed) * c * 0.3;
                const double d = std::hypot(x - ox, y - oy) / (c * 0.6);
                // Taking the largest value instead of a sum keeps overlapping discs at or below 1.
                v = std::fmax(v, d >= 1 ? 0.0 : 1.0 - d * d);
            }
            // Unlike glow, the colour is not darkened; the shape is carried by alpha alone.
            img.put(x, y, colour, v);
        }
    return img;
}

// Registers c4-c7 hold the transpose of W x shadow view x projection x the stored bias, which is
// itself transposed: r3 = (x/2, -y/2, z, x/2 + y/2 + w) of the projected point. This rebuilds
// (x/2 + w/2, -y/2 + w/2, z, w), the point in the shadow texture.
#define SHADOW_COORDS \
    "add r4.w, r3.w, -r3.x\n" \
    "add r4.w, r4.w, r3.y\n" \
    "mul r5.x, r4.w, c95.x\n" \
    "add r3.xy, r3.xy, r5.xx\n" \
    "mov r3.w, r4.w\n"

// The position in this array is the number in the file name, so entries must keep their order and
// each needs its closing comma, or two shaders join into one string. The pixel part is found by
// the first "ps", so those letters must not occur in the vertex text. SHADOW_COORDS expects the
// projected point in r3 and 0.5 in c95.x, and it overwrites r4.w and r5.x. That is why shader 7
// computes its colour in r5 only after the macro.
const char* const kShaders[8] = {
    // 0: lit, textured, fogged
    "vs.1.1\n"
    "m4x4 r2, v0, c0\n"
    "mov oPos, r2\n"
    "dp3 r0.x, v3, -c30\n"
    "max r0.x, r0.x, c40.y\n"
    "mul r1, c26, r0.x\n"
    "add r1, r1, c40.z\n"
    "mul r1, r1, c21\n"
    "mov r1.w, c21.w\n"
    "mov oD0, r1\n"
    "mad oFog.x, r2.w, c41.z, c41.y\n"
    "add oT0.xy, v5, c42.xy\n",
    // 1: unlit: vertex colour times material
    "vs.1.1\n"
    "m4x4 r2, v0, c0\n"
    "mov oPos, r2\n"
    "mul r1, v4, c21\n"
    "mul r1.xyz, r1, c40.z\n"
    "mov oD0, r1\n"
    "mad oFog.x, r2.w, c41.z, c41.y\n"
    "add oT0.xy, v5, c42.xy\n",
    // 2: skinned by two bones of the palette
    "vs.1.1\n"
    "mul r0, v2.zyxw, c40.w\n"
    "mov a0.x, r0.x\n"
    "m4x3 r1.xyz, v0, c[a0.x + 60]\n"
    "m3x3 r3.xyz, v3, c[a0.x + 60]\n"
    "mov a0.x, r0.y\n"
    "m4x3 r4.xyz, v0, c[a0.x + 60]\n"
    "m3x3 r5.xyz, v3, c[a0.x + 60]\n"
    "add r4.xyz, r4, -r1\n"
    "add r5.xyz, r5, -r3\n"
    "mov r6.x, c40.x\n"
    "add r6.x, r6.x, -v1.x\n"
    "mad r1.xyz, r4, r6.x, r1\n"
    "mad r3.xyz, r5, r6.x, r3\n"
    "mov r1.w, c40.x\n"
    "m4x4 r2, r1, c4\n"
    "mov oPos, r2\n"
    "dp3 r0.x, r3, -c30\n"
    "max r0.x, r0.x, c40.y\n"
    "mul r7, c26, r0.x\n"
    "add r7, r7, c40.z\n"
    "mul r7, r7, c21\n"
    "mov r7.w, c21.w\n"
    "mov oD0, r7\n"
    "mad oFog.x, r2.w, c41.z, c41.y\n"
    "mov oT0.xy, v5\n",
    // 3: wave sea: scrolled ripples, colour by the view angle
    "vs.1.1\n"
    "m4x4 r2, v0, c0\n"
    "mov oPos, r2\n"
    "add oT0.xy, v5, c40.xy\n"
    "add r4.xy, v5, c41.xx\n"
    "mov oT1.xy, r4\n"
    "mul r5.xyz, c32.xxx, c30.www\n"
    "mov r5.w, c32.z\n"
    "mov oD0, r5\n"
    "mad oFog.x, r2.w, c41.z, c41.y\n"
    "ps.1.1\n"
    "tex t0\n"
    "mul r1, t0, c0\n"
    "mad r0, v0, c1, r1\n",
    // 4: skinned with a second texture
    "vs.1.1\n"
    "mul r0, v2.zyxw, c40.w\n"
    "mov a0.x, r0.x\n"
    "m4x3 r1.xyz, v0, c[a0.x + 60]\n"
    "m3x3 r3.xyz, v3, c[a0.x + 60]\n"
    "mov r1.w, c40.x\n"
    "m4x4 r2, r1, c4\n"
    "mov oPos, r2\n"
    "dp3 r0.x, r3, -c30\n"
    "max r0.x, r0.x, c40.y\n"
    "mul r7, c26, r0.x\n"
    "add r7, r7, c40.z\n"
    "mul r7, r7, c21\n"
    "mov r7.w, c21.w\n"
    "mov oD0, r7\n"
    "mad oFog.x, r2.w, c41.z, c41.y\n"
    "mov oT0.xy, v5\n"
    "mov oT1.xy, v6\n"
    "ps.1.1\n"
    "tex t0\n"
    "tex t1\n"
    "mul r0, t0, t1\n"
    "mul r0, r0, v0\n",
    // 5: lit with the shadow texture on stage 1
    "vs.1.1\n"
    "def c95, 0.5, 0.5, 0.5, 0.5\n"
    "m4x4 r2, v0, c0\n"
    "mov oPos, r2\n"
    "dp3 r0.x, v3, -c30\n"
    "max r0.x, r0.x, c40.y\n"
    "mul r1, c26, r0.x\n"
    "add r1, r1, c40.z\n"
    "mul r1, r1, c21\n"
    "mov r1.w, c21.w\n"
    "mov oD0, r1\n"
    "mad oFog.x, r2.w, c41.z, c41.y\n"
    "add oT0.xy, v5, c42.xy\n"
    "m4x4 r3, v0, c4\n"
    SHADOW_COORDS
    "mov oT1, r3\n"
    "ps.1.1\n"
    "tex t0\n"
    "tex t1\n"
    "mul r0, t0, v0\n"
    "mul r0.rgb, r0, t1\n",
    // 6: unlit with the shadow texture on stage 1
    "vs.1.1\n"
    "def c95, 0.5, 0.5, 0.5, 0.5\n"
    "m4x4 r2, v0, c0\n"
    "mov oPos, r2\n"
    "mul r1, v4, c21\n"
    "mul r1.xyz, r1, c40.z\n"
    "mov oD0, r1\n"
    "mad oFog.x, r2.w, c41.z, c41.y\n"
    "add oT0.xy, v5, c42.xy\n"
    "m4x4 r3, v0, c4\n"
    SHADOW_COORDS
    "mov oT1, r3\n"
    "ps.1.1\n"
    "tex t0\n"
    "tex t1\n"
    "mul r0, t0, v0\n"
    "mul r0.rgb, r0, t1\n",
    // 7: wave sea under the shadow texture
    "vs.1.1\n"
    "def c95, 0.5, 0.5, 0.5, 0.5\n"
    "m4x4 r2, v0, c0\n"
    "mov oPos, r2\n"
    "add oT0.xy, v5, c40.xy\n"
    "m4x4 r3, v0, c4\n"
    SHADOW_COORDS
    "mov oT1, r3\n"
    "mul r5.xyz, c32.xxx, c30.www\n"
    "mov r5.w, c32.z\n"
    "mov oD0, r5\n"
    "mad oFog.x, r2.w, c41.z, c41.y\n"
    "ps.1.1\n"
    "tex t0\n"
    "tex t1\n"
    "mul r1, t0, c0\n"
    "mad r0, v0, c1, r1\n"
    "mul r0.rgb, r0, t1\n",
};

// Calls make(i, n) for each frame and saves the result under the numbered name, stopping at the
// first failure. The name is appended directly to dir, which must therefore end in a slash. The
// pattern must take exactly one int and give a name of at most 63 characters, since snprintf cuts
// off longer ones.
bool series(const std::string& dir, const char* pattern, int n, const auto& make)
{
    char name[64];
    for (int i = 0; i < n; ++i) {
        std::snprintf(name, sizeof name, pattern, i);
        if (!art::write_bmp(dir + name, make(i, n))) return false;
    }
    return true;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: effect_art <dat folder> [shader folder]\n");
        return 2;
    }
    const std::string dat = argv[1];
    // Without a second argument the shaders go under the dat folder as well. Both paths end in a
    // slash because file names are appended to them unchanged.
    const std::string fx = dat + "/effects/", sh = std::string(argc > 2 ? argv[2] : dat.c_str()) + "/effect/";
    // The folders are made before the first write, and a failure here ends the run early.
    if (!art::make_dirs(fx) || !art::make_dirs(sh)) return 1;
    // Fade factor for a frame: 1.0 at the start and 1/16 at the last of 16, so that frame is still
    // faintly visible.
    auto life = [](int i, int n) { return 1.0 - double(i) / n; };
    bool ok = true;
    // The &= operator does not short-circuit, so later files are still attempted after a failure
    // and ok remembers it. In the radius, 0.7 * i is already a double, so dividing by n loses
    // nothing: it grows from 0.3 to about 0.956.
    ok &= series(fx, "ef%02d.bmp", 16, [&](int i, int n) { return glow(32, 0.3 + 0.7 * i / n, 0xffc060u, life(i, n)); });
    ok &= series(fx, "efa%03d.bmp", 16, [&](int i, int n) { return glow(32, 0.4 + 0.6 * i / n, 0xffa040u, life(i, n)); });
    ok &= series(fx, "efs%03d.bmp", 16, [&](int i, int n) { return streak(16, 32, 0.3 + 0.7 * i / n, 0xe0f0ffu, life(i, n)); });
    ok &= series(fx, "efsu%03d.bmp", 16, [&](int i, int n) { return ring(32, 0.2 + 0.7 * i / n, 0.15, 0xe0f0ffu, life(i, n)); });
    ok &= series(fx, "efshoot%03d.bmp", 16, [&](int i, int n) { return glow(32, 0.5 + 0.5 * i / n, 0xfff0c0u, life(i, n)); });
    ok &= series(fx, "efw%03d.bmp", 16, [&](int i, int n) { return ring(32, 0.1 + 0.8 * i / n, 0.25, 0xffffffu, life(i, n)); });
    // Two frames, the first with full length 1.0 and the second shortened to 0.6, both at full
    // brightness.
    ok &= series(fx, "gun%03d.bmp", 2, [&](int i, int) { return streak(16, 32, 1.0 - 0.4 * i, 0xffe080u, 1.0); });
    ok &= series(fx, "guns%03d.bmp", 1, [&](int, int) { return glow(16, 1.0, 0xffffc0u, 1.0); });
    ok &= series(fx, "strack%02d.bmp", 6, [&](int i, int n) { return foam(32, i, n); });
    ok &= series(fx, "track%02d.bmp", 6, [&](int i, int n) { return foam(32, i, n); });
    ok &= write_tga(fx + "smoke.tga", puff(32, 0x707070u, 1));
    ok &= write_tga(fx + "cloud0.tga", puff(64, 0xffffffu, 2));
    ok &= write_tga(fx + "cloud1.tga", puff(64, 0xe0e0e0u, 3));
    ok &= write_tga(fx + "bbl.tga", ring(16, 0.7, 0.3, 0xffffffu, 1.0));
    ok &= write_tga(fx + "snow.tga", glow(8, 1.0, 0xffffffu, 1.0));
    ok &= write_tga(fx + "skye.tga", [] {
        Image img = sky(64, 32, 0xffffffu, 0xffffffu);
        // Replaces the opaque alpha set by sky with a ramp from 0 at the top to 255 at the bottom.
        // Multiplying before the integer division is essential: row 15 gives 3825 / 31 = 123,
        // whereas y / 31 alone would be 0 for every row but the last.
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) img.alpha[size_t(y) * img.w + x] = uint8_t(255 * y / (img.h - 1));
        return img;
    }());
    Image pro(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The disc has a hard edge and almost touches the border: the pixel at x 0, y 15 is
            // 15.51 from the centre, just under 16.
            const double d = std::hypot(x - 15.5, y - 15.5) / 16.0;
            // Alpha 0.35 is stored as 89. Pixels outside the disc get the same grey with alpha 0,
            // so blending neighbouring texels at the rim does not bring in another colour.
            pro.put(x, y, 0x404040u, d < 1.0 ? 0.35 : 0.0);
        }
    ok &= write_tga(fx + "pro.tga", pro);
    ok &= art::write_bmp(fx + "sky0.bmp", sky(128, 64, 0x3060c0u, 0xb0d0f0u));
    ok &= art::write_bmp(fx + "sky1.bmp", sky(128, 64, 0x707880u, 0xc0c4c8u));
    ok &= art::write_bmp(fx + "sky2.bmp", sky(128, 64, 0x404448u, 0x808488u));
    ok &= art::write_bmp(fx + "water00.bmp", water(64, 0.0));
    ok &= art::write_bmp(fx + "water01.bmp", water(64, M_PI));
    ok &= art::write_bmp(fx + "circle.bmp", glow(32, 1.0, 0xfffff0u, 1.0));
    Image mask(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Only the outermost ring of pixels is white; the other 62 by 62 are black.
            const bool edge = x == 0 || y == 0 || x == 63 || y == 63;
            mask.put(x, y, edge ? 0xffffffu : 0u, 1.0);
        }
    ok &= art::write_bmp(fx + "sdmsk.bmp", mask);
    // The bound must match the size of kShaders. The files are named vp000.eff to vp007.eff.
    for (int i = 0; i < 8; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "vp%03d.eff", i);
        const std::string text = kShaders[i];
        // The bytes come from the string's own range, so the file holds the shader text without a
        // terminating zero.
        ok &= write_all(sh + name, std::vector<uint8_t>(text.begin(), text.end()));
    }
    if (!ok) std::fprintf(stderr, "effect_art: a file could not be written\n");
    return ok ? 0 : 1;
}
