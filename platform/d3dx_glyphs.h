// Text for fonts: Shift-JIS (CP932) decoding, FreeType faces found through fontconfig,
// glyphs rasterised on demand into atlas pages, and DrawText-style layout into quads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace dxfont {

// DrawText format flags.
enum : uint32_t {
    kDtLeft = 0,
    kDtCenter = 1,
    kDtRight = 2,
    kDtVCenter = 4,
    kDtBottom = 8,
    kDtWordBreak = 0x10,
    kDtSingleLine = 0x20,
    kDtExpandTabs = 0x40,
    kDtNoClip = 0x100,
    kDtCalcRect = 0x400,
};

// Unicode code point of the CP932 character at text[*pos]; advances *pos by its bytes.
// Bytes that form no character give U+FFFD.
uint32_t NextCp932(const char* text, int len, int* pos);
// Whole-string conversion (for names); invalid bytes become U+FFFD.
std::u32string Cp932ToUtf32(const char* text, int len = -1);

// The font file a face name stands for: the Japanese system faces map to the IPA faces.
// Returns the fontconfig family asked for (e.g. "IPAGothic").
std::string FamilyForFace(const char* face_cp932);

struct Rect {
    int32_t left, top, right, bottom;
};

struct Glyph {
    int16_t left = 0, top = 0;  // bitmap origin from the pen, top above the baseline
    uint16_t width = 0, height = 0;
    int16_t advance = 0;
    int16_t page = -1;          // atlas page, -1 when nothing to draw
    uint16_t x = 0, y = 0;      // position in the page
};

// One page of glyph coverage: single bytes, kPageSize square.
struct AtlasPage {
    std::vector<uint8_t> alpha;
    bool dirty = true;                        // the whole page is to be sent again
    int new_x0 = 0, new_y0 = 0, new_x1 = 0, new_y1 = 0;  // around the glyphs placed since; empty if x1 <= x0
    int shelf_y = 0, shelf_h = 0, cursor_x = 0;
};

struct Quad {
    float x0, y0, x1, y1;  // pixels
    float u0, v0, u1, v1;  // texture coordinates in the page
    int page;
};

class Face {
public:
    static constexpr int kPageSize = 512;

    // height > 0: character cell height; < 0: character (em) height; width 0: natural aspect.
    static std::unique_ptr<Face> Create(int height, int width, int weight, const char* face_cp932);
    ~Face();

    int Ascent() const { return ascent_; }
    int LineHeight() const { return line_height_; }
    bool Bold() const { return bold_; }

    // Valid until the next Layout, which may start the pages over.
    const Glyph& GetGlyph(uint32_t cp);
    std::vector<AtlasPage>& Pages() { return pages_; }

    // Lays out text as DrawText does and returns the text height (for vertical centring or
    // bottom alignment, the offset from the rectangle top to the text's bottom). With the
    // calculate flag the rectangle is fitted to the text and no quads are made.
    int Layout(const char* text, int len, Rect* rc, uint32_t format, std::vector<Quad>* quads);

    // A line drawn this often is composed into pictures of a few glyphs each and draws as one
    // quad per picture. Pictures may take kLinePages pages; then every page starts over.
    static constexpr int kLineRepeats = 3;
    static constexpr int kLinePages = 2;
    static constexpr size_t kLinesCounted = 4096;

private:
    struct LinePictures {
        int uses = 0;               // draws so far; -1 once the line is known to keep its glyphs
        std::vector<Glyph> pieces;  // left from the pen at the line's start
    };

    Face() = default;
    bool Place(Glyph& g, const uint8_t* bits, int pitch);
    const std::vector<Glyph>* Pictures(const std::u32string& line);
    void StartOver();

    struct FtHandles;
    std::unique_ptr<FtHandles> ft_;
    int ascent_ = 0, line_height_ = 0;
    bool bold_ = false;
    double em_w_ = 16;
    int half_w_ = 8;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::vector<AtlasPage> pages_;
    std::unordered_map<std::u32string, LinePictures> lines_;
    size_t line_area_ = 0;  // page pixels the pictures take
    bool start_over_ = false;
};

}  // namespace dxfont
