/*
 * Converts image clips and envelopes between packed chunk bytes and structs with one field per
 * record. Clips are driven by a table that parsing, sizing, packing, freeing and dumping share,
 * while envelopes add growing arrays for their repeated keys, spans and channels. An object stores
 * clips only as packed bytes, so a search by name parses the stored entries one after another. A
 * new clip is built as a struct, given its display name, packed, freed and then stored, unless a
 * clip with that name is already there. The structs own heap records, which the matching free
 * function releases.
 */
#include "lwobject/lwo_clip.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

#define ID(s) LwoMakeId(s)

namespace {

// Each row links a record id to its kind and to the offset of its field in LwoClip. LwoClipPack
// writes records in the order of the rows. The HUE row is spelled out because its id ends in a
// blank, which a field name cannot contain.
const LwoSubDesc kClip[] = {
    LWO_SUB(LwoClip, STIL, SK_TEXT), LWO_SUB(LwoClip, ISEQ, SK_ISEQ),  LWO_SUB(LwoClip, ANIM, SK_ANIM),
    LWO_SUB(LwoClip, XREF, SK_XREF), LWO_SUB(LwoClip, STCC, SK_STCC),  LWO_SUB(LwoClip, CONT, SK_VE),
    LWO_SUB(LwoClip, BRIT, SK_VE),   LWO_SUB(LwoClip, SATR, SK_VE),
    LwoSubDesc{ID("HUE "), SK_VE, uint16_t(offsetof(LwoClip, HUE))},
    LWO_SUB(LwoClip, GAMM, SK_VE),   LWO_SUB(LwoClip, NEGA, SK_U2),    LWO_SUB(LwoClip, CROP, SK_F4x4),
    LWO_SUB(LwoClip, ALPH, SK_VX),   LWO_SUB(LwoClip, COMP, SK_COMP),  LWO_SUB(LwoClip, IFLT, SK_FILTER),
    LWO_SUB(LwoClip, PFLT, SK_FILTER), LWO_SUB(LwoClip, FLAG, SK_U4, "<0x%08x>\n"), LWO_SUB(LwoClip, TIME, SK_TIME),
    LWO_SUB(LwoClip, AMOD, SK_U2, "<0x%04x>\n"),
};
constexpr int kNClip = int(sizeof(kClip) / sizeof(kClip[0]));

// The parser and the dump address these rows by number: 0 is NAME, 1 PRE, 2 TYPE, 3 POST.
// Reordering them would send data to the wrong fields.
const LwoSubDesc kEnvl[] = {
    LWO_SUB(LwoEnvl, NAME, SK_TEXT),
    LwoSubDesc{ID("PRE "), SK_U2, uint16_t(offsetof(LwoEnvl, PRE))},
    LWO_SUB(LwoEnvl, TYPE, SK_U2, "<%04x>\n"),
    LWO_SUB(LwoEnvl, POST, SK_U2),
};
// Written by hand, so it has to follow the number of rows above.
constexpr int kNEnvl = 4;

// Keys hold pointers into the keys and spans arrays, which realloc may move. All links are
// therefore rebuilt from the indices after growth: with three keys, key 1 gets keys 0 and 2 as
// neighbours, and the outer ends are null.
void relink(LwoEnvl* e)
{
    for (int i = 0; i < e->nkeys; i++) {
        e->keys[i].span = &e->spans[i];
        e->keys[i].prev = i > 0 ? &e->keys[i - 1] : nullptr;
        e->keys[i].next = i + 1 < e->nkeys ? &e->keys[i + 1] : nullptr;
    }
}

// Parses a stored clip by id, following one cross-reference.
bool parse_stored(LwoObject* obj, int clip_id, LwoClip* out)
{
    LwoClipEntry* ce = LwoGetClip(obj, LwoFindClipPosition(obj, clip_id));
    if (!ce) return false;
    LwoClipParse(obj, ce->size, ce->data, out);
    if (out->XREF) {
        // The index is copied first because LwoClipFree releases the XREF record that holds it.
        int ref = int(out->XREF->index);
        LwoClipFree(obj, out);
        LwoClipEntry* re = LwoGetClip(obj, LwoFindClipPosition(obj, ref));
        // A reference inside the second clip is not followed, so clips that refer to each other
        // cannot loop. If the target is missing, out stays empty and the result is still true.
        if (re) LwoClipParse(obj, re->size, re->data, out);
    }
    return true;
}

// Packs a clip into a new buffer; returns its length.
std::vector<uint8_t> pack(LwoObject* obj, LwoClip* clip)
{
    std::vector<uint8_t> out(size_t(LwoClipSize(obj, clip)));
    LwoClipPack(obj, out.data(), clip);
    return out;
}

}  // namespace

