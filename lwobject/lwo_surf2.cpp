/*
 * Reads, sizes, writes, frees and dumps a nested surface record, in which BLOK sub-chunks hold a
 * header chunk, an optional TMAP and further sub-chunks. Each level has its own descriptor table
 * and parse function, and all share one ChunkBuff, so reading an inner level advances the outer
 * one. Sizing works from the inside out and stores the len fields that packing then writes, so it
 * has to run before packing. Blocks sit in one array that may move whenever a block is added.
 */
#include "lwobject/lwo_surf2.h"

#include <cstdlib>
#include <cstring>

namespace {

// Rows join an id, a payload kind and a field. BLOK is absent because blocks repeat and nest;
// LwoSurf2Parse handles them in its callback.
const LwoSubDesc kSurf[] = {
    LWO_SUB(LwoSurf2, COLR, SK_CE), LWO_SUB(LwoSurf2, DIFF, SK_VE), LWO_SUB(LwoSurf2, LUMI, SK_VE),
    LWO_SUB(LwoSurf2, SPEC, SK_VE), LWO_SUB(LwoSurf2, REFL, SK_VE), LWO_SUB(LwoSurf2, TRAN, SK_VE),
    LWO_SUB(LwoSurf2, TRNL, SK_VE), LWO_SUB(LwoSurf2, SHRP, SK_VE), LWO_SUB(LwoSurf2, GLOS, SK_VE),
    LWO_SUB(LwoSurf2, BUMP, SK_VE), LWO_SUB(LwoSurf2, SMAN, SK_F),  LWO_SUB(LwoSurf2, RFOP, SK_U2S),
    LWO_SUB(LwoSurf2, SIDE, SK_U2S), LWO_SUB(LwoSurf2, RIMG, SK_VX), LWO_SUB(LwoSurf2, RSAN, SK_VE),
    LWO_SUB(LwoSurf2, RIND, SK_VE), LWO_SUB(LwoSurf2, CLRH, SK_VE), LWO_SUB(LwoSurf2, TROP, SK_U2S),
    LWO_SUB(LwoSurf2, TIMG, SK_VX), LWO_SUB(LwoSurf2, TSAN, SK_VE), LWO_SUB(LwoSurf2, CLRF, SK_VE),
    LWO_SUB(LwoSurf2, ADTR, SK_VE), LWO_SUB(LwoSurf2, AVAL, SK_F),  LWO_SUB(LwoSurf2, GVAL, SK_VE),
    LWO_SUB(LwoSurf2, GLOW, SK_GLOW), LWO_SUB(LwoSurf2, LINE, SK_LINE), LWO_SUB(LwoSurf2, LCOL, SK_CE),
    LWO_SUB(LwoSurf2, LSIZ, SK_VE), LWO_SUB(LwoSurf2, ALPH, SK_UF), LWO_SUB(LwoSurf2, CMNT, SK_CMNT),
    LWO_SUB(LwoSurf2, VCOL, SK_VCOL), LWO_SUB(LwoSurf2, RBLR, SK_VE), LWO_SUB(LwoSurf2, TBLR, SK_VE),
};
constexpr int kNSurf = int(sizeof(kSurf) / sizeof(kSurf[0]));

// Covers the sub-chunks directly inside a BLOK. The header chunk and TMAP have their own tables,
// since each is a container.
const LwoSubDesc kBlok[] = {
    LWO_SUB(LwoBlok, PROJ, SK_U2),    LWO_SUB(LwoBlok, AXIS, SK_U2),    LWO_SUB(LwoBlok, FLAG, SK_U2),
    LWO_SUB(LwoBlok, IMAG, SK_VX),    LWO_SUB(LwoBlok, WRAP, SK_U2x2),  LWO_SUB(LwoBlok, WRPW, SK_VE),
    LWO_SUB(LwoBlok, WRPH, SK_VE),    LWO_SUB(LwoBlok, VMAP, SK_TEXT),  LWO_SUB(LwoBlok, AAST, SK_UF),
    LWO_SUB(LwoBlok, PIXB, SK_U2),    LWO_SUB(LwoBlok, STCK, SK_UF),    LWO_SUB(LwoBlok, TAMP, SK_VE),
    LWO_SUB(LwoBlok, COLR, SK_CE),    LWO_SUB(LwoBlok, VALU, SK_VALU),  LWO_SUB(LwoBlok, FTPS, SK_FLOATS),
    LWO_SUB(LwoBlok, ITPS, SK_SHORTS), LWO_SUB(LwoBlok, ETPS, SK_VXS),  LWO_SUB(LwoBlok, GRST, SK_F),
    LWO_SUB(LwoBlok, GREN, SK_F),     LWO_SUB(LwoBlok, FUNC, SK_FUNC),
};
constexpr int kNBlok = int(sizeof(kBlok) / sizeof(kBlok[0]));

// CHAN must stay the first row, because LwoBlokHeadParse uses kHead[0] to read TYPE.
const LwoSubDesc kHead[] = {
    LWO_SUB(LwoBlokHead, CHAN, SK_ID), LWO_SUB(LwoBlokHead, NAME, SK_TEXT), LWO_SUB(LwoBlokHead, OPAC, SK_OPAC),
    LWO_SUB(LwoBlokHead, ENAB, SK_U2), LWO_SUB(LwoBlokHead, NEGA, SK_U2),  LWO_SUB(LwoBlokHead, AXIS, SK_U2),
};
constexpr int kNHead = int(sizeof(kHead) / sizeof(kHead[0]));

const LwoSubDesc kTmap[] = {
    LWO_SUB(LwoTmap, CNTR, SK_CE),   LWO_SUB(LwoTmap, SIZE, SK_CE), LWO_SUB(LwoTmap, ROTA, SK_CE),
    LWO_SUB(LwoTmap, OREF, SK_TEXT), LWO_SUB(LwoTmap, FALL, SK_FALL), LWO_SUB(LwoTmap, CSYS, SK_U2),
};
constexpr int kNTmap = int(sizeof(kTmap) / sizeof(kTmap[0]));

#define ID(s) LwoMakeId(s)
// Blocks are written between kPackBefore and kPackAfter. Together the two lists must name each id
// in kSurf, otherwise the size from LwoSurf2Size and the bytes written differ.
const LwoId kPackBefore[] = {ID("COLR"), ID("LUMI"), ID("DIFF"), ID("SPEC"), ID("REFL"), ID("TRAN"), ID("TRNL"),
                             ID("SHRP"), ID("GLOS"), ID("BUMP"), ID("SMAN"), ID("RFOP"), ID("SIDE"), ID("RIMG"),
                             ID("RSAN"), ID("RIND"), ID("CLRH"), ID("TROP"), ID("TIMG"), ID("TSAN"), ID("CLRF"),
                             ID("ADTR"), ID("GLOW"), ID("AVAL"), ID("GVAL"), ID("LINE"), ID("LCOL"), ID("LSIZ"),
                             ID("ALPH")};
// Also used by LwoDumpSurf2, so a change here affects both the file and the text.
const LwoId kPackAfter[] = {ID("CMNT"), ID("VCOL"), ID("RBLR"), ID("TBLR")};
const LwoId kDumpBefore[] = {ID("COLR"), ID("DIFF"), ID("LUMI"), ID("SPEC"), ID("REFL"), ID("TRAN"), ID("TRNL"),
                             ID("GLOS"), ID("SHRP"), ID("BUMP"), ID("SIDE"), ID("SMAN"), ID("RFOP"), ID("RIMG"),
                             ID("RSAN"), ID("TROP"), ID("TIMG"), ID("TSAN"), ID("RIND"), ID("CLRH"), ID("CLRF"),
                             ID("ADTR"), ID("GLOW"), ID("LINE"), ID("LCOL"), ID("LSIZ"), ID("AVAL"), ID("GVAL"),
                             ID("ALPH")};
// Must cover each id in kBlok, as LwoBlokSize counts from the table while LwoBlokPack writes from
// this list.
const LwoId kBlokPack[] = {ID("PROJ"), ID("AXIS"), ID("FLAG"), ID("IMAG"), ID("WRAP"), ID("WRPW"), ID("WRPH"),
                           ID("VMAP"), ID("AAST"), ID("PIXB"), ID("STCK"), ID("TAMP"), ID("COLR"), ID("VALU"),
                           ID("FTPS"), ID("ITPS"), ID("ETPS"), ID("GRST"), ID("GREN"), ID("FUNC")};
const LwoId kBlokDumpBefore[] = {ID("PROJ"), ID("AXIS"), ID("FLAG")};
const LwoId kBlokDumpAfter[] = {ID("IMAG"), ID("WRAP"), ID("WRPW"), ID("WRPH"), ID("VMAP"), ID("AAST"),
                                ID("PIXB"), ID("TAMP"), ID("COLR"), ID("VALU"), ID("FTPS"), ID("ITPS"),
                                ID("ETPS"), ID("GRST"), ID("GREN"), ID("FUNC")};
const LwoId kHeadOrder[] = {ID("CHAN"), ID("NAME"), ID("OPAC"), ID("ENAB"), ID("NEGA"), ID("AXIS")};
// Packing puts FALL before OREF and dumping does the reverse, hence two lists for the same six
// ids.
const LwoId kTmapPack[] = {ID("CNTR"), ID("SIZE"), ID("ROTA"), ID("FALL"), ID("OREF"), ID("CSYS")};
const LwoId kTmapDump[] = {ID("CNTR"), ID("SIZE"), ID("ROTA"), ID("OREF"), ID("FALL"), ID("CSYS")};

template <size_t N>
constexpr int count(const LwoId (&)[N]) { return int(N); }

// Any of these ids opens a block header with the same layout. SHDR is a header kind here, whereas
// in LwoSurf1 it is a chunk carrying a shader name.
bool is_head_kind(LwoId id)
{
    return id == ID("IMAP") || id == ID("PROC") || id == ID("GRAD") || id == ID("SHDR");
}

// Holds the format for an unknown sub-chunk and the one for a size mismatch. The flag after each
// format is true exactly where that format has a %s ahead of the number; keep them in step when
// editing the text.
const LwoSubMsgs kSurfMsgs = {"??? UNKNOWN ChunkBuff %d\n", false,
                              "??? (%s) INVALID SURF ChunkBuff SIZE  %d bytes over\n", true};
const LwoSubMsgs kBlokMsgs = {"??? UNKNOWN BLOK ChunkBuff (%s) %d bytes\n", true,
                              "??? (%s) INVALID BLOK ChunkBuff SIZE  %d bytes over\n", true};
const LwoSubMsgs kHeadMsgs = {"??? UNKNOWN HEAD ChunkBuff (%s) %d bytes\n", true,
                              "??? INVALIC HEAD ChunkBuff SIZE  %d bytes over\n", false};
const LwoSubMsgs kTmapMsgs = {"??? UNKNOWN TMAP ChunkBuff (%s) %d bytes\n", true,
                              "??? INVALIC TMAP ChunkBuff SIZE  %d bytes over\n", false};

}  // namespace

