// The battle data builder: what it writes from the sample tables, and the tables it refuses.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Runs the battle data builder as a separate program on a scratch copy of the sample tables and
// checks its exit status, output files and error text. A run_dir makes the copy, replace() may
// spoil one table in it, and build() then starts the program and collects its error output. The
// source tables are only read.
const fs::path kTables = fs::path(KV_SOURCE_DIR) / "tools/data/battle";
const fs::path kUnits = fs::path(KV_SOURCE_DIR) / "tools/data";

struct run_dir {
    // The process id keeps test programs running side by side apart. Within one process the path
    // is the same each time, so only one run_dir may exist at once.
    fs::path dir = fs::temp_directory_path() / ("kv_battledata_" + std::to_string(::getpid()));
    run_dir()
    {
        // Clears what an interrupted run with the same process id may have left.
        fs::remove_all(dir);
        fs::create_directories(dir / "tables");
        for (const auto& e : fs::directory_iterator(kTables)) fs::copy_file(e.path(), dir / "tables" / e.path().filename());
    }
    ~run_dir() { fs::remove_all(dir); }
    std::string text(const fs::path& p) const
    {
        std::ifstream f(p, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }
    void replace(const std::string& file, const std::string& from, const std::string& to) const
    {
        std::string t = text(dir / "tables" / file);
        const size_t at = t.find(from);
        // The text must still be in the sample table, or the case would test an unchanged file.
        // Only the first occurrence is replaced.
        ASSERT_NE(at, std::string::npos) << from;
        t.replace(at, from.size(), to);
        std::ofstream(dir / "tables" / file, std::ios::binary | std::ios::trunc) << t;
    }
    // Exit status of the builder; its error line into err.
    int build(std::string* err) const
    {
        const std::string cmd = std::string(KV_BATTLEDATA) + " " + (dir / "tables").string() + " " + kUnits.string() +
                                " " + (dir / "out").string() + " 2> " + (dir / "err.txt").string();
        const int status = std::system(cmd.c_str());
        *err = text(dir / "err.txt");
        // The exit code is packed inside the wait status: exit 1 arrives as 256. Without a normal
        // exit the result is -1, which matches neither the 0 nor the 1 the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

}  // namespace

TEST(BattleData, SampleTablesBuild)
{
    run_dir r;
    std::string err;
    ASSERT_EQ(r.build(&err), 0) << err;
    for (const char* k : {"sea", "air", "geo", "sub"}) EXPECT_TRUE(fs::exists(r.dir / "out/scene" / (std::string(k) + ".cmn")));
    EXPECT_TRUE(fs::exists(r.dir / "out/scene/airb00.scn"));
    EXPECT_TRUE(fs::exists(r.dir / "out/scene/geo33.scn"));
    // The labels are Shift-JIS: 直 is 0x92BC.
    EXPECT_NE(r.text(r.dir / "out/scene/sea.cmn").find("\x92\xbc"), std::string::npos);
}

TEST(BattleData, RefusedTables)
{
    // Each row spoils one thing; the last, for example, drops a single pos line, leaving 19 for 20
    // slots.
    const struct {
        const char* file;
        const char* from;
        const char* to;
        const char* error;
    } rows[] = {
        {"air.txt", "cmnd,6,1,", "cmnd,6,0,",
         "kv_battledata: air: formation 0 lane -1 altitude 1 type 0 offers no firing command\n"},
        {"geo.txt", "cmnd,3,1,", ";cmnd,3,1,",
         "kv_battledata: geo: formation 0 front 1 offers 3 commands\n"},
        {"sub.txt", ",10,18,0,-1,1,0,0,10,0,104", ",10,18,0,-1,1,0,0,0,0,104",
         "kv_battledata: sub: formation 0 lacks the turn-about or a side move\n"},
        {"air.txt", "pos,-475,100,-3000,0\n", "", "kv_battledata: air: 19 pos lines for 20 slots\n"},
    };
    // A fresh copy for each row, so one row's damage can't cause the next row's error.
    for (const auto& row : rows) {
        run_dir r;
        r.replace(row.file, row.from, row.to);
        std::string err;
        EXPECT_EQ(r.build(&err), 1) << row.file;
        EXPECT_EQ(err, row.error) << row.file;
    }
}
