// Sub-chunk records shared by the surface, clip and envelope codecs, and the engine that reads,
// sizes, writes, frees and prints them by kind.
#pragma once

#include <cstdint>
#include <cstdio>

#include "lwobject/lwo.h"
#include "lwobject/lwo_io.h"

// Every record begins with its 16-bit stored length.
struct LwoSubU2 { uint16_t len; uint16_t v; };
struct LwoSubU2x2 { uint16_t len; uint16_t a, b; };
struct LwoSubU2x3 { uint16_t len; uint16_t v[3]; };
struct LwoSubU4 { uint16_t len; uint32_t v; };
struct LwoSubU4x2 { uint16_t len; uint32_t v[2]; };
struct LwoSubVX { uint16_t len; uint32_t v; };
struct LwoSubF { uint16_t len; float v; };
struct LwoSubF3 { uint16_t len; float v[3]; };
struct LwoSubF4x4 { uint16_t len; float v[4]; };
struct LwoSubVE { uint16_t len; float v; uint32_t env; };
struct LwoSubCE { uint16_t len; float v[3]; uint32_t env; };
struct LwoSubFall { uint16_t len; uint16_t type; float v[3]; uint32_t env; };
struct LwoSubUF { uint16_t len; uint16_t mode; float v; };
struct LwoSubOpac { uint16_t len; uint16_t type; float v; uint32_t env; };
struct LwoSubGlow { uint16_t len; uint16_t type; float intensity; uint32_t env1; float size; uint32_t env2; };
struct LwoSubLine { uint16_t len; uint16_t flags; float size; uint32_t env1; float color[3]; uint32_t env2; };
struct LwoSubText { uint16_t len; char text[256]; };
struct LwoSubId { uint16_t len; LwoId v; };
struct LwoSubVcol { uint16_t len; float intensity; uint32_t env; LwoId type; char name[256]; };
struct LwoSubValu { uint16_t len; uint16_t count; float v[3]; };
struct LwoSubFloats { uint16_t len; uint16_t count; float* v; };
struct LwoSubShorts { uint16_t len; uint16_t count; int16_t* v; };
struct LwoSubVXs { uint16_t len; uint16_t count; uint32_t* v; };
struct LwoSubFunc { uint16_t len; char name[256]; uint32_t size; uint8_t* data; };
struct LwoSubFilter { uint16_t len; char name[256]; uint16_t flags; uint32_t size; uint8_t* data; };
struct LwoSubData { uint16_t len; uint32_t size; uint8_t* data; };
struct LwoSubRaw4 { uint16_t len; uint8_t v[4]; };
struct LwoSubIseq {
    uint16_t len;
    uint8_t digits, flags;
    int16_t offset;
    uint16_t reserved;
    int16_t start, end;
    char prefix[256];
    char suffix[256];
};
struct LwoSubAnim { uint16_t len; char name[256]; char server[256]; };
struct LwoSubXref { uint16_t len; uint32_t index; char name[256]; };
struct LwoSubStcc { uint16_t len; int16_t lo, hi; char name[256]; };
struct LwoSubComp { uint16_t len; uint32_t clip; float opacity; uint32_t env; };

enum LwoSubKind : uint8_t {
    SK_U2,       // U2
    SK_U2S,      // U2, any further bytes skipped
    SK_U2x2,
    SK_U2x3,
    SK_U4,
    SK_U4x2,
    SK_VX,
    SK_F,
    SK_F3,
    SK_TIME,     // F3 printed apart
    SK_F4x4,
    SK_VE,
    SK_CE,
    SK_FALL,
    SK_UF,
    SK_OPAC,
    SK_GLOW,
    SK_LINE,
    SK_TEXT,     // S0
    SK_CMNT,     // S0 held as the raw bytes of the sub-chunk
    SK_ID,
    SK_VCOL,
    SK_VALU,
    SK_FLOATS,
    SK_SHORTS,
    SK_VXS,
    SK_FUNC,
    SK_FILTER,
    SK_DATA,
    SK_COL4,
    SK_SPBF,
    SK_ISEQ,
    SK_ANIM,
    SK_XREF,
    SK_STCC,
    SK_COMP,
    SK_COUNT
};

