// The message core against a real window under SDL's offscreen driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/win.h"
#include "platform/win_sdl.h"
#include "platform/win_seams.h"

namespace {
struct Rec {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};
// Filled by record_proc with both sent and dispatched messages, so it also shows those that never
// pass through the queue, such as WM_CREATE.
std::vector<Rec> g_seen;

LRESULT record_proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    g_seen.push_back({msg, wp, lp});
    // Until the window is validated, WM_PAINT would be produced again and again.
    if (msg == WM_PAINT) ValidateRect(wnd, nullptr);
    // These two need their default handling: for WM_CLOSE that is destroying the window. The rest
    // is answered with 0, which for WM_CREATE lets creation go on.
    if (msg == WM_CLOSE || msg == WM_SETCURSOR) return DefWindowProcA(wnd, msg, wp, lp);
    return 0;
}

class MsgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win_reset_queue();
        g_seen.clear();
        WNDCLASSEXA cls{};
        cls.cbSize = sizeof cls;
        // Without this style the second press of a double-click would arrive as an ordinary
        // WM_LBUTTONDOWN.
        cls.style = CS_DBLCLKS;
        cls.lpfnWndProc = record_proc;
        cls.lpszClassName = "TEST";
        ASSERT_TRUE(RegisterClassExA(&cls));
        wnd = CreateWindowExA(0, "TEST", "test", WS_POPUP, 0, 0, 1024, 768, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(wnd, nullptr);
        // WM_CREATE is sent from inside CreateWindowExA, so it is recorded before any message is
        // fetched.
        ASSERT_EQ(g_seen.size(), 1u);
        EXPECT_EQ(g_seen[0].msg, WM_CREATE);
        g_seen.clear();
        // Opening a window raises SDL events of its own. They are collected and thrown away, and
        // messages already made are drained, so each test starts with an empty queue.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        drain();
    }
    void TearDown() override
    {
        // Some tests destroy the window themselves.
        if (IsWindow(wnd)) DestroyWindow(wnd);
        win_reset_queue();
    }
    // Every message now queued (WM_PAINT excepted, which is never removed).
    std::vector<MSG> drain()
    {
        std::vector<MSG> out;
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_PAINT) {
                // Validating is what lets the loop end, since the paint message would otherwise be
                // found on each turn.
                ValidateRect(m.hwnd, nullptr);
                continue;
            }
            out.push_back(m);
        }
        return out;
    }
    // Synthetic events carry this id to name the window they are meant for.
    Uint32 id() { return SDL_GetWindowID(win_sdl_window(wnd)); }
    HWND wnd = nullptr;
};
}  // namespace

TEST_F(MsgTest, PostedMessagesComeInOrderAndPeekWithoutRemovalLeavesThem)
{
    PostMessageA(wnd, WM_USER, 1, 0);
    PostMessageA(wnd, WM_USER, 2, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.wParam, 1u);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.wParam, 1u);
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.wParam, 2u);
    // The result is what record_proc returned. Only this message was dispatched, so it is the only
    // one recorded; fetching the first did not call the procedure.
    EXPECT_EQ(DispatchMessageA(&m), 0);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].msg, WM_USER);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MsgTest, QuitStaysForPeekAndEndsGetMessage)
{
    PostMessageA(wnd, WM_USER, 0, 0);
    // The quit waits behind messages already posted, so WM_USER still comes out first.
    PostQuitMessage(3);
    MSG m;
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_USER);
    // A nested pump peeks the quit and leaves it for the enclosing loops.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
        EXPECT_EQ(m.message, WM_QUIT);
    }
    // GetMessageA returns FALSE for the quit, hands over the exit code in wParam and takes the
    // quit away, so the last peek finds nothing.
    EXPECT_FALSE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.wParam, 3u);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(MsgTest, PaintComesOnlyWhenQueueIsEmptyAndWindowInvalid)
{
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    // Invalidated before the post, yet the paint must come after the posted message.
    InvalidateRect(wnd, nullptr, FALSE);
    PostMessageA(wnd, WM_USER, 0, 0);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER);
    // Removing WM_PAINT does not validate; only the window can.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
    }
    // Dispatching reaches record_proc, which validates the window and so ends the paints.
    DispatchMessageA(&m);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MsgTest, WaitTimesOutOrWakesOnAPostFromAnotherThread)
{
    Uint32 t0 = SDL_GetTicks();
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT), WAIT_TIMEOUT);
    EXPECT_GE(SDL_GetTicks() - t0, 10u);

    std::thread poster([this] {
        Sleep(20);
        PostMessageA(wnd, WM_USER, 7, 0);
    });
    t0 = SDL_GetTicks();
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 2000, QS_ALLINPUT), WAIT_OBJECT_0);
    // The post comes after about 20 ms and the timeout would be 2000, so staying under 1000 shows
    // that the post ended the wait.
    EXPECT_LT(SDL_GetTicks() - t0, 1000u);
    poster.join();
    MSG m;
    // The wait only reports the message; it is still there to be fetched.
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.wParam, 7u);
}