// Appends a zeroed block. The array may move, so LwoBlok pointers from earlier calls become
// invalid; on failure null is returned and the existing blocks are untouched.
LwoBlok* LwoSurf2AddBlock(LwoSurf2* s)
{
    void* p = std::realloc(s->blocks, (size_t(s->nblocks) + 1) * sizeof(LwoBlok));
    if (!p) return nullptr;
    s->blocks = static_cast<LwoBlok*>(p);
    LwoBlok* b = &s->blocks[s->nblocks++];
    std::memset(b, 0, sizeof(*b));
    return b;
}

// Reads the ordinal string first, then sub-chunks up to the end of the header. The caller must
// pass an h whose fields are zeroed or already released.
void LwoBlokHeadParse(LwoObject* obj, ChunkBuff& c, uint16_t len, LwoBlokHead* h)
{
    // Taken before the ordinal is read, because len includes that string: a header payload of 20
    // bytes starting at 100 ends at 120, however long the ordinal is.
    const uint32_t start = c.pos;
    h->len = len;
    LwoBufReadS0(c, h->ordinal, sizeof(h->ordinal), len);
    LwoSubParseLoop(obj, c, start + len, kHead, kNHead, h, kHeadMsgs, [&](LwoId id, uint16_t l) {
        // TYPE is stored in the CHAN field, so packing writes it back under the id CHAN.
        if (id != ID("TYPE")) return false;
        LwoSubReadInto(kHead[0], c, l, h);  // read as CHAN
        return true;
    });
}

