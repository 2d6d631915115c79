// Writes the seed corpora of the fuzz targets from our own fixtures: <dir>/lwo, <dir>/omo, <dir>/scn.
#include <sys/stat.h>

#include <string>

#include "tests/lwobject/lwo_fixtures.h"
#include "tools/omo/omo_writer.h"

// Builds each fixture in memory and writes it under the folder named by the first argument, one
// subfolder per reader. The exit code is 2 without an argument, 1 at the first file that cannot be
// written, and 0 when all are done.
int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    const std::string dir = argv[1];
    // The result is ignored, so folders left by an earlier run do no harm; the parent folder must
    // already exist, as mkdir makes one level only.
    for (const char* sub : {"/lwo", "/omo", "/scn"}) mkdir((dir + sub).c_str(), 0755);
    const struct {
        const char* name;
        lwofix::Bytes bytes;
    } seeds[] = {
        {"cube.lwo", lwofix::lwo2_cube()},
        {"quad.lwo", lwofix::lwo2_quad_clip_envelope()},
        {"details.lwob", lwofix::lwob_with_details()},
        {"plain.lwob", lwofix::lwob_plain()},
        {"surf2.bin", lwofix::surf2_textured()},
        {"surf1.bin", lwofix::surf1_textured()},
        {"envl.bin", lwofix::envl_two_keys()},
    };
    for (const auto& s : seeds)
        if (!lwofix::write_file(dir + "/lwo/" + s.name, s.bytes)) return 1;
    // Kept in a variable because it is used twice: the model goes to bar.omo, and each of its
    // motions becomes a scene file of its own.
    const OmoDesc bar = OmoMakeSkinnedBar(0.5f);
    if (!OmoWriteFile((dir + "/omo/box.omo").c_str(), OmoMakeBox(1.0f, ColorF{1, 0, 0, 1})) ||
        !OmoWriteFile((dir + "/omo/bar.omo").c_str(), bar))
        return 1;
    for (size_t i = 0; i < bar.motions.size(); ++i)
        if (!ScnWriteFile((dir + "/scn/motion" + std::to_string(i) + ".scn").c_str(), bar.motions[i])) return 1;
    ScnDesc still;
    still.name = "still";
    still.objects.emplace_back();
    still.objects.back().name = "box";
    still.objects.back().channels.push_back(OmoLinearChannel(0, 0, 1, 30));
    return ScnWriteFile((dir + "/scn/still.scn").c_str(), still) ? 0 : 1;
}
