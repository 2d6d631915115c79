// The input-method object over SDL text events injected into a real window.
#include "engine/cime.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/main_wnd.h"
#include "data/run_state.h"
#include "platform/imm.h"
#include "platform/win.h"
#include "platform/win_sdl.h"
#include "platform/win_seams.h"
#include "tests/support/log_capture.h"

namespace {
// Filled by the window procedure and read by the tests. The procedure is a plain function that
// cannot reach the fixture, so they live at file level.
CIme* g_ime = nullptr;
std::vector<UINT> g_consumed;
std::string g_chars;
std::vector<WPARAM> g_keys;
std::vector<std::string> g_comp_seen;

// Offers each message to the input-method object first. Those it takes are recorded with the
// composition text as it stands at that moment, which shows whether a message sees its own string
// or a later one; the rest are sorted into characters and keys. The null check covers messages
// sent while the window is being created, before CreateIme has returned.
LRESULT ime_proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (g_ime && g_ime->HandleMessage(wnd, msg, wp, lp)) {
        g_consumed.push_back(msg);
        g_comp_seen.push_back(g_ime->GetText(0));
        return 0;
    }
    if (msg == WM_CHAR) g_chars += char(wp);
    if (msg == WM_KEYDOWN) g_keys.push_back(wp);
    // A window that is not validated keeps producing WM_PAINT, and pump() would then never find
    // the queue empty.
    if (msg == WM_PAINT) ValidateRect(wnd, nullptr);
    return 0;
}

// SDL text events carry UTF-8, and since C++20 a u8 literal has its own character type, so it
// needs this cast to become a std::string.
std::string u8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

class ImeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win_reset_queue();
        WNDCLASSEXA cls{};
        cls.cbSize = sizeof cls;
        cls.lpfnWndProc = ime_proc;
        cls.lpszClassName = "IMETEST";
        ASSERT_TRUE(RegisterClassExA(&cls));
        wnd = CreateWindowExA(0, "IMETEST", "ime", 0, 0, 0, 320, 240, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(wnd, nullptr);
        g_ime = CreateIme(wnd);
        ASSERT_NE(g_ime, nullptr);
        // Creating the window leaves events behind. They are thrown away at the SDL level and then
        // pumped out of the message queue before the records are emptied, so that a test sees only
        // what it injects.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        pump();
        g_consumed.clear();
        g_chars.clear();
        g_keys.clear();
        g_comp_seen.clear();
    }
    void TearDown() override
    {
        // Input is closed and the object released while its window still exists; the queue is
        // emptied last, so nothing leaks into the next test.
        if (g_ime) g_ime->SetInputMode(0);
        SafeRelease(g_ime);
        if (IsWindow(wnd)) DestroyWindow(wnd);
        win_reset_queue();
    }
    // Dispatches every queued message, as the game's loop does.
    void pump()
    {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    Uint32 id() { return SDL_GetWindowID(win_sdl_window(wnd)); }
    // Injects composition text; an empty string ends the composition. The event starts zeroed and
    // the copy stops one byte short, so the text stays terminated, and longer text is cut.
    void editing(const std::string& utf8)
    {
        SDL_Event e{};
        e.type = SDL_TEXTEDITING;
        e.edit.windowID = id();
        std::strncpy(e.edit.text, utf8.c_str(), sizeof e.edit.text - 1);
        SDL_PushEvent(&e);
    }
    void input(const std::string& utf8)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = id();
        std::strncpy(e.text.text, utf8.c_str(), sizeof e.text.text - 1);
        SDL_PushEvent(&e);
    }
    // Only the scancode is filled in, so the message layer has to derive the virtual key and any
    // character from that alone.
    void key(SDL_Scancode sc, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = id();
        e.key.keysym.scancode = sc;
        e.key.timestamp = SDL_GetTicks();
        SDL_PushEvent(&e);
    }
    HWND wnd = nullptr;
};

TEST_F(ImeTest, CompositionEndingInAResultPostsItsShiftJisBytes)
{
    g_ime->SetInputMode(1);
    editing(u8(u8"か"));
    editing(u8(u8"かんじ"));
    editing(u8(u8"漢字"));
    input(u8(u8"漢字"));
    editing("");
    // Everything piles up before the first message is handled: each reads its own strings.
    pump();
    // Five SDL events give six messages: the first one also opens the composition. The result
    // arrives as a composition message of its own whose composition text is already empty, and the
    // empty edit closes it.
    const std::vector<UINT> want = {WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_COMPOSITION,
                                    WM_IME_COMPOSITION,     WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION};
    EXPECT_EQ(g_consumed, want);
    ASSERT_EQ(g_comp_seen.size(), 6u);
    EXPECT_EQ(g_comp_seen[1], "か");
    EXPECT_EQ(g_comp_seen[2], "かんじ");
    EXPECT_EQ(g_comp_seen[3], "漢字");
    EXPECT_EQ(g_comp_seen[4], "");
    // Two kanji: four WM_CHAR bytes in order.
    EXPECT_EQ(g_chars, std::string("\x8A\xBF\x8E\x9A", 4));
    // The result stays readable after the composition has ended, while an index of 2 yields null.
    EXPECT_STREQ(g_ime->GetText(1), "漢字");
    EXPECT_EQ(g_ime->GetText(2), nullptr);
}

TEST_F(ImeTest, CompositionWithoutAResultPostsNothing)
{
    g_ime->SetInputMode(1);
    editing(u8(u8"あ"));
    pump();
    // No end message yet: the composition stays open until the empty edit below.
    EXPECT_EQ(g_consumed, (std::vector<UINT>{WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION}));
    EXPECT_STREQ(g_ime->GetText(0), "あ");
    EXPECT_TRUE(g_chars.empty());
    // Cancelled: the composition ends empty.
    editing("");
    pump();
    EXPECT_EQ(g_consumed.back(), WM_IME_ENDCOMPOSITION);
    EXPECT_STREQ(g_ime->GetText(0), "");
    EXPECT_TRUE(g_chars.empty());
}

