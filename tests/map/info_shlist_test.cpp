// The ship list over the sample scenario: what it lists, the state colours, the two clicks of a
// row and the developer's forced deployment.
#include <gtest/gtest.h>

#include "command/sh_names.h"
#include "data/accessors.h"
#include "data/shiplist.h"
#include "map/weapon.h"
#include "tests/map/info_fixture.h"
#include "tests/support/log_capture.h"

namespace {

// Drives the ship list window with simulated clicks over the sample scenario, then reads back the
// entry vector, cell texts and colours, the map selection and the base and dock records. The list
// holds ship numbers, so a ship is reached by scrolling its entry to the top with show() and
// clicking row 0. Entries are built ahead of drawing: a test that alters ship records while the
// window is open rebuilds and recreates the list before it looks for the ship again. Developer
// mode is set where the ALL switch or the forced deployment is used.
class ShipList : public InfoUi {
protected:
    listwin* open()
    {
        choose(SM_INFO, 4);
        listwin* w = shlist_win();
        EXPECT_NE(w, nullptr);
        return w;
    }
    // The row showing ship n, after scrolling it to the top.
    int show(listwin* w, int n)
    {
        // The index in the entry vector is also the row number, which callers compare with w->sel.
        // A ship that isn't listed gives -1 and leaves the scroll position alone.
        const auto& e = shlist_entries();
        for (size_t i = 0; i < e.size(); ++i)
            if (e[i] == n) {
                w->page[0].first = int(i);
                lw_refresh(w);
                return int(i);
            }
        return -1;
    }
    // Clicks the top row whatever ship is in it, so show() has to come first.
    void click_ship_row(listwin* w) { click_place(w->pnl, shlist_row(0).x, shlist_row(0).y, shlist_row(0).w, 20); }
    void deploy(listwin* w)
    {
        const sl_place b = shlist_bsins_place();
        click_place(w->pnl, b.x, b.y, b.w, b.h);
    }
    // A Japanese ship in a task force of the sample.
    static int ship_in_tf()
    {
        // Location code 0 means a task force, and bel_val is then its index in tf_data.
        for (int n = 0; n < SHIP_N; ++n)
            if (!ship_data[0][n].is_free() && ship_data[0][n].loc_code() == 0) return n;
        return -1;
    }
    static int ship_at_base()
    {
        // Location code 3 means a base, with bel_val as the base number. Submarines are passed
        // over.
        for (int n = 0; n < SHIP_N; ++n)
            if (!ship_data[0][n].is_free() && ship_data[0][n].loc_code() == 3 && ship_data[0][n].kind() != SK_SUB)
                return n;
        return -1;
    }
};

}  // namespace

TEST_F(ShipList, ListsTheSidesShipsWithTheirNamesAndHidesSunkOnesUntilAll)
{
    const int tfship = ship_in_tf();
    ASSERT_GE(tfship, 0);
    // Sunk before the window opens, so the first build of the list already has to leave it out.
    ship_data[0][tfship].set_state(SS_SUNK);
    listwin* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(show(w, tfship), -1);
    const auto& e = shlist_entries();
    ASSERT_FALSE(e.empty());
    for (int n : e) {
        const ship& s = ship_data[0][n];
        EXPECT_FALSE(s.is_free());
        EXPECT_TRUE(s.state() < SS_SUNK || s.state() == SS_DOCK);
    }
    // The column number sits above the low eight bits of a cell key: 2 << 8 is 512, column 2 of
    // the top row.
    EXPECT_EQ(cell_text(w, 0), sh_kind_name(0, e[0]));
    EXPECT_EQ(cell_text(w, 2 << 8), sh_class_name(0, e[0]));
    EXPECT_EQ(cell_text(w, 3 << 8), ship_data[0][e[0]].name);
    // "ALL" (developer mode): the sunk ship in dim red, free slots as "[n]" in dim black.
    g_developer_mode = 1;
    lw_refresh(w);
    click_place(w->pnl, 96, 284, 56, 20);
    EXPECT_EQ(shlist_all, 1);
    // The window is fetched again after the click on ALL, so nothing below relies on the earlier
    // pointer.
    w = shlist_win();
    ASSERT_GE(show(w, tfship), 0);
    ColorF c = cell(w, 0)->colors[0];
    EXPECT_TRUE(c.r == 1 && c.g == 0 && c.b == 0) << c.r << c.g << c.b;
    EXPECT_NEAR(c.a, 127 / 255.0f, 1e-3);
    // With no free slot this stays -1, and the assertion on show() then stops the test.
    int free_slot = -1;
    for (int n = 0; n < SHIP_N && free_slot < 0; ++n)
        if (ship_data[0][n].is_free()) free_slot = n;
    ASSERT_GE(show(w, free_slot), 0);
    EXPECT_EQ(cell_text(w, 0), "[" + std::to_string(free_slot) + "]");
    EXPECT_EQ(cell_text(w, 1 << 8), "");
    c = cell(w, 0)->colors[0];
    EXPECT_TRUE(c.r == 0 && c.g == 0 && c.b == 0);
}

