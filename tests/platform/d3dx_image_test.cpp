/*
 * Builds small BMP, TGA and DDS files byte by byte, and PNG and JPEG files through stb, then
 * decodes them and compares the texels with known ARGB values. The builders take pixels top row
 * first and the decoder must return them in that order, so one pixel array serves as both input
 * and expectation. Texels are 0xAARRGGBB words, and formats that carry no alpha must come back
 * opaque. Other tests call the helpers for colour keys, DXT blocks, pixel format conversion and
 * resampling directly on arrays. The tests share no state, so they can run in any order.
 */
#include "platform/d3dx_image.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace dximg;

namespace {

// Appends the low 16 bits in little-endian order and drops higher bits silently; put32 builds on
// it by writing the low half first.
void put16(std::vector<uint8_t>& b, uint32_t v) { b.push_back(v & 255); b.push_back((v >> 8) & 255); }
void put32(std::vector<uint8_t>& b, uint32_t v) { put16(b, v & 0xFFFF); put16(b, v >> 16); }

// A bottom-up BMP of the given depth; pixels given top row first as palette indices or ARGB.
std::vector<uint8_t> make_bmp(int w, int h, int bpp, const std::vector<uint32_t>& px,
                              const std::vector<uint32_t>& pal = {})
{
    // Rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits give (72 + 31) / 32 = 3 words,
    // so 12 bytes for 9 bytes of colour.
    int pitch = ((w * bpp + 31) / 32) * 4;
    std::vector<uint8_t> b;
    // Pixel data starts after the 14-byte file header, the 40-byte info header and 4 bytes per
    // palette entry; three entries put it at 66.
    uint32_t off = 14 + 40 + uint32_t(pal.size()) * 4;
    b.push_back('B');
    b.push_back('M');
    put32(b, off + pitch * h);
    put32(b, 0);
    put32(b, off);
    put32(b, 40);
    put32(b, w);
    put32(b, h);
    put16(b, 1);
    put16(b, bpp);
    put32(b, 0);
    put32(b, pitch * h);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, uint32_t(pal.size()));
    put32(b, 0);
    // The fourth byte of a palette entry is written as zero, so the opaque alpha expected after
    // decoding has to come from the decoder.
    for (uint32_t c : pal) put32(b, c & 0xFFFFFF);
    // A positive height means the bottom row is stored first, hence the walk from h - 1 down to 0.
    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(pitch, 0);
        for (int x = 0; x < w; ++x) {
            uint32_t c = px[y * w + x];
            if (bpp == 8) row[x] = uint8_t(c);
            else if (bpp == 24) { row[x * 3] = c & 255; row[x * 3 + 1] = (c >> 8) & 255; row[x * 3 + 2] = (c >> 16) & 255; }
            else memcpy(&row[x * 4], &c, 4);
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

// Writes an uncompressed or run-length true-colour TGA from pixels given top row first. With rle
// set, w must be 1 to 128, because each row becomes one packet whose count has only seven bits.
std::vector<uint8_t> make_tga(int w, int h, int bpp, bool top, bool rle, const std::vector<uint32_t>& px)
{
    std::vector<uint8_t> b = {0, 0, uint8_t(rle ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    put16(b, w);
    put16(b, h);
    b.push_back(uint8_t(bpp));
    // The low bits give the number of alpha bits per pixel, and 0x20 marks the top row as stored
    // first.
    b.push_back(uint8_t((bpp == 32 ? 8 : 0) | (top ? 0x20 : 0)));
    auto pix = [&](uint32_t c) {
        b.push_back(c & 255);
        b.push_back((c >> 8) & 255);
        b.push_back((c >> 16) & 255);
        if (bpp == 32) b.push_back(c >> 24);
    };
    for (int row = 0; row < h; ++row) {
        int y = top ? row : h - 1 - row;
        if (rle) {
            // one run packet per row when the row is uniform, raw otherwise
            bool uniform = true;
            for (int x = 1; x < w; ++x) uniform &= px[y * w + x] == px[y * w];
            // The high bit marks a run and the count is stored less one: a uniform row of 3
            // becomes 0x82 followed by a single pixel.
            if (uniform) { b.push_back(uint8_t(0x80 | (w - 1))); pix(px[y * w]); continue; }
            b.push_back(uint8_t(w - 1));
        }
        for (int x = 0; x < w; ++x) pix(px[y * w + x]);
    }
    return b;
}

std::vector<uint8_t> make_dds_dxt1(uint32_t w, uint32_t h, const std::vector<uint8_t>& blocks, uint32_t mips = 1)
{
    std::vector<uint8_t> b = {'D', 'D', 'S', ' '};
    // 124 is the header size without the four magic bytes: 31 words, this one included. The
    // zero-filled loops below keep later fields at their offsets, so their counts must not change.
    put32(b, 124);
    put32(b, 0x1007 | (mips > 1 ? 0x20000 : 0));
    // DDS stores height before width, the reverse of the parameter order.
    put32(b, h);
    put32(b, w);
    put32(b, uint32_t(blocks.size()));
    put32(b, 0);
    put32(b, mips);
    for (int i = 0; i < 11; ++i) put32(b, 0);
    put32(b, 32);
    put32(b, 4);
    put32(b, kFmtDXT1);
    for (int i = 0; i < 5; ++i) put32(b, 0);
    put32(b, 0x1000);
    for (int i = 0; i < 4; ++i) put32(b, 0);
    b.insert(b.end(), blocks.begin(), blocks.end());
    return b;
}

}  // namespace

TEST(DxImage, BmpDepthsDecodeTopRowFirst)
{
    // Every alpha is FF so that the same array is also the right answer at 24 bits, where no alpha
    // is stored.
    const std::vector<uint32_t> px = {0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC, 0xFF000000, 0xFFFFFFFF};
    for (int bpp : {24, 32}) {
        Image img;
        auto file = make_bmp(3, 2, bpp, px);
        ASSERT_TRUE(DecodeImage(file.data(), file.size(), &img)) << bpp;
        EXPECT_EQ(img.info.width, 3u);
        EXPECT_EQ(img.info.height, 2u);
        EXPECT_EQ(img.info.file_format, kFileBmp);
        EXPECT_EQ(img.info.format, bpp == 24 ? kFmtR8G8B8 : kFmtX8R8G8B8);
        EXPECT_EQ(img.argb, px) << bpp;
    }
}

TEST(DxImage, Bmp8BitPalette)
{
    const std::vector<uint32_t> pal = {0x000000, 0xFF00FF, 0x123456};
    auto file = make_bmp(3, 2, 8, {0, 1, 2, 2, 1, 0}, pal);
    Image img;
    ASSERT_TRUE(DecodeImage(file.data(), file.size(), &img));
    EXPECT_EQ(img.info.format, kFmtP8);
    EXPECT_EQ(img.argb, (std::vector<uint32_t>{0xFF000000, 0xFFFF00FF, 0xFF123456, 0xFF123456, 0xFFFF00FF, 0xFF000000}));
}

// A TGA header of 65535 x 65535 pixels over a few bytes, plain and run-length: refused without
// allocating the 16 GiB the header claims (the child process has 1 GiB of address space).
TEST(DxImage, TgaLargerThanItsDataIsRefusedBeforeAllocating)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit";
#endif
    for (uint8_t type : {2, 10}) {
        // Past the 18-byte header the filler also serves as packet data: 0x7F announces a raw
        // packet of 128 pixels, far more than the 64 bytes hold.
        std::vector<uint8_t> file(18 + 64, 0x7F);
        std::memset(file.data(), 0, 18);
        file[2] = type;
        file[12] = file[13] = file[14] = file[15] = 0xFF;
        file[16] = 32;
        // The limit applies to the whole process and would hamper later tests, so it is set only
        // in the child that EXPECT_EXIT starts. Exit code 0 stands for a refusal; an uncaught
        // allocation failure never reaches the exit call and fails the test as well.
        const auto decode_in_1gib = [&file] {
            const rlimit lim{1u << 30, 1u << 30};
            setrlimit(RLIMIT_AS, &lim);
            Image img;
            std::exit(DecodeImage(file.data(), file.size(), &img) ? 1 : 0);
        };
        EXPECT_EXIT(decode_in_1gib(), testing::ExitedWithCode(0), "") << int(type);
    }
}

TEST(DxImage, TgaOrientationsAndRle)
{
    // The first row has three different pixels and the second is uniform, so the run-length files
    // contain both a raw and a run packet. The differing alphas, zero included, must survive.
    const std::vector<uint32_t> px = {0x80102030, 0xFF405060, 0x00708090, 0xC0A0B0C0, 0xC0A0B0C0, 0xC0A0B0C0};
    for (bool top : {false, true})
        for (bool rle : {false, true}) {
            auto file = make_tga(3, 2, 32, top, rle, px);
            Image img;
            ASSERT_TRUE(DecodeImage(file.data(), file.size(), &img)) << top << rle;
            EXPECT_EQ(img.info.file_format, kFileTga);
            EXPECT_EQ(img.info.format, kFmtA8R8G8B8);
            EXPECT_EQ(img.argb, px) << top << rle;
        }
    auto file = make_tga(3, 2, 24, false, false, px);
    Image img;
    ASSERT_TRUE(DecodeImage(file.data(), file.size(), &img));
    EXPECT_EQ(img.info.format, kFmtR8G8B8);
    EXPECT_EQ(img.argb[0], 0xFF102030u);
}

TEST(DxImage, TruncatedFilesAreRefused)
{
    // Cutting 20 bytes leaves both headers intact and shortens only the pixels: 28 of 48 bytes
    // remain for the BMP and 44 of 64 for the TGA.
    auto bmp = make_bmp(4, 4, 24, std::vector<uint32_t>(16, 0xFF00FF00));
    auto tga = make_tga(4, 4, 32, false, false, std::vector<uint32_t>(16, 0xFF00FF00));
    Image img;
    EXPECT_FALSE(DecodeImage(bmp.data(), bmp.size() - 20, &img));
    EXPECT_FALSE(DecodeImage(tga.data(), tga.size() - 20, &img));
    const uint8_t junk[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(DecodeImage(junk, sizeof junk, &img));
    EXPECT_FALSE(DecodeImageFile("no/such/file.bmp", &img));
}

TEST(DxImage, ColorKeyTurnsMatchingTexelsTransparentBlack)
{
    // The key is compared over all 32 bits: the third texel has the key's colour but alpha 7F, so
    // it stays.
    std::vector<uint32_t> px = {0xFFFF00FF, 0xFFFF00FE, 0x7FFF00FF, 0xFF000000};
    ApplyColorKey(px, 0xFFFF00FF);
    EXPECT_EQ(px, (std::vector<uint32_t>{0, 0xFFFF00FE, 0x7FFF00FF, 0xFF000000}));
    ApplyColorKey(px, 0);  // no key
    EXPECT_EQ(px[3], 0xFF000000u);
    // black key against opaque black
    ApplyColorKey(px, 0xFF000000);
    EXPECT_EQ(px[3], 0u);
}

TEST(DxImage, Dxt1FourAndThreeColourBlocks)
{
    // c0 = pure red (0xF800) > c1 = pure blue (0x001F): four colours
    // indices row 0: 0,1,2,3
    std::vector<uint8_t> blocks = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0x00, 0x00, 0x00};
    // c0 <= c1: three colours and transparent (index 3)
    std::vector<uint8_t> b2 = {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0x00, 0x00, 0x00};
    // The two 4 x 4 blocks lie side by side in an 8 x 4 image, so texels 4 to 7 of the first row
    // come from the second block. Index byte 0xE4 is read from its lowest bits up, giving 0, 1, 2,
    // 3.
    blocks.insert(blocks.end(), b2.begin(), b2.end());
    auto file = make_dds_dxt1(8, 4, blocks);
    Image img;
    ASSERT_TRUE(DecodeImage(file.data(), file.size(), &img));
    EXPECT_EQ(img.info.format, kFmtDXT1);
    EXPECT_EQ(img.info.file_format, kFileDds);
    ASSERT_EQ(img.blocks.size(), 1u);
    EXPECT_EQ(img.blocks[0], blocks);
    EXPECT_EQ(img.argb[0], 0xFFFF0000u);
    EXPECT_EQ(img.argb[1], 0xFF0000FFu);
    EXPECT_EQ(img.argb[2], 0xFFAA0055u);  // (2 red + blue) / 3
    EXPECT_EQ(img.argb[3], 0xFF5500AAu);
    EXPECT_EQ(img.argb[4], 0xFF0000FFu);
    EXPECT_EQ(img.argb[5], 0xFFFF0000u);
    EXPECT_EQ(img.argb[6], 0xFF7F007Fu);  // midpoint
    EXPECT_EQ(img.argb[7], 0x00000000u);  // transparent black
    EXPECT_EQ(img.argb[8], 0xFFFF0000u);  // row 1: index 0
}

TEST(DxImage, DxtRoundTripKeepsFlatColours)
{
    std::vector<uint32_t> px(16 * 8);
    // The colour changes at x = 8, a block edge, so each block holds one colour. Full red and full
    // green fit 5:6:5 exactly, which is why the lossy formats can be compared for equality.
    for (size_t i = 0; i < px.size(); ++i) px[i] = (i % 16) < 8 ? 0xFFFF0000u : 0xFF00FF00u;
    for (uint32_t f : {kFmtDXT1, kFmtDXT3, kFmtDXT5}) {
        std::vector<uint8_t> blocks(LevelSize(f, 16, 8));
        EncodeDxt(f, px.data(), 16, 8, blocks.data());
        std::vector<uint32_t> back(px.size());
        DecodeDxt(f, blocks.data(), 16, 8, back.data());
        EXPECT_EQ(back, px) << std::hex << f;
    }
}

TEST(DxImage, FormatConversionsRoundTrip)
{
    const std::vector<uint32_t> px = {0xFFFF0000, 0x0000FF00, 0x800000FF, 0xFFFFFFFF};
    // The expected texels show what each format loses: without alpha everything turns opaque, one
    // alpha bit turns 80 into FF, and four bits keep 8, which widens to 88.
    struct Case { uint32_t fmt; std::vector<uint32_t> expect; };
    const Case cases[] = {
        {kFmtA8R8G8B8, px},
        {kFmtX8R8G8B8, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}},
        {kFmtR5G6B5, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}},
        {kFmtA1R5G5B5, {0xFFFF0000, 0x0000FF00, 0xFF0000FF, 0xFFFFFFFF}},
        {kFmtA4R4G4B4, {0xFFFF0000, 0x0000FF00, 0x880000FF, 0xFFFFFFFF}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> buf(LevelSize(c.fmt, 2, 2));
        ASSERT_TRUE(ConvertFromArgb(px.data(), 2, 2, c.fmt, buf.data(), LevelPitch(c.fmt, 2)));
        std::vector<uint32_t> back(4);
        ASSERT_TRUE(ConvertToArgb(buf.data(), LevelPitch(c.fmt, 2), 2, 2, c.fmt, back.data()));
        EXPECT_EQ(back, c.expect) << c.fmt;
    }
    uint16_t v;
    ConvertFromArgb(&px[0], 1, 1, kFmtR5G6B5, reinterpret_cast<uint8_t*>(&v), 2);
    EXPECT_EQ(v, 0xF800);
}

TEST(DxImage, ResampleAndMips)
{
    std::vector<uint32_t> px = {0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000};
    // No filter: the image sits in the top-left corner of the larger texture.
    auto big = Resample(px, 2, 2, 4, 4, kFilterNone);
    EXPECT_EQ(big[0], 0xFF000000u);
    EXPECT_EQ(big[1], 0xFFFFFFFFu);
    EXPECT_EQ(big[2], 0u);
    EXPECT_EQ(big[4 * 2], 0u);
    // Two black and two white texels average 127.5, which rounds up to 80 hex; the point filter
    // below takes the top-left texel, black.
    auto mip = NextMipLevel(px, 2, 2, kFilterBox);
    ASSERT_EQ(mip.size(), 1u);
    EXPECT_EQ(mip[0], 0xFF808080u);
    EXPECT_EQ(NextMipLevel(px, 2, 2, kFilterPoint)[0], 0xFF000000u);
    // The longer side decides: 256 halves down to 1 in nine levels, while the shorter side stays
    // at 1 once it gets there.
    EXPECT_EQ(FullMipCount(256, 64), 9u);
    EXPECT_EQ(NextPow2(300), 512u);
    EXPECT_EQ(NextPow2(256), 256u);
}

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {
// Output callback for stb, which may deliver a file in several pieces, so each is appended to the
// vector passed as ctx.
void append_bytes(void* ctx, void* data, int size)
{
    auto* v = static_cast<std::vector<uint8_t>*>(ctx);
    v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}
}  // namespace

TEST(DxImage, PngAndJpegThroughStb)
{
    // RGBA bytes: red opaque, green half transparent; 2 x 1
    const uint8_t rgba[8] = {255, 0, 0, 255, 0, 255, 0, 128};
    std::vector<uint8_t> png;
    ASSERT_TRUE(stbi_write_png_to_func(append_bytes, &png, 2, 1, 4, rgba, 8));
    Image img;
    ASSERT_TRUE(DecodeImage(png.data(), png.size(), &img));
    EXPECT_EQ(img.info.file_format, kFilePng);
    EXPECT_EQ(img.info.format, kFmtA8R8G8B8);
    EXPECT_EQ(img.argb, (std::vector<uint32_t>{0xFFFF0000, 0x8000FF00}));

    std::vector<uint8_t> rgb(16 * 16 * 3);
    // One flat colour keeps the JPEG loss small enough for the tolerance of 4 per channel.
    for (size_t i = 0; i < rgb.size(); i += 3) { rgb[i] = 200; rgb[i + 1] = 100; rgb[i + 2] = 50; }
    std::vector<uint8_t> jpg;
    ASSERT_TRUE(stbi_write_jpg_to_func(append_bytes, &jpg, 16, 16, 3, rgb.data(), 95));
    // The image still holds the PNG result, so decoding has to replace its format, size and
    // texels.
    ASSERT_TRUE(DecodeImage(jpg.data(), jpg.size(), &img));
    EXPECT_EQ(img.info.file_format, kFileJpg);
    EXPECT_EQ(img.info.width, 16u);
    uint32_t c = img.argb[5 * 16 + 5];
    EXPECT_EQ(c >> 24, 255u);
    EXPECT_NEAR(int((c >> 16) & 255), 200, 4);
    EXPECT_NEAR(int((c >> 8) & 255), 100, 4);
    EXPECT_NEAR(int(c & 255), 50, 4);
}
