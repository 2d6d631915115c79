/*
 * Reads whitespace-separated text tables and turns their fields into checked numbers, Shift-JIS
 * text, map positions and turns. table::read loads a file and hands it to table::parse, which
 * makes one header shared by the rows. The typed accessors of row fetch their field through
 * row::str, and a bad value ends in row::fail, which throws a build_error with file and line.
 * run_tool catches that and makes it an exit code. Turns are counted from the global g_start_date,
 * so it must hold its final value before dates are converted.
 */
#include "src.h"

#include <iconv.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace databuild {

// The base class is built before the members, so the message still sees f and r intact; only then
// are they moved.
build_error::build_error(std::string f, int l, std::string r)
    : std::runtime_error(f + ":" + std::to_string(l) + ": " + r), file(std::move(f)), line(l),
      reason(std::move(r)) {}

int run_tool(const char* tool, const char* src_dir, const std::function<void()>& build) {
    // build_error is itself a std::exception, so its handler must come first or the file and line
    // would be lost.
    try {
        build();
    } catch (const build_error& e) {
        // Line 0: the fault lies in the file as a whole, not in one row.
        if (e.line > 0)
            std::fprintf(stderr, "%s/%s:%d: error: %s\n", src_dir, e.file.c_str(), e.line, e.reason.c_str());
        else
            std::fprintf(stderr, "%s/%s: error: %s\n", src_dir, e.file.c_str(), e.reason.c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: error: %s\n", tool, e.what());
        return 1;
    }
    return 0;
}

void row::fail(const std::string& reason) const { throw build_error(t ? t->file : std::string("?"), line, reason); }

bool row::has(const char* col) const { return t->col(col) >= 0; }

// The reference points into this row's f and lives only as long as the row does. Indexing f by the
// column number relies on parse having matched the field count to the header.
const std::string& row::str(const char* col) const {
    int c = t->col(col);
    if (c < 0) fail(std::string("no column '") + col + "'");
    return f[c];
}

bool row::is_default(const char* col) const { return str(col) == "-"; }

// Base 0 lets the prefix choose the base: "0x1F" is 31 and "010" is 8. An empty string needs its
// own test, since strtol would stop at its end and look successful. errno is cleared first because
// strtol sets it on overflow but does not reset it. On failure *v is left as it was.
static bool parse_long(const std::string& s, long* v) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long x = std::strtol(s.c_str(), &end, 0);
    if (errno || *end) return false;
    *v = x;
    return true;
}

long row::num(const char* col, long lo, long hi) const {
    const std::string& s = str(col);
    long v;
    if (!parse_long(s, &v)) fail(std::string(col) + ": '" + s + "' is not a whole number");
    if (v < lo || v > hi)
        fail(std::string(col) + ": " + s + " is outside " + std::to_string(lo) + " to " + std::to_string(hi));
    return v;
}

// The default is not checked against lo and hi, so it may be a value outside the range.
long row::num(const char* col, long lo, long hi, long def) const {
    return is_default(col) ? def : num(col, lo, hi);
}

double row::real(const char* col, double lo, double hi) const {
    const std::string& s = str(col);
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || *end) fail(std::string(col) + ": '" + s + "' is not a number");
    if (v < lo || v > hi) fail(std::string(col) + ": " + s + " is out of range");
    return v;
}

void row::text(const char* col, char* dst, size_t n) const {
    const std::string& s = str(col);
    put_sjis(*this, s == "-" ? std::string() : s, dst, n, col);
}

// The letter alone carries the sign: with 'N' and 'S', "21.5S" gives -21.5, while "-21.5N" is
// refused. The minimum of two characters keeps the number part from being empty.
static double angle(const row& r, const char* col, char pos, char neg, double lim) {
    const std::string& s = r.str(col);
    if (s.size() < 2 || (s.back() != pos && s.back() != neg))
        r.fail(std::string(col) + ": '" + s + "' needs a number and " + pos + " or " + neg);
    std::string n = s.substr(0, s.size() - 1);
    char* end = nullptr;
    double v = std::strtod(n.c_str(), &end);
    if (*end || v < 0 || v > lim) r.fail(std::string(col) + ": '" + s + "' is not an angle");
    return s.back() == pos ? v : -v;
}

