/*
 * Turns CP932 text into positioned quads over pages of glyph coverage, using iconv for characters,
 * fontconfig to find a font file and FreeType to render. Face::Layout decodes and breaks the text,
 * then asks GetGlyph or Pictures for images, which Place packs into the atlas pages. Lines that
 * keep coming back are merged into a few larger pictures to save quads. Glyphs, line pictures and
 * pages refer to one another by page number and position, so StartOver drops them together, and
 * Layout does that only before it has asked for any glyph.
 */
#include "platform/d3dx_glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>
#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/sjis.h"

namespace dxfont {

namespace {

// The Unicode replacement character, standing for bytes that have no mapping.
constexpr uint32_t kBad = 0xFFFD;

// CP932 to Unicode, built once through iconv: single bytes and every lead/trail pair.
struct Cp932Table {
    // A lead byte has kBad here, as it means nothing without its trail byte.
    uint32_t single[256];
    bool lead[256];
    std::vector<uint32_t> pairs;  // (lead - 0x80) * 256 + trail

    // Pairs start out as kBad, so trail bytes the loop below skips already have their answer.
    Cp932Table() : pairs(128 * 256, kBad)
    {
        iconv_t cd = iconv_open("UTF-32LE", "CP932");
        auto conv = [&](const char* in, size_t n) -> uint32_t {
            // Without a converter plain ASCII still works and everything else becomes kBad.
            if (cd == (iconv_t)-1) return n == 1 && uint8_t(in[0]) < 0x80 ? uint8_t(in[0]) : kBad;
            // Returns the converter to its initial state, so a failed conversion can't affect the
            // next one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            char buf[16];
            char* ip = const_cast<char*>(in);
            char* op = buf;
            size_t il = n, ol = sizeof buf;
            // Accepts a result only if all input was used and exactly one four-byte code point
            // came out.
            if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1) || il != 0 || op - buf != 4) return kBad;
            uint32_t cp;
            memcpy(&cp, buf, 4);
            return cp;
        };
        for (int b = 0; b < 256; ++b) {
            lead[b] = sjis_is_lead(unsigned(b));
            char c = char(b);
            single[b] = lead[b] ? kBad : conv(&c, 1);
        }
        for (int l = 0x81; l <= 0xFC; ++l) {
            if (!lead[l]) continue;
            for (int t = 0x40; t <= 0xFC; ++t) {
                if (t == 0x7F) continue;
                char s[2] = {char(l), char(t)};
                // The pair 0x82 0xA0 goes to index 2 * 256 + 160 = 672 and holds U+3042.
                pairs[(l - 0x80) * 256 + t] = conv(s, 2);
            }
        }
        if (cd != (iconv_t)-1) iconv_close(cd);
    }
};

// Built on the first call and shared from then on; initialising a local static is thread-safe in
// C++.
const Cp932Table& table()
{
    static const Cp932Table t;
    return t;
}

// One library serves all faces. If it fails to start, the null result is kept and not tried again.
FT_Library ft_library()
{
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l)) l = nullptr;
        return l;
    }();
    return lib;
}

// Asks fontconfig for the file and the face index within it. Fontconfig returns its closest match,
// so a family that isn't installed can still yield another font's file. Results are cached by
// family, failures too, as an empty path.
bool find_font_file(const std::string& family, std::string* file, int* index)
{
    static std::mutex mu;
    static std::unordered_map<std::string, std::pair<std::string, int>> cache;
    // Held through the whole search, so two threads can't look up a family at the same time.
    std::lock_guard<std::mutex> lock(mu);
    auto it = cache.find(family);
    if (it != cache.end()) {
        *file = it->second.first;
        *index = it->second.second;
        return !file->empty();
    }
    FcInit();
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Steers the match towards fonts that cover Japanese when the family itself is missing.
    FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    FcPatternDestroy(pat);
    std::string path;
    int idx = 0;
    if (match) {
        FcChar8* f = nullptr;
        // The string belongs to match, so it is copied before the pattern is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch && f) path = reinterpret_cast<char*>(f);
        FcPatternGetInteger(match, FC_INDEX, 0, &idx);
        FcPatternDestroy(match);
    }
    cache[family] = {path, idx};
    *file = path;
    *index = idx;
    return !path.empty();
}

