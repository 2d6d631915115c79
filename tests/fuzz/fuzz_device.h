// The model readers' fuzz targets load through the engine onto a recording device: no window and
// no GL, every draw call only recorded.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/c3d.h"
#include "engine/d3d_init.h"
#include "platform/d3d8_rec.h"

namespace fuzzdev {

inline C3D* device()
{
    static C3D* c3d = [] {
        auto* d3d = new RecDirect3D();
        rec_set_current(d3d);
        d3d8_override_module(true, &rec_d3d_create);
        if (InitDirectGraphics() != 0) return static_cast<C3D*>(nullptr);
        return CreateDevice3D(nullptr, 640, 480, make_device_flags(true, false, true), 0, 0);
    }();
    return c3d;
}

// The bytes as a file of this process in the working folder (the run's own); empty when it
// cannot be written.
inline std::string as_file(const uint8_t* data, size_t size, const char* ext)
{
    const std::string path = "in_" + std::to_string(getpid()) + ext;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return "";
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    return path;
}

}  // namespace fuzzdev
