// List rows and popups driven by posted mouse and key messages.
#include <gtest/gtest.h>

#include <vector>

#include "ui/popup.h"
#include "ui_window_fixture.h"

using uitest::sprites_of;
using uitest::PumpWindow;

namespace {

// --- popup: three 100 x 20 rows at (100, 100), the last 20 pixels plain background ---

popup* g_popup = nullptr;
std::vector<int> g_results;  // result and cursor, as the owner saw them

int popup_row(spr* s, int event) { return static_cast<popup*>(s->get_user2())->row_proc(s, event, nullptr); }

ctrl_rec g_popup_table[] = {
    {1, BOX, 0, 0, 0, 100, 20, 0, 0, 0, 0, 0, nullptr, 4, -1, nullptr, popup_row, 0},
    {1, BOX, 0, 0, 20, 100, 20, 0, 0, 0, 0, 0, nullptr, 4, -1, nullptr, popup_row, 1},
    {1, BOX, 0, 0, 40, 100, 20, 0, 0, 0, 0, 0, nullptr, 4, -1, nullptr, popup_row, 2},
    {},
};

// The drop-down owner: takes the result on its refresh and deletes the popup.
int owner_proc(spr*, int event)
{
    if (event == SPR_REFRESH && g_popup && g_popup->result != 0) {
        g_results.push_back(g_popup->result);
        g_results.push_back(g_popup->cursor);
        delete g_popup;
        g_popup = nullptr;
    }
    return 0;
}

class Popup : public PumpWindow {
protected:
    void SetUp() override
    {
        PumpWindow::SetUp();
        g_results.clear();
        owner = spr::spr_text(100, "choice", 4, 100, 60, 100, 40, -1);
        owner->set_callback(owner_proc, nullptr, nullptr);
        g_popup = new popup(110, 100, 100, 100, 80, g_popup_table, owner, -1, nullptr);
    }
    void TearDown() override
    {
        delete g_popup;
        g_popup = nullptr;
        spr_delete(&owner);
        PumpWindow::TearDown();
    }
    spr* owner = nullptr;
};

}  // namespace

TEST_F(Popup, RowsCountFromTheLargestUserValue)
{
    EXPECT_EQ(g_popup->rows, 3);
    EXPECT_EQ(g_popup->cursor, -1);
    EXPECT_EQ(g_popup_table[1].sprite->get_user2(), g_popup);
    EXPECT_EQ(g_popup->pnl->bg->priority, 110);
}

TEST_F(Popup, KeysMoveTheCursorWithinTheRowsAndEnterChooses)
{
    move(150, 170);  // over the background, below the rows
    struct Step {
        int vk, cursor;
    } steps[] = {{VK_RETURN, -1}, {VK_UP, -1}, {VK_DOWN, 0}, {VK_DOWN, 1}, {VK_DOWN, 2},
                 {VK_DOWN, 2},    {VK_UP, 1},  {VK_UP, 0},   {VK_UP, 0}};
    for (const Step& s : steps) {
        key_down(s.vk);
        drain();
        ASSERT_NE(g_popup, nullptr);
        EXPECT_EQ(g_popup->cursor, s.cursor) << s.vk;
    }
    EXPECT_EQ(g_popup->result, 0);
    // The cursor row is marked by a red outline over its rectangle, just under it.
    ASSERT_NE(g_popup->highlight, nullptr);
    EXPECT_EQ(g_popup->highlight->y, 100.0f);
    EXPECT_EQ(g_popup->highlight->h, 20.0f);
    EXPECT_EQ(g_popup->highlight->fill, 0);
    EXPECT_EQ(g_popup->highlight->priority, 110);
    EXPECT_EQ(g_popup->highlight->colors[0].r, 1.0f);
    EXPECT_EQ(g_popup->highlight->colors[0].g, 0.0f);
    key_down(VK_DOWN);
    key_down(VK_RETURN);
    drain();
    EXPECT_EQ(g_popup, nullptr);
    EXPECT_EQ(g_results, (std::vector<int>{1, 1}));
}

TEST_F(Popup, TheOpeningReleaseLeavesItOpenAnOutsideClickCloses)
{
    up(150, 80);  // the release of the press that opened it, over the owner
    drain();
    ASSERT_NE(g_popup, nullptr);
    EXPECT_EQ(g_popup->result, 0);
    click(400, 400);
    drain();
    EXPECT_EQ(g_popup, nullptr);
    EXPECT_EQ(g_results, (std::vector<int>{2, -1}));
}

TEST_F(Popup, RightClickOutsideClosesToo)
{
    post(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(400, 400));
    post(WM_RBUTTONUP, 0, MAKELPARAM(400, 400));
    drain();
    EXPECT_EQ(g_results, (std::vector<int>{2, -1}));
}

TEST_F(Popup, HoverArmsAndAReleaseOnARowChoosesIt)
{
    move(150, 130);
    drain();
    EXPECT_EQ(g_popup->armed, 1);
    EXPECT_EQ(g_popup->cursor, 1);
    down(150, 130);
    drain();
    ASSERT_NE(g_popup->highlight, nullptr);
    EXPECT_EQ(g_popup->highlight->fill, 1);  // filled while held over the row
    // Held and dragged off the rows: no cursor; back onto row 2 and released there.
    move(150, 170);
    drain();
    EXPECT_EQ(g_popup->cursor, -1);
    EXPECT_EQ(g_popup->highlight, nullptr);
    move(150, 150);
    up(150, 150);
    drain();
    EXPECT_EQ(g_results, (std::vector<int>{1, 2}));
}