// With a null target the struct is allocated here, and the caller must free it after LwoClipFree,
// which releases only the records. A given target is overwritten without being freed, so it must
// not own records any more.
LwoClip* LwoClipParse(LwoObject* obj, int length, const uint8_t* buf, LwoClip* target)
{
    LwoClip* c = target ? target : static_cast<LwoClip*>(std::calloc(1, sizeof(LwoClip)));
    if (!c) return nullptr;
    std::memset(c, 0, sizeof(*c));
    // A negative length or null buffer counts as empty input and gives a clip without records, not
    // a null result.
    if (length < 0 || !buf) length = 0;
    ChunkBuff cb = ChunkBuff::reader(buf, uint32_t(length));
    LwoSubParseLoop(obj, cb, uint32_t(length), kClip, kNClip, c, kLwoPlainMsgs, [](LwoId, uint16_t) { return false; });
    return c;
}

int LwoClipSize(LwoObject*, LwoClip* clip) { return LwoSubSizeAll(kClip, kNClip, clip); }

int LwoClipPack(LwoObject* obj, uint8_t* out, LwoClip* clip)
{
    const int total = LwoClipSize(obj, clip);
    ChunkBuff c = ChunkBuff::writer(out, uint32_t(total));
    for (int i = 0; i < kNClip; i++) LwoSubWriteOne(kClip[i], c, clip);
    // A difference between the computed size and the bytes written is only logged; the return
    // value stays the computed size.
    if (int(c.pos) != total) LwoLogPrintf(obj, "??? ChunkBuff PACK ERROR %d / %d\n", total, int(c.pos));
    return total;
}

void LwoClipFree(LwoObject*, LwoClip* clip)
{
    if (!clip) return;
    LwoSubFreeAll(kClip, kNClip, clip);
    // Clearing the pointers lets the same struct be parsed into again, as parse_stored does.
    std::memset(clip, 0, sizeof(*clip));
}

// Needs 256 bytes at out. Where several records are present, ANIM wins over ISEQ and ISEQ over
// STIL, because each later test overwrites the name.
void LwoClipDisplayName(LwoObject*, LwoClip* clip, char* out)
{
    out[0] = 0;
    char sys[256];
    if (clip->STIL) LwoPathToSystem(clip->STIL->text, out, 256);
    if (clip->ISEQ) {
        LwoPathToSystem(clip->ISEQ->prefix, sys, sizeof(sys));
        // The path is cut at 240 characters so that the 11 characters of the suffix and the
        // terminator always fit. LwoClipFromImage looks for this suffix.
        std::snprintf(out, 256, "%.240s (sequence)", sys);
    }
    if (clip->ANIM) LwoPathToSystem(clip->ANIM->name, out, 256);
}

void LwoClipNameOf(LwoObject* obj, int clip_id, char* out)
{
    out[0] = 0;
    LwoClip clip{};
    if (!parse_stored(obj, clip_id, &clip)) return;
    LwoClipDisplayName(obj, &clip, out);
    LwoClipFree(obj, &clip);
}

