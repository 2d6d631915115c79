// The whole program: in this process for what only the inside can see, and as the real binary.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "shell/app.h"
#include "shell/devloss.h"
#include "engine/dlog.h"
#include "shell/wndproc.h"
#include "engine/c3d.h"
#include "platform/d3d8_gl.h"
#include "platform/win.h"
#include "platform/win_seams.h"
#include "tests/support/test_home.h"

namespace {
// A run folder whose data are the built set's pictures and music (the title screen's).
std::string temp_dir()
{
    // mkdtemp writes the chosen name over the six X's in place, so it needs a writable buffer that
    // is still NUL-terminated, which data() gives.
    std::string tmpl = kvtest::home() + "/runXXXXXX";
    EXPECT_NE(mkdtemp(tmpl.data()), nullptr);
    std::string d = tmpl;
    const std::string dat = std::string(KV_RUNTIME_DIR) + "/dat";
    // Only gra and bgm are links; dat itself is a real directory of the run folder.
    EXPECT_EQ(system(("mkdir -p " + d + "/dat && ln -s " + dat + "/gra " + d + "/dat/gra && ln -s " + dat + "/bgm " +
                      d + "/dat/bgm")
                         .c_str()),
              0);
    return d;
}

std::string slurp(const std::string& path)
{
    // A file that cannot be opened yields an empty string, so a caller sees it as text not found
    // rather than as an error.
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// In C++20 u8 literals have their own character type; the cast keeps the UTF-8 bytes and lets them
// be searched for in a std::string.
std::string u8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

struct ProgramRun {
    int status = -1;  // exit code, or -1 when killed by a signal
    std::string err;
};

// Starts the program in dir with the given environment additions; after ms, sends SIGTERM
// (ms < 0: waits for it to end by itself, up to 20 s).
ProgramRun run_program(const std::string& dir, const std::string& lock_dir, const char* video, int ms,
                       const char* extra_env = nullptr)
{
    std::string err_path = dir + "/stderr.txt";
    std::error_code ec;
    // Taking the error code keeps a failed copy from throwing; it is reported as a test failure
    // instead.
    std::filesystem::copy_file(std::string(KV_RUNTIME_DIR) + "/korvel5", dir + "/korvel5",
                               std::filesystem::copy_options::overwrite_existing, ec);
    EXPECT_FALSE(ec) << ec.message();
    pid_t pid = fork();
    // The child leaves only through exec or _exit, so the test framework's exit handlers and
    // buffered output do not run a second time. Status 97, 98 or 99 tells whether chdir, the
    // stderr redirection or exec failed.
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(97);
        setenv("XDG_RUNTIME_DIR", lock_dir.c_str(), 1);
        setenv("SDL_VIDEODRIVER", video, 1);
        // putenv keeps the pointer itself, not a copy, so the string has to live until exec; the
        // callers pass literals.
        if (extra_env) putenv(const_cast<char*>(extra_env));
        if (!freopen(err_path.c_str(), "w", stderr)) _exit(98);
        // A copy in the run folder: the settings it writes beside itself stay there.
        std::string exe = dir + "/korvel5";
        execl(exe.c_str(), "korvel5", static_cast<char*>(nullptr));
        _exit(99);
    }
    int status = 0;
    if (ms >= 0) {
        usleep(static_cast<useconds_t>(ms) * 1000);
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
    } else {
        // 2000 polls of 10 ms make the 20 s. waitpid gives 0 while the child runs, and the poll
        // that reaps it fills in status and ends the loop.
        for (int i = 0; i < 2000 && waitpid(pid, &status, WNOHANG) == 0; ++i) usleep(10000);
        // After a child reaped above this returns -1, not 0, so status stays as it was and nothing
        // is killed. Only a child still running gets SIGKILL, which shows up as status -1.
        if (waitpid(pid, &status, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }
    ProgramRun r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read only after the child has been waited for, so its output is complete.
    r.err = slurp(err_path);
    return r;
}

// Probes by taking the lock itself and letting it go again. It leaves XDG_RUNTIME_DIR of the test
// process pointing at lock_dir.
bool lock_is_free(const std::string& lock_dir)
{
    setenv("XDG_RUNTIME_DIR", lock_dir.c_str(), 1);
    HANDLE h = CreateMutexA(nullptr, TRUE, "KORVEL5");
    // An existing mutex still gives a valid handle, so the handle alone proves nothing; the last
    // error tells a new one from one already held.
    bool free = h && GetLastError() == ERROR_SUCCESS;
    if (h) CloseHandle(h);
    return free;
}
}  // namespace

TEST(Program, PresentsFramesPacedByTheTimerAndEndsOnCloseCommand)
{
    std::string dir = temp_dir();
    // A folder of its own gives each run a separate lock, since an earlier WinMain in this process
    // may still hold the one in its folder.
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    std::thread closer([] {
        Sleep(1000);
        // The close command, as the menu would send it.
        HWND w = GetMainWindow();
        ASSERT_NE(w, nullptr);
        PostMessageA(w, WM_COMMAND, 105, 0);
    });
    g_frame_count = 0;
    Uint32 t0 = SDL_GetTicks();
    int code = WinMain(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    Uint32 spent = SDL_GetTicks() - t0;
    closer.join();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(GetFatalLatch(), 0);
    // A repaint every 40 ms: about 25 frames in the second it ran.
    EXPECT_GE(g_frame_count, 8);
    // The upper bound follows the time really spent: 1200 ms allows 1200 / 40 + 4 = 34 frames. The
    // lower bound is loose, for slow machines.
    EXPECT_LE(g_frame_count, static_cast<int>(spent / 40) + 4);
    EXPECT_EQ(GetMainWindow(), nullptr);
    std::string log = slurp(dir + "/debug.log");
    // rfind from position 0 matches only at the very start, so this must be the log's first line.
    EXPECT_EQ(log.rfind("Build : DirectX 8.1\n", 0), 0u) << log;
    EXPECT_NE(log.find(">-------- end:debug.log --------<"), std::string::npos);
}

// Closes the program's window once it has drawn a few frames.
int run_until_drawn()
{
    std::thread closer([] {
        // Waits at most 5 s. Asking for the window first keeps a frame count left from an earlier
        // run from counting: the window appears only inside WinMain, after the count is zeroed.
        for (int i = 0; i < 500 && (!GetMainWindow() || g_frame_count < 3); ++i) Sleep(10);
        if (HWND w = GetMainWindow()) PostMessageA(w, WM_COMMAND, 105, 0);
    });
    g_frame_count = 0;
    int code = WinMain(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    closer.join();
    return code;
}

TEST(Program, StartsAgainInTheSameProcessOnceItsLockIsReleased)
{
    std::string dir = temp_dir();
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run_until_drawn(), 0);
    // The program keeps its lock to the end of the process: a second start is refused...
    EXPECT_EQ(WinMain(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL), 1);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(u8(u8"既に起動されています")), std::string::npos) << err;
    // ...until the lock is let go.
    win_release_locks();
    EXPECT_EQ(run_until_drawn(), 0);
    // run_until_drawn zeroes the count, so these frames belong to the second run alone.
    EXPECT_GE(g_frame_count, 3);
    EXPECT_EQ(GetFatalLatch(), 0) << GetFatalText();
    EXPECT_EQ(GetMainWindow(), nullptr);
}

TEST(Program, FatalLineEndsTheLoopAndShowsTheKeptText)
{
    std::string dir = temp_dir();
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // The first 777 step logs a fatal line.
    WndHooks hooks = default_wnd_hooks();
    // Static, so that the lambda below can use it without a capture.
    static int steps = 0;
    hooks.spr_dispatch = [](HWND, UINT msg, WPARAM wp, LPARAM) -> LRESULT {
        // The leading !! marks the line as fatal and is not part of the kept text, which is
        // checked below.
        if (msg == WM_TIMER && wp == 777 && steps++ == 0) LogPrintf("!!致命的%s\n", "エラー");
        return 0;
    };
    g_wnd_hooks = hooks;
    ::testing::internal::CaptureStderr();
    int code = WinMain(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    std::string err = ::testing::internal::GetCapturedStderr();
    g_wnd_hooks = default_wnd_hooks();
    EXPECT_EQ(code, 1);
    // One step means the loop ended before another 777 message was dispatched.
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(GetFatalLatch(), 1);
    EXPECT_STREQ(GetFatalText(), "致命的エラー\n");
    // Shown by the destruction and once more by the loop, captioned by the title.
    std::string shown = u8(u8"コルベル5: 致命的エラー\n");
    size_t first = err.find(shown);
    ASSERT_NE(first, std::string::npos) << err;
    EXPECT_NE(err.find(shown, first + 1), std::string::npos) << err;
    // The latch outlives WinMain, so it is cleared here for the later runs in this process.
    app_reset_fatal();
}

TEST(Program, ComFailureEndsBeforeAnythingElse)
{
    win_set_com_fails(true);
    ::testing::internal::CaptureStderr();
    int code = WinMain(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    std::string err = ::testing::internal::GetCapturedStderr();
    win_set_com_fails(false);
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find(u8(u8"COMの初期化に失敗しました\n起動することができません\n")), std::string::npos) << err;
    EXPECT_EQ(err.find("Build"), std::string::npos);
}

TEST(Binary, EndsCleanlyOnACloseEventAndFreesTheLock)
{
    std::string dir = temp_dir();
    ProgramRun r = run_program(dir, dir, "offscreen", 800);
    // Status 0 needs a normal exit; a program simply killed by SIGTERM would give -1.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(slurp(dir + "/debug.log").find(">-------- end:debug.log --------<"), std::string::npos);
    EXPECT_TRUE(lock_is_free(dir));
}

TEST(Binary, SecondStartIsRefusedWithoutTouchingTheDisplay)
{
    std::string dir = temp_dir();
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    // Held by the test process in the same folder that the child is given for its lock, so the
    // child finds it taken.
    HANDLE held = CreateMutexA(nullptr, TRUE, "KORVEL5");
    ASSERT_EQ(GetLastError(), ERROR_SUCCESS);
    // No video driver at all: reaching for the display would fail differently.
    ProgramRun r = run_program(dir, dir, "none-such", -1);
    CloseHandle(held);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(u8(u8"既に起動されています")), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("SDL"), std::string::npos) << r.err;
}

TEST(Binary, MissingDisplayOrGlEndsWithAMessage)
{
    struct Case {
        const char* video;
        // The first case has no such video driver; the second has a working driver but no EGL
        // library to load. Both must end with the same message.
        const char* env;
    } cases[] = {{"none-such", nullptr}, {"offscreen", "SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.video);
        std::string dir = temp_dir();
        ProgramRun r = run_program(dir, dir, c.video, -1, c.env);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(u8(u8"ウィンドウを作成できません")), std::string::npos) << r.err;
        EXPECT_TRUE(lock_is_free(dir));
    }
}

TEST(Program, LostDeviceStopsDrawingAndRecoversAtTheNextFrameTick)
{
    std::string dir = temp_dir();
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    static int steps = 0;
    WndHooks hooks = default_wnd_hooks();
    hooks.spr_dispatch = [](HWND, UINT msg, WPARAM wp, LPARAM) -> LRESULT {
        // Equality, not a lower bound: the device is lost once, and later steps do not undo the
        // recovery.
        if (msg == WM_TIMER && wp == 777 && ++steps == 10) d3d8_gl_set_lost(get_main_device()->GetDevice(), true);
        return 0;
    };
    g_wnd_hooks = hooks;
    static std::atomic<int> frames_at_loss{-1};
    static std::atomic<int> frames_after{-1};
    std::thread watcher([] {
        for (int i = 0; i < 300 && device_state() != 1; ++i) Sleep(10);
        frames_at_loss = g_frame_count;
        // Recovery needs both the state back at 0 and three more frames: with 5 frames at the
        // loss, it waits for 8. Each wait gives up after about 3 s.
        for (int i = 0; i < 300 && (device_state() != 0 || g_frame_count < frames_at_loss + 3); ++i) Sleep(10);
        frames_after = g_frame_count;
        if (device_state() == 0)
            PostMessageA(GetMainWindow(), WM_COMMAND, 105, 0);
        else
            LogPrintf("!!not recovered\n");  // ends the loop even while every message is swallowed
    });
    ::testing::internal::CaptureStderr();
    int code = WinMain(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    ::testing::internal::GetCapturedStderr();
    watcher.join();
    g_wnd_hooks = default_wnd_hooks();
    // Also tells how the loop ended: the close command gives 0, the fatal line of the unrecovered
    // branch 1.
    EXPECT_EQ(code, 0);
    EXPECT_GE(frames_at_loss, 2);
    EXPECT_GE(frames_after, frames_at_loss + 3);
    EXPECT_EQ(device_state(), 0);
    // Both are process-wide, so a failed recovery must not leak into the next test.
    set_device_state(0);
    app_reset_fatal();
}
