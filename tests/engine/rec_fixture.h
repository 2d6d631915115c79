// A recording Direct3D in place of the library, with the debug log captured to a file.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "engine/c3d.h"
#include "engine/d3d_init.h"
#include "engine/dlog.h"
#include "platform/d3d8_rec.h"

class RecFixture : public ::testing::Test {
protected:
    // One log per process: ctest runs the cases side by side in one folder.
    static const char* log_name()
    {
        static const std::string name = "engcore_device_test_" + std::to_string(getpid()) + ".log";
        return name.c_str();
    }

    void SetUp() override
    {
        log_close();
        std::remove(log_name());
        log_set_verbose(1);
        log_open(log_name());
        d3d = new RecDirect3D();
        rec_set_current(d3d);
        d3d8_override_module(true, &rec_d3d_create);
    }

    void TearDown() override
    {
        SafeRelease(c3d);
        UninitDirectGraphics();
        rec_set_current(nullptr);
        d3d->Release();
        d3d8_restore_module();
        log_close();
        log_set_verbose(0);
        std::remove(log_name());
    }

    // Starts Direct3D and makes a windowed 800 × 600 device.
    RecDevice* start(uint32_t flags = make_device_flags(true, false, true), int adapter = 0)
    {
        EXPECT_EQ(InitDirectGraphics(), 0);
        c3d = CreateDevice3D(nullptr, 800, 600, flags, 0, adapter);
        EXPECT_NE(c3d, nullptr);
        return d3d->devices.empty() ? nullptr : d3d->devices.back();
    }

    static std::string log_text()
    {
        std::ifstream f(log_name(), std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }

    RecDirect3D* d3d = nullptr;
    C3D* c3d = nullptr;
};
