// Little-endian fields of the file formats read byte by byte (any alignment).
#pragma once

#include <cstdint>

inline uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A field of a packed record may lie at any address: a pointer to it is one of these, never a
// plain int16_t* or int32_t* (whose loads assume natural alignment). References cannot carry the
// lesser alignment: copy the value, or take one of these pointers.
typedef int16_t __attribute__((aligned(1))) packed_i16;
typedef int32_t __attribute__((aligned(1))) packed_i32;