// A TMAP has no leading string, so its sub-chunks fill the whole len bytes from the current
// position.
void LwoTmapParse(LwoObject* obj, ChunkBuff& c, uint16_t len, LwoTmap* t)
{
    t->len = len;
    LwoSubParseLoop(obj, c, c.pos + len, kTmap, kNTmap, t, kTmapMsgs, [](LwoId, uint16_t) { return false; });
}

// Parses one block; the callback takes the two container kinds and returns true once it has
// consumed them. The pointer b stays valid throughout, as no block is added while one is being
// parsed.
void LwoBlokParse(LwoObject* obj, ChunkBuff& c, uint16_t len, LwoBlok* b)
{
    b->len = len;
    LwoSubParseLoop(obj, c, c.pos + len, kBlok, kNBlok, b, kBlokMsgs, [&](LwoId id, uint16_t l) {
        if (is_head_kind(id)) {
            if (!b->head) b->head = static_cast<LwoBlokHead*>(std::calloc(1, sizeof(LwoBlokHead)));
            else {
                // A second header in the same block replaces the first: its contents are released
                // and the struct is cleared and reused, so the last header wins.
                LwoSubFreeAll(kHead, kNHead, b->head);
                std::memset(b->head, 0, sizeof(LwoBlokHead));
            }
            // Remembers which of the four header ids was read, so that LwoBlokPack can write the
            // same one.
            b->kind = id;
            LwoBlokHeadParse(obj, c, l, b->head);
            return true;
        }
        if (id == ID("TMAP")) {
            if (!b->tmap) b->tmap = static_cast<LwoTmap*>(std::calloc(1, sizeof(LwoTmap)));
            else {
                // A repeated TMAP is treated like a repeated header, with the later one replacing
                // the earlier.
                LwoSubFreeAll(kTmap, kNTmap, b->tmap);
                std::memset(b->tmap, 0, sizeof(LwoTmap));
            }
            LwoTmapParse(obj, c, l, b->tmap);
            return true;
        }
        return false;
    });
}