// Covers the ideographic space U+3000 too, so wrapping drops it at a break like an ordinary space.
bool is_space(uint32_t cp) { return cp == ' ' || cp == 0x3000 || cp == '\t'; }
// Full-width characters may be broken between, as Japanese text has no spaces.
bool is_wide(uint32_t cp) { return cp >= 0x2E80 && !(cp >= 0xFF61 && cp <= 0xFF9F); }

}  // namespace

// Decodes one character at *pos and moves past it by one or two bytes. *pos must be below len on
// entry.
uint32_t NextCp932(const char* text, int len, int* pos)
{
    const Cp932Table& t = table();
    uint8_t b = uint8_t(text[*pos]);
    if (t.lead[b]) {
        // A lead byte at the very end is consumed alone, which keeps callers' loops moving and
        // avoids reading past the text.
        if (*pos + 1 >= len) {
            ++*pos;
            return kBad;
        }
        uint8_t tr = uint8_t(text[*pos + 1]);
        *pos += 2;
        // Both bytes are consumed even when the pair has no mapping.
        return t.pairs[(b - 0x80) * 256 + tr];
    }
    ++*pos;
    return t.single[b];
}

// A negative len means up to the terminating zero. With an explicit len, zero bytes inside the
// text are converted like others, whereas Layout stops at them.
std::u32string Cp932ToUtf32(const char* text, int len)
{
    std::u32string out;
    if (!text) return out;
    if (len < 0) len = int(strlen(text));
    int pos = 0;
    while (pos < len) out.push_back(NextCp932(text, len, &pos));
    return out;
}

// Maps a requested face to one of four families by looking for parts of its name, with case
// mattering. "MS PGothic" gives IPAPGothic and "MS Mincho" gives IPAMincho; a name with none of
// the known parts falls back to IPAGothic.
std::string FamilyForFace(const char* face)
{
    // The names arrive as CP932 bytes, as do these literals.
    std::string f = face ? face : "";
    bool mincho = f.find("明朝") != std::string::npos || f.find("Mincho") != std::string::npos;
    bool prop = f.find("Ｐ") != std::string::npos || f.find("P") != std::string::npos;
    if (f.find("ＭＳ") != std::string::npos || f.find("MS") != std::string::npos || f.find("IPA") != std::string::npos ||
        f.empty() || f.find("ゴシック") != std::string::npos || mincho) {
        if (mincho) return prop ? "IPAPMincho" : "IPAMincho";
        return prop ? "IPAPGothic" : "IPAGothic";
    }
    return "IPAGothic";
}

// Owns the FreeType face, so every early return in Create after it is opened also closes it.
struct Face::FtHandles {
    FT_Face face = nullptr;
    ~FtHandles()
    {
        if (face) FT_Done_Face(face);
    }
};

