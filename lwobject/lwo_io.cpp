/*
 * Converts between native values and big-endian bytes, once for a chunk in memory and once for a
 * stdio stream. In both halves the numeric calls pack or unpack through a small byte buffer and
 * hand it to one byte-level routine, which does the bounds or error handling and keeps the
 * position or count. A failed numeric read yields zeros rather than stale memory, so a caller can
 * run a series of calls and look at `fault` or `error` once at the end.
 */
#include "lwobject/lwo_io.h"

#include <cstring>

namespace {

uint16_t be16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
uint32_t be32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }
void put16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v >> 8); p[1] = uint8_t(v); }
void put32(uint8_t* p, uint32_t v) { p[0] = uint8_t(v >> 24); p[1] = uint8_t(v >> 16); p[2] = uint8_t(v >> 8); p[3] = uint8_t(v); }

}  // namespace

// ---------------------------------------------------------------- ChunkBuff

int LwoBufReadBytes(ChunkBuff& c, void* out, uint32_t n)
{
    auto* o = static_cast<uint8_t*>(out);
    uint32_t have = c.left();
    // With 3 bytes left and n = 4, take is 3, the fourth output byte becomes 0 and fault is set,
    // so the bytes 01 02 03 read as a U4 give 0x01020300.
    uint32_t take = n < have ? n : have;
    if (take && o) std::memcpy(o, c.rd + c.pos, take);
    if (take < n) {
        if (o) std::memset(o + take, 0, n - take);
        c.fault = true;
    }
    c.pos += n;
    return int(n);
}

int LwoBufSkip(ChunkBuff& c, uint32_t n)
{
    if (n > c.left()) c.fault = true;
    c.pos += n;
    return int(n);
}

int LwoBufReadID4(ChunkBuff& c, LwoId* out) { return LwoBufReadU4(c, out); }

int LwoBufReadU1(ChunkBuff& c, uint8_t* out) { return LwoBufReadBytes(c, out, 1); }

int LwoBufReadU2(ChunkBuff& c, uint16_t* out, int count)
{
    uint8_t b[2];
    for (int i = 0; i < count; i++) {
        LwoBufReadBytes(c, b, 2);
        out[i] = be16(b);
    }
    return 2 * count;
}

int LwoBufReadU4(ChunkBuff& c, uint32_t* out, int count)
{
    uint8_t b[4];
    for (int i = 0; i < count; i++) {
        LwoBufReadBytes(c, b, 4);
        out[i] = be32(b);
    }
    return 4 * count;
}

int LwoBufReadF4(ChunkBuff& c, float* out, int count)
{
    for (int i = 0; i < count; i++) {
        uint32_t u;
        LwoBufReadU4(c, &u);
        // The bits are moved through an integer with memcpy, which swaps the byte order without
        // breaking the aliasing rules.
        std::memcpy(&out[i], &u, 4);
    }
    return 4 * count;
}

int LwoBufReadVEC12(ChunkBuff& c, float* out, int count) { return LwoBufReadF4(c, out, 3 * count); }

int LwoBufReadVX(ChunkBuff& c, uint32_t* out)
{
    uint8_t b[4];
    LwoBufReadBytes(c, b, 2);
    // The first byte selects the form: anything but FF means a two-byte value, FF means four bytes
    // whose low 24 bits are the value. FE FF reads as 0xFEFF and FF 00 FF 00 as 0xFF00.
    if (b[0] != 0xFF) {
        *out = be16(b);
        return 2;
    }
    LwoBufReadBytes(c, b + 2, 2);
    *out = be32(b) & 0xFFFFFF;
    return 4;
}

// Returns the bytes consumed, with terminator and pad, not the length of the text. A null `out`
// steps over the string.
int LwoBufReadS0(ChunkBuff& c, char* out, uint32_t size, uint32_t limit)
{
    uint32_t n = 0, w = 0;
    bool ended = false;
    while (n < limit) {
        // Unlike the fixed-size reads, running out of data here leaves pos at the end instead of
        // moving past it.
        if (c.pos >= c.size) {
            c.fault = true;
            break;
        }
        char ch = char(c.rd[c.pos++]);
        n++;
        if (!ch) {
            ended = true;
            break;
        }
        // One place is kept for the terminator. With size 4, "abcdef" is stored as "abc", yet its
        // remaining characters are still consumed so that the cursor ends up after the string.
        if (out && w + 1 < size) out[w++] = ch;
    }
    if (out && size) out[w] = 0;
    if (!ended) c.fault = true;
    // Strings take an even number of bytes: "ab" uses three with its terminator and is followed by
    // a pad byte, "abc" uses four and has none. The pad is left alone when limit is already used
    // up.
    if (ended && (n & 1) && n < limit) {
        LwoBufSkip(c, 1);
        n++;
    }
    return int(n);
}

