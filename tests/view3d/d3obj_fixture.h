// Fixtures of the 3D object layer tests: a temporary folder, the layer started on the recording
// device or on the OpenGL device, and a camera looking down the z axis.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "engine/ccam.h"
#include "engine/config.h"
#include "engine/main_wnd.h"
#include "data/run_state.h"
#include "tests/engine/res_fixture.h"
#include "view3d/d3obj.h"

// A folder of its own, removed with everything in it.
struct TempDir {
    std::string path;
    TempDir()
    {
        char name[] = "/tmp/d3obj_test_XXXXXX";
        if (char* d = mkdtemp(name)) path = d;
    }
    ~TempDir()
    {
        if (!path.empty()) std::system(("rm -rf '" + path + "'").c_str());
    }
    std::string file(const std::string& name) const { return path + "/" + name; }
};

// The debug log of one test, in a file of the process's own.
struct ObjLog : LogCapture {
    ObjLog() : LogCapture(name().c_str()) {}
    static std::string name() { return "d3obj_log_" + std::to_string(::getpid()) + ".txt"; }
    bool has(const std::string& part) const { return Text().find(part) != std::string::npos; }
    void clear() const { std::ofstream(path, std::ios::binary | std::ios::trunc); }
};

inline void put_file(const std::string& path, const std::vector<uint8_t>& bytes)
{
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// Points the camera from (0, 0, -10) at the origin, 90° field of view, square aspect.
inline void look_down_z()
{
    d3obj::set_perspective(1.5707964f, 1.0f, 1.0f, 1000.0f);
    d3obj::look_at(0, 0, -10, 0, 0, 0);
}

inline Matrix at(float x, float y, float z)
{
    Matrix m;
    Matrix::Translation(&m, x, y, z);
    return m;
}

// The layer started on the recording device.
class D3objRec : public RecEngine {
protected:
    void SetUp() override
    {
        RecEngine::SetUp();
        set_main_device(dev_);
        d3obj::init();
        look_down_z();
    }
    void TearDown() override
    {
        d3obj::uninit();
        set_main_device(nullptr);
        g_config[CFG_ZSORT] = 1;
        RecEngine::TearDown();
    }
    // A plane object with no model of its own (no device work) at the given place.
    static d3obj* plain(int layer, const Matrix& m, uint32_t flags = D3F_SHARED)
    {
        auto* o = new d3obj(layer, D3OBJ_PLANE, nullptr, 1.0f, 0, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 1, 1, 1,
                            1, 1, flags, 0);
        o->set_matrix(m);
        return o;
    }
    std::vector<std::string> calls_from(size_t first, const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (size_t i = first; i < rd_->calls.size(); ++i)
            if (rd_->calls[i].rfind(prefix, 0) == 0) out.push_back(rd_->calls[i]);
        return out;
    }
    TempDir dir_;
};

// The layer started on the OpenGL device of a hidden window.
class D3objGl : public GlEngine {
protected:
    void SetUp() override
    {
        GlEngine::SetUp();
        set_main_device(dev_);
        d3obj::init();
    }
    void TearDown() override
    {
        d3obj::uninit();
        set_main_device(nullptr);
        GlEngine::TearDown();
    }
    TempDir dir_;
};