// Fills target, or a new surface when target is null. Input with a negative length or null buffer
// gives an empty surface.
LwoSurf2* LwoSurf2Parse(LwoObject* obj, int length, const uint8_t* buf, LwoSurf2* target)
{
    LwoSurf2* s = target ? target : static_cast<LwoSurf2*>(std::calloc(1, sizeof(LwoSurf2)));
    if (!s) return nullptr;
    // Clears target without releasing it; a surface that already holds data needs LwoSurf2Free
    // beforehand.
    std::memset(s, 0, sizeof(*s));
    if (length < 0 || !buf) length = 0;
    ChunkBuff c = ChunkBuff::reader(buf, uint32_t(length));
    LwoSubParseLoop(obj, c, uint32_t(length), kSurf, kNSurf, s, kSurfMsgs, [&](LwoId id, uint16_t l) {
        // Returning false tells the loop that the callback did not consume the sub-chunk.
        if (id != ID("BLOK")) return false;
        LwoBlok* b = LwoSurf2AddBlock(s);
        if (!b) return false;
        LwoBlokParse(obj, c, l, b);
        return true;
    });
    // The size call recomputes the len of each block, header and TMAP, so these fields no longer
    // hold the input's values after parsing.
    LwoLogPrintf(obj, "***  SURFACE SIZE (%d / %d)  ***\n", length, LwoSurf2Size(obj, s));
    return s;
}

