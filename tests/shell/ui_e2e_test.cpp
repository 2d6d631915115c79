// The real window: SDL mouse events through the platform layer, the window procedure and the
// input dispatch to a sprite's callback; a drawn frame read back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "turn/game.h"
#include "engine/main_wnd.h"
#include "shell/app.h"
#include "shell/wndproc.h"
#include "data/run_state.h"
#include "engine/c3d.h"
#include "engine/cime.h"
#include "engine/config.h"
#include "engine/d3d_init.h"
#include "shell/devloss.h"
#include "engine/cfont.h"
#include "engine/config.h"
#include "engine/d3d_init.h"
#include "engine/main_wnd.h"
#include "view3d/arms_view.h"
#include "view3d/d3obj.h"
#include "platform/d3d8_gl.h"
#include "platform/imm.h"
#include "platform/win_caret.h"
#include "platform/win.h"
#include "platform/win_sdl.h"
#include "platform/win_seams.h"
#include "ui/panel.h"
#include "ui/spr.h"

namespace {
// Sprite callbacks are plain functions, so what they observe is kept at file scope, and the click
// test clears it before use.
std::vector<int> g_seen;
int g_clicks = 0;
const btn_faces kFaces = btn_face_cells(60, 30, 0);
// Logs each event, then adds the result of btn_push, which the click test expects to count one for
// a press and release inside the button.
int button_cb(spr* s, int event)
{
    g_seen.push_back(event);
    g_clicks += btn_push(s, event, kFaces.cell);
    return 0;
}

// Builds a real window on the program's own window procedure and graphics device. Tests push SDL
// events with motion and button, then let a message loop carry them to the sprites.
class UiWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        win_reset_queue();
        app_reset_fatal();
        // Saved before the settings below are changed; TearDown puts it back and recalculates the
        // layout from it.
        saved_ = g_config;
        g_config[CFG_CURSOR] = 2;  // the system arrow: no cursor bitmap needed
        g_config[CFG_WINMODE] = 0;
        g_config[CFG_SCREEN] = 0;
        calc_screen_layout();
        SetScreenWidth(800);
        SetScreenHeight(600);
        ASSERT_EQ(InitDirectGraphics(), 0);
        WNDCLASSEXA cls{};
        cls.cbSize = sizeof cls;
        cls.style = CS_DBLCLKS;
        cls.lpfnWndProc = main_wnd_proc;
        cls.lpszClassName = "UIE2E";
        ASSERT_TRUE(RegisterClassExA(&cls));
        wnd_ = CreateWindowExA(0, "UIE2E", "ui", 0x02CF0000, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(wnd_, nullptr);
        ASSERT_NE(get_main_device(), nullptr);
        ShowWindow(wnd_, SW_SHOWNORMAL);
        title_close();  // the window's creation opened the title screen
        // Flushing removes only events already in SDL's queue, so the pump comes first to collect
        // those caused by showing the window.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // Sprites are deleted while the window and device still exist. The messages left after the
    // window is destroyed are removed without being dispatched, and only then is the graphics
    // system shut down.
    void TearDown() override
    {
        while (spr* s = spr::head()) delete s;
        if (IsWindow(wnd_)) DestroyWindow(wnd_);
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
        UninitDirectGraphics();
        win_reset_queue();
        g_config = saved_;
        calc_screen_layout();
        app_reset_fatal();
    }
    // Runs the message loop for about ms.
    void run(int ms)
    {
        const Uint32 end = SDL_GetTicks() + Uint32(ms);
        while (SDL_GetTicks() < end) {
            MSG m;
            while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&m);
                DispatchMessageA(&m);
            }
            // Sleeps for at most 5 ms, or until input arrives, so the loop does not spin while
            // idle.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
    }
    // Window pixels for a client point (the window may be shown at another size).
    void at(int cx, int cy, int* wx, int* wy)
    {
        // Client points are scaled from 800 x 600 to the real size: in a 1600 x 1200 window, (150,
        // 140) becomes (300, 280).
        int ww = 800, wh = 600;
        SDL_GetWindowSize(win_sdl_window(wnd_), &ww, &wh);
        *wx = cx * ww / 800;
        *wy = cy * wh / 600;
    }
    void motion(int cx, int cy, Uint32 state)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(win_sdl_window(wnd_));
        e.motion.state = state;
        at(cx, cy, &e.motion.x, &e.motion.y);
        SDL_PushEvent(&e);
    }
    void button(int cx, int cy, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(win_sdl_window(wnd_));
        e.button.button = SDL_BUTTON_LEFT;
        e.button.clicks = 1;
        at(cx, cy, &e.button.x, &e.button.y);
        SDL_PushEvent(&e);
    }
    HWND wnd_ = nullptr;
    config_rec saved_{};
};

