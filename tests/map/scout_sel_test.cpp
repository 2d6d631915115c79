// The search-sector window in the real window: sector texts from the slots, a click on a sector
// or on cancel reported to the owner control, which reads the result and deletes the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/scout_sel.h"
#include "tests/map/turnui_fixture.h"

namespace {

// Clicks through the search-sector window and records what its owner learns. open() puts a window
// into g_win; choosing a sector or cancelling makes the window send SPR_REFRESH to the owner
// sprite, whose callback copies state and sector into g_seen and deletes the window. State is 0
// while nothing is chosen, 1 for a sector and 2 for cancel, and the sector is -1 except in state
// 1. Window and results are globals because the callback is a plain function.
struct seen {
    int state, sector;
};
std::vector<seen> g_seen;
scout_sel* g_win = nullptr;

// The owner: on the refresh event it reads the window's result and deletes it.
int owner_proc(spr*, int event)
{
    if (event != SPR_REFRESH || !g_win) return 0;
    // The result has to be read first: scout_sel_delete destroys the window and sets g_win to
    // null.
    g_seen.push_back({g_win->get_sel_state(), g_win->get_sel_sector()});
    scout_sel_delete(&g_win);
    return 0;
}

class ScoutSel : public TurnUi {
protected:
    spr* owner = nullptr;
    srch_slot slots[SRCH_SLOT_N]{};
    void SetUp() override
    {
        TurnUi::SetUp();
        g_seen.clear();
        owner = new spr(100, BOX, 0, 0, 0, 4, 4, nullptr, 0, 0, 0, 0, 0);
        owner->set_callback(owner_proc, nullptr, nullptr);
        // A slot filled like this shows an empty text; the second number is the radius, so 300 in
        // slot 0 reads "300km".
        for (srch_slot& s : slots) s = srch_slot{-1, -1, 0, 0};
        slots[0] = srch_slot{1, 300, 1, 0};
        slots[3] = srch_slot{1, 450, 2, 0};
        slots[5] = srch_slot{0, 120, 1, 0};  // grounded for the weather: still shown
    }
    void TearDown() override
    {
        // The window goes before the owner it was given. After a choice g_win is already null
        // here.
        scout_sel_delete(&g_win);
        delete owner;
        TurnUi::TearDown();
    }
    void open() { g_win = new scout_sel(200, owner, slots); }
    static std::string text_of_sector(int k)
    {
        // A record with order 0 ends the table. The "?" matches no expected text, so a missing
        // sector fails the comparison.
        for (ctrl_rec* r = g_win->get_panel()->table; r->order; ++r)
            if (r->kind == STR && r->user == k) return text_of(r->sprite);
        return "?";
    }
    void press(scout_sel_place p) { click_in(g_win->get_panel(), soumenu_place{p.x, p.y, p.w, p.h}); }
};

}  // namespace

TEST_F(ScoutSel, OpensCentredWithTheSlotsRadiiAndShowsAllSectors)
{
    EXPECT_EQ(srchwin_sector_on, 0);
    open();
    const panel* p = g_win->get_panel();
    EXPECT_EQ(int(p->x), (800 - SCOUT_SEL_W) / 2);
    EXPECT_EQ(int(p->y), (600 - SCOUT_SEL_H) / 2);
    EXPECT_EQ(int(p->w), 380);
    EXPECT_EQ(int(p->h), 240);
    EXPECT_EQ(g_win->get_sel_state(), 0);
    EXPECT_EQ(g_win->get_sel_sector(), -1);
    const char* want[SRCH_SLOT_N] = {"300km", "", "", "450km", "", "120km", "", "", "", "", "", ""};
    for (int k = 0; k < SRCH_SLOT_N; ++k) EXPECT_EQ(text_of_sector(k), want[k]) << k;
    EXPECT_EQ(srchwin_sector_on, 1);
    scout_sel_delete(&g_win);
    EXPECT_EQ(g_win, nullptr);
    EXPECT_EQ(srchwin_sector_on, 0);
}

TEST_F(ScoutSel, TextsStandOnTheOuterSideOfTheirButtons)
{
    // Texts beside right-hand buttons start 24 pixels right of the button's x (208 to 232), those
    // beside left-hand ones 80 pixels left of it (152 to 72).
    struct Case {
        int k, bx, by, tx;
    } cases[] = {{0, 208, 8, 232}, {2, 264, 64, 288}, {5, 208, 160, 232}, {6, 152, 160, 72}, {9, 96, 64, 16}, {11, 152, 8, 72}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        EXPECT_EQ(scout_sel_button(c.k).x, c.bx);
        EXPECT_EQ(scout_sel_button(c.k).y, c.by);
        EXPECT_EQ(scout_sel_text(c.k).x, c.tx);
        EXPECT_EQ(scout_sel_text(c.k).y, c.by);
    }
}

TEST_F(ScoutSel, ClickingASectorReportsItAndCancelReportsTwo)
{
    // Except for sector 0 these slots are empty, and a click still reports them.
    for (int k : {0, 1, 4, 7, 10, 11}) {
        SCOPED_TRACE(k);
        g_seen.clear();
        open();
        press(scout_sel_button(k));
        ASSERT_EQ(g_seen.size(), 1u);
        EXPECT_EQ(g_seen[0].state, 1);
        EXPECT_EQ(g_seen[0].sector, k);
        EXPECT_EQ(g_win, nullptr);
        EXPECT_EQ(srchwin_sector_on, 0);
    }
    g_seen.clear();
    open();
    press(scout_sel_cancel());
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].state, 2);
    EXPECT_EQ(g_seen[0].sector, -1);
    // A click on the background between the buttons chooses nothing.
    g_seen.clear();
    open();
    press(scout_sel_place{180, 90, 20, 20});
    EXPECT_TRUE(g_seen.empty());
    // The window is still open at this point, and TearDown deletes it.
    EXPECT_EQ(g_win->get_sel_state(), 0);
}
