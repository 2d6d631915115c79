// The keypad answered by posted characters, keys and clicks through the nested pump, on an
// 800 x 600 screen: the centred keypad's corner is (298, 203).
#include "ui/numpad.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "tests/support/log_capture.h"
#include "ui_window_fixture.h"

using uitest::PumpWindow;
using uitest::sprites_of;

namespace {

constexpr int kX = 298, kY = 203;

class Numpad : public PumpWindow {
protected:
    void chars(const std::string& s)
    {
        for (unsigned char c : s) post(WM_CHAR, c, 1);
    }
    void ch(int code) { post(WM_CHAR, WPARAM(code), 1); }
    // The centre of a keypad control given by its place in the window.
    void press(int x, int y, int w, int h) { click(kX + x + w / 2, kY + y + h / 2); }
    void digit(int d)
    {
        const int x = d == 0 ? 114 : 114 + 24 * ((d - 1) % 3);
        const int y = d == 0 ? 130 : 106 - 24 * ((d - 1) / 3);
        press(x, y, 24, 24);
    }
    // Step button i (0 = 100000 .. 5 = 1), up or down.
    void step(int i, bool up) { press(18 + 16 * i, up ? 66 : 106, 16, 16); }
    void ok() { press(18, 154, 80, 24); }
    void cancel() { press(106, 154, 80, 24); }
    void min_btn() { press(138, 130, 48, 24); }
    void max_btn() { press(18, 122, 96, 24); }
};

spr* knob()
{
    for (spr* s : sprites_of(IMG))
        if (s->src.left == 160 && s->src.top == 96) return s;
    return nullptr;
}

}  // namespace

TEST_F(Numpad, TypedDigitsStayInRangeAndBackspaceDrops)
{
    chars("123");
    ch(8);
    ch(13);
    EXPECT_EQ(inpnum(200, 0, 999, 5), 51);
    // With min above 0 a number cannot be typed from nothing.
    chars("7");
    ch(13);
    EXPECT_EQ(inpnum(200, 10, 99, 10), 10);
    // Backspace is range-checked too.
    ch(8);
    ch(13);
    EXPECT_EQ(inpnum(200, 10, 99, 42), 42);
}

TEST_F(Numpad, AnswersByKeysAndQuit)
{
    ch(27);
    EXPECT_EQ(inpnum(200, 0, 100, 7), -1);
    ch('~');
    ch(13);
    EXPECT_EQ(inpnum(200, 3, 100, 7), 100);
    ch(127);
    ch(13);
    EXPECT_EQ(inpnum(200, 3, 100, 7), 3);
    key_down(VK_INSERT);
    ch(13);
    EXPECT_EQ(inpnum(200, 3, 100, 7), 100);
    key_down(VK_DELETE);
    ch(13);
    EXPECT_EQ(inpnum(200, 3, 100, 7), 3);
    chars("9");
    PostQuitMessage(0);
    EXPECT_EQ(inpnum(200, 0, 100, 7), -1);
    EXPECT_TRUE(quit_queued());
}

TEST_F(Numpad, ButtonsTypeStepAndJump)
{
    digit(4);
    digit(2);
    digit(0);
    ok();
    EXPECT_EQ(inpnum(200, 0, 99999, 0), 420);
    for (int d = 1; d <= 9; ++d) digit(d);
    ok();
    EXPECT_EQ(inpnum(200, 0, INT_MAX, 0), 123456789);

    // +100000 near the top does nothing; the smaller steps still go; Max and Min jump.
    step(0, true);
    step(1, true);
    step(5, false);
    ok();
    EXPECT_EQ(inpnum(200, 0, 150000, 100000), 109999);
    // 220 − 100 = 120; a second −100 would pass min and is refused.
    step(3, false);
    step(3, false);
    ok();
    EXPECT_EQ(inpnum(200, 50, 1000, 220), 120);
    max_btn();
    ok();
    EXPECT_EQ(inpnum(200, 0, 150000, 3), 150000);
    min_btn();
    ok();
    EXPECT_EQ(inpnum(200, 17, 150000, 300), 17);
    digit(5);
    cancel();
    EXPECT_EQ(inpnum(200, 0, 99, 1), -1);
}

TEST_F(Numpad, LargeRangesDoNotOverflow)
{
    // 429496730 × 10 wraps to 4 in 32 bits, which would lie in range.
    chars("0");
    ch(13);
    EXPECT_EQ(inpnum(200, INT_MIN, INT_MAX, 429496730), 429496730);
    step(5, true);
    step(4, true);
    ok();
    EXPECT_EQ(inpnum(200, 0, INT_MAX, INT_MAX - 5), INT_MAX - 5 + 1);
    step(0, false);
    ok();
    EXPECT_EQ(inpnum(200, INT_MIN, INT_MAX, INT_MIN + 5), INT_MIN + 5);
    // The gauge over the whole int range: its right end is the maximum, the knob at the far end.
    int knob_x = 0;
    uitest::g_on_user = [&](WPARAM) {
        if (spr* k = knob()) knob_x = int(k->x);
        ok();
    };
    move(kX + 27 + 149, kY + 20);
    down(kX + 27 + 149, kY + 20);
    up(kX + 27 + 149, kY + 20);
    post(WM_USER, 0, 0);
    EXPECT_EQ(inpnum(200, INT_MIN, INT_MAX, 0), INT_MAX);
    EXPECT_EQ(knob_x, kX + 27 + 137);
}

