// Whole-file reading and writing for the data tools; a failure throws with the file named, so
// a tool stops at its first fault.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace tool_io {

[[noreturn]] inline void fail(const std::string& what) { throw std::runtime_error(what); }

inline std::string slurp(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    if (!f) fail("cannot read " + p.string());
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Writes the bytes, making the folders above the file.
inline void spit(const std::filesystem::path& p, const std::string& bytes)
{
    std::filesystem::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), std::streamsize(bytes.size()));
    if (!f) fail("cannot write " + p.string());
}

}  // namespace tool_io
