/*
 * Moves typed LWO sub-chunk records between a byte buffer, memory and a text dump, with a switch
 * on the kind number choosing the layout. A container keeps one record pointer per entry of a
 * descriptor table; the table functions locate that pointer by its offset and pass the record to
 * the function that handles a single kind. Loading goes through LwoSubReadInto, which frees,
 * allocates and then decodes. Saving takes two passes: sizing stores the length in the record, and
 * writing then emits that stored length ahead of the payload. A new kind needs matching entries in
 * the size table and in the read, size, write and dump switches, plus the free switch if it owns a
 * buffer.
 */
#include "lwobject/lwo_sub.h"

#include <cstdlib>
#include <cstring>

namespace {

// Indexed directly by LwoSubKind, so the entries must keep the order of the enum. Kinds that
// differ only in reading or printing share a struct: SK_F3 and SK_TIME both use LwoSubF3. A
// missing entry would still compile and leave a zero size at the end.
const size_t kRecSize[SK_COUNT] = {
    sizeof(LwoSubU2),     sizeof(LwoSubU2),     sizeof(LwoSubU2x2),   sizeof(LwoSubU2x3),  sizeof(LwoSubU4),
    sizeof(LwoSubU4x2),   sizeof(LwoSubVX),     sizeof(LwoSubF),      sizeof(LwoSubF3),    sizeof(LwoSubF3),
    sizeof(LwoSubF4x4),   sizeof(LwoSubVE),     sizeof(LwoSubCE),     sizeof(LwoSubFall),  sizeof(LwoSubUF),
    sizeof(LwoSubOpac),   sizeof(LwoSubGlow),   sizeof(LwoSubLine),   sizeof(LwoSubText),  sizeof(LwoSubText),
    sizeof(LwoSubId),     sizeof(LwoSubVcol),   sizeof(LwoSubValu),   sizeof(LwoSubFloats), sizeof(LwoSubShorts),
    sizeof(LwoSubVXs),    sizeof(LwoSubFunc),   sizeof(LwoSubFilter), sizeof(LwoSubData),  sizeof(LwoSubRaw4),
    sizeof(LwoSubRaw4),   sizeof(LwoSubIseq),   sizeof(LwoSubAnim),   sizeof(LwoSubXref),  sizeof(LwoSubStcc),
    sizeof(LwoSubComp),
};

// Bytes of the sub-chunk not yet read (0 once the read has passed its end).
uint32_t rest(const ChunkBuff& c, uint32_t start, uint16_t len)
{
    // With start 100, len 10 and pos 106, used is 6 and 4 bytes remain. At pos 112, used is 12 and
    // the result is 0; the comparison keeps the unsigned subtraction from wrapping to a huge
    // count.
    uint32_t used = c.pos - start;
    return used < len ? len - used : 0;
}

// Reads the rest of a sub-chunk as a data block.
uint8_t* read_rest(ChunkBuff& c, uint32_t start, uint16_t len, uint32_t* size)
{
    // Must be called after the fixed fields and names have been read, since everything up to the
    // declared end becomes the block. The record that receives the pointer owns it, and LwoSubFree
    // releases it.
    uint32_t n = rest(c, start, len);
    *size = n;
    // An empty block is a null pointer with size 0. The writers test the size before touching the
    // data, and freeing null does nothing.
    if (!n) return nullptr;
    auto* p = static_cast<uint8_t*>(std::malloc(n));
    LwoBufReadBytes(c, p, n);
    return p;
}

// Prints n values through the callback `one`, which receives the index and prints a single value
// without a separator. Lines hold eight values and start with a tab. For n = 10 that gives eight
// values, a line break with a new tab, then two values and the closing newline.
void print_list(FILE* f, uint32_t n, auto&& one)
{
    // An empty list prints no tab, only the final newline.
    if (n) std::fputs("\t", f);
    for (uint32_t i = 0; i < n; i++) {
        one(i);
        // The eighth value of a line is followed by a line break instead of a comma. The next tab
        // is written only if more values follow, so n = 8 leaves no stray tab.
        if ((i + 1) % 8 == 0) {
            std::fputs("\n", f);
            if (i + 1 < n) std::fputs("\t", f);
        } else if (i + 1 < n)
            std::fputs(", ", f);
    }
    std::fputs("\n", f);
}

}  // namespace

void LwoDumpRawBlock(FILE* f, const uint8_t* data, uint32_t size)
{
    // With size 0 the callback is never run, so `data` may be null for an empty block.
    print_list(f, size, [&](uint32_t i) { std::fprintf(f, "0x%02x", data[i]); });
}

// The zero fill matters: owned pointers start null, so a record can be freed before it is read,
// and optional fields left out of a short payload read as 0. The kind is used as an index
// unchecked and must be below SK_COUNT. Release the result with LwoSubFree, which also frees the
// buffers it owns.
void* LwoSubAlloc(int kind) { return std::calloc(1, kRecSize[kind]); }

