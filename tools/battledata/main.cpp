// Builds the battle's sample data from the tables in tools/data/battle: the scene command files
// with their scene files.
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

#include "src.h"
#include "tools/omo/omo_writer.h"
#include "tools/tool_io.h"

namespace fs = std::filesystem;

namespace {

using tool_io::fail;
using tool_io::slurp;
using tool_io::spit;

// Checks the scene command tables and writes the game files made from them. For each of four
// kinds, build_cmn loads the text, read_cmn picks out the commands, and check_cmn runs them
// through offered for many group states before the table is written. Then one scene is written for
// each distinct scene number, or two for the air kind. An exception ends the run with exit code 1,
// and files of the kinds already built remain on disk.
struct cmd {
    int scene, fire, form, lane, alt, code, mask;
};

// pos counts the lines, while pos_lanes keeps only the distinct lane values found on them, so its
// size says nothing about the number of slots.
struct cmn_file {
    std::vector<cmd> cmds;
    int pos = 0;
    std::set<int> pos_lanes;
};

// Empty fields are kept so that column numbers hold: "a,,b" gives three. Even an empty line gives
// one field, which lets read_cmn look at f[0] without a test.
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
        // A column that is absent or holds no number reads as 0, so short lines are accepted.
        auto n = [&](size_t i) { return i < f.size() ? std::atoi(f[i].c_str()) : 0; };
        if (f[0] == "pos") {
            ++out.pos;
            out.pos_lanes.insert(n(4));
        } else if (f[0] == "cmnd") {
            // The values fill cmd in member order, so its members and these columns must be
            // changed together.
            out.cmds.push_back({n(1), n(2), n(6), n(9), n(10), n(11), n(12)});
        }
    }
    return out;
}

// lane is the group's, w and s are the command's lane and code. Lane 0 refuses w of 2, -2 and 10,
// while the side lanes take 0, their own side and 10. Code 30 passes only for lane 10, which takes
// nothing but codes 20 and 30.
bool lane_pass(int lane, int w, int s)
{
    if (lane == 0) return w != 2 && w != -2 && w != 10 && s != 30;
    if (lane == 1) return (w == 0 || w == 1 || w == 2 || w == 10) && s != 30;
    if (lane == -1) return (w == 0 || w == -1 || w == -2 || w == 10) && s != 30;
    return lane == 10 && (s == 20 || s == 30);
}

// Unlike the lanes, the levels share no command: a of 1 suits only h 0, and h 1 needs 2 or 3.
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
        // A land_front of 0 or more replaces the altitude test: front 1 loses the commands with
        // alt 1, front 0 loses none.
        if (land_front >= 0) {
            if (land_front && c.alt == 1) continue;
        } else if (type >= 0 && !alt_pass(alt, c.alt, c.code)) {
            continue;
        }
        if (type >= 0) {
            // Bit n of the mask admits type n: a mask of 5 serves types 0 and 2.
            if (!(c.mask & (1 << type))) continue;
            // alt_pass lets 2 and 3 through at altitude 1; types 0 to 2 keep only 3 of these.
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

// Commands of another formation number skip the offer checks, but their scenes are still written.
const int kForms[] = {0, 1, 2, 4};

void check_cmn(const std::string& name, const cmn_file& f, int slots)
{
    if (f.pos != slots) fail(name + ": " + std::to_string(f.pos) + " pos lines for " + std::to_string(slots) + " slots");
    for (int form : kForms) {
        const std::string fs = "formation " + std::to_string(form);
        // Land groups are tried in lane 0 only and skip the lane and turn-about checks; the pos
        // lanes are still checked after the loop.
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
            // A turn-about does not count as a side move, even when its lane is 1 or -1.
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
        // Rows of five, 60 apart and centred on x 0, each row 40 further back: item 7 stands at x
        // 0, z -40.
        const float x0 = 60.0f * (i % 5) - 120.0f, z0 = -40.0f * (i / 5);
        // The first three channels move the item; the next three stay at 0 and the last three at
        // 1.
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
            // Commands may share a scene number; the first one in the file decides its motion.
            if (!done.insert(c.scene).second) continue;
            const float dz = c.code == 10 ? -400.0f : 600.0f;
            for (const std::string& n : names) {
                char file[32];
                std::snprintf(file, sizeof file, "%s%02d.scn", n.c_str(), c.scene);
                // Lane and altitude scale the drift: lane -1 with alt 2 gives dx -300 and dy 200.
                write_scene(dat / "scene" / file, k.items, 300.0f * c.lane, 100.0f * c.alt, dz);
            }
        }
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
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kv_battledata: %s\n", e.what());
        return 1;
    }
    return 0;
}
