/*
 * Reads, sizes, writes, frees and dumps one flat surface record, a run of sub-chunks that each
 * start with a 4-byte id and a 2-byte length. Descriptor tables tie each plain id to a pointer
 * field, while images, textures and shaders are handled by hand because they own nested data.
 * Parsing depends on order: texture, image sequence and shader data go to the latest texture,
 * image or shader seen before them. Sizing also stores the len fields that packing writes, so
 * LwoSurf1Pack runs LwoSurf1Size first. Separate id lists fix the sequence in which packing and
 * dumping visit the fields.
 */
#include "lwobject/lwo_surf1.h"

#include <cstdlib>
#include <cstring>

#define ID(s) LwoMakeId(s)

namespace {

// Each row joins an id, a payload kind and the LwoSurf1 field that holds the data. RIMG is left
// out because an image owns further sub-chunks, so parse, size, pack, dump and free each treat it
// separately.
const LwoSubDesc kSurf[] = {
    LWO_SUB(LwoSurf1, COLR, SK_COL4), LWO_SUB(LwoSurf1, FLAG, SK_U2), LWO_SUB(LwoSurf1, DIFF, SK_U2),
    LWO_SUB(LwoSurf1, LUMI, SK_U2),   LWO_SUB(LwoSurf1, SPEC, SK_U2), LWO_SUB(LwoSurf1, REFL, SK_U2),
    LWO_SUB(LwoSurf1, TRAN, SK_U2),   LWO_SUB(LwoSurf1, VDIF, SK_F),  LWO_SUB(LwoSurf1, VLUM, SK_F),
    LWO_SUB(LwoSurf1, VSPC, SK_F),    LWO_SUB(LwoSurf1, VRFL, SK_F),  LWO_SUB(LwoSurf1, VTRN, SK_F),
    LWO_SUB(LwoSurf1, GLOS, SK_U2),   LWO_SUB(LwoSurf1, RFLT, SK_U2), LWO_SUB(LwoSurf1, RSAN, SK_F),
    LWO_SUB(LwoSurf1, RIND, SK_F),    LWO_SUB(LwoSurf1, EDGE, SK_F),  LWO_SUB(LwoSurf1, SMAN, SK_F),
    LWO_SUB(LwoSurf1, GLOW, SK_F),    LWO_SUB(LwoSurf1, ALPH, SK_U2x2), LWO_SUB(LwoSurf1, SPBF, SK_SPBF),
};
constexpr int kNSurf = int(sizeof(kSurf) / sizeof(kSurf[0]));

// Builds a row for one element of a pointer array, where the id (TFP2) and the field (TFP[2]) are
// spelled differently. The offset advances by sizeof(void*), so the field must be an array of
// object pointers: with 8-byte pointers TFP2 lies 16 bytes past the start of TFP.
#define TEX_ARR(name, field, i, kind) \
    LwoSubDesc { ID(name), kind, uint16_t(offsetof(LwoTex1, field) + (i) * sizeof(void*)) }
const LwoSubDesc kTex[] = {
    LWO_SUB(LwoTex1, TFLG, SK_U2),  LWO_SUB(LwoTex1, TREF, SK_TEXT), LWO_SUB(LwoTex1, TSIZ, SK_F3),
    LWO_SUB(LwoTex1, TCTR, SK_F3),  LWO_SUB(LwoTex1, TFAL, SK_F3),   LWO_SUB(LwoTex1, TVEL, SK_F3),
    LWO_SUB(LwoTex1, TCLR, SK_COL4), LWO_SUB(LwoTex1, TVAL, SK_U2),  LWO_SUB(LwoTex1, TAMP, SK_F),
    TEX_ARR("TFP0", TFP, 0, SK_F),  TEX_ARR("TFP1", TFP, 1, SK_F),   TEX_ARR("TFP2", TFP, 2, SK_F),
    TEX_ARR("TFP3", TFP, 3, SK_F),  TEX_ARR("TFP4", TFP, 4, SK_F),   TEX_ARR("TIP0", TIP, 0, SK_U2),
    TEX_ARR("TIP1", TIP, 1, SK_U2), TEX_ARR("TIP2", TIP, 2, SK_U2),  TEX_ARR("TIP3", TIP, 3, SK_U2),
    TEX_ARR("TIP4", TIP, 4, SK_U2), TEX_ARR("TSP0", TSP, 0, SK_F),   TEX_ARR("TSP1", TSP, 1, SK_F),
    TEX_ARR("TSP2", TSP, 2, SK_F),  TEX_ARR("TSP3", TSP, 3, SK_F),   TEX_ARR("TSP4", TSP, 4, SK_F),
    LWO_SUB(LwoTex1, TFRQ, SK_U2),  LWO_SUB(LwoTex1, TWRP, SK_U2x2), LWO_SUB(LwoTex1, TAAS, SK_F),
    LWO_SUB(LwoTex1, TOPC, SK_F),
};
constexpr int kNTex = int(sizeof(kTex) / sizeof(kTex[0]));

const LwoSubDesc kSeq[] = {
    LWO_SUB(LwoImage1, IMSQ, SK_U2x3), LWO_SUB(LwoImage1, FLYR, SK_U4x2), LWO_SUB(LwoImage1, IMCC, SK_U2x3)};
// Written by hand, as is the 3 passed along with kSeqOrder, so a new row in kSeq means changing
// these counts too.
constexpr int kNSeq = 3;
const LwoId kSeqOrder[] = {ID("IMSQ"), ID("FLYR"), ID("IMCC")};

// RIMG is written between kPackA and kPackB. Each id in kSurf has to appear in one of the two
// lists, otherwise LwoSurf1Size counts bytes that LwoSurf1Pack does not write.
const LwoId kPackA[] = {ID("COLR"), ID("FLAG"), ID("DIFF"), ID("LUMI"), ID("SPEC"), ID("REFL"),
                        ID("TRAN"), ID("VDIF"), ID("VLUM"), ID("VSPC"), ID("VRFL"), ID("VTRN"),
                        ID("GLOS"), ID("RFLT"), ID("RSAN"), ID("RIND"), ID("EDGE"), ID("SMAN")};
const LwoId kPackB[] = {ID("GLOW"), ID("ALPH"), ID("SPBF")};
// Dumping splits the fields at another place than packing: RIMG is printed after RFLT here but
// written after SMAN there.
const LwoId kDumpA[] = {ID("COLR"), ID("FLAG"), ID("DIFF"), ID("LUMI"), ID("SPEC"), ID("REFL"), ID("TRAN"),
                        ID("VDIF"), ID("VLUM"), ID("VSPC"), ID("VRFL"), ID("VTRN"), ID("GLOS"), ID("RFLT")};
const LwoId kDumpB[] = {ID("RSAN"), ID("RIND"), ID("EDGE"), ID("SMAN"), ID("GLOW"), ID("ALPH"), ID("SPBF")};
// TIMG and TALP come between kTexA and kTexB. Both lists serve packing and dumping, so reordering
// them changes the written file as well as the text.
const LwoId kTexA[] = {ID("TFLG"), ID("TREF"), ID("TSIZ"), ID("TCTR"), ID("TFAL"), ID("TVEL"), ID("TCLR"),
                       ID("TVAL"), ID("TAMP"), ID("TFP0"), ID("TFP1"), ID("TFP2"), ID("TFP3"), ID("TFP4"),
                       ID("TIP0"), ID("TIP1"), ID("TIP2"), ID("TIP3"), ID("TIP4"), ID("TSP0"), ID("TSP1"),
                       ID("TSP2"), ID("TSP3"), ID("TSP4"), ID("TFRQ")};
const LwoId kTexB[] = {ID("TWRP"), ID("TAAS"), ID("TOPC")};

// Takes the array by reference so that N is deduced; a pointer would not compile, which rules out
// a wrong count.
template <size_t N>
constexpr int count(const LwoId (&)[N]) { return int(N); }

// Ids that open a new texture in the parser; the chunk's payload is the texture name.
const LwoId kTexIds[] = {ID("CTEX"), ID("DTEX"), ID("STEX"), ID("RTEX"), ID("TTEX"), ID("LTEX"), ID("BTEX")};

// Writes the image header and name, then its sequence sub-chunks. img->len must be current, which
// LwoImageSeqSize takes care of; a null image writes nothing, matching the size of 0 it reports.
void image_pack(LwoObject* obj, ChunkBuff& c, LwoId id, LwoImage1* img)
{
    if (!img) return;
    LwoBufWriteID4(c, id);
    LwoBufPutU2(c, img->len);
    LwoBufWriteS0(c, img->name);
    LwoImageSeqPack(obj, c, id, img);
}

void image_dump(LwoObject* obj, LwoId id, LwoImage1* img, FILE* f)
{
    if (!img) return;
    std::fprintf(f, "[%s] (%d) ", LwoIdText(id), img->len);
    std::fprintf(f, "<%s>\n", img->name);
    LwoDumpImageSeq(obj, img, f);
}

}  // namespace

