// Frames read back from the OpenGL device compared with a stored picture of them: a hash of every
// pixel, and a picture a quarter the size (4 x 4 pixel means) that shows where two frames differ.
// KV_GOLDEN_WRITE=<folder> writes the small pictures there instead of comparing them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace frame_golden {

// FNV-1a over the pixels' ARGB bytes, low byte first.
inline uint64_t hash(const std::vector<uint32_t>& px)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint32_t c : px)
        for (int k = 0; k < 4; ++k) h = (h ^ ((c >> (8 * k)) & 0xFF)) * 0x100000001b3ull;
    return h;
}

// RGB means of 4 x 4 pixel blocks.
inline std::vector<uint8_t> quarter(const std::vector<uint32_t>& px, int w, int h)
{
    std::vector<uint8_t> out(size_t(w / 4) * (h / 4) * 3);
    for (int y = 0; y < h / 4; ++y)
        for (int x = 0; x < w / 4; ++x)
            for (int ch = 0; ch < 3; ++ch) {
                int sum = 0;
                for (int dy = 0; dy < 4; ++dy)
                    for (int dx = 0; dx < 4; ++dx)
                        sum += int(px[size_t(4 * y + dy) * w + size_t(4 * x + dx)] >> (16 - 8 * ch) & 0xFF);
                out[(size_t(y) * (w / 4) + x) * 3 + ch] = uint8_t((sum + 8) / 16);
            }
    return out;
}

// Checks the frame against its stored hash and the picture `name`.png in `folder`.
inline void expect(const std::vector<uint32_t>& px, int w, int h, const std::string& folder, const std::string& name,
                   uint64_t golden)
{
    const std::vector<uint8_t> small = quarter(px, w, h);
    if (const char* out = std::getenv("KV_GOLDEN_WRITE")) {
        const std::string path = std::string(out) + "/" + name + ".png";
        ASSERT_TRUE(stbi_write_png(path.c_str(), w / 4, h / 4, 3, small.data(), w / 4 * 3)) << path;
        std::printf("%s: 0x%016llxull\n", name.c_str(), static_cast<unsigned long long>(hash(px)));
        return;
    }
    EXPECT_EQ(hash(px), golden) << name << ": 0x" << std::hex << hash(px);
    const std::string path = folder + "/" + name + ".png";
    int gw = 0, gh = 0, n = 0;
    unsigned char* g = stbi_load(path.c_str(), &gw, &gh, &n, 3);
    ASSERT_NE(g, nullptr) << path;
    ASSERT_EQ(gw, w / 4);
    ASSERT_EQ(gh, h / 4);
    int differ = 0, first = -1;
    for (size_t i = 0; i < small.size(); i += 3)
        if (small[i] != g[i] || small[i + 1] != g[i + 1] || small[i + 2] != g[i + 2]) {
            if (first < 0) first = int(i / 3);
            ++differ;
        }
    stbi_image_free(g);
    EXPECT_EQ(differ, 0) << name << ": first differing block at pixel (" << first % (w / 4) * 4 << ", "
                         << first / (w / 4) * 4 << ")";
}

}  // namespace frame_golden
