// make_sound SOURCE_DIR DAT_DIR: synthesises the battle's sound effects from the recipes in
// SOURCE_DIR into DAT_DIR/se.
#include <cstdio>
#include <exception>

#include "se_synth.h"
#include "src.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_sound SOURCE_DIR DAT_DIR\n");
        return 2;
    }
    try {
        sesynth::write_effects(sesynth::read_recipes(argv[1]), argv[2]);
    } catch (const databuild::build_error& e) {
        // Line 0: the fault lies in the file as a whole, not in one row.
        if (e.line > 0)
            std::fprintf(stderr, "%s/%s:%d: error: %s\n", argv[1], e.file.c_str(), e.line, e.reason.c_str());
        else
            std::fprintf(stderr, "%s/%s: error: %s\n", argv[1], e.file.c_str(), e.reason.c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_sound: error: %s\n", e.what());
        return 1;
    }
    return 0;
}
