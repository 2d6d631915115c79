// Captures the debug log of one test into a file of its own (tests run side by side in one folder).
#pragma once

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/dlog.h"

class LogCapture {
public:
    LogCapture() : path_("log_capture_" + std::to_string(::getpid()) + ".txt")
    {
        log_close();
        std::remove(path_.c_str());
        log_open(path_.c_str());
    }
    ~LogCapture()
    {
        log_close();
        std::remove(path_.c_str());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const
    {
        std::ifstream f(path_, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }
    bool has(const std::string& part) const { return text().find(part) != std::string::npos; }
    void clear() const { std::ofstream(path_, std::ios::binary | std::ios::trunc); }

private:
    std::string path_;
};