bool LwoIsTextureId(LwoId id)
{
    for (LwoId t : kTexIds)
        if (t == id) return true;
    return false;
}

// Returns a zeroed image owned by the caller, or null when out of memory. A name longer than 255
// characters is cut to fit with its terminator, and a null name leaves it empty.
LwoImage1* LwoImageNew(const char* name)
{
    auto* img = static_cast<LwoImage1*>(std::calloc(1, sizeof(LwoImage1)));
    if (img && name) std::snprintf(img->name, sizeof(img->name), "%s", name);
    return img;
}

// Frees the image struct as well as its sub-chunks, so the caller's pointer is dead afterwards and
// has to be cleared or replaced.
void LwoImageSeqFree(LwoImage1* img)
{
    if (!img) return;
    LwoSubFreeAll(kSeq, kNSeq, img);
    std::free(img);
}

// Stores the name length in img->len as a side effect and returns the full footprint: name, 6
// header bytes and sub-chunks. A stored name of 10 bytes with no sub-chunks gives 16.
int LwoImageSeqSize(LwoObject*, LwoImage1* img)
{
    if (!img) return 0;
    img->len = uint16_t(LwoSizeS0(img->name));
    return img->len + 6 + LwoSubSizeAll(kSeq, kNSeq, img);
}

void LwoImageSeqPack(LwoObject*, ChunkBuff& c, LwoId, LwoImage1* img)
{
    LwoSubWriteOrder(kSeq, kNSeq, kSeqOrder, 3, c, img);
}