// Expects a record fresh from LwoSubAlloc, because the kinds with a buffer overwrite their pointer
// without freeing an old one. The cursor need not end exactly at start + len; LwoSubParseLoop
// compares the two and realigns it.
void LwoSubRead(int kind, ChunkBuff& c, uint16_t len, void* rec)
{
    // Remembers where the payload begins, so that rest() can tell how much is left after fields of
    // variable width. The length can be stored without knowing the kind because it is the first
    // member of every record.
    const uint32_t start = c.pos;
    *static_cast<uint16_t*>(rec) = len;
    switch (kind) {
    case SK_U2: LwoBufReadU2(c, &static_cast<LwoSubU2*>(rec)->v); break;
    case SK_U2S:
        LwoBufReadU2(c, &static_cast<LwoSubU2*>(rec)->v);
        // Bytes after the first two are consumed here, so a longer payload is not reported as a
        // length mismatch. They are not kept, and LwoSubSize gives 2 for the record afterwards.
        LwoBufSkip(c, rest(c, start, len));
        break;
    // Reads two values through the address of a, relying on b being the next member.
    case SK_U2x2: LwoBufReadU2(c, &static_cast<LwoSubU2x2*>(rec)->a, 2); break;
    case SK_U2x3: LwoBufReadU2(c, static_cast<LwoSubU2x3*>(rec)->v, 3); break;
    case SK_U4: LwoBufReadU4(c, &static_cast<LwoSubU4*>(rec)->v); break;
    case SK_U4x2: LwoBufReadU4(c, static_cast<LwoSubU4x2*>(rec)->v, 2); break;
    case SK_VX: LwoBufReadVX(c, &static_cast<LwoSubVX*>(rec)->v); break;
    case SK_F: LwoBufReadF4(c, &static_cast<LwoSubF*>(rec)->v); break;
    case SK_F3:
    case SK_TIME: LwoBufReadF4(c, static_cast<LwoSubF3*>(rec)->v, 3); break;
    case SK_F4x4: LwoBufReadF4(c, static_cast<LwoSubF4x4*>(rec)->v, 4); break;
    case SK_VE: {
        auto* r = static_cast<LwoSubVE*>(rec);
        LwoBufReadF4(c, &r->v);
        LwoBufReadVX(c, &r->env);
        break;
    }
    case SK_CE: {
        auto* r = static_cast<LwoSubCE*>(rec);
        LwoBufReadF4(c, r->v, 3);
        LwoBufReadVX(c, &r->env);
        break;
    }
    case SK_FALL: {
        auto* r = static_cast<LwoSubFall*>(rec);
        LwoBufReadU2(c, &r->type);
        LwoBufReadF4(c, r->v, 3);
        LwoBufReadVX(c, &r->env);
        break;
    }
    case SK_UF: {
        auto* r = static_cast<LwoSubUF*>(rec);
        LwoBufReadU2(c, &r->mode);
        LwoBufReadF4(c, &r->v);
        break;
    }
    case SK_OPAC: {
        auto* r = static_cast<LwoSubOpac*>(rec);
        LwoBufReadU2(c, &r->type);
        LwoBufReadF4(c, &r->v);
        LwoBufReadVX(c, &r->env);
        break;
    }
    // The two floats and two indexes alternate, and an index has a variable width, so size and
    // env2 can only be found by reading in this sequence.
    case SK_GLOW: {
        auto* r = static_cast<LwoSubGlow*>(rec);
        LwoBufReadU2(c, &r->type);
        LwoBufReadF4(c, &r->intensity);
        LwoBufReadVX(c, &r->env1);
        LwoBufReadF4(c, &r->size);
        LwoBufReadVX(c, &r->env2);
        break;
    }
    // The payload may stop early. With 2 bytes only the flags are present; with 8 bytes there are
    // flags (2), size (4) and a two-byte index (2), and the colour is not read. Fields that are
    // absent keep the zeros from LwoSubAlloc.
    case SK_LINE: {
        auto* r = static_cast<LwoSubLine*>(rec);
        LwoBufReadU2(c, &r->flags);
        if (len > 2) {
            LwoBufReadF4(c, &r->size);
            LwoBufReadVX(c, &r->env1);
        }
        if (len > 8) {
            LwoBufReadF4(c, r->color, 3);
            LwoBufReadVX(c, &r->env2);
        }
        break;
    }
    case SK_TEXT: LwoBufReadS0(c, static_cast<LwoSubText*>(rec)->text, 256, len); break;
    case SK_CMNT: {
        auto* r = static_cast<LwoSubText*>(rec);
        // Leaves room for the terminator in the 256-byte array. For len 300, 255 bytes are copied,
        // text[255] becomes 0 and the other 45 are skipped, so the cursor still ends at the
        // declared length.
        uint32_t keep = len < 255 ? len : 255;
        LwoBufReadBytes(c, r->text, keep);
        r->text[keep] = 0;
        LwoBufSkip(c, len - keep);
        break;
    }
    case SK_ID: LwoBufReadID4(c, &static_cast<LwoSubId*>(rec)->v); break;
    case SK_VCOL: {
        auto* r = static_cast<LwoSubVcol*>(rec);
        LwoBufReadF4(c, &r->intensity);
        LwoBufReadVX(c, &r->env);
        LwoBufReadID4(c, &r->type);
        // The width of the index decides where the name starts, so its limit is what remains. With
        // len 16 and a two-byte index, 4 + 2 + 4 bytes are used and 6 are left for the name.
        LwoBufReadS0(c, r->name, 256, rest(c, start, len));
        break;
    }
    case SK_VALU: {
        auto* r = static_cast<LwoSubValu*>(rec);
        // The record has room for three floats. A len of 16 gives n = 4, so three are stored and
        // the last 4 bytes are skipped; a len of 4 stores one.
        uint32_t n = len / 4;
        r->count = uint16_t(n < 3 ? n : 3);
        LwoBufReadF4(c, r->v, r->count);
        LwoBufSkip(c, (n - r->count) * 4);  // values beyond the record's room
        break;
    }
    case SK_FLOATS: {
        auto* r = static_cast<LwoSubFloats*>(rec);
        // Whole floats only: a len of 10 gives a count of 2, and the 2 odd bytes are left for the
        // parse loop to step over.
        r->count = uint16_t(len / 4);
        // Asks for at least one element, so an empty list does not depend on what calloc returns
        // for a zero size.
        r->v = static_cast<float*>(std::calloc(r->count ? r->count : 1, sizeof(float)));
        LwoBufReadF4(c, r->v, r->count);
        break;
    }
    case SK_SHORTS: {
        auto* r = static_cast<LwoSubShorts*>(rec);
        r->count = uint16_t(len / 2);
        r->v = static_cast<int16_t*>(std::calloc(r->count ? r->count : 1, sizeof(int16_t)));
        // The buffer routine yields unsigned values, so each goes through a temporary and is cast:
        // 0xFFFF is stored as -1.
        for (int i = 0; i < r->count; i++) {
            uint16_t u;
            LwoBufReadU2(c, &u);
            r->v[i] = int16_t(u);
        }
        break;
    }
    case SK_VXS: {
        auto* r = static_cast<LwoSubVXs*>(rec);
        // At most len / 2 indexes fit.
        r->v = static_cast<uint32_t*>(std::calloc(len / 2 + 1, sizeof(uint32_t)));
        // The count doubles as the write position. Reading goes on while at least two bytes, the
        // width of the short index form, remain: a len of 6 with three short indexes reads at
        // offsets 0, 2 and 4 and ends with a count of 3.
        r->count = 0;
        while (c.pos - start + 2 <= len) LwoBufReadVX(c, &r->v[r->count++]);
        break;
    }
    case SK_FUNC: {
        auto* r = static_cast<LwoSubFunc*>(rec);
        LwoBufReadS0(c, r->name, 256, len);
        // Whatever follows the name is kept as undecoded bytes, so it can be written back
        // unchanged.
        r->data = read_rest(c, start, len, &r->size);
        break;
    }
    case SK_FILTER: {
        auto* r = static_cast<LwoSubFilter*>(rec);
        LwoBufReadS0(c, r->name, 256, len);
        LwoBufReadU2(c, &r->flags);
        r->data = read_rest(c, start, len, &r->size);
        break;
    }
    case SK_DATA: {
        auto* r = static_cast<LwoSubData*>(rec);
        r->data = read_rest(c, start, len, &r->size);
        break;
    }
    case SK_COL4:
    case SK_SPBF: LwoBufReadBytes(c, static_cast<LwoSubRaw4*>(rec)->v, 4); break;
    case SK_ISEQ: {
        auto* r = static_cast<LwoSubIseq*>(rec);
        // Four consecutive 16-bit values are read in one call, then spread over the fields, three
        // of which are signed. Together with the two single bytes they make up the 10 fixed bytes
        // that LwoSubSize counts.
        uint16_t u[4];
        LwoBufReadU1(c, &r->digits);
        LwoBufReadU1(c, &r->flags);
        LwoBufReadU2(c, u, 4);
        r->offset = int16_t(u[0]);
        r->reserved = u[1];
        r->start = int16_t(u[2]);
        r->end = int16_t(u[3]);
        // The remainder is worked out anew for each string. With len 20, the prefix may use 10
        // bytes; if it takes 4, the suffix gets 6.
        LwoBufReadS0(c, r->prefix, 256, rest(c, start, len));
        LwoBufReadS0(c, r->suffix, 256, rest(c, start, len));
        break;
    }
    case SK_ANIM: {
        auto* r = static_cast<LwoSubAnim*>(rec);
        LwoBufReadS0(c, r->name, 256, len);
        // The second string is limited to what the first one left of the payload.
        LwoBufReadS0(c, r->server, 256, rest(c, start, len));
        break;
    }
    case SK_XREF: {
        auto* r = static_cast<LwoSubXref*>(rec);
        LwoBufReadU4(c, &r->index);
        LwoBufReadS0(c, r->name, 256, rest(c, start, len));
        break;
    }
    case SK_STCC: {
        auto* r = static_cast<LwoSubStcc*>(rec);
        uint16_t u[2];
        LwoBufReadU2(c, u, 2);
        r->lo = int16_t(u[0]);
        r->hi = int16_t(u[1]);
        LwoBufReadS0(c, r->name, 256, rest(c, start, len));
        break;
    }
    case SK_COMP: {
        auto* r = static_cast<LwoSubComp*>(rec);
        LwoBufReadVX(c, &r->clip);
        LwoBufReadF4(c, &r->opacity);
        LwoBufReadVX(c, &r->env);
        break;
    }
    default: break;
    }
}