// Opens the font, scales it to the requested cell and derives the line metrics. Returns null if
// the library, the font file or the size can't be had.
std::unique_ptr<Face> Face::Create(int height, int width, int weight, const char* face_name)
{
    FT_Library lib = ft_library();
    if (!lib) return nullptr;
    std::string file;
    int index = 0;
    if (!find_font_file(FamilyForFace(face_name), &file, &index)) return nullptr;
    std::unique_ptr<Face> f(new Face);
    f->ft_ = std::make_unique<FtHandles>();
    if (FT_New_Face(lib, file.c_str(), index, &f->ft_->face)) return nullptr;
    FT_Face face = f->ft_->face;
    double upem = face->units_per_EM ? face->units_per_EM : 1000;
    // FreeType gives the descender as a negative number below the baseline; here both distances
    // are positive.
    double asc = face->ascender, desc = -face->descender;
    // The Windows ascent and descent are preferred where the font has them, because the cell
    // height asked for is measured by them.
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        asc = os2->usWinAscent;
        desc = os2->usWinDescent;
    }
    // Guards the division below against a font without usable metrics.
    if (asc + desc <= 0) {
        asc = upem * 0.88;
        desc = upem * 0.12;
    }
    if (height == 0) height = 16;
    // A positive height is the cell (ascent + descent); a negative one the em.
    double em_h = height > 0 ? height * upem / (asc + desc) : -height;
    // A cell width is that of a half-width character: full-width glyphs are twice it.
    double em_w = width > 0 ? 2.0 * width : em_h;
    // Sizes are in 1/64 pixel, as 72 dpi makes a point equal a pixel. Width and height are set
    // separately, so a given cell width stretches or narrows the glyphs.
    if (FT_Set_Char_Size(face, FT_F26Dot6(std::lround(em_w * 64)), FT_F26Dot6(std::lround(em_h * 64)), 72, 72))
        return nullptr;
    // With 1000 units to the em, ascent 900 and descent 300, height 24 gives an em of 24 * 1000 /
    // 1200 = 20, so ascent 18, descent 6 and a line of 24. Height -24 gives an em of 24, ascent
    // 22, descent 7 and a line of 29.
    f->ascent_ = int(std::lround(asc * em_h / upem));
    int descent = int(std::lround(desc * em_h / upem));
    f->line_height_ = f->ascent_ + descent;
    // Only noted here; GetGlyph thickens the outlines itself.
    f->bold_ = weight >= 600;
    f->em_w_ = em_w;
    // The width of one half-width cell in whole pixels, which GetGlyph multiplies to get advances.
    f->half_w_ = width > 0 ? width : std::max(1, int(std::lround(em_w / 2)));
    return f;
}

// Defined here, where FtHandles is complete, because destroying ft_ needs its destructor.
Face::~Face() = default;

// Copies a coverage image into the atlas and records its page and position in g. Images go left to
// right on shelves, and only the last page is tried, so space left on earlier pages stays unused.
bool Face::Place(Glyph& g, const uint8_t* bits, int pitch)
{
    // An image that passes this fits an empty page, which is why a fresh page isn't tested again
    // below.
    if (g.width > kPageSize || g.height > kPageSize) return false;
    // Also moves the page to its next shelf when the current one is too narrow, so it changes p
    // even if the answer is no.
    auto fits = [&](AtlasPage& p) {
        if (p.cursor_x + g.width > kPageSize) {
            p.shelf_y += p.shelf_h + 1;
            p.shelf_h = 0;
            p.cursor_x = 0;
        }
        return p.shelf_y + g.height <= kPageSize;
    };
    if (pages_.empty() || !fits(pages_.back())) {
        pages_.emplace_back();
        pages_.back().alpha.assign(size_t(kPageSize) * kPageSize, 0);
    }
    AtlasPage& p = pages_.back();
    g.page = int16_t(pages_.size() - 1);
    g.x = uint16_t(p.cursor_x);
    g.y = uint16_t(p.shelf_y);
    for (int y = 0; y < g.height; ++y)
        memcpy(&p.alpha[size_t(g.y + y) * kPageSize + g.x], bits + ptrdiff_t(y) * pitch, g.width);
    // The spare texel keeps neighbours apart: after a glyph 10 wide at x 0, the next one starts at
    // 11.
    p.cursor_x += g.width + 1;
    p.shelf_h = std::max<int>(p.shelf_h, g.height);
    // Grows the rectangle of texels not yet copied to a texture. An empty one is replaced instead
    // of merged, as its zeros would stretch the area to the page corner.
    if (p.new_x1 <= p.new_x0) {
        p.new_x0 = g.x, p.new_y0 = g.y, p.new_x1 = g.x + g.width, p.new_y1 = g.y + g.height;
    } else {
        p.new_x0 = std::min<int>(p.new_x0, g.x), p.new_y0 = std::min<int>(p.new_y0, g.y);
        p.new_x1 = std::max<int>(p.new_x1, g.x + g.width), p.new_y1 = std::max<int>(p.new_y1, g.y + g.height);
    }
    return true;
}