// Grows the array by one and returns the new element. The realloc may move the array, so earlier
// LwoTex1 pointers become invalid; on failure the old array and count stay as they were.
LwoTex1* LwoSurf1AddTexture(LwoSurf1* s, LwoId id, const char* name)
{
    void* p = std::realloc(s->textures, (size_t(s->ntextures) + 1) * sizeof(LwoTex1));
    if (!p) return nullptr;
    s->textures = static_cast<LwoTex1*>(p);
    LwoTex1* t = &s->textures[s->ntextures++];
    // realloc leaves the new tail uninitialised, and the sub-chunk pointers must start out null.
    std::memset(t, 0, sizeof(*t));
    t->id = id;
    if (name) std::snprintf(t->name, sizeof(t->name), "%s", name);
    return t;
}

// Same growth scheme as LwoSurf1AddTexture, with the same effect on LwoShdr1 pointers obtained
// earlier.
LwoShdr1* LwoSurf1AddShader(LwoSurf1* s, const char* name)
{
    void* p = std::realloc(s->shaders, (size_t(s->nshaders) + 1) * sizeof(LwoShdr1));
    if (!p) return nullptr;
    s->shaders = static_cast<LwoShdr1*>(p);
    LwoShdr1* sh = &s->shaders[s->nshaders++];
    std::memset(sh, 0, sizeof(*sh));
    if (name) std::snprintf(sh->name, sizeof(sh->name), "%s", name);
    return sh;
}