// The ordinal counts toward the header's len, in line with how LwoBlokHeadParse finds the end. The
// 6 bytes of id and length are added by LwoBlokSize.
int LwoBlokHeadSize(LwoObject*, LwoBlokHead* h)
{
    h->len = uint16_t(LwoSizeS0(h->ordinal) + LwoSubSizeAll(kHead, kNHead, h));
    return h->len;
}

int LwoTmapSize(LwoObject*, LwoTmap* t)
{
    t->len = uint16_t(LwoSubSizeAll(kTmap, kNTmap, t));
    return t->len;
}

// Returns the payload without the block's own 6 header bytes, which LwoSurf2Size adds. With 30
// bytes of plain sub-chunks, a header of 40 and a TMAP of 50, the result is 30 + 46 + 56 = 132,
// and the surface counts 138.
int LwoBlokSize(LwoObject* obj, LwoBlok* b)
{
    int n = LwoSubSizeAll(kBlok, kNBlok, b);
    if (b->head) n += LwoBlokHeadSize(obj, b->head) + 6;
    if (b->tmap) n += LwoTmapSize(obj, b->tmap) + 6;
    // The field has 16 bits, so it equals n only while the payload is at most 65535 bytes.
    b->len = uint16_t(n);
    return n;
}

int LwoSurf2Size(LwoObject* obj, LwoSurf2* s)
{
    int n = LwoSubSizeAll(kSurf, kNSurf, s);
    for (int i = 0; i < s->nblocks; i++) n += LwoBlokSize(obj, &s->blocks[i]) + 6;
    return n;
}

// The ordinal has to come first, because LwoBlokHeadParse reads it before any sub-chunk.
void LwoBlokHeadPack(LwoObject*, ChunkBuff& c, LwoBlokHead* h)
{
    LwoBufWriteS0(c, h->ordinal);
    LwoSubWriteOrder(kHead, kNHead, kHeadOrder, count(kHeadOrder), c, h);
}

void LwoTmapPack(LwoObject*, ChunkBuff& c, LwoTmap* t)
{
    LwoSubWriteOrder(kTmap, kNTmap, kTmapPack, count(kTmapPack), c, t);
}

// Writes the block from the outside in, using len values that LwoBlokSize must have stored
// beforehand; they cannot be filled in later, as the buffer is written in one forward pass.
void LwoBlokPack(LwoObject* obj, ChunkBuff& c, LwoBlok* b)
{
    LwoBufWriteID4(c, ID("BLOK"));
    LwoBufPutU2(c, b->len);
    if (b->head) {
        // A header built in code may have no kind set, and then goes out as IMAP.
        LwoBufWriteID4(c, b->kind ? b->kind : ID("IMAP"));
        LwoBufPutU2(c, b->head->len);
        LwoBlokHeadPack(obj, c, b->head);
    }
    if (b->tmap) {
        LwoBufWriteID4(c, ID("TMAP"));
        LwoBufPutU2(c, b->tmap->len);
        LwoTmapPack(obj, c, b->tmap);
    }
    // Derived just before writing so that it follows len: a len of 12 gives a count of 3.
    if (b->VALU) b->VALU->count = uint16_t(b->VALU->len / 4);
    LwoSubWriteOrder(kBlok, kNBlok, kBlokPack, count(kBlokPack), c, b);
}

// The out buffer must hold at least LwoSurf2Size bytes. That size is returned even if the final
// check logs a mismatch with the bytes written.
int LwoSurf2Pack(LwoObject* obj, uint8_t* out, LwoSurf2* s)
{
    const int total = LwoSurf2Size(obj, s);
    ChunkBuff c = ChunkBuff::writer(out, uint32_t(total));
    LwoSubWriteOrder(kSurf, kNSurf, kPackBefore, count(kPackBefore), c, s);
    for (int i = 0; i < s->nblocks; i++) LwoBlokPack(obj, c, &s->blocks[i]);
    LwoSubWriteOrder(kSurf, kNSurf, kPackAfter, count(kPackAfter), c, s);
    if (int(c.pos) != total) LwoLogPrintf(obj, "??? ChunkBuff PACK ERROR %d / %d\n", total, int(c.pos));
    return total;
}

