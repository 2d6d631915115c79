// kv_databuild SOURCE_DIR DAT_DIR: builds the sample data set from the tables in SOURCE_DIR; ports
// are placed by the land/sea mask already built in DAT_DIR/map.
#include <cstdio>
#include <string>

#include "build.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kv_databuild SOURCE_DIR DAT_DIR\n");
        return 2;
    }
    try {
        databuild::dataset* ds = new databuild::dataset;
        ds->src = argv[1];
        ds->landmask = std::string(argv[2]) + "/map/landmap.bmp";
        databuild::build_all(*ds);
        databuild::write_all(*ds, argv[2]);
        delete ds;
    } catch (const databuild::build_error& e) {
        // Line 0: the fault lies in the file as a whole, not in one row.
        if (e.line > 0)
            std::fprintf(stderr, "%s/%s:%d: error: %s\n", argv[1], e.file.c_str(), e.line, e.reason.c_str());
        else
            std::fprintf(stderr, "%s/%s: error: %s\n", argv[1], e.file.c_str(), e.reason.c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kv_databuild: error: %s\n", e.what());
        return 1;
    }
    return 0;
}