// Works from the current contents, not from the length read earlier, and overwrites the stored
// length with the result. Run it after a record is changed and before it is written, since
// LwoSubWriteOne copies the stored value into the header. The sums must agree with what
// LwoSubWrite emits for the same kind.
int LwoSubSize(int kind, void* rec)
{
    int n = 0;
    switch (kind) {
    case SK_U2:
    case SK_U2S: n = 2; break;
    case SK_U2x2: n = 4; break;
    case SK_U2x3: n = 6; break;
    case SK_U4: n = 4; break;
    case SK_U4x2: n = 8; break;
    // Index fields are measured by value because their encoded width depends on it; fixed fields
    // are plain constants.
    case SK_VX: n = LwoSizeVX(static_cast<LwoSubVX*>(rec)->v); break;
    case SK_F: n = 4; break;
    case SK_F3:
    case SK_TIME: n = 12; break;
    case SK_F4x4: n = 16; break;
    case SK_VE: n = 4 + LwoSizeVX(static_cast<LwoSubVE*>(rec)->env); break;
    case SK_CE: n = 12 + LwoSizeVX(static_cast<LwoSubCE*>(rec)->env); break;
    // 14 is the 2-byte type plus three 4-byte floats.
    case SK_FALL: n = 14 + LwoSizeVX(static_cast<LwoSubFall*>(rec)->env); break;
    case SK_UF: n = 6; break;
    case SK_OPAC: n = 6 + LwoSizeVX(static_cast<LwoSubOpac*>(rec)->env); break;
    case SK_GLOW: {
        auto* r = static_cast<LwoSubGlow*>(rec);
        // 10 is the 2-byte type plus two 4-byte floats.
        n = 10 + LwoSizeVX(r->env1) + LwoSizeVX(r->env2);
        break;
    }
    case SK_LINE: {
        auto* r = static_cast<LwoSubLine*>(rec);
        // Counts the full layout: flags (2), size (4) and colour (12) make 18, plus both indexes.
        // A record read from a short payload therefore grows, and LwoSubWrite emits the zero
        // fields as well.
        n = 18 + LwoSizeVX(r->env1) + LwoSizeVX(r->env2);
        break;
    }
    case SK_TEXT:
    case SK_CMNT: n = LwoSizeS0(static_cast<LwoSubText*>(rec)->text); break;
    case SK_ID: n = 4; break;
    case SK_VCOL: {
        auto* r = static_cast<LwoSubVcol*>(rec);
        // 8 is the 4-byte intensity plus the 4-byte type identifier.
        n = 8 + LwoSizeVX(r->env) + LwoSizeS0(r->name);
        break;
    }
    case SK_VALU: n = static_cast<LwoSubValu*>(rec)->count * 4; break;
    case SK_FLOATS: n = static_cast<LwoSubFloats*>(rec)->count * 4; break;
    case SK_SHORTS: n = static_cast<LwoSubShorts*>(rec)->count * 2; break;
    case SK_VXS: {
        auto* r = static_cast<LwoSubVXs*>(rec);
        // Indexes in one list may differ in width, so the total is summed element by element,
        // unlike the float and short lists.
        for (int i = 0; i < r->count; i++) n += LwoSizeVX(r->v[i]);
        break;
    }
    case SK_FUNC: {
        auto* r = static_cast<LwoSubFunc*>(rec);
        n = LwoSizeS0(r->name) + int(r->size);
        break;
    }
    case SK_FILTER: {
        auto* r = static_cast<LwoSubFilter*>(rec);
        // The 2 is the flags word that sits between the name and the data block.
        n = LwoSizeS0(r->name) + 2 + int(r->size);
        break;
    }
    case SK_DATA: n = int(static_cast<LwoSubData*>(rec)->size); break;
    case SK_COL4:
    case SK_SPBF: n = 4; break;
    case SK_ISEQ: {
        auto* r = static_cast<LwoSubIseq*>(rec);
        n = 10 + LwoSizeS0(r->prefix) + LwoSizeS0(r->suffix);
        break;
    }
    case SK_ANIM: {
        auto* r = static_cast<LwoSubAnim*>(rec);
        n = LwoSizeS0(r->name) + LwoSizeS0(r->server);
        break;
    }
    case SK_XREF: n = 4 + LwoSizeS0(static_cast<LwoSubXref*>(rec)->name); break;
    case SK_STCC: n = 4 + LwoSizeS0(static_cast<LwoSubStcc*>(rec)->name); break;
    case SK_COMP: {
        auto* r = static_cast<LwoSubComp*>(rec);
        n = 4 + LwoSizeVX(r->clip) + LwoSizeVX(r->env);
        break;
    }
    default: break;
    }
    *static_cast<uint16_t*>(rec) = uint16_t(n);
    return n;
}

