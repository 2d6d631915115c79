// Builds the interface pictures of the sample data set: make_art <dat folder>.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Image {
    int w, h;
    std::vector<uint32_t> px;  // ARGB, top row first
    Image(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_, 0) {}
    void set(int x, int y, uint32_t argb)
    {
        if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y) * w + x] = argb;
    }
};

// Uncompressed 32-bit TGA, top-left origin, 8 alpha bits.
bool write_tga(const std::string& path, const Image& img)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const uint8_t head[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                              uint8_t(img.w), uint8_t(img.w >> 8), uint8_t(img.h), uint8_t(img.h >> 8), 32, 0x28};
    bool ok = std::fwrite(head, 1, sizeof head, f) == sizeof head;
    for (uint32_t p : img.px) {
        const uint8_t bgra[4] = {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)};
        ok = ok && std::fwrite(bgra, 1, 4, f) == 4;
    }
    return std::fclose(f) == 0 && ok;
}

// A white arrow with a black rim, hot spot at the top-left pixel.
Image cursor()
{
    Image img(32, 32);
    const int len = 20;
    for (int y = 0; y < len; ++y) {
        const int right = y * 11 / 16;
        for (int x = 0; x <= right; ++x) {
            const bool rim = x == 0 || x == right || y == len - 1;
            img.set(x, y, rim ? 0xff000000u : 0xffffffffu);
        }
    }
    for (int t = 0; t < 10; ++t)  // the tail
        for (int d = 0; d < 3; ++d) img.set(6 + t / 2 + d, 14 + t, d == 1 ? 0xffffffffu : 0xff000000u);
    return img;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_art <dat folder>\n");
        return 2;
    }
    const std::string gra = std::string(argv[1]) + "/gra/";
    if (!write_tga(gra + "cursor.tga", cursor())) {
        std::fprintf(stderr, "make_art: cannot write %scursor.tga\n", gra.c_str());
        return 1;
    }
    return 0;
}