TEST_F(ImeTest, DirectTextAndCharactersWithoutShiftJisForm)
{
    g_ime->SetInputMode(1);
    input("a");
    input("b");
    // The first two characters are dropped without a substitute, and the third becomes the single
    // byte 0xB1. None of this text needs a composition first.
    input(u8(u8"é☃ｱ"));  // only the half-width katakana has a Shift-JIS form
    pump();
    EXPECT_EQ(g_chars, std::string("ab\xB1"));
}

// Enter is swallowed both during a composition and shortly after its result, since the press that
// confirms the text may arrive behind it. The pause of 150 ms lets that period run out before
// Enter is tried again.
TEST_F(ImeTest, EnterThatConfirmsACompositionDoesNotReachTheGame)
{
    g_ime->SetInputMode(1);
    editing(u8(u8"に"));
    key(SDL_SCANCODE_RETURN, true);  // taken while composing
    key(SDL_SCANCODE_RETURN, false);
    input(u8(u8"に"));
    key(SDL_SCANCODE_RETURN, true);  // the confirming Enter after the result
    key(SDL_SCANCODE_RETURN, false);
    pump();
    for (WPARAM k : g_keys) EXPECT_NE(k, WPARAM(VK_RETURN));
    EXPECT_EQ(g_chars, "\x82\xC9");  // no carriage return either
    // Later, with nothing composing, Enter is a key again.
    SDL_Delay(150);
    // Only the keys are emptied. g_chars still holds the two bytes of the result, so the last
    // check expects them followed by a carriage return.
    g_keys.clear();
    key(SDL_SCANCODE_RETURN, true);
    key(SDL_SCANCODE_RETURN, false);
    pump();
    EXPECT_EQ(g_keys, (std::vector<WPARAM>{WPARAM(VK_RETURN)}));
    EXPECT_EQ(g_chars, "\x82\xC9\r");
}

TEST_F(ImeTest, OpenInputMethodTakesPrintableTextFromItself)
{
    // Closed: the keys give characters.
    key(SDL_SCANCODE_A, true);
    key(SDL_SCANCODE_A, false);
    pump();
    EXPECT_EQ(g_chars, "a");
    EXPECT_FALSE(SDL_IsTextInputActive());
    g_ime->SetInputMode(1);
    EXPECT_TRUE(SDL_IsTextInputActive());
    g_chars.clear();
    key(SDL_SCANCODE_A, true);  // its text comes as SDL text, not from the key
    // Backspace produces no SDL text, so its character must still come from the key while the
    // input method is open.
    key(SDL_SCANCODE_BACKSPACE, true);
    pump();
    EXPECT_EQ(g_chars, "\b");
}

TEST_F(ImeTest, ModesAndLabels)
{
    const char* label = nullptr;
    EXPECT_EQ(g_ime->GetInputMode(&label), 0);
    EXPECT_STREQ(label, "A");
    g_ime->SetInputMode(2);
    EXPECT_EQ(g_ime->GetInputMode(&label), 2);
    EXPECT_STREQ(label, "ア");
    g_ime->SetInputMode(1);
    EXPECT_EQ(g_ime->GetInputMode(&label), 1);
    EXPECT_STREQ(label, "あ");
    // An unknown mode is accepted without effect: the mode set before, 1, is still there.
    g_ime->SetInputMode(7);  // only writes the modes back
    EXPECT_EQ(g_ime->GetInputMode(), 1);
    EXPECT_EQ(g_ime->GetKanaMode(&label), 0);
    EXPECT_STREQ(label, "ローマ字");
    HIMC imc = ImmGetContext(wnd);
    DWORD conv = 0, sentence = 0;
    // The kana mode is derived from the roman bit of the conversion status. Reading the status
    // first lets that one bit be cleared without disturbing the others, and the mode goes from 0
    // to 1.
    ImmGetConversionStatus(imc, &conv, &sentence);
    ImmSetConversionStatus(imc, conv & ~IME_CMODE_ROMAN, sentence);
    EXPECT_EQ(g_ime->GetKanaMode(&label), 1);
    EXPECT_STREQ(label, "かな");
    ImmReleaseContext(wnd, imc);
    g_ime->SetInputMode(0);
    EXPECT_EQ(g_ime->GetInputMode(), 0);
}

// Calls HandleMessage directly, past the queue, to read its answer: nonzero means the window
// procedure should stop there, zero that the message is left to it.
TEST_F(ImeTest, SetContextIsConsumedOtherMessagesAreNot)
{
    EXPECT_NE(g_ime->HandleMessage(wnd, WM_IME_SETCONTEXT, 1, 0), 0);
    EXPECT_EQ(g_ime->HandleMessage(wnd, WM_IME_NOTIFY, 0, 0), 0);
    EXPECT_EQ(g_ime->HandleMessage(wnd, WM_CHAR, 'a', 0), 0);
}

TEST_F(ImeTest, NoKeyboardLayoutsGivesNoObject)
{
    LogCapture log;
    win_ime_set_layout_count(0);
    EXPECT_EQ(CreateIme(wnd), nullptr);
    // The layout count outlives this test, so it is put back to let the SetUp of later tests
    // create their object.
    win_ime_set_layout_count(1);
    EXPECT_TRUE(log.has("!GetKeyboardLayoutList() : error\n"));
}
}  // namespace