// Replaces the shader's SDAT with a copy of size bytes. The old SDAT is released first, so data
// must not point into it. Null data reserves the bytes but leaves them unfilled for the caller.
LwoSubData* LwoShaderDataNew(LwoShdr1* sh, uint32_t size, const uint8_t* data)
{
    LwoSubFree(SK_DATA, sh->SDAT);
    auto* d = static_cast<LwoSubData*>(LwoSubAlloc(SK_DATA));
    sh->SDAT = d;
    if (!d) return nullptr;
    d->size = size;
    if (size) {
        d->data = static_cast<uint8_t*>(std::malloc(size));
        if (d->data && data) std::memcpy(d->data, data, size);
        // Keeps size and data consistent when the allocation fails; the record itself is still
        // returned.
        if (!d->data) d->size = 0;
    }
    return d;
}

// Fills target, or a newly allocated surface when target is null, and returns null only if that
// allocation fails. Damaged or unknown sub-chunks are logged and stepped over rather than ending
// the parse.
LwoSurf1* LwoSurf1Parse(LwoObject* obj, int length, const uint8_t* buf, LwoSurf1* target)
{
    LwoSurf1* s = target ? target : static_cast<LwoSurf1*>(std::calloc(1, sizeof(LwoSurf1)));
    if (!s) return nullptr;
    // Wipes target without releasing anything, so a surface that was in use must go through
    // LwoSurf1Free first.
    std::memset(s, 0, sizeof(*s));
    // A negative length or null buffer is treated as empty input and yields an empty surface.
    if (length < 0 || !buf) length = 0;
    ChunkBuff c = ChunkBuff::reader(buf, uint32_t(length));
    // Positions are kept as indices, not pointers, because adding a texture or shader may move its
    // array; -1 means none seen yet.
    int last_tex = -1, last_shdr = -1;
    LwoImage1* last_img = nullptr;
    while (c.pos < uint32_t(length)) {
        // A sub-chunk header takes 6 bytes, so a shorter tail cannot hold one and is dropped.
        if (c.left() < 6) {
            LwoBufSkip(c, c.left());
            break;
        }
        LwoId id;
        uint16_t len;
        LwoBufReadID4(c, &id);
        LwoBufReadU2(c, &len);
        LwoLogPrintf(obj, "[%s] %d bytes\n", LwoIdText(id), int(len));
        const uint32_t start = c.pos;
        const LwoSubDesc* d;
        if (id == ID("RIMG") || id == ID("TIMG") || id == ID("TALP")) {
            // RIMG belongs to the surface, while TIMG and TALP belong to the latest texture. With
            // no texture yet, slot stays null and the payload is skipped.
            LwoImage1** slot = nullptr;
            if (id == ID("RIMG"))
                slot = &s->RIMG;
            else if (last_tex >= 0)
                slot = id == ID("TIMG") ? &s->textures[last_tex].TIMG : &s->textures[last_tex].TALP;
            if (!slot) {
                LwoBufSkip(c, len);
                continue;
            }
            // A repeated image chunk replaces the earlier one, which would otherwise leak.
            LwoImageSeqFree(*slot);
            *slot = LwoImageNew(nullptr);
            if (*slot) {
                (*slot)->len = len;
                LwoBufReadS0(c, (*slot)->name, sizeof((*slot)->name), len);
            }
            // Later IMSQ, FLYR and IMCC go to this image. It is a separate allocation, so the
            // pointer survives growth of the texture array, and it becomes null if the allocation
            // failed.
            last_img = *slot;
        } else if ((d = LwoSubFind(kSurf, kNSurf, id))) {
            LwoSubReadInto(*d, c, len, s);
        } else if (LwoIsTextureId(id)) {
            LwoTex1* t = LwoSurf1AddTexture(s, id, nullptr);
            if (t) {
                t->len = len;
                LwoBufReadS0(c, t->name, sizeof(t->name), len);
                last_tex = s->ntextures - 1;
            }
        } else if ((d = LwoSubFind(kTex, kNTex, id))) {
            if (last_tex < 0) {
                LwoBufSkip(c, len);
                continue;
            }
            LwoSubReadInto(*d, c, len, &s->textures[last_tex]);
        } else if ((d = LwoSubFind(kSeq, kNSeq, id))) {
            if (!last_img) {
                LwoBufSkip(c, len);
                continue;
            }
            LwoSubReadInto(*d, c, len, last_img);
        } else if (id == ID("SHDR")) {
            LwoShdr1* sh = LwoSurf1AddShader(s, nullptr);
            if (sh) {
                sh->len = len;
                LwoBufReadS0(c, sh->name, sizeof(sh->name), len);
                last_shdr = s->nshaders - 1;
            }
        } else if (id == ID("SDAT")) {
            if (last_shdr < 0) {
                LwoBufSkip(c, len);
                continue;
            }
            LwoShdr1* sh = &s->shaders[last_shdr];
            // Limits the copy to the bytes really left: a declared length of 40 with 25 remaining
            // copies 25, while len keeps 40.
            uint32_t have = c.left() < len ? c.left() : len;
            if (LwoShaderDataNew(sh, have, c.rd + c.pos)) sh->SDAT->len = len;
            LwoBufSkip(c, len);
        } else {
            LwoLogPrintf(obj, "??? UNKNOWN ChunkBuff %d\n", int(len));
            LwoBufSkip(c, len);
            continue;
        }
        // Realigns to the declared end whatever the reader consumed. If 4 bytes of a 10-byte
        // payload were used, it logs 6 and moves to start + 10, so the next header is read from
        // the right place. Failed allocations recover here too.
        const uint32_t used = c.pos - start;
        if (used != len) {
            LwoLogPrintf(obj, "??? INVALIC ChunkBuff SIZE  %d bytes over\n", int(len) - int(used));
            c.pos = start + len;
        }
    }
    // The size call also rewrites the name lengths of images, textures and shaders from the parsed
    // names, so these no longer hold the values read from the input.
    LwoLogPrintf(obj, "***  SURFACE SIZE (%d / %d)  ***\n", length, LwoSurf1Size(obj, s));
    return s;
}