// Compares display names without regard to case and returns the id of the first match, not its
// position; 0 means no match.
int LwoFindClipByName(LwoObject* obj, const char* name)
{
    char shown[256];
    for (LwoClipEntry* c = obj->first_clip; c; c = c->next) {
        LwoClipNameOf(obj, c->clip_index, shown);
        if (strcasecmp(shown, name) == 0) return c->clip_index;
    }
    return 0;
}

static int add_named_clip(LwoObject* obj, const char* name, const std::vector<uint8_t>& bytes)
{
    if (int id = LwoFindClipByName(obj, name)) return id;
    int id = LwoNextClipIndex(obj);
    int pos = LwoAddClip(obj, id);
    if (pos < 0) return 0;
    LwoSetClipPath(obj, pos, name);
    LwoSetClipData(obj, pos, int(bytes.size()), bytes.data());
    return id;
}

int LwoAddImageClip(LwoObject* obj, const char* path)
{
    // Clips are found by their display names, which are in the system form.
    char shown[256];
    LwoPathToSystem(path, shown, sizeof(shown));
    if (int id = LwoFindClipByName(obj, shown)) return id;
    LwoClip clip{};
    clip.STIL = static_cast<LwoSubText*>(LwoSubAlloc(SK_TEXT));
    if (!clip.STIL) return 0;
    // The record stores the neutral form, and LwoClipDisplayName turns it back into the system
    // form, which is what the search by name compares.
    LwoPathToNeutral(path, clip.STIL->text, sizeof(clip.STIL->text));
    std::vector<uint8_t> bytes = pack(obj, &clip);
    LwoClipFree(obj, &clip);
    return add_named_clip(obj, shown, bytes);
}

void LwoClipFromImage(LwoObject*, LwoClip* out, LwoImage1* image)
{
    std::memset(out, 0, sizeof(*out));
    char name[256];
    LwoPathToNeutral(image->name, name, sizeof(name));
    if (!image->IMSQ) {
        out->STIL = static_cast<LwoSubText*>(LwoSubAlloc(SK_TEXT));
        if (out->STIL) std::snprintf(out->STIL->text, sizeof(out->STIL->text), "%s", name);
        return;
    }
    auto* seq = static_cast<LwoSubIseq*>(LwoSubAlloc(SK_ISEQ));
    out->ISEQ = seq;
    if (!seq) return;
    if (char* mark = std::strstr(name, "(sequence)")) {
        // Without this test, a name that starts with the mark would move the pointer in front of
        // the buffer.
        if (mark > name) mark--;  // the blank before it
        *mark = 0;
    }
    // The extension goes before digits are counted, so the 4 in ".mp4" does not count.
    // "shots/run001.tga" gives suffix ".tga", 3 digits and prefix "shots/run".
    char* dot = std::strrchr(name, '.');
    if (dot) {
        std::snprintf(seq->suffix, sizeof(seq->suffix), "%s", dot);
        *dot = 0;
    }
    int digits = 0;
    char* first = nullptr;
    for (char* p = name; *p; p++)
        if (std::isdigit(static_cast<unsigned char>(*p))) {
            digits++;
            if (!first) first = p;
        }
    if (first) *first = 0;
    std::snprintf(seq->prefix, sizeof(seq->prefix), "%s", name);
    seq->digits = uint8_t(digits);
    seq->offset = int16_t(image->IMSQ->v[0]);
    seq->flags = uint8_t(image->IMSQ->v[1]);
    seq->reserved = image->IMSQ->v[2];
    seq->start = 1;
    seq->end = 1;
}

int LwoAddSequenceClip(LwoObject* obj, LwoImage1* image)
{
    // May stay uninitialised, since LwoClipFromImage clears it before setting any field.
    LwoClip clip;
    LwoClipFromImage(obj, &clip, image);
    char shown[256];
    LwoClipDisplayName(obj, &clip, shown);
    std::vector<uint8_t> bytes = pack(obj, &clip);
    LwoClipFree(obj, &clip);
    return add_named_clip(obj, shown, bytes);
}

