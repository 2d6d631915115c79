// Image files for textures: decoding (BMP, TGA, PNG, JPEG, DDS), the colour-key rule,
// pixel-format conversion, DXT blocks and mip-level filtering. Works on memory only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dximg {

// Direct3D 8 format codes used by textures.
enum : uint32_t {
    kFmtUnknown = 0,
    kFmtR8G8B8 = 20,
    kFmtA8R8G8B8 = 21,
    kFmtX8R8G8B8 = 22,
    kFmtR5G6B5 = 23,
    kFmtX1R5G5B5 = 24,
    kFmtA1R5G5B5 = 25,
    kFmtA4R4G4B4 = 26,
    kFmtA8 = 28,
    kFmtP8 = 41,
    kFmtL8 = 50,
    kFmtDXT1 = 0x31545844,  // 'DXT1'
    kFmtDXT2 = 0x32545844,
    kFmtDXT3 = 0x33545844,
    kFmtDXT4 = 0x34545844,
    kFmtDXT5 = 0x35545844,
};

// Image file kinds, as the image-information record reports them.
enum : uint32_t { kFileBmp = 0, kFileJpg = 1, kFileTga = 2, kFilePng = 3, kFileDds = 4 };

// Filters: low byte the kind; 0xFFFFFFFF is the default (triangle with dither).
enum : uint32_t {
    kFilterNone = 1,
    kFilterPoint = 2,
    kFilterLinear = 3,
    kFilterTriangle = 4,
    kFilterBox = 5,
    kFilterDefault = 0xFFFFFFFFu,
};

struct ImageInfo {
    uint32_t width = 0, height = 0, depth = 1, mip_levels = 1;
    uint32_t format = kFmtUnknown;  // format of the source data
    uint32_t resource_type = 3;     // texture
    uint32_t file_format = kFileBmp;
};

// A decoded image: level 0 always as A8R8G8B8 rows, top row first. DDS files with DXT
// data also keep their blocks per level, so they can be used without re-encoding.
struct Image {
    ImageInfo info;
    std::vector<uint32_t> argb;
    std::vector<std::vector<uint8_t>> blocks;  // DXT levels as stored in the file
};

bool IsDxt(uint32_t format);
// Bytes of one level of the given format and size (DXT: whole 4 x 4 blocks).
size_t LevelSize(uint32_t format, uint32_t width, uint32_t height);
// Row pitch of a level (DXT: one row of blocks).
size_t LevelPitch(uint32_t format, uint32_t width);
uint32_t BytesPerPixel(uint32_t format);

// Decodes any of the supported kinds, told apart by content. False on bad or unknown data.
bool DecodeImage(const uint8_t* data, size_t size, Image* out);
bool DecodeImageFile(const char* path, Image* out);

// The colour-key rule: a texel equal to the key (as A8R8G8B8) becomes 0; key 0 means none.
void ApplyColorKey(std::vector<uint32_t>& argb, uint32_t key);

// Decodes DXT1, DXT3 or DXT5 blocks of a w x h level into A8R8G8B8 rows.
void DecodeDxt(uint32_t format, const uint8_t* blocks, uint32_t w, uint32_t h, uint32_t* out);
// Encodes A8R8G8B8 rows into DXT1, DXT3 or DXT5 blocks.
void EncodeDxt(uint32_t format, const uint32_t* argb, uint32_t w, uint32_t h, uint8_t* out);

// Converts A8R8G8B8 rows into the texture format (pitch in bytes of the destination), and back.
// Formats: A8R8G8B8, X8R8G8B8, R5G6B5, X1R5G5B5, A1R5G5B5, A4R4G4B4, A8, L8 and the DXT kinds.
bool ConvertFromArgb(const uint32_t* argb, uint32_t w, uint32_t h, uint32_t format, uint8_t* dst,
                     size_t pitch);
bool ConvertToArgb(const uint8_t* src, size_t pitch, uint32_t w, uint32_t h, uint32_t format,
                   uint32_t* argb);

// Scales an image to a new size with the filter (none copies into the top-left corner and
// leaves the rest transparent black).
std::vector<uint32_t> Resample(const std::vector<uint32_t>& src, uint32_t sw, uint32_t sh,
                               uint32_t dw, uint32_t dh, uint32_t filter);
// The next level of a mip chain (half size, at least 1).
std::vector<uint32_t> NextMipLevel(const std::vector<uint32_t>& src, uint32_t w, uint32_t h,
                                   uint32_t filter);

uint32_t NextPow2(uint32_t v);
// Levels of a full chain down to 1 x 1.
uint32_t FullMipCount(uint32_t w, uint32_t h);

}  // namespace dximg