TEST_F(MsgTest, PostsFromManyThreadsAllArriveInEachThreadsOrder)
{
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::thread> ts;
    for (int t = 0; t < kThreads; ++t)
        ts.emplace_back([this, t] {
            // Each thread has its own message number and counts up in wParam. WM_USER + 2 with
            // wParam 7 is the eighth post of thread 2, wherever it falls among the others.
            for (int i = 0; i < kEach; ++i) PostMessageA(wnd, WM_USER + t, i, 0);
        });
    for (auto& t : ts) t.join();
    int next[kThreads] = {};
    for (const MSG& m : drain()) {
        int t = static_cast<int>(m.message - WM_USER);
        // Fails on a gap, a duplicate or a swap: if 5 were lost, 6 would be compared with 5.
        ASSERT_EQ(static_cast<int>(m.wParam), next[t]++);
    }
    for (int n : next) EXPECT_EQ(n, kEach);
}

TEST_F(MsgTest, DestroyWindowSendsDestroyAndDropsItsMessages)
{
    PostMessageA(wnd, WM_USER, 0, 0);
    EXPECT_TRUE(DestroyWindow(wnd));
    // Only WM_DESTROY was recorded, so the message posted earlier never reached the procedure.
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].msg, WM_DESTROY);
    EXPECT_FALSE(IsWindow(wnd));
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    // A destroyed window accepts no posts and cannot be destroyed twice.
    EXPECT_FALSE(PostMessageA(wnd, WM_USER, 0, 0));
    EXPECT_FALSE(DestroyWindow(wnd));
}