int LwoBufWriteBytes(ChunkBuff& c, const void* p, uint32_t n)
{
    // With no output buffer nothing is stored and no fault is raised, but pos still advances, so
    // the same sequence of writes can measure a chunk.
    if (c.wr) {
        uint32_t have = c.left();
        uint32_t take = n < have ? n : have;
        if (take) std::memcpy(c.wr + c.pos, p, take);
        if (take < n) c.fault = true;
    }
    c.pos += n;
    return int(n);
}

int LwoBufWriteID4(ChunkBuff& c, LwoId id) { return LwoBufWriteU4(c, &id); }

int LwoBufWriteU1(ChunkBuff& c, uint8_t v) { return LwoBufWriteBytes(c, &v, 1); }

int LwoBufWriteU2(ChunkBuff& c, const uint16_t* v, int count)
{
    uint8_t b[2];
    for (int i = 0; i < count; i++) {
        put16(b, v[i]);
        LwoBufWriteBytes(c, b, 2);
    }
    return 2 * count;
}

int LwoBufWriteU4(ChunkBuff& c, const uint32_t* v, int count)
{
    uint8_t b[4];
    for (int i = 0; i < count; i++) {
        put32(b, v[i]);
        LwoBufWriteBytes(c, b, 4);
    }
    return 4 * count;
}

int LwoBufWriteF4(ChunkBuff& c, const float* v, int count)
{
    for (int i = 0; i < count; i++) {
        uint32_t u;
        std::memcpy(&u, &v[i], 4);
        LwoBufWriteU4(c, &u);
    }
    return 4 * count;
}

int LwoBufWriteVEC12(ChunkBuff& c, const float* v, int count) { return LwoBufWriteF4(c, v, 3 * count); }

int LwoBufWriteVX(ChunkBuff& c, uint32_t v)
{
    uint8_t b[4];
    // 0xFEFF is the largest value whose first byte cannot be mistaken for the FF marker. Larger
    // ones keep 24 bits behind it: 0x12345 becomes FF 01 23 45.
    if (v < 0xFF00) {
        put16(b, uint16_t(v));
        return LwoBufWriteBytes(c, b, 2);
    }
    put32(b, (v & 0xFFFFFF) | 0xFF000000u);
    return LwoBufWriteBytes(c, b, 4);
}

int LwoBufWriteS0(ChunkBuff& c, const char* s)
{
    if (!s) s = "";
    uint32_t n = uint32_t(std::strlen(s));
    LwoBufWriteBytes(c, s, n + 1);
    // An even length plus the terminator is odd, so one zero byte restores even size.
    if (!(n & 1)) LwoBufWriteU1(c, 0);
    return LwoSizeS0(s);
}

int LwoSizeS0(const char* s)
{
    int n = s ? int(std::strlen(s)) : 0;
    // Gives 2 for an empty or null string, 4 for "ab" and 4 for "abc", matching what the S0
    // writers emit.
    return (n & 1) ? n + 1 : n + 2;
}

const char* LwoIdText(LwoId id)
{
    static char text[5];
    // The high byte comes first, so 0x46414345 gives "FACE".
    text[0] = char(id >> 24);
    text[1] = char(id >> 16);
    text[2] = char(id >> 8);
    text[3] = char(id);
    text[4] = 0;
    return text;
}

// ---------------------------------------------------------------- file stream

int LwoReadBytes(LwoStream& s, void* out, uint32_t n)
{
    // Once a read has failed, later ones leave the file alone and deliver zeros.
    if (s.error) {
        if (out) std::memset(out, 0, n);
        return 0;
    }
    size_t got = out ? std::fread(out, 1, n, s.fp) : 0;
    // Skipping reads the bytes into a scratch buffer, because a seek past the end of a file would
    // succeed and hide a short file. It also keeps count exact.
    if (!out) {
        uint8_t tmp[256];
        for (uint32_t left = n; left;) {
            uint32_t k = left < sizeof(tmp) ? left : uint32_t(sizeof(tmp));
            size_t r = std::fread(tmp, 1, k, s.fp);
            got += r;
            if (r < k) break;
            left -= k;
        }
    }
    if (got < n) {
        s.error = true;
        if (out) std::memset(static_cast<uint8_t*>(out) + got, 0, n - got);
    }
    s.count += uint32_t(got);
    return int(got);
}

