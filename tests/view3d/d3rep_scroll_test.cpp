// The scroll bars of the result reports' lists on the OpenGL device of a hidden window: the
// arrows, the thumb and the wheel, pushed into the real window as SDL input, move one offset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/btl.h"
#include "battle/btl_start.h"
#include "tests/view3d/battle_forces.h"
#include "tests/view3d/watched_window.h"

namespace {

constexpr int kBarX = 616, kBarY = 75, kBarLen = 264;

class D3repScroll : public WatchedWindow {
protected:
    void SetUp() override
    {
        WatchedWindow::SetUp();
        if (HasFatalFailure()) return;
        forces();
    }
    // Side 0: fourteen ships in two divisions; side 1 keeps its seven.
    static void start_fleets()
    {
        battle_world::divs(0, 1, {6, 8}, 0, 40);
        btl_start(BTL_SS, btl_desc{0, 1, nullptr, BSRC_TF}, desc(BU_FLEET, 1));
    }
    void pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    SDL_Window* window() { return win_sdl_window(wnd_); }
    void move(int x, int y)
    {
        SDL_Event m{};
        m.type = SDL_MOUSEMOTION;
        m.motion.windowID = SDL_GetWindowID(window());
        m.motion.x = x, m.motion.y = y;
        SDL_PushEvent(&m);
        pump();
    }
    void button(int x, int y, bool down)
    {
        SDL_Event b{};
        b.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        b.button.windowID = SDL_GetWindowID(window());
        b.button.button = SDL_BUTTON_LEFT;
        b.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        b.button.clicks = 1;
        b.button.x = x, b.button.y = y;
        SDL_PushEvent(&b);
        pump();
    }
    void drag(int x, int y, int dy)
    {
        move(x, y);
        button(x, y, true);
        move(x, y + dy / 2);
        move(x, y + dy);
        button(x, y + dy, false);
    }
    // Notches away from the player (positive) or towards (negative) over the point.
    void wheel(int x, int y, int notches)
    {
        move(x, y);
        SDL_Event w{};
        w.type = SDL_MOUSEWHEEL;
        w.wheel.windowID = SDL_GetWindowID(window());
        w.wheel.y = notches;
        SDL_PushEvent(&w);
        pump();
    }
    // The thumb's top part of the bar whose top is at y0 on the screen.
    static const spr* thumb(int y0, int x0 = kBarX)
    {
        for (const spr* s = spr::head(); s; s = s->next)
            if (int(s->x) == x0 && s->w == 16 && s->h == 4 && s->src.top == 0 && s->y >= y0 + 16 &&
                s->y < y0 + kBarLen - 16)
                return s;
        return nullptr;
    }
    static int thumb_y(int y0)
    {
        const spr* t = thumb(y0);
        return t ? int(t->y) : -1;
    }
    // The ship names the list shows, and those from list position first on.
    static std::vector<std::string> shown(int side)
    {
        std::vector<std::string> out;
        for (int row = 0; row < 11; ++row) {
            const spr* c = d3rep_cell(side, 30300 + row);
            out.push_back(c && c->get_text() ? c->get_text() : "?");
        }
        return out;
    }
    static std::vector<std::string> expected(int side, int first)
    {
        btl& b = btl_get_side(side);
        std::vector<std::string> out;
        for (int row = 0; row < 11; ++row) {
            const int sh = b.get_ship(-1, first + row, nullptr);
            const ship* p = first + row < b.cnt_ship(BTL_ALL) && sh >= 0 ? get_ship(side, sh) : nullptr;
            out.push_back(p ? p->name : "");
        }
        return out;
    }
};

TEST_F(D3repScroll, TheArrowsTheThumbAndTheWheelMoveTheShipListTogether)
{
    start_fleets();
    play_round();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(btl_get_side(0).cnt_ship(BTL_ALL), 14);
    const std::vector<std::string> top = expected(0, 0);
    ASSERT_EQ(top[0], "ship40");
    EXPECT_EQ(shown(0), top);
    // The bar: 16 x 264 at (616, 75); the thumb starts under the up arrow.
    const int y0 = thumb_y(kBarY);
    ASSERT_EQ(y0, kBarY + 16);
    // The down arrow: one row on.
    sdl_click(kBarX + 8, kBarY + kBarLen - 8);
    EXPECT_EQ(shown(0), expected(0, 1));
    const int y1 = thumb_y(kBarY);
    EXPECT_GT(y1, y0);
    // The thumb dragged to the bottom: the last eleven rows, the fourteenth ship last.
    drag(kBarX + 8, y1 + 2, 200);
    EXPECT_EQ(shown(0), expected(0, 3));
    EXPECT_EQ(shown(0)[10], "ship53");
    const int y3 = thumb_y(kBarY);
    EXPECT_GT(y3, y1);
    // The wheel over the list turned away from the player: back up, and the thumb follows.
    wheel(300, 150, 1);
    EXPECT_EQ(shown(0), expected(0, 2));
    const int y2 = thumb_y(kBarY);
    EXPECT_LT(y2, y3);
    EXPECT_GT(y2, y1);
    wheel(300, 150, 5);
    EXPECT_EQ(shown(0), top);
    EXPECT_EQ(thumb_y(kBarY), y0);
    // The up arrow at the top stays there.
    sdl_click(kBarX + 8, kBarY + 8);
    EXPECT_EQ(shown(0), top);
    // A division page starts at its first row, its bar over its own eight ships.
    wheel(300, 150, -3);
    EXPECT_NE(shown(0), top);
    ASSERT_EQ(btl_get_side(0).cnt_ship(1), 8);
    sdl_click(d3rep_cell(0, 20002));
    EXPECT_STREQ(d3rep_cell(0, 30300)->get_text(), get_ship(0, btl_get_side(0).get_ship(1, 0, nullptr))->name);
    EXPECT_EQ(thumb_y(kBarY), y0);
    sdl_click(kBarX + 8, kBarY + kBarLen - 8);
    EXPECT_STREQ(d3rep_cell(0, 30300)->get_text(), get_ship(0, btl_get_side(0).get_ship(1, 0, nullptr))->name);
    EXPECT_EQ(thumb_y(kBarY), y0);
    // The whole side again.
    sdl_click(d3rep_cell(0, 20000));
    EXPECT_EQ(shown(0), top);
    sdl_click(kBarX + 8, kBarY + kBarLen - 8);
    EXPECT_EQ(shown(0), expected(0, 1));
    run_out();
}

TEST_F(D3repScroll, AListShorterThanItsRowsHasABarThatDoesNothing)
{
    start_fleets();
    play_round();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(btl_get_side(1).cnt_ship(BTL_ALL), 7);
    const int lower = 384 + kBarY;
    const std::vector<std::string> all = expected(1, 0);
    ASSERT_EQ(all[7], "");
    EXPECT_EQ(shown(1), all);
    // The thumb fills the track.
    const spr* t = thumb(lower);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(int(t->y), lower + 16);
    sdl_click(kBarX + 8, lower + kBarLen - 8);
    sdl_click(kBarX + 8, lower + 8);
    drag(kBarX + 8, lower + 100, 100);
    wheel(300, lower + 60, -3);
    EXPECT_EQ(shown(1), all);
    EXPECT_EQ(thumb_y(lower), lower + 16);
    run_out();
}

// Every report with a list has its bar: its up arrow at the bar's corner, the thumb below it.
TEST_F(D3repScroll, TheAirParkedAircraftAndHarbourListsHaveTheirBars)
{
    struct Case {
        int kind, target, side, report, x, y;
    };
    for (const Case c : {Case{BTL_AB, -1, 0, REP_AIR, 656, 76}, Case{BTL_AB, -1, 1, REP_BASE_A, 552, 384 + 80},
                         Case{BTL_SB, 3, 1, REP_BASE_H, 616, 384 + 85}, Case{BTL_SB, 3, 0, REP_SEA, 616, 75}}) {
        const btl_kind_rec& k = btl_kind_tab[c.kind];
        btl_start(c.kind, desc(k.unit[0], 0), desc(k.unit[1], 1));
        d3btl_set_base_target(c.target);
        play_round();
        ASSERT_FALSE(HasFatalFailure()) << c.kind << " " << c.side;
        ASSERT_EQ(d3rep_kind_of(c.side), c.report);
        const spr* up = nullptr;
        for (const spr* s = spr::head(); s; s = s->next)
            if (int(s->x) == c.x && int(s->y) == c.y && s->w == 16 && s->h == 16) up = s;
        EXPECT_NE(up, nullptr) << c.report;
        const spr* t = thumb(c.y, c.x);
        ASSERT_NE(t, nullptr) << c.report;
        EXPECT_EQ(int(t->y), c.y + 16) << c.report;
        run_out();
        ASSERT_FALSE(HasFatalFailure());
    }
}

}  // namespace