// Emits the payload alone; identifier and length come from LwoSubWriteOne. The order of fields in
// each case must mirror LwoSubRead, because nothing in the payload marks where a field begins.
void LwoSubWrite(int kind, ChunkBuff& c, const void* rec)
{
    switch (kind) {
    case SK_U2:
    case SK_U2S: LwoBufPutU2(c, static_cast<const LwoSubU2*>(rec)->v); break;
    case SK_U2x2: LwoBufWriteU2(c, &static_cast<const LwoSubU2x2*>(rec)->a, 2); break;
    case SK_U2x3: LwoBufWriteU2(c, static_cast<const LwoSubU2x3*>(rec)->v, 3); break;
    case SK_U4: LwoBufPutU4(c, static_cast<const LwoSubU4*>(rec)->v); break;
    case SK_U4x2: LwoBufWriteU4(c, static_cast<const LwoSubU4x2*>(rec)->v, 2); break;
    case SK_VX: LwoBufWriteVX(c, static_cast<const LwoSubVX*>(rec)->v); break;
    case SK_F: LwoBufPutF4(c, static_cast<const LwoSubF*>(rec)->v); break;
    case SK_F3:
    case SK_TIME: LwoBufWriteF4(c, static_cast<const LwoSubF3*>(rec)->v, 3); break;
    case SK_F4x4: LwoBufWriteF4(c, static_cast<const LwoSubF4x4*>(rec)->v, 4); break;
    case SK_VE: {
        auto* r = static_cast<const LwoSubVE*>(rec);
        LwoBufPutF4(c, r->v);
        LwoBufWriteVX(c, r->env);
        break;
    }
    case SK_CE: {
        auto* r = static_cast<const LwoSubCE*>(rec);
        LwoBufWriteF4(c, r->v, 3);
        LwoBufWriteVX(c, r->env);
        break;
    }
    case SK_FALL: {
        auto* r = static_cast<const LwoSubFall*>(rec);
        LwoBufPutU2(c, r->type);
        LwoBufWriteF4(c, r->v, 3);
        LwoBufWriteVX(c, r->env);
        break;
    }
    case SK_UF: {
        auto* r = static_cast<const LwoSubUF*>(rec);
        LwoBufPutU2(c, r->mode);
        LwoBufPutF4(c, r->v);
        break;
    }
    case SK_OPAC: {
        auto* r = static_cast<const LwoSubOpac*>(rec);
        LwoBufPutU2(c, r->type);
        LwoBufPutF4(c, r->v);
        LwoBufWriteVX(c, r->env);
        break;
    }
    case SK_GLOW: {
        auto* r = static_cast<const LwoSubGlow*>(rec);
        LwoBufPutU2(c, r->type);
        LwoBufPutF4(c, r->intensity);
        LwoBufWriteVX(c, r->env1);
        LwoBufPutF4(c, r->size);
        LwoBufWriteVX(c, r->env2);
        break;
    }
    case SK_LINE: {
        auto* r = static_cast<const LwoSubLine*>(rec);
        LwoBufPutU2(c, r->flags);
        LwoBufPutF4(c, r->size);
        LwoBufWriteVX(c, r->env1);
        LwoBufWriteF4(c, r->color, 3);
        LwoBufWriteVX(c, r->env2);
        break;
    }
    case SK_TEXT:
    case SK_CMNT: LwoBufWriteS0(c, static_cast<const LwoSubText*>(rec)->text); break;
    case SK_ID: LwoBufWriteID4(c, static_cast<const LwoSubId*>(rec)->v); break;
    case SK_VCOL: {
        auto* r = static_cast<const LwoSubVcol*>(rec);
        LwoBufPutF4(c, r->intensity);
        LwoBufWriteVX(c, r->env);
        LwoBufWriteID4(c, r->type);
        LwoBufWriteS0(c, r->name);
        break;
    }
    case SK_VALU: {
        auto* r = static_cast<const LwoSubValu*>(rec);
        LwoBufWriteF4(c, r->v, r->count);
        break;
    }
    case SK_FLOATS: {
        auto* r = static_cast<const LwoSubFloats*>(rec);
        LwoBufWriteF4(c, r->v, r->count);
        break;
    }
    case SK_SHORTS: {
        auto* r = static_cast<const LwoSubShorts*>(rec);
        // The cast keeps the bit pattern, so -1 goes out as 0xFFFF and reads back as -1.
        for (int i = 0; i < r->count; i++) LwoBufPutU2(c, uint16_t(r->v[i]));
        break;
    }
    case SK_VXS: {
        auto* r = static_cast<const LwoSubVXs*>(rec);
        for (int i = 0; i < r->count; i++) LwoBufWriteVX(c, r->v[i]);
        break;
    }
    case SK_FUNC: {
        auto* r = static_cast<const LwoSubFunc*>(rec);
        LwoBufWriteS0(c, r->name);
        // The block has no length field of its own. On reading, its size is deduced from the
        // sub-chunk length, so that length has to include it.
        if (r->size) LwoBufWriteBytes(c, r->data, r->size);
        break;
    }
    case SK_FILTER: {
        auto* r = static_cast<const LwoSubFilter*>(rec);
        LwoBufWriteS0(c, r->name);
        LwoBufPutU2(c, r->flags);
        if (r->size) LwoBufWriteBytes(c, r->data, r->size);
        break;
    }
    case SK_DATA: {
        auto* r = static_cast<const LwoSubData*>(rec);
        if (r->size) LwoBufWriteBytes(c, r->data, r->size);
        break;
    }
    case SK_COL4:
    case SK_SPBF: LwoBufWriteBytes(c, static_cast<const LwoSubRaw4*>(rec)->v, 4); break;
    case SK_ISEQ: {
        auto* r = static_cast<const LwoSubIseq*>(rec);
        LwoBufWriteU1(c, r->digits);
        LwoBufWriteU1(c, r->flags);
        // Gathers the fields in the same sequence as the reader unpacks them, with the signed ones
        // converted bit for bit.
        const uint16_t u[4] = {uint16_t(r->offset), r->reserved, uint16_t(r->start), uint16_t(r->end)};
        LwoBufWriteU2(c, u, 4);
        LwoBufWriteS0(c, r->prefix);
        LwoBufWriteS0(c, r->suffix);
        break;
    }
    case SK_ANIM: {
        auto* r = static_cast<const LwoSubAnim*>(rec);
        LwoBufWriteS0(c, r->name);
        LwoBufWriteS0(c, r->server);
        break;
    }
    case SK_XREF: {
        auto* r = static_cast<const LwoSubXref*>(rec);
        LwoBufPutU4(c, r->index);
        LwoBufWriteS0(c, r->name);
        break;
    }
    case SK_STCC: {
        auto* r = static_cast<const LwoSubStcc*>(rec);
        const uint16_t u[2] = {uint16_t(r->lo), uint16_t(r->hi)};
        LwoBufWriteU2(c, u, 2);
        LwoBufWriteS0(c, r->name);
        break;
    }
    case SK_COMP: {
        auto* r = static_cast<const LwoSubComp*>(rec);
        LwoBufWriteVX(c, r->clip);
        LwoBufPutF4(c, r->opacity);
        LwoBufWriteVX(c, r->env);
        break;
    }
    default: break;
    }
}

