// kv_mapbuild build MASTER.png DAT_DIR
//   renders the map tiles and the land/sea mask into DAT_DIR/map/.
// kv_mapbuild pack FINE.raw WIDTH HEIGHT FACTOR SHORE.txt MASTER.png
//   makes the master from a fine land grid and shore vertices (tools/map/make_landmaster.sh).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "mapgeo.h"

using namespace mapbuild;

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: kv_mapbuild build MASTER.png DAT_DIR\n"
                 "       kv_mapbuild pack FINE.raw WIDTH HEIGHT FACTOR SHORE.txt MASTER.png\n");
    return 2;
}

int pack(char** argv) {
    const int fw = std::atoi(argv[3]), fh = std::atoi(argv[4]), factor = std::atoi(argv[5]);
    if (fw <= 0 || fh <= 0 || factor <= 0 || fw % factor || fh % factor) return usage();
    std::ifstream in(argv[2], std::ios::binary);
    std::vector<uint8_t> fine(size_t(fw) * fh);
    if (!in.read(reinterpret_cast<char*>(fine.data()), std::streamsize(fine.size()))) {
        std::fprintf(stderr, "kv_mapbuild: %s: shorter than %d x %d\n", argv[2], fw, fh);
        return 1;
    }
    // Shore vertices "lon lat" a line; segment headers begin with ">".
    std::vector<std::pair<double, double>> shore;
    std::ifstream sv(argv[6]);
    for (std::string line; std::getline(sv, line);) {
        if (line.empty() || line[0] == '>' || line[0] == '#') continue;
        std::istringstream ls(line);
        double lon, lat;
        if (ls >> lon >> lat) shore.push_back({lon, lat});
    }
    master m = pack_master(fine, fw, fh, factor, shore);
    if (!save_master(argv[7], m)) {
        std::fprintf(stderr, "kv_mapbuild: %s: cannot write\n", argv[7]);
        return 1;
    }
    std::printf("%s: %d x %d from %zu shore vertices\n", argv[7], m.w, m.h, shore.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "build") {
        master m;
        std::string err = load_master(argv[2], m);
        if (err.empty()) err = build_all(m, argv[3], int(std::thread::hardware_concurrency()));
        if (!err.empty()) {
            std::fprintf(stderr, "kv_mapbuild: error: %s\n", err.c_str());
            return 1;
        }
        return 0;
    }
    if (argc == 8 && std::string(argv[1]) == "pack") return pack(argv);
    return usage();
}