TEST(ShipListColours, StateColoursAsListed)
{
    // Indexed by state number. States 4, 6, 7 and 8 carry the half alpha of 127, the others are
    // opaque.
    const sl_rgba want[9] = {{255, 255, 255, 255}, {255, 255, 0, 255}, {255, 127, 0, 255},
                             {255, 0, 0, 255},     {255, 0, 0, 127},   {0, 255, 255, 255},
                             {0, 255, 0, 127},     {0, 0, 255, 127},   {0, 0, 0, 127}};
    for (int s = 0; s < 9; ++s) {
        const sl_rgba c = shlist_state_colour(s);
        EXPECT_TRUE(c.r == want[s].r && c.g == want[s].g && c.b == want[s].b && c.a == want[s].a) << s;
    }
}

TEST_F(ShipList, FirstClickShowsWhereTheShipIsTheSecondOpensItsClassData)
{
    const int n = ship_in_tf();
    listwin* w = open();
    ASSERT_NE(w, nullptr);
    const int row = show(w, n);
    ASSERT_GE(row, 0);
    // Each click on the row is followed by a look at the class window, which is closed if open.
    int opened = 0;
    std::string shown;
    // Runs when the posted WM_USER is handled. Closing the class window here leaves none open for
    // the next click, and `opened` counts how often one was found.
    uitest::g_on_user = [&](WPARAM) {
        panel* d = weapon_detail_panel();
        if (!d) return;
        ++opened;
        shown = weapon_detail_text(310, 211);
        const wp_place c = weapon_detail_btn(2);
        click(int(d->x) + c.x + c.w / 2, int(d->y) + c.y + c.h / 2);
    };
    auto click_and_look = [&] {
        const sl_place r = shlist_row(0);
        click(int(w->pnl->x) + r.x + r.w / 2, int(w->pnl->y) + r.y + 10);
        // Posted after the click, so the look at the class window can't come before it.
        post(WM_USER, 0, 0);
        drain();
    };
    click_and_look();
    EXPECT_EQ(w->sel, row);
    EXPECT_EQ(g_map.sel_rec, &tf_data[0][ship_data[0][n].bel_val]);
    EXPECT_EQ(opened, 0);
    click_and_look();
    EXPECT_EQ(opened, 1);
    const scdd& doc = scdd_data[0][ship_data[0][n].clas_no()];
    // The name is a fixed array that may be full without a terminator, hence the bounded length.
    EXPECT_EQ(shown, std::string(doc.name, strnlen(doc.name, sizeof doc.name)));
    EXPECT_EQ(weapon_detail_panel(), nullptr);
    // Another row in between resets it.
    w->page[0].first = row + 1;
    lw_refresh(w);
    // This click makes the other row the last one clicked. The next click on the ship's row
    // therefore counts as a first click again, and `opened` stays at 1.
    click_and_look();
    w->page[0].first = row;
    lw_refresh(w);
    click_and_look();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(w->sel, row);
}