// Releases the record and the one buffer some kinds own. The kind must be the one the record was
// allocated with, since it decides which struct the pointer is taken for. The caller's pointer is
// not cleared.
void LwoSubFree(int kind, void* rec)
{
    // Empty slots arrive here as null, both on a first read and when a whole table is freed.
    if (!rec) return;
    switch (kind) {
    case SK_FLOATS: std::free(static_cast<LwoSubFloats*>(rec)->v); break;
    case SK_SHORTS: std::free(static_cast<LwoSubShorts*>(rec)->v); break;
    case SK_VXS: std::free(static_cast<LwoSubVXs*>(rec)->v); break;
    case SK_FUNC: std::free(static_cast<LwoSubFunc*>(rec)->data); break;
    case SK_FILTER: std::free(static_cast<LwoSubFilter*>(rec)->data); break;
    case SK_DATA: std::free(static_cast<LwoSubData*>(rec)->data); break;
    default: break;
    }
    // Has to come last, as the buffer pointer is stored inside the record.
    std::free(rec);
}

// Continues the line begun by LwoSubDumpOne and ends it with a newline. The `fmt` override is used
// only by SK_U2, SK_U2S and SK_U4; it must accept exactly one integer argument and supply its own
// newline.
void LwoSubDumpValues(int kind, const void* rec, FILE* f, const char* fmt)
{
    switch (kind) {
    case SK_U2:
    case SK_U2S: std::fprintf(f, fmt ? fmt : "<%d>\n", static_cast<const LwoSubU2*>(rec)->v); break;
    case SK_U2x2: {
        auto* r = static_cast<const LwoSubU2x2*>(rec);
        std::fprintf(f, "<%d> <%d>\n", r->a, r->b);
        break;
    }
    case SK_U2x3: {
        auto* r = static_cast<const LwoSubU2x3*>(rec);
        std::fprintf(f, "<%d> <%d> <%d>\n", r->v[0], r->v[1], r->v[2]);
        break;
    }
    case SK_U4: std::fprintf(f, fmt ? fmt : "<%d>\n", static_cast<const LwoSubU4*>(rec)->v); break;
    case SK_U4x2: {
        auto* r = static_cast<const LwoSubU4x2*>(rec);
        std::fprintf(f, "<%d> <%d>\n", int(r->v[0]), int(r->v[1]));
        break;
    }
    case SK_VX: std::fprintf(f, "<%d>\n", int(static_cast<const LwoSubVX*>(rec)->v)); break;
    case SK_F: std::fprintf(f, "<%f>\n", double(static_cast<const LwoSubF*>(rec)->v)); break;
    case SK_F3: {
        auto* r = static_cast<const LwoSubF3*>(rec);
        std::fprintf(f, "<%f,%f,%f>\n", double(r->v[0]), double(r->v[1]), double(r->v[2]));
        break;
    }
    // Same record as SK_F3, but the three numbers get separate brackets instead of sharing one as
    // a vector.
    case SK_TIME: {
        auto* r = static_cast<const LwoSubF3*>(rec);
        std::fprintf(f, "<%f> <%f> <%f>\n", double(r->v[0]), double(r->v[1]), double(r->v[2]));
        break;
    }
    case SK_F4x4: {
        auto* r = static_cast<const LwoSubF4x4*>(rec);
        std::fprintf(f, "<%f> <%f> <%f> <%f>\n", double(r->v[0]), double(r->v[1]), double(r->v[2]),
                     double(r->v[3]));
        break;
    }
    case SK_VE: {
        auto* r = static_cast<const LwoSubVE*>(rec);
        std::fprintf(f, "<%f> <%d>\n", double(r->v), int(r->env));
        break;
    }
    case SK_CE: {
        auto* r = static_cast<const LwoSubCE*>(rec);
        std::fprintf(f, "<%f,%f,%f> <%d>\n", double(r->v[0]), double(r->v[1]), double(r->v[2]), int(r->env));
        break;
    }
    case SK_FALL: {
        auto* r = static_cast<const LwoSubFall*>(rec);
        std::fprintf(f, "<%d> <%f,%f,%f> <%d>\n", r->type, double(r->v[0]), double(r->v[1]), double(r->v[2]),
                     int(r->env));
        break;
    }
    case SK_UF: {
        auto* r = static_cast<const LwoSubUF*>(rec);
        std::fprintf(f, "<%d> <%f>\n", r->mode, double(r->v));
        break;
    }
    case SK_OPAC: {
        auto* r = static_cast<const LwoSubOpac*>(rec);
        std::fprintf(f, "<%d> <%f> <%d>\n", r->type, double(r->v), int(r->env));
        break;
    }
    case SK_GLOW: {
        auto* r = static_cast<const LwoSubGlow*>(rec);
        std::fprintf(f, "<%d> <%f> <%d> <%f> <%d>\n", r->type, double(r->intensity), int(r->env1), double(r->size),
                     int(r->env2));
        break;
    }
    case SK_LINE: {
        auto* r = static_cast<const LwoSubLine*>(rec);
        std::fprintf(f, "<%d> <%f> <%d> <%f,%f,%f> <%d>\n", r->flags, double(r->size), int(r->env1),
                     double(r->color[0]), double(r->color[1]), double(r->color[2]), int(r->env2));
        break;
    }
    case SK_TEXT:
    case SK_CMNT: std::fprintf(f, "<%s>\n", static_cast<const LwoSubText*>(rec)->text); break;
    case SK_ID: std::fprintf(f, "<%s>\n", LwoIdText(static_cast<const LwoSubId*>(rec)->v)); break;
    case SK_VCOL: {
        auto* r = static_cast<const LwoSubVcol*>(rec);
        std::fprintf(f, "<%f> <%d> <%s> ", double(r->intensity), int(r->env), LwoIdText(r->type));
        std::fprintf(f, "<%s>\n", r->name);
        break;
    }
    case SK_VALU: {
        auto* r = static_cast<const LwoSubValu*>(rec);
        // Prints only the values actually stored, so a count of 0 gives a bare newline.
        for (int i = 0; i < r->count; i++) std::fprintf(f, "<%f> ", double(r->v[i]));
        std::fputs("\n", f);
        break;
    }
    case SK_FLOATS: {
        auto* r = static_cast<const LwoSubFloats*>(rec);
        // The count finishes the heading line, and the values follow on tabbed lines of their own.
        std::fprintf(f, "<%d>\n", r->count);
        print_list(f, r->count, [&](uint32_t i) { std::fprintf(f, "%f", double(r->v[i])); });
        break;
    }
    case SK_SHORTS: {
        auto* r = static_cast<const LwoSubShorts*>(rec);
        std::fprintf(f, "<%d>\n", r->count);
        print_list(f, r->count, [&](uint32_t i) { std::fprintf(f, "%d", r->v[i]); });
        break;
    }
    case SK_VXS: {
        auto* r = static_cast<const LwoSubVXs*>(rec);
        std::fprintf(f, "<%d>\n", r->count);
        print_list(f, r->count, [&](uint32_t i) { std::fprintf(f, "%d", int(r->v[i])); });
        break;
    }
    case SK_FUNC: {
        auto* r = static_cast<const LwoSubFunc*>(rec);
        std::fprintf(f, "<%s>\n", r->name);
        LwoDumpRawBlock(f, r->data, r->size);
        break;
    }
    case SK_FILTER: {
        auto* r = static_cast<const LwoSubFilter*>(rec);
        std::fprintf(f, "<%s> <%d>\n", r->name, r->flags);
        LwoDumpRawBlock(f, r->data, r->size);
        break;
    }
    case SK_DATA: {
        auto* r = static_cast<const LwoSubData*>(rec);
        // There are no named values to show, so the heading line is closed first and the bytes
        // start on the next one.
        std::fputs("\n", f);
        LwoDumpRawBlock(f, r->data, r->size);
        break;
    }
    case SK_COL4: {
        auto* r = static_cast<const LwoSubRaw4*>(rec);
        std::fprintf(f, "<%d,%d,%d,%d>\n", r->v[0], r->v[1], r->v[2], r->v[3]);
        break;
    }
    case SK_SPBF: {
        auto* r = static_cast<const LwoSubRaw4*>(rec);
        // Shows no more values than the stored length covers: a length of 2 prints two, although
        // the record holds four bytes. After LwoSubSize the length is 4 and all four appear.
        for (int i = 0; i < 4 && i < r->len; i++) std::fprintf(f, "<%d> ", r->v[i]);
        std::fputs("\n", f);
        break;
    }
    case SK_ISEQ: {
        auto* r = static_cast<const LwoSubIseq*>(rec);
        std::fprintf(f, "<%d> <%d> <%d> <%d> <%d> <%d> <%s> <%s>\n", r->digits, r->flags, r->offset, r->reserved,
                     r->start, r->end, r->prefix, r->suffix);
        break;
    }
    case SK_ANIM: {
        auto* r = static_cast<const LwoSubAnim*>(rec);
        std::fprintf(f, "<%s> <%s>\n", r->name, r->server);
        break;
    }
    case SK_XREF: {
        auto* r = static_cast<const LwoSubXref*>(rec);
        std::fprintf(f, "<%d> <%s>\n", int(r->index), r->name);
        break;
    }
    case SK_STCC: {
        auto* r = static_cast<const LwoSubStcc*>(rec);
        std::fprintf(f, "<%d> <%d> <%s>\n", r->lo, r->hi, r->name);
        break;
    }
    case SK_COMP: {
        auto* r = static_cast<const LwoSubComp*>(rec);
        std::fprintf(f, "<%d> <%f> <%d>\n", int(r->clip), double(r->opacity), int(r->env));
        break;
    }
    default: break;
    }
}

