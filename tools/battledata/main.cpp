// Builds the battle's sample data from the tables in tools/data/battle: the scene command files
// with their scene files, the weapon mount points and the structure placement files.
//   kv_battledata <tables dir> <unit tables dir> <dat dir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "arms_rec.h"
#include "placement.h"
#include "src.h"
#include "tools/omo/omo_writer.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

std::string slurp(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    if (!f) fail("cannot read " + p.string());
    return std::string(std::istreambuf_iterator<char>(f), {});
}

void spit(const fs::path& p, const std::string& bytes)
{
    fs::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), std::streamsize(bytes.size()));
    if (!f) fail("cannot write " + p.string());
}

// A whitespace table: "#" lines are comments, the first other line names the columns.
std::vector<std::map<std::string, std::string>> table(const fs::path& p)
{
    std::istringstream in(slurp(p));
    std::string line;
    std::vector<std::string> cols;
    std::vector<std::map<std::string, std::string>> rows;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream w(line);
        std::vector<std::string> v;
        for (std::string s; w >> s;) v.push_back(s);
        if (v.empty()) continue;
        if (cols.empty()) {
            cols = v;
            continue;
        }
        std::map<std::string, std::string> r;
        for (size_t i = 0; i < cols.size() && i < v.size(); ++i) r[cols[i]] = v[i];
        rows.push_back(r);
    }
    return rows;
}

struct cmd {
    int scene, fire, form, lane, alt, code, mask;
};

struct cmn_file {
    std::vector<cmd> cmds;
    int pos = 0;
    std::set<int> pos_lanes;
};

std::vector<std::string> split(const std::string& s)
{
    std::vector<std::string> f;
    std::string cur;
    for (char c : s) {
        if (c == ',') {
            f.push_back(cur);
            cur.clear();
        } else if (c != '\r') {
            cur += c;
        }
    }
    f.push_back(cur);
    return f;
}

cmn_file read_cmn(const std::string& text)
{
    cmn_file out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = split(line);
        if (f[0].empty() || f[0][0] == ';') continue;
        auto n = [&](size_t i) { return i < f.size() ? std::atoi(f[i].c_str()) : 0; };
        if (f[0] == "pos") {
            ++out.pos;
            out.pos_lanes.insert(n(4));
        } else if (f[0] == "cmnd") {
            out.cmds.push_back({n(1), n(2), n(6), n(9), n(10), n(11), n(12)});
        }
    }
    return out;
}

bool lane_pass(int lane, int w, int s)
{
    if (lane == 0) return w != 2 && w != -2 && w != 10 && s != 30;
    if (lane == 1) return (w == 0 || w == 1 || w == 2 || w == 10) && s != 30;
    if (lane == -1) return (w == 0 || w == -1 || w == -2 || w == 10) && s != 30;
    return lane == 10 && (s == 20 || s == 30);
}

bool alt_pass(int h, int a, int s)
{
    if (h == 0) return (a == 0 || a == 1 || a == -1) && s != 30;
    if (h == 1) return (a == 2 || a == 3) && s != 30;
    if (h == -1) return (a == -2 || a == -3) && s != 30;
    return h == 10 && (s == 20 || s == 30);
}

// The commands a group in that state is offered, as the game filters them (line type -1: not air).
std::vector<cmd> offered(const cmn_file& f, int form, int lane, int alt, int land_front, int type)
{
    std::vector<cmd> v;
    for (const cmd& c : f.cmds) {
        if (c.form != form || !lane_pass(lane, c.lane, c.code)) continue;
        if (land_front >= 0) {
            if (land_front && c.alt == 1) continue;
        } else if (type >= 0 && !alt_pass(alt, c.alt, c.code)) {
            continue;
        }
        if (type >= 0) {
            if (!(c.mask & (1 << type))) continue;
            if (type <= 2 && alt == 1 && c.alt != 3) continue;
            if (type > 4 && (c.alt == 1 || c.alt == 2)) continue;
        }
        v.push_back(c);
    }
    return v;
}

void check_set(const std::string& name, const std::vector<cmd>& v, size_t least, const std::string& state)
{
    if (v.size() < least || v.size() > 7)
        fail(name + ": " + state + " offers " + std::to_string(v.size()) + " commands");
    bool fires = false;
    for (const cmd& c : v) fires |= c.fire != 0;
    if (!fires) fail(name + ": " + state + " offers no firing command");
}

const int kForms[] = {0, 1, 2, 4};