TEST_F(ShipList, ForcedDeploymentRefusesFleetShipsAndMovesABaseShip)
{
    g_developer_mode = 1;
    const int tfship = ship_in_tf();
    const int bship = ship_at_base();
    ASSERT_GE(bship, 0);
    const int from = ship_data[0][bship].bel_val;
    int to = -1;
    // The target must differ from the ship's present base, or the two count checks below would
    // contradict each other.
    for (int b = 0; b < BS_N && to < 0; ++b)
        if (b != from && gm->bs[b].is_side(0) && gm->bs[b].is_valid()) to = b;
    ASSERT_GE(to, 0);
    listwin* w = open();
    ASSERT_NE(w, nullptr);

    LogCapture log;
    // No base chosen, and a base number outside the array: only a log line.
    show(w, tfship);
    click_ship_row(w);  // centres the map: the snapshot follows it
    const info_snapshot before = info_snapshot::take();
    deploy(w);
    EXPECT_TRUE(log.has("!shlist_bsins: 事前に根拠地詳細を選択しておく\n"));
    bsdetail_base = 250;
    deploy(w);
    EXPECT_TRUE(info_snapshot::take() == before);
    // A ship of a task force only logs that it is assigned.
    bsdetail_base = to;
    deploy(w);
    EXPECT_TRUE(log.has(std::string("!shlist_bsins: ") + tf_data[0][ship_data[0][tfship].bel_val].name +
                        "に配属済み\n"));
    EXPECT_TRUE(info_snapshot::take() == before);

    // A ship at a base moves to the chosen base, sunk ones come back in state 通常.
    ship_data[0][bship].set_state(SS_SUNK);
    shlist_all = 1;
    // The entries date from when the window was opened, without sunk ships. With shlist_all set,
    // the rebuild brings this one back so that show() can find it.
    shlist_build();
    lw_recreate(w);
    show(w, bship);
    click_ship_row(w);
    const int16_t from_num = gm->bs[from].sh_num, to_num = gm->bs[to].sh_num;
    deploy(w);
    EXPECT_EQ(ship_data[0][bship].loc_code(), 3);
    EXPECT_EQ(ship_data[0][bship].bel_val, to);
    EXPECT_EQ(ship_data[0][bship].state(), SS_NORMAL);
    EXPECT_EQ(gm->bs[from].sh_num, from_num - 1);
    EXPECT_EQ(gm->bs[to].sh_num, to_num + 1);
    const int list = bs_list_of_kind(ship_data[0][bship].kind());
    // A base keeps separate ship lists by kind. Checking both ends shows that the ship itself
    // moved, which the totals alone wouldn't prove.
    EXPECT_TRUE(ship_in_list(gm->bs[to].shlist[list], bship, 0));
    EXPECT_FALSE(ship_in_list(gm->bs[from].shlist[list], bship, 0));
    // The control names the chosen base.
    for (const ctrl_rec& r : w->rows)
        if (r.callback == shlist_bsins) EXPECT_EQ(text_of(r.sprite), std::string("強制配備 ") + gm->bs[to].name);
}

