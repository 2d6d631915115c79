// The 3D model builder: what it writes from the sample tables, that it writes the same bytes
// every time, the tables it refuses, and that damaged copies of its files are refused by the
// game's readers with a line naming them.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "lwobject/clwo.h"
#include "lwobject/lwo_model.h"
#include "tests/engine/res_fixture.h"
#include "view3d/arms_dat.h"

namespace fs = std::filesystem;

namespace {

// Runs the 3D model builder on scratch copies of the sample tables, then examines its files both
// as raw bytes and through the game's own readers. A run_dir holds the copied tables and every
// output folder; build() fills one folder and files() reads it back for comparison. The unit
// tables decide which models must exist. The damage test builds good files first and spoils copies
// of them, so a refusal can be put down to the damage.
const fs::path kTables = fs::path(KV_SOURCE_DIR) / "tools/data/battle";
const fs::path kUnits = fs::path(KV_SOURCE_DIR) / "tools/data";

// Binary mode keeps the bytes exact for comparison. A file that can't be opened reads as an empty
// string.
std::string text(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The folder name depends only on the process id, so a second run_dir alive in the same process
// would wipe the first one's files.
struct run_dir {
    fs::path dir = fs::temp_directory_path() / ("kv_models_" + std::to_string(::getpid()));
    run_dir()
    {
        fs::remove_all(dir);
        fs::create_directories(dir / "tables");
        for (const auto& e : fs::directory_iterator(kTables)) fs::copy_file(e.path(), dir / "tables" / e.path().filename());
    }
    ~run_dir() { fs::remove_all(dir); }
    void replace(const std::string& file, const std::string& from, const std::string& to) const
    {
        std::string t = text(dir / "tables" / file);
        const size_t at = t.find(from);
        // A failure here leaves only replace(), not the calling test, which goes on with the table
        // unchanged and is still marked as failed.
        ASSERT_NE(at, std::string::npos) << from;
        t.replace(at, from.size(), to);
        std::ofstream(dir / "tables" / file, std::ios::binary | std::ios::trunc) << t;
    }
    int build(const std::string& out, std::string* err) const
    {
        // The unit folder comes before the table folder here. The work folder is a sibling of the
        // output folder, so files() never picks up its contents; each build also overwrites
        // err.txt.
        const std::string cmd = std::string(KV_MODELS) + " " + kUnits.string() + " " + (dir / "tables").string() + " " +
                                (dir / out).string() + " " + (dir / (out + "_work")).string() + " 2> " +
                                (dir / "err.txt").string();
        const int status = std::system(cmd.c_str());
        *err = text(dir / "err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::map<std::string, std::string> files(const std::string& out) const
    {
        std::map<std::string, std::string> m;
        // Keys are relative to the output folder, as in arms/arms.dat, so the same file has the
        // same key in two different runs.
        for (const auto& e : fs::recursive_directory_iterator(dir / out))
            if (e.is_regular_file()) m[fs::relative(e.path(), dir / out).string()] = text(e.path());
        return m;
    }
};

// Model numbers (side x 100 + class) of a unit table.
std::vector<int> numbers(const fs::path& p)
{
    std::istringstream in(text(p));
    std::vector<int> out;
    std::string line;
    bool head = false;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // The first line that is neither blank nor a # comment is the column header and holds no
        // numbers.
        if (!head) {
            head = true;
            continue;
        }
        std::istringstream w(line);
        int side = 0, no = 0;
        w >> side >> no;
        // Side 1, class 4 gives 104. This stays unique as long as class numbers are below 100.
        out.push_back(side * 100 + no);
    }
    return out;
}

bool has(const LogCapture& l, const std::string& part) { return l.Text().find(part) != std::string::npos; }

}  // namespace

TEST(Models, EveryClassHasItsModelAndMountPointsAndTwoRunsAgree)
{
    run_dir r;
    std::string err;
    ASSERT_EQ(r.build("a", &err), 0) << err;
    ASSERT_EQ(r.build("b", &err), 0) << err;
    const auto a = r.files("a"), b = r.files("b");
    // Equal counts, together with every name of the first run being found in the second, prove
    // that both runs wrote the same set of files.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        auto it = b.find(name);
        ASSERT_NE(it, b.end()) << name;
        // A plain truth check, so a mismatch prints the file name and not the whole binary
        // content.
        EXPECT_TRUE(it->second == bytes) << name << " differs between two runs";
    }
    const std::pair<char, const char*> tables[] = {{'s', "ship_classes.txt"}, {'d', "submarine_classes.txt"},
                                                   {'a', "aircraft.txt"}};
    const std::string arms = (r.dir / "a/arms/arms.dat").string();
    // The file must be a whole number of records, with no header or tail.
    EXPECT_EQ(a.at("arms/arms.dat").size() % sizeof(arms_rec), 0u);
    for (const auto& [letter, file] : tables) {
        const std::vector<int> models = numbers(kUnits / file);
        // Without this an empty list would let the loop below pass with nothing checked.
        ASSERT_FALSE(models.empty()) << file;
        for (int m : models) {
            char name[16];
            // The letter and three digits pick the file: side 0, class 4 of the ships becomes
            // s004, thus arms/s004.omo.
            std::snprintf(name, sizeof name, "%c%03d", letter, m);
            EXPECT_EQ(a.count(std::string("arms/") + name + ".omo"), 1u) << name;
            arms_rec rec{};
            // Ships fire from both tables; submarines and aircraft have torpedo or bomb points.
            EXPECT_EQ(arms_find(name, 0, &rec, arms.c_str()), 1) << name;
            if (letter != 'd') EXPECT_EQ(arms_find(name, 1, &rec, arms.c_str()), 1) << name;
        }
    }
    // These models and layouts belong to no unit table row, so they are listed by name.
    for (const char* f : {"arms/bomb00.omo", "arms/bomb04.omo", "arms/m001.omo", "arms/m024.omo",
                          "structures/air_j.omo", "structures/air_a.omo", "structures/sairport_j.omo",
                          "structures/sairport_a.omo", "structures/port_g.omo", "structures/pearl.omo",
                          "structures/mid.omo", "structures/factory.omo", "structures/oil.omo",
                          "structures/forest.omo", "structures/sforest.omo", "structures/gare.omo",
                          "structures/tree00.omo", "structures/tree02.omo", "structures/str00.dat",
                          "structures/str01.dat", "structures/str02.dat", "structures/str03.dat"})
        EXPECT_EQ(a.count(f), 1u) << f;
}

TEST(Models, RefusedTables)
{
    // The bad values sit just past the limit where there is one: kind 14 against 0-13, layout 3
    // against 0-2. The tree row names model 9, for which no file exists.
    const struct {
        const char* file;
        const char* from;
        const char* to;
        const char* error;
    } rows[] = {
        {"berths.txt", "0     -800   0  400    0       0", "0     -800   0  400    0       14",
         "kv_models: berths: kind outside 0-13\n"},
        {"berths.txt", "2     500    0  300    180     13", "3     500    0  300    180     13",
         "kv_models: berths: layout outside 0-2\n"},
        {"trees.txt", "1    1     1    500", "1    1     9    500", "kv_models: trees: no model structures/tree09.omo\n"},
    };
    for (const auto& row : rows) {
        run_dir r;
        r.replace(row.file, row.from, row.to);
        std::string err;
        EXPECT_EQ(r.build("out", &err), 1) << row.file;
        EXPECT_EQ(err, row.error) << row.file;
    }
}

// Adds nothing of its own; it gives the test its suite name and the dev_ that the model loader
// needs.
class ModelsDamaged : public RecEngine {};

TEST_F(ModelsDamaged, TruncatedFilesAndOverlongCountsAreRefusedWithTheirNames)
{
    run_dir r;
    std::string err;
    ASSERT_EQ(r.build("out", &err), 0) << err;
    const fs::path out = r.dir / "out";
    // A model cut short.
    const std::string model = text(out / "arms/s004.omo");
    const fs::path cut = r.dir / "cut.omo";
    std::ofstream(cut, std::ios::binary) << model.substr(0, model.size() / 2);
    // Opened before the readers run, since their messages are searched for further down.
    LogCapture log(("models_log_" + std::to_string(::getpid()) + ".txt").c_str());
    // The undamaged model has to load first. Otherwise a null for the cut copy could just as well
    // come from the device or the path.
    CLwo* whole = CreateOmoModel(dev_, (out / "arms/s004.omo").string().c_str(), 0);
    ASSERT_NE(whole, nullptr);
    whole->Release();
    EXPECT_EQ(CreateOmoModel(dev_, cut.string().c_str(), 0), nullptr);
    // A berth layout whose count runs past the end of the file.
    std::string berths = text(out / "structures/str00.dat");
    const int32_t huge = 100000;
    // Overwrites the four bytes at offset 8, the count of group 0. The file length stays the same,
    // so the count is the only thing wrong.
    berths.replace(8, 4, reinterpret_cast<const char*>(&huge), 4);
    // Keeps the original file name, because the expected log line contains it.
    const fs::path bad = r.dir / "str00.dat";
    std::ofstream(bad, std::ios::binary) << berths;
    placement_group g;
    EXPECT_FALSE(placement_berths(0, &g, bad.string().c_str()));
    EXPECT_TRUE(has(log, "str00.dat] : group 0 count 100000 overruns the file\n")) << log.Text();
    // The mount-point file cut inside a record keeps its whole records.
    const std::string arms = text(out / "arms/arms.dat");
    const fs::path short_arms = r.dir / "arms.dat";
    // Leaves one complete record followed by 487 bytes of the next.
    std::ofstream(short_arms, std::ios::binary) << arms.substr(0, sizeof(arms_rec) + 487);
    arms_rec first{};
    std::memcpy(&first, arms.data(), sizeof first);
    // Five name bytes in a zeroed buffer of six, so the string is terminated even when the
    // record's name uses all five.
    char name[6] = {};
    std::memcpy(name, first.name, 5);
    arms_rec got{};
    EXPECT_EQ(arms_find(name, first.variant, &got, short_arms.string().c_str()), 1);
    arms_rec second{};
    std::memcpy(&second, arms.data() + sizeof(arms_rec), sizeof second);
    std::memcpy(name, second.name, 5);
    // If the second record had the same name and variant as the first, the lookup would rightly
    // find the first, so the check is made only when they differ. strnlen stops at five because
    // the stored name may have no terminator.
    if (std::string(name) != std::string(first.name, strnlen(first.name, 5)) || second.variant != first.variant)
        EXPECT_EQ(arms_find(name, second.variant, &got, short_arms.string().c_str()), 0);
}
