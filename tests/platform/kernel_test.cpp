// Timer, clock, single-instance mutex, strings and text conversion.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/sjis.h"
#include "platform/win.h"
#include "platform/win_seams.h"
#include "tests/support/test_home.h"

namespace {
// Atomic because the timer may run its callback on another thread.
std::atomic<int> g_calls{0};
void count_cb(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    // The test passes 1 as user, so the sum is the number of calls and also shows that the
    // argument arrives.
    g_calls += static_cast<int>(user);
}
DWORD g_fake = 0;
DWORD fake_clock() { return g_fake; }
}  // namespace

TEST(Timer, PeriodicCallbackRunsUntilKilled)
{
    g_calls = 0;
    UINT id = timeSetEvent(10, 10, count_cb, 1, TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    Sleep(205);
    EXPECT_EQ(timeKillEvent(id), 0u);
    // Taken after the kill, so that a callback still running later would show as a difference.
    int n = g_calls;
    EXPECT_GE(n, 10);  // about 20 at 10 ms
    EXPECT_LE(n, 22);
    Sleep(30);
    EXPECT_EQ(g_calls, n);
    // The id is no longer known, so killing it twice fails.
    EXPECT_NE(timeKillEvent(id), 0u);
}

TEST(Timer, ClockCanBeInjected)
{
    win_set_clock(fake_clock);
    g_fake = 12345;
    EXPECT_EQ(timeGetTime(), 12345u);
    // Brings the real clock back; otherwise time would stand still for later tests.
    win_set_clock(nullptr);
    DWORD a = timeGetTime();
    Sleep(20);
    // Unsigned subtraction gives the right difference even if the counter wraps in between.
    EXPECT_GE(timeGetTime() - a, 20u);
}

TEST(Mutex, SecondHolderSeesItExistsUntilTheFirstCloses)
{
    // The test's own folder holds the lock.
    ASSERT_EQ(win_lock_dir(), kvtest::home());

    HANDLE a = CreateMutexA(nullptr, TRUE, "KORVEL5");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // An existing name still yields a valid handle; only GetLastError tells the two cases apart,
    // so it is read straight after the call.
    HANDLE b = CreateMutexA(nullptr, TRUE, "KORVEL5");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // The second one releasing does not free the first one's hold.
    ReleaseMutex(b);
    CloseHandle(b);
    HANDLE c = CreateMutexA(nullptr, TRUE, "KORVEL5");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(c);
    CloseHandle(a);
    // Success here also shows that the error left by the earlier call is reset.
    HANDLE d = CreateMutexA(nullptr, TRUE, "KORVEL5");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseHandle(d);
    // A name cannot lead out of the lock folder.
    EXPECT_EQ(CreateMutexA(nullptr, TRUE, "../x"), nullptr);
}

TEST(Mutex, ReleasingTheLocksLetsTheSameProcessTakeThemAgain)
{
    HANDLE a = CreateMutexA(nullptr, TRUE, "KORVEL5");
    ASSERT_NE(a, nullptr);
    CreateMutexA(nullptr, TRUE, "KORVEL5");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    win_release_locks();  // a and the second handle are gone
    // The handle went stale with the release, so closing it must fail.
    EXPECT_FALSE(CloseHandle(a));
    HANDLE b = CreateMutexA(nullptr, TRUE, "KORVEL5");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseHandle(b);

    // The folder is read at each call, not kept from the first.
    const std::string other = kvtest::home() + "/other";
    ASSERT_EQ(mkdir(other.c_str(), 0700), 0);
    setenv("XDG_RUNTIME_DIR", other.c_str(), 1);
    EXPECT_EQ(win_lock_dir(), other);
    HANDLE c = CreateMutexA(nullptr, TRUE, "KORVEL5");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // The file name carries the user id: user 1000 gets KORVEL5-1000.lock.
    EXPECT_EQ(access((other + "/KORVEL5-" + std::to_string(getuid()) + ".lock").c_str(), F_OK), 0);
    CloseHandle(c);
}

TEST(Strings, ResourcesAreShiftJisAndCut)
{
    char buf[100];
    EXPECT_EQ(LoadStringA(nullptr, 109, buf, sizeof buf), 7);
    EXPECT_STREQ(buf, "KORVEL5");
    // The length is in bytes without the terminator: four two-byte characters and one digit make
    // 9.
    EXPECT_EQ(LoadStringA(nullptr, 103, buf, sizeof buf), 9);
    EXPECT_STREQ(buf, "\x83\x52\x83\x8B\x83\x78\x83\x8B" "5");  // コルベル5
    EXPECT_EQ(win_sjis_to_utf8(buf), std::string(reinterpret_cast<const char*>(u8"コルベル5")));
    // Five bytes hold four and the terminator, here exactly two whole characters.
    EXPECT_EQ(LoadStringA(nullptr, 103, buf, 5), 4);
    // An unknown id returns 0 and empties the buffer.
    EXPECT_EQ(LoadStringA(nullptr, 999, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
}

TEST(Strings, BadShiftJisBecomesQuestionMarks)
{
    // The pair 85 40 stands for no character. Only the lead byte is replaced; 40 is read again as
    // a plain @.
    EXPECT_EQ(win_sjis_to_utf8("a\x85\x40" "b"), "a?@b");
}

TEST(Strings, LeadBytesAndWholeCharacters)
{
    struct Case {
        unsigned b;
        // The cases sit on the edges of the ranges: lead is 81 to 9F and E0 to FC, while wide also
        // takes 80, A0, FD and FF but not the single-byte katakana A1 to DF.
        bool lead, wide;
    } cases[] = {{0x7F, false, false}, {0x80, false, true}, {0x81, true, true}, {0x9F, true, true},
                 {0xA0, false, true},  {0xA1, false, false}, {0xDF, false, false}, {0xE0, true, true},
                 {0xFC, true, true},   {0xFD, false, true},  {0xFF, false, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(sjis_is_lead(c.b), c.lead) << c.b;
        EXPECT_EQ(sjis_is_lead_wide(c.b), c.wide) << c.b;
    }
    const char text[] = "a\x83\x52" "b\x83";  // a, コ, b, half of a character
    // One, two and one bytes make 4; the lone lead byte at the end is left out.
    EXPECT_EQ(sjis_whole_len(text, 5), 4);
    EXPECT_EQ(sjis_whole_len(text, 4), 4);
    EXPECT_EQ(sjis_whole_len(text, 2), 1);  // the cut falls inside コ
    EXPECT_EQ(sjis_whole_len(text, 0), 0);
}
