// Builds every 3D sample asset of the data set: weapon models of every class of the unit tables,
// land units, bombs, trees and the ground-scene structures, each made as a LightWave object,
// converted to the engine's model file with its motions, then "arms/arms.dat" with the models'
// mount points and the structure placement files. Every file is read back with the game's
// loaders; the first fault stops the build with the file and the reason.
//   kv_models <unit tables dir> <battle tables dir> <dat dir> <work dir>
#include <cmath>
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

#include "engine/c3d.h"
#include "engine/d3d_init.h"
#include "lwobject/clwo.h"
#include "lwobject/lwo_model.h"
#include "placement.h"
#include "platform/d3d8_rec.h"
#include "tools/models/shapes.h"
#include "tools/omo/omo_writer.h"
#include "tools/tool_io.h"
#include "view3d/arms_dat.h"

namespace fs = std::filesystem;

namespace {

using tool_io::fail;
using tool_io::slurp;
using tool_io::spit;

// A whitespace table: "#" lines are comments, the first other line names the columns.
std::vector<std::map<std::string, std::string>> table(const fs::path& p)
{
    std::istringstream in(slurp(p));
    std::string line;
    std::vector<std::string> cols;
    std::vector<std::map<std::string, std::string>> rows;
    while (std::getline(in, line)) {
        // A comment needs its # in the first column; a line of blanks alone yields no words and is
        // dropped further down.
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
        // Words pair with column names by position. A short row lacks its last columns, which
        // shows up later as a missing column, and surplus words are dropped.
        for (size_t i = 0; i < cols.size() && i < v.size(); ++i) r[cols[i]] = v[i];
        rows.push_back(r);
    }
    return rows;
}

int num(const std::map<std::string, std::string>& r, const char* col, const fs::path& file)
{
    auto it = r.find(col);
    // fail() has to leave by an exception, since the next line reads through the iterator. Text
    // that is not a number passes as 0.
    if (it == r.end()) fail(file.filename().string() + ": no column " + col);
    return std::atoi(it->second.c_str());
}

// The converter: LightWave objects load on a memory device and are read back for writing.
class Converter {
public:
    Converter()
    {
        d3d_ = new RecDirect3D();
        // The recorder is made current and put in place of the Direct3D module before graphics
        // start, so that InitDirectGraphics and CreateDevice3D work against it.
        rec_set_current(d3d_);
        d3d8_override_module(true, &rec_d3d_create);
        if (InitDirectGraphics() != 0) fail("no memory device");
        dev_ = CreateDevice3D(nullptr, 640, 480, make_device_flags(true, false, true), 0, 0);
        if (!dev_) fail("no memory device");
    }
    ~Converter()
    {
        // Taken down in the reverse order of the constructor: the device goes before the graphics
        // it came from, and the module is restored last.
        if (dev_) dev_->Release();
        UninitDirectGraphics();
        rec_set_current(nullptr);
        d3d_->Release();
        d3d8_restore_module();
    }
    C3D* device() const { return dev_; }

private:
    RecDirect3D* d3d_ = nullptr;
    C3D* dev_ = nullptr;
};

struct Made {
    std::string bytes;   // the .omo file
    Vector3 mx, mn;
};

bool finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Turns specs into model files, converting once per key, and remembers what it wrote so that it
// can be checked. conv_ must be set before the first model() call. After all models come
// write_arms() and then validate(), which reads the written files; has_file() answers for the tree
// placements later on.
class Builder {
public:
    Builder(const fs::path& dat, const fs::path& work) : dat_(dat), work_(work) { fs::create_directories(work); }

