// Shared helpers of the data tests: a tap on the debug log, and files under the data root.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <cstdlib>
#include <unistd.h>

#include "engine/dlog.h"

// CTest runs every case as its own process in one folder, so each process keeps its own log and
// its own scratch folder under the data root, both removed at exit.
namespace test_detail {
inline std::string pid_tag() { return std::to_string(::getpid()); }
inline void cleanup()
{
    std::error_code ec;
    std::filesystem::remove_all("dat/_t_" + pid_tag(), ec);
    std::filesystem::remove("test_data_" + pid_tag() + ".log", ec);
}
inline void arm_cleanup()
{
    static bool armed = false;
    if (!armed) {
        armed = true;
        std::atexit(cleanup);
    }
}
}  // namespace test_detail

// Scratch folder name relative to the data root ("_t_<pid>"); under the working folder it is
// "dat/" + scratch().
inline std::string scratch()
{
    test_detail::arm_cleanup();
    std::filesystem::create_directories("dat/_t_" + test_detail::pid_tag());
    return "_t_" + test_detail::pid_tag();
}

// Everything logged since the tap was made.
class LogTap {
public:
    LogTap() : path_("test_data_" + test_detail::pid_tag() + ".log")
    {
        test_detail::arm_cleanup();
        log_open(path_.c_str());
        start_ = size();
    }
    std::string text() const
    {
        std::ifstream f(path_, std::ios::binary);
        f.seekg(std::streamoff(start_));
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    bool has(const std::string& line) const { return text().find(line) != std::string::npos; }

private:
    size_t size() const
    {
        std::error_code ec;
        auto n = std::filesystem::file_size(path_, ec);
        return ec ? 0 : size_t(n);
    }
    std::string path_;
    size_t start_;
};

// Writes bytes to a path relative to the working folder, making its folders.
inline void write_file(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void write_file(const std::string& path, size_t n, unsigned char fill = 0x5A)
{
    write_file(path, std::vector<unsigned char>(n, fill));
}

// A Shift-JIS literal as std::string (sources are UTF-8, literals compile to CP932).
inline std::string sj(const char* s) { return s ? std::string(s) : std::string("(null)"); }