int LwoRefreshClipName(LwoObject* obj, int clip_pos)
{
    LwoClipEntry* ce = LwoGetClip(obj, clip_pos);
    if (!ce) return -1;
    if (!ce->data) return 0;
    char shown[256];
    LwoClipNameOf(obj, ce->clip_index, shown);
    LwoSetClipPath(obj, clip_pos, shown);
    return 0;
}

// ---------------------------------------------------------------- envelopes

LwoEnvKey* LwoEnvlAddKey(LwoEnvl* e)
{
    const size_t n = size_t(e->nkeys) + 1;
    auto* keys = static_cast<LwoEnvKey*>(std::realloc(e->keys, n * sizeof(LwoEnvKey)));
    if (!keys) return nullptr;
    // Stored at once because realloc may already have released the old block. If the second
    // realloc fails, nkeys has not changed and the extra room is simply not counted.
    e->keys = keys;
    auto* spans = static_cast<LwoEnvSpan*>(std::realloc(e->spans, n * sizeof(LwoEnvSpan)));
    if (!spans) return nullptr;
    e->spans = spans;
    std::memset(&e->keys[n - 1], 0, sizeof(LwoEnvKey));
    std::memset(&e->spans[n - 1], 0, sizeof(LwoEnvSpan));
    e->nkeys = uint16_t(n);
    // Has to come after the new nkeys is set, or the last key stays unlinked. The returned pointer
    // holds only until the next key is added.
    relink(e);
    return &e->keys[n - 1];
}

LwoEnvSpan* LwoEnvlLastSpan(LwoEnvl* e) { return e->nkeys ? &e->spans[e->nkeys - 1] : nullptr; }

LwoSubFilter* LwoEnvlAddChannel(LwoEnvl* e)
{
    auto* ch = static_cast<LwoSubFilter*>(std::realloc(e->channels, (size_t(e->nchannels) + 1) * sizeof(LwoSubFilter)));
    if (!ch) return nullptr;
    e->channels = ch;
    std::memset(&ch[e->nchannels], 0, sizeof(LwoSubFilter));
    return &ch[e->nchannels++];
}

LwoEnvl* LwoEnvlParse(LwoObject* obj, int length, const uint8_t* buf, LwoEnvl* target)
{
    LwoEnvl* e = target ? target : static_cast<LwoEnvl*>(std::calloc(1, sizeof(LwoEnvl)));
    if (!e) return nullptr;
    std::memset(e, 0, sizeof(*e));
    if (length < 0 || !buf) length = 0;
    ChunkBuff c = ChunkBuff::reader(buf, uint32_t(length));
    // Known records go through `special` so that NAME, PRE and KEY get their own handling.
    LwoSubParseLoop(obj, c, uint32_t(length), nullptr, 0, e, kLwoPlainMsgs, [&](LwoId id, uint16_t &len) {
        const uint32_t start = c.pos;
        if (id == ID("NAME")) {
            LwoSubReadInto(kEnvl[0], c, len, e);
            // The length becomes the number of bytes actually consumed; len is a reference, so the
            // calling loop sees it too.
            len = e->NAME->len = uint16_t(c.pos - start);
            return true;
        }
        if (id == ID("PRE ")) {
            // A second PRE record is read as POST, so two in a row fill both fields.
            LwoSubReadInto(e->PRE ? kEnvl[3] : kEnvl[1], c, len, e);
            return true;
        }
        if (id == ID("TYPE") || id == ID("POST")) {
            LwoSubReadInto(id == ID("TYPE") ? kEnvl[2] : kEnvl[3], c, len, e);
            return true;
        }
        if (id == ID("KEY ")) {
            LwoEnvKey* k = LwoEnvlAddKey(e);
            if (!k) return false;
            k->len = 8;
            LwoBufReadF4(c, &k->time);
            LwoBufReadF4(c, &k->value);
            return true;
        }
        if (id == ID("SPAN")) {
            LwoEnvSpan* s = LwoEnvlLastSpan(e);
            if (!s) {
                // A span belongs to the key before it. With no key yet, its bytes are skipped so
                // that the next record is read from the right place.
                LwoBufSkip(c, len);
                return true;
            }
            std::memset(s, 0, sizeof(*s));
            LwoBufReadID4(c, &s->type);
            // The id takes 4 bytes, the rest are floats. A len of 24 gives n = 5: four are kept
            // and one is skipped.
            int n = len >= 4 ? (len - 4) / 4 : 0;
            s->count = uint16_t(n < 4 ? n : 4);
            LwoBufReadF4(c, s->p, s->count);
            LwoBufSkip(c, uint32_t(n - s->count) * 4);  // parameters beyond the four kept
            s->len = len;
            return true;
        }
        if (id == ID("CHAN")) {
            LwoSubFilter* ch = LwoEnvlAddChannel(e);
            if (!ch) return false;
            LwoSubRead(SK_FILTER, c, len, ch);
            return true;
        }
        return false;
    });
    // LwoEnvlSize also rewrites the stored span lengths, so this call is more than log output: a
    // span read with len 24 is left with len 20.
    LwoLogPrintf(obj, "***  ENVELOPE SIZE (%d / %d)  ***\n", length, LwoEnvlSize(obj, e));
    return e;
}

