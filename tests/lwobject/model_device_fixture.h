// A recording Direct3D device for the model tests, with the log captured per test process.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "engine/c3d.h"
#include "engine/d3d_init.h"
#include "engine/dlog.h"
#include "platform/d3d8_rec.h"
#include "tests/support/log_capture.h"

// Gives each test a 640 x 480 device on a recording Direct3D object instead of real hardware. The
// recorder has to be installed before InitDirectGraphics, which must reach it and not the system
// module.
class ModelDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        log_set_verbose(1);
        d3d = new RecDirect3D();
        rec_set_current(d3d);
        d3d8_override_module(true, &rec_d3d_create);
        ASSERT_EQ(InitDirectGraphics(), 0);
        c3d = CreateDevice3D(nullptr, 640, 480, make_device_flags(true, false, true), 0, 0);
        ASSERT_NE(c3d, nullptr);
        dev = d3d->devices.back();
    }
    // Undoes SetUp, device first and the module override near the end. It also runs when an ASSERT
    // in SetUp failed, which is why the pointers start as null.
    void TearDown() override
    {
        SafeRelease(c3d);
        UninitDirectGraphics();
        rec_set_current(nullptr);
        d3d->Release();
        d3d8_restore_module();
        log_set_verbose(0);
    }
    // A file name of this test process.
    static std::string temp(const char* stem)
    {
        return std::string("model_") + stem + "_" + std::to_string(::getpid());
    }

    LogCapture log;
    RecDirect3D* d3d = nullptr;
    // Borrowed from the recorder's device list, so it is not released here.
    RecDevice* dev = nullptr;
    C3D* c3d = nullptr;
};