int LwoSkip(LwoStream& s, uint32_t n) { return LwoReadBytes(s, nullptr, n); }

int LwoReadID4(LwoStream& s, LwoId* out) { return LwoReadU4(s, out); }

int LwoReadU2(LwoStream& s, uint16_t* out, int count)
{
    uint8_t b[2];
    int n = 0;
    for (int i = 0; i < count; i++) {
        n += LwoReadBytes(s, b, 2);
        out[i] = be16(b);
    }
    return n;
}

int LwoReadU4(LwoStream& s, uint32_t* out, int count)
{
    uint8_t b[4];
    int n = 0;
    for (int i = 0; i < count; i++) {
        n += LwoReadBytes(s, b, 4);
        out[i] = be32(b);
    }
    return n;
}

int LwoReadF4(LwoStream& s, float* out, int count)
{
    int n = 0;
    for (int i = 0; i < count; i++) {
        uint32_t u;
        n += LwoReadU4(s, &u);
        std::memcpy(&out[i], &u, 4);
    }
    return n;
}

int LwoReadVEC12(LwoStream& s, float* out, int count) { return LwoReadF4(s, out, 3 * count); }

int LwoReadVX(LwoStream& s, uint32_t* out)
{
    uint8_t b[4];
    int n = LwoReadBytes(s, b, 2);
    if (b[0] != 0xFF) {
        *out = be16(b);
        return n;
    }
    n += LwoReadBytes(s, b + 2, 2);
    *out = be32(b) & 0xFFFFFF;
    return n;
}

int LwoReadS0(LwoStream& s, char* out, uint32_t size)
{
    uint32_t n = 0, w = 0;
    for (;;) {
        char ch;
        // The loop has no length limit and ends at a zero byte or at a failed read.
        if (LwoReadBytes(s, &ch, 1) != 1) break;
        n++;
        if (!ch) break;
        if (w + 1 < size) out[w++] = ch;
    }
    if (size) out[w] = 0;
    // After a failed read there is no pad to look for.
    if ((n & 1) && !s.error) {
        char pad;
        n += uint32_t(LwoReadBytes(s, &pad, 1));
    }
    return int(n);
}

int LwoWriteBytes(LwoStream& s, const void* p, uint32_t n)
{
    // In mode 0 the file is not touched.
    if (s.mode == 1 && !s.error && n && std::fwrite(p, 1, n, s.fp) != n) s.error = true;
    // The count also grows after a failed write, so success has to be judged by error.
    s.count += n;
    return int(n);
}

int LwoWriteID4(LwoStream& s, LwoId id) { return LwoWriteU4(s, &id); }

int LwoWriteU2(LwoStream& s, const uint16_t* v, int count)
{
    uint8_t b[2];
    for (int i = 0; i < count; i++) {
        put16(b, v[i]);
        LwoWriteBytes(s, b, 2);
    }
    return 2 * count;
}

int LwoWriteU4(LwoStream& s, const uint32_t* v, int count)
{
    uint8_t b[4];
    for (int i = 0; i < count; i++) {
        put32(b, v[i]);
        LwoWriteBytes(s, b, 4);
    }
    return 4 * count;
}

int LwoWriteF4(LwoStream& s, const float* v, int count)
{
    for (int i = 0; i < count; i++) {
        uint32_t u;
        std::memcpy(&u, &v[i], 4);
        LwoWriteU4(s, &u);
    }
    return 4 * count;
}

int LwoWriteVEC12(LwoStream& s, const float* v, int count) { return LwoWriteF4(s, v, 3 * count); }

int LwoWriteVX(LwoStream& s, uint32_t v)
{
    uint8_t b[4];
    if (v < 0xFF00) {
        put16(b, uint16_t(v));
        return LwoWriteBytes(s, b, 2);
    }
    put32(b, (v & 0xFFFFFF) | 0xFF000000u);
    return LwoWriteBytes(s, b, 4);
}

int LwoWriteS0(LwoStream& s, const char* text)
{
    if (!text) text = "";
    uint32_t n = uint32_t(std::strlen(text));
    LwoWriteBytes(s, text, n + 1);
    if (!(n & 1)) {
        uint8_t z = 0;
        LwoWriteBytes(s, &z, 1);
    }
    return LwoSizeS0(text);
}
