// Writes the engine's model files: procedural samples, or LightWave objects converted by the
// model library.
//   omo_tool box <out.omo> [half size]
//   omo_tool bar <out.omo> [angle in radians]
//   omo_tool lwo <in.lwo> <out.omo>
//   omo_tool scn <out.scn>          (a one-item scene moving along x)
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/c3d.h"
#include "lwobject/clwo.h"
#include "engine/d3d_init.h"
#include "lwobject/lwo_model.h"
#include "platform/d3d8_rec.h"
#include "tools/omo/omo_writer.h"

namespace {
int usage()
{
    std::fprintf(stderr,
                 "usage: omo_tool box <out.omo> [half size]\n"
                 "       omo_tool bar <out.omo> [angle]\n"
                 "       omo_tool lwo <in.lwo> <out.omo>\n"
                 "       omo_tool scn <out.scn>\n");
    return 2;
}

// The LightWave conversion makes its buffers on a memory device, read back for writing.
int convert(const char* in, const char* out)
{
    auto* d3d = new RecDirect3D();
    rec_set_current(d3d);
    d3d8_override_module(true, &rec_d3d_create);
    int rc = 1;
    if (InitDirectGraphics() == 0) {
        if (C3D* dev = CreateDevice3D(nullptr, 640, 480, make_device_flags(true, false, true), 0, 0)) {
            if (CLwo* m = CreateLwoModel(dev, in)) {
                OmoDesc desc;
                if (OmoFromModel(*m, &desc) && OmoWriteFile(out, desc)) rc = 0;
                m->Release();
            }
            dev->Release();
        }
        UninitDirectGraphics();
    }
    rec_set_current(nullptr);
    d3d->Release();
    d3d8_restore_module();
    if (rc) std::fprintf(stderr, "omo_tool: cannot convert %s\n", in);
    return rc;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return usage();
    const char* cmd = argv[1];
    if (std::strcmp(cmd, "box") == 0) {
        const float s = argc > 3 ? float(std::atof(argv[3])) : 1.0f;
        return OmoWriteFile(argv[2], OmoMakeBox(s, ColorF{0.7f, 0.7f, 0.7f, 1})) ? 0 : 1;
    }
    if (std::strcmp(cmd, "bar") == 0) {
        const float a = argc > 3 ? float(std::atof(argv[3])) : 1.5707964f;
        return OmoWriteFile(argv[2], OmoMakeSkinnedBar(a)) ? 0 : 1;
    }
    if (std::strcmp(cmd, "lwo") == 0) return argc < 4 ? usage() : convert(argv[2], argv[3]);
    if (std::strcmp(cmd, "scn") == 0) {
        ScnDesc s;
        s.name = "move";
        ScnItemDesc it;
        it.name = "ship";
        it.channels = {OmoLinearChannel(0, 0, 10, 1), OmoLinearChannel(0, 0, 0, 1), OmoLinearChannel(0, 0, 0, 1)};
        s.objects.push_back(it);
        return ScnWriteFile(argv[2], s) ? 0 : 1;
    }
    return usage();
}