TEST_F(Numpad, GaugeDragsFromMinToMax)
{
    const int gx = kX + 27, gy = kY + 17 + 12;
    int knob_at_start = 0, knob_mid = 0;
    std::string shown_mid;
    uitest::g_on_user = [&](WPARAM step) {
        if (step == 0) {
            knob_at_start = int(knob()->x);
            move(gx + 6 + 68, gy);  // pointer 68 pixels in: (68 × 1000 × 2 + 1) / 274 = 496
            post(WM_USER, 1, 0);
        } else if (step == 1) {
            knob_mid = int(knob()->x);
            for (spr* s : sprites_of(STR))
                if (s->font == 7) shown_mid = s->get_text() ? s->get_text() : "";
            move(gx - 40, gy);  // past the left end
            up(gx - 40, gy);
            move(gx + 100, gy);  // released: moving no longer drags
            ch(13);
        }
    };
    move(gx + 2, gy);
    down(gx + 2, gy);
    post(WM_USER, 0, 0);
    EXPECT_EQ(inpnum(200, 0, 999, 999), 0);
    EXPECT_EQ(knob_at_start, gx);  // the press at the left end gave min
    EXPECT_EQ(shown_mid, "496");
    EXPECT_EQ(knob_mid, gx + 137 * 496 / 999);

    move(gx + 149, gy);
    down(gx + 149, gy);
    up(gx + 149, gy);
    ch(13);
    EXPECT_EQ(inpnum(200, 0, 999, 0), 999);
    // Equal bounds: the knob stays at the left and the value at the bound.
    knob_at_start = -1;
    uitest::g_on_user = [&](WPARAM) {
        knob_at_start = int(knob()->x);
        ch(13);
    };
    move(gx + 100, gy);
    down(gx + 100, gy);
    up(gx + 100, gy);
    post(WM_USER, 0, 0);
    EXPECT_EQ(inpnum(200, 40, 40, 40), 40);
    EXPECT_EQ(knob_at_start, gx);
}

TEST_F(Numpad, ArgumentsOutOfOrderAreLoggedAndCorrected)
{
    LogCapture log;
    ch(13);
    EXPECT_EQ(inpnum(200, 10, 5, 20), 10);
    ch(13);
    EXPECT_EQ(inpnum(200, 0, 9, -3), 0);
    EXPECT_EQ(log.text(), "!inpnum: min 10 > max 5\n!inpnum: cur 20 > max 10\n!inpnum: cur -3 < min 0\n");
}

namespace {
std::vector<int> g_owner_events;
int owner_cb(spr*, int event)
{
    g_owner_events.push_back(event);
    return 0;
}
}  // namespace

TEST_F(Numpad, ModelessKeypadAboveItsOwnerIsDraggedAndRefreshesTheOwner)
{
    spr* owner = spr::spr_text(300, "owner", 4, 100, 400, 60, 20, -1);
    owner->set_callback(owner_cb, nullptr, nullptr);
    g_owner_events.clear();
    auto* p = new numpad(owner->priority + 1, owner->x, owner->y, owner, 0, 500, 12);
    EXPECT_EQ(p->pnl->x, 100.0f);
    EXPECT_EQ(p->pnl->y, 400.0f - NUMPAD_H);
    std::string label;
    for (spr* s : sprites_of(STR))
        if (s->get_text() && std::string(s->get_text()).rfind("Max:", 0) == 0) label = s->get_text();
    EXPECT_EQ(label, "Max:500");

    // Dragged by an empty spot of the window: the buttons go along.
    move(100 + 195, 206 + 10);
    down(100 + 195, 206 + 10);
    move(100 + 195 + 30, 206 + 10 + 20);
    up(100 + 195 + 30, 206 + 10 + 20);
    drain();
    EXPECT_EQ(p->pnl->x, 130.0f);
    EXPECT_EQ(p->pnl->y, 226.0f);
    click(130 + 18 + 40, 226 + 154 + 12);
    drain();
    EXPECT_EQ(p->result, 1);
    EXPECT_EQ(p->current, 12);
    EXPECT_EQ(g_owner_events, (std::vector<int>{SPR_REFRESH}));
    delete p;
    spr_delete(&owner);
}

namespace {
// The modeless pattern: the owner takes the value and frees the keypad on its refresh, from
// inside the keypad's own button or key callback.
numpad* g_modeless = nullptr;
int g_taken = -1;
int taking_owner_cb(spr*, int event)
{
    if (event == SPR_REFRESH && g_modeless && g_modeless->result != 0) {
        if (g_modeless->result == 1) g_taken = g_modeless->current;
        delete g_modeless;
        g_modeless = nullptr;
    }
    return 0;
}
}  // namespace

TEST_F(Numpad, OwnerMayFreeTheKeypadWhenTheResultComes)
{
    spr* owner = spr::spr_text(300, "owner", 4, 100, 400, 60, 20, -1);
    owner->set_callback(taking_owner_cb, nullptr, nullptr);
    g_taken = -1;
    g_modeless = new numpad(owner->priority + 1, owner->x, owner->y, owner, 0, 500, 12);
    chars("3");
    click(100 + 18 + 40, 206 + 154 + 12);
    drain();
    EXPECT_EQ(g_modeless, nullptr);
    EXPECT_EQ(g_taken, 123);

    g_modeless = new numpad(owner->priority + 1, owner->x, owner->y, owner, 0, 500, 12);
    ch(27);
    drain();
    EXPECT_EQ(g_modeless, nullptr);
    EXPECT_EQ(g_taken, 123);
    spr_delete(&owner);
}
