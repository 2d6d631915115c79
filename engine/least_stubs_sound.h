// Least forms of neighbours the sound and settings code calls, until their own code exists.
#pragma once

#include <cstdint>

// Data paths and whole-file loading.
class DataPath {
public:
    explicit DataPath(const char* format, ...) __attribute__((format(printf, 2, 3)));
    ~DataPath();
    DataPath(const DataPath&) = delete;
    DataPath& operator=(const DataPath&) = delete;
    // File-mode bits, or 0 when the path does not exist.
    uint16_t stat_mode() const;
    char* path = nullptr;
};
void* loaddatafile(const char* name, long* size_out, long wanted, int quiet);

// The game record's music fields.
struct gmdata {
    int32_t bgmno;   // music track 0-5 of the game screens
    int32_t bgm_on;  // music on 1, off 0
};
extern gmdata* gm;

// Keyboard state at start-up.
constexpr int VK_SHIFT = 0x10;
short GetAsyncKeyState(int key);

// The shader versions of an adapter's capabilities.
struct D3DCAPS8 {
    uint32_t VertexShaderVersion;
    uint32_t PixelShaderVersion;
};
int GetAdapterCaps(D3DCAPS8* out, int adapter);
