/*
 * Reads one integer from an INI file and sets one entry in it, holding no state between calls.
 * Both public functions load the whole file through read_lines and walk it line by line:
 * section_of is tried first, and key_of is asked only inside the wanted section. The walk ends at
 * the next section header, so a later section of the same name is never looked at. Writing edits
 * the lines in memory and puts them on disk through a temporary file.
 */
#include "engine/ini.h"

#include <strings.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string trim(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return s.substr(a, b - a);
}

// A missing file gives an empty list, which makes a read return its default and a write create the
// file. A last line without a line end is kept.
std::vector<std::string> read_lines(const char* file, bool* exists)
{
    std::vector<std::string> lines;
    FILE* f = std::fopen(file, "rb");
    if (exists) *exists = f != nullptr;
    if (!f) return lines;
    std::string cur;
    int c;
    while ((c = std::fgetc(f)) != EOF) {
        if (c == '\n') {
            if (!cur.empty() && cur.back() == '\r') cur.pop_back();
            lines.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(static_cast<char>(c));
        }
    }
    if (!cur.empty()) {
        if (cur.back() == '\r') cur.pop_back();
        lines.push_back(cur);
    }
    std::fclose(f);
    return lines;
}

// The section name of a "[name]" line, or false.
bool section_of(const std::string& line, std::string* name)
{
    const std::string t = trim(line);
    if (t.size() < 2 || t[0] != '[') return false;
    // Text after the closing bracket is ignored: "[Video] x" names Video.
    const size_t close = t.find(']');
    if (close == std::string::npos) return false;
    *name = trim(t.substr(1, close - 1));
    return true;
}

// The key and value of a "key=value" line, or false.
bool key_of(const std::string& line, std::string* key, std::string* value)
{
    const std::string t = trim(line);
    if (t.empty() || t[0] == ';') return false;
    // The first '=' splits the line, so a value may hold further ones: "a=b=c" gives key a and
    // value b=c.
    const size_t eq = t.find('=');
    if (eq == std::string::npos) return false;
    *key = trim(t.substr(0, eq));
    if (value) *value = trim(t.substr(eq + 1));
    return true;
}

bool same(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

}  // namespace

int ini_read_int(const char* section, const char* key, int def, const char* file)
{
    if (!section || !key || !file) return def;
    bool in = false;
    for (const std::string& line : read_lines(file, nullptr)) {
        std::string name, k, v;
        if (section_of(line, &name)) {
            // The first section of the name holds the keys.
            if (in) break;
            in = same(name, section);
            continue;
        }
        if (!in || !key_of(line, &k, &v) || !same(k, key)) continue;
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        if (v.empty()) return def;
        size_t i = 0;
        bool neg = false;
        if (v[i] == '-' || v[i] == '+') neg = v[i++] == '-';
        long long n = 0;
        for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
            n = n * 10 + (v[i] - '0');
            // The cap stops long digit strings from overflowing n, yet leaves room for INT_MIN:
            // "-2147483648" holds 2147483648 here and is then negated, while "99999999999" ends as
            // INT_MAX.
            if (n > INT_MAX) n = static_cast<long long>(INT_MAX) + 1;
        }
        if (neg) n = -n;
        if (n > INT_MAX) n = INT_MAX;
        if (n < INT_MIN) n = INT_MIN;
        return static_cast<int>(n);
    }
    return def;
}

bool ini_write_string(const char* section, const char* key, const char* value, const char* file)
{
    if (!section || !key || !value || !file) return false;
    std::vector<std::string> lines = read_lines(file, nullptr);
    const std::string entry = std::string(key) + "=" + value;
    // With [A], x=1, an empty line and [B], sec is 0 and last is 1, so a new key goes in at index
    // 2, before the empty line.
    long sec = -1, last = -1;  // the section's header and its last non-empty line
    bool done = false;
    for (size_t i = 0; i < lines.size() && !done; ++i) {
        std::string name, k;
        if (section_of(lines[i], &name)) {
            if (sec >= 0) break;
            if (same(name, section)) sec = last = static_cast<long>(i);
            continue;
        }
        if (sec < 0) continue;
        if (!trim(lines[i]).empty()) last = static_cast<long>(i);
        if (key_of(lines[i], &k, nullptr) && same(k, key)) {
            lines[i] = entry;
            done = true;
        }
    }
    if (!done) {
        if (sec >= 0) {
            lines.insert(lines.begin() + last + 1, entry);
        } else {
            lines.push_back(std::string("[") + section + "]");
            lines.push_back(entry);
        }
    }
    const std::string tmp = std::string(file) + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = true;
    for (const std::string& l : lines) ok = ok && std::fprintf(f, "%s\r\n", l.c_str()) >= 0;
    // fclose stands first so that it runs even after a failed print. It also flushes, so its
    // result counts before the temporary is renamed over the file.
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), file) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}