// Unlike LwoBlokSize, the result includes the texture's own 6 header bytes. t->len covers the name
// only, since the sub-chunks follow it as siblings and are not nested.
int LwoTex1Size(LwoObject* obj, LwoTex1* t)
{
    t->len = uint16_t(LwoSizeS0(t->name));
    return t->len + 6 + LwoSubSizeAll(kTex, kNTex, t) + LwoImageSeqSize(obj, t->TIMG) +
           LwoImageSeqSize(obj, t->TALP);
}

int LwoSurf1Size(LwoObject* obj, LwoSurf1* s)
{
    int n = LwoSubSizeAll(kSurf, kNSurf, s) + LwoImageSeqSize(obj, s->RIMG);
    for (int i = 0; i < s->ntextures; i++) n += LwoTex1Size(obj, &s->textures[i]);
    for (int i = 0; i < s->nshaders; i++) {
        LwoShdr1& sh = s->shaders[i];
        sh.len = uint16_t(LwoSizeS0(sh.name));
        n += sh.len + 6;
        // SDAT is a sibling chunk, hence its own 6 header bytes.
        if (sh.SDAT) n += LwoSubSize(SK_DATA, sh.SDAT) + 6;
    }
    return n;
}

// Expects the len fields left by LwoTex1Size; called alone after a name change, it would write an
// outdated length.
void LwoTex1Pack(LwoObject* obj, ChunkBuff& c, LwoTex1* t)
{
    LwoBufWriteID4(c, t->id);
    LwoBufPutU2(c, t->len);
    LwoBufWriteS0(c, t->name);
    LwoSubWriteOrder(kTex, kNTex, kTexA, count(kTexA), c, t);
    image_pack(obj, c, ID("TIMG"), t->TIMG);
    image_pack(obj, c, ID("TALP"), t->TALP);
    LwoSubWriteOrder(kTex, kNTex, kTexB, count(kTexB), c, t);
}

