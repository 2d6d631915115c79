/*
 * Runs the build steps over one shared dataset and then writes its contents as files. The order in
 * build_all matters: the scenario and event steps look up bases, the scenario step also needs the
 * unit classes, and the page names use the scenario number which that step sets. write_all sends
 * each result through put.
 */
#include <cstdio>
#include <filesystem>

#include "build.h"

namespace databuild {

void build_all(dataset& ds) {
    build_units(ds);
    build_bases(ds);
    build_scenario(ds);
    build_events(ds);
    build_pages(ds);
}

// Writes to a .tmp file first and renames it at the end, so a failed write leaves the file at path
// as it was.
static void put(const std::string& path, const void* p, size_t n) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + tmp);
    bool ok = std::fwrite(p, 1, n, f) == n;
    // Buffered bytes may reach the disk only on closing, so the result of fclose counts too.
    ok &= std::fclose(f) == 0;
    if (!ok) throw std::runtime_error("cannot write " + tmp);
    std::filesystem::rename(tmp, path);
}

void write_all(const dataset& ds, const std::string& out) {
    put(out + "/" + AC_FILE_NAME, ds.ac, sizeof ds.ac);
    put(out + "/" + SHIP_FILE_NAME, ds.sc, sizeof ds.sc);
    put(out + "/" + SUBM_FILE_NAME, ds.sb, sizeof ds.sb);
    put(out + "/" + ACD_FILE_NAME, ds.acd, sizeof ds.acd);
    put(out + "/" + SHIPD_FILE_NAME, ds.scd, sizeof ds.scd);
    put(out + "/" + SUBMD_FILE_NAME, ds.sbd, sizeof ds.sbd);
    put(out + "/scenario/base01_t.bin", ds.bs, sizeof ds.bs);
    char scn[32];
    std::snprintf(scn, sizeof scn, "/scenario/sc%02d_t.bin", ds.scn_no);
    put(out + scn, ds.scn.data(), ds.scn.size());
    put(out + "/event/turnEvent00_t.dat", ds.turn_ev.data(), ds.turn_ev.size());
    put(out + "/event/occupyEvent00_t.dat", ds.occupy_ev.data(), ds.occupy_ev.size());
    put(out + "/event/diploEvent00_t.dat", ds.diplo_ev.data(), ds.diplo_ev.size());
    put(out + "/event/dateEvent00.dat", ds.date_ev.data(), ds.date_ev.size());
    put(out + "/event/" + ds.diplo_news_name, ds.diplo_news.data(), ds.diplo_news.size());
    for (const auto& [name, text] : ds.pages) put(out + "/" + name, text.data(), text.size());
}

}  // namespace databuild