TEST_F(ShipList, DeploymentFromADockEmptiesItsBerthAndAnUnknownDockIsLeftAlone)
{
    g_developer_mode = 1;
    const int n = ship_at_base();
    ASSERT_GE(n, 0);
    ship& s = ship_data[0][n];
    // Take it out of its base list and put it in berth 3 of dock category 2.
    base& home = gm->bs[s.bel_val];
    // The ship leaves the base's list and its count by hand, so that the base and dock records
    // agree before the deployment.
    ship_list_del(&home.shlist[bs_list_of_kind(s.kind())], n, 0);
    --home.sh_num;
    // The location code fills bits 13 to 15. Clearing them and setting 5 turns 0x6000 into 0xA000
    // and keeps the lower 13 bits.
    s.bits = uint16_t((s.bits & ~(7u << 13)) | (5u << 13));
    s.set_state(SS_DOCK);
    // For a docked ship bel_val is category * 8 + berth: 2 * 8 + 3 = 19. The berth must name the
    // ship in return.
    s.bel_val = 2 * 8 + 3;
    gm->doc_jap[2].ship[3] = int16_t(n);
    gm->doc_jap[2].val[3] = 77;
    // A dock whose base number is 255 gets base 203 as the target instead.
    bsdetail_base = gm->doc_jap[2].bs != 255 ? gm->doc_jap[2].bs : 203;
    ASSERT_TRUE(gm->bs[bsdetail_base].is_side(0));
    listwin* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_GE(show(w, n), 0);
    click_ship_row(w);
    deploy(w);
    EXPECT_EQ(gm->doc_jap[2].ship[3], -1);
    EXPECT_EQ(gm->doc_jap[2].val[3], 0);
    EXPECT_EQ(s.loc_code(), 3);
    EXPECT_EQ(s.state(), SS_NORMAL);

    // A dock category Japan does not have: logged, no berth touched.
    LogCapture log;
    ship_list_del(&gm->bs[s.bel_val].shlist[bs_list_of_kind(s.kind())], n, 0);
    s.bits = uint16_t((s.bits & ~(7u << 13)) | (5u << 13));
    // 9 * 8 + 1 = 73 decodes to dock 9, the number both log lines report.
    s.bel_val = 9 * 8 + 1;
    const info_snapshot docks_before = info_snapshot::take();
    shlist_build();
    lw_recreate(w);
    ASSERT_GE(show(w, n), 0);
    click_ship_row(w);
    EXPECT_TRUE(log.has("!shlist_input: dock 9 of side 0!\n"));
    deploy(w);
    EXPECT_TRUE(log.has("!shlist_bsins: dock 9 of side 0!\n"));
    // Only the bytes of the dock array are compared, so changes elsewhere in the game record don't
    // matter here.
    EXPECT_EQ(std::memcmp(gm->doc_jap, &docks_before.bytes[offsetof(gmdata, doc_jap)], sizeof gm->doc_jap), 0);
}

TEST_F(ShipList, ShipArmyFollowsWhereTheShipIs)
{
    LogCapture log;
    const int n = ship_at_base();
    ASSERT_GE(n, 0);
    ship& s = ship_data[1][n];
    // The side 0 ship is copied into the same slot of side 1, which gives the test a record it can
    // place anywhere.
    s = ship_data[0][n];
    const auto put = [&](int loc, int val) {
        s.bits = uint16_t((s.bits & ~(7u << 13)) | (unsigned(loc) << 13));
        s.bel_val = uint8_t(val);
    };
    struct Case {
        // The dock is val / 8, so the berth doesn't matter: 10 * 8 + 7 = 87 is dock 10, army 4.
        // Docks 6, 11 and 13 (104 / 8) give -1 for side 1.
        int loc, val, want;
    } const docks[] = {{5, 8 * 8, 4}, {5, 10 * 8 + 7, 4}, {5, 12 * 8, 5}, {5, 6 * 8, -1},
                       {5, 11 * 8 + 2, -1}, {5, 0, 2}, {5, 104, -1}};
    for (const Case& c : docks) {
        put(c.loc, c.val);
        EXPECT_EQ(ship_army(n, 1), c.want) << c.val;
    }
    put(5, 40);
    // The same location is given to the side 0 ship: 40 is dock 5, berth 0, which belongs to army
    // 0.
    ship_data[0][n].bits = s.bits;
    ship_data[0][n].bel_val = 40;
    EXPECT_EQ(ship_army(n, 0), 0);
    put(3, 200);
    EXPECT_EQ(ship_army(n, 1), aybs(200));
    // Location 7 has no army: the result is -1, and the log names the ship, the code and bel_val.
    put(7, 1);
    EXPECT_EQ(ship_army(n, 1), -1);
    EXPECT_TRUE(log.has("!ship_army: [" + std::string(s.name) + "] 7 1\n"));
    // ship_data is global, so the borrowed slot of side 1 is handed back as a free one.
    s = ship{};
    ship_data[1][n].set_kind(SK_FREE);
}
