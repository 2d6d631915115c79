// Helpers of the object library tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "lwo_fixtures.h"
#include "lwobject/lwo.h"

namespace lwotest {

// A file under the runtime folder named after the running test.
inline std::string temp_path(const char* suffix)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("lwo_") + info->test_suite_name() + "_" + info->name() + suffix;
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

// Writes the bytes to a file and loads it in the given form (0: LwoLoadObject).
inline LwoObject* load(const lwofix::Bytes& bytes, int format, int* error = nullptr, const char* suffix = ".lwo")
{
    const std::string path = temp_path(suffix);
    EXPECT_TRUE(lwofix::write_file(path, bytes));
    if (format == 0) return LwoLoadObject(path.c_str(), nullptr);
    LwoObject* obj = LwoNewObject(0);
    int e = LwoLoad(obj, path.c_str(), format, nullptr);
    if (error) *error = e;
    return obj;
}

// Captures the object's log in memory.
struct LogCapture {
    char* text = nullptr;
    size_t size = 0;
    FILE* f = nullptr;
    explicit LogCapture(LwoObject* obj) { f = open_memstream(&text, &size); obj->log = f; }
    std::string str() { std::fflush(f); return std::string(text, size); }
    ~LogCapture() { std::fclose(f); free(text); }
};

}  // namespace lwotest
