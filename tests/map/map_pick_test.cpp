// Picking on the 2D map: single hits open their window, several open the choice list; clicks
// during a run only ask the run to stop.
#include <cmath>

#include "turn/turn.h"
#include "tests/map/map_fixture.h"
#include "ui/panel.h"

namespace {

using MapPick = MapTest;

TEST_F(MapPick, OneBaseOpensItsWindowDirectly)
{
    base* b = add_base(3, 15000, 6000);
    map_init();
    float x, y;
    scr(b->x, b->y, &x, &y);
    int n = 0;
    // map_pick hands back an array that the caller must free with delete[], and writes the number
    // of hits to n.
    map_hit* h = map_pick(int(x), int(y), &n);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(h[0].kind, MU_BS);
    EXPECT_EQ(h[0].rec, b);
    delete[] h;

    mouse(WM_MOUSEMOVE, int(x), int(y));
    mouse(WM_LBUTTONDOWN, int(x), int(y), MK_LBUTTON);
    mouse(WM_LBUTTONUP, int(x), int(y));
    EXPECT_NE(g_map.info, nullptr);
    EXPECT_EQ(g_map.sel_rec, b);
    EXPECT_EQ(g_map.sel_kind, MU_BS);
    // A result of -1 means that no choice list is open, so the single hit went straight to its
    // window.
    EXPECT_EQ(bfsel_get_result(), -1);
    EXPECT_NE(g_map_markers.select, nullptr) << "the selection marker shows the base";
}

TEST_F(MapPick, NothingThereIsNothingPicked)
{
    map_init();
    // The count starts at 5 so that the check for 0 proves map_pick writes it even when it returns
    // null.
    int n = 5;
    EXPECT_EQ(map_pick(400, 300, &n), nullptr);
    EXPECT_EQ(n, 0);
    mouse(WM_LBUTTONDOWN, 400, 300, MK_LBUTTON);
    mouse(WM_LBUTTONUP, 400, 300);
    EXPECT_EQ(g_map.info, nullptr);
    EXPECT_EQ(bfsel_get_result(), -1);
}

TEST_F(MapPick, SeveralHitsOfferTheChoiceListWithTheBaseFirst)
{
    // The base is added last and still has to come first in the result, so the order is by kind
    // and not by when a unit was added. The few units between the positions keep all three under
    // one pixel.
    tf* t = add_tf(0, 2, 15004, 6003);
    sf* s = add_sf(0, 1, 15002, 6001);
    base* b = add_base(3, 15000, 6000);
    map_init();
    float x, y;
    scr(b->x, b->y, &x, &y);
    int n = 0;
    map_hit* h = map_pick(int(x), int(y), &n);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(h[0].rec, b);
    EXPECT_EQ(h[1].rec, t);
    EXPECT_EQ(h[2].rec, s);
    delete[] h;

    mouse(WM_MOUSEMOVE, int(x), int(y));
    mouse(WM_LBUTTONDOWN, int(x), int(y), MK_LBUTTON);
    mouse(WM_LBUTTONUP, int(x), int(y));
    EXPECT_EQ(g_map.info, nullptr);
    // Here 0 means that the list is open and waiting, as against -1 with no list. The info window
    // stays closed until a row is chosen.
    ASSERT_EQ(bfsel_get_result(), 0);
    ASSERT_NE(bfsel_get_item(1), nullptr);
    EXPECT_EQ(bfsel_get_item(1)->rec, t);
    EXPECT_EQ(bfsel_get_item(3), nullptr);
}

TEST_F(MapPick, ChoosingARowOpensThatUnitsWindow)
{
    tf* t = add_tf(0, 2, 15004, 6003);
    base* b = add_base(3, 15000, 6000);
    map_init();
    float x, y;
    scr(b->x, b->y, &x, &y);
    mouse(WM_MOUSEMOVE, int(x), int(y));
    mouse(WM_LBUTTONDOWN, int(x), int(y), MK_LBUTTON);
    mouse(WM_LBUTTONUP, int(x), int(y));
    ASSERT_EQ(bfsel_get_result(), 0);
    // Row 1 of the popup (24 pixels a row, centred in the view) is the task force.
    const int row_x = 400, row_y = 300 - 24 + 24 + 12;
    // Two rows of 24 pixels centred on y 300 start at 276. Row 1 then starts at 300, and 12 more
    // reaches its middle, 312.
    mouse(WM_MOUSEMOVE, row_x, row_y);
    mouse(WM_LBUTTONDOWN, row_x, row_y, MK_LBUTTON);
    mouse(WM_LBUTTONUP, row_x, row_y);
    EXPECT_EQ(bfsel_get_result(), -1) << "the list closed";
    EXPECT_EQ(g_map.sel_rec, t);
    EXPECT_EQ(g_map.sel_kind, MU_TF);
    EXPECT_NE(g_map.info, nullptr);
}

TEST_F(MapPick, AnEnemyFleetNotSightedIsNotOffered)
{
    gm->h.option[10] = 1;  // search on: the enemy is found only when sighted
    base* b = add_base(3, 15000, 6000);
    add_tf(1, 4, 15002, 6002);
    // Developer mode draws an unsighted enemy in grey but must not make it pickable, so both
    // settings give one hit.
    for (int dev : {0, 1}) {
        g_developer_mode = dev;
        map_init();
        float x, y;
        scr(b->x, b->y, &x, &y);
        int n = 0;
        map_hit* h = map_pick(int(x), int(y), &n);
        ASSERT_EQ(n, 1) << "developer mode " << dev;
        EXPECT_EQ(h[0].rec, b);
        delete[] h;
        map_uninit();
    }
    // With the search off every unit counts as found.
    gm->h.option[10] = 0;
    g_developer_mode = 0;
    map_init();
    float x, y;
    scr(b->x, b->y, &x, &y);
    int n = 0;
    // Only the count matters here, so the array is freed at once.
    delete[] map_pick(int(x), int(y), &n);
    EXPECT_EQ(n, 2);
}

TEST_F(MapPick, AClickDuringARunOnlyAsksToStop)
{
    base* b = add_base(3, 15000, 6000);
    map_init();
    // Cleared after map_init to put the map in the state it has during a run. The click then sets
    // turn_stop_req and selects nothing.
    map_input_enable = 0;
    float x, y;
    scr(b->x, b->y, &x, &y);
    mouse(WM_MOUSEMOVE, int(x), int(y));
    mouse(WM_LBUTTONDOWN, int(x), int(y), MK_LBUTTON);
    mouse(WM_LBUTTONUP, int(x), int(y));
    EXPECT_EQ(turn_stop_req, 1);
    EXPECT_EQ(g_map.info, nullptr);
    EXPECT_EQ(g_map.sel_rec, nullptr);
    // Scrolling by drag still works.
    const float cx = g_map.cx;
    mouse(WM_RBUTTONDOWN, 400, 300, MK_RBUTTON);
    mouse(WM_RBUTTONUP, 390, 300);
    // Dragging 10 pixels left moves the centre right by 10 pixels' worth of world units, cut to a
    // whole number. The distance comes from the release message alone, as no move is sent between.
    EXPECT_EQ(g_map.cx, std::trunc(cx + 10 * g_map.sx));
}

TEST_F(MapPick, BaseinfoOpenModes)
{
    base* b = add_base(3, 15000, 6000);
    tf* t = add_tf(0, 0, 9000, 7000);
    map_init();
    // The last argument 1 asks for the map to be centred on the unit; the calls below pass 0.
    baseinfo_open(t, MU_TF, 1);
    EXPECT_NE(g_map.info, nullptr);
    EXPECT_EQ(g_map.cx, 9000) << "centred on the fleet";
    EXPECT_EQ(g_map.cy, 7000);
    // Kind 0 closes the window that is open and clears the selection, while the unknown kind 7
    // opens none but is kept as the selected kind.
    baseinfo_open(b, 0, 0);
    EXPECT_EQ(g_map.info, nullptr) << "mode 0 opens nothing";
    EXPECT_EQ(g_map.sel_kind, 0);
    baseinfo_open(b, 7, 0);
    EXPECT_EQ(g_map.info, nullptr);
    EXPECT_EQ(g_map.sel_kind, 7) << "the selection is still set";
    baseinfo_open(b, MU_BS, 0);
    ASSERT_NE(g_map.info, nullptr);
    baseinfo_close();
    EXPECT_EQ(g_map.info, nullptr);
    // Closing the window leaves the unit selected; only map_set_select with a null record clears
    // it, whatever kind is passed along.
    EXPECT_EQ(g_map.sel_rec, b);
    map_set_select(nullptr, MU_TF);
    EXPECT_EQ(g_map.sel_kind, 0);
}

}  // namespace