int LwoEnvlSize(LwoObject*, LwoEnvl* e)
{
    int n = LwoSubSizeAll(kEnvl, kNEnvl, e);
    for (int i = 0; i < e->nkeys; i++) {
        LwoEnvSpan& s = e->spans[i];
        s.len = uint16_t(4 + 4 * s.count);
        // Counts 6 header bytes and 8 data bytes for the key, then the span and its 6 header
        // bytes. A span with one parameter has len 8, making 28 in all.
        n += 14 + s.len + 6;
    }
    for (int i = 0; i < e->nchannels; i++) n += LwoSubSize(SK_FILTER, &e->channels[i]) + 6;
    // Rounds up to an even size: 27 becomes 28, and 28 stays.
    return (n + 1) & ~1;
}

void LwoEnvlFree(LwoObject*, LwoEnvl* e)
{
    if (!e) return;
    LwoSubFreeAll(kEnvl, kNEnvl, e);
    std::free(e->keys);
    std::free(e->spans);
    // The data blocks must go first, because their pointers are stored in the channels array.
    for (int i = 0; i < e->nchannels; i++) std::free(e->channels[i].data);
    std::free(e->channels);
    std::memset(e, 0, sizeof(*e));
}

void LwoDumpClip(LwoObject*, LwoClip* clip, FILE* f)
{
    for (int i = 0; i < kNClip; i++) LwoSubDumpOne(kClip[i], clip, f, "");
}

void LwoDumpEnvl(LwoObject*, LwoEnvl* e, FILE* f)
{
    LwoSubDumpOne(kEnvl[0], e, f, "");
    LwoSubDumpOne(kEnvl[1], e, f, "");
    LwoSubDumpOne(kEnvl[2], e, f, "");
    for (int i = 0; i < e->nkeys; i++) {
        const LwoEnvKey& k = e->keys[i];
        std::fprintf(f, "[KEY ] (%d) <%f> <%f>\n", k.len, double(k.time), double(k.value));
        // Relies on the links set by relink, which give each key its span.
        const LwoEnvSpan* s = k.span;
        std::fprintf(f, "[SPAN] (%d) ", s->len);
        std::fprintf(f, "<%s>", LwoIdText(s->type));
        for (int p = 0; p < s->count; p++) std::fprintf(f, " <%f>", double(s->p[p]));
        std::fputs("\n", f);
    }
    LwoSubDumpOne(kEnvl[3], e, f, "");
    for (int i = 0; i < e->nchannels; i++) {
        const LwoSubFilter& ch = e->channels[i];
        std::fprintf(f, "[CHAN] (%d) <%s> <%d>\n", ch.len, ch.name, ch.flags);
        LwoDumpRawBlock(f, ch.data, ch.size);
    }
}