// Each picture holds consecutive glyphs whose coverage never meets: two blends of one colour
// are not one blend of their sum, so glyphs that share a pixel go to successive pictures and
// still blend in their order.
const std::vector<Glyph>* Face::Pictures(const std::u32string& line)
{
    // Null tells Layout to draw glyph by glyph. Tabs are excluded because their width depends on
    // the format flags, while a picture has its advances fixed.
    if (line.size() < 2 || line.find(U'\t') != std::u32string::npos) return nullptr;
    auto it = lines_.find(line);
    if (it == lines_.end()) {
        // Lines drawn only now and then (counters, clocks) are forgotten before they fill the table.
        if (lines_.size() >= kLinesCounted) std::erase_if(lines_, [](const auto& e) { return e.second.pieces.empty(); });
        it = lines_.emplace(line, LinePictures{}).first;
    }
    LinePictures& lp = it->second;
    if (!lp.pieces.empty()) return &lp.pieces;
    // Counts requests until the line has proved to be repeated. -1 marks a line whose pictures
    // were attempted, so one that gained nothing isn't worked out again while its entry lasts.
    if (lp.uses < 0 || ++lp.uses < kLineRepeats) return nullptr;
    lp.uses = -1;
    // The first pass finds the box around all drawn glyphs. x runs right from the line's origin
    // and the vertical values run up from the baseline: top 12 with height 15 gives bottom -3.
    int x = 0, x0 = 0, x1 = 0, top = 0, bottom = 0, drawn = 0;
    for (char32_t c : line) {
        const Glyph& g = GetGlyph(c);
        if (g.page >= 0) {
            const int gx0 = x + g.left;
            if (!drawn) x0 = x1 = gx0, top = g.top, bottom = g.top - g.height;
            x0 = std::min(x0, gx0);
            x1 = std::max(x1, gx0 + g.width);
            top = std::max<int>(top, g.top);
            bottom = std::min<int>(bottom, g.top - g.height);
            ++drawn;
        }
        x += g.advance;
    }
    if (drawn < 2) return nullptr;
    const int w = x1 - x0, h = top - bottom;
    // A canvas for the whole line, with row 0 at top, that collects the coverage of the current
    // run.
    std::vector<uint8_t> run(size_t(w) * size_t(h), 0);
    std::vector<Glyph> pieces;
    std::vector<std::vector<uint8_t>> bits;  // each piece's coverage, its width to a row
    int run_x0 = 0, run_x1 = 0, run_top = 0, run_bottom = 0, in_run = 0;
    // Cuts the run's box out of the canvas as one piece, then clears the canvas for the next. The
    // piece has no atlas position until Place gives it one.
    auto close_run = [&] {
        Glyph piece;
        piece.left = int16_t(run_x0);
        piece.top = int16_t(run_top);
        piece.width = uint16_t(run_x1 - run_x0);
        piece.height = uint16_t(run_top - run_bottom);
        std::vector<uint8_t>& b = bits.emplace_back(size_t(piece.width) * piece.height);
        for (int y = 0; y < piece.height; ++y)
            memcpy(&b[size_t(y) * piece.width], &run[size_t(top - run_top + y) * size_t(w) + size_t(run_x0 - x0)], piece.width);
        pieces.push_back(piece);
        std::fill(run.begin(), run.end(), 0);
        in_run = 0;
    };
    x = 0;
    for (char32_t c : line) {
        const Glyph& g = GetGlyph(c);
        const int gx0 = x + g.left;
        x += g.advance;
        if (g.page < 0) continue;
        auto covers = [&](int y, int i) { return pages_[size_t(g.page)].alpha[size_t(g.y + y) * kPageSize + g.x + size_t(i)]; };
        // Maps a glyph's own row and column to the canvas. With the line's top at 12, a glyph
        // whose top is 9 starts at row 3.
        auto at = [&](int y, int i) -> uint8_t& { return run[size_t(top - g.top + y) * size_t(w) + size_t(gx0 - x0 + i)]; };
        // Boxes may overlap freely; what counts is a pixel covered both by this glyph and by the
        // run so far.
        bool meets = false;
        for (int y = 0; y < g.height && !meets; ++y)
            for (int i = 0; i < g.width && !meets; ++i) meets = covers(y, i) && at(y, i);
        if (meets) close_run();
        // Writes only covered pixels, so the empty corner of one glyph's box doesn't erase part of
        // its neighbour.
        for (int y = 0; y < g.height; ++y)
            for (int i = 0; i < g.width; ++i)
                if (const uint8_t a = covers(y, i)) at(y, i) = a;
        if (!in_run++) run_x0 = gx0, run_x1 = gx0 + g.width, run_top = g.top, run_bottom = g.top - g.height;
        run_x0 = std::min(run_x0, gx0);
        run_x1 = std::max(run_x1, gx0 + g.width);
        run_top = std::max<int>(run_top, g.top);
        run_bottom = std::min<int>(run_bottom, g.top - g.height);
    }
    close_run();
    // A picture per glyph saves nothing.
    if (int(pieces.size()) >= drawn) return nullptr;
    // If a picture can't be placed the attempt ends, and the line goes on being drawn from single
    // glyphs.
    for (size_t k = 0; k < pieces.size(); ++k) {
        Glyph& piece = pieces[k];
        if (piece.width > kPageSize || piece.height > kPageSize || !Place(piece, bits[k].data(), piece.width)) return nullptr;
        line_area_ += size_t(piece.width) * piece.height;
    }
    // Only sets a flag, because the current Layout may already have made quads that point into the
    // pages. The next Layout clears them before its first glyph.
    if (line_area_ > size_t(kLinePages) * kPageSize * kPageSize) start_over_ = true;
    lp.pieces = std::move(pieces);
    return &lp.pieces;
}