void check_cmn(const std::string& name, const cmn_file& f, int slots)
{
    if (f.pos != slots) fail(name + ": " + std::to_string(f.pos) + " pos lines for " + std::to_string(slots) + " slots");
    for (int form : kForms) {
        const std::string fs = "formation " + std::to_string(form);
        if (name == "geo") {
            for (int front = 0; front < 2; ++front) {
                const auto v = offered(f, form, 0, 0, front, -1);
                check_set(name, v, 4, fs + " front " + std::to_string(front));
            }
            continue;
        }
        for (int lane = -1; lane <= 1; ++lane) {
            const std::string ls = fs + " lane " + std::to_string(lane);
            if (name == "air") {
                for (int alt = -1; alt <= 1; ++alt)
                    for (int type = 0; type <= 12; ++type)
                        check_set(name, offered(f, form, lane, alt, -1, type), 1,
                                  ls + " altitude " + std::to_string(alt) + " type " + std::to_string(type));
            } else {
                check_set(name, offered(f, form, lane, 0, -1, -1), 1, ls);
            }
        }
        bool about = false, left = false, right = false;
        for (const cmd& c : f.cmds) {
            if (c.form != form) continue;
            about |= c.code == 10;
            left |= c.lane == -1 && c.code != 10;
            right |= c.lane == 1 && c.code != 10;
        }
        if (!about || !left || !right) fail(name + ": " + fs + " lacks the turn-about or a side move");
    }
    for (int lane : f.pos_lanes)
        if (lane < -1 || lane > 1) fail(name + ": a pos lane outside -1..1");
}

// A scene of n items over 50 s (1500 frames at 30: the keys run from 0 to 1): each item moves by
// (dx, dy, dz) from its row place.
void write_scene(const fs::path& p, int items, float dx, float dy, float dz)
{
    ScnDesc s;
    s.name = "cmnd";
    s.start_frame = 0;
    s.end_frame = 1500;
    s.rate = 30;
    for (int i = 0; i < items; ++i) {
        ScnItemDesc it;
        it.name = "u" + std::to_string(i);
        const float x0 = 60.0f * (i % 5) - 120.0f, z0 = -40.0f * (i / 5);
        it.channels = {OmoLinearChannel(x0, 0, x0 + dx, 1), OmoLinearChannel(0, 0, dy, 1),
                       OmoLinearChannel(z0, 0, z0 + dz, 1), OmoLinearChannel(0, 0, 0, 1),
                       OmoLinearChannel(0, 0, 0, 1), OmoLinearChannel(0, 0, 0, 1),
                       OmoLinearChannel(1, 0, 1, 1), OmoLinearChannel(1, 0, 1, 1),
                       OmoLinearChannel(1, 0, 1, 1)};
        s.objects.push_back(it);
    }
    fs::create_directories(p.parent_path());
    if (!ScnWriteFile(p.string().c_str(), s)) fail("cannot write " + p.string());
}

void build_cmn(const fs::path& tables, const fs::path& dat)
{
    struct kind {
        const char* name;
        int slots, items;
    };
    const kind kinds[] = {{"sea", 5, 5}, {"air", 20, 4}, {"geo", 8, 17}, {"sub", 5, 5}};
    for (const kind& k : kinds) {
        const std::string text = slurp(tables / (std::string(k.name) + ".txt"));
        const cmn_file f = read_cmn(text);
        check_cmn(k.name, f, k.slots);
        spit(dat / "scene" / (std::string(k.name) + ".cmn"), databuild::to_sjis(text));
        std::vector<std::string> names = {k.name};
        if (std::string(k.name) == "air") names.push_back("airb");
        std::set<int> done;
        for (const cmd& c : f.cmds) {
            if (c.scene < 0 || c.scene > 99) fail(std::string(k.name) + ": scene number outside 0-99");
            if (!done.insert(c.scene).second) continue;
            const float dz = c.code == 10 ? -400.0f : 600.0f;
            for (const std::string& n : names) {
                char file[32];
                std::snprintf(file, sizeof file, "%s%02d.scn", n.c_str(), c.scene);
                write_scene(dat / "scene" / file, k.items, 300.0f * c.lane, 100.0f * c.alt, dz);
            }
        }
    }
}

// Model numbers (side x 100 + class) of a unit table.
std::vector<int> models(const fs::path& p)
{
    std::vector<int> out;
    for (const auto& r : table(p)) out.push_back(std::atoi(r.at("side").c_str()) * 100 + std::atoi(r.at("no").c_str()));
    return out;
}

