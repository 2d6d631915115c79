// Readable source tables of the sample data set, and the conversions the builder needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace databuild {

// A source row that cannot be built: the file, its line and the reason.
struct build_error : std::runtime_error {
    std::string file;
    int line;
    std::string reason;
    build_error(std::string f, int l, std::string r);
};

// Runs a tool's build over SOURCE_DIR; a failure prints "SOURCE_DIR/file:line: error: reason"
// (or "tool: error: what") on stderr. Returns the tool's exit code.
int run_tool(const char* tool, const char* src_dir, const std::function<void()>& build);

// File name and column names shared by the rows of one table.
struct header {
    std::string file;
    std::vector<std::string> cols;
    int col(const char* name) const;  // -1 when absent
};

struct row {
    std::shared_ptr<const header> t;
    int line = 0;
    std::vector<std::string> f;

    [[noreturn]] void fail(const std::string& reason) const;
    bool has(const char* col) const;         // the table has the column
    bool is_default(const char* col) const;  // the field is "-"
    const std::string& str(const char* col) const;
    long num(const char* col, long lo, long hi) const;
    long num(const char* col, long lo, long hi, long def) const;  // "-" gives def
    double real(const char* col, double lo, double hi) const;
    // Text of the field as zero-terminated Shift-JIS in a field of n bytes ("-" is empty).
    void text(const char* col, char* dst, size_t n) const;
    // Latitude (N/S) or longitude (E/W) in degrees, north and east positive.
    double lat(const char* col) const;
    double lon(const char* col) const;
    // A date "1942-06-05" (or a plain number) as the turn on which it falls.
    int turn(const char* col) const;
    // Several comma-separated items of one field.
    std::vector<std::string> list(const char* col) const;
};

struct table {
    std::shared_ptr<header> h;
    std::vector<row> rows;

    const std::string& file() const { return h->file; }
    bool has(const char* name) const { return h->col(name) >= 0; }
    // Parses text: '#' starts a comment, the first line with content names the columns, every
    // other line is a row with exactly as many whitespace-separated fields ("quoted" fields may
    // hold blanks).
    static table parse(const std::string& file, const std::string& text);
    static table read(const std::string& path);
};

// UTF-8 to Shift-JIS (CP932); throws std::runtime_error naming the first character that has none.
std::string to_sjis(const std::string& utf8);
void put_sjis(const row& r, const std::string& utf8, char* dst, size_t n, const char* what);

// Map projection: plate carree, 120 map units per degree of longitude east from 30°E and
// 155 map units per degree of latitude south from 66°N.
constexpr double MAP_LON0 = 30.0, MAP_LAT0 = 66.0, MAP_UX = 120.0, MAP_UY = 155.0;
constexpr int MAP_W = 32000, MAP_H = 12000;
int map_x(double lon_e);
int map_y(double lat_n);
bool on_map(double lat_n, double lon_e);

// Calendar of the scenario: turn 1 phase 0 is the start day, a turn lasts three days.
struct ymd {
    int y, m, d;
};
long day_number(ymd d);  // days since 1900-01-01
extern ymd g_start_date;
int date_turn(ymd d);
ymd parse_date(const std::string& s, bool* ok);

}  // namespace databuild
