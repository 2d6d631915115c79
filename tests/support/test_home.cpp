#include "tests/support/test_home.h"

#include <execinfo.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/win_seams.h"

#ifdef KV_TEST_ENGINE
#include "engine/config.h"
#include "engine/main_wnd.h"
#endif

namespace fs = std::filesystem;

namespace {
std::string g_home;
std::string g_start_dir;

// Real folders two levels deep, every file and deeper folder a link into the data set.
void mirror(const fs::path& from, const fs::path& to, int depth)
{
    std::error_code ec;
    fs::create_directory(to, ec);
    for (const fs::directory_entry& e : fs::directory_iterator(from, ec)) {
        const fs::path dst = to / e.path().filename();
        if (depth > 0 && e.is_directory(ec))
            mirror(e.path(), dst, depth - 1);
        else
            fs::create_symlink(e.path(), dst, ec);
    }
}

class Home : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        char dir[] = "/tmp/kvtest_XXXXXX";
        if (!mkdtemp(dir)) return;
        g_home = dir;
        char cwd[4096];
        g_start_dir = getcwd(cwd, sizeof cwd) ? cwd : KV_RUNTIME_DIR;
        mirror(fs::path(KV_RUNTIME_DIR) / "dat", fs::path(g_home) / "dat", 2);
        setenv("XDG_RUNTIME_DIR", dir, 1);
        setenv("XDG_CONFIG_HOME", (g_home + "/config").c_str(), 1);
        if (chdir(dir) != 0) return;
        win_reset_queue();  // no message of an earlier test's window reaches this one
#ifdef KV_TEST_ENGINE
        config_set_program_path(kvtest::program_path().c_str());
        app_reset_fatal();  // a fatal line of an earlier test ends no later run
#endif
    }
    void OnTestEnd(const testing::TestInfo&) override
    {
        if (g_home.empty()) return;
        win_release_locks();
#ifdef KV_TEST_ENGINE
        config_set_program_path(kvtest::program_path().c_str());
#endif
        if (chdir(g_start_dir.c_str()) != 0) return;
        std::error_code ec;
        fs::remove_all(g_home, ec);  // links only, never what they point at
        g_home.clear();
    }
};

#ifndef KV_SANITIZE_BUILD
// A crash names where it happened before the program ends, so a rare one can be traced.
void on_crash(int sig)
{
    static const char head[] = "\n*** crashed; the stack:\n";
    (void)!write(STDERR_FILENO, head, sizeof head - 1);
    void* frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
    signal(sig, SIG_DFL);
    raise(sig);
}

void catch_crashes()
{
    void* warm[1];
    backtrace(warm, 1);  // loads the unwinder now, not inside the handler
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) signal(sig, on_crash);
}
#else
void catch_crashes() {}
#endif

const bool g_registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new Home);
    catch_crashes();
    return true;
}();
}  // namespace

namespace kvtest {
const std::string& home() { return g_home; }
std::string program_path() { return g_home + "/korvel5"; }
}  // namespace kvtest
