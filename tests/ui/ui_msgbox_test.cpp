// Message boxes answered by posted mouse and key messages through the nested pump, on an
// 800 x 600 screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/win_sdl.h"
#include "ui/msgbox.h"
#include "ui/slider.h"
#include "ui_window_fixture.h"

using uitest::sprites_of;
using uitest::PumpWindow;

namespace {

// Adds nothing to PumpWindow but a name for the tests. A box call keeps pumping until the box is
// answered or a quit is waiting, so the answering input has to be posted before the call. To look
// at a box while it is up, a test sets g_on_user and posts WM_USER, which the nested pump
// dispatches.
class MsgBox : public PumpWindow {};

// The text sprite of the top box (the last text sprite in the list).
spr* top_text()
{
    auto texts = sprites_of(STR);
    return texts.empty() ? nullptr : texts.back();
}

// A missing sprite or a sprite without text gives "", because building a std::string from a null
// pointer is undefined.
std::string text_of(spr* s) { return s && s->get_text() ? s->get_text() : ""; }

// n counts pieces, not bytes, so a double-byte character is repeated whole.
std::string repeat(const char* piece, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

}  // namespace

// The pump returns 0 both after dispatching a message and after an idle wait; 1 means that a quit
// is waiting.
TEST_F(MsgBox, PumpDispatchesOneMessageWaitsWhenEmptyAndLeavesTheQuit)
{
    int seen = 0;
    uitest::g_on_user = [&](WPARAM) { ++seen; };
    post(WM_USER, 0, 0);
    post(WM_USER, 0, 0);
    EXPECT_EQ(pump_msg_once(), 0);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(pump_msg_once(), 0);
    EXPECT_EQ(seen, 2);

    // Empty: it waits about 10 ms (the window may bring a message of its own now and then).
    drain();
    // The longest of five calls is kept because a stray window message makes a call return early;
    // one full wait is enough to pass.
    DWORD longest = 0;
    for (int i = 0; i < 5; ++i) {
        DWORD t0 = timeGetTime();
        EXPECT_EQ(pump_msg_once(), 0);
        longest = std::max(longest, timeGetTime() - t0);
    }
    EXPECT_GE(longest, 8u);
    EXPECT_LT(longest, 500u);

    // The user message is queued ahead of the quit, so the first call gives 0. The next two both
    // give 1, which shows that the pump only looks at the quit and leaves it for the outer loops.
    post(WM_USER, 0, 0);
    PostQuitMessage(3);
    EXPECT_EQ(pump_msg_once(), 0);
    EXPECT_EQ(pump_msg_once(), 1);
    EXPECT_EQ(pump_msg_once(), 1);
    MSG m;
    // PM_REMOVE takes the quit out at last, still with its exit code 3.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, UINT(WM_QUIT));
    EXPECT_EQ(m.wParam, 3u);
}

TEST_F(MsgBox, OkByClick)
{
    // 392 x 96 centred: (204, 252); OK at 144, 64.
    click(204 + 144 + 50, 252 + 64 + 16);
    EXPECT_EQ(msg_ok("了解しました"), 1);
}

TEST_F(MsgBox, OkByEnterAndByKeyRepeat)
{
    key_down(VK_RETURN);
    key_up(VK_RETURN);
    EXPECT_EQ(msg_ok("a"), 1);
    // Held with key repeat: the second key-down closes it.
    key_down(VK_RETURN);
    key_down(VK_RETURN);
    EXPECT_EQ(msg_ok("b"), 1);
    key_down(VK_SPACE);
    key_up(VK_SPACE);
    EXPECT_EQ(msg_ok("c"), 1);
    // One key-down only presses.
    key_down(VK_RETURN);
    // A single key-down leaves the box open, so without this quit the call would not return. The
    // result 0 tells a quit from an OK, which gives 1.
    PostQuitMessage(0);
    EXPECT_EQ(msg_ok("d"), 0);
    EXPECT_TRUE(quit_queued());
}

TEST_F(MsgBox, YesNoReturnCodes)
{
    // The left button, at x 8, answers 0 and the right one, at x 280, answers 6.
    click(204 + 8 + 50, 252 + 64 + 16);
    EXPECT_EQ(msg_yesno(nullptr, "よろしいですか？", "確認", 0), 0);
    click(204 + 280 + 50, 252 + 64 + 16);
    EXPECT_EQ(msg_yesno(nullptr, "よろしいですか？", nullptr, 0), 6);
    // Pressed on one button and released on the other: no click, the box stays.
    move(204 + 8 + 50, 252 + 80);
    down(204 + 8 + 50, 252 + 80);
    move(204 + 280 + 50, 252 + 80);
    up(204 + 280 + 50, 252 + 80);
    // Queued behind the mouse messages, so they are handled first. Had either button taken the
    // click, the result would be 0 or 6 instead of -1.
    PostQuitMessage(0);
    EXPECT_EQ(msg_yesno(nullptr, "x", nullptr, 0), -1);
}

TEST_F(MsgBox, EveryStyleGivesEachButtonsValue)
{
    // x and y are the button's top left corner inside the frame; value is what the call must
    // return for it.
    struct Button {
        int x, y, value;
    };
    struct Style {
        int style, w, h;
        std::vector<Button> buttons;
    } styles[] = {
        {1, 392, 96, {{144, 64, 1}}},
        {2, 392, 96, {{8, 64, 1}, {280, 64, 2}}},
        {3, 344, 96, {{8, 64, 1}, {120, 64, 2}, {232, 64, 3}}},
        {4, 344, 96, {{8, 64, 1}, {120, 64, 2}, {232, 64, 3}}},
        {5, 456, 96, {{8, 64, 1}, {120, 64, 2}, {232, 64, 3}, {344, 64, 4}}},
        {6, 344, 96, {{8, 64, 1}, {120, 64, 2}, {232, 64, 5}}},
        {7, 344, 96, {{8, 64, 1}, {232, 64, 2}}},
        {8, 344, 128, {{8, 64, 1}, {8, 96, 2}, {120, 64, 3}, {120, 96, 4}, {232, 64, 5}}},
    };
    for (const Style& s : styles) {
        // The frame is centred on the 800 x 600 screen: style 5 starts at ((800 - 456) / 2, (600 -
        // 96) / 2) = (172, 252), and the taller style 8 at y (600 - 128) / 2 = 236.
        const int x0 = (800 - s.w) / 2, y0 = (600 - s.h) / 2;
        for (const Button& b : s.buttons) {
            // The answer closes the box, so a new one is opened for each button. The offset (52,
            // 16) is the middle of a 104 x 32 button face.
            click(x0 + b.x + 52, y0 + b.y + 16);
            EXPECT_EQ(msg_dlg_sel(200, "どれにしますか", s.style, 0), b.value) << "style " << s.style;
        }
    }
}

TEST_F(MsgBox, ButtonFacesByImageRow)
{
    // Style 6's third button gives 5 and shows the image's third row; hover and press move the face.
    int pressed_row = -1, face_x = -1;
    uitest::g_on_user = [&](WPARAM) {
        for (spr* s : sprites_of(IMG))
            if (s->image_path && std::strstr(s->image_path, "_bot") && s->colors[0].a > 0) {
                // The faces are 104 pixels wide, so a left edge of 104 is the second column, the
                // one expected while the button is held.
                face_x = s->src.left;
                // Rows are 32 pixels high and counted from 0, so the third row gives 2.
                pressed_row = s->src.top / 32;
            }
        click(228 + 232 + 52, 252 + 80);
    };
    move(228 + 232 + 52, 252 + 80);
    // There is no button-up before WM_USER, so the callback sees the face while it is still
    // pressed; the click it posts afterwards closes the box.
    down(228 + 232 + 52, 252 + 80);
    post(WM_USER, 0, 0);
    EXPECT_EQ(msg_dlg_sel(200, "x", 6, 0), 5);
    EXPECT_EQ(face_x, 104);
    EXPECT_EQ(pressed_row, 2);
}

TEST_F(MsgBox, OutsideClickClosesOnlyWithFlag)
{
    // The style 3 frame covers x 228 to 572 and y 252 to 348, so (20, 20) is well outside it.
    click(20, 20);
    EXPECT_EQ(msg_dlg_sel(200, "x", 3, 1), -1);
    // Without the flag the click is swallowed.
    click(20, 20);
    // The box is still open after the ignored click and needs a real answer; the middle button
    // gives 2.
    click(228 + 120 + 52, 252 + 80);
    EXPECT_EQ(msg_dlg_sel(200, "x", 3, 0), 2);
}

TEST_F(MsgBox, ClickOnTheDialogsOwnBackgroundDoesNotClose)
{
    // A plain frame has its size before any drawing, so the background can be hit.
    dlg_frame* d = dlg_frame::dlg_custom(300, nullptr, nullptr, 1, 0, 200, 100, nullptr, 0, 255);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->x, 300);
    EXPECT_EQ(d->y, 250);
    // Inside the frame, which covers (300, 250) to (500, 350). This frame is not run by a box
    // call, so drain() delivers the click and result stays 0 while there is no answer.
    click(350, 300);
    drain();
    EXPECT_EQ(d->result, 0);
    click(10, 590);
    drain();
    EXPECT_EQ(d->result, -1);
    // The answer only sets result; the frame still belongs to the test, which frees it.
    delete d;
}

