// Records of the ".omo" model file, little-endian and packed; the scene blocks of the motions
// follow the layers (see lws_scene.h).
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// The three counts are single bytes, so a file holds at most 255 of each. Their records follow in
// the order surfaces, layers, motions.
struct __attribute__((packed)) OmoHeader {
    char magic[2];  // "OM"
    uint8_t layer_count;
    uint8_t surface_count;
    uint8_t motion_count;
    uint8_t unused1[3];
    float bbox_max[3];
    float bbox_min[3];
    uint32_t flags;  // bit 0: skinned (bone palettes and motions)
    float radius;
    uint8_t unused2[12];
};

// The loader copies 15 bytes of a name and adds the terminator itself, so a full field needs none.
struct __attribute__((packed)) OmoSurface {
    char name[16];
    char name2[16];
    float diffuse[4];
    float ambient[4];
    float specular[4];
    float emissive[4];
    float power;
    char texture[16];
};

// On disk each layer is followed by its mesh_count meshes and then by bone_count names of 16
// bytes.
struct __attribute__((packed)) OmoLayer {
    char name[16];
    int32_t mesh_count;
    int32_t bone_count;
    float pivot[3];
    float bbox_max[3];
    float bbox_min[3];
    float radius;
};

// The vertices follow, then index_count 16-bit indices. surface is an index into the file's
// surface records.
struct __attribute__((packed)) OmoMesh {
    int32_t vertex_count;
    int32_t index_count;
    int32_t triangle_count;
    uint8_t surface;
    uint8_t skinned;
    uint8_t unused[2];
};

// Scene file header and item record.
struct __attribute__((packed)) ScnHeader {
    char name[16];
    int32_t object_count;
    int32_t extra_count;
    int32_t nested;
    int32_t start_frame;
    int32_t end_frame;
    int32_t rate;
    float rate_factor;
};

// The two unused bytes after parent put channel_count at 1 + 1 + 16 + 16 + 2 = 36, a multiple of
// four.
struct __attribute__((packed)) ScnItem {
    uint8_t kind;
    uint8_t mode;
    char name[16];
    char parent[16];
    uint8_t unused1[2];
    int32_t channel_count;
    float base[16];
    uint8_t layer;
    uint8_t nested_count;
    uint8_t unused2[2];
    float rest[16];
};

struct __attribute__((packed)) ScnChannel {
    int32_t pre;
    int32_t post;
    int32_t key_count;
};
#pragma pack(pop)

// These records are filled straight from file bytes, so a size or offset that drifts would misread
// everything after it. The asserts turn that into a build error.
static_assert(sizeof(OmoHeader) == 52 && offsetof(OmoHeader, bbox_max) == 8 && offsetof(OmoHeader, flags) == 32 &&
              offsetof(OmoHeader, radius) == 36);
static_assert(sizeof(OmoSurface) == 116 && offsetof(OmoSurface, power) == 96 && offsetof(OmoSurface, texture) == 100);
static_assert(sizeof(OmoLayer) == 64 && offsetof(OmoLayer, pivot) == 24 && offsetof(OmoLayer, radius) == 60);
static_assert(sizeof(OmoMesh) == 16 && offsetof(OmoMesh, surface) == 12);
static_assert(sizeof(ScnHeader) == 44 && offsetof(ScnHeader, rate_factor) == 40);
static_assert(sizeof(ScnItem) == 172 && offsetof(ScnItem, channel_count) == 36 && offsetof(ScnItem, base) == 40 &&
              offsetof(ScnItem, layer) == 104 && offsetof(ScnItem, rest) == 108);
static_assert(sizeof(ScnChannel) == 12);
