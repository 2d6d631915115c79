// The sample pictures and music: every bitmap and music path the code names is in the built dat/
// under its exact name, each picture has the size and cells its screen cuts from it, and the
// music is PCM the game's own reader takes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/sound.h"

namespace fs = std::filesystem;

namespace {

const fs::path kDat = fs::path(KV_RUNTIME_DIR) / "dat";

std::vector<uint8_t> read_all(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t le16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// A 24-bit Windows bitmap as the texture loader reads it.
struct bmp {
    int w = 0, h = 0;
    std::vector<uint8_t> bytes;
    bool ok = false;
    explicit bmp(const std::string& rel) : bytes(read_all(kDat / rel))
    {
        ok = bytes.size() >= 54 && bytes[0] == 'B' && bytes[1] == 'M' && le16(bytes, 28) == 24;
        if (!ok) return;
        w = int(le32(bytes, 18));
        h = int(le32(bytes, 22));
        ok = bytes.size() >= le32(bytes, 10) + size_t((w * 3 + 3) & ~3) * h;
    }
    // RGB of a pixel, top row 0.
    uint32_t at(int x, int y) const
    {
        const size_t row = size_t((w * 3 + 3) & ~3);
        const size_t p = le32(bytes, 10) + row * size_t(h - 1 - y) + size_t(x) * 3;
        return uint32_t(bytes[p + 2]) << 16 | uint32_t(bytes[p + 1]) << 8 | bytes[p];
    }
};

constexpr uint32_t kKey = 0xFF00FF;

// The path literals of the sources: pictures under gra/ and music under bgm/.
std::set<std::string> named_paths()
{
    const std::regex lit(R"re("((gra|bgm)/[^"%]+\.(bmp|tga|wav))")re");
    std::set<std::string> out;
    for (const char* dir : {"src", "engine", "platform"}) {
        for (const auto& e : fs::recursive_directory_iterator(fs::path(KV_SOURCE_DIR) / dir)) {
            const std::string ext = e.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream f(e.path());
            const std::string text((std::istreambuf_iterator<char>(f)), {});
            for (std::sregex_iterator m(text.begin(), text.end(), lit), end; m != end; ++m) out.insert((*m)[1]);
        }
    }
    return out;
}

}  // namespace

TEST(SampleArt, EveryPathTheCodeNamesIsBuiltUnderItsExactName)
{
    const std::set<std::string> paths = named_paths();
    // The scan sees the screens' own names (title, message boxes, slider, check box, cursor).
    for (const char* p : {"gra/t_title.bmp", "gra/start/newgame.bmp", "gra/dlg/Bg_dialog06.bmp",
                          "gra/dlg/dialog_bot08.bmp", "gra/btn/scrlup.bmp", "gra/btn/checkbox.bmp", "gra/cursor.tga",
                          "bgm/qmtai.wav", "bgm/qmus03.wav"})
        EXPECT_TRUE(paths.count(p)) << p;
    for (const std::string& p : paths) {
        // Names are exact: a file that differs only in case is not found on this file system.
        EXPECT_TRUE(fs::is_regular_file(kDat / p)) << p;
    }
}

TEST(SampleArt, PicturesHaveTheSizesTheirScreensCut)
{
    struct want {
        const char* path;
        int w, h;
    } const table[] = {
        {"gra/t_title.bmp", 1024, 768},          {"gra/start/newgame.bmp", 768, 320},
        {"gra/dlg/bg_dialog01.bmp", 392, 96},    {"gra/dlg/bg_dialog02.bmp", 392, 96},
        {"gra/dlg/bg_dialog03.bmp", 344, 96},    {"gra/dlg/bg_dialog04.bmp", 344, 96},
        {"gra/dlg/Bg_dialog06.bmp", 456, 96},    {"gra/dlg/Bg_dialog07.bmp", 344, 96},
        {"gra/dlg/Bg_dialog07b.bmp", 344, 96},   {"gra/dlg/Bg_dialog08.bmp", 344, 128},
        {"gra/dlg/dialog01_bot.bmp", 208, 32},   {"gra/dlg/dialog02_bot.bmp", 208, 64},
        {"gra/dlg/dialog03_bot.bmp", 208, 96},   {"gra/dlg/dialog04_bot.bmp", 208, 96},
        {"gra/dlg/dialog06_bot.bmp", 208, 128},  {"gra/dlg/dialog07_bot.bmp", 208, 96},
        {"gra/dlg/dialog_bot08.bmp", 208, 160},  {"gra/dlg/Bg_name.bmp", 240, 72},
        {"gra/dlg/Suuji_in.bmp", 204, 194},      {"gra/dlg/Suu_but.bmp", 240, 160},
        {"gra/btn/checkbox.bmp", 48, 32},        {"gra/btn/scrlbar.bmp", 16, 16},
        {"gra/btn/scrlup.bmp", 48, 16},          {"gra/btn/scrldn.bmp", 48, 16},
        {"gra/config/config_bg.bmp", 600, 540},  {"gra/config/config_bot.bmp", 312, 192},
    };
    for (const want& t : table) {
        SCOPED_TRACE(t.path);
        const bmp b(t.path);
        ASSERT_TRUE(b.ok);
        EXPECT_EQ(b.w, t.w);
        EXPECT_EQ(b.h, t.h);
    }
}

TEST(SampleArt, ButtonSheetsShowFacesWhereTheCellsPointAndTheKeyAround)
{
    // Title menu: five rows of 256 x 64, normal, hover and pressed side by side, keyed outside.
    const bmp menu("gra/start/newgame.bmp");
    ASSERT_TRUE(menu.ok);
    for (int row = 0; row < 5; ++row)
        for (int face = 0; face < 3; ++face) {
            SCOPED_TRACE(std::to_string(row) + "/" + std::to_string(face));
            EXPECT_EQ(menu.at(face * 256, row * 64), kKey);
            EXPECT_NE(menu.at(face * 256 + 20, row * 64 + 32), kKey);
        }
    // Hover and pressed faces of one entry differ, and from the normal one.
    EXPECT_NE(menu.at(20, 32), menu.at(256 + 20, 32));
    EXPECT_NE(menu.at(256 + 20, 32), menu.at(512 + 20, 32));
    // Keypad cells: digits, Min, Max, OK, Cancel, steps and the knob hold no key colour.
    const bmp pad("gra/dlg/Suu_but.bmp");
    ASSERT_TRUE(pad.ok);
    struct cell {
        int x, y;
    } const cells[] = {{0, 0},   {216, 0}, {0, 24}, {216, 24}, {48, 48}, {96, 72}, {80, 96},
                       {80, 120}, {0, 144}, {48, 144}, {160, 96}};
    for (const cell& c : cells) EXPECT_NE(pad.at(c.x + 6, c.y + 6), kKey) << c.x << "," << c.y;
}

TEST(SampleArt, MusicIsPcmTheGameReads)
{
    for (const char* name : {"qmtai", "qmjp01", "qmjp02", "qmjp03", "qmus01", "qmus02", "qmus03"}) {
        SCOPED_TRACE(name);
        const std::string rel = std::string("bgm/") + name + ".wav";
        wave_info info;
        uint8_t* head = wavload(rel.c_str(), WAV_HEADER_BYTES, &info);
        ASSERT_NE(head, nullptr);
        std::free(head);
        EXPECT_EQ(info.format_tag, 1);
        EXPECT_EQ(info.bits, 16);
        const double seconds = double(info.data_size) / (info.rate * info.channels * 2);
        EXPECT_GE(seconds, 5.0);
        EXPECT_LE(seconds, 40.0);
        // Not silence: a loud peak somewhere.
        const std::vector<uint8_t> all = read_all(kDat / rel);
        int peak = 0;
        for (size_t i = size_t(info.data_ofs); i + 1 < all.size(); i += 2)
            peak = std::max(peak, std::abs(int(int16_t(le16(all, i)))));
        EXPECT_GT(peak, 4000);
    }
}