TEST_F(MsgBox, ShortTextHasNoSliderLongTextGetsOneAndScrolls)
{
    // 376 pixels hold 22 of these characters a line (376 - 16 + 7 = 367).
    std::string shortish = repeat("あ", 66);
    int count_short = -1;
    std::string shown;
    uitest::g_on_user = [&](WPARAM) {
        spr* t = top_text();
        count_short = t ? int(t->w) : -1;
        shown = text_of(t);
        key_down(VK_RETURN);
        key_up(VK_RETURN);
    };
    post(WM_USER, 0, 0);
    EXPECT_EQ(msg_ok(shortish.c_str()), 1);
    EXPECT_EQ(count_short, 376);
    // The source text has no line breaks. 66 characters wrap into exactly three lines of 22, the
    // most that are shown without a slider.
    EXPECT_EQ(shown, repeat("あ", 22) + "\n" + repeat("あ", 22) + "\n" + repeat("あ", 22));

    // Five lines: the area narrows to 360 (21 a line) and a slider stands at its right edge.
    const std::string lines[5] = {repeat("あ", 21), repeat("い", 21), repeat("う", 21), repeat("え", 21),
                                  repeat("お", 16)};
    const std::string longer = lines[0] + lines[1] + lines[2] + lines[3] + lines[4];
    float width = 0, slider_x = 0;
    int format = 0;
    std::string first, scrolled;
    // Two steps are needed: the wheel message is only queued in step 0, and the WM_USER posted
    // behind it reads the text after the scroll has been handled.
    uitest::g_on_user = [&](WPARAM step) {
        spr* t = top_text();
        if (step == 0) {
            width = t->w;
            format = t->format;
            first = text_of(t);
            for (spr* s : sprites_of(IMG))
                if (s->image_path && std::strcmp(s->image_path, "gra/btn/scrlup.bmp") == 0) slider_x = s->x;
            // The pointer is put over the text area before the wheel is turned.
            move(300, 280);
            wheel(-1);
            post(WM_USER, 1, 0);
        } else {
            scrolled = text_of(t);
            key_down(VK_RETURN);
            key_up(VK_RETURN);
        }
    };
    post(WM_USER, 0, 0);
    EXPECT_EQ(msg_ok(longer.c_str()), 1);
    EXPECT_EQ(width, 360.0f);
    EXPECT_EQ(format, 4);
    // Box left 204, plus the 8 pixel margin, plus the narrowed text width of 360.
    EXPECT_EQ(slider_x, 204.0f + 8 + 360);
    EXPECT_EQ(first, lines[0] + "\n" + lines[1] + "\n" + lines[2]);
    EXPECT_EQ(scrolled, lines[1] + "\n" + lines[2] + "\n" + lines[3]);
}