// Linear search returning a pointer into the caller's table, or null for an unknown identifier. If
// an identifier occurs twice, the first entry wins.
const LwoSubDesc* LwoSubFind(const LwoSubDesc* table, int n, LwoId id)
{
    for (int i = 0; i < n; i++)
        if (table[i].id == id) return &table[i];
    return nullptr;
}

void LwoSubReadInto(const LwoSubDesc& d, ChunkBuff& c, uint16_t len, void* container)
{
    // A reference to the container's own pointer, so the assignment below updates the container
    // itself.
    void*& slot = LwoSubSlot(container, d);
    // Frees the record of an earlier sub-chunk with the same identifier, so the last one in the
    // input is kept and nothing leaks.
    LwoSubFree(d.kind, slot);
    slot = LwoSubAlloc(d.kind);
    // If the allocation fails, the payload is still stepped over, leaving the slot null and the
    // cursor at the next sub-chunk.
    if (slot) LwoSubRead(d.kind, c, len, slot);
    else LwoBufSkip(c, len);
}

// The 6 is the header: a 4-byte identifier and a 2-byte length. A lone SK_F record adds 4 + 6 =
// 10, and an empty slot adds nothing. The container is not const because each present record has
// its length updated.
int LwoSubSizeAll(const LwoSubDesc* table, int n, void* container)
{
    int total = 0;
    for (int i = 0; i < n; i++)
        if (void* r = LwoSubSlot(container, table[i])) total += LwoSubSize(table[i].kind, r) + 6;
    return total;
}

