// make_sound SOURCE_DIR DAT_DIR: synthesises the battle's sound effects from the recipes in
// SOURCE_DIR into DAT_DIR/se.
#include <cstdio>

#include "se_synth.h"
#include "src.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_sound SOURCE_DIR DAT_DIR\n");
        return 2;
    }
    return databuild::run_tool("make_sound", argv[1],
                               [&] { sesynth::write_effects(sesynth::read_recipes(argv[1]), argv[2]); });
}
