// Byte builders for RIFF WAVE files, a scratch folder to run in, and a captured log.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/dlog.h"

namespace wavt {

using bytes = std::vector<uint8_t>;

// Values go low byte first, and bits above the sixteenth are dropped: 0x1234 becomes 34 12. put32
// builds on this by writing the low half before the high half.
inline void put16(bytes& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void put32(bytes& b, uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

struct chunk {
    std::string id;
    bytes body;
    // Any other value is written as it stands, so a test can give a chunk a size that disagrees
    // with its body.
    uint32_t size_field = 0xFFFFFFFF;  // the body's size unless set
};

inline chunk fmt_chunk(int channels, uint32_t rate, int bits, uint16_t tag = 1)
{
    bytes b;
    put16(b, tag);
    put16(b, channels);
    put32(b, rate);
    // Bytes per second, then bytes per sample frame: 2 channels at 44100 Hz and 16 bits give
    // 176400 and 4.
    put32(b, rate * channels * bits / 8);
    put16(b, channels * bits / 8);
    put16(b, bits);
    return {"fmt ", b};
}

// The chunks after "RIFF", size, "WAVE"; odd bodies get their pad byte.
inline bytes riff(const std::vector<chunk>& chunks)
{
    bytes b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const chunk& c : chunks) {
        b.insert(b.end(), c.id.begin(), c.id.end());
        put32(b, c.size_field != 0xFFFFFFFF ? c.size_field : static_cast<uint32_t>(c.body.size()));
        b.insert(b.end(), c.body.begin(), c.body.end());
        // The pad follows the real body length, not size_field, and is left out of the chunk's own
        // size: a 3-byte body says 3 but takes 4 bytes.
        if (c.body.size() & 1) b.push_back(0);
    }
    // The RIFF size leaves out its own 8-byte header and is patched in once the chunks are laid
    // down; with no chunks it is 4, for "WAVE" alone.
    const uint32_t n = static_cast<uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<uint8_t>(n >> (8 * i));
    return b;
}

inline bytes wav(int channels, uint32_t rate, int bits, const bytes& data)
{
    return riff({fmt_chunk(channels, rate, bits), {"data", data}});
}

inline void write_file(const std::string& path, const bytes& b)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The stream is a temporary, so the file is flushed and closed when this statement ends and
    // can be read straight away.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                static_cast<std::streamsize>(b.size()));
}

inline std::string read_text(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Runs a test inside a fresh folder (so "./dat/..." is its own) with the log written there.
struct scratch_dir {
    std::filesystem::path old, dir;
    scratch_dir()
    {
        old = std::filesystem::current_path();
        // mkdtemp replaces the X's in place, so the name must be a writable array.
        char name[] = "/tmp/kv_sound_XXXXXX";
        dir = mkdtemp(name);
        std::filesystem::current_path(dir);
        log_close();
        log_open((dir / "test.log").c_str());
    }
    ~scratch_dir()
    {
        // Undoes the constructor in reverse: the log is closed and the working folder left before
        // the folder is deleted.
        log_close();
        std::filesystem::current_path(old);
        std::filesystem::remove_all(dir);
    }
    std::string log() const { return read_text((dir / "test.log").string()); }
    std::string path(const std::string& rel) const { return (dir / rel).string(); }
};

}  // namespace wavt
