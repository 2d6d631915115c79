// Window messages turned into sprite events.
#include "ui/spr_list.h"
#include "ui_fixture.h"

namespace {
using Dispatch = SprTest;
using V = std::vector<int>;

TEST_F(Dispatch, PressOnOneReleaseOverAnother)
{
    spr* a = box(1, 0, 0, 50, 50);
    spr* b = box(1, 100, 0, 50, 50);
    // Drops what setting up the boxes recorded, so the lists below hold only what the mouse
    // caused.
    g_events.clear();
    mouse(WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    mouse(WM_MOUSEMOVE, 110, 10, MK_LBUTTON);
    mouse(WM_LBUTTONUP, 110, 10);
    // The release goes to a although the mouse is over b by then, because the press at (10, 10)
    // made a the pressed sprite.
    EXPECT_EQ(g_events.of(a), (V{SPR_LDOWN, SPR_LUP}));
    // No hover changes while a button holds a pressed sprite, and the release is not b's.
    EXPECT_EQ(g_events.of(b), V{});
    EXPECT_EQ(spr::pressed(0), nullptr);
    // With nothing pressed a release goes to the sprite under the mouse.
    mouse(WM_LBUTTONUP, 110, 10);
    EXPECT_EQ(g_events.of(b), (V{SPR_LUP}));
}

TEST_F(Dispatch, ButtonsAndDoubleClicks)
{
    spr* a = box(1, 0, 0, 50, 50);
    g_events.clear();
    struct Case {
        UINT msg;
        int event;
    };
    // Each press of the right and middle button is followed by its release. The three
    // double-clicks come last and arrive as ordinary presses, since the sprites have no event of
    // their own for them.
    const Case cases[] = {{WM_RBUTTONDOWN, SPR_RDOWN}, {WM_RBUTTONUP, SPR_RUP},     {WM_MBUTTONDOWN, SPR_MDOWN},
                          {WM_MBUTTONUP, SPR_MUP},     {WM_LBUTTONDBLCLK, SPR_LDOWN}, {WM_RBUTTONDBLCLK, SPR_RDOWN},
                          {WM_MBUTTONDBLCLK, SPR_MDOWN}};
    V want;
    for (const Case& c : cases) {
        mouse(c.msg, 5, 5);
        want.push_back(c.event);
    }
    EXPECT_EQ(g_events.of(a), want);
    // Double-clicks do not move the recorded mouse position.
    mouse(WM_MOUSEMOVE, 7, 8);
    mouse(WM_LBUTTONDBLCLK, 40, 40);
    EXPECT_EQ(g_spr_input.mouse_x, 7);
    EXPECT_EQ(g_spr_input.mouse_y, 8);
}

TEST_F(Dispatch, WheelStepsAndForgetsPressedAndHovered)
{
    spr* a = box(1, 0, 0, 50, 50);
    spr* b = box(2, 0, 0, 50, 50);
    // b lies on top of a but is passed over by the hit test, so a gets the press and the wheel.
    b->set_flags(SPR_F_NOHIT);
    mouse(WM_MOUSEMOVE, 5, 5);
    mouse(WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    ASSERT_EQ(spr::pressed(0), a);
    g_events.clear();
    // Steps are the delta divided by 120 and cut towards zero, so -119 gives 0. Nothing is carried
    // over: with the 60 kept, -240 would leave -180 and give -1 instead of -2.
    const std::pair<int, int> steps[] = {{60, 0}, {-240, -2}, {120, 1}, {-119, 0}};
    for (auto [delta, want] : steps) {
        wheel(delta, 5, 5);
        EXPECT_EQ(g_spr_input.wheel, want) << delta;
    }
    // Each turn: 15, then the hover found again without a leave first.
    EXPECT_EQ(g_events.of(a), (V{SPR_WHEEL, SPR_ENTER, SPR_WHEEL, SPR_ENTER, SPR_WHEEL, SPR_ENTER, SPR_WHEEL, SPR_ENTER}));
    EXPECT_EQ(g_events.of(b), V{});  // bit 3: never wheeled or hovered
    // The press was forgotten: the release goes to the sprite under the mouse.
    g_events.clear();
    mouse(WM_MOUSEMOVE, 200, 200);
    mouse(WM_LBUTTONUP, 200, 200);
    // If a still counted as pressed, the move would have sent no leave and the release would have
    // gone to a.
    EXPECT_EQ(g_events.of(a), (V{SPR_LEAVE}));
    // Any other mouse message sets the steps back to 0.
    EXPECT_EQ(g_spr_input.wheel, 0);
}

TEST_F(Dispatch, HoverSkipsBitZeroAndTracksEnterLeave)
{
    spr* low = box(1, 0, 0, 100, 100);
    spr* glass = box(2, 0, 0, 100, 100);
    glass->set_flags(SPR_F_NOHOVER);
    g_events.clear();
    mouse(WM_MOUSEMOVE, 10, 10);
    // The glass has the higher priority, but hovering looks through it to the sprite below.
    EXPECT_EQ(spr::hovered(), low);
    mouse(WM_MOUSEMOVE, 20, 20);  // same sprite: nothing
    mouse(WM_MOUSEMOVE, 300, 20);
    EXPECT_EQ(spr::hovered(), nullptr);
    EXPECT_EQ(g_events.of(low), (V{SPR_ENTER, SPR_LEAVE}));
    // Bit 0 is still pressed.
    mouse(WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    // The same point now finds the glass: the flag affects hovering, not presses.
    EXPECT_EQ(spr::pressed(0), glass);
    EXPECT_EQ(g_events.of(glass), (V{SPR_LDOWN}));
}

TEST_F(Dispatch, MoveAndTickOnlyToSpritesThatAsked)
{
    // One pixel in the corner, far from the mouse at (100, 100): a sprite with the move flag hears
    // of moves wherever they happen.
    spr* mover = box(1, 0, 0, 1, 1);
    spr* ticker = box(2, 0, 0, 1, 1);
    spr* plain = box(3, 500, 500, 1, 1);
    mover->set_flags(SPR_F_MOVE);
    ticker->set_flags(SPR_F_TICK);
    g_events.clear();
    mouse(WM_MOUSEMOVE, 100, 100);
    // Two timer messages with different ids yield a single tick, so the id decides and not
    // WM_TIMER alone.
    spr_dispatch_msg(nullptr, WM_TIMER, 666, 0);
    spr_dispatch_msg(nullptr, WM_TIMER, 667, 0);
    EXPECT_EQ(g_events.of(mover), (V{SPR_MOVE}));
    EXPECT_EQ(g_events.of(ticker), (V{SPR_TICK}));
    EXPECT_EQ(g_events.of(plain), V{});
    // send_event keeps the same rules, and the callback filter.
    mover->send_event(SPR_TICK);
    plain->send_event(SPR_MOVE);
    plain->send_event(SPR_REFRESH, record_cb);
    plain->send_event(SPR_REFRESH, [](spr*, int) { return 0; });
    EXPECT_EQ(g_events.of(mover), (V{SPR_MOVE}));
    EXPECT_EQ(g_events.of(plain), (V{SPR_REFRESH}));
}

TEST_F(Dispatch, KeysGoToTheFocusElseUnderTheMouse)
{
    spr* under = box(1, 0, 0, 100, 100);
    // Placed away from the mouse, so the keys it gets later can only come from the focus.
    spr* field = box(2, 500, 500, 10, 10);
    mouse(WM_MOUSEMOVE, 10, 10);
    g_events.clear();
    spr_dispatch_msg(nullptr, WM_KEYDOWN, 'A', 0x1E0001);
    spr_dispatch_msg(nullptr, WM_CHAR, 'a', 0x1E0001);  // no focus: dropped
    spr_dispatch_msg(nullptr, WM_KEYUP, 'A', 0xC01E0001);
    EXPECT_EQ(g_events.of(under), (V{SPR_KEYDOWN, SPR_KEYUP}));
    EXPECT_EQ(g_spr_input.key, WPARAM('A'));
    // Key and data are those of the latest message, here the key-up.
    EXPECT_EQ(g_spr_input.key_data, LPARAM(0xC01E0001));
    g_events.clear();
    field->set_focus(false);
    EXPECT_TRUE(field->is_focused());
    spr_dispatch_msg(nullptr, WM_KEYDOWN, 'B', 0);
    spr_dispatch_msg(nullptr, WM_CHAR, 'b', 0);
    spr_dispatch_msg(nullptr, WM_KEYUP, 'B', 0);
    // The mouse is still over the other sprite, but the focus wins, and WM_CHAR now has a
    // receiver.
    EXPECT_EQ(g_events.of(field), (V{SPR_KEYDOWN, SPR_CHAR, SPR_KEYUP}));
    EXPECT_EQ(g_events.of(under), V{});
    // Taking the focus tells the old holder.
    under->set_focus(false);
    EXPECT_EQ(g_events.of(field).back(), SPR_KILLFOCUS);
    under->set_focus(false);  // already focused: nothing
    // Neither taking the focus with false nor asking for it again sends the holder an event.
    EXPECT_EQ(g_events.of(under), V{});
    field->kill_focus();      // not focused: nothing
    EXPECT_TRUE(under->is_focused());
}

TEST_F(Dispatch, PassingAPressThroughMakesTheSpriteBeneathPressed)
{
    spr* low = box(1, 0, 0, 100, 100);
    spr* top = spr::spr_shape(2, BOX, 1, 0, 0, 100, 100, 0, 0);
    // Passes presses and releases on to whatever lies beneath; s is handed over so that the search
    // starts below this sprite and does not find it again.
    top->set_callback(
        [](spr* s, int event) {
            record_cb(s, event);
            if (event == SPR_LDOWN || event == SPR_LUP) spr::dispatch(event, s);
            return 0;
        },
        nullptr, nullptr);
    g_events.clear();
    mouse(WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    // The inner dispatch sets the pressed sprite, and the outer one must not overwrite it with top
    // afterwards.
    EXPECT_EQ(spr::pressed(0), low);
    mouse(WM_LBUTTONUP, 10, 10);
    // No release here: it went straight to low as the pressed sprite, without passing through top.
    EXPECT_EQ(g_events.of(top), (V{SPR_LDOWN}));
    EXPECT_EQ(g_events.of(low), (V{SPR_LDOWN, SPR_LUP}));
}

TEST_F(Dispatch, WindowedScalingIsTheIdentityForOurFramelessClientArea)
{
    g_config[CFG_WINMODE] = 0;
    g_config[CFG_SCREEN] = 0;
    // Called after the settings change so that the layout is worked out again from them.
    set_screen_margin(0);
    mouse(WM_MOUSEMOVE, 396, 286);
    EXPECT_EQ(g_spr_input.mouse_x, 396);
    EXPECT_EQ(g_spr_input.mouse_y, 286);
    // The opposite direction, from buffer to window, must leave the point unchanged too.
    const POINT back = spr_buffer_to_window(799, 599);
    EXPECT_EQ(back.x, 799);
    EXPECT_EQ(back.y, 599);
    // Puts the screen setting back and recomputes the layout, so that later tests do not run with
    // this one.
    g_config[CFG_SCREEN] = 1;
    set_screen_margin(0);
}

}  // namespace
