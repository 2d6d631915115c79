// kv_databuild SOURCE_DIR DAT_DIR: builds the sample data set from the tables in SOURCE_DIR; ports
// are placed by the land/sea mask already built in DAT_DIR/map.
#include <cstdio>
#include <memory>
#include <string>

#include "build.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kv_databuild SOURCE_DIR DAT_DIR\n");
        return 2;
    }
    return databuild::run_tool("kv_databuild", argv[1], [&] {
        auto ds = std::make_unique<databuild::dataset>();
        ds->src = argv[1];
        ds->landmask = std::string(argv[2]) + "/map/landmap.bmp";
        databuild::build_all(*ds);
        databuild::write_all(*ds, argv[2]);
    });
}