// The out buffer must hold at least LwoSurf1Size bytes. The return value is that computed size,
// even when the check at the end logs that a different number of bytes was written.
int LwoSurf1Pack(LwoObject* obj, uint8_t* out, LwoSurf1* s)
{
    const int total = LwoSurf1Size(obj, s);
    ChunkBuff c = ChunkBuff::writer(out, uint32_t(total));
    LwoSubWriteOrder(kSurf, kNSurf, kPackA, count(kPackA), c, s);
    image_pack(obj, c, ID("RIMG"), s->RIMG);
    LwoSubWriteOrder(kSurf, kNSurf, kPackB, count(kPackB), c, s);
    for (int i = 0; i < s->ntextures; i++) LwoTex1Pack(obj, c, &s->textures[i]);
    for (int i = 0; i < s->nshaders; i++) {
        LwoShdr1& sh = s->shaders[i];
        LwoBufWriteID4(c, ID("SHDR"));
        LwoBufPutU2(c, sh.len);
        LwoBufWriteS0(c, sh.name);
        if (sh.SDAT) {
            LwoBufWriteID4(c, ID("SDAT"));
            LwoBufPutU2(c, sh.SDAT->len);
            LwoSubWrite(SK_DATA, c, sh.SDAT);
        }
    }
    if (int(c.pos) != total) LwoLogPrintf(obj, "??? ChunkBuff PACK ERROR %d / %d\n", total, int(c.pos));
    return total;
}

// Releases what the surface owns and zeroes it, but does not free s itself. A surface allocated by
// LwoSurf1Parse still has to be freed by its owner.
void LwoSurf1Free(LwoObject*, LwoSurf1* s)
{
    if (!s) return;
    LwoSubFreeAll(kSurf, kNSurf, s);
    LwoImageSeqFree(s->RIMG);
    for (int i = 0; i < s->ntextures; i++) {
        LwoTex1& t = s->textures[i];
        LwoSubFreeAll(kTex, kNTex, &t);
        LwoImageSeqFree(t.TIMG);
        LwoImageSeqFree(t.TALP);
    }
    std::free(s->textures);
    for (int i = 0; i < s->nshaders; i++) LwoSubFree(SK_DATA, s->shaders[i].SDAT);
    std::free(s->shaders);
    std::memset(s, 0, sizeof(*s));
}

// Finds the texture number n, from zero, among those with this id and a TIMG. The short-circuit
// keeps n from dropping on other textures: for CTEX with image, DTEX, CTEX without image, CTEX
// with image, n = 1 returns index 3.
LwoTex1* LwoSurf1FindTexture(LwoObject*, LwoSurf1* s, LwoId id, int n)
{
    for (int i = 0; i < s->ntextures; i++)
        if (s->textures[i].id == id && s->textures[i].TIMG && n-- == 0) return &s->textures[i];
    return nullptr;
}

void LwoDumpImageSeq(LwoObject*, LwoImage1* img, FILE* f)
{
    LwoSubDumpOrder(kSeq, kNSeq, kSeqOrder, 3, img, f, "\t\t");
}

void LwoDumpTex1(LwoObject* obj, LwoTex1* t, FILE* f)
{
    std::fprintf(f, "[%s] (%d) ", LwoIdText(t->id), t->len);
    std::fprintf(f, "<%s>\n", t->name);
    LwoSubDumpOrder(kTex, kNTex, kTexA, count(kTexA), t, f, "");
    image_dump(obj, ID("TIMG"), t->TIMG, f);
    image_dump(obj, ID("TALP"), t->TALP, f);
    LwoSubDumpOrder(kTex, kNTex, kTexB, count(kTexB), t, f, "");
}

// Prints the stored len fields without recomputing them, so run LwoSurf1Size first if the surface
// was edited.
void LwoDumpSurf1(LwoObject* obj, LwoSurf1* s, FILE* f)
{
    LwoSubDumpOrder(kSurf, kNSurf, kDumpA, count(kDumpA), s, f, "");
    image_dump(obj, ID("RIMG"), s->RIMG, f);
    LwoSubDumpOrder(kSurf, kNSurf, kDumpB, count(kDumpB), s, f, "");
    for (int i = 0; i < s->ntextures; i++) LwoDumpTex1(obj, &s->textures[i], f);
    for (int i = 0; i < s->nshaders; i++) {
        LwoShdr1& sh = s->shaders[i];
        std::fprintf(f, "[SHDR] (%d) <%s>\n", sh.len, sh.name);
        if (sh.SDAT) {
            std::fprintf(f, "[SDAT] (%d) ", sh.SDAT->len);
            LwoSubDumpValues(SK_DATA, sh.SDAT, f);
        }
    }
}