void LwoSubFreeAll(const LwoSubDesc* table, int n, void* container)
{
    for (int i = 0; i < n; i++) {
        void*& slot = LwoSubSlot(container, table[i]);
        LwoSubFree(table[i].kind, slot);
        // Clearing the slot makes a second call harmless and lets the container be filled again.
        // The container itself is not freed.
        slot = nullptr;
    }
}

void LwoSubWriteOne(const LwoSubDesc& d, ChunkBuff& c, void* container)
{
    void* r = LwoSubSlot(container, d);
    // A null slot means the sub-chunk is absent, so not even a header is written.
    if (!r) return;
    LwoBufWriteID4(c, d.id);
    // Uses the length as stored, so LwoSubSize or LwoSubSizeAll must have run since the record was
    // read or changed. Otherwise the header may disagree with the payload, for example when an
    // SK_U2S record was read from more than 2 bytes.
    LwoBufPutU2(c, *static_cast<uint16_t*>(r));
    LwoSubWrite(d.kind, c, r);
}

void LwoSubWriteOrder(const LwoSubDesc* table, int n, const LwoId* order, int norder, ChunkBuff& c,
                      void* container)
{
    // The output follows `order`, not the table. Identifiers missing from the table are passed
    // over, table entries not named in `order` are not written, and one named twice is written
    // twice. LwoSubSizeAll counts the whole table, so its total matches only if every present
    // record is named exactly once.
    for (int i = 0; i < norder; i++)
        if (const LwoSubDesc* d = LwoSubFind(table, n, order[i])) LwoSubWriteOne(*d, c, container);
}