// Frees the contents and zeroes the block but not b itself, which is an element of the surface's
// array and goes when LwoSurf2Free releases that array.
void LwoBlokFree(LwoBlok* b)
{
    if (b->head) {
        LwoSubFreeAll(kHead, kNHead, b->head);
        std::free(b->head);
    }
    if (b->tmap) {
        LwoSubFreeAll(kTmap, kNTmap, b->tmap);
        std::free(b->tmap);
    }
    LwoSubFreeAll(kBlok, kNBlok, b);
    std::memset(b, 0, sizeof(*b));
}

// Does not free s, so a surface allocated by LwoSurf2Parse remains for its owner to free. The
// blocks are emptied before their array is released, as they hold the only pointers to their data.
void LwoSurf2Free(LwoObject*, LwoSurf2* s)
{
    if (!s) return;
    LwoSubFreeAll(kSurf, kNSurf, s);
    for (int i = 0; i < s->nblocks; i++) LwoBlokFree(&s->blocks[i]);
    std::free(s->blocks);
    std::memset(s, 0, sizeof(*s));
}

// Returns match number n, counted from zero, among blocks whose header has this CHAN and which
// have an IMAG. The test on n comes last so that only full matches lower it; with matches at
// indices 0, 2 and 5, n = 1 returns index 2. Null means there are too few.
LwoBlok* LwoSurf2FindBlock(LwoObject*, LwoSurf2* s, LwoId channel, int n)
{
    for (int i = 0; i < s->nblocks; i++) {
        LwoBlok* b = &s->blocks[i];
        if (b->head && b->head->CHAN && b->head->CHAN->v == channel && b->IMAG && n-- == 0) return b;
    }
    return nullptr;
}

void LwoDumpBlokHead(LwoObject*, LwoBlokHead* h, FILE* f)
{
    LwoSubDumpOrder(kHead, kNHead, kHeadOrder, count(kHeadOrder), h, f, "\t\t");
}

void LwoDumpTmap(LwoObject*, LwoTmap* t, FILE* f)
{
    std::fprintf(f, "\t[TMAP] (%d)\n", t->len);
    LwoSubDumpOrder(kTmap, kNTmap, kTmapDump, count(kTmapDump), t, f, "\t\t");
}

// Shows PROJ, AXIS and FLAG ahead of the TMAP, whereas LwoBlokPack writes the TMAP first, so the
// text does not mirror the file order. Tabs mark the nesting: one for the block's content, two for
// what lies in the header or TMAP.
void LwoDumpBlok(LwoObject* obj, LwoBlok* b, FILE* f)
{
    std::fprintf(f, "[BLOK] (%d)\n", b->len);
    if (b->head) {
        std::fprintf(f, "\t[%s] (%d) ", LwoIdText(b->kind), b->head->len);
        std::fprintf(f, "<%s>\n", b->head->ordinal);
        LwoDumpBlokHead(obj, b->head, f);
    }
    LwoSubDumpOrder(kBlok, kNBlok, kBlokDumpBefore, count(kBlokDumpBefore), b, f, "\t");
    if (b->tmap) LwoDumpTmap(obj, b->tmap, f);
    LwoSubDumpOrder(kBlok, kNBlok, kBlokDumpAfter, count(kBlokDumpAfter), b, f, "\t");
}

// Prints stored len values as they are, so after an edit LwoSurf2Size should run first to bring
// them up to date.
void LwoDumpSurf2(LwoObject* obj, LwoSurf2* s, FILE* f)
{
    LwoSubDumpOrder(kSurf, kNSurf, kDumpBefore, count(kDumpBefore), s, f, "");
    for (int i = 0; i < s->nblocks; i++) LwoDumpBlok(obj, &s->blocks[i], f);
    LwoSubDumpOrder(kSurf, kNSurf, kPackAfter, count(kPackAfter), s, f, "");
}
