// Big-endian IFF primitives over a file stream and over a chunk held in memory.
#pragma once

#include <cstdint>
#include <cstdio>

#include "lwobject/lwo.h"

// A file read within the bytes left in it: a read larger than what is left fails.
struct BoundedFile {
    FILE* f;
    long left;

    bool read(void* dst, long n)
    {
        if (n < 0 || n > left || std::fread(dst, 1, size_t(n), f) != size_t(n)) return false;
        left -= n;
        return true;
    }
};

// A cursor over bytes in memory. Reads past the end give zeros, writes past it are dropped;
// both still advance the position and set `fault`, so callers can compare consumed sizes.
struct ChunkBuff {
    const uint8_t* rd = nullptr;
    uint8_t* wr = nullptr;
    uint32_t size = 0;
    uint32_t pos = 0;
    bool fault = false;

    static ChunkBuff reader(const uint8_t* p, uint32_t n) { ChunkBuff c; c.rd = p; c.size = n; return c; }
    static ChunkBuff writer(uint8_t* p, uint32_t n) { ChunkBuff c; c.wr = p; c.size = n; return c; }
    uint32_t left() const { return pos < size ? size - pos : 0; }
};

int LwoBufReadBytes(ChunkBuff& c, void* out, uint32_t n);
int LwoBufSkip(ChunkBuff& c, uint32_t n);
int LwoBufReadID4(ChunkBuff& c, LwoId* out);
int LwoBufReadU1(ChunkBuff& c, uint8_t* out);
int LwoBufReadU2(ChunkBuff& c, uint16_t* out, int count = 1);
int LwoBufReadU4(ChunkBuff& c, uint32_t* out, int count = 1);
int LwoBufReadF4(ChunkBuff& c, float* out, int count = 1);
int LwoBufReadVEC12(ChunkBuff& c, float* out, int count = 1);
int LwoBufReadVX(ChunkBuff& c, uint32_t* out);
// Reads an S0 into `out` (room `size`, cut when longer) without passing `limit` bytes.
int LwoBufReadS0(ChunkBuff& c, char* out, uint32_t size, uint32_t limit = UINT32_MAX);

int LwoBufWriteBytes(ChunkBuff& c, const void* p, uint32_t n);
int LwoBufWriteID4(ChunkBuff& c, LwoId id);
int LwoBufWriteU1(ChunkBuff& c, uint8_t v);
int LwoBufWriteU2(ChunkBuff& c, const uint16_t* v, int count = 1);
int LwoBufWriteU4(ChunkBuff& c, const uint32_t* v, int count = 1);
int LwoBufWriteF4(ChunkBuff& c, const float* v, int count = 1);
int LwoBufWriteVEC12(ChunkBuff& c, const float* v, int count = 1);
int LwoBufWriteVX(ChunkBuff& c, uint32_t v);
int LwoBufWriteS0(ChunkBuff& c, const char* s);

inline int LwoBufPutU2(ChunkBuff& c, uint16_t v) { return LwoBufWriteU2(c, &v); }
inline int LwoBufPutU4(ChunkBuff& c, uint32_t v) { return LwoBufWriteU4(c, &v); }
inline int LwoBufPutF4(ChunkBuff& c, float v) { return LwoBufWriteF4(c, &v); }

int LwoSizeS0(const char* s);
inline int LwoSizeVX(uint32_t v) { return v < 0xFF00 ? 2 : 4; }
// The four characters of an identifier (static buffer, overwritten by each call).
const char* LwoIdText(LwoId id);

// A file stream: counting only (mode 0) or writing (mode 1); reads set `error` on a short read.
struct LwoStream {
    FILE* fp = nullptr;
    int mode = 0;
    uint32_t count = 0;
    bool error = false;
};

int LwoReadBytes(LwoStream& s, void* out, uint32_t n);
int LwoSkip(LwoStream& s, uint32_t n);
int LwoReadID4(LwoStream& s, LwoId* out);
int LwoReadU2(LwoStream& s, uint16_t* out, int count = 1);
int LwoReadU4(LwoStream& s, uint32_t* out, int count = 1);
int LwoReadF4(LwoStream& s, float* out, int count = 1);
int LwoReadVEC12(LwoStream& s, float* out, int count = 1);
int LwoReadVX(LwoStream& s, uint32_t* out);
int LwoReadS0(LwoStream& s, char* out, uint32_t size);

int LwoWriteBytes(LwoStream& s, const void* p, uint32_t n);
int LwoWriteID4(LwoStream& s, LwoId id);
int LwoWriteU2(LwoStream& s, const uint16_t* v, int count = 1);
int LwoWriteU4(LwoStream& s, const uint32_t* v, int count = 1);
int LwoWriteF4(LwoStream& s, const float* v, int count = 1);
int LwoWriteVEC12(LwoStream& s, const float* v, int count = 1);
int LwoWriteVX(LwoStream& s, uint32_t v);
int LwoWriteS0(LwoStream& s, const char* text);

inline int LwoPutU2(LwoStream& s, uint16_t v) { return LwoWriteU2(s, &v); }
inline int LwoPutU4(LwoStream& s, uint32_t v) { return LwoWriteU4(s, &v); }
inline int LwoPutF4(LwoStream& s, float v) { return LwoWriteF4(s, &v); }