TEST_F(MsgBox, QuitEndsTwoNestedBoxes)
{
    // 99 is not a result of msg_yesno, so a callback that never ran would show up.
    int inner = 99;
    uitest::g_on_user = [&](WPARAM) {
        // Posted before the inner box opens. The inner box ends with -1 and leaves the quit
        // queued, so the outer one finds it too and ends with 0.
        PostQuitMessage(0);
        inner = msg_yesno(nullptr, "内側", nullptr, 0);
    };
    post(WM_USER, 0, 0);
    EXPECT_EQ(msg_ok("外側"), 0);
    EXPECT_EQ(inner, -1);
    EXPECT_TRUE(quit_queued());
}

TEST_F(MsgBox, BoxOpenedWhileAnotherWaitsLeavesItsTextAndSprites)
{
    const std::string lines[5] = {repeat("あ", 21), repeat("い", 21), repeat("う", 21), repeat("え", 21),
                                  repeat("お", 16)};
    const std::string longer = lines[0] + lines[1] + lines[2] + lines[3] + lines[4];
    std::string before, after_inner, after_scroll;
    int inner = 0;
    uitest::g_on_user = [&](WPARAM step) {
        if (step == 0) {
            before = text_of(top_text());
            // A second box of the same style over the first, answered by Enter.
            key_down(VK_RETURN);
            key_up(VK_RETURN);
            inner = msg_ok("別の知らせ");
            after_inner = text_of(top_text());
            // Scrolling the outer box after the inner one has closed shows that it still has its
            // full text, not just the lines on screen.
            move(300, 280);
            wheel(-1);
            post(WM_USER, 1, 0);
        } else {
            after_scroll = text_of(top_text());
            click(204 + 144 + 50, 252 + 64 + 16);
        }
    };
    post(WM_USER, 0, 0);
    EXPECT_EQ(msg_ok(longer.c_str()), 1);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(before, lines[0] + "\n" + lines[1] + "\n" + lines[2]);
    EXPECT_EQ(after_inner, before);
    EXPECT_EQ(after_scroll, lines[1] + "\n" + lines[2] + "\n" + lines[3]);
}