TEST_F(Popup, CursorStaysWhenThePointerLeavesWithTheButtonUp)
{
    // With the button up the cursor stays on the last row when the pointer leaves.
    move(150, 110);
    move(150, 170);
    drain();
    EXPECT_EQ(g_popup->cursor, 0);
    up(150, 170);  // armed by the hover: a release on the background does nothing
    drain();
    ASSERT_NE(g_popup, nullptr);
    up(450, 170);
    drain();
    EXPECT_EQ(g_results, (std::vector<int>{2, 0}));
}

// --- list rows: three rows of 200 x 20 at (50, 50), with two items and a selection ---

namespace {

spr* g_hl = nullptr;
int g_first = 0, g_count = 2, g_selected = -1, g_clicked = -2;
list_filter g_filter = nullptr;

int row_bar(spr* s, int event)
{
    int r = list_row_proc(s, event, &g_hl, g_first, g_count, 3, g_selected, 1, g_filter);
    if (event == SPR_LUP) g_clicked = r;
    return 0;
}

ctrl_rec g_rows[] = {
    {3, BOX, 0, 0, 0, 200, 20, 255, 255, 0, 0, 0, nullptr, 4, -1, nullptr, row_bar, 0},
    {3, BOX, 0, 0, 20, 200, 20, 255, 255, 0, 0, 0, nullptr, 4, -1, nullptr, row_bar, 1},
    {3, BOX, 0, 0, 40, 200, 20, 255, 255, 0, 0, 0, nullptr, 4, -1, nullptr, row_bar, 0x102},
    {},
};

int odd_only(int item) { return item & 1; }

class ListRows : public PumpWindow {
protected:
    void SetUp() override
    {
        PumpWindow::SetUp();
        g_first = 0;
        g_count = 2;
        g_selected = -1;
        g_clicked = -2;
        g_filter = nullptr;
        pnl = new panel(200, 50, 50, 200, 60);
        pnl->create_ctrls(g_rows, nullptr, nullptr);
    }
    void TearDown() override
    {
        panel_delete(&pnl);
        EXPECT_EQ(g_hl, nullptr);
        PumpWindow::TearDown();
    }
    float bar_alpha(int r) { return g_rows[r].sprite->colors[0].a; }
    panel* pnl = nullptr;
};

}  // namespace

TEST_F(ListRows, HoverBarAndClickOnRowsWithAndWithoutItems)
{
    move(100, 75);
    drain();
    EXPECT_EQ(bar_alpha(1), 1.0f);
    move(100, 55);
    drain();
    EXPECT_EQ(bar_alpha(1), 0.0f);
    EXPECT_EQ(bar_alpha(0), 1.0f);
    click(100, 75);
    drain();
    EXPECT_EQ(g_clicked, 1);
    EXPECT_EQ(bar_alpha(1), 0.0f);  // hidden after the click
    // Row 2 has no item: it never lights and a click gives −1.
    move(100, 95);
    drain();
    EXPECT_EQ(bar_alpha(2), 0.0f);
    click(100, 95);
    drain();
    EXPECT_EQ(g_clicked, -1);
    // Pressed on row 0, released off it.
    move(100, 55);
    down(100, 55);
    move(400, 300);
    up(400, 300);
    drain();
    EXPECT_EQ(g_clicked, -1);
}

TEST_F(ListRows, FilterKeepsItemsFromLightingAndBeingChosen)
{
    g_filter = odd_only;
    move(100, 55);
    drain();
    EXPECT_EQ(bar_alpha(0), 0.0f);
    click(100, 55);
    drain();
    EXPECT_EQ(g_clicked, -1);
    click(100, 75);
    drain();
    EXPECT_EQ(g_clicked, 1);
}

TEST_F(ListRows, HighlightFollowsTheSelectionWhileItIsOnThePage)
{
    g_count = 10;
    g_selected = 4;
    g_first = 3;
    pnl->broadcast(SPR_REFRESH);
    ASSERT_NE(g_hl, nullptr);
    EXPECT_EQ(g_hl->y, 70.0f);
    EXPECT_EQ(g_hl->w, 200.0f);
    EXPECT_EQ(g_hl->priority, 201);
    EXPECT_EQ(g_hl->fill, 1);
    EXPECT_EQ(g_hl->colors[0].g, 0.0f);
    EXPECT_NEAR(g_hl->colors[0].a, 127 / 255.0f, 1e-6);
    g_first = 5;  // scrolled past it
    pnl->broadcast(SPR_REFRESH);
    EXPECT_EQ(g_hl, nullptr);
    g_first = 2;  // back: now in row 2
    pnl->broadcast(SPR_REFRESH);
    ASSERT_NE(g_hl, nullptr);
    EXPECT_EQ(g_hl->y, 90.0f);
    g_selected = -1;
    pnl->broadcast(SPR_REFRESH);
    EXPECT_EQ(g_hl, nullptr);
}

namespace {

// A choice control that opens the popup below itself on a press.
int dropdown_proc(spr* s, int event)
{
    if (event == SPR_LDOWN) {
        s->release_capture();
        g_popup = new popup(s->priority + 10, int(s->x), int(s->y + s->h), int(s->w), 80, g_popup_table, s, -1,
                            nullptr);
    }
    return owner_proc(s, event);
}

}  // namespace

TEST_F(Popup, DropDownOpenedByAPressStaysOpenAfterItsRelease)
{
    delete g_popup;
    g_popup = nullptr;
    owner->set_callback(dropdown_proc, nullptr, nullptr);
    click(150, 80);
    drain();
    ASSERT_NE(g_popup, nullptr);
    EXPECT_EQ(g_popup->pnl->priority, 110);
    EXPECT_EQ(g_popup->pnl->y, 100.0f);
    EXPECT_EQ(g_popup->result, 0);
    click(150, 145);
    drain();
    EXPECT_EQ(g_results, (std::vector<int>{1, 2}));
}