void LwoSubDumpOne(const LwoSubDesc& d, const void* container, FILE* f, const char* indent)
{
    // LwoSubSlot takes a non-const container; the cast serves only to reach the pointer, and the
    // record is just read.
    const void* r = LwoSubSlot(const_cast<void*>(container), d);
    if (!r) return;
    // Shows the stored length, which is the one from the input until a sizing pass replaces it.
    std::fprintf(f, "%s[%s] (%d) ", indent, LwoIdText(d.id), *static_cast<const uint16_t*>(r));
    LwoSubDumpValues(d.kind, r, f, d.fmt);
}

void LwoSubDumpOrder(const LwoSubDesc* table, int n, const LwoId* order, int norder, const void* container,
                     FILE* f, const char* indent)
{
    // Selects records as LwoSubWriteOrder does, so passing both the same `order` makes the dump
    // list them in written sequence.
    for (int i = 0; i < norder; i++)
        if (const LwoSubDesc* d = LwoSubFind(table, n, order[i])) LwoSubDumpOne(*d, container, f, indent);
}

// Both flags are false, so LwoSubParseLoop passes each format a single integer; a message set with
// a flag turned on needs a format that takes the identifier text first. The second message
// receives declared minus used bytes: a length of 8 with 6 consumed logs 2, and reading past the
// end logs a negative number.
const LwoSubMsgs kLwoPlainMsgs = {"??? UNKNOWN ChunkBuff %d\n", false, "??? INVALIC ChunkBuff SIZE  %d bytes over\n",
                                  false};