TEST_F(UiWindow, InjectedMouseClicksAButtonSprite)
{
    ctrl_rec rows[] = {
        {1, BOX, 1, 40, 30, 60, 30, 255, 0, 0, 255, 0, nullptr, 4, -1, nullptr, button_cb, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, nullptr, nullptr, 0},
    };
    panel* p = new panel(100, 100, 100, 200, 100);
    p->set_frame(0, 0, 255, 255, nullptr, nullptr, nullptr);
    p->create_ctrls(rows, nullptr, nullptr);
    g_seen.clear();
    g_clicks = 0;
    // These calls only queue events; nothing reaches the button until run pumps them. The panel is
    // at (100, 100) and the button at (40, 30) in it, so (150, 140) lies 10 pixels inside its
    // corner.
    motion(150, 140, 0);
    button(150, 140, true);
    button(150, 140, false);
    run(150);
    EXPECT_EQ(g_clicks, 1);
    EXPECT_EQ(g_seen, (std::vector<int>{SPR_ENTER, SPR_LDOWN, SPR_LUP}));
    EXPECT_EQ(g_spr_input.mouse_x, 150);
    EXPECT_EQ(g_spr_input.mouse_y, 140);
    // A press inside dragged out and released outside is no click.
    motion(150, 140, 0);
    button(150, 140, true);
    // The mask reports the left button as still held during the move, which makes this a drag.
    motion(400, 400, SDL_BUTTON_LMASK);
    button(400, 400, false);
    run(150);
    EXPECT_EQ(g_clicks, 1);
    // A frame draws the panel and its red button.
    draw_frame();
    std::vector<uint32_t> px(800 * 600);
    ASSERT_EQ(d3d8_gl_read_back(get_main_device()->GetDevice(), 0, 0, 800, 600, px.data()), D3D_OK);
    // Pixels are indexed as y * 800 + x. (105, 115) is on the panel but left of the button, so it
    // shows the blue frame; the mask drops the top byte.
    EXPECT_EQ(px[size_t(115) * 800 + 105] & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(px[size_t(140) * 800 + 150] & 0xFFFFFF, 0xFF0000u);
    panel_delete(&p);
}
TEST_F(UiWindow, SpritesSurviveAForcedDeviceRebuild)
{
    spr* box = spr::spr_shape(5, BOX, 1, 10, 10, 30, 30, 0, 0);
    box->set_color(0, 255, 0, 255);
    spr* text = spr::spr_text(5, "kept", 4, 100, 10, 100, 20, 4);
    draw_frame();
    reset_3d_device(1);
    EXPECT_EQ(device_state(), 0);
    // The sprites stay in the list and get their device objects back.
    EXPECT_EQ(spr::head(), box);
    EXPECT_EQ(box->next, text);
    ASSERT_NE(box->prim, nullptr);
    ASSERT_NE(spr_font(4), nullptr);
    draw_frame();
    std::vector<uint32_t> px(800 * 600);
    ASSERT_EQ(d3d8_gl_read_back(get_main_device()->GetDevice(), 0, 0, 800, 600, px.data()), D3D_OK);
    EXPECT_EQ(px[size_t(20) * 800 + 20] & 0xFFFFFF, 0x00FF00u);
}

int g_done = 0;
int close_cb(spr* s, int event)
{
    // The flag is only ever set here, so later events cannot undo a click; the test clears it
    // before opening the panel.
    if (btn_push(s, event, kFaces.cell)) g_done = 1;
    return 0;
}

TEST_F(UiWindow, ModalScreenEndsWhenItsCloseButtonIsClicked)
{
    ctrl_rec rows[] = {
        {1, BOX, 1, 10, 10, 60, 30, 255, 255, 255, 255, 0, nullptr, 4, -1, nullptr, close_cb, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, nullptr, nullptr, 0},
    };
    panel* p = new panel(200, 300, 200, 200, 100);
    p->set_frame(40, 40, 40, 255, nullptr, nullptr, nullptr);
    p->create_ctrls(rows, nullptr, nullptr);
    p->set_border(nullptr, nullptr, nullptr);
    g_done = 0;
    // The click is queued beforehand because panel_run_modal returns only once the screen has
    // ended, and its own loop has to deliver these events.
    motion(320, 220, 0);
    button(320, 220, true);
    button(320, 220, false);
    EXPECT_EQ(panel_run_modal(&p, &g_done), 0);
    // The panel is gone after the call: the caller's pointer and the sprite pointer in the row
    // table must both be null, leaving nothing dangling.
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(rows[0].sprite, nullptr);
}

TEST_F(UiWindow, FocusedTextPlacesCaretAndCompositionWindow)
{
    spr* t = spr::spr_text(10, "AB", 4, 200, 100, 300, 20, 4);
    t->set_color(255, 255, 255, 255);
    t->set_focus(true);
    RECT caret;
    ASSERT_TRUE(win_caret_visible(&caret));
    RECT measured;
    // Measuring with the sprite's own font and format keeps the expected caret position
    // independent of glyph widths.
    spr::calcrect(&measured, 4, 4, "AB");
    EXPECT_EQ(caret.left, 200 + measured.right - measured.left);
    EXPECT_EQ(caret.top, 100);
    const COMPOSITIONFORM cf = win_ime_last_composition_window();
    EXPECT_EQ(cf.ptCurrentPos.x, caret.left);
    EXPECT_EQ(cf.ptCurrentPos.y, 100);
    // The composition area is the text's own box: 200 to 200 + 300 across, ending at 100 + 20.
    EXPECT_EQ(cf.rcArea.left, 200);
    EXPECT_EQ(cf.rcArea.right, 500);
    EXPECT_EQ(cf.rcArea.bottom, 120);
    // The caret after the first byte only.
    t->place_caret(1);
    RECT one;
    spr::calcrect(&one, 4, 4, "A");
    ASSERT_TRUE(win_caret_visible(&caret));
    EXPECT_EQ(caret.left, 200 + one.right - one.left);
    delete t;
    // Deleting the focused sprite must also take its caret away.
    EXPECT_FALSE(win_caret_visible(nullptr));
}
}  // namespace
