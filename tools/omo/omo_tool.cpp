// Writes the engine's model files: procedural samples, or LightWave objects converted by the
// model library.
//   omo_tool box <out.omo> [half size]
//   omo_tool bar <out.omo> [angle in radians]
//   omo_tool lwo <in.lwo> <out.omo>
//   omo_tool scn <out.scn>          (a one-item scene moving along x)
//   omo_tool relief <landmap.bmp> <out.omo>   (the map's relief from the land/sea mask)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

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
                 "       omo_tool scn <out.scn>\n"
                 "       omo_tool relief <landmap.bmp> <out.omo>\n");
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
uint32_t le(const std::vector<uint8_t>& b, size_t at, int n)
{
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | (at + i < b.size() ? b[at + i] : 0);
    return v;
}

// The mask is an 8-bit bitmap whose non-zero pixels are land; the relief stands at the map point
// (6669.75, 5391.75), scaled 0.0002 and turned half round by the 3D map.
int relief(const char* in, const char* out)
{
    std::vector<uint8_t> bmp;
    if (FILE* f = std::fopen(in, "rb")) {
        uint8_t buf[65536];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bmp.insert(bmp.end(), buf, buf + n);
        std::fclose(f);
    }
    if (bmp.size() < 54 || bmp[0] != 'B' || bmp[1] != 'M' || le(bmp, 28, 2) != 8) {
        std::fprintf(stderr, "omo_tool: %s is not an 8-bit bitmap\n", in);
        return 1;
    }
    const uint32_t off = le(bmp, 10, 4);
    const int w = int(le(bmp, 18, 4)), h0 = int(int32_t(le(bmp, 22, 4)));
    const int h = h0 < 0 ? -h0 : h0;
    const size_t stride = (size_t(w) + 3) & ~size_t(3);
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192 || off + stride * h > bmp.size()) {
        std::fprintf(stderr, "omo_tool: %s has a bad size\n", in);
        return 1;
    }
    std::vector<uint8_t> land(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const size_t row = off + stride * size_t(h0 < 0 ? y : h - 1 - y);
        for (int x = 0; x < w; ++x) land[size_t(y) * w + x] = bmp[row + x] ? 1 : 0;
    }
    const float units = 0.0012016601f / 0.0002f;
    return OmoWriteFile(out, OmoMakeRelief(land, w, h, 32000, 12000, 6669.75f, 5391.75f, units)) ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return usage();
    const char* cmd = argv[1];
    if (std::strcmp(cmd, "relief") == 0) return argc > 3 ? relief(argv[2], argv[3]) : usage();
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
