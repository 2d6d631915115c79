// The name-entry dialog answered by posted characters, keys and clicks through the nested pump,
// and fed by the input method of a real window. The 240 x 72 dialog's corner is (280, 264).
#include "ui/inpstr.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/cime.h"
#include "platform/win_sdl.h"
#include "ui_window_fixture.h"

using uitest::PumpWindow;
using uitest::sprites_of;

namespace {

constexpr int kX = 280, kY = 264;
constexpr int kFieldX = kX + 52, kFieldY = kY + 8;

class NameEntry : public PumpWindow {
protected:
    // Posts one WM_CHAR per byte, so a double-byte character arrives as lead byte, then trail
    // byte. The unsigned type keeps bytes above 0x7F from turning negative in the message
    // parameter.
    void chars(const std::string& s)
    {
        for (unsigned char c : s) post(WM_CHAR, c, 1);
    }
    void ok() { click(kX + 8 + 52, kY + 40 + 16); }
    void cancel() { click(kX + 128 + 52, kY + 40 + 16); }
};

// Recognised by place and width, as the sprites carry no names; a changed dialog layout must be
// followed here. Null while no such sprite exists.
spr* field()
{
    for (spr* s : sprites_of(STR))
        if (s->x == kFieldX && s->y == kFieldY && s->w == 162) return s;
    return nullptr;
}

spr* mode_label()
{
    for (spr* s : sprites_of(STR))
        if (s->x == kX + 22 && s->y == kY + 8) return s;
    return nullptr;
}

// The cursor bar: the 2-pixel box of the field's height.
spr* cursor_bar()
{
    for (spr* s : sprites_of(BOX))
        if (s->w == 2 && s->h == 24) return s;
    return nullptr;
}

// A missing sprite and a sprite without text both give "", since a std::string must not be built
// from a null pointer.
std::string text_of(const spr* s) { return s && s->get_text() ? s->get_text() : ""; }

}  // namespace