void build_arms(const fs::path& tables, const fs::path& units, const fs::path& dat)
{
    std::map<std::pair<char, int>, arms_rec> pattern;
    for (const auto& r : table(tables / "arms.txt")) {
        const char l = r.at("letter")[0];
        const int v = std::atoi(r.at("variant").c_str()), g = std::atoi(r.at("group").c_str()),
                  pt = std::atoi(r.at("point").c_str());
        if (v < 0 || v > 1 || g < 0 || g > 9 || pt < 0 || pt > 3) fail("arms: variant, group or point out of range");
        arms_rec& a = pattern[{l, v}];
        a.variant = uint8_t(v);
        float* xyz = a.pos[g * 4 + pt];
        xyz[0] = float(std::atof(r.at("x").c_str()));
        xyz[1] = float(std::atof(r.at("y").c_str()));
        xyz[2] = float(std::atof(r.at("z").c_str()));
    }
    const std::pair<char, const char*> sources[] = {
        {'s', "ship_classes.txt"}, {'d', "submarine_classes.txt"}, {'a', "aircraft.txt"}};
    std::string out;
    for (const auto& [letter, file] : sources)
        for (int m : models(units / file))
            for (int v = 0; v < 2; ++v) {
                auto it = pattern.find({letter, v});
                if (it == pattern.end()) continue;
                arms_rec a = it->second;
                std::snprintf(a.name, sizeof a.name, "%c%03d", letter, m);
                out.append(reinterpret_cast<const char*>(&a), sizeof a);
            }
    spit(dat / "arms" / "arms.dat", out);
}

placement_rec place(const std::map<std::string, std::string>& r, int kind)
{
    placement_rec p{};
    p.pos[0] = float(std::atof(r.at("x").c_str()));
    p.pos[1] = float(std::atof(r.at("y").c_str()));
    p.pos[2] = float(std::atof(r.at("z").c_str()));
    p.heading = float(std::atof(r.at("heading").c_str()));
    p.kind = kind;
    return p;
}

std::string groups(const std::map<int, std::pair<int, std::vector<placement_rec>>>& g)
{
    std::string out;
    for (const auto& [no, v] : g) {
        const placement_group_header h{0, v.first, int32_t(v.second.size())};
        out.append(reinterpret_cast<const char*>(&h), sizeof h);
        for (const placement_rec& p : v.second) out.append(reinterpret_cast<const char*>(&p), sizeof p);
    }
    return out;
}

void build_structures(const fs::path& tables, const fs::path& dat)
{
    std::map<int, std::pair<int, std::vector<placement_rec>>> berths;
    for (const auto& r : table(tables / "berths.txt")) {
        const int g = std::atoi(r.at("group").c_str()), k = std::atoi(r.at("kind").c_str());
        if (g < 0 || g > 2) fail("berths: layout outside 0-2");
        if (k < 0 || k >= BERTH_KINDS) fail("berths: kind outside 0-13");
        berths[g].first = g;
        berths[g].second.push_back(place(r, k));
    }
    if (berths.size() != 3) fail("berths: layouts 0, 1 and 2 are needed");
    spit(dat / "structures" / "str00.dat", groups(berths));
    std::map<int, std::map<int, std::pair<int, std::vector<placement_rec>>>> trees;
    for (const auto& r : table(tables / "trees.txt")) {
        const int f = std::atoi(r.at("file").c_str()), g = std::atoi(r.at("group").c_str());
        if (f < 1 || f > 3 || g < 0 || g > 2) fail("trees: file outside 1-3 or group outside 0-2");
        auto& e = trees[f][g];
        e.first = std::atoi(r.at("tree").c_str());
        e.second.push_back(place(r, 0));
    }
    for (int f = 1; f <= 3; ++f) {
        if (trees[f].size() != 3) fail("trees: every file needs groups 0, 1 and 2");
        char name[16];
        std::snprintf(name, sizeof name, "str%02d.dat", f);
        spit(dat / "structures" / name, groups(trees[f]));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: kv_battledata <tables dir> <unit tables dir> <dat dir>\n");
        return 2;
    }
    try {
        build_cmn(argv[1], argv[3]);
        build_arms(argv[1], argv[2], argv[3]);
        build_structures(argv[1], argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kv_battledata: %s\n", e.what());
        return 1;
    }
    return 0;
}
