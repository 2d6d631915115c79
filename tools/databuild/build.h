// The sample data set: unit tables, base file, scenario image and event files built from the
// source tables under tools/data.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base.h"
#include "unitclas.h"
#include "src.h"

namespace databuild {

// Sizes of the scenario image and of the event files.
constexpr int EVENT_REC_N = 1000;
constexpr int EVENT_REC_SIZE = 282;
constexpr int DATE_EVENT_REC_SIZE = 608;
constexpr int DIPLO_NEWS_SIZE = 301;
constexpr int DIPLO_NEWS_TURNS = 700;

struct dataset {
    std::string src;       // folder of the source tables
    std::string landmask;  // the built land/sea mask (map/landmap.bmp); empty: ports stay as given

    shipclas sc[2][SHIPCLAS_N]{};
    scdd scd[2][SHIPCLAS_N]{};
    submclas sb[2][SUBMCLAS_N]{};
    sbcdd sbd[2][SUBMCLAS_N]{};
    actype ac[2][ACTYPE_N]{};
    acdd acd[2][ACTYPE_N]{};
    base bs[BS_N]{};

    // Keys of the source tables: class, submarine class and aircraft type numbers per side.
    std::map<std::string, int> ship_key[2], subm_key[2], ac_key[2];
    std::map<std::string, int> base_key;  // base names (UTF-8) to numbers
    int merchant0[2] = {-1, -1};          // first merchant class of each side

    std::vector<uint8_t> scn;             // scenario image
    int scn_no = 1;                       // its number: "scenario/sc%02d_t.bin"
    std::vector<uint8_t> turn_ev, occupy_ev, diplo_ev, date_ev, diplo_news;
    std::string diplo_news_name;          // file name under event/
    std::map<std::string, std::string> pages;  // story pages: path under dat/ to Shift-JIS text

    table load(const char* name) const { return table::read(src + "/" + name); }
    int ship_class(const row& r, const char* col, int side) const;
    int subm_class(const row& r, const char* col, int side) const;
    int ac_type(const row& r, const char* col, int side) const;
    int base_no(const row& r, const char* col) const;  // number or name
};

void build_units(dataset& ds);
void build_bases(dataset& ds);
void build_scenario(dataset& ds);
void build_events(dataset& ds);
void build_pages(dataset& ds);
// A story page's lines (Shift-JIS, at most PAGE_LINE_BYTES each); fails beyond PAGE_LINES.
constexpr int PAGE_LINES = 18, PAGE_LINE_BYTES = 60;
std::vector<std::string> page_lines(const row& r);
void build_all(dataset& ds);
// Writes every file under out (the dat/ folder); throws std::runtime_error on a write failure.
void write_all(const dataset& ds, const std::string& out);

// Splits Shift-JIS text into lines of at most n - 1 bytes at character boundaries.
std::vector<std::string> sjis_wrap(const std::string& sjis, size_t n);

}  // namespace databuild