namespace {
// File-level because the sprite callback is a plain function and cannot capture a test's locals.
std::vector<int> g_owner_events;
int owner_cb(spr*, int event)
{
    g_owner_events.push_back(event);
    return 0;
}

std::vector<int> g_content_events;
int g_content_value = 0;
int custom_content(spr* s, int event)
{
    g_content_events.push_back(event);
    // Relies on the content sprite's second user pointer being its dialog frame; the frame's value
    // is the last argument of msg_dlg_cb.
    g_content_value = static_cast<dlg_frame*>(s->get_user2())->value;
    if (event == SPR_CREATE) s->set_text("独自の内容");
    return 0;
}
}  // namespace

TEST_F(MsgBox, BoxOverASpriteSitsTenAboveItAndRefreshesItWithTheResult)
{
    spr* owner = spr::spr_text(200, "owner", 4, 0, 0, 50, 20, -1);
    owner->set_callback(owner_cb, nullptr, nullptr);
    // Cleared after the callback is set, so only events caused by the box are compared.
    g_owner_events.clear();
    int text_priority = 0;
    uitest::g_on_user = [&](WPARAM) {
        text_priority = top_text()->priority;
        click(204 + 280 + 50, 252 + 80);
    };
    post(WM_USER, 0, 0);
    EXPECT_EQ(msg_dlg_spr(owner, "x", 2, 0), 2);
    // Owner 200, plus 10 for the box, plus 3 for the text inside it.
    EXPECT_EQ(text_priority, 213);
    EXPECT_EQ(g_owner_events, (std::vector<int>{SPR_REFRESH}));
    spr_delete(&owner);
}

TEST_F(MsgBox, CustomContentGetsTheTextRowsEventsAndItsValue)
{
    g_content_events.clear();
    std::string shown;
    uitest::g_on_user = [&](WPARAM) {
        shown = text_of(top_text());
        click(228 + 120 + 52, 252 + 80);
    };
    post(WM_USER, 0, 0);
    EXPECT_EQ(msg_dlg_cb(500, custom_content, 3, 0, 42), 2);
    EXPECT_EQ(shown, "独自の内容");
    EXPECT_EQ(g_content_value, 42);
    // front() and back() are undefined on an empty vector, so the test stops here if too few
    // events came.
    ASSERT_GE(g_content_events.size(), 2u);
    EXPECT_EQ(g_content_events.front(), SPR_CREATE);
    EXPECT_EQ(g_content_events.back(), SPR_DESTROY);
}

TEST_F(MsgBox, UnknownStyleOpensNothing)
{
    // The valid styles are 1 to 8. Nothing is posted, because the call has to return at once
    // without a box to answer.
    EXPECT_EQ(msg_dlg_sel(200, "x", 0, 0), 0);
    EXPECT_EQ(msg_dlg_sel(200, "x", 9, 0), 0);
    EXPECT_EQ(dlg_frame::dlg_style(200, nullptr, 9, msg_content_default, 0, 0), nullptr);
}

namespace {
// x and y are in 800 x 600 screen units and are scaled to the window's real size: in a window 1600
// wide, x 534 becomes 1068.
void push_sdl_click(HWND wnd, int x, int y)
{
    int ww = 0, wh = 0;
    SDL_Window* w = win_sdl_window(wnd);
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(w);
    e.motion.x = x * ww / 800;
    e.motion.y = y * wh / 600;
    SDL_PushEvent(&e);
    // SDL_Event is a union, so the motion fields are cleared before the button fields are filled
    // in. SDL_PushEvent copies the event, which lets e be reused.
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(w);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = x * ww / 800;
    e.button.y = y * wh / 600;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

void push_sdl_key(HWND wnd, SDL_Keycode sym, SDL_Scancode code)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(win_sdl_window(wnd));
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}
}  // namespace

TEST_F(MsgBox, AnsweredByMouseAndKeyEventsOfTheRealWindow)
{
    // Goes in through SDL's event queue rather than as a posted message, so the translation from
    // SDL events to window messages is covered as well.
    push_sdl_click(wnd, 204 + 280 + 50, 252 + 80);
    EXPECT_EQ(msg_yesno(nullptr, "x", nullptr, 0), 6);
    push_sdl_key(wnd, SDLK_RETURN, SDL_SCANCODE_RETURN);
    EXPECT_EQ(msg_ok("x"), 1);
}