// Forgets every glyph and picture; the pages are drawn again as glyphs are asked for.
void Face::StartOver()
{
    // Must not run while references to glyphs, pictures or finished quads are still in use.
    glyphs_.clear();
    lines_.clear();
    pages_.clear();
    line_area_ = 0;
    start_over_ = false;
}

// Renders a glyph on first use and caches it. One that fails to load is cached as well, so it
// isn't attempted on every draw.
const Glyph& Face::GetGlyph(uint32_t cp)
{
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    FT_Face face = ft_->face;
    // A character the font lacks gives index 0, which is the font's own missing-character shape.
    FT_UInt gi = FT_Get_Char_Index(face, cp);
    // Embedded bitmaps are skipped, so the glyph comes as an outline that can be thickened and
    // rendered in grey.
    if (FT_Load_Glyph(face, gi, FT_LOAD_NO_BITMAP) == 0) {
        FT_GlyphSlot slot = face->glyph;
        // Advances in whole half widths stay exact multiples of the cell width, as fixed-pitch
        // faces need; others are rounded from the unhinted advance.
        FT_Pos hinted = slot->advance.x;
        if (bold_) FT_GlyphSlot_Embolden(slot);
        double lin = slot->linearHoriAdvance / 65536.0;
        double halves = lin / (em_w_ / 2);
        // With an em of 15 the half cell is 8. A full-width advance of 15 is two halves and
        // becomes 16, and a half-width 7.5 becomes 8, so two narrow glyphs match one wide one.
        // Plain rounding would give 15 and 8.
        int adv = std::abs(halves - std::round(halves)) < 0.01 ? int(std::lround(halves)) * half_w_ : int(std::lround(lin));
        // Adds whatever thickening added to the advance, turned from 1/64 pixels into whole ones.
        g.advance = int16_t(adv + ((slot->advance.x - hinted) >> 6));
        // Blank glyphs such as the space skip the atlas but keep their advance.
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && slot->bitmap.width && slot->bitmap.rows &&
            slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            g.left = int16_t(slot->bitmap_left);
            g.top = int16_t(slot->bitmap_top);
            g.width = uint16_t(slot->bitmap.width);
            g.height = uint16_t(slot->bitmap.rows);
            if (!Place(g, slot->bitmap.buffer, slot->bitmap.pitch)) g.page = -1;
        }
    }
    return glyphs_.emplace(cp, g).first->second;
}