    // Writes the model under its name (arms/s012.omo); models of one key share their bytes.
    void model(const std::string& rel, const std::string& key, ModelSpec (*make)(const void*), const void* arg,
               const std::string& arms_name)
    {
        // The key must cover everything that make reads from arg, or two different models would
        // share one file's bytes. On a known key make is not called at all.
        auto it = made_.find(key);
        ModelSpec spec;
        if (it == made_.end()) {
            // arg is used only during this call, so callers may pass the address of a loop
            // variable.
            spec = make(arg);
            Made m = convert(rel, key, spec);
            it = made_.emplace(key, m).first;
            motions_[key] = int(spec.motions.size());
            // The points are flattened to x, y, z runs; an empty vector stands for a variant
            // without mount points and gets no record.
            mounts_[key].v[0] = spec.has[0] ? std::vector<float>(&spec.pts[0][0][0], &spec.pts[0][0][0] + ARMS_POINTS * 3)
                                          : std::vector<float>();
            mounts_[key].v[1] = spec.has[1] ? std::vector<float>(&spec.pts[1][0][0], &spec.pts[1][0][0] + ARMS_POINTS * 3)
                                          : std::vector<float>();
        }
        spit(dat_ / rel, it->second.bytes);
        // Files that share a key are still listed one by one, so each is read back.
        files_.push_back({rel, key});
        if (arms_name.empty()) return;
        for (int v = 0; v < 2; ++v) {
            const std::vector<float>& p = mounts_[key].v[v];
            if (p.empty()) continue;
            // Points that were never mounted stay at 0, 0, 0, which validate() takes as unset.
            arms_rec r{};
            std::snprintf(r.name, sizeof r.name, "%s", arms_name.c_str());
            r.variant = uint8_t(v);
            std::memcpy(r.pos, p.data(), sizeof r.pos);
            // The record goes out exactly as it lies in memory, so a change to arms_rec changes
            // the file's layout.
            arms_.append(reinterpret_cast<const char*>(&r), sizeof r);
            arms_keys_.push_back({arms_name, key});
        }
    }

    void write_arms() { spit(dat_ / "arms" / "arms.dat", arms_); }

    // Every model file read back with the game's model loader; every mount point inside its box.
    void validate(Converter& c)
    {
        std::set<std::string> read;
        for (const auto& [rel, key] : files_) {
            const fs::path p = dat_ / rel;
            CLwo* m = CreateOmoModel(c.device(), p.string().c_str(), 0);
            if (!m) fail(rel + ": the model loader refuses it");
            const int layers = m->GetLayerCount();
            bool ok = layers > 0;
            for (int l = 0; l < layers; ++l) ok = ok && m->GetMeshCount(l) > 0;
            Vector3 mx, mn;
            m->GetPlacement(&mx, &mn, -1);
            const int motions = m->motion_count;
            m->Release();
            // The count stored when the spec was made is compared with what the loader found, so a
            // motion lost in writing or reading stops the build.
            if (motions != motions_[key]) fail(rel + ": " + std::to_string(motions) + " motions of " + std::to_string(motions_[key]));
            if (!ok) fail(rel + ": a layer without meshes");
            if (!finite(mx) || !finite(mn)) fail(rel + ": bounds not finite");
            // The box must have thickness on all three axes; a model made of one flat quad would
            // be refused here.
            if (!(mx.x > mn.x && mx.y > mn.y && mx.z > mn.z)) fail(rel + ": empty bounds");
            // Files of one key have the same bytes, so storing the bounds again changes nothing.
            bounds_[key] = {mx, mn};
        }
        for (const auto& [name, key] : arms_keys_) {
            const auto& [mx, mn] = bounds_.at(key);
            for (int v = 0; v < 2; ++v) {
                arms_rec r{};
                const std::string path = (dat_ / "arms" / "arms.dat").string();
                const int got = arms_find(name.c_str(), v, &r, path.c_str());
                if (got < 0) fail("arms/arms.dat: cannot be read");
                // A record that is not found is right only when the builder had no points for that
                // variant; a negative result was already treated as an unreadable file.
                if (got == 0) {
                    if (!mounts_[key].v[v].empty()) fail("arms/arms.dat: " + name + " variant " + std::to_string(v) + " lost");
                    continue;
                }
                for (int i = 0; i < ARMS_POINTS; ++i) {
                    const float* q = r.pos[i];
                    if (q[0] == 0 && q[1] == 0 && q[2] == 0) continue;
                    // Many points lie exactly on the box, such as a tank's muzzle at z = 3.0 where
                    // its barrel ends, so rounding gets a thousandth of slack.
                    const float e = 1e-3f;
                    if (!std::isfinite(q[0]) || !std::isfinite(q[1]) || !std::isfinite(q[2]) || q[0] < mn.x - e ||
                        q[0] > mx.x + e || q[1] < mn.y - e || q[1] > mx.y + e || q[2] < mn.z - e || q[2] > mx.z + e)
                        fail("arms/arms.dat: " + name + " variant " + std::to_string(v) + " point " +
                             std::to_string(i) + " outside its model");
                }
            }
        }
    }

