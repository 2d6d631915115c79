// The key state now: SDL key events count as they arrive, before any message is taken.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/win.h"
#include "platform/win_sdl.h"
#include "platform/win_seams.h"

namespace {
LRESULT quiet_proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcA(wnd, msg, wp, lp); }

void push_key(HWND wnd, SDL_Scancode sc, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = wnd ? SDL_GetWindowID(win_sdl_window(wnd)) : 0;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    SDL_PushEvent(&e);
}
}  // namespace

TEST(AsyncKeyState, FollowsTheKeyboardBeforeTheQueueIsRead)
{
    win_reset_queue();
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = quiet_proc;
    cls.lpszClassName = "ASYNCKEY";
    ASSERT_TRUE(RegisterClassExA(&cls));
    HWND wnd = CreateWindowExA(0, "ASYNCKEY", "keys", 0, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);

    push_key(wnd, SDL_SCANCODE_RSHIFT, true);
    push_key(nullptr, SDL_SCANCODE_A, true);  // no window has it: still held
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0x8000);
    EXPECT_EQ(GetAsyncKeyState(VK_RSHIFT) & 0x8000, 0x8000);
    EXPECT_EQ(GetAsyncKeyState(VK_LSHIFT), 0);
    EXPECT_EQ(GetAsyncKeyState('A') & 0x8000, 0x8000);
    EXPECT_EQ(GetAsyncKeyState('B'), 0);
    EXPECT_EQ(GetAsyncKeyState(0xE8), 0);  // no such key
    // The queued message has not been read: the queue's own key state does not know yet.
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);

    push_key(wnd, SDL_SCANCODE_RSHIFT, false);
    push_key(nullptr, SDL_SCANCODE_A, false);
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetAsyncKeyState('A'), 0);
    DestroyWindow(wnd);
    win_reset_queue();
}