// One known sub-chunk of a container: its identifier, its kind and the offset of its pointer.
struct LwoSubDesc {
    LwoId id;
    uint8_t kind;
    uint16_t offset;
    const char* fmt = nullptr;  // a value format other than the kind's own
};

void* LwoSubAlloc(int kind);
// Reads the payload of a sub-chunk of declared length `len` (the header already read).
void LwoSubRead(int kind, ChunkBuff& c, uint16_t len, void* rec);
// Computes and stores the record's length.
int LwoSubSize(int kind, void* rec);
void LwoSubWrite(int kind, ChunkBuff& c, const void* rec);
void LwoSubFree(int kind, void* rec);
void LwoSubDumpValues(int kind, const void* rec, FILE* f, const char* fmt = nullptr);
void LwoDumpRawBlock(FILE* f, const uint8_t* data, uint32_t size);

inline void*& LwoSubSlot(void* container, const LwoSubDesc& d)
{
    return *reinterpret_cast<void**>(static_cast<char*>(container) + d.offset);
}
const LwoSubDesc* LwoSubFind(const LwoSubDesc* table, int n, LwoId id);
// Reads one known sub-chunk into its slot, replacing an earlier one of the same identifier.
void LwoSubReadInto(const LwoSubDesc& d, ChunkBuff& c, uint16_t len, void* container);
// Sizes every present record of the table; returns the sum of (length + 6).
int LwoSubSizeAll(const LwoSubDesc* table, int n, void* container);
void LwoSubFreeAll(const LwoSubDesc* table, int n, void* container);
// Writes the present records named by `order` (identifiers of the table) with their headers.
void LwoSubWriteOrder(const LwoSubDesc* table, int n, const LwoId* order, int norder, ChunkBuff& c,
                      void* container);
void LwoSubWriteOne(const LwoSubDesc& d, ChunkBuff& c, void* container);
// Prints "<indent>[ID] (len) values" for a present record.
void LwoSubDumpOne(const LwoSubDesc& d, const void* container, FILE* f, const char* indent);
void LwoSubDumpOrder(const LwoSubDesc* table, int n, const LwoId* order, int norder, const void* container,
                     FILE* f, const char* indent);

#define LWO_SUB(type, field, kind, ...) \
    LwoSubDesc { LwoMakeId(#field), kind, uint16_t(offsetof(type, field)), ##__VA_ARGS__ }

// Messages of a sub-chunk loop; the "unknown" and "over" lines name the identifier when asked.
struct LwoSubMsgs {
    const char* unknown;
    bool unknown_id;
    const char* over;
    bool over_id;
};
extern const LwoSubMsgs kLwoPlainMsgs;

// Reads sub-chunks until `end`: known ones into their slots, others through `special`
// (returns false for an identifier it does not know, which is then logged and skipped).
// A sub-chunk whose payload used other than its declared length is logged and realigned.
template <typename Special>
void LwoSubParseLoop(LwoObject* obj, ChunkBuff& c, uint32_t end, const LwoSubDesc* table, int n, void* container,
                     const LwoSubMsgs& m, Special&& special)
{
    while (c.pos < end && c.pos < c.size) {
        if (end - c.pos < 6 || c.size - c.pos < 6) {
            LwoBufSkip(c, end - c.pos);
            break;
        }
        LwoId id;
        uint16_t len;
        LwoBufReadID4(c, &id);
        LwoBufReadU2(c, &len);
        const uint32_t start = c.pos;
        if (const LwoSubDesc* d = LwoSubFind(table, n, id))
            LwoSubReadInto(*d, c, len, container);
        else if (!special(id, len)) {
            if (m.unknown_id)
                LwoLogPrintf(obj, m.unknown, LwoIdText(id), int(len));
            else
                LwoLogPrintf(obj, m.unknown, int(len));
            c.pos = start + len;
            continue;
        }
        const uint32_t used = c.pos - start;
        if (used != len) {
            if (m.over_id)
                LwoLogPrintf(obj, m.over, LwoIdText(id), int(len) - int(used));
            else
                LwoLogPrintf(obj, m.over, int(len) - int(used));
            c.pos = start + len;
        }
    }
}