TEST_F(NameEntry, OkCopiesTheEditedTextBack)
{
    char buf[17] = "第一艦隊";
    std::string shown;
    float bar_x = 0;
    // Runs inside the dialog's own pump when WM_USER arrives, while its sprites still exist. ok()
    // comes last so that the text and the bar are read before the dialog closes.
    uitest::g_on_user = [&](WPARAM) {
        shown = text_of(field());
        bar_x = cursor_bar()->x;
        ok();
    };
    // Everything is queued before the dialog opens, because inpstr_dlg returns only once it is
    // answered. Home moves the cursor to the front, so the new character goes in before the old
    // text.
    key_down(VK_HOME);
    chars("新");
    post(WM_USER, 0, 0);
    EXPECT_EQ(inpstr_dlg(200, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "新第一艦隊");
    EXPECT_EQ(shown, "新第一艦隊");
    EXPECT_EQ(bar_x, float(kFieldX + 16));  // after the one character before the cursor
}

TEST_F(NameEntry, CancelAndQuitLeaveTheBufferAlone)
{
    char buf[17] = "TF1";
    chars("xyz");
    cancel();
    // The result tells the endings apart: 1 for OK, 2 for Cancel, 0 for a quit.
    EXPECT_EQ(inpstr_dlg(200, buf, sizeof buf), 2);
    EXPECT_STREQ(buf, "TF1");
    chars("xyz");
    PostQuitMessage(0);
    EXPECT_EQ(inpstr_dlg(200, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "TF1");
    // The quit must outlast the nested pump, so that the loop outside the dialog sees it too.
    EXPECT_TRUE(quit_queued());
}

TEST_F(NameEntry, NeverWritesPastTheCallersBuffer)
{
    // 17 bytes of name and a guard behind them.
    char mem[32];
    std::memset(mem, 'Z', sizeof mem);
    std::memcpy(mem, "", 1);
    chars("0123456789ABCDEFGHIJ");
    ok();
    EXPECT_EQ(inpstr_dlg(200, mem, 17), 1);
    // Of the 20 characters typed 16 are kept, which with the terminator fill the 17 bytes.
    EXPECT_STREQ(mem, "0123456789ABCDEF");
    for (int i = 17; i < 32; ++i) EXPECT_EQ(mem[i], 'Z') << i;

    // 15 bytes leave no room for a double-byte character; its trail byte is not taken alone.
    std::memcpy(mem, "", 1);
    chars("0123456789ABCDE");
    // 15 bytes, two more and the terminator would need 18, one over the limit.
    chars("日");
    ok();
    EXPECT_EQ(inpstr_dlg(200, mem, 17), 1);
    EXPECT_STREQ(mem, "0123456789ABCDE");
    for (int i = 17; i < 32; ++i) EXPECT_EQ(mem[i], 'Z') << i;

    // A caller's text that fills its buffer without a terminator is taken cut.
    std::memset(mem, 'Q', sizeof mem);
    ok();
    // With size 8, seven characters are kept and the eighth byte becomes the terminator; mem[8] is
    // already outside.
    EXPECT_EQ(inpstr_dlg(200, mem, 8), 1);
    EXPECT_STREQ(mem, "QQQQQQQ");
    EXPECT_EQ(mem[8], 'Q');
}

TEST_F(NameEntry, ModeIndicatorWithoutInputMethod)
{
    char buf[17] = "";
    std::string label;
    uitest::g_on_user = [&](WPARAM) {
        label = text_of(mode_label());
        cancel();
    };
    post(WM_USER, 0, 0);
    EXPECT_EQ(inpstr_dlg(200, buf, sizeof buf), 2);
    EXPECT_EQ(label, "入力モード");
}

namespace {

// Null until CreateIme has returned, so messages sent while the window is being created go
// straight to uitest::proc.
CIme* g_test_ime = nullptr;

// Like the game's window procedure: the input method sees each message before the sprites.
LRESULT ime_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (g_test_ime && g_test_ime->HandleMessage(w, msg, wp, lp)) return 0;
    return uitest::proc(w, msg, wp, lp);
}

class NameEntryIme : public NameEntry {
protected:
    void SetUp() override
    {
        NameEntry::SetUp();
        WNDCLASSEXA cls{};
        cls.cbSize = sizeof cls;
        cls.lpfnWndProc = ime_proc;
        cls.lpszClassName = "NAMEIME";
        ASSERT_TRUE(RegisterClassExA(&cls));
        ime_wnd = CreateWindowExA(0, "NAMEIME", "ime", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(ime_wnd, nullptr);
        g_test_ime = CreateIme(ime_wnd);
        ASSERT_NE(g_test_ime, nullptr);
        set_inpstr_ime(g_test_ime);
        // Pumping first collects what the new window has caused; otherwise those events would turn
        // up after the flush, in the middle of a test.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        drain();
    }
    void TearDown() override
    {
        // The dialog lets go of the input method before it is released, and the method goes before
        // its window.
        set_inpstr_ime(nullptr);
        SafeRelease(g_test_ime);
        // TearDown also runs after a failed assertion in SetUp, when there may be no window.
        if (IsWindow(ime_wnd)) DestroyWindow(ime_wnd);
        NameEntry::TearDown();
    }
    void sdl_text(Uint32 type, const std::string& utf8)
    {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the type decides which member may be filled. The window ID
        // directs the event to ime_wnd.
        if (type == SDL_TEXTEDITING) {
            e.edit.windowID = SDL_GetWindowID(win_sdl_window(ime_wnd));
            std::strncpy(e.edit.text, utf8.c_str(), sizeof e.edit.text - 1);
        } else {
            e.text.windowID = SDL_GetWindowID(win_sdl_window(ime_wnd));
            std::strncpy(e.text.text, utf8.c_str(), sizeof e.text.text - 1);
        }
        SDL_PushEvent(&e);
    }
    HWND ime_wnd = nullptr;
};

// SDL text events carry UTF-8, unlike the plain literals compared with the dialog's text. char8_t
// is a type of its own, hence the cast.
std::string u8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

}  // namespace

TEST_F(NameEntryIme, ModeIndicatorFollowsTheInputMethodWhichClosesWithTheDialog)
{
    char buf[17] = "";
    std::string labels;
    uitest::g_on_user = [&](WPARAM step) {
        labels += text_of(mode_label()) + "|";
        if (step < 3) {
            // Steps 0, 1 and 2 set modes 1, 2 and 0, each read back in the following step; step 3
            // cancels.
            g_test_ime->SetInputMode(int(step) + 1 > 2 ? 0 : int(step) + 1);
            ticks(1);
            post(WM_USER, step + 1, 0);
        } else {
            cancel();
        }
    };
    post(WM_USER, 0, 0);
    EXPECT_EQ(inpstr_dlg(200, buf, sizeof buf), 2);
    EXPECT_EQ(labels, "A|あ|ア|A|");
    // The first run ended in mode 0 anyway, so only a run begun in mode 2 can show that closing
    // the dialog resets it.
    g_test_ime->SetInputMode(2);
    labels.clear();
    // Starting at step 3 reads the label once and cancels.
    post(WM_USER, 3, 0);
    EXPECT_EQ(inpstr_dlg(200, buf, sizeof buf), 2);
    EXPECT_EQ(labels, "ア|");
    EXPECT_EQ(g_test_ime->GetInputMode(), 0);
}

TEST_F(NameEntryIme, CompositionShowsAtTheCursorAndItsResultIsTyped)
{
    char buf[17] = "ab";
    std::string comp_shown;
    float comp_x = 0, comp_w = 0, bar_x = 0;
    int waited = 0;
    g_test_ime->SetInputMode(1);
    uitest::g_on_user = [&](WPARAM step) {
        auto comp_sprite = []() -> spr* {
            // Picks out the composition by its red text. Green is tested too, because white also
            // has full red.
            for (spr* s : sprites_of(STR))
                if (s->colors[0].r == 1.0f && s->colors[0].g == 0.0f && s->h == 24) return s;
            return nullptr;
        };
        if (step == 0) {
            // The cursor starts behind "ab"; Left puts it between the two letters.
            key_down(VK_LEFT);
            sdl_text(SDL_TEXTEDITING, u8(u8"かん"));
            post(WM_USER, 1, 0);
        } else if (step == 1) {
            spr* c = comp_sprite();
            // The composition takes its way through SDL's queue, so it may need several rounds.
            // After 200 tries the step goes on regardless, and the checks at the end fail instead
            // of the dialog waiting forever.
            if ((!c || text_of(c) != "かん") && ++waited < 200) {
                ticks(1);
                post(WM_USER, 1, 0);
                return;
            }
            comp_shown = text_of(c);
            comp_x = c ? c->x : 0;
            comp_w = c ? c->w : 0;
            bar_x = cursor_bar()->x;
            sdl_text(SDL_TEXTINPUT, u8(u8"漢"));
            sdl_text(SDL_TEXTEDITING, "");
            post(WM_USER, 2, 0);
        } else if (step == 2) {
            // waited runs on from the step before, so 400 limits both waits together.
            if (text_of(field()) != "a漢b" && ++waited < 400) {
                post(WM_USER, 2, 0);
                return;
            }
            ok();
        }
    };
    post(WM_USER, 0, 0);
    EXPECT_EQ(inpstr_dlg(200, buf, sizeof buf), 1);
    EXPECT_EQ(comp_shown, "かん");
    // One 8-pixel letter before the cursor: 332 + 8 = 340.
    EXPECT_EQ(comp_x, float(kFieldX + 8));  // after "a", where the cursor stands
    EXPECT_EQ(comp_w, 32.0f);
    // Two characters of 16 pixels make 32, and the bar stands behind them at 372.
    EXPECT_EQ(bar_x, float(kFieldX + 8 + 32));
    EXPECT_STREQ(buf, "a漢b");
}