double row::lat(const char* col) const { return angle(*this, col, 'N', 'S', 90); }
double row::lon(const char* col) const { return angle(*this, col, 'E', 'W', 180); }

int row::turn(const char* col) const {
    const std::string& s = str(col);
    long v;
    // A date fails this test because the parse stops at its first '-', so plain numbers and dates
    // cannot be confused. With the default start date, 1942-06-05 lies 179 days on and gives turn
    // 1 + 179 / 3 = 60.
    if (parse_long(s, &v)) {
        if (v < 0 || v > 32767) fail(std::string(col) + ": turn " + s + " out of range");
        return int(v);
    }
    bool ok;
    ymd d = parse_date(s, &ok);
    if (!ok) fail(std::string(col) + ": '" + s + "' is neither a turn nor a date YYYY-MM-DD");
    int t = date_turn(d);
    return t < 0 ? 0 : t;
}

std::vector<std::string> row::list(const char* col) const {
    std::vector<std::string> out;
    const std::string& s = str(col);
    if (s == "-") return out;
    std::string cur;
    for (char c : s) {
        if (c == ',') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last item has no comma after it. Pushing it even when empty lets the check below catch a
    // trailing comma as well as "a,,b".
    out.push_back(cur);
    for (auto& item : out)
        if (item.empty()) fail(std::string(col) + ": empty item in '" + s + "'");
    return out;
}

int header::col(const char* name) const {
    for (size_t i = 0; i < cols.size(); i++)
        if (cols[i] == name) return int(i);
    return -1;
}

// A '#' starts a comment only where a field could begin, so "a#b" stays one field and a quoted '#'
// is text. Quotes may enclose nothing, which gives an empty field. Counting '\r' as a blank makes
// files with CRLF line ends work.
static std::vector<std::string> split(const std::string& file, int line, const std::string& text) {
    std::vector<std::string> out;
    size_t i = 0, n = text.size();
    while (i < n) {
        char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            i++;
            continue;
        }
        if (c == '#') break;
        if (c == '"') {
            size_t j = text.find('"', i + 1);
            if (j == std::string::npos) throw build_error(file, line, "unclosed quote");
            out.push_back(text.substr(i + 1, j - i - 1));
            i = j + 1;
            if (i < n && text[i] != ' ' && text[i] != '\t' && text[i] != '\r')
                throw build_error(file, line, "text after a closing quote");
            continue;
        }
        size_t j = i;
        while (j < n && text[j] != ' ' && text[j] != '\t' && text[j] != '\r') j++;
        out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

table table::parse(const std::string& file, const std::string& text) {
    table t;
    t.h = std::make_shared<header>();
    t.h->file = file;
    auto& cols = t.h->cols;
    std::istringstream in(text);
    std::string line;
    int no = 0;
    while (std::getline(in, line)) {
        no++;
        auto f = split(file, no, line);
        if (f.empty()) continue;
        // Columns stay empty until the first line with content, so that line becomes the header.
        // Repeated names are refused because header::col returns the first match and would hide
        // the second.
        if (cols.empty()) {
            for (size_t i = 0; i < f.size(); i++)
                for (size_t j = 0; j < i; j++)
                    if (f[i] == f[j]) throw build_error(file, no, "column '" + f[i] + "' named twice");
            cols = f;
            continue;
        }
        if (f.size() != cols.size())
            throw build_error(file, no, std::to_string(f.size()) + " fields, the header names " +
                                            std::to_string(cols.size()));
        row r;
        r.t = t.h;
        r.line = no;
        r.f = std::move(f);
        t.rows.push_back(std::move(r));
    }
    // For a text without lines, no is still 0 and the error is reported against the whole file.
    if (cols.empty()) throw build_error(file, no, "no header line");
    return t;
}

table table::read(const std::string& path) {
    // Errors name the file as it sits in the source folder.
    std::string name = path;
    size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw build_error(name, 0, "cannot open the file");
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(name, ss.str());
}

std::string to_sjis(const std::string& utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == iconv_t(-1)) throw std::runtime_error("no UTF-8 to CP932 conversion");
    // A CP932 character takes at most two bytes and a UTF-8 one at least one, so this buffer
    // cannot run out.
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inleft = utf8.size();
    char* o = out.data();
    size_t oleft = out.size();
    size_t rc = iconv(cd, &in, &inleft, &o, &oleft);
    iconv_close(cd);
    if (rc == size_t(-1)) {
        // iconv stops at the character it cannot convert and leaves inleft counting from there, so
        // the difference is that character's byte offset.
        size_t at = utf8.size() - inleft;
        throw std::runtime_error("no Shift-JIS for the text at byte " + std::to_string(at) + " of '" + utf8 + "'");
    }
    out.resize(out.size() - oleft);
    return out;
}

void put_sjis(const row& r, const std::string& utf8, char* dst, size_t n, const char* what) {
    std::string s;
    try {
        s = to_sjis(utf8);
    } catch (const std::runtime_error& e) {
        r.fail(std::string(what) + ": " + e.what());
    }
    // The length is measured after conversion, and n includes the terminating zero: a field of 16
    // bytes holds 15. Zeroing all of dst below supplies the terminator and clears old bytes.
    if (s.size() >= n)
        r.fail(std::string(what) + ": '" + utf8 + "' takes " + std::to_string(s.size()) +
               " bytes, the field holds " + std::to_string(n - 1));
    std::memset(dst, 0, n);
    std::memcpy(dst, s.data(), s.size());
}

int map_x(double lon_e) {
    // West longitudes continue past 180: 170°W is -170, becomes 190 and gives x = (190 - 30) * 120
    // = 19200.
    if (lon_e < 0) lon_e += 360.0;
    return int(std::lround((lon_e - MAP_LON0) * MAP_UX));
}

int map_y(double lat_n) { return int(std::lround((MAP_LAT0 - lat_n) * MAP_UY)); }

bool on_map(double lat_n, double lon_e) {
    int x = map_x(lon_e), y = map_y(lat_n);
    double l = lon_e < 0 ? lon_e + 360.0 : lon_e;
    // The longitude is tested too because rounding hides a small overshoot: 29.999 gives x = 0
    // though it lies west of the edge.
    return l >= MAP_LON0 && x >= 0 && x < MAP_W && y >= 0 && y < MAP_H;
}

long day_number(ymd d) {
    // Days from the civil date (proleptic Gregorian), 1900-01-01 = 0.
    int y = d.y, m = d.m;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year. The month term then gives the days since 1 March, 306 for
    // January.
    if (m <= 2) {
        y--;
        m += 12;
    }
    long days = 365L * y + y / 4 - y / 100 + y / 400 + (153 * (m - 3) + 2) / 5 + d.d;
    const long base = 365L * 1899 + 1899 / 4 - 1899 / 100 + 1899 / 400 + (153 * 10 + 2) / 5 + 1;
    return days - base;
}

ymd g_start_date{1941, 12, 8};

int date_turn(ymd d) {
    long diff = day_number(d) - day_number(g_start_date);
    if (diff < 0) return 0;
    // Division drops the remainder: with the default start, 8 to 10 December are turn 1 and 11
    // December is turn 2. Earlier dates have already returned 0.
    return int(1 + diff / 3);
}

ymd parse_date(const std::string& s, bool* ok) {
    ymd d{0, 0, 0};
    *ok = false;
    if (std::sscanf(s.c_str(), "%d-%d-%d", &d.y, &d.m, &d.d) != 3) return d;
    static const int mdays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.y < 1926 || d.y > 2050 || d.m < 1 || d.m > 12 || d.d < 1 || d.d > mdays[d.m - 1]) return d;
    bool leap = (d.y % 4 == 0 && d.y % 100 != 0) || d.y % 400 == 0;
    // The month table allows 29 days in February, so common years are sorted out here. On failure
    // d may hold the rejected numbers, and callers must go by ok.
    if (d.m == 2 && d.d == 29 && !leap) return d;
    *ok = true;
    return d;
}

}  // namespace databuild