// Measures the text and, if quads is given, appends one quad per visible glyph or line picture. rc
// is changed only with kDtCalcRect.
int Face::Layout(const char* text, int len, Rect* rc, uint32_t format, std::vector<Quad>* quads)
{
    if (!text || !rc) return 0;
    if (len < 0) len = int(strlen(text));
    if (start_over_) StartOver();
    bool single = format & kDtSingleLine;
    bool wrap = (format & kDtWordBreak) && !single;
    int box_w = rc->right - rc->left;
    int tab_w = GetGlyph(' ').advance * 8;

    // Split into lines of code points.
    std::vector<std::u32string> lines(1);
    std::vector<uint32_t> cps;
    cps.reserve(len);
    for (int pos = 0; pos < len;) {
        // A zero ends the text even when len reaches further.
        if (text[pos] == '\0') break;
        cps.push_back(NextCp932(text, len, &pos));
    }
    for (size_t i = 0; i < cps.size(); ++i) {
        uint32_t c = cps[i];
        if (c == '\r' || c == '\n') {
            // In single-line mode breaks are dropped and the text runs on without a gap.
            if (single) continue;
            // Counts CR LF as one break; either character alone also ends a line.
            if (c == '\r' && i + 1 < cps.size() && cps[i + 1] == '\n') ++i;
            lines.emplace_back();
            continue;
        }
        lines.back().push_back(c);
    }
    // A tab has a fixed width and doesn't align to stops. With a space of 8 pixels it takes 64
    // when expanded and 8 otherwise.
    auto adv = [&](uint32_t c) { return c == '\t' ? ((format & kDtExpandTabs) ? tab_w : GetGlyph(' ').advance) : GetGlyph(c).advance; };
    if (wrap) {
        std::vector<std::u32string> wrapped;
        for (auto& line : lines) {
            size_t start = 0;
            while (start < line.size()) {
                int w = 0;
                size_t i = start, brk = std::string::npos;
                bool over = false;
                for (; i < line.size(); ++i) {
                    uint32_t c = line[i];
                    // A line may break before a space and on either side of a full-width
                    // character. The latest such place is remembered.
                    if (i > start && (is_space(c) || is_wide(c) || is_wide(line[i - 1]))) brk = i;
                    int a = adv(c);
                    // Spaces may hang over the edge, and i > start puts at least one character on
                    // a line, so the loop makes progress even in a box of width 0. In a box of 50
                    // with 10-pixel glyphs, "ab cde" overflows at e and breaks into "ab" and
                    // "cde".
                    if (w + a > box_w && i > start && !is_space(c)) {
                        over = true;
                        break;
                    }
                    w += a;
                }
                if (!over) {
                    wrapped.emplace_back(line.begin() + start, line.end());
                    break;
                }
                size_t end = brk;
                if (end == std::string::npos) {
                    // a word wider than the box stays whole
                    end = i;
                    while (end < line.size() && !is_space(line[end]) && !is_wide(line[end])) ++end;
                }
                wrapped.emplace_back(line.begin() + start, line.begin() + end);
                // Spaces at the break are swallowed, so the next line starts with its first
                // visible character.
                start = end;
                while (start < line.size() && is_space(line[start])) ++start;
            }
            // The loop above adds nothing for an empty line, so it is added here to keep its
            // height.
            if (line.empty()) wrapped.emplace_back();
        }
        lines.swap(wrapped);
    }

    const int lh = line_height_;
    int total = lh * int(lines.size());
    int max_w = 0;
    std::vector<int> widths(lines.size());
    for (size_t l = 0; l < lines.size(); ++l) {
        int w = 0;
        for (uint32_t c : lines[l]) w += adv(c);
        widths[l] = w;
        max_w = std::max(max_w, w);
    }
    int y0 = rc->top;
    // Bottom and middle alignment apply to single-line text only; other text starts at the top.
    if (single) {
        if (format & kDtBottom)
            y0 = rc->bottom - lh;
        else if (format & kDtVCenter)
            y0 = rc->top + (rc->bottom - rc->top - lh) / 2;
    }
    // For such alignment the result runs from the top of the rectangle to the bottom of the text.
    // In a box from 0 to 100 with a line of 24, centring gives y0 = 38 and returns 62.
    int result = (single && (format & (kDtBottom | kDtVCenter))) ? (y0 + total - rc->top) : total;

    if (format & kDtCalcRect) {
        // The fitted rectangle keeps the aligned edge or middle: text 40 wide centred in 0 to 100
        // gives 30 to 70.
        if (format & kDtCenter) {
            int mid = (rc->left + rc->right) / 2;
            rc->left = mid - max_w / 2;
            rc->right = rc->left + max_w;
        } else if (format & kDtRight) {
            rc->left = rc->right - max_w;
        } else {
            rc->right = rc->left + max_w;
        }
        rc->bottom = rc->top + total;
        return total;
    }
    if (!quads) return result;

    const bool clip = !(format & kDtNoClip);
    const float inv = 1.0f / kPageSize;
    // Places an image relative to the pen position and baseline; g.top counts upwards, so it is
    // subtracted from base.
    auto add_quad = [&](const Glyph& g, int x, int base) {
        float x0 = float(x + g.left), y0q = float(base - g.top);
        float x1 = x0 + g.width, y1 = y0q + g.height;
        float u0 = g.x * inv, v0 = g.y * inv, u1 = (g.x + g.width) * inv, v1 = (g.y + g.height) * inv;
        if (clip) {
            const float cl = float(rc->left), ct = float(rc->top), cr = float(rc->right), cb = float(rc->bottom);
            if (x1 <= cl || x0 >= cr || y1 <= ct || y0q >= cb) return;
            // Quads are drawn one texel to a pixel, so cutting 3 pixels off an edge moves the
            // texture coordinate by 3 texels and the rest isn't squeezed.
            if (x0 < cl) { u0 += (cl - x0) * inv; x0 = cl; }
            if (x1 > cr) { u1 -= (x1 - cr) * inv; x1 = cr; }
            if (y0q < ct) { v0 += (ct - y0q) * inv; y0q = ct; }
            if (y1 > cb) { v1 -= (y1 - cb) * inv; y1 = cb; }
        }
        quads->push_back(Quad{x0, y0q, x1, y1, u0, v0, u1, v1, g.page});
    };
    for (size_t l = 0; l < lines.size(); ++l) {
        int x = rc->left;
        if (format & kDtCenter)
            x = rc->left + (rc->right - rc->left - widths[l]) / 2;
        else if (format & kDtRight)
            x = rc->right - widths[l];
        const int base = y0 + int(l) * lh + ascent_;
        // Pieces are measured from the line's origin, so they all take the same x and no advance
        // is added between them.
        if (const std::vector<Glyph>* pieces = Pictures(lines[l])) {
            for (const Glyph& piece : *pieces) add_quad(piece, x, base);
            continue;
        }
        for (uint32_t c : lines[l]) {
            const Glyph& g = GetGlyph(c);
            // A tab moves the pen but draws nothing, whatever shape the font may have for it.
            if (g.page >= 0 && c != '\t') add_quad(g, x, base);
            x += adv(c);
        }
    }
    return result;
}

}  // namespace dxfont