    bool has_file(const std::string& rel) const
    {
        for (const auto& f : files_)
            if (f.first == rel) return true;
        return false;
    }

private:
    Made convert(const std::string& rel, const std::string& key, ModelSpec& spec)
    {
        std::string why;
        std::string stem = key;
        // The key becomes a file name, and a colon is not allowed in one on Windows: "ship:4:0:80"
        // turns into "ship_4_0_80".
        for (char& ch : stem)
            if (ch == ':' || ch == '/' || ch == '.') ch = '_';
        const fs::path lwo = work_ / (stem + ".lwo");
        if (!spec.lwo->save(lwo.string(), &why)) fail(rel + ": " + why);
        CLwo* m = CreateLwoModel(conv_->device(), lwo.string().c_str());
        if (!m) fail(rel + ": the LightWave object does not convert");
        OmoDesc d;
        const bool ok = OmoFromModel(*m, &d);
        // Released before the result is looked at, so a failed capture does not leave the model
        // behind.
        m->Release();
        if (!ok) fail(rel + ": the converted model cannot be captured");
        // The LightWave object holds only shapes, so the motions join here from the spec. A model
        // with motions is marked skinned because its points follow a bone.
        d.motions = spec.motions;
        d.skinned = d.skinned || !spec.motions.empty();
        const fs::path tmp = work_ / (stem + ".omo");
        if (!OmoWriteFile(tmp.string().c_str(), d)) fail(rel + ": cannot write the model file");
        Made out;
        out.bytes = slurp(tmp);
        out.mx = d.bbox_max;
        out.mn = d.bbox_min;
        return out;
    }

public:
    // Borrowed, not owned; the converter must outlive every model() call.
    Converter* conv_ = nullptr;

private:
    fs::path dat_, work_;
    std::map<std::string, Made> made_;
    std::map<std::string, int> motions_;
    struct Mounts {
        std::vector<float> v[2];
    };
    std::map<std::string, Mounts> mounts_;
    std::map<std::string, std::pair<Vector3, Vector3>> bounds_;
    // Path relative to the data directory, then key.
    std::vector<std::pair<std::string, std::string>> files_;
    std::vector<std::pair<std::string, std::string>> arms_keys_;
    std::string arms_;
};

struct ShipArg {
    int type, side;
    float length;
};

// Hull length by class type, stretched by the class's size within its type.
float ship_length(int type, int size, int smallest, int largest)
{
    static const float kBase[13] = {80, 75, 55, 50, 70, 68, 60, 50, 55, 35, 25, 40, 45};
    // When all classes of a type have one size there is no range to divide by, and the middle
    // value 0.5 gives a factor of exactly 1.
    const float f = largest > smallest ? float(size - smallest) / float(largest - smallest) : 0.5f;
    // The factor runs from 0.85 to 1.15 and the result snaps to steps of 5, which lets similar
    // ships share a key. Type 4 has a base of 70: the smallest gives 59.5 and becomes 60, the
    // largest 80.5 and becomes 80.
    return std::round(kBase[type] * (0.85f + 0.3f * f) / 5.0f) * 5.0f;
}

std::string model_name(char letter, int number)
{
    char b[16];
    // The number is padded to three digits: 's' and 12 give "s012".
    std::snprintf(b, sizeof b, "%c%03d", letter, number);
    return b;
}

void build_units(Builder& b, const fs::path& units)
{
    const fs::path ships = units / "ship_classes.txt";
    const auto rows = table(ships);
    std::map<int, std::pair<int, int>> range;   // size range by type
    // A pass of its own, because a ship's length depends on the smallest and largest size of its
    // type over the whole table.
    for (const auto& r : rows) {
        const int t = num(r, "type", ships), s = num(r, "size", ships);
        // try_emplace starts a new type at (s, s) and leaves a known one alone, so the two lines
        // below only ever widen the range.
        auto [it, fresh] = range.try_emplace(t, s, s);
        it->second.first = std::min(it->second.first, s);
        it->second.second = std::max(it->second.second, s);
    }
    for (const auto& r : rows) {
        const int side = num(r, "side", ships), no = num(r, "no", ships), t = num(r, "type", ships);
        // Checked before ship_length, which indexes a table of 13 by type.
        if (t < 0 || t > 12) fail("ship_classes.txt: class type outside 0-12");
        const ShipArg a{t, side, ship_length(t, num(r, "size", ships), range[t].first, range[t].second)};
        // Side 1, number 5 gives 105 and the file s105.omo. Numbers must stay below 100, or they
        // would run into the next side's.
        const int m = side * 100 + no;
        const std::string key = "ship:" + std::to_string(t) + ":" + std::to_string(side) + ":" + std::to_string(int(a.length));
        b.model("arms/" + model_name('s', m) + ".omo", key,
                [](const void* p) {
                    const auto* s = static_cast<const ShipArg*>(p);
                    return make_ship(s->type, s->length, s->side);
                },
                &a, model_name('s', m));
    }
    const fs::path subs = units / "submarine_classes.txt";
    for (const auto& r : table(subs)) {
        const int side = num(r, "side", subs), no = num(r, "no", subs);
        // Size 100 gives 28 + 10 = 38, which rounds to 40. The type 13 is not read by the function
        // below.
        const ShipArg a{13, side, std::round((28.0f + float(num(r, "size", subs)) * 0.1f) / 5.0f) * 5.0f};
        const int m = side * 100 + no;
        const std::string key = "sub:" + std::to_string(side) + ":" + std::to_string(int(a.length));
        b.model("arms/" + model_name('d', m) + ".omo", key,
                [](const void* p) {
                    const auto* s = static_cast<const ShipArg*>(p);
                    // Lengths over 60 are built as 60, though each rounded length keeps its own
                    // key.
                    return make_submarine(std::min(s->length, 60.0f), s->side);
                },
                &a, model_name('d', m));
    }
    const fs::path air = units / "aircraft.txt";
    for (const auto& r : table(air)) {
        const int side = num(r, "side", air), no = num(r, "no", air), kind = num(r, "kind", air);
        if (kind < 0 || kind > 12) fail("aircraft.txt: category outside 0-12");
        const int k[2] = {kind, side};
        const int m = side * 100 + no;
        // Only kind and side shape an aircraft, so all classes that agree on both share one model.
        const std::string key = "air:" + std::to_string(kind) + ":" + std::to_string(side);
        b.model("arms/" + model_name('a', m) + ".omo", key,
                [](const void* p) {
                    const auto* v = static_cast<const int*>(p);
                    return make_aircraft(v[0], v[1]);
                },
                k, model_name('a', m));
    }
    // Land models count from 1, while bombs and trees count from 0.
    for (int n = 1; n <= kLandModels; ++n)
        b.model("arms/" + model_name('m', n) + ".omo", "land:" + std::to_string(n),
                [](const void* p) { return make_land(*static_cast<const int*>(p)); }, &n, model_name('m', n));
    for (int n = 0; n < kBombModels; ++n) {
        char rel[32];
        std::snprintf(rel, sizeof rel, "arms/bomb%02d.omo", n);
        b.model(rel, "bomb:" + std::to_string(n), [](const void* p) { return make_bomb(*static_cast<const int*>(p)); },
                &n, "");
    }
    for (int n = 0; n < kTreeModels; ++n) {
        char rel[40];
        std::snprintf(rel, sizeof rel, "structures/tree%02d.omo", n);
        b.model(rel, "tree:" + std::to_string(n), [](const void* p) { return make_tree(*static_cast<const int*>(p)); },
                &n, "");
    }
    // The address of s stays valid because structure_stems() returns a reference to a static list.
    for (const std::string& s : structure_stems())
        b.model("structures/" + s + ".omo", "str:" + s,
                [](const void* p) { return make_structure(*static_cast<const std::string*>(p)); }, &s, "");
}

placement_rec place(const std::map<std::string, std::string>& r, int kind)
{
    placement_rec p{};
    // at() throws on a missing column and main reports it; a word that is not a number reads as 0.
    p.pos[0] = float(std::atof(r.at("x").c_str()));
    p.pos[1] = float(std::atof(r.at("y").c_str()));
    p.pos[2] = float(std::atof(r.at("z").c_str()));
    p.heading = float(std::atof(r.at("heading").c_str()));
    p.kind = kind;
    return p;
}

std::string groups(const std::map<int, std::pair<int, std::vector<placement_rec>>>& g)
{
    // Groups follow each other in rising order of the map's key, each a header with its record
    // count and then that many records. The key itself is not written; v.first is.
    std::string out;
    for (const auto& [no, v] : g) {
        const placement_group_header h{0, v.first, int32_t(v.second.size())};
        out.append(reinterpret_cast<const char*>(&h), sizeof h);
        for (const placement_rec& p : v.second) out.append(reinterpret_cast<const char*>(&p), sizeof p);
    }
    return out;
}

void build_placements(const Builder& b, const fs::path& tables, const fs::path& dat)
{
    std::map<int, std::pair<int, std::vector<placement_rec>>> berths;
    for (const auto& r : table(tables / "berths.txt")) {
        const int g = std::atoi(r.at("group").c_str()), k = std::atoi(r.at("kind").c_str());
        if (g < 0 || g > 2) fail("berths: layout outside 0-2");
        if (k < 0 || k >= BERTH_KINDS) fail("berths: kind outside 0-13");
        berths[g].first = g;
        berths[g].second.push_back(place(r, k));
    }
    // Every key was checked to be 0, 1 or 2, so three entries mean that all are present.
    if (berths.size() != 3) fail("berths: layouts 0, 1 and 2 are needed");
    spit(dat / "structures" / "str00.dat", groups(berths));
    // File number, then group number, then the tree model with its places.
    std::map<int, std::map<int, std::pair<int, std::vector<placement_rec>>>> trees;
    for (const auto& r : table(tables / "trees.txt")) {
        const int f = std::atoi(r.at("file").c_str()), g = std::atoi(r.at("group").c_str());
        if (f < 1 || f > 3 || g < 0 || g > 2) fail("trees: file outside 1-3 or group outside 0-2");
        auto& e = trees[f][g];
        // Each row names the group's tree again, and the last row read decides.
        e.first = std::atoi(r.at("tree").c_str());
        char rel[40];
        std::snprintf(rel, sizeof rel, "structures/tree%02d.omo", e.first);
        // Needs build_units to have run, since it looks through the files written there.
        if (!b.has_file(rel)) fail(std::string("trees: no model ") + rel);
        e.second.push_back(place(r, 0));
    }
    for (int f = 1; f <= 3; ++f) {
        // Indexing adds an empty entry for a file without rows, so that case fails here too.
        if (trees[f].size() != 3) fail("trees: every file needs groups 0, 1 and 2");
        char name[16];
        std::snprintf(name, sizeof name, "str%02d.dat", f);
        spit(dat / "structures" / name, groups(trees[f]));
    }
    // Read back with the game's readers.
    for (int id = 0; id < 3; ++id) {
        placement_group g;
        const std::string p = (dat / "structures" / "str00.dat").string();
        // Compares the number of records, not their contents.
        if (!placement_berths(id, &g, p.c_str()) || g.recs.size() != berths[id].second.size())
            fail("structures/str00.dat: layout " + std::to_string(id) + " does not read back");
    }
    for (int f = 1; f <= 3; ++f) {
        char name[40];
        std::snprintf(name, sizeof name, "str%02d.dat", f);
        std::vector<placement_group> g;
        const std::string p = (dat / "structures" / name).string();
        if (!placement_trees(f, &g, p.c_str()) || g.size() != 3)
            fail(std::string("structures/") + name + ": does not read back");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: kv_models <unit tables dir> <battle tables dir> <dat dir> <work dir>\n");
        return 2;
    }
    try {
        const fs::path units = argv[1], tables = argv[2], dat = fs::absolute(argv[3]), work = argv[4];
        // Declared before the builder so that it is destroyed after it.
        Converter conv;
        Builder b(dat, work);
        b.conv_ = &conv;
        build_units(b, units);
        b.write_arms();
        // Reads arms.dat from disk, so it must follow write_arms().
        b.validate(conv);
        build_placements(b, tables, dat);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kv_models: %s\n", e.what());
        return 1;
    }
    return 0;
}
