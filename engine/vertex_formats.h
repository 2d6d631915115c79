// The engine's two vertex layouts.
#pragma once

#include <cstddef>
#include <cstdint>

// Transformed and lit 2D vertex, pixels (format code 0x144).
struct TLVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(TLVertex) == 28);

// Mesh vertex (format code 0x125C): three blend weights, four matrix indices, two UV sets.
#pragma pack(push, 1)
struct __attribute__((packed)) MeshVertex {
    float x, y, z;
    float weight[3];
    uint8_t index[4];
    float nx, ny, nz;
    uint32_t color;
    float u1, v1, u2, v2;
};
#pragma pack(pop)
static_assert(sizeof(MeshVertex) == 60);
static_assert(offsetof(MeshVertex, index) == 24 && offsetof(MeshVertex, nx) == 28);
static_assert(offsetof(MeshVertex, color) == 40 && offsetof(MeshVertex, u1) == 44);

constexpr uint32_t kFvfTL = 0x144;
constexpr uint32_t kFvfMesh = 0x125C;