TEST_F(MsgTest, TranslateMessageGivesTheCharacterRightAfterItsKey)
{
    struct Case {
        bool shift;
        int vk;
        int ch;  // 0: no WM_CHAR
    } cases[] = {{false, 'A', 'a'}, {true, 'A', 'A'}, {true, '1', '!'}, {false, VK_OEM_MINUS, '-'},
                 {false, VK_RETURN, '\r'}, {false, VK_F1, 0}, {false, VK_LEFT, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        // Shift goes through the queue ahead of the key. In the key data, 0x2A in bits 16 to 23 is
        // its scan code and the low word is a repeat count of 1.
        if (c.shift) PostMessageA(wnd, WM_KEYDOWN, VK_SHIFT, 0x002A0001);
        PostMessageA(wnd, WM_KEYDOWN, c.vk, 0x00000001);
        // A marker behind the key: WM_CHAR must come out before it, so it cannot simply be added
        // at the end of the queue.
        PostMessageA(wnd, WM_USER, 0, 0);
        MSG m;
        if (c.shift) {
            ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
            TranslateMessage(&m);  // Shift gives no character
        }
        ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
        EXPECT_EQ(m.message, WM_KEYDOWN);
        EXPECT_EQ(TranslateMessage(&m), c.ch ? TRUE : FALSE);
        ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
        if (c.ch) {
            EXPECT_EQ(m.message, WM_CHAR);
            EXPECT_EQ(m.wParam, static_cast<WPARAM>(c.ch));
            ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
        }
        EXPECT_EQ(m.message, WM_USER);
        // The top two bits mark the release of a key that was down. Without this message Shift
        // would still count as held in the next case.
        if (c.shift) PostMessageA(wnd, WM_KEYUP, VK_SHIFT, static_cast<LPARAM>(0xC02A0001u));
        drain();
    }
}

TEST_F(MsgTest, SdlMouseEventsBecomeMouseMessagesInClientPixels)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = id();
    e.motion.x = 100;
    e.motion.y = 200;
    SDL_PushEvent(&e);
    // SDL_Event is a union, so it is cleared before it takes another kind of event.
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = id();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.clicks = 1;
    e.button.x = 100;
    e.button.y = 200;
    SDL_PushEvent(&e);
    // Only the type changes; window, button and place are kept from the press.
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONDOWN;
    // A click count of 2 is what makes this press a double-click.
    e.button.clicks = 2;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = id();
    // Each notch is worth 120 and negative turns towards the user, so -2 gives the -240 expected
    // below.
    e.wheel.y = -2;
    SDL_PushEvent(&e);

    int ww = 0, wh = 0;
    SDL_GetWindowSize(win_sdl_window(wnd), &ww, &wh);
    // Window coordinates are scaled to the 1024 by 768 client area: in a window 512 wide, x = 100
    // would become 200.
    const LPARAM at = MAKELPARAM(100 * 1024 / ww, 200 * 768 / wh);
    std::vector<MSG> got = drain();
    // Five events give six messages, because the motion also brings a WM_SETCURSOR ahead of its
    // WM_MOUSEMOVE.
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[0].message, static_cast<UINT>(WM_SETCURSOR));
    EXPECT_EQ(got[1].message, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(got[1].lParam, at);
    // wParam holds the buttons down after the event: none for the move, the left one after the
    // press, none after the release.
    EXPECT_EQ(got[1].wParam, 0u);
    EXPECT_EQ(got[2].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(got[2].wParam, MK_LBUTTON);
    EXPECT_EQ(got[2].lParam, at);
    EXPECT_EQ(got[3].message, static_cast<UINT>(WM_LBUTTONUP));
    EXPECT_EQ(got[3].wParam, 0u);
    EXPECT_EQ(got[4].message, static_cast<UINT>(WM_LBUTTONDBLCLK));
    EXPECT_EQ(got[5].message, static_cast<UINT>(WM_MOUSEWHEEL));
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(got[5].wParam), -240);
    EXPECT_EQ(LOWORD(got[5].wParam), MK_LBUTTON);  // the double-click's button is still down
}

TEST_F(MsgTest, SdlKeysBecomeVirtualKeysWithKeyData)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = id();
    e.key.keysym.scancode = SDL_SCANCODE_A;
    SDL_PushEvent(&e);
    e.key.repeat = 1;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.repeat = 0;
    SDL_PushEvent(&e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_RIGHT;
    SDL_PushEvent(&e);
    std::vector<MSG> got = drain();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(got[0].wParam, static_cast<WPARAM>('A'));
    // Repeat count 1 in the low word, scan code 0x1E of the A key in bits 16 to 23.
    EXPECT_EQ(static_cast<DWORD>(got[0].lParam), 0x001E0001u);
    EXPECT_EQ(static_cast<DWORD>(got[1].lParam), 0x401E0001u);  // repeat: previously down
    EXPECT_EQ(got[2].message, static_cast<UINT>(WM_KEYUP));
    // Bit 31 marks the release and bit 30 that the key was down before, which makes the leading C.
    EXPECT_EQ(static_cast<DWORD>(got[2].lParam), 0xC01E0001u);
    EXPECT_EQ(got[3].wParam, static_cast<WPARAM>(VK_RIGHT));
    // Bit 24 tells the arrow from the keypad key that shares scan code 0x4D.
    EXPECT_EQ(static_cast<DWORD>(got[3].lParam), 0x014D0001u);  // extended key
}

TEST_F(MsgTest, CloseEventDestroysTheWindowThroughTheDefaultProcedure)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id();
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
    MSG m;
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_CLOSE));
    // record_proc passes WM_CLOSE on to DefWindowProcA, which destroys the window, so WM_DESTROY
    // is recorded second, within this one dispatch.
    DispatchMessageA(&m);
    EXPECT_FALSE(IsWindow(wnd));
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[1].msg, WM_DESTROY);
}

